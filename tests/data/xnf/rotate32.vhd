library ieee;
use ieee.std_logic_1164.all;
entity rotate32 is
  port (a : in std_logic_vector(31 downto 0);
        sh : in std_logic_vector(4 downto 0);
        y : out std_logic_vector(31 downto 0));
end rotate32;
architecture rtl of rotate32 is
  signal t0 : std_logic_vector(31 downto 0);
  signal t1 : std_logic_vector(31 downto 0);
  signal t2 : std_logic_vector(31 downto 0);
  signal t3 : std_logic_vector(31 downto 0);
  signal t4 : std_logic_vector(31 downto 0);
  signal t5 : std_logic_vector(31 downto 0);
begin
  t0 <= a;
  t1 <= t0(30 downto 0) & t0(31 downto 31) when sh(0) = '1' else t0;
  t2 <= t1(29 downto 0) & t1(31 downto 30) when sh(1) = '1' else t1;
  t3 <= t2(27 downto 0) & t2(31 downto 28) when sh(2) = '1' else t2;
  t4 <= t3(23 downto 0) & t3(31 downto 24) when sh(3) = '1' else t3;
  t5 <= t4(15 downto 0) & t4(31 downto 16) when sh(4) = '1' else t4;
  y <= t5;
end rtl;
