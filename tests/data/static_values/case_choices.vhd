-- Case statements and selected assignments over vectors of both directions
-- whose choices are literals and constants of both directions.
library ieee;
use ieee.std_logic_1164.all;

entity case_choices is
  port (a : in std_logic_vector(0 to 3);
        d : in std_logic_vector(3 downto 0);
        ma, md, sa, sd : out std_logic_vector(1 downto 0));
end case_choices;

architecture r of case_choices is
  constant cu : std_logic_vector(0 to 3) := "0011";
  constant cn : std_logic_vector(3 downto 0) := "0110";
begin
  with a select sa <= "01" when "0001", "10" when "0101", "11" when cn, "00" when others;
  with d select sd <= "01" when cu, "10" when "0111", "00" when others;
  process (a)
  begin
    case a is
      when "0001" => ma <= "01";
      when "0101" => ma <= "10";
      when cn => ma <= "11";
      when others => ma <= "00";
    end case;
  end process;
  process (d)
  begin
    case d is
      when cu => md <= "01";
      when "0111" => md <= "10";
      when others => md <= "00";
    end case;
  end process;
end r;
