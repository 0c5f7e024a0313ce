// Depth-first and random variable orders for the leaves of a network.
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"
#include "optim/ORDER/order.h"

// Numbers leaves so that those under the deepest logic tend to get the lowest variable indices.
// order_dfs collects the nodes below the roots, pushes depths down from the roots through the
// factored forms, carries the greatest leaf depth back up as a cost, and finally walks by cost,
// numbering leaves as it meets them. The passes share one order_state_t and must run in that
// sequence, as later ones read what earlier ones wrote. order_random ignores the structure and
// deals out a permutation. Both write their indices into the caller's leaves table.
static const char *const DFS_ORDER = "optim/ORDER/dfs_order";

[[noreturn]] static void order_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", DFS_ORDER, line);
    std::fflush(stderr);
    std::abort();
}
#define ORDER_ASSERT(cond) \
    do { \
        if (!(cond)) order_assert_failed(__LINE__); \
    } while (0)

hash_table_t *order_leaves_new()
{
    return hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
}

// The return value, not the index, tells whether the node is a leaf. On a miss *index is left
// alone, so callers preset it; a null index makes this a plain membership test.
int order_leaf_lookup(hash_table_t *leaves, node_t *node, int *index)
{
    void *value = nullptr;
    if (!hash_table_lookup(leaves, node, &value)) return 0;
    if (index != nullptr) *index = (int)reinterpret_cast<intptr_t>(value);
    return 1;
}

void order_leaf_set(hash_table_t *leaves, node_t *node, int index)
{
    void **slot = nullptr;
    void *value = reinterpret_cast<void *>((intptr_t)index);
    // An existing entry is overwritten in its slot. Renumbering therefore inserts nothing and can
    // be done while the table is being walked, as order_random does.
    if (hash_table_find_slot(leaves, node, &slot))
        *slot = value;
    else
        hash_table_insert(leaves, node, value);
}

namespace {

struct order_record_t {
    node_t *node;
    // Greatest gate level at which the node is read, counted from the roots; 0 until something
    // raises it.
    int depth;
    // Greatest depth among the leaves below the node; for a leaf, its own depth.
    int cost;
    bool visited;
    // Mark of list_upward, kept apart from visited, which belongs to visit_list.
    bool up_listed;
};

struct order_state_t {
    hash_table_t *leaves;
    hash_table_t *records; // node -> order_record_t *
    std::vector<order_record_t *> tfi; // transitive-fanin list, fanins first
    std::vector<node_t *> upward;      // every node after its fanouts
    array_t *result;
    int counter;
};

bool is_leaf(order_state_t &s, node_t *node) { return order_leaf_lookup(s.leaves, node, nullptr) != 0; }

// Constant node: a function without fanins (what node_function calls
// constant 0 or 1), tested without requiring minimum base elsewhere.
bool is_constant(node_t *node)
{
    return node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT && node->nin == 0 && node->F != nullptr;
}

order_record_t *record_of(order_state_t &s, node_t *node)
{
    void *value = nullptr;
    if (!hash_table_lookup(s.records, node, &value)) return nullptr;
    return static_cast<order_record_t *>(value);
}

void list_tfi(order_state_t &s, node_t *node)
{
    if (record_of(s, node) != nullptr) return;
    // The record is entered before the fanins are walked, so a node reached along several paths is
    // listed once. Zeroed memory gives it depth 0 and clear marks.
    order_record_t *rec = static_cast<order_record_t *>(zalloc(sizeof(order_record_t)));
    rec->node = node;
    hash_table_insert(s.records, node, rec);
    if (!is_leaf(s, node) && !is_constant(node)) {
        // A node without fanins must be a leaf or a constant. A primary input missing from the
        // leaves table stops the program here.
        ORDER_ASSERT(node->nin > 0);
        for (int i = 0; i < node->nin; i++)
            list_tfi(s, node->fanin[i]);
    }
    s.tfi.push_back(rec);
}

void list_upward(order_state_t &s, node_t *node)
{
    order_record_t *rec = record_of(s, node);
    // A node without a record lies outside the cones of the roots, so the climb through fanouts
    // does not leave them.
    if (rec == nullptr || rec->up_listed) return;
    rec->up_listed = true;
    node_fanout_gen_t *gen;
    node_t *fanout;
    foreach_fanout(node, gen, fanout)
        list_upward(s, fanout);
    // Pushed after its fanouts, so by the time form_depths handles a node, its readers in the
    // cones have already raised its depth and the value is final.
    s.upward.push_back(node);
}

void raise_depth(order_state_t &s, node_t *fanin, int depth)
{
    order_record_t *rec = record_of(s, fanin);
    ORDER_ASSERT(rec != nullptr);
    if (depth > rec->depth) rec->depth = depth;
}

// The gate levels of a node's factored form: walking from the root gate at
// the node's depth d, a gate below a gate at level L stands at L + 1 and a
// network node below it gets depth at least L + 1.
void gate_depths(order_state_t &s, const std::unordered_set<node_t *> &gates, node_t *gate, int level)
{
    for (int i = 0; i < gate->nin; i++) {
        node_t *fanin = gate->fanin[i];
        if (gates.count(fanin))
            gate_depths(s, gates, fanin, level + 1);
        else
            raise_depth(s, fanin, level + 1);
    }
}

// Whether a tree has a constant below its root, where the gates built from
// it would hold a constant node (never made by the factoring).
bool constant_below(const ft_node_t *t)
{
    // The root itself is not tested: a lone constant has no children, and tree_depths then does
    // nothing.
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
        if (c->type == FACTOR_0 || c->type == FACTOR_1 || constant_below(c)) return true;
    return false;
}

// gate_depths read off the tree itself: each operator is the gate it would
// become, each leaf the fanin that gate would read. The gates, made as
// nodes only to be walked and freed, cost more than the whole order.
void tree_depths(order_state_t &s, node_t *node, const ft_node_t *t, int level)
{
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) {
        // For (a + b) c with the root gate at level 0, c gets a depth of at least 1. The sum is a
        // gate at level 1, so a and b get at least 2.
        if (c->type == FACTOR_LEAF)
            raise_depth(s, node->fanin[c->index], level + 1);
        else
            tree_depths(s, node, c, level + 1);
    }
}

