-- The right operand of a boolean and/or/nand/nor is not evaluated when the
-- left one decides: its index may lie outside the array then.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity short_circuit_index is
  port (d : in std_logic_vector(5 downto 0);
        y, z, u, w : out std_logic_vector(6 downto 0);
        tz : out unsigned(2 downto 0));
end entity;
architecture rtl of short_circuit_index is
begin
  process (d)
    variable n : integer range 0 to 6;
  begin
    for i in 0 to 6 loop
      if i < 6 and d(i) = '1' then y(i) <= '1'; else y(i) <= '0'; end if;
      if i = 6 or d(i) = '0' then z(i) <= '0'; else z(i) <= '1'; end if;
      if i < 6 nand d(i) = '1' then u(i) <= '1'; else u(i) <= '0'; end if;
      if i >= 6 nor d(i) = '0' then w(i) <= '1'; else w(i) <= '0'; end if;
    end loop;
    n := 0;
    while n < 6 and d(n) = '0' loop
      n := n + 1;
    end loop;
    tz <= to_unsigned(n, 3);
  end process;
end architecture;
