-- The sum of the standard numeric package: loops over the lengths of
-- operands whose types the inlined calls settle from their actuals.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity numeric_add is
  port (a, b : in unsigned(2 downto 0); y : out unsigned(2 downto 0));
end numeric_add;
architecture r of numeric_add is
begin
  y <= a + b;
end r;
