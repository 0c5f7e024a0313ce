-- High impedance as the default of a case that overrides it for some
-- choices: a tri-state driver off exactly where no choice assigns.
library ieee;
use ieee.std_logic_1164.all;

entity casez is
    port (sel : in std_logic_vector(1 downto 0);
          a, b : in std_logic;
          y : out std_logic);
end casez;

architecture rtl of casez is
begin
    p_z : process (sel, a, b)
    begin
        y <= 'Z';
        case sel is
            when "00" => y <= a;
            when "01" => y <= b;
            when others => null;
        end case;
    end process;
end rtl;
