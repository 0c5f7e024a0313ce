-- Library IEEE, package NUMERIC_STD: unsigned and signed arithmetic on
-- vectors of std_logic (IEEE Std 1076.3), the source form from which designs
-- reach it as ieee.numeric_std.
library ieee;
use ieee.std_logic_1164.all;

package numeric_std is

    type unsigned is array (natural range <>) of std_logic;
    type signed is array (natural range <>) of std_logic;

    function "abs" (arg : signed) return signed;
    function "-"   (arg : signed) return signed;
    function "+"     (l : unsigned; r : unsigned) return unsigned;
    function "+"     (l : signed; r : signed) return signed;
    function "+"     (l : unsigned; r : natural) return unsigned;
    function "+"     (l : natural; r : unsigned) return unsigned;
    function "+"     (l : integer; r : signed) return signed;
    function "+"     (l : signed; r : integer) return signed;

    function "-"     (l : unsigned; r : unsigned) return unsigned;
    function "-"     (l : signed; r : signed) return signed;
    function "-"     (l : unsigned; r : natural) return unsigned;
    function "-"     (l : natural; r : unsigned) return unsigned;
    function "-"     (l : integer; r : signed) return signed;
    function "-"     (l : signed; r : integer) return signed;

    function "*"     (l : unsigned; r : unsigned) return unsigned;
    function "*"     (l : signed; r : signed) return signed;
    function "*"     (l : unsigned; r : natural) return unsigned;
    function "*"     (l : natural; r : unsigned) return unsigned;
    function "*"     (l : integer; r : signed) return signed;
    function "*"     (l : signed; r : integer) return signed;

    function "/"     (l : unsigned; r : unsigned) return unsigned;
    function "/"     (l : signed; r : signed) return signed;
    function "/"     (l : unsigned; r : natural) return unsigned;
    function "/"     (l : natural; r : unsigned) return unsigned;
    function "/"     (l : integer; r : signed) return signed;
    function "/"     (l : signed; r : integer) return signed;

    function "rem"   (l : unsigned; r : unsigned) return unsigned;
    function "rem"   (l : signed; r : signed) return signed;
    function "rem"   (l : unsigned; r : natural) return unsigned;
    function "rem"   (l : natural; r : unsigned) return unsigned;
    function "rem"   (l : integer; r : signed) return signed;
    function "rem"   (l : signed; r : integer) return signed;

    function "mod"   (l : unsigned; r : unsigned) return unsigned;
    function "mod"   (l : signed; r : signed) return signed;
    function "mod"   (l : unsigned; r : natural) return unsigned;
    function "mod"   (l : natural; r : unsigned) return unsigned;
    function "mod"   (l : integer; r : signed) return signed;
    function "mod"   (l : signed; r : integer) return signed;

    function ">"   (l : unsigned; r : unsigned) return boolean;
    function ">"   (l : signed; r : signed) return boolean;
    function ">"   (l : unsigned; r : natural) return boolean;
    function ">"   (l : natural; r : unsigned) return boolean;
    function ">"   (l : integer; r : signed) return boolean;
    function ">"   (l : signed; r : integer) return boolean;

    function "<"   (l : unsigned; r : unsigned) return boolean;
    function "<"   (l : signed; r : signed) return boolean;
    function "<"   (l : unsigned; r : natural) return boolean;
    function "<"   (l : natural; r : unsigned) return boolean;
    function "<"   (l : integer; r : signed) return boolean;
    function "<"   (l : signed; r : integer) return boolean;

    function "<="  (l : unsigned; r : unsigned) return boolean;
    function "<="  (l : signed; r : signed) return boolean;
    function "<="  (l : unsigned; r : natural) return boolean;
    function "<="  (l : natural; r : unsigned) return boolean;
    function "<="  (l : integer; r : signed) return boolean;
    function "<="  (l : signed; r : integer) return boolean;

    function ">="  (l : unsigned; r : unsigned) return boolean;
    function ">="  (l : signed; r : signed) return boolean;
    function ">="  (l : unsigned; r : natural) return boolean;
    function ">="  (l : natural; r : unsigned) return boolean;
    function ">="  (l : integer; r : signed) return boolean;
    function ">="  (l : signed; r : integer) return boolean;

    function "="   (l : unsigned; r : unsigned) return boolean;
    function "="   (l : signed; r : signed) return boolean;
    function "="   (l : unsigned; r : natural) return boolean;
    function "="   (l : natural; r : unsigned) return boolean;
    function "="   (l : integer; r : signed) return boolean;
    function "="   (l : signed; r : integer) return boolean;

    function "/="  (l : unsigned; r : unsigned) return boolean;
    function "/="  (l : signed; r : signed) return boolean;
    function "/="  (l : unsigned; r : natural) return boolean;
    function "/="  (l : natural; r : unsigned) return boolean;
    function "/="  (l : integer; r : signed) return boolean;
    function "/="  (l : signed; r : integer) return boolean;

    function shift_left (arg : unsigned; count : natural) return unsigned;
    function shift_left (arg : signed; count : natural) return signed;
    function shift_right (arg : unsigned; count : natural) return unsigned;
    function shift_right (arg : signed; count : natural) return signed;
    function rotate_left (arg : unsigned; count : natural) return unsigned;
    function rotate_left (arg : signed; count : natural) return signed;
    function rotate_right (arg : unsigned; count : natural) return unsigned;
    function rotate_right (arg : signed; count : natural) return signed;
    function "sll" (arg : unsigned; count : integer) return unsigned;
    function "sll" (arg : signed; count : integer) return signed;
    function "srl" (arg : unsigned; count : integer) return unsigned;
    function "srl" (arg : signed; count : integer) return signed;
    function "rol" (arg : unsigned; count : integer) return unsigned;
    function "rol" (arg : signed; count : integer) return signed;
    function "ror" (arg : unsigned; count : integer) return unsigned;
    function "ror" (arg : signed; count : integer) return signed;

    function resize (arg : signed; new_size : natural) return signed;
    function resize (arg : unsigned; new_size : natural) return unsigned;

    function to_integer (arg : unsigned) return natural;
    function to_integer (arg : signed) return integer;
    function to_unsigned (arg, size : natural) return unsigned;
    function to_signed (arg : integer; size : natural) return signed;

    function "not" (l : unsigned) return unsigned;
    function "not" (l : signed) return signed;
    function "and"  (l, r : unsigned) return unsigned;
    function "and"  (l, r : signed) return signed;
    function "or"   (l, r : unsigned) return unsigned;
    function "or"   (l, r : signed) return signed;
    function "nand" (l, r : unsigned) return unsigned;
    function "nand" (l, r : signed) return signed;
    function "nor"  (l, r : unsigned) return unsigned;
    function "nor"  (l, r : signed) return signed;
    function "xor"  (l, r : unsigned) return unsigned;
    function "xor"  (l, r : signed) return signed;
    function "xnor" (l, r : unsigned) return unsigned;
    function "xnor" (l, r : signed) return signed;

    function std_match (l, r : std_ulogic) return boolean;
    function std_match (l, r : unsigned) return boolean;
    function std_match (l, r : signed) return boolean;
    function std_match (l, r : std_logic_vector) return boolean;
    function std_match (l, r : std_ulogic_vector) return boolean;

    -- Marks each std_match (in its body) as the compiler's own matching
    -- comparison: '-' matches any bit, a value holding 'U', 'X', 'W' or 'Z'
    -- matches nothing. The bodies give the same results for simulation.
    attribute tarnvel_std_match : boolean;

    -- Marks the comparisons of two vectors (in their bodies): an operand
    -- holding 'U', 'X', 'W', 'Z' or '-' is no number, so "=" and the
    -- orderings are false and "/=" is true, as the bodies give for
    -- simulation.
    attribute tarnvel_metalogic_compare : boolean;

    function to_01 (s : unsigned; xmap : std_logic := '0') return unsigned;
    function to_01 (s : signed; xmap : std_logic := '0') return signed;

