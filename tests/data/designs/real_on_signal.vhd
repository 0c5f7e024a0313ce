-- A real function of a value known only in hardware has no hardware.
library ieee;
use ieee.numeric_std.all;
use ieee.math_real.all;
entity real_on_signal is
  port (a : in natural range 0 to 15; y : out natural range 0 to 15);
end real_on_signal;
architecture r of real_on_signal is
begin
  y <= integer(ceil(log2(real(a))));
end r;
