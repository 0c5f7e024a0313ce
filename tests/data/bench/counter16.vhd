-- 16-bit loadable counter with enable and asynchronous reset.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity counter16 is
  port (clk, rst, load, en : in std_logic;
        d : in unsigned(15 downto 0);
        q : out unsigned(15 downto 0));
end counter16;

architecture rtl of counter16 is
  signal c : unsigned(15 downto 0);
begin
  process (clk, rst)
  begin
    if rst = '1' then
      c <= (others => '0');
    elsif rising_edge(clk) then
      if load = '1' then
        c <= d;
      elsif en = '1' then
        c <= c + 1;
      end if;
    end if;
  end process;
  q <= c;
end rtl;
