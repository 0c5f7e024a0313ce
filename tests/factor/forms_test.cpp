// Factored forms built by the generic factoring with a divisor of the
// test's own: the form equals the cover on every fanin assignment and keeps
// the shape rules, gate arrays compute the same function, trees of covers
// read in cube order, walks visit in both orders, and the daemons copy and
// drop forms with the node's function.
#include <random>

#include "factor_util.h"

using namespace ft_test;

namespace {

// Repeated division by the literal that occurs most often (highest fanin
// and complemented phase on ties) while one occurs twice.
node_t *frequent_literal_divisor(node_t *f)
{
    node_t *d = node_duplicate(f);
    int steps = 0;
    for (;;) {
        int *counts = node_literal_count(d);
        int best = -1, best_count = -1;
        for (int e = 2 * d->nin - 1; e >= 0; e--)
            if (counts[e] > best_count) {
                best_count = counts[e];
                best = e;
            }
        std::free(counts);
        if (best_count < 2) break;
        node_t *lit = node_literal(d->fanin[best / 2], best % 2 == 0 ? 1 : 0);
        node_t *q = node_div(d, lit, nullptr);
        node_release(lit);
        node_release(d);
        d = q;
        steps++;
    }
    if (steps == 0) {
        node_release(d);
        return nullptr;
    }
    return d;
}

// The factored form of f (an unassigned node over stand-in inputs) as the
// quick factoring builds it, with the test's divisor.
ft_node_t *factor_of(node_t *f)
{
    node_force_minimum_base(f);
    node_t *c = node_duplicate(f);
    factor_generic(c, frequent_literal_divisor);
    ft_node_t *t = factor_tree_from_sop(f, c);
    factor_free_temp_nodes(c);
    return t;
}

struct Inputs {
    std::vector<node_t *> nodes;
    explicit Inputs(int n)
    {
        for (int i = 0; i < n; i++) nodes.push_back(input(std::string(1, (char)('a' + i))));
    }
    ~Inputs()
    {
        for (node_t *n : nodes) node_release(n);
    }
};

void expect_same_function(node_t *f, const ft_node_t *t)
{
    for_each_assignment(f, [&](const values_t &v) {
        ASSERT_EQ(tree_value(t, f, v), cover_value(f, [&](node_t *x) { return v.at(x); }));
    });
}

} // namespace

// Hand-picked covers and random ones: the form computes the cover, keeps
// the shape rules and never has more leaves than the cover has literals.
TEST_F(Optimizer, GenericFactoringKeepsTheFunction)
{
    Inputs in(6);
    std::vector<std::vector<std::string>> table = {
        {"11----", "1-1---", "---1--"},                 // ab + ac + d
        {"11-1--", "11--1-", "----11"},                 // abd + abe + ef
        {"1-1---", "1--1--", "-11---", "-1-1--"},       // (a + b)(c + d)
        {"10----", "01----"},                           // xor
        {"111---", "0--1--", "-0-1--", "--01--", "1111-1"},
        {"1-----"},
        {"0-----"},
        {"1-0-1-", "1-0--1", "0-1-1-", "0-1--1", "---000"},
    };
    std::mt19937 rng(12345);
    for (int r = 0; r < 60; r++) {
        std::vector<std::string> cubes;
        int n = 1 + (int)(rng() % 7);
        for (int k = 0; k < n; k++) {
            std::string c;
            for (int i = 0; i < 6; i++) {
                unsigned x = rng() % 5;
                c += x == 0 ? '0' : x == 1 ? '1' : '-';
            }
            cubes.push_back(c);
        }
        table.push_back(cubes);
    }
    int factored_somewhere = 0;
    for (const auto &cubes : table) {
        node_t *f = from_cubes(in.nodes, cubes);
        ft_node_t *t = factor_of(f);
        SCOPED_TRACE(cubes[0]);
        expect_well_formed(t, f);
        expect_same_function(f, t);
        EXPECT_LE(leaf_count(t), node_num_literal(f));
        if (leaf_count(t) < node_num_literal(f)) factored_somewhere++;
        ft_free_tree(t);
        node_release(f);
    }
    EXPECT_GT(factored_somewhere, 10);
}

