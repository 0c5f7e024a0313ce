-- Subprograms whose locals and results are sized by parameters, by local
-- constants and by calls, called inside one another.
entity nested_calls is
  port (a : in bit_vector(3 downto 0);
        b : in bit_vector(1 downto 0);
        y1, y2 : out bit_vector(2 downto 0);
        y3 : out bit_vector(3 downto 0));
end nested_calls;

architecture r of nested_calls is
  function id (v : bit_vector) return bit_vector is
    variable res : bit_vector(v'length - 1 downto 0);
  begin
    res := v;
    return res;
  end id;

  -- Zero-extended or truncated to n bits.
  function rs (v : bit_vector; n : integer) return bit_vector is
    variable res : bit_vector(n - 1 downto 0);
    variable x : bit_vector(v'length - 1 downto 0);
  begin
    x := v;
    for i in 0 to n - 1 loop
      if i < v'length then
        res(i) := x(i);
      else
        res(i) := '0';
      end if;
    end loop;
    return res;
  end rs;

  function larger (x, y : integer) return integer is
  begin
    if x > y then
      return x;
    end if;
    return y;
  end larger;

  function orv (l, r : bit_vector) return bit_vector is
    variable res : bit_vector(larger(l'length, r'length) - 1 downto 0);
  begin
    res := rs(l, res'length) or rs(r, res'length);
    return res;
  end orv;

  function twice (v : bit_vector) return bit_vector is
    constant n : integer := v'length * 2;
    variable t : bit_vector(n - 1 downto 0);
  begin
    t := rs(v, n);
    return id(t);
  end twice;
begin
  y1 <= id(rs(b, 3));
  y2 <= orv(a(2 downto 0), b);
  y3 <= twice(b);
end r;
