-- A user function on bit_vector written like the library's operators: its
-- operands are indexed through aliases of range 1 to their length, so
-- element 1 is the leftmost bit of the actual.
entity bv_alias is
  port (a, b : in bit_vector(3 downto 0);
        c : in bit_vector(0 to 2);
        y : out bit_vector(3 downto 0);
        z : out bit_vector(0 to 2);
        first : out bit);
end bv_alias;

architecture r of bv_alias is
  function mix (l, r : bit_vector) return bit_vector is
    alias lv : bit_vector(1 to l'length) is l;
    alias rv : bit_vector(1 to r'length) is r;
    variable result : bit_vector(1 to l'length);
  begin
    for i in result'range loop
      result(i) := lv(i) and not rv(i);
    end loop;
    return result;
  end mix;

  function leftmost (v : bit_vector) return bit is
    alias av : bit_vector(1 to v'length) is v;
  begin
    return av(1);
  end leftmost;
begin
  y <= mix(a, b);
  z <= mix(c, c(1) & c(2) & c(0));
  first <= leftmost(a);
end r;
