-- Concatenations of vectors whose width is a generic, as operands of the
-- std_logic_arith operators: an up/down counter's next value with its
-- carry, a bit or a literal on either side, a vector beside itself.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
entity gc_count is
  generic (SIZE : natural := 8);
  port (q : in unsigned(SIZE - 1 downto 0);
        c, up : in std_logic;
        v : out unsigned(SIZE downto 0);
        w : out unsigned(SIZE downto 0);
        x : out unsigned(SIZE + 1 downto 0);
        z : out unsigned(2 * SIZE - 1 downto 0));
end gc_count;
architecture r of gc_count is
begin
  v <= ('0' & q) + c when up = '1' else ('0' & q) - c;
  w <= (q & '1') + 1;
  x <= ("01" & q) + 1;
  z <= (q & q) + 1;
end r;

library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
entity generic_concat is
  port (q : in unsigned(3 downto 0);
        c, up : in std_logic;
        v : out unsigned(4 downto 0);
        w : out unsigned(4 downto 0);
        x : out unsigned(5 downto 0);
        z : out unsigned(7 downto 0));
end generic_concat;
architecture r of generic_concat is
begin
  u : entity work.gc_count generic map (SIZE => 4) port map (q, c, up, v, w, x, z);
end r;
