// Ordering operators on enumeration types that carry an encoding: the
// literals compare by their positions, whatever codes they are given (codes
// out of order, Gray codes, one-hot codes with the first literal on the top
// bit). Each design decodes two inputs into literals and compares them in
// the forms a user writes (both operands signals, a literal on either side,
// a subtype's bounds, a loop over the type, a clocked minimum); its
// flattened network is checked by truth table and by cycle simulation.
#include "design_fixture.h"

using namespace road_test;

namespace {

const encoding_case_t order_cases[] = {
    {"codes_out_of_order", "11 00 10 01"},
    {"gray_codes", "gray"},
    {"one_hot_first_on_top", "1000 0100 0010 0001"},
    {"one_hot_first_at_bottom", "0001 0010 0100 1000"},
    {"rising_codes", "00 01 10 11"},
    {"one_hot", "one hot"},
};

std::string order_design(const char *encoding)
{
    return std::string(R"(
library ieee; use ieee.std_logic_1164.all;
entity eo_top is
  port(clk, rst : in std_logic; a, b : in std_logic_vector(1 downto 0);
       lt, le, gt, ge, above_s1, below_s2, inside, loop_count_0, loop_count_1, loop_count_2 : out boolean;
       m : out std_logic_vector(1 downto 0));
end;
architecture rtl of eo_top is
  type st_t is (S0, S1, S2, S3);
  attribute enum_encoding : string;
  attribute enum_encoding of st_t : type is ")") +
           encoding + R"(";
  subtype mid_t is st_t range S1 to S2;
  signal x, y, low : st_t;
  function to_st(v : std_logic_vector(1 downto 0)) return st_t is
  begin
    case v is
      when "00" => return S0; when "01" => return S1; when "10" => return S2; when others => return S3;
    end case;
  end;
begin
  x <= to_st(a); y <= to_st(b);
  lt <= x < y; le <= x <= y; gt <= x > y; ge <= x >= y;
  above_s1 <= x > S1;
  below_s2 <= S2 > y;
  inside <= x >= mid_t'low and x <= mid_t'high;
  process(x)
    variable n : integer range 0 to 7;
  begin
    n := 0;
    for s in st_t loop
      if s <= x then n := n + 1; end if;
      if s > S2 then n := n + 2; end if;
    end loop;
    loop_count_0 <= n mod 2 = 1; loop_count_1 <= (n / 2) mod 2 = 1; loop_count_2 <= n / 4 = 1;
  end process;
  -- the lowest literal seen since reset
  process(clk, rst) begin
    if rst = '1' then low <= S3;
    elsif rising_edge(clk) then
      if x < low then low <= x; end if;
    end if;
  end process;
  with low select m <= "00" when S0, "01" when S1, "10" when S2, "11" when S3;
end;
)";
}

class EnumOrder : public Road, public ::testing::WithParamInterface<encoding_case_t> {
protected:
    network_t *network_of_design(const std::string &text)
    {
        temp_dir_t dir;
        std::string path = dir.file("enum_order.vhd");
        write_file(path, text);
        return network_of_path(path, "eo_top");
    }
};

TEST_P(EnumOrder, LiteralsCompareByPosition)
{
    network_t *n = network_of_design(order_design(GetParam().encoding));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 2), bus("b", 2)),
                       {"lt", "le", "gt", "ge", "above_s1", "below_s2", "inside", "loop_count_0", "loop_count_1",
                        "loop_count_2"},
                       [](values_t &in) {
                           int x = bus_value(in, "a", 2), y = bus_value(in, "b", 2);
                           int count = (x + 1) + 2; // literals up to x, and S3 above S2
                           values_t out;
                           out["lt"] = x < y;
                           out["le"] = x <= y;
                           out["gt"] = x > y;
                           out["ge"] = x >= y;
                           out["above_s1"] = x > 1;
                           out["below_s2"] = 2 > y;
                           out["inside"] = x >= 1 && x <= 2;
                           out["loop_count_0"] = count & 1;
                           out["loop_count_1"] = (count >> 1) & 1;
                           out["loop_count_2"] = (count >> 2) & 1;
                           return out;
                       });
}

TEST_P(EnumOrder, ClockedMinimumFollowsPositions)
{
    network_t *n = network_of_design(order_design(GetParam().encoding));
    ASSERT_NE(n, nullptr) << why;
    const int sequence[] = {2, 3, 1, 2, 3, 0, 1, 3, 2, 2, 1, 0};
    std::vector<values_t> inputs;
    values_t reset{{"clk", 1}, {"rst", 1}};
    set_bus(reset, "a", 2, 0);
    set_bus(reset, "b", 2, 0);
    inputs.push_back(reset);
    for (int v : sequence) {
        values_t in{{"clk", 1}, {"rst", 0}};
        set_bus(in, "a", 2, v);
        set_bus(in, "b", 2, 0);
        inputs.push_back(in);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    ASSERT_EQ(trace.size(), inputs.size());
    int low = 3;
    for (size_t i = 1; i < inputs.size(); i++) {
        // The output shows the register before the cycle's edge.
        ASSERT_EQ(bus_value(trace[i], "m", 2), low) << "cycle " << i;
        low = std::min(low, bus_value(inputs[i], "a", 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, EnumOrder, ::testing::ValuesIn(order_cases), encoding_case_name);

} // namespace
