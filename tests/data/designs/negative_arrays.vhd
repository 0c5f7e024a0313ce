-- Whole values assigned to arrays whose index range goes below zero: a
-- positional and a named aggregate, others, a conversion, a copy of
-- another such array and a process variable, each read back element by
-- element and at a run-time index.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity negative_arrays is
  port (d    : in  std_logic_vector(3 downto 0);
        k    : in  std_logic_vector(1 downto 0);
        pos  : out std_logic_vector(3 downto 0);
        nam  : out std_logic_vector(3 downto 0);
        oth  : out std_logic_vector(3 downto 0);
        conv : out std_logic_vector(3 downto 0);
        copy : out std_logic_vector(3 downto 0);
        var  : out std_logic_vector(3 downto 0);
        wide : out std_logic_vector(3 downto 0);
        at   : out std_logic);
end negative_arrays;

architecture rtl of negative_arrays is
  type up_t is array (-2 to 1) of std_logic;
  type down_t is array (1 downto -2) of std_logic;
  type below_t is array (-8 to -5) of std_logic;
  type pair_t is array (-1 to 0) of std_logic_vector(1 downto 0);
  signal a, b : up_t;
  signal c : down_t;
  signal e : below_t;
  signal f : up_t;
  signal p : pair_t;
begin
  a <= (d(0), d(1), d(2), d(3));
  c <= (1 => d(3), 0 => d(0), -1 => d(2), -2 => d(1));
  e <= (-6 => d(2), others => d(1));
  b <= up_t(d);
  f <= b;
  p <= (d(1 downto 0), d(3 downto 2));
  pos  <= a(-2) & a(-1) & a(0) & a(1);
  nam  <= c(1) & c(0) & c(-1) & c(-2);
  oth  <= e(-8) & e(-7) & e(-6) & e(-5);
  conv <= b(-2) & b(-1) & b(0) & b(1);
  copy <= f(1) & f(0) & f(-1) & f(-2);
  wide <= p(-1) & p(0);

  process (d)
    variable v : down_t;
  begin
    v := down_t(d);
    var <= v(-2) & v(-1) & v(0) & v(1);
  end process;

  at <= a(to_integer(unsigned(k)) - 2);
end rtl;
