// The parser: real design files parse without error, syntax errors end the
// compile with messages 1 to 3 at the right token and line, and the tree
// builders report their own messages.
#include "front_end_fixture.h"

#include <map>
#include "vhdl/syntax/grammar.h"

using namespace vhdl_test;

namespace {

// Adds nothing to FrontEnd. The name of its own gives these tests the Parser suite while they use
// the shared fixture's helpers and state.
class Parser : public FrontEnd {};

// Kinds of every node reachable from the finished units, counted.
std::map<int, int> *kind_counts;

// Visitor for node_walk_any. It returns false for each node so that the walk goes on. The exact
// totals in LargeDesignsKeepTheStackShallow hold only if no node ends the walk early.
bool count_kind(vhdl_node_t *n, void *)
{
    (*kind_counts)[n->kind]++;
    return false;
}

// Has the signature of design_unit_observer, so it runs once for each finished unit and adds that
// unit's three trees to *kind_counts. The totals build up over units and files until the pointer
// is moved to another map. kind_counts must point to a live map before a parse starts with this
// observer in place.
void count_unit(const char *, int, vhdl_node_t *a, vhdl_node_t *b, vhdl_node_t *c)
{
    node_walk_any(a, count_kind, nullptr);
    node_walk_any(b, count_kind, nullptr);
    node_walk_any(c, count_kind, nullptr);
}

// Counts how often a message number appears in the transcript, whatever the text after it. The
// number is padded to three digits as in the printed form, so number 2 searches for "# 002:" and
// cannot match "# 102:". Each search starts one character past the last hit, which makes the loop
// advance and end.
int message_count(const std::string &transcript, int number)
{
    char key[16];
    snprintf(key, sizeof key, "# %03d:", number);
    int n = 0;
    for (size_t p = transcript.find(key); p != std::string::npos; p = transcript.find(key, p + 1))
        n++;
    return n;
}

} // namespace

TEST_F(Parser, DesignFilesParseWithoutError)
{
    // One map collects the counts of all four files, so a node kind passes if at least one of the
    // files produces it.
    std::map<int, int> counts;
    kind_counts = &counts;
    design_unit_observer = count_unit;
    for (const char *file : {"types_pkg.vhd", "counter.vhd", "structure.vhd", "expressions.vhd"}) {
        SCOPED_TRACE(file);
        auto r = parse_file(std::string(TV_TEST_DATA) + "/vhdl/" + file);
        // An exit code of -1 means that the parse returned without a compile exit. It is checked
        // apart from parse_result because a fatal error leaves through the exit, where the code is
        // 1.
        EXPECT_EQ(r.exit_code, -1) << r.transcript;
        EXPECT_EQ(r.parse_result, 0);
        EXPECT_EQ(error_count, 0) << r.transcript;
        // One region is the resting depth between units. A higher value would mean that some
        // construct opened a region and did not close it, and names of one unit would then stay
        // visible in the next.
        EXPECT_EQ(scope_depth(), 1) << "regions left open";
    }
    // Every statement kind reached the trees.
    for (int kind : {KIND_PROCESS, KIND_IF_STATEMENT, KIND_CASE_STATEMENT, KIND_WHEN, KIND_FOR_LOOP,
                     KIND_WHILE_LOOP, KIND_PLAIN_LOOP, KIND_LEAVE, KIND_WAIT, KIND_ASSERTION, TOK_ASSIGN,
                     KIND_INSTANCE, KIND_BLOCK, KIND_BLOCK_MAP, KIND_BLOCK_GUARD, KIND_SPECIFICATION,
                     KIND_ENTITY_ASPECT, KIND_AGGREGATE, KIND_ATTRIBUTE, KIND_RANGE, KIND_DECLARATION,
                     KIND_SELECTED_NAME, KIND_QUALIFIED_EXPRESSION, KIND_LABEL, KIND_XNOR, TOK_SLL})
        EXPECT_GT(counts[kind], 0) << token_name(kind) << " (" << kind << ")";
    // The map is a local of this test, so the pointer is cleared before the map goes out of scope.
    kind_counts = nullptr;
}

