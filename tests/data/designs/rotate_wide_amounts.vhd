-- Rotations by an amount whose type is natural (its value comes from a
-- four-bit input, but the amount's range is the whole of natural), of a
-- vector of five bits: the amount goes round the width many times.
entity rotate_wide_amounts is
  port (a : in bit_vector(4 downto 0);
        b : in bit_vector(3 downto 0);
        y1, y2 : out bit_vector(4 downto 0));
end rotate_wide_amounts;
architecture r of rotate_wide_amounts is
  signal k : natural;
begin
  process (b)
    variable v : natural;
  begin
    v := 0;
    for i in b'range loop
      if b(i) = '1' then
        v := v + 2 ** i;
      end if;
    end loop;
    k <= v;
  end process;
  y1 <= a rol k;
  y2 <= a ror k;
end r;
