// Latch passes checked by simulation: clock enables turned into
// multiplexers, polarity swaps of set and reset.
#include "io/io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "network_eval.h"

namespace {

// A parse error is recorded but not fatal, so a null pointer can reach the caller. The caller owns
// the network and releases it with network_free.
network_t *read(const std::string &text)
{
    std::string why;
    network_t *n = tv_eval::read_blif_string(text, "t.blif", &why);
    EXPECT_NE(n, nullptr) << why;
    return n;
}

// A fixed pseudo-random sequence of input vectors.
std::vector<std::map<std::string, int>> vectors(const std::vector<std::string> &inputs, int cycles)
{
    std::vector<std::map<std::string, int>> out;
    unsigned state = 12345;
    for (int c = 0; c < cycles; c++) {
        std::map<std::string, int> v;
        for (const std::string &in : inputs) {
            // The unsigned product wraps around, which is well defined. Bit 16 is taken because
            // multiplier and increment are both odd, so the lowest bit would merely alternate 0,
            // 1, 0, 1.
            state = state * 1103515245u + 12345u;
            v[in] = (state >> 16) & 1;
        }
        out.push_back(v);
    }
    return out;
}

// Copies the pointers in list order, so a test can index the latches and go on using them while a
// pass edits the network.
std::vector<latch_t *> latches_of(network_t *net)
{
    std::vector<latch_t *> out;
    for (list_item_t *it = net->latches->first; it != nullptr; it = it->next)
        out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

// Three latches share the enable en: q on the rising edge, p active high, and s on the falling
// edge with r as a further control.
const char *const enabled_design = ".model m\n.inputs a b en clk r\n.outputs y z\n"
                                   ".names a b d\n1- 1\n-1 1\n"
                                   ".latch d q re clk 2 en\n"
                                   ".latch b p ah clk 2 en\n"
                                   ".latch a s fe clk 4 r en\n"
                                   ".names q p y\n10 1\n01 1\n"
                                   ".names s z\n0 1\n.end\n";

} // namespace

TEST(ClockEnableToMux, KeepsTheSequentialBehaviour)
{
    for (int level_only = 0; level_only < 2; level_only++) {
        network_t *before = read(enabled_design);
        // The pass rewrites its network in place, so a second copy is read to serve as the
        // reference for the simulation.
        network_t *after = read(enabled_design);
        clock_enable_to_mux_all(after, level_only);
        auto in = vectors({"a", "b", "en", "clk", "r"}, 64);
        EXPECT_EQ(tv_eval::simulate(before, in), tv_eval::simulate(after, in)) << level_only;
        for (latch_t *l : latches_of(after)) {
            // With level_only 0 all three latches lose their enable. With level_only 1 just p, the
            // active-high one, does, while q and s must keep theirs.
            bool converted = l->synch_type == LATCH_ACTIVE_HIGH || !level_only;
            EXPECT_EQ(l->clkena == nullptr, converted) << l->synch_type << " level_only " << level_only;
        }
        EXPECT_EQ(network_check(after), 1);
        network_free(before);
        network_free(after);
    }
}

TEST(ClockEnableToMux, SharedEnableStaysForTheOtherLatch)
{
    network_t *net = read(enabled_design);
    std::vector<latch_t *> ls = latches_of(net);
    // Saved before the conversion clears clkena. Afterwards it is compared by address and not
    // dereferenced, since the node may be gone.
    node_t *enable = ls[0]->clkena;
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(clock_enable_to_mux(net, ls[0]), 1);
    EXPECT_EQ(ls[0]->clkena, nullptr);
    EXPECT_EQ(ls[1]->clkena, enable); // still in use: not deleted
    // A latch without an enable has nothing to convert, which the return value 0 reports.
    EXPECT_EQ(clock_enable_to_mux(net, ls[0]), 0);
    EXPECT_EQ(clock_enable_to_mux(net, ls[1]), 1);
    EXPECT_EQ(clock_enable_to_mux(net, ls[2]), 1);
    // The last user gone, the enable output went with it.
    int controls = 0;
    for (list_item_t *it = net->po->first; it != nullptr; it = it->next)
        if (static_cast<node_t *>(it->data) == enable)
            controls++;
    EXPECT_EQ(controls, 0);
    network_free(net);
}

TEST(LatchPolarity, SwapExchangesSetAndReset)
{
    // The pairs 0/1, 4/5 and 6/7 trade places, while 2 and 3 map to themselves.
    struct Case {
        int from;
        int to;
    } cases[] = {{0, 1}, {1, 0}, {4, 5}, {5, 4}, {6, 7}, {7, 6}, {2, 2}, {3, 3}};
    for (const Case &c : cases) {
        latch_t l{};
        l.initial_value = c.from;
        latch_init_swap_polarity(&l);
        EXPECT_EQ(l.initial_value, c.to) << c.from;
    }
}

TEST(LatchPolarity, InvertedPresetLatchesKeepTheFunction)
{
    const char *design = ".model m\n.inputs a b clk s\n.outputs y\n"
                         ".names a b d\n11 1\n"
                         ".latch d q re clk 5 s\n"
                         ".latch a p re clk 1 s\n"
                         ".names q p y\n1- 1\n-1 1\n.end\n";
    network_t *before = read(design);
    network_t *after = read(design);
    network_invert_preset_latches(after);
    // The design starts with 5 on q and 1 on p, which the inversion turns into 4 and 0. The
    // simulation below then shows that the added inversions cancel out at y.
    for (latch_t *l : latches_of(after))
        EXPECT_TRUE(l->initial_value == 0 || l->initial_value == 4) << l->initial_value;
    auto in = vectors({"a", "b", "clk", "s"}, 64);
    EXPECT_EQ(tv_eval::simulate(before, in), tv_eval::simulate(after, in));
    network_free(before);
    network_free(after);
}
