// Technology decomposition: complex nodes into ORs of AND nodes, then AND
// and OR nodes into balanced trees of gates of limited fanin.
#include <algorithm>

#include "optim/DECOMP/decomp_tree.h"
#include "optim/NETWORK/network.h"

const decomp_gate_t decomp_and_gate = {"optim/DECOMP/DEC_TECH", NODE_AND, node_and,
                                       "Error: wrong fanin limit for AND gate",
                                       "Error: function type is not AND in decomp_and",
                                       "Error: wrong phase of a input in decomp_and"};
const decomp_gate_t decomp_or_gate = {"optim/DECOMP/DEC_TECH", NODE_OR, node_or,
                                      "Error: wrong fanin limit for OR gate",
                                      "Error: function type is not OR in decomp_or",
                                      "Error: wrong phase of a input in decomp_or"};

namespace {

// The AND or OR of the subtrees' roots as one node, as the chain of node_and
// or node_or over their literals leaves it: the roots in id order, one cube
// of all of them or one cube each (in the order the containment pass sorts
// them). The chain made and dropped a node and a cover per root.
node_t *gate_of_roots(std::vector<node_t *> roots, bool is_and)
{
    std::sort(roots.begin(), roots.end(), [](const node_t *a, const node_t *b) { return a->id < b->id; });
    int n = (int)roots.size();
    cube_setup(n);
    cover_t *F = sf_create(is_and ? 1 : n, 2 * n);
    set_t cube = set_new(2 * n);
    if (is_and) {
        set_all(cube, 2 * n);
        for (int i = 0; i < n; i++) node_set_literal(cube, i, NODE_LIT_POS);
        sf_add_set(F, cube);
    } else {
        for (int i = 0; i < n; i++) {
            set_all(cube, 2 * n);
            node_set_literal(cube, i, NODE_LIT_POS);
            sf_add_set(F, cube);
        }
        F = sf_drop_contained(F);
    }
    set_free(cube);
    node_t **fanins = zalloc_n<node_t *>((size_t)n);
    for (int i = 0; i < n; i++) fanins[i] = roots[(size_t)i];
    node_t *gate = node_from_cover(F, fanins, n);
    gate->fanins_distinct = 1;
    gate->scc_minimal = 1;
    return gate;
}

void build_tree(int k, int l, decomp_gate_fn op, decomp_group_fn group, decomp_tree_t *tree)
{
    if (k == 1) {
        node_t *n = node_allocate();
        tree->root = n;
        tree->nodes.push_back(n);
        tree->leaves.push_back(n);
        return;
    }
    int g = group(k, l);
    node_t *root = node_allocate();
    tree->root = root;
    tree->nodes.push_back(root);
    if (op == node_and || op == node_or) {
        std::vector<node_t *> roots;
        for (int start = 0; start < k; start += g) {
            decomp_tree_t sub;
            build_tree(start + g <= k ? g : k - start, l, op, group, &sub);
            roots.push_back(sub.root);
            tree->nodes.insert(tree->nodes.end(), sub.nodes.begin(), sub.nodes.end());
            tree->leaves.insert(tree->leaves.end(), sub.leaves.begin(), sub.leaves.end());
        }
        node_replace(root, gate_of_roots(roots, op == node_and));
        return;
    }
    bool first = true;
    for (int start = 0; start < k; start += g) {
        decomp_tree_t sub;
        build_tree(start + g <= k ? g : k - start, l, op, group, &sub);
        node_t *lit = node_literal(sub.root, 1);
        if (first) {
            node_replace(root, lit);
            first = false;
        } else {
            node_t *combined = op(root, lit);
            node_release(lit);
            node_replace(root, combined);
        }
        tree->nodes.insert(tree->nodes.end(), sub.nodes.begin(), sub.nodes.end());
        tree->leaves.insert(tree->leaves.end(), sub.leaves.begin(), sub.leaves.end());
    }
}

int balanced_group(int k, int l)
{
    return (k + l - 1) / l;
}

} // namespace

void decomp_gate_tree(network_t *network, node_t *node, int limit, const decomp_gate_t *gate,
                      decomp_group_fn group)
{
    if (limit <= 0)
        node_fatal_error(gate->file, __LINE__, gate->limit_message);
    if (node_function(node) != gate->node_class)
        node_fatal_error(gate->file, __LINE__, gate->type_message);
    int k = node->nin;
    // Under a limit of 1 no tree of two or more leaves exists: every group
    // would be as wide as its parent.
    if (limit == 1 && k > 1)
        return;
    decomp_tree_t tree;
    build_tree(k, limit, gate->op, group, &tree);
    for (int i = k - 1; i >= 0; i--) {
        node_t *fanin = node->fanin[i];
        int phase = node_input_phase(node, fanin);
        if (phase != POS_UNATE && phase != NEG_UNATE)
            node_fatal_error(gate->file, __LINE__, gate->phase_message);
        node_replace(tree.leaves[(size_t)i], node_literal(fanin, phase == POS_UNATE ? 1 : 0));
    }
    for (size_t i = tree.nodes.size(); i-- > 0;) {
        if (i == 0)
            node_replace(node, tree.nodes[0]);
        else
            network_add_node(network, tree.nodes[i]);
    }
}

