-- Results of std_logic_arith sized by an integer argument, used directly
-- as operands of further calls.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;

entity arith_sized is
  port (b : in unsigned(1 downto 0);
        c : in unsigned(2 downto 0);
        y, z : out unsigned(2 downto 0);
        w : out unsigned(3 downto 0));
end arith_sized;

architecture r of arith_sized is
begin
  y <= conv_unsigned(b, 3) + 0;
  z <= conv_unsigned(b, 3) + c;
  w <= conv_unsigned(conv_unsigned(b, 3) + 1, 4);
end r;
