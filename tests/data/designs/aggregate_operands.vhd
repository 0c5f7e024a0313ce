-- Aggregates as operands of numeric_std operators: they take the operator's
-- operand type, and a named one runs that type's index way (0 to 3), so
-- (3 => '1', others below) is "0001".
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity aggregate_operands is
  port (r : in unsigned(3 downto 0);
        s : in signed(3 downto 0);
        b1, b2, b3 : out std_logic;
        y : out unsigned(3 downto 0));
end aggregate_operands;

architecture rtl of aggregate_operands is
begin
  b1 <= '1' when r = (3 downto 0 => '1') else '0';
  b2 <= '1' when r = (3 => '1', 2 downto 0 => '0') else '0';
  b3 <= '1' when s < ('1', '1', '0', '0') else '0';
  y <= r + ('0', '1', '1', '0');
end rtl;
