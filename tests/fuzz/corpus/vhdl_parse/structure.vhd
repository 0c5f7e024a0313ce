-- Hierarchy: components, instances, generate statements, blocks,
-- concurrent statements and a configuration.
entity leaf is
    generic (delay : time := 1 ns);
    port (a, b : in bit; y : out bit);
end leaf;

architecture rtl of leaf is
begin
    y <= a and b after delay;
end rtl;

architecture alt of leaf is
begin
    y <= a or b;
end architecture;

entity top is
    port (x : in bit_vector(3 downto 0);
          sel : in bit_vector(1 downto 0);
          clk : in bit;
          z : out bit_vector(3 downto 0);
          m, q : out bit);
begin
    assert x'length = 4 report "four inputs";
    passive : process (clk)
    begin
        assert clk = '0' or clk = '1';
    end process passive;
end top;

architecture struct of top is
    component leaf
        generic (delay : time := 1 ns);
        port (a, b : in bit; y : out bit);
    end component;
    component buf is
        port (i : in bit; o : out bit);
    end component buf;
    signal t : bit_vector(3 downto 0);
    signal g : bit;
    for all : buf use entity work.leaf(rtl);

    procedure check (signal s : in bit) is
    begin
        assert s = '0' or s = '1';
    end check;
begin
    u0 : leaf port map (x(0), x(1), t(0));
    u1 : leaf generic map (delay => 2 ns) port map (a => x(2), b => x(3), y => t(1));
    u2 : entity work.leaf(alt) port map (a => t(0), b => t(1), y => open);
    u3 : component leaf port map (x(0), '1', t(2));

    gen : for i in 0 to 3 generate
        signal local : bit;
    begin
        local <= x(i) xor t(i);
        z(i) <= local;
        inner : if i > 1 generate
            cell : leaf port map (a => local, b => x(i), y => open);
        end generate inner;
    end generate gen;

    ranged : for k in t'range generate
        t(k) <= x(k) when sel = "00" else not x(k);
    end generate;

    b1 : block (clk = '1')
        generic (n : integer := 2);
        generic map (n => 3);
        port (p : in bit; r : out bit);
        port map (p => x(0), r => g);
        signal held : bit;
    begin
        held <= guarded p;
        r <= held;
    end block b1;

    with sel select
        m <= x(0) when "00",
             x(1) when "01",
             x(2) when "10",
             x(3) when others;

    q <= '1' when x = "1111" else
         '0' when x = "0000" else
         g;

    checker : assert t(3) = '0' or t(3) = '1' report "bad";
    check(g);
    watch : check(t(0));

    clocked : process
    begin
        wait until clk'event and clk = '1';
        g <= x(0);
    end process clocked;
end struct;

configuration top_conf of top is
    for struct
        for u0, u1 : leaf
            use entity work.leaf(rtl)
                generic map (delay => 3 ns);
        end for;
        for others : leaf
            use entity work.leaf(alt);
        end for;
        for gen
            for inner
            end for;
        end for;
        for b1
        end for;
    end for;
end configuration top_conf;
