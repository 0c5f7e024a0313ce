-- Positional record aggregates on records declared after other objects:
-- in the architecture (after the ports) and in a process-free function,
-- with several elements declared by one identifier list.
entity record_positions is
  port (a, b : in bit;
        v : in bit_vector(1 downto 0);
        y : out bit_vector(4 downto 0);
        z : out bit_vector(3 downto 0));
end record_positions;

architecture r of record_positions is
  signal unused_before : bit;
  type flags_t is record
    zf, nf : bit;
    code : bit_vector(1 downto 0);
    cf : bit;
  end record;
  constant idle : flags_t := ('0', '1', "10", '0');
  signal f : flags_t;
  function swap(x : flags_t) return flags_t is
  begin
    return (x.nf, x.zf, x.code(0) & x.code(1), not x.cf);
  end swap;
  signal g : flags_t;
begin
  f <= (a, b, v, a xor b) when a = '1' or b = '1' else idle;
  g <= swap(f);
  y <= f.zf & f.nf & f.code & f.cf;
  z <= g.zf & g.nf & g.code;
end r;
