-- A register that drives a shared bus only while enabled.
library ieee;
use ieee.std_logic_1164.all;

entity hard_tbus is
  port (clk, ld, oe : in std_logic;
        d : in std_logic_vector(3 downto 0);
        bus_out : out std_logic_vector(3 downto 0));
end hard_tbus;

architecture rtl of hard_tbus is
  signal held : std_logic_vector(3 downto 0);
begin
  keep : process (clk)
  begin
    if rising_edge(clk) then
      if ld = '1' then
        held <= d;
      end if;
    end if;
  end process;
  bus_out <= held when oe = '1' else (others => 'Z');
end rtl;
