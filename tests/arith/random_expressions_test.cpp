// A differential check of integer arithmetic: small entities with random
// expressions over two integer ranges (u : 0 to 15, s : -8 to 7), built
// from + - * / mod rem abs and unary minus with constants of either sign,
// inside and beyond the operands' widths. Each design is compiled, and its
// network's outputs are compared over every input value with an evaluator
// of VHDL's integer semantics written here.
//
// The suite runs a fixed set of seeds. By hand, more: TV_ARITH_SEEDS=N
// designs from TV_ARITH_FIRST (default 0), TV_ARITH_OUTPUTS expressions per
// design (one attributes every failure to its expression), TV_ARITH_DEPTH
// operators deep at most (default 3), TV_ARITH_COMPARE=1 with comparisons,
// TV_ARITH_VARIABLE=1 each value through a process variable.
#include "design_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <memory>
#include <stdexcept>

using namespace road_test;

namespace {

// Comparisons stand only at the top of an output: 1 when true, else 0.
enum expr_kind_t { E_U, E_S, E_CONST, E_ADD, E_SUB, E_MUL, E_DIV, E_MOD, E_REM, E_ABS, E_NEG, E_LT, E_LE, E_GT, E_GE, E_EQ, E_NE };

bool is_comparison(expr_kind_t k) { return k >= E_LT; }

struct expr_t {
    expr_kind_t kind;
    long value = 0;
    std::unique_ptr<expr_t> left, right;
};

// A small generator of its own, so that a seed means the same expression
// on every machine and library.
struct random_t {
    uint64_t state;
    explicit random_t(uint64_t seed) : state(seed * 0x9e3779b97f4a7c15ull + 0x2545f4914f6cdd1dull) {}
    unsigned next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return (unsigned)((state * 0x2545f4914f6cdd1dull) >> 33);
    }
    int below(int n) { return (int)(next() % (unsigned)n); }
};

// Divisors inside and beyond the operands' widths, of both signs, powers of
// two and others.
const long divisors[] = {1, 2, 3, 4, 5, 7, 8, 10, 15, 16, 17, 32, 100, -1, -2, -3, -4, -5, -8, -9, -16, -17, -64};
const long addends[] = {0, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 40, -1, -2, -3, -5, -7, -8, -9, -16, -17, -40};

std::unique_ptr<expr_t> leaf(expr_kind_t kind, long value = 0)
{
    auto e = std::make_unique<expr_t>();
    e->kind = kind;
    e->value = value;
    return e;
}

std::unique_ptr<expr_t> generate(random_t &r, int depth)
{
    int pick = r.below(10);
    if (depth == 0 || pick < 3)
        return leaf(r.below(2) ? E_U : E_S);
    auto e = std::make_unique<expr_t>();
    int op = r.below(20);
    if (op < 5) {
        e->kind = op < 3 ? E_ADD : E_SUB;
        e->left = generate(r, depth - 1);
        // A constant on either side, or another expression.
        if (r.below(2)) {
            e->right = leaf(E_CONST, addends[r.below(sizeof addends / sizeof *addends)]);
            if (r.below(4) == 0)
                std::swap(e->left, e->right);
        } else {
            e->right = generate(r, depth - 1);
        }
    } else if (op < 7) {
        e->kind = E_MUL;
        e->left = generate(r, depth - 1);
        e->right = r.below(2) ? leaf(E_CONST, addends[r.below(sizeof addends / sizeof *addends)] % 6)
                              : generate(r, 0);
        if (r.below(3) == 0)
            std::swap(e->left, e->right);
    } else if (op < 16) {
        e->kind = op < 10 ? E_DIV : op < 13 ? E_MOD : E_REM;
        e->left = generate(r, depth - 1);
        e->right = leaf(E_CONST, divisors[r.below(sizeof divisors / sizeof *divisors)]);
    } else if (op < 18) {
        e->kind = E_ABS;
        e->left = generate(r, depth - 1);
    } else {
        e->kind = E_NEG;
        e->left = generate(r, depth - 1);
    }
    return e;
}

