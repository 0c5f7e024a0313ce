-- Gates, an exclusive or, a flip-flop with an asynchronous reset and a
-- level latch: one of each kind the netlist writers bind.
entity mixed is
    port (a, b, c, clk, rst, g : in bit;
          y, z : out bit;
          q : out bit;
          l : out bit);
end mixed;

architecture rtl of mixed is
begin
    y <= (a and b) or (not c);
    z <= a xor b;
    process (clk, rst)
    begin
        if rst = '1' then
            q <= '0';
        elsif clk'event and clk = '1' then
            q <= a and c;
        end if;
    end process;
    process (g, a)
    begin
        if g = '1' then
            l <= a;
        end if;
    end process;
end rtl;
