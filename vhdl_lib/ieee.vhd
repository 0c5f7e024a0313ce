-- Library IEEE, package STD_LOGIC_1164: the nine-valued logic system of
-- IEEE Std 1164 with its resolution function, logical operators, conversions
-- and edge detection.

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

    type stdlogic_1d is array (std_ulogic) of std_ulogic;
    type stdlogic_table is array (std_ulogic, std_ulogic) of std_ulogic;

    constant resolution_table : stdlogic_table := (
        --  U    X    0    1    Z    W    L    H    -
        ('U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U'),  -- U
        ('U', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'),  -- X
        ('U', 'X', '0', 'X', '0', '0', '0', '0', 'X'),  -- 0
        ('U', 'X', 'X', '1', '1', '1', '1', '1', 'X'),  -- 1
        ('U', 'X', '0', '1', 'Z', 'W', 'L', 'H', 'X'),  -- Z
        ('U', 'X', '0', '1', 'W', 'W', 'W', 'W', 'X'),  -- W
        ('U', 'X', '0', '1', 'L', 'W', 'L', 'W', 'X'),  -- L
        ('U', 'X', '0', '1', 'H', 'W', 'W', 'H', 'X'),  -- H
        ('U', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X')  -- -
    );
    constant and_table : stdlogic_table := (
        --  U    X    0    1    Z    W    L    H    -
        ('U', 'U', '0', 'U', 'U', 'U', '0', 'U', 'U'),  -- U
        ('U', 'X', '0', 'X', 'X', 'X', '0', 'X', 'X'),  -- X
        ('0', '0', '0', '0', '0', '0', '0', '0', '0'),  -- 0
        ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X'),  -- 1
        ('U', 'X', '0', 'X', 'X', 'X', '0', 'X', 'X'),  -- Z
        ('U', 'X', '0', 'X', 'X', 'X', '0', 'X', 'X'),  -- W
        ('0', '0', '0', '0', '0', '0', '0', '0', '0'),  -- L
        ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X'),  -- H
        ('U', 'X', '0', 'X', 'X', 'X', '0', 'X', 'X')  -- -
    );
    constant or_table : stdlogic_table := (
        --  U    X    0    1    Z    W    L    H    -
        ('U', 'U', 'U', '1', 'U', 'U', 'U', '1', 'U'),  -- U
        ('U', 'X', 'X', '1', 'X', 'X', 'X', '1', 'X'),  -- X
        ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X'),  -- 0
        ('1', '1', '1', '1', '1', '1', '1', '1', '1'),  -- 1
        ('U', 'X', 'X', '1', 'X', 'X', 'X', '1', 'X'),  -- Z
        ('U', 'X', 'X', '1', 'X', 'X', 'X', '1', 'X'),  -- W
        ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X'),  -- L
        ('1', '1', '1', '1', '1', '1', '1', '1', '1'),  -- H
        ('U', 'X', 'X', '1', 'X', 'X', 'X', '1', 'X')  -- -
    );
    constant xor_table : stdlogic_table := (
        --  U    X    0    1    Z    W    L    H    -
        ('U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U'),  -- U
        ('U', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'),  -- X
        ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X'),  -- 0
        ('U', 'X', '1', '0', 'X', 'X', '1', '0', 'X'),  -- 1
        ('U', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'),  -- Z
        ('U', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'),  -- W
        ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X'),  -- L
        ('U', 'X', '1', '0', 'X', 'X', '1', '0', 'X'),  -- H
        ('U', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X')  -- -
    );
    constant not_table : stdlogic_1d := ('U', 'X', '1', '0', 'X', 'X', '1', '0', 'X');
    constant cvt_to_x01 : stdlogic_1d := ('X', 'X', '0', '1', 'X', 'X', '0', '1', 'X');
    constant cvt_to_x01z : stdlogic_1d := ('X', 'X', '0', '1', 'Z', 'X', '0', '1', 'X');
    constant cvt_to_ux01 : stdlogic_1d := ('U', 'X', '0', '1', 'X', 'X', '0', '1', 'X');

    function resolved (s : std_ulogic_vector) return std_ulogic is
        variable result : std_ulogic := 'Z';
    begin
        if s'length = 1 then
            return s(s'low);
        end if;
        for i in s'range loop
            result := resolution_table(result, s(i));
        end loop;
        return result;
    end resolved;

    function "and" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return and_table(l, r);
    end "and";

    function "nand" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return not_table(and_table(l, r));
    end "nand";

    function "or" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return or_table(l, r);
    end "or";

    function "nor" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return not_table(or_table(l, r));
    end "nor";

    function "xor" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return xor_table(l, r);
    end "xor";

    function "xnor" (l : std_ulogic; r : std_ulogic) return UX01 is
    begin
        return not_table(xor_table(l, r));
    end "xnor";

    function "not" (l : std_ulogic) return UX01 is
    begin
        return not_table(l);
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
            result(i) := and_table(lv(i), rv(i));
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
            result(i) := and_table(lv(i), rv(i));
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
            result(i) := not_table(and_table(lv(i), rv(i)));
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
            result(i) := not_table(and_table(lv(i), rv(i)));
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
            result(i) := or_table(lv(i), rv(i));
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
            result(i) := or_table(lv(i), rv(i));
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
            result(i) := not_table(or_table(lv(i), rv(i)));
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
            result(i) := not_table(or_table(lv(i), rv(i)));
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
            result(i) := xor_table(lv(i), rv(i));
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
            result(i) := xor_table(lv(i), rv(i));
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
            result(i) := not_table(xor_table(lv(i), rv(i)));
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
            result(i) := not_table(xor_table(lv(i), rv(i)));
        end loop;
        return result;
    end "xnor";

    function "not" (l : std_logic_vector) return std_logic_vector is
        alias lv : std_logic_vector(1 to l'length) is l;
        variable result : std_logic_vector(1 to l'length);
    begin
        for i in result'range loop
            result(i) := not_table(lv(i));
        end loop;
        return result;
    end "not";

    function "not" (l : std_ulogic_vector) return std_ulogic_vector is
        alias lv : std_ulogic_vector(1 to l'length) is l;
        variable result : std_ulogic_vector(1 to l'length);
    begin
        for i in result'range loop
            result(i) := not_table(lv(i));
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
            result(i) := cvt_to_x01(sv(i));
        end loop;
        return result;
    end To_X01;

    function To_X01 (s : std_ulogic_vector) return std_ulogic_vector is
        alias sv : std_ulogic_vector(1 to s'length) is s;
        variable result : std_ulogic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := cvt_to_x01(sv(i));
        end loop;
        return result;
    end To_X01;

    function To_X01 (s : std_ulogic) return X01 is
    begin
        return cvt_to_x01(s);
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
            result(i) := cvt_to_x01z(sv(i));
        end loop;
        return result;
    end To_X01Z;

    function To_X01Z (s : std_ulogic_vector) return std_ulogic_vector is
        alias sv : std_ulogic_vector(1 to s'length) is s;
        variable result : std_ulogic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := cvt_to_x01z(sv(i));
        end loop;
        return result;
    end To_X01Z;

    function To_X01Z (s : std_ulogic) return X01Z is
    begin
        return cvt_to_x01z(s);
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
            result(i) := cvt_to_ux01(sv(i));
        end loop;
        return result;
    end To_UX01;

    function To_UX01 (s : std_ulogic_vector) return std_ulogic_vector is
        alias sv : std_ulogic_vector(1 to s'length) is s;
        variable result : std_ulogic_vector(1 to s'length);
    begin
        for i in result'range loop
            result(i) := cvt_to_ux01(sv(i));
        end loop;
        return result;
    end To_UX01;

    function To_UX01 (s : std_ulogic) return UX01 is
    begin
        return cvt_to_ux01(s);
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
