-- A constant table of 4096 elements of 33 bits read at an index given by
-- an input: more bits than a loop of the design may iterate over, but a
-- table, not a loop.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity wide_table is
  port (a : in std_logic_vector(11 downto 0); y : out std_logic_vector(32 downto 0));
end wide_table;

architecture rtl of wide_table is
  subtype word_t is std_logic_vector(32 downto 0);
  type table_t is array (0 to 4095) of word_t;
  constant TABLE : table_t := (0 => (0 => '1', others => '0'), 100 => (32 => '1', 7 downto 4 => '1', others => '0'),
                               2047 => (others => '1'), 4095 => (31 downto 16 => '1', others => '0'),
                               others => (others => '0'));
begin
  y <= TABLE(to_integer(unsigned(a)));
end rtl;
