-- Qualified strings and aggregates of an unconstrained array type passed to
-- subprograms and operators of numeric_std: each is as long as its operand.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity qualified_actuals is
  port (r : in unsigned(3 downto 0);
        s : in signed(3 downto 0);
        n1, n2, n3 : out integer range -16 to 15;
        b1, b2 : out std_logic;
        y : out unsigned(3 downto 0));
end qualified_actuals;

architecture rtl of qualified_actuals is
begin
  n1 <= to_integer(unsigned'("0011"));
  n2 <= to_integer(signed'("1101"));
  n3 <= to_integer(unsigned'(3 downto 1 => '1', 0 => '0'));
  b1 <= '1' when r = unsigned'("0011") else '0';
  b2 <= '1' when s < signed'("1110") else '0';
  y <= r + unsigned'("0101");
end rtl;
