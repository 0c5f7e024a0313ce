-- A four-bit counter of std_logic_unsigned with synchronous reset.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;

entity counter_slu is
  port (clk, reset : in std_logic;
        q : out std_logic_vector(3 downto 0));
end counter_slu;

architecture rtl of counter_slu is
  signal value : std_logic_vector(3 downto 0);
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if reset = '1' then
        value <= "0000";
      else
        value <= value + 1;
      end if;
    end if;
  end process;
  q <= value;
end rtl;
