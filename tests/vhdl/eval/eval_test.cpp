// Bit-level evaluation in-process: exact folding of every operator against
// a reference with VHDL semantics, logic simplification against brute-force
// truth tables, shifts and rotations against string models, selections,
// concatenation, packing and the regrouping of wide reductions.
#include "front_end_fixture.h"

#include <climits>
#include <cmath>
#include <functional>
#include <random>

#include "vhdl/eval/evaluate.h"

using namespace vhdl_test;

namespace {

// Fixture for tests that build expression trees by hand and pass them to eval. The symbols used by
// the trees live in a table made anew for each test, so names such as "a" and "x" can be reused
// between tests.
class Eval : public FrontEnd {
protected:
    vhdl_scope_t *objects = nullptr;
    void SetUp() override
    {
        // The base set-up comes first, before any symbol table is made.
        FrontEnd::SetUp();
        objects = symbol_table_create();
    }
    // Declares a signal with the range high downto 0 in the test's table; the default is a single
    // bit. The symbol must have its kind and both bounds set before a state node refers to it.
    vhdl_symbol_t *signal(const char *name, int high = 0)
    {
        vhdl_symbol_t *s = symbol_lookup(objects, name, 1);
        s->kind = KIND_SIGNAL;
        set_object_low(s, 0);
        set_object_high(s, high);
        return s;
    }
};

// Makes a constant of high + 1 bits, 32 by default. The value is cut to 32 bits and then
// sign-extended into the node, so -1 is stored with all bits set. The flag goes into one half of
// the flags word and marks metalogic or don't-care values.
vhdl_node_t *constant(long long v, int high = 31, int flag = 0)
{
    vhdl_node_t *c = node_create(KIND_CONSTANT_NODE, "t.vhd", 1);
    set_const_node_bits(c, (intptr_t)(int32_t)(uint32_t)(long long)v);
    set_const_node_high(c, high);
    set_const_node_flags(c, word_set_half(0, 0, flag));
    return c;
}

// Makes a reference to the bits high downto low of a signal. It has no version cell, so it stands
// for the plain signal.
vhdl_node_t *state(vhdl_symbol_t *s, int high, int low)
{
    vhdl_node_t *n = node_create(KIND_STATE, "t.vhd", 1);
    set_state_symbol(n, s);
    set_state_high(n, high);
    set_state_low(n, low);
    set_state_version_cell(n, nullptr);
    return n;
}

// Links two operands under an operator node. An operand may itself be a list joined through next,
// least significant element first, as bit_chain makes it.
vhdl_node_t *binary(int kind, vhdl_node_t *l, vhdl_node_t *r)
{
    vhdl_node_t *n = node_create(kind, "t.vhd", 1);
    set_binary_left(n, l);
    set_binary_right(n, r);
    return n;
}

vhdl_node_t *unary(int kind, vhdl_node_t *o)
{
    vhdl_node_t *n = node_create(kind, "t.vhd", 1);
    set_unary_operand(n, o);
    return n;
}

// A chain of one-bit constants from a string written most significant first.
vhdl_node_t *bit_chain(const std::string &msb_first)
{
    // Each new bit is put in front of the list, which reverses the string: "10" becomes the bit 0
    // followed by the bit 1. The head is thus the least significant bit, the order the evaluator's
    // lists use.
    vhdl_node_t *head = nullptr;
    for (char c : msb_first) {
        vhdl_node_t *b = constant(c == '1', 0);
        b->next = head;
        head = b;
    }
    return head;
}

// The bits of a result, most significant first ('?' for non-constants).
std::string bits_of(const vhdl_node_t *v)
{
    std::string lsb_first;
    for (const vhdl_node_t *e = v; e; e = e->next) {
        if (e->kind != KIND_CONSTANT_NODE) {
            lsb_first += '?';
            continue;
        }
        // A constant node may hold up to 32 bits, so bits 0 to h are all read from it. The value 5
        // with high 3 adds "1010" here, and the final reversal turns that into "0101".
        long h = (long)const_node_high(e);
        for (long i = 0; i <= h; i++)
            lsb_first += ((uint32_t)const_node_bits(e) >> i) & 1 ? '1' : '0';
    }
    return std::string(lsb_first.rbegin(), lsb_first.rend());
}

// Outcome of one evaluation: either the value of the constant, or stopped when a compile_exit_t
// was thrown. After a stop the value is still 0 and means nothing, so stopped has to be looked at
// first.
struct folded_t {
    bool stopped = false;
    long long value = 0;
    std::string transcript;
};

// Evaluates a tree that must fold to one constant and captures the messages it caused. The caller
// hands the tree over to eval; only the result is disposed of here.
folded_t run_fold(vhdl_node_t *tree)
{
    folded_t f;
    // Each case counts its own errors: the error limit must not end a table.
    diagnostics_reset();
    clear_transcript();
    try {
        vhdl_node_t *v = eval(tree);
        // This has to be EXPECT, since the ASSERT macros of GoogleTest return without a value and
        // cannot be used in a function that returns one. The check is therefore repeated before
        // the value is read.
        EXPECT_TRUE(v && v->kind == KIND_CONSTANT_NODE && !v->next);
        if (v && v->kind == KIND_CONSTANT_NODE)
            f.value = (int32_t)(uint32_t)const_node_bits(v);
        node_dispose(v);
    } catch (const compile_exit_t &) {
        // A fatal message ends evaluation by this exception. Catching it here lets a table of
        // cases go on, with the transcript still collected below.
        f.stopped = true;
    }
    f.transcript = transcript_text();
    return f;
}

// VHDL integer results computed in 64 bits without the code under test.
struct reference_t {
    bool divide_by_zero = false;
    long long exact = 0;
};

// Division rounded towards minus infinity: -7 by 2 gives -4, where C++ integer division gives -3.
// With 32-bit operands the quotient fits the floating-point precision, so rounding cannot move it
// to a neighbouring integer. The divisor must not be zero.
long long floor_div(long long a, long long b)
{
    long double q = std::floor((long double)a / (long double)b);
    return (long long)q;
}

// Gives the unclamped result; the caller compares it with the integer range. Even the largest
// product, 2147483647 squared, fits in 64 bits.
reference_t reference(int kind, long long a, long long b)
{
    reference_t r;
    switch (kind) {
    case TOK_PLUS: r.exact = a + b; break;
    case TOK_MINUS: r.exact = a - b; break;
    case TOK_STAR: r.exact = a * b; break;
    case TOK_SLASH: case KIND_MOD: case KIND_REM:
        // Zero is caught for all three operators before any quotient is taken, and exact then
        // stays 0.
        if (b == 0) {
            r.divide_by_zero = true;
            break;
        }
        // For -7 and 2 the truncated quotient is -3 and the floored one -4. So "/" gives -3, mod
        // gives -7 + 8 = 1 and rem gives -7 + 6 = -1.
        if (kind == TOK_SLASH)
            r.exact = (long long)std::trunc((long double)a / (long double)b);
        else if (kind == KIND_MOD)
            r.exact = a - b * floor_div(a, b); // sign of b
        else
            r.exact = a - b * (long long)std::trunc((long double)a / (long double)b); // sign of a
        break;
    default: break;
    }
    return r;
}

} // namespace

