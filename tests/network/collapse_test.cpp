// Whole-network operations: dead logic, collapsing and two-level conversion.
#include "net_test_util.h"

#include <random>

using namespace nt;

namespace {

// Checks network_cleanup on small hand-built networks and network_collapse on random ones. The
// fixture draws random functions and joins them into a network in which a node reads only nodes
// made before it, so no cycle can arise. The collapse test seeds the shared generator anew for
// each network, compares the output tables from before and after, and then looks at what the
// remaining internal nodes read.
struct Whole : ::testing::Test {
    std::mt19937 rng;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    node_t *random_function(const std::vector<node_t *> &pool)
    {
        int n = 1 + pick(3);
        std::vector<node_t *> fanins;
        // The same node can be drawn more than once, so a fanin may be repeated until
        // node_minimum_base has run.
        for (int i = 0; i < n; i++) fanins.push_back(pool[(size_t)pick((int)pool.size())]);
        int cubes = 1 + pick(3);
        std::vector<std::string> texts;
        for (int k = 0; k < cubes; k++) {
            std::string t;
            for (int i = 0; i < n; i++) t += "01-"[pick(3)];
            texts.push_back(t);
        }
        node_t *x = make(fanins, texts);
        x->type = INTERNAL;
        node_minimum_base(x);
        return x;
    }
    network_t *random_network(int inputs, int inner, int outputs)
    {
        network_t *n = network_alloc();
        std::vector<node_t *> pool;
        for (int i = 0; i < inputs; i++) {
            std::string name = "i" + std::to_string(i);
            pool.push_back(add_pi(n, name.c_str()));
        }
        std::vector<node_t *> made;
        for (int i = 0; i < inner; i++) {
            node_t *x = random_function(pool);
            network_add_node(n, x);
            pool.push_back(x);
            made.push_back(x);
        }
        // Outputs come from the last four inner nodes, so inner must be at least 4 or the index
        // wraps below zero. With 10 nodes the index lies between 6 and 9.
        for (int i = 0; i < outputs; i++) network_add_primary_output(n, made[made.size() - 1 - (size_t)pick(4)]);
        return n;
    }
};

} // namespace

TEST_F(Whole, CleanupRemovesDeadLogic)
{
    network_t *n = network_alloc();
    node_t *a = add_pi(n, "a"), *b = add_pi(n, "b");
    node_t *x = add(n, "x", {a, b}, {"11"});
    node_t *y = add(n, "y", {x}, {"0"});
    (void)y;
    node_t *z = add(n, "z", {a}, {"0"});
    network_add_primary_output(n, z);
    // Both y and x go, since x is read by y alone, yet the result is 1: it tells that something
    // changed, not how many nodes were removed.
    EXPECT_EQ(network_cleanup(n), 1);
    EXPECT_EQ(network_num_internal(n), 1);
    EXPECT_TRUE(consistent(n));
    EXPECT_EQ(network_cleanup(n), 0);
    network_free(n);
}

// Deleting a dead node frees its fanins for the next pass: a dead chain
// goes to its end, a node read twice by dead logic goes once, and a node
// that live logic still reads stays.
TEST_F(Whole, CleanupFollowsDeadChainsToTheirEnd)
{
    network_t *n = network_alloc();
    node_t *a = add_pi(n, "a"), *b = add_pi(n, "b");
    node_t *shared = add(n, "s", {a, b}, {"11"});
    node_t *c1 = add(n, "c1", {a, b}, {"10"});
    node_t *c2 = add(n, "c2", {c1}, {"0"});
    node_t *c3 = add(n, "c3", {c2, c1, shared}, {"11-", "--1"});
    node_t *c4 = add(n, "c4", {c3, b}, {"11"});
    (void)c4;
    node_t *z = add(n, "z", {a}, {"0"});
    node_t *z2 = add(n, "z2", {shared, b}, {"1-", "-1"});
    network_add_primary_output(n, z);
    network_add_primary_output(n, z2);
    EXPECT_EQ(network_cleanup(n), 1);
    std::vector<node_t *> left;
    for (node_t *x : list_nodes(n->nodes))
        if (x->type == INTERNAL) left.push_back(x);
    EXPECT_EQ(left, (std::vector<node_t *>{shared, z, z2}));
    // Of its two readers, c3 is dead and gone, which leaves z2.
    EXPECT_EQ(node_num_fanout(shared), 1);
    EXPECT_TRUE(consistent(n));
    EXPECT_EQ(network_cleanup(n), 0);
    network_free(n);
}

TEST_F(Whole, CollapseKeepsOutputsAndLeavesTwoLevels)
{
    for (unsigned seed = 1; seed <= 40; seed++) {
        rng.seed(seed);
        network_t *n = random_network(5, 10, 3);
        // The tables must be taken first because the collapse edits the network in place.
        auto before = output_tables(n);
        network_collapse(n);
        ASSERT_TRUE(consistent(n)) << seed;
        EXPECT_EQ(output_tables(n), before) << seed;
        for (node_t *x : list_nodes(n->nodes)) {
            if (x->type != INTERNAL) continue;
            for (int i = 0; i < x->nin; i++) EXPECT_EQ(x->fanin[i]->type, PRIMARY_INPUT) << seed;
        }
        network_free(n);
    }
}

