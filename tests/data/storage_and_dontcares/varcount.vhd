-- Integer variables of clocked processes that hold state between edges:
-- a mod-10 counter whose terminal count pulses every ten cycles, one
-- counting under wait until, and a variable read before it is written
-- (the previous input).
library ieee;
use ieee.std_logic_1164.all;

entity varcount is
  port (clk, d : in std_logic;
        tc, tw, prev : out std_logic);
end varcount;

architecture rtl of varcount is
begin
  p_if : process (clk)
    variable n : integer range 0 to 9;
  begin
    if rising_edge(clk) then
      if n = 9 then
        n := 0;
        tc <= '1';
      else
        n := n + 1;
        tc <= '0';
      end if;
    end if;
  end process;

  p_wait : process
    variable m : integer range 0 to 3 := 0;
  begin
    wait until rising_edge(clk);
    if m = 3 then
      m := 0;
      tw <= '1';
    else
      m := m + 1;
      tw <= '0';
    end if;
  end process;

  p_prev : process (clk)
    variable last : std_logic := '0';
  begin
    if rising_edge(clk) then
      prev <= last;
      last := d;
    end if;
  end process;
end rtl;
