// Formals whose subtypes call functions (x : std_logic_vector(g(3) downto 0)),
// of functions and procedures declared in a package and in the architecture,
// of std_logic_vector and bit_vector. The calls in the bounds are inlined
// among the formals' declarations: their own formals and results must not be
// taken for the callee's formals, or the actuals go to the wrong objects (a
// length mismatch, or a formal read before it has a value). The flattened
// network is checked by truth table.
#include "design_fixture.h"

using namespace road_test;

namespace {

const char *const formal_subtype_calls_design = R"(
library ieee; use ieee.std_logic_1164.all;
package fsc_pkg is
  function g(n : natural) return natural;
  function rot(x : std_logic_vector(g(3) downto 0)) return std_logic_vector;
  procedure swap(x : in std_logic_vector(g(3) downto 0); signal z : out std_logic_vector(g(3) downto 0));
end;
package body fsc_pkg is
  function g(n : natural) return natural is begin return n; end;
  function rot(x : std_logic_vector(g(3) downto 0)) return std_logic_vector is
  begin
    return x(0) & x(3 downto 1);
  end;
  procedure swap(x : in std_logic_vector(g(3) downto 0); signal z : out std_logic_vector(g(3) downto 0)) is
  begin
    z <= x(1 downto 0) & x(3 downto 2);
  end;
end;

library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all; use work.fsc_pkg.all;
entity fsc_top is
  port(a : in std_logic_vector(3 downto 0); b : in std_logic_vector(1 downto 0); c : in bit_vector(3 downto 0);
       y1, y2 : out std_logic_vector(3 downto 0); y3 : out std_logic_vector(4 downto 0);
       y4 : out std_logic_vector(1 downto 0); y5 : out bit_vector(3 downto 0));
end;
architecture rtl of fsc_top is
  function h(n : natural) return natural is begin return n; end;
  function twice(n : natural) return natural is begin return h(n) * 2; end;
  function total(x : std_logic_vector(h(3) downto h(0)); s : std_logic_vector(h(1) downto 0)) return std_logic_vector is
  begin
    return std_logic_vector(resize(unsigned(x), 5) + unsigned(s));
  end;
  procedure pick(s : in std_logic_vector(h(1) downto 0); x : in std_logic_vector(twice(2) - 1 downto 0);
                 variable o : out std_logic_vector(1 downto 0)) is
  begin
    if s(0) = '1' then
      o := x(3 downto 2);
    else
      o := x(1 downto 0);
    end if;
  end;
  function mix(x : bit_vector(h(3) downto 0); s : bit_vector(twice(1) - 1 downto 0)) return bit_vector is
  begin
    return x xor (s & s);
  end;
begin
  y1 <= rot(a);
  swap(a, y2);
  y3 <= total(a, b);
  process(a, b)
    variable t : std_logic_vector(1 downto 0);
  begin
    pick(b, a, t);
    y4 <= t;
  end process;
  y5 <= mix(c, to_bitvector(b));
end;
)";

class FormalSubtypeCalls : public Road {
protected:
    network_t *network_of_design(const std::string &text) { return network_of_text(text, "fsc_top"); }
};

TEST_F(FormalSubtypeCalls, ActualsReachTheirFormals)
{
    network_t *n = network_of_design(formal_subtype_calls_design);
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs = join(join(join(bus("y1", 4), bus("y2", 4)), join(bus("y3", 5), bus("y4", 2))),
                                         bus("y5", 4));
    expect_truth_table(n, join(join(bus("a", 4), bus("b", 2)), bus("c", 4)), outs, [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 2), c = bus_value(in, "c", 4);
        values_t out;
        set_bus(out, "y1", 4, ((a & 1) << 3) | (a >> 1));
        set_bus(out, "y2", 4, ((a & 3) << 2) | (a >> 2));
        set_bus(out, "y3", 5, a + b);
        set_bus(out, "y4", 2, (b & 1) ? a >> 2 : a & 3);
        set_bus(out, "y5", 4, c ^ (b << 2 | b));
        return out;
    });
}

} // namespace
