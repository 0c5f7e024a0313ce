-- Deferred constants of array, record, scalar subtype and unconstrained
-- types, their full declarations in the package body, one computed from
-- a function and another from that one.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package deferred_pkg is
  type pair_t is record
    a : unsigned(3 downto 0);
    b : std_logic;
  end record;
  constant MAGIC : std_logic_vector(7 downto 0);
  constant PAIR : pair_t;
  constant NIB : std_logic_vector;
  constant TRIPLE : unsigned(5 downto 0);
  constant NEXT_ONE : integer range 0 to 63;
  function times3(x : natural) return unsigned;
end package;

package body deferred_pkg is
  function times3(x : natural) return unsigned is
  begin
    return to_unsigned(x * 3, 6);
  end function;
  constant MAGIC : std_logic_vector(7 downto 0) := x"A5";
  constant PAIR : pair_t := (a => "1001", b => '1');
  constant NIB : std_logic_vector := "0110";
  constant TRIPLE : unsigned(5 downto 0) := times3(7);
  constant NEXT_ONE : integer range 0 to 63 := to_integer(TRIPLE) + 1;
end package body;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.deferred_pkg.all;

entity deferred_constants is
  port (d : in std_logic_vector(7 downto 0);
        m : out std_logic_vector(7 downto 0);
        hit : out std_logic;
        pa : out unsigned(3 downto 0);
        pb : out std_logic;
        nb : out std_logic_vector(3 downto 0);
        t3 : out unsigned(5 downto 0);
        n1 : out integer range 0 to 63);
end entity;

architecture rtl of deferred_constants is
begin
  m <= MAGIC xor d;
  hit <= '1' when d = MAGIC else '0';
  pa <= PAIR.a;
  pb <= PAIR.b;
  nb <= NIB;
  t3 <= TRIPLE;
  n1 <= NEXT_ONE;
end architecture;
