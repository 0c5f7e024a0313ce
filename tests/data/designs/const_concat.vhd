-- Constants whose values join vectors: at the architecture, in a package
-- (a table of joined elements among them), in a process, as a generic's
-- default; one of an unconstrained type takes its length from the value.
library ieee;
use ieee.std_logic_1164.all;

package const_concat_pkg is
  constant head : std_logic_vector(7 downto 0) := x"A" & "0101";
  constant tail : std_logic_vector := "11" & head(1 downto 0);
  type pair_t is array (0 to 1) of std_logic_vector(3 downto 0);
  constant pair : pair_t := ("00" & "01", "1" & "110");
end const_concat_pkg;

library ieee;
use ieee.std_logic_1164.all;
use work.const_concat_pkg.all;

entity const_concat is
  generic (init : std_logic_vector(3 downto 0) := "00" & "11");
  port (a : in std_logic_vector(7 downto 0);
        s : in std_logic;
        y : out std_logic_vector(7 downto 0);
        t, u, g, m : out std_logic_vector(3 downto 0);
        len : out integer range 0 to 15);
end const_concat;

architecture r of const_concat is
  constant mask : std_logic_vector := "01" & "10";
begin
  y <= a xor head;
  t <= tail;
  u <= pair(0) when s = '0' else pair(1);
  len <= mask'length + tail'length;
  process (a, s)
    constant step : std_logic_vector(3 downto 0) := "0" & "001";
  begin
    if s = '1' then
      g <= init xor step;
    else
      g <= init;
    end if;
    m <= a(3 downto 0) and mask;
  end process;
end r;
