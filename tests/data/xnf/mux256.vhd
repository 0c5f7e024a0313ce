library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity mux256 is
  port (d : in std_logic_vector(255 downto 0);
        s : in std_logic_vector(7 downto 0);
        y : out std_logic);
end mux256;
architecture rtl of mux256 is
begin
  y <= d(to_integer(unsigned(s)));
end rtl;
