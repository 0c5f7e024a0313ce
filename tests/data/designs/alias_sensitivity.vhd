-- Aliases in sensitivity lists: of a slice of a port, of a whole signal
-- with a subtype of its own, of a signal without one, and of a clock.
library ieee;
use ieee.std_logic_1164.all;

entity alias_sensitivity is
  port (
    clk : in std_logic;
    x : in std_logic_vector(3 downto 0);
    y1 : out std_logic_vector(1 downto 0);
    y2 : out std_logic_vector(3 downto 0);
    y3 : out std_logic;
    q : out std_logic_vector(3 downto 0)
  );
end entity;

architecture rtl of alias_sensitivity is
  signal s : std_logic_vector(3 downto 0);
  alias ys : std_logic_vector(1 downto 0) is x(2 downto 1);
  alias ws : std_logic_vector(0 to 3) is s;
  alias bs is s;
  alias ck : std_logic is clk;
begin
  s <= x xor "0101";
  process (ys)
  begin
    y1 <= not ys;
  end process;
  process (ws)
  begin
    y2 <= ws;
  end process;
  process (bs)
  begin
    y3 <= bs(0) and bs(3);
  end process;
  process (ck)
  begin
    if rising_edge(ck) then
      q <= x;
    end if;
  end process;
end architecture;
