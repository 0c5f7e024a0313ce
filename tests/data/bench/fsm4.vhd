-- Four-state traffic-light controller.
library ieee;
use ieee.std_logic_1164.all;

entity fsm4 is
  port (clk, rst, car, timeout : in std_logic;
        red, yellow, green : out std_logic);
end fsm4;

architecture rtl of fsm4 is
  type state_t is (s_red, s_green, s_yellow, s_wait);
  signal state : state_t;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      state <= s_red;
    elsif rising_edge(clk) then
      case state is
        when s_red =>
          if car = '1' then
            state <= s_green;
          end if;
        when s_green =>
          if timeout = '1' then
            state <= s_yellow;
          end if;
        when s_yellow =>
          state <= s_wait;
        when s_wait =>
          if timeout = '1' then
            state <= s_red;
          end if;
      end case;
    end if;
  end process;
  red <= '1' when state = s_red or state = s_wait else '0';
  yellow <= '1' when state = s_yellow else '0';
  green <= '1' when state = s_green else '0';
end rtl;
