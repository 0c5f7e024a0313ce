// The usage checks seen through the built program: each message at its
// line, exactly as often as it is due, and the legal neighbours that
// analyse without a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// One row of the usage table: a complete design, the numbered messages it has to produce and
// fragments of their wording. Unlike the numbers, the wording is compared without regard to order,
// and an empty texts list means that only lines and numbers are checked.
struct usage_case_t {
    const char *name;
    std::string source;
    // Every numbered message expected, in order: "line N # NNN".
    std::vector<const char *> messages;
    // Texts that must appear in the transcript.
    std::vector<const char *> texts;
};

// All expected line numbers rest on this text being three lines long; a line more or less shifts
// every row. The rows also rely on the ports: a has eight elements from 7 down to 0, so a(9) is
// out of range and a does not fit a vector of four, and o has mode out, so reading it is an error.
const char *const entity_text =
    "entity e is\n"                                                       // 1
    "  port (a : in bit_vector(7 downto 0); o : out bit; y : out bit);\n" // 2
    "end e;\n";                                                           // 3

std::string architecture(const std::string &declarations, const std::string &statements)
{
    // The first operand has to be a std::string, because two plain character pointers cannot be
    // joined with +.
    return std::string(entity_text) + "architecture r of e is\n" + declarations + "begin\n" + statements + "end r;\n";
}

