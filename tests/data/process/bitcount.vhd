-- A four-bit counter of numeric_bit with asynchronous reset and count
-- enable.
library ieee;
use ieee.numeric_bit.all;

entity bitcount is
  port (clk, rst, en : in bit;
        count : out unsigned(3 downto 0));
end bitcount;

architecture rtl of bitcount is
  signal value : unsigned(3 downto 0);
begin
  process (clk, rst)
  begin
    if rst = '1' then
      value <= "0000";
    elsif clk'event and clk = '1' then
      if en = '1' then
        value <= value + 1;
      end if;
    end if;
  end process;
  count <= value;
end rtl;
