// Quick and good factoring of real nodes against their covers, node values,
// elimination by value with its guards (BDD verification of the function),
// and the depth-first variable order read from factored forms.
#include "factor_util.h"
#include "optim/ORDER/order.h"

#include <algorithm>
#include <random>
#include <set>

using namespace ft_test;

namespace {

const std::string data_dir = std::string(TV_TEST_DATA) + "/command/";
const std::vector<std::string> fixtures = {"full_adder.blif", "mux4.blif", "parity5.blif", "consts.blif",
                                           "mult2.blif",      "cmp3.blif", "shared.blif"};

int cubes(node_t *n) { return n->F != nullptr ? n->F->count : 0; }

void expect_form_is_cover(node_t *n)
{
    const ft_node_t *t = static_cast<const ft_node_t *>(n->factored);
    ASSERT_NE(t, nullptr) << n->name;
    expect_well_formed(t, n);
    for_each_assignment(n, [&](const values_t &v) {
        ASSERT_EQ(tree_value(t, n, v), cover_value(n, [&](node_t *x) { return v.at(x); })) << n->name;
    });
    EXPECT_LE(factor_num_literal(n), node_num_literal(n)) << n->name;
}

// Runs eliminate on a copy of the text and returns the result, checked
// against the original by BDDs.
network_t *eliminated(const std::string &text, int threshold, int limit)
{
    network_t *net = read_net(text);
    network_t *before = network_dup(net);
    eliminate_by_value(net, threshold, limit);
    EXPECT_TRUE(network_check(net)) << error_buffer_text();
    EXPECT_EQ(network_verify_outputs(before, net, 1), 1) << error_buffer_text();
    network_free(before);
    return net;
}

std::string inputs(const std::string &prefix, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += " " + prefix + std::to_string(i);
    return s;
}

} // namespace

// Every node of every fixture, collapsed ones too, factored quick and good.
TEST_F(Optimizer, QuickAndGoodFormsComputeTheCover)
{
    for (const std::string &f : fixtures) {
        for (bool collapse : {false, true}) {
            network_t *net = read_path(data_dir + f);
            ASSERT_NE(net, nullptr);
            if (collapse) network_collapse(net);
            for (node_t *n : tv_eval::list_nodes(net->nodes)) {
                if (n->type != INTERNAL) continue;
                SCOPED_TRACE(f + ": " + n->name);
                factor_quick(n);
                expect_form_is_cover(n);
                factor_good(n);
                expect_form_is_cover(n);
            }
            network_free(net);
        }
    }
}

TEST_F(Optimizer, LiteralCountsOfSmallNodes)
{
    std::vector<node_t *> in;
    for (const char *name : {"a", "b", "c", "d"}) in.push_back(input(name));
    struct row_t {
        std::vector<std::string> cubes;
        int literals;
        int root;
    } rows[] = {
        {{}, 0, FACTOR_0},
        {{"----"}, 0, FACTOR_1},
        {{"1---"}, 1, FACTOR_LEAF},
        {{"0---"}, 1, FACTOR_INV},
        {{"101-"}, 3, FACTOR_AND},
        {{"1---", "-1--"}, 2, FACTOR_OR},
        {{"11--", "1-1-", "---1"}, 4, FACTOR_OR},
        {{"1-1-", "1--1", "-11-", "-1-1"}, 4, FACTOR_AND},
    };
    for (const row_t &row : rows) {
        node_t *n = from_cubes(in, row.cubes);
        EXPECT_EQ(factor_num_literal(n), row.literals) << row.cubes.size();
        ASSERT_NE(n->factored, nullptr);
        EXPECT_EQ(static_cast<ft_node_t *>(n->factored)->type, row.root);
        expect_form_is_cover(n);
        node_release(n);
    }
    for (node_t *n : in) EXPECT_EQ(factor_num_literal(n), 0);
    // A new cover drops the form; the next count rebuilds it.
    node_t *n = from_cubes(in, {"11--", "1-1-"});
    EXPECT_EQ(factor_num_literal(n), 3);
    node_replace(n, from_cubes(in, {"1111"}));
    EXPECT_EQ(n->factored, nullptr);
    EXPECT_EQ(factor_num_literal(n), 4);
    node_release(n);
    for (node_t *x : in) node_release(x);
}

// A node outside any network over fanins outside any network: factoring
// keeps the fanins, however often it runs.
TEST_F(Optimizer, FactoringKeepsFaninsOutsideNetworks)
{
    std::vector<node_t *> in;
    for (const char *name : {"a", "b", "c"}) in.push_back(input(name));
    node_t *x = from_cubes({in[0], in[1]}, {"11"});
    node_t *y = from_cubes({in[1], in[2]}, {"1-", "-1"});
    node_t *f = from_cubes({x, y, in[2]}, {"11-", "1-1", "-10", "1-0"});
    for (int round = 0; round < 3; round++) {
        factor_quick(f);
        expect_form_is_cover(f);
        factor_good(f);
        expect_form_is_cover(f);
    }
    EXPECT_EQ(cubes(x), 1);
    EXPECT_EQ(cubes(y), 2);
    node_release(f);
    node_release(x);
    node_release(y);
    for (node_t *n : in) node_release(n);
}

