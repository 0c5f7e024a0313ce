-- A CASE nested in an IF, leaving a signal and a variable unassigned for
-- some choices: both keep their value there.
library ieee;
use ieee.std_logic_1164.all;

entity casehold is
    port (en : in std_logic;
          sel : in std_logic_vector(1 downto 0);
          a, b : in std_logic;
          y, z : out std_logic);
end casehold;

architecture rtl of casehold is
begin
    p_if : process (en, sel, a, b)
    begin
        if en = '1' then
            y <= b;
        else
            case sel is
                when "00" => y <= a;
                when "01" => y <= not b;
                when others => null;
            end case;
        end if;
    end process;

    p_var : process (sel, a, b)
        variable v : std_logic;
    begin
        case sel is
            when "00" => v := a;
            when "10" => v := a xor b;
            when others => null;
        end case;
        z <= v;
    end process;
end rtl;
