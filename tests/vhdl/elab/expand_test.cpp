// Expansion and inlining of process bodies.
#include "expand_fixture.h"

#include <algorithm>

namespace expand_test {
namespace {

// Two calls of the same function in one process: the symbols made by the inlining must carry the
// number of their call, or both copies of v, x and the result would fall together.
const char *const two_calls = R"(
entity e is
    port (a, b : in bit_vector(3 downto 0); y, z : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
    function inc (v : bit_vector(3 downto 0)) return bit_vector is
        variable x : bit_vector(3 downto 0);
    begin
        x := not v;
        return x;
    end inc;
begin
    p : process (a, b)
    begin
        y <= inc(a);
        z <= inc(b);
    end process;
end rtl;
)";

TEST_F(Expansion, EachInlinedCallHasLocalsOfItsOwn)
{
    ASSERT_TRUE(analyse(two_calls)) << transcript();
    // The result is a statement list chained by link, which the test owns. The symbols looked up
    // below are made by the inlining, so the lookups come after it.
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    vhdl_symbol_t *first = unique("p/inc_1/x"), *second = unique("p/inc_2/x");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->kind, KIND_VARIABLE);
    // The formal v of each call is a symbol of its own too, and each call
    // assigns its actual to it.
    EXPECT_NE(unique("p/inc_1/v"), nullptr);
    EXPECT_NE(unique("p/inc_2/v"), nullptr);
    // Both signal assignments now read the function's result variable of
    // their call, no call is left.
    EXPECT_TRUE(nodes_of_kind(body, KIND_FCALL).empty());
    std::vector<vhdl_symbol_t *> results;
    // The assignments to y and z pass this filter. x := not v fails on its value, which is a NOT
    // and not a plain reference, and an assignment to a local fails on the kind of its target's
    // symbol.
    for (vhdl_node_t *s = body; s; s = s->link)
        if (s->kind == TOK_ASSIGN && assign_value(s) && assign_value(s)->kind == KIND_STATE &&
            assign_target(s)->kind == KIND_STATE && state_symbol(assign_target(s))->kind == KIND_SIGNAL)
            results.push_back(state_symbol(assign_value(s)));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[0], results[1]);
    // The list keeps source order, so entry 0 is the value of y <= inc(a) and belongs to call 1.
    EXPECT_EQ(results[0], unique("p/inc_1/$inc"));
    EXPECT_EQ(results[1], unique("p/inc_2/$inc"));
    node_dispose(body);
}

// while i < 3 loop is expected to turn into a plain loop that begins with exit when not (i < 3).
// Testing first keeps the meaning: a condition that is false at the start leaves before the body
// has run once.
TEST_F(Expansion, WhileLoopBecomesLoopWithExitFirst)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in bit; y : out bit); end e;
architecture rtl of e is
begin
    p : process (a)
        variable i : integer;
    begin
        i := 0;
        while i < 3 loop
            i := i + 1;
        end loop;
        y <= a;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    EXPECT_TRUE(nodes_of_kind(body, KIND_WHILE_LOOP).empty());
    std::vector<vhdl_node_t *> loops = nodes_of_kind(body, KIND_PLAIN_LOOP);
    ASSERT_EQ(loops.size(), 1u);
    vhdl_node_t *loop = loops[0];
    EXPECT_EQ(loop_condition(loop), nullptr);
    vhdl_node_t *exit = loop_body(loop);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->kind, KIND_LEAVE);
    // The source loop has no label, yet the exit is bound to it by the loop's own label symbol,
    // compared by identity.
    EXPECT_EQ(leave_label(exit), loop_label_symbol(loop));
    EXPECT_EQ(leave_is_exit(exit), 1);
    ASSERT_NE(leave_condition(exit), nullptr);
    EXPECT_EQ(leave_condition(exit)->kind, KIND_NOT);
    EXPECT_EQ(unary_operand(leave_condition(exit))->kind, TOK_LT);
    // The loop variable is the process's own symbol.
    EXPECT_NE(unique("p/i"), nullptr);
    node_dispose(body);
}

