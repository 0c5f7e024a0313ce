-- Combinational processes whose CASE leaves a signal unassigned on some
-- paths: the signal keeps its value there, a latch. One case does nothing
-- in its others branch, one has a branch that assigns only the other
-- output; a case on an enumeration whose last value does nothing. Under
-- a clock edge the same case is a flip-flop that holds.
library ieee;
use ieee.std_logic_1164.all;

entity caselatch is
  port (sel : in std_logic_vector(1 downto 0);
        a, b, clk : in std_logic;
        y, z, w, e, q : out std_logic);
end caselatch;

architecture rtl of caselatch is
  type mode_t is (m_and, m_or, m_hold);
  signal mode : mode_t;
begin
  p_null : process (sel, a, b)
  begin
    case sel is
      when "00" => y <= a;
      when "01" => y <= b;
      when others => null;
    end case;
  end process;

  p_part : process (sel, a, b)
  begin
    case sel is
      when "00" => z <= a; w <= b;
      when "10" => w <= a;
      when "11" => z <= b; w <= '0';
      when others => z <= '1'; w <= '1';
    end case;
  end process;

  mode <= m_and when sel = "00" else m_or when sel = "01" else m_hold;

  p_enum : process (mode, a, b)
  begin
    case mode is
      when m_and => e <= a and b;
      when m_or => e <= a or b;
      when m_hold => null;
    end case;
  end process;

  p_clk : process (clk)
  begin
    if rising_edge(clk) then
      case sel is
        when "00" => q <= a;
        when "01" => q <= b;
        when others => null;
      end case;
    end if;
  end process;
end rtl;