void form_depths(order_state_t &s, node_t *node, int d)
{
    factor_ensure(node);
    const ft_node_t *tree = static_cast<const ft_node_t *>(node->factored);
    if (tree == nullptr) return;
    if (node_function(node) == NODE_BUF) {
        raise_depth(s, node_get_fanin(node, 0), d + 1);
        return;
    }
    if (tree->type == FACTOR_LEAF) return; // no gate: the tree names a fanin
    if (!constant_below(tree)) {
        tree_depths(s, node, tree, d);
        return;
    }
    array_t *array = factor_to_node_array(node);
    std::unordered_set<node_t *> gates;
    for (int i = 0; i < array_n(array); i++) gates.insert(array_fetch(node_t *, array, i));
    // Entry 0 is the root gate. The set tells temporary gates from network nodes during the walk,
    // so the gates are released only afterwards.
    if (array_n(array) > 0) gate_depths(s, gates, array_fetch(node_t *, array, 0), d);
    for (int i = 0; i < array_n(array); i++) node_release(array_fetch(node_t *, array, i));
    array_release(array);
}

int compare_records(const void *a, const void *b)
{
    const order_record_t *x = *static_cast<order_record_t *const *>(a);
    const order_record_t *y = *static_cast<order_record_t *const *>(b);
    // Greater cost comes first, then smaller depth. Records with (cost, depth) of (5, 4), (3, 2)
    // and (3, 1) sort as first, third, second.
    if (x->cost != y->cost) return x->cost > y->cost ? -1 : 1;
    if (x->depth != y->depth) return x->depth < y->depth ? -1 : 1;
    return 0;
}

void visit_list(order_state_t &s, node_t **nodes, int count)
{
    // Sorting works on a separate list of records, so a node's fanin array, which is passed in
    // directly, keeps its order.
    std::vector<order_record_t *> recs;
    for (int i = 0; i < count; i++) {
        order_record_t *rec = record_of(s, nodes[i]);
        ORDER_ASSERT(rec != nullptr);
        if (!rec->visited) recs.push_back(rec);
    }
    if (recs.size() > 1) sort_records(recs.data(), (int)recs.size(), (int)sizeof(order_record_t *), compare_records);
    for (order_record_t *rec : recs) {
        // Tested again because the node may occur twice in the list or may have been visited below
        // an earlier entry.
        if (rec->visited) continue;
        node_t *node = rec->node;
        if (is_leaf(s, node)) {
            order_leaf_set(s.leaves, node, s.counter++);
        } else {
            visit_list(s, node->fanin, node->nin);
        }
        array_insert_last(node_t *, s.result, node);
        rec->visited = true;
    }
}

