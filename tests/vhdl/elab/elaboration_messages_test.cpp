// Messages that only elaboration can give, through the built program: each
// at its line, a fatal one ending the compile there; and the legal designs
// beside them compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// One faulty design and what the program must say about it. Line numbers count the newlines inside
// source, so adding or joining source lines means renumbering the messages.
struct elaboration_case_t {
    const char *name;
    const char *source;
    std::vector<const char *> messages; // "line N # NNN", in order
    std::vector<const char *> absent;   // what a fatal message keeps from being reported
};

const std::vector<elaboration_case_t> cases = {
    {"more choices than the selector has values",
     "entity t is\n  port (s : in integer range 0 to 1; y, z : out bit);\nend t;\n"
     "architecture rtl of t is\nbegin\n"
     "  process (s) begin\n    case s is\n      when 0 => y <= '1';\n      when 1 => y <= '0';\n"
     "      when 2 => y <= '1';\n    end case;\n"
     "    case s is\n      when 0 => z <= '1';\n      when 1 | 2 => z <= '0';\n"
     "      when others => z <= '1';\n    end case;\n  end process;\nend rtl;\n",
     {"line 7 # 282"},
     {}},
    {"a function result read on a path without return",
     "entity t is\n  port (a : in bit; y, z : out integer range 0 to 7);\nend t;\n"
     "architecture rtl of t is\n  function f (x : integer) return integer is\n  begin\n"
     "    if x > 0 then\n      return 1;\n    end if;\n  end;\nbegin\n  process (a) begin\n    y <= f(0);\n"
     "  end process;\nend rtl;\n",
     {"line 13 # 430"},
     {}},
    {"a generic mapped to a value outside its range",
     "entity u is\n  generic (g : integer range 0 to 7 := 3);\n  port (y : out integer range 0 to 15);\nend u;\n"
     "architecture rtl of u is\nbegin\n  y <= g;\nend rtl;\n"
     "entity t is\n  port (y : out integer range 0 to 15; z : out integer range 0 to 3);\nend t;\n"
     "architecture rtl of t is\n  constant k : integer range 0 to 3 := 2 + 3 * 0;\nbegin\n"
     "  u1 : entity work.u generic map (g => 9) port map (y => y);\n  z <= k;\nend rtl;\n",
     {"line 2 # 435"},
     {"# 436"}},
    {"a constant whose value known at elaboration lies outside its range",
     "entity t is\n  generic (g : integer := 5);\n  port (y : out integer range 0 to 15);\nend t;\n"
     "architecture rtl of t is\n  constant c : integer range 0 to 7 := g + 5;\n"
     "  constant d : integer range 0 to 7 := g + 6;\nbegin\n  y <= c + d;\nend rtl;\n",
     {"line 6 # 436"},
     {"line 7 # 436"}},
    {"a loop over the range of an unconstrained array type",
     "entity t is\n  port (a : in bit_vector(3 downto 0); y : out bit);\nend t;\n"
     "architecture rtl of t is\nbegin\n  process (a)\n    variable v : bit;\n  begin\n    v := '0';\n"
     "    for i in bit_vector'range loop\n      v := v xor a(i);\n    end loop;\n    y <= v;\n  end process;\n"
     "  process (a)\n    variable v : bit;\n  begin\n    for i in bit_vector'range loop\n      v := a(i);\n"
     "    end loop;\n  end process;\nend rtl;\n",
     {"line 10 # 438"},
     {"line 18 # 438"}},
    {"'value of a text that only the hardware knows",
     "entity t is\n  port (a : in bit; y : out integer range 0 to 99);\nend t;\n"
     "architecture rtl of t is\n  signal s : string(1 to 2);\nbegin\n"
     "  s <= \"12\" when a = '1' else \"34\";\n  y <= integer'value(s);\nend rtl;\n",
     {"line 8 # 524"},
     {}},
};

std::string located(const std::string &what) { return "t.vhd " + what + ":"; }

TEST(ElaborationMessages, MessagesAtTheirLines)
{
    for (const elaboration_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so each design is compiled in a directory of its own and finds
        // no output from the case before.
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), c.source);
        // The source is passed by its bare name, because the messages repeat the name and
        // located() expects them to begin with t.vhd and no directory.
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", dir.file("t.xnf"), "t.vhd"}, dir.path);
        std::string out = r.all();
        EXPECT_EQ(r.status, 1) << out;
        // Search position that enforces the order of the messages. Each hit moves it one past the
        // start of the match, so the next message must begin later in the output. After a miss it
        // stays put, and the remaining messages are still looked for.
        size_t at = 0;
        for (const char *m : c.messages) {
            size_t p = out.find(located(m), at);
            EXPECT_NE(p, std::string::npos) << m << "\n" << out;
            if (p != std::string::npos)
                at = p + 1;
        }
        // These texts are searched as they stand, over the whole output and without the file name,
        // so "# 436" rules out that message on any line.
        for (const char *m : c.absent)
            EXPECT_EQ(out.find(m), std::string::npos) << m << "\n" << out;
    }
}

