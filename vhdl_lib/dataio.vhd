-- Library DATAIO: the types and attributes of designs written for the Data I/O
-- (ABEL) synthesis flow: a three-valued bit with its vectors and the pin and
-- node attributes of its device files.

library tarnvel;
use tarnvel.attributes.all;

package dataio_pkg is

    type dio_bit is ('0', '1', 'Z');
    -- One bit per value, 'Z' a tri-state.
    attribute enum_encoding of dio_bit : type is "0 1 Z";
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

-- A high-impedance operand reads as 0 in the logic.
package body dataio_pkg is

    function logic_of (v : boolean) return dio_bit is
        variable r : dio_bit;
    begin
        if v then
            r := '1';
        else
            r := '0';
        end if;
        return r;
    end logic_of;

    function "and" (l, r : dio_bit) return dio_bit is
    begin
        return logic_of(l = '1' and r = '1');
    end "and";

    function "or" (l, r : dio_bit) return dio_bit is
    begin
        return logic_of(l = '1' or r = '1');
    end "or";

    function "xor" (l, r : dio_bit) return dio_bit is
    begin
        return logic_of((l = '1') /= (r = '1'));
    end "xor";

    function "not" (l : dio_bit) return dio_bit is
    begin
        return logic_of(l /= '1');
    end "not";

    function to_bit (d : dio_bit) return bit is
        variable r : bit;
    begin
        if d = '1' then
            r := '1';
        else
            r := '0';
        end if;
        return r;
    end to_bit;

    function to_dio_bit (b : bit) return dio_bit is
    begin
        return logic_of(b = '1');
    end to_dio_bit;

end dataio_pkg;
