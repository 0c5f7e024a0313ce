-- Integer ports: sum, difference, equality and the larger of two.
entity int1 is
  port (a, b : in integer range 0 to 7;
        s : out integer range 0 to 15;
        d : out integer range -7 to 7;
        eq : out boolean;
        m : out integer range 0 to 7);
end int1;
architecture r of int1 is
begin
  s <= a + b;
  d <= a - b;
  eq <= a = b;
  m <= a when a > b else b;
end r;