bool has_operand(const expr_t &e)
{
    if (e.kind == E_U || e.kind == E_S)
        return true;
    return (e.left && has_operand(*e.left)) || (e.right && has_operand(*e.right));
}

// VHDL's operators on integers: "/" rounds toward zero and rem takes the
// dividend's sign, as C++ does; mod takes the divisor's.
long evaluate(const expr_t &e, long u, long s)
{
    switch (e.kind) {
    case E_U: return u;
    case E_S: return s;
    case E_CONST: return e.value;
    case E_ABS: {
        long a = evaluate(*e.left, u, s);
        return a < 0 ? -a : a;
    }
    case E_NEG: return -evaluate(*e.left, u, s);
    default: break;
    }
    long a = evaluate(*e.left, u, s), b = evaluate(*e.right, u, s);
    switch (e.kind) {
    case E_ADD: return a + b;
    case E_SUB: return a - b;
    case E_MUL: return a * b;
    case E_DIV: return a / b;
    case E_REM: return a % b;
    case E_MOD: {
        long m = a % b;
        return m != 0 && ((m < 0) != (b < 0)) ? m + b : m;
    }
    case E_LT: return a < b;
    case E_LE: return a <= b;
    case E_GT: return a > b;
    case E_GE: return a >= b;
    case E_EQ: return a == b;
    case E_NE: return a != b;
    default: return 0;
    }
}

std::string text(const expr_t &e)
{
    switch (e.kind) {
    case E_U: return "u";
    case E_S: return "s";
    case E_CONST: return e.value < 0 ? "(" + std::to_string(e.value) + ")" : std::to_string(e.value);
    case E_ABS: return "(abs " + text(*e.left) + ")";
    case E_NEG: return "(-" + text(*e.left) + ")";
    default: break;
    }
    const char *op = e.kind == E_ADD ? " + " : e.kind == E_SUB ? " - " : e.kind == E_MUL ? " * "
                   : e.kind == E_DIV ? " / " : e.kind == E_MOD ? " mod " : e.kind == E_REM ? " rem "
                   : e.kind == E_LT ? " < " : e.kind == E_LE ? " <= " : e.kind == E_GT ? " > "
                   : e.kind == E_GE ? " >= " : e.kind == E_EQ ? " = " : " /= ";
    if (is_comparison(e.kind))
        return text(*e.left) + op + text(*e.right);
    return "(" + text(*e.left) + op + text(*e.right) + ")";
}

// Reads back what text() writes (fully parenthesised; a negative constant
// as (-c)), for the table of cases kept in the suite.
struct reader_t {
    const std::string &in;
    size_t at = 0;
    void blanks()
    {
        while (at < in.size() && in[at] == ' ')
            at++;
    }
    bool take(const std::string &word)
    {
        blanks();
        if (in.compare(at, word.size(), word) != 0)
            return false;
        at += word.size();
        return true;
    }
    std::unique_ptr<expr_t> primary()
    {
        blanks();
        if (take("u"))
            return leaf(E_U);
        if (take("s"))
            return leaf(E_S);
        if (at < in.size() && std::isdigit((unsigned char)in[at])) {
            long v = 0;
            while (at < in.size() && std::isdigit((unsigned char)in[at]))
                v = v * 10 + (in[at++] - '0');
            return leaf(E_CONST, v);
        }
        if (!take("("))
            throw std::runtime_error("expected ( at " + std::to_string(at) + " in " + in);
        std::unique_ptr<expr_t> e;
        if (take("-")) {
            e = primary();
            if (e->kind == E_CONST)
                e->value = -e->value;
            else {
                auto n = leaf(E_NEG);
                n->left = std::move(e);
                e = std::move(n);
            }
        } else if (take("abs ")) {
            e = leaf(E_ABS);
            e->left = primary();
        } else {
            e = binary();
        }
        if (!take(")"))
            throw std::runtime_error("expected ) at " + std::to_string(at) + " in " + in);
        return e;
    }
    std::unique_ptr<expr_t> binary()
    {
        std::unique_ptr<expr_t> left = primary();
        const std::pair<const char *, expr_kind_t> ops[] = {
            {"+", E_ADD}, {"-", E_SUB}, {"*", E_MUL}, {"/=", E_NE}, {"/", E_DIV}, {"mod", E_MOD}, {"rem", E_REM},
            {"<=", E_LE}, {">=", E_GE}, {"<", E_LT}, {">", E_GT}, {"=", E_EQ}};
        for (const auto &op : ops)
            if (take(op.first)) {
                auto e = leaf(op.second);
                e->left = std::move(left);
                e->right = primary();
                return e;
            }
        return left;
    }
};

