-- Library SYNOPSYS: the arithmetic packages many existing designs use with
-- IEEE.STD_LOGIC_1164: STD_LOGIC_ARITH (UNSIGNED and SIGNED vectors),
-- STD_LOGIC_UNSIGNED and STD_LOGIC_SIGNED (STD_LOGIC_VECTOR read as a number)
-- and STD_LOGIC_MISC (reductions).

library ieee;
use ieee.std_logic_1164.all;

package std_logic_arith is

    type unsigned is array (natural range <>) of std_logic;
    type signed is array (natural range <>) of std_logic;
    subtype small_int is integer range 0 to 1;


    function "+" (l : unsigned; r : unsigned) return unsigned;
    function "+" (l : unsigned; r : unsigned) return std_logic_vector;
    function "+" (l : signed; r : signed) return signed;
    function "+" (l : signed; r : signed) return std_logic_vector;
    function "+" (l : unsigned; r : signed) return signed;
    function "+" (l : unsigned; r : signed) return std_logic_vector;
    function "+" (l : signed; r : unsigned) return signed;
    function "+" (l : signed; r : unsigned) return std_logic_vector;
    function "+" (l : unsigned; r : integer) return unsigned;
    function "+" (l : unsigned; r : integer) return std_logic_vector;
    function "+" (l : integer; r : unsigned) return unsigned;
    function "+" (l : integer; r : unsigned) return std_logic_vector;
    function "+" (l : signed; r : integer) return signed;
    function "+" (l : signed; r : integer) return std_logic_vector;
    function "+" (l : integer; r : signed) return signed;
    function "+" (l : integer; r : signed) return std_logic_vector;
    function "+" (l : unsigned; r : std_ulogic) return unsigned;
    function "+" (l : unsigned; r : std_ulogic) return std_logic_vector;
    function "+" (l : std_ulogic; r : unsigned) return unsigned;
    function "+" (l : std_ulogic; r : unsigned) return std_logic_vector;
    function "+" (l : signed; r : std_ulogic) return signed;
    function "+" (l : signed; r : std_ulogic) return std_logic_vector;
    function "+" (l : std_ulogic; r : signed) return signed;
    function "+" (l : std_ulogic; r : signed) return std_logic_vector;

    function "-" (l : unsigned; r : unsigned) return unsigned;
    function "-" (l : unsigned; r : unsigned) return std_logic_vector;
    function "-" (l : signed; r : signed) return signed;
    function "-" (l : signed; r : signed) return std_logic_vector;
    function "-" (l : unsigned; r : signed) return signed;
    function "-" (l : unsigned; r : signed) return std_logic_vector;
    function "-" (l : signed; r : unsigned) return signed;
    function "-" (l : signed; r : unsigned) return std_logic_vector;
    function "-" (l : unsigned; r : integer) return unsigned;
    function "-" (l : unsigned; r : integer) return std_logic_vector;
    function "-" (l : integer; r : unsigned) return unsigned;
    function "-" (l : integer; r : unsigned) return std_logic_vector;
    function "-" (l : signed; r : integer) return signed;
    function "-" (l : signed; r : integer) return std_logic_vector;
    function "-" (l : integer; r : signed) return signed;
    function "-" (l : integer; r : signed) return std_logic_vector;
    function "-" (l : unsigned; r : std_ulogic) return unsigned;
    function "-" (l : unsigned; r : std_ulogic) return std_logic_vector;
    function "-" (l : std_ulogic; r : unsigned) return unsigned;
    function "-" (l : std_ulogic; r : unsigned) return std_logic_vector;
    function "-" (l : signed; r : std_ulogic) return signed;
    function "-" (l : signed; r : std_ulogic) return std_logic_vector;
    function "-" (l : std_ulogic; r : signed) return signed;
    function "-" (l : std_ulogic; r : signed) return std_logic_vector;

    function "+" (l : unsigned) return unsigned;
    function "+" (l : unsigned) return std_logic_vector;
    function "+" (l : signed) return signed;
    function "+" (l : signed) return std_logic_vector;
    function "-" (l : signed) return signed;
    function "-" (l : signed) return std_logic_vector;
    function "abs" (l : signed) return signed;
    function "abs" (l : signed) return std_logic_vector;

    function "*" (l : unsigned; r : unsigned) return unsigned;
    function "*" (l : unsigned; r : unsigned) return std_logic_vector;
    function "*" (l : signed; r : signed) return signed;
    function "*" (l : signed; r : signed) return std_logic_vector;
    function "*" (l : unsigned; r : signed) return signed;
    function "*" (l : unsigned; r : signed) return std_logic_vector;
    function "*" (l : signed; r : unsigned) return signed;
    function "*" (l : signed; r : unsigned) return std_logic_vector;

    function "<" (l : unsigned; r : unsigned) return boolean;
    function "<" (l : signed; r : signed) return boolean;
    function "<" (l : unsigned; r : signed) return boolean;
    function "<" (l : signed; r : unsigned) return boolean;
    function "<" (l : unsigned; r : integer) return boolean;
    function "<" (l : integer; r : unsigned) return boolean;
    function "<" (l : signed; r : integer) return boolean;
    function "<" (l : integer; r : signed) return boolean;

    function "<=" (l : unsigned; r : unsigned) return boolean;
    function "<=" (l : signed; r : signed) return boolean;
    function "<=" (l : unsigned; r : signed) return boolean;
    function "<=" (l : signed; r : unsigned) return boolean;
    function "<=" (l : unsigned; r : integer) return boolean;
    function "<=" (l : integer; r : unsigned) return boolean;
    function "<=" (l : signed; r : integer) return boolean;
    function "<=" (l : integer; r : signed) return boolean;

    function ">" (l : unsigned; r : unsigned) return boolean;
    function ">" (l : signed; r : signed) return boolean;
    function ">" (l : unsigned; r : signed) return boolean;
    function ">" (l : signed; r : unsigned) return boolean;
    function ">" (l : unsigned; r : integer) return boolean;
    function ">" (l : integer; r : unsigned) return boolean;
    function ">" (l : signed; r : integer) return boolean;
    function ">" (l : integer; r : signed) return boolean;

    function ">=" (l : unsigned; r : unsigned) return boolean;
    function ">=" (l : signed; r : signed) return boolean;
    function ">=" (l : unsigned; r : signed) return boolean;
    function ">=" (l : signed; r : unsigned) return boolean;
    function ">=" (l : unsigned; r : integer) return boolean;
    function ">=" (l : integer; r : unsigned) return boolean;
    function ">=" (l : signed; r : integer) return boolean;
    function ">=" (l : integer; r : signed) return boolean;

    function "=" (l : unsigned; r : unsigned) return boolean;
    function "=" (l : signed; r : signed) return boolean;
    function "=" (l : unsigned; r : signed) return boolean;
    function "=" (l : signed; r : unsigned) return boolean;
    function "=" (l : unsigned; r : integer) return boolean;
    function "=" (l : integer; r : unsigned) return boolean;
    function "=" (l : signed; r : integer) return boolean;
    function "=" (l : integer; r : signed) return boolean;

    function "/=" (l : unsigned; r : unsigned) return boolean;
    function "/=" (l : signed; r : signed) return boolean;
    function "/=" (l : unsigned; r : signed) return boolean;
    function "/=" (l : signed; r : unsigned) return boolean;
    function "/=" (l : unsigned; r : integer) return boolean;
    function "/=" (l : integer; r : unsigned) return boolean;
    function "/=" (l : signed; r : integer) return boolean;
    function "/=" (l : integer; r : signed) return boolean;

    function shl (arg : unsigned; count : unsigned) return unsigned;
    function shl (arg : signed; count : unsigned) return signed;
    function shr (arg : unsigned; count : unsigned) return unsigned;
    function shr (arg : signed; count : unsigned) return signed;

    function conv_integer (arg : integer) return integer;
    function conv_integer (arg : unsigned) return integer;
    function conv_integer (arg : signed) return integer;
    function conv_integer (arg : std_ulogic) return integer;

    function conv_unsigned (arg : integer; size : integer) return unsigned;
    function conv_unsigned (arg : unsigned; size : integer) return unsigned;
    function conv_unsigned (arg : signed; size : integer) return unsigned;
    function conv_unsigned (arg : std_ulogic; size : integer) return unsigned;

    function conv_signed (arg : integer; size : integer) return signed;
    function conv_signed (arg : unsigned; size : integer) return signed;
    function conv_signed (arg : signed; size : integer) return signed;
    function conv_signed (arg : std_ulogic; size : integer) return signed;

    function conv_std_logic_vector (arg : integer; size : integer) return std_logic_vector;
    function conv_std_logic_vector (arg : unsigned; size : integer) return std_logic_vector;
    function conv_std_logic_vector (arg : signed; size : integer) return std_logic_vector;
    function conv_std_logic_vector (arg : std_ulogic; size : integer) return std_logic_vector;

    function ext (arg : std_logic_vector; size : integer) return std_logic_vector;
    function sxt (arg : std_logic_vector; size : integer) return std_logic_vector;

