-- A clocked process with a variable: a three-stage shift register whose
-- stages go through a variable, and a parity of the stages.
library ieee;
use ieee.std_logic_1164.all;

entity shifter is
  port (clk, d : in std_logic;
        q : out std_logic_vector(2 downto 0);
        par : out std_logic);
end shifter;

architecture rtl of shifter is
  signal s : std_logic_vector(2 downto 0);
begin
  process (clk)
    variable t : std_logic_vector(2 downto 0);
  begin
    if rising_edge(clk) then
      t := s(1 downto 0) & d;
      s <= t;
    end if;
  end process;
  q <= s;
  par <= s(0) xor s(1) xor s(2);
end rtl;
