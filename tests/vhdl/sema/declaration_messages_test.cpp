// Declaration messages that source text cannot reach through the grammar
// (a function parameter of mode out, a literal below the smallest integer)
// given through the analysis calls themselves, and those it reaches through
// the built program.
#include <gtest/gtest.h>

#include "run_program.h"
#include "front_end_fixture.h"
#include "vhdl/ir/builders.h"

namespace {

// Declaration checks are driven by two routes here. The fixture's tests build trees by hand, pass
// them to the analysis in process, and read the transcript, the error count and the symbol table
// afterwards. The plain tests write source to a temporary directory, run the program on it, and
// judge its exit status and output. Tests in process work on shared analysis state, so scopes left
// open by one call have to be popped, and earlier diagnostics reset, before the next call is
// judged.
class DeclarationCalls : public vhdl_test::FrontEnd {
protected:
    // Looks the name up in the scopes open at the call and makes a node for it; parameter and
    // result each ask for their own, so one node is not hung in two places.
    vhdl_node_t *type_mark(const char *name) { return node_from_symbol(lookup_name(name)); }
};

} // namespace

// The grammar only admits mode in for function parameters; the check
// behind it still ends the compile when handed another mode.
TEST_F(DeclarationCalls, FunctionParameterOfModeOutEndsTheCompile)
{
    vhdl_node_t *parameter = node_new_interface(node_new_undefined("a"), KIND_UNDEFINED, MODE_OUT, type_mark("bit"),
                                                nullptr, nullptr, 0);
    // The depth is taken first because the expected exception leaves define_routine part way;
    // popping back to this depth works however many scopes were open at the throw.
    int depth = scope_depth();
    EXPECT_THROW(define_routine("f", parameter, type_mark("bit"), 1, 0), compile_exit_t);
    EXPECT_NE(vhdl_test::transcript_text().find("# 192: Function parameter must be mode IN."), std::string::npos)
        << vhdl_test::transcript_text();
    while (scope_depth() > depth)
        scope_pop();
    // A procedure may have it.
    parameter = node_new_interface(node_new_undefined("b"), KIND_UNDEFINED, MODE_OUT, type_mark("bit"), nullptr,
                                   nullptr, 0);
    // Clears what the refused function left behind, so the zero count below speaks for the
    // procedure alone.
    diagnostics_reset();
    vhdl_node_t *declaration = define_routine("p", parameter, nullptr, 0, 0);
    EXPECT_EQ(error_count, 0) << vhdl_test::transcript_text();
    // After a normal return the routine's scope is still open, and this single pop closes it.
    scope_pop();
    node_dispose(declaration);
}