end numeric_std;

package body numeric_std is

    function larger (a, b : natural) return natural is
    begin
        if a > b then
            return a;
        end if;
        return b;
    end larger;

    -- Bits of a vector as 0 and 1, so that metalogic values never decide.
    function is_one (b : std_logic) return boolean is
    begin
        return b = '1' or b = 'H';
    end is_one;

    -- The sum of two vectors of one length and a carry in, lowest bit at
    -- the right; the vectors are read from their right ends.
    function add_carry (l, r : unsigned; carry_in : std_logic) return unsigned is
        constant n : natural := l'length;
        variable a : unsigned(n - 1 downto 0);
        variable b : unsigned(n - 1 downto 0);
        variable sum : unsigned(n - 1 downto 0);
        variable carry : std_logic;
    begin
        a := l;
        b := r;
        carry := carry_in;
        for i in 0 to n - 1 loop
            sum(i) := a(i) xor b(i) xor carry;
            carry := (a(i) and b(i)) or (a(i) and carry) or (b(i) and carry);
        end loop;
        return sum;
    end add_carry;

    function resize (arg : unsigned; new_size : natural) return unsigned is
        variable a : unsigned(arg'length - 1 downto 0);
        variable result : unsigned(new_size - 1 downto 0);
    begin
        a := arg;
        for i in 0 to new_size - 1 loop
            if i < arg'length then
                result(i) := a(i);
            else
                result(i) := '0';
            end if;
        end loop;
        return result;
    end resize;

    function resize (arg : signed; new_size : natural) return signed is
        variable a : signed(arg'length - 1 downto 0);
        variable result : signed(new_size - 1 downto 0);
    begin
        a := arg;
        if new_size = 0 then
            return result;
        end if;
        -- The sign stays the sign; lower bits keep their places.
        for i in 0 to new_size - 1 loop
            if i < arg'length - 1 then
                result(i) := a(i);
            elsif arg'length > 0 then
                result(i) := a(arg'length - 1);
            else
                result(i) := '0';
            end if;
        end loop;
        if new_size < arg'length and arg'length > 0 then
            result(new_size - 1) := a(arg'length - 1);
        end if;
        return result;
    end resize;

    function to_unsigned (arg, size : natural) return unsigned is
        variable result : unsigned(size - 1 downto 0);
        variable value : natural;
    begin
        value := arg;
        for i in 0 to size - 1 loop
            if value mod 2 = 1 then
                result(i) := '1';
            else
                result(i) := '0';
            end if;
            value := value / 2;
        end loop;
        return result;
    end to_unsigned;

    function to_signed (arg : integer; size : natural) return signed is
        variable result : signed(size - 1 downto 0);
        variable value : integer;
    begin
        -- Negative values are the complement of (-arg - 1).
        if arg < 0 then
            value := -(arg + 1);
        else
            value := arg;
        end if;
        for i in 0 to size - 1 loop
            if (value mod 2 = 1) = (arg >= 0) then
                result(i) := '1';
            else
                result(i) := '0';
            end if;
            value := value / 2;
        end loop;
        return result;
    end to_signed;

    function to_integer (arg : unsigned) return natural is
        variable a : unsigned(arg'length - 1 downto 0);
        variable result : natural := 0;
    begin
        a := arg;
        for i in arg'length - 1 downto 0 loop
            result := result * 2;
            if is_one(a(i)) then
                result := result + 1;
            end if;
        end loop;
        return result;
    end to_integer;

    function to_integer (arg : signed) return integer is
        variable a : signed(arg'length - 1 downto 0);
        variable result : integer := 0;
        variable negative : boolean;
    begin
        a := arg;
        if arg'length = 0 then
            return 0;
        end if;
        negative := is_one(a(arg'length - 1));
        -- A negative value is read as the complement of its magnitude less one.
        for i in arg'length - 1 downto 0 loop
            result := result * 2;
            if is_one(a(i)) /= negative then
                result := result + 1;
            end if;
        end loop;
        if negative then
            return -result - 1;
        end if;
        return result;
    end to_integer;

    -- Arithmetic ---------------------------------------------------------

    function "+" (l : unsigned; r : unsigned) return unsigned is
        constant n : natural := larger(l'length, r'length);
    begin
        return add_carry(resize(l, n), resize(r, n), '0');
    end "+";

    function "+" (l : signed; r : signed) return signed is
        constant n : natural := larger(l'length, r'length);
    begin
        return signed(add_carry(unsigned(resize(l, n)), unsigned(resize(r, n)), '0'));
    end "+";

    function "+" (l : unsigned; r : natural) return unsigned is
    begin
        return add_carry(l, to_unsigned(r, l'length), '0');
    end "+";

    function "+" (l : natural; r : unsigned) return unsigned is
    begin
        return add_carry(to_unsigned(l, r'length), r, '0');
    end "+";

    function "+" (l : integer; r : signed) return signed is
    begin
        return signed(add_carry(unsigned(to_signed(l, r'length)), unsigned(r), '0'));
    end "+";

    function "+" (l : signed; r : integer) return signed is
    begin
        return signed(add_carry(unsigned(l), unsigned(to_signed(r, l'length)), '0'));
    end "+";

    function "-" (l : unsigned; r : unsigned) return unsigned is
        constant n : natural := larger(l'length, r'length);
    begin
        return add_carry(resize(l, n), not resize(r, n), '1');
    end "-";

    function "-" (l : signed; r : signed) return signed is
        constant n : natural := larger(l'length, r'length);
    begin
        return signed(add_carry(unsigned(resize(l, n)), not unsigned(resize(r, n)), '1'));
    end "-";

    function "-" (l : unsigned; r : natural) return unsigned is
    begin
        return add_carry(l, not to_unsigned(r, l'length), '1');
    end "-";

    function "-" (l : natural; r : unsigned) return unsigned is
    begin
        return add_carry(to_unsigned(l, r'length), not r, '1');
    end "-";

    function "-" (l : integer; r : signed) return signed is
    begin
        return signed(add_carry(unsigned(to_signed(l, r'length)), not unsigned(r), '1'));
    end "-";

    function "-" (l : signed; r : integer) return signed is
    begin
        return signed(add_carry(unsigned(l), not unsigned(to_signed(r, l'length)), '1'));
    end "-";

    function "-" (arg : signed) return signed is
        variable zero : unsigned(arg'length - 1 downto 0) := (others => '0');
    begin
        return signed(add_carry(zero, not unsigned(arg), '1'));
    end "-";

    function "abs" (arg : signed) return signed is
        variable a : signed(arg'length - 1 downto 0);
    begin
        a := arg;
        if arg'length > 0 and is_one(a(arg'length - 1)) then
            return -a;
        end if;
        return a;
    end "abs";

    -- An array multiplier; the product has the length of both operands.
    -- Row i adds l and bit i of r into the product's bits i + l'length - 1
    -- downto i, its carry out becoming bit i + l'length: the bits below i
    -- are final and those above still zero, so each row is one adder of
    -- l'length bits (add_carry's steps, on the product in place), not one
    -- of the product's length with a choice of result on every bit. The
    -- carry is add_carry's majority in one operator less: "and" and "or"
    -- take the lower and the higher level of '0' < 'X' < '1', and distribute
    -- over each other, so (s and x) or (carry and (s or x)) is the same on
    -- every value.
    -- Where bit i of r is not one the row adds zeros, which leaves every
    -- bit as it was, metavalues included, and carries nothing.
    function "*" (l : unsigned; r : unsigned) return unsigned is
        constant m : natural := l'length;
        constant n : natural := l'length + r'length;
        variable a : unsigned(m - 1 downto 0);
        variable b : unsigned(r'length - 1 downto 0);
        variable take, x, s, carry : std_logic;
        variable product : unsigned(n - 1 downto 0) := (others => '0');
    begin
        a := l;
        b := r;
        if m = 0 then
            return product;
        end if;
        for i in 0 to r'length - 1 loop
            if is_one(b(i)) then
                take := '1';
            else
                take := '0';
            end if;
            carry := '0';
            for j in 0 to m - 1 loop
                x := a(j) and take;
                if i = 0 then
                    -- The first row lands on zeros: its sum is the row.
                    product(j) := x;
                else
                    s := product(i + j);
                    product(i + j) := s xor x xor carry;
                    carry := (s and x) or (carry and (s or x));
                end if;
            end loop;
            product(i + m) := carry;
        end loop;
        return product;
    end "*";

    function "*" (l : signed; r : signed) return signed is
        constant n : natural := l'length + r'length;
        variable magnitude : unsigned(n - 1 downto 0);
        variable negative : boolean;
    begin
        negative := (l'length > 0 and is_one(l(l'left))) /= (r'length > 0 and is_one(r(r'left)));
        magnitude := unsigned(abs l) * unsigned(abs r);
        if negative then
            return -signed(magnitude);
        end if;
        return signed(magnitude);
    end "*";

    function "*" (l : unsigned; r : natural) return unsigned is
    begin
        return l * to_unsigned(r, l'length);
    end "*";

    function "*" (l : natural; r : unsigned) return unsigned is
    begin
        return to_unsigned(l, r'length) * r;
    end "*";

    function "*" (l : integer; r : signed) return signed is
    begin
        return to_signed(l, r'length) * r;
    end "*";

    function "*" (l : signed; r : integer) return signed is
    begin
        return l * to_signed(r, l'length);
    end "*";

    -- Whether an integer operand of a division is held by a vector of n
    -- bits. One that is not takes part at its full value, so that a divisor
    -- or dividend beyond the other operand's range is not cut to its width.
    function fits_unsigned (arg : natural; n : natural) return boolean is
    begin
        if n >= 31 then
            return true;
        end if;
        return arg < 2 ** n;
    end fits_unsigned;

    function fits_signed (arg : integer; n : natural) return boolean is
    begin
        if n >= 32 then
            return true;
        elsif n = 0 then
            return false;
        end if;
        return arg >= -(2 ** (n - 1)) and arg < 2 ** (n - 1);
    end fits_signed;

    -- Restoring division; the quotient has the dividend's length and the
    -- remainder the divisor's.
    function divide (l, r : unsigned; want_remainder : boolean) return unsigned is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(r'length downto 0);
        variable rest : unsigned(r'length downto 0) := (others => '0');
        variable quotient : unsigned(l'length - 1 downto 0) := (others => '0');
    begin
        a := l;
        b := resize(r, r'length + 1);
        assert to_integer(r) /= 0 report "numeric_std: division by zero" severity error;
        for i in l'length - 1 downto 0 loop
            rest := rest(r'length - 1 downto 0) & a(i);
            if rest >= b then
                rest := rest - b;
                quotient(i) := '1';
            end if;
        end loop;
        if want_remainder then
            return rest(r'length - 1 downto 0);
        end if;
        return quotient;
    end divide;

    -- The quotient goes through a local of its own length: divide's first
    -- return is the remainder's, of the divisor's length, and a call that
    -- takes this quotient as an argument must see the dividend's.
    function "/" (l : unsigned; r : unsigned) return unsigned is
        variable q : unsigned(l'length - 1 downto 0);
    begin
        q := divide(l, r, false);
        return q;
    end "/";

    function "/" (l : signed; r : signed) return signed is
        variable q : unsigned(l'length - 1 downto 0);
    begin
        q := divide(unsigned(abs l), unsigned(abs r), false);
        if is_one(l(l'left)) /= is_one(r(r'left)) then
            return -signed(q);
        end if;
        return signed(q);
    end "/";

    -- A divisor past the dividend's width gives the quotient 0; a dividend
    -- past the divisor's width is divided whole, its quotient cut to the
    -- divisor's width.
    function "/" (l : unsigned; r : natural) return unsigned is
        variable zero : unsigned(l'length - 1 downto 0) := (others => '0');
    begin
        if not fits_unsigned(r, l'length) then
            return zero;
        end if;
        return divide(l, to_unsigned(r, l'length), false);
    end "/";

    function "/" (l : natural; r : unsigned) return unsigned is
        variable q : unsigned(30 downto 0);
    begin
        if fits_unsigned(l, r'length) then
            return resize(divide(to_unsigned(l, r'length), r, false), r'length);
        end if;
        q := divide(to_unsigned(l, 31), r, false);
        return resize(q, r'length);
    end "/";

    function "/" (l : integer; r : signed) return signed is
    begin
        if fits_signed(l, r'length) then
            return to_signed(l, r'length) / r;
        end if;
        return resize(to_signed(l, 32) / r, r'length);
    end "/";

    function "/" (l : signed; r : integer) return signed is
        variable zero : signed(l'length - 1 downto 0) := (others => '0');
    begin
        if not fits_signed(r, l'length) then
            return zero;
        end if;
        return l / to_signed(r, l'length);
    end "/";

    function "rem" (l : unsigned; r : unsigned) return unsigned is
    begin
        return divide(l, r, true);
    end "rem";

    -- The remainder takes the dividend's sign.
    function "rem" (l : signed; r : signed) return signed is
        variable m : unsigned(r'length - 1 downto 0);
    begin
        m := divide(unsigned(abs l), unsigned(abs r), true);
        if is_one(l(l'left)) then
            return -signed(m);
        end if;
        return signed(m);
    end "rem";

    -- A divisor past the dividend's width leaves the dividend as the
    -- remainder.
    function "rem" (l : unsigned; r : natural) return unsigned is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        if not fits_unsigned(r, l'length) then
            a := l;
            return a;
        end if;
        return divide(l, to_unsigned(r, l'length), true);
    end "rem";

    function "rem" (l : natural; r : unsigned) return unsigned is
    begin
        if fits_unsigned(l, r'length) then
            return divide(to_unsigned(l, r'length), r, true);
        end if;
        return divide(to_unsigned(l, 31), r, true);
    end "rem";

    function "rem" (l : integer; r : signed) return signed is
    begin
        if fits_signed(l, r'length) then
            return to_signed(l, r'length) rem r;
        end if;
        return to_signed(l, 32) rem r;
    end "rem";

    -- Past the dividend's width only the divisor of the lowest dividend's
    -- magnitude divides it.
    function "rem" (l : signed; r : integer) return signed is
        variable a : signed(l'length - 1 downto 0);
    begin
        if fits_signed(r, l'length) then
            return l rem to_signed(r, l'length);
        end if;
        a := l;
        if r = 2 ** (l'length - 1) and to_integer(a) = -r then
            a := (others => '0');
        end if;
        return a;
    end "rem";

    function "mod" (l : unsigned; r : unsigned) return unsigned is
    begin
        return divide(l, r, true);
    end "mod";

    -- The modulus takes the divisor's sign.
    function "mod" (l : signed; r : signed) return signed is
        variable m : signed(r'length - 1 downto 0);
    begin
        m := l rem r;
        if to_integer(m) /= 0 and is_one(l(l'left)) /= is_one(r(r'left)) then
            return m + r;
        end if;
        return m;
    end "mod";

    function "mod" (l : unsigned; r : natural) return unsigned is
        variable a : unsigned(l'length - 1 downto 0);
    begin
        if not fits_unsigned(r, l'length) then
            a := l;
            return a;
        end if;
        return divide(l, to_unsigned(r, l'length), true);
    end "mod";

    function "mod" (l : natural; r : unsigned) return unsigned is
    begin
        if fits_unsigned(l, r'length) then
            return divide(to_unsigned(l, r'length), r, true);
        end if;
        return divide(to_unsigned(l, 31), r, true);
    end "mod";

    function "mod" (l : integer; r : signed) return signed is
    begin
        if fits_signed(l, r'length) then
            return to_signed(l, r'length) mod r;
        end if;
        return to_signed(l, 32) mod r;
    end "mod";

    -- Past the dividend's width the modulus is the remainder, moved by the
    -- divisor when their signs differ, cut to the dividend's width as a
    -- signed value is.
    function "mod" (l : signed; r : integer) return signed is
        variable a : signed(l'length - 1 downto 0);
    begin
        if fits_signed(r, l'length) then
            return l mod to_signed(r, l'length);
        end if;
        a := l rem r;
        if to_integer(a) /= 0 and is_one(a(a'left)) /= (r < 0) then
            return resize(resize(a, 32) + to_signed(r, 32), l'length);
        end if;
        return a;
    end "mod";

    -- Comparison ---------------------------------------------------------

    -- The result of compare: two bits, not a whole integer, to carry
    -- through every relation built on it.
    subtype order_t is integer range -1 to 1;

    -- -1, 0 or 1 as l is below, equal to or above r (both unsigned).
    function compare (l, r : unsigned) return order_t is
        constant n : natural := larger(l'length, r'length);
        variable a : unsigned(n - 1 downto 0);
        variable b : unsigned(n - 1 downto 0);
    begin
        a := resize(l, n);
        b := resize(r, n);
        for i in n - 1 downto 0 loop
            if is_one(a(i)) and not is_one(b(i)) then
                return 1;
            elsif is_one(b(i)) and not is_one(a(i)) then
                return -1;
            end if;
        end loop;
        return 0;
    end compare;

    function compare (l, r : signed) return order_t is
        constant n : natural := larger(l'length, r'length);
        variable a : signed(n - 1 downto 0);
        variable b : signed(n - 1 downto 0);
    begin
        a := resize(l, n);
        b := resize(r, n);
        if n = 0 then
            return 0;
        end if;
        -- Opposite signs decide at once; equal signs compare as unsigned.
        if is_one(a(n - 1)) and not is_one(b(n - 1)) then
            return -1;
        elsif is_one(b(n - 1)) and not is_one(a(n - 1)) then
            return 1;
        end if;
        return compare(unsigned(a), unsigned(b));
    end compare;

    function ">" (l : unsigned; r : unsigned) return boolean is
        attribute tarnvel_metalogic_compare of ">" : function is true;
    begin
        return compare(l, r) > 0;
    end ">";

    function ">" (l : signed; r : signed) return boolean is
        attribute tarnvel_metalogic_compare of ">" : function is true;
    begin
        return compare(l, r) > 0;
    end ">";

    function ">" (l : unsigned; r : natural) return boolean is
    begin
        return to_integer(l) > r;
    end ">";

    function ">" (l : natural; r : unsigned) return boolean is
    begin
        return l > to_integer(r);
    end ">";

    function ">" (l : integer; r : signed) return boolean is
    begin
        return l > to_integer(r);
    end ">";

    function ">" (l : signed; r : integer) return boolean is
    begin
        return to_integer(l) > r;
    end ">";

    function "<" (l : unsigned; r : unsigned) return boolean is
        attribute tarnvel_metalogic_compare of "<" : function is true;
    begin
        return compare(l, r) < 0;
    end "<";

    function "<" (l : signed; r : signed) return boolean is
        attribute tarnvel_metalogic_compare of "<" : function is true;
    begin
        return compare(l, r) < 0;
    end "<";

    function "<" (l : unsigned; r : natural) return boolean is
    begin
        return to_integer(l) < r;
    end "<";

    function "<" (l : natural; r : unsigned) return boolean is
    begin
        return l < to_integer(r);
    end "<";

    function "<" (l : integer; r : signed) return boolean is
    begin
        return l < to_integer(r);
    end "<";

    function "<" (l : signed; r : integer) return boolean is
    begin
        return to_integer(l) < r;
    end "<";

    function "<=" (l : unsigned; r : unsigned) return boolean is
        attribute tarnvel_metalogic_compare of "<=" : function is true;
    begin
        return compare(l, r) <= 0;
    end "<=";

    function "<=" (l : signed; r : signed) return boolean is
        attribute tarnvel_metalogic_compare of "<=" : function is true;
    begin
        return compare(l, r) <= 0;
    end "<=";

    function "<=" (l : unsigned; r : natural) return boolean is
    begin
        return to_integer(l) <= r;
    end "<=";

    function "<=" (l : natural; r : unsigned) return boolean is
    begin
        return l <= to_integer(r);
    end "<=";

    function "<=" (l : integer; r : signed) return boolean is
    begin
        return l <= to_integer(r);
    end "<=";

    function "<=" (l : signed; r : integer) return boolean is
    begin
        return to_integer(l) <= r;
    end "<=";

    function ">=" (l : unsigned; r : unsigned) return boolean is
        attribute tarnvel_metalogic_compare of ">=" : function is true;
    begin
        return compare(l, r) >= 0;
    end ">=";

    function ">=" (l : signed; r : signed) return boolean is
        attribute tarnvel_metalogic_compare of ">=" : function is true;
    begin
        return compare(l, r) >= 0;
    end ">=";

    function ">=" (l : unsigned; r : natural) return boolean is
    begin
        return to_integer(l) >= r;
    end ">=";

    function ">=" (l : natural; r : unsigned) return boolean is
    begin
        return l >= to_integer(r);
    end ">=";

    function ">=" (l : integer; r : signed) return boolean is
    begin
        return l >= to_integer(r);
    end ">=";

    function ">=" (l : signed; r : integer) return boolean is
    begin
        return to_integer(l) >= r;
    end ">=";

    function "=" (l : unsigned; r : unsigned) return boolean is
        attribute tarnvel_metalogic_compare of "=" : function is true;
    begin
        return compare(l, r) = 0;
    end "=";

    function "=" (l : signed; r : signed) return boolean is
        attribute tarnvel_metalogic_compare of "=" : function is true;
    begin
        return compare(l, r) = 0;
    end "=";

    function "=" (l : unsigned; r : natural) return boolean is
    begin
        return to_integer(l) = r;
    end "=";

    function "=" (l : natural; r : unsigned) return boolean is
    begin
        return l = to_integer(r);
    end "=";

    function "=" (l : integer; r : signed) return boolean is
    begin
        return l = to_integer(r);
    end "=";

    function "=" (l : signed; r : integer) return boolean is
    begin
        return to_integer(l) = r;
    end "=";

    function "/=" (l : unsigned; r : unsigned) return boolean is
        attribute tarnvel_metalogic_compare of "/=" : function is true;
    begin
        return compare(l, r) /= 0;
    end "/=";

    function "/=" (l : signed; r : signed) return boolean is
        attribute tarnvel_metalogic_compare of "/=" : function is true;
    begin
        return compare(l, r) /= 0;
    end "/=";

    function "/=" (l : unsigned; r : natural) return boolean is
    begin
        return to_integer(l) /= r;
    end "/=";

    function "/=" (l : natural; r : unsigned) return boolean is
    begin
        return l /= to_integer(r);
    end "/=";

    function "/=" (l : integer; r : signed) return boolean is
    begin
        return l /= to_integer(r);
    end "/=";

    function "/=" (l : signed; r : integer) return boolean is
    begin
        return to_integer(l) /= r;
    end "/=";

    -- Shifts and rotations -------------------------------------------------

    function shift_left (arg : unsigned; count : natural) return unsigned is
        variable a : unsigned(arg'length - 1 downto 0);
        variable result : unsigned(arg'length - 1 downto 0) := (others => '0');
    begin
        a := arg;
        for i in arg'length - 1 downto 0 loop
            if i >= count then
                result(i) := a(i - count);
            end if;
        end loop;
        return result;
    end shift_left;

    function shift_left (arg : signed; count : natural) return signed is
    begin
        return signed(shift_left(unsigned(arg), count));
    end shift_left;

    function shift_right (arg : unsigned; count : natural) return unsigned is
        variable a : unsigned(arg'length - 1 downto 0);
        variable result : unsigned(arg'length - 1 downto 0) := (others => '0');
    begin
        a := arg;
        for i in 0 to arg'length - 1 loop
            if i + count <= arg'length - 1 then
                result(i) := a(i + count);
            end if;
        end loop;
        return result;
    end shift_right;

    -- The sign fills from the left.
    function shift_right (arg : signed; count : natural) return signed is
        variable a : signed(arg'length - 1 downto 0);
        variable result : signed(arg'length - 1 downto 0);
    begin
        a := arg;
        for i in 0 to arg'length - 1 loop
            if i + count <= arg'length - 1 then
                result(i) := a(i + count);
            else
                result(i) := a(arg'length - 1);
            end if;
        end loop;
        return result;
    end shift_right;

    -- Rotations are the predefined rotations of the bits: an index taken
    -- modulo a length that is not a power of two built a divider of the
    -- whole amount (a natural) for every bit.
    function rotate_left (arg : unsigned; count : natural) return unsigned is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        if arg'length = 0 then
            return unsigned(a);
        end if;
        return unsigned(a rol count);
    end rotate_left;

    function rotate_left (arg : signed; count : natural) return signed is
    begin
        return signed(rotate_left(unsigned(arg), count));
    end rotate_left;

    function rotate_right (arg : unsigned; count : natural) return unsigned is
        variable a : std_logic_vector(arg'length - 1 downto 0);
    begin
        a := std_logic_vector(arg);
        if arg'length = 0 then
            return unsigned(a);
        end if;
        return unsigned(a ror count);
    end rotate_right;

    function rotate_right (arg : signed; count : natural) return signed is
    begin
        return signed(rotate_right(unsigned(arg), count));
    end rotate_right;

    function "sll" (arg : unsigned; count : integer) return unsigned is
    begin
        if count >= 0 then
            return shift_left(arg, count);
        end if;
        return shift_right(arg, -count);
    end "sll";

    function "sll" (arg : signed; count : integer) return signed is
    begin
        return signed(unsigned(arg) sll count);
    end "sll";

    function "srl" (arg : unsigned; count : integer) return unsigned is
    begin
        if count >= 0 then
            return shift_right(arg, count);
        end if;
        return shift_left(arg, -count);
    end "srl";

    function "srl" (arg : signed; count : integer) return signed is
    begin
        return signed(unsigned(arg) srl count);
    end "srl";

    function "rol" (arg : unsigned; count : integer) return unsigned is
    begin
        if count >= 0 then
            return rotate_left(arg, count);
        end if;
        return rotate_right(arg, -count);
    end "rol";

    function "rol" (arg : signed; count : integer) return signed is
    begin
        return signed(unsigned(arg) rol count);
    end "rol";

    function "ror" (arg : unsigned; count : integer) return unsigned is
    begin
        if count >= 0 then
            return rotate_right(arg, count);
        end if;
        return rotate_left(arg, -count);
    end "ror";

    function "ror" (arg : signed; count : integer) return signed is
    begin
        return signed(unsigned(arg) ror count);
    end "ror";

    -- Logical operators, element by element ------------------------------

    function "not" (l : unsigned) return unsigned is
        variable result : unsigned(l'length - 1 downto 0);
        variable a : unsigned(l'length - 1 downto 0);
    begin
        a := l;
        for i in 0 to l'length - 1 loop
            result(i) := not a(i);
        end loop;
        return result;
    end "not";

    function "not" (l : signed) return signed is
    begin
        return signed(not unsigned(l));
    end "not";

    function "and" (l, r : unsigned) return unsigned is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(l'length - 1 downto 0);
        variable result : unsigned(l'length - 1 downto 0);
    begin
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            result(i) := a(i) and b(i);
        end loop;
        return result;
    end "and";

    function "and" (l, r : signed) return signed is
    begin
        return signed(unsigned(l) and unsigned(r));
    end "and";

    function "or" (l, r : unsigned) return unsigned is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(l'length - 1 downto 0);
        variable result : unsigned(l'length - 1 downto 0);
    begin
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            result(i) := a(i) or b(i);
        end loop;
        return result;
    end "or";

    function "or" (l, r : signed) return signed is
    begin
        return signed(unsigned(l) or unsigned(r));
    end "or";

    function "nand" (l, r : unsigned) return unsigned is
    begin
        return not (l and r);
    end "nand";

    function "nand" (l, r : signed) return signed is
    begin
        return not (l and r);
    end "nand";

    function "nor" (l, r : unsigned) return unsigned is
    begin
        return not (l or r);
    end "nor";

    function "nor" (l, r : signed) return signed is
    begin
        return not (l or r);
    end "nor";

    function "xor" (l, r : unsigned) return unsigned is
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(l'length - 1 downto 0);
        variable result : unsigned(l'length - 1 downto 0);
    begin
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            result(i) := a(i) xor b(i);
        end loop;
        return result;
    end "xor";

    function "xor" (l, r : signed) return signed is
    begin
        return signed(unsigned(l) xor unsigned(r));
    end "xor";

    function "xnor" (l, r : unsigned) return unsigned is
    begin
        return not (l xor r);
    end "xnor";

    function "xnor" (l, r : signed) return signed is
    begin
        return not (l xor r);
    end "xnor";

    -- Matching with don't cares ----------------------------------------

    -- '-' matches anything; otherwise both must be the same strong or weak
    -- 0 or 1.
    function std_match (l, r : std_ulogic) return boolean is
        attribute tarnvel_std_match of std_match : function is true;
        variable a : std_ulogic;
        variable b : std_ulogic;
    begin
        a := l;
        b := r;
        if a = '-' or b = '-' then
            return true;
        end if;
        if (a = '0' or a = 'L') and (b = '0' or b = 'L') then
            return true;
        end if;
        return (a = '1' or a = 'H') and (b = '1' or b = 'H');
    end std_match;

    function std_match (l, r : unsigned) return boolean is
        attribute tarnvel_std_match of std_match : function is true;
        variable a : unsigned(l'length - 1 downto 0);
        variable b : unsigned(l'length - 1 downto 0);
    begin
        if l'length /= r'length then
            return false;
        end if;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            if not std_match(a(i), b(i)) then
                return false;
            end if;
        end loop;
        return true;
    end std_match;

    function std_match (l, r : signed) return boolean is
        attribute tarnvel_std_match of std_match : function is true;
    begin
        return std_match(unsigned(l), unsigned(r));
    end std_match;

    function std_match (l, r : std_logic_vector) return boolean is
        attribute tarnvel_std_match of std_match : function is true;
    begin
        return std_match(unsigned(l), unsigned(r));
    end std_match;

    function std_match (l, r : std_ulogic_vector) return boolean is
        attribute tarnvel_std_match of std_match : function is true;
        variable a : std_ulogic_vector(l'length - 1 downto 0);
        variable b : std_ulogic_vector(l'length - 1 downto 0);
    begin
        if l'length /= r'length then
            return false;
        end if;
        a := l;
        b := r;
        for i in 0 to l'length - 1 loop
            if not std_match(a(i), b(i)) then
                return false;
            end if;
        end loop;
        return true;
    end std_match;

    function to_01 (s : unsigned; xmap : std_logic := '0') return unsigned is
        variable result : unsigned(s'length - 1 downto 0);
        variable a : unsigned(s'length - 1 downto 0);
    begin
        a := s;
        for i in 0 to s'length - 1 loop
            if a(i) = '1' or a(i) = 'H' then
                result(i) := '1';
            elsif a(i) = '0' or a(i) = 'L' then
                result(i) := '0';
            else
                result(i) := xmap;
            end if;
        end loop;
        return result;
    end to_01;

    function to_01 (s : signed; xmap : std_logic := '0') return signed is
    begin
        return signed(to_01(unsigned(s), xmap));
    end to_01;

end numeric_std;
