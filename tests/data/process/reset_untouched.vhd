-- A register that the asynchronous reset branch leaves alone, loaded under
-- a condition of its own beside registers that the reset clears: a
-- flip-flop on clk whatever the register options (its loads while the
-- reset holds are overwritten before they can be seen).
entity reset_untouched is
    port (clk, rst : in bit;
          d : in bit_vector(1 downto 0);
          y : out bit_vector(1 downto 0));
end reset_untouched;

architecture rtl of reset_untouched is
begin
    process (clk, rst)
        variable t : bit_vector(1 downto 0);
        variable c : bit;
    begin
        if rst = '1' then
            c := '0';
            y <= "00";
        elsif clk'event and clk = '1' then
            if c = '0' then
                t := d;
            end if;
            y <= t;
            c := not c;
        end if;
    end process;
end rtl;
