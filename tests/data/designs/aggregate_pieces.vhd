-- Aggregates as operands of "&" and as actuals of unconstrained formals:
-- each is as long as its own elements, and named choices give its bounds.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity aggregate_pieces is
  port (a : in std_logic_vector(3 downto 0);
        c, d : in std_logic;
        y : out std_logic_vector(7 downto 0);
        z : out std_logic_vector(5 downto 0);
        w : out std_logic_vector(7 downto 0);
        lo, hi : out integer range 0 to 15);
end aggregate_pieces;

architecture rtl of aggregate_pieces is
  function low_of(v : std_logic_vector) return integer is
  begin
    return v'low;
  end function;
  function left_of(v : std_logic_vector) return integer is
  begin
    return v'left;
  end function;
begin
  y <= (7 downto 5 => c, 4 => d) & a;
  z <= a & (c, not d);
  w <= (d, c) & a & (1 downto 0 => c xor d);
  lo <= low_of((9 downto 6 => c));
  hi <= left_of((11 downto 9 => c, 8 => d)) + 2;
end rtl;
