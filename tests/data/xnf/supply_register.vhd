-- A register named like the supply net.
library ieee;
use ieee.std_logic_1164.all;

entity supply_register is
    port (clk, a, b : in std_logic;
          q, one : out std_logic);
end supply_register;

architecture rtl of supply_register is
    signal vcc : std_logic;
begin
    process (clk)
    begin
        if rising_edge(clk) then
            vcc <= a xor b;
        end if;
    end process;
    q <= vcc and a;
    one <= '1';
end rtl;
