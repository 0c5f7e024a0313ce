-- numeric_std on signed and unsigned: sums, comparisons with vectors and
-- integers, a product, shifts and conversions to and from std_logic_vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity n1 is
  port (a, b : in signed(3 downto 0);
        s : out signed(3 downto 0);
        lt, gz : out std_logic;
        p : out unsigned(7 downto 0);
        x, y : in unsigned(3 downto 0);
        sl, sr : out unsigned(3 downto 0);
        c5 : out std_logic;
        v : out std_logic_vector(3 downto 0);
        u : out unsigned(3 downto 0));
end n1;
architecture r of n1 is
  signal vv : std_logic_vector(3 downto 0);
begin
  s <= a + b;
  lt <= '1' when a < b else '0';
  gz <= '1' when a > 0 else '0';
  p <= x * y;
  sl <= shift_left(x, 1);
  sr <= shift_right(x, 2);
  c5 <= '1' when x < 5 else '0';
  v <= std_logic_vector(x + 3);
  vv <= std_logic_vector(y);
  u <= unsigned(vv) - 1;
end r;
