// Factored forms: the tree records and the daemons that keep them at the
// nodes, quick and good factoring through the generic algebraic factoring,
// trees from factored results, gate nodes from trees, literal counts and
// node values.
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "optim/EXTRACT/extract.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"
#include "util/flat_map.h"

static const char *const FT_UTIL = "optim/FACTOR/FT_UTIL";

// ---------------------------------------------------------------------------
// Tree records
// ---------------------------------------------------------------------------

ft_node_t *ft_alloc(int type, int index)
{
    ft_node_t *t = zalloc_n<ft_node_t>(1);
    t->type = type;
    t->index = index;
    return t;
}

// Children and later siblings go before the record itself; siblings are
// walked iteratively so that a wide OR does not recurse once per cube.
void ft_free_tree(ft_node_t *tree)
{
    while (tree != nullptr) {
        ft_node_t *next = tree->next_sibling;
        ft_free_tree(tree->first_child);
        std::free(tree);
        tree = next;
    }
}

ft_node_t *ft_copy(const ft_node_t *tree)
{
    ft_node_t *head = nullptr, **tail = &head;
    for (const ft_node_t *t = tree; t != nullptr; t = t->next_sibling) {
        ft_node_t *c = ft_alloc(t->type, t->index);
        c->node = t->node;
        c->first_child = ft_copy(t->first_child);
        *tail = c;
        tail = &c->next_sibling;
    }
    return head;
}

static ft_node_t *tree_of(node_t *node) { return static_cast<ft_node_t *>(node->factored); }

void ft_free(node_t *node)
{
    ft_free_tree(tree_of(node));
    node->factored = nullptr;
}

// ---------------------------------------------------------------------------
// Daemons (registered by factor_init)
// ---------------------------------------------------------------------------

void ft_alloc_daemon(node_t *node, node_t *) { node->factored = nullptr; }
void ft_free_daemon(node_t *node, node_t *) { ft_free(node); }
void ft_invalidate_daemon(node_t *node, node_t *) { ft_free(node); }
void ft_dup_daemon(node_t *old_node, node_t *new_node)
{
    ft_free(new_node);
    new_node->factored = ft_copy(tree_of(old_node));
}

// ---------------------------------------------------------------------------
// Generic factoring
// ---------------------------------------------------------------------------

node_t *best_literal(node_t *f, node_t *q)
{
    int *fc = node_literal_count(f);
    int *qc = node_literal_count(q);
    int best = -1, best_pin = -1, best_phase = 1;
    for (int i = 0; i < f->nin; i++) {
        for (int j = 0; j < q->nin; j++) {
            if (f->fanin[i] != q->fanin[j]) continue;
            if (qc[2 * j] > 0 && fc[2 * i] > best) {
                best = fc[2 * i];
                best_pin = i;
                best_phase = 1;
            }
            if (qc[2 * j + 1] > 0 && fc[2 * i + 1] > best) {
                best = fc[2 * i + 1];
                best_pin = i;
                best_phase = 0;
            }
        }
    }
    std::free(fc);
    std::free(qc);
    if (best_pin < 0) return nullptr;
    return node_literal(f->fanin[best_pin], best_phase);
}

// A constant has nothing to stand for in f; substituting it would give f a
// fanin without literals.
static bool substitute_into(node_t *f, node_t *g)
{
    if (g->nin == 0 || g->F == nullptr) return false;
    return node_substitute(f, g, 0) != 0;
}

static void single_cube_step(node_t *f, node_t *q, divisor_fn_t divisor)
{
    node_t *l = best_literal(f, q);
    if (l == nullptr) return;
    node_t *q1 = node_div(f, l, nullptr);
    node_t *c = node_largest_cube_divisor(q1);
    node_t *d = node_and(l, c);
    node_t *q2 = node_div(f, d, nullptr);
    node_release(q1);
    node_release(c);
    node_release(d);
    node_release(l);
    // f unchanged would give the same divisor again and never end.
    if (!substitute_into(f, q2)) {
        node_release(q2);
        return;
    }
    factor_generic(f, divisor);
    factor_generic(q2, divisor);
}

static void multi_cube_step(node_t *f, node_t *q, divisor_fn_t divisor)
{
    node_t *c = node_largest_cube_divisor(q);
    node_t *qf = node_div(q, c, nullptr);
    node_t *d = node_div(f, qf, nullptr);
    node_t *c2 = node_largest_cube_divisor(d);
    node_t *df = node_div(d, c2, nullptr);
    node_release(c);
    node_release(d);
    node_release(c2);
    bool used_q = substitute_into(f, qf);
    bool used_d = substitute_into(f, df);
    if (!used_q) {
        node_release(qf);
        qf = nullptr;
    }
    if (!used_d) {
        node_release(df);
        df = nullptr;
    }
    if (!used_q && !used_d) return;
    factor_generic(f, divisor);
    if (qf != nullptr) factor_generic(qf, divisor);
    if (df != nullptr) factor_generic(df, divisor);
}

