-- cpu8: an 8-bit accumulator processor with index registers, a stack in
-- page one, a multi-cycle sequencer, a memory bus with wait states, one
-- interrupt input and a few on-chip peripherals (timer, serial port,
-- parallel port, interrupt controller).  Written as a whole-compile
-- benchmark: one file, ordinary synthesis style.  cpu8_tb.vhd beside it runs
-- a short program on it in simulation.
--
-- Programmer's view
--   A, X, Y   8-bit registers; SP 8-bit stack pointer (stack at 0100-01FF,
--             pushes write at SP and then decrement it)
--   PC        16-bit program counter
--   P         flags N V 1 B 0 I Z C (bit 7 down to bit 0)
--   Vectors   FFF8/9 software break, FFFA/B interrupt, FFFC/D reset
--   I/O       FF00-FF1F answer on chip, without wait states
--
-- Opcodes: the high nibble names the operation; for the ALU groups and the
-- loads and stores the low nibble names the addressing mode:
--   0 #imm  1 zp  2 zp,X  3 abs  4 abs,X  5 abs,Y  6 (zp),Y  7 X  8 Y
--   0x ADD  1x ADC  2x SUB  3x SBC  4x AND  5x OR  6x XOR  7x CMP
--   8x LDA  9x STA (97 TAX, 98 TAY)
--   Ax index loads, stores, compares and transfers
--   Bx accumulator shifts, rotates, increments, index steps
--   Cx read-modify-write on memory (C0-C7 zp, C8-CF abs)
--   Dx branches, jumps, calls and returns
--   Ex stack and flag operations
--   Fx halt, break, multiply, bit test
-- Unassigned codes execute as NOP.

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity cpu8 is
  port (
    clk       : in  std_logic;
    rst       : in  std_logic;
    -- memory bus: an access completes in the cycle where mem_ready is high
    mem_addr  : out std_logic_vector(15 downto 0);
    mem_din   : in  std_logic_vector(7 downto 0);
    mem_dout  : out std_logic_vector(7 downto 0);
    mem_rd    : out std_logic;
    mem_wr    : out std_logic;
    mem_ready : in  std_logic;
    -- level-sensitive interrupt request, active high
    irq       : in  std_logic;
    -- parallel port
    gpio_in   : in  std_logic_vector(7 downto 0);
    gpio_out  : out std_logic_vector(7 downto 0);
    -- serial port, 8 data bits, no parity, one stop bit
    uart_rxd  : in  std_logic;
    uart_txd  : out std_logic;
    -- status
    sync      : out std_logic;
    halted    : out std_logic);
end cpu8;

