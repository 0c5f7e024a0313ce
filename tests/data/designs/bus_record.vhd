-- A record port of std_logic_vector fields written by a named aggregate.
library ieee;
use ieee.std_logic_1164.all;
package bus_pkg is
  type bus_t is record
    addr : std_logic_vector(3 downto 0);
    data : std_logic_vector(7 downto 0);
    wr : std_logic;
  end record;
end bus_pkg;
library ieee;
use ieee.std_logic_1164.all;
use work.bus_pkg.all;
entity bus_record is
  port (b : in bus_t; o : out bus_t; hit : out std_logic);
end bus_record;
architecture r of bus_record is
begin
  o <= (addr => b.data(3 downto 0), data => b.addr & b.addr, wr => not b.wr);
  hit <= '1' when b.addr = "1010" and b.wr = '1' else '0';
end r;