end std_logic_arith;

-- The bodies compute on truth values: each bit is read once as a boolean
-- ('1' and 'H' are one, metalogic values read as zero, as in the compiler's
-- own packages) and written back as '0' or '1'. Local vectors take their
-- lengths from the arguments' lengths (or the size a conversion asks for);
-- operands of different lengths are extended inside the loops rather than
-- copied into vectors of the common length, and no vector is filled with
-- constants before the logic reaches it. A loop reads its operands' bits in
-- place from copies made once per call: a function called per bit would copy
-- its vector argument at every bit, and the loop would grow with the square
-- of the length.
package body std_logic_arith is

    type bools is array (natural range <>) of boolean;

    function is_one (b : std_ulogic) return boolean is
    begin
        return b = '1' or b = 'H';
    end is_one;

    function logic_of (v : boolean) return std_ulogic is
        variable r : std_ulogic;
    begin
        if v then
            r := '1';
        else
            r := '0';
        end if;
        return r;
    end logic_of;

    -- Bit i of a, extended past its top by its sign when a_signed, by 0
    -- otherwise. Bit i is counted from a's right end in place: the loops call
    -- this once per bit, and a copy of a per call made every loop quadratic.
    function bit_at (a : std_logic_vector; i : integer; a_signed : boolean) return boolean is
        variable r : boolean;
    begin
        if i < a'length then
            if a'ascending then
                r := is_one(a(a'right - i));
            else
                r := is_one(a(a'right + i));
            end if;
        elsif a_signed and a'length > 0 then
            r := is_one(a(a'left));
        else
            r := false;
        end if;
        return r;
    end bit_at;

    -- Bit i of the two's complement form of a static integer (shifted in
    -- one division: a loop per bit made the loops that call it quadratic).
    function int_bit (v : integer; i : integer) return boolean is
        variable m : integer;
        variable r : boolean;
    begin
        if v < 0 then
            m := -(v + 1);
        else
            m := v;
        end if;
        if i > 30 then
            m := 0;
        elsif i > 0 then
            m := m / 2 ** i;
        end if;
        r := (m mod 2 = 1) = (v >= 0);
        return r;
    end int_bit;

    -- a and b, each extended by its own kind to the longer length and
    -- complemented when asked, added with the carry.
    function sum_of (a, b : std_logic_vector; a_signed, b_signed, invert_a, invert_b, carry_in : boolean)
        return std_logic_vector is
        variable s : std_logic_vector((a'length + b'length + abs (a'length - b'length)) / 2 - 1 downto 0);
        variable x : std_logic_vector(a'length - 1 downto 0);
        variable y : std_logic_vector(b'length - 1 downto 0);
        variable p, q, c : boolean;
    begin
        x := a;
        y := b;
        c := carry_in;
        for i in 0 to (a'length + b'length + abs (a'length - b'length)) / 2 - 1 loop
            if i < a'length then
                p := is_one(x(i));
            elsif a_signed and a'length > 0 then
                p := is_one(x(a'length - 1));
            else
                p := false;
            end if;
            p := p xor invert_a;
            if i < b'length then
                q := is_one(y(i));
            elsif b_signed and b'length > 0 then
                q := is_one(y(b'length - 1));
            else
                q := false;
            end if;
            q := q xor invert_b;
            s(i) := logic_of(p xor q xor c);
            c := (p and q) or (c and (p or q));
        end loop;
        return s;
    end sum_of;

    -- The same with a static integer as the second operand.
    function sum_int (a : std_logic_vector; v : integer; invert_a, invert_v, carry_in : boolean)
        return std_logic_vector is
        variable x : std_logic_vector(a'length - 1 downto 0);
        variable s : std_logic_vector(a'length - 1 downto 0);
        variable p, q, c : boolean;
    begin
        x := a;
        c := carry_in;
        for i in 0 to a'length - 1 loop
            p := is_one(x(i)) xor invert_a;
            q := int_bit(v, i) xor invert_v;
            s(i) := logic_of(p xor q xor c);
            c := (p and q) or (c and (p or q));
        end loop;
        return s;
    end sum_int;

    -- The product on the sum of the lengths, modulo its power of two: an
    -- array multiplier with a row per bit of r. Row i adds l and bit i of r
    -- into the product from bit i up. Where l is unsigned and the row is
    -- added, the row is l's length with its carry out on the next bit (the
    -- bits above are still zero, those below i final); where l is signed it
    -- runs to the top, l extended by its sign. The top bit of a signed r
    -- stands for minus its power of two (what the rows of its sign
    -- extension up to the top add up to, modulo the power of two): its row
    -- is subtracted, to the top. The first row starts the sum (no vector is
    -- ever filled with constants before the logic reaches it).
    function product (l, r : std_logic_vector; l_signed, r_signed : boolean) return std_logic_vector is
        variable p : bools(l'length + r'length - 1 downto 0);
        variable s : std_logic_vector(l'length + r'length - 1 downto 0);
        variable x : std_logic_vector(l'length - 1 downto 0);
        variable y : std_logic_vector(r'length - 1 downto 0);
        variable lb : bools(l'length + r'length - 1 downto 0);
        variable q, c, t, take, minus : boolean;
        variable top : integer;
    begin
        -- The bits of l extended to the product's length, read once.
        x := l;
        y := r;
        for k in 0 to l'length + r'length - 1 loop
            if k < l'length then
                lb(k) := is_one(x(k));
            elsif l_signed and l'length > 0 then
                lb(k) := is_one(x(l'length - 1));
            else
                lb(k) := false;
            end if;
        end loop;
        for i in 0 to r'length - 1 loop
            take := is_one(y(i));
            minus := r_signed and i = r'length - 1;
            if l_signed or minus or i = 0 then
                top := l'length + r'length - 1;
            else
                top := i + l'length - 1;
            end if;
            c := minus;
            for j in i to top loop
                q := (take and lb(j - i)) xor minus;
                if i = 0 then
                    p(j) := q xor c;
                    c := q and c;
                else
                    t := p(j);
                    p(j) := t xor q xor c;
                    c := (t and q) or (c and (t or q));
                end if;
            end loop;
            if top < l'length + r'length - 1 then
                p(top + 1) := c;
            end if;
        end loop;
        if r'length = 0 then
            for j in 0 to l'length - 1 loop
                p(j) := false;
            end loop;
        end if;
        for j in 0 to l'length + r'length - 1 loop
            s(j) := logic_of(p(j));
        end loop;
        return s;
    end product;

    -- l < r, each operand extended by its own kind to a length past both,
    -- whose top bit is then the sign of either.
    function less (l, r : std_logic_vector; l_signed, r_signed : boolean) return boolean is
        variable x : std_logic_vector(l'length - 1 downto 0);
        variable y : std_logic_vector(r'length - 1 downto 0);
        variable lt : boolean;
        variable p, q : boolean;
    begin
        x := l;
        y := r;
        lt := false;
        for i in 0 to l'length + r'length loop
            if i < l'length then
                p := is_one(x(i));
            elsif l_signed and l'length > 0 then
                p := is_one(x(l'length - 1));
            else
                p := false;
            end if;
            if i < r'length then
                q := is_one(y(i));
            elsif r_signed and r'length > 0 then
                q := is_one(y(r'length - 1));
            else
                q := false;
            end if;
            if i = l'length + r'length then
                lt := (p and not q) or (not (p xor q) and lt);
            else
                lt := (q and not p) or (not (p xor q) and lt);
            end if;
        end loop;
        return lt;
    end less;

    function equal (l, r : std_logic_vector; l_signed, r_signed : boolean) return boolean is
        variable x : std_logic_vector(l'length - 1 downto 0);
        variable y : std_logic_vector(r'length - 1 downto 0);
        variable eq, p, q : boolean;
    begin
        x := l;
        y := r;
        eq := true;
        for i in 0 to l'length + r'length loop
            if i < l'length then
                p := is_one(x(i));
            elsif l_signed and l'length > 0 then
                p := is_one(x(l'length - 1));
            else
                p := false;
            end if;
            if i < r'length then
                q := is_one(y(i));
            elsif r_signed and r'length > 0 then
                q := is_one(y(r'length - 1));
            else
                q := false;
            end if;
            eq := eq and not (p xor q);
        end loop;
        return eq;
    end equal;

    -- An integer meets a vector as a signed vector of the vector's length,
    -- one bit longer when the vector is unsigned (which then keeps its value
    -- behind a zero bit): the integer's low bits in two's complement, so that
    -- one beyond that range wraps around instead of comparing by its value,
    -- as simulation of these packages has it.
    function int_length (l : std_logic_vector; l_signed : boolean) return integer is
        variable n : integer;
    begin
        if l_signed then
            n := l'length;
        else
            n := l'length + 1;
        end if;
        return n;
    end int_length;

    function less_int (l : std_logic_vector; v : integer; l_signed, int_on_left : boolean) return boolean is
        variable x : std_logic_vector(l'length - 1 downto 0);
        variable lt : boolean;
        variable p, q, t : boolean;
        variable n : integer;
    begin
        x := l;
        n := int_length(l, l_signed);
        lt := false;
        for i in 0 to n - 1 loop
            if i < l'length then
                p := is_one(x(i));
            else
                p := false;
            end if;
            q := int_bit(v, i);
            if int_on_left then
                t := p;
                p := q;
                q := t;
            end if;
            if i = n - 1 then
                lt := (p and not q) or (not (p xor q) and lt);
            else
                lt := (q and not p) or (not (p xor q) and lt);
            end if;
        end loop;
        return lt;
    end less_int;

    function equal_int (l : std_logic_vector; v : integer; l_signed : boolean) return boolean is
        variable x : std_logic_vector(l'length - 1 downto 0);
        variable eq, p : boolean;
        variable n : integer;
    begin
        x := l;
        n := int_length(l, l_signed);
        eq := true;
        for i in 0 to n - 1 loop
            if i < l'length then
                p := is_one(x(i));
            else
                p := false;
            end if;
            eq := eq and not (p xor int_bit(v, i));
        end loop;
        return eq;
    end equal_int;

    -- arg shifted by count places, left (fill 0) or right (fill 0, or the
    -- sign when fill_sign): one stage per bit of count.
    function shifted (arg, count : std_logic_vector; left, fill_sign : boolean) return std_logic_vector is
        variable x : bools(arg'length - 1 downto 0);
        variable y : bools(arg'length - 1 downto 0);
        variable n : std_logic_vector(count'length - 1 downto 0);
        variable r : std_logic_vector(arg'length - 1 downto 0);
        variable fill, take : boolean;
        variable step : integer;
    begin
        n := count;
        -- r holds arg's bits until the result is written into it.
        r := arg;
        for i in 0 to arg'length - 1 loop
            x(i) := is_one(r(i));
        end loop;
        fill := fill_sign and bit_at(arg, arg'length - 1, false);
        step := 1;
        for k in 0 to count'length - 1 loop
            take := is_one(n(k));
            for i in 0 to arg'length - 1 loop
                if left then
                    if i >= step then
                        y(i) := (take and x(i - step)) or (not take and x(i));
                    else
                        y(i) := not take and x(i);
                    end if;
                else
                    if i + step < arg'length then
                        y(i) := (take and x(i + step)) or (not take and x(i));
                    else
                        y(i) := (take and fill) or (not take and x(i));
                    end if;
                end if;
            end loop;
            x := y;
            if step < arg'length then
                step := step * 2;
            end if;
        end loop;
        for i in 0 to arg'length - 1 loop
            r(i) := logic_of(x(i));
        end loop;
        return r;
    end shifted;

    -- a as a number; the loop builds it from the top bit down.
    function value_of (a : std_logic_vector; a_signed : boolean) return integer is
        variable x : std_logic_vector(a'length - 1 downto 0);
        variable result : integer;
    begin
        x := a;
        result := 0;
        for i in a'length - 1 downto 0 loop
            result := result * 2;
            if is_one(x(i)) then
                if a_signed and i = a'length - 1 then
                    result := result - 1;
                else
                    result := result + 1;
                end if;
            end if;
        end loop;
        return result;
    end value_of;

    -- a on size bits: cut from the top or extended by its sign or by 0.
    function resized (a : std_logic_vector; size : integer; a_signed : boolean) return std_logic_vector is
        variable x : std_logic_vector(a'length - 1 downto 0);
        variable r : std_logic_vector(size - 1 downto 0);
        variable b : boolean;
    begin
        x := a;
        for i in 0 to size - 1 loop
            if i < a'length then
                b := is_one(x(i));
            elsif a_signed and a'length > 0 then
                b := is_one(x(a'length - 1));
            else
                b := false;
            end if;
            r(i) := logic_of(b);
        end loop;
        return r;
    end resized;

    function int_vector (v : integer; size : integer) return std_logic_vector is
        variable r : std_logic_vector(size - 1 downto 0);
    begin
        for i in 0 to size - 1 loop
            r(i) := logic_of(int_bit(v, i));
        end loop;
        return r;
    end int_vector;


    function "+" (l : unsigned; r : unsigned) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return unsigned(sum_of(a, b, false, false, false, false, false));
    end "+";

    function "+" (l : unsigned; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return sum_of(a, b, false, false, false, false, false);
    end "+";

    function "+" (l : signed; r : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return signed(sum_of(a, b, true, true, false, false, false));
    end "+";

    function "+" (l : signed; r : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return sum_of(a, b, true, true, false, false, false);
    end "+";

    function "+" (l : unsigned; r : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(l'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to l'length - 1 loop
            w(i) := a(i);
        end loop;
        w(l'length) := '0';
        return signed(sum_of(w, b, true, true, false, false, false));
    end "+";

    function "+" (l : unsigned; r : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(l'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to l'length - 1 loop
            w(i) := a(i);
        end loop;
        w(l'length) := '0';
        return sum_of(w, b, true, true, false, false, false);
    end "+";

    function "+" (l : signed; r : unsigned) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(r'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to r'length - 1 loop
            w(i) := b(i);
        end loop;
        w(r'length) := '0';
        return signed(sum_of(a, w, true, true, false, false, false));
    end "+";

    function "+" (l : signed; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(r'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to r'length - 1 loop
            w(i) := b(i);
        end loop;
        w(r'length) := '0';
        return sum_of(a, w, true, true, false, false, false);
    end "+";

    function "+" (l : unsigned; r : integer) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return unsigned(sum_int(a, r, false, false, false));
    end "+";

    function "+" (l : unsigned; r : integer) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return sum_int(a, r, false, false, false);
    end "+";

    function "+" (l : integer; r : unsigned) return unsigned is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return unsigned(sum_int(b, l, false, false, false));
    end "+";

    function "+" (l : integer; r : unsigned) return std_logic_vector is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return sum_int(b, l, false, false, false);
    end "+";

    function "+" (l : signed; r : integer) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return signed(sum_int(a, r, false, false, false));
    end "+";

    function "+" (l : signed; r : integer) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return sum_int(a, r, false, false, false);
    end "+";

    function "+" (l : integer; r : signed) return signed is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return signed(sum_int(b, l, false, false, false));
    end "+";

    function "+" (l : integer; r : signed) return std_logic_vector is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return sum_int(b, l, false, false, false);
    end "+";

    function "+" (l : unsigned; r : std_ulogic) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return unsigned(sum_of(a, b, false, false, false, false, false));
    end "+";

    function "+" (l : unsigned; r : std_ulogic) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return sum_of(a, b, false, false, false, false, false);
    end "+";

    function "+" (l : std_ulogic; r : unsigned) return unsigned is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return unsigned(sum_of(a, b, false, false, false, false, false));
    end "+";

    function "+" (l : std_ulogic; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return sum_of(a, b, false, false, false, false, false);
    end "+";

    function "+" (l : signed; r : std_ulogic) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return signed(sum_of(a, b, true, false, false, false, false));
    end "+";

    function "+" (l : signed; r : std_ulogic) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return sum_of(a, b, true, false, false, false, false);
    end "+";

    function "+" (l : std_ulogic; r : signed) return signed is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return signed(sum_of(a, b, false, true, false, false, false));
    end "+";

    function "+" (l : std_ulogic; r : signed) return std_logic_vector is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return sum_of(a, b, false, true, false, false, false);
    end "+";

    function "-" (l : unsigned; r : unsigned) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return unsigned(sum_of(a, b, false, false, false, true, true));
    end "-";

    function "-" (l : unsigned; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return sum_of(a, b, false, false, false, true, true);
    end "-";

    function "-" (l : signed; r : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return signed(sum_of(a, b, true, true, false, true, true));
    end "-";

    function "-" (l : signed; r : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return sum_of(a, b, true, true, false, true, true);
    end "-";

    function "-" (l : unsigned; r : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(l'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to l'length - 1 loop
            w(i) := a(i);
        end loop;
        w(l'length) := '0';
        return signed(sum_of(w, b, true, true, false, true, true));
    end "-";

    function "-" (l : unsigned; r : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(l'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to l'length - 1 loop
            w(i) := a(i);
        end loop;
        w(l'length) := '0';
        return sum_of(w, b, true, true, false, true, true);
    end "-";

    function "-" (l : signed; r : unsigned) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(r'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to r'length - 1 loop
            w(i) := b(i);
        end loop;
        w(r'length) := '0';
        return signed(sum_of(a, w, true, true, false, true, true));
    end "-";

    function "-" (l : signed; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(r'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to r'length - 1 loop
            w(i) := b(i);
        end loop;
        w(r'length) := '0';
        return sum_of(a, w, true, true, false, true, true);
    end "-";

    function "-" (l : unsigned; r : integer) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return unsigned(sum_int(a, r, false, true, true));
    end "-";

    function "-" (l : unsigned; r : integer) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return sum_int(a, r, false, true, true);
    end "-";

    function "-" (l : integer; r : unsigned) return unsigned is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return unsigned(sum_int(b, l, true, false, true));
    end "-";

    function "-" (l : integer; r : unsigned) return std_logic_vector is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return sum_int(b, l, true, false, true);
    end "-";

    function "-" (l : signed; r : integer) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return signed(sum_int(a, r, false, true, true));
    end "-";

    function "-" (l : signed; r : integer) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return sum_int(a, r, false, true, true);
    end "-";

    function "-" (l : integer; r : signed) return signed is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return signed(sum_int(b, l, true, false, true));
    end "-";

    function "-" (l : integer; r : signed) return std_logic_vector is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return sum_int(b, l, true, false, true);
    end "-";

    function "-" (l : unsigned; r : std_ulogic) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return unsigned(sum_of(a, b, false, false, false, true, true));
    end "-";

    function "-" (l : unsigned; r : std_ulogic) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return sum_of(a, b, false, false, false, true, true);
    end "-";

    function "-" (l : std_ulogic; r : unsigned) return unsigned is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return unsigned(sum_of(a, b, false, false, false, true, true));
    end "-";

    function "-" (l : std_ulogic; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return sum_of(a, b, false, false, false, true, true);
    end "-";

    function "-" (l : signed; r : std_ulogic) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return signed(sum_of(a, b, true, false, false, true, true));
    end "-";

    function "-" (l : signed; r : std_ulogic) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(0 downto 0);
    begin
        a := std_logic_vector(l);
        b(0) := r;
        return sum_of(a, b, true, false, false, true, true);
    end "-";

    function "-" (l : std_ulogic; r : signed) return signed is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return signed(sum_of(a, b, false, true, false, true, true));
    end "-";

    function "-" (l : std_ulogic; r : signed) return std_logic_vector is
        variable a : std_logic_vector(0 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a(0) := l;
        b := std_logic_vector(r);
        return sum_of(a, b, false, true, false, true, true);
    end "-";

    function "+" (l : unsigned) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return unsigned(a);
    end "+";

    function "+" (l : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return a;
    end "+";

    function "+" (l : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return signed(a);
    end "+";

    function "+" (l : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return a;
    end "+";

    function "-" (l : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return signed(sum_int(a, 0, true, false, true));
    end "-";

    function "-" (l : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return sum_int(a, 0, true, false, true);
    end "-";

    function "abs" (l : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable n : std_logic_vector(l'length - 1 downto 0);
        variable r : std_logic_vector(l'length - 1 downto 0);
        variable negative : boolean;
    begin
        a := std_logic_vector(l);
        n := sum_int(a, 0, true, false, true);
        negative := bit_at(a, l'length - 1, false);
        for i in 0 to l'length - 1 loop
            r(i) := logic_of((negative and is_one(n(i))) or (not negative and is_one(a(i))));
        end loop;
        return signed(r);
    end "abs";

    function "abs" (l : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable n : std_logic_vector(l'length - 1 downto 0);
        variable r : std_logic_vector(l'length - 1 downto 0);
        variable negative : boolean;
    begin
        a := std_logic_vector(l);
        n := sum_int(a, 0, true, false, true);
        negative := bit_at(a, l'length - 1, false);
        for i in 0 to l'length - 1 loop
            r(i) := logic_of((negative and is_one(n(i))) or (not negative and is_one(a(i))));
        end loop;
        return r;
    end "abs";

    function "*" (l : unsigned; r : unsigned) return unsigned is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return unsigned(product(a, b, false, false));
    end "*";

    function "*" (l : unsigned; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return product(a, b, false, false);
    end "*";

    function "*" (l : signed; r : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return signed(product(a, b, true, true));
    end "*";

    function "*" (l : signed; r : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return product(a, b, true, true);
    end "*";

    function "*" (l : unsigned; r : signed) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(l'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to l'length - 1 loop
            w(i) := a(i);
        end loop;
        w(l'length) := '0';
        return signed(product(w, b, true, true));
    end "*";

    function "*" (l : unsigned; r : signed) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(l'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to l'length - 1 loop
            w(i) := a(i);
        end loop;
        w(l'length) := '0';
        return product(w, b, true, true);
    end "*";

    function "*" (l : signed; r : unsigned) return signed is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(r'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to r'length - 1 loop
            w(i) := b(i);
        end loop;
        w(r'length) := '0';
        return signed(product(a, w, true, true));
    end "*";

    function "*" (l : signed; r : unsigned) return std_logic_vector is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
        variable w : std_logic_vector(r'length downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        for i in 0 to r'length - 1 loop
            w(i) := b(i);
        end loop;
        w(r'length) := '0';
        return product(a, w, true, true);
    end "*";

    function "<" (l : unsigned; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(a, b, false, false);
    end "<";

    function "<" (l : signed; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(a, b, true, true);
    end "<";

    function "<" (l : unsigned; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(a, b, false, true);
    end "<";

    function "<" (l : signed; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(a, b, true, false);
    end "<";

    function "<" (l : unsigned; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return less_int(a, r, false, false);
    end "<";

    function "<" (l : integer; r : unsigned) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return less_int(b, l, false, true);
    end "<";

    function "<" (l : signed; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return less_int(a, r, true, false);
    end "<";

    function "<" (l : integer; r : signed) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return less_int(b, l, true, true);
    end "<";

    function "<=" (l : unsigned; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(b, a, false, false);
    end "<=";

    function "<=" (l : signed; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(b, a, true, true);
    end "<=";

    function "<=" (l : unsigned; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(b, a, true, false);
    end "<=";

    function "<=" (l : signed; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(b, a, false, true);
    end "<=";

    function "<=" (l : unsigned; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return not less_int(a, r, false, true);
    end "<=";

    function "<=" (l : integer; r : unsigned) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return not less_int(b, l, false, false);
    end "<=";

    function "<=" (l : signed; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return not less_int(a, r, true, true);
    end "<=";

    function "<=" (l : integer; r : signed) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return not less_int(b, l, true, false);
    end "<=";

    function ">" (l : unsigned; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(b, a, false, false);
    end ">";

    function ">" (l : signed; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(b, a, true, true);
    end ">";

    function ">" (l : unsigned; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(b, a, true, false);
    end ">";

    function ">" (l : signed; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return less(b, a, false, true);
    end ">";

    function ">" (l : unsigned; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return less_int(a, r, false, true);
    end ">";

    function ">" (l : integer; r : unsigned) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return less_int(b, l, false, false);
    end ">";

    function ">" (l : signed; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return less_int(a, r, true, true);
    end ">";

    function ">" (l : integer; r : signed) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return less_int(b, l, true, false);
    end ">";

    function ">=" (l : unsigned; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(a, b, false, false);
    end ">=";

    function ">=" (l : signed; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(a, b, true, true);
    end ">=";

    function ">=" (l : unsigned; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(a, b, false, true);
    end ">=";

    function ">=" (l : signed; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not less(a, b, true, false);
    end ">=";

    function ">=" (l : unsigned; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return not less_int(a, r, false, false);
    end ">=";

    function ">=" (l : integer; r : unsigned) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return not less_int(b, l, false, true);
    end ">=";

    function ">=" (l : signed; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return not less_int(a, r, true, false);
    end ">=";

    function ">=" (l : integer; r : signed) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return not less_int(b, l, true, true);
    end ">=";

    function "=" (l : unsigned; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return equal(a, b, false, false);
    end "=";

    function "=" (l : signed; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return equal(a, b, true, true);
    end "=";

    function "=" (l : unsigned; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return equal(a, b, false, true);
    end "=";

    function "=" (l : signed; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return equal(a, b, true, false);
    end "=";

    function "=" (l : unsigned; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return equal_int(a, r, false);
    end "=";

    function "=" (l : integer; r : unsigned) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return equal_int(b, l, false);
    end "=";

    function "=" (l : signed; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return equal_int(a, r, true);
    end "=";

    function "=" (l : integer; r : signed) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return equal_int(b, l, true);
    end "=";

    function "/=" (l : unsigned; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not equal(a, b, false, false);
    end "/=";

    function "/=" (l : signed; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not equal(a, b, true, true);
    end "/=";

    function "/=" (l : unsigned; r : signed) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not equal(a, b, false, true);
    end "/=";

    function "/=" (l : signed; r : unsigned) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        b := std_logic_vector(r);
        return not equal(a, b, true, false);
    end "/=";

    function "/=" (l : unsigned; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return not equal_int(a, r, false);
    end "/=";

    function "/=" (l : integer; r : unsigned) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return not equal_int(b, l, false);
    end "/=";

    function "/=" (l : signed; r : integer) return boolean is
        variable a : std_logic_vector(l'length - 1 downto 0);
    begin
        a := std_logic_vector(l);
        return not equal_int(a, r, true);
    end "/=";

    function "/=" (l : integer; r : signed) return boolean is
        variable b : std_logic_vector(r'length - 1 downto 0);
    begin
        b := std_logic_vector(r);
        return not equal_int(b, l, true);
    end "/=";

    function shl (arg : unsigned; count : unsigned) return unsigned is
        variable a : std_logic_vector(arg'length - 1 downto 0);
        variable n : std_logic_vector(count'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        n := std_logic_vector(count);
        return unsigned(shifted(a, n, true, false));
    end shl;

    function shl (arg : signed; count : unsigned) return signed is
        variable a : std_logic_vector(arg'length - 1 downto 0);
        variable n : std_logic_vector(count'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        n := std_logic_vector(count);
        return signed(shifted(a, n, true, false));
    end shl;

    function shr (arg : unsigned; count : unsigned) return unsigned is
        variable a : std_logic_vector(arg'length - 1 downto 0);
        variable n : std_logic_vector(count'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        n := std_logic_vector(count);
        return unsigned(shifted(a, n, false, false));
    end shr;

    function shr (arg : signed; count : unsigned) return signed is
        variable a : std_logic_vector(arg'length - 1 downto 0);
        variable n : std_logic_vector(count'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        n := std_logic_vector(count);
        return signed(shifted(a, n, false, true));
    end shr;

    function conv_integer (arg : integer) return integer is
    begin
        return arg;
    end conv_integer;

    function conv_integer (arg : unsigned) return integer is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return value_of(a, false);
    end conv_integer;

    function conv_integer (arg : signed) return integer is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return value_of(a, true);
    end conv_integer;

    function conv_integer (arg : std_ulogic) return integer is
        variable r : integer;
    begin
        if is_one(arg) then
            r := 1;
        else
            r := 0;
        end if;
        return r;
    end conv_integer;

    function conv_unsigned (arg : integer; size : integer) return unsigned is
    begin
        return unsigned(int_vector(arg, size));
    end conv_unsigned;

    function conv_unsigned (arg : unsigned; size : integer) return unsigned is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return unsigned(resized(a, size, false));
    end conv_unsigned;

    function conv_unsigned (arg : signed; size : integer) return unsigned is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return unsigned(resized(a, size, true));
    end conv_unsigned;

    function conv_unsigned (arg : std_ulogic; size : integer) return unsigned is
        variable a : std_logic_vector(0 downto 0);
    begin
        a(0) := arg;
        return unsigned(resized(a, size, false));
    end conv_unsigned;

    function conv_signed (arg : integer; size : integer) return signed is
    begin
        return signed(int_vector(arg, size));
    end conv_signed;

    function conv_signed (arg : unsigned; size : integer) return signed is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return signed(resized(a, size, false));
    end conv_signed;

    function conv_signed (arg : signed; size : integer) return signed is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return signed(resized(a, size, true));
    end conv_signed;

    function conv_signed (arg : std_ulogic; size : integer) return signed is
        variable a : std_logic_vector(0 downto 0);
    begin
        a(0) := arg;
        return signed(resized(a, size, false));
    end conv_signed;

    function conv_std_logic_vector (arg : integer; size : integer) return std_logic_vector is
    begin
        return int_vector(arg, size);
    end conv_std_logic_vector;

    function conv_std_logic_vector (arg : unsigned; size : integer) return std_logic_vector is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return resized(a, size, false);
    end conv_std_logic_vector;

    function conv_std_logic_vector (arg : signed; size : integer) return std_logic_vector is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        return resized(a, size, true);
    end conv_std_logic_vector;

    function conv_std_logic_vector (arg : std_ulogic; size : integer) return std_logic_vector is
        variable a : std_logic_vector(0 downto 0);
    begin
        a(0) := arg;
        return resized(a, size, false);
    end conv_std_logic_vector;

    function ext (arg : std_logic_vector; size : integer) return std_logic_vector is
    begin
        return resized(arg, size, false);
    end ext;

    function sxt (arg : std_logic_vector; size : integer) return std_logic_vector is
    begin
        return resized(arg, size, true);
    end sxt;

end std_logic_arith;


library ieee;
use ieee.std_logic_1164.all;

package std_logic_unsigned is

    function "+" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector;
    function "+" (l : std_logic_vector; r : integer) return std_logic_vector;
    function "+" (l : integer; r : std_logic_vector) return std_logic_vector;
    function "+" (l : std_logic_vector; r : std_ulogic) return std_logic_vector;
    function "+" (l : std_ulogic; r : std_logic_vector) return std_logic_vector;

    function "-" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector;
    function "-" (l : std_logic_vector; r : integer) return std_logic_vector;
    function "-" (l : integer; r : std_logic_vector) return std_logic_vector;
    function "-" (l : std_logic_vector; r : std_ulogic) return std_logic_vector;
    function "-" (l : std_ulogic; r : std_logic_vector) return std_logic_vector;

    function "+" (l : std_logic_vector) return std_logic_vector;
    function "*" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector;

    function "<" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "<" (l : std_logic_vector; r : integer) return boolean;
    function "<" (l : integer; r : std_logic_vector) return boolean;

    function "<=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "<=" (l : std_logic_vector; r : integer) return boolean;
    function "<=" (l : integer; r : std_logic_vector) return boolean;

    function ">" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function ">" (l : std_logic_vector; r : integer) return boolean;
    function ">" (l : integer; r : std_logic_vector) return boolean;

    function ">=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function ">=" (l : std_logic_vector; r : integer) return boolean;
    function ">=" (l : integer; r : std_logic_vector) return boolean;

    function "=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "=" (l : std_logic_vector; r : integer) return boolean;
    function "=" (l : integer; r : std_logic_vector) return boolean;

    function "/=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "/=" (l : std_logic_vector; r : integer) return boolean;
    function "/=" (l : integer; r : std_logic_vector) return boolean;

    function shl (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector;
    function shr (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector;
    function conv_integer (arg : std_logic_vector) return integer;

end std_logic_unsigned;

library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;

-- Each vector is read as an unsigned number and handed to std_logic_arith.
package body std_logic_unsigned is

    function "+" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a + b;
    end "+";

    function "+" (l : std_logic_vector; r : integer) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a + r;
    end "+";

    function "+" (l : integer; r : std_logic_vector) return std_logic_vector is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l + b;
    end "+";

    function "+" (l : std_logic_vector; r : std_ulogic) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a + r;
    end "+";

    function "+" (l : std_ulogic; r : std_logic_vector) return std_logic_vector is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l + b;
    end "+";

    function "-" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a - b;
    end "-";

    function "-" (l : std_logic_vector; r : integer) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a - r;
    end "-";

    function "-" (l : integer; r : std_logic_vector) return std_logic_vector is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l - b;
    end "-";

    function "-" (l : std_logic_vector; r : std_ulogic) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a - r;
    end "-";

    function "-" (l : std_ulogic; r : std_logic_vector) return std_logic_vector is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l - b;
    end "-";

    function "+" (l : std_logic_vector) return std_logic_vector is
    begin
        return l;
    end "+";

    function "*" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a * b;
    end "*";

    function "<" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a < b;
    end "<";

    function "<" (l : std_logic_vector; r : integer) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a < r;
    end "<";

    function "<" (l : integer; r : std_logic_vector) return boolean is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l < b;
    end "<";

    function "<=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a <= b;
    end "<=";

    function "<=" (l : std_logic_vector; r : integer) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a <= r;
    end "<=";

    function "<=" (l : integer; r : std_logic_vector) return boolean is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l <= b;
    end "<=";

    function ">" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a > b;
    end ">";

    function ">" (l : std_logic_vector; r : integer) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a > r;
    end ">";

    function ">" (l : integer; r : std_logic_vector) return boolean is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l > b;
    end ">";

    function ">=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a >= b;
    end ">=";

    function ">=" (l : std_logic_vector; r : integer) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a >= r;
    end ">=";

    function ">=" (l : integer; r : std_logic_vector) return boolean is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l >= b;
    end ">=";

    function "=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a = b;
    end "=";

    function "=" (l : std_logic_vector; r : integer) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a = r;
    end "=";

    function "=" (l : integer; r : std_logic_vector) return boolean is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l = b;
    end "=";

    function "/=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
    begin
        a := unsigned(l);
        b := unsigned(r);
        return a /= b;
    end "/=";

    function "/=" (l : std_logic_vector; r : integer) return boolean is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := unsigned(l);
        return a /= r;
    end "/=";

    function "/=" (l : integer; r : std_logic_vector) return boolean is
        variable b : unsigned(r'length - 1 downto 0);
    begin
        b := unsigned(r);
        return l /= b;
    end "/=";

    function shl (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector is
        variable a : unsigned(arg'length - 1 downto 0);
        variable n : unsigned(count'length - 1 downto 0);
        variable r : unsigned(arg'length - 1 downto 0);
    begin
        a := unsigned(arg);
        n := unsigned(count);
        r := shl(a, n);
        return std_logic_vector(r);
    end shl;

    function shr (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector is
        variable a : unsigned(arg'length - 1 downto 0);
        variable n : unsigned(count'length - 1 downto 0);
        variable r : unsigned(arg'length - 1 downto 0);
    begin
        a := unsigned(arg);
        n := unsigned(count);
        r := shr(a, n);
        return std_logic_vector(r);
    end shr;

    function conv_integer (arg : std_logic_vector) return integer is
        variable a : unsigned(arg'length - 1 downto 0);
    begin
        a := unsigned(arg);
        return conv_integer(a);
    end conv_integer;

end std_logic_unsigned;


library ieee;
use ieee.std_logic_1164.all;

package std_logic_signed is

    function "+" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector;
    function "+" (l : std_logic_vector; r : integer) return std_logic_vector;
    function "+" (l : integer; r : std_logic_vector) return std_logic_vector;
    function "+" (l : std_logic_vector; r : std_ulogic) return std_logic_vector;
    function "+" (l : std_ulogic; r : std_logic_vector) return std_logic_vector;

    function "-" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector;
    function "-" (l : std_logic_vector; r : integer) return std_logic_vector;
    function "-" (l : integer; r : std_logic_vector) return std_logic_vector;
    function "-" (l : std_logic_vector; r : std_ulogic) return std_logic_vector;
    function "-" (l : std_ulogic; r : std_logic_vector) return std_logic_vector;

    function "+" (l : std_logic_vector) return std_logic_vector;
    function "-" (l : std_logic_vector) return std_logic_vector;
    function "abs" (l : std_logic_vector) return std_logic_vector;
    function "*" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector;

    function "<" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "<" (l : std_logic_vector; r : integer) return boolean;
    function "<" (l : integer; r : std_logic_vector) return boolean;

    function "<=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "<=" (l : std_logic_vector; r : integer) return boolean;
    function "<=" (l : integer; r : std_logic_vector) return boolean;

    function ">" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function ">" (l : std_logic_vector; r : integer) return boolean;
    function ">" (l : integer; r : std_logic_vector) return boolean;

    function ">=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function ">=" (l : std_logic_vector; r : integer) return boolean;
    function ">=" (l : integer; r : std_logic_vector) return boolean;

    function "=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "=" (l : std_logic_vector; r : integer) return boolean;
    function "=" (l : integer; r : std_logic_vector) return boolean;

    function "/=" (l : std_logic_vector; r : std_logic_vector) return boolean;
    function "/=" (l : std_logic_vector; r : integer) return boolean;
    function "/=" (l : integer; r : std_logic_vector) return boolean;

    function shl (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector;
    function shr (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector;
    function conv_integer (arg : std_logic_vector) return integer;

end std_logic_signed;

library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;

-- Each vector is read as a two's complement number and handed to std_logic_arith.
package body std_logic_signed is

    function "+" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a + b;
    end "+";

    function "+" (l : std_logic_vector; r : integer) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a + r;
    end "+";

    function "+" (l : integer; r : std_logic_vector) return std_logic_vector is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l + b;
    end "+";

    function "+" (l : std_logic_vector; r : std_ulogic) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a + r;
    end "+";

    function "+" (l : std_ulogic; r : std_logic_vector) return std_logic_vector is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l + b;
    end "+";

    function "-" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a - b;
    end "-";

    function "-" (l : std_logic_vector; r : integer) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a - r;
    end "-";

    function "-" (l : integer; r : std_logic_vector) return std_logic_vector is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l - b;
    end "-";

    function "-" (l : std_logic_vector; r : std_ulogic) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a - r;
    end "-";

    function "-" (l : std_ulogic; r : std_logic_vector) return std_logic_vector is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l - b;
    end "-";

    function "+" (l : std_logic_vector) return std_logic_vector is
    begin
        return l;
    end "+";

    function "-" (l : std_logic_vector) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return - a;
    end "-";

    function "abs" (l : std_logic_vector) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return abs a;
    end "abs";

    function "*" (l : std_logic_vector; r : std_logic_vector) return std_logic_vector is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a * b;
    end "*";

    function "<" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a < b;
    end "<";

    function "<" (l : std_logic_vector; r : integer) return boolean is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a < r;
    end "<";

    function "<" (l : integer; r : std_logic_vector) return boolean is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l < b;
    end "<";

    function "<=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a <= b;
    end "<=";

    function "<=" (l : std_logic_vector; r : integer) return boolean is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a <= r;
    end "<=";

    function "<=" (l : integer; r : std_logic_vector) return boolean is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l <= b;
    end "<=";

    function ">" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a > b;
    end ">";

    function ">" (l : std_logic_vector; r : integer) return boolean is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a > r;
    end ">";

    function ">" (l : integer; r : std_logic_vector) return boolean is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l > b;
    end ">";

    function ">=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a >= b;
    end ">=";

    function ">=" (l : std_logic_vector; r : integer) return boolean is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a >= r;
    end ">=";

    function ">=" (l : integer; r : std_logic_vector) return boolean is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l >= b;
    end ">=";

    function "=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a = b;
    end "=";

    function "=" (l : std_logic_vector; r : integer) return boolean is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a = r;
    end "=";

    function "=" (l : integer; r : std_logic_vector) return boolean is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l = b;
    end "=";

    function "/=" (l : std_logic_vector; r : std_logic_vector) return boolean is
        variable a : signed(l'length - 1 downto 0);
        variable b : signed(r'length - 1 downto 0);
    begin
        a := signed(l);
        b := signed(r);
        return a /= b;
    end "/=";

    function "/=" (l : std_logic_vector; r : integer) return boolean is
        variable a : signed(l'length - 1 downto 0);
    begin
        a := signed(l);
        return a /= r;
    end "/=";

    function "/=" (l : integer; r : std_logic_vector) return boolean is
        variable b : signed(r'length - 1 downto 0);
    begin
        b := signed(r);
        return l /= b;
    end "/=";

    function shl (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector is
        variable a : signed(arg'length - 1 downto 0);
        variable n : unsigned(count'length - 1 downto 0);
        variable r : signed(arg'length - 1 downto 0);
    begin
        a := signed(arg);
        n := unsigned(count);
        r := shl(a, n);
        return std_logic_vector(r);
    end shl;

    function shr (arg : std_logic_vector; count : std_logic_vector) return std_logic_vector is
        variable a : signed(arg'length - 1 downto 0);
        variable n : unsigned(count'length - 1 downto 0);
        variable r : signed(arg'length - 1 downto 0);
    begin
        a := signed(arg);
        n := unsigned(count);
        r := shr(a, n);
        return std_logic_vector(r);
    end shr;

    function conv_integer (arg : std_logic_vector) return integer is
        variable a : signed(arg'length - 1 downto 0);
    begin
        a := signed(arg);
        return conv_integer(a);
    end conv_integer;

end std_logic_signed;


library ieee;
use ieee.std_logic_1164.all;

package std_logic_misc is

    function and_reduce (arg : std_logic_vector) return ux01;
    function and_reduce (arg : std_ulogic_vector) return ux01;
    function nand_reduce (arg : std_logic_vector) return ux01;
    function nand_reduce (arg : std_ulogic_vector) return ux01;
    function or_reduce (arg : std_logic_vector) return ux01;
    function or_reduce (arg : std_ulogic_vector) return ux01;
    function nor_reduce (arg : std_logic_vector) return ux01;
    function nor_reduce (arg : std_ulogic_vector) return ux01;
    function xor_reduce (arg : std_logic_vector) return ux01;
    function xor_reduce (arg : std_ulogic_vector) return ux01;
    function xnor_reduce (arg : std_logic_vector) return ux01;
    function xnor_reduce (arg : std_ulogic_vector) return ux01;

end std_logic_misc;

library ieee;
use ieee.std_logic_1164.all;

-- The reductions read '1' and 'H' as one and every other value as zero.
package body std_logic_misc is

    function is_one (b : std_ulogic) return boolean is
    begin
        return b = '1' or b = 'H';
    end is_one;

    function logic_of (v : boolean) return std_ulogic is
        variable r : std_ulogic;
    begin
        if v then
            r := '1';
        else
            r := '0';
        end if;
        return r;
    end logic_of;

    function all_ones (arg : std_logic_vector) return boolean is
        variable x : std_logic_vector(arg'length - 1 downto 0);
        variable r : boolean;
    begin
        x := arg;
        r := true;
        for i in 0 to arg'length - 1 loop
            r := r and is_one(x(i));
        end loop;
        return r;
    end all_ones;

    function any_one (arg : std_logic_vector) return boolean is
        variable x : std_logic_vector(arg'length - 1 downto 0);
        variable r : boolean;
    begin
        x := arg;
        r := false;
        for i in 0 to arg'length - 1 loop
            r := r or is_one(x(i));
        end loop;
        return r;
    end any_one;

    function odd_ones (arg : std_logic_vector) return boolean is
        variable x : std_logic_vector(arg'length - 1 downto 0);
        variable r : boolean;
    begin
        x := arg;
        r := false;
        for i in 0 to arg'length - 1 loop
            r := r xor is_one(x(i));
        end loop;
        return r;
    end odd_ones;

    function and_reduce (arg : std_logic_vector) return ux01 is
    begin
        return logic_of(all_ones(arg));
    end and_reduce;

    function and_reduce (arg : std_ulogic_vector) return ux01 is
        variable x : std_logic_vector(arg'length - 1 downto 0);
    begin
        x := std_logic_vector(arg);
        return logic_of(all_ones(x));
    end and_reduce;

    function nand_reduce (arg : std_logic_vector) return ux01 is
    begin
        return logic_of(not all_ones(arg));
    end nand_reduce;

    function nand_reduce (arg : std_ulogic_vector) return ux01 is
        variable x : std_logic_vector(arg'length - 1 downto 0);
    begin
        x := std_logic_vector(arg);
        return logic_of(not all_ones(x));
    end nand_reduce;

    function or_reduce (arg : std_logic_vector) return ux01 is
    begin
        return logic_of(any_one(arg));
    end or_reduce;

    function or_reduce (arg : std_ulogic_vector) return ux01 is
        variable x : std_logic_vector(arg'length - 1 downto 0);
    begin
        x := std_logic_vector(arg);
        return logic_of(any_one(x));
    end or_reduce;

    function nor_reduce (arg : std_logic_vector) return ux01 is
    begin
        return logic_of(not any_one(arg));
    end nor_reduce;

    function nor_reduce (arg : std_ulogic_vector) return ux01 is
        variable x : std_logic_vector(arg'length - 1 downto 0);
    begin
        x := std_logic_vector(arg);
        return logic_of(not any_one(x));
    end nor_reduce;

    function xor_reduce (arg : std_logic_vector) return ux01 is
    begin
        return logic_of(odd_ones(arg));
    end xor_reduce;

    function xor_reduce (arg : std_ulogic_vector) return ux01 is
        variable x : std_logic_vector(arg'length - 1 downto 0);
    begin
        x := std_logic_vector(arg);
        return logic_of(odd_ones(x));
    end xor_reduce;

    function xnor_reduce (arg : std_logic_vector) return ux01 is
    begin
        return logic_of(not odd_ones(arg));
    end xnor_reduce;

    function xnor_reduce (arg : std_ulogic_vector) return ux01 is
        variable x : std_logic_vector(arg'length - 1 downto 0);
    begin
        x := std_logic_vector(arg);
        return logic_of(not odd_ones(x));
    end xnor_reduce;

end std_logic_misc;
