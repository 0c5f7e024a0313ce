// Arrays indexed by an enumeration type that carries an encoding: an
// element named by a literal (a(S1)) is the element a signal, a variable or
// a loop parameter holding that literal selects, whatever codes the
// literals have. Each design writes and reads the elements through every
// kind of index; its flattened network is checked by truth table and, for
// a register file indexed by a state, by cycle simulation.
#include "design_fixture.h"

using namespace road_test;

namespace {

// Builds one VHDL design per encoding and tests it twice: the combinational outputs by truth
// table, and the register file behind held by a simulated run of writes. Both tests model the
// enumeration by position, with S0 as 0 and S3 as 3, so the expected values do not depend on the
// encoding. In the first case S1 has code 00 and S0 has code 11, so an index that mixed codes with
// positions would reach the wrong element.
const encoding_case_t index_cases[] = {
    {"codes_out_of_order", "11 00 10 01"},
    {"gray_codes", "gray"},
    {"one_hot_first_on_top", "1000 0100 0010 0001"},
    {"one_hot", "one hot"},
    {"rising_codes", "00 01 10 11"},
    {"wider_codes", "001 010 100 111"},
};

std::string index_design(const char *encoding)
{
    // The encoding lands between the two VHDL quotes that end the first raw literal and start the
    // second. The design's to_st turns a into a literal by a case statement, so no code appears in
    // the VHDL outside the attribute.
    return std::string(R"(
library ieee; use ieee.std_logic_1164.all;
entity ei_top is
  port(clk, we : in std_logic; a : in std_logic_vector(1 downto 0); d : in std_logic_vector(1 downto 0);
       picked, table_lit, table_sig, held : out std_logic_vector(1 downto 0);
       loop_flags : out std_logic_vector(3 downto 0); is_s2 : out std_logic);
end;
architecture rtl of ei_top is
  type st_t is (S0, S1, S2, S3);
  attribute enum_encoding : string;
  attribute enum_encoding of st_t : type is ")") +
           encoding + R"(";
  type pair_t is array(st_t) of std_logic_vector(1 downto 0);
  type flag_t is array(st_t) of std_logic;
  constant TABLE : pair_t := (S0 => "01", S1 => "10", S2 => "11", S3 => "00");
  signal x : st_t;
  signal regs : pair_t;
  function to_st(v : std_logic_vector(1 downto 0)) return st_t is
  begin
    case v is
      when "00" => return S0; when "01" => return S1; when "10" => return S2; when others => return S3;
    end case;
  end;
begin
  x <= to_st(a);
  process(x, d)
    variable p : pair_t;
    variable f, g : flag_t;
  begin
    p := (others => "00");
    p(x) := d;              -- by a signal
    picked <= p(S1);        -- by a literal
    f := (others => '0');
    for s in S1 to S2 loop
      f(s) := '1';          -- by a loop parameter
    end loop;
    loop_flags <= f(S3) & f(S2) & f(S1) & f(S0);
    g := (others => '0');
    g(S2) := '1';
    is_s2 <= g(x);
  end process;
  table_lit <= TABLE(S2);
  table_sig <= TABLE(x);
  process(clk) begin
    if rising_edge(clk) then
      if we = '1' then regs(x) <= d; end if;
    end if;
  end process;
  held <= regs(S1);
end;
)";
}

class EnumIndex : public Road, public ::testing::WithParamInterface<encoding_case_t> {
protected:
    network_t *network_of_design(const std::string &text)
    {
        temp_dir_t dir;
        std::string path = dir.file("enum_index.vhd");
        write_file(path, text);
        return network_of_path(path, "ei_top");
    }
};

TEST_P(EnumIndex, LiteralsSelectTheElementsOfTheirCodes)
{
    network_t *n = network_of_design(index_design(GetParam().encoding));
    ASSERT_NE(n, nullptr) << why;
    // The four input bits give 16 rows. held is left out because it comes from registers and
    // depends on earlier cycles; the next test covers it.
    expect_truth_table(n, join(bus("a", 2), bus("d", 2)),
                       join(join(join(bus("picked", 2), bus("table_lit", 2)), join(bus("table_sig", 2), bus("loop_flags", 4))),
                            {"is_s2"}),
                       [](values_t &in) {
                           int x = bus_value(in, "a", 2), d = bus_value(in, "d", 2);
                           // The values of TABLE in the order S0 to S3: "01", "10", "11", "00".
                           const int table[4] = {1, 2, 3, 0};
                           values_t out;
                           // p is cleared before p(x) takes d, so p(S1) shows d when x is S1 and 0
                           // otherwise: a = 1 with d = 2 gives 2, a = 2 with d = 2 gives 0.
                           set_bus(out, "picked", 2, x == 1 ? d : 0);
                           set_bus(out, "table_lit", 2, table[2]);
                           set_bus(out, "table_sig", 2, table[x]);
                           // The loop sets f(S1) and f(S2), and f(S3) is the leftmost bit of
                           // loop_flags, which gives 0110.
                           set_bus(out, "loop_flags", 4, 0x6);
                           out["is_s2"] = x == 2;
                           return out;
                       });
}

TEST_P(EnumIndex, RegisterFileByStateReadByLiteral)
{
    network_t *n = network_of_design(index_design(GetParam().encoding));
    ASSERT_NE(n, nullptr) << why;
    std::vector<values_t> inputs;
    // A fixed seed repeats the same stimulus in each run, so a failing cycle number can be
    // reproduced. The unsigned product wraps by definition, which the generator relies on.
    unsigned seed = 7;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        // we, a and d come from separate bits of seed, all from bit 16 up, because the low bits of
        // such a generator repeat after short periods.
        values_t in{{"clk", 1}, {"we", (int)((seed >> 16) & 1)}};
        set_bus(in, "a", 2, (int)((seed >> 18) & 3));
        set_bus(in, "d", 2, (int)((seed >> 21) & 3));
        inputs.push_back(in);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    ASSERT_EQ(trace.size(), inputs.size());
    int held = 0;
    bool known = false;
    for (size_t i = 0; i < inputs.size(); i++) {
        // The output shows the register before the cycle's edge; it holds
        // a value once element S1 was written.
        if (known) {
            // This check must come before the model's update below: a write in cycle i is first
            // visible in trace[i + 1].
            ASSERT_EQ(bus_value(trace[i], "held", 2), held) << "cycle " << i;
        }
        // Writes to S0, S2 or S3 leave the model alone, so one that reached the register of S1 by
        // a wrong index would show as a mismatch in a later cycle, unless it stored the same
        // value.
        if (inputs[i]["we"] && bus_value(inputs[i], "a", 2) == 1) {
            held = bus_value(inputs[i], "d", 2);
            known = true;
        }
    }
    // Without a write to S1 the loop would compare nothing and the test would pass emptily.
    ASSERT_TRUE(known);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EnumIndex, ::testing::ValuesIn(index_cases), encoding_case_name);

} // namespace