// Neither out actual is a whole variable: one is the slice q(2 downto 1), the other the record
// element r.hi. The body works on the formals s and t, and their values are copied to the actuals
// once it is done.
TEST_F(Expansion, OutParametersAreWrittenBackAfterTheBody)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in bit_vector(1 downto 0); y : out bit_vector(3 downto 0); z : out bit); end e;
architecture rtl of e is
    type pair is record
        lo : bit;
        hi : bit;
    end record;
    procedure split (v : in bit_vector(1 downto 0); s : out bit_vector(1 downto 0); t : out bit) is
    begin
        s := v;
        t := v(1);
    end split;
begin
    p : process (a)
        variable q : bit_vector(3 downto 0);
        variable r : pair;
    begin
        split(a, q(2 downto 1), r.hi);
        y <= q;
        z <= r.hi;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    // The two write-backs follow the inlined statements, in formal order.
    std::vector<vhdl_node_t *> statements;
    for (vhdl_node_t *s = body; s; s = s->link)
        statements.push_back(s);
    vhdl_symbol_t *s_formal = unique("p/split_1/s"), *t_formal = unique("p/split_1/t");
    ASSERT_NE(s_formal, nullptr);
    ASSERT_NE(t_formal, nullptr);
    // -1 stands for not found. With both write-backs missing, the last check compares -1 with 0
    // and fails, so absence cannot pass as order.
    int slice_at = -1, record_at = -1, label_at = -1;
    for (size_t i = 0; i < statements.size(); i++) {
        vhdl_node_t *s = statements[i];
        // A later label overwrites an earlier one, so the order is measured against the last label
        // at the top level.
        if (s->kind == KIND_LABEL)
            label_at = (int)i;
        if (s->kind != TOK_ASSIGN || !assign_value(s) || assign_value(s)->kind != KIND_STATE)
            continue;
        // The write-backs are recognised by the formal they read. The body's own s := v reads v
        // and is not mistaken for one.
        vhdl_symbol_t *from = state_symbol(assign_value(s));
        if (from == s_formal && (assign_target(s)->kind == KIND_SLICE_NAME || assign_target(s)->kind == KIND_ARRAY_INDEX))
            slice_at = (int)i;
        if (from == t_formal && assign_target(s)->kind == KIND_SELECTED_NAME)
            record_at = (int)i;
    }
    EXPECT_GE(label_at, 0);
    EXPECT_GT(slice_at, label_at);
    EXPECT_EQ(record_at, slice_at + 1);
    node_dispose(body);
}

// The design itself is legal, so the analysis passes; the tree is then altered by hand to give the
// expansion an actual that cannot be written to.
TEST_F(Expansion, ExpressionAsOutActualStopsTheCompile)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in bit; y : out bit); end e;
architecture rtl of e is
    procedure put (v : in bit; s : out bit) is
    begin
        s := v;
    end put;
begin
    p : process (a)
        variable q : bit_vector(1 downto 0);
    begin
        put(a, q(0));
        y <= q(0);
    end process;
end rtl;
)")) << transcript();
    // The call with an expression as its out actual: the analysis
    // lets a parenthesised name through, the expansion refuses it.
    for (process_t &p : processes) {
        for (vhdl_node_t *call : nodes_of_kind(p.statements, KIND_FCALL)) {
            vhdl_node_t *second = call_actuals(call)->link;
            // For a named association the reference names the slot inside the arrow node, so the
            // assignment below exchanges the actual in place.
            vhdl_node_t *&value = second->kind == TOK_ARROW ? assoc_actual_slot(second) : second;
            // q(0) becomes not q(0). The old value has to be hung under the new node before the
            // slot is overwritten, or it would be lost.
            vhdl_node_t *n = node_new_at(KIND_NOT, value);
            set_unary_operand(n, value);
            value = n;
        }
    }
    EXPECT_EQ(expanded("p"), nullptr);
    EXPECT_EQ(exit_code, 1);
    EXPECT_NE(transcript().find("# 441: Actual parameter associated with OUT"), std::string::npos)
        << transcript();
}

