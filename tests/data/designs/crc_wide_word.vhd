-- A CRC-32 taken over a whole 64-bit word in one clock, bit by bit in a
-- loop over a variable: every iteration's IF reads the bit the iterations
-- before it left.
library ieee;
use ieee.std_logic_1164.all;

entity crc_wide_word is
  port (clk, rst, en, init : in std_logic;
        d : in std_logic_vector(63 downto 0);
        crc : out std_logic_vector(31 downto 0));
end crc_wide_word;

architecture rtl of crc_wide_word is
  constant POLY : std_logic_vector(31 downto 0) := x"04C11DB7";
  signal c : std_logic_vector(31 downto 0);
begin
  process (clk, rst)
    variable v : std_logic_vector(31 downto 0);
    variable fb : std_logic;
  begin
    if rst = '1' then
      c <= (others => '1');
    elsif rising_edge(clk) then
      if init = '1' then
        c <= (others => '1');
      elsif en = '1' then
        v := c;
        for i in d'range loop
          fb := v(31) xor d(i);
          v := v(30 downto 0) & '0';
          if fb = '1' then
            v := v xor POLY;
          end if;
        end loop;
        c <= v;
      end if;
    end if;
  end process;
  crc <= c;
end rtl;
