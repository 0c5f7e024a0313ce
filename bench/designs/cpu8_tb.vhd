-- cpu8_tb: a self-checking run of the cpu8 bench core on a short program
-- (multiply, read-modify-write, stack, indirect load, a timer interrupt,
-- a serial byte looped back from the transmitter to the receiver, a call),
-- with a wait state on every fourth bus cycle.  Run by hand:
--   ghdl -a --std=93 cpu8.vhd cpu8_tb.vhd && ghdl -e --std=93 cpu8_tb &&
--   ghdl -r --std=93 cpu8_tb
-- It prints "cpu8_tb: pass" or stops at the first wrong port value.

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity cpu8_tb is
end cpu8_tb;

architecture sim of cpu8_tb is
  signal clk    : std_logic := '0';
  signal rst    : std_logic := '1';
  signal addr   : std_logic_vector(15 downto 0);
  signal din    : std_logic_vector(7 downto 0);
  signal dout   : std_logic_vector(7 downto 0);
  signal rd, wr : std_logic;
  signal ready  : std_logic;
  signal gout   : std_logic_vector(7 downto 0);
  signal txd    : std_logic;
  signal sync   : std_logic;
  signal halted : std_logic;
  signal cycle  : unsigned(1 downto 0) := "00";
  signal done   : boolean := false;

  type mem_t is array (0 to 65535) of std_logic_vector(7 downto 0);
  signal mem : mem_t := (
    16#0200# => x"A0",
    16#0201# => x"03",
    16#0202# => x"80",
    16#0203# => x"07",
    16#0204# => x"F2",
    16#0205# => x"AE",
    16#0206# => x"91",
    16#0207# => x"20",
    16#0208# => x"C5",
    16#0209# => x"20",
    16#020A# => x"81",
    16#020B# => x"20",
    16#020C# => x"20",
    16#020D# => x"06",
    16#020E# => x"E0",
    16#020F# => x"80",
    16#0210# => x"00",
    16#0211# => x"E1",
    16#0212# => x"93",
    16#0213# => x"00",
    16#0214# => x"FF",
    16#0215# => x"A4",
    16#0216# => x"02",
    16#0217# => x"80",
    16#0218# => x"00",
    16#0219# => x"91",
    16#021A# => x"30",
    16#021B# => x"80",
    16#021C# => x"03",
    16#021D# => x"91",
    16#021E# => x"31",
    16#021F# => x"86",
    16#0220# => x"30",
    16#0221# => x"93",
    16#0222# => x"00",
    16#0223# => x"FF",
    16#0224# => x"80",
    16#0225# => x"02",
    16#0226# => x"93",
    16#0227# => x"0C",
    16#0228# => x"FF",
    16#0229# => x"80",
    16#022A# => x"C0",
    16#022B# => x"93",
    16#022C# => x"02",
    16#022D# => x"FF",
    16#022E# => x"80",
    16#022F# => x"07",
    16#0230# => x"93",
    16#0231# => x"04",
    16#0232# => x"FF",
    16#0233# => x"EA",
    16#0234# => x"EF",
    16#0235# => x"81",
    16#0236# => x"40",
    16#0237# => x"93",
    16#0238# => x"00",
    16#0239# => x"FF",
    16#023A# => x"80",
    16#023B# => x"03",
    16#023C# => x"93",
    16#023D# => x"0A",
    16#023E# => x"FF",
    16#023F# => x"80",
    16#0240# => x"A5",
    16#0241# => x"93",
    16#0242# => x"08",
    16#0243# => x"FF",
    16#0244# => x"83",
    16#0245# => x"09",
    16#0246# => x"FF",
    16#0247# => x"40",
    16#0248# => x"02",
    16#0249# => x"D1",
    16#024A# => x"F9",
    16#024B# => x"83",
    16#024C# => x"08",
    16#024D# => x"FF",
    16#024E# => x"93",
    16#024F# => x"00",
    16#0250# => x"FF",
    16#0251# => x"DB",
    16#0252# => x"00",
    16#0253# => x"04",
    16#0254# => x"93",
    16#0255# => x"00",
    16#0256# => x"FF",
    16#0257# => x"F0",
    16#0280# => x"C5",
    16#0281# => x"40",
    16#0282# => x"80",
    16#0283# => x"01",
    16#0284# => x"93",
    16#0285# => x"06",
    16#0286# => x"FF",
    16#0287# => x"DD",
    16#0302# => x"5A",
    16#0400# => x"80",
    16#0401# => x"1E",
    16#0402# => x"B0",
    16#0403# => x"DC",
    16#FFFA# => x"80",
    16#FFFB# => x"02",
    16#FFFC# => x"00",
    16#FFFD# => x"02",

    others => x"00");

  -- the parallel port's values in the order the program writes them
  type bytes_t is array (natural range <>) of std_logic_vector(7 downto 0);
  constant EXPECT : bytes_t := (x"10", x"5A", x"01", x"A5", x"3C");
begin
  clk <= not clk after 5 ns when not done else '0';
  rst <= '0' after 22 ns;

  dut : entity work.cpu8
    port map (clk => clk, rst => rst, mem_addr => addr, mem_din => din,
              mem_dout => dout, mem_rd => rd, mem_wr => wr, mem_ready => ready,
              irq => '0', gpio_in => x"00", gpio_out => gout,
              uart_rxd => txd, uart_txd => txd, sync => sync, halted => halted);

  ready <= '0' when cycle = "11" else '1';
  din <= mem(to_integer(unsigned(addr))) when rd = '1' else x"00";

  memory : process (clk)
  begin
    if rising_edge(clk) then
      cycle <= cycle + 1;
      if wr = '1' and ready = '1' then
        mem(to_integer(unsigned(addr))) <= dout;
      end if;
    end if;
  end process;

  check : process
  begin
    wait until rst = '0';
    for i in EXPECT'range loop
      wait until gout'event or halted = '1' for 200 us;
      assert halted /= '1' and gout = EXPECT(i)
        report "cpu8_tb: port value " & integer'image(i) & " wrong or missing"
        severity failure;
    end loop;
    wait until halted = '1' for 10 us;
    assert halted = '1' report "cpu8_tb: no halt" severity failure;
    report "cpu8_tb: pass";
    done <= true;
    wait;
  end process;
end sim;
