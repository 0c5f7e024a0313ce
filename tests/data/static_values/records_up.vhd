-- Records with ascending and descending array elements: folded constants,
-- a constant a function computes, and a table of records.
entity records_up is
  port (k : in integer range 0 to 3;
        j : in integer range 0 to 1;
        r1, r2, r3, r4, r5, r6, r7, r8, r9 : out bit);
end records_up;

architecture r of records_up is
  type pair_up is array (0 to 1) of bit;
  type rec is record
    p : pair_up;
    v : bit_vector(0 to 3);
    d : bit_vector(3 downto 0);
  end record;
  type recs is array (0 to 1) of rec;

  function make (x : bit_vector(0 to 3)) return rec is
    variable res : rec;
  begin
    res.p := (x(1), x(2));
    res.v := x;
    res.d := x;
    return res;
  end make;

  constant cr : rec := (p => "01", v => "1000", d => "0010");
  constant cm : rec := make("1101");
  constant ct : recs := ((p => "10", v => "0100", d => "0001"), (p => "01", v => "0011", d => "1000"));
begin
  r1 <= cr.p(j);
  r2 <= cr.v(k);
  r3 <= cr.d(k);
  r4 <= cm.v(k);
  r5 <= cm.p(j);
  r6 <= cm.d(k);
  r7 <= ct(j).v(k);
  r8 <= ct(j).p(0);
  r9 <= ct(j).d(k);
end r;
