-- Ports and signals named like the supply nets, in other letter cases.
library ieee;
use ieee.std_logic_1164.all;

entity supply_names is
    port (Vcc, a, b : in std_logic;
          one, zero, y, z : out std_logic);
end supply_names;

architecture rtl of supply_names is
    signal GND : std_logic;
begin
    GND <= a and b;
    one <= '1';
    zero <= '0';
    y <= Vcc and a;
    z <= GND xor Vcc;
end rtl;
