-- A four-bit counter of numeric_std with asynchronous reset and count
-- enable.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity counter is
  port (clk, rst, en : in std_logic;
        q : out std_logic_vector(3 downto 0));
end counter;

architecture rtl of counter is
  signal value : unsigned(3 downto 0);
begin
  process (clk, rst)
  begin
    if rst = '1' then
      value <= (others => '0');
    elsif rising_edge(clk) then
      if en = '1' then
        value <= value + 1;
      end if;
    end if;
  end process;
  q <= std_logic_vector(value);
end rtl;
