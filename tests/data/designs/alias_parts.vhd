-- Aliases of slices and elements of record elements, read and written.
library ieee;
use ieee.std_logic_1164.all;

entity alias_parts is
  port (d : in std_logic_vector(7 downto 0);
        s : in std_logic;
        y : out std_logic_vector(7 downto 0);
        z : out std_logic;
        w : out std_logic_vector(7 downto 0));
end alias_parts;

architecture rtl of alias_parts is
  type r_t is record
    f : std_logic_vector(7 downto 0);
    g : std_logic;
  end record;
  type rs_t is array (0 to 1) of r_t;
  signal h : r_t;
  signal t : rs_t;
  alias lo : std_logic_vector(3 downto 0) is h.f(3 downto 0);
  alias hi : std_logic_vector(3 downto 0) is h.f(7 downto 4);
  alias b0 : std_logic is h.f(0);
  alias t1 : std_logic_vector(1 downto 0) is t(1).f(6 downto 5);
begin
  h.f <= d;
  h.g <= d(0) xor d(7);
  t(0) <= (f => not d, g => s);
  t(1) <= (f => d(3 downto 0) & d(7 downto 4), g => not s);
  y <= lo & hi;
  z <= b0 xor h.g;
  process (h, s, t)
    variable v : r_t;
    alias v_mid : std_logic_vector(3 downto 0) is v.f(5 downto 2);
  begin
    v := h;
    if s = '1' then
      v_mid := "1001";
    end if;
    w <= v.f(7 downto 2) & t1;
  end process;
end rtl;
