-- Library IEEE, package STD_LOGIC_1164: the nine-valued logic system of
-- IEEE Std 1164 with its resolution function, logical operators, conversions
-- and edge detection.

library tarnvel;
use tarnvel.attributes.all;

package std_logic_1164 is

    type std_ulogic is ( 'U',   -- uninitialized
                         'X',   -- forcing unknown
                         '0',   -- forcing 0
                         '1',   -- forcing 1
                         'Z',   -- high impedance
                         'W',   -- weak unknown
                         'L',   -- weak 0
                         'H',   -- weak 1
                         '-'    -- don't care
                       );
    -- One bit per value: the strengths fold onto 0 and 1, high impedance is
    -- a tri-state, the unknowns are metalogic and '-' is a don't care.
    attribute enum_encoding of std_ulogic : type is "M M 0 1 Z M 0 1 -";

    type std_ulogic_vector is array (natural range <>) of std_ulogic;

    function resolved (s : std_ulogic_vector) return std_ulogic;

    subtype std_logic is resolved std_ulogic;

    type std_logic_vector is array (natural range <>) of std_logic;

    subtype X01   is resolved std_ulogic range 'X' to '1';
    subtype X01Z  is resolved std_ulogic range 'X' to 'Z';
    subtype UX01  is resolved std_ulogic range 'U' to '1';
    subtype UX01Z is resolved std_ulogic range 'U' to 'Z';

    function "and"  (l : std_ulogic; r : std_ulogic) return UX01;
    function "nand" (l : std_ulogic; r : std_ulogic) return UX01;
    function "or"   (l : std_ulogic; r : std_ulogic) return UX01;
    function "nor"  (l : std_ulogic; r : std_ulogic) return UX01;
    function "xor"  (l : std_ulogic; r : std_ulogic) return UX01;
    function "xnor" (l : std_ulogic; r : std_ulogic) return UX01;
    function "not"  (l : std_ulogic) return UX01;

    function "and"  (l, r : std_logic_vector) return std_logic_vector;
    function "and"  (l, r : std_ulogic_vector) return std_ulogic_vector;
    function "nand" (l, r : std_logic_vector) return std_logic_vector;
    function "nand" (l, r : std_ulogic_vector) return std_ulogic_vector;
    function "or"   (l, r : std_logic_vector) return std_logic_vector;
    function "or"   (l, r : std_ulogic_vector) return std_ulogic_vector;
    function "nor"  (l, r : std_logic_vector) return std_logic_vector;
    function "nor"  (l, r : std_ulogic_vector) return std_ulogic_vector;
    function "xor"  (l, r : std_logic_vector) return std_logic_vector;
    function "xor"  (l, r : std_ulogic_vector) return std_ulogic_vector;
    function "xnor" (l, r : std_logic_vector) return std_logic_vector;
    function "xnor" (l, r : std_ulogic_vector) return std_ulogic_vector;
    function "not"  (l : std_logic_vector) return std_logic_vector;
    function "not"  (l : std_ulogic_vector) return std_ulogic_vector;

    function To_bit       (s : std_ulogic; xmap : bit := '0') return bit;
    function To_bitvector (s : std_logic_vector; xmap : bit := '0') return bit_vector;
    function To_bitvector (s : std_ulogic_vector; xmap : bit := '0') return bit_vector;

    function To_StdULogic       (b : bit) return std_ulogic;
    function To_StdLogicVector  (b : bit_vector) return std_logic_vector;
    function To_StdLogicVector  (s : std_ulogic_vector) return std_logic_vector;
    function To_StdULogicVector (b : bit_vector) return std_ulogic_vector;
    function To_StdULogicVector (s : std_logic_vector) return std_ulogic_vector;

    function To_X01 (s : std_logic_vector) return std_logic_vector;
    function To_X01 (s : std_ulogic_vector) return std_ulogic_vector;
    function To_X01 (s : std_ulogic) return X01;
    function To_X01 (b : bit_vector) return std_logic_vector;
    function To_X01 (b : bit_vector) return std_ulogic_vector;
    function To_X01 (b : bit) return X01;

    function To_X01Z (s : std_logic_vector) return std_logic_vector;
    function To_X01Z (s : std_ulogic_vector) return std_ulogic_vector;
    function To_X01Z (s : std_ulogic) return X01Z;
    function To_X01Z (b : bit_vector) return std_logic_vector;
    function To_X01Z (b : bit_vector) return std_ulogic_vector;
    function To_X01Z (b : bit) return X01Z;

    function To_UX01 (s : std_logic_vector) return std_logic_vector;
    function To_UX01 (s : std_ulogic_vector) return std_ulogic_vector;
    function To_UX01 (s : std_ulogic) return UX01;
    function To_UX01 (b : bit_vector) return std_logic_vector;
    function To_UX01 (b : bit_vector) return std_ulogic_vector;
    function To_UX01 (b : bit) return UX01;

    function rising_edge  (signal s : std_ulogic) return boolean;
    function falling_edge (signal s : std_ulogic) return boolean;

    function Is_X (s : std_ulogic_vector) return boolean;
    function Is_X (s : std_logic_vector) return boolean;
    function Is_X (s : std_ulogic) return boolean;

