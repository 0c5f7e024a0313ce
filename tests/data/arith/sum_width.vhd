-- Integer sums, differences and products keep the bits their values
-- need until they are assigned: a carry out of the operands' width, a
-- literal wider than the other operand, a product of full width.
entity sum_width is
  port (x, y : in integer range 7 downto -8;
        u : in integer range 0 to 7;
        m : out integer range 7 downto -8;
        h : out integer range 15 downto -16;
        s8 : out integer range 0 to 15;
        d8 : out integer range -8 to 7;
        p : out integer range -128 to 127;
        q : out integer range 0 to 63);
end sum_width;
architecture r of sum_width is
begin
  m <= (x + y) mod 8;
  h <= x + y;
  s8 <= u + 8;
  d8 <= u - 8;
  p <= x * y;
  q <= u * u;
end r;
