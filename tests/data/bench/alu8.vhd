-- Eight-bit ALU: a case on a three-bit opcode.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity alu8 is
  port (a, b : in unsigned(7 downto 0);
        op : in std_logic_vector(2 downto 0);
        y : out unsigned(7 downto 0);
        zero : out std_logic);
end alu8;

architecture rtl of alu8 is
  signal r : unsigned(7 downto 0);
begin
  process (a, b, op)
  begin
    case op is
      when "000" => r <= a + b;
      when "001" => r <= a + (not b) + 1;
      when "010" => r <= a and b;
      when "011" => r <= a or b;
      when "100" => r <= a xor b;
      when "101" => r <= not a;
      when "110" => r <= a(6 downto 0) & '0';
      when others => r <= '0' & a(7 downto 1);
    end case;
  end process;
  y <= r;
  zero <= '1' when r = 0 else '0';
end rtl;
