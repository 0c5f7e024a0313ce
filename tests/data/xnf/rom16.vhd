library ieee;
use ieee.std_logic_1164.all;
entity rom16 is
  port (a : in std_logic_vector(3 downto 0);
        d : out std_logic_vector(7 downto 0));
end rom16;
architecture rtl of rom16 is
begin
  process (a)
  begin
    case a is
      when "0000" => d <= x"3A";
      when "0001" => d <= x"C5";
      when "0010" => d <= x"7E";
      when "0011" => d <= x"01";
      when "0100" => d <= x"99";
      when "0101" => d <= x"F0";
      when "0110" => d <= x"2B";
      when "0111" => d <= x"64";
      when "1000" => d <= x"D7";
      when "1001" => d <= x"18";
      when "1010" => d <= x"AF";
      when "1011" => d <= x"53";
      when "1100" => d <= x"E2";
      when "1101" => d <= x"4C";
      when "1110" => d <= x"B6";
      when others => d <= x"8D";
    end case;
  end process;
end rtl;
