// Nodes made from truth tables through the memo of minimised tables are the
// nodes the plain way makes: random tables over shuffled fanins (so that
// their id order varies), complemented fanins and minimiser settings, many
// of them repeated, each compared with the plain call made from the same
// settings (fanins, cubes word for word, flags, the settings and cube layout
// left behind, the ids used up), and each result's truth table with the
// table asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "optim/XL_QUICK/xl_quick.h"

namespace {

struct TableMemo : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

struct made_t {
    std::vector<node_t *> fanins;
    std::vector<set_word_t> words;
    int count, active_count;
    unsigned distinct, scc;
    minimizer_options_t after;
    int layout;
    int ids_used;
};

made_t make(xln_table_memo_t *memo, uint64_t table, const std::vector<node_t *> &fanins, unsigned flip,
            const minimizer_options_t &settings)
{
    minimizer_options = settings;
    node_t *probe = node_constant(0);
    int first = probe->id;
    node_release(probe);
    node_t *r = xln_node_from_table(memo, table, fanins, flip);
    made_t m;
    m.fanins.assign(r->fanin, r->fanin + r->nin);
    m.words.assign(r->F->data, r->F->data + (size_t)r->F->count * (size_t)r->F->words_per_set);
    m.count = r->F->count;
    m.active_count = r->F->active_count;
    m.distinct = r->fanins_distinct;
    m.scc = r->scc_minimal;
    m.after = minimizer_options;
    m.layout = cube.num_binary_vars;
    m.ids_used = r->id - first;
    // The cover's value on every assignment of the fanins asked for.
    int n = (int)fanins.size();
    for (uint64_t a = 0; a < (1ull << n); a++) {
        int value = 0;
        for (int k = 0; k < r->F->count && !value; k++) {
            bool in = true;
            for (int i = 0; i < r->nin && in; i++) {
                int pos = (int)(std::find(fanins.begin(), fanins.end(), r->fanin[i]) - fanins.begin());
                int bit = (int)((a >> pos) & 1) ^ (int)((flip >> pos) & 1);
                int lit = node_get_literal(node_get_cube(r, k), i);
                in = lit == NODE_LIT_ABSENT || (lit == NODE_LIT_POS && bit) || (lit == NODE_LIT_NEG && !bit);
            }
            value = in;
        }
        EXPECT_EQ(value, (int)((table >> a) & 1)) << "table " << table << " at " << a;
    }
    node_release(r);
    return m;
}

TEST_F(TableMemo, SameNodesAsThePlainWay)
{
    network_t *net = network_alloc();
    std::vector<node_t *> inputs;
    for (int i = 0; i < 6; i++) {
        node_t *pi = node_allocate();
        network_add_primary_input(net, pi);
        inputs.push_back(pi);
    }
    std::mt19937_64 rng(7);
    xln_table_memo_t *memo = xln_table_memo_new();
    // A small pool of tables per fanin count, so that most calls repeat one.
    std::vector<std::vector<uint64_t>> pool(7);
    for (int n = 1; n <= 6; n++)
        for (int t = 0; t < 12; t++) pool[(size_t)n].push_back(rng());
    int calls = 0;
    for (int round = 0; round < 600; round++) {
        int n = 1 + (int)(rng() % 6);
        std::vector<node_t *> fanins(inputs.begin(), inputs.begin() + n);
        std::shuffle(fanins.begin(), fanins.end(), rng);
        uint64_t table = pool[(size_t)n][rng() % pool[(size_t)n].size()];
        unsigned flip = (unsigned)(rng() % 4 == 0 ? rng() : 0) & ((1u << n) - 1);
        minimizer_options_t settings{(int)(rng() % 2), (int)(rng() % 2), (int)(rng() % 2)};
        made_t kept = make(memo, table, fanins, flip, settings);
        made_t plain = make(nullptr, table, fanins, flip, settings);
        EXPECT_EQ(kept.fanins, plain.fanins) << round;
        EXPECT_EQ(kept.words, plain.words) << round;
        EXPECT_EQ(kept.count, plain.count) << round;
        EXPECT_EQ(kept.active_count, plain.active_count) << round;
        EXPECT_EQ(kept.distinct, plain.distinct) << round;
        EXPECT_EQ(kept.scc, plain.scc) << round;
        EXPECT_EQ(kept.after.unwrap_outputs, plain.after.unwrap_outputs) << round;
        EXPECT_EQ(kept.after.omit_make_sparse, plain.after.omit_make_sparse) << round;
        EXPECT_EQ(kept.after.reduce_order_toggle, plain.after.reduce_order_toggle) << round;
        EXPECT_EQ(kept.layout, plain.layout) << round;
        EXPECT_EQ(kept.ids_used, plain.ids_used) << round;
        calls++;
    }
    EXPECT_EQ(calls, 600);
    xln_table_memo_free(memo);
    minimizer_options_reset();
    network_free(net);
}

} // namespace
