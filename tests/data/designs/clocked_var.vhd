-- Variables in a clocked process: an accumulator of bits and a shift
-- register written through a variable.
entity clocked_var is
  port (clk, rst, d : in bit;
        q : out bit_vector(3 downto 0);
        ones : out integer range 0 to 7);
end clocked_var;

architecture r of clocked_var is
begin
  process (clk, rst)
    variable sh : bit_vector(3 downto 0);
    variable n : integer range 0 to 7;
  begin
    if rst = '1' then
      sh := "0000";
      n := 0;
    elsif clk'event and clk = '1' then
      sh := sh(2 downto 0) & d;
      if d = '1' and n < 7 then
        n := n + 1;
      end if;
    end if;
    q <= sh;
    ones <= n;
  end process;
end r;
