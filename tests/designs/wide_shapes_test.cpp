// Shapes that grow wide: a ROM held in a signal with an initial value (read,
// never driven), a chain of many instances of one entity and one input read
// by many instances, each through the whole compile and checked by truth
// table against what the source says.
#include "design_fixture.h"

#include <cstdint>

using namespace road_test;

namespace {

class WideShapes : public Road {
protected:
    network_t *network_of_text(const std::string &name, const std::string &text)
    {
        std::string path = dir.file(name);
        write_file(path, text);
        return network_of_path(path);
    }
    temp_dir_t dir;
};

// A fixed pseudo-random byte per word.
int word_value(int word, int seed)
{
    uint32_t x = (uint32_t)(word + 1) * 2654435761u + (uint32_t)seed * 40503u;
    x ^= x >> 15;
    return (int)((x >> 5) & 0xff);
}

} // namespace

// Every bit of every word comes from the initial value of the signal,
// whichever order the bits are looked at in; two ROM signals of different
// contents in one unit keep their own values.
TEST_F(WideShapes, RomSignalsWithInitialValues)
{
    const int words = 16;
    auto contents = [&](int seed) {
        std::string s;
        for (int w = 0; w < words; w++) {
            std::string bits;
            for (int b = 7; b >= 0; b--)
                bits += (word_value(w, seed) >> b) & 1 ? '1' : '0';
            s += std::string(w ? ", " : "") + "\"" + bits + "\"";
        }
        return s;
    };
    std::string text = "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
                       "entity roms is\n  port (addr : in unsigned(3 downto 0);\n"
                       "        p, q : out std_logic_vector(7 downto 0));\nend roms;\n"
                       "architecture r of roms is\n"
                       "  type rom_t is array (0 to 15) of std_logic_vector(7 downto 0);\n"
                       "  signal one : rom_t := (" + contents(1) + ");\n"
                       "  signal two : rom_t := (" + contents(2) + ");\n"
                       "begin\n  p <= one(to_integer(addr));\n  q <= two(to_integer(addr));\nend r;\n";
    network_t *net = network_of_text("roms.vhd", text);
    ASSERT_NE(net, nullptr) << why;
    expect_truth_table(net, bus("addr", 4), join(bus("p", 8), bus("q", 8)), [&](values_t &in) {
        values_t out;
        int a = bus_value(in, "addr", 4);
        set_bus(out, "p", 8, word_value(a, 1));
        set_bus(out, "q", 8, word_value(a, 2));
        return out;
    });
}

// A ripple-carry adder of full-adder instances chained by their carries,
// and the same cell's AND gate instantiated once per bit, all of them
// reading one shared enable.
TEST_F(WideShapes, ChainsOfInstancesAndOneNetReadByMany)
{
    const int n = 6;
    std::string text = "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "entity fa is\n  port (a, b, ci : in std_logic; s, co : out std_logic);\nend fa;\n"
                       "architecture r of fa is\nbegin\n  s <= a xor b xor ci;\n"
                       "  co <= (a and b) or (ci and (a or b));\nend r;\n"
                       "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "entity gate is\n  port (en, d : in std_logic; y : out std_logic);\nend gate;\n"
                       "architecture r of gate is\nbegin\n  y <= en and d;\nend r;\n"
                       "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "entity chain is\n  port (en : in std_logic; a, b : in std_logic_vector(" +
                       std::to_string(n - 1) + " downto 0);\n        s, y : out std_logic_vector(" +
                       std::to_string(n - 1) + " downto 0); co : out std_logic);\nend chain;\n"
                       "architecture r of chain is\n  signal c : std_logic_vector(" + std::to_string(n) +
                       " downto 0);\n  signal x : std_logic_vector(" + std::to_string(n - 1) +
                       " downto 0);\nbegin\n  c(0) <= '0';\n"
                       "  g : for i in 0 to " + std::to_string(n - 1) + " generate\n"
                       "    u : entity work.fa port map (a(i), b(i), c(i), s(i), c(i + 1));\n"
                       "    x(i) <= a(i) xor b(i);\n"
                       "    v : entity work.gate port map (en, x(i), y(i));\n"
                       "  end generate;\n  co <= c(" + std::to_string(n) + ");\nend r;\n";
    network_t *net = network_of_text("chain.vhd", text);
    ASSERT_NE(net, nullptr) << why;
    expect_truth_table(net, join({"en"}, join(bus("a", n), bus("b", n))), join(join(bus("s", n), bus("y", n)), {"co"}),
                       [&](values_t &in) {
                           values_t out;
                           int a = bus_value(in, "a", n), b = bus_value(in, "b", n);
                           set_bus(out, "s", n, (a + b) & ((1 << n) - 1));
                           out["co"] = (a + b) >> n & 1;
                           set_bus(out, "y", n, in["en"] ? a ^ b : 0);
                           return out;
                       });
}

// Wide processes one after the other: the first one's tree is disposed of
// once its text is made and the node slabs it leaves empty are handed back,
// and the processes after it, made of nodes taken again, compute what the
// source says. Each NOT of a wide vector unrolls the library's loop over its
// bits; the FOR loop folds the input into a variable many times.
TEST_F(WideShapes, WideProcessesAfterOneAnother)
{
    const int w = 2048;
    const std::string last = std::to_string(w - 1);
    std::string text = "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "entity wide is\n  port (a : in std_logic_vector(3 downto 0);\n"
                       "        y : out std_logic_vector(7 downto 0); z : out std_logic_vector(3 downto 0));\n"
                       "end wide;\n"
                       "architecture r of wide is\n  signal t, u, v : std_logic_vector(" + last + " downto 0);\n"
                       "begin\n"
                       "  g : for i in 0 to " + last + " generate\n    t(i) <= a(i mod 4);\n  end generate;\n"
                       "  u <= not t;\n"
                       "  v <= not u;\n"
                       "  y <= u(" + last + " downto " + std::to_string(w - 4) + ") & v(5 downto 2);\n"
                       "  process (a)\n    variable f : std_logic_vector(3 downto 0);\n  begin\n"
                       "    f := (others => '0');\n"
                       "    for i in 0 to 1030 loop\n      f(i mod 4) := f(i mod 4) xor a((i / 4) mod 4);\n"
                       "    end loop;\n    z <= f;\n  end process;\nend r;\n";
    network_t *net = network_of_text("wide.vhd", text);
    ASSERT_NE(net, nullptr) << why;
    expect_truth_table(net, bus("a", 4), join(bus("y", 8), bus("z", 4)), [&](values_t &in) {
        int a = bus_value(in, "a", 4);
        values_t out;
        // u(i) = not a(i mod 4), v(i) = a(i mod 4).
        int high = ~a & 15, low = 0;
        for (int i = 5; i >= 2; i--)
            low = low << 1 | (a >> (i % 4) & 1);
        set_bus(out, "y", 8, high << 4 | low);
        int f = 0;
        for (int i = 0; i <= 1030; i++)
            f ^= (a >> ((i / 4) % 4) & 1) << (i % 4);
        set_bus(out, "z", 4, f);
        return out;
    });
}