void factor_generic(node_t *f, divisor_fn_t divisor)
{
    node_t *d = divisor(f);
    if (d == nullptr) return;
    node_t *q = node_div(f, d, nullptr);
    node_release(d);
    int cubes = q->F != nullptr ? q->F->count : 0;
    if (cubes == 1)
        single_cube_step(f, q, divisor);
    else if (cubes > 1)
        multi_cube_step(f, q, divisor);
    node_release(q);
}

// ---------------------------------------------------------------------------
// Trees of factored results
// ---------------------------------------------------------------------------

namespace {

// The fanins of the owning node by position: they are the leaves, whatever
// their type, so a node outside any network with fanins outside any network
// is factored (and its fanins kept) as well.
// A node of few fanins is searched in place (its first pin holding g);
// only wide ones get a table.
struct leaf_map_t {
    static const int kScanned = 16;
    node_t *const *fanin;
    int nin;
    std::unordered_map<node_t *, int> position;
    explicit leaf_map_t(node_t *n) : fanin(n->fanin), nin(n->nin)
    {
        if (nin > kScanned)
            for (int i = nin - 1; i >= 0; i--) position[fanin[i]] = i;
    }
    int find(node_t *g) const
    {
        if (nin <= kScanned) {
            for (int i = 0; i < nin; i++)
                if (fanin[i] == g) return i;
            return -1;
        }
        auto it = position.find(g);
        return it == position.end() ? -1 : it->second;
    }
    bool is_temp(node_t *g) const { return g->type == UNASSIGNED && find(g) < 0; }
};

ft_node_t *chain(std::vector<ft_node_t *> &children, int type)
{
    if (children.size() == 1) return children[0];
    ft_node_t *t = ft_alloc(type, -1);
    t->first_child = children[0];
    for (size_t i = 0; i + 1 < children.size(); i++) children[i]->next_sibling = children[i + 1];
    return t;
}

ft_node_t *tree_of_node(const leaf_map_t &leaves, node_t *g);

ft_node_t *tree_of_cube(const leaf_map_t &leaves, node_t *g, unsigned int *cube)
{
    std::vector<ft_node_t *> lits;
    for (int i = 0; i < g->nin; i++) {
        int v = node_get_literal(cube, i);
        if (v != NODE_LIT_POS && v != NODE_LIT_NEG) continue;
        ft_node_t *t = tree_of_node(leaves, g->fanin[i]);
        if (v == NODE_LIT_NEG) {
            ft_node_t *inv = ft_alloc(FACTOR_INV, -1);
            inv->first_child = t;
            t = inv;
        }
        lits.push_back(t);
    }
    if (lits.empty()) node_fatal_error(FT_UTIL, 204, "Error: function is not SCC minimum");
    return chain(lits, FACTOR_AND);
}

ft_node_t *tree_of_node(const leaf_map_t &leaves, node_t *g)
{
    if (!leaves.is_temp(g)) {
        int index = leaves.find(g);
        if (index < 0) node_assert_failed(FT_UTIL, __LINE__, "ex");
        return ft_alloc(FACTOR_LEAF, index);
    }
    if (g->F == nullptr || g->F->count == 0) node_fatal_error(FT_UTIL, 218, "Error: function is not SCC minimum");
    std::vector<ft_node_t *> cubes;
    for (int k = g->F->count - 1; k >= 0; k--) cubes.push_back(tree_of_cube(leaves, g, node_get_cube(g, k)));
    return chain(cubes, FACTOR_OR);
}

// The temporaries already released. A factoring makes a handful, so they
// are kept in a short list; a table takes over past it.
struct released_t {
    static const size_t kListed = 32;
    std::vector<node_t *> list;
    std::unordered_set<node_t *> table;
    // False when g was already there.
    bool insert(node_t *g)
    {
        if (!table.empty()) return table.insert(g).second;
        for (node_t *x : list)
            if (x == g) return false;
        list.push_back(g);
        if (list.size() > kListed) table.insert(list.begin(), list.end());
        return true;
    }
};

// Releases g's temporary fanins after g's subtrees, each once: a quotient
// may be a fanin of several nodes of the result.
void free_temp(node_t *g, const leaf_map_t *keep, released_t &done)
{
    bool temp = keep != nullptr ? keep->is_temp(g) : g->type == UNASSIGNED;
    if (!temp || !done.insert(g)) return;
    for (int i = 0; i < g->nin; i++) free_temp(g->fanin[i], keep, done);
    node_release(g);
}

} // namespace

