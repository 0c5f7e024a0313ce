// The "*" operators of the arithmetic packages in designs, every output bit
// checked for every value of the operands against integer multiplication:
// numeric_std and numeric_bit (and their compiled-only copies num_std and
// num_bit) on unsigned and signed vectors of unlike lengths, operands of one
// bit, natural and integer operands, vectors of either direction and of a
// null range; std_logic_arith, std_logic_unsigned and std_logic_signed on
// their own and mixed operand kinds. The product has the sum of the lengths
// and is exact there, also on static operands with metavalues wherever
// their choice does not matter.
#include "design_fixture.h"

using namespace synlib_test;

namespace {

class Products : public Synlib {};

// Two's complement bits of v on width bits, as the outputs carry them.
long product_bits(long v, int width) { return v & ((1L << width) - 1); }

std::string numeric_uses(const char *library, const char *package)
{
    return std::string(library == std::string("ieee") ? "" : "library " + std::string(library) + ";\n") + "use " +
           library + "." + package + ".all;";
}

// The numeric packages on unsigned and signed operands: for each element
// type's package (and its compiled-only library), both operand orders,
// unlike lengths, one-bit operands (a one-bit signed vector is 0 or -1),
// natural and integer operands, static and not.
TEST_F(Products, NumericPackages)
{
    struct package_t {
        const char *library, *package, *element;
    };
    const package_t packages[] = {{"ieee", "numeric_std", "std_logic"},
                                  {"ieee", "numeric_bit", "bit"},
                                  {"num_std", "numeric_std", "std_logic"},
                                  {"num_bit", "numeric_bit", "bit"}};
    struct shape_t {
        int a, b;
    };
    const shape_t shapes[] = {{3, 3}, {4, 2}, {1, 5}, {5, 1}};
    auto range = [](int bits) { return "(" + std::to_string(bits - 1) + " downto 0)"; };
    auto sx = [](long v, int bits) { return (v >> (bits - 1)) & 1 ? v - (1L << bits) : v; };
    for (const package_t &p : packages) {
        std::string uses = numeric_uses(p.library, p.package);
        for (const shape_t &s : shapes) {
            SCOPED_TRACE(std::string(p.library) + "." + p.package + " " + std::to_string(s.a) + "x" + std::to_string(s.b));
            int w = s.a + s.b;
            for (const char *kind : {"unsigned", "signed"}) {
                bool is_signed = kind == std::string("signed");
                // A one-bit operand is a port of the element type, made a
                // vector of one element.
                auto port = [&](int bits) { return bits == 1 ? std::string(p.element) : kind + range(bits); };
                auto operand = [&](const char *name, int bits) {
                    return bits == 1 ? kind + std::string("'(0 => ") + name + ")" : std::string(name);
                };
                std::string a = operand("a", s.a), b = operand("b", s.b);
                auto value = [=](long v, int bits) { return is_signed ? sx(product_bits(v, bits), bits) : product_bits(v, bits); };
                inputs_t in{port(s.a), s.a, is_signed, port(s.b), s.b, is_signed};
                std::string ka = is_signed ? "(-3)" : "5", kb = is_signed ? "2" : "3";
                long va = is_signed ? -3 : 5, vb = is_signed ? 2 : 3;
                expect_outputs(uses, in,
                               {
                                   {kind + range(w), a + " * " + b, w, [=](long x, long y) { return product_bits(x * y, w); }},
                                   {kind + range(w), b + " * " + a, w, [=](long x, long y) { return product_bits(x * y, w); }},
                                   {kind + range(2 * s.a), a + " * " + ka, 2 * s.a,
                                    [=](long x, long) { return product_bits(x * value(va, s.a), 2 * s.a); }},
                                   {kind + range(2 * s.b), kb + " * " + b, 2 * s.b,
                                    [=](long, long y) { return product_bits(value(vb, s.b) * y, 2 * s.b); }},
                                   {kind + range(2 * s.a), a + " * to_integer(" + b + ")", 2 * s.a,
                                    [=](long x, long y) { return product_bits(x * value(y, s.a), 2 * s.a); }},
                                   {kind + range(2 * s.b), "to_integer(" + a + ") * " + b, 2 * s.b,
                                    [=](long x, long y) { return product_bits(value(x, s.b) * y, 2 * s.b); }},
                               });
            }
        }
    }
}

// Operands of any index range and direction are read from their right
// ends; a null operand gives a product of the other's length, zero.
TEST_F(Products, NumericOperandRanges)
{
    const char *views = "  alias u : unsigned(1 to 3) is a;\n  alias w : unsigned(5 downto 4) is b;\n";
    auto sx = [](long v, int bits) { return (v >> (bits - 1)) & 1 ? v - (1L << bits) : v; };
    for (const char *package : {"numeric_std", "numeric_bit"}) {
        SCOPED_TRACE(package);
        inputs_t in{"unsigned(2 downto 0)", 3, false, "unsigned(1 downto 0)", 2, false, views};
        expect_outputs(numeric_uses("ieee", package), in,
                       {
                           {"unsigned(4 downto 0)", "u * w", 5, [](long a, long b) { return a * b; }},
                           {"unsigned(4 downto 0)", "w * u", 5, [](long a, long b) { return a * b; }},
                           {"unsigned(2 downto 0)", "a * b(0 downto 1)", 3, [](long, long) { return 0L; }},
                           {"unsigned(1 downto 0)", "a(0 downto 1) * b", 2, [](long, long) { return 0L; }},
                           {"signed(4 downto 0)", "signed(u) * signed(w)", 5,
                            [&](long a, long b) { return product_bits(sx(a, 3) * sx(b, 2), 5); }},
                           {"signed(4 downto 0)", "signed(w) * signed(u)", 5,
                            [&](long a, long b) { return product_bits(sx(a, 3) * sx(b, 2), 5); }},
                       });
    }
}

// std_logic_arith on each pair of operand kinds (an unsigned operand beside a
// signed one is widened by a zero bit first), and the vector packages.
TEST_F(Products, SynopsysPackages)
{
    const char *arith = "use ieee.std_logic_arith.all;";
    struct shape_t {
        int a, b;
    };
    const shape_t shapes[] = {{3, 3}, {4, 2}, {1, 4}, {4, 1}};
    auto range = [](int bits) { return "(" + std::to_string(bits - 1) + " downto 0)"; };
    for (const shape_t &s : shapes) {
        SCOPED_TRACE(std::to_string(s.a) + "x" + std::to_string(s.b));
        int w = s.a + s.b;
        // A one-bit operand is a std_logic port, made a vector of one element.
        auto port = [&](const char *kind, int bits) { return bits == 1 ? std::string("std_logic") : kind + range(bits); };
        auto operand = [&](const char *kind, const char *name, int bits) {
            return bits == 1 ? kind + std::string("'(0 => ") + name + ")" : std::string(name);
        };
        auto both = [&](const char *ka, const char *kb, const std::string &type, int width, bool sa, bool sb,
                        const std::string &uses) {
            std::string a = operand(ka, "a", s.a), b = operand(kb, "b", s.b);
            inputs_t in{port(ka, s.a), s.a, sa, port(kb, s.b), s.b, sb};
            expect_outputs(uses, in,
                           {
                               {type + range(width), a + " * " + b, width,
                                [=](long x, long y) { return product_bits(x * y, width); }},
                               {"std_logic_vector" + range(width), b + " * " + a, width,
                                [=](long x, long y) { return product_bits(x * y, width); }},
                           });
        };
        both("unsigned", "unsigned", "unsigned", w, false, false, arith);
        both("signed", "signed", "signed", w, true, true, arith);
        both("unsigned", "signed", "signed", w + 1, false, true, arith);
        both("signed", "unsigned", "signed", w + 1, true, false, arith);
        both("std_logic_vector", "std_logic_vector", "std_logic_vector", w, false, false,
             "use ieee.std_logic_unsigned.all;");
        both("std_logic_vector", "std_logic_vector", "std_logic_vector", w, true, true, "use ieee.std_logic_signed.all;");
    }
}

// Metavalues in static operands: the compiler takes a metalogical value
// ('U', 'X', 'W', '-') as a don't care and 'L' and 'H' as 0 and 1, so a
// product bit is free where the metavalues' choices change it, and every
// other bit is that of the product of any choice (bits masked with "and").
struct known_bits_t {
    std::string mask;
    long value = 0;
};

known_bits_t known_product_bits(const std::string &l, const std::string &r)
{
    std::string both = l + r;
    std::vector<size_t> free_at;
    for (size_t k = 0; k < both.size(); k++)
        if (both[k] != '0' && both[k] != '1' && both[k] != 'L' && both[k] != 'H')
            free_at.push_back(k);
    size_t n = both.size();
    long all = (1L << n) - 1, same = all, first = -1;
    for (long choice = 0; choice < (1L << free_at.size()); choice++) {
        std::string v = both;
        for (size_t f = 0; f < free_at.size(); f++)
            v[free_at[f]] = (choice >> f) & 1 ? '1' : '0';
        auto number = [&](size_t from, size_t to) {
            long x = 0;
            for (size_t k = from; k < to; k++)
                x = x * 2 + (v[k] == '1' || v[k] == 'H' ? 1 : 0);
            return x;
        };
        long p = number(0, l.size()) * number(l.size(), n);
        if (first < 0)
            first = p;
        same &= ~(p ^ first);
    }
    known_bits_t k;
    for (size_t i = n; i-- > 0;)
        k.mask += (same >> i) & 1 ? '1' : '0';
    k.value = first & same;
    return k;
}

TEST_F(Products, NumericStdMetavalues)
{
    const std::pair<const char *, const char *> operands[] = {
        {"X0", "01"}, {"X1", "11"}, {"1U0", "H1"}, {"1W1", "X1"}, {"W1H", "1L1"}, {"-11", "1H"},
        {"11", "1X"}, {"101", "0U1"}, {"L1H0", "11"}, {"1", "X"}, {"X", "1"}, {"111", "1W1"},
        {"1X01", "101"}, {"110", "X01"}, {"X00", "100"}, {"0X", "0X"}};
    std::vector<output_case_t> outs;
    for (const auto &[l, r] : operands) {
        known_bits_t k = known_product_bits(l, r);
        int w = (int)k.mask.size();
        std::string type = "unsigned(" + std::to_string(w - 1) + " downto 0)";
        std::string expr = "to_01(unsigned'(\"" + std::string(l) + "\") * unsigned'(\"" + r + "\")) and \"" +
                           k.mask + "\"";
        outs.push_back({type, expr, w, [=](long, long) { return k.value; }});
    }
    // The inputs are read somewhere, so that the network keeps them.
    outs.push_back({"std_logic", "a and b", 0, [](long a, long b) { return a & b; }});
    inputs_t in{"std_logic", 1, false, "std_logic", 1, false};
    expect_outputs("use ieee.numeric_std.all;", in, outs);
}

} // namespace
