-- A register file cleared by a two-level others aggregate on an
-- asynchronous reset, overloaded functions, a comparison of unsigned
-- with an integer.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity regfile_reset is
  port (clk, rst, we : in std_logic;
        wa, ra : in unsigned(1 downto 0);
        d : in std_logic_vector(2 downto 0);
        q : out std_logic_vector(2 downto 0);
        is3 : out std_logic);
end regfile_reset;
architecture r of regfile_reset is
  type mem_t is array (0 to 3) of std_logic_vector(2 downto 0);
  signal mem : mem_t;
  function f (x : bit) return bit is begin return not x; end function;
  function f (x : std_logic) return std_logic is begin return x; end function;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      mem <= (others => (others => '0'));
    elsif rising_edge(clk) then
      if we = '1' then
        mem(to_integer(wa)) <= d;
      end if;
    end if;
  end process;
  q <= mem(to_integer(ra));
  is3 <= f(std_logic'('1')) when ra = 3 else '0';
end r;