ft_node_t *factor_tree_from_sop(node_t *n, node_t *g)
{
    if (g->nin == 0 && g->F != nullptr) return ft_alloc(g->F->count == 0 ? FACTOR_0 : FACTOR_1, -1);
    leaf_map_t leaves(n);
    return tree_of_node(leaves, g);
}

void factor_free_temp_nodes(node_t *node)
{
    released_t done;
    free_temp(node, nullptr, done);
}

static void factor_with(node_t *n, divisor_fn_t divisor)
{
    ft_free(n);
    if (n->type == PRIMARY_INPUT || n->type == PRIMARY_OUTPUT || n->F == nullptr) return;
    node_force_minimum_base(n);
    node_t *c = node_duplicate(n);
    ft_free(c);
    c->type = UNASSIGNED;
    factor_generic(c, divisor);
    ft_node_t *tree = factor_tree_from_sop(n, c);
    leaf_map_t keep(n);
    released_t done;
    free_temp(c, &keep, done);
    // Releasing the temporaries never touches n, but keep the store last.
    ft_free(n);
    n->factored = tree;
}

void factor_quick(node_t *node) { factor_with(node, divisor_quick); }
void factor_good(node_t *node) { factor_with(node, divisor_good); }

void factor_ensure(node_t *node)
{
    if (node->factored == nullptr) factor_quick(node);
}

// ---------------------------------------------------------------------------
// Walks and counts
// ---------------------------------------------------------------------------

static int walk_list(node_t *node, ft_node_t *first, ft_walk_fn fn, void *data, int order)
{
    std::vector<ft_node_t *> list;
    for (ft_node_t *t = first; t != nullptr; t = t->next_sibling) list.push_back(t);
    if (order == 0) {
        for (ft_node_t *t : list) {
            if (fn(node, t, data) == 1) return 1;
            if (walk_list(node, t->first_child, fn, data, order)) return 1;
        }
        return 0;
    }
    // After its children and its later siblings: every subtree below the
    // list first, then the records from the last to the first.
    for (ft_node_t *t : list)
        if (walk_list(node, t->first_child, fn, data, order)) return 1;
    for (size_t i = list.size(); i-- > 0;)
        if (fn(node, list[i], data) == 1) return 1;
    return 0;
}

int ft_walk(node_t *node, ft_walk_fn fn, void *data, int order)
{
    factor_ensure(node);
    return walk_list(node, tree_of(node), fn, data, order);
}

static int count_leaves(const ft_node_t *t, int index)
{
    int n = 0;
    for (; t != nullptr; t = t->next_sibling) {
        if (t->type == FACTOR_LEAF && (index < 0 || t->index == index)) n++;
        n += count_leaves(t->first_child, index);
    }
    return n;
}

int factor_num_literal(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return 0;
    factor_ensure(node);
    return count_leaves(tree_of(node), -1);
}

int ft_count_fanin_leaves(node_t *node, node_t *fanin)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return 0;
    factor_ensure(node);
    int pin = node_fanin_position(node, fanin);
    if (pin < 0) return 0;
    return count_leaves(tree_of(node), pin);
}

// ---------------------------------------------------------------------------
// Gate nodes from trees
// ---------------------------------------------------------------------------

array_t *factor_to_nodes(node_t *n, ft_node_t *t, node_t **root)
{
    array_t *out = array_new(sizeof(node_t *), 4);
    switch (t->type) {
    case FACTOR_0:
    case FACTOR_1: {
        node_t *c = node_constant(t->type == FACTOR_1 ? 1 : 0);
        array_insert_last(node_t *, out, c);
        *root = c;
        return out;
    }
    case FACTOR_LEAF:
        *root = node_get_fanin(n, t->index);
        return out;
    case FACTOR_INV: {
        node_t *child_root = nullptr;
        array_t *child = factor_to_nodes(n, t->first_child, &child_root);
        node_t *inv = node_literal(child_root, 0);
        array_insert_last(node_t *, out, inv);
        array_concat(out, child);
        array_release(child);
        *root = inv;
        return out;
    }
    case FACTOR_AND:
    case FACTOR_OR: {
        bool is_and = t->type == FACTOR_AND;
        node_t *acc = node_constant(is_and ? 1 : 0);
        std::vector<array_t *> parts;
        for (ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) {
            node_t *child_root = nullptr;
            parts.push_back(factor_to_nodes(n, c, &child_root));
            node_t *lit = node_literal(child_root, 1);
            node_t *next = is_and ? node_and(acc, lit) : node_or(acc, lit);
            node_release(acc);
            node_release(lit);
            acc = next;
        }
        array_insert_last(node_t *, out, acc);
        for (array_t *p : parts) {
            array_concat(out, p);
            array_release(p);
        }
        *root = acc;
        return out;
    }
    default:
        break;
    }
    array_release(out);
    node_fatal_error(FT_UTIL, 357, "factor_to_nodes: wrong node type");
}

