-- The position of a literal known only in hardware, of an encoding whose
-- codes are no positions.
entity encoded_pos is
  port (a, b : in bit; p : out natural range 0 to 3);
end encoded_pos;
architecture r of encoded_pos is
  type phase is (idle, load, run, done);
  attribute enum_encoding : string;
  attribute enum_encoding of phase : type is "00 01 11 10";
  signal s : phase;
begin
  s <= done when a = '1' else run when b = '1' else idle;
  p <= phase'pos(s);
end r;