// ab + ac + d: d + a (b + c), four leaves instead of five.
TEST_F(Optimizer, SharedLiteralFactorsOut)
{
    Inputs in(4);
    node_t *f = from_cubes(in.nodes, {"11--", "1-1-", "---1"});
    ft_node_t *t = factor_of(f);
    ASSERT_EQ(t->type, FACTOR_OR);
    EXPECT_EQ(leaf_count(t), 4);
    const ft_node_t *d = nullptr, *prod = nullptr;
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
        (c->type == FACTOR_LEAF ? d : prod) = c;
    ASSERT_NE(d, nullptr);
    ASSERT_NE(prod, nullptr);
    EXPECT_EQ(f->fanin[d->index], in.nodes[3]);
    ASSERT_EQ(prod->type, FACTOR_AND);
    const ft_node_t *a = prod->first_child->type == FACTOR_LEAF ? prod->first_child : prod->first_child->next_sibling;
    const ft_node_t *sum = a == prod->first_child ? a->next_sibling : prod->first_child;
    EXPECT_EQ(f->fanin[a->index], in.nodes[0]);
    EXPECT_EQ(sum->type, FACTOR_OR);
    ft_free_tree(t);
    node_release(f);
}

// Covers without division read as they stand: cubes last to first,
// literals in fanin order, complemented literals under INV, constants alone.
TEST_F(Optimizer, TreesOfCoversFollowTheCubeOrder)
{
    Inputs in(3);
    struct row_t {
        std::vector<std::string> cubes;
        int nin;
        std::string shape;
    } rows[] = {
        {{"101"}, 3, "AND(L0 INV(L1) L2)"},
        {{"1--", "-1-"}, 3, "OR(L1 L0)"},
        {{"1-", "01"}, 2, "OR(AND(INV(L0) L1) L0)"},
        {{"1"}, 1, "L0"},
        {{"0"}, 1, "INV(L0)"},
        {{}, 0, "ZERO"},
        {{""}, 0, "ONE"},
    };
    std::function<std::string(const ft_node_t *)> show = [&](const ft_node_t *t) -> std::string {
        switch (t->type) {
        case FACTOR_0: return "ZERO";
        case FACTOR_1: return "ONE";
        case FACTOR_LEAF: return "L" + std::to_string(t->index);
        default: break;
        }
        std::string s = t->type == FACTOR_AND ? "AND(" : t->type == FACTOR_OR ? "OR(" : "INV(";
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            s += (c == t->first_child ? "" : " ") + show(c);
        return s + ")";
    };
    for (const row_t &row : rows) {
        std::vector<node_t *> fanins(in.nodes.begin(), in.nodes.begin() + row.nin);
        node_t *f = from_cubes(fanins, row.cubes);
        ft_node_t *t = factor_tree_from_sop(f, f);
        EXPECT_EQ(show(t), row.shape);
        expect_well_formed(t, f);
        ft_free_tree(t);
        node_release(f);
    }
}

// The gate nodes of a form compute the node; every gate is new and comes
// before the gates it reads; buffers and inverters give one gate.
TEST_F(Optimizer, GateArraysComputeTheNode)
{
    Inputs in(5);
    std::vector<std::vector<std::string>> table = {
        {"11---", "1-1--", "---1-"}, {"1-1--", "1--1-", "-11--", "-1-1-"}, {"10---", "01---"},
        {"1----"}, {"0----"}, {"11-11", "0-0--", "--1-0"}, {}, {"-----"},
    };
    for (const auto &cubes : table) {
        node_t *f = from_cubes(in.nodes, cubes);
        ft_node_t *t = factor_of(f);
        node_t *root = nullptr;
        array_t *gates = factor_to_nodes(f, t, &root);
        std::unordered_set<node_t *> set;
        for (int i = 0; i < array_n(gates); i++) {
            node_t *g = array_fetch(node_t *, gates, i);
            EXPECT_EQ(g->type, UNASSIGNED);
            for (int k = 0; k < g->nin; k++) EXPECT_FALSE(set.count(g->fanin[k])) << "gate reads an earlier gate";
            set.insert(g);
        }
        if (array_n(gates) > 0) {
            EXPECT_EQ(array_fetch(node_t *, gates, 0), root);
        }
        for_each_assignment(f, [&](const values_t &v) {
            ASSERT_EQ(gates_value(root, set, v), cover_value(f, [&](node_t *x) { return v.at(x); }));
        });
        for (node_t *g : set) node_release(g);
        array_release(gates);
        ft_free_tree(t);
        node_release(f);
    }
    // Buffer and inverter: one gate each, of the same kind.
    for (const char *cube : {"1", "0"}) {
        node_t *f = from_cubes({in.nodes[0]}, {cube});
        f->factored = factor_tree_from_sop(f, f);
        array_t *gates = factor_to_node_array(f);
        ASSERT_EQ(array_n(gates), 1);
        node_t *g = array_fetch(node_t *, gates, 0);
        EXPECT_EQ(node_function(g), cube[0] == '1' ? NODE_BUF : NODE_INV);
        EXPECT_EQ(g->fanin[0], in.nodes[0]);
        node_release(g);
        array_release(gates);
        EXPECT_EQ(factor_num_literal(f), 1);
        node_release(f);
    }
}

