-- Library TARNVEL: the synthesis attributes the compiler reads from a design,
-- and the array arithmetic whose operators the compiler builds itself.

package attributes is

    -- Pin locations of a port: a comma-separated list, one pin per bit from
    -- the port's left index on.
    attribute pinnum        : string;
    -- Device part, overridden by option -d.
    attribute part_name     : string;
    -- Free text handed to the netlist as a property of the design or port.
    attribute property      : string;
    -- Codes of an enumerated type: bit strings of one length, "one hot" or
    -- "gray".
    attribute enum_encoding : string;
    -- Keeps a signal as a node of its own through optimisation.
    attribute critical      : boolean;
    -- Clock buffers and global set/reset nets.
    attribute clock_buffer  : boolean;
    attribute xilinx_bufg   : boolean;
    attribute fpga_gsr      : boolean;
    attribute xilinx_gsr    : boolean;
    -- No IO buffer on the bits of a port.
    attribute inhibit_buf   : boolean;
    -- A component instance stands for a vendor macrocell.
    attribute macrocell     : boolean;

end attributes;

-- Unsigned arithmetic on bit vectors, most significant bit leftmost. The
-- compiler replaces calls of these operators with its own operator models;
-- the bodies give the same results for simulation.
package array_arith is

    function "+"   (l, r : bit_vector) return bit_vector;
    function "-"   (l, r : bit_vector) return bit_vector;
    function "*"   (l, r : bit_vector) return bit_vector;
    function "/"   (l, r : bit_vector) return bit_vector;
    function "mod" (l, r : bit_vector) return bit_vector;
    function "rem" (l, r : bit_vector) return bit_vector;

end array_arith;

package body array_arith is

    function max (a, b : integer) return integer is
    begin
        if a > b then
            return a;
        end if;
        return b;
    end max;

    -- The value of v as a vector of n bits, index n-1 downto 0.
    function resize (v : bit_vector; n : integer) return bit_vector is
        alias vv : bit_vector(v'length - 1 downto 0) is v;
        variable result : bit_vector(n - 1 downto 0) := (others => '0');
    begin
        for i in 0 to n - 1 loop
            if i < v'length then
                result(i) := vv(i);
            end if;
        end loop;
        return result;
    end resize;

    function "+" (l, r : bit_vector) return bit_vector is
        constant n : integer := max(l'length, r'length);
        variable a : bit_vector(n - 1 downto 0) := resize(l, n);
        variable b : bit_vector(n - 1 downto 0) := resize(r, n);
        variable sum : bit_vector(n - 1 downto 0);
        variable carry : bit := '0';
    begin
        for i in 0 to n - 1 loop
            sum(i) := a(i) xor b(i) xor carry;
            carry := (a(i) and b(i)) or (carry and (a(i) xor b(i)));
        end loop;
        return sum;
    end "+";

    function "-" (l, r : bit_vector) return bit_vector is
        constant n : integer := max(l'length, r'length);
        variable a : bit_vector(n - 1 downto 0) := resize(l, n);
        variable b : bit_vector(n - 1 downto 0) := resize(r, n);
        variable diff : bit_vector(n - 1 downto 0);
        variable borrow : bit := '0';
    begin
        for i in 0 to n - 1 loop
            diff(i) := a(i) xor b(i) xor borrow;
            borrow := (not a(i) and b(i)) or (borrow and not (a(i) xor b(i)));
        end loop;
        return diff;
    end "-";

    function "*" (l, r : bit_vector) return bit_vector is
        constant n : integer := l'length + r'length;
        variable a : bit_vector(n - 1 downto 0) := resize(l, n);
        variable b : bit_vector(r'length - 1 downto 0) := resize(r, r'length);
        variable product : bit_vector(n - 1 downto 0) := (others => '0');
    begin
        for i in 0 to r'length - 1 loop
            if b(i) = '1' then
                product := product + a;
            end if;
            a := a(n - 2 downto 0) & '0';
        end loop;
        return product;
    end "*";

    -- Restoring division: quotient and remainder of l by r; a zero divisor
    -- gives an all-ones quotient and the dividend as remainder.
    procedure divide (l, r : bit_vector; q : out bit_vector; m : out bit_vector) is
        constant n : integer := max(l'length, r'length);
        variable a : bit_vector(n - 1 downto 0) := resize(l, n);
        variable b : bit_vector(n downto 0) := resize(r, n + 1);
        variable rest : bit_vector(n downto 0) := (others => '0');
        variable quotient : bit_vector(n - 1 downto 0);
        variable trial : bit_vector(n downto 0);
    begin
        for i in n - 1 downto 0 loop
            rest := rest(n - 1 downto 0) & a(i);
            trial := rest - b;
            if trial(n) = '0' then
                rest := trial;
                quotient(i) := '1';
            else
                quotient(i) := '0';
            end if;
        end loop;
        q := quotient;
        m := rest(n - 1 downto 0);
    end divide;

    function "/" (l, r : bit_vector) return bit_vector is
        constant n : integer := max(l'length, r'length);
        variable q, m : bit_vector(n - 1 downto 0);
    begin
        divide(l, r, q, m);
        return q;
    end "/";

    function "mod" (l, r : bit_vector) return bit_vector is
        constant n : integer := max(l'length, r'length);
        variable q, m : bit_vector(n - 1 downto 0);
    begin
        divide(l, r, q, m);
        return m;
    end "mod";

    function "rem" (l, r : bit_vector) return bit_vector is
        constant n : integer := max(l'length, r'length);
        variable q, m : bit_vector(n - 1 downto 0);
    begin
        divide(l, r, q, m);
        return m;
    end "rem";

end array_arith;
