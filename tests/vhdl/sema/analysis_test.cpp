// Analysis of small files by the built program: the located messages of
// name lookup, design units, libraries and subprograms, whether each ends
// the compile or is counted, and the legal cases next to them.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

struct analysis_case_t {
    const char *name;
    const char *source;
    // The located messages expected, in order: "line N # NNN".
    std::vector<const char *> messages;
    // True when the first message ends the compile: a later counted error
    // in the same file must then not be reported.
    bool fatal;
};

// A counted error placed after each case's text: it shows in the transcript
// only when analysis went on past the case's own message.
const char *const trailer = "\nentity trailer is\nend trailer_mismatch;\n";

// Gives the line of "end trailer_mismatch;" once the trailer follows the source, so it must be
// given the text without the trailer. "entity bar is\nend foo;\n" has two newlines, so lines
// becomes 3, the blank line that the trailer starts with. The entity line is then 4 and its end is
// 5, the value returned.
int trailer_line(const std::string &source)
{
    int lines = 1;
    for (char c : source)
        lines += c == '\n';
    // The 2 is tied to the layout of the trailer: its leading newline and its entity line come
    // before the line that is in error. The sum also holds for a source without a final newline,
    // because the trailer's leading newline then ends the last line of the source instead of
    // making a blank one.
    return lines + 2;
}

std::string located(const std::string &file, const std::string &what) { return file + " " + what + ":"; }

