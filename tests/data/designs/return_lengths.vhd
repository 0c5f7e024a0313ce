-- A function whose returns have different lengths, the one taken chosen by
-- a static condition (a parameter given a constant), and the library's
-- division and remainder of operands of different lengths, whose quotient
-- and remainder lengths differ.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity return_lengths is
  port (a : in std_logic_vector(2 downto 0);
        u : in unsigned(3 downto 0);
        d : in unsigned(1 downto 0);
        y1 : out std_logic_vector(2 downto 0);
        y2 : out std_logic_vector(5 downto 0);
        q : out unsigned(3 downto 0);
        r : out unsigned(1 downto 0));
end return_lengths;

architecture rtl of return_lengths is
  function twice_if(v : std_logic_vector; wide : boolean) return std_logic_vector is
  begin
    if wide then
      return v & v;
    end if;
    return not v;
  end function;
begin
  y1 <= twice_if(a, false);
  y2 <= twice_if(a, true);
  q <= u / d when d /= 0 else (others => '0');
  r <= u rem d when d /= 0 else "00";
end rtl;
