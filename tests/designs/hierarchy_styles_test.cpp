// Designs of several units as users write them (packages, entities
// instantiated more than once, generics, unconstrained ports) through the
// whole compile: each flattened network computes what the VHDL says, by
// truth table over every input.
#include "design_fixture.h"

#include <string>

using namespace road_test;

namespace {

class HierarchyStyles : public Road {
protected:
    // The design text through the whole compile, from a file of its own.
    network_t *network_of_design(const std::string &text, const char *top)
    {
        temp_dir_t dir;
        std::string path = dir.file("design.vhd");
        write_file(path, text);
        return network_of_path(path, top);
    }
};

// One entity with an unconstrained port instantiated on actuals of the same
// width but other bounds or the other direction: each instance's port takes
// its own actual's range, which the body reads ('high, and the index values
// of a loop over the range).
TEST_F(HierarchyStyles, UnconstrainedPortsTakeEachActualsRange)
{
    const char *text = R"(
entity hs_view is port (a : in bit_vector; hi : out bit; odd : out bit_vector(3 downto 0)); end hs_view;
architecture a of hs_view is
begin
  hi <= a(a'high);
  process (a)
    variable k : integer;
  begin
    k := 0;
    for i in a'range loop
      if i mod 2 = 1 then odd(k) <= a(i); else odd(k) <= '0'; end if;
      k := k + 1;
    end loop;
  end process;
end a;
entity hs_views is port (x : in bit_vector(3 downto 0); h : out bit_vector(3 downto 0);
  o0, o1, o2, o3 : out bit_vector(3 downto 0)); end hs_views;
architecture a of hs_views is
  signal d30 : bit_vector(3 downto 0);
  signal a03 : bit_vector(0 to 3);
  signal d74 : bit_vector(7 downto 4);
  signal a47 : bit_vector(4 to 7);
begin
  d30 <= x; a03 <= x; d74 <= x; a47 <= x;
  u0 : entity work.hs_view port map (a => d30, hi => h(0), odd => o0);
  u1 : entity work.hs_view port map (a => a03, hi => h(1), odd => o1);
  u2 : entity work.hs_view port map (a => d74, hi => h(2), odd => o2);
  u3 : entity work.hs_view port map (a => a47, hi => h(3), odd => o3);
end a;
)";
    network_t *n = network_of_design(text, "hs_views");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = bus("h", 4);
    for (const char *o : {"o0", "o1", "o2", "o3"})
        outputs = join(outputs, bus(o, 4));
    expect_truth_table(n, bus("x", 4), outputs, [](values_t &in) {
        int x = bus_value(in, "x", 4);
        struct range_t {
            int left;
            bool up;
        } ranges[4] = {{3, false}, {0, true}, {7, false}, {4, true}};
        values_t out;
        for (int u = 0; u < 4; u++) {
            // Position p counts from the left: the element of index
            // left -/+ p holds bit 3 - p of x.
            int odd = 0, high = -1, hi = 0;
            for (int p = 0; p < 4; p++) {
                int index = ranges[u].up ? ranges[u].left + p : ranges[u].left - p;
                int value = x >> (3 - p) & 1;
                if (index > high) {
                    high = index;
                    hi = value;
                }
                if (index % 2 == 1)
                    odd |= value << p;
            }
            out["h<" + std::to_string(u) + ">"] = hi;
            set_bus(out, "o" + std::to_string(u), 4, odd);
        }
        return out;
    });
}

// An entity port without a constraint bound through a component whose port
// has one takes the component port's range (the component's port is its
// actual), not the range of the signal the instance connects.
TEST_F(HierarchyStyles, UnconstrainedPortsBoundThroughAConstrainedComponentPort)
{
    const char *text = R"(
entity hs_edge is port (a : in bit_vector; first, high : out bit; left : out bit_vector(2 downto 0)); end hs_edge;
architecture a of hs_edge is
begin
  first <= a(a'left);
  high <= a(a'high);
  process (a)
  begin
    for k in 0 to 2 loop
      if (a'left / 2 ** k) mod 2 = 1 then left(k) <= '1'; else left(k) <= '0'; end if;
    end loop;
  end process;
end a;
entity hs_edges is port (x : in bit_vector(3 downto 0); first, high : out bit_vector(2 downto 0);
  l1, l2, l3 : out bit_vector(2 downto 0)); end hs_edges;
architecture a of hs_edges is
  component hs_edge port (a : in bit_vector(1 to 4); first, high : out bit; left : out bit_vector(2 downto 0)); end component;
  signal t : bit_vector(7 downto 4);
begin
  t <= x;
  u1 : hs_edge port map (t, first(0), high(0), l1);
  u2 : hs_edge port map (x, first(1), high(1), l2);
  u3 : entity work.hs_edge port map (t, first(2), high(2), l3);
end a;
)";
    network_t *n = network_of_design(text, "hs_edges");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = join(join(join(join(bus("first", 3), bus("high", 3)), bus("l1", 3)), bus("l2", 3)), bus("l3", 3));
    expect_truth_table(n, bus("x", 4), outputs, [](values_t &in) {
        int x = bus_value(in, "x", 4);
        values_t out;
        // Through the component the port runs 1 to 4: its left element is
        // the actual's left one, its high element the actual's right one.
        // Direct, it runs 7 downto 4 as t does.
        int left = x >> 3 & 1, right = x & 1;
        set_bus(out, "first", 3, left | left << 1 | left << 2);
        set_bus(out, "high", 3, right | right << 1 | left << 2);
        set_bus(out, "l1", 3, 1);
        set_bus(out, "l2", 3, 1);
        set_bus(out, "l3", 3, 7);
        return out;
    });
}

// An array type declared on the range of a generic of an unconstrained
// array type (a table of coefficients) takes the range of the value each
// instance's generic has, not the whole range of the type's index.
TEST_F(HierarchyStyles, ArrayTypesOnTheRangeOfAnUnconstrainedGeneric)
{
    const char *text = R"(
package hs_coefs is
  subtype slot_t is natural range 0 to 7;
  type int_arr is array (slot_t range <>) of integer;
end hs_coefs;
use work.hs_coefs.all;
entity hs_taps is generic (COEF : int_arr := (1, 0, 1));
  port (x : in bit_vector(3 downto 0); y : out bit; n : out bit_vector(2 downto 0); up : out bit); end hs_taps;
architecture a of hs_taps is
  type bits_t is array (COEF'range) of bit;
  type turned_t is array (COEF'reverse_range) of bit;
  signal t : bits_t;
begin
  g : for i in COEF'range generate
    t(i) <= x(i mod 4) when COEF(i) /= 0 else '0';
  end generate;
  process (t)
    variable p : bit;
    variable v : integer;
  begin
    p := '0';
    for i in bits_t'range loop p := p xor t(i); end loop;
    y <= p;
    v := bits_t'length;
    for k in 0 to 2 loop
      if (v / 2 ** k) mod 2 = 1 then n(k) <= '1'; else n(k) <= '0'; end if;
    end loop;
  end process;
  up <= '1' when turned_t'left < turned_t'right else '0';
end a;
use work.hs_coefs.all;
entity hs_fir is port (x : in bit_vector(3 downto 0); y : out bit_vector(1 downto 0);
  n1, n2 : out bit_vector(2 downto 0); up : out bit_vector(1 downto 0)); end hs_fir;
architecture a of hs_fir is
begin
  u1 : entity work.hs_taps port map (x, y(0), n1, up(0));
  u2 : entity work.hs_taps generic map (COEF => (2 => 1, 3 => 1, 4 => 0, 5 => 1)) port map (x, y(1), n2, up(1));
end a;
)";
    network_t *n = network_of_design(text, "hs_fir");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("x", 4), join(join(join(bus("y", 2), bus("n1", 3)), bus("n2", 3)), bus("up", 2)),
                       [](values_t &in) {
                           int x = bus_value(in, "x", 4);
                           auto bit = [&](int k) { return x >> k & 1; };
                           values_t out;
                           set_bus(out, "y", 2, (bit(0) ^ bit(2)) | (bit(2) ^ bit(3) ^ bit(1)) << 1);
                           set_bus(out, "n1", 3, 3);
                           set_bus(out, "n2", 3, 4);
                           set_bus(out, "up", 2, 0);
                           return out;
                       });
}

// Objects and types declared on the range of a port that a generic sizes
// take the range the instance's generics give it.
TEST_F(HierarchyStyles, DeclarationsOnTheRangeOfAPortSizedByGenerics)
{
    const char *text = R"(
entity hs_sized is generic (W : positive := 3; LO : natural := 0);
  port (a : in bit_vector(W + LO - 1 downto LO); zero, left, up : out bit; n : out bit_vector(2 downto 0)); end hs_sized;
architecture a of hs_sized is
  constant NONE : bit_vector(a'range) := (others => '0');
  type turned_t is array (a'reverse_range) of bit;
  signal t : turned_t;
begin
  g : for i in a'range generate t(i) <= a(i); end generate;
  zero <= '1' when a = NONE else '0';
  left <= t(t'left);
  up <= '1' when t'left < t'right else '0';
  process (t)
    variable v : integer;
  begin
    v := t'length;
    for k in 0 to 2 loop
      if (v / 2 ** k) mod 2 = 1 then n(k) <= '1'; else n(k) <= '0'; end if;
    end loop;
  end process;
end a;
entity hs_sizes is port (x : in bit_vector(6 downto 0); zero, left, up : out bit_vector(1 downto 0);
  n1, n2 : out bit_vector(2 downto 0)); end hs_sizes;
architecture a of hs_sizes is
begin
  u1 : entity work.hs_sized port map (x(2 downto 0), zero(0), left(0), up(0), n1);
  u2 : entity work.hs_sized generic map (W => 4, LO => 3) port map (x(6 downto 3), zero(1), left(1), up(1), n2);
end a;
)";
    network_t *n = network_of_design(text, "hs_sizes");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = join(join(join(join(bus("zero", 2), bus("left", 2)), bus("up", 2)), bus("n1", 3)), bus("n2", 3));
    expect_truth_table(n, bus("x", 7), outputs, [](values_t &in) {
        int x = bus_value(in, "x", 7);
        values_t out;
        set_bus(out, "zero", 2, ((x & 7) == 0) | ((x >> 3) == 0) << 1);
        set_bus(out, "left", 2, (x & 1) | (x >> 3 & 1) << 1);
        set_bus(out, "up", 2, 3);
        set_bus(out, "n1", 3, 3);
        set_bus(out, "n2", 3, 4);
        return out;
    });
}

// Declarations and generates on the range of a part of an object (an
// element of an array of vectors, a record element) and types on the
// reverse range of a port: each takes the part's or the port's bounds, the
// reverse range the other direction.
TEST_F(HierarchyStyles, RangesOfPartsOfObjects)
{
    const char *text = R"(
entity hs_parts is port (a : in bit_vector(5 downto 0); z : out bit_vector(4 downto 2); f : out bit_vector(3 downto 0);
  w : out bit_vector(2 downto 0)); end hs_parts;
architecture a of hs_parts is
  type mem_t is array (0 to 1) of bit_vector(4 downto 2);
  signal mem : mem_t;
  type rec_t is record d : bit_vector(1 to 3); v : bit; end record;
  signal r : rec_t;
  signal t : bit_vector(mem(0)'range);
  constant k : bit_vector(r.d'range) := "110";
  type turned_t is array (a'reverse_range) of bit;
  signal u : turned_t;
begin
  mem(0) <= a(2 downto 0); mem(1) <= a(5 downto 3);
  r.d <= a(3 downto 1); r.v <= a(0);
  t <= mem(0) xor mem(1);
  g : for i in mem(1)'range generate z(i) <= t(i) and mem(1)(i); end generate;
  h : for i in r.d'reverse_range generate f(i) <= r.d(i) xor k(i); end generate;
  gu : for i in a'range generate u(i) <= a(i); end generate;
  f(0) <= t(t'left) xor u(u'left);
  w <= u(0) & u(1) & u(2);
end a;
)";
    network_t *n = network_of_design(text, "hs_parts");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 6), join(join({"z<2>", "z<3>", "z<4>"}, bus("f", 4)), bus("w", 3)), [](values_t &in) {
        int a = bus_value(in, "a", 6);
        auto bit = [&](int k) { return a >> k & 1; };
        int lo = a & 7, hi = a >> 3, t = lo ^ hi;
        values_t out;
        // z(i) for i in 4 downto 2: bit i - 2 of t and hi.
        for (int i = 2; i <= 4; i++)
            out["z<" + std::to_string(i) + ">"] = (t & hi) >> (i - 2) & 1;
        // r.d(1 to 3) is a(3 downto 1); k(1 to 3) is "110".
        int d1 = bit(3) ^ 1, d2 = bit(2) ^ 1, d3 = bit(1);
        // u runs 0 to 5: its left element is u(0) = a(0); t'left is t(4).
        int f0 = (t >> 2 & 1) ^ bit(0);
        set_bus(out, "f", 4, f0 | d1 << 1 | d2 << 2 | d3 << 3);
        set_bus(out, "w", 3, bit(0) << 2 | bit(1) << 1 | bit(2));
        return out;
    });
}

// Attributes of an element of a constant or generic table (TAB(0)'length)
// in declarations: the element's type gives them, the table's value has no
// part in them (an internal error stopped the compile).
TEST_F(HierarchyStyles, AttributesOfElementsOfTables)
{
    const char *text = R"(
package hs_tabs is
  type tab_t is array (natural range <>) of bit_vector(5 downto 2);
  constant TAB : tab_t := ("0001", "0110", "1011");
end hs_tabs;
use work.hs_tabs.all;
entity hs_elem is generic (G : tab_t := ("1000", "0100"));
  port (n : out bit_vector(3 downto 0); h : out bit_vector(3 downto 0); gl : out bit_vector(3 downto 0)); end hs_elem;
architecture a of hs_elem is
  constant L : natural := TAB(0)'length;
  constant HI : natural := TAB(1)'high;
  constant GLEN : natural := G(1)'low + G'length;
  function bits(v : natural) return bit_vector is
    variable r : bit_vector(3 downto 0);
  begin
    for k in 0 to 3 loop
      if (v / 2 ** k) mod 2 = 1 then r(k) := '1'; else r(k) := '0'; end if;
    end loop;
    return r;
  end;
begin
  n <= bits(L);
  h <= bits(HI);
  gl <= bits(GLEN);
end a;
)";
    network_t *n = network_of_design(text, "hs_elem");
    ASSERT_NE(n, nullptr) << why;
    values_t out;
    set_bus(out, "n", 4, 4);
    set_bus(out, "h", 4, 5);
    set_bus(out, "gl", 4, 2 + 2);
    std::vector<std::string> outputs = join(join(bus("n", 4), bus("h", 4)), bus("gl", 4));
    expect_truth_table(n, {}, outputs, [&](values_t &) { return out; });
}

// Port map actuals that are slices or elements whose bounds call a
// function (an offset summed in a loop over a table, a product): the
// names are static, and the ports connect to the bits they name, out
// ports as well as in ports.
TEST_F(HierarchyStyles, ActualsIndexedByFunctionCalls)
{
    const char *text = R"(
entity hs_swap is port (a : in bit_vector(1 downto 0); y : out bit_vector(1 downto 0); b : out bit); end hs_swap;
architecture a of hs_swap is begin y <= a(0) & a(1); b <= a(1) xor a(0); end a;
entity hs_fidx is port (a : in bit_vector(5 downto 0); y : out bit_vector(5 downto 0); p : out bit_vector(2 downto 0)); end hs_fidx;
architecture a of hs_fidx is
  type widths_t is array (0 to 2) of natural;
  constant W : widths_t := (2, 2, 2);
  function base(i : natural) return natural is
    variable s : natural := 0;
  begin
    for j in 0 to i - 1 loop s := s + W(j); end loop;
    return s;
  end;
  function twice(i : natural) return natural is begin return 2 * i; end;
begin
  g : for i in 0 to 1 generate
    u : entity work.hs_swap port map (a(base(i) + 1 downto base(i)), y(base(i) + W(i) - 1 downto base(i)), p(twice(i)));
  end generate;
  u2 : entity work.hs_swap port map (a => a(twice(2) + 1 downto twice(2)), y => y(5 downto base(2)), b => p(twice(1) - 1));
end a;
)";
    network_t *n = network_of_design(text, "hs_fidx");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 6), join(bus("y", 6), bus("p", 3)), [&](values_t &in) {
        int a = bus_value(in, "a", 6);
        int y = 0, p = 0;
        for (int i = 0; i < 3; i++) {
            int v = (a >> (2 * i)) & 3;
            y |= ((v & 1) << 1 | v >> 1) << (2 * i);
            p |= ((v & 1) ^ (v >> 1)) << (i == 0 ? 0 : i == 1 ? 2 : 1);
        }
        values_t out;
        set_bus(out, "y", 6, y);
        set_bus(out, "p", 3, p);
        return out;
    });
}

// Functions over a table passed as an argument give static bounds: of a
// signal, of the slices a generate connects, of a for-generate range and
// an if-generate condition; the function reads the table's elements by
// their index.
TEST_F(HierarchyStyles, BoundsFromFunctionsOverTables)
{
    const char *text = R"(
package hs_ftab is
  type nat_arr is array (natural range <>) of natural;
  constant WS : nat_arr(0 to 2) := (3, 1, 2);
  function offs(t : nat_arr; i : natural) return natural;
  function el(t : nat_arr; i : natural) return natural;
end hs_ftab;
package body hs_ftab is
  function offs(t : nat_arr; i : natural) return natural is
    variable s : natural := 0;
  begin
    for j in t'low to i - 1 loop s := s + t(j); end loop;
    return s;
  end;
  function el(t : nat_arr; i : natural) return natural is begin return t(i); end;
end hs_ftab;
use work.hs_ftab.all;
entity hs_rev is generic (W : positive); port (a : in bit_vector(W - 1 downto 0); y : out bit_vector(W - 1 downto 0)); end hs_rev;
architecture a of hs_rev is begin
  g : for k in 0 to W - 1 generate y(k) <= a(W - 1 - k); end generate;
end a;
use work.hs_ftab.all;
entity hs_ftabs is port (a : in bit_vector(5 downto 0); y : out bit_vector(5 downto 0); n : out bit_vector(2 downto 0); m : out bit_vector(1 downto 0)); end hs_ftabs;
architecture a of hs_ftabs is
  signal s : bit_vector(el(WS, 2) - 1 downto 0);
  function len(v : bit_vector) return bit_vector is
    variable r : bit_vector(2 downto 0) := "000";
  begin
    for k in 0 to 2 loop if (v'length / 2 ** k) mod 2 = 1 then r(k) := '1'; end if; end loop;
    return r;
  end;
begin
  g : for i in 0 to 2 generate
    u : entity work.hs_rev generic map (W => WS(i))
      port map (a => a(offs(WS, i) + WS(i) - 1 downto offs(WS, i)), y => y(offs(WS, i + 1) - 1 downto offs(WS, i)));
  end generate;
  s <= (others => '0');
  n <= len(s);
  gm : for k in offs(WS, 1) - 3 to el(WS, 1) generate m(k) <= a(offs(WS, 2) + k); end generate;
end a;
)";
    network_t *n = network_of_design(text, "hs_ftabs");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 6), join(join(bus("y", 6), bus("n", 3)), bus("m", 2)), [&](values_t &in) {
        int a = bus_value(in, "a", 6);
        const int widths[3] = {3, 1, 2};
        int y = 0, base = 0;
        for (int i = 0; i < 3; i++) {
            for (int k = 0; k < widths[i]; k++)
                y |= ((a >> (base + widths[i] - 1 - k)) & 1) << (base + k);
            base += widths[i];
        }
        values_t out;
        set_bus(out, "y", 6, y);
        set_bus(out, "n", 3, 2);
        set_bus(out, "m", 2, (a >> 4) & 3);
        return out;
    });
}