namespace {

std::string design(const std::string &declarations, const std::string &statements)
{
    return "entity e is port (a, b, c : in bit; y : out bit); end;\n"
           "architecture r of e is\n" +
           declarations + "begin\n" + statements + "end;\n";
}

// One faulty source with the single message it must give. The line, number and message are joined
// into the exact text looked for in the transcript, and fatal chooses which ending is expected.
struct error_case_t {
    const char *name;
    std::string text;
    int line;
    int number;
    const char *message; // the whole message text after "# NNN: "
    bool fatal;
};

} // namespace

TEST_F(Parser, SyntaxAndBuilderErrors)
{
    const std::string in_process_head = "process begin\n";
    const error_case_t cases[] = {
        {"syntax error at a reserved word", design("", "y <= a and b or c;\n"), 4, 2, "Syntax error near \"OR\".", true},
        {"syntax error at an identifier", "entity e is\n port (a : in bit);\n count x;\nend;\n", 3, 2,
         "Syntax error near \"count\".", true},
        {"syntax error at a character literal", design("", "y <= 'a' 'b';\n"), 4, 3, "Syntax error near ''b''.",
         true},
        {"empty file", "", 1, 1, "Unexpected end of file.", true},
        {"context clause alone", "library ieee;\nuse ieee.std_logic_1164.all;\n", 3, 1, "Unexpected end of file.",
         true},
        {"file ending inside a unit", "entity e is\nport (a : in bit);\n", 3, 1, "Unexpected end of file.", true},
        {"exit outside a loop", design("", "process begin\nexit;\nend process;\n"), 5, 135,
         "An Exit statement must be within a loop statement.", false},
        {"next outside a loop", design("", "process begin\nnext;\nend process;\n"), 5, 178,
         "Next statement must be within a Loop statement.", false},
        {"loop label mismatch", design("", "process begin\nl1 : for i in 0 to 3 loop null;\nend loop l2;\n"
                                           "end process;\n"),
         6, 134, "The label at end of the Loop does not match Loop label.", false},
        {"others not last", design("", "process begin\ncase a is\nwhen others => null;\nwhen '1' => null;\n"
                                       "end case; end process;\n"),
         6, 131, "Others must be the last choice in a case statement.", false},
        {"others not alone", design("", "process begin\ncase a is\nwhen '0' => null;\nwhen others | '1' => null;\n"
                                        "end case; end process;\n"),
         7, 133, "Others must be the only choice in a case alternative.", false},
        {"unknown unit", design("constant k : integer := 5\nxyz;\n", ""), 4, 125, "'xyz' is not a Physical Unit.",
         false},
        {"exit naming a block", design("", "blk : block begin\nprocess begin loop\nexit blk;\nend loop; end process;\n"
                                           "end block;\n"),
         6, 136, "An Exit statement specifies a label that is not a Loop label.", false},
        {"return outside a subprogram", design("", "process begin\nreturn;\nend process;\n"), 5, 138,
         "A Return statement must be within a Function or Procedure.", false},
        {"return value in a procedure",
         design("procedure p is begin\nreturn 1;\nend;\n", ""), 4, 109,
         "A Return statement in a procedure must not return an expression.", false},
        {"entity end name", "entity e is\nend f;\n", 2, 116, "Name at end of Entity does not match Entity name.", false},
        {"null inside an expression", design("", "process begin\ny <= a and null;\nend process;\n"), 5, 129,
         "Illegal NULL in expression, NULL must be in a simple assignment.", false},
        {"block label mismatch", design("", "blk : block begin\nend block other;\n"), 5, 134,
         "The label at end of the Block does not match Block label.", false},
    };
    for (const error_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is normally set up once per test. Doing it by hand for each row gives every
        // case a fresh front end, without which the error count and open regions of one row would
        // carry into the next and error_count could not be 1 each time.
        TearDown();
        SetUp();
        // A long message is folded with a newline and five blanks. The loop below turns each such
        // six-character break into one blank, so the table can hold messages as plain single
        // lines.
        auto r = parse_text(c.text);
        // Compare the message unwrapped.
        for (size_t p = r.transcript.find("\n     "); p != std::string::npos; p = r.transcript.find("\n     "))
            r.transcript.replace(p, 6, " ");
        char expected[300];
        snprintf(expected, sizeof expected, "test.vhd line %d # %03d: %s", c.line, c.number, c.message);
        EXPECT_NE(r.transcript.find(expected), std::string::npos) << r.transcript;
        // The number must appear once, and the total must be one as well. Together the two checks
        // catch both a repeated message and a follow-on error with another number.
        EXPECT_EQ(message_count(r.transcript, c.number), 1) << r.transcript;
        EXPECT_EQ(error_count, 1) << r.transcript;
        // A fatal error ends the compile with code 1 and the closing count line. Any other error
        // is only counted, and the parser must still reach the end of the file and return 0.
        if (c.fatal) {
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(r.transcript.find("1 Error, exiting....\n"), std::string::npos);
        } else {
            EXPECT_EQ(r.exit_code, -1) << "a counted error does not stop the parse";
            EXPECT_EQ(r.parse_result, 0);
        }
    }
}

