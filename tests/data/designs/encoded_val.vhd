-- A position known only in hardware turned into a literal of an encoding
-- whose codes are no positions.
entity encoded_val is
  port (p : in natural range 0 to 3; last : out bit);
end encoded_val;
architecture r of encoded_val is
  type phase is (idle, load, run, done);
  attribute enum_encoding : string;
  attribute enum_encoding of phase : type is "00 01 11 10";
begin
  last <= '1' when phase'val(p) = done else '0';
end r;
