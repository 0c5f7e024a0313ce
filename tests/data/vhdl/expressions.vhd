-- Names, operators, literals, aggregates, attributes, aliases, groups.
package expr_pkg is
    type rec_t is record
        f1 : integer;
        f2 : bit_vector(3 downto 0);
    end record rec_t;
    group signal_pair is (signal, signal);
    group entity_group is (entity <>);
end expr_pkg;

use work.expr_pkg.all;

entity expressions is
    port (a, b : in bit_vector(7 downto 0);
          n : in integer range -128 to 127;
          y : out bit_vector(7 downto 0);
          flag : out boolean);
end expressions;

architecture behaviour of expressions is
    signal r : work.expr_pkg.rec_t;
    signal s1, s2 : bit;
    signal v : bit_vector(0 to 15);
    signal idx : integer range 0 to 15;
    alias upper : bit_vector(3 downto 0) is a(7 downto 4);
    group pair1 : signal_pair (s1, s2);
    attribute critical : boolean;
    attribute critical of s1 : signal is true;
    constant table : bit_vector(0 to 3) := ('0', '1', others => '0');
    constant c1 : integer := 2 ** 4 - abs (-3) + 7 mod 3 - 7 rem 2 + 10 / 2 * 3;
    constant c2 : real := 3.0 + 1.0e2;
    constant c3 : integer := 16#1F#;
    constant c4 : time := 20 ns;
    constant c5 : bit_vector(3 downto 0) := bit_vector'("1001");
    constant c6 : character := 'x';
    constant c7 : string := "quoted ""word""";
    constant c8 : string := "";
begin
    y <= (a and b) or (not a and b) or (a nand b) or (a nor b);
    s1 <= a(0) xor b(0) xor a(1);
    s2 <= a(0) xnor b(0);
    v <= a & b;
    flag <= (n = 3) or (n /= 4) or (n < 5) or (n <= 6) or (n > 7) or (n >= 8);
    r.f1 <= n + 1;
    r.f2 <= upper;
    r <= (f1 => 0, f2 => "0000");
    v(0 to 7) <= a;
    v(idx) <= s1;

    shifts : process (a)
        variable t : bit_vector(7 downto 0);
        variable k : integer;
    begin
        t := a sll 1;
        t := t srl 2;
        t := t sla 1;
        t := t sra 1;
        t := t rol 3;
        t := t ror 3;
        k := a'length + a'high - a'low + integer'(5) + integer(c2);
        k := -k;
        k := +k;
        (s1, s2) <= bit_vector'("10");
        if a'event and "and"(a(0), b(0)) = '1' then
            k := 0;
        end if;
        for i in a'range loop
            k := k + i;
        end loop;
        for j in t'reverse_range loop
            next;
        end loop;
    end process shifts;
end behaviour;