TEST_F(Eval, IntegerOperatorsFoldExactlyOverEdgeValues)
{
    // The values sit at the ends of the range and around zero. 46341 is the smallest integer whose
    // square, 2147488281, is above the maximum, so it overflows when multiplied by itself while
    // most smaller products do not.
    const long long values[] = {-2147483647, -2147483646, -65536, -7, -2, -1, 0, 1, 2, 3, 7, 46341,
                                65536, 2147483646, 2147483647};
    const int kinds[] = {TOK_PLUS, TOK_MINUS, TOK_STAR, TOK_SLASH, KIND_MOD, KIND_REM};
    // The range is symmetric: the lowest value is -2147483647, not the two's complement minimum.
    const long long max = 2147483647;
    for (int kind : kinds)
        for (long long a : values)
            for (long long b : values) {
                SCOPED_TRACE(std::string(token_name(kind)) + " " + std::to_string(a) + " " + std::to_string(b));
                reference_t ref = reference(kind, a, b);
                folded_t f = run_fold(binary(kind, constant(a), constant(b)));
                // Division by zero is tested first because the reference has no exact result to
                // compare with in that case.
                if (ref.divide_by_zero) {
                    EXPECT_TRUE(f.stopped);
                    EXPECT_NE(f.transcript.find("# 422: Divide by zero."), std::string::npos) << f.transcript;
                    continue;
                }
                ASSERT_FALSE(f.stopped) << f.transcript;
                // An overflow does not stop evaluation. The result is clamped to the nearer limit
                // and a message is given: 2147483647 + 1 stays 2147483647 with message 420.
                if (ref.exact > max) {
                    EXPECT_EQ(f.value, max);
                    EXPECT_NE(f.transcript.find(std::string("# 420: Result of \"") + token_name(kind) +
                                                "\" exceeds maximum possible value."),
                              std::string::npos)
                        << f.transcript;
                } else if (ref.exact < -max) {
                    EXPECT_EQ(f.value, -max);
                    EXPECT_NE(f.transcript.find("# 421"), std::string::npos) << f.transcript;
                } else {
                    EXPECT_EQ(f.value, ref.exact);
                    // The shorter text "# 42" covers 420, 421 and 422 at once, so an exact result
                    // must come without any of the arithmetic messages.
                    EXPECT_EQ(f.transcript.find("# 42"), std::string::npos) << f.transcript;
                }
            }
}

