-- Library VLBIT: the four-valued logic type of designs written for the
-- Viewlogic simulators, with vectors, logical operators and conversions.

package pack1076 is

    type vlbit is ('0', '1', 'X', 'Z');
    type vlbit_vector is array (integer range <>) of vlbit;
    subtype vlbit_1d is vlbit_vector;
    type vlbit_2d is array (integer range <>, integer range <>) of vlbit;

    function "and"  (l, r : vlbit) return vlbit;
    function "or"   (l, r : vlbit) return vlbit;
    function "nand" (l, r : vlbit) return vlbit;
    function "nor"  (l, r : vlbit) return vlbit;
    function "xor"  (l, r : vlbit) return vlbit;
    function "not"  (l : vlbit) return vlbit;

    function "and"  (l, r : vlbit_vector) return vlbit_vector;
    function "or"   (l, r : vlbit_vector) return vlbit_vector;
    function "nand" (l, r : vlbit_vector) return vlbit_vector;
    function "nor"  (l, r : vlbit_vector) return vlbit_vector;
    function "xor"  (l, r : vlbit_vector) return vlbit_vector;
    function "not"  (l : vlbit_vector) return vlbit_vector;

    function "+" (l, r : vlbit_vector) return vlbit_vector;
    function "-" (l, r : vlbit_vector) return vlbit_vector;

    function bit2vlbit (b : bit) return vlbit;
    function vlbit2bit (v : vlbit) return bit;
    function boolean2vlbit (b : boolean) return vlbit;
    function vlbit2boolean (v : vlbit) return boolean;
    function int2vlbit_vector (i : integer; n : integer) return vlbit_vector;
    function vlbit_vector2int (v : vlbit_vector) return integer;

end pack1076;
