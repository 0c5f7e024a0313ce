-- Generics whose default is a null array: left at it, given another null
-- value (a literal and a constant), or given bits by a generic map; the
-- stage's start value and mode are computed from the generic's length.
library ieee;
use ieee.std_logic_1164.all;

entity null_stage is
  generic (INIT : std_logic_vector := ""; NAME : string := "");
  port (a : in std_logic_vector(3 downto 0); y : out std_logic_vector(3 downto 0); named : out std_logic);
end null_stage;

architecture rtl of null_stage is
  function pick(v : std_logic_vector; w : natural) return std_logic_vector is
    variable r : std_logic_vector(w - 1 downto 0) := (others => '0');
  begin
    if v'length = w then
      r := v;
    end if;
    return r;
  end function;
  constant START : std_logic_vector(3 downto 0) := pick(INIT, 4);
begin
  y <= a xor START;
  g_named : if NAME'length > 0 generate
    named <= '1';
  end generate;
  g_plain : if NAME'length = 0 generate
    named <= '0';
  end generate;
end rtl;

library ieee;
use ieee.std_logic_1164.all;

entity null_generics is
  port (a : in std_logic_vector(3 downto 0);
        y0, y1, y2, y3 : out std_logic_vector(3 downto 0);
        n : out std_logic_vector(3 downto 0);
        e : out std_logic_vector(4 downto 0));
end null_generics;

architecture rtl of null_generics is
  constant EMPTY : std_logic_vector := "";
begin
  u0 : entity work.null_stage port map (a, y0, n(0));
  u1 : entity work.null_stage generic map (INIT => "1010", NAME => "one") port map (a, y1, n(1));
  u2 : entity work.null_stage generic map (INIT => EMPTY, NAME => "") port map (a, y2, n(2));
  u3 : entity work.null_stage generic map (INIT => "", NAME => "x") port map (a, y3, n(3));
  e <= EMPTY & a & '1' & EMPTY;
end rtl;