const std::vector<analysis_case_t> cases = {
    {"redeclared signal", "entity e is\nend e;\narchitecture a of e is\n  signal s : bit;\n  signal s : bit;\nbegin\nend a;\n",
     {"line 5 # 115"}, true},
    {"signal named like a port", "entity e is\n  port (p : in bit);\nend e;\narchitecture a of e is\n  signal p : bit;\nbegin\nend a;\n",
     {"line 5 # 115"}, true},
    {"second architecture of one name",
     "entity e is\nend e;\narchitecture a of e is\nbegin\nend a;\narchitecture a of e is\nbegin\nend a;\n",
     {"line 6 # 115"}, true},
    {"second architecture named like a port",
     "entity e is\n  port (a : in bit);\nend e;\narchitecture a of e is\nbegin\nend a;\narchitecture a of e is\nbegin\nend a;\n",
     {"line 7 # 115"}, true},
    {"end name of an entity", "entity bar is\nend foo;\n", {"line 2 # 116"}, false},
    {"end name of a package", "package p is\nend q;\n", {"line 2 # 116"}, false},
    {"end name of a function",
     "package p is\n  function f (a : integer) return integer;\nend p;\npackage body p is\n"
     "  function f (a : integer) return integer is\n  begin\n    return a;\n  end g;\nend p;\n",
     {"line 8 # 116"}, false},
    {"architecture of no entity", "architecture a of nothing is\nbegin\nend a;\n", {"line 1 # 107"}, false},
    {"configuration of no entity", "configuration c of nothing is\n  for a\n  end for;\nend c;\n",
     {"line 1 # 107"}, false},
    {"package body without package", "package body nothing is\nend nothing;\n", {"line 1 # 193"}, true},
    {"subprogram without body",
     "package p is\n  procedure q (x : in integer);\nend p;\npackage body p is\nend p;\n", {"line 2 # 175"}, false},
    {"body with other default is a new subprogram",
     "package p is\n  function f (a : integer := 1) return integer;\nend p;\npackage body p is\n"
     "  function f (a : integer := 2) return integer is\n  begin\n    return a;\n  end f;\nend p;\n",
     {"line 2 # 175"}, false},
    {"deferred constant never completed", "package p is\n  constant c : integer;\nend p;\npackage body p is\nend p;\n",
     {"line 5 # 176"}, false},
    {"two functions of one profile",
     "package p is\n  function f (a : integer) return integer;\n  function f (b : integer) return integer;\nend p;\n",
     {"line 3 # 115"}, true},
    {"binary operator with one parameter", "package p is\n  function \"and\" (a : bit) return bit;\nend p;\n",
     {"line 2 # 111"}, false},
    {"operator with too many parameters", "package p is\n  function \"+\" (a, b, c : bit) return bit;\nend p;\n",
     {"line 2 # 112"}, false},
    {"function without return",
     "package p is\n  function f (a : integer) return integer;\nend p;\npackage body p is\n"
     "  function f (a : integer) return integer is\n    variable v : integer;\n  begin\n    v := a;\n"
     "  end f;\nend p;\n",
     {"line 5 # 172"}, false},
    {"wait in a procedure",
     "entity e is\nend e;\narchitecture a of e is\n  procedure w is\n  begin\n    wait;\n  end w;\nbegin\nend a;\n",
     {"line 6 # 504"}, false},
    {"wait in a function",
     "entity e is\nend e;\narchitecture a of e is\n  function f return bit is\n  begin\n    wait;\n"
     "    return '0';\n  end f;\nbegin\nend a;\n",
     {"line 6 # 171"}, false},
    {"closing keyword of the other kind",
     "entity e is\nend e;\narchitecture a of e is\n  function f return bit is\n  begin\n    return '0';\n"
     "  end procedure f;\nbegin\nend a;\n",
     {"line 7 # 163"}, false},
    {"undeclared type mark", "entity e is\n  port (p : in nothing);\nend e;\n", {"line 2 # 203"}, false},
    {"type mark naming a constant",
     "package p is\n  constant k : integer := 1;\n  constant c : k := 2;\nend p;\n", {"line 3 # 108"}, false},
    {"library name with path characters", "library \\../x\\;\nentity e is\nend e;\n", {"line 1 # 162"}, true},
    {"use of an undeclared name", "use nothing.all;\nentity e is\nend e;\n", {"line 1 # 203"}, false},
    {"undeclared name in an index constraint",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit_vector(nw - 1 downto 0);\nbegin\nend a;\n",
     {"line 4 # 203"}, false},
    {"undeclared attribute prefix in an index constraint",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit_vector(0 to x'length);\nbegin\nend a;\n",
     {"line 4 # 203"}, false},
    {"undeclared name in a scalar range constraint",
     "package p is\n  signal s : integer range 0 to nw;\nend p;\n", {"line 2 # 203"}, false},
    {"undeclared name in an array type's index",
     "package p is\n  type t is array (0 to nw) of bit;\nend p;\n", {"line 2 # 203"}, false},
    {"use of a signal prefix",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit;\n  use s.all;\nbegin\nend a;\n",
     {"line 5 # 126"}, false},
    {"duplicate enumeration literal", "package p is\n  type t is (a, b, a);\nend p;\n", {"line 2 # 190"}, false},
    {"unconstrained signal", "package p is\n  signal s : bit_vector;\nend p;\n", {"line 2 # 191"}, false},
    {"more indices than dimensions", "package p is\n  subtype s is bit_vector(0 to 1, 0 to 1);\nend p;\n",
     {"line 2 # 165"}, false},
    {"index of another type", "package p is\n  type c is (x, y);\n  subtype s is bit_vector(x to y);\nend p;\n",
     {"line 3 # 166"}, false},
    {"constrained record", "package p is\n  type r is record\n    a : bit;\n  end record;\n  subtype s is r(0 to 1);\nend p;\n",
     {"line 5 # 167"}, false},
    {"constraint on a constrained array",
     "package p is\n  subtype w is bit_vector(0 to 3);\n  subtype s is w(0 to 1);\nend p;\n", {"line 3 # 169"}, false},
    {"range constraint on an array", "package p is\n  subtype s is bit_vector range 0 to 1;\nend p;\n",
     {"line 2 # 195"}, true},
    {"subtype of a constant", "package p is\n  constant k : integer := 1;\n  subtype s is k range 0 to 1;\nend p;\n",
     {"line 3 # 108"}, true},
    {"two ranges on a scalar", "package p is\n  subtype s is integer(0 to 1, 2 to 3);\nend p;\n", {"line 2 # 120"},
     false},
    {"unit of no unit", "package p is\n  type t is range 0 to 10\n    units\n      a;\n      b = 10 c;\n    end units;\nend p;\n",
     {"line 5 # 125"}, false},
    {"fractional unit multiplier",
     "package p is\n  type t is range 0 to 10\n    units\n      a;\n      b = 1.5 a;\n    end units;\nend p;\n",
     {"line 5 # 174"}, false},
    {"unit multiplier beyond integers",
     "package p is\n  type t is range 0 to 10\n    units\n      a;\n      b = 99999999999 a;\n    end units;\nend p;\n",
     {"line 5 # 512"}, false},
    {"unit value that does not fit",
     "package p is\n  type t is range 0 to 10\n    units\n      a;\n      b = 1000000 a;\n      c = 1000000 b;\n"
     "      d = 1000000 c;\n      e = 1000000 d;\n    end units;\nend p;\n",
     {"line 8 # 512"}, false},
    {"selected name of a slice",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit_vector(0 to 3);\n  signal x : bit;\nbegin\n"
     "  x <= s(0 to 1).foo;\nend a;\n",
     {"line 7 # 196"}, false},
    {"alias of a type with a subtype",
     "package p is\n  alias b : bit_vector(3 downto 0) is integer;\nend p;\n", {"line 2 # 437"}, false},
    {"function reading its architecture's signal",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit;\n  function f return bit is\n  begin\n"
     "    return s;\n  end f;\nbegin\nend a;\n",
     {"line 7 # 170"}, false},
    {"deferred constant of another type",
     "package p is\n  constant c : integer;\nend p;\npackage body p is\n  constant c : bit := '1';\nend p;\n",
     {"line 5 # 173"}, false},
    {"deferred constant of another direction or bounds",
     "package p is\n  constant c : bit_vector(3 downto 0);\n  constant d : integer range 0 to 7;\nend p;\n"
     "package body p is\n  constant c : bit_vector(0 to 3) := \"0101\";\n  constant d : integer range 0 to 8 := 1;\nend p;\n",
     {"line 6 # 173", "line 7 # 173"}, false},
    {"group of too many", "package p is\n  group g is (signal, signal);\n  signal a, b, c : bit;\n  group x : g (a, b, c);\nend p;\n",
     {"line 4 # 293"}, false},
    {"group of too few", "package p is\n  group g is (signal, signal);\n  signal a : bit;\n  group x : g (a);\nend p;\n",
     {"line 4 # 294"}, false},
    {"box before the last entry", "package p is\n  group g is (signal <>, signal);\nend p;\n", {"line 2 # 198"}, false},
    {"assignments to in, linkage and constant",
     "entity e is\n  port (i : in bit; o : out bit; l : linkage bit);\nend e;\narchitecture a of e is\n"
     "  constant c : bit := '0';\nbegin\n  process\n  begin\n    i <= o;\n    l <= o;\n    c <= o;\n    wait;\n"
     "  end process;\nend a;\n",
     {"line 9 # 180", "line 10 # 181", "line 11 # 185"}, false},
    {"assignments through aliases of ports",
     "entity e is\n  port (i : in bit; o : out bit; l : linkage bit);\nend e;\narchitecture a of e is\n"
     "  alias ai is i;\n  alias al is l;\nbegin\n  process\n  begin\n    ai <= o;\n    al <= o;\n    wait;\n"
     "  end process;\nend a;\n",
     {"line 10 # 183", "line 11 # 184"}, false},
    {"variable assignment to a signal",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit;\nbegin\n  process\n    variable v : bit;\n"
     "  begin\n    s := v;\n    wait;\n  end process;\nend a;\n",
     {"line 9 # 186"}, false},
    {"out port read", "entity e is\n  port (o : out bit);\nend e;\narchitecture a of e is\nbegin\n  process\n  begin\n"
     "    wait on o;\n  end process;\nend a;\n",
     {"line 8 # 188"}, false},
    {"signal name with a variable index",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit_vector(0 to 3);\nbegin\n  process\n"
     "    variable i : integer;\n  begin\n    wait on s(i);\n  end process;\nend a;\n",
     {"line 9 # 189"}, false},
    {"out port driving a conversion of its actual",
     "entity c is\n  port (o : out bit_vector(1 downto 0));\nend c;\narchitecture a of c is\nbegin\n  o <= \"01\";\nend a;\n"
     "entity e is\nend e;\narchitecture a of e is\n  type v is array (1 downto 0) of bit;\n  signal s : v;\nbegin\n"
     "  u : entity work.c port map (o => bit_vector(s));\nend a;\n",
     {"line 14 # 189"}, false},
    {"entity as a primary", "entity e is\nend e;\narchitecture a of e is\n  signal x : integer := e;\nbegin\nend a;\n",
     {"line 4 # 100"}, false},
    {"type range from a generic",
     "entity e is\n  generic (g : integer := 1);\nend e;\narchitecture a of e is\n  type t is range 0 to g;\nbegin\nend a;\n",
     {"line 5 # 187"}, false},
    {"constant from a signal",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : bit;\n  constant d : bit := s;\nbegin\nend a;\n",
     {"line 5 # 187"}, false},
    {"type range from a constant parameter",
     "package p is\n  function f (c : integer) return integer;\nend p;\npackage body p is\n"
     "  function f (c : integer) return integer is\n    type t is range 0 to c;\n  begin\n    return c;\n"
     "  end f;\nend p;\n",
     {"line 6 # 505"}, false},
    {"type range from a deferred constant",
     "package p is\n  constant k : integer;\n  type t is range 0 to k;\nend p;\n", {"line 3 # 506"}, false},
    {"if condition of integer type",
     "entity e is\nend e;\narchitecture a of e is\nbegin\n  process\n    variable i : integer;\n  begin\n"
     "    if i then\n    end if;\n    wait;\n  end process;\nend a;\n",
     {"line 8 # 233"}, false},
    {"loop over a real range",
     "entity e is\nend e;\narchitecture a of e is\nbegin\n  process\n  begin\n    for k in 0.0 to 1.0 loop\n"
     "    end loop;\n    wait;\n  end process;\nend a;\n",
     {"line 7 # 243"}, false},
    {"real literal into an integer signal",
     "entity e is\nend e;\narchitecture a of e is\n  signal s : integer;\nbegin\n  process\n  begin\n"
     "    s <= 1.5;\n    wait;\n  end process;\nend a;\n",
     {"line 8 # 204"}, false},
    {"only the first type error of a list",
     "entity e is\nend e;\narchitecture a of e is\nbegin\n  process\n    variable i : integer;\n  begin\n"
     "    while i loop\n    end loop;\n    if i then\n    end if;\n    wait;\n  end process;\nend a;\n",
     {"line 8 # 291"}, false},
};

// Writes the text as t.vhd into the given directory, replacing what an earlier call left there,
// and returns the output. Files that the caller put into the directory beforehand stay in place,
// which the library test depends on. Callers that need the exit status pass a result to be filled,
// the others leave it null.
std::string analysis_of(const temp_dir_t &dir, const std::string &text, run_result_t *result = nullptr)
{
    write_file(dir.file("t.vhd"), text);
    // The file is named without its directory, so that messages begin with plain "t.vhd", the form
    // that located and the "no errors." checks look for. A full path here would put the temporary
    // directory's name into what they compare.
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    if (result)
        *result = r;
    return r.all();
}

} // namespace

