-- Registers that keep their value only inside a nested IF: below a
-- synchronous reset (with and without an asynchronous one), and on one
-- side of an outer condition. Each is a flip-flop on clk enabled where it
-- does not keep its value.
entity nested_enables is
    port (clk, arst, rst, sel, en, a, b : in bit;
          q1, q2, q3 : out bit);
end nested_enables;

architecture rtl of nested_enables is
begin
    process (clk, arst)
    begin
        if arst = '1' then
            q1 <= '0';
            q2 <= '1';
        elsif clk'event and clk = '1' then
            if rst = '1' then
                q1 <= '0';
                q2 <= '1';
            elsif sel = '1' then
                q1 <= a;
                q2 <= not a;
            end if;
        end if;
    end process;

    process (clk)
    begin
        if clk'event and clk = '1' then
            if en = '1' then
                if sel = '1' then
                    q3 <= a;
                end if;
            else
                q3 <= b;
            end if;
        end if;
    end process;
end rtl;
