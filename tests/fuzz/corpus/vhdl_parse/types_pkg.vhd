-- Types, subtypes, constants, subprograms, components, attributes and
-- aliases of a package with its body.
package types_pkg is
    type state_t is (idle, load, run, done);
    type small_int is range 0 to 255;
    type word_array is array (natural range <>) of bit_vector(7 downto 0);
    type nibble_table is array (0 to 15) of bit_vector(3 downto 0);
    type matrix is array (0 to 3, 0 to 3) of integer;
    type pair_t is record
        low, high : integer;
        valid     : bit;
    end record;
    type distance is range 0 to 1000000
        units
            um;
            mm = 1000 um;
            m  = 1000 mm;
        end units;
    subtype byte is bit_vector(7 downto 0);
    subtype index_t is integer range 0 to 7;
    constant width : integer := 8;
    constant zero_byte : byte := (others => '0');
    constant pattern : bit_vector(0 to 3) := "1010";
    constant mask : bit_vector := X"F0";
    constant octal : bit_vector := O"17";
    constant binary : bit_vector := B"1010_0101";
    constant based : integer := 16#FF# + 2#1010# + 8#17#;
    constant scaled : real := 1.5E3;
    constant limit : distance := 5 mm;
    constant deferred : integer;
    attribute enum_encoding : string;
    attribute enum_encoding of state_t : type is "00 01 10 11";
    attribute critical : boolean;
    function parity (v : bit_vector) return bit;
    function max (a, b : integer) return integer;
    function max (a, b : small_int) return small_int;
    procedure swap (signal a, b : inout bit);
    function "and" (a, b : state_t) return state_t;
    component adder
        generic (n : integer := 4);
        port (a, b : in bit_vector(n - 1 downto 0);
              cin  : in bit;
              s    : out bit_vector(n - 1 downto 0);
              cout : out bit);
    end component;
    alias first_bit : bit is pattern(0);
end package types_pkg;

package body types_pkg is
    constant deferred : integer := 42;

    function parity (v : bit_vector) return bit is
        variable p : bit := '0';
    begin
        for i in v'range loop
            p := p xor v(i);
        end loop;
        return p;
    end function parity;

    function max (a, b : integer) return integer is
    begin
        if a > b then
            return a;
        else
            return b;
        end if;
    end max;

    function max (a, b : small_int) return small_int is
    begin
        if a > b then return a; end if;
        return b;
    end;

    procedure swap (signal a, b : inout bit) is
        variable t : bit;
    begin
        t := a;
        a <= b;
        b <= t;
    end procedure swap;

    function "and" (a, b : state_t) return state_t is
    begin
        if a = idle or b = idle then
            return idle;
        end if;
        return a;
    end "and";
end package body types_pkg;
