-- An entity instantiated directly with a generic width: a register with
-- asynchronous reset on the rising edge of a std_logic clock.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity reg is
  generic (width : natural := 4);
  port (clk, rst : in std_logic;
        d : in std_logic_vector(width - 1 downto 0);
        q : out std_logic_vector(width - 1 downto 0));
end reg;
architecture r of reg is
begin
  process (clk, rst)
  begin
    if rst = '1' then
      q <= (others => '0');
    elsif rising_edge(clk) then
      q <= d;
    end if;
  end process;
end r;
library ieee;
use ieee.std_logic_1164.all;
entity g1 is
  port (clk, rst : in std_logic;
        d : in std_logic_vector(5 downto 0);
        q : out std_logic_vector(5 downto 0));
end g1;
architecture r of g1 is
begin
  u : entity work.reg generic map (width => 6) port map (clk, rst, d, q);
end r;
