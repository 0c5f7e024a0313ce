-- The signed interpretation of std_logic_vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_signed.all;

entity dec is
    port (x : in std_logic_vector(3 downto 0);
          y : out std_logic_vector(3 downto 0));
end dec;

architecture rtl of dec is
begin
    y <= x - 1;
end rtl;