array_t *factor_to_node_array(node_t *node)
{
    factor_ensure(node);
    ft_node_t *tree = tree_of(node);
    if (tree == nullptr) return array_new(sizeof(node_t *), 1);
    if (node_function(node) == NODE_BUF) {
        array_t *out = array_new(sizeof(node_t *), 1);
        array_insert_last(node_t *, out, node_literal(node_get_fanin(node, 0), 1));
        return out;
    }
    node_t *root = nullptr;
    return factor_to_nodes(node, tree, &root);
}

// ---------------------------------------------------------------------------
// Node values
// ---------------------------------------------------------------------------

static std::vector<node_t *> fanouts_of(node_t *node)
{
    std::vector<node_t *> out;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
        out.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    return out;
}

// The first fanout in list order (outputs aside) that reads the node on more
// than one pin. Most nodes have a handful of fanouts: those are compared
// pairwise in place, without building a table per node.
static node_t *first_repeated_fanout(node_t *node)
{
    const int kSmall = 16;
    node_t *few[kSmall];
    int n = 0;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *z = static_cast<node_fanout_t *>(it->data)->fanout;
        if (z->type == PRIMARY_OUTPUT) continue;
        if (n == kSmall) {
            n = -1;
            break;
        }
        few[n++] = z;
    }
    if (n >= 0) {
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                if (j != i && few[j] == few[i]) return few[i];
        return nullptr;
    }
    // The counts in one array: a node read by every word of a memory has
    // thousands of fanouts, and a table entry allocated per fanout was most
    // of the cost.
    std::vector<node_t *> fanouts = fanouts_of(node);
    flat_map_t<node_t *, int, std::hash<node_t *>> times(fanouts.size());
    for (node_t *z : fanouts)
        if (z->type != PRIMARY_OUTPUT) ++*times.try_emplace(z, 0).first;
    for (node_t *z : fanouts)
        if (z->type != PRIMARY_OUTPUT && *times.find(z) > 1) return z;
    return nullptr;
}

void merge_repeated_fanouts(node_t *node)
{
    for (;;) {
        node_t *repeated = first_repeated_fanout(node);
        if (repeated == nullptr) return;
        int before = list_length(node->fanout);
        factor_quick(repeated);
        // A fanout that could not be merged would repeat for ever.
        if (list_length(node->fanout) >= before) return;
    }
}

static int clamp_value(long long v)
{
    if (v >= FACTOR_INFINITY) return FACTOR_INFINITY;
    if (v < -FACTOR_INFINITY) return -FACTOR_INFINITY;
    return (int)v;
}

int node_value(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return FACTOR_INFINITY;
    std::vector<node_t *> fanouts = fanouts_of(node);
    bool internal_fanout = false;
    for (node_t *z : fanouts)
        if (z->type != PRIMARY_OUTPUT) internal_fanout = true;
    if (!internal_fanout) return FACTOR_INFINITY;
    if (fanouts.size() == 1) {
        node_t *z = fanouts[0];
        int pin = node_fanin_position(z, node);
        long long a = 0;
        if (z->F != nullptr && pin >= 0) {
            for (int k = 0; k < z->F->count; k++) {
                int v = node_get_literal(node_get_cube(z, k), pin);
                if (v == NODE_LIT_POS || v == NODE_LIT_NEG) a++;
            }
        }
        long long b = node_num_literal(node);
        return clamp_value(a * b - a - b);
    }
    merge_repeated_fanouts(node);
    fanouts = fanouts_of(node);
    long long c = 0;
    bool po_fanout = false;
    for (node_t *z : fanouts) {
        if (z->type == PRIMARY_OUTPUT) {
            po_fanout = true;
            continue;
        }
        c += ft_count_fanin_leaves(z, node);
    }
    long long d = factor_num_literal(node);
    return clamp_value(po_fanout ? c * d - c : c * d - c - d);
}
