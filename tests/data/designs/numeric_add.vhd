-- The arithmetic of numeric_std on unsigned vectors: a sum and a
-- difference that wrap at four bits.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity numeric_add is
  port (a, b : in unsigned(3 downto 0);
        s, d : out unsigned(3 downto 0));
end numeric_add;

architecture r of numeric_add is
begin
  s <= a + b;
  d <= a - b;
end r;
