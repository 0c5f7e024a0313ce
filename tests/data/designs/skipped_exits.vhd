-- Exits and nexts that are always taken where they stand, but only reached
-- when a run-time exit or next before them was not taken: the loop goes on
-- past an iteration whose next was taken.
library ieee;
use ieee.std_logic_1164.all;

entity skipped_exits is
  port (m     : in  std_logic_vector(3 downto 0);
        first : out std_logic_vector(3 downto 0);
        clear : out std_logic_vector(3 downto 0);
        picks : out std_logic_vector(3 downto 0);
        tail  : out std_logic_vector(3 downto 0));
end skipped_exits;

architecture rtl of skipped_exits is
  -- The lowest i whose mirror bit is set decides: x itself when bit i is
  -- set too, its complement otherwise; none set gives "1010".
  function mirror_pick(x : std_logic_vector(3 downto 0)) return std_logic_vector is
  begin
    for i in 0 to 3 loop
      next when x(3 - i) = '0';
      if x(i) = '1' then
        return x;
      end if;
      return not x;
    end loop;
    return "1010";
  end function;
begin
  -- One-hot of the lowest set bit: the exit ends the loop only once an
  -- iteration got past its next.
  low_one : process (m)
    variable oh : std_logic_vector(3 downto 0);
  begin
    oh := (others => '0');
    for i in 0 to 3 loop
      if m(i) = '0' then
        next;
      end if;
      oh(i) := '1';
      exit;
    end loop;
    first <= oh;
  end process;

  -- One-hot of the lowest clear bit: the inner loop's exit is taken at run
  -- time, the outer exit after it only when the inner one was not.
  low_zero : process (m)
    variable oh : std_logic_vector(3 downto 0);
  begin
    oh := (others => '0');
    outer : for i in 0 to 3 loop
      inner : for j in 0 to 1 loop
        if m(i) = '1' then
          exit inner;
        end if;
        oh(i) := '1';
        exit outer;
      end loop;
    end loop;
    clear <= oh;
  end process;

  picks <= mirror_pick(m);

  -- Bit i: some bit from i up is set. The inner loop's next without a label
  -- runs before the next of the outer loop.
  any_above : process (m)
    variable t : std_logic_vector(3 downto 0);
  begin
    t := (others => '0');
    outer : for i in 0 to 3 loop
      for j in i to 3 loop
        if m(j) = '0' then
          next;
        end if;
        t(i) := '1';
        next outer;
      end loop;
    end loop;
    tail <= t;
  end process;
end rtl;
