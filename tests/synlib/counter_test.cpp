// The shipped example counter (value <= value + 1 with std_logic_unsigned)
// through the program to a netlist, and its flattened network counting
// cycle by cycle under its synchronous reset and enable; the libraries'
// operators in clocked processes of the program's own compiles.
#include "design_fixture.h"

using namespace synlib_test;

namespace {

std::string example_path(const std::string &name) { return std::string(TV_TEST_DATA) + "/../../examples/" + name; }

class Counter : public Synlib {};

TEST_F(Counter, CountsUnderResetAndEnable)
{
    std::ifstream f(example_path("counter.vhd"));
    std::stringstream text;
    text << f.rdbuf();
    network_t *n = network_of_text(text.str());
    ASSERT_NE(n, nullptr) << why;
    // Cycle 0 holds reset high, giving the register a known 0 before any output is compared.
    std::vector<std::map<std::string, int>> inputs{{{"reset", 1}, {"enable", 0}}};
    // A fixed seed repeats the same stimulus on every run, and the unsigned arithmetic below wraps
    // without undefined behaviour.
    unsigned seed = 5;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        // Higher bits are used because the low bits of this generator repeat after short periods.
        // Reset is high for about one cycle in 19, enable for about three in four.
        inputs.push_back({{"reset", (seed >> 16) % 19 == 0}, {"enable", (seed >> 19) % 4 != 0}});
    }
    std::vector<std::map<std::string, int>> trace = tv_eval::simulate(n, inputs);
    int count = 0;
    // trace[i] shows the count before the inputs of cycle i take effect, so checking starts at 1,
    // where the reset of cycle 0 is visible.
    for (size_t i = 1; i < inputs.size(); i++) {
        int got = 0;
        // Bit 0 is the least significant: count<1> and count<3> alone set give 2 + 8 = 10.
        for (int b = 0; b < 4; b++)
            got |= trace[i]["count<" + std::to_string(b) + ">"] << b;
        ASSERT_EQ(got, count) << "cycle " << i;
        // The model advances only after the comparison. Reset wins over enable, and an enabled 15
        // wraps to 0.
        count = inputs[i]["reset"] ? 0 : inputs[i]["enable"] ? (count + 1) % 16 : count;
    }
}

// Whole compiles by the program: the example and each package's operators
// in a clocked process reach the netlist with exit 0.
TEST(LibraryPrograms, CompileToTheirEnd)
{
    {
        temp_dir_t dir;
        run_result_t r = run_tvvhdl({"-f", "xnf", "-p", "4k", "-o", dir.file("counter.xnf"), example_path("counter.vhd")},
                                    dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(read_file(dir.file("counter.xnf")).find("EOF"), std::string::npos) << r.all();
    }
    struct program_case_t {
        const char *uses;
        const char *types;
        // Expression clocked into q, so it must be 4 bits wide: the 4 by 2 bit product below has 6
        // bits and is cut by conv_unsigned.
        const char *next;
    };
    const program_case_t cases[] = {
        {"library ieee; use ieee.std_logic_1164.all; use ieee.std_logic_unsigned.all;", "std_logic_vector",
         "q + d"},
        {"library ieee; use ieee.std_logic_1164.all; use ieee.std_logic_signed.all;", "std_logic_vector",
         "q - d"},
        {"library ieee; use ieee.std_logic_1164.all; use ieee.std_logic_arith.all;", "unsigned",
         "conv_unsigned(q * d(1 downto 0), 4)"},
        {"library ieee; use ieee.std_logic_1164.all; use ieee.std_logic_arith.all;", "signed", "shr(q, unsigned(d))"},
        {"library vlbit; use vlbit.pack1076.all;", "vlbit_vector", "q + d"},
    };
    for (const program_case_t &c : cases) {
        SCOPED_TRACE(c.next);
        // The internal signal q exists because the expression reads the register back, which an
        // out port does not allow before VHDL-2008. Type bit for clk needs no package, so the same
        // text serves the vlbit case.
        std::string t = std::string(c.uses) + "\nentity acc is\n  port (clk : in bit; d : in " + c.types +
                        "(3 downto 0); q_out : out " + c.types + "(3 downto 0));\nend acc;\n" +
                        "architecture rtl of acc is\n  signal q : " + c.types + "(3 downto 0);\nbegin\n" +
                        "  process (clk)\n  begin\n    if clk'event and clk = '1' then\n      q <= " + c.next +
                        ";\n    end if;\n  end process;\n  q_out <= q;\nend rtl;\n";
        temp_dir_t dir;
        write_file(dir.file("acc.vhd"), t);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-p", "4k", "-o", dir.file("acc.xnf"), dir.file("acc.vhd")}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all() << t;
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
    }
}

} // namespace
