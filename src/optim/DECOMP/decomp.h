// Decomposition of network nodes and clustering of a network into levels of
// bounded cluster size.
#ifndef TARNVEL_OPTIM_DECOMP_DECOMP_H
#define TARNVEL_OPTIM_DECOMP_DECOMP_H

struct network_t;

// ---------------------------------------------------------------------------
// Clustering for depth reduction (cluster.cpp)
// ---------------------------------------------------------------------------

// How cluster_by_mode chooses the cluster size: 0 the smallest size that
// meets the level bound, 1 the size given, 2 the smallest size with the
// level count of the size given, 3 a report of every size (network
// unchanged), 4 the size of fewest levels under the duplication-ratio bound.
struct cluster_params_t {
    int mode;
    int cluster_size;  // largest weight a cluster may have
    int level_bound;   // mode 0
    int alap;          // mode 1: move labels as late as possible first
    int verbosity;     // 0 silent; trace lines on the command output stream
    double dup_ratio_bound; // mode 4
};

// Labels the network into levels of clusters of at most `size` weight
// (inverters weigh nothing) and cuts every cluster root that feeds other
// logic with an "as" latch between a new primary output and a new primary
// input. *levels gets the highest label (-1 without internal nodes), *cuts
// the number of latches inserted. Returns the network to use from then on.
network_t *cluster_network(network_t *network, int *levels, int *cuts, int size);
// Runs one clustering mode; null for mode 3 and for an unknown mode.
network_t *cluster_by_mode(network_t *network, cluster_params_t *params);
// Package switches, set by cluster_network for the length of its call.
extern int cluster_merge_and_split;
extern int cluster_collapse_switch;

#endif