// An aggregate written as the argument of a function in a bound takes the
// formal's type, as in the value of a constant: the bound of a signal's
// index constraint, of a constrained array type and of a scalar subtype,
// with positional and named aggregates, by a function of a package and one
// of the architecture.
TEST_F(HierarchyStyles, AggregateArgumentsInBounds)
{
    const char *text = R"(
package hs_agg is
  type nat_arr is array (natural range <>) of natural;
  function el(t : nat_arr; i : natural) return natural;
end hs_agg;
package body hs_agg is
  function el(t : nat_arr; i : natural) return natural is begin return t(i); end;
end hs_agg;
use work.hs_agg.all;
entity hs_aggs is port (a : in bit_vector(5 downto 0); y : out bit_vector(3 downto 0); w : out bit_vector(2 downto 0);
  q : out bit_vector(2 downto 0)); end hs_aggs;
architecture a of hs_aggs is
  function first(t : nat_arr) return natural is begin return t(t'low); end;
  signal s : bit_vector(el((3, 1, 4, 2), 2) - 1 downto 0);
  type arr_t is array (0 to el((1 => 2, 0 => 5), 1)) of bit;
  signal u : arr_t;
  subtype sc_t is natural range 0 to first((6, 0, 0));
  signal c : sc_t;
begin
  s <= a(5 downto 2);
  y <= s(0) & s(1) & s(2) & s(3);
  gu : for i in arr_t'range generate u(i) <= a(i) xor a(i + 3); end generate;
  w <= u(0) & u(1) & u(2);
  c <= sc_t'high when a(0) = '1' else 1;
  gq : for k in 0 to 2 generate q(k) <= '1' when (c / 2 ** k) mod 2 = 1 else '0'; end generate;
end a;
)";
    network_t *n = network_of_design(text, "hs_aggs");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 6), join(join(bus("y", 4), bus("w", 3)), bus("q", 3)), [](values_t &in) {
        int a = bus_value(in, "a", 6);
        auto bit = [&](int k) { return a >> k & 1; };
        values_t out;
        // y is s reversed: y(3) = s(0) = a(2) ... y(0) = s(3) = a(5).
        set_bus(out, "y", 4, bit(5) | bit(4) << 1 | bit(3) << 2 | bit(2) << 3);
        // u runs 0 to 2; w(2) = u(0).
        int u0 = bit(0) ^ bit(3), u1 = bit(1) ^ bit(4), u2 = bit(2) ^ bit(5);
        set_bus(out, "w", 3, u2 | u1 << 1 | u0 << 2);
        set_bus(out, "q", 3, bit(0) ? 6 : 1);
        return out;
    });
}

