-- Two's complement operands by powers of two: products by negative
-- constants, and quotients, remainders and moduli by 2 ** k, on eight
-- bits and on whole integers.
entity signed_pow2 is
  port (a : in integer range -8 to 7;
        x : in integer range -128 to 127;
        m8, m4 : out integer range -128 to 127;
        q4, q64, r4, r32, md4, mdn4 : out integer range -128 to 127;
        w : out integer range 0 to 3);
end signed_pow2;
architecture r of signed_pow2 is
  signal i : integer;
begin
  m8 <= a * (-8);
  m4 <= a * (-4);
  q4 <= x / 4;
  q64 <= x / 64;
  r4 <= x rem 4;
  r32 <= x rem 32;
  md4 <= x mod 4;
  mdn4 <= x mod (-4);
  i <= x * 2**20;
  w <= (i / 2**22) mod 4;
end r;
