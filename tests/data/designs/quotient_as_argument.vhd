-- Quotients of operands of different lengths passed on as arguments: to
-- resize, to another operator, and inside a function of unconstrained
-- parameters.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity quotient_as_argument is
    port (a : in unsigned(4 downto 0);
          d : in unsigned(1 downto 0);
          narrow : out unsigned(2 downto 0);
          low : out unsigned(4 downto 0);
          inner : out unsigned(1 downto 0));
end quotient_as_argument;

architecture rtl of quotient_as_argument is
    function low_of_quotient (l, r : unsigned) return unsigned is
    begin
        return resize(l / r, r'length);
    end low_of_quotient;
    signal divisor : unsigned(1 downto 0);
begin
    divisor <= d when d /= 0 else "01";
    narrow <= resize(a / divisor, 3);
    low <= (a / divisor) rem 7;
    inner <= low_of_quotient(a, divisor);
end rtl;
