-- Operators whose results are read in part only: a sum and a difference
-- of narrowed operands kept in a whole integer of which a few low bits
-- are read, and a shift of which two bits are read.
entity narrow_sums is
  port (a, b : in integer range 0 to 31;
        y1 : out integer range 0 to 1;
        y2 : out integer range 0 to 3;
        y3 : out integer range 0 to 7);
end narrow_sums;
architecture r of narrow_sums is
begin
  process(a, b)
    variable m : integer;
  begin
    m := (a mod 8) + (b mod 8);
    y1 <= m mod 2;
    m := (a mod 8) - (b mod 8);
    y2 <= m mod 4;
    m := (a mod 4) + b;
    y3 <= m mod 8;
  end process;
end r;

entity narrow_shift is
  port (x : in bit_vector(3 downto 0);
        n : in integer range 0 to 3;
        s : out bit_vector(1 downto 0));
end narrow_shift;
architecture r of narrow_shift is
begin
  process(x, n)
    variable v : bit_vector(3 downto 0);
  begin
    v := x sll n;
    s <= v(1 downto 0);
  end process;
end r;
