// Technology decomposition: complex nodes into ORs of AND nodes, then AND
// and OR nodes into balanced trees of gates of limited fanin.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

// A gate already within its fanin limit came out of the tree of one level
// that decomposition built for it unchanged but for the order of things:
// a buffer or inverter per input joined the network, and the closing sweep
// absorbed and deleted them again. On large flat designs that swelled the
// network to nearly three times its size. Such a gate is now left as it is
// and only takes the ids and names the tree would have taken; the sweep's
// first pass over the network, which would have absorbed the tree, is run
// here in its order, the gate's buffers and inverters made aside for it,
// so that fanins, covers and the order of every fanout list are those the
// tree left.

// The nodes that take part in a latch: its ends that are inputs (the
// outputs of latches) and the drivers of its ends that are outputs (data
// and controls). The latch sweep counts the fanouts of such nodes, and the
// tree's buffers stayed among them until the sweep deleted them.
struct latch_reach_t {
    std::unordered_set<node_t *> nodes;
};

latch_reach_t latch_reach(network_t *network)
{
    latch_reach_t reach;
    if (network->latch_table == nullptr)
        return reach;
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        if (hash_table_lookup(network->latch_table, pi))
            reach.nodes.insert(pi);
    }
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (po->nin > 0 && hash_table_lookup(network->latch_table, po))
            reach.nodes.insert(po->fanin[0]);
    }
    return reach;
}

bool near_latch(node_t *x, const latch_reach_t &reach)
{
    return reach.nodes.count(x) != 0;
}

// The highest generated long and short name numbers among the nodes of the
// network and of its don't-care network: beyond them the counters meet no
// name in use, and a name is taken without a look-up.
struct name_bounds_t {
    long long max_long = -1;
    long long max_short = -1;
};

// The counter value that made a short name ("a" .. "z", then a letter and
// the decimal of the round less one), or -1.
long long short_name_number(const char *name)
{
    if (name == nullptr || name[0] < 'a' || name[0] > 'z')
        return -1;
    long long letter = name[0] - 'a';
    if (name[1] == 0)
        return letter;
    if (name[1] == '0' && name[2] != 0)
        return -1;
    long long round = 0;
    for (const char *c = name + 1; *c != 0; c++) {
        if (*c < '0' || *c > '9' || round > 100000000000LL)
            return -1;
        round = round * 10 + (*c - '0');
    }
    return (round + 1) * 26 + letter;
}

void bound_names(network_t *network, name_bounds_t &bounds)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        int n;
        if (node_parse_default_name(node->name, &n) && n > bounds.max_long)
            bounds.max_long = n;
        bounds.max_short = std::max(bounds.max_short, short_name_number(node->short_name));
    }
}

name_bounds_t name_bounds(network_t *network)
{
    name_bounds_t bounds;
    bound_names(network, bounds);
    if (network->dc_network != nullptr)
        bound_names(network->dc_network, bounds);
    return bounds;
}

// The names network_add_node gives a node without one, taken and dropped.
void skip_default_names(network_t *network, const name_bounds_t &bounds)
{
    node_counters_t counters = node_get_counters();
    if (counters.default_name > bounds.max_long && counters.short_name > bounds.max_short) {
        counters.default_name++;
        counters.short_name++;
        node_set_counters(counters);
        return;
    }
    node_t scratch{};
    node_assign_default_name(&scratch);
    for (;;) {
        if (network->dc_network != nullptr && hash_table_lookup(network->dc_network->name_table, scratch.name)) {
            node_assign_default_name(&scratch);
            continue;
        }
        if (!hash_table_lookup(network->name_table, scratch.name))
            break;
        node_assign_default_name(&scratch);
    }
    node_assign_short_name(&scratch);
    while (hash_table_lookup(network->short_name_table, scratch.short_name))
        node_assign_short_name(&scratch);
    free_if_set(scratch.name);
    free_if_set(scratch.short_name);
}

// Whether the gate is left in place; then the ids and names of its tree are
// taken. The tree of one level is one root over one literal per fanin.
bool gate_in_place(network_t *network, node_t *node, int limit, const latch_reach_t &reach, const name_bounds_t &names)
{
    int k = node->nin;
    if (limit < 2 || k < 2 || k > limit || node_has_duplicate_fanins(node))
        return false;
    for (int i = 0; i < k; i++) {
        node_t *x = node->fanin[i];
        if (x->type == PRIMARY_OUTPUT || near_latch(x, reach))
            return false;
        // A literal absorbed the buffer or inverter it read and stayed on
        // that one's fanin until deleted.
        if (x->type == INTERNAL && x->nin == 1 && near_latch(x->fanin[0], reach))
            return false;
    }
    // The root, a leaf per fanin, the gate over the leaves, and the literal
    // each leaf became.
    node_skip_ids(2 * k + 2);
    for (int i = 0; i < k; i++)
        skip_default_names(network, names);
    return true;
}

// One gate left in place, as the sweep found it under its tree: a literal
// per fanin (ids above every fanin's, ascending in pin order), swept first,
// then the gate over them.
void sweep_gate_in_place(node_t *node)
{
    int k = node->nin;
    node_counters_t counters = node_get_counters();
    std::vector<node_t *> leaves((size_t)k);
    for (int i = 0; i < k; i++)
        leaves[(size_t)i] = node_allocate();
    for (int i = k - 1; i >= 0; i--) {
        node_t *fanin = node->fanin[i];
        int phase = node_input_phase(node, fanin);
        if (phase != POS_UNATE && phase != NEG_UNATE)
            node_fatal_error(__FILE__, __LINE__, "wrong phase of an input of a gate");
        node_replace(leaves[(size_t)i], node_literal(fanin, phase == POS_UNATE ? 1 : 0));
    }
    node_replace(node, gate_of_roots(leaves, node_function(node) == NODE_AND));
    node_set_counters(counters);
    for (node_t *leaf : leaves)
        network_sweep_node(leaf);
    network_sweep_node(node);
    for (node_t *leaf : leaves) {
        if (list_length(leaf->fanout) != 0)
            node_fatal_error(__FILE__, __LINE__, "a literal of a gate left in place is still read");
        node_release(leaf);
    }
}

void sweep_in_place_gates(network_t *network, const std::unordered_set<node_t *> &pending)
{
    array_t *order = network_dfs(network);
    for (int i = 0; i < array_n(order); i++) {
        node_t *node = array_fetch(node_t *, order, i);
        if (pending.count(node) != 0)
            sweep_gate_in_place(node);
        else
            network_sweep_node(node);
    }
    array_release(order);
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
    latch_reach_t reach = latch_reach(network);
    name_bounds_t names = name_bounds(network);
    std::unordered_set<node_t *> pending;
    for (node_t *node : reverse_dfs(network)) {
        if (node->type != INTERNAL)
            continue;
        int f = node_function(node);
        if (f == NODE_AND) {
            if (gate_in_place(network, node, and_limit, reach, names))
                pending.insert(node);
            else
                decomp_and(network, node, and_limit);
        } else if (f == NODE_OR) {
            if (gate_in_place(network, node, or_limit, reach, names))
                pending.insert(node);
            else
                decomp_or(network, node, or_limit);
        }
    }
    if (!pending.empty())
        sweep_in_place_gates(network, pending);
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
