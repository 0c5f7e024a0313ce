-- Shifts and rotations of a bit vector by run-time amounts that may be
-- negative (a negative amount shifts the other way), one range reaching
-- past the vector's width on both sides and one only just below zero.
entity shift_signed_amounts is
  port (a : in bit_vector(5 downto 0);
        n : in integer range -9 to 9;
        m : in integer range -1 to 0;
        y1, y2, y3, y4, y5, y6 : out bit_vector(5 downto 0);
        z1, z2 : out bit_vector(5 downto 0));
end shift_signed_amounts;
architecture r of shift_signed_amounts is
begin
  y1 <= a sll n;
  y2 <= a srl n;
  y3 <= a sla n;
  y4 <= a sra n;
  y5 <= a rol n;
  y6 <= a ror n;
  z1 <= a sll m;
  z2 <= a ror m;
end r;
