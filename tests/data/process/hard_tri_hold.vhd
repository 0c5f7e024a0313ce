-- A read port in the way of a bus peripheral: a process woken by the clock
-- alone but describing no edge decodes the strobes and drives the data pins
-- while the read strobe is on; an address it names no source for leaves
-- the pins with what they had.
library ieee;
use ieee.std_logic_1164.all;

entity hard_tri_hold is
  port (clk, cs_n, rd_n : in std_logic;
        addr : in std_logic_vector(1 downto 0);
        a, b : in std_logic_vector(3 downto 0);
        dout : out std_logic_vector(3 downto 0));
end hard_tri_hold;

architecture rtl of hard_tri_hold is
  signal rd : std_logic;
begin
  decode : process (clk)
  begin
    if cs_n = '0' and rd_n = '0' then
      rd <= '1';
    else
      rd <= '0';
    end if;
    if rd = '0' then
      dout <= "ZZZZ";
    elsif rd = '1' and addr = "00" then
      dout <= a;
    elsif rd = '1' and addr = "01" then
      dout <= b;
    end if;
  end process;
end rtl;
