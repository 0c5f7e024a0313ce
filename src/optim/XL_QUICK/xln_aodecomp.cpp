// Splitting nodes of too many fanins: first by the kernel or quotient that
// divides the node into the smallest pieces, then, where no literal is
// shared between cubes, into trees of AND and OR gates of bounded width.
#include <cstdio>
#include <cstdlib>

#include "optim/COMMAND/command.h"
#include "optim/EXTRACT/extract.h"
#include "optim/NETWORK/network.h"
#include "optim/XL_QUICK/xl_quick.h"

namespace {

// Rewrites nodes of more than n fanins as several smaller nodes. xln_split_network picks the wide
// nodes and gives each to xln_and_or_decomp, which scores kernels and quotients through a shared
// best_divisor_t, rewrites the node as D Q + R and recurses on the pieces. Where no divisor helps,
// xln_gate_decomp makes a node per cube and decomp_gate spreads wide gates over trees from
// xln_build_tree. The network is checked and swept once, after all splitting.
const char *const kFile = "optim/XL_QUICK/xln_aodecomp";

// The best divisor seen so far: a copy of the candidate and its score.
struct best_divisor_t {
    // Owned here; null until some candidate beats the starting score.
    node_t *node;
    // Lower is better.
    int score;
    node_t *of; // the node being split
    int n;
};

// The comparison is strict, so the first of equally good candidates stays. A copy is taken because
// score_kernel releases its own nodes before it returns.
void consider(best_divisor_t *best, node_t *candidate, int score)
{
    if (score < best->score) {
        if (best->node != nullptr)
            node_release(best->node);
        best->node = node_duplicate(candidate);
        best->score = score;
    }
}

// Callback of both kernel searches. It owns the kernel and cokernel it is given and releases them;
// the score is the sum of the fanin counts of kernel, quotient and remainder, so pieces of 3, 2
// and 4 fanins score 9.
int score_kernel(node_t *kernel, node_t *cokernel, void *data)
{
    best_divisor_t *best = static_cast<best_divisor_t *>(data);
    node_t *node = best->of;
    node_t *remainder = nullptr;
    node_t *quotient = node_div(node, kernel, &remainder);
    int n = best->n;
    int score = kernel->nin + quotient->nin + remainder->nin;
    // Three pieces that each fill a table exactly beat every plain sum, which cannot be negative.
    if (kernel->nin == n && quotient->nin == n && remainder->nin == n)
        score = -100000;
    // A divisor needs at least two fanins, and fewer than the node, so that recursing on it makes
    // progress. On an equal score the quotient wins over the kernel, being offered first.
    if (quotient->nin > 1 && quotient->nin < node->nin)
        consider(best, quotient, score);
    if (kernel->nin > 1 && kernel->nin < node->nin)
        consider(best, kernel, score);
    node_release(quotient);
    node_release(remainder);
    node_release(kernel);
    node_release(cokernel);
    return 1;
}

// A gate kind of the tree builder and its messages.
struct gate_kind_t {
    int function_class;
    const char *limit_error;
    const char *type_error;
    const char *phase_error;
};
const gate_kind_t kAnd = {NODE_AND, "Error: wrong fanin limit for AND gate",
                          "Error: function type is not AND in decomp_and", "Error: wrong phase of a input in decomp_and"};
const gate_kind_t kOr = {NODE_OR, "Error: wrong fanin limit for OR gate",
                         "Error: function type is not OR in decomp_or", "Error: wrong phase of a input in decomp_or"};

// Only for a tree that is still outside the network; the array itself is left to the caller.
void release_tree(array_t *all)
{
    for (int i = 0; i < array_n(all); i++)
        node_release(array_fetch(node_t *, all, i));
}

// Builds the tree over placeholder leaves, turns leaf i into a literal of fanin i, and lets node
// take over the root's function, so that the fanouts of node are undisturbed.
void decomp_gate(network_t *network, node_t *node, int limit, const gate_kind_t &kind)
{
    if (limit <= 0)
        node_fatal_error(kFile, __LINE__, kind.limit_error);
    if (node_function(node) != kind.function_class)
        node_fatal_error(kFile, __LINE__, kind.type_error);
    node_merge_adjacent_cubes(node);
    // The class is read again because merging cubes may leave a constant, which has no inputs to
    // spread over a tree.
    int cls = node_function(node);
    if (cls == NODE_0 || cls == NODE_1) {
        std::fprintf(command_output_stream, "redundancy in logic, advise u to \n minimise logic and proceed\n");
        node_print_equation(command_output_stream, node);
        return;
    }
    // A one-input gate cannot split anything: two inputs is the narrowest
    // tree that makes progress.
    int width = limit < 2 ? 2 : limit;
    array_t *all = array_new(sizeof(node_t *), 0);
    array_t *leaves = array_new(sizeof(node_t *), 0);
    node_t *root = xln_build_tree(node->nin, width, kind.function_class == NODE_AND ? 0 : 1, all, leaves);
    for (int i = 0; i < array_n(leaves); i++) {
        node_t *leaf = array_fetch(node_t *, leaves, i);
        node_t *fanin = node->fanin[i];
        int phase = node_input_phase(node, fanin);
        // Phases are settled in the leaves alone: for a b' c, leaf 1 becomes b', and the gates
        // above use only positive literals.
        if (phase == POS_UNATE || phase == NEG_UNATE) {
            node_replace(leaf, node_literal(fanin, phase == POS_UNATE ? 1 : 0));
            continue;
        }
        if (kind.function_class == NODE_OR && phase == BINATE) {
            std::fprintf(command_output_stream, "BINATE \n");
            node_print_equation(command_output_stream, leaf);
            node_print_equation(command_output_stream, fanin);
            // No single literal stands for a binate input: the node keeps
            // its function rather than take a wrong one.
            release_tree(all);
            array_release(all);
            array_release(leaves);
            return;
        }
        node_fatal_error(kFile, __LINE__, kind.phase_error);
    }
    // Nodes enter the network only once every leaf has its literal, so the binate exit above can
    // still drop the whole tree. The root stays out because node takes its place.
    for (int i = array_n(all) - 1; i >= 0; i--) {
        node_t *t = array_fetch(node_t *, all, i);
        if (t != root)
            network_add_node(network, t);
    }
    node_replace(node, root);
    array_release(all);
    array_release(leaves);
}

} // namespace