TEST_F(Eval, NamedCasesOfFolding)
{
    // The cases pin down signs and limits by hand, without the reference function. 2**31 is one
    // above the maximum and is clamped, while 2**30 is exact. (-2)**31 is -2147483648, one below
    // the lowest value, and becomes -2147483647 with message 421.
    struct case_t {
        int kind;
        long long a, b;
        long long value;
        const char *message; // expected message number text, or ""
    } cases[] = {
        {KIND_MOD, -7, 2, 1, ""},       {KIND_REM, -7, 2, -1, ""},       {KIND_MOD, 7, -2, -1, ""},
        {KIND_REM, 7, -2, 1, ""},       {KIND_MOD, -8, 2, 0, ""},        {TOK_SLASH, -7, 2, -3, ""},
        {TOK_POWER, 2, 31, 2147483647, "# 420"},                          {TOK_POWER, 2, 30, 1073741824, ""},
        {TOK_POWER, -2, 31, -2147483647, "# 421"},                        {TOK_POWER, 10, 0, 1, ""},
        {TOK_POWER, 3, 19, 1162261467, ""},                               {TOK_EQ, 3, 3, 1, ""},
        {TOK_NE, 3, 3, 0, ""},          {TOK_LT, -1, 0, 1, ""},          {TOK_GE, -1, 0, 0, ""},
        {TOK_LE, 5, 5, 1, ""},          {TOK_GT, 6, 5, 1, ""},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(std::string(token_name(c.kind)) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        folded_t f = run_fold(binary(c.kind, constant(c.a), constant(c.b)));
        ASSERT_FALSE(f.stopped) << f.transcript;
        EXPECT_EQ(f.value, c.value);
        // An empty text means that no numbered message at all may appear.
        if (*c.message)
            EXPECT_NE(f.transcript.find(c.message), std::string::npos) << f.transcript;
        else
            EXPECT_EQ(f.transcript.find("# "), std::string::npos) << f.transcript;
    }
    // (-2**31 + 1) - 1 leaves the range downwards; its negation upwards.
    folded_t low = run_fold(binary(TOK_MINUS, constant(-2147483647), constant(1)));
    EXPECT_EQ(low.value, -2147483647);
    EXPECT_NE(low.transcript.find("# 421: Result of \"-\" exceeds minimum possible value."), std::string::npos);
    // Negating the lowest value gives exactly the highest one, because the range is symmetric. No
    // overflow message is expected.
    folded_t neg = run_fold(unary(KIND_UMINUS, constant(-2147483647)));
    EXPECT_EQ(neg.value, 2147483647);
    EXPECT_EQ(neg.transcript.find("# 42"), std::string::npos);
    folded_t abs = run_fold(unary(KIND_ABS, constant(-5)));
    EXPECT_EQ(abs.value, 5);
    // 7 rem 0 stops: nothing after the message runs.
    folded_t zero = run_fold(binary(KIND_REM, constant(7), constant(0)));
    EXPECT_TRUE(zero.stopped);
    EXPECT_NE(zero.transcript.find("# 422"), std::string::npos) << zero.transcript;
}

TEST_F(Eval, BitwiseFoldingMasksToTheOperandWidth)
{
    // ha and hb are the highest bit numbers of the operands, so 3 means four bits. NOT of 0101 is
    // 1010, which is 0xA and not a 32-bit complement. ORR of 0x10 with high 3 is 0, because bit 4
    // lies outside the operand. NOT of a 32-bit 0 reads back as -1, since run_fold returns a
    // signed value.
    struct case_t {
        int kind;
        long long a;
        int ha;
        long long b;
        int hb;
        long long value;
    } cases[] = {
        {KIND_NOT, 0x5, 3, 0, 0, 0xA},       {KIND_NAND, 0xC, 3, 0xA, 3, 0x7}, {KIND_NOR, 0xC, 3, 0xA, 3, 0x1},
        {KIND_XNOR, 0xC, 3, 0xA, 3, 0x9},    {KIND_AND, 0xC, 3, 0xA, 3, 0x8},  {KIND_OR, 0xC, 3, 0x3, 1, 0xF},
        {KIND_XOR, 0xFF, 7, 0x0F, 7, 0xF0},  {KIND_ANDR, 0xF, 3, 0, 0, 1},     {KIND_ANDR, 0x7, 3, 0, 0, 0},
        {KIND_ORR, 0x10, 3, 0, 0, 0},        {KIND_ORR, 0x8, 3, 0, 0, 1},      {KIND_NOT, 0, 31, 0, 0, -1},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(token_name(c.kind));
        // The unary operators take only the first operand; the b and hb of their rows are fillers.
        vhdl_node_t *tree = (c.kind == KIND_NOT || c.kind == KIND_ANDR || c.kind == KIND_ORR)
                                ? unary(c.kind, constant(c.a, c.ha))
                                : binary(c.kind, constant(c.a, c.ha), constant(c.b, c.hb));
        folded_t f = run_fold(tree);
        EXPECT_EQ(f.value, c.value);
    }
}

namespace {

// Random one-bit expressions over three signals, kept both as a tree and as
// a function for the brute-force oracle.
struct expr_t {
    int kind; // 0 leaf signal, 1 constant, else an operator kind
    // For a signal this is its index, 0 to 2; for a constant it is the value 0 or 1. Operators
    // leave it at 0.
    int leaf;
    std::vector<expr_t> ops;
};

// Draws an expression at most depth operators deep. One draw in five is a signal, one in ten a
// constant, one in ten a NOT and the other six a binary operator.
expr_t random_expr(std::mt19937 &rng, int depth)
{
    std::uniform_int_distribution<int> pick(0, 9);
    // At depth zero the remainder is 0, 1 or 2, which selects only signals and constants. That
    // ends the recursion.
    int k = depth <= 0 ? pick(rng) % 3 : pick(rng);
    if (k <= 1)
        return {0, (int)(rng() % 3), {}};
    if (k == 2)
        return {1, (int)(rng() % 2), {}};
    static const int binaries[] = {KIND_AND, KIND_OR, KIND_NAND, KIND_NOR, KIND_XOR, KIND_XNOR, TOK_EQ, TOK_NE};
    if (k == 3)
        return {KIND_NOT, 0, {random_expr(rng, depth - 1)}};
    // A braced list is evaluated from left to right, so the random numbers are drawn in a fixed
    // order and one seed gives the same expression on each run.
    return {binaries[rng() % 8], 0, {random_expr(rng, depth - 1), random_expr(rng, depth - 1)}};
}

// Computes the expected value straight from the description, without any node. Bit i of env is the
// value of signal i: env 5 means that signals 0 and 2 are 1 and signal 1 is 0.
int truth(const expr_t &e, int env)
{
    switch (e.kind) {
    case 0: return (env >> e.leaf) & 1;
    case 1: return e.leaf;
    case KIND_NOT: return !truth(e.ops[0], env);
    default: break;
    }
    int a = truth(e.ops[0], env), b = truth(e.ops[1], env);
    switch (e.kind) {
    case KIND_AND: return a & b;
    case KIND_OR: return a | b;
    case KIND_NAND: return !(a & b);
    case KIND_NOR: return !(a | b);
    case KIND_XOR: return a ^ b;
    case KIND_XNOR: case TOK_EQ: return a == b;
    case TOK_NE: return a != b;
    default: return -1;
    }
}

// Turns the description into a tree with fresh nodes for every occurrence of a signal, so no node
// is shared between two places. The index in sig matches the bit in env that truth reads.
vhdl_node_t *build(const expr_t &e, vhdl_symbol_t *const *sig)
{
    switch (e.kind) {
    case 0: return state(sig[e.leaf], 0, 0);
    case 1: return constant(e.leaf, 0);
    case KIND_NOT: return unary(KIND_NOT, build(e.ops[0], sig));
    default: return binary(e.kind, build(e.ops[0], sig), build(e.ops[1], sig));
    }
}

// Value of an evaluated one-bit tree under an assignment of the signals.
int value_of(const vhdl_node_t *n, vhdl_symbol_t *const *sig, int env)
{
    // The evaluator may return other operators than it was given, such as reductions over a list,
    // so those are handled too. A root of an unexpected kind yields -100, which equals no entry of
    // a truth table.
    switch (n->kind) {
    case KIND_CONSTANT_NODE: return (int)((uint32_t)const_node_bits(n) & 1);
    case KIND_STATE:
        // The three entries are searched in order and the first match decides the bit. A test with
        // only two signals can therefore repeat the second one to fill the array.
        for (int i = 0; i < 3; i++)
            if (state_symbol(n) == sig[i])
                return (env >> i) & 1;
        return -1;
    case KIND_NOT: return !value_of(unary_operand(n), sig, env);
    case KIND_ANDR: case KIND_ORR: {
        bool andr = n->kind == KIND_ANDR;
        // The start is the neutral value of the operation, 1 for AND and 0 for OR, so the first
        // operand decides alone.
        int v = andr ? 1 : 0;
        for (const vhdl_node_t *o = unary_operand(n); o; o = o->next)
            v = andr ? (v & value_of(o, sig, env)) : (v | value_of(o, sig, env));
        return v;
    }
    default: break;
    }
    int a = value_of(binary_left(n), sig, env), b = value_of(binary_right(n), sig, env);
    switch (n->kind) {
    case KIND_AND: return a & b;
    case KIND_OR: return a | b;
    case KIND_NAND: return !(a & b);
    case KIND_NOR: return !(a | b);
    case KIND_XOR: return a ^ b;
    case KIND_XNOR: return a == b;
    default: return -100;
    }
}

// Counts the operators and leaves of a tree. The callback returns false at each node so that the
// walk goes on to the end instead of stopping at a match.
int node_count(const vhdl_node_t *n)
{
    int c = 0;
    node_walk_any(const_cast<vhdl_node_t *>(n),
                  [](vhdl_node_t *, void *arg) {
                      ++*static_cast<int *>(arg);
                      return false;
                  },
                  &c);
    return c;
}

} // namespace

TEST_F(Eval, LogicSimplificationKeepsEveryTruthTable)
{
    vhdl_symbol_t *sig[3] = {signal("a"), signal("b"), signal("c")};
    // The fixed seed makes a failing trial number repeatable.
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 3000; trial++) {
        // The depth runs through 1 to 4, mixing small expressions with nested ones.
        expr_t e = random_expr(rng, 1 + trial % 4);
        vhdl_node_t *v = eval(build(e, sig));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->next, nullptr);
        // Eight assignments are all there are for three signals, so agreement here means that the
        // simplified tree is the same function.
        for (int env = 0; env < 8; env++)
            ASSERT_EQ(value_of(v, sig, env), truth(e, env)) << "trial " << trial << " env " << env;
        node_dispose(v);
    }
}

