-- A small memory of registers written at an address inside an IF: every
-- element is a flip-flop enabled where the write selects it, loading the
-- written data.
entity memory_enables is
    port (clk, we : in bit;
          wa, ra : in integer range 0 to 3;
          d : in bit_vector(1 downto 0);
          q : out bit_vector(1 downto 0));
end memory_enables;

architecture rtl of memory_enables is
    type memory_t is array (0 to 3) of bit_vector(1 downto 0);
    signal mem : memory_t;
begin
    process (clk)
    begin
        if clk'event and clk = '1' then
            if we = '1' then
                mem(wa) <= d;
            end if;
        end if;
    end process;
    q <= mem(ra);
end rtl;