// Exit status 1 is expected of fatal and counted cases alike, so the status cannot tell them
// apart; only the message of the trailer can. The checks are EXPECT and not ASSERT, so a failing
// case does not keep the later ones from running.
TEST(Analysis, MessagesAtTheirLinesFatalOrCounted)
{
    for (const analysis_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        std::string source = std::string(c.source) + trailer;
        run_result_t r;
        std::string out = analysis_of(dir, source, &r);
        EXPECT_EQ(r.status, 1) << out;
        size_t at = 0;
        for (const char *m : c.messages) {
            size_t p = out.find(located("t.vhd", m), at);
            EXPECT_NE(p, std::string::npos) << m << "\n" << out;
            // After a miss the position stays where it was. Storing npos would make the search for
            // the remaining messages of the case fail too and hide which one is really absent.
            if (p != std::string::npos)
                at = p;
        }
        std::string trailing = located("t.vhd", "line " + std::to_string(trailer_line(c.source)) + " # 116");
        // A fatal message must leave the trailer unread, a counted one must let analysis get as
        // far as the trailer. Moving a message from one kind to the other in the program therefore
        // fails here even when its number and line are unchanged.
        if (c.fatal)
            EXPECT_EQ(out.find(trailing), std::string::npos) << "analysis went on after a fatal message\n" << out;
        else
            EXPECT_NE(out.find(trailing), std::string::npos) << "analysis stopped at a counted message\n" << out;
    }
}

