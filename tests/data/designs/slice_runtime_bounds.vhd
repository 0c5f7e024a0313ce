-- A byte lane chosen by an input: the slice assigned has bounds known only
-- in hardware, which is refused at the target's line.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity slice_runtime_bounds is
  port (lane : in unsigned(1 downto 0);
        d : in std_logic_vector(7 downto 0);
        y, z : out std_logic_vector(31 downto 0));
end slice_runtime_bounds;
architecture r of slice_runtime_bounds is
begin
  process (lane, d)
  begin
    y <= (others => '0');
    y(to_integer(lane) * 8 + 7 downto to_integer(lane) * 8) <= d;
  end process;
  z <= (others => '0');
end r;
