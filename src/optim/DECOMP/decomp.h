// Decomposition of network nodes and clustering of a network into levels of
// bounded cluster size.
#ifndef TARNVEL_OPTIM_DECOMP_DECOMP_H
#define TARNVEL_OPTIM_DECOMP_DECOMP_H

#include "optim/EXTRACT/extract.h"
#include "optim/array/array.h"

struct network_t;
struct node_t;

// ---------------------------------------------------------------------------
// Decomposition by divisors, into disjoint-support blocks, into AND and OR
// gates of limited fanin, and by cube and fanin limits for product-term
// devices; the commands "decomp" and "tech_decomp"
// ---------------------------------------------------------------------------

// Registers "decomp" and "tech_decomp".
void decomp_init();

int com_decomp(network_t **network, int argc, char **argv);
int com_tech_decomp(network_t **network, int argc, char **argv);

// Replace an internal node by its decomposition (new nodes join the
// network); other node types are left alone.
void decomp_quick_node(network_t *network, node_t *node);
void decomp_good_node(network_t *network, node_t *node);
void decomp_disjoint_node(network_t *network, node_t *node);

// Decompositions outside the network: a new array of new nodes, element 0
// the new root, the others the nodes below it.
array_t *decomp_quick(node_t *node);
array_t *decomp_good(node_t *node);
array_t *decomp_disjoint(node_t *node);
array_t *decomp_by_divisors(node_t *node, divisor_fn_t divisor);

void decomp_quick_network(network_t *network);

// AND and OR gates of at most the given fanins; a limit of 0 or less means
// the gate kind is not wanted (the other one is used through inversion).
void tech_decomp_network(network_t *network, int and_limit, int or_limit);
void tech_decomp_keep_xor(network_t *network, int and_limit, int or_limit);
void tech_decomp_keep_xor_mux(network_t *network, int and_limit, int or_limit);

// A complex node becomes the OR of new AND nodes, one per cube.
void node_to_or_of_cubes(network_t *network, node_t *node);
// An AND (OR) node becomes a balanced tree of AND (OR) nodes.
void decomp_and(network_t *network, node_t *node, int limit);
void decomp_or(network_t *network, node_t *node, int limit);

// Product-term devices: afterwards no internal node has more than
// cube_limit cubes or fanin_limit fanins, as far as AND/OR splitting goes.
void decomp_by_limits(network_t *network, int cube_limit, int fanin_limit);
int node_exceeds_limits(node_t *node, int cube_limit, int fanin_limit);
void dec_cube_decomp_and(network_t *network, node_t *node, int limit);
void dec_cube_decomp_or(network_t *network, node_t *node, int limit);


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
