-- Combinational logic of bit ports.
entity gates is
  port (a, b, c, d, e : in bit; y, z : out bit);
end gates;
architecture rtl of gates is
begin
  y <= (a and b) or (c and not d) or (a xor e);
  z <= a xor b xor c xor d xor e;
end rtl;
