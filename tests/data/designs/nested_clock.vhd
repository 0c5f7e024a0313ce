-- A clock and an active-low reset handed down through two levels of
-- instances: a down counter reloaded at zero (the leaf), two of them of
-- different widths chained in a timer pair, and the pair under the top,
-- which registers when both counters are at zero.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity down_cnt is
  generic (width : natural := 3);
  port (clk, nreset, ena : in std_logic;
        period : in unsigned(width - 1 downto 0);
        zero : out std_logic);
end down_cnt;
architecture r of down_cnt is
  signal c : unsigned(width - 1 downto 0);
begin
  process (clk, nreset)
  begin
    if nreset = '0' then
      c <= (others => '0');
    elsif rising_edge(clk) then
      if ena = '1' then
        if c = 0 then
          c <= period;
        else
          c <= c - 1;
        end if;
      end if;
    end if;
  end process;
  zero <= '1' when c = 0 else '0';
end r;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity timer_pair is
  port (clk, nreset, ena : in std_logic;
        p : in unsigned(3 downto 0);
        fast, slow : out std_logic);
end timer_pair;
architecture r of timer_pair is
  signal f, step : std_logic;
begin
  u_fast : entity work.down_cnt generic map (width => 2)
    port map (clk => clk, nreset => nreset, ena => ena, period => p(1 downto 0), zero => f);
  step <= f and ena;
  u_slow : entity work.down_cnt generic map (width => 4)
    port map (clk, nreset, step, p, slow);
  fast <= f;
end r;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity nested_clock is
  port (clk, arst_n, ena : in std_logic;
        p : in unsigned(3 downto 0);
        fast, slow, both : out std_logic);
end nested_clock;
architecture r of nested_clock is
  signal f, s : std_logic;
begin
  pair : entity work.timer_pair port map (clk => clk, nreset => arst_n, ena => ena, p => p, fast => f, slow => s);
  process (clk, arst_n)
  begin
    if arst_n = '0' then
      both <= '0';
    elsif rising_edge(clk) then
      both <= f and s;
    end if;
  end process;
  fast <= f;
  slow <= s;
end r;
