-- A for-generate over a generic width holding if-generates of
-- instances with and without a generic map, and a chain of signals.
entity cell is
  generic (inv : bit := '0');
  port (x : in bit; y : out bit);
end cell;
architecture r of cell is
begin
  y <= x xor inv;
end r;
entity generic_chain is
  generic (n : positive := 5);
  port (a : in bit_vector(n - 1 downto 0);
        y : out bit_vector(n - 1 downto 0);
        par : out bit);
end generic_chain;
architecture r of generic_chain is
  component cell
    generic (inv : bit := '0');
    port (x : in bit; y : out bit);
  end component;
  signal chain : bit_vector(n downto 0);
begin
  chain(0) <= '0';
  g : for i in 0 to n - 1 generate
    even : if i mod 2 = 0 generate
      c : cell generic map (inv => '1') port map (x => a(i), y => y(i));
    end generate;
    odd : if i mod 2 = 1 generate
      c : cell port map (x => a(i), y => y(i));
    end generate;
    chain(i + 1) <= chain(i) xor a(i);
  end generate;
  par <= chain(n);
end r;
