-- A small hierarchy: a generic register, a full adder, a ripple adder
-- built from adder instances in a generate loop, and a top level that
-- instantiates them through components, entity aspects and a
-- configuration specification.
library ieee;
use ieee.std_logic_1164.all;

entity full_adder is
    port (a, b, cin : in std_logic;
          s, cout   : out std_logic);
end full_adder;

architecture gates of full_adder is
begin
    s    <= a xor b xor cin;
    cout <= (a and b) or (cin and (a xor b));
end gates;

library ieee;
use ieee.std_logic_1164.all;

entity reg is
    generic (width : integer := 8; reset_value : std_logic := '0');
    port (clk, rst : in std_logic;
          d        : in std_logic_vector(width - 1 downto 0);
          q        : out std_logic_vector(width - 1 downto 0));
end reg;

architecture rtl of reg is
begin
    process (clk, rst)
    begin
        if rst = '1' then
            q <= (others => reset_value);
        elsif clk'event and clk = '1' then
            q <= d;
        end if;
    end process;
end rtl;

library ieee;
use ieee.std_logic_1164.all;

entity ripple is
    generic (n : integer := 4);
    port (x, y : in std_logic_vector(n - 1 downto 0);
          ci   : in std_logic;
          sum  : out std_logic_vector(n - 1 downto 0);
          co   : out std_logic);
end ripple;

architecture structure of ripple is
    component full_adder
        port (a, b, cin : in std_logic;
              s, cout   : out std_logic);
    end component;
    for all : full_adder use entity work.full_adder(gates);
    signal carry : std_logic_vector(n downto 0);
begin
    carry(0) <= ci;
    chain : for i in 0 to n - 1 generate
        fa : full_adder port map (a => x(i), b => y(i), cin => carry(i),
                                  s => sum(i), cout => carry(i + 1));
    end generate chain;
    co <= carry(n);
end structure;

library ieee;
use ieee.std_logic_1164.all;

entity top is
    port (clk, rst  : in std_logic;
          a, b      : in std_logic_vector(7 downto 0);
          total     : out std_logic_vector(7 downto 0);
          overflow  : out std_logic;
          flags     : out std_logic_vector(1 downto 0));
end top;

architecture mixed of top is
    component reg
        generic (width : integer := 8; reset_value : std_logic := '0');
        port (clk, rst : in std_logic;
              d        : in std_logic_vector(width - 1 downto 0);
              q        : out std_logic_vector(width - 1 downto 0));
    end component;
    signal added, held : std_logic_vector(7 downto 0);
    signal carry_out   : std_logic;
    signal flag_bits   : std_logic_vector(1 downto 0);
    constant zero      : std_logic_vector(7 downto 0) := (others => '0');
begin
    adder : entity work.ripple
        generic map (n => 8)
        port map (x => a, y => b, ci => '0', sum => added, co => carry_out);

    result : reg
        generic map (width => added'length)
        port map (clk, rst, added, held);

    flag_reg : component reg
        generic map (2, '1')
        port map (clk => clk, rst => rst, d(0) => carry_out, d(1) => held(7), q => flag_bits);

    total    <= held;
    overflow <= flag_bits(0);
    flags    <= flag_bits;

    checks : block
        port (p : in std_logic_vector(7 downto 0); z : out std_logic);
        port map (p => held, z => open);
    begin
        z <= '1' when p = zero else '0';
    end block checks;
end mixed;
