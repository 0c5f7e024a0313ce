-- One aggregate supplying record elements of several lengths: others, and
-- a choice list naming two elements, in constants, signals and variables.
library ieee;
use ieee.std_logic_1164.all;

entity record_others is
  port (d : in std_logic_vector(4 downto 0);
        s : in std_logic;
        y : out std_logic_vector(9 downto 0);
        z : out std_logic_vector(9 downto 0);
        w : out std_logic_vector(9 downto 0));
end record_others;

architecture rtl of record_others is
  type pair_t is record
    a : std_logic_vector(2 downto 0);
    b : std_logic_vector(1 downto 0);
  end record;
  type two_t is record
    p, q : pair_t;
  end record;
  type pairs_t is array (0 to 1) of pair_t;
  constant K : two_t := (p => (others => (others => '0')), q => (a | b => (others => '1')));
  signal sg : two_t;
begin
  sg <= (p => (a => d(4 downto 2), b => d(1 downto 0)), q => (others => (others => s)));
  y <= K.p.a & K.p.b & K.q.a & K.q.b;
  z <= sg.p.a & sg.p.b & sg.q.a & sg.q.b;
  process (d, s)
    variable v : pairs_t;
  begin
    v := (others => (others => (others => '0')));
    if s = '1' then
      v(1) := (b | a => (others => d(0)));
    end if;
    w <= v(0).a & v(0).b & v(1).a & v(1).b;
  end process;
end rtl;
