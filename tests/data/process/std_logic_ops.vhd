-- The logic of std_logic: each operator of the package on one-bit values,
-- a selection and a conversion.
library ieee;
use ieee.std_logic_1164.all;

entity std_logic_ops is
  port (a, b, s : in std_logic;
        y_and, y_or, y_xor, y_nand, y_nor, y_xnor, y_not, y_mux, y_x01 : out std_logic);
end std_logic_ops;

architecture r of std_logic_ops is
begin
  y_and  <= a and b;
  y_or   <= a or b;
  y_xor  <= a xor b;
  y_nand <= a nand b;
  y_nor  <= a nor b;
  y_xnor <= a xnor b;
  y_not  <= not a;
  y_mux  <= a when s = '1' else b;
  y_x01  <= To_X01(a);
end r;
