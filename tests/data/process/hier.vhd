library ieee;
use ieee.std_logic_1164.all;
entity reg1 is
  port (clk, d : in std_logic; q : out std_logic);
end reg1;
architecture r of reg1 is
begin
  process (clk) begin
    if rising_edge(clk) then q <= d; end if;
  end process;
end r;
library ieee;
use ieee.std_logic_1164.all;
entity hier is
  port (clk, d : in std_logic; q : out std_logic);
end hier;
architecture r of hier is
  signal m : std_logic;
begin
  u1 : entity work.reg1 port map (clk, d, m);
  u2 : entity work.reg1 port map (clk => clk, d => m, q => q);
end r;
