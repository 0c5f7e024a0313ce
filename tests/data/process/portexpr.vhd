-- An expression as the actual of an in port: a conversion function of a
-- signal of the containing unit.
library ieee;
use ieee.std_logic_1164.all;

entity inverter is
  port (a : in bit; y : out bit);
end inverter;

architecture x of inverter is
begin
  y <= not a;
end x;

library ieee;
use ieee.std_logic_1164.all;

entity portexpr is
  port (s : in std_logic; o : out bit);
end portexpr;

architecture t of portexpr is
begin
  u : entity work.inverter port map (a => to_bit(s), y => o);
end t;
