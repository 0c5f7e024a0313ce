// Conditions ANDed beside a clock edge (in a WAIT UNTIL or an IF, before or
// after the edge, with synchronous and asynchronous resets): each register
// is clocked by clk alone, and loads only while its condition holds, as if
// the condition were an IF nested inside the edge. Checked with and
// without the extraction of clock enables, by the registers' clocks and by
// cycle simulation against a model of the VHDL.
#include "road_fixture.h"

#include "vhdl/elaborate.h"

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

} // namespace
