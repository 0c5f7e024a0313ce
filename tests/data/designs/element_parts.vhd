-- Parts of elements written through an index known only at run time: bit
-- lanes of a register file's word, a field of a record element and a slice
-- of that field.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity element_parts is
  port (clk, lo, hi, wt : in std_logic;
        wa, ra : in unsigned(1 downto 0);
        d : in std_logic_vector(3 downto 0);
        v : in std_logic;
        q, qt : out std_logic_vector(3 downto 0);
        qv : out std_logic);
end element_parts;
architecture r of element_parts is
  type mem_t is array (0 to 3) of std_logic_vector(3 downto 0);
  type entry_t is record
    valid : std_logic;
    data : std_logic_vector(3 downto 0);
  end record;
  type table_t is array (0 to 3) of entry_t;
  signal mem : mem_t;
  signal tab : table_t;
begin
  process (clk)
    variable k : integer range 0 to 3;
  begin
    if rising_edge(clk) then
      k := to_integer(wa);
      if lo = '1' then
        mem(k)(1 downto 0) <= d(1 downto 0);
      end if;
      if hi = '1' then
        mem(to_integer(wa))(3) <= d(3);
        mem(k)(2) <= d(2);
      end if;
      if wt = '1' then
        tab(k).valid <= v;
        tab(to_integer(wa)).data(2 downto 1) <= d(2 downto 1);
      end if;
    end if;
  end process;
  q <= mem(to_integer(ra));
  qt <= tab(to_integer(ra)).data;
  qv <= tab(to_integer(ra)).valid;
end r;
