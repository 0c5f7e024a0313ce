// Decomposition by cube and fanin limits for product-term devices: nodes
// over the limits become ORs of AND nodes, then flat groups of at most the
// limit under a root, repeated while the root is still too wide.
#include "optim/DECOMP/decomp_tree.h"
#include "optim/NETWORK/network.h"

const decomp_gate_t dec_cube_and_gate = {"optim/DECOMP/DEC_CUBE", NODE_AND, node_and,
                                         "Error: wrong fanin limit for AND gate",
                                         "Error: function type is not AND in decomp_and",
                                         "Error: wrong phase of a input in decomp_and"};
const decomp_gate_t dec_cube_or_gate = {"optim/DECOMP/DEC_CUBE", NODE_OR, node_or,
                                        "Error: wrong fanin limit for OR gate",
                                        "Error: function type is not OR in decomp_or",
                                        "Error: wrong phase of a input in decomp_or"};

namespace {

// Groups as wide as the limit when the node is wider, else single leaves.
int flat_group(int k, int l)
{
    return k > l ? l : 1;
}

std::vector<node_t *> reverse_dfs(network_t *network)
{
    array_t *order = network_dfs(network);
    std::vector<node_t *> nodes;
    for (int i = array_n(order) - 1; i >= 0; i--)
        nodes.push_back(array_fetch(node_t *, order, i));
    array_release(order);
    return nodes;
}

} // namespace

int node_exceeds_limits(node_t *node, int cube_limit, int fanin_limit)
{
    return node_num_cube(node) > cube_limit || node->nin > fanin_limit;
}

void dec_cube_decomp_and(network_t *network, node_t *node, int limit)
{
    // A limit of 1 cannot be met by grouping (the root keeps its width):
    // the node is left as it is rather than split for ever.
    if (limit == 1 && node_function(node) == NODE_AND)
        return;
    do
        decomp_gate_tree(network, node, limit, &dec_cube_and_gate, flat_group);
    while (node->nin > limit);
}

void dec_cube_decomp_or(network_t *network, node_t *node, int limit)
{
    if (limit == 1 && node_function(node) == NODE_OR)
        return;
    do
        decomp_gate_tree(network, node, limit, &dec_cube_or_gate, flat_group);
    while (node_num_cube(node) > limit);
}

void decomp_by_limits(network_t *network, int cube_limit, int fanin_limit)
{
    // Limits come from the device options; one of 0 or less admits no gate
    // at all, and splitting would stop the process. The network is left for
    // the limit check that follows in the flow to report.
    if (cube_limit <= 0 || fanin_limit <= 0)
        return;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type == INTERNAL)
            node_simplify_replace(node, nullptr, NODE_SIM_SIMPCOMP);
    }
    // Wide product-term devices: a node whose off-set is smaller is built
    // from its complement.
    if (cube_limit >= 16) {
        for (node_t *node : reverse_dfs(network)) {
            if (node->type != INTERNAL || !node_exceeds_limits(node, cube_limit, fanin_limit) ||
                node->nin > cube_limit)
                continue;
            node_complement(node);
            if (node->R != nullptr && node->R->count < node->F->count)
                node_invert(node);
        }
    }
    for (node_t *node : reverse_dfs(network))
        if (node->type == INTERNAL && node_exceeds_limits(node, cube_limit, fanin_limit))
            node_to_or_of_cubes(network, node);
    for (node_t *node : reverse_dfs(network)) {
        if (node->type != INTERNAL || !node_exceeds_limits(node, cube_limit, fanin_limit))
            continue;
        int f = node_function(node);
        if (f == NODE_AND)
            dec_cube_decomp_and(network, node, fanin_limit);
        else if (f == NODE_OR)
            dec_cube_decomp_or(network, node, cube_limit);
    }
}
