-- A four-bit counter with synchronous reset and enable.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;

entity counter is
  port (clk, reset, enable : in std_logic;
        count : out std_logic_vector(3 downto 0));
end counter;

architecture rtl of counter is
  signal value : std_logic_vector(3 downto 0);
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if reset = '1' then
        value <= "0000";
      elsif enable = '1' then
        value <= value + 1;
      end if;
    end if;
  end process;
  count <= value;
end rtl;
