-- Transparent latches: one open while its gate is high, one while low.
library ieee;
use ieee.std_logic_1164.all;

entity hard_latch is
  port (g, d, e : in std_logic;
        q_high, q_low : out std_logic);
end hard_latch;

architecture rtl of hard_latch is
begin
  open_high : process (g, d)
  begin
    if g = '1' then
      q_high <= d;
    end if;
  end process;

  open_low : process (g, d, e)
  begin
    if g = '0' then
      q_low <= d xor e;
    end if;
  end process;
end rtl;