end std_logic_1164;

package body std_logic_1164 is

    -- The logic is written with comparisons, not as tables indexed by value:
    -- a std_ulogic is one bit, on which '1' and 'H' are both one and '0' and
    -- 'L' both zero, so a comparison is the bit itself or its complement,
    -- while a table would be indexed by the code rather than the value.
    function is_high (s : std_ulogic) return boolean is
    begin
        return s = '1' or s = 'H';
    end is_high;

    function is_low (s : std_ulogic) return boolean is
    begin
        return s = '0' or s = 'L';
    end is_low;

    function resolve_of (l, r : std_ulogic) return std_ulogic is
    begin
        if l = 'Z' then
            return r;
        elsif r = 'Z' then
            return l;
        elsif l = r then
            return l;
        end if;
        return 'X';
    end resolve_of;

    function and_of (l, r : std_ulogic) return std_ulogic is
    begin
        if is_low(l) or is_low(r) then
            return '0';
        elsif is_high(l) and is_high(r) then
            return '1';
        end if;
        return 'X';
    end and_of;

    function or_of (l, r : std_ulogic) return std_ulogic is
    begin
        if is_high(l) or is_high(r) then
            return '1';
        elsif is_low(l) and is_low(r) then
            return '0';
        end if;
        return 'X';
    end or_of;

    function xor_of (l, r : std_ulogic) return std_ulogic is
    begin
        if (is_high(l) and is_low(r)) or (is_low(l) and is_high(r)) then
            return '1';
        elsif (is_high(l) and is_high(r)) or (is_low(l) and is_low(r)) then
            return '0';
        end if;
        return 'X';
    end xor_of;

    function not_of (s : std_ulogic) return std_ulogic is
    begin
        if is_high(s) then
            return '0';
        elsif is_low(s) then
            return '1';
        end if;
        return 'X';
    end not_of;

    function x01_of (s : std_ulogic) return std_ulogic is
    begin
        if is_high(s) then
            return '1';
        elsif is_low(s) then
            return '0';
        end if;
        return 'X';
    end x01_of;

    function x01z_of (s : std_ulogic) return std_ulogic is
    begin
        if is_high(s) then
            return '1';
        elsif is_low(s) then
            return '0';
        elsif s = 'Z' then
            return 'Z';
        end if;
        return 'X';
    end x01z_of;

    function ux01_of (s : std_ulogic) return std_ulogic is
    begin
        if is_high(s) then
            return '1';
        elsif is_low(s) then
            return '0';
        elsif s = 'U' then
            return 'U';
        end if;
        return 'X';
    end ux01_of;

    function resolved (s : std_ulogic_vector) return std_ulogic is
        variable result : std_ulogic := 'Z';
    begin
        if s'length = 1 then
            return s(s'low);
        end if;
        for i in s'range loop
            result := resolve_of(result, s(i));
        end loop;
        return result;
    end resolved;

    function "and" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return and_of(l, r);
    end "and";

    function "nand" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return not_of(and_of(l, r));
    end "nand";

    function "or" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return or_of(l, r);
    end "or";

    function "nor" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return not_of(or_of(l, r));
    end "nor";

    function "xor" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return xor_of(l, r);
    end "xor";

    function "xnor" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return not_of(xor_of(l, r));
    end "xnor";

    function "not" (l : std_ulogic) return UX01 is
    begin
        return not_of(l);
    end "not";

    function "and" (l, r : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        alias rv : std_logic_vector(1 to r'length) is r;
        variable result : std_logic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'and' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := and_of(lv(i), rv(i));
        end loop;
        return result;
    end "and";

    function "and" (l, r : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        alias rv : std_ulogic_vector(1 to r'length) is r;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'and' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := and_of(lv(i), rv(i));
        end loop;
        return result;
    end "and";

    function "nand" (l, r : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        alias rv : std_logic_vector(1 to r'length) is r;
        variable result : std_logic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'nand' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := not_of(and_of(lv(i), rv(i)));
        end loop;
        return result;
    end "nand";

    function "nand" (l, r : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        alias rv : std_ulogic_vector(1 to r'length) is r;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'nand' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := not_of(and_of(lv(i), rv(i)));
        end loop;
        return result;
    end "nand";

    function "or" (l, r : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        alias rv : std_logic_vector(1 to r'length) is r;
        variable result : std_logic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'or' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := or_of(lv(i), rv(i));
        end loop;
        return result;
    end "or";

    function "or" (l, r : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        alias rv : std_ulogic_vector(1 to r'length) is r;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'or' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := or_of(lv(i), rv(i));
        end loop;
        return result;
    end "or";

    function "nor" (l, r : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        alias rv : std_logic_vector(1 to r'length) is r;
        variable result : std_logic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'nor' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := not_of(or_of(lv(i), rv(i)));
        end loop;
        return result;
    end "nor";

    function "nor" (l, r : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        alias rv : std_ulogic_vector(1 to r'length) is r;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'nor' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := not_of(or_of(lv(i), rv(i)));
        end loop;
        return result;
    end "nor";

    function "xor" (l, r : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        alias rv : std_logic_vector(1 to r'length) is r;
        variable result : std_logic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'xor' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := xor_of(lv(i), rv(i));
        end loop;
        return result;
    end "xor";

    function "xor" (l, r : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        alias rv : std_ulogic_vector(1 to r'length) is r;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'xor' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := xor_of(lv(i), rv(i));
        end loop;
        return result;
    end "xor";

    function "xnor" (l, r : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        alias rv : std_logic_vector(1 to r'length) is r;
        variable result : std_logic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'xnor' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := not_of(xor_of(lv(i), rv(i)));
        end loop;
        return result;
    end "xnor";

    function "xnor" (l, r : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        alias rv : std_ulogic_vector(1 to r'length) is r;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        assert l'length = r'length
            report "arguments of overloaded 'xnor' operator are not of the same length"
            severity failure;
        for i in result'range loop
            result(i) := not_of(xor_of(lv(i), rv(i)));
        end loop;
        return result;
    end "xnor";

    function "not" (l : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        variable result : std_logic_vector(1 to l'length);
    begin
        for i in result'range loop
            result(i) := not_of(lv(i));
        end loop;
        return result;
    end "not";

    function "not" (l : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        for i in result'range loop
            result(i) := not_of(lv(i));
        end loop;
        return result;
    end "not";

    function To_bit (s : std_ulogic; xmap : bit := '0') return bit is
    begin
        case s is
            when '0' | 'L' => return '0';
            when '1' | 'H' => return '1';
            when others => return xmap;
        end case;
    end To_bit;

    function To_bitvector (s : std_logic_vector; xmap : bit := '0') return bit_vector is
        alias sv : std_logic_vector(s'length - 1 downto 0) is s;
        variable result : bit_vector(s'length - 1 downto 0);
    begin
        for i in result'range loop
            result(i) := To_bit(sv(i), xmap);
        end loop;
        return result;
    end To_bitvector;

    function To_bitvector (s : std_ulogic_vector; xmap : bit := '0') return bit_vector is
        alias sv : std_ulogic_vector(s'length - 1 downto 0) is s;
        variable result : bit_vector(s'length - 1 downto 0);
    begin
        for i in result'range loop
            result(i) := To_bit(sv(i), xmap);
        end loop;
        return result;
    end To_bitvector;

    function To_StdULogic (b : bit) return std_ulogic is
    begin
        case b is
            when '0' => return '0';
            when '1' => return '1';
        end case;
    end To_StdULogic;

    function To_StdLogicVector (b : bit_vector) return std_logic_vector is
        alias bv : bit_vector(b'length - 1 downto 0) is b;
        variable result : std_logic_vector(b'length - 1 downto 0);
    begin
        for i in result'range loop
            result(i) := To_StdULogic(bv(i));
        end loop;
        return result;
    end To_StdLogicVector;

    function To_StdULogicVector (b : bit_vector) return std_ulogic_vector is
        alias bv : bit_vector(b'length - 1 downto 0) is b;
        variable result : std_ulogic_vector(b'length - 1 downto 0);
    begin
        for i in result'range loop
            result(i) := To_StdULogic(bv(i));
        end loop;
        return result;
    end To_StdULogicVector;

    function To_StdLogicVector (s : std_ulogic_vector) return std_logic_vector is
        alias sv : std_ulogic_vector(s'length - 1 downto 0) is s;
        variable result : std_logic_vector(s'length - 1 downto 0);
    begin
        for i in result'range loop
            result(i) := sv(i);
        end loop;
        return result;
    end To_StdLogicVector;

    function To_StdULogicVector (s : std_logic_vector) return std_ulogic_vector is
        alias sv : std_logic_vector(s'length - 1 downto 0) is s;
        variable result : std_ulogic_vector(s'length - 1 downto 0);
    begin
        for i in result'range loop
            result(i) := sv(i);
        end loop;
        return result;
    end To_StdULogicVector;

    function To_X01 (s : std_logic_vector) return std_logic_vector is
        alias sv : std_logic_vector(1 to s'length) is s;
        variable result : std_logic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := x01_of(sv(i));
        end loop;
        return result;
    end To_X01;

    function To_X01 (s : std_ulogic_vector) return std_ulogic_vector is
        alias sv : std_ulogic_vector(1 to s'length) is s;
        variable result : std_ulogic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := x01_of(sv(i));
        end loop;
        return result;
    end To_X01;

    function To_X01 (s : std_ulogic) return X01 is
    begin
        return x01_of(s);
    end To_X01;

    function To_X01 (b : bit_vector) return std_logic_vector is
        alias bv : bit_vector(1 to b'length) is b;
        variable result : std_logic_vector(1 to b'length);
    begin
        for i in result'range loop
            if bv(i) = '0' then
                result(i) := '0';
            else
                result(i) := '1';
            end if;
        end loop;
        return result;
    end To_X01;

    function To_X01 (b : bit_vector) return std_ulogic_vector is
        alias bv : bit_vector(1 to b'length) is b;
        variable result : std_ulogic_vector(1 to b'length);
    begin
        for i in result'range loop
            if bv(i) = '0' then
                result(i) := '0';
            else
                result(i) := '1';
            end if;
        end loop;
        return result;
    end To_X01;

    function To_X01 (b : bit) return X01 is
    begin
        if b = '0' then
            return '0';
        else
            return '1';
        end if;
    end To_X01;

    function To_X01Z (s : std_logic_vector) return std_logic_vector is
        alias sv : std_logic_vector(1 to s'length) is s;
        variable result : std_logic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := x01z_of(sv(i));
        end loop;
        return result;
    end To_X01Z;

    function To_X01Z (s : std_ulogic_vector) return std_ulogic_vector is
        alias sv : std_ulogic_vector(1 to s'length) is s;
        variable result : std_ulogic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := x01z_of(sv(i));
        end loop;
        return result;
    end To_X01Z;

    function To_X01Z (s : std_ulogic) return X01Z is
    begin
        return x01z_of(s);
    end To_X01Z;

    function To_X01Z (b : bit_vector) return std_logic_vector is
        alias bv : bit_vector(1 to b'length) is b;
        variable result : std_logic_vector(1 to b'length);
    begin
        for i in result'range loop
            if bv(i) = '0' then
                result(i) := '0';
            else
                result(i) := '1';
            end if;
        end loop;
        return result;
    end To_X01Z;

    function To_X01Z (b : bit_vector) return std_ulogic_vector is
        alias bv : bit_vector(1 to b'length) is b;
        variable result : std_ulogic_vector(1 to b'length);
    begin
        for i in result'range loop
            if bv(i) = '0' then
                result(i) := '0';
            else
                result(i) := '1';
            end if;
        end loop;
        return result;
    end To_X01Z;

    function To_X01Z (b : bit) return X01Z is
    begin
        if b = '0' then
            return '0';
        else
            return '1';
        end if;
    end To_X01Z;

    function To_UX01 (s : std_logic_vector) return std_logic_vector is
        alias sv : std_logic_vector(1 to s'length) is s;
        variable result : std_logic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := ux01_of(sv(i));
        end loop;
        return result;
    end To_UX01;

    function To_UX01 (s : std_ulogic_vector) return std_ulogic_vector is
        alias sv : std_ulogic_vector(1 to s'length) is s;
        variable result : std_ulogic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := ux01_of(sv(i));
        end loop;
        return result;
    end To_UX01;

    function To_UX01 (s : std_ulogic) return UX01 is
    begin
        return ux01_of(s);
    end To_UX01;

    function To_UX01 (b : bit_vector) return std_logic_vector is
        alias bv : bit_vector(1 to b'length) is b;
        variable result : std_logic_vector(1 to b'length);
    begin
        for i in result'range loop
            if bv(i) = '0' then
                result(i) := '0';
            else
                result(i) := '1';
            end if;
        end loop;
        return result;
    end To_UX01;

    function To_UX01 (b : bit_vector) return std_ulogic_vector is
        alias bv : bit_vector(1 to b'length) is b;
        variable result : std_ulogic_vector(1 to b'length);
    begin
        for i in result'range loop
            if bv(i) = '0' then
                result(i) := '0';
            else
                result(i) := '1';
            end if;
        end loop;
        return result;
    end To_UX01;

    function To_UX01 (b : bit) return UX01 is
    begin
        if b = '0' then
            return '0';
        else
            return '1';
        end if;
    end To_UX01;

    function rising_edge (signal s : std_ulogic) return boolean is
    begin
        -- In hardware an edge is an event with the new level; the level
        -- before it has no storage of its own.
        return s'event and s = '1';
    end rising_edge;

    function falling_edge (signal s : std_ulogic) return boolean is
    begin
        return s'event and s = '0';
    end falling_edge;

    function Is_X (s : std_ulogic_vector) return boolean is
    begin
        for i in s'range loop
            case s(i) is
                when 'U' | 'X' | 'Z' | 'W' | '-' => return true;
                when others => null;
            end case;
        end loop;
        return false;
    end Is_X;

    function Is_X (s : std_logic_vector) return boolean is
    begin
        for i in s'range loop
            case s(i) is
                when 'U' | 'X' | 'Z' | 'W' | '-' => return true;
                when others => null;
            end case;
        end loop;
        return false;
    end Is_X;

    function Is_X (s : std_ulogic) return boolean is
    begin
        case s is
            when 'U' | 'X' | 'Z' | 'W' | '-' => return true;
            when others => return false;
        end case;
    end Is_X;

end std_logic_1164;

-- Package STD_LOGIC_TEXTIO: its procedures read and write std_logic values
-- on the line type of std.textio, which is an access type and left out
-- there, so the package declares nothing. A design may name it in a use
-- clause; one that calls its procedures is told the name is not declared.

package std_logic_textio is
end std_logic_textio;

-- Package MATH_REAL: the real functions that static computations of sizes
-- use, as in integer(ceil(log2(real(depth)))) for the width of an address.
-- The compiler computes every call of these functions itself, in double
-- precision, and only on static arguments; the bodies stand in for the
-- results and are never used.

package math_real is

    function sign    (x : real) return real;
    function ceil    (x : real) return real;
    function floor   (x : real) return real;
    function round   (x : real) return real;
    function trunc   (x : real) return real;
    function realmax (x, y : real) return real;
    function realmin (x, y : real) return real;
    function sqrt    (x : real) return real;
    function cbrt    (x : real) return real;
    function exp     (x : real) return real;
    function log     (x : real) return real;
    function log2    (x : real) return real;
    function log10   (x : real) return real;

end math_real;

package body math_real is

    function sign (x : real) return real is
    begin
        return x;
    end sign;

    function ceil (x : real) return real is
    begin
        return x;
    end ceil;

    function floor (x : real) return real is
    begin
        return x;
    end floor;

    function round (x : real) return real is
    begin
        return x;
    end round;

    function trunc (x : real) return real is
    begin
        return x;
    end trunc;

    function realmax (x, y : real) return real is
    begin
        return x;
    end realmax;

    function realmin (x, y : real) return real is
    begin
        return x;
    end realmin;

    function sqrt (x : real) return real is
    begin
        return x;
    end sqrt;

    function cbrt (x : real) return real is
    begin
        return x;
    end cbrt;

    function exp (x : real) return real is
    begin
        return x;
    end exp;

    function log (x : real) return real is
    begin
        return x;
    end log;

    function log2 (x : real) return real is
    begin
        return x;
    end log2;

    function log10 (x : real) return real is
    begin
        return x;
    end log10;

end math_real;
