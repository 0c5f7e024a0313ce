// Association lists, instances, entity aspects, names with arguments,
// attribute names and aggregates, analysed by the built program: each
// message at its line, and realistic hierarchical designs that analyse
// without any.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Places one faulty or legal piece of VHDL inside a fixed design and checks how the built program
// judges it. design puts the piece after the entities and declarations of units, in_process wraps
// it in a process first, and analyse writes the whole to t.vhd in a temporary directory and runs
// the program there. The fixed text in front has a known length, which is what makes the expected
// line numbers predictable. Failing cases are checked for their messages in order and for the
// reported error count, legal ones for status 0 and the closing report.
struct message_case_t {
    const char *name;
    // Holds a string and not a literal because design and in_process build it while the table is
    // being initialised. They read units at that moment, so units must stay defined above the
    // table: within one source file such objects are initialised in the order of their
    // definitions.
    std::string source;
    // The located messages expected, in order: "line N # NNN".
    std::vector<const char *> messages;
};

// A leaf entity with every kind of port the cases need, and an enclosing
// entity whose ports serve as actuals.
const std::string units =
    "entity leaf is\n"                                                                // 1
    "  generic (g : integer; h : integer := 2);\n"                                    // 2
    "  port (a : in bit; b : in bit := '0'; y : out bit; v : out bit_vector);\n"      // 3
    "end leaf;\n"                                                                     // 4
    "architecture rtl of leaf is\nbegin\nend rtl;\n"                                  // 5-7
    "entity top is\n  port (i : in bit; o : out bit);\nend top;\n"                    // 8-10
    "architecture s of top is\n"                                                      // 11
    "  component c\n    port (a : in bit; y : out bit);\n  end component;\n"          // 12-14
    "  signal t : bit;\n"                                                             // 15
    "  signal w : bit_vector(3 downto 0);\n"                                          // 16
    "  function f (x : integer; y : integer := 0) return bit is\n"                    // 17
    "  begin\n    return '0';\n  end f;\n"                                            // 18-20
    "begin\n";                                                                        // 21

// Statements of the architecture start at line 22.
std::string design(const std::string &statements) { return units + statements + "end s;\n"; }

// Wraps sequential statements so that the fragment can use k as an integer variable and x as a bit
// variable, next to the signals t and w of the architecture. The cases rely on that difference:
// x'event is refused with 157 because x is a variable, while t'event is legal.
std::string in_process(const std::string &statements)
{
    return design("  process\n    variable k : integer;\n    variable x : bit;\n  begin\n    wait on i;\n" +
                  statements + "  end process;\n");
}

// Process statements start at line 27.
const std::vector<message_case_t> cases = {
    {"unconnected in port without default",
     design("  u : entity work.leaf generic map (1) port map (y => t, v => w);\n"), {"line 22 # 104"}},
    {"open in port with a default is fine, open unconstrained out port is not",
     design("  u : entity work.leaf generic map (1) port map (a => i, b => open, y => t, v => open);\n"),
     {"line 22 # 105"}},
    {"out port associated with an in port of the enclosing entity",
     design("  u : c port map (a => t, y => i);\n"), {"line 22 # 102"}},
    {"in port from an out port", design("  u : c port map (a => o, y => t);\n"), {"line 22 # 102"}},
    {"the same port twice by simple name", design("  u : c port map (a => t, a => i, y => t);\n"),
     {"line 22 # 223"}},
    {"a formal that is no port", design("  u : c port map (a => t, y => t, z => t);\n"), {"line 22 # 197"}},
    {"more actuals than ports", design("  u : c port map (i, t, t);\n"), {"line 22 # 216"}},
    {"unknown architecture", design("  u : entity work.leaf(gate) generic map (1) port map (i, i, t, w);\n"),
     {"line 22 # 114"}},
    {"generic without actual or default", design("  u : entity work.leaf port map (i, i, t, w);\n"),
     {"line 22 # 103"}},
    {"indexed formal of a generic", design("  u : entity work.leaf generic map (g(0) => 1) port map (i, i, t, w);\n"),
     {"line 22 # 502"}},
    {"instance of a signal", design("  u : t port map (i);\n"), {"line 22 # 101"}},
    {"entity named as a configuration", design("  u : configuration work.leaf generic map (1) port map (i, i, t, w);\n"), {"line 22 # 163"}},
    {"positional after named element", in_process("    w <= (1 => '1', '0', others => '0');\n"), {"line 27 # 158"}},
    {"others not last", in_process("    w <= (others => '0', 1 => '1');\n"), {"line 27 # 160"}},
    {"others among other choices", in_process("    w <= (1 | others => '0');\n"), {"line 27 # 161"}},
    {"others twice", in_process("    w <= (others => '0', others => '1');\n"), {"line 27 # 160", "line 27 # 159"}},
    {"event of a variable", in_process("    if x'event then\n    end if;\n"), {"line 27 # 157"}},
    {"delayed signal", in_process("    if i'delayed = '1' then\n    end if;\n"), {"line 27 # 503"}},
    {"pos without parameter", in_process("    k := integer'pos;\n"), {"line 27 # 155"}},
    {"pos of a signal", in_process("    k := t'pos('1');\n"), {"line 27 # 154"}},
    {"left of a scalar type with parameter", in_process("    k := integer'left(1);\n"), {"line 27 # 153"}},
    {"base of a signal", in_process("    x := t'base'left;\n"), {"line 27 # 150"}},
    {"base not followed by an attribute", in_process("    k := integer'base;\n"), {"line 27 # 152"}},
    {"base with a parameter", in_process("    k := integer'base(1)'left;\n"), {"line 27 # 151"}},
    {"unknown attribute", in_process("    x := t'nothing;\n"), {"line 27 # 148"}},
    {"image without parameter", in_process("    assert false report integer'image;\n"), {"line 27 # 155"}},
    {"positional after named actual", in_process("    x := f(x => 1, 2);\n"), {"line 27 # 147", "line 27 # 222"}},
    {"binary operator function with one operand", in_process("    x := \"and\"(x);\n"), {"line 27 # 111"}},
    {"not with two operands", in_process("    x := \"not\"(x, x);\n"), {"line 27 # 112"}},
    {"plus with three operands", in_process("    k := \"+\"(k, k, k);\n"), {"line 27 # 112"}},
};

