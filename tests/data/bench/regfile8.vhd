-- Register file of eight 8-bit registers, one write port, one mux read port.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity regfile8 is
  port (clk, we : in std_logic;
        waddr, raddr : in unsigned(2 downto 0);
        wdata : in std_logic_vector(7 downto 0);
        rdata : out std_logic_vector(7 downto 0));
end regfile8;

architecture rtl of regfile8 is
  type regs_t is array (0 to 7) of std_logic_vector(7 downto 0);
  signal regs : regs_t;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if we = '1' then
        regs(to_integer(waddr)) <= wdata;
      end if;
    end if;
  end process;
  rdata <= regs(to_integer(raddr));
end rtl;
