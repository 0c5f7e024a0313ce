// Static elaboration along the whole road: the unrolled, restructured
// processes of a design, optimised and read back, compute what their VHDL
// says for every input.
#include "design_fixture.h"

using namespace road_test;

namespace {

class Unrolled : public Road {};

// Four bits each of a and b and two of i make ten inputs, so 1024 combinations are compared. The
// expected values are worked out on whole integers, and set_bus spreads them over the named output
// bits.
TEST_F(Unrolled, ProcessesComputeTheirLoopsAndChoices)
{
    network_t *n = network_of("../meta/unrolled.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> inputs, outputs{"sel"};
    for (const char *bus : {"a", "b"})
        for (int k = 0; k < 4; k++)
            inputs.push_back(std::string(bus) + "<" + std::to_string(k) + ">");
    inputs.push_back("i<0>");
    inputs.push_back("i<1>");
    for (const char *bus : {"rev", "low", "dyn", "skip", "cs"})
        for (int k = 0; k < 4; k++)
            outputs.push_back(std::string(bus) + "<" + std::to_string(k) + ">");
    expect_truth_table(n, inputs, outputs, [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4), i = bus_value(in, "i", 2);
        values_t out;
        int rev = 0, low = 0;
        // Mirrors a: bit 3 - k moves to bit k, so a = 0001 gives 1000.
        for (int k = 0; k < 4; k++)
            rev |= ((a >> (3 - k)) & 1) << k;
        // The loop ends as soon as low is set, so just the lowest 1 of a is kept: 0110 gives 0010,
        // and 0000 leaves low at 0.
        for (int k = 0; k < 4 && !low; k++)
            if ((a >> k) & 1)
                low = 1 << k;
        set_bus(out, "rev", 4, rev);
        set_bus(out, "low", 4, low);
        // Bit i of a is cleared and then filled from bit 0 of b, while the other bits pass
        // through. With a = 1111, b = 0000 and i = 2 the result is 1011.
        set_bus(out, "dyn", 4, (a & ~(1 << i)) | ((b & 1) << i));
        set_bus(out, "skip", 4, a & b);
        // The choices 0 and 1 share one value, so bit 3 of cs stays 0 for every i.
        set_bus(out, "cs", 4, i <= 1 ? 1 : i == 2 ? 2 : 4);
        out["sel"] = (a >> i) & 1;
        return out;
    });
}

} // namespace

namespace {

class Ripple : public Road {};

// The carry starts as a static std_logic value that the package's logic
// functions compare with encoded literals.
TEST_F(Ripple, StdLogicCarryChainAdds)
{
    network_t *n = network_of("../meta/ripple.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a<0>", "a<1>", "a<2>", "b<0>", "b<1>", "b<2>"}, {"y<0>", "y<1>", "y<2>"},
                       [](values_t &in) {
                           values_t out;
                           // The mask drops the carry out of bit 2, since y has three bits: 5 + 6
                           // = 11 gives 3.
                           set_bus(out, "y", 3, (bus_value(in, "a", 3) + bus_value(in, "b", 3)) & 7);
                           return out;
                       });
}

} // namespace

namespace {

class NumericAdd : public Road {};

TEST_F(NumericAdd, PackageSumIsTheSum)
{
    network_t *n = network_of("../meta/numeric_add.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a<0>", "a<1>", "a<2>", "b<0>", "b<1>", "b<2>"}, {"y<0>", "y<1>", "y<2>"},
                       [](values_t &in) {
                           values_t out;
                           // The expected sum wraps modulo 8, so 7 + 1 gives 0.
                           set_bus(out, "y", 3, (bus_value(in, "a", 3) + bus_value(in, "b", 3)) & 7);
                           return out;
                       });
}

} // namespace