std::unique_ptr<expr_t> parse(const std::string &text)
{
    reader_t r{text};
    std::unique_ptr<expr_t> e = r.binary();
    r.blanks();
    if (r.at != text.size())
        throw std::runtime_error("trailing text in " + text);
    return e;
}

// An output port: the range of the expression's values, and its bits as
// the compiler lays out an integer range (two's complement when the range
// goes below zero; one bit is a net of the port's own name).
struct output_t {
    std::string name, expression;
    long low, high;
    int bits;
    std::vector<long> values; // by input index u + 16 * (s + 8)
};

int bits_needed(long v)
{
    int n = 1;
    while (n < 31 && v >= (1L << n))
        n++;
    return n;
}

int port_bits(long low, long high)
{
    long m = std::max(low < 0 ? -low - 1 : low, high < 0 ? -high - 1 : high);
    return bits_needed(m) + (low < 0 ? 1 : 0);
}

std::vector<std::string> nets_of(const output_t &o) { return o.bits == 1 ? std::vector<std::string>{o.name} : bus(o.name, o.bits); }

struct design_t {
    std::string source;
    std::vector<output_t> outputs;
};

// One output for each expression, its port the range of the expression's
// values (now and then, with a generator, a wider one).
long env_number(const char *name, long fallback);

design_t design_of(const std::vector<std::unique_ptr<expr_t>> &expressions, random_t *r, long wider = 0)
{
    // By hand: each value through a process variable of the whole integer.
    bool through_variable = env_number("TV_ARITH_VARIABLE", 0) != 0;
    design_t d;
    std::string ports, body;
    for (const std::unique_ptr<expr_t> &e : expressions) {
        output_t o;
        o.name = "y" + std::to_string(d.outputs.size());
        o.expression = text(*e);
        o.low = o.high = evaluate(*e, 0, -8);
        for (long s = -8; s <= 7; s++)
            for (long u = 0; u <= 15; u++) {
                long v = evaluate(*e, u, s);
                o.values.push_back(v);
                o.low = std::min(o.low, v);
                o.high = std::max(o.high, v);
            }
        // A comparison's port holds both of its values, whatever it gives.
        if (is_comparison(e->kind))
            o.low = 0, o.high = 1;
        if (r && r->below(4) == 0)
            o.high += 20;
        o.high += wider;
        o.bits = port_bits(o.low, o.high);
        ports += ";\n        " + o.name + " : out integer range " + std::to_string(o.low) + " to " + std::to_string(o.high);
        if (through_variable && !is_comparison(e->kind))
            body += "  process (u, s)\n    variable v : integer;\n  begin\n    v := " + o.expression + ";\n    " + o.name +
                    " <= v;\n  end process;\n";
        else
            body += "  " + o.name + " <= " +
                    (is_comparison(e->kind) ? "1 when " + o.expression + " else 0" : o.expression) + ";\n";
        d.outputs.push_back(std::move(o));
    }
    d.source = "entity arith_random is\n  port (u : in integer range 0 to 15;\n        s : in integer range -8 to 7" +
               ports + ");\nend arith_random;\narchitecture r of arith_random is\nbegin\n" + body + "end r;\n";
    return d;
}

