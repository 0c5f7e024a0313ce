-- One entity of unconstrained ports instantiated with actuals of three
-- widths: each instance has its actual's width.
entity mirror_bits is
  port (x : in bit_vector; y : out bit_vector; any : out bit);
end mirror_bits;
architecture r of mirror_bits is
begin
  process (x)
    variable v : bit;
  begin
    v := '0';
    for i in x'range loop
      y(i) <= x(x'left + x'right - i);
      v := v or x(i);
    end loop;
    any <= v;
  end process;
end r;

entity unconstrained_widths is
  port (a : in bit_vector(4 downto 0);
        b : in bit_vector(1 downto 0);
        ya : out bit_vector(4 downto 0);
        yb : out bit_vector(1 downto 0);
        yc : out bit_vector(2 downto 0);
        f : out bit_vector(2 downto 0));
end unconstrained_widths;
architecture r of unconstrained_widths is
  signal c : bit_vector(2 downto 0);
begin
  c <= a(3 downto 1);
  u1 : entity work.mirror_bits port map (x => a, y => ya, any => f(0));
  u2 : entity work.mirror_bits port map (x => b, y => yb, any => f(1));
  u3 : entity work.mirror_bits port map (x => c, y => yc, any => f(2));
end r;
