// Conditions ANDed beside a clock edge (in a WAIT UNTIL or an IF, before or
// after the edge, with synchronous and asynchronous resets): each register
// is clocked by clk alone, and loads only while its condition holds, as if
// the condition were an IF nested inside the edge. Checked with and
// without the extraction of clock enables, by the registers' clocks and by
// cycle simulation against a model of the VHDL.
#include "design_fixture.h"

#include "vhdl/elab/elaborate.h"

using namespace road_test;

namespace {

class ClockEnables : public Road {
protected:
    void check(int extract)
    {
        set_register_options(extract, 0, 0, 0, 0, 0);
        network_t *n = network_of("clock_enables.vhd");
        ASSERT_NE(n, nullptr) << why;
        for (const char *port : {"clk", "rst", "en", "en2", "d"})
            ASSERT_NE(network_find_node(n, port), nullptr) << port;
        expect_latches_clocked_by(n, "clk");

        std::vector<values_t> vectors;
        unsigned seed = 7;
        for (int i = 0; i < 200; i++) {
            seed = seed * 1103515245u + 12345u;
            vectors.push_back(values_t{{"clk", 1}, {"rst", (seed >> 16) % 7 == 0}, {"en", (seed >> 18) & 1},
                                       {"en2", (seed >> 19) & 1}, {"d", (seed >> 21) & 1}});
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q[7] = {0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            int rst = v["rst"], en = v["en"], en2 = v["en2"], d = v["d"];
            if (rst)
                q[5] = 1; // asynchronous: at once
            for (int k = 1; k <= 6; k++)
                ASSERT_EQ(trace[i]["q" + std::to_string(k)], q[k]) << "q" << k << " cycle " << i;
            if (en) {
                q[1] = d;
                q[2] = !d;
                q[4] = rst ? 0 : d;
            }
            if (en && !en2)
                q[3] = d;
            if (!rst && en2)
                q[5] = d;
            if (en2)
                q[6] = d ^ en;
        }
    }
};

TEST_F(ClockEnables, ExtractedAsClockEnables) { check(1); }

TEST_F(ClockEnables, KeptInTheData) { check(0); }

// A register the asynchronous reset branch leaves alone holds through an
// edge merge: with the latch options of a vendor target it became a level
// latch open while the reset is low, enabled by the clock's level, and
// with every option it is a flip-flop on clk.
TEST_F(ClockEnables, RegisterLeftAloneByTheResetStaysAFlipFlop)
{
    for (int ff : {0, 1})
        for (int latch : {0, 1}) {
            SCOPED_TRACE("flip-flop option " + std::to_string(ff) + ", latch option " + std::to_string(latch));
            set_register_options(ff, latch, 0, 0, 0, 0);
            network_t *n = network_of("reset_untouched.vhd");
            ASSERT_NE(n, nullptr) << why;
            expect_latches_clocked_by(n, "clk");
            for (list_item_t *it = n->latches->first; it != nullptr; it = it->next)
                EXPECT_EQ(static_cast<latch_t *>(it->data)->synch_type, 2)
                    << static_cast<latch_t *>(it->data)->latch_output->name;

            std::vector<values_t> vectors;
            unsigned seed = 5;
            for (int i = 0; i < 120; i++) {
                seed = seed * 1103515245u + 12345u;
                values_t v{{"clk", 1}, {"rst", i == 0 || (seed >> 16) % 11 == 0}};
                set_bus(v, "d", 2, (seed >> 20) & 3);
                vectors.push_back(v);
            }
            std::vector<values_t> trace = tv_eval::simulate(n, vectors);
            int t = 0, c = 0, y = 0;
            for (size_t i = 0; i < vectors.size(); i++) {
                values_t &v = vectors[i];
                if (v["rst"])
                    c = y = 0;
                ASSERT_EQ(bus_value(trace[i], "y", 2), y) << "cycle " << i;
                if (!v["rst"]) {
                    if (c == 0)
                        t = bus_value(v, "d", 2);
                    y = t;
                    c ^= 1;
                }
            }
            blif_design_free(design);
            design = nullptr;
        }
}

} // namespace
