-- Attributes of a vector ('range in an aggregate, 'low, 'high,
-- 'reverse_range), slices of an ascending signal and a concatenation.
library ieee;
use ieee.std_logic_1164.all;
entity vec_attrs is
  port (a : in std_logic_vector(3 downto 0);
        z : out std_logic;
        lo, hi : out std_logic_vector(1 downto 0);
        rv : out std_logic_vector(0 to 3);
        sa : out std_logic_vector(1 to 2);
        cat : out std_logic_vector(0 to 5));
end vec_attrs;
architecture r of vec_attrs is
  signal asc : std_logic_vector(0 to 3);
begin
  z <= '1' when a = (a'range => '0') else '0';
  lo <= a(a'low + 1 downto a'low);
  hi <= a(a'high downto a'high - 1);
  process (a)
  begin
    for i in a'reverse_range loop
      rv(i) <= a(i);
    end loop;
  end process;
  asc <= a;
  sa <= asc(1 to 2);
  cat <= asc(0 to 1) & a;
end r;
