-- A bidirectional bus of std_ulogic_vector: driven through a conversion of
-- a std_logic_vector that a conditional assignment with no last else
-- chooses (held where no condition holds), and read back through the
-- other conversion into a register on the falling edge of a second clock.
-- The choice's sources load on the falling edge of the first clock.
library ieee;
use ieee.std_logic_1164.all;

entity hard_inout_bus is
  port (wclk, rclk, oe : in std_logic;
        sel : in std_logic_vector(1 downto 0);
        d : in std_logic_vector(3 downto 0);
        data : inout std_ulogic_vector(3 downto 0);
        seen : out std_logic_vector(3 downto 0));
end hard_inout_bus;

architecture rtl of hard_inout_bus is
  signal r0, r1, datao, datai : std_logic_vector(3 downto 0);
begin
  data <= "ZZZZ" when oe = '0' else std_ulogic_vector(datao);
  datai <= std_logic_vector(data);
  datao <= r0 when sel = "01" else r1 when sel = "10";

  load : process (wclk)
  begin
    if wclk'event and wclk = '0' then
      if sel = "11" then
        r1 <= d;
      else
        r0 <= d;
      end if;
    end if;
  end process;

  sample : process (rclk)
  begin
    if rclk'event and rclk = '0' then
      seen <= datai;
    end if;
  end process;
end rtl;
