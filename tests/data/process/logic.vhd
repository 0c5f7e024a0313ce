-- Concurrent assignments of bit logic.
entity logic is
  port (a, b, c : in bit; y, z : out bit);
end logic;

architecture r of logic is
begin
  y <= (a and b) or c;
  z <= a xor b;
end r;
