library ieee;
use ieee.std_logic_1164.all;
entity sr is
  port (clk, s, r, d : in std_logic; q : out std_logic);
end sr;
architecture rr of sr is
begin
  process (clk, s, r) begin
    if r = '1' then q <= '0';
    elsif s = '1' then q <= '1';
    elsif rising_edge(clk) then q <= d;
    end if;
  end process;
end rr;
