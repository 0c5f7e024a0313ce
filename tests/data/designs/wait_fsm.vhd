-- A state register on std_logic_vector written after wait until
-- rising_edge, and an integer counter that wraps at nine.
library ieee;
use ieee.std_logic_1164.all;
entity wait_fsm is
  port (clk, rst : in std_logic;
        go : in std_logic;
        state_out : out std_logic_vector(1 downto 0);
        cnt : out integer range 0 to 9);
end wait_fsm;
architecture r of wait_fsm is
  signal st : std_logic_vector(1 downto 0);
  signal n : integer range 0 to 9;
begin
  process
  begin
    wait until rising_edge(clk);
    if rst = '1' then
      st <= "00";
    else
      case st is
        when "00" => if go = '1' then st <= "01"; end if;
        when "01" => st <= "10";
        when "10" => st <= "11";
        when others => st <= "00";
      end case;
    end if;
  end process;
  process (clk)
  begin
    if clk'event and clk = '1' then
      if rst = '1' or n = 9 then
        n <= 0;
      else
        n <= n + 1;
      end if;
    end if;
  end process;
  state_out <= st;
  cnt <= n;
end r;
