-- Twenty bytes sorted in one clock by a bubble sort over a variable array:
-- every compare-and-swap reads what the ones before it left.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity sort_in_one_clock is
  port (clk, rst, en : in std_logic;
        din : in std_logic_vector(159 downto 0);
        dout : out std_logic_vector(159 downto 0));
end sort_in_one_clock;

architecture rtl of sort_in_one_clock is
  type bytes_t is array (0 to 19) of unsigned(7 downto 0);
begin
  process (clk, rst)
    variable a : bytes_t;
    variable t : unsigned(7 downto 0);
  begin
    if rst = '1' then
      dout <= (others => '0');
    elsif rising_edge(clk) then
      if en = '1' then
        for i in a'range loop
          a(i) := unsigned(din(8 * i + 7 downto 8 * i));
        end loop;
        for i in 0 to 18 loop
          for j in 0 to 18 - i loop
            if a(j) > a(j + 1) then
              t := a(j);
              a(j) := a(j + 1);
              a(j + 1) := t;
            end if;
          end loop;
        end loop;
        for i in a'range loop
          dout(8 * i + 7 downto 8 * i) <= std_logic_vector(a(i));
        end loop;
      end if;
    end if;
  end process;
end rtl;
