-- An 8-bit loadable up/down counter with synchronous enable and
-- asynchronous reset, counting through std_logic_unsigned.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;

entity updown_counter is
    port (
        clk, reset : in std_logic;
        enable, load, up : in std_logic;
        data : in std_logic_vector(7 downto 0);
        count : out std_logic_vector(7 downto 0);
        at_max : out std_logic
    );
end updown_counter;

architecture rtl of updown_counter is
    signal value : std_logic_vector(7 downto 0);
begin
    process (clk, reset)
    begin
        if reset = '1' then
            value <= (others => '0');
        elsif rising_edge(clk) then
            if load = '1' then
                value <= data;
            elsif enable = '1' then
                if up = '1' then
                    value <= value + 1;
                else
                    value <= value - 1;
                end if;
            end if;
        end if;
    end process;
    count <= value;
    at_max <= '1' when value = "11111111" else '0';
end rtl;
