// Comparisons of the std_logic_arith vectors (and of std_logic_unsigned and
// std_logic_signed, which hand their vectors to it) with integers. An
// integer meets an unsigned vector of length n as a signed number of n + 1
// bits, and a signed vector of length n as one of n bits: its low bits in
// two's complement. So an integer outside that range wraps around before
// the comparison (517 against an 8-bit unsigned compares as 5) instead of
// comparing by value, as simulation of the same source gives.
#include "design_fixture.h"

using namespace synlib_test;

namespace {

class IntegerComparisons : public Synlib {};

// The integer k as the comparison sees it: its low `bits` bits read as two's
// complement.
long cmp_as_operand(long k, int bits)
{
    long low = k & ((1L << bits) - 1);
    return (low >> (bits - 1)) & 1 ? low - (1L << bits) : low;
}

long cmp_truth(bool b) { return b ? 1 : 0; }

long cmp_apply(const std::string &op, long l, long r)
{
    if (op == "=")
        return cmp_truth(l == r);
    if (op == "/=")
        return cmp_truth(l != r);
    if (op == "<")
        return cmp_truth(l < r);
    if (op == "<=")
        return cmp_truth(l <= r);
    if (op == ">")
        return cmp_truth(l > r);
    return cmp_truth(l >= r);
}

const char *const cmp_operators[] = {"=", "/=", "<", "<=", ">", ">="};

// Every operator in both operand orders against integers inside the
// vector's range, beyond it inside the range the integer is cut to, and
// beyond that as well, positive and negative, up to the ends of integer;
// every output for every value of the vector against the model of the cut.
std::vector<output_case_t> cmp_table(const char *vector, int cut_bits, const std::vector<long> &integers)
{
    std::vector<output_case_t> outs;
    for (long k : integers)
        for (const char *op : cmp_operators) {
            std::string o = op;
            std::string lit = std::to_string(k);
            long seen = cmp_as_operand(k, cut_bits);
            outs.push_back({"boolean", std::string(vector) + " " + o + " " + lit, 0,
                            [o, seen](long a, long) { return cmp_apply(o, a, seen); }});
            outs.push_back({"boolean", lit + " " + o + " " + vector, 0,
                            [o, seen](long a, long) { return cmp_apply(o, seen, a); }});
        }
    return outs;
}

TEST_F(IntegerComparisons, UnsignedAgainstIntegersOfEveryRange)
{
    inputs_t in{"unsigned(2 downto 0)", 3, false, "std_logic", 1, false};
    // Cut to 4 bits: -8 to 7.
    expect_outputs("use ieee.std_logic_arith.all;", in,
                   cmp_table("a", 4, {0, 5, 7, 8, 9, 12, 16, 21, -1, -3, -8, -9, -11, -16, 2147483647, -2147483647}));
}

TEST_F(IntegerComparisons, SignedAgainstIntegersOfEveryRange)
{
    inputs_t in{"signed(2 downto 0)", 3, true, "std_logic", 1, false};
    // Cut to 3 bits: -4 to 3.
    expect_outputs("use ieee.std_logic_arith.all;", in,
                   cmp_table("a", 3, {0, 2, 3, 4, 5, 10, -3, -4, -5, -6, -9, 2147483647, -2147483647}));
}

TEST_F(IntegerComparisons, VectorsOfTheUnsignedAndSignedPackages)
{
    inputs_t u{"std_logic_vector(2 downto 0)", 3, false, "std_logic", 1, false};
    expect_outputs("use ieee.std_logic_unsigned.all;", u, cmp_table("a", 4, {6, 9, 13, -2, -12}));
    inputs_t s{"std_logic_vector(2 downto 0)", 3, true, "std_logic", 1, false};
    expect_outputs("use ieee.std_logic_signed.all;", s, cmp_table("a", 3, {-2, 4, 6, -5, -7}));
}

// A wider vector takes the integer on more bits: from the length of an
// integer on, every integer compares by its value.
TEST_F(IntegerComparisons, WideVectors)
{
    inputs_t in{"unsigned(1 downto 0)", 2, false, "signed(1 downto 0)", 2, true};
    expect_outputs("use ieee.std_logic_arith.all;", in,
                   {
                       {"boolean", "conv_unsigned(a, 32) < 2147483647", 0, [](long, long) { return 1L; }},
                       {"boolean", "conv_unsigned(a, 32) > -2147483647", 0, [](long, long) { return 1L; }},
                       {"boolean", "conv_unsigned(a, 31) > -1", 0, [](long, long) { return 1L; }},
                       {"boolean", "conv_signed(b, 40) = -2", 0, [](long, long b) { return cmp_truth(b == -2); }},
                       {"boolean", "-1 < conv_signed(b, 40)", 0, [](long, long b) { return cmp_truth(-1 < b); }},
                       {"boolean", "conv_signed(b, 40) <= 2147483647", 0, [](long, long) { return 1L; }},
                       // 2 ** 30 + 1 on 31 bits is -(2 ** 30) + 1; 2 ** 30 on 30 bits is 0.
                       {"boolean", "conv_unsigned(a, 30) = 1073741825", 0, [](long, long) { return 0L; }},
                       {"boolean", "conv_unsigned(a, 30) < 1073741825", 0, [](long, long) { return 0L; }},
                       {"boolean", "conv_signed(b, 31) > 1073741824", 0, [](long, long) { return 1L; }},
                       {"boolean", "conv_signed(b, 30) > 1073741824", 0, [](long, long b) { return cmp_truth(b > 0); }},
                   });
}

// An integer that is no constant (a full-range port) is cut the same way:
// only its low bits meet the vector. Checked on every vector value against
// integers of every range, its bits set one by one.
TEST_F(IntegerComparisons, IntegerPortOfFullRange)
{
    struct {
        const char *vector;
        bool is_signed;
        int cut_bits;
    } kinds[] = {{"signed(3 downto 0)", true, 4}, {"unsigned(3 downto 0)", false, 5}};
    const long integers[] = {0, 3, 7, 8, -8, -9, 15, 16, -16, -17, 19, -27, 100, -100, 2147483647, -2147483647 - 1,
                             0x55555555, -0x2aaaaaab};
    for (auto &kind : kinds) {
        inputs_t in{kind.vector, 4, kind.is_signed, "integer", 32, true};
        std::vector<output_case_t> outs;
        for (const char *op : cmp_operators) {
            std::string o = op;
            int cut = kind.cut_bits;
            outs.push_back({"boolean", "a " + o + " b", 0,
                            [o, cut](long a, long b) { return cmp_apply(o, a, cmp_as_operand(b, cut)); }});
            outs.push_back({"boolean", "b " + o + " a", 0,
                            [o, cut](long a, long b) { return cmp_apply(o, cmp_as_operand(b, cut), a); }});
        }
        std::string text = vhdl_of("use ieee.std_logic_arith.all;", in, outs);
        network_t *n = network_of_text(text);
        ASSERT_NE(n, nullptr) << why << "\n" << text;
        for (unsigned av = 0; av < 16; av++)
            for (long k : integers) {
                std::unordered_map<node_t *, int> values;
                for (int i = 0; i < 4; i++) {
                    node_t *p = input_bit(n, "a", i, false);
                    ASSERT_NE(p, nullptr) << text;
                    values[p] = (av >> i) & 1;
                }
                for (int i = 0; i < 32; i++) {
                    node_t *p = input_bit(n, "b", i, false);
                    ASSERT_NE(p, nullptr) << "b<" << i << "> among inputs\n" << text;
                    values[p] = (int)(((unsigned long)k >> i) & 1);
                }
                std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, values);
                long a = read_number(av, 4, kind.is_signed);
                for (size_t j = 0; j < outs.size(); j++) {
                    node_t *po = network_find_node(n, ("y" + std::to_string(j)).c_str());
                    ASSERT_NE(po, nullptr) << text;
                    EXPECT_EQ(got[po], outs[j].model(a, k)) << outs[j].value << " for a=" << a << " b=" << k;
                }
            }
    }
}

