// Two-level minimisation of node functions: every mode stays between the
// on-set and the don't cares, and the worked cases.
#include "net_test_util.h"

#include <random>

using namespace nt;

namespace {

// Builds small random covers over five shared inputs, minimises them in each listed mode and
// compares truth tables row by row. Every test gets a fresh network holding the inputs, while
// nodes kept outside the network are released by the test itself. Reseeding from the loop counter
// lets a failing seed be rerun alone.
typedef std::vector<bool> tt_t;

// The modes whose minimisers are part of the program.
const int available_modes[] = {NODE_SIM_SCC, NODE_SIM_SIMPCOMP, NODE_SIM_HEURISTIC, NODE_SIM_DCSIMP, NODE_SIM_NOCOMP, NODE_SIM_SNOCOMP};

struct Simplify : ::testing::Test {
    network_t *net = nullptr;
    std::vector<node_t *> pis;
    std::mt19937 rng;
    void SetUp() override
    {
        name_mode = LONG_NAME_MODE;
        net = network_alloc();
        const char *names[] = {"p", "q", "r", "s", "t"};
        for (const char *n : names) pis.push_back(add_pi(net, n));
    }
    void TearDown() override { network_free(net); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Fanins may repeat and zero cubes give constant 0. Since "01--" holds two dashes, about half
    // the positions stay unread, and the closing minimum-base step removes repeated and unread
    // fanins.
    node_t *random_function(const std::vector<node_t *> &pool)
    {
        int n = 1 + pick(4);
        std::vector<node_t *> fanins;
        for (int i = 0; i < n; i++) fanins.push_back(pool[(size_t)pick((int)pool.size())]);
        int cubes = pick(5);
        std::vector<std::string> texts;
        for (int k = 0; k < cubes; k++) {
            std::string t;
            for (int i = 0; i < n; i++) t += "01--"[pick(4)];
            texts.push_back(t);
        }
        node_t *x = make(fanins, texts);
        x->type = INTERNAL;
        node_minimum_base(x);
        return x;
    }
    tt_t tt(node_t *x) { return table(x, pis); }
    // The type becomes INTERNAL just for the check and is then restored, and the error buffer is
    // cleared first so that the printed text belongs to this node.
    void expect_valid(node_t *x)
    {
        int saved = x->type;
        x->type = INTERNAL;
        error_buffer_reset();
        EXPECT_TRUE(node_check(x)) << error_buffer_text();
        x->type = saved;
    }
};

} // namespace

TEST_F(Simplify, SimplifyStaysBetweenOnSetAndDontCares)
{
    for (unsigned seed = 1; seed <= 120; seed++) {
        rng.seed(seed);
        node_t *f = random_function(pis);
        // Every third seed passes no don't-care node; td is then all false, so every row must
        // match f exactly.
        node_t *dc = seed % 3 == 0 ? nullptr : random_function(pis);
        tt_t tf = tt(f), td = dc != nullptr ? tt(dc) : tt_t(tf.size(), false);
        for (int mode : available_modes) {
            node_t *s = node_simplify(f, dc, mode);
            tt_t ts = tt(s);
            for (size_t i = 0; i < tf.size(); i++) {
                if (!td[i]) {
                    EXPECT_EQ(ts[i], tf[i]) << "seed " << seed << " mode " << mode;
                }
            }
            expect_valid(s);
            node_release(s);
        }
        node_release(f);
        node_release(dc);
    }
}

TEST_F(Simplify, SimplifyCases)
{
    node_t *a = pis[0], *b = pis[1];
    // Cube 11 lies inside 1-, so containment alone drops it, and q with it.
    node_t *simp = make({a, b}, {"11", "1-"});
    node_t *s0 = node_simplify(simp, nullptr, NODE_SIM_SCC);
    EXPECT_EQ(fanin_names(s0), (std::vector<std::string>{"p"}));
    node_t *big = make({a, b}, {"11", "10"});
    // Here neither cube contains the other: pq + pq' has to be merged into p. The network owns x,
    // so it is missing from the release list below.
    node_t *x = add(net, "x", {a, b}, {"11", "10"});
    EXPECT_EQ(node_simplify_replace(x, nullptr, NODE_SIM_SIMPCOMP), 1);
    EXPECT_EQ(cubes_of(x), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(consistent(net));
    node_t *c = node_constant(1);
    // This mode is not in available_modes, yet a constant must still come back as itself.
    node_t *copy = node_simplify(c, nullptr, NODE_SIM_EXACT);
    EXPECT_EQ(node_function(copy), NODE_1);
    for (node_t *n : {simp, s0, big, c, copy}) node_release(n);
    EXPECT_DEATH(node_simplify(make({a, b}, {"11"}), nullptr, 8), "node_simplify: bad mode\n");
}
