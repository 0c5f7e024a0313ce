-- Literals and constants of more than 32 bits as operands of the logical
-- operators, of a qualification and of a conversion inside a concatenation.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity wide_logic is
  port (
    a : in std_logic_vector(3 downto 0);
    x1 : out std_logic_vector(35 downto 0);
    x2 : out std_logic_vector(35 downto 0);
    x3 : out std_logic_vector(32 downto 0);
    x4 : out std_logic_vector(35 downto 0);
    x5 : out std_logic_vector(37 downto 0)
  );
end entity;

architecture rtl of wide_logic is
  constant MASK : std_logic_vector(35 downto 0) := x"8421C0FFE";
  constant UK : unsigned(35 downto 0) := x"987654321";
  signal r : std_logic_vector(35 downto 0);
begin
  r <= a & a & a & a & a & a & a & a & a;
  x1 <= r xor x"F0F0F0F0F";
  x2 <= not x"E0F0F0F01";
  x3 <= r(32 downto 0) or ('1' & x"00000001");
  x4 <= (std_logic_vector'(x"13579BDF2") and r) nand MASK;
  x5 <= a(1 downto 0) & (std_logic_vector(UK) xnor r);
end architecture;
