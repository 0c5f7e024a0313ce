// Divisors of a node (quick: repeated division by the most frequent literal;
// good: the best rectangle of the kernel-cube matrix), the single-cube node
// builder and the kernel and subkernel iterators.
#include <cstdlib>

#include "optim/EXTRACT/extract.h"

// Finds divisors of a node and reports its kernels, either by dividing the node repeatedly or
// through cube matrices. The matrix routes share the one program-wide extraction state: each sets
// it up, fills a matrix, builds its result nodes while the column numbers still have a meaning,
// and then frees the state. These routes must therefore not be nested, not even from inside an
// iterator's function. Nodes returned or handed to such a function are new and belong to the
// receiver.
node_t *divisor_most_frequent_literal(node_t *node)
{
    if (node->F == nullptr || node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT)
        return nullptr;
    node_t *d = node; // owned once it is a quotient
    int count = 0;
    for (;;) {
        int *counts = node_literal_count(d);
        int best = -1, best_count = -1;
        // The scan runs downwards and needs a strictly greater count, so a tie goes to the highest
        // entry. In abc + abd + e, with fanins in that order, a and b both count 2: b is divided
        // out first, then a, leaving c + d.
        for (int e = 2 * d->nin - 1; e >= 0; e--)
            if (counts[e] > best_count) {
                best_count = counts[e];
                best = e;
            }
        std::free(counts);
        // best stays -1 for a node without fanins.
        if (best < 0 || best_count < 2)
            break;
        // Entry 2i counts the positive literal of fanin i.
        node_t *literal = node_literal(d->fanin[best / 2], (best & 1) ? 0 : 1);
        node_t *q = node_div(d, literal, nullptr);
        node_release(literal);
        if (d != node)
            node_release(d);
        d = q;
        count++;
    }
    // Without a division d is still the caller's own node, which must not be handed back as a new
    // one.
    return count == 0 ? nullptr : d;
}

node_t *divisor_quick(node_t *node)
{
    return divisor_most_frequent_literal(node);
}

namespace {

// Extraction state and kernel-cube matrix of one node, with its weights.
void setup_kernel_cube_matrix(node_t *node, int level)
{
    // Indices come first: the rows of M are numbered by them.
    kernel_state_init_nodes(node);
    kernel_cube_matrix_new();
    sm_matrix_t *M = sm_create();
    nodes_to_cube_matrix(node, M);
    kernel_cube_matrix_fill(M, 0, level);
    // This visits the elements of M, so it must precede sm_free.
    cube_matrix_release_values(M);
    sm_free(M);
    kernel_cube_weights();
}

void release_kernel_cube_matrix()
{
    kernel_cube_matrix_free();
    kernel_state_free();
}

} // namespace

node_t *divisor_best_subkernel(node_t *node, int level, int mode)
{
    if (node->F == nullptr || node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT)
        return nullptr;
    setup_kernel_cube_matrix(node, level);
    sm_matrix_t *K = kernel_cube_matrix();
    node_t *result = nullptr;
    // A single kernel with an empty co-kernel is the node's whole function, which would only
    // divide the node by itself. The row count is tested first because first_row is read after it.
    bool trivial = K->nrows == 0 || (K->nrows == 1 && kernel_cube_cokernel(K->first_row->index)->length == 0);
    if (!trivial) {
        rectangle_t *R = choose_subkernel(K, kernel_cube_row_weights(), kernel_cube_col_weights(), mode);
        if (R->rows->length > 0 && R->cols->length > 0) {
            sm_matrix_t *cubes = rectangle_kernel_cubes(R);
            result = cube_matrix_to_node(cubes);
            sm_free(cubes);
        }
        rectangle_free(R);
    }
    release_kernel_cube_matrix();
    return result;
}

node_t *divisor_good(node_t *node)
{
    return divisor_best_subkernel(node, 1, 1);
}

node_t *node_from_cube(node_t *node, int i)
{
    unsigned int *cube = node_get_cube(node, i);
    node_t *acc = node_constant(1);
    for (int pin = 0; pin < node->nin; pin++) {
        int lit = node_get_literal(cube, pin);
        // A fanin absent from the cube adds no factor: ab' over fanins a, b, c grows as 1, a, ab'.
        if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG)
            continue;
        node_t *l = node_literal(node->fanin[pin], lit == NODE_LIT_POS ? 1 : 0);
        node_t *next = node_and(acc, l);
        node_release(l);
        node_release(acc);
        acc = next;
    }
    return acc;
}

namespace {

struct iterate_t {
    kernel_iterate_fn fn;
    void *data;
};

int kernel_iterate_callback(sm_matrix_t *K, rectangle_t *C, void *data)
{
    iterate_t *it = static_cast<iterate_t *>(data);
    if (K->nrows == 0)
        return 1;
    node_t *kernel = cube_matrix_to_node(K);
    sm_matrix_t *cm = sm_create();
    sm_insert_row_copy(cm, 0, C->cols);
    node_t *cokernel = cube_matrix_to_node(cm);
    sm_free(cm);
    // An empty co-kernel is a product of no literals, hence 1, whereas a matrix without rows would
    // give constant 0.
    if (C->cols->length == 0) {
        node_release(cokernel);
        cokernel = node_constant(1);
    }
    return it->fn(kernel, cokernel, it->data);
}

// Here the enumerated matrix is the kernel-cube matrix, so C's rows name kernels and its columns
// name kernel cubes. The subkernel is the sum of those cubes, and its partner the sum of the
// co-kernels.
int subkernel_iterate_callback(sm_matrix_t *, rectangle_t *C, void *data)
{
    iterate_t *it = static_cast<iterate_t *>(data);
    if (C->rows->length == 0 || C->cols->length == 0)
        return 1;
    sm_matrix_t *cubes = rectangle_kernel_cubes(C);
    node_t *subkernel = cube_matrix_to_node(cubes);
    sm_free(cubes);
    // A kernel that is the whole function has the empty co-kernel: the sum of
    // the co-kernels is then the constant 1.
    bool has_one = false;
    // C->rows is a standalone column, so its elements are chained by next_in_col.
    for (sm_element_t *e = C->rows->first; e != nullptr && !has_one; e = e->next_in_col)
        if (kernel_cube_cokernel(e->row)->length == 0)
            has_one = true;
    node_t *cosum;
    if (has_one) {
        cosum = node_constant(1);
    } else {
        sm_matrix_t *co = rectangle_cokernels(C);
        cosum = cube_matrix_to_node(co);
        sm_free(co);
    }
    return it->fn(subkernel, cosum, it->data);
}

} // namespace

void kernel_iterate(node_t *node, kernel_iterate_fn fn, void *data)
{
    if (node->F == nullptr || node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT)
        return;
    kernel_state_init_nodes(node);
    sm_matrix_t *M = sm_create();
    nodes_to_cube_matrix(node, M);
    iterate_t it = {fn, data};
    // The record passed here lives on the stack and is valid only during this call.
    kernel_generate(M, kernel_iterate_callback, &it);
    cube_matrix_release_values(M);
    sm_free(M);
    kernel_state_free();
}

void subkernel_iterate(node_t *node, kernel_iterate_fn fn, int level, void *data)
{
    if (node->F == nullptr || node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT)
        return;
    setup_kernel_cube_matrix(node, level);
    iterate_t it = {fn, data};
    kernel_generate(kernel_cube_matrix(), subkernel_iterate_callback, &it);
    release_kernel_cube_matrix();
}
