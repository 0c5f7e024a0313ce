-- Calls three deep whose sizes come from parameters, a generic and a call on
-- the operands' lengths; a result sized by an argument inside a loop.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
entity deep_calls is
  generic (n : integer := 3);
  port (a : in bit_vector(3 downto 0);
        b : in bit_vector(1 downto 0);
        u : in unsigned(1 downto 0);
        y1 : out bit_vector(3 downto 0);
        y2 : out bit_vector(2 downto 0);
        y3 : out bit_vector(5 downto 0);
        y4 : out unsigned(4 downto 0));
end deep_calls;
architecture r of deep_calls is
  function rs (v : bit_vector; n : integer) return bit_vector is
    variable res : bit_vector(n - 1 downto 0);
    variable x : bit_vector(v'length - 1 downto 0);
  begin
    x := v;
    for i in 0 to n - 1 loop
      if i < v'length then res(i) := x(i); else res(i) := '0'; end if;
    end loop;
    return res;
  end rs;
  function id (v : bit_vector) return bit_vector is
    variable res : bit_vector(v'length - 1 downto 0);
  begin
    res := v;
    return res;
  end id;
  function larger (x, y : integer) return integer is
  begin
    if x > y then return x; end if;
    return y;
  end larger;
  function orv (l, r : bit_vector) return bit_vector is
    variable res : bit_vector(larger(l'length, r'length) - 1 downto 0);
  begin
    res := rs(l, res'length) or rs(r, res'length);
    return res;
  end orv;
begin
  y1 <= orv(orv(b, a(2 downto 0)), id(a));
  y2 <= id(id(rs(b, n)));
  process (b)
    variable v : bit_vector(5 downto 0);
  begin
    v := (others => '0');
    for i in 1 to 3 loop
      v(2 * i - 1 downto 2 * i - 2) := v(2 * i - 1 downto 2 * i - 2) or rs(b, 2);
    end loop;
    y3 <= v;
  end process;
  y4 <= conv_unsigned(conv_unsigned(u, 3) + conv_unsigned(u, 4), 5);
end r;
