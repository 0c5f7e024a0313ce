-- String constants computed by functions from 'image of their
-- parameters: of an expression of a parameter, through a nested call, of
-- an enumeration, in a constant of the function; and a vector constant of
-- an unconstrained type sized by a function.
library ieee;
use ieee.std_logic_1164.all;

package const_text_pkg is
  type speed_t is (fast, slow);
  function twice_text(n : integer) return string;
  function label_of(n : integer; s : speed_t) return string;
  function ones(n : natural) return std_logic_vector;
end const_text_pkg;

package body const_text_pkg is
  function twice_text(n : integer) return string is
  begin
    return integer'image(n * 2);
  end twice_text;

  function label_of(n : integer; s : speed_t) return string is
    constant kind : string := speed_t'image(s);
  begin
    return twice_text(n - 1) & "_" & kind;
  end label_of;

  function ones(n : natural) return std_logic_vector is
    variable r : std_logic_vector(n - 1 downto 0) := (others => '1');
  begin
    return r;
  end ones;
end const_text_pkg;

library ieee;
use ieee.std_logic_1164.all;
use work.const_text_pkg.all;

entity const_text is
  generic (n : integer := 13);
  port (a : in std_logic_vector(5 downto 0);
        len : out integer range 0 to 15;
        c1, c2, c3, c4 : out integer range 0 to 255;
        digits : out integer range 0 to 15;
        y : out std_logic_vector(5 downto 0));
end const_text;

architecture r of const_text is
  constant name : string := label_of(n, slow);
  constant plain : string := integer'image(n) & "x";
  constant all_ones : std_logic_vector := ones(n - 7);
begin
  len <= name'length;
  c1 <= character'pos(name(1));
  c2 <= character'pos(name(2));
  c3 <= character'pos(name(3));
  c4 <= character'pos(name(name'high));
  digits <= plain'length;
  y <= a xor all_ones;
end r;
