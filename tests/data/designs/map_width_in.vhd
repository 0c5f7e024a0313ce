-- An in port whose width comes from a generic, mapped to a narrower
-- signal of the parent.
library ieee;
use ieee.std_logic_1164.all;
entity inverter is
  generic (n : integer := 4);
  port (a : in std_logic_vector(n - 1 downto 0); y : out std_logic_vector(n - 1 downto 0));
end inverter;
architecture rtl of inverter is
begin
  y <= not a;
end rtl;

library ieee;
use ieee.std_logic_1164.all;
entity map_width_in is
  port (a : in std_logic_vector(2 downto 0); y : out std_logic_vector(3 downto 0));
end map_width_in;
architecture rtl of map_width_in is
begin
  u : entity work.inverter generic map (n => 4) port map (a => a, y => y);
end rtl;
