-- Enables ANDed beside a clock edge: in a WAIT UNTIL, in an IF condition,
-- written before or after the edge, with a synchronous and an asynchronous
-- reset; each is a flip-flop on clk that loads only while its enable holds.
library ieee;
use ieee.std_logic_1164.all;

entity clock_enables is
    port (clk, rst, en, en2, d : in std_logic;
          q1, q2, q3, q4, q5, q6 : out std_logic);
end clock_enables;

architecture rtl of clock_enables is
begin
    process
    begin
        wait until rising_edge(clk) and en = '1';
        q1 <= d;
    end process;

    process (clk)
    begin
        if en = '1' and clk'event and clk = '1' then
            q2 <= not d;
        end if;
    end process;

    process (clk)
    begin
        if clk'event and clk = '1' and en = '1' and en2 = '0' then
            q3 <= d;
        end if;
    end process;

    process (clk)
    begin
        if rising_edge(clk) and en = '1' then
            if rst = '1' then
                q4 <= '0';
            else
                q4 <= d;
            end if;
        end if;
    end process;

    process (clk, rst)
    begin
        if rst = '1' then
            q5 <= '1';
        elsif en2 = '1' and rising_edge(clk) then
            q5 <= d;
        end if;
    end process;

    process
    begin
        wait until clk'event and clk = '1' and en2 = '1';
        q6 <= d xor en;
    end process;
end rtl;
