-- Records and arrays of vectors: a record port split into fields, a
-- constant table of vectors indexed by a signal, an aggregate with others.
package shapes is
  type pair_t is record
    lo : bit_vector(1 downto 0);
    hi : bit;
  end record;
  type table_t is array (0 to 3) of bit_vector(2 downto 0);
  constant table : table_t := ("001", "010", "100", "111");
end shapes;

use work.shapes.all;

entity records is
  port (p : in pair_t;
        k : in integer range 0 to 3;
        q : out pair_t;
        t : out bit_vector(2 downto 0);
        o : out bit_vector(5 downto 0));
end records;

architecture r of records is
begin
  q.lo <= p.lo(0) & p.lo(1);
  q.hi <= not p.hi;
  t <= table(k);
  o <= (0 => p.hi, 5 => '1', others => '0');
end r;
