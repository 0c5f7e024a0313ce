-- An array of records written by aggregates and read at a signal index,
-- and a constant two-dimensional array.
package p is
  type cell is record
    v : bit_vector(1 downto 0);
    f : bit;
  end record;
  type cells is array (0 to 1) of cell;
  type grid is array (0 to 1, 0 to 2) of bit;
end p;
use work.p.all;
entity rec_array is
  port (a : in bit_vector(1 downto 0); f : in bit; k : in integer range 0 to 1;
        o : out bit_vector(1 downto 0); of1 : out bit; g : out bit);
end rec_array;
architecture r of rec_array is
  signal cs : cells;
  constant gr : grid := (('1', '0', '0'), ('0', '1', '1'));
begin
  cs(0) <= (v => a, f => f);
  cs(1) <= (v => not a, f => not f);
  o <= cs(k).v;
  of1 <= cs(1).f;
  g <= gr(k, 1);
end r;
