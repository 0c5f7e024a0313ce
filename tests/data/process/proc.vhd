entity proc is
  port (a, b : in bit; s, c : out bit);
end proc;
architecture r of proc is
  procedure half_add (signal x, y : in bit; signal sum, carry : out bit) is
  begin
    sum <= x xor y;
    carry <= x and y;
  end half_add;
begin
  half_add(a, b, s, c);
end r;
