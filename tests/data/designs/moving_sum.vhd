-- A moving sum: an array of vectors shifted on the clock by
-- concatenating an element and a slice, summed by a loop with resize.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity moving_sum is
  generic (n : natural := 4);
  port (clk : in std_logic;
        d : in std_logic_vector(n - 1 downto 0);
        sum : out unsigned(n + 1 downto 0));
end moving_sum;
architecture r of moving_sum is
  type hist_t is array (0 to 3) of unsigned(n - 1 downto 0);
  signal hist : hist_t;
begin
  process (clk)
    variable acc : unsigned(n + 1 downto 0);
  begin
    if rising_edge(clk) then
      hist <= unsigned(d) & hist(0 to 2);
    end if;
  end process;
  process (hist)
    variable acc : unsigned(n + 1 downto 0);
  begin
    acc := (others => '0');
    for i in hist'range loop
      acc := acc + resize(hist(i), n + 2);
    end loop;
    sum <= acc;
  end process;
end r;