TEST_F(Parser, LargeDesignsKeepTheStackShallow)
{
    // 10,000 concurrent statements (a right-recursive list) and very long
    // expressions and association lists parse, and their trees are walked
    // and freed without recursion.
    std::string statements;
    for (int i = 0; i < 10000; i++)
        statements += "y <= a and b;\n";
    std::string expression = "a";
    // The operator "xor" groups to the left, so this makes a tree 100,000 levels deep on one side,
    // not a wide one. A walk that called itself per level would need as many stack frames.
    for (int i = 0; i < 100000; i++)
        expression += " xor b";
    std::string call = "(a";
    // The list has 50,001 elements, one "a" and 50,000 times "b", which matches the bounds 0 to
    // 50000 of signal v.
    for (int i = 0; i < 50000; i++)
        call += ", b";
    call += ")";
    statements += "y <= " + expression + ";\nv <= " + call + ";\n";
    std::map<int, int> counts;
    kind_counts = &counts;
    design_unit_observer = count_unit;
    auto r = parse_text(design("signal v : bit_vector(0 to 50000);\n", statements));
    kind_counts = nullptr;
    // Only the first 2000 characters are shown, since a failure here could print a huge
    // transcript.
    EXPECT_EQ(r.exit_code, -1) << r.transcript.substr(0, 2000);
    EXPECT_EQ(error_count, 0);
    // Each concurrent assignment becomes a process of its own: the 10,000 short ones, the long
    // expression and the long list make 10,002. The "and" count comes from the short statements
    // alone and the "xor" count from the one expression.
    EXPECT_EQ(counts[KIND_PROCESS], 10002);
    EXPECT_EQ(counts[KIND_XOR], 100000);
    EXPECT_EQ(counts[KIND_AND], 10000);
}

TEST_F(Parser, DiscreteRangesByTypeMarkOrExpression)
{
    // A discrete range may start with a name that is either a type mark or the beginning of an
    // expression, and the parser learns which only from what follows. "idx_t" stands alone as a
    // type, while "work.p.n - 1 downto 0" starts with a similar name and means 3 downto 0, as n is
    // 4. Each form appears in a signal's index constraint and in a generate loop.
    const std::string text =
        "package p is constant n : integer := 4; subtype idx_t is integer range 0 to 3; end p;\n"
        "use work.p.all;\n"
        "entity d is end;\n"
        "architecture r of d is\n"
        "  signal s1 : bit_vector(work.p.n - 1 downto 0);\n"
        "  signal s2 : bit_vector(idx_t);\n"
        "  signal s3 : bit_vector(natural range 0 to 3);\n"
        "  signal s4 : bit_vector(s1'range);\n"
        "begin\n"
        "  g1 : for i in idx_t generate end generate;\n"
        "  g2 : for i in s1'reverse_range generate end generate;\n"
        "  g3 : for i in work.p.n - 1 downto 0 generate end generate;\n"
        "end;\n";
    auto r = parse_text(text);
    EXPECT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(error_count, 0) << r.transcript;
}