architecture rtl of cpu8 is

  type state_t is (
    st_reset_lo, st_reset_hi,
    st_fetch, st_decode,
    st_oper1, st_oper2,
    st_ind_lo, st_ind_hi,
    st_jmp_ind_lo, st_jmp_ind_hi,
    st_read, st_exec, st_write,
    st_rmw_read, st_rmw_mod, st_rmw_write,
    st_branch,
    st_push, st_pull,
    st_call_hi, st_call_lo,
    st_rti_p, st_ret_lo, st_ret_hi,
    st_int_hi, st_int_lo, st_int_p, st_vec_lo, st_vec_hi,
    st_mul,
    st_wait, st_halt);

  type mode_t is (
    am_imp, am_imm, am_zp, am_zpx, am_abs, am_absx, am_absy, am_indy,
    am_regx, am_regy, am_rel, am_absind);

  type access_t is (acc_none, acc_read, acc_write, acc_rmw, acc_jump, acc_call);

  -- ALU operations, in opcode order
  constant ALU_ADD : std_logic_vector(2 downto 0) := "000";
  constant ALU_ADC : std_logic_vector(2 downto 0) := "001";
  constant ALU_SUB : std_logic_vector(2 downto 0) := "010";
  constant ALU_SBC : std_logic_vector(2 downto 0) := "011";
  constant ALU_AND : std_logic_vector(2 downto 0) := "100";
  constant ALU_OR  : std_logic_vector(2 downto 0) := "101";
  constant ALU_XOR : std_logic_vector(2 downto 0) := "110";
  constant ALU_CMP : std_logic_vector(2 downto 0) := "111";

  -- shift unit operations, in opcode order
  constant SH_ASL : std_logic_vector(2 downto 0) := "000";
  constant SH_LSR : std_logic_vector(2 downto 0) := "001";
  constant SH_ROL : std_logic_vector(2 downto 0) := "010";
  constant SH_ROR : std_logic_vector(2 downto 0) := "011";
  constant SH_ASR : std_logic_vector(2 downto 0) := "100";
  constant SH_INC : std_logic_vector(2 downto 0) := "101";
  constant SH_DEC : std_logic_vector(2 downto 0) := "110";
  constant SH_NOT : std_logic_vector(2 downto 0) := "111";

  -- vector low bytes in page FF
  constant VEC_BRK : std_logic_vector(7 downto 0) := x"F8";
  constant VEC_IRQ : std_logic_vector(7 downto 0) := x"FA";

  -- I/O register offsets
  constant IO_GPOUT  : std_logic_vector(4 downto 0) := "00000";
  constant IO_GPIN   : std_logic_vector(4 downto 0) := "00001";
  constant IO_TCOUNT : std_logic_vector(4 downto 0) := "00010";
  constant IO_TRELD  : std_logic_vector(4 downto 0) := "00011";
  constant IO_TCTRL  : std_logic_vector(4 downto 0) := "00100";
  constant IO_TPRES  : std_logic_vector(4 downto 0) := "00101";
  constant IO_TSTAT  : std_logic_vector(4 downto 0) := "00110";
  constant IO_UDATA  : std_logic_vector(4 downto 0) := "01000";
  constant IO_USTAT  : std_logic_vector(4 downto 0) := "01001";
  constant IO_UBAUD  : std_logic_vector(4 downto 0) := "01010";
  constant IO_IENA   : std_logic_vector(4 downto 0) := "01100";
  constant IO_IPEND  : std_logic_vector(4 downto 0) := "01101";
  constant IO_SCRA   : std_logic_vector(4 downto 0) := "01110";
  constant IO_SCRB   : std_logic_vector(4 downto 0) := "01111";

  -- The ALU: result in bits 7..0, carry (or borrow) in bit 8, overflow
  -- in bit 9.
  function alu (op : std_logic_vector(2 downto 0);
                a, b : std_logic_vector(7 downto 0);
                cin : std_logic) return std_logic_vector is
    variable s   : unsigned(8 downto 0);
    variable r   : std_logic_vector(7 downto 0);
    variable c   : std_logic;
    variable v   : std_logic;
    variable ci  : unsigned(8 downto 0);
  begin
    ci := (others => '0');
    c := '0';
    v := '0';
    case op is
      when ALU_ADD | ALU_ADC =>
        if op = ALU_ADC then
          ci(0) := cin;
        end if;
        s := ('0' & unsigned(a)) + ('0' & unsigned(b)) + ci;
        r := std_logic_vector(s(7 downto 0));
        c := s(8);
        v := (a(7) xnor b(7)) and (a(7) xor r(7));
      when ALU_SUB | ALU_SBC | ALU_CMP =>
        if op = ALU_SBC then
          ci(0) := cin;
        end if;
        -- carry set means a borrow happened
        s := ('0' & unsigned(a)) - ('0' & unsigned(b)) - ci;
        r := std_logic_vector(s(7 downto 0));
        c := s(8);
        v := (a(7) xor b(7)) and (a(7) xor r(7));
      when ALU_AND =>
        r := a and b;
      when ALU_OR =>
        r := a or b;
      when others =>
        r := a xor b;
    end case;
    return v & c & r;
  end alu;

  -- The shift unit: result in bits 7..0, carry out in bit 8.
  function shifter (op : std_logic_vector(2 downto 0);
                    d : std_logic_vector(7 downto 0);
                    cin : std_logic) return std_logic_vector is
    variable r : std_logic_vector(7 downto 0);
    variable c : std_logic;
  begin
    c := cin;
    case op is
      when SH_ASL =>
        r := d(6 downto 0) & '0';
        c := d(7);
      when SH_LSR =>
        r := '0' & d(7 downto 1);
        c := d(0);
      when SH_ROL =>
        r := d(6 downto 0) & cin;
        c := d(7);
      when SH_ROR =>
        r := cin & d(7 downto 1);
        c := d(0);
      when SH_ASR =>
        r := d(7) & d(7 downto 1);
        c := d(0);
      when SH_INC =>
        r := std_logic_vector(unsigned(d) + 1);
      when SH_DEC =>
        r := std_logic_vector(unsigned(d) - 1);
      when others =>
        r := not d;
    end case;
    return c & r;
  end shifter;

  function is_zero (d : std_logic_vector(7 downto 0)) return std_logic is
  begin
    if d = x"00" then
      return '1';
    else
      return '0';
    end if;
  end is_zero;

  -- processor registers
  signal state   : state_t;
  signal ir      : std_logic_vector(7 downto 0);
  signal pc      : unsigned(15 downto 0);
  signal ea      : unsigned(15 downto 0);
  signal t_lo    : std_logic_vector(7 downto 0);
  signal opnd    : std_logic_vector(7 downto 0);
  signal a_reg   : std_logic_vector(7 downto 0);
  signal x_reg   : std_logic_vector(7 downto 0);
  signal y_reg   : std_logic_vector(7 downto 0);
  signal sp      : unsigned(7 downto 0);
  signal fl_n, fl_v, fl_i, fl_z, fl_c : std_logic;
  signal int_vec : std_logic_vector(7 downto 0);
  signal brk_flag : std_logic;
  signal mul_cnt : unsigned(3 downto 0);
  signal mul_acc : unsigned(15 downto 0);
  signal mul_b   : unsigned(7 downto 0);

  -- decoded instruction
  signal grp     : std_logic_vector(3 downto 0);
  signal low     : std_logic_vector(3 downto 0);
  signal mode    : mode_t;
  signal acc     : access_t;
  signal cond    : std_logic;

  -- bus
  signal bus_addr  : std_logic_vector(15 downto 0);
  signal bus_wdata : std_logic_vector(7 downto 0);
  signal bus_rd    : std_logic;
  signal bus_wr    : std_logic;
  signal rdata     : std_logic_vector(7 downto 0);
  signal io_sel    : std_logic;
  signal io_rdata  : std_logic_vector(7 downto 0);
  signal ready     : std_logic;
  signal sp_next   : unsigned(7 downto 0);
  signal p_byte    : std_logic_vector(7 downto 0);

  -- interrupts
  signal irq_s1, irq_s2 : std_logic;
  signal int_ena  : std_logic_vector(3 downto 0);
  signal int_pend : std_logic_vector(3 downto 0);
  signal int_req  : std_logic;
  signal take_int : std_logic;

  -- parallel port and scratch registers
  signal gp_out   : std_logic_vector(7 downto 0);
  signal gp_in_s  : std_logic_vector(7 downto 0);
  signal scr_a, scr_b : std_logic_vector(7 downto 0);

  -- timer
  signal t_count  : unsigned(7 downto 0);
  signal t_reload : std_logic_vector(7 downto 0);
  signal t_ctrl   : std_logic_vector(2 downto 0);  -- run, interrupt, one-shot
  signal t_pres   : std_logic_vector(7 downto 0);
  signal t_div    : unsigned(7 downto 0);
  signal t_ovf    : std_logic;

  -- serial port
  signal u_baud   : std_logic_vector(7 downto 0);
  signal tx_shift : std_logic_vector(9 downto 0);
  signal tx_bits  : unsigned(3 downto 0);
  signal tx_tick  : unsigned(7 downto 0);
  signal tx_busy  : std_logic;
  signal rx_s1, rx_s2 : std_logic;
  signal rx_shift : std_logic_vector(7 downto 0);
  signal rx_bits  : unsigned(3 downto 0);
  signal rx_tick  : unsigned(7 downto 0);
  signal rx_busy  : std_logic;
  signal rx_data  : std_logic_vector(7 downto 0);
  signal rx_full  : std_logic;
  signal rx_ovr   : std_logic;
  signal rx_ferr  : std_logic;
  signal u_txie, u_rxie : std_logic;

  signal io_we     : std_logic;
  signal io_re     : std_logic;
  signal io_off    : std_logic_vector(4 downto 0);

