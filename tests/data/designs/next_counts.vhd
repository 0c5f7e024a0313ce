-- Counts made in loops whose next is taken at run time, with the count
-- starting from a value known at elaboration: the addition's own loops and
-- an inner loop stand after the next, on the path where it is not taken.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity next_counts is
  port (req : in std_logic_vector(3 downto 0);
        ones, pairs : out unsigned(2 downto 0));
end next_counts;
architecture r of next_counts is
begin
  process (req)
    variable n, p : unsigned(2 downto 0);
  begin
    n := (others => '0');
    for k in req'range loop
      next when req(k) = '0';
      n := n + 1;
    end loop;
    p := "000";
    for k in 0 to 2 loop
      if req(k) = '0' then
        next;
      end if;
      for j in k + 1 to 3 loop
        p := p + ("00" & req(j));
      end loop;
    end loop;
    ones <= n;
    pairs <= p;
  end process;
end r;
