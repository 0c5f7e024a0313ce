-- A component's vector ports associated in parts, element by element and
-- slice by slice, inputs and outputs, one part a constant; the same
-- through a configuration specification that binds the entity.
entity swap4 is
  port (d : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0); t : out bit);
end swap4;

architecture rtl of swap4 is
begin
  y <= d(1 downto 0) & d(3 downto 2);
  t <= d(3) and not d(0);
end rtl;

entity component_parts is
  port (a : in bit_vector(3 downto 0);
        y1, y2, y3 : out bit_vector(3 downto 0);
        t1, t2, t3 : out bit);
end component_parts;

architecture rtl of component_parts is
  component swap4
    port (d : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0); t : out bit);
  end component;
  for u3 : swap4 use entity work.swap4(rtl);
begin
  -- d = a reversed, bit by bit
  u1 : swap4 port map (d(3) => a(0), d(2) => a(1), d(1) => a(2), d(0) => a(3), y => y1, t => t1);
  -- d = a(2) a(1) a(0) 1; y written in two slices, the halves exchanged
  u2 : swap4 port map (d(3 downto 1) => a(2 downto 0), d(0) => '1',
                       y(3 downto 2) => y2(1 downto 0), y(1 downto 0) => y2(3 downto 2), t => t2);
  -- d = a(1 downto 0) a(3 downto 2)
  u3 : swap4 port map (t => t3, d(1 downto 0) => a(3 downto 2), d(3 downto 2) => a(1 downto 0), y => y3);
end rtl;