design_t make_design(uint64_t seed, int count)
{
    random_t r(seed);
    std::vector<std::unique_ptr<expr_t>> expressions;
    int depth = (int)env_number("TV_ARITH_DEPTH", 3);
    bool compare = env_number("TV_ARITH_COMPARE", 0) != 0;
    while ((int)expressions.size() < count) {
        std::unique_ptr<expr_t> e = generate(r, 1 + r.below(depth));
        if (!has_operand(*e))
            continue;
        // Now and then the expression compared with another or with a
        // constant at the edges of its values.
        if (compare && r.below(3) == 0) {
            auto c = leaf((expr_kind_t)(E_LT + r.below(6)));
            c->left = std::move(e);
            c->right = r.below(2) ? generate(r, 1) : leaf(E_CONST, addends[r.below(sizeof addends / sizeof *addends)]);
            e = std::move(c);
        }
        expressions.push_back(std::move(e));
    }
    return design_of(expressions, &r);
}

// The ports are `wider` above the highest value when asked.
design_t table_design(const std::vector<std::string> &texts, long wider = 0)
{
    std::vector<std::unique_ptr<expr_t>> expressions;
    for (const std::string &t : texts)
        expressions.push_back(parse(t));
    return design_of(expressions, nullptr, wider);
}

long env_number(const char *name, long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// The seeds the suite runs; each design holds several expressions.
const long first_seed = env_number("TV_ARITH_FIRST", 0);
const long seed_count = env_number("TV_ARITH_SEEDS", 24);
const int outputs_per_design = (int)env_number("TV_ARITH_OUTPUTS", 6);

class ArithDesigns : public Road {
protected:
    // The design compiles, and every output has the evaluator's value for
    // every input (the first difference of each output reported).
    void expect_vhdl_values(const design_t &d, const std::string &label)
    {
        temp_dir_t dir;
        write_file(dir.file("arith_random.vhd"), d.source);
        network_t *n = network_of_path(dir.file("arith_random.vhd"));
        if (!n) {
            std::string list;
            for (const output_t &o : d.outputs)
                list += " " + o.expression;
            std::printf("ARITH-ERROR %s:%s\n", label.c_str(), list.c_str());
            FAIL() << label << "\n" << d.source << why;
        }
        std::vector<std::string> inputs = join(bus("u", 4), bus("s", 4));
        for (const std::string &i : inputs)
            ASSERT_NE(network_find_node(n, i.c_str()), nullptr) << i;
        for (const output_t &o : d.outputs) {
            std::vector<node_t *> out;
            for (const std::string &b : nets_of(o)) {
                out.push_back(network_find_node(n, b.c_str()));
                ASSERT_NE(out.back(), nullptr) << b << "\n" << d.source;
            }
            for (int m = 0; m < 256; m++) {
                std::unordered_map<node_t *, int> in;
                for (int i = 0; i < 8; i++)
                    in[network_find_node(n, inputs[i].c_str())] = (m >> i) & 1;
                std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
                long value = 0;
                for (int i = 0; i < o.bits; i++)
                    value |= (long)(got[out[i]] & 1) << i;
                if (o.low < 0 && (value >> (o.bits - 1)) & 1)
                    value -= 1L << o.bits;
                long u = m & 15, s = ((m >> 4) & 15) >= 8 ? ((m >> 4) & 15) - 16 : (m >> 4) & 15;
                long want = o.values[u + 16 * (s + 8)];
                if (value != want) {
                    std::printf("ARITH-WRONG %s: %s (u = %ld, s = %ld: %ld, not %ld)\n", label.c_str(),
                                o.expression.c_str(), u, s, value, want);
                    ADD_FAILURE() << label << ": " << o.name << " <= " << o.expression << " gives " << value
                                  << " for u = " << u << ", s = " << s << ", not " << want << "\n" << d.source;
                    break;
                }
            }
        }
    }
};

class RandomArithmetic : public ArithDesigns, public ::testing::WithParamInterface<long> {};

TEST_P(RandomArithmetic, NetworkComputesVhdlValues)
{
    long seed = GetParam();
    expect_vhdl_values(make_design((uint64_t)seed, outputs_per_design), "seed " + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomArithmetic, ::testing::Range(first_seed, first_seed + seed_count));

// By hand: TV_ARITH_EXPR="(u - 1) mod 3" compiles that one expression,
// TV_ARITH_WIDER=20 with a port 20 above its highest value. Unset, the
// expression below goes the same way, so the given-expression path is run
// by the suite too.
TEST_F(ArithDesigns, ExpressionGivenByHand)
{
    const char *e = std::getenv("TV_ARITH_EXPR");
    if (!e || !*e)
        e = "((u - 1) mod 3) - ((s rem (-3)) * 2)";
    expect_vhdl_values(table_design({e}, env_number("TV_ARITH_WIDER", 0)), "given");
}

} // namespace

namespace {

// Expressions the differential check found wrong or refused, one design a
// group, each checked over every input against the evaluator.
class ArithmeticCases : public ArithDesigns {};

// Sums and differences divided by constants, constants beyond the
// operand's width, products beside constants: each stopped with 407 or 422.
TEST_F(ArithmeticCases, FalseErrors)
{
    expect_vhdl_values(table_design({"(u + 1) mod 3", "(u + 5) mod 10", "(u + 9) / 5", "(17 + u) rem (-5)",
                                     "(u + 17) / (-9)", "(u * s) + 3", "3 + (31 + u)", "(0 - u) + 7",
                                     "(u mod 2) rem (-4)", "((u + u) / 15) mod 16", "(abs u) mod 32",
                                     "s + (((abs u) mod 32) / (-1))"}),
                       "false errors");
}

// Divisors of either sign beyond the operand's range: u / (-16) gave 407,
// u mod (-64) 422, u mod (-17) compiled as u.
TEST_F(ArithmeticCases, NegativeDivisorsBeyondTheRange)
{
    expect_vhdl_values(table_design({"u / (-16)", "u mod (-64)", "u mod (-17)", "u mod (-8)", "s mod (-64)",
                                     "s / (-17)", "(u - (-16)) mod (-3)", "(abs s) + (u / (-17))"}),
                       "negative divisors");
}

// Results of natural operands that go below zero: (u - 1) mod 3 was
// divided as a large unsigned value.
TEST_F(ArithmeticCases, ResultsBelowZeroAreSigned)
{
    expect_vhdl_values(table_design({"(u - 1) mod 3", "(u - 8) / 3", "(u mod 8) - 7", "(abs (u - 15))",
                                     "(u - 2) * 2", "(-(u + u))", "u + (-7)", "u - (-3)", "(-1) * u",
                                     "(-5) * (-(u mod 5))", "s * ((-3) + (-u))"}),
                       "below zero");
}

// The negation and the magnitude of the lowest value (-(-8) is 8 on four
// signed bits gave -8), and the negation of a natural value.
TEST_F(ArithmeticCases, NegationsAndMagnitudes)
{
    expect_vhdl_values(table_design({"(-s)", "(abs s)", "(abs (s * 2))", "(-u)", "(-u) rem 4", "(abs (s + s))",
                                     "(s * (-5)) + (abs s)", "(abs s) mod 5", "(-s) / (-1)"}),
                       "negations");
}

// Ports wider than the values: the sign of a mixed sum reaches the top
// bits, a remainder by a power of two has zeros above its slice ((u * u)
// mod 16 gave 16 at u = 4), and a product by 1 keeps its operand's sign.
TEST_F(ArithmeticCases, WiderTargets)
{
    expect_vhdl_values(table_design({"u + s", "(u * u) rem 64", "(u * u) mod 16", "u - 1", "s - u", "(u + s) * u",
                                     "s * 1", "1 * (s - 3)"},
                                    20),
                       "wider targets");
}

// Comparisons of sums and differences: a sum's bounds are what its operands
// reach ((u + 1) > 15 was folded to false by u's subtype), and an equality
// of two values of different widths compares the narrower one's sign too,
// a constant's as well ((s - 8) = (-9) was false at s = -1).
TEST_F(ArithmeticCases, ComparisonsOfResults)
{
    expect_vhdl_values(table_design({"(u + 1) > 15", "(u + 1) = 16", "(s - u) < (-20)", "((-8) + s) = (-7)",
                                     "(u - s) /= (-s)", "(s rem 8) /= (s rem (-3))", "(-u) /= (s + u)",
                                     "(u * u) >= 200", "(s - 8) = (-9)", "(s mod (-16)) = (-1)", "(u * s) = (-5)",
                                     "((-u) * s) = (-5)"}),
                       "comparisons");
}

} // namespace