// p reads a port and expands; q reads the architecture signal s and is refused with a message that
// names it. Both processes come from one analysis.
TEST_F(Expansion, UnmappedGlobalIsRefusedButConditionVariablesAreNot)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in bit; y : out bit); end e;
architecture rtl of e is
    signal s : bit;
begin
    p : process (a)
    begin
        y <= a;
    end process;
    q : process (s)
    begin
        y <= s;
    end process;
end rtl;
)",
                        OUTPUT_TESTA, false))
        << transcript();
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    node_dispose(body);
    EXPECT_EQ(expanded("q"), nullptr);
    EXPECT_NE(transcript().find("# 533: Constraint: 's' is global"), std::string::npos)
        << transcript();
}

} // namespace
} // namespace expand_test

namespace expand_test {
namespace {

// f calls itself without any condition, so inlining each call as it is met would not end.
TEST_F(Expansion, RecursiveCallIsReportedOnceAndNotInlinedAgain)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0)); end e;
architecture rtl of e is
    function f (v : bit_vector(3 downto 0)) return bit_vector is
    begin
        return f(not v);
    end f;
begin
    p : process (a)
    begin
        y <= f(a);
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    // Unlike a refused out actual, this error is counted and the expansion still returns a tree,
    // with the inner call gone from it.
    EXPECT_EQ(error_count, 1);
    EXPECT_NE(transcript().find("# 511: Constraint: Recursive Subprogram call"), std::string::npos)
        << transcript();
    EXPECT_TRUE(nodes_of_kind(body, KIND_FCALL).empty());
    node_dispose(body);
}

} // namespace
} // namespace expand_test

namespace expand_test {
namespace {

// twice(3) depends on nothing but a literal and can be worked out at once; twice(a) depends on a
// port and has to be inlined even in static mode.
TEST_F(Expansion, StaticModeKeepsOnlyTheValueOfAConstantCall)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in integer range 0 to 7; y, z : out integer range 0 to 15); end e;
architecture rtl of e is
    function twice (v : integer) return integer is
    begin
        return v + v;
    end twice;
begin
    p : process (a)
    begin
        y <= twice(3);
        z <= twice(a);
    end process;
end rtl;
)")) << transcript();
    // The two calls' values as trees of their own, in static mode.
    vhdl_node_t *constant_call = nullptr, *signal_call = nullptr;
    // The conditional picks the variable to fill: the first call found goes to constant_call, a
    // later one to signal_call, which relies on the source order of y and z. Copies keep the
    // process's own statements out of the expansion.
    for (process_t &p : processes)
        for (vhdl_node_t *s = p.statements; s; s = s->link)
            if (s->kind == TOK_ASSIGN && assign_value(s) && assign_value(s)->kind == KIND_FCALL)
                (constant_call ? signal_call : constant_call) = node_dup(assign_value(s));
    ASSERT_NE(constant_call, nullptr);
    ASSERT_NE(signal_call, nullptr);
    // expand_tree() is called directly here, so the path prefix for the names of inlined symbols
    // is set by hand.
    front().elab_local_path = "p/";
    vhdl_node_t *a = nullptr, *b = nullptr;
    ASSERT_TRUE(run([&] {
        a = expand_tree(constant_call, EXPAND_STATIC);
        b = expand_tree(signal_call, EXPAND_STATIC);
    })) << transcript();
    // The constant call: no statements left, a static constant reference.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->link, nullptr);
    ASSERT_EQ(a->kind, KIND_STATE);
    EXPECT_EQ(state_symbol(a)->kind, KIND_CONSTANT);
    // The other is inlined: its statements come first, then the variable.
    ASSERT_NE(b, nullptr);
    // count starts at 1 for b itself, so a count above 1 means that at least one statement stands
    // before the final reference.
    vhdl_node_t *last = b;
    int count = 1;
    while (last->link)
        last = last->link, count++;
    EXPECT_GT(count, 1);
    ASSERT_EQ(last->kind, KIND_STATE);
    EXPECT_EQ(state_symbol(last)->kind, KIND_VARIABLE);
    node_dispose(a);
    node_dispose(b);
}

} // namespace
} // namespace expand_test
