-- A guarded block: its guard signal is the value of the guard expression,
-- and a guarded assignment inside the block holds its target while the
-- guard is false.
entity guard_block is
  port (en, d : in bit; q : out bit);
end guard_block;

architecture r of guard_block is
begin
  b : block (en = '1')
  begin
    q <= guarded d;
  end block;
end r;
