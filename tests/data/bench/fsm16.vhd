-- Sixteen-state sequencer with two branch inputs and a Moore output.
library ieee;
use ieee.std_logic_1164.all;

entity fsm16 is
  port (clk, rst, go, skip : in std_logic;
        z : out std_logic_vector(3 downto 0);
        done : out std_logic);
end fsm16;

architecture rtl of fsm16 is
  type state_t is (st0, st1, st2, st3, st4, st5, st6, st7, st8, st9, st10, st11, st12, st13, st14, st15);
  signal state : state_t;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      state <= st0;
    elsif rising_edge(clk) then
      case state is
        when st0 =>
          if go = '1' then
            state <= st1;
          elsif skip = '1' then
            state <= st3;
          end if;
          z <= "0000";
        when st1 =>
          if go = '1' then
            state <= st2;
          elsif skip = '1' then
            state <= st8;
          end if;
          z <= "0001";
        when st2 =>
          if go = '1' then
            state <= st3;
          elsif skip = '1' then
            state <= st13;
          end if;
          z <= "0011";
        when st3 =>
          if go = '1' then
            state <= st4;
          elsif skip = '1' then
            state <= st2;
          end if;
          z <= "0010";
        when st4 =>
          if go = '1' then
            state <= st5;
          elsif skip = '1' then
            state <= st7;
          end if;
          z <= "0110";
        when st5 =>
          if go = '1' then
            state <= st6;
          elsif skip = '1' then
            state <= st12;
          end if;
          z <= "0111";
        when st6 =>
          if go = '1' then
            state <= st7;
          elsif skip = '1' then
            state <= st1;
          end if;
          z <= "0101";
        when st7 =>
          if go = '1' then
            state <= st8;
          elsif skip = '1' then
            state <= st6;
          end if;
          z <= "0100";
        when st8 =>
          if go = '1' then
            state <= st9;
          elsif skip = '1' then
            state <= st11;
          end if;
          z <= "1100";
        when st9 =>
          if go = '1' then
            state <= st10;
          elsif skip = '1' then
            state <= st0;
          end if;
          z <= "1101";
        when st10 =>
          if go = '1' then
            state <= st11;
          elsif skip = '1' then
            state <= st5;
          end if;
          z <= "1111";
        when st11 =>
          if go = '1' then
            state <= st12;
          elsif skip = '1' then
            state <= st10;
          end if;
          z <= "1110";
        when st12 =>
          if go = '1' then
            state <= st13;
          elsif skip = '1' then
            state <= st15;
          end if;
          z <= "1010";
        when st13 =>
          if go = '1' then
            state <= st14;
          elsif skip = '1' then
            state <= st4;
          end if;
          z <= "1011";
        when st14 =>
          if go = '1' then
            state <= st15;
          elsif skip = '1' then
            state <= st9;
          end if;
          z <= "1001";
        when st15 =>
          if go = '1' then
            state <= st0;
          elsif skip = '1' then
            state <= st14;
          end if;
          z <= "1000";
      end case;
    end if;
  end process;
  done <= '1' when state = st15 else '0';
end rtl;