TEST_F(Eval, ComplementsAndAbsorptionSimplify)
{
    vhdl_symbol_t *a = signal("a"), *b = signal("b");
    // Each call makes a new node, because every occurrence in a tree needs a node of its own.
    auto A = [&] { return state(a, 0, 0); };
    auto B = [&] { return state(b, 0, 0); };
    vhdl_node_t *v = eval(binary(KIND_AND, A(), unary(KIND_NOT, A())));
    EXPECT_EQ(bits_of(v), "0");
    node_dispose(v);
    v = eval(binary(KIND_OR, A(), unary(KIND_NOT, A())));
    EXPECT_EQ(bits_of(v), "1");
    node_dispose(v);
    v = eval(binary(KIND_XOR, A(), A()));
    EXPECT_EQ(bits_of(v), "0");
    node_dispose(v);
    // (A or B) and not A is B and not A: no OR is left.
    v = eval(binary(KIND_AND, binary(KIND_OR, A(), B()), unary(KIND_NOT, A())));
    ASSERT_EQ(v->kind, KIND_AND);
    const vhdl_node_t *l = binary_left(v), *r = binary_right(v);
    // The simplifier may put the two operands in either order.
    bool shape = (l->kind == KIND_STATE && state_symbol(l) == b && r->kind == KIND_NOT) ||
                 (r->kind == KIND_STATE && state_symbol(r) == b && l->kind == KIND_NOT);
    EXPECT_TRUE(shape);
    // The four nodes are the AND, the reference to b, the NOT and the reference to a.
    EXPECT_EQ(node_count(v), 4);
    node_dispose(v);
}

