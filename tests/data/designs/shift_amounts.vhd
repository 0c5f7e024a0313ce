-- Shifts and rotations of a bit vector by amounts known only at run time,
-- one amount reaching past the vector's width and one narrower than it.
entity shift_amounts is
  port (a : in bit_vector(5 downto 0);
        n : in integer range 0 to 7;
        m : in integer range 0 to 3;
        y1, y2, y3, y4 : out bit_vector(5 downto 0));
end shift_amounts;
architecture r of shift_amounts is
begin
  y1 <= a sll n;
  y2 <= a ror n;
  y3 <= a srl m;
  y4 <= a rol m;
end r;
