-- A next of the outer loop taken inside an inner loop, followed in the
-- inner body by an exit of the outer loop: an iteration the next leaves
-- never reaches that exit.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity outer_next is
  port (a, b : in  std_logic_vector(3 downto 0);
        hits : out std_logic_vector(3 downto 0);
        rows : out unsigned(2 downto 0));
end outer_next;

architecture rtl of outer_next is
begin
  process (a, b)
    variable h : std_logic_vector(3 downto 0);
    variable r : integer range 0 to 4;
  begin
    h := (others => '0');
    r := 0;
    scan_rows : for i in 0 to 3 loop
      scan_cols : for j in 0 to 1 loop
        if a(i) = '1' and b(j) = '1' then
          h(i) := '1';
          next scan_rows;
        end if;
        exit scan_rows when b(j + 2) = '1';
      end loop scan_cols;
      r := r + 1;
    end loop scan_rows;
    hits <= h;
    rows <= to_unsigned(r, 3);
  end process;
end rtl;
