-- 8x8 unsigned multiplier.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity mult8 is
  port (a, b : in unsigned(7 downto 0);
        p : out unsigned(15 downto 0));
end mult8;

architecture rtl of mult8 is
begin
  p <= a * b;
end rtl;
