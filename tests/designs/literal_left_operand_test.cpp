// A string literal or aggregate on the left of a logical operator takes the
// type of the operand on its right, as it does on the other side, also
// where the result goes straight into a conversion to unsigned or signed
// ("0001" and b had no type there and stopped the compile).
#include "design_fixture.h"

using namespace road_test;

namespace {

struct literal_case_t {
    const char *output;
    const char *expression;
    int (*model)(int a, int b);
};

const literal_case_t literal_cases[] = {
    {"y_and", "std_logic_vector(unsigned(\"0001\" and b))", [](int, int b) { return b & 1; }},
    {"y_or", "std_logic_vector(unsigned(\"0110\" or b) + 1)", [](int, int b) { return ((b | 6) + 1) & 15; }},
    {"y_xor", "std_logic_vector(signed(\"0101\" xor b))", [](int, int b) { return b ^ 5; }},
    {"y_nand", "std_logic_vector(unsigned(\"0011\" nand b) - unsigned(a))",
     [](int a, int b) { return ((~(b & 3) & 15) - a) & 15; }},
    {"y_nest", "std_logic_vector(unsigned((\"1100\" and b) or a))", [](int a, int b) { return (b & 12) | a; }},
    {"y_agg", "std_logic_vector(unsigned(('1', '0', a(1), '1') xor b))",
     [](int a, int b) { return (8 | ((a >> 1) & 1) << 1 | 1) ^ b; }},
};

class LiteralLeftOperand : public Road {};

TEST_F(LiteralLeftOperand, TakesTheOtherOperandsType)
{
    std::string ports, body;
    for (const literal_case_t &c : literal_cases) {
        ports += std::string(ports.empty() ? "" : ", ") + c.output;
        body += std::string("  ") + c.output + " <= " + c.expression + ";\n";
    }
    temp_dir_t dir;
    std::string path = dir.file("literal_left_operand.vhd");
    write_file(path, "library ieee; use ieee.std_logic_1164.all, ieee.numeric_std.all;\n"
                     "entity t is\n"
                     "  port (a, b : in std_logic_vector(3 downto 0);\n"
                     "        " + ports + " : out std_logic_vector(3 downto 0));\n"
                     "end t;\n"
                     "architecture rtl of t is\n"
                     "begin\n" + body + "end rtl;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const literal_case_t &c : literal_cases)
        outputs = join(outputs, bus(c.output, 4));
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), outputs, [](values_t &in) {
        values_t out;
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        for (const literal_case_t &c : literal_cases) {
            set_bus(out, c.output, 4, c.model(a, b));
        }
        return out;
    });
}

} // namespace
