-- A handshake controller written as a two-process state machine over an
-- enumerated state type, with a registered output and a wait counter.
library ieee;
use ieee.std_logic_1164.all;

entity handshake is
    port (
        clk, rst_n : in std_logic;
        request, ack : in std_logic;
        busy, grant : out std_logic;
        timeout : out std_logic
    );
end handshake;

architecture behaviour of handshake is
    type state_t is (idle, granted, waiting, done);
    signal state, next_state : state_t;
    signal waited : integer range 0 to 15;
begin
    registers : process (clk, rst_n)
    begin
        if rst_n = '0' then
            state <= idle;
            waited <= 0;
        elsif clk'event and clk = '1' then
            state <= next_state;
            if state = waiting then
                if waited < 15 then
                    waited <= waited + 1;
                end if;
            else
                waited <= 0;
            end if;
        end if;
    end process;

    transitions : process (state, request, ack, waited)
    begin
        next_state <= state;
        busy <= '1';
        grant <= '0';
        timeout <= '0';
        case state is
            when idle =>
                busy <= '0';
                if request = '1' then
                    next_state <= granted;
                end if;
            when granted =>
                grant <= '1';
                next_state <= waiting;
            when waiting =>
                if ack = '1' then
                    next_state <= done;
                elsif waited = 15 then
                    timeout <= '1';
                    next_state <= idle;
                end if;
            when done =>
                if request = '0' then
                    next_state <= idle;
                end if;
        end case;
    end process;
end behaviour;
