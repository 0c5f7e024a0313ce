// Type checking by the built program: each type error is reported at its
// line, the fatal ones end the compile, and the legal forms next to them
// analyse without a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// One row of the table of single type errors. type_design turns a row into a complete design,
// analyse runs the program on it, and the test works out the expected message from line and
// number. Rows hold no absolute line numbers, so the text ahead of the statements can change
// without touching them.
struct type_case_t {
    const char *name;
    const char *declarations; // architecture declarations
    const char *statements;   // process statements (the process waits first)
    // Offset from zero: the expected line is that of the first statement plus this value. The next
    // and exit rows use 1 because the loop header takes the line before them.
    int line;                 // line of the message, counted from the first statement line
    int number;
    // Decides whether the error in the trailing entity must be absent (true) or present (false).
    // The exit status is 1 either way.
    bool fatal;
};

// Line 1 of the file is the entity; the declarations start on line 5 and
// the statements follow "begin" of the process.
std::string type_design(const type_case_t &c, int *first_statement_line)
{
    std::string text = "entity e is\n  generic (g : integer := 3);\n  port (i : in bit; o : out bit);\nend e;\n"
                       "architecture a of e is\n";
    text += c.declarations;
    text += "begin\n  process\n  begin\n    wait on i;\n";
    int lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    *first_statement_line = lines + 1;
    text += c.statements;
    text += "  end process;\nend a;\n";
    // A counted error after the case: seen only when analysis went on.
    text += "entity trailer is\nend trailer_mismatch;\n";
    return text;
}

// Equals the number of the last line only because type_design ends its text with a line end.
int line_count(const std::string &text)
{
    int n = 0;
    for (char ch : text)
        n += ch == '\n';
    return n;
}

// Every declaration here has to end with a line end, because type_design finds the statement line
// by counting them.
const char *const common =
    "  signal s : integer;\n  signal r : real;\n  signal v : bit_vector(7 downto 0);\n"
    "  type grid is array (0 to 1) of bit_vector(0 to 2);\n  signal m : grid;\n";

// Statement lines are counted from 0 (the first statement).
const std::vector<type_case_t> type_cases = {
    {"boolean into an integer variable", "", "    s <= true;\n", 0, 204, false},
    {"real literal with a fraction", "", "    r <= 2.5;\n", 0, 514, false},
    {"integer literal beyond the integers", "", "    s <= 99999999999;\n", 0, 512, false},
    {"aggregate element of another type", "", "    v <= (1, 2, 3, 4, 5, 6, 7, 8);\n", 0, 224, false},
    {"string of characters into bits", "", "    v <= \"abcdefgh\";\n", 0, 225, false},
    {"slice against the prefix's direction", "", "    v(0 to 3) <= \"0000\";\n", 0, 227, false},
    {"'pos of an array", "", "    s <= v'pos(1);\n", 0, 230, false},
    {"'length of a scalar", "", "    s <= s'length;\n", 0, 231, false},
    {"dimension beyond the array", "", "    s <= m'length(3);\n", 0, 232, false},
    {"if over an integer", "", "    if s then\n    end if;\n", 0, 233, false},
    {"wait until an integer", "", "    wait until s;\n", 0, 234, false},
    {"case over a real", "", "    case r is\n      when others => null;\n    end case;\n", 0, 236, false},
    {"case over a two-dimensional array", "", "    case m is\n      when others => null;\n    end case;\n", 0,
     238, false},
    {"case over a literal of no known type", "",
     "    case \"01\" is\n      when others => null;\n    end case;\n", 0, 240, false},
    {"case over a subtype with a generic range", "  signal w : integer range 0 to g;\n",
     "    case w is\n      when others => null;\n    end case;\n", 0, 242, false},
    {"loop over a real range", "", "    for k in 0.0 to 1.0 loop\n    end loop;\n", 0, 243, false},
    {"assertion of an integer", "", "    assert s;\n", 0, 244, false},
    {"report of an integer", "", "    assert true report 3;\n", 0, 246, false},
    {"severity of an integer", "", "    assert true severity 3;\n", 0, 245, false},
    {"next when an integer", "", "    for k in 0 to 1 loop\n      next when s;\n    end loop;\n", 1, 289, false},
    {"exit when an integer", "", "    for k in 0 to 1 loop\n      exit when s;\n    end loop;\n", 1, 290, false},
    {"while an integer", "", "    while s loop\n    end loop;\n", 0, 291, false},
    {"indexing a scalar", "", "    s <= s(0);\n", 0, 286, true},
    {"index of another type", "", "    v(true) <= '0';\n", 0, 287, true},
    {"conversion of two operands", "", "    s <= integer(1, 2);\n", 0, 113, false},
};

// The file is passed by its bare name together with dir.path, and the expected keys accordingly
// start with t.vhd and no directory. The caller owns dir and keeps it alive over the run.
run_result_t analyse(const temp_dir_t &dir, const std::string &text)
{
    write_file(dir.file("t.vhd"), text);
    return run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
}

} // namespace

