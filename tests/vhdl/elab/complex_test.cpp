// The complex-operator pass: rewrites checked by evaluating the bit-level
// result for every input value, and package calls checked by the operator
// instances their inlining makes.
#include "complex_fixture.h"

#include "vhdl/ir/expr_text.h"
#include "vhdl/elab/elab_settings.h"

namespace expand_test {
namespace {

TEST_F(Complex, MultiplicationsAndDivisionsByPowersOfTwoAreShifts)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (x : in integer range 0 to 255;
          m8, e8, d4, r4, m1, d1, r1 : out integer range 0 to 4095);
end e;
architecture rtl of e is
begin
    p : process (x)
    begin
        m8 <= x * 8;
        e8 <= 8 * x;
        d4 <= x / 4;
        r4 <= x mod 4;
        m1 <= x * 1;
        d1 <= x / 1;
        r1 <= x rem 1;
    end process;
end rtl;
)")) << transcript();
    int package_call = 0;
    vhdl_node_t *body = lower("p", true, &package_call);
    ASSERT_NE(body, nullptr) << transcript();
    EXPECT_EQ(package_call, 0);
    vhdl_symbol_t *x = object("x");
    ASSERT_NE(x, nullptr);
    auto found = assignments(body);
    struct expect_t {
        const char *target;
        // Plain function pointers suffice, as the lambdas capture nothing. x is never negative, so
        // VHDL's mod and rem both agree with the C++ % operator here.
        long (*f)(long);
    } table[] = {
        {"m8", [](long v) { return v * 8; }}, {"e8", [](long v) { return 8 * v; }},
        {"d4", [](long v) { return v / 4; }}, {"r4", [](long v) { return v % 4; }},
        {"m1", [](long v) { return v; }},     {"d1", [](long v) { return v; }},
        {"r1", [](long) { return 0L; }},
    };
    int low = (int)object_low(x);
    for (const expect_t &t : table) {
        vhdl_node_t *a = nullptr;
        // The keys are path names, so the target is matched against the last part of each, by the
        // identifier comparison and not byte by byte.
        for (auto &kv : found)
            if (ident_compare(path_tail(kv.first.c_str()), t.target) == 0)
                a = kv.second;
        ASSERT_NE(a, nullptr) << t.target;
        for (long v = 0; v < 256; v++) {
            bit_env_t env;
            // Spreads v over the eight bits of x, keyed by symbol and bit number counted from the
            // low end: v = 5 sets bits low and low + 2 and clears the others.
            for (int b = 0; b < 8; b++)
                env[{x, low + b}] = (v >> b) & 1;
            int bits = 0;
            long got = chain_value(assign_value(a), env, &bits);
            // chain_value reports how many bits it evaluated, and the expected value is cut to
            // that width before comparing. For x = 255, m8 is 2040, which survives a mask of 11 or
            // more bits.
            ASSERT_EQ(got, t.f(v) & ((1L << bits) - 1)) << t.target << " x=" << v;
        }
    }
    node_dispose(body);
}

TEST_F(Complex, DivisionByZeroStopsTheCompile)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (x : in integer range 0 to 255; y : out integer range 0 to 255); end e;
architecture rtl of e is
begin
    p : process (x)
    begin
        y <= x / 0;
    end process;
end rtl;
)")) << transcript();
    // The error ends the lowering, so no tree comes back and there is nothing to dispose of. The
    // message has to be sought in the transcript.
    EXPECT_EQ(lower("p", false), nullptr);
    EXPECT_NE(transcript().find("# 422: Divide by zero."), std::string::npos) << transcript();
}

