library ieee;
use ieee.std_logic_1164.all;
entity fsm is
  port (clk, rst, go : in std_logic; busy : out std_logic);
end fsm;
architecture r of fsm is
  type state_t is (idle, run, done);
  signal st : state_t;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      st <= idle;
    elsif rising_edge(clk) then
      case st is
        when idle => if go = '1' then st <= run; end if;
        when run => st <= done;
        when done => st <= idle;
      end case;
    end if;
  end process;
  busy <= '1' when st = run else '0';
end r;
