// Variables of processes along the whole road: a variable read before the
// process writes it holds the value of the last activation (a register in
// a clocked process), so its reads are no static values; checked by cycle
// simulation against the VHDL.
#include "design_fixture.h"

using namespace road_test;

namespace {

class Variables : public Road {};

TEST(Process2Program, DesignsCompileToTheirEnd)
{
    for (const char *name : {"varcount.vhd", "caselatch.vhd", "dontcare.vhd", "varcount_hier.vhd"}) {
        SCOPED_TRACE(name);
        temp_dir_t dir;
        run_result_t r = run_tvvhdl(
            {"-f", "testa", "-o", dir.file("out.blif"), std::string(TV_TEST_DATA) + "/storage_and_dontcares/" + name}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
        // No combinational loop left to cut.
        EXPECT_EQ(r.all().find("# 525"), std::string::npos) << r.all();
    }
}

// Counters in integer variables: a mod-10 counter's terminal count comes
// on after every tenth edge, a mod-4 one under wait until after every
// fourth; a variable read before it is written gives the input of two
// edges ago.
TEST_F(Variables, CountersInVariablesOfClockedProcesses)
{
    network_t *n = network_of("../storage_and_dontcares/varcount.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 11;
    for (int i = 0; i < 45; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "d", (seed >> 17) & 1);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 1; i < inputs.size(); i++) {
        EXPECT_EQ(std_logic_level(n, trace[i], "tc"), (int)(i % 10 == 0)) << "cycle " << i;
        EXPECT_EQ(std_logic_level(n, trace[i], "tw"), (int)(i % 4 == 0)) << "cycle " << i;
        if (i >= 2) {
            EXPECT_EQ(std_logic_level(n, trace[i], "prev"), std_logic_level(n, inputs[i - 2], "d")) << "cycle " << i;
        }
    }
}

// The counter in an instance and in a generate: the variable of each
// instance is its own process's.
TEST_F(Variables, CountersInVariablesOfInstances)
{
    network_t *n = network_of("../storage_and_dontcares/varcount_hier.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs(35);
    for (values_t &v : inputs)
        set_std_logic(n, v, "clk", 1);
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 1; i < inputs.size(); i++)
        for (const char *tc : {"t1", "t2"})
            ASSERT_EQ(std_logic_level(n, trace[i], tc), (int)(i % 10 == 0)) << tc << " in cycle " << i;
}

} // namespace
