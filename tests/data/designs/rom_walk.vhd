-- A table of integer elements (16 bytes of a descending subtype) read by
-- a variable index register of a clocked process, the element kept in a
-- variable register and compared, as a small program counter walks it.
entity rom_walk is
  port (clk, rst, step : in bit;
        q : out integer range 0 to 255;
        idx : out integer range 0 to 15;
        two : out bit);
end rom_walk;
architecture r of rom_walk is
  subtype byte is integer range 255 downto 0;
  type table_t is array (0 to 15) of byte;
  constant table : table_t := (7, 255, 0, 2, 128, 2, 99, 0,
                               64, 3, 250, 17, 0, 5, 200, 31);
begin
  process (clk, rst)
    variable k : integer range 0 to 15;
    variable x : byte;
  begin
    if rst = '1' then
      k := 0;
      x := 0;
      q <= 0;
      idx <= 0;
      two <= '0';
    elsif clk'event and clk = '1' then
      if step = '1' then
        x := table(k);
        k := (k + 1) mod 16;
      end if;
      q <= x;
      idx <= k;
      if x = 2 then
        two <= '1';
      else
        two <= '0';
      end if;
    end if;
  end process;
end r;