// A bit ANDed or ORed with itself is the bit, complemented or not (a
// std_logic test of '0' or 'L' is the complement of the bit twice): one
// literal is left, with the function of the operands.
TEST_F(Eval, AnOperationOfALiteralWithItselfIsTheLiteral)
{
    vhdl_symbol_t *a = signal("a"), *b = signal("b");
    auto A = [&] { return state(a, 0, 0); };
    auto NA = [&] { return unary(KIND_NOT, A()); };
    struct row_t {
        int kind;
        bool complemented;
        int nodes; // of the result
    };
    // A bare reference is one node, and a complemented one is two, the NOT and the reference.
    const row_t rows[] = {{KIND_OR, false, 1}, {KIND_AND, false, 1}, {KIND_OR, true, 2}, {KIND_AND, true, 2}};
    for (const row_t &row : rows) {
        vhdl_node_t *v = eval(row.complemented ? binary(row.kind, NA(), NA()) : binary(row.kind, A(), A()));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(node_count(v), row.nodes) << row.kind << " " << row.complemented;
        EXPECT_EQ(v->kind, row.complemented ? KIND_NOT : KIND_STATE);
        // value_of looks at three entries, so b fills the third place. Its first match still gives
        // b bit 1 of env.
        vhdl_symbol_t *sig[3] = {a, b, b};
        for (int env = 0; env < 2; env++)
            EXPECT_EQ(value_of(v, sig, env), row.complemented ? 1 - env : env) << row.kind;
        node_dispose(v);
    }
    // The complements of two different bits stay an operation of both.
    vhdl_node_t *v = eval(binary(KIND_OR, NA(), unary(KIND_NOT, state(b, 0, 0))));
    ASSERT_NE(v, nullptr);
    // A NOT at the root would mean that only one literal, or a NOT over an AND, was left.
    EXPECT_NE(v->kind, KIND_NOT);
    vhdl_symbol_t *sig[3] = {a, b, b};
    // "not a or not b" is 0 only when both bits are 1, at env 3.
    for (int env = 0; env < 4; env++)
        EXPECT_EQ(value_of(v, sig, env), !((env & 1) && (env & 2)) ? 1 : 0) << env;
    node_dispose(v);
}

