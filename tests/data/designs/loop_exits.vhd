-- Nested loops whose iterations may leave the outer loop early on values
-- known only at run time: each EXIT joins the paths again, so the merges of
-- a variable's bits share most of what lies below them, and the paths
-- through them number in the billions.
library ieee;
use ieee.std_logic_1164.all;

entity loop_exits is
  port (a : in std_logic_vector(7 downto 0);
        b : in std_logic_vector(3 downto 0);
        v, w : out std_logic_vector(3 downto 0));
end loop_exits;

architecture rtl of loop_exits is
begin
  process (a, b)
    variable x, y : std_logic_vector(3 downto 0);
  begin
    x := b;
    y := a(3 downto 0);
    outer : for i in 0 to 5 loop
      inner : for j in 0 to 3 loop
        if a(4 + i mod 4) = '1' then
          if x(1) = '1' then
            if b(j) = '1' then
              y(i mod 4) := x(0) xor y(i mod 4);
            else
              x(1) := not x(2);
            end if;
            exit outer when x(2) = '1';
          end if;
        end if;
        x(3) := not x(1);
      end loop inner;
    end loop outer;
    v <= x;
    w <= y;
  end process;
end rtl;
