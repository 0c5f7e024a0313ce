-- Loops over the ranges of parameter-sized results, an alias of range 0 to
-- the length over such a result, and counts over results as operands.
entity sized_ranges is
  port (a : in bit_vector(3 downto 0);
        b : in bit_vector(1 downto 0);
        y1 : out bit_vector(2 downto 0);
        y2 : out bit_vector(0 to 3);
        n1 : out integer range 0 to 15);
end sized_ranges;
architecture r of sized_ranges is
  function rs (v : bit_vector; n : integer) return bit_vector is
    variable res : bit_vector(n - 1 downto 0);
    variable x : bit_vector(v'length - 1 downto 0);
  begin
    x := v;
    res := (others => '0');
    for i in 0 to n - 1 loop
      if i < v'length then res(i) := x(i); end if;
    end loop;
    return res;
  end rs;
  function ones (v : bit_vector) return integer is
    variable c : integer range 0 to 15 := 0;
  begin
    for i in v'range loop
      if v(i) = '1' then c := c + 1; end if;
    end loop;
    return c;
  end ones;
  function inv_up (v : bit_vector) return bit_vector is
    variable res : bit_vector(0 to v'length - 1);
    alias x : bit_vector(0 to v'length - 1) is v;
  begin
    for i in res'range loop
      res(i) := not x(i);
    end loop;
    return res;
  end inv_up;
begin
  process (a, b)
    variable t : bit_vector(2 downto 0);
  begin
    t := rs(b, 3);
    for i in t'range loop
      y1(i) <= t(i) xor a(i);
    end loop;
  end process;
  y2 <= inv_up(rs(a(3 downto 1), 4));
  n1 <= ones(rs(a, 4)) + ones(rs(b, 5));
end r;
