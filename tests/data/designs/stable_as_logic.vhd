-- 'stable read as a value in combinational logic: nothing in hardware can
-- give it, so the compile refuses it where it is read.
entity stable_as_logic is
  port (a, b : in bit; y : out bit);
end stable_as_logic;

architecture rtl of stable_as_logic is
begin
  process (a, b)
  begin
    if a'stable then
      y <= a;
    else
      y <= b;
    end if;
  end process;
end rtl;
