-- Sums and differences of an unsigned and a signed vector converted to
-- std_logic_vector: the package has the operator returning signed and the
-- one returning std_logic_vector, each a bit longer than the unsigned
-- operand; the conversion takes the one returning its own type.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
entity mixed_conversions is
  port (a : in unsigned(3 downto 0);
        b : in signed(3 downto 0);
        s, d, r : out std_logic_vector(4 downto 0));
end mixed_conversions;
architecture r of mixed_conversions is
begin
  s <= std_logic_vector(a + b);
  d <= std_logic_vector(a - b);
  r <= std_logic_vector(b + a);
end r;
