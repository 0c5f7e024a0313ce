-- A latch of an IF without ELSE, and a default for a whole vector
-- overridden by slices later in the same process.
library ieee;
use ieee.std_logic_1164.all;
entity defaults is
  port (en, d : in std_logic;
        dv : in std_logic_vector(3 downto 0);
        q : out std_logic;
        o : out std_logic_vector(7 downto 0));
end defaults;
architecture r of defaults is
begin
  process (en, d)
  begin
    if en = '1' then
      q <= d;
    end if;
  end process;
  process (dv)
  begin
    o <= (others => '0');
    o(3 downto 0) <= dv;
    o(7) <= '1';
  end process;
end r;
