// Constants and generics given an element of a table or a record constant
// (constant START : mode_t := MODES(0), generic map(INV => CFG.en)), or a
// std_logic computed from such elements: the element, held in the composite
// as its code, names the same literal as the element does, for enumeration
// types with an encoding and for std_logic. The flattened network is checked
// by truth table.
#include "design_fixture.h"

using namespace road_test;

namespace {

// Splices an encoding string into one fixed VHDL text, compiles it to a network and compares that
// network with a C++ model over the inputs a and b. The model counts literals by position, so one
// set of expected values serves every encoding. In the first case SLOW sits at position 1 but has
// code 11, the number 3, so reading the code held in MODES(0) as a position would name TURBO. In
// rising_codes code and position coincide, and such a mix-up would not show.
const encoding_case_t element_cases[] = {
    {"codes_out_of_order", "10 11 01 00"},
    {"wider_codes", "001 010 100 111"},
    {"one_hot", "one hot"},
    {"rising_codes", "00 01 10 11"},
};

std::string element_design(const char *encoding)
{
    // The quote that opens the VHDL attribute value is the last character of the first raw literal
    // and the closing one is the first character of the second, so encoding must come without
    // quotes. A closing round bracket directly followed by a quote inside the VHDL would end the
    // raw literal early.
    return std::string(R"(
library ieee; use ieee.std_logic_1164.all;
package ec_pkg is
  type mode_t is (OFF, SLOW, FAST, TURBO);
  attribute enum_encoding : string;
  attribute enum_encoding of mode_t : type is ")") +
           encoding + R"(";
  type modes_t is array(0 to 1) of mode_t;
  type cfg_t is record m : mode_t; en : std_logic; end record;
  constant MODES : modes_t := (SLOW, TURBO);
  constant CFG : cfg_t := (m => FAST, en => '1');
  constant BITS : std_logic_vector(3 downto 0) := "1001";
  function pick(v : std_logic_vector; i : integer) return std_logic;
end;
package body ec_pkg is
  function pick(v : std_logic_vector; i : integer) return std_logic is begin return v(i); end;
end;
library ieee; use ieee.std_logic_1164.all; use work.ec_pkg.all;
entity ec_sub is
  generic(START : mode_t := OFF; INV : std_logic := '0');
  port(a : in std_logic_vector(1 downto 0); b : in std_logic; hit : out boolean; y : out std_logic);
end;
architecture rtl of ec_sub is
  signal s : mode_t;
begin
  s <= OFF when a = "00" else SLOW when a = "01" else FAST when a = "10" else TURBO;
  hit <= s = START;
  y <= b xor INV;
end;
library ieee; use ieee.std_logic_1164.all; use work.ec_pkg.all;
entity ec_top is
  port(a : in std_logic_vector(1 downto 0); b : in std_logic;
       c_first, c_second, c_field, g_first, g_field : out boolean;
       e_field, e_bit3, e_bit2, i_field, i_bit3, k_call, k_and, k_xor : out std_logic);
end;
architecture rtl of ec_top is
  constant FIRST : mode_t := MODES(0);
  constant SECOND : mode_t := MODES(1);
  constant FIELD : mode_t := CFG.m;
  constant EN : std_logic := CFG.en;
  constant B3 : std_logic := BITS(3);
  constant B2 : std_logic := BITS(2);
  constant C_CALL : std_logic := pick(BITS, 0);
  constant C_AND : std_logic := CFG.en and not BITS(1);
  constant C_XOR : std_logic := BITS(3) xor CFG.en;
  signal s : mode_t;
begin
  s <= OFF when a = "00" else SLOW when a = "01" else FAST when a = "10" else TURBO;
  c_first <= s = FIRST;
  c_second <= s = SECOND;
  c_field <= s = FIELD;
  e_field <= EN; e_bit3 <= B3; e_bit2 <= B2;
  k_call <= b and C_CALL; k_and <= b and C_AND; k_xor <= b or C_XOR;
  u0 : entity work.ec_sub generic map(START => MODES(0), INV => CFG.en) port map(a, b, g_first, i_field);
  u1 : entity work.ec_sub generic map(START => CFG.m, INV => BITS(3)) port map(a, b, g_field, i_bit3);
end;
)";
}

class ElementConstants : public Road, public ::testing::WithParamInterface<encoding_case_t> {
protected:
    network_t *network_of_design(const std::string &text)
    {
        // dir stays in scope until network_of_path has returned, so it outlives the compile that
        // reads the file.
        temp_dir_t dir;
        std::string path = dir.file("element_constants.vhd");
        write_file(path, text);
        return network_of_path(path, "ec_top");
    }
};

TEST_P(ElementConstants, NameTheLiteralsOfTheirElements)
{
    network_t *n = network_of_design(element_design(GetParam().encoding));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 2), {"b"}),
                       {"c_first", "c_second", "c_field", "g_first", "g_field", "e_field", "e_bit3", "e_bit2",
                        "i_field", "i_bit3", "k_call", "k_and", "k_xor"},
                       [](values_t &in) {
                           // The design decodes a in the order of the literals, from 00 for OFF to
                           // 11 for TURBO, so its value is the position of s whatever the codes
                           // are.
                           int s = bus_value(in, "a", 2), b = in["b"];
                           values_t out;
                           out["c_first"] = s == 1;
                           // MODES(1) is TURBO, position 3; CFG.m, used for c_field and g_field,
                           // is FAST, position 2.
                           out["c_second"] = s == 3;
                           out["c_field"] = s == 2;
                           out["g_first"] = s == 1;
                           out["g_field"] = s == 2;
                           out["e_field"] = 1;
                           out["e_bit3"] = 1;
                           // BITS is "1001" with index 3 on the left, so BITS(3) is 1 and BITS(2)
                           // is 0.
                           out["e_bit2"] = 0;
                           // Both INV generics, CFG.en and BITS(3), are 1, so b xor INV inverts b.
                           out["i_field"] = !b;
                           out["i_bit3"] = !b;
                           out["k_call"] = b;
                           out["k_and"] = b;
                           // C_XOR is 1 xor 1, which is 0, so the or leaves b; C_CALL and C_AND
                           // are both 1, so their ands leave b too.
                           out["k_xor"] = b;
                           return out;
                       });
}

INSTANTIATE_TEST_SUITE_P(Encodings, ElementConstants, ::testing::ValuesIn(element_cases), encoding_case_name);

} // namespace
