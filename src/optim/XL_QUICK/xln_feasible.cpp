// Feasibility of merges: collapsing a node into all its fanouts when every
// merged function still fits a table, and moving a fanin of a node into one
// of its single-fanout fanins by functional decomposition (xl_partition -m).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/XL_QUICK/xl_quick.h"

namespace {

// Restructures a network of table-sized nodes in two ways, each leaving the network unchanged when
// it returns 0. The first merges a node into its fanouts, but only after checking that each merged
// support fits in n inputs. The second hands one fanin f of a node to another fanin g that feeds
// nothing else. It merges g into a scratch copy of the node, lets xln_k_decomp split that copy
// over f and g's own inputs, and writes the two resulting functions back into the node and g.
const char *const kFile = "optim/XL_QUICK/xln_feasible";

// The label goes to stdout and the function to command_output_stream, so both are flushed in turn
// to keep the text in order. A node without a cover is shown by name.
void print_labelled(const char *label, node_t *node)
{
    std::printf("%s", label);
    std::fflush(stdout);
    if (node->F != nullptr)
        node_print_sop(command_output_stream, node);
    else
        std::fprintf(command_output_stream, "%s", node_display_name(node));
    std::fflush(command_output_stream);
    std::printf("\n");
}

// Rewrites the node in place, so pointers to it stay valid. Minimising may drop fanins, so
// positions taken earlier must be looked up again.
void replace_by_minimisation(node_t *node)
{
    node_replace(node, node_simplify(node, nullptr, 2));
}

} // namespace

// All or nothing: one primary output or one oversized merge returns 0 before any fanout is
// touched. On success the node itself stays in the network; it is not deleted here.
int xln_node_collapsible(node_t *node, int n)
{
    if (node->type != INTERNAL)
        return 0;
    std::vector<node_t *> receivers;
    bool feasible = true;
    bool any = false;
    node_fanout_gen_t *gen;
    node_t *p;
    foreach_fanout (node, gen, p) {
        any = true;
        if (p->type == PRIMARY_OUTPUT) {
            // Leaving the loop early skips its normal end, so the generator is freed by hand.
            node_fanout_gen_free(gen);
            return 0;
        }
        if (xln_composite_support(node, p) > n)
            feasible = false;
        else
            receivers.push_back(p);
    }
    if (!any) {
        if (xl_log_level >= 1)
            std::printf("warning-- node %s does not fanout anywhere\n", node->name);
        return 0;
    }
    if (!feasible)
        return 0;
    // Merging waits until the fanout walk is over, because absorbing the node changes the very
    // list being walked.
    for (node_t *r : receivers) {
        // A fanout reading the node twice is met twice; the first absorb
        // took both pins.
        if (node_fanin_position(r, node) < 0)
            continue;
        node_absorb_fanin(r, node);
        replace_by_minimisation(r);
    }
    return 1;
}

int xln_move_fanins_network(node_t *node, int n, int max_fanins)
{
    if (node->type != INTERNAL || node->nin > max_fanins)
        return 0;
    // A successful move rewrites node->fanin, so the loop runs over a snapshot.
    std::vector<node_t *> fanins(node->fanin, node->fanin + node->nin);
    int moved = 0;
    for (node_t *f : fanins)
        moved += xln_move_fanins(node, f, n);
    return moved;
}

// Returns 1 after the first g that works, so f moves at most once per call. For example, with node
// = g f + h and g = a b, the copy becomes a b f + h and the bound set is {f, a, b}. The split
// gives alpha = a b f and root alpha + h, so g becomes a b f and the node g + h.
int xln_move_fanins(node_t *node, node_t *f, int n)
{
    // A fanin moved away by an earlier move of the same node has nothing
    // left to move.
    if (node_fanin_position(node, f) < 0)
        return 0;
    network_t *network = node->network;
    std::vector<node_t *> receivers;
    for (int i = 0; i < node->nin; i++) {
        node_t *g = node->fanin[i];
        // g must feed only this node, since its function will change, and needs a spare input for
        // f: with n = 5, g may have at most 4 fanins.
        if (g != f && g->type != PRIMARY_INPUT && node_num_fanout(g) == 1 && g->nin < n)
            receivers.push_back(g);
    }
    for (node_t *g : receivers) {
        node_t *copy = node_duplicate(node);
        std::free(copy->name);
        std::free(copy->short_name);
        // The duplicate must not enter the network under the node's own name.
        copy->name = nullptr;
        copy->short_name = nullptr;
        network_add_node(network, copy);
        if (!node_absorb_fanin(copy, g))
            node_assert_failed(kFile, __LINE__, "node_collapse(dup_node, g)");
        replace_by_minimisation(copy);
        if (xl_log_level >= 1) {
            std::printf("----------------------------------------\n");
            print_labelled("dup_node after collapse = ", copy);
        }
        std::vector<node_t *> bound;
        // The node may not depend on f once g is merged in; then f is not
        // the node's to move.
        if (node_fanin_position(copy, f) >= 0)
            bound.push_back(f);
        for (int i = 0; i < g->nin; i++) {
            node_t *x = g->fanin[i];
            // A fanin that g reads twice is one bound input.
            if (std::find(bound.begin(), bound.end(), x) != bound.end())
                continue;
            if (node_fanin_position(node, x) >= 0) {
                if (xl_log_level >= 1)
                    std::printf("there is a common fanin\n");
                // An input the node also reads directly is left out of the bound set, so it stays
                // a free input of the root.
                continue;
            }
            if (node_fanin_position(copy, x) < 0) {
                if (xl_log_level >= 1)
                    std::printf("a fanin of g does not fanout to dup_node\n");
                continue;
            }
            bound.push_back(x);
        }
        // Without f there is nothing to move, and f alone gives g no input to share a table with.
        if (bound.size() <= 1 || bound[0] != f) {
            network_delete_node(network, copy);
            continue;
        }
        std::vector<int> positions;
        for (node_t *b : bound)
            positions.push_back(node_fanin_position(copy, b));
        // The decomposition rewrites the node it is given, which is why it gets the copy. One code
        // bit is allowed, so a usable result is the root followed by a single function.
        array_t *result = xln_k_decomp(copy, positions.data(), static_cast<int>(positions.size()), 1);
        network_delete_node(network, copy);
        if (result == nullptr)
            continue;
        if (array_n(result) != 2) {
            for (int i = 0; i < array_n(result); i++)
                node_release(array_fetch(node_t *, result, i));
            array_release(result);
            continue;
        }
        node_t *G = array_fetch(node_t *, result, 0);
        node_t *alpha = array_fetch(node_t *, result, 1);
        array_release(result);
        if (xl_log_level >= 1) {
            print_labelled("node = ", node);
            print_labelled("f = ", f);
            print_labelled("g = ", g);
            std::printf("--------\n");
            print_labelled("root node after decomp = ", G);
        }
        node_replace(node, G);
        if (xl_log_level >= 1) {
            print_labelled("root node after replace = ", node);
            print_labelled("g node after decomp = ", alpha);
        }
        // The new root reads alpha, which is outside the network. That pin must be turned to g
        // before g takes over alpha's function.
        node_swap_fanin(node, alpha, g);
        node_replace(g, alpha);
        if (xl_log_level >= 1)
            print_labelled("g node after replace = ", g);
        return 1;
    }
    return 0;
}
