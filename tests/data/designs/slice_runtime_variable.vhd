-- The byte lane of a variable chosen by an input: refused at the target's
-- line, as for a signal.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity slice_runtime_variable is
  port (lane : in unsigned(1 downto 0);
        d : in std_logic_vector(7 downto 0);
        y, z : out std_logic_vector(31 downto 0));
end slice_runtime_variable;
architecture r of slice_runtime_variable is
begin
  y <= (others => '0');
  process (lane, d)
    variable v : std_logic_vector(31 downto 0);
  begin
    v := (others => '0');
    v(to_integer(lane) * 8 + 7 downto to_integer(lane) * 8) := d;
    z <= v;
  end process;
end r;