// An if-generate whose condition is not static names what keeps it from
// being so, the object's kind and name (it printed an empty kind and name
// before); a condition that names nothing of the kind gets the plain text.
TEST(ElaborationMessages, IfGenerateConditionNotStaticNamesItsObject)
{
    // The expected line includes its newline, so extra text after the message would fail the
    // comparison too.
    struct generate_case_t {
        const char *name;
        const char *source;
        const char *line; // the whole message line expected
    };
    // The named object must be the one that is not static. In v(i) the generate parameter i is
    // static, so v is to blame; in n = 2 and r = '1' the generic n is static, so r is. For s'event
    // the expected message is # 450, which names no object.
    const generate_case_t generate_cases[] = {
        {"an input port",
         "entity t is\n  port (s, a : in bit; y : out bit);\nend t;\narchitecture rtl of t is\nbegin\n"
         "  g : if s = '1' generate\n    y <= a;\n  end generate;\nend rtl;\n",
         "t.vhd line 6 # 187: Expected a static expression, Signal 's' is illegal here.\n"},
        {"an element of a port indexed by the generate parameter",
         "entity t is\n  port (v : in bit_vector(1 downto 0); a : in bit; y : out bit_vector(1 downto 0));\nend t;\n"
         "architecture rtl of t is\nbegin\n  l : for i in 0 to 1 generate\n    g : if v(i) = '1' generate\n"
         "      y(i) <= a;\n    end generate;\n  end generate;\nend rtl;\n",
         "t.vhd line 7 # 187: Expected a static expression, Signal 'v' is illegal here.\n"},
        {"a signal of the architecture beside a generic",
         "entity t is\n  generic (n : integer := 2);\n  port (a : in bit; y : out bit);\nend t;\n"
         "architecture rtl of t is\n  signal r : bit;\nbegin\n  r <= a;\n"
         "  g : if n = 2 and r = '1' generate\n    y <= a;\n  end generate;\nend rtl;\n",
         "t.vhd line 9 # 187: Expected a static expression, Signal 'r' is illegal here.\n"},
        {"an edge of a signal",
         "entity t is\n  port (a : in bit; y : out bit);\nend t;\narchitecture rtl of t is\n  signal s : bit;\n"
         "begin\n  g : if s'event generate\n    y <= a;\n  end generate;\nend rtl;\n",
         "t.vhd line 7 # 450: Expected a static expression here.\n"},
    };
    for (const generate_case_t &c : generate_cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), c.source);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", dir.file("t.xnf"), "t.vhd"}, dir.path);
        std::string out = r.all();
        EXPECT_EQ(r.status, 1) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        // Two quotes in a row would be an object name printed empty.
        EXPECT_EQ(out.find("''"), std::string::npos) << out;
        // One offending condition must count as one error, with no further errors following from
        // it.
        EXPECT_NE(out.find("1 Error, exiting"), std::string::npos) << out;
    }
}

// Beside each message, the legal design: negative values inside their
// ranges, every value of the selector chosen once, a loop over the range
// of a constrained object, if-generates on a generic and a generate
// parameter.
TEST(ElaborationMessages, LegalNeighboursCompile)
{
    // Worked values: with g = -3 the constant c is -3 - 5 = -8, well inside -16 to 15, while d =
    // -8 sits exactly on its lower bound. The choices 0 and 1 cover the selector's range without
    // others. In the last design i = 0 makes the first if-generate drive y(0) and i = 1 makes the
    // second drive y(1), so every bit of y has one driver.
    const char *const sources[] = {
        "entity t is\n  generic (g : integer range -8 to 7 := -3);\n"
        "  port (y : out integer range -8 to 7; z : out integer range -16 to 15);\nend t;\n"
        "architecture rtl of t is\n  constant c : integer range -16 to 15 := g - 5;\n"
        "  constant d : integer range -8 to 7 := -8;\nbegin\n  y <= d;\n  z <= c;\nend rtl;\n",
        "entity t is\n  port (s : in integer range 0 to 1; y : out bit);\nend t;\n"
        "architecture rtl of t is\nbegin\n  process (s) begin\n    case s is\n      when 0 => y <= '1';\n"
        "      when 1 => y <= '0';\n    end case;\n  end process;\nend rtl;\n",
        "entity t is\n  port (a : in bit_vector(3 downto 0); y : out bit);\nend t;\n"
        "architecture rtl of t is\nbegin\n  process (a)\n    variable v : bit;\n  begin\n    v := '0';\n"
        "    for i in a'range loop\n      v := v xor a(i);\n    end loop;\n    y <= v;\n  end process;\nend rtl;\n",
        "entity t is\n  generic (n : integer := 2);\n  port (a : in bit_vector(1 downto 0); y : out bit_vector(1 downto 0));\n"
        "end t;\narchitecture rtl of t is\nbegin\n  l : for i in 0 to 1 generate\n"
        "    g : if n = 2 and i = 0 generate\n      y(i) <= a(i);\n    end generate;\n"
        "    h : if i /= 0 generate\n      y(i) <= not a(i);\n    end generate;\n  end generate;\nend rtl;\n",
    };
    for (const char *source : sources) {
        // These cases have no names, so the source text itself identifies the one that fails.
        SCOPED_TRACE(source);
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), source);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", dir.file("t.xnf"), "t.vhd"}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        // The exit status alone is not enough: the closing line of the program must report no
        // errors too.
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
    }
}

} // namespace
