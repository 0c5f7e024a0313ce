// std_match of numeric_std through the whole compile: '-' matches any bit,
// 'L' and 'H' match '0' and '1', and an operand holding 'U', 'X', 'W' or 'Z'
// matches nothing. A 'Z' in a constant operand is no tri-state.
#include "design_fixture.h"

using namespace road_test;

namespace {

// Each row supplies both the VHDL under test and its expected result, so a new case needs only a
// new row. The output name must be unique, as it serves as port, assignment target and result key.
struct std_match_case_t {
    const char *output;
    // Pasted unchanged into the architecture, so it may name only the entity's ports v, u and s.
    const char *call;
    // The expected result for the inputs v (3 bits), u (2 bits) and s.
    int (*model)(int v, int u, int s);
};

int bit_of(int value, int i) { return (value >> i) & 1; }

// A literal's leftmost character pairs with the operand's highest bit. For r_dc, v = 6 (110) gives
// 1 & !0 = 1, while v = 5 (101) fails on bit 0 and gives 0.
const std_match_case_t std_match_cases[] = {
    {"r_z", "std_match(\"1Z0\", v)", [](int, int, int) { return 0; }},
    {"r_dc", "std_match(v, \"1-0\")", [](int v, int, int) { return bit_of(v, 2) & !bit_of(v, 0); }},
    {"r_lh", "std_match(\"HL-\", v)", [](int v, int, int) { return bit_of(v, 2) & !bit_of(v, 1); }},
    {"r_x", "std_match(u, \"X1\")", [](int, int, int) { return 0; }},
    {"r_u", "std_match(u, \"-1\")", [](int, int u, int) { return bit_of(u, 0); }},
    {"r_slv", "std_match(std_logic_vector(v), \"0-W\")", [](int, int, int) { return 0; }},
    {"r_sz", "std_match(s, 'Z')", [](int, int, int) { return 0; }},
    {"r_sdc", "std_match('-', s)", [](int, int, int) { return 1; }},
    {"r_sh", "std_match(s, 'H')", [](int, int, int s) { return s; }},
    {"r_vv", "std_match(v(2 downto 1), std_ulogic_vector(u))", [](int v, int u, int) { return (v >> 1) == u ? 1 : 0; }},
};

class StdMatchCalls : public Road {};

TEST_F(StdMatchCalls, MatchAsTheLibraryDefinesIt)
{
    // The names form one comma-separated list, because all outputs share a single mode and type in
    // the port clause.
    std::string ports, body;
    for (const std_match_case_t &c : std_match_cases) {
        ports += std::string(ports.empty() ? "" : ", ") + c.output;
        body += std::string("  ") + c.output + " <= " + c.call + ";\n";
    }
    temp_dir_t dir;
    std::string path = dir.file("std_match_calls.vhd");
    // The descending ranges make element k of v and u bit k of the integers the models take. Their
    // differing types select different overloads of std_match.
    write_file(path, "library ieee; use ieee.std_logic_1164.all, ieee.numeric_std.all;\n"
                     "entity t is\n"
                     "  port (v : in std_ulogic_vector(2 downto 0); u : in unsigned(1 downto 0); s : in std_ulogic;\n"
                     "        " + ports + " : out boolean);\n"
                     "end t;\n"
                     "architecture a of t is\n"
                     "begin\n" + body + "end a;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const std_match_case_t &c : std_match_cases)
        outputs.push_back(c.output);
    // Six input bits give 64 combinations, and all cases share this one network.
    expect_truth_table(n, join(join(bus("v", 3), bus("u", 2)), {"s"}), outputs, [](values_t &in) {
        values_t out;
        int v = bus_value(in, "v", 3), u = bus_value(in, "u", 2), s = in["s"];
        for (const std_match_case_t &c : std_match_cases)
            out[c.output] = c.model(v, u, s);
        return out;
    });
}

} // namespace
