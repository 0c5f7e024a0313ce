-- Variables of clocked processes that keep their value between edges and
-- change only under conditions.
library ieee;
use ieee.std_logic_1164.all;

entity holdvar is
    port (clk, ld : in std_logic;
          du : in integer range 0 to 7;
          ds : in integer range -7 to 7;
          y_cnt : out integer range 0 to 8;
          y_abs : out integer range 0 to 8;
          y_sub : out integer range 0 to 7);
end holdvar;

architecture rtl of holdvar is
begin
    -- loaded, or cleared at 5, else kept
    p_cnt : process (clk)
        variable ir : integer range 0 to 7;
    begin
        if clk'event and clk = '1' then
            if ld = '1' then
                ir := du;
            elsif ir = 5 then
                ir := 0;
            end if;
            y_cnt <= ir + 1;
        end if;
    end process;

    -- loaded, then made positive in place
    p_abs : process (clk)
        variable ir : integer range -8 to 8;
    begin
        if clk'event and clk = '1' then
            if ld = '1' then
                ir := ds;
            end if;
            if ir < 0 then
                ir := -ir;
            end if;
            y_abs <= ir;
        end if;
    end process;

    -- loaded, then brought below 4 in place
    p_sub : process (clk)
        variable ir : integer range 0 to 7;
    begin
        if clk'event and clk = '1' then
            if ld = '1' then
                ir := du;
            end if;
            if ir > 3 then
                ir := ir - 4;
            end if;
            y_sub <= ir;
        end if;
    end process;
end rtl;
