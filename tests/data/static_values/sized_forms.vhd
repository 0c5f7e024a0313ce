-- Sizes from a default parameter, named association, a procedure's local
-- and a generic; a result sized by its argument's range.
entity sized_forms is
  generic (w : integer := 3);
  port (a : in bit_vector(3 downto 0);
        b : in bit_vector(1 downto 0);
        y1 : out bit_vector(2 downto 0);
        y2 : out bit_vector(3 downto 0);
        y3 : out bit_vector(4 downto 0);
        y4 : out bit_vector(2 downto 0));
end sized_forms;
architecture r of sized_forms is
  function rs (v : bit_vector; n : integer := 3) return bit_vector is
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
  procedure widen (v : in bit_vector; n : in integer; o : out bit_vector) is
    variable t : bit_vector(n - 1 downto 0);
  begin
    t := rs(v, n);
    o := t;
  end widen;
  function rev (v : bit_vector) return bit_vector is
    variable res : bit_vector(v'range);
  begin
    for i in v'range loop
      res(i) := v(v'high - i + v'low);
    end loop;
    return res;
  end rev;
begin
  y1 <= rs(b);
  y2 <= rs(n => 4, v => b);
  process (a, b)
    variable o : bit_vector(4 downto 0);
  begin
    widen(b & a(0), 5, o);
    y3 <= o;
  end process;
  y4 <= rev(rs(b, w));
end r;