// A constant table indexed by bits: the gates they stand for.
TEST_F(Complex, SmallConstantTablesBecomeGates)
{
    // The design is there to supply the symbols a and b. The table lookups themselves are built by
    // hand below, because the source contains none.
    ASSERT_TRUE(analyse("entity e is port (a, b : in bit; y : out bit); end e;\n"
                        "architecture rtl of e is begin y <= a; end rtl;\n"))
        << transcript();
    vhdl_symbol_t *a = object("a"), *b = object("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto reference = [](vhdl_symbol_t *s) {
        // High and low are set to the same bit number, which makes the reference one bit wide.
        vhdl_node_t *r = node_new_reference(s);
        set_state_high(r, object_low(s));
        set_state_low(r, object_low(s));
        return r;
    };
    auto index = [](vhdl_node_t *prefix, vhdl_node_t *i, int elements) {
        vhdl_node_t *n = node_new_at(KIND_ARRAY_INDEX, prefix);
        set_indexed_prefix(n, prefix);
        set_indexed_left(n, i);
        vhdl_node_t *layout = node_new_at(KIND_INDEX_LAYOUT, prefix);
        set_layout_width(layout, elements == 2 ? 1 : 2);
        set_layout_high(layout, 1);
        set_indexed_layout(n, layout);
        return n;
    };
    for (long table = 0; table < 16; table++) {
        vhdl_node_t *c = node_int_const(table, nullptr);
        // Bit 3 is the highest, so the constant is a table of four bits, and the sixteen values of
        // the loop are all the functions of two bits.
        set_const_node_high(c, 3);
        // The inner index by a picks a pair of bits and the outer one by b picks a bit of that
        // pair, so the result is bit a * 2 + b of the table. Table 8 is binary 1000: it gives 1
        // just when both are 1, which is AND.
        vhdl_node_t *tree = index(index(c, reference(a), 2), reference(b), 2);
        int pc = 0, st = 0;
        // The pass may return a different root from the one it was given, so the result replaces
        // tree, and that is what gets evaluated and disposed of.
        tree = complex(tree, &st, &pc);
        // In ascending order these are NOR, XOR, NAND, AND, XNOR and OR. The other ten tables
        // either depend on at most one input or need just one input inverted (2, 4, 11 and 13),
        // and must not become a single gate.
        bool gate = table == 1 || table == 6 || table == 7 || table == 8 || table == 9 || table == 14;
        bool is_gate = tree->kind == KIND_AND || tree->kind == KIND_OR || tree->kind == KIND_NAND ||
                       tree->kind == KIND_NOR || tree->kind == KIND_XOR || tree->kind == KIND_XNOR;
        EXPECT_EQ(is_gate, gate) << table;
        if (gate) {
            for (int va = 0; va < 2; va++)
                for (int vb = 0; vb < 2; vb++) {
                    bit_env_t env{{{a, (int)object_low(a)}, va}, {{b, (int)object_low(b)}, vb}};
                    EXPECT_EQ(bit_value(tree, env), (table >> (va * 2 + vb)) & 1) << table;
                }
        }
        node_dispose(tree);
    }
    // A two-bit table indexed by one bit.
    for (long table = 0; table < 4; table++) {
        vhdl_node_t *c = node_int_const(table, nullptr);
        set_const_node_high(c, 1);
        vhdl_node_t *tree = index(c, reference(a), 2);
        int pc = 0, st = 0;
        // The four tables of one bit are constant 0, not a, a, and constant 1. The result need not
        // be a gate, so it is judged by its value alone.
        tree = eval(complex(tree, &st, &pc));
        for (int va = 0; va < 2; va++) {
            bit_env_t env{{{a, (int)object_low(a)}, va}};
            EXPECT_EQ(chain_value(tree, env), (table >> va) & 1) << table;
        }
        node_dispose(tree);
    }
}

TEST_F(Complex, WideEqualityAndVariableShiftsAreCalls)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a4, b4 : in bit_vector(3 downto 0); a3, b3 : in bit_vector(2 downto 0);
          k : in integer range -4 to 3; q4, q3 : out boolean; y : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
begin
    wide : process (a4, b4) begin q4 <= a4 = b4; end process;
    narrow : process (a3, b3) begin q3 <= a3 = b3; end process;
    shift : process (a4, k) begin y <= a4 sll k; end process;
    fixed : process (a4) begin y <= a4 sll 2; end process;
