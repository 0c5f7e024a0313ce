-- String and bit-string literals as pieces of a concatenation, on either
-- side and between characters, for bit and std_logic vectors.
library ieee;
use ieee.std_logic_1164.all;

entity concat_literal is
  port (b : in bit_vector(1 downto 0); s : in std_logic_vector(1 downto 0);
        y : out bit_vector(3 downto 0); z : out std_logic_vector(4 downto 0);
        w : out std_logic_vector(5 downto 0));
end concat_literal;

architecture r of concat_literal is
begin
  y <= "10" & b;
  z <= s & B"101";
  w <= '1' & s & "0" & '1' & "1";
end r;
