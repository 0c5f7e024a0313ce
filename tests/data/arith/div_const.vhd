-- Division, modulus and remainder of integers by constants: signed
-- operands, divisors that are powers of two and others, negative
-- divisors, and divisors wider than the operand.
entity div_const is
  port (a : in integer range -8 to 7;
        c : in integer range 15 downto 0;
        m8, r8, q2 : out integer range -8 to 7;
        m3, r3, q3 : out integer range -8 to 7;
        m16 : out integer range 0 to 15;
        q16 : out integer range -8 to 7;
        q128 : out integer range -8 to 7;
        mneg, rneg, qneg : out integer range -8 to 7;
        mc : out integer range 0 to 31;
        mbig : out integer range 0 to 15);
end div_const;
architecture r of div_const is
begin
  m8 <= a mod 8;
  r8 <= a rem 8;
  q2 <= a / 2;
  m3 <= a mod 3;
  r3 <= a rem 3;
  q3 <= a / 3;
  m16 <= a mod 16;
  q16 <= a / 16;
  q128 <= a / 128;
  mneg <= a mod (-3);
  rneg <= a rem (-3);
  qneg <= a / (-3);
  mc <= (c + 1) mod 32;
  mbig <= c mod 2**20;
end r;
