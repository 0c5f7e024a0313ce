-- Constant tables whose value a function computes element by element in a
-- loop, read by a signal index: elements of std_logic (each 'U' until
-- assigned) filled upward and downward, overwritten by a second loop, read
-- back while the table is still being filled, elements of one bit and of 20
-- bits, a bit_vector table (its elements start at '0'), and a variable of a
-- process filled the same way.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity filled_tables is
    port (k  : in unsigned(5 downto 0);
          y8 : out std_logic_vector(7 downto 0);
          y5 : out std_logic_vector(4 downto 0);
          y6 : out std_logic_vector(5 downto 0);
          yd : out std_logic_vector(7 downto 0);
          yb : out std_logic;
          yw : out std_logic_vector(19 downto 0);
          yv : out bit_vector(6 downto 0);
          yp : out std_logic_vector(3 downto 0));
end filled_tables;

architecture rtl of filled_tables is
    type t8_t is array (0 to 63) of std_logic_vector(7 downto 0);
    type t5_t is array (0 to 31) of std_logic_vector(4 downto 0);
    type t6_t is array (0 to 15) of std_logic_vector(5 downto 0);
    type tb_t is array (0 to 63) of std_logic;
    type tw_t is array (15 downto 0) of std_logic_vector(19 downto 0);
    type tv_t is array (0 to 31) of bit_vector(6 downto 0);
    type tp_t is array (0 to 15) of std_logic_vector(3 downto 0);

    function f8 (i : natural) return std_logic_vector is
    begin
        return std_logic_vector(to_unsigned((i * 37 + i / 5) mod 256, 8));
    end f8;

    function up8 return t8_t is
        variable t : t8_t;
    begin
        for i in t'range loop
            t(i) := f8(i);
        end loop;
        return t;
    end up8;

    function down5 return t5_t is
        variable t : t5_t;
    begin
        for i in t'reverse_range loop
            t(i) := std_logic_vector(to_unsigned((i * 7 + 3) mod 32, 5));
        end loop;
        return t;
    end down5;

    function twice6 return t6_t is
        variable t : t6_t;
    begin
        for i in t'range loop
            t(i) := std_logic_vector(to_unsigned(i, 6));
        end loop;
        for i in 0 to 7 loop
            t(2 * i) := std_logic_vector(to_unsigned((i * 11) mod 64, 6));
        end loop;
        return t;
    end twice6;

    function chained return t8_t is
        variable t : t8_t;
    begin
        t(0) := "00000101";
        for i in 1 to 63 loop
            t(i) := std_logic_vector(unsigned(t(i - 1)) + 3);
        end loop;
        return t;
    end chained;

    function bits return tb_t is
        variable t : tb_t;
    begin
        for i in t'range loop
            if i mod 3 = 0 then
                t(i) := '1';
            else
                t(i) := '0';
            end if;
        end loop;
        return t;
    end bits;

    function wide return tw_t is
        variable t : tw_t;
    begin
        for i in t'range loop
            t(i) := std_logic_vector(to_unsigned((i * 4099 + 17) mod 1048576, 20));
        end loop;
        return t;
    end wide;

    function plain return tv_t is
        variable t : tv_t;
    begin
        for i in t'range loop
            t(i) := to_bitvector(std_logic_vector(to_unsigned((i * 5 + 1) mod 128, 7)));
        end loop;
        return t;
    end plain;

    constant c8 : t8_t := up8;
    constant c5 : t5_t := down5;
    constant c6 : t6_t := twice6;
    constant cd : t8_t := chained;
    constant cb : tb_t := bits;
    constant cw : tw_t := wide;
    constant cv : tv_t := plain;
begin
    y8 <= c8(to_integer(k));
    y5 <= c5(to_integer(k(4 downto 0)));
    y6 <= c6(to_integer(k(3 downto 0)));
    yd <= cd(to_integer(k));
    yb <= cb(to_integer(k));
    yw <= cw(to_integer(k(3 downto 0)));
    yv <= cv(to_integer(k(4 downto 0)));

    process (k)
        variable t : tp_t;
    begin
        for i in t'range loop
            t(i) := std_logic_vector(to_unsigned(15 - i, 4));
        end loop;
        yp <= t(to_integer(k(3 downto 0)));
    end process;
end rtl;
