-- A signed multiply-accumulate and an address decoder through
-- std_logic_arith and std_logic_signed, with conversions between integers,
-- signed values and std_logic_vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
use ieee.std_logic_signed.all;

entity mac is
    port (
        clk, clear : in std_logic;
        x, y : in std_logic_vector(7 downto 0);
        address : in std_logic_vector(3 downto 0);
        sum : out std_logic_vector(15 downto 0);
        select_lines : out std_logic_vector(15 downto 0);
        overflow : out std_logic
    );
end mac;

architecture rtl of mac is
    signal total : signed(15 downto 0);
    signal product : signed(15 downto 0);
begin
    product <= signed(x) * signed(y);

    process (clk)
    begin
        if clk'event and clk = '1' then
            if clear = '1' then
                total <= conv_signed(0, 16);
            else
                total <= total + product;
            end if;
        end if;
    end process;

    sum <= conv_std_logic_vector(total, 16);
    overflow <= '1' when total > 16000 or total < -16000 else '0';

    decode : process (address)
    begin
        select_lines <= (others => '0');
        select_lines(conv_integer(unsigned(address))) <= '1';
    end process;
end rtl;
