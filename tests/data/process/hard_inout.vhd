-- A bidirectional pin: driven from a register while oe is high, and read
-- back into a second register on every edge.
library ieee;
use ieee.std_logic_1164.all;

entity hard_inout is
  port (clk, oe, d : in std_logic;
        pin : inout std_logic;
        seen : out std_logic);
end hard_inout;

architecture rtl of hard_inout is
  signal drive : std_logic;
begin
  pin <= drive when oe = '1' else 'Z';
  regs : process (clk)
  begin
    if rising_edge(clk) then
      drive <= d;
      seen <= pin;
    end if;
  end process;
end rtl;
