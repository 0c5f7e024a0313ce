-- Constants and bounds taken from an element of a constant table, a field
-- of a constant record and a function of them.
entity table_bounds is
    port (a : in bit_vector(7 downto 0);
          y1 : out bit_vector(3 downto 0);
          y2 : out bit_vector(2 downto 0);
          y3 : out bit_vector(1 downto 0);
          e : out bit_vector(3 downto 0));
end table_bounds;

architecture rtl of table_bounds is
    type widths_t is array (0 to 2) of integer;
    constant widths : widths_t := (2, 4, 8);
    type shape_t is record
        depth : integer;
        width : integer;
    end record;
    constant shape : shape_t := (depth => 5, width => 3);
    function log2(n : integer) return integer is
        variable r : integer := 0;
    begin
        while 2 ** r < n loop
            r := r + 1;
        end loop;
        return r;
    end log2;
    constant first : integer := widths(0);
    constant depth : integer := shape.depth;
    constant address_bits : integer := log2(widths(0) + 1);
    signal t1 : bit_vector(widths(1) - 1 downto 0);
    signal t2 : bit_vector(shape.width - 1 downto 0);
    signal t3 : bit_vector(address_bits - 1 downto 0);
begin
    t1 <= a(widths(1) + 3 downto 4);
    t2 <= a(shape.width - 1 downto 0);
    t3 <= a(shape.depth downto shape.depth - address_bits + 1);
    y1 <= t1;
    y2 <= t2;
    y3 <= t3;
    e(0) <= a(0) when first = 2 else not a(0);
    e(1) <= a(1) when depth = 5 else not a(1);
    e(2) <= a(2) when address_bits = 2 else not a(2);
    e(3) <= a(3) when widths(2) = 8 and shape.width = 3 else not a(3);
end rtl;