// A process around statements, for the sequential cases.
// Lines: 6 process, then the declarations, begin, the statements.
std::string in_process(const std::string &declarations, const std::string &statements)
{
    return architecture("", "  process (a)\n" + declarations + "  begin\n" + statements + "  end process;\n");
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for the whole test loop.
const std::vector<usage_case_t> &cases()
{
    // Some rows depend on arithmetic: 2 * 5 - 1 folds to 9, above the bound 7, and 200 + 56 folds
    // to 256, one above 255. In the row with (0 to 2 => '0') three elements are named for a vector
    // of four, hence too few. A message due twice on one line is listed twice, as for the slice
    // a(9 downto 8), where both bounds are outside. The rows for 'succ, 'pred, 'leftof and 'val
    // expect two numbers on one line, that of the attribute and 271 for the constant's value.
    static const std::vector<usage_case_t> list = {
        // Lines: 4 architecture, 5 begin, 6 the first statement.
        {"index above the bounds", architecture("", "  y <= a(9);\n"), {"line 6 # 255"},
         {"Array a(7 downto 0) index value 9 is out of range of the bounds (7 downto 0)."}},
        {"static index expression is folded first", architecture("", "  y <= a(2 * 5 - 1);\n"),
         {"line 6 # 255"}, {"index value 9 is out of range"}},
        {"slice with both bounds outside gives one message per bound",
         architecture("  signal v : bit_vector(0 to 1);\n", "  v <= a(9 downto 8);\n"),
         {"line 7 # 255", "line 7 # 255"},
         {"index value 9 is out", "index value 8 is out"}},
        {"second level of an array of arrays",
         architecture("  type m is array (0 to 3) of bit_vector(7 downto 0);\n  signal mm : m;\n",
                      "  y <= mm(1)(8);\n")
             ,
         {"line 8 # 255"},
         {"Array mm(0 to 3)(7 downto 0) index 2 index value 8 is out of range of the bounds (7 downto 0)."}},
        {"first level of an array of arrays",
         architecture("  type m is array (0 to 3) of bit_vector(7 downto 0);\n  signal mm : m;\n",
                      "  y <= mm(4)(0);\n")
             ,
         {"line 8 # 255"},
         {"Array mm(0 to 3)(7 downto 0) index 1 index value 4 is out of range of the bounds (0 to 3)."}},
        {"index past an alias's own bounds, inside its object's",
         architecture("  alias am : bit_vector(3 downto 0) is a(7 downto 4);\n", "  y <= am(4);\n"),
         {"line 7 # 255"}, {"index value 4 is out of range of the bounds (3 downto 0)."}},
        {"any index of a null array is outside it",
         architecture("  signal n : bit_vector(1 to 0);\n", "  y <= n(0);\n"), {"line 7 # 255"},
         {"bounds (1 to 0)."}},
        {"signal assignment of another length",
         architecture("  signal v : bit_vector(0 to 3);\n", "  v <= a;\n"), {"line 7 # 254"},
         {"Operands of <= have incompatible lengths."}},
        {"variable assignment of another length",
         in_process("    variable w : bit_vector(0 to 3);\n", "    w := a;\n"), {"line 9 # 254"},
         {"Operands of := have incompatible lengths."}},
        {"null array against a non-null one",
         architecture("  signal n : bit_vector(3 downto 4);\n  signal v : bit_vector(0 to 0);\n", "  n <= v;\n")
             ,
         {"line 8 # 254"}, {}},
        {"value above the target subtype",
         architecture("  signal x : integer range 0 to 255;\n", "  x <= 300;\n"), {"line 7 # 271"},
         {"Value assigned to target is outside range of values in target subtype."}},
        {"value below the target subtype",
         in_process("    variable x : integer range 1 to 9;\n", "    x := 0;\n"), {"line 9 # 271"}, {}},
        {"folded value outside the target subtype",
         architecture("  signal x : integer range 0 to 255;\n", "  x <= 200 + 56;\n"), {"line 7 # 271"},
         {}},
        {"initial value outside the subtype", architecture("  signal x : integer range 0 to 3 := 4;\n", ""),
         {"line 5 # 271"}, {}},
        {"case over an enumeration misses a literal",
         in_process("    type st is (s0, s1, s2);\n    variable s : st;\n",
                    "    case s is\n      when s0 => y <= '0';\n      when s2 => y <= '1';\n    end case;\n")
             ,
         {"line 10 # 262"}, {"Missing choice in case statement."}},
        {"case over an integer subtype misses its high end",
         in_process("    variable i : integer range 0 to 7;\n",
                    "    case i is\n      when 0 to 3 => y <= '0';\n      when 4 to 6 => y <= '1';\n"
                    "    end case;\n")
             ,
         {"line 9 # 262"}, {}},
        {"overlapping ranges", in_process("    variable i : integer range 0 to 7;\n",
                                          "    case i is\n      when 0 to 3 => y <= '0';\n"
                                          "      when 2 to 5 => y <= '1';\n      when others => y <= '0';\n"
                                          "    end case;\n")
                                   ,
         {"line 11 # 258"}, {"Duplicate choice in case statement, it is a duplicate of choice on line 10."}},
        {"a range holding an earlier range", in_process("    variable i : integer range 0 to 7;\n",
                                                        "    case i is\n      when 2 to 3 => y <= '0';\n"
                                                        "      when 0 to 5 => y <= '1';\n"
                                                        "      when others => y <= '0';\n    end case;\n")
                                                 ,
         {"line 11 # 258"}, {"duplicate of choice on line 10."}},
        {"a duplicate inside one alternative",
         in_process("    variable i : integer range 0 to 7;\n",
                    "    case i is\n      when 1 | 1 => y <= '0';\n      when others => y <= '1';\n"
                    "    end case;\n")
             ,
         {"line 10 # 258"}, {}},
        // Each choice is searched for in the rest of its alternative and in
        // every later one; each alternative holding an overlap gives one
        // message at its first overlapping choice.
        {"duplicates over several alternatives, in the order of the earlier choices",
         in_process("    variable i : integer range 0 to 7;\n",
                    "    case i is\n      when 1 => y <= '0';\n      when 2 | 1 | 1 => y <= '1';\n"
                    "      when 1 | 0 to 3 => y <= '0';\n      when 5 to 6 | 6 => y <= '1';\n"
                    "      when others => y <= '0';\n    end case;\n"),
         {"line 11 # 258", "line 12 # 258", "line 12 # 258", "line 11 # 258", "line 12 # 258", "line 12 # 258",
          "line 13 # 258"},
         {"duplicate of choice on line 10.", "duplicate of choice on line 11.", "duplicate of choice on line 12.",
          "duplicate of choice on line 13."}},
        {"universal integer selector without others",
         in_process("", "    case 5 is\n      when 1 => y <= '0';\n    end case;\n"), {"line 8 # 260"},
         {"Choice Others is required when case statement expression is a universal integer."}},
        {"choice outside the selector's base type",
         in_process("    type t is range 0 to 7;\n    variable tt : t;\n",
                    "    case tt is\n      when 9 => y <= '0';\n      when others => y <= '1';\n    end case;\n")
             ,
         {"line 11 # 201"}, {"Value of when expression is outside range of values of case expression."}},
        {"selected signal assignment misses a literal",
         architecture("  type st is (s0, s1, s2);\n  signal s : st;\n",
                      "  with s select\n    y <= '0' when s0,\n         '1' when s1;\n")
             ,
         {"line 8 # 261"}, {"Missing choice in selected signal assignment."}},
        {"selected signal assignment with a duplicate",
         architecture("  signal i : integer range 0 to 3;\n",
                      "  with i select\n    y <= '0' when 0 to 2,\n         '1' when 2 to 3;\n")
             ,
         {"line 9 # 257"}, {"Duplicate choice in selected signal assignment, it is a duplicate of choice on line 8."}},
        {"negative exponent of an integer",
         in_process("    variable x : integer;\n", "    x := 2 ** (-1);\n"), {"line 9 # 214"},
         {"Exponent is negative, left operand must be a floating point type."}},
        {"an out port read", architecture("", "  y <= o;\n"), {"line 6 # 188"},
         {"Signal 'o' is not readable as it has mode OUT."}},
        // Aggregates: line 5 declares v, line 6 begin, line 7 the statement.
        {"an index named twice in an aggregate",
         architecture("  signal v : bit_vector(0 to 3);\n", "  v <= (1 => '0',\n        1 => '1', others => '0');\n"),
         {"line 8 # 256"}, {"Duplicate association in array aggregate, it is a duplicate of association on line 7."}},
        {"too few positional elements",
         architecture("  signal v : bit_vector(0 to 3);\n", "  v <= ('0', '1', '0');\n"), {"line 7 # 265"},
         {"Too few elements in array aggregate."}},
        {"too many positional elements, reported once",
         architecture("  signal v : bit_vector(0 to 3);\n", "  v <= ('0', '1', '0', '1', '1');\n"),
         {"line 7 # 268"}, {"Too many elements in array aggregate."}},
        {"a named range too short", architecture("  signal v : bit_vector(0 to 3);\n", "  v <= (0 to 2 => '0');\n"),
         {"line 7 # 265"}, {}},
        {"a choice outside the index range",
         architecture("  signal v : bit_vector(0 to 3);\n", "  v <= (5 => '0', others => '1');\n"), {"line 7 # 263"},
         {"The value of the choice is outside the range of array elements."}},
        // Attribute parameters at the ends of a type: line 5 the type, 6 the constant.
        {"successor of the last literal",
         architecture("  type st is (s0, s1, s2);\n  constant k : st := st'succ(s2);\n", ""),
         {"line 6 # 275", "line 6 # 271"}, {"Parameter of attribute 'succ equals prefix'base'high."}},
        {"predecessor of the first literal",
         architecture("  type st is (s0, s1, s2);\n  constant k : st := st'pred(s0);\n", ""),
         {"line 6 # 276", "line 6 # 271"}, {"Parameter of attribute 'pred equals prefix'base'low."}},
        {"leftof of the left bound",
         architecture("  type t is range 9 downto 0;\n  constant k : t := t'leftof(9);\n", ""),
         {"line 6 # 277", "line 6 # 271"}, {"Parameter of attribute 'leftof equals prefix'base'left."}},
        {"val beyond the last position",
         architecture("  type st is (s0, s1, s2);\n  constant k : st := st'val(3);\n", ""),
         {"line 6 # 279", "line 6 # 271"}, {"Parameter of attribute 'val is too large."}},
        {"val below the first position",
         architecture("  type st is (s0, s1, s2);\n  constant k : st := st'val(-1);\n", ""),
         {"line 6 # 280", "line 6 # 271"}, {"Parameter of attribute 'val is too small."}},
    };
    return list;
}

std::string located(const std::string &what) { return "t.vhd " + what + ":"; }

// Counts by position. Each search starts one character after the previous hit, so overlapping
// occurrences would be counted too.
size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        n++;
    return n;
}

} // namespace

