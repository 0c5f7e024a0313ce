-- Slices whose bounds name a loop's or a generate's parameter, as targets
-- and as values, of either direction.
entity loop_slices is
  port (a : in bit_vector(7 downto 0);
        k : in integer range 0 to 3;
        y1, y2, y3 : out bit_vector(7 downto 0);
        yu : out bit_vector(0 to 7);
        y4 : out bit_vector(1 downto 0));
end loop_slices;

architecture r of loop_slices is
  type pairs_up is array (0 to 3) of bit_vector(1 downto 0);
  constant cvu : pairs_up := ("01", "10", "11", "00");
begin
  process (a)
  begin
    for i in 0 to 3 loop
      y1(2 * i + 1 downto 2 * i) <= a(7 - 2 * i downto 6 - 2 * i);
      y2(2 * i + 1 downto 2 * i) <= cvu(i);
      yu(2 * i to 2 * i + 1) <= a(2 * i + 1 downto 2 * i);
    end loop;
  end process;
  g : for i in 0 to 3 generate
    y3(2 * i + 1 downto 2 * i) <= cvu(i);
  end generate;
  y4 <= cvu(k);
end r;
