-- Functions with ascending constant locals, an ascending constant
-- parameter and a table of ascending pairs, inlined in every iteration of
-- loops of several processes and in every instance of a generate: each
-- call has locals of its own, read element by element, by static index
-- and by the signal k.
package inlined_locals_pkg is
  type pair_up is array (0 to 1) of bit;
  type pairs is array (0 to 3) of pair_up;
  type words is array (0 to 3) of bit_vector(0 to 3);
  function pick(constant p : bit_vector(0 to 3); i : integer) return bit;
  function pair(i : integer) return pair_up;
end inlined_locals_pkg;

package body inlined_locals_pkg is
  function pick(constant p : bit_vector(0 to 3); i : integer) return bit is
    constant t : bit_vector(0 to 3) := "0011";
    constant u : bit_vector(1 to 4) := "1000";
  begin
    return t(i) xor u(i + 1) xor p(i);
  end pick;
  function pair(i : integer) return pair_up is
    constant t : pairs := ("01", "00", "10", "11");
    variable e : pair_up;
  begin
    e := t(i);
    return e;
  end pair;
end inlined_locals_pkg;

use work.inlined_locals_pkg.all;
entity inlined_cell is
  generic (n : integer; q : bit_vector(0 to 3));
  port (k : in integer range 0 to 3; y : out bit);
end inlined_cell;
architecture r of inlined_cell is
begin
  y <= pick(q, k) xor pick("0001", (k + n) mod 4);
end r;

use work.inlined_locals_pkg.all;
entity inlined_locals is
  port (k : in integer range 0 to 3;
        y : out bit_vector(15 downto 0);
        z : out bit_vector(7 downto 0);
        s : out bit_vector(7 downto 0);
        e : out bit_vector(1 downto 0));
end inlined_locals;
architecture r of inlined_locals is
  constant c : bit_vector(0 to 3) := "0110";
  constant qs : words := ("0001", "0010", "0100", "1101");
begin
  process (k)
  begin
    for i in 0 to 15 loop
      y(i) <= pick("0101", i mod 4) xor pick(c, i / 4);
    end loop;
  end process;
  process (k)
    variable v : pair_up;
  begin
    for i in 0 to 3 loop
      v := pair(i);
      z(2 * i) <= v(0);
      z(2 * i + 1) <= v(1);
    end loop;
  end process;
  g : for j in 0 to 7 generate
    u : entity work.inlined_cell generic map (n => j, q => qs(j mod 4)) port map (k => k, y => s(j));
  end generate;
  process (k)
    variable w : pair_up;
  begin
    w := pair(k);
    e(0) <= w(0);
    e(1) <= w(1);
  end process;
end r;