TEST(UsageChecks, MessagesAtTheirLines)
{
    // The checks do not stop at a failure, so one run reports every bad row, and the trace names
    // the row concerned.
    for (const usage_case_t &c : cases()) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), c.source);
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
        std::string out = r.all();
        EXPECT_EQ(r.status, 1) << out;
        // The expected messages in order, and no other numbered message.
        size_t at = 0;
        // Walks through the transcript with a moving start position, so an expected message counts
        // only when it comes after the one before it.
        for (const char *m : c.messages) {
            size_t p = out.find(located(m), at);
            EXPECT_NE(p, std::string::npos) << m << "\n" << out;
            if (p != std::string::npos)
                at = p + 1;
        }
        // The loop above shows only that the expected messages are there; the total shows that
        // there are no others. It relies on " # " occurring once for each numbered message and
        // nowhere else in the output.
        EXPECT_EQ(count_of(out, " # "), c.messages.size()) << out;
        // Message texts are wrapped at 80 columns: compare them unwrapped.
        std::string flat;
        // Rebuilds the transcript with its continuation lines joined, so that the texts in the
        // table can be written as one line.
        for (size_t i = 0; i < out.size(); i++) {
            // A continuation line is recognised by five leading spaces; other line ends are kept.
            // At a line end that closes the transcript, i + 1 equals the size, which compare
            // accepts as an empty rest that does not match.
            if (out[i] == '\n' && out.compare(i + 1, 5, "     ") == 0) {
                // One space stands in for the line end and the indentation, so "bounds", a line
                // end, five spaces and "(7 downto 0)" become "bounds (7 downto 0)".
                flat += ' ';
                // Skips the five spaces; the loop's own increment steps over the line end.
                i += 5;
            } else {
                flat += out[i];
            }
        }
        // Searched in the joined text, while a failure prints the output as it was written, with
        // its line breaks.
        for (const char *t : c.texts)
            EXPECT_NE(flat.find(t), std::string::npos) << t << "\n" << out;
    }
}

// The counterpart of the table: a single design file from the test data, which has to pass as a
// whole.
TEST(UsageChecks, LegalNeighboursAnalyseWithoutMessages)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", std::string(TV_TEST_DATA) + "/vhdl/usage/legal.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.out.find("no errors.\n"), std::string::npos) << r.all();
    // Stricter than the status alone: a numbered message that left the status at 0 would still
    // fail here.
    EXPECT_EQ(r.all().find(" # "), std::string::npos) << r.all();
}