// An entity written for any width, instantiated with a width of one:
// the slices a(W - 2 downto 0) and b(1 to W - 1) are null and select
// nothing, as a target too, so a rotation by one gives the bit itself.
TEST_F(HierarchyStyles, NullSlicesOfAWidthOfOne)
{
    const char *text = R"(
entity hs_rot is generic (W : positive);
  port (a : in bit_vector(W - 1 downto 0); b : in bit_vector(0 to W - 1); y, z, t : out bit_vector(W - 1 downto 0)); end hs_rot;
architecture a of hs_rot is begin
  y <= a(W - 2 downto 0) & a(W - 1);
  z <= b(1 to W - 1) & b(0);
  process (a) begin
    t(W - 1 downto 1) <= a(W - 2 downto 0);
    t(0) <= a(W - 1);
  end process;
end a;
entity hs_rots is port (a, b : in bit_vector(3 downto 0); y, z, t : out bit_vector(3 downto 0)); end hs_rots;
architecture a of hs_rots is begin
  u1 : entity work.hs_rot generic map (W => 1) port map (a(0 downto 0), b(0 downto 0), y(0 downto 0), z(0 downto 0), t(0 downto 0));
  u3 : entity work.hs_rot generic map (W => 3) port map (a(3 downto 1), b(3 downto 1), y(3 downto 1), z(3 downto 1), t(3 downto 1));
end a;
)";
    network_t *n = network_of_design(text, "hs_rots");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(join(bus("y", 4), bus("z", 4)), bus("t", 4)),
                       [&](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
                           int a3 = a >> 1, b3 = b >> 1;
                           int rot = ((a3 << 1) & 6) | (a3 >> 2);
                           // b(3 downto 1) is b3 = (b(1 to 3) left first): rotating left by one.
                           int zrot = ((b3 << 1) & 6) | (b3 >> 2);
                           values_t out;
                           set_bus(out, "y", 4, (rot << 1) | (a & 1));
                           set_bus(out, "z", 4, (zrot << 1) | (b & 1));
                           set_bus(out, "t", 4, (rot << 1) | (a & 1));
                           return out;
                       });
}

