-- Constants given by function calls (one with a while loop), a signal
-- sized by such a constant, and a while loop in a process.
entity const_fn is
  port (a : in bit_vector(7 downto 0);
        width, c_plus : out integer range 0 to 15;
        y : out bit_vector(3 downto 0);
        halvings : out integer range 0 to 15);
end const_fn;

architecture r of const_fn is
  function log2 (n : positive) return natural is
    variable v : natural := n;
    variable r : natural := 0;
  begin
    while v > 1 loop
      v := v / 2;
      r := r + 1;
    end loop;
    return r;
  end log2;

  function plus1 (n : natural) return natural is
  begin
    return n + 1;
  end plus1;

  constant w : natural := log2(256);
  constant c2 : natural := plus1(4);
  signal s : bit_vector(c2 - 2 downto 0);
begin
  width <= w;
  c_plus <= c2;
  s <= a(w - 1 downto w - 4);
  y <= s;
  process (a)
    variable v, r : natural;
  begin
    v := 100;
    r := 0;
    while v > 1 loop
      v := v / 2;
      r := r + 1;
    end loop;
    halvings <= r;
  end process;
end r;
