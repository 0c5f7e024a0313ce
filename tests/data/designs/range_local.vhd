-- A function whose local takes its parameter's 'range, called on vectors
-- of both directions.
entity range_local is
  port (a : in bit_vector(0 to 3);
        b : in bit_vector(3 downto 0);
        ra : out bit_vector(0 to 3);
        rb : out bit_vector(3 downto 0));
end range_local;
architecture r of range_local is
  function rev (v : bit_vector) return bit_vector is
    variable result : bit_vector(v'range);
  begin
    for i in v'range loop
      result(i) := v(v'left + v'right - i);
    end loop;
    return result;
  end rev;
begin
  ra <= rev(a);
  rb <= rev(b);
end r;
