-- An index past an alias's own bounds, known only once the function is
-- called: the alias is numbered 3 downto 0, the index is 4.
library ieee;
use ieee.std_logic_1164.all;

entity alias_range_outside is
  port (
    x : in std_logic_vector(7 downto 0);
    y : out std_logic
  );
end entity;

architecture rtl of alias_range_outside is
  function past_top(v : std_logic_vector) return std_logic is
    alias nv : std_logic_vector(v'length - 1 downto 0) is v;
  begin
    return nv(v'length);
  end function;
begin
  y <= past_top(x(7 downto 4));
end architecture;
