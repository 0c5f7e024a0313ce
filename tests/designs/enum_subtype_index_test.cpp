// Arrays indexed by a subtype of an enumeration (a range of literals of a
// larger type, or a range of characters) hold one element per literal of
// the subtype, the first at the subtype's low literal. Positional and named
// aggregates, a table built element by element in a function, a signal's
// initial value, reads by a variable index and the lengths all agree on
// that layout, also when the enumeration carries an encoding (the codes
// of the base's literals outside the subtype hold no element of an
// aggregate). The flattened network is checked by truth table.
#include "design_fixture.h"

using namespace road_test;

namespace {

const char *subtype_index_design = R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity t is
  port (s : in std_logic_vector(1 downto 0); c : in std_logic_vector(2 downto 0);
        y, z, w : out std_logic_vector(3 downto 0);
        v, u, len : out std_logic_vector(7 downto 0));
end t;
architecture a of t is
  type st_t is (idle, s1, s2, s3, done);
  subtype act_t is st_t range s1 to s3;
  type tab_t is array (act_t) of std_logic_vector(3 downto 0);
  constant T : tab_t := (x"3", x"5", x"9");
  constant N : tab_t := (s2 => x"A", others => x"1");
  constant P : tab_t := (s3 => x"C", s1 => x"6", s2 => x"7");
  signal sg : tab_t := (x"2", x"4", x"8");
  type lut_t is array (character range 'a' to 'h') of std_logic_vector(7 downto 0);
  function mklut return lut_t is
    variable r : lut_t;
  begin
    for ch in lut_t'range loop
      r(ch) := std_logic_vector(to_unsigned(character'pos(ch) - character'pos('a') + 16 * (character'pos(ch) mod 4), 8));
    end loop;
    return r;
  end function;
  constant L : lut_t := mklut;
  constant M : lut_t := ('b' => x"22", others => x"05");
begin
  process(s, c)
    variable k : act_t;
    variable ch : character;
  begin
    case s is
      when "00" => k := s1;
      when "01" => k := s2;
      when others => k := s3;
    end case;
    y <= T(k);
    z <= N(k);
    w <= P(k) xor sg(k);
    ch := character'val(character'pos('a') + to_integer(unsigned(c)));
    v <= L(ch);
    u <= M(ch);
  end process;
  len <= std_logic_vector(to_unsigned(T'length * 16 + L'length, 8));
end a;
)";

class EnumSubtypeIndex : public Road {};

TEST_F(EnumSubtypeIndex, ElementsStartAtTheSubtypesLowLiteral)
{
    network_t *n = network_of_text(subtype_index_design, "t");
    ASSERT_NE(n, nullptr) << why;
    const int t_tab[] = {0x3, 0x5, 0x9}, n_tab[] = {0x1, 0xA, 0x1}, p_tab[] = {0x6, 0x7, 0xC};
    const int sg_tab[] = {0x2, 0x4, 0x8};
    expect_truth_table(n, join(bus("s", 2), bus("c", 3)),
                       join(join(join(join(join(bus("y", 4), bus("z", 4)), bus("w", 4)), bus("v", 8)), bus("u", 8)),
                            bus("len", 8)),
                       [&](values_t &in) {
                           int s = bus_value(in, "s", 2), c = bus_value(in, "c", 3);
                           int k = s < 2 ? s : 2;
                           values_t out;
                           set_bus(out, "y", 4, t_tab[k]);
                           set_bus(out, "z", 4, n_tab[k]);
                           set_bus(out, "w", 4, p_tab[k] ^ sg_tab[k]);
                           // 'a' is character 97.
                           set_bus(out, "v", 8, c + 16 * ((97 + c) % 4));
                           set_bus(out, "u", 8, c == 1 ? 0x22 : 0x05);
                           set_bus(out, "len", 8, 3 * 16 + 8);
                           return out;
                       });
}

struct encoded_case_t {
    const char *name;
    const char *literals;
    const char *encoding;
};

const encoded_case_t encoded_cases[] = {
    {"codes_out_of_order", "s0, s1, s2, s3", "11 00 10 01"},
    {"one_hot", "s0, s1, s2, s3", "one hot"},
    {"unused_codes", "s0, s1, s2, s3, s4", "000 011 001 010 111"},
    {"one_hot_five", "s0, s1, s2, s3, s4", "one hot"},
};

std::string encoded_design(const encoded_case_t &c)
{
    return std::string(R"(
library ieee; use ieee.std_logic_1164.all;
entity t is
  port (s : in std_logic_vector(1 downto 0); y, z, w : out std_logic_vector(3 downto 0));
end t;
architecture a of t is
  type st_t is ()") +
           c.literals + R"();
  attribute enum_encoding : string;
  attribute enum_encoding of st_t : type is ")" +
           c.encoding + R"(";
  subtype act_t is st_t range s1 to s3;
  type tab_t is array (act_t) of std_logic_vector(3 downto 0);
  constant T : tab_t := (x"3", x"5", x"9");
  constant N : tab_t := (s2 => x"A", others => x"1");
  constant P : tab_t := (s3 => x"C", s1 => x"6", s2 => x"7");
begin
  process(s)
    variable k : act_t;
  begin
    case s is
      when "00" => k := s1;
      when "01" => k := s2;
      when others => k := s3;
    end case;
    y <= T(k);
    z <= N(k);
    w <= P(k);
  end process;
end a;
)";
}

TEST_F(EnumSubtypeIndex, EncodedSubtypesHoldTheirLiteralsElements)
{
    const int t_tab[] = {0x3, 0x5, 0x9}, n_tab[] = {0x1, 0xA, 0x1}, p_tab[] = {0x6, 0x7, 0xC};
    for (const encoded_case_t &c : encoded_cases) {
        SCOPED_TRACE(c.name);
        network_t *n = network_of_text(encoded_design(c), "t");
        ASSERT_NE(n, nullptr) << why;
        expect_truth_table(n, bus("s", 2), join(join(bus("y", 4), bus("z", 4)), bus("w", 4)), [&](values_t &in) {
            int s = bus_value(in, "s", 2);
            int k = s < 2 ? s : 2;
            values_t out;
            set_bus(out, "y", 4, t_tab[k]);
            set_bus(out, "z", 4, n_tab[k]);
            set_bus(out, "w", 4, p_tab[k]);
            return out;
        });
    }
}

// A constant of an array type indexed by an enumeration with an open
// range takes its bounds from its aggregate; the literals index it.
const char *open_range_design = R"(
library ieee; use ieee.std_logic_1164.all;
entity t is
  port (s : in std_logic_vector(1 downto 0); y, z : out std_logic_vector(3 downto 0));
end t;
architecture a of t is
  type st_t is (idle, s1, s2, s3, done);
  type v_t is array (st_t range <>) of std_logic_vector(3 downto 0);
  constant C : v_t := (x"3", x"5", x"9");
  constant D : v_t := (s3 => x"A", s2 => x"6");
begin
  process(s)
    variable k : st_t;
  begin
    case s is
      when "00" => k := idle;
      when "01" => k := s1;
      when others => k := s2;
    end case;
    y <= C(k);
    if k = s2 then z <= D(s3); else z <= D(s2) xor C(s2); end if;
  end process;
end a;
)";

TEST_F(EnumSubtypeIndex, OpenRangeConstantsAreIndexedByLiterals)
{
    network_t *n = network_of_text(open_range_design, "t");
    ASSERT_NE(n, nullptr) << why;
    const int c_tab[] = {0x3, 0x5, 0x9};
    expect_truth_table(n, bus("s", 2), join(bus("y", 4), bus("z", 4)), [&](values_t &in) {
        int s = bus_value(in, "s", 2);
        int k = s < 2 ? s : 2;
        values_t out;
        set_bus(out, "y", 4, c_tab[k]);
        // C runs from idle: C(s2) is its third element.
        set_bus(out, "z", 4, k == 2 ? 0xA : 0x6 ^ 0x9);
        return out;
    });
}

} // namespace