namespace {

// Reference shifts and rotations on a string written most significant
// first (the leftmost element of a descending vector).
std::string shift_model(int kind, std::string x, long amount)
{
    // A negative amount is the opposite operation by the positive amount: "0111" sll -1 is "0111"
    // srl 1, which is "0011". The break keeps the swapped kind from being matched again.
    if (amount < 0) {
        amount = -amount;
        static const int swapped[][2] = {{TOK_SLL, TOK_SRL}, {TOK_SLA, TOK_SRA}, {TOK_ROL, TOK_ROR}};
        for (const auto &s : swapped)
            if (kind == s[0] || kind == s[1]) {
                kind = kind == s[0] ? s[1] : s[0];
                break;
            }
    }
    size_t n = x.size();
    // Moving one place at a time needs no special case for amounts beyond the length: a rotation
    // by 5 of four bits simply ends where a rotation by 1 does.
    for (long i = 0; i < amount; i++) {
        switch (kind) {
        case TOK_SLL: x = x.substr(1) + "0"; break;
        case TOK_SRL: x = "0" + x.substr(0, n - 1); break;
        // sla fills with copies of the rightmost bit, so "0111" sla 1 is "1111", unlike sll, which
        // gives "1110".
        case TOK_SLA: x = x.substr(1) + x[n - 1]; break;
        case TOK_SRA: x = x[0] + x.substr(0, n - 1); break;
        case TOK_ROL: x = x.substr(1) + x[0]; break;
        case TOK_ROR: x = x[n - 1] + x.substr(0, n - 1); break;
        default: break;
        }
    }
    return x;
}

} // namespace

TEST_F(Eval, ShiftsAndRotationsMatchTheirDefinitions)
{
    const char *vectors[] = {"10110010", "1", "01", "1000", "0111"};
    const int kinds[] = {TOK_SLL, TOK_SRL, TOK_SLA, TOK_SRA, TOK_ROL, TOK_ROR};
    for (const char *x : vectors)
        for (int kind : kinds)
            for (long amount = -10; amount <= 10; amount++) {
                SCOPED_TRACE(std::string(x) + " " + token_name(kind) + " " + std::to_string(amount));
                vhdl_node_t *v = eval(binary(kind, bit_chain(x), constant(amount)));
                EXPECT_EQ(bits_of(v), shift_model(kind, x, amount));
                node_dispose(v);
            }
}

TEST_F(Eval, ShiftsOfSignalBits)
{
    vhdl_symbol_t *x = signal("x", 3);
    // x(3 downto 0) sll 4 and srl 4 are four zero bits.
    for (int kind : {TOK_SLL, TOK_SRL}) {
        vhdl_node_t *v = eval(binary(kind, state(x, 3, 0), constant(4)));
        EXPECT_EQ(bits_of(v), "0000");
        node_dispose(v);
    }
    // rol by 5 on four bits equals rol by 1: bit 3 comes first, then 0, 1, 2.
    vhdl_node_t *v = eval(binary(TOK_ROL, state(x, 3, 0), constant(5)));
    // The result is a list of one-bit references, least significant first. Written from the left,
    // the rotated vector is x(2) x(1) x(0) x(3), hence the order 3, 0, 1, 2.
    std::vector<long> order;
    for (vhdl_node_t *e = v; e; e = e->next)
        order.push_back((long)state_low(e));
    EXPECT_EQ(order, (std::vector<long>{3, 0, 1, 2}));
    node_dispose(v);
    // sra fills with copies of the sign bit.
    v = eval(binary(TOK_SRA, state(x, 3, 0), constant(2)));
    order.clear();
    for (vhdl_node_t *e = v; e; e = e->next)
        order.push_back((long)state_low(e));
    // Written from the left the result is x(3) x(3) x(3) x(2); only the lowest place still holds
    // another bit than the sign.
    EXPECT_EQ(order, (std::vector<long>{2, 3, 3, 3}));
    node_dispose(v);
}

TEST_F(Eval, ConcatenationAndPacking)
{
    vhdl_symbol_t *x = signal("x", 3);
    // x & "01": the constant bits are the low bits of the result.
    vhdl_node_t *v = eval(binary(TOK_AMPERSAND, state(x, 3, 0), bit_chain("01")));
    // The right operand of "&" is the low part, so its two constants lead the list. Next to signal
    // bits they stay separate nodes.
    ASSERT_TRUE(v && v->kind == KIND_CONSTANT_NODE && v->next && v->next->kind == KIND_CONSTANT_NODE);
    EXPECT_EQ(bits_of(v).substr(bits_of(v).size() - 2), "01");
    int count = bits_count(v, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 6);
    node_dispose(v);
    // A 40-bit constant is a 32-bit and an 8-bit word, least significant first.
    v = eval(binary(TOK_AMPERSAND, constant(0xA5, 7), constant(0x12345678, 31)));
    v = pack_const_bits(v);
    ASSERT_TRUE(v && v->next && !v->next->next);
    EXPECT_EQ((uint32_t)const_node_bits(v), 0x12345678u);
    EXPECT_EQ(const_node_high(v), 31);
    EXPECT_EQ((uint32_t)const_node_bits(v->next), 0xA5u);
    EXPECT_EQ(const_node_high(v->next), 7);
    node_dispose(v);
    // Up to 32 constant bits come back as one constant.
    v = eval(binary(TOK_AMPERSAND, bit_chain("11"), bit_chain("0101")));
    ASSERT_TRUE(v && !v->next);
    // The string "110101" is 0x35, and six bits give a high of 5.
    EXPECT_EQ(const_node_bits(v), 0x35);
    EXPECT_EQ(const_node_high(v), 5);
    node_dispose(v);
}

