-- The nested loops with run-time exits in a clocked process whose register
-- bits are loaded deep inside and kept on most paths: the paths that keep
-- one number in the millions.
library ieee;
use ieee.std_logic_1164.all;

entity loop_exits_kept is
  port (clk : in std_logic;
        a : in std_logic_vector(7 downto 0);
        b : in std_logic_vector(3 downto 0);
        q : out std_logic_vector(1 downto 0));
end loop_exits_kept;

architecture rtl of loop_exits_kept is
begin
  process (clk)
    variable x : std_logic_vector(3 downto 0);
  begin
    if rising_edge(clk) then
      x := b;
      outer : for i in 0 to 5 loop
        inner : for j in 0 to 3 loop
          if a(4 + i mod 4) = '1' then
            if x(1) = '1' then
              if b(j) = '1' then
                q(0) <= x(0) xor a(j);
              else
                x(1) := not x(2);
                q(1) <= x(3);
              end if;
              exit outer when x(2) = '1';
            end if;
          end if;
          x(3) := not x(1);
        end loop inner;
      end loop outer;
    end if;
  end process;
end rtl;
