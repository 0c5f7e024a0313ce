-- A register clocked by an edge of either direction: no level tells which.
entity event_without_level is
  port (clk, d : in bit; q : out bit);
end event_without_level;

architecture rtl of event_without_level is
begin
  process (clk)
  begin
    if clk'event then
      q <= d;
    end if;
  end process;
end rtl;
