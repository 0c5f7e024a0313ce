-- A register file: an array signal written at a converted address in a
-- clocked process and read at another.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity rf is
  port (clk, we : in std_logic;
        wa, ra : in unsigned(1 downto 0);
        d : in std_logic_vector(2 downto 0);
        q : out std_logic_vector(2 downto 0));
end rf;
architecture r of rf is
  type mem_t is array (0 to 3) of std_logic_vector(2 downto 0);
  signal mem : mem_t;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if we = '1' then
        mem(to_integer(wa)) <= d;
      end if;
    end if;
  end process;
  q <= mem(to_integer(ra));
end r;
