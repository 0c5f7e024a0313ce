-- Signed arithmetic through numeric_std.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity adder is
    port (a, b : in signed(7 downto 0);
          s    : out signed(7 downto 0));
end adder;

architecture rtl of adder is
begin
    s <= a + b;
end rtl;
