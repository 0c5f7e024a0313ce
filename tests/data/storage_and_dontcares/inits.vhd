-- Objects that nothing assigns read their initial values: one net each,
-- constant, whatever the type's encoding.
library ieee;
use ieee.std_logic_1164.all;

entity inits is
    port (a : in std_logic;
          q_sl, q_sul, q_var, q_zero, q_vec, q_bit : out std_logic);
end inits;

architecture rtl of inits is
    signal s_one : std_logic := '1';
    signal u_one : std_ulogic := '1';
    signal s_zero : std_logic := '0';
    signal v_one : std_logic_vector(1 downto 0) := "10";
    signal b_one : bit := '1';
begin
    q_sl <= s_one and a;
    q_sul <= u_one and a;
    q_zero <= s_zero xor a;
    q_vec <= v_one(1) and not v_one(0) and a;
    q_bit <= a when b_one = '1' else '0';

    p_var : process (a)
        variable v : std_logic := '1';
    begin
        q_var <= v and a;
    end process;
end rtl;
