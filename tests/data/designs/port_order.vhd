-- Instances whose actuals are ascending vectors, slices of them, their
-- elements, and elements of an array of vectors (a chain of stages
-- through a generate); an adder whose carry joins a qualified expression of an unconstrained
-- type.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity port_order_cell is
  port (d : in std_logic_vector(3 downto 0);
        q : out std_logic_vector(3 downto 0));
end port_order_cell;

architecture rtl of port_order_cell is
begin
  -- Each bit of the result tells its place: a turned vector shows.
  q <= (not d(3)) & d(2) & (d(1) xor d(0)) & '1';
end rtl;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity port_order_add is
  port (a, b : in unsigned(3 downto 0);
        ci : in std_logic;
        s : out unsigned(4 downto 0));
end port_order_add;

architecture rtl of port_order_add is
begin
  s <= ('0' & a) + b + unsigned'("0" & ci);
end rtl;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity port_order is
  port (a : in std_logic_vector(3 downto 0);
        b : in std_logic_vector(0 to 3);
        ci : in std_logic;
        y1, y2, y3, y4 : out std_logic_vector(3 downto 0);
        y5 : out std_logic_vector(0 to 3);
        y6 : out std_logic_vector(3 downto 0);
        sum : out std_logic_vector(4 downto 0));
end port_order;

architecture struct of port_order is
  signal s : std_logic_vector(0 to 7);
  signal t : std_logic_vector(0 to 3);
  type stages_t is array (0 to 3) of std_logic_vector(3 downto 0);
  signal stage : stages_t;
  signal su : unsigned(4 downto 0);
begin
  s <= a & b;
  u1 : entity work.port_order_cell port map (d => s(2 to 5), q => y1);
  u2 : entity work.port_order_cell port map (d => b, q => y2);
  u3 : entity work.port_order_cell port map (d => a, q => t);
  y5 <= t;
  u4 : entity work.port_order_cell
    port map (d(3) => b(1), d(2) => b(2), d(1) => b(0), d(0) => s(3), q => y6);
  stage(0) <= a;
  chain : for i in 0 to 2 generate
    c : entity work.port_order_cell port map (d => stage(i), q => stage(i + 1));
  end generate;
  y3 <= stage(3);
  y4 <= stage(1) xor stage(2);
  add : entity work.port_order_add port map (a => unsigned(a), b => unsigned(b), ci => ci, s => su);
  sum <= std_logic_vector(su);
end struct;
