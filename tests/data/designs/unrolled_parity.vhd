-- A loop unrolled into a thousand iterations, each inlining the library's
-- XOR: the parity of the bits taken, which is a(5) xor a(6) xor a(7) (bits
-- 0 to 4 are taken an even number of times, 128, the others 127).
library ieee;
use ieee.std_logic_1164.all;

entity unrolled_parity is
  port (a : in std_logic_vector(7 downto 0);
        p : out std_logic);
end unrolled_parity;

architecture rtl of unrolled_parity is
begin
  process (a)
    variable acc : std_logic;
  begin
    acc := '0';
    for i in 0 to 1020 loop
      acc := acc xor a(i mod 8);
    end loop;
    p <= acc;
  end process;
end rtl;
