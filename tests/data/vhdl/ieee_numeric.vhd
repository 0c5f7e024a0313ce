-- An accumulator and comparator datapath on numeric_std unsigned and
-- signed vectors: sums, differences, products, resizing, shifts,
-- conversions and comparisons against vectors and integers.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity datapath is
    port (
        clk : in std_logic;
        a, b : in std_logic_vector(7 downto 0);
        sel : in std_logic_vector(1 downto 0);
        result : out std_logic_vector(15 downto 0);
        a_less, a_zero, neg : out std_logic
    );
end datapath;

architecture rtl of datapath is
    signal ua, ub : unsigned(7 downto 0);
    signal sa, sb : signed(7 downto 0);
    signal acc : unsigned(15 downto 0);
    signal diff : signed(8 downto 0);
begin
    ua <= unsigned(a);
    ub <= unsigned(b);
    sa <= signed(a);
    sb <= signed(b);
    diff <= resize(sa, 9) - resize(sb, 9);

    process (clk)
    begin
        if rising_edge(clk) then
            case sel is
                when "00" => acc <= acc + resize(ua, 16);
                when "01" => acc <= ua * ub;
                when "10" => acc <= shift_left(acc, 1);
                when others => acc <= to_unsigned(0, 16);
            end case;
        end if;
    end process;

    result <= std_logic_vector(acc);
    a_less <= '1' when ua < ub else '0';
    a_zero <= '1' when ua = 0 else '0';
    neg <= '1' when diff < 0 else '0';
end rtl;
