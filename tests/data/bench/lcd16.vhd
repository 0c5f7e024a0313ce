-- Character LCD controller (HD44780-style, 8-bit bus): waits for the
-- display to power up, sends the init commands, then writes one line of
-- text from a constant table and idles.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity lcd16 is
  generic (CLK_HZ : integer := 50_000_000);
  port (clk, rst : in  std_logic;
        lcd_e    : out std_logic;
        lcd_rs   : out std_logic;
        lcd_rw   : out std_logic;
        lcd_db   : out std_logic_vector(7 downto 0);
        busy     : out std_logic);
end lcd16;

architecture rtl of lcd16 is
  constant T_POWER : integer := CLK_HZ / 1000 * 20;   -- 20 ms
  constant T_CMD   : integer := CLK_HZ / 1000000 * 50; -- 50 us
  constant T_CLEAR : integer := CLK_HZ / 1000 * 2;    -- 2 ms
  constant T_PULSE : integer := CLK_HZ / 1000000;     -- 1 us

  type state_t is (st_power, st_init, st_init_wait, st_addr, st_addr_wait,
                   st_char, st_char_wait, st_pulse_hi, st_pulse_lo, st_done);
  signal state, ret : state_t;

  type cmd_array is array (0 to 5) of std_logic_vector(7 downto 0);
  constant INIT_CMDS : cmd_array := (x"38", x"38", x"38", x"0C", x"01", x"06");

  type text_array is array (0 to 15) of character;
  constant MESSAGE : text_array := ('T', 'a', 'r', 'n', 'v', 'e', 'l', ' ',
                                    'L', 'C', 'D', ' ', 't', 'e', 's', 't');

  signal timer   : integer range 0 to T_POWER;
  signal wait_t  : integer range 0 to T_POWER;
  signal cmd_idx : integer range 0 to 5;
  signal chr_idx : integer range 0 to 15;
  signal db      : std_logic_vector(7 downto 0);
  signal rs, e   : std_logic;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      state   <= st_power;
      ret     <= st_power;
      timer   <= 0;
      wait_t  <= 0;
      cmd_idx <= 0;
      chr_idx <= 0;
      db      <= (others => '0');
      rs      <= '0';
      e       <= '0';
    elsif rising_edge(clk) then
      case state is
        when st_power =>
          if timer = T_POWER then
            timer <= 0;
            state <= st_init;
          else
            timer <= timer + 1;
          end if;

        when st_init =>
          rs <= '0';
          db <= INIT_CMDS(cmd_idx);
          if INIT_CMDS(cmd_idx) = x"01" then
            wait_t <= T_CLEAR;
          else
            wait_t <= T_CMD;
          end if;
          ret   <= st_init_wait;
          state <= st_pulse_hi;

        when st_init_wait =>
          if cmd_idx = 5 then
            cmd_idx <= 0;
            state   <= st_addr;
          else
            cmd_idx <= cmd_idx + 1;
            state   <= st_init;
          end if;

        when st_addr =>
          rs     <= '0';
          db     <= x"80";          -- first line, column 0
          wait_t <= T_CMD;
          ret    <= st_addr_wait;
          state  <= st_pulse_hi;

        when st_addr_wait =>
          state <= st_char;

        when st_char =>
          rs     <= '1';
          db     <= std_logic_vector(to_unsigned(character'pos(MESSAGE(chr_idx)), 8));
          wait_t <= T_CMD;
          ret    <= st_char_wait;
          state  <= st_pulse_hi;

        when st_char_wait =>
          if chr_idx = 15 then
            state <= st_done;
          else
            chr_idx <= chr_idx + 1;
            state   <= st_char;
          end if;

        when st_pulse_hi =>
          e <= '1';
          if timer = T_PULSE then
            timer <= 0;
            state <= st_pulse_lo;
          else
            timer <= timer + 1;
          end if;

        when st_pulse_lo =>
          e <= '0';
          if timer = wait_t then
            timer <= 0;
            state <= ret;
          else
            timer <= timer + 1;
          end if;

        when st_done =>
          null;
      end case;
    end if;
  end process;

  lcd_e  <= e;
  lcd_rs <= rs;
  lcd_rw <= '0';
  lcd_db <= db;
  busy   <= '0' when state = st_done else '1';
end rtl;
