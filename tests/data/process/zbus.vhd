library ieee;
use ieee.std_logic_1164.all;
entity zbus is
  port (oe : in std_logic; d : in std_logic_vector(3 downto 0); y : out std_logic_vector(3 downto 0));
end zbus;
architecture r of zbus is
begin
  y <= d when oe = '1' else (others => 'Z');
end r;
