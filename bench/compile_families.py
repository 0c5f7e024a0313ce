#!/usr/bin/env python3
"""Whole-compile cost by design family and size, run by hand (not in CI).

Generates families of designs at growing sizes (adder + comparator, array
multiplier, case state machine, case ROM, a wide multiplexer, an equality in
a process, IF and CASE statements nested deep, a long positional aggregate, character LCD controllers, and a hand-written
8-bit processor core read from bench/designs/cpu8.vhd, processor units of
width n and n such units side by side, n integer-style processor units side
by side, and shapes that grow wide: a register file and RAMs of flip-flops,
a CASE of many integer choices, many one-line clocked processes, many
instances of one entity, a wide adder, a wide NOT, a long FOR loop and a ROM
held in a signal with an initial value),
adds the designs of a corpus MANIFEST when one is named, compiles each with
tvvhdl in a child process and prints one line per design: user and wall seconds, peak
resident memory of the child, the LUT estimate and the flip-flop count from
the transcript. With --peers the same design is also synthesised by GHDL
(--synth; its Verilog repaired by --ghdlfix) and Yosys (synth -flatten -lut 4):
their user seconds, Yosys's count of $lut cells and our LUTs over theirs are
printed beside, and the geometric mean of those ratios at the end.

    bench/compile_families.py [--tv build/tvvhdl] [--only fsm,rom] [--sizes 64,fsm:128]
                              [--corpus DIR/MANIFEST] [--timeout 600] [--peers] [--ghdlfix PY]
                              [--keep DIR] [-- extra tvvhdl options]

The exponent column ("x prev") is the ratio of a family member's user time
to the one before it: doubling N should cost at most three times as much.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# ---------------------------------------------------------------- generators


class Lcg:
    """A small fixed generator, so that every run builds the same designs."""

    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFF

    def next(self, n):
        self.x = (self.x * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.x >> 8) % n


HEAD = "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n\n"


def bits(value, width):
    return '"' + format(value, "0%db" % width) + '"'


def gen_addcmp(n):
    top = "addcmp%d" % n
    return top, HEAD + f"""entity {top} is
  port (a, b : in unsigned({n - 1} downto 0);
        s    : out unsigned({n} downto 0);
        lt   : out std_logic;
        eq   : out std_logic);
end {top};

architecture rtl of {top} is
begin
  s  <= ('0' & a) + ('0' & b);
  lt <= '1' when a < b else '0';
  eq <= '1' when a = b else '0';
end rtl;
"""


def gen_mult(n):
    top = "mult%d" % n
    return top, HEAD + f"""entity {top} is
  port (a, b : in unsigned({n - 1} downto 0);
        p    : out unsigned({2 * n - 1} downto 0));
end {top};

architecture rtl of {top} is
begin
  p <= a * b;
end rtl;
"""


def gen_fsm(n):
    """A Mealy machine of n enumerated states: two inputs choose among a
    fixed pseudo-random successor and the next state in sequence; four
    outputs are a fixed function of the state."""
    top = "fsm%d" % n
    r = Lcg(n * 7919 + 1)
    states = ", ".join("s%d" % i for i in range(n))
    arms = []
    for i in range(n):
        j = r.next(n)
        k = r.next(n)
        y = r.next(16)
        arms.append(
            f"      when s{i} =>\n"
            f"        y <= {bits(y, 4)};\n"
            f"        if x(0) = '1' then nxt <= s{j};\n"
            f"        elsif x(1) = '1' then nxt <= s{k};\n"
            f"        else nxt <= s{(i + 1) % n}; end if;\n")
    return top, HEAD + f"""entity {top} is
  port (clk, reset : in std_logic;
        x          : in std_logic_vector(1 downto 0);
        y          : out std_logic_vector(3 downto 0));
end {top};

architecture rtl of {top} is
  type state_t is ({states});
  signal state, nxt : state_t;
begin
  reg : process (clk, reset)
  begin
    if reset = '1' then
      state <= s0;
    elsif clk'event and clk = '1' then
      state <= nxt;
    end if;
  end process;

  comb : process (state, x)
  begin
    case state is
{"".join(arms)}    end case;
  end process;
end rtl;
"""


def gen_rom(n, width=8):
    """A case ROM of n words of pseudo-random contents."""
    top = "rom%d" % n
    a = max(1, (n - 1).bit_length())
    r = Lcg(n * 104729 + 3)
    arms = "".join(f"      when {bits(i, a)} => d <= {bits(r.next(1 << width), width)};\n"
                   for i in range(n))
    # std_logic selectors have metavalues: others is needed even when the
    # words fill the address space.
    others = f"      when others => d <= {bits(0, width)};\n"
    return top, HEAD + f"""entity {top} is
  port (addr : in std_logic_vector({a - 1} downto 0);
        d    : out std_logic_vector({width - 1} downto 0));
end {top};

architecture rtl of {top} is
begin
  process (addr)
  begin
    case addr is
{arms}{others}    end case;
  end process;
end rtl;
"""


def gen_mux(n):
    top = "mux%d" % n
    a = max(1, (n - 1).bit_length())
    return top, HEAD + f"""entity {top} is
  port (d   : in std_logic_vector({n - 1} downto 0);
        sel : in std_logic_vector({a - 1} downto 0);
        y   : out std_logic);
end {top};

architecture rtl of {top} is
begin
  y <= d(to_integer(unsigned(sel)));
end rtl;
"""


def gen_eq(n):
    """An N-bit numeric_std equality tested in a process."""
    top = "eq%d" % n
    return top, HEAD + f"""entity {top} is
  port (a, b : in unsigned({n - 1} downto 0);
        eq   : out std_logic);
end {top};

architecture rtl of {top} is
begin
  process (a, b)
  begin
    if a = b then eq <= '1'; else eq <= '0'; end if;
  end process;
