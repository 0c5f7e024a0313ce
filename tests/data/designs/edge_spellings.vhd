-- One rising edge written four ways, and a falling edge written two ways:
-- each register takes its bit of d (or its inverse) on its own edge.
library ieee;
use ieee.std_logic_1164.all;

entity edge_spellings is
  port (clk : in std_logic; d : in std_logic_vector(5 downto 0); q : out std_logic_vector(5 downto 0));
end edge_spellings;

architecture rtl of edge_spellings is
begin
  p0 : process (clk)
  begin
    if not clk'stable and clk = '1' then
      q(0) <= d(0);
    end if;
  end process;
  p1 : process (clk)
  begin
    if clk = '1' and clk'event then
      q(1) <= not d(1);
    end if;
  end process;
  p2 : process (clk)
  begin
    if clk'event and clk = '1' and clk'last_value = '0' then
      q(2) <= d(2);
    end if;
  end process;
  p3 : process (clk)
  begin
    if rising_edge(clk) then
      q(3) <= not d(3);
    end if;
  end process;
  p4 : process (clk)
  begin
    if not clk'stable and clk = '0' then
      q(4) <= d(4);
    end if;
  end process;
  p5 : process (clk)
  begin
    if falling_edge(clk) then
      q(5) <= not d(5);
    end if;
  end process;
end rtl;
