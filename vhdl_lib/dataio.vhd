-- Library DATAIO: the types and attributes of designs written for the Data I/O
-- (ABEL) synthesis flow: a three-valued bit with its vectors and the pin and
-- node attributes of its device files.

package dataio_pkg is

    type dio_bit is ('0', '1', 'Z');
    type dio_bit_vector is array (natural range <>) of dio_bit;

    function "and" (l, r : dio_bit) return dio_bit;
    function "or"  (l, r : dio_bit) return dio_bit;
    function "xor" (l, r : dio_bit) return dio_bit;
    function "not" (l : dio_bit) return dio_bit;

    function to_bit (d : dio_bit) return bit;
    function to_dio_bit (b : bit) return dio_bit;

    attribute pin_number  : string;
    attribute node_number : string;
    attribute device      : string;

end dataio_pkg;
