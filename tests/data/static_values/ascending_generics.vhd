-- Generics of both directions, by default and mapped by an instance, and
-- variables whose initial values are ascending tables.
entity generic_table is
  generic (g : bit_vector(0 to 3) := "1000"; h : bit_vector(3 downto 0) := "1000");
  port (k : in integer range 0 to 3; y, z : out bit);
end generic_table;
architecture r of generic_table is
begin
  y <= g(k);
  z <= h(k);
end r;

entity ascending_generics is
  port (k : in integer range 0 to 3;
        y1, z1, y2, z2, v1, v2 : out bit);
end ascending_generics;
architecture r of ascending_generics is
  type pair_up is array (0 to 1) of bit;
  type pairs is array (0 to 3) of pair_up;
  constant cp : pairs := ("01", "10", "11", "00");
begin
  u1 : entity work.generic_table port map (k => k, y => y1, z => z1);
  u2 : entity work.generic_table generic map (g => "0011", h => "0011") port map (k => k, y => y2, z => z2);
  process (k)
    variable v : pairs := cp;
    variable w : bit_vector(0 to 3) := "0100";
  begin
    v1 <= v(k)(1);
    v2 <= w(k);
  end process;
end r;