// The limit must be at least 2: with 1, the group would be as large as the input count and the
// recursion would not end.
node_t *xln_build_tree(int inputs, int limit, int gate, array_t *all, array_t *leaves)
{
    if (inputs <= 1) {
        node_t *leaf = node_allocate();
        array_insert_last(node_t *, all, leaf);
        array_insert_last(node_t *, leaves, leaf);
        return leaf;
    }
    // Rounding up keeps the number of groups within the limit: 7 inputs with limit 3 give groups
    // of 3, 3 and 1, so the root has two gates and one leaf as fanins.
    int group = (inputs + limit - 1) / limit;
    // Start from the constant that leaves the gate unchanged: 1 for AND, 0 for OR.
    node_t *root = node_constant(gate == 0 ? 1 : 0);
    for (int start = 0; start < inputs; start += group) {
        int size = inputs - start < group ? inputs - start : group;
        node_t *sub = xln_build_tree(size, limit, gate, all, leaves);
        node_t *lit = node_literal(sub, 1);
        root = gate == 0 ? node_and_release(root, lit) : node_or_release(root, lit);
    }
    array_insert_last(node_t *, all, root);
    return root;
}

void xln_decomp_and(network_t *network, node_t *node, int limit)
{
    decomp_gate(network, node, limit, kAnd);
}

void xln_decomp_or(network_t *network, node_t *node, int limit)
{
    decomp_gate(network, node, limit, kOr);
}