namespace {
struct walk_log_t {
    std::vector<int> types;
    size_t stop_after;
};
int log_record(node_t *, ft_node_t *t, void *data)
{
    walk_log_t *log = static_cast<walk_log_t *>(data);
    log->types.push_back(t->type == FACTOR_LEAF ? 10 + t->index : t->type);
    return log->types.size() >= log->stop_after ? 1 : 0;
}
} // namespace

// OR(AND(INV(L0) L1) L0): before children and later siblings, and after.
TEST_F(Optimizer, WalksVisitInBothOrders)
{
    Inputs in(2);
    node_t *f = from_cubes(in.nodes, {"1-", "01"});
    f->factored = factor_tree_from_sop(f, f);
    walk_log_t pre{{}, 100}, post{{}, 100}, stop{{}, 2};
    EXPECT_EQ(ft_walk(f, log_record, &pre, 0), 0);
    EXPECT_EQ(pre.types, (std::vector<int>{FACTOR_OR, FACTOR_AND, FACTOR_INV, 10, 11, 10}));
    EXPECT_EQ(ft_walk(f, log_record, &post, 1), 0);
    EXPECT_EQ(post.types, (std::vector<int>{10, 11, FACTOR_INV, 10, FACTOR_AND, FACTOR_OR}));
    EXPECT_EQ(ft_walk(f, log_record, &stop, 0), 1);
    EXPECT_EQ(stop.types.size(), 2u);
    node_release(f);
}

// A copy carries its own copy of the form; a new function drops it.
TEST_F(Optimizer, DaemonsCopyAndDropForms)
{
    Inputs in(3);
    node_t *f = from_cubes(in.nodes, {"11-", "--1"});
    f->factored = factor_tree_from_sop(f, f);
    node_t *g = node_duplicate(f);
    ASSERT_NE(g->factored, nullptr);
    EXPECT_NE(g->factored, f->factored);
    EXPECT_EQ(leaf_count(static_cast<ft_node_t *>(g->factored)), 3);
    node_t *h = from_cubes(in.nodes, {"1-1"});
    node_replace(g, h);
    EXPECT_EQ(g->factored, nullptr);
    node_release(g);
    EXPECT_EQ(leaf_count(static_cast<ft_node_t *>(f->factored)), 3);
    ft_free(f);
    EXPECT_EQ(f->factored, nullptr);
    node_release(f);
}

// The most frequent literal of f among q's; ties keep the first fanin of f,
// positive before complemented.
TEST_F(Optimizer, BestLiteralPicksTheMostFrequent)
{
    Inputs in(3);
    struct row_t {
        std::vector<std::string> f;
        std::string q;
        int fanin;
        int phase;
    } rows[] = {
        {{"11-", "1-1", "-11"}, "111", 0, 1},  // all twice: a first
        {{"01-", "0-1", "11-"}, "011", 0, 0},  // a' twice, b twice: a' comes first
        {{"-11", "1-1", "0-1"}, "101", 2, 1},  // c three times
        {{"-01", "-0-", "1--"}, "10-", 1, 0},  // b' twice beats a once
    };
    for (const row_t &row : rows) {
        node_t *f = from_cubes(in.nodes, row.f);
        node_t *q = from_cubes(in.nodes, {row.q});
        node_t *l = best_literal(f, q);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->fanin[0], in.nodes[(size_t)row.fanin]) << row.q;
        EXPECT_EQ(node_function(l), row.phase ? NODE_BUF : NODE_INV) << row.q;
        node_release(l);
        node_release(q);
        node_release(f);
    }
}