// Declarations on the range or bounds of a part of an object whose type a
// generic sizes (a record element, an element of an array of vectors or
// of records) take the part's bounds in each instance, its reverse range
// the other direction.
TEST_F(HierarchyStyles, RangesOfPartsSizedByGenerics)
{
    const char *text = R"(
entity hs_gparts is generic (W : positive); port (a : in bit_vector(W - 1 downto 0); y, z, q, o : out bit_vector(W - 1 downto 0);
  f : out bit_vector(3 downto 0)); end hs_gparts;
architecture a of hs_gparts is
  type rec_t is record d : bit_vector(W - 1 downto 0); e : bit; end record;
  type mem_t is array (0 to 1) of bit_vector(1 to W);
  signal r : rec_t;
  signal m : mem_t;
  signal t : bit_vector(r.d'range);
  signal u : bit_vector(r.d'reverse_range);
  signal k : bit_vector(m(1)'range);
  type turned_t is array (r.d'range) of bit;
  signal p : turned_t;
  type rmem_t is array (0 to 1) of rec_t;
  signal rm : rmem_t;
  signal lv : bit_vector(r.d'length - 1 downto 0);
  signal hl : bit_vector(r.d'high downto r.d'low);
  signal h : bit_vector(rm(1).d'range);
begin
  r.d <= a; r.e <= '0';
  m(0) <= a; m(1) <= not a;
  t <= r.d; u <= a; k <= m(1);
  g : for i in turned_t'range generate p(i) <= a(i) xor a(0); end generate;
  y <= t; z <= k; q <= bit_vector(p);
  f(0) <= '1' when u'left = 0 and u'right = W - 1 else '0';
  f(1) <= '1' when t'left = W - 1 and t'length = W and turned_t'high = W - 1 else '0';
  f(2) <= '1' when k'left = 1 and k'right = W else '0';
  lv <= a; hl <= lv; rm(0) <= r; rm(1) <= (d => hl, e => '1'); h <= rm(1).d; o <= h;
  f(3) <= '1' when lv'length = W and hl'left = W - 1 and hl'right = 0 and h'left = W - 1 and h'right = 0 else '0';
end a;
entity hs_gpart2 is port (a : in bit_vector(4 downto 0); y, z, q, o : out bit_vector(4 downto 0); f : out bit_vector(7 downto 0)); end hs_gpart2;
architecture a of hs_gpart2 is begin
  u3 : entity work.hs_gparts generic map (W => 3)
    port map (a => a(2 downto 0), y => y(2 downto 0), z => z(2 downto 0), q => q(2 downto 0), o => o(2 downto 0), f => f(3 downto 0));
  u2 : entity work.hs_gparts generic map (W => 2)
    port map (a => a(4 downto 3), y => y(4 downto 3), z => z(4 downto 3), q => q(4 downto 3), o => o(4 downto 3), f => f(7 downto 4));
end a;
)";
    network_t *n = network_of_design(text, "hs_gpart2");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 5), join(join(join(join(bus("y", 5), bus("z", 5)), bus("q", 5)), bus("o", 5)), bus("f", 8)),
                       [](values_t &in) {
        int a = bus_value(in, "a", 5);
        int lo = a & 7, hi = a >> 3;
        // Each p(i) is a(i) xor a(0) of its own instance's a.
        int q_lo = (lo & 1) ? lo ^ 7 : lo, q_hi = (hi & 1) ? hi ^ 3 : hi;
        values_t out;
        set_bus(out, "y", 5, a);
        set_bus(out, "z", 5, a ^ 31);
        set_bus(out, "q", 5, q_lo | q_hi << 3);
        set_bus(out, "o", 5, a);
        set_bus(out, "f", 8, 255);
        return out;
    });
}

// A configuration binds the instance of a for-generate per iteration: the
// configurations of the generate with an index choice (a value or a range)
// hold for the iterations the choice names; the others keep the default
// binding (the entity's architecture analysed last).
struct generate_configuration_t {
    const char *name;
    const char *items;       // block configurations of the generate g (0 to 4)
    const char *bound[5];    // the architecture iteration i takes
};

const generate_configuration_t generate_configurations[] = {
    {"several_choices",
     "for g(1) for u : hs_op use entity work.hs_op(inv); end for; end for;\n"
     "for g(2 to 3) for u : hs_op use entity work.hs_op(swap); end for; end for;\n"
     "for g(4) for u : hs_op use entity work.hs_op(pass); end for; end for;",
     {"zero", "inv", "swap", "swap", "pass"}},
    {"one_choice", "for g(1) for u : hs_op use entity work.hs_op(inv); end for; end for;",
     {"zero", "inv", "zero", "zero", "zero"}},
    {"descending_range",
     "for g(3 downto 2) for u : hs_op use entity work.hs_op(inv); end for; end for;\n"
     "for g(0 to 1) for u : hs_op use entity work.hs_op(pass); end for; end for;",
     {"pass", "pass", "inv", "inv", "zero"}},
};

void PrintTo(const generate_configuration_t &c, std::ostream *os) { *os << c.name; }

class GenerateConfigurations : public HierarchyStyles, public ::testing::WithParamInterface<generate_configuration_t> {};

TEST_P(GenerateConfigurations, BindEachIterationAsItsChoicesSay)
{
    const generate_configuration_t &c = GetParam();
    std::string text = R"(
entity hs_op is port (a : in bit_vector(1 downto 0); y : out bit_vector(1 downto 0)); end hs_op;
architecture pass of hs_op is begin y <= a; end pass;
architecture inv of hs_op is begin y <= not a; end inv;
architecture swap of hs_op is begin y <= a(0) & a(1); end swap;
architecture zero of hs_op is begin y <= "00"; end zero;
entity hs_gen is port (a : in bit_vector(1 downto 0); y : out bit_vector(9 downto 0)); end hs_gen;
architecture a of hs_gen is
  component hs_op port (a : in bit_vector(1 downto 0); y : out bit_vector(1 downto 0)); end component;
begin
  g : for i in 0 to 4 generate
    u : hs_op port map (a, y(2 * i + 1 downto 2 * i));
  end generate;
end a;
configuration hs_gen_cfg of hs_gen is
  for a
)" + std::string(c.items) + R"(
  end for;
end hs_gen_cfg;
)";
    network_t *n = network_of_design(text, "hs_gen_cfg");
    ASSERT_NE(n, nullptr) << why << "\n" << text;
    expect_truth_table(n, bus("a", 2), bus("y", 10), [&](values_t &in) {
        int a = bus_value(in, "a", 2);
        int y = 0;
        for (int i = 0; i < 5; i++) {
            std::string kind = c.bound[i];
            int v = kind == "pass" ? a : kind == "inv" ? (~a & 3) : kind == "swap" ? ((a & 1) << 1 | a >> 1) : 0;
            y |= v << (2 * i);
        }
        values_t out;
        set_bus(out, "y", 10, y);
        return out;
    });
}

std::string generate_configuration_name(const ::testing::TestParamInfo<generate_configuration_t> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Configurations, GenerateConfigurations, ::testing::ValuesIn(generate_configurations),
                         generate_configuration_name);

} // namespace
