-- Library VLBIT: the four-valued logic type of designs written for the
-- Viewlogic simulators, with vectors, logical operators and conversions.

library tarnvel;
use tarnvel.attributes.all;

package pack1076 is

    type vlbit is ('0', '1', 'X', 'Z');
    -- One bit per value: 'X' is metalogic and 'Z' a tri-state.
    attribute enum_encoding of vlbit : type is "0 1 M Z";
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

-- The logic is written with comparisons: a vlbit is one bit, and an unknown
-- or high-impedance operand gives 'X' unless the other operand decides.
-- Vectors are read as unsigned numbers, their unknown bits as 0.
package body pack1076 is

    function logic_of (v : boolean) return vlbit is
        variable r : vlbit;
    begin
        if v then
            r := '1';
        else
            r := '0';
        end if;
        return r;
    end logic_of;

    function "and" (l, r : vlbit) return vlbit is
        variable y : vlbit;
    begin
        if l = '0' or r = '0' then
            y := '0';
        elsif l = '1' and r = '1' then
            y := '1';
        else
            y := 'X';
        end if;
        return y;
    end "and";

    function "or" (l, r : vlbit) return vlbit is
        variable y : vlbit;
    begin
        if l = '1' or r = '1' then
            y := '1';
        elsif l = '0' and r = '0' then
            y := '0';
        else
            y := 'X';
        end if;
        return y;
    end "or";

    function "not" (l : vlbit) return vlbit is
        variable y : vlbit;
    begin
        if l = '1' then
            y := '0';
        elsif l = '0' then
            y := '1';
        else
            y := 'X';
        end if;
        return y;
    end "not";

    function "nand" (l, r : vlbit) return vlbit is
    begin
        return not (l and r);
    end "nand";

    function "nor" (l, r : vlbit) return vlbit is
    begin
        return not (l or r);
    end "nor";

    function "xor" (l, r : vlbit) return vlbit is
        variable y : vlbit;
    begin
        if (l = '1' and r = '0') or (l = '0' and r = '1') then
            y := '1';
        elsif (l = '1' and r = '1') or (l = '0' and r = '0') then
            y := '0';
        else
            y := 'X';
        end if;
        return y;
    end "xor";

    function "and" (l, r : vlbit_vector) return vlbit_vector is
        variable a : vlbit_vector(l'length - 1 downto 0);
        variable b : vlbit_vector(r'length - 1 downto 0);
        variable y : vlbit_vector(l'length - 1 downto 0);
    begin
        assert l'length = r'length report "vlbit_vector 'and': operands of different lengths" severity failure;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            y(i) := a(i) and b(i);
        end loop;
        return y;
    end "and";

    function "or" (l, r : vlbit_vector) return vlbit_vector is
        variable a : vlbit_vector(l'length - 1 downto 0);
        variable b : vlbit_vector(r'length - 1 downto 0);
        variable y : vlbit_vector(l'length - 1 downto 0);
    begin
        assert l'length = r'length report "vlbit_vector 'or': operands of different lengths" severity failure;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            y(i) := a(i) or b(i);
        end loop;
        return y;
    end "or";

    function "nand" (l, r : vlbit_vector) return vlbit_vector is
        variable a : vlbit_vector(l'length - 1 downto 0);
        variable b : vlbit_vector(r'length - 1 downto 0);
        variable y : vlbit_vector(l'length - 1 downto 0);
    begin
        assert l'length = r'length report "vlbit_vector 'nand': operands of different lengths" severity failure;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            y(i) := a(i) nand b(i);
        end loop;
        return y;
    end "nand";

    function "nor" (l, r : vlbit_vector) return vlbit_vector is
        variable a : vlbit_vector(l'length - 1 downto 0);
        variable b : vlbit_vector(r'length - 1 downto 0);
        variable y : vlbit_vector(l'length - 1 downto 0);
    begin
        assert l'length = r'length report "vlbit_vector 'nor': operands of different lengths" severity failure;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            y(i) := a(i) nor b(i);
        end loop;
        return y;
    end "nor";

    function "xor" (l, r : vlbit_vector) return vlbit_vector is
        variable a : vlbit_vector(l'length - 1 downto 0);
        variable b : vlbit_vector(r'length - 1 downto 0);
        variable y : vlbit_vector(l'length - 1 downto 0);
    begin
        assert l'length = r'length report "vlbit_vector 'xor': operands of different lengths" severity failure;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            y(i) := a(i) xor b(i);
        end loop;
        return y;
    end "xor";

    function "not" (l : vlbit_vector) return vlbit_vector is
        variable a : vlbit_vector(l'length - 1 downto 0);
        variable y : vlbit_vector(l'length - 1 downto 0);
    begin
        a := l;
        for i in 0 to l'length - 1 loop
            y(i) := not a(i);
        end loop;
        return y;
    end "not";

    -- Bit i of a vector as a truth value, 0 past its top.
    function bit_at (v : vlbit_vector; i : integer) return boolean is
        variable x : vlbit_vector(v'length - 1 downto 0);
        variable r : boolean;
    begin
        x := v;
        if i < v'length then
            r := x(i) = '1';
        else
            r := false;
        end if;
        return r;
    end bit_at;

    -- l plus r (complemented, with a carry in, for the difference) on the
    -- longer operand's length, wrapping around.
    function sum_of (l, r : vlbit_vector; subtract : boolean) return vlbit_vector is
        variable s : vlbit_vector((l'length + r'length + abs (l'length - r'length)) / 2 - 1 downto 0);
        variable p, q, c : boolean;
    begin
        c := subtract;
        for i in 0 to (l'length + r'length + abs (l'length - r'length)) / 2 - 1 loop
            p := bit_at(l, i);
            q := bit_at(r, i) xor subtract;
            s(i) := logic_of(p xor q xor c);
            c := (p and q) or (c and (p or q));
        end loop;
        return s;
    end sum_of;

    function "+" (l, r : vlbit_vector) return vlbit_vector is
    begin
        return sum_of(l, r, false);
    end "+";

    function "-" (l, r : vlbit_vector) return vlbit_vector is
    begin
        return sum_of(l, r, true);
    end "-";

    function bit2vlbit (b : bit) return vlbit is
    begin
        return logic_of(b = '1');
    end bit2vlbit;

    function vlbit2bit (v : vlbit) return bit is
        variable r : bit;
    begin
        if v = '1' then
            r := '1';
        else
            r := '0';
        end if;
        return r;
    end vlbit2bit;

    function boolean2vlbit (b : boolean) return vlbit is
    begin
        return logic_of(b);
    end boolean2vlbit;

    function vlbit2boolean (v : vlbit) return boolean is
    begin
        return v = '1';
    end vlbit2boolean;

    -- The n low bits of the two's complement form of i.
    function int2vlbit_vector (i : integer; n : integer) return vlbit_vector is
        variable r : vlbit_vector(n - 1 downto 0);
        variable m : integer;
    begin
        if i < 0 then
            m := -(i + 1);
        else
            m := i;
        end if;
        for k in 0 to n - 1 loop
            r(k) := logic_of((m mod 2 = 1) = (i >= 0));
            m := m / 2;
        end loop;
        return r;
    end int2vlbit_vector;

    function vlbit_vector2int (v : vlbit_vector) return integer is
        variable x : vlbit_vector(v'length - 1 downto 0);
        variable result : integer;
    begin
        x := v;
        result := 0;
        for i in v'length - 1 downto 0 loop
            result := result * 2;
            if x(i) = '1' then
                result := result + 1;
            end if;
        end loop;
        return result;
    end vlbit_vector2int;

end pack1076;
