-- The mod-10 counter of a variable as an instance and inside a generate:
-- each instance's variable is a register of its own.
library ieee;
use ieee.std_logic_1164.all;
entity cnt is
  port (clk : in std_logic; tc : out std_logic);
end cnt;
architecture rtl of cnt is
begin
  p : process (clk)
    variable n : integer range 0 to 9;
  begin
    if rising_edge(clk) then
      if n = 9 then n := 0; tc <= '1'; else n := n + 1; tc <= '0'; end if;
    end if;
  end process;
end rtl;
library ieee;
use ieee.std_logic_1164.all;
entity top is
  port (clk : in std_logic; t1, t2 : out std_logic);
end top;
architecture s of top is
  component cnt port (clk : in std_logic; tc : out std_logic); end component;
begin
  u1 : cnt port map (clk, t1);
  g : for k in 0 to 0 generate
    u2 : cnt port map (clk, t2);
  end generate;
end s;
