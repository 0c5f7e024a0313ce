-- Results sized by an argument as operands of sums, comparisons, indexing
-- and concatenation, and assigned to a variable of an ascending range.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
use ieee.std_logic_unsigned.all;

entity sized_operands is
  port (b : in std_logic_vector(1 downto 0);
        c : in std_logic_vector(2 downto 0);
        s1 : out std_logic_vector(3 downto 0);
        s2 : out signed(3 downto 0);
        s3 : out std_logic_vector(4 downto 0);
        e1, e2 : out std_logic;
        cat : out std_logic_vector(3 downto 0);
        up : out std_logic_vector(0 to 2));
end sized_operands;

architecture r of sized_operands is
  function rs (v : std_logic_vector; n : integer) return std_logic_vector is
    variable res : std_logic_vector(n - 1 downto 0);
    variable x : std_logic_vector(v'length - 1 downto 0);
  begin
    x := v;
    res := (others => '0');
    for i in 0 to n - 1 loop
      if i < v'length then
        res(i) := x(i);
      end if;
    end loop;
    return res;
  end rs;
  function rsu (v : std_logic_vector; n : integer) return std_logic_vector is
    variable res : std_logic_vector(0 to n - 1);
  begin
    res := rs(v, n);
    return res;
  end rsu;
begin
  s1 <= conv_std_logic_vector(unsigned(b), 4) + c;
  s2 <= conv_signed(signed(b), 4) + conv_signed(signed(c), 4);
  s3 <= ext(b, 5) + ext(c, 5);
  e1 <= '1' when rs(b, 3) = c else '0';
  e2 <= rs(c, 4)(2);
  cat <= rs(b, 3) & '1';
  up <= rsu(b, 3);
end r;
