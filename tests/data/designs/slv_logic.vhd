-- The logical operators of std_logic_vector on vectors of two ranges:
-- the library's bodies index their operands through aliases whose range
-- runs 1 to the operand's length.
library ieee;
use ieee.std_logic_1164.all;

entity slv_logic is
  port (a, b : in std_logic_vector(3 downto 0);
        c, d : in std_logic_vector(1 downto 0);
        y_and, y_or, y_not : out std_logic_vector(3 downto 0);
        y_xor, y_nand : out std_logic_vector(1 downto 0));
end slv_logic;

architecture r of slv_logic is
begin
  y_and  <= a and b;
  y_or   <= a or b;
  y_not  <= not a;
  y_xor  <= c xor d;
  y_nand <= c nand d;
end r;
