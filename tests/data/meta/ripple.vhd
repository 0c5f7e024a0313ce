-- A ripple-carry sum of std_logic vectors through the package's logic
-- functions: a static std_logic variable meets encoded literals.
library ieee;
use ieee.std_logic_1164.all;
entity ripple is
  port (a, b : in std_logic_vector(2 downto 0); y : out std_logic_vector(2 downto 0));
end ripple;
architecture r of ripple is
begin
  p : process (a, b)
    variable c : std_logic;
  begin
    c := '0';
    for i in 0 to 2 loop
      y(i) <= a(i) xor b(i) xor c;
      c := (a(i) and b(i)) or (a(i) and c) or (b(i) and c);
    end loop;
  end process;
end r;
