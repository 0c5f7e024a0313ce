-- Instances of a component whose generics and input port have defaults of
-- their own, other than the entity's: what an instance leaves out (or
-- leaves open) takes the component's default.
library ieee;
use ieee.std_logic_1164.all;

entity shift_in is
  generic (W : positive := 8; K : natural := 1);
  port (a : in std_logic_vector(W - 1 downto 0);
        cin : in std_logic := '1';
        y : out std_logic_vector(W - 1 downto 0);
        k_o : out integer range 0 to 15);
end shift_in;

architecture rtl of shift_in is
begin
  y <= a(W - 2 downto 0) & cin;
  k_o <= K;
end rtl;

library ieee;
use ieee.std_logic_1164.all;

entity component_defaults is
  port (a : in std_logic_vector(3 downto 0);
        y1, y2, y3 : out std_logic_vector(3 downto 0);
        k1, k2, k3 : out integer range 0 to 15);
end component_defaults;

architecture rtl of component_defaults is
  component shift_in
    generic (W : positive := 4; K : natural := 9);
    port (a : in std_logic_vector(W - 1 downto 0);
          cin : in std_logic := '0';
          y : out std_logic_vector(W - 1 downto 0);
          k_o : out integer range 0 to 15);
  end component;
begin
  u1 : shift_in port map (a => a, y => y1, k_o => k1);
  u2 : shift_in generic map (K => 5) port map (a => a, cin => open, y => y2, k_o => k2);
  u3 : shift_in generic map (4, 3) port map (a, '1', y3, k3);
end rtl;
