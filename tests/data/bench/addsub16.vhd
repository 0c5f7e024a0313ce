-- 16-bit adder/subtractor with carry out.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;

entity addsub16 is
  port (a, b : in std_logic_vector(15 downto 0);
        sub : in std_logic;
        s : out std_logic_vector(15 downto 0);
        co : out std_logic);
end addsub16;

architecture rtl of addsub16 is
  signal r : std_logic_vector(16 downto 0);
begin
  r <= ('0' & a) - ('0' & b) when sub = '1' else ('0' & a) + ('0' & b);
  s <= r(15 downto 0);
  co <= r(16);
end rtl;
