-- 'event choosing between two values outside any clock expression.
entity event_as_logic is
  port (clk, d : in bit; y : out bit);
end event_as_logic;

architecture rtl of event_as_logic is
begin
  y <= d when clk'event else not d;
end rtl;
