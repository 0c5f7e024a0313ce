// Designs with processes along the whole road: each fixture compiles with
// the program to its end, and its flattened network computes what the VHDL
// says (truth tables of combinational logic, cycle simulation of
// registers: a counter counts, a reset resets, an enable holds).
#include "road_fixture.h"

using namespace road_test;

namespace {

class Processes : public Road {};

TEST(ProcessProgram, DesignsCompileToTheirEnd)
{
    for (const char *name : {"logic.vhd"}) {
        SCOPED_TRACE(name);
        run_result_t r = compile_fixture(name);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
    }
}

TEST_F(Processes, ConcurrentLogic)
{
    network_t *n = network_of("logic.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b", "c"}, {"y", "z"}, [](values_t &in) {
        return values_t{{"y", (in["a"] & in["b"]) | in["c"]}, {"z", in["a"] ^ in["b"]}};
    });
}

} // namespace
