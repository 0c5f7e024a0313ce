-- Slices bounded by a loop's parameter as operands of a concatenation, of
-- not, and converted for a numeric_std sum.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity loop_operands is
  port (a : in std_logic_vector(5 downto 0);
        y5 : out std_logic_vector(8 downto 0);
        y6 : out std_logic_vector(5 downto 0);
        y7 : out unsigned(5 downto 0));
end loop_operands;
architecture r of loop_operands is
begin
  process (a)
  begin
    for i in 0 to 2 loop
      y5(3 * i + 2 downto 3 * i) <= a(2 * i + 1 downto 2 * i) & '0';
      y6(2 * i + 1 downto 2 * i) <= not a(2 * i + 1 downto 2 * i);
      y7(2 * i + 1 downto 2 * i) <= unsigned(a(2 * i + 1 downto 2 * i)) + 1;
    end loop;
  end process;
end r;
