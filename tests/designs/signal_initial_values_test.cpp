// Signals that are never assigned keep their initial value, which the logic
// reads as a constant. Initial values given by function calls (a conversion
// of the numeric packages, a table or a record built by a function of the
// design, a call on the generics of an instance) are computed as the values
// of constants are. The flattened network is checked by truth table.
#include "design_fixture.h"

using namespace road_test;

namespace {

const char *signal_init_design = R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity offset is
  generic (W : natural; K : natural);
  port (a : in unsigned(W - 1 downto 0); y : out unsigned(W - 1 downto 0));
end offset;
architecture a of offset is
  signal k_s : unsigned(W - 1 downto 0) := to_unsigned(K, W);
begin
  y <= a + k_s;
end a;
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity t is
  port (i : in unsigned(1 downto 0); a : in unsigned(2 downto 0); b : in unsigned(3 downto 0);
        y : out unsigned(4 downto 0); z : out std_logic_vector(7 downto 0);
        p : out unsigned(2 downto 0); q : out unsigned(3 downto 0));
end t;
architecture a of t is
  type tab_t is array (0 to 3) of unsigned(4 downto 0);
  function squares return tab_t is
    variable t : tab_t;
  begin
    for k in t'range loop
      t(k) := to_unsigned(k * k + 2, 5);
    end loop;
    return t;
  end function;
  type pair_t is record lo : std_logic_vector(3 downto 0); hi : unsigned(3 downto 0); end record;
  function pair(x : natural) return pair_t is
  begin
    return (lo => std_logic_vector(to_unsigned(x, 4)), hi => to_unsigned(x + 3, 4));
  end function;
  signal tab : tab_t := squares;
  signal pr : pair_t := pair(9);
  signal m : std_logic_vector(7 downto 0) := std_logic_vector(to_signed(-3, 8));
begin
  y <= tab(to_integer(i));
  z <= m xor (std_logic_vector(pr.hi) & pr.lo);
  u3 : entity work.offset generic map (W => 3, K => 5) port map (a => a, y => p);
  u4 : entity work.offset generic map (W => 4, K => 11) port map (a => b, y => q);
end a;
)";

class SignalInitialValues : public Road {};

TEST_F(SignalInitialValues, CallsGiveTheValuesOfSignalsNeverAssigned)
{
    network_t *n = network_of_text(signal_init_design, "t");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(join(bus("i", 2), bus("a", 3)), bus("b", 4)),
                       join(join(join(bus("y", 5), bus("z", 8)), bus("p", 3)), bus("q", 4)), [](values_t &in) {
                           int i = bus_value(in, "i", 2);
                           values_t out;
                           set_bus(out, "y", 5, i * i + 2);
                           // -3 in 8 bits against hi = 12, lo = 9.
                           set_bus(out, "z", 8, 0xfd ^ ((12 << 4) | 9));
                           set_bus(out, "p", 3, (bus_value(in, "a", 3) + 5) % 8);
                           set_bus(out, "q", 4, (bus_value(in, "b", 4) + 11) % 16);
                           return out;
                       });
}

} // namespace
