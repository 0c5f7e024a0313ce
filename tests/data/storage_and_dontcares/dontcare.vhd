-- The metalogic and don't-care values of std_logic in assignments: where
-- a design assigns '-' or 'X' the output is free, so the logic may take
-- whichever value is simplest; elsewhere it follows the design.
library ieee;
use ieee.std_logic_1164.all;

entity dontcare is
  port (sel : in std_logic_vector(1 downto 0);
        a, b : in std_logic;
        y, z, w, n, x : out std_logic;
        v : out std_logic_vector(1 downto 0));
end dontcare;

architecture rtl of dontcare is
begin
  p_case : process (sel, a)
  begin
    case sel is
      when "00" => y <= a;
      when "01" => y <= a;
      when others => y <= '-';
    end case;
  end process;

  p_if : process (sel, a, b)
  begin
    if sel = "11" then
      z <= 'X';
    else
      z <= a and b;
    end if;
  end process;

  w <= '-' when sel(0) = '1' else b;

  v <= "-X" when sel = "10" else a & b;

  -- The operators of the package hold an 'X' of their own on paths no
  -- input reaches; those leave their results as they are.
  n <= '-' when sel = "11" else (a nand b);
  x <= 'X' when sel = "11" else (a xor b);
end rtl;
