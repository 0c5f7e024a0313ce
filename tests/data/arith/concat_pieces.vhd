-- Pieces beside a typed vector: a literal or a concatenation of elements
-- on the left of "&" makes a vector of the right operand's type (a zero
-- or a sign extension), and a one-element slice is a vector, also for
-- the logical operators that exist for its element too.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;
entity pieces_slv is
  port (a, b : in std_logic_vector(3 downto 0);
        s : out std_logic_vector(4 downto 0);
        t : out std_logic_vector(5 downto 0);
        o, y, n : out std_logic_vector(0 downto 0));
end pieces_slv;
architecture r of pieces_slv is
begin
  s <= ("0" & a) + b;
  t <= (a(3) & a(3) & a) + b;
  o <= a(0 downto 0) or b(1 downto 1);
  y <= a(1 downto 1) and b(2 downto 2);
  n <= not a(2 downto 2);
end r;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity pieces_signed is
  port (a, b : in signed(3 downto 0);
        s : out signed(4 downto 0);
        t : out signed(5 downto 0);
        o, n : out signed(0 downto 0));
end pieces_signed;
architecture r of pieces_signed is
begin
  s <= ("0" & a) + b;
  t <= (a(3) & a(3) & a) + b;
  o <= a(0 downto 0) or b(1 downto 1);
  n <= not a(2 downto 2);
end r;

library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
entity pieces_arith is
  port (a, b : in unsigned(3 downto 0);
        s : out unsigned(4 downto 0);
        d : out unsigned(5 downto 0));
end pieces_arith;
architecture r of pieces_arith is
begin
  s <= ("0" & a) + b;
  d <= ("00" & a) - b;
end r;
