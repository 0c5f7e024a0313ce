-- Ascending constants passed on: as generics of instances, from a package,
-- and as the initial value of another constant.
entity passed_generic is
  generic (g : bit_vector(0 to 3) := "1000");
  port (k : in integer range 0 to 3; y : out bit);
end passed_generic;
architecture r of passed_generic is
begin
  y <= g(k);
end r;

package passed_package is
  constant pc : bit_vector(0 to 3) := "0010";
end passed_package;

use work.passed_package.all;
entity passed_constants is
  port (k : in integer range 0 to 3;
        y1, y2, y3 : out bit);
end passed_constants;
architecture r of passed_constants is
  constant cu : bit_vector(0 to 3) := "0100";
  constant cc : bit_vector(0 to 3) := cu;
begin
  u1 : entity work.passed_generic generic map (g => cu) port map (k => k, y => y1);
  u2 : entity work.passed_generic generic map (g => pc) port map (k => k, y => y2);
  y3 <= cc(k);
end r;
