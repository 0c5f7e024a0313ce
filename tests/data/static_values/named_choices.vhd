-- Ascending constants from aggregates with named choices and others, read by
-- a signal and through ascending slices bounded by a loop's parameter.
entity named_choices is
  port (k : in integer range 0 to 7;
        y1, y2 : out bit;
        s1 : out bit_vector(7 downto 0);
        s2 : out bit_vector(1 downto 0));
end named_choices;
architecture r of named_choices is
  constant c : bit_vector(0 to 7) := (0 => '1', 2 => '1', 7 => '1', others => '0');
  constant d : bit_vector(0 to 7) := (1 to 2 => '1', others => '0');
  type ints is array (0 to 7) of integer range 0 to 3;
  constant t : ints := (1 => 3, 5 => 2, others => 1);
begin
  y1 <= c(k);
  y2 <= d(k);
  s2 <= "11" when t(k) = 3 else "10" when t(k) = 2 else "01" when t(k) = 1 else "00";
  process (k)
  begin
    for i in 0 to 3 loop
      s1(2 * i + 1 downto 2 * i) <= c(2 * i to 2 * i + 1);
    end loop;
  end process;
end r;
