-- Constant tables of both directions, of bits and of std_logic, vectors
-- and arrays of vectors, read by a signal index and by static indices.
library ieee;
use ieee.std_logic_1164.all;

entity const_tables is
  port (k : in integer range 0 to 3;
        bu, bd, au : out bit;
        lu, ld : out std_logic;
        vu, vd : out bit_vector(1 downto 0);
        iu : out integer range 0 to 7;
        sbu, sbd : out bit_vector(3 downto 0);
        slu : out std_logic_vector(3 downto 0);
        svu : out bit_vector(7 downto 0));
end const_tables;

architecture r of const_tables is
  type bits_up is array (0 to 3) of bit;
  type pairs_up is array (0 to 3) of bit_vector(1 downto 0);
  type pairs_down is array (3 downto 0) of bit_vector(1 downto 0);
  type ints_up is array (0 to 3) of integer range 0 to 7;
  constant cbu : bit_vector(0 to 3) := "0011";
  constant cbd : bit_vector(3 downto 0) := "0011";
  constant clu : std_logic_vector(0 to 3) := "0100";
  constant cld : std_logic_vector(3 downto 0) := "0111";
  constant cau : bits_up := ('1', '0', '1', '1');
  constant cvu : pairs_up := ("01", "10", "11", "00");
  constant cvd : pairs_down := ("01", "10", "11", "00");
  constant ciu : ints_up := (5, 1, 6, 2);
begin
  bu <= cbu(k);
  bd <= cbd(k);
  au <= cau(k);
  lu <= clu(k);
  ld <= cld(k);
  vu <= cvu(k);
  vd <= cvd(k);
  iu <= ciu(k);
  g : for i in 0 to 3 generate
    sbu(i) <= cbu(i);
    slu(i) <= clu(i);
  end generate;
  process (k)
  begin
    for i in 0 to 3 loop
      sbd(i) <= cbd(i);
      svu(2 * i + 1) <= cvu(i)(1);
      svu(2 * i) <= cvu(i)(0);
    end loop;

  end process;
end r;
