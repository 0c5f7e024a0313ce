-- Loops left by exits whose condition is known only at run time: the
-- position of the lowest set bit, counted four ways.
library ieee;
use ieee.std_logic_1164.all;

entity exits is
    port (a : in std_logic_vector(3 downto 0);
          n_when, n_if, n_while, n_plain : out integer range 0 to 4;
          i_plain : out integer range 0 to 4);
end exits;

architecture rtl of exits is
begin
    -- exit when, in a for loop
    p_when : process (a)
        variable c : integer range 0 to 4;
    begin
        c := 0;
        for i in 0 to 3 loop
            exit when a(i) = '1';
            c := c + 1;
        end loop;
        n_when <= c;
    end process;

    -- the same exit inside an IF
    p_if : process (a)
        variable c : integer range 0 to 4;
    begin
        c := 0;
        for i in 0 to 3 loop
            if a(i) = '1' then
                exit;
            end if;
            c := c + 1;
        end loop;
        n_if <= c;
    end process;

    -- a while loop whose own condition bounds it
    p_while : process (a)
        variable c : integer range 0 to 4;
    begin
        c := 0;
        while c < 4 loop
            exit when a(c) = '1';
            c := c + 1;
        end loop;
        n_while <= c;
    end process;

    -- a plain loop with a static exit and one that is not
    p_plain : process (a)
        variable c, i : integer range 0 to 4;
    begin
        c := 0;
        i := 0;
        loop
            exit when i = 4;
            exit when a(i) = '1';
            c := c + 1;
            i := i + 1;
        end loop;
        n_plain <= c;
        i_plain <= i;
    end process;
end rtl;
