-- A machine whose start state is its signal's initial value: no reset.
library ieee;
use ieee.std_logic_1164.all;
entity fsm_start is
  port (clk, go : in std_logic; busy : out std_logic);
end fsm_start;
architecture r of fsm_start is
  type state_t is (idle, run, done);
  signal st : state_t := idle;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      case st is
        when idle => if go = '1' then st <= run; end if;
        when run => st <= done;
        when done => st <= idle;
      end case;
    end if;
  end process;
  busy <= '1' when st = run else '0';
end r;
