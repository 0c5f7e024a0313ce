-- Functions marked as conversions between numbers and their bits: each
-- call is the conversion itself, whatever the function's body (here a
-- model with loops bounded only at run time) would take to get there.
entity convert_attr is
    port (n : in integer range 0 to 15;
          s : in integer range -8 to 7;
          v : in bit_vector(3 downto 0);
          bits : out bit_vector(3 downto 0);
          sbits : out bit_vector(5 downto 0);
          num : out integer range 0 to 15);
end convert_attr;

architecture rtl of convert_attr is
    attribute numeric_to_array : boolean;
    attribute array_to_numeric : boolean;

    function to_bits (x : integer) return bit_vector is
        variable r : bit_vector(3 downto 0) := "0000";
        variable rest : integer;
        variable i : integer;
    begin
        rest := x;
        i := 0;
        while rest /= 0 loop
            if rest mod 2 = 1 then
                r(i) := '1';
            end if;
            rest := rest / 2;
            i := i + 1;
        end loop;
        return r;
    end to_bits;
    attribute numeric_to_array of to_bits : function is true;

    function to_wide_bits (x : integer) return bit_vector is
        variable r : bit_vector(5 downto 0) := "000000";
        variable rest : integer;
    begin
        rest := x;
        while rest /= 0 loop
            rest := rest / 2;
        end loop;
        return r;
    end to_wide_bits;
    attribute numeric_to_array of to_wide_bits : function is true;

    function to_number (b : bit_vector) return integer is
        variable r : integer range 0 to 15 := 0;
        variable i : integer := 0;
    begin
        while b(i) = '1' loop
            r := r + 1;
            i := i + 1;
        end loop;
        return r;
    end to_number;
    attribute array_to_numeric of to_number : function is true;
begin
    bits <= to_bits(n);
    sbits <= to_wide_bits(s);
    num <= to_number(v);
end rtl;
