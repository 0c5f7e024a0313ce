-- Tri-state drivers: a conditional assignment and a process, and a latch.
library ieee;
use ieee.std_logic_1164.all;

entity tristate is
  port (oe, d, g : in std_logic;
        y, w, l : out std_logic);
end tristate;

architecture rtl of tristate is
begin
  y <= d when oe = '1' else 'Z';

  pw : process (oe, d)
  begin
    if oe = '0' then
      w <= not d;
    else
      w <= 'Z';
    end if;
  end process;

  pl : process (g, d)
  begin
    if g = '1' then
      l <= d;
    end if;
  end process;
end rtl;