end rtl;
)")) << transcript();
    int pc = 0;
    vhdl_node_t *wide = lower("wide", false, &pc);
    ASSERT_NE(wide, nullptr) << transcript();
    // Four bits of equality turn into an operator instance, while the three-bit comparison below
    // keeps its TOK_EQ node and reports no package call. The two widths pin the limit between
    // them.
    EXPECT_EQ(instance_models(wide), std::vector<std::string>{"_EQL_U"});
    node_dispose(wide);
    vhdl_node_t *narrow = lower("narrow", false, &pc);
    ASSERT_NE(narrow, nullptr) << transcript();
    EXPECT_EQ(pc, 0);
    EXPECT_EQ(nodes_of_kind(narrow, TOK_EQ).size(), 1u);
    node_dispose(narrow);
    // The shift by a signal of a two's-complement subtype calls signed
    // "sll" with the amount's bounds and the bits of each sign's amount.
    vhdl_node_t *shift = lower("shift", false, &pc, false);
    ASSERT_NE(shift, nullptr) << transcript();
    std::vector<vhdl_node_t *> calls = nodes_of_kind(shift, KIND_FCALL);
    ASSERT_EQ(calls.size(), 1u);
    std::vector<long> sizes;
    // Stops at the first actual that is not a constant node, so sizes holds the leading constants
    // of the call. Among them, -4 and 3 are the bounds declared for k.
    for (vhdl_node_t *arg = call_actuals(calls[0]); arg && arg->kind == KIND_CONSTANT_NODE; arg = arg->link)
        sizes.push_back((long)const_node_bits(arg));
    EXPECT_EQ(sizes, (std::vector<long>{3, 2, -4, 3, bits_needed(4) - 1, bits_needed(3) - 1}));
    node_dispose(shift);
    vhdl_node_t *fixed = lower("fixed", false, &pc, false);
    ASSERT_NE(fixed, nullptr) << transcript();
    EXPECT_EQ(pc, 0);
    // With a constant amount the shift stays an operator node and needs no call, unlike the shift
    // by k.
    EXPECT_EQ(nodes_of_kind(fixed, TOK_SLL).size(), 1u);
    node_dispose(fixed);
}

TEST_F(Complex, ConditionalAssignmentBecomesMultiplexerWhenWide)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a, b : in bit_vector(3 downto 0); c, d : in bit_vector(1 downto 0); s : in bit;
          y : out bit_vector(3 downto 0); z : out bit_vector(1 downto 0));
end e;
architecture rtl of e is
begin
    y <= a when s = '1' else b;
    z <= c when s = '1' else d;
end rtl;
)")) << transcript();
    // The two concurrent assignments carry no labels in the source, so the processes made from
    // them are looked up by position: the four-bit one first, the two-bit one second.
    ASSERT_EQ(processes.size(), 2u);
    // Has to come before the lowering, since the multiplexer expected below depends on it.
    set_mux_inference(1);
    int pc = 0;
    vhdl_node_t *wide = lower(processes[0].label, false, &pc);
    ASSERT_NE(wide, nullptr) << transcript();
    EXPECT_EQ(pc, 1);
    // The instance must replace the if statement, not stand beside it.
    EXPECT_TRUE(nodes_of_kind(wide, KIND_IF_STATEMENT).empty());
    EXPECT_EQ(instance_models(wide), std::vector<std::string>{"_MUX_U"});
    node_dispose(wide);
    vhdl_node_t *narrow = lower(processes[1].label, false, &pc);
    ASSERT_NE(narrow, nullptr) << transcript();
    // pc still held 1 from the wide assignment, so a 0 here shows that lower sets it anew on every
    // call. Two bits are too narrow for a multiplexer, and the if statement stays.
    EXPECT_EQ(pc, 0);
    EXPECT_EQ(nodes_of_kind(narrow, KIND_IF_STATEMENT).size(), 1u);
    node_dispose(narrow);
}

} // namespace
} // namespace expand_test
