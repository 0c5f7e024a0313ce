-- 32-bit barrel shifter: logical left or right by 0..31 in five stages.
library ieee;
use ieee.std_logic_1164.all;

entity shift32 is
  port (a : in std_logic_vector(31 downto 0);
        n : in std_logic_vector(4 downto 0);
        left : in std_logic;
        y : out std_logic_vector(31 downto 0));
end shift32;

architecture rtl of shift32 is
begin
  process (a, n, left)
    variable v : std_logic_vector(31 downto 0);
    constant zeros : std_logic_vector(31 downto 0) := (others => '0');
  begin
    v := a;
    for k in 0 to 4 loop
      if n(k) = '1' then
        if left = '1' then
          v := v(31 - 2**k downto 0) & zeros(2**k - 1 downto 0);
        else
          v := zeros(2**k - 1 downto 0) & v(31 downto 2**k);
        end if;
      end if;
    end loop;
    y <= v;
  end process;
end rtl;
