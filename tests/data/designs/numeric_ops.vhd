-- numeric_std comparisons and conversions: resize, to_unsigned,
-- to_integer, and a case on a vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity numeric_ops is
  port (a, b : in unsigned(3 downto 0);
        lt, eq : out std_logic;
        wide : out unsigned(5 downto 0);
        idx : out integer range 0 to 15;
        k : out unsigned(3 downto 0);
        dec : out std_logic_vector(3 downto 0));
end numeric_ops;

architecture r of numeric_ops is
begin
  lt <= '1' when a < b else '0';
  eq <= '1' when a = b else '0';
  wide <= resize(a, 6);
  idx <= to_integer(a);
  k <= to_unsigned(5, 4);
  process (b)
    variable low : std_logic_vector(1 downto 0);
  begin
    low := std_logic_vector(b(1 downto 0));
    case low is
      when "00" => dec <= "0001";
      when "01" => dec <= "0010";
      when "10" => dec <= "0100";
      when others => dec <= "1000";
    end case;
  end process;
end r;
