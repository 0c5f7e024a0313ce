-- An ascending constant used whole, sliced, concatenated, through a
-- variable, by its attributes, and a table of ascending pairs indexed twice.
entity ascending_uses is
  port (a : in bit_vector(0 to 3);
        k : in integer range 0 to 3;
        j : in integer range 0 to 1;
        w1 : out bit_vector(0 to 3);
        w2 : out bit_vector(3 downto 0);
        w3 : out bit_vector(1 downto 0);
        w4 : out bit_vector(5 downto 0);
        e1, e2, e3, e4, e5 : out bit);
end ascending_uses;

architecture r of ascending_uses is
  type pair_up is array (0 to 1) of bit;
  type pairs is array (0 to 3) of pair_up;
  type pairs_down is array (3 downto 0) of pair_up;
  constant c : bit_vector(0 to 3) := "0011";
  constant cp : pairs := ("01", "10", "11", "00");
  constant cd : pairs_down := ("01", "10", "11", "00");
begin
  w1 <= c and a;
  w2 <= c;
  w3 <= c(1 to 2);
  w4 <= c & a(0 to 1);
  e1 <= cp(k)(j);
  e4 <= cd(k)(j);
  process (k, j)
    variable v : pairs;
  begin
    v := cp;
    e5 <= v(k)(j);
  end process;
  process (k)
    variable v : bit_vector(0 to 3);
  begin
    v := c;
    e2 <= v(k);
  end process;
  e3 <= c(c'left) xor c(c'high);
end r;
