entity ff is
  port (clk, rst, d, en : in bit; q : out bit);
end ff;
architecture rtl of ff is
begin
  process (clk, rst)
  begin
    if rst = '1' then
      q <= '0';
    elsif clk'event and clk = '1' then
      if en = '1' then
        q <= d;
      end if;
    end if;
  end process;
end rtl;
