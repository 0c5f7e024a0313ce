-- Two counters on two unrelated clocks; the second domain also samples
-- the first counter's low bit.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity hard_twoclk is
  port (clk_a, clk_b, en : in std_logic;
        count_a, count_b : out std_logic_vector(2 downto 0);
        crossed : out std_logic);
end hard_twoclk;

architecture rtl of hard_twoclk is
  signal ca, cb : unsigned(2 downto 0) := "000";
begin
  dom_a : process (clk_a)
  begin
    if rising_edge(clk_a) then
      if en = '1' then
        ca <= ca + 1;
      end if;
    end if;
  end process;
  dom_b : process (clk_b)
  begin
    if falling_edge(clk_b) then
      cb <= cb + 1;
      crossed <= ca(0);
    end if;
  end process;
  count_a <= std_logic_vector(ca);
  count_b <= std_logic_vector(cb);
end rtl;
