-- Text output is simulation only: a design that writes a line is told at
-- its own line that the type is not there.
use std.textio.all;
entity textio_line is
  port (a : in bit; y : out bit);
end textio_line;
architecture r of textio_line is
begin
  process (a)
    variable l : line;
  begin
    write(l, a);
    y <= a;
  end process;
end r;
