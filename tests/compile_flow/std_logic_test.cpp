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

} // namespace
