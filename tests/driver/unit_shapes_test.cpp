// Design units of one shape: an entity instantiated under several parents
// with the same generics becomes one unit per parent, and the later units
// are written from the first one's result. The netlist must be the one the
// compile makes when every unit is optimised.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "in_process_compile.h"
#include "library_copy.h"
#include "vhdl/elab/unit_replay.h"

namespace {

// A registered cell with a case over its operations, under two parents
// that wire it differently, and a third parent with other generics: the two
// of width 4 share a shape, the one of width 3 has its own.
const char *const shapes_design = R"(
entity cell is
  generic (W : integer := 4; INV : boolean := false);
  port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
        s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
end;
architecture r of cell is
  signal q : bit_vector(W-1 downto 0);
begin
  process (clk, rst)
  begin
    if rst = '1' then
      q <= (others => '0');
    elsif clk'event and clk = '1' then
      case s is
        when "00" => q <= a and b;
        when "01" => q <= a xor q;
        when "10" => q <= not (b or q);
        when others => q <= q(W-2 downto 0) & a(W-1);
      end case;
    end if;
  end process;
  y <= not q when INV else q;
end;

entity left_side is
  generic (W : integer := 4);
  port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
        s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
end;
architecture r of left_side is
  component cell
    generic (W : integer; INV : boolean);
    port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
          s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
  end component;
begin
  c : cell generic map (W => W, INV => false) port map (clk, rst, a, b, s, y);
end;

entity right_side is
  generic (W : integer := 4);
  port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
        s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
end;
architecture r of right_side is
  component cell
    generic (W : integer; INV : boolean);
    port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
          s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
  end component;
  signal t : bit_vector(W-1 downto 0);
begin
  c : cell generic map (W => W, INV => false) port map (clk, rst, b, a, s, t);
  y <= t xor a;
end;

entity shapes_top is
  port (clk, rst : in bit; a, b : in bit_vector(3 downto 0); n : in bit_vector(2 downto 0);
        s : in bit_vector(1 downto 0); y, z : out bit_vector(3 downto 0); w : out bit_vector(2 downto 0));
end;
architecture r of shapes_top is
  component left_side
    generic (W : integer);
    port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
          s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
  end component;
  component right_side
    generic (W : integer);
    port (clk, rst : in bit; a, b : in bit_vector(W-1 downto 0);
          s : in bit_vector(1 downto 0); y : out bit_vector(W-1 downto 0));
  end component;
begin
  ul : left_side generic map (W => 4) port map (clk, rst, a, b, s, y);
  ur : right_side generic map (W => 4) port map (clk, rst, a, b, s, z);
  um : right_side generic map (W => 3) port map (clk, rst, n, b(2 downto 0), s, w);
end;
)";

// The netlist without its header line (it carries the date and time).
std::string netlist_body(const std::string &path)
{
    std::istringstream in(read_file(path));
    std::string line, body;
    while (std::getline(in, line))
        if (line.rfind("PROG,", 0) != 0)
            body += line + "\n";
    return body;
}

TEST(UnitShapes, UnitsOfOneShapeGiveTheNetlistOfUnitsOptimisedEachOnItsOwn)
{
    library_copy_t lib;
    const char *saved = std::getenv("TARNVEL_LIB");
    std::string saved_value = saved ? saved : "";
    setenv("TARNVEL_LIB", lib.lib.c_str(), 1);
    std::string file = lib.dir.file("shapes_top.vhd");
    write_file(file, shapes_design);
    std::string out = lib.dir.file("shapes_top.xnf");
    struct run_t {
        int code;
        std::string netlist;
        long replays;
    };
    auto compile = [&](bool replay) {
        unit_shape_replay = replay;
        long before = unit_shape_replays();
        std::string transcript;
        int code = ::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", "-o", out, file}, &transcript);
        unit_shape_replay = true;
        EXPECT_EQ(code, 0) << transcript;
        return run_t{code, netlist_body(out), unit_shape_replays() - before};
    };
    run_t each = compile(false);
    run_t shared = compile(true);
    EXPECT_EQ(each.replays, 0);
    // The cell of width 4 under the second parent.
    EXPECT_GE(shared.replays, 1);
    EXPECT_FALSE(each.netlist.empty());
    EXPECT_EQ(shared.netlist, each.netlist);
    if (saved)
        setenv("TARNVEL_LIB", saved_value.c_str(), 1);
    else
        unsetenv("TARNVEL_LIB");
}

} // namespace
