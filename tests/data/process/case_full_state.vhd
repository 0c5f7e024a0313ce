-- A state register that every alternative of its CASE assigns, over a
-- range that leaves a code unused: it loads on every clock edge, so it
-- needs no clock enable.
entity case_full_state is
    port (clk, rst, x : in bit;
          state : out integer range 0 to 2);
end case_full_state;

architecture rtl of case_full_state is
begin
    process (clk, rst)
        variable s : integer range 0 to 2;
    begin
        if rst = '1' then
            s := 0;
        elsif clk'event and clk = '1' then
            case s is
                when 0 =>
                    if x = '1' then
                        s := 1;
                    else
                        s := 2;
                    end if;
                when 1 =>
                    s := 2;
                when 2 =>
                    if x = '1' then
                        s := 0;
                    else
                        s := 1;
                    end if;
            end case;
        end if;
        state <= s;
    end process;
end rtl;
