-- A request and its acknowledge crossing between two clock domains, each
-- way through two registers: a variable read before it is assigned (the
-- first stage) and the signal it feeds (the second), all reset at once by
-- an active-low reset.
library ieee;
use ieee.std_logic_1164.all;

entity hard_sync is
  port (rst_n, clk_a, clk_b, req : in std_logic;
        req_b, ack_a : out std_logic);
end hard_sync;

architecture rtl of hard_sync is
  signal req_r, req_s, ack_s : std_logic;
begin
  launch : process (clk_a, rst_n)
  begin
    if rst_n = '0' then
      req_r <= '0';
    elsif clk_a'event and clk_a = '1' then
      req_r <= req;
    end if;
  end process;

  to_b : process (clk_b, rst_n)
    variable ff1 : std_logic;
  begin
    if rst_n = '0' then
      ff1 := '0';
      req_s <= '0';
    elsif clk_b'event and clk_b = '1' then
      req_s <= ff1;
      ff1 := req_r;
    end if;
  end process;

  to_a : process (clk_a, rst_n)
    variable ff1 : std_logic;
  begin
    if rst_n = '0' then
      ff1 := '0';
      ack_s <= '0';
    elsif clk_a'event and clk_a = '1' then
      ack_s <= ff1;
      ff1 := req_s;
    end if;
  end process;

  req_b <= req_s;
  ack_a <= ack_s;
end rtl;
