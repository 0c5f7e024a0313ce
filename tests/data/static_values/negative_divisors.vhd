-- Division and remainder by negative constants, of an unsigned and a
-- signed range: the quotient rounds toward zero, the remainder takes the
-- dividend's sign; -16 lies beyond the operand's width.
entity negative_divisors is
    port (u : in integer range 0 to 15;
          s : in integer range -8 to 7;
          q1, q2, r1, r2, r3 : out integer range -16 to 15);
end negative_divisors;

architecture rtl of negative_divisors is
begin
    q1 <= u / (-8);
    q2 <= s / (-3);
    r1 <= u rem (-3);
    r2 <= s rem (-8);
    r3 <= s rem (-16);
end rtl;