namespace {

std::vector<std::string> *finished_units;
// Keeps the nested parse to a single run. The inner units reach the same observer, which would
// otherwise start another inner parse for each of them without end.
bool nested_done;

void record_unit(const char *name, int, vhdl_node_t *, vhdl_node_t *, vhdl_node_t *)
{
    finished_units->push_back(name);
}

// After the outer file's first unit, a second file is parsed from inside
// the parser's action, as a library analysed from source would be.
void parse_nested_once(const char *name, int kind, vhdl_node_t *a, vhdl_node_t *b, vhdl_node_t *c)
{
    // The unit is recorded before anything nested starts, which puts "outer_a" ahead of the inner
    // names in the expected list.
    record_unit(name, kind, a, b, c);
    if (nested_done)
        return;
    // Must be set before vhdl_parse is called, because the observer is entered again during that
    // call.
    nested_done = true;
    static const char inner[] = "package inner_pkg is\n constant k : integer := 1;\nend;\n"
                                "entity inner_e is end inner_e;\n";
    // The length leaves out the terminating zero of the array, so the lexer sees only source text.
    // The push and the pop have to enclose the parse: the outer file can go on only when the inner
    // text is off the lexer's stack.
    lex_push_text("inner.vhd", inner, sizeof inner - 1);
    EXPECT_EQ(vhdl_parse(), 0);
    lex_pop_file();
}

} // namespace

TEST_F(Parser, NestedParseResumesTheOuterFile)
{
    std::vector<std::string> units;
    finished_units = &units;
    nested_done = false;
    design_unit_observer = parse_nested_once;
    auto r = parse_text("entity outer_a is end;\nentity outer_b is\nend outer_b;\n", "outer.vhd");
    EXPECT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(error_count, 0) << r.transcript;
    // The order shows that both inner units were finished inside the action for "outer_a". The
    // presence of "outer_b" shows that the outer parser kept its place and any token it had
    // already read.
    EXPECT_EQ(units, (std::vector<std::string>{"outer_a", "inner_pkg", "inner_e", "outer_b"}));
    finished_units = nullptr;
}

// A reset of the front end ends the analysis with everything it made: the
// units' references and the sources' names go with the record, so that no
// node stays in use to keep the slabs and the file names for the next one.
TEST_F(Parser, AResetLeavesNoTreeInUse)
{
    // Measured against what earlier tests of the process may have left.
    long before = node_pool_counts().live;
    auto r = parse_text("package p is\n constant k : integer := 3;\nend p;\n"
                        "entity e is port (a : in bit; s : in bit_vector(1 downto 0); y, z : out bit); end e;\n"
                        "architecture r of e is\nbegin\ny <= not a;\n"
                        "with s select z <= a when \"00\", not a when others;\nend r;\n");
    EXPECT_EQ(r.exit_code, -1) << r.transcript;
    // Makes sure that the parse really left a unit list and live nodes. Without this the
    // comparison after the reset would also hold for a parse that built nothing.
    ASSERT_NE(front().design_unit_list, nullptr);
    EXPECT_GT(node_pool_counts().live, before);
    vhdl_front_end_reset();
    EXPECT_EQ(node_pool_counts().live, before);
    // Held slabs and file names can be required to be gone only if no node was live at the start,
    // since nodes left by an earlier test may still need them.
    if (before == 0) {
        EXPECT_EQ(node_pool_counts().held, 0);
        EXPECT_EQ(front().file_name_chain, nullptr);
    }
}