TEST_F(Optimizer, NodeValues)
{
    network_t *net = read_net(".model v\n.inputs a b c d e\n.outputs x y z w u t\n"
                              ".names a b n1\n11 1\n.names n1 c x\n1- 1\n-1 1\n"
                              ".names a b c n2\n1-- 1\n-11 1\n.names n2 d y\n10 1\n01 1\n"
                              ".names d e n3\n11 1\n.names n3 z\n1 1\n"
                              ".names a e n4\n1- 1\n-1 1\n.names n4 c w\n11 1\n.names n4 d u\n1- 1\n-1 1\n"
                              ".names n4 b t\n11 1\n.end\n");
    EXPECT_EQ(node_value(find(net, "n1")), 1 * 2 - 1 - 2);
    EXPECT_EQ(node_value(find(net, "n2")), 2 * 3 - 2 - 3);
    EXPECT_EQ(node_value(find(net, "n3")), FACTOR_INFINITY);
    EXPECT_EQ(node_value(find(net, "a")), FACTOR_INFINITY);
    // n4 (two literals) is one leaf in each of its three fanouts, also when
    // one of them reads it twice: that fanout is merged first.
    node_t *n4 = find(net, "n4");
    node_t *t = find(net, "t")->fanin[0];
    node_replace(t, from_cubes({n4, n4, find(net, "b")}, {"1-1", "-11"}));
    EXPECT_EQ(node_num_fanout(n4), 4);
    EXPECT_EQ(node_value(n4), 3 * 2 - 3 - 2);
    EXPECT_EQ(node_num_fanout(n4), 3);
    EXPECT_EQ(t->nin, 2);
    // A primary-output fanout keeps n4's own literals: c d - c.
    node_t *po = network_add_primary_output(net, n4);
    EXPECT_EQ(node_value(n4), 3 * 2 - 3);
    (void)po;
    network_free(net);
}

// eliminate -1 takes a node used once and keeps one used in two cubes with
// literals of its own; nodes feeding outputs, or XOR/XNOR gates of outputs,
// stay; the other binate fanout takes its node.
TEST_F(Optimizer, EliminationGuards)
{
    const std::string head = ".model g\n.inputs a b c q r\n.outputs z\n.names a b n\n11 1\n";
    struct row_t {
        std::string body;
        int threshold;
        bool kept;
    } rows[] = {
        {".names n c z\n1- 1\n-1 1\n", -1, false},
        {".names a b c m\n1-- 1\n-11 1\n.names m q r z\n11- 1\n1-1 1\n.names n z2\n1 1\n.outputs z2\n", -1, true},
        {".names n z2\n1 1\n.outputs z2\n.names a c z\n11 1\n", 1000, true},
        {".names n q z\n10 1\n01 1\n", 5, true},
        {".names n q z\n11 1\n00 1\n", 5, true},
        {".names n q r z\n11- 1\n0-1 1\n", 5, false},
    };
    for (const row_t &row : rows) {
        network_t *net = eliminated(head + row.body + ".end\n", row.threshold, 1000);
        EXPECT_EQ(network_find_node(net, row.body.find(".names a b c m") == 0 ? "m" : "n") != nullptr, row.kept)
            << row.body;
        network_free(net);
    }
}

// n (five cubes) into z = n (x0 + ... + x4) gives 25 cubes: refused while
// the limit (at most twice the largest node) is below 25.
TEST_F(Optimizer, EliminationCubeLimit)
{
    struct row_t {
        int largest;
        int limit;
        bool kept;
    } rows[] = {{10, 1000, true}, {13, 1000, false}, {13, 24, true}, {13, 25, false}};
    for (const row_t &row : rows) {
        std::string t = ".model l\n.inputs" + inputs("a", 5) + inputs("x", 5) + inputs("p", row.largest) +
                        "\n.outputs z big\n.names" + inputs("a", 5) + " n\n";
        for (int k = 0; k < 5; k++) t += std::string(5, '-').replace((size_t)k, 1, "1") + " 1\n";
        t += ".names n" + inputs("x", 5) + " z\n";
        for (int k = 0; k < 5; k++) t += "1" + std::string(5, '-').replace((size_t)k, 1, "1") + " 1\n";
        t += ".names" + inputs("p", row.largest) + " big\n";
        for (int k = 0; k < row.largest; k++) t += std::string((size_t)row.largest, '-').replace((size_t)k, 1, "1") + " 1\n";
        network_t *net = eliminated(t + ".end\n", 100, row.limit);
        EXPECT_EQ(network_find_node(net, "n") != nullptr, row.kept) << row.largest << " " << row.limit;
        network_free(net);
    }
}

