-- A count of ones over 'low to 'high, and a rotation by concatenation.
entity count_ones is
  port (a : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0); n : out natural range 0 to 15);
end count_ones;
architecture r of count_ones is
  type arr is array (natural range <>) of bit;
  function count (v : bit_vector) return natural is
    variable c : natural := 0;
  begin
    for i in v'low to v'high loop
      if v(i) = '1' then c := c + 1; end if;
    end loop;
    return c;
  end count;
begin
  y <= a(0) & a(3 downto 1);
  n <= count(a);
end r;