TEST(Analysis, SecondTypeErrorOfAListIsNotReported)
{
    temp_dir_t dir;
    std::string out = analysis_of(dir, "entity e is\nend e;\narchitecture a of e is\nbegin\n  process\n"
                                       "    variable i : integer;\n  begin\n    while i loop\n    end loop;\n"
                                       "    if i then\n    end if;\n    wait;\n  end process;\nend a;\n");
    // Only the number is searched for, without file or line, so a 233 reported at some other place
    // would fail the test as well.
    EXPECT_EQ(out.find("# 233:"), std::string::npos) << out;
}

// Holds the program to not rejecting too much. Several texts differ from a failing case in one
// detail: a deferred constant of range 0 to 7 is completed here with the same range, where 0 to 8
// gives 173, and a function body repeats the default w of its declaration, where defaults of 1 and
// 2 give 175.
TEST(Analysis, LegalCasesNextToTheErrors)
{
    // A new text is added as one more string, with a comma after its last piece. Without the comma
    // the compiler joins it to the next literal, and two designs would be analysed as one. No
    // trailer is added to these texts, as it would turn status 0 into 1.
    const char *const legal[] = {
        // Overloads told apart by their parameter types, bodies paired with
        // their declarations.
        "package p is\n  function f (a : integer) return integer;\n  function f (a : bit) return integer;\n"
        "  procedure q (x : in integer; y : out integer);\nend p;\npackage body p is\n"
        "  function f (a : integer) return integer is\n  begin\n    return a;\n  end f;\n"
        "  function f (a : bit) return integer is\n  begin\n    return 0;\n  end f;\n"
        "  procedure q (x : in integer; y : out integer) is\n  begin\n    y := x;\n  end q;\nend p;\n",
        // A deferred constant completed in the body.
        "package p is\n  constant c : integer;\nend p;\npackage body p is\n  constant c : integer := 4;\nend p;\n",
        // Full declarations that repeat the deferred constant's constraint
        // rather than naming a subtype.
        "package p is\n  constant c : bit_vector(7 downto 0);\n  constant d : integer range 0 to 7;\n"
        "  type m is array (0 to 1, 0 to 2) of bit;\n  constant e : m;\nend p;\n"
        "package body p is\n  constant c : bit_vector(7 downto 0) := x\"A5\";\n  constant d : integer range 0 to 7 := 3;\n"
        "  constant e : m := (\"101\", \"010\");\nend p;\n",
        // Two architectures of different names, work in and outside units.
        "entity e is\n  port (p : in bit);\nend e;\narchitecture a of e is\nbegin\nend a;\n"
        "architecture b of work.e is\nbegin\nend b;\n",
        // Architectures named like a port and a generic of their entity,
        // and a configuration choosing one of them.
        "entity e is\n  generic (g : integer := 1);\n  port (a : in bit; y : out bit);\nend e;\n"
        "architecture a of e is\nbegin\n  y <= a;\nend a;\narchitecture g of e is\nbegin\n  y <= a;\nend g;\n"
        "configuration c of e is\n  for a\n  end for;\nend c;\n",
        // A local declaration hides one made visible by a use clause.
        "package p is\n  constant k : integer := 1;\nend p;\nuse work.p.all;\nentity e is\nend e;\n"
        "architecture a of e is\n  constant k : integer := 2;\nbegin\nend a;\n",
        // A return inside an if branch or a loop completes a function.
        "package p is\n  function f (a : integer) return integer;\nend p;\npackage body p is\n"
        "  function f (a : integer) return integer is\n  begin\n    for i in 0 to 3 loop\n"
        "      if i = a then\n        return i;\n      end if;\n    end loop;\n    return 0;\n  end f;\nend p;\n",
        // Constants computed from other constants, subtypes of arrays,
        // records of arrays, arrays of arrays, functions with defaults.
        "package p is\n  constant w : integer := 8;\n  constant z : integer := w * 2 + 1;\n"
        "  type arr is array (0 to 3) of bit_vector(w - 1 downto 0);\n"
        "  type rec is record\n    a : arr;\n    b : integer range 0 to w;\n  end record;\n"
        "  subtype nibble is bit_vector(3 downto 0);\n  type grid is array (0 to 1, 0 to 2) of nibble;\n"
        "  function f (a : integer := w) return integer;\nend p;\npackage body p is\n"
        "  function f (a : integer := w) return integer is\n  begin\n    return a;\n  end f;\nend p;\n",
        // Groups and attribute specifications by class.
        "package p is\n  group g is (signal, signal <>);\n  signal a, b, c : bit;\n  group x : g (a, b, c);\n"
        "  attribute at : integer;\n  attribute at of others : signal is 1;\nend p;\n",
        // An architecture may use its entity's generics in its declarations.
        "entity e is\n  generic (n : integer := 4);\n  port (p : in bit_vector(n - 1 downto 0));\nend e;\n"
        "architecture a of e is\n  signal s : bit_vector(n - 1 downto 0);\nbegin\nend a;\n",
        // Aggregate targets, constants from generics, type conversions.
        "entity e is\n  generic (g : integer := 1);\n  port (i : in bit; o : out bit);\nend e;\n"
        "architecture a of e is\n  signal s, t : bit;\n  constant c : integer := g + 1;\nbegin\n  process (i)\n"
        "    variable k : integer;\n  begin\n    (s, t) <= bit_vector'(i & i);\n    k := integer(c);\n"
        "  end process;\nend a;\n",
        // Conditions, loop ranges and assignments of matching types.
        "entity e is\nend e;\narchitecture a of e is\n  signal s : integer;\n  signal r : real;\n"
        "  type state is (idle, run);\nbegin\n  process\n    variable b : boolean;\n    variable st : state;\n"
        "  begin\n    wait until b;\n    r <= 2.0;\n    s <= 3;\n    b := s = 3;\n    if b and (s > 2) then\n      st := run;\n"
        "    end if;\n    for k in state loop\n    end loop;\n    for k in 0 to 3 loop\n      exit when b;\n"
        "    end loop;\n  end process;\nend a;\n",
    };
    for (const char *text : legal) {
        // The texts have no names, so the whole source serves as the trace that identifies a
        // failing one.
        SCOPED_TRACE(text);
        temp_dir_t dir;
        run_result_t r;
        std::string out = analysis_of(dir, text, &r);
        EXPECT_EQ(r.status, 0) << out;
        // The closing report is required besides status 0, so that a run which ends quietly
        // without analysing t.vhd does not pass.
        EXPECT_NE(out.find("t.vhd analyze : no errors."), std::string::npos) << out;
    }
}

