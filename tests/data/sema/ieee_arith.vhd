-- A counter and a comparator written the way designs commonly use the
-- ieee arithmetic packages.
library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_arith.all;
use ieee.std_logic_unsigned.all;

package widths is
    constant width : integer := 8;
    constant top   : integer := width * 2 - 1;
    subtype word is std_logic_vector(width - 1 downto 0);
    type word_pair is record
        low, high : word;
    end record;
    type word_table is array (0 to 3) of word;
    function parity (v : std_logic_vector; odd : boolean := false) return std_logic;
    procedure clear (signal w : out word; value : in std_logic := '0');
    constant zero : word;
end widths;

package body widths is
    constant zero : word := (others => '0');

    function parity (v : std_logic_vector; odd : boolean := false) return std_logic is
        variable p : std_logic := '0';
    begin
        for i in v'range loop
            p := p xor v(i);
        end loop;
        if odd then
            return not p;
        end if;
        return p;
    end parity;

    procedure clear (signal w : out word; value : in std_logic := '0') is
    begin
        w <= (others => value);
    end clear;
end widths;

library ieee;
use ieee.std_logic_1164.all;
use ieee.std_logic_unsigned.all;
use work.widths.all;

entity counter is
    generic (step : integer := 1);
    port (clk, reset : in std_logic;
          q          : out word);
end counter;

architecture rtl of counter is
    signal count : word;
begin
    process (clk, reset)
    begin
        if reset = '1' then
            count <= (others => '0');
        elsif clk'event and clk = '1' then
            count <= count + step;
        end if;
    end process;
    q <= count;
end rtl;
