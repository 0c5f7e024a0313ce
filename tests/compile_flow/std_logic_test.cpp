// std_logic through the whole road: one bit per value, so each port is one
// net, and the package's operators are the gates their truth tables say.
#include "design_fixture.h"

using namespace road_test;

namespace {

class StdLogic : public Road {};

TEST(StdLogicProgram, CompilesToItsEnd)
{
    run_result_t r = compile_fixture("std_logic_ops.vhd");
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
}

TEST_F(StdLogic, OperatorsAreTheirGates)
{
    network_t *n = network_of("std_logic_ops.vhd");
    ASSERT_NE(n, nullptr) << why;
    // One net per std_logic port.
    EXPECT_EQ(network_num_pi(n), 3);
    EXPECT_EQ(network_num_po(n), 9);
    expect_truth_table(n, {"a", "b", "s"},
                       {"y_and", "y_or", "y_xor", "y_nand", "y_nor", "y_xnor", "y_not", "y_mux", "y_x01"},
                       [](values_t &in) {
                           int a = in["a"], b = in["b"], s = in["s"];
                           values_t out{{"y_and", a & b},        {"y_or", a | b},          {"y_xor", a ^ b},
                                        {"y_nand", !(a & b)},    {"y_nor", !(a | b)},      {"y_xnor", !(a ^ b)},
                                        {"y_not", !a},           {"y_mux", s ? a : b},     {"y_x01", a}};
                           return out;
                       });
}

// Comparisons of one-bit objects (std_logic, bit, a two-value enumeration,
// boolean) with literals, by = and /= with the literal on either side, are
// the bits they test.
TEST_F(StdLogic, ComparisonsWithLiteralsAreTheBitsTheyTest)
{
    network_t *n = network_of("literal_tests.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> in = bus("a", 4);
    in.push_back("b");
    expect_truth_table(n, in, bus("y", 7), [](values_t &v) {
        int a0 = v["a<0>"], a1 = v["a<1>"], a2 = v["a<2>"], a3 = v["a<3>"], b = v["b"];
        values_t out;
        set_bus(out, "y", 7,
                a0 | a1 << 1 | a2 << 2 | !b << 3 | a3 << 4 | (!a3 && b) << 5 | (a2 && a1) << 6);
        return out;
    });
}

} // namespace
