-- Aggregates of an array type whose index subtype descends, given to
-- unconstrained formals: positional elements start at the index subtype's
-- left bound, named choices bound the aggregate from the highest down.
library ieee;
use ieee.std_logic_1164.all;

entity aggregate_directions is
  port (c, d : in std_logic;
        l1, l2, r2, l3, r3 : out integer range 0 to 15);
end aggregate_directions;

architecture rtl of aggregate_directions is
  subtype didx is integer range 9 downto 0;
  type dv is array (didx range <>) of std_logic;
  function left_of(v : dv) return integer is begin return v'left; end function;
  function right_of(v : dv) return integer is begin return v'right; end function;
begin
  l1 <= left_of((5 downto 2 => c));
  l2 <= left_of((c, d));
  r2 <= right_of((c, d, c));
  l3 <= left_of((3 => c, 4 => d, 5 => c));
  r3 <= right_of((3 => c, 4 => d, 5 => c));
end rtl;
