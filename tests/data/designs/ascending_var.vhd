-- A variable of an ascending range given a static value and then single
-- elements, static and not: element 0 is its leftmost.
entity ascending_var is
  port (a, b : in bit;
        y : out bit_vector(0 to 3);
        z : out bit_vector(1 to 3));
end ascending_var;

architecture r of ascending_var is
begin
  process (a, b)
    variable v : bit_vector(0 to 3);
    variable w : bit_vector(1 to 3);
  begin
    v := "0000";
    v(0) := '1';
    v(2) := a;
    y <= v;
    for i in w'range loop
      w(i) := '0';
    end loop;
    w(3) := '1';
    w(1) := b;
    z <= w;
  end process;
end r;
