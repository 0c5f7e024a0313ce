-- Parity of 64 inputs by a loop over a variable.
library ieee;
use ieee.std_logic_1164.all;

entity parity64 is
  port (d : in std_logic_vector(63 downto 0);
        p : out std_logic);
end parity64;

architecture rtl of parity64 is
begin
  process (d)
    variable x : std_logic;
  begin
    x := '0';
    for i in d'range loop
      x := x xor d(i);
    end loop;
    p <= x;
  end process;
end rtl;
