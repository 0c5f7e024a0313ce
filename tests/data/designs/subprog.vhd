-- Functions and procedures with unconstrained parameters, attributes
-- 'range, 'length and 'high, concatenation and shifts.
entity subprog is
  port (a : in bit_vector(3 downto 0);
        b : in bit_vector(5 downto 0);
        pa, pb : out bit;
        ra : out bit_vector(3 downto 0);
        c : out bit_vector(9 downto 0);
        h : out bit;
        s1, s2 : out bit_vector(3 downto 0));
end subprog;

architecture r of subprog is
  function parity (v : bit_vector) return bit is
    variable p : bit := '0';
  begin
    for i in v'range loop
      p := p xor v(i);
    end loop;
    return p;
  end parity;

  procedure reverse_of (v : in bit_vector; signal o : out bit_vector) is
    variable t : bit_vector(v'length - 1 downto 0);
  begin
    for i in 0 to v'length - 1 loop
      t(i) := v(v'high - i);
    end loop;
    o <= t;
  end reverse_of;
begin
  pa <= parity(a);
  pb <= parity(b);
  process (a)
  begin
    reverse_of(a, ra);
  end process;
  c <= a & b;
  h <= a(a'high);
  s1 <= a sll 1;
  s2 <= a srl 2;
end r;
