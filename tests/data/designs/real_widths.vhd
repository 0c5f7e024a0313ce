-- Sizes computed with the real functions, as cores size their counters and
-- address buses: rounded up, down and to the nearest integer, from the
-- depth each instance is given.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use ieee.math_real.all;
entity real_width_leaf is
  generic (DEPTH : positive := 12);
  port (a : in unsigned(integer(ceil(log2(real(DEPTH)))) - 1 downto 0);
        y : out unsigned(integer(ceil(log2(real(DEPTH)))) - 1 downto 0);
        w_floor, w_round, w_root, w_half, w_words, w_max : out natural range 0 to 255);
end real_width_leaf;
architecture r of real_width_leaf is
  constant AW : natural := integer(ceil(log2(real(DEPTH))));
  constant L2 : real := log2(real(DEPTH));
  signal c : unsigned(AW - 1 downto 0);
begin
  c <= a + 1;
  y <= c;
  w_floor <= integer(floor(log2(real(DEPTH))));
  w_round <= integer(L2);
  w_root <= integer(floor(sqrt(real(DEPTH * 3))));
  w_half <= integer(real(DEPTH) / 8.0);
  w_words <= integer(ceil(real(DEPTH) / 5.0));
  w_max <= integer(realmax(L2 * 2.0, 7.0));
end r;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity real_widths is
  port (a : in unsigned(3 downto 0); b : in unsigned(9 downto 0);
        ya : out unsigned(3 downto 0); yb : out unsigned(9 downto 0);
        fa, ra, sa, ha, wa, ma : out natural range 0 to 255;
        fb, rb, sb, hb, wb, mb : out natural range 0 to 255);
end real_widths;
architecture r of real_widths is
begin
  u12 : entity work.real_width_leaf generic map (DEPTH => 12)
    port map (a, ya, fa, ra, sa, ha, wa, ma);
  u1000 : entity work.real_width_leaf generic map (DEPTH => 1000)
    port map (b, yb, fb, rb, sb, hb, wb, mb);
end r;
