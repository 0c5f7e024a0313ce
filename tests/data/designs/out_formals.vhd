-- Out formals a procedure call may leave unassigned: a scalar one passes
-- back its type's default value, a record one keeps the actual's value in
-- the elements the call does not assign.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity out_formals is
  port (clk, rst : in  std_logic;
        op       : in  std_logic_vector(1 downto 0);
        d        : in  unsigned(3 downto 0);
        total    : out unsigned(3 downto 0);
        odd      : out bit;
        seen     : out std_logic;
        last     : out unsigned(3 downto 0));
end out_formals;

architecture rtl of out_formals is
  type info_t is record
    seen : std_logic;
    last : unsigned(3 downto 0);
  end record;

  procedure step (x    : in    unsigned(3 downto 0);
                  o    : in    std_logic_vector(1 downto 0);
                  acc  : inout unsigned(3 downto 0);
                  flag : out   bit;
                  info : out   info_t) is
  begin
    if o = "11" then
      return;
    end if;
    acc := acc + x;
    if acc(0) = '1' then
      flag := '1';
    end if;
    info.seen := '1';
    if o = "01" then
      info.last := x;
    end if;
  end procedure;
begin
  process (clk)
    variable a : unsigned(3 downto 0);
    variable f : bit;
    variable r : info_t;
  begin
    if rising_edge(clk) then
      if rst = '1' then
        a := (others => '0');
        f := '1';
        r := ('0', "0000");
      else
        step(d, op, a, f, r);
      end if;
      total <= a;
      odd   <= f;
      seen  <= r.seen;
      last  <= r.last;
    end if;
  end process;
end rtl;
