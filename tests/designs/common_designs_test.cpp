// Common designs through the whole compile: each fixture compiles with the
// program to its end, and its flattened network computes what the VHDL
// says, by truth table over every input.
#include "design_fixture.h"

using namespace road_test;

namespace {

std::string designs_path(const std::string &name) { return "../designs/" + name; }

class Designs : public Road {};

TEST(RoadProgram, DesignsCompileToTheirEnd)
{
    for (const char *name : {"ascending_var.vhd", "ascending_const.vhd", "ascending_local.vhd", "slv_logic.vhd", "bv_alias.vhd", "numeric_add.vhd"}) {
        SCOPED_TRACE(name);
        run_result_t r = compile_fixture(designs_path(name));
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
    }
}

// The net of element k of an ascending vector (left to left+n-1): the nets
// are numbered over the same range from the rightmost element.
std::string ascending_net(const std::string &name, int n, int left, int k)
{
    return name + "<" + std::to_string(left + (left + n - 1) - k) + ">";
}

// Static and signal elements written one at a time into variables of an
// ascending range, after a static value of the whole.
TEST_F(Designs, ElementsOfAscendingVariables)
{
    network_t *n = network_of(designs_path("ascending_var.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"y<0>", "y<1>", "y<2>", "y<3>", "z<1>", "z<2>", "z<3>"}, [](values_t &in) {
        values_t out;
        int v[4] = {1, 0, in["a"], 0}, w[4] = {0, in["b"], 0, 1};
        for (int k = 0; k < 4; k++)
            out[ascending_net("y", 4, 0, k)] = v[k];
        for (int k = 1; k <= 3; k++)
            out[ascending_net("z", 3, 1, k)] = w[k];
        return out;
    });
}

// Constants of ascending ranges folded by the analysis, read whole, by a
// static index and by a signal.
TEST_F(Designs, ConstantsOfAscendingRanges)
{
    network_t *n = network_of(designs_path("ascending_const.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"k<0>", "k<1>"}, {"whole<0>", "whole<1>", "whole<2>", "whole<3>", "s1", "s2", "s3", "picked"},
                       [](values_t &in) {
                           values_t out;
                           int vs[4] = {1, 0, 0, 0}, va[4] = {1, 1, 0, 0};
                           for (int k = 0; k < 4; k++)
                               out[ascending_net("whole", 4, 0, k)] = vs[k];
                           out["s1"] = 1;
                           out["s2"] = 1;
                           out["s3"] = 1;
                           out["picked"] = va[bus_value(in, "k", 2)];
                           return out;
                       });
}

// Locals of an ascending range inside inlined functions hold their
// elements as variables of a process do.
TEST_F(Designs, AscendingLocalsOfFunctions)
{
    network_t *n = network_of(designs_path("ascending_local.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4), join(join(join(bus("whole", 4), bus("elements", 4)), bus("marked", 4)), {"first"}),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4);
                           values_t out;
                           set_bus(out, "whole", 4, a);
                           set_bus(out, "elements", 4, a);
                           set_bus(out, "marked", 4, a | 1);
                           out["first"] = (a >> 3) & 1;
                           return out;
                       });
}

// The package's operators index their operands through aliases ranging 1
// to the operand's length, and write their results element by element
// into a variable of that range.
TEST_F(Designs, StdLogicVectorOperators)
{
    network_t *n = network_of(designs_path("slv_logic.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(join(bus("y_and", 4), bus("y_or", 4)), bus("y_not", 4)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
                           values_t out;
                           set_bus(out, "y_and", 4, a & b);
                           set_bus(out, "y_or", 4, a | b);
                           set_bus(out, "y_not", 4, ~a & 15);
                           return out;
                       });
    expect_truth_table(n, join(bus("c", 2), bus("d", 2)), join(bus("y_xor", 2), bus("y_nand", 2)), [](values_t &in) {
        int c = bus_value(in, "c", 2), d = bus_value(in, "d", 2);
        values_t out;
        set_bus(out, "y_xor", 2, c ^ d);
        set_bus(out, "y_nand", 2, ~(c & d) & 3);
        return out;
    });
}

// Element 1 of an alias of range 1 to the length is the actual's leftmost
// element, whichever way the actual's range runs.
TEST_F(Designs, AliasesOfParameterLengthNumberFromTheLeft)
{
    network_t *n = network_of(designs_path("bv_alias.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(bus("y", 4), {"first"}), [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        values_t out;
        set_bus(out, "y", 4, a & ~b & 15);
        out["first"] = (a >> 3) & 1;
        return out;
    });
    // z(k) = c(k) and not p(k), p = c(1) & c(2) & c(0), all of 0 to 2.
    expect_truth_table(n, bus("c", 3), bus("z", 3), [](values_t &in) {
        int c[3];
        for (int k = 0; k < 3; k++)
            c[k] = in[ascending_net("c", 3, 0, k)];
        int p[3] = {c[1], c[2], c[0]};
        values_t out;
        for (int k = 0; k < 3; k++)
            out[ascending_net("z", 3, 0, k)] = c[k] & !p[k];
        return out;
    });
}

// The sum and difference of numeric_std on unsigned vectors: the
// library's bodies size their locals by the lengths of results that are
// known only once the calls inside them are elaborated.
TEST_F(Designs, NumericStdSumAndDifference)
{
    network_t *n = network_of(designs_path("numeric_add.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(bus("s", 4), bus("d", 4)), [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        values_t out;
        set_bus(out, "s", 4, (a + b) & 15);
        set_bus(out, "d", 4, (a - b) & 15);
        return out;
    });
}

} // namespace

namespace {

// A literal beside a vector in "&" is a piece of the array, not an element.
TEST_F(Designs, LiteralsInConcatenations)
{
    run_result_t r = compile_fixture(designs_path("concat_literal.vhd"));
    EXPECT_EQ(r.status, 0) << r.all();
    network_t *n = network_of(designs_path("concat_literal.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("b", 2), bus("s", 2)), join(join(bus("y", 4), bus("z", 5)), bus("w", 6)),
                       [](values_t &in) {
        values_t out;
        int b = bus_value(in, "b", 2), s = bus_value(in, "s", 2);
        set_bus(out, "y", 4, 0b1000 | b);
        set_bus(out, "z", 5, (s << 3) | 0b101);
        set_bus(out, "w", 6, 0b100000 | (s << 3) | 0b011);
        return out;
    });
}

} // namespace

namespace {

// With only library STD visible, '0' and '1' are bits or characters; beside
// a bit_vector in "&" they are bits, on the right as on the left, in
// concurrent and sequential assignments, chains, calls and comparisons, for
// any range of the vector; a string beside one stays a string. A call
// overloaded by its result (bit or character) beside one is the bit's.
TEST_F(Designs, CharacterLiteralsBesideBitVectors)
{
    network_t *n = network_of(designs_path("concat_char.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const char *name : {"y", "p", "v", "m", "f"})
        outputs = join(outputs, bus(name, 4));
    outputs = join(join(join(outputs, bus("u", 3)), bus("r", 3)), bus("q", 5));
    outputs = join(join(join(outputs, bus("gl", 4)), bus("gr", 4)), {"e", "s"});
    expect_truth_table(n, join(join(bus("a", 3), bus("b", 2)), {"c<5>", "c<4>"}), outputs, [](values_t &in) {
        values_t out;
        int a = bus_value(in, "a", 3), b = bus_value(in, "b", 2);
        int c = in["c<5>"] << 1 | in["c<4>"];
        set_bus(out, "y", 4, a << 1 | 1);
        set_bus(out, "p", 4, a << 1);
        set_bus(out, "v", 4, a << 1 | 1);
        set_bus(out, "m", 4, (a & 3) << 2 | 0b10);
        set_bus(out, "f", 4, ~(a << 1 | 1) & 0xf);
        // b is 0 to 1: b(0), its left element, is its highest net.
        set_bus(out, "u", 3, b << 1 | 1);
        set_bus(out, "r", 3, c << 1 | 1);
        set_bus(out, "q", 5, a << 1 | 1);
        set_bus(out, "gl", 4, (~a & 1) << 3 | a);
        set_bus(out, "gr", 4, a << 1 | (~a & 1));
        out["e"] = a == 0b101;
        out["s"] = 1;
        return out;
    });
}

} // namespace
