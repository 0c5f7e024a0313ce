-- Division, remainder and modulus of a 3-bit vector by integers its width
-- cannot hold, and of such integers by the vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity divide_past_width is
    port (u : in unsigned(2 downto 0);
          s : in signed(2 downto 0);
          uq9, ur11, um8, nq20, nr20, nm20 : out unsigned(2 downto 0);
          sq4, sr4, sm13, smn9, iqn13, ir13, imn13 : out signed(2 downto 0));
end divide_past_width;

architecture rtl of divide_past_width is
begin
    uq9 <= u / 9;
    ur11 <= u rem 11;
    um8 <= u mod 8;
    nq20 <= 20 / u when u /= 0 else "000";
    nr20 <= 20 rem u when u /= 0 else "000";
    nm20 <= 20 mod u when u /= 0 else "000";
    sq4 <= s / 4;
    sr4 <= s rem 4;
    sm13 <= s mod 13;
    smn9 <= s mod (-9);
    iqn13 <= (-13) / s when s /= 0 else "000";
    ir13 <= 13 rem s when s /= 0 else "000";
    imn13 <= (-13) mod s when s /= 0 else "000";
end rtl;
