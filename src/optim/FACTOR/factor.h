// Factored forms of node functions (a tree of AND, OR and inverters over a
// node's fanins, cached at the node), the literal count and node value they
// give, conversion of a form into gate nodes, elimination of nodes by value,
// the product-term collapsing of the PAL flow and the factor commands.
#ifndef TARNVEL_OPTIM_FACTOR_FACTOR_H
#define TARNVEL_OPTIM_FACTOR_FACTOR_H

#include <cstdio>

#include "optim/array/array.h"
#include "optim/NODE/node.h"

struct network_t;

// Record types of a factored form.
enum {
    FACTOR_0 = 0,    // constant 0 (only as a whole tree)
    FACTOR_1 = 1,    // constant 1 (only as a whole tree)
    FACTOR_AND = 2,  // two or more children
    FACTOR_OR = 3,   // two or more children
    FACTOR_INV = 4,  // exactly one child, the tree of a fanin
    FACTOR_LEAF = 5  // a fanin of the owning node, by position
};

// One operator or leaf of a factored form. A tree is owned by its node
// through node->factored; leaves refer to the node's fanins by position, so
// a form is dropped whenever the node's function changes.
struct ft_node_t {
    int type;
    int index;                // LEAF: fanin position in the owning node; else -1
    node_t *node;             // carried along with the tree, never set here
    ft_node_t *first_child;   // first operand of AND, OR, INV
    ft_node_t *next_sibling;  // next operand of the same parent
};

// Node values at or above this count as infinite.
enum { FACTOR_INFINITY = 1073741824 };

// A divisor function: a new node outside any network that divides the node
// algebraically, or null when there is none.
typedef node_t *(*divisor_fn_t)(node_t *node);

// ---------------------------------------------------------------------------
// Factored forms
// ---------------------------------------------------------------------------

// Refactor the node (it becomes minimum-base) with the quick or the good
// divisor and keep the new tree at the node.
void factor_quick(node_t *node);
void factor_good(node_t *node);
// factor_quick when the node has no tree.
void factor_ensure(node_t *node);
// Frees the node's tree (also the free daemon).
void ft_free(node_t *node);
// LEAF count of the node's (ensured) tree; 0 for primary inputs and outputs.
int factor_num_literal(node_t *node);

// Visits every record of the node's (ensured) tree; order 0 visits a record
// before its children and later siblings, 1 after them. A callback result of
// 1 stops the walk, which then returns 1.
typedef int (*ft_walk_fn)(node_t *node, ft_node_t *record, void *data);
int ft_walk(node_t *node, ft_walk_fn fn, void *data, int order);

// The generic factoring of an unassigned node: it is re-expressed over new
// unassigned quotient and divisor nodes, recursively.
void factor_generic(node_t *node, divisor_fn_t divisor);
// The tree of a factored result g of node n (g's unassigned fanins are
// subtrees, the fanins of n leaves).
ft_node_t *factor_tree_from_sop(node_t *n, node_t *g);
// Releases the unassigned fanins of a factored result, recursively, then the
// node itself; nodes in a network are left alone.
void factor_free_temp_nodes(node_t *node);
// The literal of the one-cube node q that occurs most often in f, as a new
// one-fanin node.
node_t *best_literal(node_t *f, node_t *q);

// New unassigned nodes computing the tree t of node n; *root is the node that
// computes t's value (a fanin of n for a LEAF, else the first array entry).
array_t *factor_to_nodes(node_t *n, ft_node_t *t, node_t **root);
// New unassigned gate nodes computing the node, the root gate first; the
// caller releases them.
array_t *factor_to_node_array(node_t *node);

// Tree records (deep copy and free, later siblings included).
ft_node_t *ft_alloc(int type, int index);
ft_node_t *ft_copy(const ft_node_t *tree);
void ft_free_tree(ft_node_t *tree);

// Literals saved by keeping the node rather than collapsing it into its
// fanouts; FACTOR_INFINITY when it must stay.
int node_value(node_t *node);
// Refactors fanouts that read the node more than once, so each reads it once.
void merge_repeated_fanouts(node_t *node);
// LEAFs of the node's form that stand for the fanin.
int ft_count_fanin_leaves(node_t *node, node_t *fanin);

// ---------------------------------------------------------------------------
// Elimination and product-term collapsing
// ---------------------------------------------------------------------------

// Order record hung at node->simp_order during simp_order_nodes.
struct simp_order_t {
    int position; // in network_dfs_from_input
    int level;
};

// The network's nodes but the primary outputs, by level ascending and, at
// equal level, by position in network_dfs_from_input descending.
array_t *simp_order_nodes(network_t *network);
// Collapses every node whose value is at most the threshold into its
// fanouts, while the guards and the cube limit allow.
void eliminate_by_value(network_t *network, int threshold, int limit);
// Collapses nodes while every fanout stays within pterm_limit cubes and
// sterm_limit fanins. The threshold is not read.
void pal_collapse(network_t *network, int threshold, int pterm_limit, int sterm_limit);
// Ends the compile (exit code 1) when an internal node has more cubes than
// pterm_limit in both phases or more fanins than sterm_limit.
void check_pterm_sterm_limits(network_t *network, int pterm_limit, int sterm_limit);
// Gives every multi-fanout node driving a primary output a copy that takes
// over its internal fanouts.
void duplicate_po_fanins(network_t *network);
int collapse_cube_estimate(node_t *fanout, node_t *node);
int pal_collapse_estimate(node_t *fanout, node_t *node, int pterm_limit, int *fanins);
int fanin_union_size(node_t *node, node_t *fanout);
int node_has_po_fanout(node_t *node);

// ---------------------------------------------------------------------------
// Commands and printing
// ---------------------------------------------------------------------------

// Registers the factored-form daemons and the commands print_value,
// print_factor, factor, eliminate, _pft and _conv.
void factor_init();
void factor_set_line_width(int width);
// The node's factored form as text (built first when missing).
void factored_form_print(FILE *stream, node_t *node);
// An optional '-' followed only by decimal digits (empty texts included).
int is_number_text(const char *text);

int com_factor(network_t **network, int argc, char **argv);
int com_print_factor(network_t **network, int argc, char **argv);
int com_print_value(network_t **network, int argc, char **argv);
int com_eliminate(network_t **network, int argc, char **argv);
int com_pft(network_t **network, int argc, char **argv);
int com_conv(network_t **network, int argc, char **argv);

#endif