end rtl;
"""


def gen_nestif(n):
    """IF statements nested n deep, each level assigning the output."""
    top = "nestif%d" % n
    body = "    y <= '0';\n"
    for i in range(n):
        ind = "  " * (i + 2)
        body += f"{ind}if c({i % 16}) = '{i // 16 % 2}' then\n{ind}  y <= d({(i * 7) % 16});\n"
    for i in reversed(range(n)):
        body += "  " * (i + 2) + "end if;\n"
    return top, HEAD + f"""entity {top} is
  port (c, d : in std_logic_vector(15 downto 0);
        y    : out std_logic);
end {top};

architecture rtl of {top} is
begin
  process (c, d)
  begin
{body}  end process;
end rtl;
"""


def gen_nestcase(n):
    """CASE statements nested n deep on two-bit selectors, each level
    assigning the output in every alternative."""
    top = "nestcase%d" % n
    body = ""
    for i in range(n):
        ind = "  " * (2 * i + 2)
        k = 2 * (i % 8)
        body += (f"{ind}case s({k + 1} downto {k}) is\n"
                 f"{ind}  when \"00\" => y <= d({i % 16});\n"
                 f"{ind}  when \"01\" => y <= d({(i + 5) % 16});\n"
                 f"{ind}  when \"10\" => y <= not d({(i + 3) % 16});\n"
                 f"{ind}  when others =>\n")
    body += "  " * (2 * n + 2) + "y <= '1';\n"
    for i in reversed(range(n)):
        body += "  " * (2 * i + 2) + "end case;\n"
    return top, HEAD + f"""entity {top} is
  port (s, d : in std_logic_vector(15 downto 0);
        y    : out std_logic);
end {top};

architecture rtl of {top} is
begin
  process (s, d)
  begin
{body}  end process;
end rtl;
"""


def gen_aggr(n):
    """A constant of n elements written as one positional aggregate, read by
    an index."""
    top = "aggr%d" % n
    r = Lcg(n * 31 + 7)
    a = max(1, (n - 1).bit_length())
    elems = ", ".join("'1'" if r.next(2) else "'0'" for _ in range(n))
    return top, HEAD + f"""entity {top} is
  port (i : in unsigned({a - 1} downto 0);
        y : out std_logic);
end {top};

architecture rtl of {top} is
  constant t : std_logic_vector(0 to {n - 1}) := ({elems});
begin
  y <= t(to_integer(i)) when to_integer(i) < {n} else '0';
end rtl;
"""


def gen_lcd(n):
    """A character LCD controller (HD44780 style, 8-bit bus): a power-up
    wait, six init commands, then n characters of a constant table, each
    write timed by one counter: an enable pulse and a wait."""
    top = "lcd%d" % n
    r = Lcg(n * 131 + 3)
    chars = ", ".join("'%s'" % chr(ord("A") + r.next(26)) for _ in range(n))
    return top, HEAD + f"""entity {top} is
  port (clk, rst : in std_logic;
        lcd_e, lcd_rs, lcd_rw : out std_logic;
        lcd_db : out std_logic_vector(7 downto 0);
        busy   : out std_logic);
end {top};

architecture rtl of {top} is
  type state_t is (st_power, st_init, st_init_wait, st_char, st_char_wait,
                   st_pulse_hi, st_pulse_lo, st_done);
  signal state, ret : state_t;
  type cmd_array is array (0 to 5) of std_logic_vector(7 downto 0);
  constant INIT_CMDS : cmd_array := (x"38", x"38", x"38", x"0C", x"01", x"06");
  type text_array is array (0 to {n - 1}) of character;
  constant MESSAGE : text_array := ({chars});
  signal timer, wait_t : integer range 0 to 1_000_000;
  signal cmd_idx : integer range 0 to 5;
  signal chr_idx : integer range 0 to {n - 1};
  signal db : std_logic_vector(7 downto 0);
  signal rs, e : std_logic;
