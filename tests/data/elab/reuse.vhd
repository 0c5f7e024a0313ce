-- Two identical instances share one model; open outputs, generic maps and
-- inout ports make models of their own.
entity leaf is
  port (a : in bit; b : in bit_vector(3 downto 0); y : out bit; z : out bit_vector(0 to 1));
end leaf;
architecture x of leaf is
begin
end x;

entity adder is
  generic (n : integer := 2);
  port (a : in bit_vector(n-1 downto 0); s : out bit_vector(n-1 downto 0));
end adder;
architecture x of adder is
begin
end x;

entity pad is
  port (p : inout bit);
end pad;
architecture x of pad is
begin
end x;

entity top is
  port (i : in bit; v : in bit_vector(3 downto 0); o : out bit; w : out bit_vector(1 downto 0);
        k : out bit_vector(0 to 1); m : out bit_vector(2 downto 0); io : inout bit);
end top;
architecture s of top is
  signal t, r : bit;
begin
  u1 : entity work.leaf port map (a => i, b => v, y => t, z => w);
  u2 : entity work.leaf port map (a => t, b => v, y => r, z => k);
  u3 : entity work.leaf port map (a => '1', b => "1010", y => o, z => open);
  a1 : entity work.adder port map (a => v(1 downto 0), s => m(1 downto 0));
  a2 : entity work.adder generic map (n => 1) port map (a(0) => i, s(0) => m(2));
  p1 : entity work.pad port map (p => io);
end s;
