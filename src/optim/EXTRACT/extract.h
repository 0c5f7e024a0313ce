// Algebraic extraction: cube x literal matrices of node functions, kernel
// enumeration, the kernel-cube matrix of a node and the choice of its best
// rectangle, the divisors built on them (quick and good) and the kernel and
// subkernel iterators.
//
// Literal numbering: the node with index i in the extraction state owns
// matrix columns 2i (positive literal) and 2i+1 (complemented literal).
#ifndef TARNVEL_OPTIM_EXTRACT_EXTRACT_H
#define TARNVEL_OPTIM_EXTRACT_EXTRACT_H

#include "util/util.h"
#include "optim/NODE/node.h"

struct network_t;

// ---------------------------------------------------------------------------
// Extraction state: one node index map for the whole program at a time
// ---------------------------------------------------------------------------

struct kernel_state_t {
    node_index_map_t *index_map; // node -> dense index, index -> node
    network_t *network;          // the network worked on, or null
};
extern kernel_state_t kernel_state;

// Every node of the network's node list that is not a primary output gets
// the next index, in list order; the network is remembered.
void kernel_state_init(network_t *network);
// The node's fanins in fanin order, then the node; no network. Returns the
// node's index.
int kernel_state_init_nodes(node_t *node);
void kernel_state_free();
// fx's settings (its limits and modes, which its options leave set for the
// commands after it) back to their defaults.
void fx_settings_reset();
// Index of a node in the state, or -1.
int kernel_state_index(node_t *node);
// Gives a node the next index (its existing one when it has one).
int kernel_state_add_node(node_t *node);
node_t *kernel_state_node(int index);

// ---------------------------------------------------------------------------
// Element values: reference-counted records shared between matrices
// ---------------------------------------------------------------------------

struct kernel_value_t {
    int weight;    // 1 per literal, or the literal count of a node's cube
    int source;    // node index (cube matrix) or the fill's source value
    int row;       // row of the node's cube
    int ref_count; // freed when it drops to 0
};
kernel_value_t *kernel_value_new(int weight, int source, int row);
void kernel_value_ref(kernel_value_t *value);
void kernel_value_release(kernel_value_t *value);

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

struct rectangle_t {
    sm_row_t *rows; // standalone column: ascending row indices
    sm_row_t *cols; // standalone row: ascending column indices
    int value;
};
rectangle_t *rectangle_new();
rectangle_t *rectangle_dup(const rectangle_t *rect);
void rectangle_free(rectangle_t *rect);

// ---------------------------------------------------------------------------
// Cube x literal matrices and kernels
// ---------------------------------------------------------------------------

// Appends one row per cube of the node (cubes without literals add none);
// the node and its fanins must have indices in the state.
void nodes_to_cube_matrix(node_t *node, sm_matrix_t *matrix);
// A new node outside any network whose cover is the matrix (rows are cubes,
// columns literals); no rows give constant 0.
node_t *cube_matrix_to_node(sm_matrix_t *matrix);
// kernel_value_release on the user word of every element.
void cube_matrix_release_values(sm_matrix_t *matrix);

// Called for every kernel: the kernel as a matrix (under the row indices of
// the outer matrix) and the co-kernel rectangle (rows: the outer rows the
// co-kernel divides; columns: the co-kernel's literals). Nonzero descends
// into the kernel's own kernels.
typedef int (*kernel_callback_t)(sm_matrix_t *kernel, rectangle_t *cokernel, void *data);
void kernel_generate(sm_matrix_t *matrix, kernel_callback_t callback, void *data);

// ---------------------------------------------------------------------------
// Kernel-cube matrix: one row per kernel, one column per distinct kernel cube
// ---------------------------------------------------------------------------

sm_matrix_t *kernel_cube_matrix_new();
// Fills the matrix from a node's cube x literal matrix. Level flag 0 enters
// only kernels whose cubes share no literal.
void kernel_cube_matrix_fill(sm_matrix_t *node_matrix, int source, int level);
void kernel_cube_weights();
void kernel_cube_matrix_free();
sm_matrix_t *kernel_cube_matrix();
int *kernel_cube_row_weights();      // |co-kernel k| + 1
int *kernel_cube_col_weights();      // |kernel cube j|
int kernel_cube_count();             // distinct kernel cubes
sm_row_t *kernel_cube_cube(int id);  // kernel cube id (literal columns)
sm_row_t *kernel_cube_cokernel(int k); // co-kernel of kernel k
// The kernel cubes of the rectangle's columns, one row each, and the
// co-kernels of its rows, one row each (rows numbered 0, 1, ...).
sm_matrix_t *rectangle_kernel_cubes(const rectangle_t *rect);
sm_matrix_t *rectangle_cokernels(const rectangle_t *rect);

// Best rectangle of a kernel-cube matrix: mode 0 ping-pong, 1 exhaustive by
// literal saving, 2 exhaustive by source count. The caller frees it.
rectangle_t *choose_subkernel(sm_matrix_t *matrix, int *row_weights, int *col_weights, int mode);
rectangle_t *choose_subkernel_exhaustive(sm_matrix_t *matrix, int *row_weights, int *col_weights, int mode);
rectangle_t *greedy_row(sm_matrix_t *matrix, int *row_weights, int *col_weights, int seed_row);
rectangle_t *greedy_col(sm_matrix_t *matrix, int *row_weights, int *col_weights, int seed_col);

// ---------------------------------------------------------------------------
// Divisors and iterators
// ---------------------------------------------------------------------------

// A divisor function: a new node outside any network that divides the node
// algebraically, or null.
typedef node_t *(*divisor_fn_t)(node_t *node);

node_t *divisor_quick(node_t *node);
node_t *divisor_most_frequent_literal(node_t *node);
node_t *divisor_best_subkernel(node_t *node, int level, int mode);
node_t *divisor_good(node_t *node);
// The AND of the literals of cube i (constant 1 for a cube without any).
node_t *node_from_cube(node_t *node, int i);

// The function gets new nodes it must release; nonzero continues into the
// sub-kernels of the kernel just reported.
typedef int (*kernel_iterate_fn)(node_t *kernel, node_t *cokernel, void *data);
void kernel_iterate(node_t *node, kernel_iterate_fn fn, void *data);
void subkernel_iterate(node_t *node, kernel_iterate_fn fn, int level, void *data);

// ---------------------------------------------------------------------------
// Fast extraction (fast_extract.cpp, com_ex.cpp)
// ---------------------------------------------------------------------------

// Registers the command fx; fx_end has nothing to release.
void fx_init();
void fx_end();
int com_fx(network_t **network, int argc, char **argv);

#endif
