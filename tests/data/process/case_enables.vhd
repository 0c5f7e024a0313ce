-- Registers that a CASE under a clock edge assigns in some alternatives and
-- leaves alone in others: each loads while one of its alternatives is
-- taken, and the value it loads is the assigned one, not that value gated
-- again by the alternative's condition.
entity case_enables is
    port (clk, rst : in bit;
          sel : in bit_vector(1 downto 0);
          a, b, c : in bit;
          q1, q2, q3 : out bit);
end case_enables;

architecture rtl of case_enables is
begin
    process (clk, rst)
    begin
        if rst = '1' then
            q1 <= '0';
            q2 <= '0';
            q3 <= '0';
        elsif clk'event and clk = '1' then
            case sel is
                when "00" =>
                    q1 <= a;
                    q2 <= b;
                when "01" =>
                    q2 <= c;
                    q3 <= a;
                when "10" =>
                    q3 <= not b;
                when others =>
                    null;
            end case;
        end if;
    end process;
end rtl;
