-- Aggregates as targets of values of unconstrained types (qualified
-- expressions): each element's target takes the value's element of its
-- position.
library ieee;
use ieee.std_logic_1164.all;

entity aggregate_targets is
  port (a : in std_logic_vector(2 downto 0);
        o0, o1, p0, p1, p2 : out std_logic;
        q0, q1 : out bit);
end aggregate_targets;

architecture rtl of aggregate_targets is
begin
  (o1, o0) <= std_logic_vector'("01");
  (p2, p1, p0) <= std_logic_vector'(a(0) & a(2) & a(1));
  process (a)
    variable v1, v0 : bit;
  begin
    (v1, v0) := bit_vector'(to_bit(a(1)), '0');
    q1 <= v1;
    q0 <= v0;
  end process;
end rtl;