void decomp_and(network_t *network, node_t *node, int limit)
{
    decomp_gate_tree(network, node, limit, &decomp_and_gate, balanced_group);
}

void decomp_or(network_t *network, node_t *node, int limit)
{
    decomp_gate_tree(network, node, limit, &decomp_or_gate, balanced_group);
}

namespace {

// Cube i of the node as a node of its own, as the chain of node_and over
// the cube's literals leaves it: the fanins in id order, one cube. Only
// cubes of two or more literals over distinct fanins are built here (the
// chain of a single literal copies it, and a repeated fanin may cancel).
node_t *cube_as_node(node_t *node, int i, bool distinct)
{
    unsigned int *cube = node_get_cube(node, i);
    std::vector<std::pair<node_t *, int>> lits;
    for (int pin = 0; pin < node->nin; pin++) {
        int lit = node_get_literal(cube, pin);
        if (lit == NODE_LIT_POS || lit == NODE_LIT_NEG)
            lits.push_back({node->fanin[pin], lit});
    }
    if (!distinct || lits.size() < 2)
        return node_from_cube(node, i);
    std::sort(lits.begin(), lits.end(), [](const auto &a, const auto &b) { return a.first->id < b.first->id; });
    int n = (int)lits.size();
    cube_setup(n);
    cover_t *F = sf_create(1, 2 * n);
    set_t c = set_new(2 * n);
    set_all(c, 2 * n);
    for (int k = 0; k < n; k++)
        node_set_literal(c, k, lits[(size_t)k].second);
    sf_add_set(F, c);
    set_free(c);
    node_t **fanins = zalloc_n<node_t *>((size_t)n);
    for (int k = 0; k < n; k++)
        fanins[k] = lits[(size_t)k].first;
    node_t *result = node_from_cover(F, fanins, n);
    result->fanins_distinct = 1;
    result->scc_minimal = 1;
    return result;
}

} // namespace

// The cubes join the network, and the node becomes their OR as the chain of
// node_or over their literals would leave it; the chains made and dropped a
// node and a cover per literal and per cube.
void node_to_or_of_cubes(network_t *network, node_t *node)
{
    if (node_function(node) != NODE_COMPLEX)
        return;
    bool distinct = !node_has_duplicate_fanins(node);
    std::vector<node_t *> cubes;
    for (int i = node->F->count - 1; i >= 0; i--) {
        node_t *cube = cube_as_node(node, i, distinct);
        network_add_node(network, cube);
        cubes.push_back(cube);
    }
    node_replace(node, gate_of_roots(cubes, false));
}

namespace {

enum { KEEP_NONE = 0, KEEP_XOR = 1, KEEP_XOR_MUX = 2 };

// Nodes fanouts-first, from a fresh depth-first order.
std::vector<node_t *> reverse_dfs(network_t *network)
{
    array_t *order = network_dfs(network);
    std::vector<node_t *> nodes;
    for (int i = array_n(order) - 1; i >= 0; i--)
        nodes.push_back(array_fetch(node_t *, order, i));
    array_release(order);
    return nodes;
}

bool kept(node_t *node, int keep)
{
    if (keep >= KEEP_XOR && (node_is_xor2(node) || node_is_xnor2(node)))
        return true;
    return keep >= KEEP_XOR_MUX && node_is_mux2_any_phase(node);
}

void tech_decomp(network_t *network, int and_limit, int or_limit, int keep)
{
    for (int pass = 0; pass < 2; pass++) {
        for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
            node_t *node = static_cast<node_t *>(it->data);
            if (node->type == INTERNAL)
                node_simplify_replace(node, nullptr, NODE_SIM_SIMPCOMP);
        }
        network_sweep(network);
    }
    for (node_t *node : reverse_dfs(network))
        if (node->type == INTERNAL && !kept(node, keep))
            node_to_or_of_cubes(network, node);
    for (node_t *node : reverse_dfs(network)) {
        if (node->type != INTERNAL)
            continue;
        int f = node_function(node);
        if ((f == NODE_OR && or_limit <= 0) || (f == NODE_AND && and_limit <= 0))
            node_invert(node);
    }
    for (node_t *node : reverse_dfs(network)) {
        if (node->type != INTERNAL)
            continue;
        int f = node_function(node);
        if (f == NODE_AND)
            decomp_and(network, node, and_limit);
        else if (f == NODE_OR)
            decomp_or(network, node, or_limit);
    }
    network_sweep(network);
}

} // namespace

void tech_decomp_network(network_t *network, int and_limit, int or_limit)
{
    tech_decomp(network, and_limit, or_limit, KEEP_NONE);
}

void tech_decomp_keep_xor(network_t *network, int and_limit, int or_limit)
{
    tech_decomp(network, and_limit, or_limit, KEEP_XOR);
}

void tech_decomp_keep_xor_mux(network_t *network, int and_limit, int or_limit)
{
    tech_decomp(network, and_limit, or_limit, KEEP_XOR_MUX);
}
