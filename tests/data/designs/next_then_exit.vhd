-- A next and an exit of the same loop body, both on conditions known only
-- at run time: an iteration left by its next never reaches its exit.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity next_then_exit is
  port (a, b : in  std_logic_vector(3 downto 0);
        k1   : out unsigned(1 downto 0);
        k2   : out unsigned(2 downto 0));
end next_then_exit;

architecture rtl of next_then_exit is
begin
  process (a, b)
    variable k : integer range 0 to 3;
    variable n : integer range 0 to 4;
  begin
    k := 0;
    for i in 0 to 3 loop
      next when a(i) = '0';
      k := i;
      exit when b(i) = '1';
    end loop;
    k1 <= to_unsigned(k, 2);
    -- The same with if-statements, counting the iterations that get past
    -- their next.
    n := 0;
    for i in 3 downto 0 loop
      if a(i) = '1' then
        next;
      end if;
      n := n + 1;
      if b(i) = '0' then
        exit;
      end if;
    end loop;
    k2 <= to_unsigned(n, 3);
  end process;
end rtl;
