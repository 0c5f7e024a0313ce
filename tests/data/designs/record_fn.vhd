-- A function returning a record, and rotations of an ascending vector.
package p is
  type pair is record
    s, c : bit;
  end record;
  function half_add (a, b : bit) return pair;
end p;
package body p is
  function half_add (a, b : bit) return pair is
    variable r : pair;
  begin
    r.s := a xor b;
    r.c := a and b;
    return r;
  end half_add;
end p;
use work.p.all;
entity recfn is
  port (a, b : in bit; s, c : out bit; v : in bit_vector(0 to 3); rl, rr : out bit_vector(0 to 3));
end recfn;
architecture r of recfn is
  signal h : pair;
begin
  h <= half_add(a, b);
  s <= h.s;
  c <= h.c;
  rl <= v rol 1;
  rr <= v ror 1;
end r;
