-- A counter and an adder of the built-in array arithmetic on bit vectors
-- (whose sums carry one bit more than the wider operand): a four-bit
-- counter with asynchronous reset and count enable, and a sum with carry.
library tarnvel;
use tarnvel.array_arith.all;

entity arith is
  port (clk, rst, en : in bit;
        a, b : in bit_vector(3 downto 0);
        count : out bit_vector(3 downto 0);
        sum : out bit_vector(4 downto 0));
end arith;

architecture rtl of arith is
  signal value : bit_vector(3 downto 0);
begin
  process (clk, rst)
    variable next_value : bit_vector(4 downto 0);
  begin
    if rst = '1' then
      value <= "0000";
    elsif clk'event and clk = '1' then
      if en = '1' then
        next_value := value + "0001";
        value <= next_value(3 downto 0);
      end if;
    end if;
  end process;
  count <= value;
  sum <= a + b;
end rtl;
