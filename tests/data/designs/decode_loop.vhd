-- A sequencer whose decoder and interrupt gate form a loop through an
-- instance: the decoder picks the next-address source from the
-- instruction, an interrupt overrides the pick, and the interrupt is gated
-- by that same pick (taken only while the sequencer would count on).
-- decode_loop keeps the request as a port; decode_tied ties it to '0',
-- which breaks the loop.
library ieee;
use ieee.std_logic_1164.all;
entity loop_decoder is
  port (op : in std_logic_vector(1 downto 0);
        irq : in std_logic;
        sel : out std_logic_vector(1 downto 0));
end loop_decoder;
architecture a of loop_decoder is
begin
  process (op, irq)
    variable s : std_logic_vector(1 downto 0);
  begin
    s := "00";
    case op is
      when "01" => s := "01";
      when "10" | "11" => s := "10";
      when others => null;
    end case;
    if irq = '1' then
      s := "10";
    end if;
    sel <= s;
  end process;
end a;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity decode_loop is
  port (clk, rst, irq, take : in std_logic;
        op : in std_logic_vector(1 downto 0);
        tgt : in unsigned(3 downto 0);
        sel : out std_logic_vector(1 downto 0);
        pc : out unsigned(3 downto 0));
end decode_loop;
architecture a of decode_loop is
  signal s : std_logic_vector(1 downto 0);
  signal irq_gated : std_logic;
  signal pc_r : unsigned(3 downto 0);
begin
  irq_gated <= irq and not s(0) and not s(1);
  u: entity work.loop_decoder port map (op => op, irq => irq_gated, sel => s);
  process (clk, rst)
  begin
    if rst = '1' then
      pc_r <= (others => '0');
    elsif rising_edge(clk) then
      case s is
        when "00" => pc_r <= pc_r + 1;
        when "01" => pc_r <= tgt;
        when others =>
          if take = '1' then
            pc_r <= tgt;
          else
            pc_r <= pc_r + 1;
          end if;
      end case;
    end if;
  end process;
  sel <= s;
  pc <= pc_r;
end a;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
entity decode_tied is
  port (clk, rst, take : in std_logic;
        op : in std_logic_vector(1 downto 0);
        tgt : in unsigned(3 downto 0);
        sel : out std_logic_vector(1 downto 0);
        pc : out unsigned(3 downto 0));
end decode_tied;
architecture a of decode_tied is
begin
  u: entity work.decode_loop
    port map (clk => clk, rst => rst, irq => '0', take => take, op => op, tgt => tgt, sel => sel, pc => pc);
end a;
