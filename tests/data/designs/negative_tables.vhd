-- Constant tables whose index range goes below zero, read at a run-time
-- index: a two's complement index picks the element it names.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity negative_tables is
  port (k    : in  std_logic_vector(2 downto 0);
        mid  : out std_logic_vector(2 downto 0);
        left : out std_logic_vector(3 downto 0);
        neg  : out std_logic_vector(1 downto 0));
end negative_tables;

architecture rtl of negative_tables is
  type mid_t is array (-2 to 2) of std_logic_vector(2 downto 0);
  constant MIDS : mid_t := ("101", "011", "000", "110", "111");
  type left_t is array (-4 to 1) of std_logic_vector(3 downto 0);
  constant LEFTS : left_t := (x"9", x"3", x"c", x"5", x"e", x"7");
  type neg_t is array (-4 to -1) of std_logic_vector(1 downto 0);
  constant NEGS : neg_t := ("01", "11", "10", "00");
  signal i : integer range -4 to 3;
begin
  i <= to_integer(signed(k));
  mid  <= MIDS(i) when i >= -2 and i <= 2 else "100";
  left <= LEFTS(i) when i <= 1 else x"0";
  neg  <= NEGS(i) when i < 0 else "11";
end rtl;
