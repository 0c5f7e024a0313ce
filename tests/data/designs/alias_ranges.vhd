-- Aliases numbered other than their objects: a slice renumbered, a slice
-- turned ascending, and a parameter renumbered from 0 inside a function.
library ieee;
use ieee.std_logic_1164.all;

entity alias_ranges is
  port (
    x : in std_logic_vector(11 downto 0);
    y : out std_logic_vector(5 downto 0)
  );
end entity;

architecture rtl of alias_ranges is
  function low_bit(v : std_logic_vector) return std_logic is
    alias nv : std_logic_vector(v'length - 1 downto 0) is v;
  begin
    return nv(0);
  end function;
  function high_bit(v : std_logic_vector) return std_logic is
    alias nv : std_logic_vector(1 to v'length) is v;
  begin
    return nv(1);
  end function;
  alias xm : std_logic_vector(7 downto 4) is x(11 downto 8);
  alias xa : std_logic_vector(0 to 3) is x(3 downto 0);
begin
  y(0) <= xm(4);
  y(1) <= xm(7);
  y(2) <= xa(0) and xa(3);
  y(3) <= low_bit(x(6 downto 3));
  y(4) <= low_bit(x);
  y(5) <= high_bit(x(5 downto 2));
end architecture;
