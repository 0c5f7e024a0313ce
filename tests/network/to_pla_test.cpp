// Two-level conversion of a whole network into a PLA record.
#include "net_test_util.h"

#include <random>

using namespace nt;

namespace {

// Converts random four-input networks to PLA records and evaluates the resulting cover by hand
// against output tables taken before the conversion. The conversion replaces the global cube
// layout and network_pla_free puts the earlier one back, so the cover has to be read before that
// call. Fanins are drawn from the inputs and the nodes made so far, which keeps the network
// acyclic.
struct TwoLevel : ::testing::Test {
    std::mt19937 rng;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    node_t *random_function(const std::vector<node_t *> &pool)
    {
        int n = 1 + pick(3);
        std::vector<node_t *> fanins;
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
        // Outputs come from the last four inner nodes, so inner must be at least 4; with 8, the
        // indices run from 4 to 7. One node may drive several outputs.
        for (int i = 0; i < outputs; i++) network_add_primary_output(n, made[made.size() - 1 - (size_t)pick(4)]);
        return n;
    }
};

} // namespace

TEST_F(TwoLevel, TwoLevelRecordSimulatesTheOutputs)
{
    for (unsigned seed = 1; seed <= 20; seed++) {
        rng.seed(seed);
        network_t *n = random_network(4, 8, 3);
        auto before = output_tables(n);
        pla_t *pla = network_to_pla(n);
        ASSERT_NE(pla, nullptr);
        int ni = 4, no = network_num_po(n);
        // One binary variable per input, plus a single variable whose parts are the outputs.
        EXPECT_EQ(cube.num_vars, ni + 1);
        EXPECT_STREQ(pla->labels[1], "i0");
        for (int k = 0; k < no; k++) {
            for (uint32_t row = 0; row < 16; row++) {
                bool on = false;
                for (int r = 0; r < pla->F->count && !on; r++) {
                    set_t c = sf_set(pla->F, r);
                    // The inputs fill parts 0 to 2*ni-1, so with four inputs output 1 is part 9.
                    if (!set_has_element(c, 2 * ni + k)) continue;
                    bool ok = true;
                    // Parts 2v and 2v+1 admit values 0 and 1 of input v, and an unread input has
                    // both. Row 5 therefore needs parts 1, 2, 5 and 6.
                    for (int v = 0; v < ni && ok; v++) ok = set_has_element(c, 2 * v + ((row >> v) & 1u));
                    on = ok;
                }
                EXPECT_EQ(on, (bool)before[(size_t)k][row]) << "seed " << seed << " output " << k;
            }
        }
        network_pla_free(pla);
        EXPECT_EQ(cube.num_vars, 20);
        network_free(n);
    }
    network_t *empty = network_alloc();
    EXPECT_EQ(network_to_pla(empty), nullptr);
    EXPECT_EQ(network_to_pla(nullptr), nullptr);
    network_free(empty);
}