TEST(TypeMessages, EachAtItsLineFatalOrCounted)
{
    for (const type_case_t &c : type_cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        type_case_t with_common = c;
        std::string declarations = std::string(common) + c.declarations;
        with_common.declarations = declarations.c_str();
        int first = 0;
        std::string text = type_design(with_common, &first);
        run_result_t r = analyse(dir, text);
        std::string out = r.all();
        EXPECT_EQ(r.status, 1) << out;
        char key[64];
        snprintf(key, sizeof key, "t.vhd line %d # %03d:", first + c.line, c.number);
        EXPECT_NE(out.find(key), std::string::npos) << key << "\n" << out;
        int trailer = line_count(text);
        snprintf(key, sizeof key, "t.vhd line %d # 116:", trailer);
        if (c.fatal)
            EXPECT_EQ(out.find(key), std::string::npos) << "analysis went on after a fatal message\n" << out;
        else
            EXPECT_NE(out.find(key), std::string::npos) << "analysis stopped at a counted message\n" << out;
    }
}

TEST(TypeMessages, DeclarationMessages)
{
    struct {
        const char *text;
        // Null marks a text that has to analyse with status 0. It is used for the integer
        // selector, the legal counterpart of the real selector that gets message 235.
        const char *key;
    } const declarations[] = {
        {"package p is\n  type t is range 'a' to 'z';\nend p;\n", "t.vhd line 2 # 209:"},
        {"package p is\n  signal c : integer := 2.5;\nend p;\n", "t.vhd line 2 # 514:"},
        {"package p is\n  signal c : bit_vector(0 to 1) := (true, false);\nend p;\n", "t.vhd line 2 # 224:"},
        {"entity e is\nend e;\narchitecture a of e is\n  signal s : integer;\nbegin\n"
         "  b : block (s)\n  begin\n  end block;\nend a;\n",
         "t.vhd line 6 # 208:"},
        {"entity e is\nend e;\narchitecture a of e is\n  signal s : integer;\nbegin\n"
         "  with s select s <= 1 when others;\nend a;\n",
         nullptr},
        {"entity e is\nend e;\narchitecture a of e is\n  signal s : integer;\n  signal r : real;\nbegin\n"
         "  with r select s <= 1 when others;\nend a;\n",
         "t.vhd line 7 # 235:"},
    };
    for (const auto &d : declarations) {
        SCOPED_TRACE(d.text);
        temp_dir_t dir;
        run_result_t r = analyse(dir, d.text);
        // Has to come before the checks below, since find cannot take a null pointer.
        if (!d.key) {
            EXPECT_EQ(r.status, 0) << r.all();
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.all();
        EXPECT_NE(r.all().find(d.key), std::string::npos) << d.key << "\n" << r.all();
    }
}

// Forms next to the errors that must type-check: the context settles
// literals, strings, aggregates, slices and attributes.
TEST(TypeMessages, LegalFormsAnalyse)
{
    // The bodies depend on the types in common: v runs from 7 down to 0, so v(7 downto 4) takes a
    // string of four, and each element of m has three bits, so m(0) takes "010".
    const char *const bodies[] = {
        "    v <= \"10101010\";\n    v(7 downto 4) <= \"0000\";\n    v <= (others => '0');\n"
        "    v <= (7 => '1', others => '0');\n    v(3 downto 0) <= v(7 downto 4);\n",
        "    s <= v'length + v'high - v'low;\n    s <= integer'(5);\n    r <= 2.0;\n    s <= s;\n",
        "    for k in v'range loop\n      v(k) <= '1';\n    end loop;\n    for k in m'range loop\n    end loop;\n",
        "    case v is\n      when \"00000000\" => s <= 0;\n      when others => s <= 1;\n    end case;\n",
        "    case s is\n      when 0 | 1 => null;\n      when 2 to 5 => null;\n      when others => null;\n"
        "    end case;\n",
        "    m(0) <= \"010\";\n    m(1)(2) <= '1';\n    assert i = '1' report \"bad\" severity note;\n",
        "    if i'event then\n      o <= i;\n    end if;\n    s <= character'pos('a');\n",
    };
    for (const char *body : bodies) {
        SCOPED_TRACE(body);
        temp_dir_t dir;
        type_case_t c{"legal", common, body, 0, 0, false};
        int first = 0;
        std::string text = type_design(c, &first);
        // The trailer holds a deliberate error that would turn the status into 1, so it is cut off
        // here. Only the length of this copy is used, so it has to stay as long as the text that
        // type_design appends.
        text.resize(text.size() - std::string("entity trailer is\nend trailer_mismatch;\n").size());
        run_result_t r = analyse(dir, text);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("t.vhd analyze : no errors."), std::string::npos) << r.all();
    }
}

// Only the first type error of a list is reported: the rest of the list
// goes unchecked once an error is counted.
TEST(TypeMessages, FollowOnErrorsOfAListAreNotReported)
{
    temp_dir_t dir;
    // Three statements with an error each: a boolean into an integer, an integer into a real, and
    // an integer as a condition. Only the first may show up in the transcript.
    type_case_t c{"two errors", common, "    s <= true;\n    r <= s;\n    if s then\n    end if;\n", 0, 0, false};
    int first = 0;
    run_result_t r = analyse(dir, type_design(c, &first));
    EXPECT_NE(r.all().find("# 204:"), std::string::npos) << r.all();
    EXPECT_EQ(r.all().find("# 233:"), std::string::npos) << r.all();
    // Both assignments would carry number 204, so the second is told apart by its line, which is
    // first + 1, or 16 here.
    EXPECT_EQ(r.all().find("line " + std::to_string(first + 1) + " # 204:"), std::string::npos) << r.all();
}
