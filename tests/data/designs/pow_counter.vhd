-- A counter of an integer signal up to a generic power of two, and a
-- qualified literal.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity pow_counter is
  generic (n : natural := 3);
  port (clk, rst : in std_logic;
        q : out integer range 0 to 2**n - 1;
        wrap : out std_logic;
        lit : out std_logic_vector(3 downto 0));
end pow_counter;
architecture r of pow_counter is
  constant top : natural := 2**n - 1;
  signal c : integer range 0 to top;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      c <= 0;
    elsif rising_edge(clk) then
      if c = top then
        c <= 0;
      else
        c <= c + 1;
      end if;
    end if;
  end process;
  q <= c;
  wrap <= '1' when c = top else '0';
  lit <= std_logic_vector'("0101");
end r;
