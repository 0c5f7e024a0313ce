-- std_logic_arith: conv_unsigned, ext and sxt widening a vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
entity arith_ext is
  port (a : in std_logic_vector(3 downto 0);
        u : out unsigned(5 downto 0);
        e, sx : out std_logic_vector(5 downto 0));
end arith_ext;
architecture r of arith_ext is
begin
  u <= conv_unsigned(unsigned(a), 6);
  e <= ext(a, 6);
  sx <= sxt(a, 6);
end r;