begin
  process (clk, rst)
  begin
    if rst = '1' then
      state <= st_power; ret <= st_power; timer <= 0; wait_t <= 0;
      cmd_idx <= 0; chr_idx <= 0; db <= (others => '0'); rs <= '0'; e <= '0';
    elsif rising_edge(clk) then
      case state is
        when st_power =>
          if timer = 1_000_000 then timer <= 0; state <= st_init;
          else timer <= timer + 1; end if;
        when st_init =>
          rs <= '0';
          db <= INIT_CMDS(cmd_idx);
          if INIT_CMDS(cmd_idx) = x"01" then wait_t <= 100_000; else wait_t <= 2_500; end if;
          ret <= st_init_wait;
          state <= st_pulse_hi;
        when st_init_wait =>
          if cmd_idx = 5 then state <= st_char;
          else cmd_idx <= cmd_idx + 1; state <= st_init; end if;
        when st_char =>
          rs <= '1';
          db <= std_logic_vector(to_unsigned(character'pos(MESSAGE(chr_idx)), 8));
          wait_t <= 2_500;
          ret <= st_char_wait;
          state <= st_pulse_hi;
        when st_char_wait =>
          if chr_idx = {n - 1} then state <= st_done;
          else chr_idx <= chr_idx + 1; state <= st_char; end if;
        when st_pulse_hi =>
          e <= '1';
          if timer = 50 then timer <= 0; state <= st_pulse_lo;
          else timer <= timer + 1; end if;
        when st_pulse_lo =>
          e <= '0';
          if timer = wait_t then timer <= 0; state <= ret;
          else timer <= timer + 1; end if;
        when st_done =>
          null;
      end case;
    end if;
  end process;
  lcd_e <= e;
  lcd_rs <= rs;
  lcd_rw <= '0';
  lcd_db <= db;
  busy <= '0' when state = st_done else '1';
end rtl;
"""


def gen_lcdbuf(n):
    """An LCD controller that refreshes the display from a line buffer of
    n characters held in a process variable (a host may overwrite any of
    them), after the power-up wait and the init commands: the buffer read
    by the character index is a wide multiplexer."""
    top = "lcdbuf%d" % n
    a = max(1, (n - 1).bit_length())
    return top, HEAD + f"""entity {top} is
  port (clk, rst : in std_logic;
        wr       : in std_logic;
        wr_addr  : in unsigned({a - 1} downto 0);
        wr_char  : in std_logic_vector(7 downto 0);
        lcd_e, lcd_rs, lcd_rw : out std_logic;
        lcd_db   : out std_logic_vector(7 downto 0));
end {top};

architecture rtl of {top} is
  type state_t is (st_power, st_init, st_send, st_pulse, st_wait, st_next);
  signal state : state_t;
  type bytes_t is array (natural range <>) of std_logic_vector(7 downto 0);
  constant INIT_CMDS : bytes_t(0 to 5) := (x"38", x"38", x"38", x"0C", x"01", x"06");
  signal timer : integer range 0 to 1_000_000;
  signal cmd_idx : integer range 0 to 5;
  signal pos : integer range 0 to {n};
  signal in_init, rs, e : std_logic;
  signal db : std_logic_vector(7 downto 0);
begin
  process (clk, rst)
    -- entry 0 is the set-address command, the rest the characters
    variable line : bytes_t(0 to {n});
  begin
    if rst = '1' then
      state <= st_power; timer <= 0; cmd_idx <= 0; pos <= 0; in_init <= '1';
      db <= (others => '0'); rs <= '0'; e <= '0';
      line := (0 => x"80", others => x"20");
    elsif rising_edge(clk) then
      if wr = '1' and to_integer(wr_addr) < {n} then
        line(to_integer(wr_addr) + 1) := wr_char;
      end if;
      case state is
        when st_power =>
          if timer = 1_000_000 then timer <= 0; state <= st_init;
          else timer <= timer + 1; end if;
        when st_init =>
          db <= INIT_CMDS(cmd_idx); rs <= '0'; state <= st_pulse;
        when st_send =>
          db <= line(pos);
          if pos = 0 then rs <= '0'; else rs <= '1'; end if;
          state <= st_pulse;
        when st_pulse =>
          e <= '1';
          if timer = 50 then timer <= 0; e <= '0'; state <= st_wait;
          else timer <= timer + 1; end if;
        when st_wait =>
          if (db = x"01" and rs = '0' and timer = 100_000) or timer = 2_500 then
            timer <= 0; state <= st_next;
          else timer <= timer + 1; end if;
        when st_next =>
          if in_init = '1' then
            if cmd_idx = 5 then in_init <= '0'; state <= st_send;
            else cmd_idx <= cmd_idx + 1; state <= st_init; end if;
          elsif pos = {n} then pos <= 0; state <= st_send;
          else pos <= pos + 1; state <= st_send; end if;
      end case;
    end if;
  end process;
  lcd_e <= e;
  lcd_rs <= rs;
  lcd_rw <= '0';
  lcd_db <= db;
end rtl;
"""


def gen_cpu8(n):
    """The 8-bit processor core of bench/designs/cpu8.vhd (one size: 8)."""
    if n != 8:
        sys.exit("cpu8 comes in one size: 8")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "designs", "cpu8.vhd")
    with open(path) as f:
        return "cpu8", f.read()


def cpu_unit(name, w, k):
    """One processor unit of w-bit words for gen_cpus: four registers and an
    accumulator, a five-state sequencer (fetch, decode, execute, memory,
    write back), an ALU of sixteen operations with carry, zero and sign
    flags, conditional branches and a memory bus. Unit k decodes its
    operation field through k (op xor k) and shifts by 1 + k mod 3, so that
    units of one design are distinct logic of the same size."""
    a = max(4, w - 8)  # address width
    sh = 1 + k % 3
    return f"""entity {name} is
  port (clk, rst : in std_logic;
        din      : in unsigned({w - 1} downto 0);
        dout     : out unsigned({w - 1} downto 0);
        addr     : out unsigned({a - 1} downto 0);
        rd, wr   : out std_logic);
end {name};

architecture rtl of {name} is
  type state_t is (s_fetch, s_decode, s_exec, s_mem, s_wb);
  signal st : state_t;
  signal pc, mar : unsigned({a - 1} downto 0);
  signal ir, acc, r0, r1, r2, r3, mbr : unsigned({w - 1} downto 0);
  signal zf, cf, nf, ld : std_logic;
  signal dst : unsigned(1 downto 0);
begin
  addr <= mar;
  dout <= mbr;
  process (clk, rst)
    variable op : unsigned(3 downto 0);
    variable rs : unsigned(1 downto 0);
    variable x, y, res, imm : unsigned({w - 1} downto 0);
    variable sum : unsigned({w} downto 0);
    variable wb : std_logic;
  begin
    if rst = '1' then
      st <= s_fetch; pc <= (others => '0'); mar <= (others => '0');
      ir <= (others => '0'); acc <= (others => '0'); mbr <= (others => '0');
      r0 <= (others => '0'); r1 <= (others => '0'); r2 <= (others => '0'); r3 <= (others => '0');
      zf <= '0'; cf <= '0'; nf <= '0'; ld <= '0'; dst <= "00"; rd <= '0'; wr <= '0';
    elsif clk'event and clk = '1' then
      case st is
        when s_fetch =>
          mar <= pc; rd <= '1'; wr <= '0'; st <= s_decode;
        when s_decode =>
          ir <= din; pc <= pc + 1; rd <= '0'; st <= s_exec;
        when s_exec =>
          op := ir({w - 1} downto {w - 4}) xor to_unsigned({k % 16}, 4);
          rs := ir({w - 5} downto {w - 6});
          dst <= ir({w - 7} downto {w - 8});
          imm := resize(ir({w // 2 - 1} downto 0), {w});
          case rs is
            when "00" => x := r0;
            when "01" => x := r1;
            when "10" => x := r2;
            when others => x := r3;
          end case;
          y := acc;
          res := x;
          wb := '1';
          st <= s_wb;
          case op is
            when "0000" =>
              sum := ('0' & x) + ('0' & y); res := sum({w - 1} downto 0); cf <= sum({w});
            when "0001" =>
              sum := ('0' & x) - ('0' & y); res := sum({w - 1} downto 0); cf <= sum({w});
            when "0010" => res := x and y;
            when "0011" => res := x or y;
            when "0100" => res := x xor y;
            when "0101" => res := shift_left(x, {sh});
            when "0110" => res := shift_right(x, {sh});
            when "0111" => res := imm;
            when "1000" =>
              mar <= x({a - 1} downto 0); rd <= '1'; ld <= '1'; wb := '0'; st <= s_mem;
            when "1001" =>
              mar <= x({a - 1} downto 0); mbr <= y; wr <= '1'; ld <= '0'; wb := '0'; st <= s_mem;
            when "1010" =>
              if zf = '1' then pc <= imm({a - 1} downto 0); end if; wb := '0'; st <= s_fetch;
            when "1011" =>
              if cf = '1' then pc <= imm({a - 1} downto 0); end if; wb := '0'; st <= s_fetch;
            when "1100" =>
              if nf = '1' then pc <= x({a - 1} downto 0); end if; wb := '0'; st <= s_fetch;
            when "1101" =>
              sum := ('0' & x) - ('0' & imm); cf <= sum({w});
              if sum({w - 1} downto 0) = 0 then zf <= '1'; else zf <= '0'; end if;
              nf <= sum({w - 1}); wb := '0'; st <= s_fetch;
            when "1110" =>
              sum := ('0' & x) + ('0' & imm); res := sum({w - 1} downto 0); cf <= sum({w});
            when others =>
              res := not x;
          end case;
          if wb = '1' then
            acc <= res;
            if res = 0 then zf <= '1'; else zf <= '0'; end if;
            nf <= res({w - 1});
          end if;
        when s_mem =>
          rd <= '0'; wr <= '0';
          if ld = '1' then acc <= din; end if;
          st <= s_wb;
        when s_wb =>
          case dst is
            when "00" => r0 <= acc;
            when "01" => r1 <= acc;
            when "10" => r2 <= acc;
            when others => r3 <= acc;
          end case;
          st <= s_fetch;
      end case;
    end if;
  end process;
end rtl;
"""


def gen_cpus(n, w=32):
    """n processor units (cpu_unit) side by side as distinct design units,
    sharing the clock, reset and data input, each with its own bus: the
    shape of a design made of several copies of one core."""
    top = "cpus%d" % n
    a = max(4, w - 8)
    units = "".join(HEAD + cpu_unit("cpu_u%d" % k, w, k) + "\n" for k in range(n))
    ports = "".join(f"        dout{k} : out unsigned({w - 1} downto 0);\n"
                    f"        addr{k} : out unsigned({a - 1} downto 0);\n"
                    f"        rd{k}, wr{k} : out std_logic;\n" for k in range(n))
    insts = "".join(f"  u{k} : entity work.cpu_u{k} port map (clk, rst, din, dout{k}, addr{k}, rd{k}, wr{k});\n"
                    for k in range(n))
    return top, units + HEAD + f"""entity {top} is
  port (clk, rst : in std_logic;
        din      : in unsigned({w - 1} downto 0);
{ports.rstrip().rstrip(";")});
end {top};

architecture rtl of {top} is
begin
{insts}end rtl;
"""


def gen_cpuw(n):
    """One processor unit (cpu_unit) of n-bit words."""
    top = "cpuw%d" % n
    return top, HEAD + cpu_unit(top, n, 0)


def icpu_unit(name, k):
    """One processor unit of integer style for gen_icpus: 32-bit integer
    registers, a two-phase sequencer, an instruction word taken apart by
    division, its magnitude first; an operand fetched in one of four modes
    (literal, memory at the literal, at the literal plus a register) with a
    copy of that selection in every arm that needs it; sixteen comparisons
    that set or accumulate a flag, and sixteen register operations with
    wrapping sums. Unit k adds k to the function field and steps its
    program register by 4 (k + 1), so that units of one design are
    distinct logic of the same size."""
    return f"""entity {name} is
  port (clock, reset : in bit;
        addr  : out integer range 2**20 - 1 downto 0;
        datai : in integer;
        datao : out integer;
        rd, wr : out bit);
end {name};

architecture rtl of {name} is
begin
  process (clock, reset)
    variable a0, a1, a2, a3, ins, src, opnd, res : integer;
    variable lit : integer range 2**20 - 1 downto 0;
    variable md, sel, dreg : integer range 3 downto 0;
    variable fn : integer range 15 downto 0;
    variable kind, ph : integer range 1 downto 0;
    variable flag : bit;
    procedure operand is
    begin
      case md is
        when 0 => opnd := lit;
        when 1 => opnd := datai; addr <= lit; rd <= '1';
        when 2 => addr <= (lit + a1) mod 2**20; rd <= '1'; opnd := datai;
        when 3 => addr <= (lit + a2) mod 2**20; rd <= '1'; opnd := datai;
      end case;
    end operand;
    procedure put is
    begin
      case dreg is
        when 0 => a0 := res;
        when 1 => a1 := res;
        when 2 => a2 := res;
        when 3 => a3 := res;
      end case;
    end put;
  begin
    if reset = '1' then
      a0 := 0; a1 := 0; a2 := 0; a3 := 0; ins := 0; src := 0; opnd := 0; res := 0;
      lit := 0; md := 0; sel := 0; dreg := 0; fn := 0; kind := 0; ph := 0; flag := '0';
      addr <= 0; datao <= 0; rd <= '0'; wr <= '0';
    elsif clock'event and clock = '1' then
      rd <= '0';
      wr <= '0';
      case ph is
        when 0 =>
          addr <= a3 mod 2**20;
          rd <= '1';
          ins := datai;
          ph := 1;
        when 1 =>
          if ins < 0 then
            ins := -ins;
          end if;
          md := (ins / 2**27) mod 4;
          dreg := (ins / 2**24) mod 4;
          kind := (ins / 2**23) mod 2;
          fn := ((ins / 2**19) + {k}) mod 16;
          sel := (ins / 2**29) mod 4;
          lit := ins mod 2**20;
          a3 := (a3 mod 2**29) + {4 * (k + 1)};
          case sel is
            when 0 => src := a0;
            when 1 => src := a1;
            when 2 => src := a2;
            when 3 => src := a3;
          end case;
          if kind = 1 then
            operand;
            case fn is
              when 0 => if src < opnd then flag := '1'; else flag := '0'; end if;
              when 1 => if src >= opnd then flag := '1'; else flag := '0'; end if;
              when 2 => if src = opnd then flag := '1'; else flag := '0'; end if;
              when 3 => if src /= opnd then flag := '1'; else flag := '0'; end if;
              when 4 => if src <= opnd then flag := '1'; else flag := '0'; end if;
              when 5 => if src > opnd then flag := '1'; else flag := '0'; end if;
              when 6 =>
                if src > 2**30 - 1 then src := src - 2**30; end if;
                if src < opnd then flag := '1'; else flag := '0'; end if;
              when 7 =>
                if src > 2**30 - 1 then src := src - 2**30; end if;
                if src >= opnd then flag := '1'; else flag := '0'; end if;
              when 8 => if src < opnd or flag = '1' then flag := '1'; else flag := '0'; end if;
              when 9 => if src >= opnd or flag = '1' then flag := '1'; else flag := '0'; end if;
              when 10 => if src = opnd or flag = '1' then flag := '1'; else flag := '0'; end if;
              when 11 => if src /= opnd or flag = '1' then flag := '1'; else flag := '0'; end if;
              when 12 => if src <= opnd and flag = '1' then flag := '1'; else flag := '0'; end if;
              when 13 => if src > opnd and flag = '1' then flag := '1'; else flag := '0'; end if;
              when 14 =>
                if src > 2**30 - 1 then src := src - 2**30; end if;
                if src < opnd and flag = '1' then flag := '1'; else flag := '0'; end if;
              when 15 =>
                if src > 2**30 - 1 then src := src - 2**30; end if;
                if src >= opnd xor flag = '1' then flag := '1'; else flag := '0'; end if;
            end case;
          else
            case fn is
              when 0 => operand; res := 0 - opnd; put;
              when 1 => operand; a2 := a3; a3 := opnd;
              when 2 => operand; res := opnd; put;
              when 3 => operand; res := (src + opnd) mod 2**30; put;
              when 4 => operand; res := (src - opnd) mod 2**30; put;
              when 5 => operand; res := (src + opnd + 1) mod 2**30; put;
              when 6 => operand; res := (src - opnd - 1) mod 2**30; put;
              when 7 => if flag = '1' then operand; a3 := opnd; end if;
              when 8 => if flag = '0' then operand; a3 := opnd; end if;
              when 9 => operand; res := (src * 2) mod 2**30; put;
              when 10 => operand; res := src / 2; put;
              when 11 => operand; datao <= src; wr <= '1';
              when 12 => operand; res := (opnd * 2 + src) mod 2**30; put;
              when 13 => operand; res := (opnd / 16) + src mod 2**20; put;
              when 14 => datao <= src; addr <= lit; wr <= '1';
              when 15 => null;
            end case;
          end if;
          ph := 0;
      end case;
    end if;
  end process;
end rtl;
"""


def gen_icpus(n):
    """n integer-style processor units (icpu_unit) side by side as distinct
    design units sharing the clock, reset and data input, each with its
    own bus."""
    top = "icpus%d" % n
    units = "".join(icpu_unit("icpu_u%d" % k, k) + "\n" for k in range(n))
    ports = "".join(f"        addr{k} : out integer range 2**20 - 1 downto 0;\n"
                    f"        datao{k} : out integer;\n"
                    f"        rd{k}, wr{k} : out bit;\n" for k in range(n))
    insts = "".join(f"  u{k} : entity work.icpu_u{k} port map (clock, reset, addr{k}, datai, datao{k}, rd{k}, wr{k});\n"
                    for k in range(n))
    return top, units + f"""entity {top} is
  port (clock, reset : in bit;
        datai : in integer;
{ports.rstrip().rstrip(";")});
end {top};

architecture rtl of {top} is
begin
{insts}end rtl;
"""


def gen_regfile(n, width=8):
    """A register file of n words held in a signal array, written and read
    by a registered port each."""
    top = "regfile%d" % n
    a = max(1, (n - 1).bit_length())
    return top, HEAD + f"""entity {top} is
  port (clk, we : in std_logic;
        wa, ra  : in unsigned({a - 1} downto 0);
        d       : in std_logic_vector({width - 1} downto 0);
        q       : out std_logic_vector({width - 1} downto 0));
end {top};

architecture rtl of {top} is
  type mem_t is array (0 to {n - 1}) of std_logic_vector({width - 1} downto 0);
  signal mem : mem_t;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      q <= mem(to_integer(ra));
      if we = '1' then
        mem(to_integer(wa)) <= d;
      end if;
    end if;
  end process;
end rtl;
"""


def gen_ram(n, width=8):
    """A RAM of flip-flops: n words written by a clocked port, read
    asynchronously."""
    words = n
    top = "ram%dx%d" % (words, width)
    a = max(1, (words - 1).bit_length())
    return top, HEAD + f"""entity {top} is
  port (clk, we : in std_logic;
        wa, ra  : in unsigned({a - 1} downto 0);
        d       : in std_logic_vector({width - 1} downto 0);
        q       : out std_logic_vector({width - 1} downto 0));
end {top};

architecture rtl of {top} is
  type mem_t is array (0 to {words - 1}) of std_logic_vector({width - 1} downto 0);
  signal mem : mem_t;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if we = '1' then
        mem(to_integer(wa)) <= d;
      end if;
    end if;
  end process;
  q <= mem(to_integer(ra));
end rtl;
"""


def gen_bigcase(n):
    """A CASE of n integer choices, each arm a different function of two
    input words."""
    top = "bigcase%d" % n
    r = Lcg(n * 613 + 5)
    ops = ["a and b", "a or b", "a xor b", "not a", "a", "b", "not (a and b)", "a xor not b"]
    arms = "".join(f"      when {i} => y <= {ops[r.next(len(ops))]};\n" for i in range(n))
    return top, HEAD + f"""entity {top} is
  port (sel  : in integer range 0 to {n - 1};
        a, b : in std_logic_vector(7 downto 0);
        y    : out std_logic_vector(7 downto 0));
end {top};

architecture rtl of {top} is
begin
  process (sel, a, b)
  begin
    case sel is
{arms}    end case;
  end process;
end rtl;
"""


def gen_procs(n):
    """n one-line clocked processes, each a flip-flop of the exclusive or of
    two neighbouring input bits."""
    top = "procs%d" % n
    body = "".join(f"  p{i} : process (clk) begin if rising_edge(clk) then "
                   f"q({i}) <= d({i}) xor d({(i + 1) % n}); end if; end process;\n" for i in range(n))
    return top, HEAD + f"""entity {top} is
  port (clk : in std_logic;
        d   : in std_logic_vector({n - 1} downto 0);
        q   : out std_logic_vector({n - 1} downto 0));
end {top};

architecture rtl of {top} is
begin
{body}end rtl;
"""


def gen_insts(n):
    """n instances of a small entity (a registered full adder cell), chained
    by their carries."""
    top = "insts%d" % n
    return top, HEAD + f"""entity cell is
  port (clk, a, b, ci : in std_logic;
        s, co         : out std_logic);
end cell;

architecture rtl of cell is
begin
  process (clk)
  begin
    if rising_edge(clk) then
      s <= a xor b xor ci;
    end if;
  end process;
  co <= (a and b) or (ci and (a or b));
end rtl;

library ieee;
use ieee.std_logic_1164.all;

entity {top} is
  port (clk  : in std_logic;
        a, b : in std_logic_vector({n - 1} downto 0);
        s    : out std_logic_vector({n - 1} downto 0);
        co   : out std_logic);
end {top};

architecture rtl of {top} is
  signal c : std_logic_vector({n} downto 0);
begin
  c(0) <= '0';
  g : for i in 0 to {n - 1} generate
    u : entity work.cell port map (clk, a(i), b(i), c(i), s(i), c(i + 1));
  end generate;
  co <= c({n});
end rtl;
"""


def gen_adder(n):
    top = "adder%d" % n
    return top, HEAD + f"""entity {top} is
  port (a, b : in unsigned({n - 1} downto 0);
        s    : out unsigned({n - 1} downto 0));
end {top};

architecture rtl of {top} is
begin
  s <= a + b;
end rtl;
"""


def gen_wnot(n):
    top = "wnot%d" % n
    return top, HEAD + f"""entity {top} is
  port (a : in std_logic_vector({n - 1} downto 0);
        y : out std_logic_vector({n - 1} downto 0));
end {top};

architecture rtl of {top} is
begin
  y <= not a;
end rtl;
"""


def gen_loop(n):
    """A FOR loop of n iterations folding an input into a variable."""
    top = "loop%d" % n
    return top, HEAD + f"""entity {top} is
  port (a : in std_logic_vector(7 downto 0);
        y : out std_logic_vector(15 downto 0));
end {top};

architecture rtl of {top} is
begin
  process (a)
    variable v : std_logic_vector(15 downto 0);
  begin
    v := (others => '0');
    for i in 0 to {n - 1} loop
      v(i mod 16) := v(i mod 16) xor a(i mod 8);
    end loop;
    y <= v;
  end process;
end rtl;
"""


def gen_romsig(n):
    """A ROM of n 32-bit words held in a signal with an initial value (never
    driven), read by the address input."""
    top = "romsig%d" % n
    a = max(1, (n - 1).bit_length())
    r = Lcg(n * 1009 + 11)
    words = ",\n    ".join('x"%08x"' % (r.next(1 << 16) << 16 | r.next(1 << 16)) for _ in range(n))
    return top, HEAD + f"""entity {top} is
  port (addr : in unsigned({a - 1} downto 0);
        q    : out std_logic_vector(31 downto 0));
end {top};

architecture rtl of {top} is
  type rom_t is array (0 to {n - 1}) of std_logic_vector(31 downto 0);
  signal rom : rom_t := (
    {words});
begin
  q <= rom(to_integer(addr));
end rtl;
"""


FAMILIES = {
    "addcmp": (gen_addcmp, [32, 64, 128]),
    "mult": (gen_mult, [16, 24, 32]),
    "fsm": (gen_fsm, [64, 128, 256]),
    "rom": (gen_rom, [16, 64, 128, 256]),
    "mux": (gen_mux, [256]),
    "eq": (gen_eq, [8, 16, 32]),
    "nestif": (gen_nestif, [100, 200, 400]),
    "nestcase": (gen_nestcase, [100, 200, 400]),
    "aggr": (gen_aggr, [4096, 16384, 65536]),
    "lcd": (gen_lcd, [16, 32, 64]),
    "lcdbuf": (gen_lcdbuf, [4, 8, 16]),
    "cpu8": (gen_cpu8, [8]),
    "cpus": (gen_cpus, [1, 2, 3]),
    "cpuw": (gen_cpuw, [8, 16, 32]),
    "icpus": (gen_icpus, [1, 2, 3]),
    "regfile": (gen_regfile, [32, 64, 128, 256]),
    "ram": (gen_ram, [64, 128, 256, 512, 4096]),
    "ramwide": (lambda n: gen_ram(n, 64), [32, 64, 128, 256]),
    "bigcase": (gen_bigcase, [256, 512, 1024, 2048, 4096]),
    "procs": (gen_procs, [625, 1250, 2500]),
    "insts": (gen_insts, [1000, 2000, 4000, 10000]),
    "adder": (gen_adder, [512, 1024, 2048, 4096]),
    "wnot": (gen_wnot, [8192, 16384, 32768, 65536]),
    "loop": (gen_loop, [1024, 2048, 4096, 8192, 65536]),
    "romsig": (gen_romsig, [64, 128, 256, 512]),
}

# ---------------------------------------------------------------- running


TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_child(argv, cwd, timeout, log, stdout=None):
    """Runs argv (standard error, and standard output unless stdout names a
    file, to log); returns (exit code or None on timeout, user s, wall s,
    max RSS KiB)."""
    # The peak resident size of a child forked from this interpreter counts
    # the interpreter's own pages; measured through time(1) it is the
    # program's alone.
    rss_file = None
    if TIME:
        fd, rss_file = tempfile.mkstemp(prefix="rss-", dir=cwd)
        os.close(fd)
        argv = [TIME, "-q", "-f", "%M", "-o", rss_file] + argv
    with open(log, "wb") as err, open(stdout or os.devnull, "wb") as so:
        t0 = time.monotonic()
        p = subprocess.Popen(argv, cwd=cwd, stdout=so if stdout else err, stderr=err,
                             stdin=subprocess.DEVNULL, process_group=0)
        timed_out = False
        while True:
            pid, status, ru = os.wait4(p.pid, os.WNOHANG)
            if pid != 0:
                break
            if time.monotonic() - t0 > timeout:
                timed_out = True
                os.killpg(p.pid, signal.SIGKILL)
                pid, status, ru = os.wait4(p.pid, 0)
                break
            time.sleep(0.02)
        wall = time.monotonic() - t0
        p.returncode = 0  # reaped here, not by Popen
    code = None if timed_out else os.waitstatus_to_exitcode(status)
    rss = ru.ru_maxrss
    if rss_file:
        try:
            with open(rss_file) as f:
                rss = int(f.read().split()[-1])
        except (OSError, ValueError, IndexError):
            pass
        os.unlink(rss_file)
    return code, ru.ru_utime, wall, rss


def transcript_figures(text):
    luts = re.search(r"combinational logic area estimate = (\d+) LUTs", text)
    gates = re.search(r"combinational logic area estimate = (\d+) two input gates", text)
    ffs = sum(int(m) for m in re.findall(r"^\s*flip flops with [^=]*= (\d+)", text, re.M))
    peak = re.search(r"peak dynamic memory allocation = ([\d.]+) Mbyte", text)
    area = luts.group(1) if luts else (gates.group(1) + "g" if gates else "-")
    return area, str(ffs), peak.group(1) if peak else "-"


def peers(files, top, work, timeout, ghdlfix=None):
    """GHDL synthesis to Verilog, then Yosys's LUT synthesis; returns (user
    seconds of both, Yosys's count of LUT cells), or a short failure word and
    "-"."""
    total = 0.0
    g = ["ghdl", "--synth", "--std=93c", "-fsynopsys"]
    ref = os.path.join(work, "ref.v")
    log = os.path.join(work, "ghdl.log")
    # Plain, then with the Synopsys packages' names visible, then with the
    # design's latches allowed: the first form GHDL takes is timed.
    for extra in ([], ["-fexplicit"], ["-fexplicit", "--latches"]):
        code, user, _, _ = run_child(g + extra + ["--out=verilog"] + files + ["-e", top], work, timeout, log, ref)
        if code == 0:
            break
    if code != 0:
        return ("ghdl?" if code is not None else "t/o"), "-"
    total += user
    if ghdlfix:
        # GHDL's Verilog drops the default of a selected assignment, which
        # Yosys reads as a latch; the repair takes it back from GHDL's VHDL
        # view of the same netlist (not timed: it is no part of the peers).
        view = os.path.join(work, "ref.vhd")
        raw = os.path.join(work, "ghdl.v")
        os.replace(ref, raw)
        code, _, _, _ = run_child(g + extra + ["--out=vhdl"] + files + ["-e", top], work, timeout, log, view)
        if code == 0:
            code, _, _, _ = run_child([sys.executable, ghdlfix, raw, view], work, timeout,
                                      os.path.join(work, "ghdlfix.log"), ref)
        if code != 0:
            return ("ghdlfix?" if code is not None else "t/o"), "-"
    with open(ref, errors="replace") as f:
        verilog = f.read()
    # Assertions come out as simulation tasks, which Yosys 0.23 refuses in
    # synthesis; they carry no logic.
    verilog = re.sub(r"^\s*\$(fatal|error|warning|display|info)\b[^;]*;", ";", verilog, flags=re.M)
    with open(ref, "w") as f:
        f.write(verilog)
    # GHDL writes the units a design instantiates before the design itself:
    # the top is the module named for it, else the last one written (the
    # first is only the top of a design of one entity).
    modules = re.findall(r"^module\s+(\S+)", verilog, re.M | re.I)
    named = [m for m in modules if m.lower() == top.lower()]
    vtop = named[0] if named else (modules[-1] if modules else top)
    code, user, _, _ = run_child(
        ["yosys", "-q", "-p", f"read_verilog ref.v; synth -flatten -top {vtop} -lut 4; tee -q -o stat.txt stat"],
        work, timeout, os.path.join(work, "yosys.log"))
    if code != 0:
        return ("yosys?" if code is not None else "t/o"), "-"
    total += user
    # The cell table of stat names each kind with its count; the LUTs are
    # the $lut cells.
    luts = "-"
    try:
        with open(os.path.join(work, "stat.txt"), errors="replace") as f:
            m = re.search(r"^\s*\$lut\s+(\d+)\s*$", f.read(), re.M)
            luts = m.group(1) if m else "0"
    except OSError:
        pass
    return "%.2f" % total, luts


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--tv", default="build/tvvhdl", help="the compiler (default build/tvvhdl)")
    ap.add_argument("--only", default="", help="families to run, comma-separated: "
                    + ",".join(list(FAMILIES) + ["corpus"]) + " (default: all)")
    ap.add_argument("--sizes", default="", help="sizes to run, comma-separated, each N (any family) or "
                    "FAMILY:N, e.g. fsm:64,rom:64,32 (default: each family's list); sizes outside "
                    "a family's list are generated too when named with the family")
    ap.add_argument("--corpus", default="/work/shared/corpus/MANIFEST",
                    help="a corpus MANIFEST whose designs are compiled in place (default %(default)s)")
    ap.add_argument("--designs", default="", help="corpus designs to run, comma-separated (default: pong,oc_hdlc,oc_mips; 'all' for every one)")
    ap.add_argument("--timeout", type=float, default=600.0, help="seconds per compile (default 600)")
    ap.add_argument("--peers", action="store_true", help="also time GHDL --synth + Yosys synth -lut 4")
    ap.add_argument("--ghdlfix", default="/work/shared/tools/eq/ghdlfix.py",
                    help="repair of GHDL's Verilog run before Yosys with --peers, when it exists "
                    "(default %(default)s; '' for none)")
    ap.add_argument("--keep", default="", help="keep the generated designs and transcripts in this folder")
    ap.add_argument("tvargs", nargs="*", help="extra tvvhdl options (after --)")
    args = ap.parse_args()

    tv = os.path.abspath(args.tv)
    if not os.access(tv, os.X_OK):
        sys.exit(f"no compiler at {tv}")
    only = set(x for x in args.only.split(",") if x)
    any_sizes, fam_sizes_given = set(), {}
    for x in (x for x in args.sizes.split(",") if x):
        fam, _, n = x.rpartition(":")
        if fam:
            fam_sizes_given.setdefault(fam, []).append(int(n))
        else:
            any_sizes.add(int(n))
    ghdlfix = os.path.abspath(args.ghdlfix) if args.ghdlfix and os.path.exists(args.ghdlfix) else None
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="tvbench-")
    os.makedirs(work, exist_ok=True)

    jobs = []  # (family, label, files, top, folder)
    for fam, (gen, fam_sizes) in FAMILIES.items():
        if only and fam not in only:
            continue
        if any_sizes or fam_sizes_given:
            fam_sizes = sorted(set([n for n in fam_sizes if n in any_sizes] + fam_sizes_given.get(fam, [])))
        for n in fam_sizes:
            top, text = gen(n)
            d = os.path.join(work, top)
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, top + ".vhd"), "w") as f:
                f.write(text)
            jobs.append((fam, str(n), [top + ".vhd"], top, d, d))
    if (not only or "corpus" in only) and args.corpus and os.path.exists(args.corpus):
        base = os.path.dirname(os.path.abspath(args.corpus))
        wanted = None if args.designs == "all" else set(
            (args.designs or "pong,oc_hdlc,oc_mips").split(","))
        with open(args.corpus) as f:
            for line in f:
                if line.startswith("#") or "|" not in line:
                    continue
                name, top, _reset, files = [x.strip() for x in line.split("|", 3)]
                if wanted is not None and name not in wanted:
                    continue
                d = os.path.join(work, "corpus-" + name)
                os.makedirs(d, exist_ok=True)
                # Compiled where they lie (read only, never copied); the
                # libraries and netlist go to the scratch folder via -o.
                jobs.append(("corpus", name, [os.path.join(base, x) for x in files.split()], top, d, d))

    print("%-8s %-14s %9s %9s %9s %9s %7s %6s %8s %7s %7s %6s" % (
        "family", "design", "user s", "wall s", "rss MiB", "heap MiB", "LUTs", "FFs", "x prev",
        "peers s" if args.peers else "", "p LUTs" if args.peers else "", "ratio" if args.peers else ""))
    ratios = []
    prev = {}
    for fam, label, files, top, d, cwd in jobs:
        out = os.path.join(d, top + ".xnf")
        argv = [tv, "-f", "xnf", "-o", out, "-e", top] + args.tvargs + files
        code, user, wall, rss = run_child(argv, cwd, args.timeout, os.path.join(d, "tv.log"))
        with open(os.path.join(d, "tv.log"), errors="replace") as f:
            text = f.read()
        area, ffs, heap = transcript_figures(text)
        status = "" if code == 0 else (" TIMEOUT" if code is None else f" exit {code}")
        ratio = "-"
        if fam != "corpus" and fam in prev and prev[fam] > 0.05 and code == 0:
            ratio = "%.1f" % (user / prev[fam])
        if code == 0:
            prev[fam] = user
        ptime, pluts = peers(files, top, d, args.timeout, ghdlfix) if args.peers else ("", "")
        # Ours against the peers' LUT count, where both are LUT counts.
        vs = ""
        if area.isdigit() and pluts.isdigit() and int(pluts) > 0:
            vs = "%.2f" % (int(area) / int(pluts))
            if int(area) > 0:
                ratios.append(int(area) / int(pluts))
        print("%-8s %-14s %9s %9.2f %9.1f %9s %7s %6s %8s %7s %7s %6s%s" % (
            fam, label, "%.2f" % user if code is not None else ">%.0f" % args.timeout, wall, rss / 1024.0, heap, area, ffs, ratio, ptime,
            pluts, vs, status), flush=True)
    if ratios:
        geo = 1.0
        for r in ratios:
            geo *= r
        print("LUTs against the peers over %d designs: geometric mean %.3f" % (len(ratios), geo ** (1.0 / len(ratios))))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
