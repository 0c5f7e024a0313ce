-- A procedure with out parameters called in a process, and a function
-- with a default parameter called with positional and named associations.
entity proc_out is
  port (a, b : in bit_vector(2 downto 0);
        s : out bit_vector(2 downto 0);
        c : out bit;
        e : out bit_vector(2 downto 0));
end proc_out;
architecture r of proc_out is
  procedure add (x, y : in bit_vector(2 downto 0); sum : out bit_vector(2 downto 0); carry : out bit) is
    variable cy : bit := '0';
  begin
    for i in 0 to 2 loop
      sum(i) := x(i) xor y(i) xor cy;
      cy := (x(i) and y(i)) or (cy and (x(i) xor y(i)));
    end loop;
    carry := cy;
  end add;
  function pick (v : bit_vector; n : integer := 0) return bit is
  begin
    return v(n);
  end pick;
begin
  process (a, b)
    variable t : bit_vector(2 downto 0);
    variable k : bit;
  begin
    add(a, b, t, k);
    s <= t;
    c <= k;
  end process;
  e(0) <= pick(a);
  e(1) <= pick(v => a, n => 2);
  e(2) <= pick(n => 1, v => b);
end r;
