entity loopexit is
  port (d : in bit_vector(7 downto 0); first : out integer range 0 to 8);
end loopexit;
architecture r of loopexit is
begin
  process (d)
    variable k : integer range 0 to 8;
  begin
    k := 8;
    for i in 0 to 7 loop
      if d(i) = '1' then
        k := i;
        exit;
      end if;
    end loop;
    first <= k;
  end process;
end r;
