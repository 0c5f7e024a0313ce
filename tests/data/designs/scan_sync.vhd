-- A scan generator: free-running line and frame counters with neither
-- reset nor initial value, sync pulses over windows of the counts, an
-- enable that a process woken by the clock alone holds at '1', and the
-- pulses registered once more on their way out.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
use ieee.std_logic_unsigned.all;
entity scan_sync is
  port (clk : in std_logic;
        hsync, vsync, both : out std_logic;
        col : out unsigned(3 downto 0));
end scan_sync;
architecture a of scan_sync is
  signal en : std_logic;
  signal h, v : unsigned(3 downto 0);
  signal hs, vs : std_logic;
begin
  hold: process (clk)
  begin
    en <= '1';
  end process;
  both <= hs and vs;
  col <= h;
  scan: process (clk)
  begin
    if clk'event and clk = '1' then
      if en = '1' then
        if h = 11 then
          h <= "0000";
        else
          h <= h + 1;
        end if;
        if h <= 9 and h >= 7 then
          hs <= '0';
        else
          hs <= '1';
        end if;
        if v >= 5 and h >= 10 then
          v <= "0000";
        elsif h = 10 then
          v <= v + 1;
        end if;
        if v <= 4 and v >= 3 then
          vs <= '0';
        else
          vs <= '1';
        end if;
        hsync <= hs;
        vsync <= vs;
      end if;
    end if;
  end process;
end a;