// A one-cube node of k inputs into z = n + q: with z's two fanins the
// union reaches k + 2, over 28 from k = 27 on.
TEST_F(Optimizer, EliminationFaninUnion)
{
    for (int k : {26, 27, 28}) {
        std::string t = ".model u\n.inputs" + inputs("i", k) + " q\n.outputs z\n.names" + inputs("i", k) + " n\n" +
                        std::string((size_t)k, '1') + " 1\n.names n q z\n1- 1\n-1 1\n.end\n";
        network_t *net = eliminated(t, -1, 1000);
        EXPECT_EQ(network_find_node(net, "n") != nullptr, k >= 27) << k;
        network_free(net);
    }
}

// f = a b + a c + d reads a (c + b) + d: b and c lie deepest (three gate
// levels), then a, then d; the order numbers them so.
TEST_F(Optimizer, DepthFirstOrderFollowsFactoredForms)
{
    network_t *net = read_net(".model o\n.inputs d c b a\n.outputs f\n.names a b c d f\n11-- 1\n1-1- 1\n---1 1\n.end\n");
    hash_table_t *leaves = order_leaves_new();
    for (node_t *pi : tv_eval::list_nodes(net->pi)) order_leaf_set(leaves, pi, -1);
    array_t *roots = array_new(sizeof(node_t *), 1);
    array_insert_last(node_t *, roots, find(net, "f"));
    array_t *visited = order_dfs(roots, leaves, 0);
    int ia, ib, ic, id;
    order_leaf_lookup(leaves, find(net, "a"), &ia);
    order_leaf_lookup(leaves, find(net, "b"), &ib);
    order_leaf_lookup(leaves, find(net, "c"), &ic);
    order_leaf_lookup(leaves, find(net, "d"), &id);
    EXPECT_EQ(std::min(ib, ic), 0);
    EXPECT_EQ(std::max(ib, ic), 1);
    EXPECT_EQ(ia, 2);
    EXPECT_EQ(id, 3);
    array_release(visited);
    array_release(roots);
    hash_table_free(leaves);
    network_free(net);
}

namespace {

// A random network: nodes of two to four fanins among the last 30 signals,
// one to three cubes of at least two literals; nodes nobody reads are
// outputs.
std::string random_network(unsigned seed, int nodes, int ins)
{
    std::mt19937 rng(seed);
    std::vector<std::string> names;
    for (int i = 0; i < ins; i++) names.push_back("i" + std::to_string(i));
    std::set<std::string> used;
    std::string body;
    for (int j = 0; j < nodes; j++) {
        int window = std::min<int>(30, (int)names.size());
        std::vector<std::string> pool(names.end() - window, names.end());
        std::shuffle(pool.begin(), pool.end(), rng);
        int k = 2 + (int)(rng() % 3);
        body += ".names";
        for (int i = 0; i < k; i++) {
            body += " " + pool[(size_t)i];
            used.insert(pool[(size_t)i]);
        }
        std::string name = "n" + std::to_string(j);
        body += " " + name + "\n";
        std::set<std::string> cubes;
        size_t want = 1 + rng() % 3;
        while (cubes.size() < want) {
            std::string c;
            int lits = 0;
            for (int i = 0; i < k; i++) {
                unsigned x = rng() % 3;
                c += x == 0 ? '0' : x == 1 ? '1' : '-';
                lits += x < 2;
            }
            if (lits >= 2) cubes.insert(c);
        }
        for (const std::string &c : cubes) body += c + " 1\n";
        names.push_back(name);
    }
    std::string t = ".model r\n.inputs" + inputs("i", ins) + "\n.outputs";
    for (int j = 0; j < nodes; j++)
        if (!used.count("n" + std::to_string(j))) t += " n" + std::to_string(j);
    return t + "\n" + body + ".end\n";
}

} // namespace

// Elimination at rising thresholds, with good refactoring between, and the
// product-term collapsing keep random networks' functions.
TEST_F(Optimizer, RandomNetworksKeepTheirFunction)
{
    for (unsigned seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(seed);
        std::string text = random_network(seed, 150, 10);
        network_t *net = read_net(text);
        network_t *before = network_dup(net);
        int nodes = network_num_internal(net);
        for (int threshold : {-1, 5, 50}) {
            eliminate_by_value(net, threshold, 1000);
            for (node_t *n : tv_eval::list_nodes(net->nodes))
                if (n->type == INTERNAL) factor_good(n);
        }
        EXPECT_LT(network_num_internal(net), nodes);
        EXPECT_TRUE(network_check(net)) << error_buffer_text();
        EXPECT_EQ(network_verify_outputs(before, net, 1), 1) << error_buffer_text();
        network_free(net);
        net = read_net(text);
        pal_collapse(net, 1000, 4, 8);
        EXPECT_EQ(network_verify_outputs(before, net, 1), 1) << error_buffer_text();
        network_free(net);
        network_free(before);
    }
}
