-- One-bit objects of several enumeration types compared with literals in a
-- process, by = and /=, with the literal on either side: each output is a
-- bit of a, its complement or an AND of two.
library ieee;
use ieee.std_logic_1164.all;

entity literal_tests is
  port (a : in std_logic_vector(3 downto 0);
        b : in bit;
        y : out std_logic_vector(6 downto 0));
end literal_tests;

architecture rtl of literal_tests is
  type state_t is (idle, busy);
begin
  process (a, b)
    variable v : std_logic;
    variable t : state_t;
    variable f : boolean;
  begin
    v := a(1);
    y <= (others => '0');
    if a(0) = 'H' then
      y(0) <= '1';
    end if;
    if v /= '0' then
      y(1) <= '1';
    end if;
    if a(2) = '1' then
      t := busy;
    else
      t := idle;
    end if;
    if idle /= t then
      y(2) <= '1';
    end if;
    if b = '0' then
      y(3) <= '1';
    end if;
    f := a(3) = 'L';
    if f = false then
      y(4) <= '1';
    end if;
    if 'L' = a(3) and b /= '0' then
      y(5) <= '1';
    end if;
    if t = busy and v = '1' then
      y(6) <= '1';
    end if;
  end process;
end rtl;
