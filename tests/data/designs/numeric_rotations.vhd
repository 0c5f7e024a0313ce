-- numeric_std rotations of a five-bit vector by run-time amounts: a natural
-- one from a four-bit input (round the width more than once) and an integer
-- one that may be negative (the other way round).
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity numeric_rotations is
  port (a : in unsigned(4 downto 0);
        u : in unsigned(3 downto 0);
        k : in integer range -4 to 3;
        y1, y2, y3 : out unsigned(4 downto 0);
        z1 : out signed(4 downto 0));
end numeric_rotations;
architecture r of numeric_rotations is
begin
  y1 <= rotate_left(a, to_integer(u));
  y2 <= rotate_right(a, to_integer(u));
  y3 <= a rol k;
  z1 <= signed(a) ror k;
end r;
