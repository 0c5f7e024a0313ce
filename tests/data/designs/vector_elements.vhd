-- Bit-string and string literals, plain or qualified by an unconstrained
-- type, beside slices of arrays of vectors in "&": each literal is one
-- element of the result, on either side, for elements of either direction.
entity vector_elements is
  port (a, b : in bit_vector(3 downto 0);
        y0, y1, z0, z1, w0, w1, u0, u1, v0, v1 : out bit_vector(3 downto 0));
end vector_elements;

architecture rtl of vector_elements is
  type pair_t is array (0 to 1) of bit_vector(3 downto 0);
  type pair_a is array (0 to 1) of bit_vector(0 to 3);
  signal p, q, r, w, v : pair_t;
  signal s, u : pair_a;
begin
  p <= (a, b);
  q <= p(1 to 1) & x"5";
  r <= x"9" & p(0 to 0);
  w <= "0110" & p(1 to 1);
  v <= p(0 to 0) & bit_vector'(x"c");
  s <= (a, b);
  u <= s(1 to 1) & x"3";
  y0 <= q(0);
  y1 <= q(1);
  z0 <= r(0);
  z1 <= r(1);
  w0 <= w(0);
  w1 <= w(1);
  u0 <= u(0);
  u1 <= u(1);
  v0 <= v(0);
  v1 <= v(1);
end rtl;
