-- A sum divided by a constant that is no power of two: the carry makes the
-- dividend a bit wider than the constant was sized, as in a decimal
-- counter's (c + 1) mod 10.
entity sums_by_constants is
    port (u : in integer range 0 to 15;
          m1, m2, q1, q2, r1 : out integer range 0 to 15);
end sums_by_constants;

architecture rtl of sums_by_constants is
begin
    m1 <= (u + 1) mod 3;
    m2 <= (u + 5) mod 10;
    q1 <= (u + 1) / 3;
    q2 <= (u + 9) / 5;
    r1 <= (u + 1) rem 5;
end rtl;