// Static operands: each value below was recorded from a simulation (GHDL,
// with its synopsys libraries for std_logic_arith) of a test bench with the
// same constants and expressions, printing each comparison.
struct cmp_recorded_t {
    const char *expression;
    long value;
};

TEST_F(IntegerComparisons, StaticOperandsAsSimulated)
{
    // u5 is 5 on 8 bits, s3 is 3 on 4 bits.
    const std::vector<cmp_recorded_t> arith{
        {"u5 = 517", 1}, {"517 = u5", 1}, {"u5 /= 517", 0}, {"517 /= u5", 0}, {"u5 < 517", 0}, {"517 < u5", 0},
        {"u5 <= 517", 1}, {"517 <= u5", 1}, {"u5 > 517", 0}, {"517 > u5", 0}, {"u5 >= 517", 1}, {"517 >= u5", 1},
        {"u5 = 256", 0}, {"256 = u5", 0}, {"u5 /= 256", 1}, {"256 /= u5", 1}, {"u5 < 256", 0}, {"256 < u5", 1},
        {"u5 <= 256", 0}, {"256 <= u5", 1}, {"u5 > 256", 1}, {"256 > u5", 0}, {"u5 >= 256", 1}, {"256 >= u5", 0},
        {"u5 = 255", 0}, {"255 = u5", 0}, {"u5 /= 255", 1}, {"255 /= u5", 1}, {"u5 < 255", 1}, {"255 < u5", 0},
        {"u5 <= 255", 1}, {"255 <= u5", 0}, {"u5 > 255", 0}, {"255 > u5", 1}, {"u5 >= 255", 0}, {"255 >= u5", 1},
        {"u5 = 511", 0}, {"511 = u5", 0}, {"u5 /= 511", 1}, {"511 /= u5", 1}, {"u5 < 511", 0}, {"511 < u5", 1},
        {"u5 <= 511", 0}, {"511 <= u5", 1}, {"u5 > 511", 1}, {"511 > u5", 0}, {"u5 >= 511", 1}, {"511 >= u5", 0},
        {"u5 = -1", 0}, {"-1 = u5", 0}, {"u5 /= -1", 1}, {"-1 /= u5", 1}, {"u5 < -1", 0}, {"-1 < u5", 1},
        {"u5 <= -1", 0}, {"-1 <= u5", 1}, {"u5 > -1", 1}, {"-1 > u5", 0}, {"u5 >= -1", 1}, {"-1 >= u5", 0},
        {"u5 = -257", 0}, {"-257 = u5", 0}, {"u5 /= -257", 1}, {"-257 /= u5", 1}, {"u5 < -257", 1}, {"-257 < u5", 0},
        {"u5 <= -257", 1}, {"-257 <= u5", 0}, {"u5 > -257", 0}, {"-257 > u5", 1}, {"u5 >= -257", 0},
        {"-257 >= u5", 1}, {"u5 = 2147483647", 0}, {"2147483647 = u5", 0}, {"u5 /= 2147483647", 1},
        {"2147483647 /= u5", 1}, {"u5 < 2147483647", 0}, {"2147483647 < u5", 1}, {"u5 <= 2147483647", 0},
        {"2147483647 <= u5", 1}, {"u5 > 2147483647", 1}, {"2147483647 > u5", 0}, {"u5 >= 2147483647", 1},
        {"2147483647 >= u5", 0}, {"s3 = 19", 1}, {"19 = s3", 1}, {"s3 /= 19", 0}, {"19 /= s3", 0}, {"s3 < 19", 0},
        {"19 < s3", 0}, {"s3 <= 19", 1}, {"19 <= s3", 1}, {"s3 > 19", 0}, {"19 > s3", 0}, {"s3 >= 19", 1},
        {"19 >= s3", 1}, {"s3 = -13", 1}, {"-13 = s3", 1}, {"s3 /= -13", 0}, {"-13 /= s3", 0}, {"s3 < -13", 0},
        {"-13 < s3", 0}, {"s3 <= -13", 1}, {"-13 <= s3", 1}, {"s3 > -13", 0}, {"-13 > s3", 0}, {"s3 >= -13", 1},
        {"-13 >= s3", 1}, {"s3 = 8", 0}, {"8 = s3", 0}, {"s3 /= 8", 1}, {"8 /= s3", 1}, {"s3 < 8", 0}, {"8 < s3", 1},
        {"s3 <= 8", 0}, {"8 <= s3", 1}, {"s3 > 8", 1}, {"8 > s3", 0}, {"s3 >= 8", 1}, {"8 >= s3", 0}, {"s3 = -9", 0},
        {"-9 = s3", 0}, {"s3 /= -9", 1}, {"-9 /= s3", 1}, {"s3 < -9", 1}, {"-9 < s3", 0}, {"s3 <= -9", 1},
        {"-9 <= s3", 0}, {"s3 > -9", 0}, {"-9 > s3", 1}, {"s3 >= -9", 0}, {"-9 >= s3", 1}, {"s3 = 15", 0},
        {"15 = s3", 0}, {"s3 /= 15", 1}, {"15 /= s3", 1}, {"s3 < 15", 0}, {"15 < s3", 1}, {"s3 <= 15", 0},
        {"15 <= s3", 1}, {"s3 > 15", 1}, {"15 > s3", 0}, {"s3 >= 15", 1}, {"15 >= s3", 0}, {"s3 = -17", 0},
        {"-17 = s3", 0}, {"s3 /= -17", 1}, {"-17 /= s3", 1}, {"s3 < -17", 0}, {"-17 < s3", 1}, {"s3 <= -17", 0},
        {"-17 <= s3", 1}, {"s3 > -17", 1}, {"-17 > s3", 0}, {"s3 >= -17", 1}, {"-17 >= s3", 0},
        {"s3 = integer'low", 0}, {"integer'low = s3", 0}, {"s3 /= integer'low", 1}, {"integer'low /= s3", 1},
        {"s3 < integer'low", 0}, {"integer'low < s3", 1}, {"s3 <= integer'low", 0}, {"integer'low <= s3", 1},
        {"s3 > integer'low", 1}, {"integer'low > s3", 0}, {"s3 >= integer'low", 1}, {"integer'low >= s3", 0},
    };
    // v5 is 5 on 4 bits, v3 3 on 4 bits.
    const std::vector<cmp_recorded_t> unsigned_vectors{
        {"v5 = 21", 0}, {"21 = v5", 0}, {"v5 < 21", 0}, {"21 < v5", 1}, {"v5 >= 21", 1}, {"21 >= v5", 0},
        {"v5 = -11", 0}, {"-11 = v5", 0}, {"v5 < -11", 0}, {"-11 < v5", 1}, {"v5 >= -11", 1}, {"-11 >= v5", 0},
        {"v5 = 16", 0}, {"16 = v5", 0}, {"v5 < 16", 0}, {"16 < v5", 1}, {"v5 >= 16", 1}, {"16 >= v5", 0},
    };
    const std::vector<cmp_recorded_t> signed_vectors{
        {"v3 = 19", 1}, {"19 = v3", 1}, {"v3 < 19", 0}, {"19 < v3", 0}, {"v3 >= 19", 1}, {"19 >= v3", 1},
        {"v3 = 8", 0}, {"8 = v3", 0}, {"v3 < 8", 0}, {"8 < v3", 1}, {"v3 >= 8", 1}, {"8 >= v3", 0}, {"v3 = -9", 0},
        {"-9 = v3", 0}, {"v3 < -9", 1}, {"-9 < v3", 0}, {"v3 >= -9", 0}, {"-9 >= v3", 1},
    };
    // numeric_std compares by value: an integer beyond the vector's range is
    // never equal, above or below every value (recorded the same way).
    const std::vector<cmp_recorded_t> numeric{
        {"u5 = 517", 0}, {"u5 /= 517", 1}, {"u5 < 517", 1}, {"517 > u5", 1}, {"u5 >= 256", 0}, {"256 <= u5", 0},
        {"u5 > 2147483647", 0}, {"s3 = 19", 0}, {"s3 < 19", 1}, {"-13 = s3", 0}, {"s3 > -13", 1}, {"8 > s3", 1},
        {"s3 <= -9", 0}, {"s3 > integer'low", 1}, {"2147483647 <= s3", 0},
    };
    const std::string constants = "  constant u5 : unsigned(7 downto 0) := \"00000101\";\n"
                                  "  constant s3 : signed(3 downto 0) := \"0011\";\n"
                                  "  constant v5 : std_logic_vector(3 downto 0) := \"0101\";\n"
                                  "  constant v3 : std_logic_vector(3 downto 0) := \"0011\";\n";
    struct {
        const char *uses;
        const std::vector<cmp_recorded_t> *rows;
    } packages[] = {
        {"use ieee.std_logic_arith.all;", &arith},
        {"use ieee.std_logic_arith.all, ieee.std_logic_unsigned.all;", &unsigned_vectors},
        {"use ieee.std_logic_arith.all, ieee.std_logic_signed.all;", &signed_vectors},
        {"use ieee.numeric_std.all;", &numeric},
    };
    for (auto &p : packages) {
        inputs_t in{"std_logic", 1, false, "std_logic", 1, false, constants};
        std::vector<output_case_t> outs;
        for (const cmp_recorded_t &r : *p.rows) {
            long v = r.value;
            outs.push_back({"boolean", r.expression, 0, [v](long, long) { return v; }});
        }
        expect_outputs(p.uses, in, outs);
    }
}

} // namespace
