-- Tables of ranges that start away from zero, in a package, an architecture
-- and a function, and numeric_std results sized by an argument as operands.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package tabs is
  constant pt : std_logic_vector(1 to 4) := "1101";
  type nib_up is array (1 to 4) of unsigned(3 downto 0);
  constant pn : nib_up := (x"3", x"9", x"c", x"5");
end tabs;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.tabs.all;

entity offsets is
  port (a : in unsigned(2 downto 0);
        b : in unsigned(1 downto 0);
        k : in integer range 1 to 4;
        r1 : out unsigned(5 downto 0);
        r2 : out unsigned(3 downto 0);
        r3 : out unsigned(4 downto 0);
        r4 : out unsigned(5 downto 0);
        t1 : out std_logic;
        t2 : out unsigned(3 downto 0);
        t3 : out bit;
        t4 : out bit_vector(7 downto 4));
end offsets;

architecture r of offsets is
  constant off : bit_vector(7 downto 4) := "0110";
  constant offu : bit_vector(4 to 7) := "0011";
  function pick (v : integer) return bit is
    constant tb : bit_vector(1 to 4) := "1000";
  begin
    return tb(v);
  end pick;
begin
  r1 <= resize(a, 6) + b;
  r2 <= to_unsigned(3, 4) + a;
  r3 <= resize(a + b, 5);
  r4 <= shift_left(resize(a, 6), 2);
  t1 <= pt(k);
  t2 <= pn(k);
  t3 <= pick(k);
  process (k)
  begin
    for i in 4 to 7 loop
      t4(i) <= off(i) xor offu(i);
    end loop;
  end process;
end r;
