-- Conversions of qualified literals as operands of operators and as the
-- actuals of a function of an unconstrained parameter, at several widths.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity converted_literals is
  port (
    r : in std_logic_vector(7 downto 0);
    y1 : out std_logic_vector(7 downto 0);
    y2 : out std_logic_vector(3 downto 0);
    y3 : out std_logic_vector(3 downto 0);
    y4 : out std_logic_vector(11 downto 0);
    y5 : out std_logic_vector(0 downto 0)
  );
end entity;

architecture rtl of converted_literals is
  function swap_halves(v : std_logic_vector) return std_logic_vector is
    alias nv : std_logic_vector(v'length - 1 downto 0) is v;
  begin
    return nv(v'length / 2 - 1 downto 0) & nv(v'length - 1 downto v'length / 2);
  end function;
begin
  y1 <= std_logic_vector(unsigned'("10000111")) xnor r;
  y2 <= std_logic_vector(signed'("1010")) and r(3 downto 0);
  y3 <= swap_halves(std_logic_vector(unsigned'("0011"))) xor r(7 downto 4);
  y4 <= r & "0000" or std_logic_vector(unsigned'(x"A5C"));
  y5 <= std_logic_vector(unsigned'("1")) nand r(0 downto 0);
end architecture;
