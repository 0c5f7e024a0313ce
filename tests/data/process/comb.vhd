-- Combinational processes: IF/ELSIF priority, CASE with others, a variable
-- accumulating a parity.
library ieee;
use ieee.std_logic_1164.all;

entity comb is
  port (a, b, c : in std_logic;
        sel : in std_logic_vector(1 downto 0);
        d : in std_logic_vector(3 downto 0);
        y_if, y_case, y_par : out std_logic);
end comb;

architecture rtl of comb is
begin
  pif : process (a, b, c)
  begin
    if a = '1' then
      y_if <= b;
    elsif b = '1' then
      y_if <= c;
    else
      y_if <= '0';
    end if;
  end process;

  pcase : process (sel, d)
  begin
    case sel is
      when "00" => y_case <= d(0);
      when "01" => y_case <= d(1);
      when "10" => y_case <= d(2);
      when others => y_case <= d(3);
    end case;
  end process;

  ppar : process (d)
    variable p : std_logic;
  begin
    p := '0';
    for i in 0 to 3 loop
      p := p xor d(i);
    end loop;
    y_par <= p;
  end process;
end rtl;
