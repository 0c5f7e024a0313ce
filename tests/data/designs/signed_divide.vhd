library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

-- Signed division, remainder and modulus by integer constants, and a call
-- whose argument is converted from the result of a call with two returns.
entity signed_divide is
  port (
    b    : in  signed(5 downto 0);
    q3   : out signed(5 downto 0);
    r5   : out signed(5 downto 0);
    m4   : out signed(5 downto 0);
    mn3  : out signed(5 downto 0);
    ones : out unsigned(2 downto 0);
    cnst : out unsigned(2 downto 0)
  );
end signed_divide;

architecture rtl of signed_divide is
  function magnitude(v : signed) return signed is
  begin
    if v(v'left) = '1' then
      return -v;
    end if;
    return v;
  end magnitude;

  function count(v : unsigned) return unsigned is
    variable a : unsigned(v'length - 1 downto 0);
    variable n : unsigned(2 downto 0) := "000";
  begin
    a := v;
    assert a'length = 6 report "length lost" severity error;
    for i in a'range loop
      if a(i) = '1' then
        n := n + 1;
      end if;
    end loop;
    return n;
  end count;
begin
  q3 <= b / 3;
  r5 <= b rem 5;
  m4 <= b mod 4;
  mn3 <= b mod (-3);
  ones <= count(unsigned(magnitude(b)));
  cnst <= count(unsigned(magnitude(to_signed(-13, 6))));
end rtl;
