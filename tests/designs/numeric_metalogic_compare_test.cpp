// The comparisons of numeric_std's vectors through the whole compile: an
// operand holding a metalogic value ('U', 'X', 'W', '-'), written or named
// by a constant, is no number, so "=" and the orderings are false and "/="
// is true; 'L' and 'H' are the bits 0 and 1.
#include "design_fixture.h"

using namespace road_test;

namespace {

struct compare_case_t {
    const char *output;
    const char *condition;
    // The expected result for the inputs u (unsigned, 3 bits) and s
    // (signed, 3 bits, as its two's complement value).
    int (*model)(int u, int s);
};

const compare_case_t compare_cases[] = {
    {"eq_x", "u = \"1X0\"", [](int, int) { return 0; }},
    {"ne_x", "u /= \"1X0\"", [](int, int) { return 1; }},
    {"lt_dc", "u < \"0-1\"", [](int, int) { return 0; }},
    {"ge_u", "\"U11\" >= u", [](int, int) { return 0; }},
    {"le_w", "s <= \"W00\"", [](int, int) { return 0; }},
    {"gt_dc", "s > \"--1\"", [](int, int) { return 0; }},
    {"eq_const", "C = u", [](int, int) { return 0; }},
    {"ne_const", "s /= D", [](int, int) { return 1; }},
    {"eq_h", "u = \"1H0\"", [](int u, int) { return u == 6 ? 1 : 0; }},
    {"ne_l", "u /= \"L11\"", [](int u, int) { return u != 3 ? 1 : 0; }},
    {"lt_l", "s < \"1L1\"", [](int, int s) { return s < -3 ? 1 : 0; }},
    {"le_plain", "u <= \"110\"", [](int u, int) { return u <= 6 ? 1 : 0; }},
};

class NumericMetalogicCompare : public Road {};

TEST_F(NumericMetalogicCompare, MetalogicOperandsCompareAsNoNumber)
{
    std::string ports, body;
    for (const compare_case_t &c : compare_cases) {
        ports += std::string(ports.empty() ? "" : ", ") + c.output;
        body += std::string("  ") + c.output + " <= '1' when " + c.condition + " else '0';\n";
    }
    temp_dir_t dir;
    std::string path = dir.file("numeric_metalogic_compare.vhd");
    write_file(path, "library ieee; use ieee.std_logic_1164.all, ieee.numeric_std.all;\n"
                     "entity t is\n"
                     "  port (u : in unsigned(2 downto 0); s : in signed(2 downto 0);\n"
                     "        " + ports + " : out std_logic);\n"
                     "end t;\n"
                     "architecture a of t is\n"
                     "  constant C : unsigned(2 downto 0) := \"0X1\";\n"
                     "  constant D : signed(2 downto 0) := (others => '-');\n"
                     "begin\n" + body + "end a;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const compare_case_t &c : compare_cases)
        outputs.push_back(c.output);
    expect_truth_table(n, join(bus("u", 3), bus("s", 3)), outputs, [](values_t &in) {
        values_t out;
        int u = bus_value(in, "u", 3), s = bus_value(in, "s", 3);
        if (s >= 4)
            s -= 8;
        for (const compare_case_t &c : compare_cases)
            out[c.output] = c.model(u, s);
        return out;
    });
}

} // namespace