// A literal never reads below the smallest integer; a unit multiplier that
// did is counted with message 513 and the unit still declared.
TEST_F(DeclarationCalls, UnitMultiplierBelowTheSmallestInteger)
{
    // Hand-built form of a physical type t with range 0 to 10, primary unit a, and secondary unit
    // b = -2147483647 a.
    vhdl_node_t *range = node_new_range(node_int_const(0, nullptr), TOK_TO, node_int_const(10, nullptr));
    vhdl_node_t *primary = node_new_at(TOK_EQ, nullptr);
    set_binary_left(primary, node_new_undefined("a"));
    // The number itself still fits a signed 32-bit integer, whose minimum is one lower; a status
    // is set on the node besides the value.
    vhdl_node_t *literal = node_int_const(-2147483647, nullptr);
    set_const_node_status(literal, 2);
    vhdl_node_t *product = node_new_at(TOK_STAR, nullptr);
    set_binary_left(product, literal);
    set_binary_right(product, node_new_undefined("a"));
    vhdl_node_t *secondary = node_new_at(TOK_EQ, nullptr);
    set_binary_left(secondary, node_new_undefined("b"));
    set_binary_right(secondary, product);
    // Only the range is handed to declare_type, so the units must hang from it by link. The
    // primary comes before the secondary, whose product refers to a.
    range->link = primary;
    primary->link = secondary;
    node_dispose(declare_type("t", range, CLASS_PHYSICAL, nullptr));
    EXPECT_NE(vhdl_test::transcript_text().find("# 513: Constraint: Literal value exceeds minimum negative value."),
              std::string::npos)
        << vhdl_test::transcript_text();
    // Exactly one error, with no exception thrown, shows that the message is counted rather than
    // fatal; looking up b then shows that analysis carried on past it.
    EXPECT_EQ(error_count, 1);
    vhdl_symbol_t *b = lookup_name("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, KIND_PHYSICAL_UNIT);
}

// Tells fatal messages from counted ones by whether analysis gets as far as a second, deliberate
// error placed after the case's own text.
TEST(DeclarationMessages, AtTheirLinesFatalOrCounted)
{
    struct case_t {
        const char *name;
        const char *text;
        const char *message;
        bool fatal;
    } const cases[] = {
        {"index of no type", "package p is\n  type arr is array (x to y) of bit;\nend p;\n", "line 2 # 194", true},
        {"function parameter of mode out", "package p is\n  function f (a : out bit) return bit;\nend p;\n",
         "line 2 # 002", true},
        {"subtype range beyond its base", "package p is\n  type byte is range 0 to 255;\n"
                                          "  subtype s is byte range 0 to 300;\nend p;\n",
         "line 3 # 281", false},
        {"subtype range beyond its type mark", "package p is\n  subtype s is natural range -1 to 5;\nend p;\n",
         "line 2 # 281", false},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        // The closing name differs from the entity's, which draws message 116 if analysis reaches
        // it. The range 0 to 300 case therefore shows 281 and then 116, while the array index case
        // stops at 194. Both kinds exit with status 1.
        std::string text = std::string(c.text) + "entity trailer is\nend trailer_mismatch;\n";
        write_file(dir.file("t.vhd"), text);
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
        std::string out = r.all();
        EXPECT_EQ(r.status, 1) << out;
        // The colon ends the number, so a longer message number starting with the same digits
        // cannot match.
        EXPECT_NE(out.find(std::string("t.vhd ") + c.message + ":"), std::string::npos) << out;
        bool went_on = out.find("# 116:") != std::string::npos;
        EXPECT_EQ(went_on, !c.fatal) << out;
    }
}

// Packages as designs write them: constants from generics and other
// constants, subtypes of std_logic_vector, records, arrays of arrays,
// functions and procedures with defaults, deferred constants.
TEST(DeclarationMessages, UsersPackagesAnalyse)
{
    // The sizes follow from one another: data_w 16 gives addr_w 4 and depth 16, so word_t is 15
    // downto 0 and mem_t runs 0 to 15. In the architecture n = 4 makes half 2 and lanes 7 downto
    // 0. The context clauses are repeated before the entity because those ahead of the package do
    // not reach it.
    const char *text =
        "library ieee;\nuse ieee.std_logic_1164.all;\n"
        "package cfg is\n  constant data_w : integer := 16;\n  constant addr_w : integer := data_w / 4;\n"
        "  constant depth : integer := 2 ** addr_w;\n  constant magic : integer;\n"
        "  subtype word_t is std_logic_vector(data_w - 1 downto 0);\n"
        "  subtype addr_t is std_logic_vector(addr_w - 1 downto 0);\n"
        "  type mem_t is array (0 to depth - 1) of word_t;\n"
        "  type bus_t is record\n    addr : addr_t;\n    data : word_t;\n    valid : std_logic;\n  end record;\n"
        "  type buses_t is array (0 to 3) of bus_t;\n"
        "  constant idle_bus : bus_t := (addr => (others => '0'), data => (others => '0'), valid => '0');\n"
        "  function parity (v : std_logic_vector; odd : boolean := false) return std_logic;\n"
        "  procedure clear (signal b : out bus_t; keep : in boolean := true);\nend cfg;\n"
        "package body cfg is\n  constant magic : integer := 42;\n"
        "  function parity (v : std_logic_vector; odd : boolean := false) return std_logic is\n"
        "    variable p : std_logic := '0';\n  begin\n    for i in v'range loop\n      p := p xor v(i);\n"
        "    end loop;\n    if odd then\n      return not p;\n    end if;\n    return p;\n  end parity;\n"
        "  procedure clear (signal b : out bus_t; keep : in boolean := true) is\n  begin\n"
        "    if not keep then\n      b <= idle_bus;\n    end if;\n  end clear;\nend cfg;\n"
        "library ieee;\nuse ieee.std_logic_1164.all;\nuse work.cfg.all;\n"
        "entity user is\n  generic (n : integer := 4);\n  port (d : in word_t; q : out std_logic);\nend user;\n"
        "architecture rtl of user is\n  constant half : integer := n / 2;\n"
        "  signal mem : mem_t;\n  signal b : buses_t;\n  signal lanes : std_logic_vector(n * half - 1 downto 0);\n"
        "begin\n  q <= parity(d) xor parity(d, true);\nend rtl;\n";
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.all().find("t.vhd analyze : no errors."), std::string::npos) << r.all();
}
