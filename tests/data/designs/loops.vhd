-- Loops of a combinational process: a count of ones, the first one found
-- (left by exit), and a reversal element by element.
library ieee;
use ieee.std_logic_1164.all;
entity loops is
  port (a : in std_logic_vector(7 downto 0);
        first_one : out integer range 0 to 8;
        cnt : out integer range 0 to 8;
        r : out std_logic_vector(7 downto 0));
end loops;
architecture rtl of loops is
begin
  process (a)
    variable n : integer range 0 to 8;
    variable k : integer range 0 to 8;
  begin
    n := 0;
    for i in a'range loop
      if a(i) = '1' then
        n := n + 1;
      end if;
    end loop;
    cnt <= n;
    k := 8;
    for i in 0 to 7 loop
      if a(i) = '1' then
        k := i;
        exit;
      end if;
    end loop;
    first_one <= k;
    for i in 0 to 7 loop
      r(i) <= a(7 - i);
    end loop;
  end process;
end rtl;
