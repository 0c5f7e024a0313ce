// Overload resolution of calls and operators, analysed by the built
// program. Which overload was chosen shows in the type of its result: the
// statements assign each call to a variable of one type only, so a wrong
// choice is a type error. Failing resolutions give their messages at the
// statement's line, with the candidates' collected messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Overloads told apart by parameter type, by result type, by parameter
// names, two that cannot be told apart, a user operator and a procedure
// with a signal parameter; the process statements begin at line 44.
const std::string prelude =
    "package p is\n"
    "  type i1 is range 0 to 10;\n"
    "  type i2 is range 0 to 10;\n"
    "  type word is array (natural range <>) of bit;\n"
    "  function f (a : integer) return bit;\n"
    "  function f (a : bit) return boolean;\n"
    "  function g (a : integer) return bit;\n"
    "  function g (a : integer) return integer;\n"
    "  function h (a : integer; b : bit) return bit;\n"
    "  function h (b : integer; a : bit) return boolean;\n"
    "  function d (a : i1) return bit;\n"
    "  function d (a : i2) return bit;\n"
    "  function \"+\" (l : word; r : integer) return word;\n"
    "  function len (v : bit_vector) return integer;\n"
    "  procedure pr (signal s : in bit);\n"
    "end p;\n"
    "package body p is\n"
    "  function f (a : integer) return bit is begin return '0'; end f;\n"
    "  function f (a : bit) return boolean is begin return true; end f;\n"
    "  function g (a : integer) return bit is begin return '0'; end g;\n"
    "  function g (a : integer) return integer is begin return 0; end g;\n"
    "  function h (a : integer; b : bit) return bit is begin return b; end h;\n"
    "  function h (b : integer; a : bit) return boolean is begin return true; end h;\n"
    "  function d (a : i1) return bit is begin return '0'; end d;\n"
    "  function d (a : i2) return bit is begin return '0'; end d;\n"
    "  function \"+\" (l : word; r : integer) return word is begin return l; end \"+\";\n"
    "  function len (v : bit_vector) return integer is begin return v'length; end len;\n"
    "  procedure pr (signal s : in bit) is begin end pr;\n"
    "end p;\n"
    "use work.p.all;\n"
    "entity e is\n"
    "  port (i : in bit; o : out bit);\n"
    "end e;\n"
    "architecture a of e is\n"
    "  signal w : word(0 to 3);\n"
    "  signal v : bit_vector(7 downto 0);\n"
    "begin\n"
    "  process\n"
    "    variable b : bit;\n"
    "    variable c : boolean;\n"
    "    variable k : integer;\n"
    "  begin\n"
    "    wait on i;\n";

std::string with_statements(const std::string &statements)
{
    return prelude + statements + "  end process;\nend a;\n";
}

struct resolution_case_t {
    const char *name;
    const char *statements;
    // Located messages in order ("line N # NNN"); none for a legal case.
    std::vector<const char *> messages;
};

const std::vector<resolution_case_t> resolution_cases = {
    // Legal: each call resolves to the one overload whose result fits.
    {"by parameter type, integer literal", "    b := f(1);\n", {}},
    {"by parameter type, character literal", "    c := f('1');\n", {}},
    {"by result type", "    b := g(1);\n    k := g(1);\n", {}},
    {"by parameter names", "    b := h(a => 1, b => '0');\n    c := h(b => 1, a => '0');\n", {}},
    {"positional and named", "    b := h(1, b => '0');\n    c := h(1, a => '0');\n", {}},
    {"user operator in infix form", "    w <= w + 1;\n", {}},
    {"operator function by name, named either way round",
     "    w <= \"+\"(l => w, r => 1);\n    w <= \"+\"(r => 1, l => w);\n    w <= \"+\"(w, 1);\n", {}},
    {"predefined operators", "    v <= v sll 2;\n    k := len(v & v);\n    c := i = '1';\n    k := -k + 2 ** 3;\n", {}},
    {"nested calls", "    b := f(len(v));\n    c := f(f(len(v & '1')));\n", {}},
    // The chosen overload shows in the type error that follows it.
    {"integer overload chosen, its bit result is no boolean", "    c := f(1);\n", {"line 44 # 204"}},
    {"operator function returns word, not bit_vector", "    v <= \"+\"(w, 1);\n", {"line 44 # 204"}},
    // Messages of resolution.
    {"two overloads with one result type", "    b := d(1);\n", {"line 44 # 248"}},
    {"shift by a vector", "    v <= v sll v;\n", {"line 44 # 247"}},
    {"others for an unconstrained parameter", "    k := len((others => '0'));\n", {"line 44 # 249"}},
    {"function called as a procedure", "    f(1);\n", {"line 44 # 220", "line 44 # 217", "line 44 # 217"}},
    {"too many actuals, candidates' messages collected", "    b := g(1, 2);\n",
     {"line 44 # 221", "line 44 # 216", "line 44 # 216"}},
    {"formal without actual", "    b := h(b => '0');\n", {"line 44 # 221", "line 44 # 222", "line 44 # 222"}},
    {"variable for a signal parameter", "    pr(b);\n", {"line 44 # 206"}},
    {"no operator for the operand types", "    k := i + true;\n", {"line 44 # 202"}},
    {"no unary operator for the operand type", "    k := not k;\n", {"line 44 # 213"}},
    {"relation of two literals of several types", "    c := '1' = '1';\n", {"line 44 # 292"}},
};