TEST_F(Eval, SelectionsNarrowReferencesAndRefuseOutOfRange)
{
    vhdl_symbol_t *x = signal("x", 7);
    // The calls pass the lower bit number first and the higher one second: 2 and 5 select the bits
    // 5 downto 2.
    auto index = [&](vhdl_node_t *prefix, long left, long right) {
        return node_new_array_index(prefix, left, right, nullptr);
    };
    vhdl_node_t *v = eval(index(state(x, 7, 0), 2, 5));
    ASSERT_EQ(v->kind, KIND_STATE);
    EXPECT_EQ(state_high(v), 5);
    EXPECT_EQ(state_low(v), 2);
    node_dispose(v);
    // Of a constant: the bits 4 to 7 of 0xA5.
    v = eval(index(constant(0xA5, 7), 4, 7));
    EXPECT_EQ(bits_of(v), "1010");
    node_dispose(v);
    // High below low: the null marker.
    v = eval(index(state(x, 7, 0), 5, 2));
    EXPECT_EQ(v->kind, KIND_STATIC_VALUE);
    node_dispose(v);
    v = eval(index(constant(0xA5, 7), 5, 2));
    EXPECT_EQ(v->kind, KIND_STATIC_VALUE);
    node_dispose(v);
    // Beyond the prefix: message 407 stops, for references and constants.
    for (int which = 0; which < 3; which++) {
        // The transcript is emptied for each prefix, so the message found below comes from this
        // case and not from an earlier one.
        clear_transcript();
        bool stopped = false;
        try {
            vhdl_node_t *prefix = which == 0 ? state(x, 7, 0) : which == 1 ? constant(0xA5, 7) : bit_chain("101");
            node_dispose(eval(index(prefix, 8, 8)));
        } catch (const compile_exit_t &) {
            stopped = true;
        }
        EXPECT_TRUE(stopped) << which;
        EXPECT_NE(transcript_text().find("# 407: The array index is out of the range of the array."),
                  std::string::npos)
            << which << transcript_text();
    }
}

TEST_F(Eval, MetalogicAndOneHotComparisons)
{
    vhdl_symbol_t *x = signal("x", 1);
    // x = ('1', '-'): the don't-care bit matches anything, the result is x(1).
    vhdl_node_t *pattern = constant(0, 0, CONST_FLAG_DONT_CARE);
    // The head is the low place, so the don't-care is compared with x(0) and the 1 with x(1). A
    // bit compared with 1 is the bit itself, which leaves only x(1).
    pattern->next = constant(1, 0);
    vhdl_node_t *v = eval(binary(TOK_EQ, state(x, 1, 0), pattern));
    ASSERT_EQ(v->kind, KIND_STATE);
    EXPECT_EQ(state_low(v), 1);
    node_dispose(v);
    EXPECT_TRUE(is_metalogic_const(constant(0, 0, CONST_FLAG_METALOGIC)));
    EXPECT_FALSE(is_metalogic_const(constant(0, 0, 0)));
    // x XOR 'X' is 0 and x XNOR 'X' is 1, whatever x is.
    v = eval(binary(KIND_XOR, state(x, 0, 0), constant(0, 0, CONST_FLAG_METALOGIC)));
    EXPECT_EQ(bits_of(v), "0");
    node_dispose(v);
    v = eval(binary(KIND_XNOR, state(x, 0, 0), constant(1, 0, CONST_FLAG_METALOGIC)));
    EXPECT_EQ(bits_of(v), "1");
    node_dispose(v);
    // A one-hot pattern compares by its single 1: s = "0100" with the other
    // places marked is s(2).
    vhdl_symbol_t *s = signal("s", 3);
    vhdl_node_t *hot = nullptr;
    // Counting down while adding in front leaves bit 0 at the head. All places except bit 2 carry
    // the one-hot mark, so only that one has to be tested.
    for (int i = 3; i >= 0; i--) {
        vhdl_node_t *b = constant(i == 2, 0, i == 2 ? 0 : CONST_FLAG_ONE_HOT_DC);
        b->next = hot;
        hot = b;
    }
    v = eval(binary(TOK_EQ, state(s, 3, 0), hot));
    ASSERT_EQ(v->kind, KIND_STATE);
    EXPECT_EQ(state_low(v), 2);
    node_dispose(v);
    // Constant bit lists compare as unsigned numbers, most significant first.
    struct cmp_t {
        int kind;
        const char *a, *b;
        const char *result;
    } cmps[] = {{TOK_LT, "0111", "1000", "1"}, {TOK_GT, "0111", "1000", "0"}, {TOK_LE, "101", "101", "1"},
                {TOK_LT, "101", "101", "0"},  {TOK_GE, "11", "011", "1"},   {TOK_GT, "1", "01", "0"}};
    for (const cmp_t &c : cmps) {
        // The binary node only carries the operator; the two bit lists are passed beside it.
        vhdl_node_t *r = bits_compare(binary(c.kind, nullptr, nullptr), bit_chain(c.a), bit_chain(c.b));
        EXPECT_EQ(bits_of(r), c.result) << c.a << " " << token_name(c.kind) << " " << c.b;
        node_dispose(r);
    }
}