// Every design file of the test data that says "library ieee" analyses.
TEST(Analysis, IeeeDesignFilesAnalyse)
{
    // Counts the files that were really analysed. Directories that cannot be opened and files
    // without the library clause are passed over silently, so without the minimum at the end the
    // test would succeed even if the test data were not found.
    int seen = 0;
    // The empty entry stands for the test data directory itself. Subdirectories are not descended
    // into, so a further directory with design files has to be added to this list.
    for (const char *sub : {"", "/vhdl", "/sema"}) {
        std::string dir_path = std::string(TV_TEST_DATA) + sub;
        DIR *d = opendir(dir_path.c_str());
        if (!d)
            continue;
        // The names are gathered first and the directory is closed before the program is started.
        // Their order is whatever readdir gives, which does not matter because the files are
        // analysed independently of one another.
        std::vector<std::string> files;
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            // The size is tested first because compare would throw for a name shorter than four
            // characters, such as "." or "..". Being strict, it also leaves out a file called just
            // ".vhd".
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".vhd") == 0)
                files.push_back(dir_path + "/" + n);
        }
        closedir(d);
        for (const std::string &f : files) {
            std::string text = read_file(f);
            std::string lower;
            // VHDL does not distinguish case, so "LIBRARY IEEE" has to be found as well. The cast
            // to unsigned char is needed because std::tolower is undefined for negative values,
            // which a plain char can hold for bytes above 127.
            for (char c : text)
                lower += (char)std::tolower((unsigned char)c);
            // This is a plain text search: a clause with two spaces or a line break between the
            // words is not recognised, while the words inside a VHDL comment are.
            if (lower.find("library ieee") == std::string::npos)
                continue;
            SCOPED_TRACE(f);
            seen++;
            temp_dir_t dir;
            // The file is analysed where it lies, under its full path, and that same path must
            // then appear in the report. The directory of the run is a new temporary one, so no
            // library file written by another test is found in it.
            run_result_t r = run_tvvhdl({"-f", "testa", "-a", f}, dir.path);
            EXPECT_EQ(r.status, 0) << r.all();
            EXPECT_NE(r.all().find(f + " analyze : no errors."), std::string::npos) << r.all();
        }
    }
    EXPECT_GE(seen, 3);
}

