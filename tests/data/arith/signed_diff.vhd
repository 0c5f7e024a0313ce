-- Differences of two's complement operands: both operands read from
-- ports, a constant on either side, and results wider than the operands,
-- whose top bits are the sign of the difference.
entity signed_diff is
  port (a, b : in integer range -8 to 7;
        d : out integer range -16 to 15;
        w : out integer range -64 to 63;
        k : out integer range -16 to 15;
        f : out integer range -16 to 15;
        n : out integer range -64 to 63);
end signed_diff;
architecture r of signed_diff is
begin
  d <= a - b;
  w <= a - b;
  k <= a - 3;
  f <= 5 - b;
  n <= (a mod 8) - (b mod 8);
end r;
