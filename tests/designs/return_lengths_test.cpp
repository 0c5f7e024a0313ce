// A function whose returns give values of different lengths, the one kept
// chosen by a condition on a constant argument, called where its length
// matters: as the argument of another function that sizes a local by it or
// returns it, and assigned whole. The length is that of the return reached,
// not of the first written. The flattened network is checked by truth
// table.
#include "design_fixture.h"

using namespace road_test;

namespace {

const char *const return_lengths_design = R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity rl_top is
  port(a : in std_logic_vector(3 downto 0); u : in std_logic_vector(1 downto 0);
       y1, y2, y5 : out std_logic_vector(1 downto 0); y3 : out std_logic_vector(3 downto 0);
       y4, y6, y7 : out std_logic_vector(2 downto 0));
end;
architecture rtl of rl_top is
  function pick(l, r : std_logic_vector; want_r : boolean) return std_logic_vector is
  begin
    if want_r then
      return r;
    else
      return l;
    end if;
  end;
  function pick_late(l, r : std_logic_vector; want_l : boolean) return std_logic_vector is
  begin
    if want_l then
      return l;
    end if;
    return r;
  end;
  function low2(x : std_logic_vector) return std_logic_vector is
    variable t : std_logic_vector(x'length - 1 downto 0);
  begin
    t := x;
    return t(1 downto 0);
  end;
  function len(x : std_logic_vector) return std_logic_vector is
  begin
    return std_logic_vector(to_unsigned(x'length, 3));
  end;
begin
  y1 <= low2(pick(a, u, false));
  y2 <= low2(pick(a, u, true));
  y3 <= pick(a, u, false);
  y4 <= len(pick(a, u, false));
  y5 <= low2(pick_late(a, u, false));
  y6 <= len(pick_late(a, u, true));
  y7 <= len(pick(a & a(0), u, true));
end;
)";

class ReturnLengths : public Road {
protected:
    network_t *network_of_design(const std::string &text) { return network_of_text(text, "rl_top"); }
};

TEST_F(ReturnLengths, LengthOfTheReturnReached)
{
    network_t *n = network_of_design(return_lengths_design);
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs = join(join(join(bus("y1", 2), bus("y2", 2)), join(bus("y3", 4), bus("y4", 3))),
                                         join(join(bus("y5", 2), bus("y6", 3)), bus("y7", 3)));
    expect_truth_table(n, join(bus("a", 4), bus("u", 2)), outs, [](values_t &in) {
        int a = bus_value(in, "a", 4), u = bus_value(in, "u", 2);
        values_t out;
        set_bus(out, "y1", 2, a & 3);
        set_bus(out, "y2", 2, u);
        set_bus(out, "y3", 4, a);
        set_bus(out, "y4", 3, 4);
        set_bus(out, "y5", 2, u);
        set_bus(out, "y6", 3, 4);
        set_bus(out, "y7", 3, 2);
        return out;
    });
}

} // namespace
