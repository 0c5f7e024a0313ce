-- A toggle register whose clock is also an operand of the output logic.
library ieee;
use ieee.std_logic_1164.all;

entity hard_clklogic is
  port (clk, en, a : in std_logic;
        t, gated, mixed : out std_logic);
end hard_clklogic;

architecture rtl of hard_clklogic is
  signal state : std_logic := '0';
begin
  flip : process (clk)
  begin
    if rising_edge(clk) then
      if en = '1' then
        state <= not state;
      end if;
    end if;
  end process;
  t <= state;
  gated <= state and clk;
  mixed <= clk xor a;
end rtl;
