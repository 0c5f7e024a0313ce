-- std_logic_unsigned and std_logic_arith on std_logic_vector: a sum, a
-- conversion to integer and back, a comparison.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;
use ieee.std_logic_arith.all;
entity slv_arith is
  port (a, b : in std_logic_vector(3 downto 0);
        s : out std_logic_vector(3 downto 0);
        i : out integer range 0 to 15;
        v : out std_logic_vector(3 downto 0);
        gt : out std_logic);
end slv_arith;
architecture r of slv_arith is
begin
  s <= a + b;
  i <= conv_integer(a);
  v <= conv_std_logic_vector(conv_integer(b) + 1, 4);
  gt <= '1' when a > b else '0';
end r;
