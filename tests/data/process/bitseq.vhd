-- Clocked processes on bits: an asynchronous reset, a clock enable, a
-- synchronous set, a falling edge through a wait, and a toggle.

entity bitseq is
  port (clk, rst, en, ld, d : in bit;
        q_ar, q_en, q_ld, q_fe, q_t : out bit);
end bitseq;

architecture rtl of bitseq is
  signal t : bit;
begin
  p_ar : process (clk, rst)
  begin
    if rst = '1' then
      q_ar <= '0';
    elsif clk'event and clk = '1' then
      q_ar <= d;
    end if;
  end process;

  p_en : process (clk)
  begin
    if clk'event and clk = '1' then
      if en = '1' then
        q_en <= d;
      end if;
    end if;
  end process;

  p_ld : process (clk)
  begin
    if clk'event and clk = '1' then
      if ld = '1' then
        q_ld <= '1';
      else
        q_ld <= d;
      end if;
    end if;
  end process;

  p_fe : process
  begin
    wait until clk = '0';
    q_fe <= not d;
  end process;

  p_t : process (clk, rst)
  begin
    if rst = '1' then
      t <= '1';
    elsif clk'event and clk = '1' then
      if en = '1' then
        t <= not t;
      end if;
    end if;
  end process;
  q_t <= t;
end rtl;
