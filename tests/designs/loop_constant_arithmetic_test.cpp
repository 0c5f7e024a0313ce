// A table constant filled by a function's loop, whose body folds integer
// arithmetic on the loop index (signed division, mod and rem by divisors of
// either sign, products, comparisons). The flattened network is checked by
// truth table against the values computed here as VHDL defines them.
#include "design_fixture.h"

using namespace road_test;

namespace {

const char *fill_design = R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity lca_top is
  port (a : in std_logic_vector(5 downto 0); q : out std_logic_vector(7 downto 0));
end;
architecture rtl of lca_top is
  type rom_t is array (0 to 63) of std_logic_vector(7 downto 0);
  function fill return rom_t is
    variable r : rom_t;
    variable x : integer;
  begin
    for i in 0 to 63 loop
      x := (i - 32) mod 7 + ((i - 32) rem 5) * 3 - (i - 32) / 3 + i * i / 9;
      x := x + (i - 32) mod (-6) - (i - 32) rem (-4) + (40 - i) / (-7);
      if (i - 32) * (i - 32) > 200 then x := x + 100; end if;
      if i mod 4 = 3 then x := x - 50; end if;
      if i - 20 <= 0 then x := x + 1; end if;
      if (i - 32) mod 5 = 2 then x := x + 3; end if;
      if (i - 32) rem (-3) = -1 then x := x + 7; end if;
      if (i - 32) / 5 = -2 then x := x + 11; end if;
      r(i) := std_logic_vector(to_unsigned(x mod 256, 8));
    end loop;
    return r;
  end fill;
  constant rom : rom_t := fill;
begin
  q <= rom(to_integer(unsigned(a)));
end;
)";

// VHDL's mod takes the divisor's sign, rem (C++'s %) the dividend's; / truncates.
long vhdl_mod(long a, long b)
{
    long r = a % b;
    return r != 0 && (r < 0) != (b < 0) ? r + b : r;
}

long expected_entry(long i)
{
    long x = vhdl_mod(i - 32, 7) + ((i - 32) % 5) * 3 - (i - 32) / 3 + i * i / 9;
    x = x + vhdl_mod(i - 32, -6) - (i - 32) % -4 + (40 - i) / -7;
    if ((i - 32) * (i - 32) > 200)
        x += 100;
    if (vhdl_mod(i, 4) == 3)
        x -= 50;
    if (i - 20 <= 0)
        x += 1;
    if (vhdl_mod(i - 32, 5) == 2)
        x += 3;
    if ((i - 32) % -3 == -1)
        x += 7;
    if ((i - 32) / 5 == -2)
        x += 11;
    return vhdl_mod(x, 256);
}

class LoopConstantArithmetic : public Road {};

TEST_F(LoopConstantArithmetic, TableEntriesAreTheFoldedValues)
{
    network_t *n = network_of_text(fill_design, "lca_top");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 6), bus("q", 8), [](values_t &in) {
        long v = expected_entry(bus_value(in, "a", 6));
        values_t out;
        set_bus(out, "q", 8, (int)v);
        return out;
    });
}

// Tables filled by a loop of calls whose bodies return a value below zero
// computed from the narrow loop index: the negation of a natural or an
// integer formal, a difference of two naturals, and a record field. Folded
// in the operand's few unsigned bits, -1 came out as 3 once widened.
const char *negated_design = R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity neg_top is
  port (a : in unsigned(2 downto 0); p, q, d, s : out signed(7 downto 0));
end;
architecture rtl of neg_top is
  type ilist is array (0 to 7) of integer;
  type step_t is record lo : natural; step : integer; end record;
  type slist is array (0 to 7) of step_t;
  function neg(k : natural) return integer is begin return -k; end;
  function negi(k : integer) return integer is begin return -k; end;
  function diff(k, m : natural) return integer is begin return k - m; end;
  function mk(k : natural) return step_t is begin return (lo => k, step => -k); end;
  function fill_p return ilist is
    variable r : ilist;
  begin
    for j in r'range loop r(j) := neg(j + 1); end loop;
    return r;
  end;
  function fill_q return ilist is
    variable r : ilist;
  begin
    for j in r'range loop r(j) := negi(j); end loop;
    return r;
  end;
  function fill_d return ilist is
    variable r : ilist;
  begin
    for j in r'range loop r(j) := diff(j, 2 * j + 3); end loop;
    return r;
  end;
  function fill_s return slist is
    variable r : slist;
  begin
    for j in r'range loop r(j) := mk(j + 1); end loop;
    return r;
  end;
  constant tp : ilist := fill_p;
  constant tq : ilist := fill_q;
  constant td : ilist := fill_d;
  constant ts : slist := fill_s;
begin
  p <= to_signed(tp(to_integer(a)), 8);
  q <= to_signed(tq(to_integer(a)), 8);
  d <= to_signed(td(to_integer(a)), 8);
  s <= to_signed(ts(to_integer(a)).step, 8);
end;
)";

TEST_F(LoopConstantArithmetic, NegatedCallResultsKeepTheirSign)
{
    network_t *n = network_of_text(negated_design, "neg_top");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 3), join(join(bus("p", 8), bus("q", 8)), join(bus("d", 8), bus("s", 8))),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 3);
                           values_t out;
                           set_bus(out, "p", 8, -(a + 1) & 255);
                           set_bus(out, "q", 8, -a & 255);
                           set_bus(out, "d", 8, (a - (2 * a + 3)) & 255);
                           set_bus(out, "s", 8, -(a + 1) & 255);
                           return out;
                       });
}

} // namespace
