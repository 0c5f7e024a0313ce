-- A shift register of an ascending signal written by a loop on the clock.
entity shift_asc is
  port (clk, d : in bit;
        q : out bit_vector(0 to 3));
end shift_asc;
architecture r of shift_asc is
  signal sr : bit_vector(0 to 3);
begin
  process (clk)
  begin
    if clk'event and clk = '1' then
      sr(0) <= d;
      for i in 1 to 3 loop
        sr(i) <= sr(i - 1);
      end loop;
    end if;
  end process;
  q <= sr;
end r;
