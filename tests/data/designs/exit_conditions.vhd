-- Exits whose conditions read variables the loop body assigns after the
-- exit: each exit is decided on the values they have where it stands.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity exit_conditions is
  port (b     : in  std_logic_vector(3 downto 0);
        s     : in  unsigned(1 downto 0);
        marks : out std_logic_vector(3 downto 0);
        steps : out unsigned(2 downto 0));
end exit_conditions;

architecture rtl of exit_conditions is
begin
  process (b, s)
    variable v : std_logic_vector(3 downto 0);
    variable m : std_logic_vector(3 downto 0);
    variable u : unsigned(1 downto 0);
    variable n : integer range 0 to 4;
  begin
    v := b;
    m := (others => '0');
    for i in 0 to 3 loop
      m(i) := v(0);
      exit when v(2) = '1';
      v(2) := v(3);
      v(3) := not v(1);
    end loop;
    marks <= m;
    u := s;
    n := 0;
    for i in 0 to 3 loop
      if b(i) = '1' then
        exit when u = 3;
        u := u + 1;
      end if;
      n := n + 1;
    end loop;
    steps <= to_unsigned(n, 3);
  end process;
end rtl;
