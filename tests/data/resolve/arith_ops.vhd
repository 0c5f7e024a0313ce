-- Arithmetic and comparison written the way designs use the numeric and
-- arithmetic packages: every operator and conversion must find its one
-- overload, or the assignments below would not type-check.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
use ieee.std_logic_unsigned.all;

entity slv_counter is
    generic (width : integer := 8);
    port (clk, rst, load, up : in std_logic;
          data               : in std_logic_vector(width - 1 downto 0);
          limit              : in integer range 0 to 255;
          q                  : out std_logic_vector(width - 1 downto 0);
          at_limit, wrapped  : out std_logic);
end slv_counter;

architecture rtl of slv_counter is
    signal count : std_logic_vector(width - 1 downto 0);
    signal wide  : std_logic_vector(width downto 0);
    signal u, v  : unsigned(width - 1 downto 0);
    signal s     : signed(width - 1 downto 0);
    signal prod  : unsigned(2 * width - 1 downto 0);
begin
    process (clk, rst)
    begin
        if rst = '1' then
            count <= (others => '0');
        elsif clk'event and clk = '1' then
            if load = '1' then
                count <= data;
            elsif up = '1' then
                count <= count + 1;
            else
                count <= count - "00000001";
            end if;
        end if;
    end process;

    wide     <= ('0' & count) + ('0' & data);
    wrapped  <= wide(width);
    at_limit <= '1' when conv_integer(count) = limit else '0';
    u        <= unsigned(count);
    v        <= conv_unsigned(limit, width);
    s        <= signed(data) - 1;
    prod     <= u * v;
    q        <= conv_std_logic_vector(u + v, width) when u < v else count;
end rtl;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity numeric_unit is
    port (a, b   : in std_logic_vector(7 downto 0);
          sel    : in std_logic_vector(1 downto 0);
          n      : in integer range 0 to 7;
          result : out std_logic_vector(7 downto 0);
          bigger : out std_logic;
          wide   : out std_logic_vector(15 downto 0));
end numeric_unit;

architecture rtl of numeric_unit is
    signal ua, ub : unsigned(7 downto 0);
    signal sa     : signed(7 downto 0);
    signal sum    : unsigned(8 downto 0);
begin
    ua  <= unsigned(a);
    ub  <= unsigned(b);
    sa  <= signed(a);
    sum <= resize(ua, 9) + resize(ub, 9);
    bigger <= '1' when ua > ub or sa < 0 else '0';
    wide <= std_logic_vector(ua * ub);
    process (sel, ua, ub, sa, n, sum)
    begin
        case sel is
            when "00" => result <= std_logic_vector(sum(7 downto 0));
            when "01" => result <= std_logic_vector(ua - ub);
            when "10" => result <= std_logic_vector(shift_left(ua, n));
            when others =>
                if to_integer(ua) = 3 then
                    result <= std_logic_vector(to_unsigned(n, 8));
                else
                    result <= std_logic_vector(abs sa);
                end if;
        end case;
    end process;
end rtl;