begin

  grp <= ir(7 downto 4);
  low <= ir(3 downto 0);

  ---------------------------------------------------------------------------
  -- instruction decoder: addressing mode and kind of memory access
  ---------------------------------------------------------------------------
  decode : process (grp, low)
  begin
    mode <= am_imp;
    acc <= acc_none;
    case grp is
      when x"0" | x"1" | x"2" | x"3" | x"4" | x"5" | x"6" | x"7" | x"8" | x"9" =>
        if grp = x"9" then
          acc <= acc_write;
        else
          acc <= acc_read;
        end if;
        case low is
          when x"0" =>
            if grp = x"9" then
              mode <= am_imp;
              acc <= acc_none;
            else
              mode <= am_imm;
            end if;
          when x"1" => mode <= am_zp;
          when x"2" => mode <= am_zpx;
          when x"3" => mode <= am_abs;
          when x"4" => mode <= am_absx;
          when x"5" => mode <= am_absy;
          when x"6" => mode <= am_indy;
          when x"7" =>
            if grp = x"9" then
              mode <= am_imp;
              acc <= acc_none;
            else
              mode <= am_regx;
            end if;
          when x"8" =>
            if grp = x"9" then
              mode <= am_imp;
              acc <= acc_none;
            else
              mode <= am_regy;
            end if;
          when others =>
            mode <= am_imp;
            acc <= acc_none;
        end case;
      when x"A" =>
        case low is
          when x"0" | x"4" | x"C" | x"D" =>
            mode <= am_imm;
            acc <= acc_read;
          when x"1" | x"5" =>
            mode <= am_zp;
            acc <= acc_read;
          when x"2" =>
            mode <= am_absy;
            acc <= acc_read;
          when x"3" | x"6" =>
            mode <= am_abs;
            acc <= acc_read;
          when x"7" =>
            mode <= am_absx;
            acc <= acc_read;
          when x"8" | x"A" =>
            mode <= am_zp;
            acc <= acc_write;
          when x"9" | x"B" =>
            mode <= am_abs;
            acc <= acc_write;
          when others =>
            mode <= am_imp;
        end case;
      when x"C" =>
        acc <= acc_rmw;
        if low(3) = '0' then
          mode <= am_zp;
        else
          mode <= am_abs;
        end if;
      when x"D" =>
        case low is
          when x"0" | x"1" | x"2" | x"3" | x"4" | x"5" | x"6" | x"7" | x"8" | x"F" =>
            mode <= am_rel;
          when x"9" =>
            mode <= am_abs;
            acc <= acc_jump;
          when x"A" =>
            mode <= am_absind;
            acc <= acc_jump;
          when x"B" =>
            mode <= am_abs;
            acc <= acc_call;
          when x"E" =>
            mode <= am_absx;
            acc <= acc_jump;
          when others =>
            mode <= am_imp;
        end case;
      when x"F" =>
        if low = x"4" then
          mode <= am_zp;
          acc <= acc_read;
        elsif low = x"5" then
          mode <= am_abs;
          acc <= acc_read;
        end if;
      when others =>
        null;
    end case;
  end process;

  -- branch conditions
  branch_cond : process (low, fl_z, fl_c, fl_n, fl_v, x_reg)
  begin
    case low is
      when x"0" => cond <= '1';
      when x"1" => cond <= fl_z;
      when x"2" => cond <= not fl_z;
      when x"3" => cond <= fl_c;
      when x"4" => cond <= not fl_c;
      when x"5" => cond <= fl_n;
      when x"6" => cond <= not fl_n;
      when x"7" => cond <= fl_v;
      when x"8" => cond <= not fl_v;
      when x"F" => cond <= not is_zero(x_reg);
      when others => cond <= '0';
    end case;
  end process;

  p_byte <= fl_n & fl_v & '1' & brk_flag & '0' & fl_i & fl_z & fl_c;
  sp_next <= sp + 1;

  ---------------------------------------------------------------------------
  -- bus cycle of each state
  ---------------------------------------------------------------------------
  bus_ctl : process (state, pc, ea, sp, sp_next, grp, low, a_reg, x_reg, y_reg,
                     opnd, p_byte, take_int, int_vec)
  begin
    bus_addr <= std_logic_vector(pc);
    bus_wdata <= a_reg;
    bus_rd <= '0';
    bus_wr <= '0';
    case state is
      when st_reset_lo =>
        bus_addr <= x"FFFC";
        bus_rd <= '1';
      when st_reset_hi =>
        bus_addr <= x"FFFD";
        bus_rd <= '1';
      when st_fetch =>
        bus_rd <= not take_int;
      when st_oper1 | st_oper2 =>
        bus_rd <= '1';
      when st_ind_lo | st_ind_hi | st_jmp_ind_lo | st_jmp_ind_hi | st_read | st_rmw_read =>
        bus_addr <= std_logic_vector(ea);
        bus_rd <= '1';
      when st_write =>
        bus_addr <= std_logic_vector(ea);
        bus_wr <= '1';
        if grp = x"A" then
          if low = x"8" or low = x"9" then
            bus_wdata <= x_reg;
          else
            bus_wdata <= y_reg;
          end if;
        else
          bus_wdata <= a_reg;
        end if;
      when st_rmw_write =>
        bus_addr <= std_logic_vector(ea);
        bus_wr <= '1';
        bus_wdata <= opnd;
      when st_push =>
        bus_addr <= x"01" & std_logic_vector(sp);
        bus_wr <= '1';
        case low is
          when x"0" => bus_wdata <= a_reg;
          when x"2" => bus_wdata <= p_byte;
          when x"4" => bus_wdata <= x_reg;
          when others => bus_wdata <= y_reg;
        end case;
      when st_call_hi | st_int_hi =>
        bus_addr <= x"01" & std_logic_vector(sp);
        bus_wr <= '1';
        bus_wdata <= std_logic_vector(pc(15 downto 8));
      when st_call_lo | st_int_lo =>
        bus_addr <= x"01" & std_logic_vector(sp);
        bus_wr <= '1';
        bus_wdata <= std_logic_vector(pc(7 downto 0));
      when st_int_p =>
        bus_addr <= x"01" & std_logic_vector(sp);
        bus_wr <= '1';
        bus_wdata <= p_byte;
      when st_pull | st_rti_p | st_ret_lo | st_ret_hi =>
        bus_addr <= x"01" & std_logic_vector(sp_next);
        bus_rd <= '1';
      when st_vec_lo =>
        bus_addr <= x"FF" & int_vec;
        bus_rd <= '1';
      when st_vec_hi =>
        bus_addr <= x"FF" & int_vec(7 downto 1) & '1';
        bus_rd <= '1';
      when others =>
        null;
    end case;
  end process;

  io_sel <= '1' when bus_addr(15 downto 5) = "11111111000" else '0';
  io_off <= bus_addr(4 downto 0);
  io_we <= bus_wr and io_sel;
  io_re <= bus_rd and io_sel;
  ready <= io_sel or mem_ready;
  rdata <= io_rdata when io_sel = '1' else mem_din;

  mem_addr <= bus_addr;
  mem_dout <= bus_wdata;
  mem_rd <= bus_rd and not io_sel;
  mem_wr <= bus_wr and not io_sel;
  sync <= '1' when state = st_fetch and take_int = '0' else '0';
  halted <= '1' when state = st_halt else '0';

  int_req <= '1' when (int_pend and int_ena) /= "0000" else '0';
  take_int <= int_req and not fl_i;

  ---------------------------------------------------------------------------
  -- the sequencer
  ---------------------------------------------------------------------------
  core : process (clk, rst)
    variable res   : std_logic_vector(9 downto 0);
    variable sres  : std_logic_vector(8 downto 0);
    variable sum   : unsigned(15 downto 0);
    variable index : unsigned(7 downto 0);
    variable nxt   : state_t;
    variable lhs   : std_logic_vector(7 downto 0);
  begin
    if rst = '1' then
      state <= st_reset_lo;
      ir <= x"EF";
      pc <= (others => '0');
      ea <= (others => '0');
      t_lo <= (others => '0');
      opnd <= (others => '0');
      a_reg <= (others => '0');
      x_reg <= (others => '0');
      y_reg <= (others => '0');
      sp <= x"FF";
      fl_n <= '0';
      fl_v <= '0';
      fl_i <= '1';
      fl_z <= '0';
      fl_c <= '0';
      int_vec <= VEC_IRQ;
      brk_flag <= '0';
      mul_cnt <= (others => '0');
      mul_acc <= (others => '0');
      mul_b <= (others => '0');
    elsif rising_edge(clk) then
      -- where a completed effective address leads
      case acc is
        when acc_read => nxt := st_read;
        when acc_write => nxt := st_write;
        when acc_rmw => nxt := st_rmw_read;
        when acc_call => nxt := st_call_hi;
        when others => nxt := st_fetch;
      end case;

      case state is

        when st_reset_lo =>
          if ready = '1' then
            t_lo <= rdata;
            state <= st_reset_hi;
          end if;

        when st_reset_hi =>
          if ready = '1' then
            pc <= unsigned(rdata & t_lo);
            state <= st_fetch;
          end if;

        when st_fetch =>
          if take_int = '1' then
            int_vec <= VEC_IRQ;
            brk_flag <= '0';
            state <= st_int_hi;
          elsif ready = '1' then
            ir <= rdata;
            pc <= pc + 1;
            state <= st_decode;
          end if;

        when st_decode =>
          state <= st_fetch;
          case mode is
            when am_imp =>
              -- single-cycle instructions
              case grp is
                when x"9" =>
                  if low = x"7" then
                    x_reg <= a_reg;
                    fl_z <= is_zero(a_reg);
                    fl_n <= a_reg(7);
                  elsif low = x"8" then
                    y_reg <= a_reg;
                    fl_z <= is_zero(a_reg);
                    fl_n <= a_reg(7);
                  end if;
                when x"A" =>
                  if low = x"E" then
                    a_reg <= x_reg;
                    fl_z <= is_zero(x_reg);
                    fl_n <= x_reg(7);
                  elsif low = x"F" then
                    a_reg <= y_reg;
                    fl_z <= is_zero(y_reg);
                    fl_n <= y_reg(7);
                  end if;
                when x"B" =>
                  case low is
                    when x"0" | x"1" | x"2" | x"3" | x"4" | x"5" | x"6" | x"7" =>
                      sres := shifter(low(2 downto 0), a_reg, fl_c);
                      a_reg <= sres(7 downto 0);
                      fl_c <= sres(8);
                      fl_z <= is_zero(sres(7 downto 0));
                      fl_n <= sres(7);
                    when x"8" | x"9" | x"A" | x"B" =>
                      -- INX DEX INY DEY
                      if low(1) = '0' then
                        lhs := x_reg;
                      else
                        lhs := y_reg;
                      end if;
                      if low(0) = '0' then
                        sres := shifter(SH_INC, lhs, fl_c);
                      else
                        sres := shifter(SH_DEC, lhs, fl_c);
                      end if;
                      if low(1) = '0' then
                        x_reg <= sres(7 downto 0);
                      else
                        y_reg <= sres(7 downto 0);
                      end if;
                      fl_z <= is_zero(sres(7 downto 0));
                      fl_n <= sres(7);
                    when x"C" =>
                      -- swap nibbles
                      a_reg <= a_reg(3 downto 0) & a_reg(7 downto 4);
                      fl_z <= is_zero(a_reg);
                      fl_n <= a_reg(3);
                    when x"D" =>
                      -- negate
                      res := alu(ALU_SUB, x"00", a_reg, '0');
                      a_reg <= res(7 downto 0);
                      fl_c <= res(8);
                      fl_v <= res(9);
                      fl_z <= is_zero(res(7 downto 0));
                      fl_n <= res(7);
                    when x"E" =>
                      a_reg <= x"00";
                      fl_z <= '1';
                      fl_n <= '0';
                    when others =>
                      -- TSX
                      x_reg <= std_logic_vector(sp);
                      fl_z <= is_zero(std_logic_vector(sp));
                      fl_n <= sp(7);
                  end case;
                when x"D" =>
                  case low is
                    when x"C" =>
                      state <= st_ret_lo;
                    when x"D" =>
                      state <= st_rti_p;
                    when others =>
                      null;
                  end case;
                when x"E" =>
                  case low is
                    when x"0" | x"2" | x"4" | x"6" =>
                      -- PHA PHP PHX PHY
                      brk_flag <= '1';
                      state <= st_push;
                    when x"1" | x"3" | x"5" | x"7" =>
                      -- PLA PLP PLX PLY
                      state <= st_pull;
                    when x"8" => fl_c <= '0';
                    when x"9" => fl_c <= '1';
                    when x"A" => fl_i <= '0';
                    when x"B" => fl_i <= '1';
                    when x"C" => fl_v <= '0';
                    when x"D" => sp <= unsigned(x_reg);
                    when x"E" => null;
                    when others =>
                      state <= st_wait;
                  end case;
                when x"F" =>
                  case low is
                    when x"0" =>
                      state <= st_halt;
                    when x"1" =>
                      -- software break: the return address skips a
                      -- signature byte
                      pc <= pc + 1;
                      int_vec <= VEC_BRK;
                      brk_flag <= '1';
                      state <= st_int_hi;
                    when x"2" =>
                      -- multiply A by X, high byte to A, low byte to X
                      mul_acc <= (others => '0');
                      mul_b <= unsigned(x_reg);
                      mul_cnt <= (others => '0');
                      state <= st_mul;
                    when others =>
                      null;
                  end case;
                when others =>
                  null;
              end case;
            when am_regx =>
              opnd <= x_reg;
              state <= st_exec;
            when am_regy =>
              opnd <= y_reg;
              state <= st_exec;
            when am_rel =>
              if low = x"F" then
                -- DJNZ: step X now, test it with the branch
                x_reg <= std_logic_vector(unsigned(x_reg) - 1);
              end if;
              state <= st_oper1;
            when others =>
              state <= st_oper1;
          end case;

        when st_oper1 =>
          if ready = '1' then
            pc <= pc + 1;
            t_lo <= rdata;
            case mode is
              when am_imm =>
                opnd <= rdata;
                state <= st_exec;
              when am_zp =>
                ea <= unsigned(x"00" & rdata);
                state <= nxt;
              when am_zpx =>
                ea <= unsigned(x"00" & std_logic_vector(unsigned(rdata) + unsigned(x_reg)));
                state <= nxt;
              when am_indy =>
                ea <= unsigned(x"00" & rdata);
                state <= st_ind_lo;
              when am_rel =>
                if cond = '1' then
                  state <= st_branch;
                else
                  state <= st_fetch;
                end if;
              when others =>
                state <= st_oper2;
            end case;
          end if;

        when st_oper2 =>
          if ready = '1' then
            pc <= pc + 1;
            case mode is
              when am_absx => index := unsigned(x_reg);
              when am_absy => index := unsigned(y_reg);
              when others => index := x"00";
            end case;
            sum := unsigned(rdata & t_lo) + index;
            ea <= sum;
            if mode = am_absind then
              state <= st_jmp_ind_lo;
            elsif acc = acc_jump then
              pc <= sum;
              state <= st_fetch;
            else
              state <= nxt;
            end if;
          end if;

        when st_ind_lo =>
          if ready = '1' then
            t_lo <= rdata;
            -- the pointer wraps inside page zero
            ea(7 downto 0) <= ea(7 downto 0) + 1;
            state <= st_ind_hi;
          end if;

        when st_ind_hi =>
          if ready = '1' then
            ea <= unsigned(rdata & t_lo) + unsigned(y_reg);
            state <= nxt;
          end if;

        when st_jmp_ind_lo =>
          if ready = '1' then
            t_lo <= rdata;
            ea <= ea + 1;
            state <= st_jmp_ind_hi;
          end if;

        when st_jmp_ind_hi =>
          if ready = '1' then
            pc <= unsigned(rdata & t_lo);
            state <= st_fetch;
          end if;

        when st_read =>
          if ready = '1' then
            opnd <= rdata;
            state <= st_exec;
          end if;

        when st_exec =>
          state <= st_fetch;
          case grp is
            when x"0" | x"1" | x"2" | x"3" | x"4" | x"5" | x"6" | x"7" =>
              res := alu(grp(2 downto 0), a_reg, opnd, fl_c);
              if grp /= x"7" then
                a_reg <= res(7 downto 0);
              end if;
              fl_z <= is_zero(res(7 downto 0));
              fl_n <= res(7);
              if grp(2) = '0' or grp = x"7" then
                fl_c <= res(8);
              end if;
              if grp(2) = '0' then
                fl_v <= res(9);
              end if;
            when x"8" =>
              a_reg <= opnd;
              fl_z <= is_zero(opnd);
              fl_n <= opnd(7);
            when x"A" =>
              case low is
                when x"0" | x"1" | x"2" | x"3" =>
                  x_reg <= opnd;
                  fl_z <= is_zero(opnd);
                  fl_n <= opnd(7);
                when x"4" | x"5" | x"6" | x"7" =>
                  y_reg <= opnd;
                  fl_z <= is_zero(opnd);
                  fl_n <= opnd(7);
                when others =>
                  -- CPX, CPY
                  if low = x"C" then
                    lhs := x_reg;
                  else
                    lhs := y_reg;
                  end if;
                  res := alu(ALU_CMP, lhs, opnd, '0');
                  fl_z <= is_zero(res(7 downto 0));
                  fl_n <= res(7);
                  fl_c <= res(8);
              end case;
            when x"F" =>
              -- BIT: Z from A and the operand, N and V from the operand
              fl_z <= is_zero(a_reg and opnd);
              fl_n <= opnd(7);
              fl_v <= opnd(6);
            when others =>
              null;
          end case;

        when st_write =>
          if ready = '1' then
            state <= st_fetch;
          end if;

        when st_rmw_read =>
          if ready = '1' then
            opnd <= rdata;
            state <= st_rmw_mod;
          end if;

        when st_rmw_mod =>
          sres := shifter(low(2 downto 0), opnd, fl_c);
          opnd <= sres(7 downto 0);
          fl_c <= sres(8);
          fl_z <= is_zero(sres(7 downto 0));
          fl_n <= sres(7);
          state <= st_rmw_write;

        when st_rmw_write =>
          if ready = '1' then
            state <= st_fetch;
          end if;

        when st_branch =>
          -- taken branches spend one more cycle on the target
          sum := pc + unsigned(resize(signed(t_lo), 16));
          pc <= sum;
          state <= st_fetch;

        when st_push =>
          if ready = '1' then
            sp <= sp - 1;
            state <= st_fetch;
          end if;

        when st_pull =>
          if ready = '1' then
            sp <= sp_next;
            case low is
              when x"1" =>
                a_reg <= rdata;
                fl_z <= is_zero(rdata);
                fl_n <= rdata(7);
              when x"3" =>
                fl_n <= rdata(7);
                fl_v <= rdata(6);
                fl_i <= rdata(2);
                fl_z <= rdata(1);
                fl_c <= rdata(0);
              when x"5" =>
                x_reg <= rdata;
                fl_z <= is_zero(rdata);
                fl_n <= rdata(7);
              when others =>
                y_reg <= rdata;
                fl_z <= is_zero(rdata);
                fl_n <= rdata(7);
            end case;
            state <= st_fetch;
          end if;

        when st_call_hi =>
          if ready = '1' then
            sp <= sp - 1;
            state <= st_call_lo;
          end if;

        when st_call_lo =>
          if ready = '1' then
            sp <= sp - 1;
            pc <= ea;
            state <= st_fetch;
          end if;

        when st_rti_p =>
          if ready = '1' then
            sp <= sp_next;
            fl_n <= rdata(7);
            fl_v <= rdata(6);
            fl_i <= rdata(2);
            fl_z <= rdata(1);
            fl_c <= rdata(0);
            state <= st_ret_lo;
          end if;

        when st_ret_lo =>
          if ready = '1' then
            sp <= sp_next;
            t_lo <= rdata;
            state <= st_ret_hi;
          end if;

        when st_ret_hi =>
          if ready = '1' then
            sp <= sp_next;
            pc <= unsigned(rdata & t_lo);
            state <= st_fetch;
          end if;

        when st_int_hi =>
          if ready = '1' then
            sp <= sp - 1;
            state <= st_int_lo;
          end if;

        when st_int_lo =>
          if ready = '1' then
            sp <= sp - 1;
            state <= st_int_p;
          end if;

        when st_int_p =>
          if ready = '1' then
            sp <= sp - 1;
            fl_i <= '1';
            state <= st_vec_lo;
          end if;

        when st_vec_lo =>
          if ready = '1' then
            t_lo <= rdata;
            state <= st_vec_hi;
          end if;

        when st_vec_hi =>
          if ready = '1' then
            pc <= unsigned(rdata & t_lo);
            state <= st_fetch;
          end if;

        when st_mul =>
          -- shift-and-add, one bit of X per cycle from the top
          if mul_b(7) = '1' then
            mul_acc <= (mul_acc(14 downto 0) & '0') + unsigned(x"00" & a_reg);
          else
            mul_acc <= mul_acc(14 downto 0) & '0';
          end if;
          mul_b <= mul_b(6 downto 0) & '0';
          mul_cnt <= mul_cnt + 1;
          if mul_cnt = 8 then
            -- the ninth cycle only writes the product back
            mul_acc <= mul_acc;
            a_reg <= std_logic_vector(mul_acc(15 downto 8));
            x_reg <= std_logic_vector(mul_acc(7 downto 0));
            fl_z <= is_zero(std_logic_vector(mul_acc(15 downto 8)))
                    and is_zero(std_logic_vector(mul_acc(7 downto 0)));
            fl_n <= mul_acc(15);
            fl_c <= '0';
            if mul_acc(15 downto 8) /= x"00" then
              fl_c <= '1';
            end if;
            state <= st_fetch;
          end if;

        when st_wait =>
          if int_req = '1' then
            state <= st_fetch;
          end if;

        when st_halt =>
          null;
      end case;
    end if;
  end process;

  ---------------------------------------------------------------------------
  -- I/O read multiplexer
  ---------------------------------------------------------------------------
  io_read : process (io_off, gp_out, gp_in_s, t_count, t_reload, t_ctrl, t_pres,
                     t_ovf, rx_data, tx_busy, rx_full, rx_ovr, rx_ferr, rx_busy,
                     u_txie, u_rxie, u_baud, int_ena, int_pend, scr_a, scr_b)
  begin
    case io_off is
      when IO_GPOUT  => io_rdata <= gp_out;
      when IO_GPIN   => io_rdata <= gp_in_s;
      when IO_TCOUNT => io_rdata <= std_logic_vector(t_count);
      when IO_TRELD  => io_rdata <= t_reload;
      when IO_TCTRL  => io_rdata <= "00000" & t_ctrl;
      when IO_TPRES  => io_rdata <= t_pres;
      when IO_TSTAT  => io_rdata <= "0000000" & t_ovf;
      when IO_UDATA  => io_rdata <= rx_data;
      when IO_USTAT  => io_rdata <= u_rxie & u_txie & '0' & rx_busy & rx_ferr & rx_ovr
                                    & rx_full & tx_busy;
      when IO_UBAUD  => io_rdata <= u_baud;
      when IO_IENA   => io_rdata <= "0000" & int_ena;
      when IO_IPEND  => io_rdata <= "0000" & int_pend;
      when IO_SCRA   => io_rdata <= scr_a;
      when IO_SCRB   => io_rdata <= scr_b;
      when others    => io_rdata <= x"00";
    end case;
  end process;

  ---------------------------------------------------------------------------
  -- parallel port, scratch registers, interrupt controller
  ---------------------------------------------------------------------------
  ports : process (clk, rst)
  begin
    if rst = '1' then
      gp_out <= (others => '0');
      gp_in_s <= (others => '0');
      scr_a <= (others => '0');
      scr_b <= (others => '0');
      int_ena <= (others => '0');
      irq_s1 <= '0';
      irq_s2 <= '0';
    elsif rising_edge(clk) then
      gp_in_s <= gpio_in;
      irq_s1 <= irq;
      irq_s2 <= irq_s1;
      if io_we = '1' then
        case io_off is
          when IO_GPOUT => gp_out <= bus_wdata;
          when IO_IENA => int_ena <= bus_wdata(3 downto 0);
          when IO_SCRA => scr_a <= bus_wdata;
          when IO_SCRB => scr_b <= bus_wdata;
          when others => null;
        end case;
      end if;
    end if;
  end process;

  int_pend <= (not tx_busy and u_txie) & (rx_full and u_rxie)
              & (t_ovf and t_ctrl(1)) & irq_s2;

  gpio_out <= gp_out;

  ---------------------------------------------------------------------------
  -- timer: a prescaler, then an up-counter that reloads on overflow
  ---------------------------------------------------------------------------
  timer : process (clk, rst)
  begin
    if rst = '1' then
      t_count <= (others => '0');
      t_reload <= (others => '0');
      t_ctrl <= (others => '0');
      t_pres <= (others => '0');
      t_div <= (others => '0');
      t_ovf <= '0';
    elsif rising_edge(clk) then
      if t_ctrl(0) = '1' then
        if t_div = unsigned(t_pres) then
          t_div <= (others => '0');
          if t_count = x"FF" then
            t_count <= unsigned(t_reload);
            t_ovf <= '1';
            if t_ctrl(2) = '1' then
              -- one-shot: stop at the first overflow
              t_ctrl(0) <= '0';
            end if;
          else
            t_count <= t_count + 1;
          end if;
        else
          t_div <= t_div + 1;
        end if;
      end if;
      if io_we = '1' then
        case io_off is
          when IO_TCOUNT =>
            t_count <= unsigned(bus_wdata);
            t_div <= (others => '0');
          when IO_TRELD => t_reload <= bus_wdata;
          when IO_TCTRL => t_ctrl <= bus_wdata(2 downto 0);
          when IO_TPRES => t_pres <= bus_wdata;
          when IO_TSTAT =>
            -- writing a one clears the overflow flag
            if bus_wdata(0) = '1' then
              t_ovf <= '0';
            end if;
          when others => null;
        end case;
      end if;
    end if;
  end process;

  ---------------------------------------------------------------------------
  -- serial transmitter: start bit, eight data bits LSB first, stop bit
  ---------------------------------------------------------------------------
  uart_tx : process (clk, rst)
  begin
    if rst = '1' then
      tx_shift <= (others => '1');
      tx_bits <= (others => '0');
      tx_tick <= (others => '0');
      tx_busy <= '0';
      u_baud <= x"0F";
      u_txie <= '0';
      u_rxie <= '0';
    elsif rising_edge(clk) then
      if tx_busy = '1' then
        if tx_tick = unsigned(u_baud) then
          tx_tick <= (others => '0');
          tx_shift <= '1' & tx_shift(9 downto 1);
          if tx_bits = 9 then
            tx_busy <= '0';
            tx_bits <= (others => '0');
          else
            tx_bits <= tx_bits + 1;
          end if;
        else
          tx_tick <= tx_tick + 1;
        end if;
      elsif io_we = '1' and io_off = IO_UDATA then
        tx_shift <= '1' & bus_wdata & '0';
        tx_tick <= (others => '0');
        tx_bits <= (others => '0');
        tx_busy <= '1';
      end if;
      if io_we = '1' then
        case io_off is
          when IO_UBAUD => u_baud <= bus_wdata;
          when IO_USTAT =>
            u_txie <= bus_wdata(6);
            u_rxie <= bus_wdata(7);
          when others => null;
        end case;
      end if;
    end if;
  end process;

  uart_txd <= tx_shift(0);

  ---------------------------------------------------------------------------
  -- serial receiver: samples each bit in its middle
  ---------------------------------------------------------------------------
  uart_rx : process (clk, rst)
  begin
    if rst = '1' then
      rx_s1 <= '1';
      rx_s2 <= '1';
      rx_shift <= (others => '0');
      rx_bits <= (others => '0');
      rx_tick <= (others => '0');
      rx_busy <= '0';
      rx_data <= (others => '0');
      rx_full <= '0';
      rx_ovr <= '0';
      rx_ferr <= '0';
    elsif rising_edge(clk) then
      rx_s1 <= uart_rxd;
      rx_s2 <= rx_s1;
      if rx_busy = '0' then
        if rx_s2 = '0' then
          -- a start bit: wait half a bit time, then sample
          rx_busy <= '1';
          rx_tick <= '0' & unsigned(u_baud(7 downto 1));
          rx_bits <= (others => '0');
        end if;
      elsif rx_tick = 0 then
        rx_tick <= unsigned(u_baud);
        if rx_bits = 0 then
          if rx_s2 = '1' then
            -- a glitch, not a start bit
            rx_busy <= '0';
          else
            rx_bits <= rx_bits + 1;
          end if;
        elsif rx_bits = 9 then
          rx_busy <= '0';
          rx_ferr <= not rx_s2;
          if rx_full = '1' then
            rx_ovr <= '1';
          else
            rx_data <= rx_shift;
            rx_full <= '1';
          end if;
        else
          rx_shift <= rx_s2 & rx_shift(7 downto 1);
          rx_bits <= rx_bits + 1;
        end if;
      else
        rx_tick <= rx_tick - 1;
      end if;
      -- reading the data register empties it; reading the status register
      -- clears the error flags
      if io_re = '1' then
        if io_off = IO_UDATA then
          rx_full <= '0';
        elsif io_off = IO_USTAT then
          rx_ovr <= '0';
          rx_ferr <= '0';
        end if;
      end if;
    end if;
  end process;

end rtl;
