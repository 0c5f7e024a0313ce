-- A block guarded by a clock edge: its guard is a signal of its own,
-- computed from the 'event, which no logic can give.
entity guard_of_an_edge is
  port (clk, d : in bit; q : out bit);
end guard_of_an_edge;

architecture rtl of guard_of_an_edge is
begin
  b : block (clk'event and clk = '1')
  begin
    q <= guarded d;
  end block;
end rtl;
