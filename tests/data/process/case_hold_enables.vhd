-- Registers that a CASE under a clock edge loads only inside an IF of some
-- alternatives (a queue shifted one way or the other), and a register
-- loaded under an IF before the CASE and again inside one of its
-- alternatives: each is a flip-flop enabled on the paths that load it.
entity case_hold_enables is
    port (clk, rst : in bit;
          sel : in bit_vector(1 downto 0);
          en, a, b : in bit;
          q : out bit_vector(2 downto 0);
          p : out bit);
end case_hold_enables;

architecture rtl of case_hold_enables is
begin
    process (clk, rst)
        variable v : bit_vector(2 downto 0);
        variable w : bit;
    begin
        if rst = '1' then
            v := "000";
            w := '0';
        elsif clk'event and clk = '1' then
            if en = '1' then
                w := b;
            end if;
            case sel is
                when "00" =>
                    if en = '1' then
                        v := v(1 downto 0) & a;
                    end if;
                when "01" =>
                    if a = '1' then
                        v := '0' & v(2 downto 1);
                    elsif b = '1' then
                        v(2) := en;
                    end if;
                when "10" =>
                    v(0) := b;
                    if a = '1' then
                        w := not w;
                    end if;
                when others =>
                    null;
            end case;
        end if;
        q <= v;
        p <= w;
    end process;
end rtl;
