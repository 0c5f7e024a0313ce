// Mapping onto look-up tables of k inputs: xl_split breaks nodes with too
// many fanins into smaller ones (and-or splitting by divisors, then gate
// trees), xl_partition merges nodes into their fanouts while the merged
// function still fits one table, optionally moving a fanin of a node into
// one of its fanins by an exact functional decomposition over a bound set.
#ifndef TARNVEL_OPTIM_XL_QUICK_XL_QUICK_H
#define TARNVEL_OPTIM_XL_QUICK_XL_QUICK_H

#include <cstdint>
#include <vector>

#include "util/util.h"
#include "optim/array/array.h"
#include "optim/NODE/node.h"

struct network_t;

// Trace level shared by both commands and the decomposition: 1 the
// decomposition traces, 2 also collapse counts, merges and encodings, 3 also
// the incompatibility matrix. Each command sets it to 0 before its options.
extern int xl_log_level;

// One candidate merge of xl_partition: g is a fanin of f, to be collapsed
// into f; cost counts the inputs merging g into all its fanouts would add.
struct xl_pair_t {
    int cost;
    node_t *g;
    node_t *f;
};

// Registers xl_partition and xl_split; xl_end frees what they keep.
void xl_init();
void xl_end();
int com_xl_partition(network_t **network, int argc, char **argv);
int com_xl_split(network_t **network, int argc, char **argv);

// Composite support of collapsing g into f: fanins(f) - 1 plus the fanins of
// g that f lacks.
int xln_composite_support(node_t *g, node_t *f);

// --- Partition (merging nodes into their fanouts)
void xln_partition_network(network_t *network, int n, int move, int max_fanins);
int xln_trivial_collapse(network_t *network, int n, int move, int max_fanins);
// 1 when the node was collapsed into every fanout (the caller deletes it).
int xln_node_collapsible(node_t *node, int n);
int xln_move_fanins_network(node_t *node, int n, int max_fanins);
int xln_move_fanins(node_t *node, node_t *f, int n);
// Re-covers a network whose nodes all have at most n (2 to 6) fanins by
// tables chosen over cuts of its two-input gate form, when that takes fewer
// tables than the network has nodes; every output keeps its function.
// Returns 1 when the network was changed.
int xln_cut_cover(network_t *network, int n);
// Forgets the minimised tables the cut cover keeps from call to call.
void xln_cut_cover_end();
// A node over `fanins` (at most 6) whose value is `table` (bit m: the value
// for the assignment m, fanin i bit i; fanin i read complemented where flip
// bit i is set), its cover minimised. With a memo, a table already minimised
// from the same fanin id order and minimiser settings takes the kept result.
struct xln_table_memo_t;
xln_table_memo_t *xln_table_memo_new();
void xln_table_memo_free(xln_table_memo_t *memo);
node_t *xln_node_from_table(xln_table_memo_t *memo, uint64_t table, const std::vector<node_t *> &fanins,
                            unsigned flip);

// --- Splitting (nodes of more than n fanins)
void xln_split_network(network_t *network, int n);
int xln_and_or_decomp(network_t *network, node_t *node, int n);
int xln_gate_decomp(network_t *network, node_t *node, int n);
void xln_decomp_and(network_t *network, node_t *node, int limit);
void xln_decomp_or(network_t *network, node_t *node, int limit);
// A tree of AND (gate 0) or OR (gate 1) nodes over `inputs` fresh leaves, no
// node with more than `limit` fanins. All holds every node made, in making
// order (leaves included); leaves holds the leaves in input order. Nothing
// is in a network. Returns the root.
node_t *xln_build_tree(int inputs, int limit, int gate, array_t *all, array_t *leaves);

// --- k-input functional decomposition
struct union_find_t {
    int id;               // the bound-set minterm number
    union_find_t *parent; // itself for a root
    int size;
    int eq_class;         // -1 until classes are numbered
};
void union_find_new(union_find_t *elements, int n);
union_find_t *union_find_find(union_find_t *element);
void union_find_union(union_find_t *a, union_find_t *b);

// f decomposed over the bound fanins at `positions` (c of them): an array of
// node_t * [G, alpha0, ..., alpha(e-1)] of new nodes outside any network, or
// null when the bound set gives no decomposition with at most k alphas. f is
// replaced by its two-level minimisation.
array_t *xln_k_decomp(node_t *f, const int *positions, int c, int k);
// The AND of one literal per bound position, phases from m's c-digit string.
node_t *product_node_for_minterm(int m, node_t *node, const int *positions, int c);
// ceil(log2 a) for a >= 1.
int xln_log2(int a);
// value in base 2 with exactly `length` digits and a NUL; text holds
// length + 1 characters.
void xln_binary_string(int value, int length, char *text);

#endif