TEST_F(Eval, WideReductionsAreRegroupedByTwentySeven)
{
    std::vector<vhdl_symbol_t *> sig;
    for (int i = 0; i < 60; i++)
        sig.push_back(signal(("s" + std::to_string(i)).c_str()));
    // Builds an OR reduction over the first n signals, with signal 0 at the head of the list.
    auto reduction = [&](int n) {
        vhdl_node_t *ops = nullptr;
        for (int i = n - 1; i >= 0; i--) {
            vhdl_node_t *b = state(sig[(size_t)i], 0, 0);
            b->next = ops;
            ops = b;
        }
        return unary(KIND_ORR, ops);
    };
    // Describes the shape of a reduction: one entry for each direct operand, holding the operand
    // count of a nested reduction or -1 for a plain bit.
    auto operand_sizes = [](const vhdl_node_t *orr) {
        std::vector<int> sizes;
        for (const vhdl_node_t *o = unary_operand(orr); o; o = o->next) {
            int n = 0;
            if (o->kind == KIND_ORR)
                for (const vhdl_node_t *p = unary_operand(o); p; p = p->next)
                    n++;
            sizes.push_back(o->kind == KIND_ORR ? n : -1);
        }
        return sizes;
    };
    vhdl_node_t *v = eval(reduction(27));
    // Already 27 operands form a group, so the outer reduction is left with one nested operand.
    // With 26, one less, the list stays flat.
    EXPECT_EQ(operand_sizes(v), (std::vector<int>{27}));
    node_dispose(v);
    v = eval(reduction(26));
    EXPECT_EQ(operand_sizes(v).size(), 26u);
    node_dispose(v);
    v = eval(reduction(60));
    // 60 is 2 * 27 + 6: two full groups and a remainder of six, which comes first in the list.
    EXPECT_EQ(operand_sizes(v), (std::vector<int>{6, 27, 27}));
    node_dispose(v);
}

TEST_F(Eval, ExtensionsAndReverse)
{
    vhdl_symbol_t *x = signal("x", 3);
    // The second operand is the new length. The two added places copy the leading 1 for SXT and
    // are 0 for ZXT.
    vhdl_node_t *v = eval(binary(KIND_SXT, bit_chain("1010"), constant(6)));
    EXPECT_EQ(bits_of(v), "111010");
    node_dispose(v);
    v = eval(binary(KIND_ZXT, bit_chain("1010"), constant(6)));
    EXPECT_EQ(bits_of(v), "001010");
    node_dispose(v);
    // A length below that of the operand cuts it: the low two bits of "1010" are kept.
    v = eval(binary(KIND_ZXT, bit_chain("1010"), constant(2)));
    EXPECT_EQ(bits_of(v), "10");
    node_dispose(v);
    // Reverse by elements of two bits: (x1 x0)(x3 x2) -> low element first is x3 x2.
    v = eval(binary(KIND_REVERSE, state(x, 3, 0), constant(1)));
    std::vector<long> order;
    for (vhdl_node_t *e = v; e; e = e->next)
        order.push_back((long)state_low(e));
    // The two pairs change places, but the bits within each pair keep their order.
    EXPECT_EQ(order, (std::vector<long>{2, 3, 0, 1}));
    node_dispose(v);
    // The lowered shifts: SRS by 1 of -3 (1101) rounds toward zero: 1111.
    v = eval(binary(KIND_SRS, bit_chain("1101"), constant(1)));
    EXPECT_EQ(bits_of(v), "1111");
    node_dispose(v);
    // SL0S moves the bits up one place and fills with 0, so 3 becomes 6.
    v = eval(binary(KIND_SL0S, bit_chain("0011"), constant(1)));
    EXPECT_EQ(bits_of(v), "0110");
    node_dispose(v);
}
