-- Generate statements, a block with an instance, black-box components and
-- a sub-unit named like a reserved module.
entity Counter is
  port (a : in bit; y : out bit);
end Counter;
architecture x of Counter is
begin
end x;

entity top is
  port (a : in bit; b : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0); z : out bit);
end top;
architecture s of top is
  component bb
    port (x : in bit; q : out bit; r : out bit);
  end component;
begin
  g : for k in 3 downto 0 generate
    c : bb port map (x => b(k), q => y(k), r => open);
  end generate;
  blk : block
  begin
    u : entity work.Counter port map (a => a, y => z);
  end block;
  never : if false generate
    n : entity work.Counter port map (a => a, y => z);
  end generate;
end s;
