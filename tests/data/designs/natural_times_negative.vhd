-- Products of a vector's natural value and a factor that can be negative,
-- divided, taken the remainder of and compared: the product's sign
-- reaches the operators above it.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity natural_times_negative is
    port (a : in unsigned(2 downto 0);
          b : in signed(2 downto 0);
          d : in integer range -4 to 3;
          q : out signed(3 downto 0);
          r : out signed(2 downto 0);
          qd : out signed(3 downto 0);
          below : out std_logic);
end natural_times_negative;

architecture rtl of natural_times_negative is
begin
    q <= to_signed((to_integer(a) * to_integer(b)) / 5, 4);
    r <= to_signed((to_integer(b) * to_integer(a)) rem 3, 3);
    qd <= to_signed((to_integer(a) * d) / 3, 4);
    below <= '1' when to_integer(a) * d < -5 else '0';
end rtl;
