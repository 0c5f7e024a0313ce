-- std_logic_1164 and numeric_std conversions: a logical operator over
-- vectors of both directions, to_bitvector and to_stdlogicvector, a sign
-- extending resize, to_signed of a negative integer, to_integer of signed.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity conversions is
  port (a : in std_logic_vector(0 to 3);
        b : in std_logic_vector(3 downto 0);
        y : out std_logic_vector(3 downto 0);
        bv : out bit_vector(3 downto 0);
        sv : out std_logic_vector(3 downto 0);
        s : in signed(3 downto 0);
        rs : out signed(5 downto 0);
        ts : out signed(3 downto 0);
        ti : out integer range -8 to 7);
end conversions;
architecture r of conversions is
begin
  y <= a and b;
  bv <= to_bitvector(b);
  sv <= to_stdlogicvector(to_bitvector(a));
  rs <= resize(s, 6);
  ts <= to_signed(-3, 4);
  ti <= to_integer(s);
end r;
