-- An aggregate beside a scalar in "&": a literal, a signal, either side,
-- ranged by a static or a generic bound, as an assigned value and as the
-- value of a function's return.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity scalar_pieces is
  generic (W : positive := 6);
  port (c, d : in std_logic;
        y : out std_logic_vector(7 downto 0);
        z : out std_logic_vector(3 downto 0);
        u : out unsigned(W - 1 downto 0);
        s : out signed(5 downto 0));
end scalar_pieces;

architecture rtl of scalar_pieces is
  function top(n : positive) return signed is
  begin
    return '0' & (n - 2 downto 0 => '1');
  end function;
begin
  y <= '1' & (6 downto 0 => c);
  z <= (3 downto 2 => d) & c & '0';
  u <= d & (W - 2 downto 0 => c);
  s <= top(6) when c = '1' else (5 downto 1 => '1') & d;
end rtl;
