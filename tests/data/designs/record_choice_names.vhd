-- A function returning record aggregates whose element names are also the
-- names of the entity's ports.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity record_choice_names is
  port (a : in std_logic_vector(3 downto 0);
        found : out std_logic;
        pos : out unsigned(1 downto 0));
end entity;
architecture rtl of record_choice_names is
  type search_t is record
    found : boolean;
    pos : natural range 0 to 3;
  end record;
  function find_first(v : std_logic_vector(3 downto 0)) return search_t is
    variable r : search_t;
  begin
    for i in 0 to 3 loop
      if v(i) = '1' then
        return (found => true, pos => i);
      end if;
    end loop;
    r := (pos => 0, found => false);
    return r;
  end function;
  signal sr : search_t;
begin
  sr <= find_first(a);
  found <= '1' when sr.found else '0';
  pos <= to_unsigned(sr.pos, 2);
end architecture;
