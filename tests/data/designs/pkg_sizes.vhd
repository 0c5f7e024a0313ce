-- A package function sizing a port, a table indexed by an enumeration,
-- a hexadecimal literal, an aggregate with a named range, a delay and an
-- assertion that synthesis passes over.
package util is
  function log2 (n : positive) return natural;
  subtype word is bit_vector(7 downto 0);
  type state_t is (idle, run, done);
  type out_table is array (state_t) of bit_vector(1 downto 0);
  constant outs : out_table := (idle => "00", run => "01", done => "11");
end util;
package body util is
  function log2 (n : positive) return natural is
    variable v : natural := n;
    variable r : natural := 0;
  begin
    while v > 1 loop
      v := v / 2;
      r := r + 1;
    end loop;
    return r;
  end log2;
end util;
use work.util.all;
entity pkg_sizes is
  port (a : in word;
        st : in state_t;
        w : out bit_vector(log2(16) - 1 downto 0);
        o : out bit_vector(1 downto 0);
        hx : out word;
        m : out word;
        d : out bit);
end pkg_sizes;
architecture r of pkg_sizes is
  constant width : natural := log2(256);
begin
  w <= a(width - 5 downto 0);
  o <= outs(st);
  hx <= x"A5";
  m <= (7 downto 6 => '1', 0 => a(0), others => '0');
  d <= a(0) after 5 ns;
  assert width = 8 report "bad width" severity note;
end r;
