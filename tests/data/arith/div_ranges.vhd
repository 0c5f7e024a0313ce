-- Division, modulus and remainder of two integer inputs: the quotient of
-- the lowest value by -1 is one above the operands' range, so it needs a
-- bit more than they have; divisor ranges with and without zero, of either
-- sign, and natural operands beside signed ones.
entity div_signed is
  port (x, y : in integer range -8 to 7;
        n : in integer range -8 to -1;
        q, qn : out integer range -8 to 8;
        m, r, mn, rn : out integer range -8 to 7);
end div_signed;
architecture r of div_signed is
begin
  q <= x / y;
  m <= x mod y;
  r <= x rem y;
  qn <= x / n;
  mn <= x mod n;
  rn <= x rem n;
end r;

entity div_natural is
  port (u, v : in natural range 0 to 15;
        q, m, r : out natural range 0 to 15);
end div_natural;
architecture r of div_natural is
begin
  q <= u / v;
  m <= u mod v;
  r <= u rem v;
end r;

entity div_mixed is
  port (u : in natural range 0 to 15;
        x : in integer range -8 to 7;
        uq : out integer range -15 to 15;
        xq : out integer range -8 to 7;
        um : out integer range -7 to 7;
        xm : out integer range 0 to 14;
        ur, xr : out integer range -7 to 15);
end div_mixed;
architecture r of div_mixed is
begin
  uq <= u / x;
  xq <= x / u;
  um <= u mod x;
  xm <= x mod u;
  ur <= u rem x;
  xr <= x rem u;
end r;
