-- Simulation-only code beside the logic: the text packages named in use
-- clauses, a monitor process and an assertion between translate_off and
-- translate_on comments, and processes whose only wait is their last
-- statement.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_textio.all;
use std.textio.all;
entity sim_only_code is
  port (a, b, c : in bit; y, z, w : out bit);
end sim_only_code;
architecture r of sim_only_code is
  signal t : bit;
begin
  -- synthesis translate_off
  monitor : process
    variable l : line;
  begin
    wait for 10 ns;
    write(l, string'("a = "));
    write(l, a);
    writeline(output, l);
    report "checked" severity note;
    wait;
  end process;
  -- synthesis translate_on
  p_and : process
  begin
    t <= a and b;
    wait on a, b;
  end process;
  p_xor : process
  begin
    y <= t xor c;
    wait on t, c;
  end process;
  --pragma synthesis_off
  assert a = '0' report "a is set" severity failure;
  --pragma synthesis_on
  z <= a or c;
  -- SYNOPSYS TRANSLATE_OFF
  w <= b;
  -- synopsys translate_on
  w <= not b;
end r;
