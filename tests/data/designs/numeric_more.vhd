-- numeric_std: division by a power of two, mod of an integer, to_unsigned
-- of an integer port in a sum, sll, and a signed product.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity numeric_more is
  port (a : in unsigned(3 downto 0);
        b : in integer range 0 to 15;
        q : out unsigned(3 downto 0);
        m : out integer range 0 to 3;
        h : out unsigned(3 downto 0);
        sh : out unsigned(3 downto 0);
        ms : out signed(7 downto 0);
        x, y : in signed(3 downto 0));
end numeric_more;
architecture r of numeric_more is
begin
  q <= a / 2;
  m <= b mod 4;
  h <= to_unsigned(b, 4) + a;
  sh <= a sll 1;
  ms <= x * y;
end r;
