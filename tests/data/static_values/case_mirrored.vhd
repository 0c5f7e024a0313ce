-- Constant choices of the other direction than the selector's beside the
-- literal of the mirrored value: distinct choices.
library ieee;
use ieee.std_logic_1164.all;
entity case_mirrored is
  port (d : in std_logic_vector(3 downto 0);
        a : in std_logic_vector(0 to 3);
        m, n : out std_logic_vector(1 downto 0));
end case_mirrored;
architecture r of case_mirrored is
  constant cu : std_logic_vector(0 to 3) := "0011";
  constant cn : std_logic_vector(3 downto 0) := "0011";
begin
  process (d)
  begin
    case d is
      when cu => m <= "01";
      when "1100" => m <= "10";
      when others => m <= "00";
    end case;
  end process;
  process (a)
  begin
    case a is
      when cn => n <= "01";
      when "1100" => n <= "10";
      when others => n <= "00";
    end case;
  end process;
end r;
