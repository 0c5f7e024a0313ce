-- An encoding whose codes are the positions: 'pos and 'val of values known
-- only in hardware are their bits.
entity encoded_in_order is
  port (p : in natural range 0 to 3;
        q : out natural range 0 to 3;
        last : out bit);
end encoded_in_order;
architecture r of encoded_in_order is
  type phase is (idle, load, run, done);
  attribute enum_encoding : string;
  attribute enum_encoding of phase : type is "00 01 10 11";
  signal s : phase;
begin
  s <= phase'val(3 - p);
  q <= phase'pos(s);
  last <= '1' when s = done else '0';
end r;