std::string located(const std::string &file, const std::string &what) { return file + " " + what + ":"; }

// Returns the whole result because the callers need the exit status as well as the output. The
// text is written as it comes, with no trailer, so the error count covers just the case itself.
run_result_t analyse(const temp_dir_t &dir, const std::string &text)
{
    write_file(dir.file("t.vhd"), text);
    return run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
}

} // namespace

TEST(Associations, MessagesAtTheirLines)
{
    for (const message_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        run_result_t r = analyse(dir, c.source);
        std::string out = r.all();
        EXPECT_EQ(r.status, 1) << out;
        size_t at = 0;
        for (const char *m : c.messages) {
            size_t p = out.find(located("t.vhd", m), at);
            EXPECT_NE(p, std::string::npos) << m << "\n" << out;
            if (p != std::string::npos)
                at = p + 1;
        }
        // Exactly the expected messages: every error is counted once.
        std::string count = std::to_string(c.messages.size()) + " Error";
        // The text compared for "others twice" is "2 Error". It stops before a possible plural
        // ending, so one form serves for one message and for several.
        EXPECT_NE(out.find(count), std::string::npos) << out;
    }
}

TEST(Associations, LegalNeighboursOfTheErrors)
{
    // Each string becomes the statements of a design of its own. In the last one, w runs from 3
    // down to 0, so the aggregate with 3 => '1' and 2 | 1 => '0' leaves index 0 to others and
    // yields "1001". In the second, the unconstrained port v gets its bounds from the associations
    // of v(0) and v(1), whereas leaving it open is refused with 105.
    const char *const statements[] = {
        // Positional, named and mixed port maps; defaults and open.
        "  u1 : entity work.leaf generic map (1) port map (i, open, t, w);\n"
        "  u2 : entity work.leaf generic map (h => 3, g => 1) port map (y => t, v => w, a => i);\n"
        "  u3 : c port map (i, o);\n  u4 : component c port map (a => '1', y => open);\n",
        // A port associated element by element, an in port from a local
        // signal and from an expression of constants.
        "  u1 : entity work.leaf generic map (g => 1) port map (a => t, y => w(0), v(0) => t, v(1) => t);\n",
        // Aggregates in every legal shape, attributes of types and signals.
        "  process\n    variable k : integer;\n  begin\n    wait on i;\n    w <= ('1', '0', others => '0');\n"
        "    w <= (3 => '1', 2 | 1 => '0', others => '1');\n    w <= (others => '0');\n"
        "    k := integer'pos(3) + integer'base'left + w'length + w'left;\n"
        "    if t'event and t = '1' then\n    end if;\n  end process;\n",
    };
    for (const char *s : statements) {
        SCOPED_TRACE(s);
        temp_dir_t dir;
        run_result_t r = analyse(dir, design(s));
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("t.vhd analyze : no errors."), std::string::npos) << r.all();
    }
}