// The library files in the current directory are preferred to the
// installed ones, and are held to what the compiler reads from them.
TEST(Analysis, LibraryChecksThroughFilesInTheCurrentDirectory)
{
    // The entity uses nothing from the library. The library clause alone is therefore enough to
    // have the file read and checked, and the four blocks differ in what they put beside this text
    // or, in the last one, in the library named.
    const std::string user = "library tarnvel;\nentity e is\nend e;\n";
    {
        temp_dir_t dir;
        // The expected package is there under its name, but it declares just one of the six
        // operators that the third block supplies. That is refused with 087.
        write_file(dir.file("tarnvel.vhd"), "package array_arith is\n  function \"+\" (l, r : bit_vector) return bit_vector;\n"
                                            "end array_arith;\n");
        std::string out = analysis_of(dir, user);
        EXPECT_NE(out.find("# 087:"), std::string::npos) << out;
    }
    {
        temp_dir_t dir;
        // A library file without the package array_arith gets the same number as one whose package
        // lacks operators. The message is looked for without a line, since just its number is of
        // interest here.
        write_file(dir.file("tarnvel.vhd"), "package other is\nend other;\n");
        std::string out = analysis_of(dir, user);
        EXPECT_NE(out.find("# 087:"), std::string::npos) << out;
    }
    {
        temp_dir_t dir;
        std::string ops;
        // Declares the operators in one form, for example function "mod" (l, r : bit_vector)
        // return bit_vector. With these six the library is accepted and the compile ends with
        // status 0, so declarations without a package body are enough.
        for (const char *op : {"+", "-", "*", "/", "mod", "rem"})
            ops += std::string("  function \"") + op + "\" (l, r : bit_vector) return bit_vector;\n";
        write_file(dir.file("tarnvel.vhd"), "package array_arith is\n" + ops + "end array_arith;\n");
        run_result_t r;
        std::string out = analysis_of(dir, user, &r);
        EXPECT_EQ(r.status, 0) << out;
    }
    {
        temp_dir_t dir;
        // A package of the right name with too little in it: std_ulogic has two values here, where
        // the standard type has nine, and std_logic is not declared. The refusal carries a number
        // of its own, 089 instead of 087, and names the file, so both are checked.
        write_file(dir.file("ieee.vhd"), "package std_logic_1164 is\n  type std_ulogic is ('0', '1');\n"
                                         "  attribute enum_encoding : string;\nend std_logic_1164;\n");
        run_result_t r;
        std::string out = analysis_of(dir, "library ieee;\nentity e is\nend e;\n", &r);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(out.find("# 089:"), std::string::npos) << out;
        EXPECT_NE(out.find("file ieee.vhd is incorrect version"), std::string::npos) << out;
    }
}