std::string located(const std::string &what) { return "t.vhd " + what + ":"; }

} // namespace

TEST(Resolution, OverloadsAndTheirMessages)
{
    for (const resolution_case_t &c : resolution_cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), with_statements(c.statements));
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
        std::string out = r.all();
        if (c.messages.empty()) {
            EXPECT_EQ(r.status, 0) << out;
            EXPECT_NE(out.find("t.vhd analyze : no errors."), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << out;
        size_t at = 0;
        for (const char *m : c.messages) {
            size_t p = out.find(located(m), at);
            EXPECT_NE(p, std::string::npos) << m << "\n" << out;
            if (p != std::string::npos)
                at = p + 1;
        }
    }
}

// Designs written against the built-in numeric and arithmetic packages and
// a structural hierarchy analyse without a message; changing one operand
// type turns each into an error, so the operators really were resolved.
TEST(Resolution, DesignsThroughTheLibraryPackages)
{
    for (const char *f : {"arith_ops.vhd", "hierarchy.vhd"}) {
        SCOPED_TRACE(f);
        temp_dir_t dir;
        std::string path = std::string(TV_TEST_DATA) + "/resolve/" + f;
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", path}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find(path + " analyze : no errors."), std::string::npos) << r.all();
    }
    const std::string text = read_file(std::string(TV_TEST_DATA) + "/resolve/arith_ops.vhd");
    const std::string line = "    s        <= signed(data) - 1;";
    ASSERT_NE(text.find(line), std::string::npos);
    for (const char *wrong : {"    s        <= u + v;", "    u        <= count + 1;", "    prod     <= u * 3;",
                              "    at_limit <= conv_integer(count);"}) {
        SCOPED_TRACE(wrong);
        std::string changed = text;
        changed.replace(changed.find(line), line.size(), wrong);
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), changed);
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
        EXPECT_EQ(r.status, 1) << r.all();
        EXPECT_NE(r.all().find("t.vhd line 45 # "), std::string::npos) << r.all();
    }
}

// The result of "&" has the length of both operands (one for an element):
// assignments of the right length pass, one bit too many is message 254.
TEST(Resolution, ConcatenationLengths)
{
    const std::string text = "entity e is\nend e;\narchitecture a of e is\n"
                             "  signal a8 : bit_vector(7 downto 0);\n  signal b4 : bit_vector(3 downto 0);\n"
                             "  signal r12 : bit_vector(11 downto 0);\n  signal r13 : bit_vector(12 downto 0);\n"
                             "  signal u8 : bit_vector(0 to 7);\n  signal u12 : bit_vector(0 to 11);\n"
                             "  signal e2 : bit_vector(1 downto 0);\nbegin\n"
                             "  r12 <= a8 & b4;\n"          // 12
                             "  u12 <= u8 & b4;\n"          // 13
                             "  r13 <= '1' & a8 & b4;\n"    // 14
                             "  e2 <= '0' & '1';\n"         // 15
                             "  r13 <= a8 & b4;\n"          // 16
                             "end a;\n";
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.all().find("t.vhd line 16 # 254:"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find("1 Error"), std::string::npos) << r.all();
}

// A literal in a concatenation has its own length, whatever the target's:
// one element short of the target is message 254, in either order and for
// bit strings and variables too, while pieces that add up to the target's
// length pass.
TEST(Resolution, ConcatenationOfALiteralKeepsTheLiteralsLength)
{
    struct case_t {
        const char *statement;
        bool refused;
    };
    const std::vector<case_t> cases = {
        {"w <= c & \"0101\";", true},    {"w <= \"0101\" & c;", true},      {"w <= c & x\"5\";", true},
        {"u <= c & \"0101\";", true},    {"v := c & \"01\";", true},       {"w <= c & \"00101\";", false},
        {"w <= \"0\" & c & \"0101\";", false}, {"w <= c & c & \"0101\";", false}, {"v := c & \"010\";", false},
        {"u <= \"01\" & x\"5\";", false},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string text = std::string("entity e is\nend e;\narchitecture a of e is\n"
                                             "  signal c : bit;\n  signal w : bit_vector(5 downto 0);\n"
                                             "  signal u : bit_vector(0 to 5);\nbegin\n"
                                             "  process (c)\n    variable v : bit_vector(3 downto 0);\n  begin\n    ") +
                                 c.statement + "\n  end process;\nend a;\n";
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), text);
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
        if (c.refused) {
            EXPECT_EQ(r.status, 1) << r.all();
            EXPECT_NE(r.all().find("t.vhd line 11 # 254:"), std::string::npos) << r.all();
        } else {
            EXPECT_EQ(r.status, 0) << r.all();
            EXPECT_NE(r.all().find("t.vhd analyze : no errors."), std::string::npos) << r.all();
        }
    }
}

// An array of arrays concatenated with one of its elements, either side.
TEST(Resolution, ConcatenationOfAnArrayOfArraysAndItsElement)
{
    const std::string text = "package p is\n  type mem is array (natural range <>) of bit_vector(7 downto 0);\nend p;\n"
                             "use work.p.all;\nentity e is\nend e;\narchitecture a of e is\n"
                             "  signal a8 : bit_vector(7 downto 0);\n  signal m4 : mem(0 to 3);\n"
                             "  signal m5 : mem(0 to 4);\nbegin\n  m5 <= m4 & a8;\n  m5 <= a8 & m4;\nend a;\n";
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.all().find("t.vhd analyze : no errors."), std::string::npos) << r.all();
}