int xln_gate_decomp(network_t *network, node_t *node, int n)
{
    if (xl_log_level >= 1)
        node_print_equation(command_output_stream, node);
    int cls = node_function(node);
    if (cls == NODE_AND) {
        xln_decomp_and(network, node, n);
        cls = node_function(node);
    }
    if (cls == NODE_OR) {
        xln_decomp_or(network, node, n);
    } else if (cls == NODE_COMPLEX) {
        node_t *acc = node_constant(0);
        for (int i = node->F->count - 1; i >= 0; i--) {
            // Each cube becomes a node of its own. With n = 3, abc + defg gives two cube nodes;
            // the second is split into two pairs, and node becomes a two-input OR.
            node_t *cube = node_from_cube(node, i);
            network_add_node(network, cube);
            if (cube->nin > n)
                xln_decomp_and(network, cube, n);
            acc = node_or_release(acc, node_literal(cube, 1));
        }
        // Replaced only after the loop, which still reads the cubes from the old cover of node.
        node_replace(node, acc);
        if (node->nin > n)
            xln_decomp_or(network, node, n);
    }
    return 1;
}

// Returns 0 when the node already fits, 1 when it was worked on.
int xln_and_or_decomp(network_t *network, node_t *node, int n)
{
    if (node->nin <= n)
        return 0;
    node_t *frequent = divisor_most_frequent_literal(node);
    if (frequent == nullptr)
        return xln_gate_decomp(network, node, n);
    node_release(frequent);
    FILE *out = command_output_stream;
    if (xl_log_level >= 1)
        node_print_equation(out, node);
    best_divisor_t best = {nullptr, 100000, node, n};
    kernel_iterate(node, score_kernel, &best);
    subkernel_iterate(node, score_kernel, 0, &best);
    if (best.node == nullptr)
        return xln_gate_decomp(network, node, n);
    node_t *D = best.node;
    if (xl_log_level >= 1) {
        std::printf("Node %s has been added to the network\n", node_display_name(D));
        node_print_equation(out, D);
    }
    node_t *R = nullptr;
    // Divided anew, since scoring kept only the divisor, which may itself have been a quotient
    // there. For ac + ad + bc + bd + e, D and Q are a + b and c + d in some order, and R is e.
    node_t *Q = node_div(node, D, &R);
    if (xl_log_level >= 1) {
        std::fprintf(out, "cokernel");
        node_print_equation(out, Q);
        std::fprintf(out, "remainder");
        node_print_equation(out, R);
    }
    network_add_node(network, D);
    network_add_node(network, Q);
    network_add_node(network, R);
    node_t *product = node_and_release(node_literal(D, 1), node_literal(Q, 1));
    node_replace(node, node_or_release(product, node_literal(R, 1)));
    xln_and_or_decomp(network, R, n);
    xln_and_or_decomp(network, Q, n);
    xln_and_or_decomp(network, D, n);
    // The node now has at most the three fanins D, Q and R, so this call changes it only when n is
    // below 3.
    xln_and_or_decomp(network, node, n);
    if (xl_log_level >= 1)
        node_print_equation(out, node);
    return 1;
}

void xln_split_network(network_t *network, int n)
{
    list_gen_t *gen;
    node_t *node;
    // Fanins the function does not depend on are dropped first, so that they do not count towards
    // the limit.
    foreach_node (network, gen, node)
        if (node->type == INTERNAL && node->F != nullptr)
            node_minimum_base(node);
    // The order is fixed before any split. Nodes added later are not visited here;
    // xln_and_or_decomp deals with its own pieces.
    array_t *order = network_dfs(network);
    bool split = false;
    for (int i = 0; i < array_n(order); i++) {
        node = array_fetch(node_t *, order, i);
        if (node->nin <= n)
            continue;
        xln_and_or_decomp(network, node, n);
        split = true;
    }
    array_release(order);
    // One consistency check over the whole network once every node is
    // split: checking after each node made the command quadratic in the
    // size of the network.
    if (split) {
        // Cleared so that the text printed comes from this check. A failed check is only reported,
        // and the sweep still runs.
        error_buffer_reset();
        if (!network_check(network))
            std::fprintf(command_output_stream, "%s", error_buffer_text() != nullptr ? error_buffer_text() : "");
    }
    network_sweep(network);
}