int free_record(void *, void *value, void *)
{
    std::free(value);
    return HASH_CONTINUE;
}

} // namespace

array_t *order_dfs(array_t *roots, hash_table_t *leaves, int keep_root_order)
{
    if (roots == nullptr || array_n(roots) == 0) {
        // Without roots no leaf could be numbered, so a table that still has leaves is treated as
        // a caller's error.
        ORDER_ASSERT(hash_table_count(leaves) == 0);
        return nullptr;
    }
    order_state_t s;
    s.leaves = leaves;
    s.records = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    s.result = array_new(sizeof(node_t *), 16);
    s.counter = 0;
    std::vector<node_t *> start;
    for (int i = 0; i < array_n(roots); i++) {
        node_t *root = array_fetch(node_t *, roots, i);
        if (root->type == PRIMARY_OUTPUT) root = node_get_fanin(root, 0);
        start.push_back(root);
    }
    for (node_t *root : start)
        list_tfi(s, root);
    hash_gen_t *gen = hash_table_gen_start_ordered(leaves);
    void *key = nullptr;
    while (hash_table_gen_next(gen, &key, nullptr))
        list_upward(s, static_cast<node_t *>(key));
    hash_table_gen_free(gen);
    for (node_t *node : s.upward) {
        if (is_leaf(s, node)) continue;
        form_depths(s, node, record_of(s, node)->depth);
    }
    // Fanins come first in this list, so their costs are ready. Fanin costs 2, 5 and 3 give the
    // node 5; a constant has no fanins and costs 0.
    for (order_record_t *rec : s.tfi) {
        node_t *node = rec->node;
        if (is_leaf(s, node)) {
            rec->cost = rec->depth;
            continue;
        }
        int cost = 0;
        for (int i = 0; i < node->nin; i++) {
            order_record_t *f = record_of(s, node->fanin[i]);
            ORDER_ASSERT(f != nullptr);
            if (f->cost > cost) cost = f->cost;
        }
        rec->cost = cost;
    }
    if (keep_root_order)
        for (size_t i = 0; i < start.size(); i++) {
            // Equal costs make compare_records fall back to the depth, which is now the position
            // in the array. This must follow the cost pass, which would otherwise overwrite the
            // values.
            order_record_t *rec = record_of(s, start[i]);
            rec->cost = 0;
            rec->depth = (int)i;
        }
    visit_list(s, start.data(), (int)start.size());
    // Numbers go to nodes already in the table, once per visit, so the counter cannot pass the
    // table's size.
    ORDER_ASSERT(s.counter <= hash_table_count(leaves));
    hash_table_foreach(s.records, free_record, nullptr);
    hash_table_free(s.records);
    return s.result;
}

array_t *order_random(array_t *, hash_table_t *leaves, int)
{
    int n = hash_table_count(leaves);
    if (n <= 0) return nullptr;
    // The table's identity seeds the generator, so orders vary from call to call.
    std::srand((unsigned)(reinterpret_cast<uintptr_t>(leaves) >> 4));
    // Draws without replacement: for n = 3 and k = 1, 1, 0 the pool shrinks from 0 1 2 to 0 2 to
    // 0, and perm becomes 1, 2, 0.
    std::vector<int> pool(n);
    for (int i = 0; i < n; i++) pool[i] = i;
    std::vector<int> perm;
    for (int i = 0; i < n; i++) {
        int k = std::rand() % (int)pool.size();
        perm.push_back(pool[k]);
        pool.erase(pool.begin() + k);
    }
    hash_gen_t *gen = hash_table_gen_start_ordered(leaves);
    void *key = nullptr;
    int i = 0;
    while (hash_table_gen_next(gen, &key, nullptr))
        order_leaf_set(leaves, static_cast<node_t *>(key), perm[i++]);
    hash_table_gen_free(gen);
    return nullptr;
}
