-- A clocked counter with generics, variables and every sequential statement.
library ieee;
use ieee.std_logic_1164.all;

entity counter is
    generic (width : integer := 8;
             constant step : integer := 1);
    port (clk, reset : in bit;
          enable     : in bit := '1';
          load       : in bit;
          data       : in bit_vector(width - 1 downto 0);
          count      : buffer integer range 0 to 255;
          overflow   : out bit);
end entity counter;

architecture rtl of counter is
    signal internal : integer range 0 to 255;
    signal flags : bit_vector(3 downto 0);
    type mode_t is (up, down, hold);
    signal mode : mode_t;
begin
    main : process (clk, reset)
        variable next_count : integer;
        variable i : integer;
    begin
        if reset = '1' then
            internal <= 0;
            overflow <= '0';
        elsif clk'event and clk = '1' then
            next_count := internal;
            case mode is
                when up =>
                    if internal = 255 then
                        next_count := 0;
                        overflow <= '1';
                    else
                        next_count := internal + step;
                    end if;
                when down | hold =>
                    null;
                when others =>
                    next_count := internal - 1;
            end case;
            outer : for j in 0 to 3 loop
                next outer when flags(j) = '0';
                exit outer when j = 2;
                flags(j) <= not flags(j);
            end loop outer;
            i := 0;
            while i < 4 loop
                i := i + 1;
                exit when i = 3;
            end loop;
            loop
                exit;
            end loop;
            assert next_count >= 0 report "negative count" severity error;
            report "tick" severity note;
            internal <= next_count;
        end if;
    end process main;

    count <= internal;

    waiter : process
    begin
        wait until clk = '1';
    end process;

    on_reset : process
    begin
        wait on reset;
    end process;

    delay : process
    begin
        wait for 10 ns;
    end process;
end architecture rtl;
