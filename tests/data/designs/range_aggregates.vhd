-- Aggregates ranged by a generic width or by an object's 'range, as
-- actuals of operators and functions with unconstrained formals, and the
-- empty string joined to a bit on either side.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package range_aggregates_pkg is
  function all_ones(v : std_logic_vector) return std_logic;
  function is_clear(v : std_logic_vector) return boolean;
end range_aggregates_pkg;

package body range_aggregates_pkg is
  function all_ones(v : std_logic_vector) return std_logic is
    variable r : std_logic := '1';
  begin
    for i in v'range loop
      r := r and v(i);
    end loop;
    return r;
  end all_ones;

  function is_clear(v : std_logic_vector) return boolean is
  begin
    return v = (v'range => '0');
  end is_clear;
end range_aggregates_pkg;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.range_aggregates_pkg.all;

entity range_agg_unit is
  generic (W : integer := 8);
  port (a   : in  std_logic_vector(W - 1 downto 0);
        u   : in  unsigned(W - 1 downto 0);
        ci  : in  std_logic;
        zu  : out std_logic;            -- u = 0
        za  : out std_logic;            -- a = 0, through a function
        ones : out std_logic;           -- and of a, its all-ones mask by bounds
        inv : out std_logic_vector(W - 1 downto 0);  -- not a, by xor with ones
        rev : out std_logic_vector(W - 1 downto 0);  -- a and a mask of its reverse range
        sum : out std_logic_vector(W - 1 downto 0);  -- a + u + ci
        pair : out std_logic_vector(1 downto 0));    -- ci & a(0)
end range_agg_unit;

architecture rtl of range_agg_unit is
begin
  zu <= '1' when u = (u'range => '0') else '0';
  za <= '1' when is_clear(a) else '0';
  ones <= all_ones((W - 1 downto 0 => '1')) and all_ones(a);
  inv <= (a'range => '1') xor a;
  rev <= a and (a'reverse_range => '1');
  sum <= std_logic_vector(unsigned(a) + u + unsigned'("" & ci));
  pair <= ci & a(0) & "";
end rtl;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity range_aggregates is
  port (a    : in  std_logic_vector(2 downto 0);
        u    : in  unsigned(2 downto 0);
        ci   : in  std_logic;
        zu, za, ones : out std_logic;
        inv, rev, sum : out std_logic_vector(2 downto 0);
        pair : out std_logic_vector(1 downto 0));
end range_aggregates;

architecture rtl of range_aggregates is
begin
  -- A width other than the generic's default, so that only a range taken
  -- at elaboration fits.
  unit : entity work.range_agg_unit
    generic map (W => 3)
    port map (a => a, u => u, ci => ci, zu => zu, za => za, ones => ones,
              inv => inv, rev => rev, sum => sum, pair => pair);
end rtl;
