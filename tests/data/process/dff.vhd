-- Flip-flops of a clocked process: asynchronous reset, clock enable, a
-- synchronous set, and a falling-edge register written through a wait.
library ieee;
use ieee.std_logic_1164.all;

entity dff is
  port (clk, rst, en, ld, d : in std_logic;
        q_ar, q_en, q_ld, q_fe : out std_logic);
end dff;

architecture rtl of dff is
begin
  p_ar : process (clk, rst)
  begin
    if rst = '1' then
      q_ar <= '0';
    elsif rising_edge(clk) then
      q_ar <= d;
    end if;
  end process;

  p_en : process (clk)
  begin
    if clk'event and clk = '1' then
      if en = '1' then
        q_en <= d;
      end if;
    end if;
  end process;

  p_ld : process (clk)
  begin
    if rising_edge(clk) then
      if ld = '1' then
        q_ld <= '1';
      else
        q_ld <= d;
      end if;
    end if;
  end process;

  p_fe : process
  begin
    wait until clk = '0';
    q_fe <= d;
  end process;
end rtl;
