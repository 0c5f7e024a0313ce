-- Static sums, differences and products of values of a narrow subtype (a
-- constant, the bounds of an index range, a subtype's bound) are values of
-- the base type: they may leave the subtype their operands came from.
entity subtype_sums is
  port (x : in integer range 0 to 3;
        a1, a2, a3, a4, a8 : out integer range 0 to 31;
        a5, a6 : out integer range -8 to 7;
        a7 : out integer range 0 to 63);
end subtype_sums;

architecture rtl of subtype_sums is
  subtype small is integer range 0 to 3;
  constant C : small := 3;
  constant D : integer := C + 7;
  type pair is array (1 to 2) of bit;
  type grid is array (1 to 2, 0 to 4) of bit;
begin
  a1 <= C + 7;
  a2 <= C * 5;
  a3 <= 7 + pair'high;
  a4 <= grid'length(2) + grid'high(1);
  a5 <= C - 7;
  a6 <= x - (C + 5);
  a7 <= x + (C + 7) + D;
  a8 <= small'high * 10;
end rtl;
