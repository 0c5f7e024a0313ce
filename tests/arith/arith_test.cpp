// Arithmetic through the whole compile: each fixture's flattened network
// computes, for every value of its operands' ranges, what VHDL's integer
// and vector arithmetic gives (truth tables against plain integer
// arithmetic in C++).
#include "design_fixture.h"

#include <set>

using namespace road_test;

namespace {

std::string arith_path(const std::string &name) { return "../arith/" + name; }

class Arithmetic : public Road {};

// VHDL's mod takes the sign of the divisor, rem (and "/", rounding toward
// zero) that of the dividend, as C++'s % and / do.
int vhdl_mod(int a, int b)
{
    int r = a % b;
    return r != 0 && ((r < 0) != (b < 0)) ? r + b : r;
}

// A port of an integer range or a vector: its bits, least significant
// first, read as a two's complement number when it is signed. A port of
// one bit (a std_logic, or a vector of one element) is a net of its own
// name.
struct port_t {
    std::string name;
    int bits;
    bool is_signed;
};

std::vector<std::string> port_nets(const port_t &p) { return p.bits == 1 ? std::vector<std::string>{p.name} : bus(p.name, p.bits); }

int port_value(values_t &v, const port_t &p)
{
    std::vector<std::string> bits = port_nets(p);
    int x = 0;
    for (size_t i = 0; i < bits.size(); i++)
        x |= (v[bits[i]] & 1) << i;
    return p.is_signed && (x >> (p.bits - 1)) & 1 ? x - (1 << p.bits) : x;
}

void set_port(values_t &v, const port_t &p, int value)
{
    std::vector<std::string> bits = port_nets(p);
    for (size_t i = 0; i < bits.size(); i++)
        v[bits[i]] = (value >> i) & 1;
}

std::vector<std::string> nets(const std::vector<port_t> &ports)
{
    std::vector<std::string> out;
    for (const port_t &p : ports)
        out = join(out, port_nets(p));
    return out;
}

struct output_case_t {
    port_t port;
    std::function<int(const std::vector<int> &)> value;
};

// Every combination of the inputs' bits against the table of outputs.
void expect_outputs(network_t *n, const std::vector<port_t> &inputs, const std::vector<output_case_t> &outputs)
{
    std::vector<port_t> out_ports;
    for (const output_case_t &o : outputs)
        out_ports.push_back(o.port);
    expect_truth_table(n, nets(inputs), nets(out_ports), [&](values_t &in) {
        std::vector<int> x;
        for (const port_t &p : inputs)
            x.push_back(port_value(in, p));
        values_t out;
        for (const output_case_t &o : outputs)
            set_port(out, o.port, o.value(x));
        return out;
    });
}

// The same where some inputs have no defined result: for those (a divisor
// of 0, which VHDL does not define) every output bit is free.
void expect_outputs_where(network_t *n, const std::vector<port_t> &inputs, const std::vector<output_case_t> &outputs,
                          const std::function<bool(const std::vector<int> &)> &defined)
{
    std::vector<port_t> out_ports;
    for (const output_case_t &o : outputs)
        out_ports.push_back(o.port);
    expect_function(n, nets(inputs), nets(out_ports), [&](values_t &in) {
        std::vector<int> x;
        for (const port_t &p : inputs)
            x.push_back(port_value(in, p));
        values_t out;
        if (defined(x))
            for (const output_case_t &o : outputs)
                set_port(out, o.port, o.value(x));
        return out;
    });
}

// mod, rem and "/" by constants on a signed range and on a range narrower
// than the divisor: powers of two (a shift or a slice for unsigned
// operands), other and negative divisors, 16 and 128 on four signed bits
// (which wrapped to 0 and -128), (c + 1) mod 32 and c mod 2**20 on four
// unsigned bits (which stopped the compile as a division by zero).
TEST_F(Arithmetic, DivisionByConstantsGivesVhdlResults)
{
    network_t *n = network_of(arith_path("div_const.vhd"));
    ASSERT_NE(n, nullptr) << why;
    auto s4 = [](const char *name) { return port_t{name, 4, true}; };
    expect_outputs(n, {s4("a"), {"c", 4, false}},
                   {{s4("m8"), [](auto &x) { return vhdl_mod(x[0], 8); }},
                    {s4("r8"), [](auto &x) { return x[0] % 8; }},
                    {s4("q2"), [](auto &x) { return x[0] / 2; }},
                    {s4("m3"), [](auto &x) { return vhdl_mod(x[0], 3); }},
                    {s4("r3"), [](auto &x) { return x[0] % 3; }},
                    {s4("q3"), [](auto &x) { return x[0] / 3; }},
                    {{"m16", 4, false}, [](auto &x) { return vhdl_mod(x[0], 16); }},
                    {s4("q16"), [](auto &x) { return x[0] / 16; }},
                    {s4("q128"), [](auto &x) { return x[0] / 128; }},
                    {s4("mneg"), [](auto &x) { return vhdl_mod(x[0], -3); }},
                    {s4("rneg"), [](auto &x) { return x[0] % -3; }},
                    {s4("qneg"), [](auto &x) { return x[0] / -3; }},
                    {{"mc", 5, false}, [](auto &x) { return vhdl_mod(x[1] + 1, 32); }},
                    {{"mbig", 4, false}, [](auto &x) { return x[1]; }}});
}

// "/", mod and rem of two inputs, for every pair with a divisor other
// than 0: -8 / -1 is 8, one above what four signed bits hold (it came out
// as -8 whether or not the divisor's range held 0); natural operands, and
// natural beside signed.
TEST_F(Arithmetic, DivisionOfTwoInputsGivesVhdlResults)
{
    auto nonzero = [](int at) { return [at](const std::vector<int> &x) { return x[at] != 0; }; };
    {
        network_t *n = network_of(arith_path("div_ranges.vhd"), "div_signed");
        ASSERT_NE(n, nullptr) << why;
        port_t x{"x", 4, true}, y{"y", 4, true}, neg{"n", 4, true};
        // Only the codes of -8 to -1 are values of n.
        expect_outputs_where(n, {x, y, neg},
                             {{{"q", 5, true}, [](auto &v) { return v[0] / v[1]; }},
                              {{"m", 4, true}, [](auto &v) { return vhdl_mod(v[0], v[1]); }},
                              {{"r", 4, true}, [](auto &v) { return v[0] % v[1]; }},
                              {{"qn", 5, true}, [](auto &v) { return v[0] / v[2]; }},
                              {{"mn", 4, true}, [](auto &v) { return vhdl_mod(v[0], v[2]); }},
                              {{"rn", 4, true}, [](auto &v) { return v[0] % v[2]; }}},
                             [](auto &v) { return v[1] != 0 && v[2] < 0; });
    }
    {
        network_t *n = network_of(arith_path("div_ranges.vhd"), "div_natural");
        ASSERT_NE(n, nullptr) << why;
        port_t u{"u", 4, false}, v{"v", 4, false};
        expect_outputs_where(n, {u, v},
                             {{{"q", 4, false}, [](auto &x) { return x[0] / x[1]; }},
                              {{"m", 4, false}, [](auto &x) { return vhdl_mod(x[0], x[1]); }},
                              {{"r", 4, false}, [](auto &x) { return x[0] % x[1]; }}},
                             nonzero(1));
    }
    {
        network_t *n = network_of(arith_path("div_ranges.vhd"), "div_mixed");
        ASSERT_NE(n, nullptr) << why;
        port_t u{"u", 4, false}, x{"x", 4, true};
        auto defined = [](auto &v) { return v[0] != 0 && v[1] != 0; };
        expect_outputs_where(n, {u, x},
                             {{{"uq", 5, true}, [](auto &v) { return v[0] / v[1]; }},
                              {{"xq", 4, true}, [](auto &v) { return v[1] / v[0]; }},
                              {{"um", 4, true}, [](auto &v) { return vhdl_mod(v[0], v[1]); }},
                              {{"xm", 4, false}, [](auto &v) { return vhdl_mod(v[1], v[0]); }},
                              {{"ur", 5, true}, [](auto &v) { return v[0] % v[1]; }},
                              {{"xr", 5, true}, [](auto &v) { return v[1] % v[0]; }}},
                             defined);
    }
}

// A sum keeps its carry and a product its top bit until assigned; a
// literal that the other operand's subtype cannot hold is not wrapped to
// its width (u + 8 on 0 to 7 gave u).
TEST_F(Arithmetic, SumsAndProductsKeepTheirWidth)
{
    network_t *n = network_of(arith_path("sum_width.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_outputs(n, {{"x", 4, true}, {"y", 4, true}, {"u", 3, false}},
                   {{{"m", 4, true}, [](auto &x) { return vhdl_mod(x[0] + x[1], 8); }},
                    {{"h", 5, true}, [](auto &x) { return x[0] + x[1]; }},
                    {{"s8", 4, false}, [](auto &x) { return x[2] + 8; }},
                    {{"d8", 4, true}, [](auto &x) { return x[2] - 8; }},
                    {{"p", 8, true}, [](auto &x) { return x[0] * x[1]; }},
                    {{"q", 6, false}, [](auto &x) { return x[2] * x[2]; }}});
}

// Two's complement operands by powers of two: a product by -8 is no left
// shift by 3 (its bits are those of 8), and "/", rem and mod by 2 ** k
// round and sign as VHDL does, on eight bits and on a whole integer.
TEST_F(Arithmetic, SignedPowersOfTwo)
{
    network_t *n = network_of(arith_path("signed_pow2.vhd"));
    ASSERT_NE(n, nullptr) << why;
    auto s8 = [](const char *name) { return port_t{name, 8, true}; };
    expect_outputs(n, {{"a", 4, true}, s8("x")},
                   {{s8("m8"), [](auto &x) { return x[0] * -8; }},
                    {s8("m4"), [](auto &x) { return x[0] * -4; }},
                    {s8("q4"), [](auto &x) { return x[1] / 4; }},
                    {s8("q64"), [](auto &x) { return x[1] / 64; }},
                    {s8("r4"), [](auto &x) { return x[1] % 4; }},
                    {s8("r32"), [](auto &x) { return x[1] % 32; }},
                    {s8("md4"), [](auto &x) { return vhdl_mod(x[1], 4); }},
                    {s8("mdn4"), [](auto &x) { return vhdl_mod(x[1], -4); }},
                    {{"w", 2, false}, [](auto &x) { return vhdl_mod(x[1] * (1 << 20) / (1 << 22), 4); }}});
}

// Concatenations with a vector whose width is a generic, as operands of
// std_logic_arith's "+" and "-": ('0' & q) + c was one bit wide (an
// up/down counter counted wrong), and ("01" & q) + 1 was ambiguous.
TEST_F(Arithmetic, GenericWidthConcatenationsAsOperands)
{
    network_t *n = network_of(arith_path("generic_concat.vhd"), "generic_concat");
    ASSERT_NE(n, nullptr) << why;
    expect_outputs(n, {{"q", 4, false}, {"c", 1, false}, {"up", 1, false}},
                   {{{"v", 5, false}, [](auto &x) { return (x[2] ? x[0] + x[1] : x[0] - x[1]) & 31; }},
                    {{"w", 5, false}, [](auto &x) { return (2 * x[0] + 1 + 1) & 31; }},
                    {{"x", 6, false}, [](auto &x) { return 16 + x[0] + 1; }},
                    {{"z", 8, false}, [](auto &x) { return (16 * x[0] + x[0] + 1) & 255; }}});
}

// A literal or a concatenation of elements left of a typed vector is a
// piece of that vector's type (("0" & a) + b was refused with 225 or 248,
// a sign extension a(3) & a(3) & a likewise), and a one-element slice
// under a logical operator is the vector's operator (248 before).
TEST_F(Arithmetic, PiecesBesideTypedVectors)
{
    auto sx = [](int v, int bits) { return (v >> (bits - 1)) & 1 ? v - (1 << bits) : v; };
    {
        network_t *n = network_of(arith_path("concat_pieces.vhd"), "pieces_slv");
        ASSERT_NE(n, nullptr) << why;
        expect_outputs(n, {{"a", 4, false}, {"b", 4, false}},
                       {{{"s", 5, false}, [](auto &x) { return x[0] + x[1]; }},
                        {{"t", 6, false}, [&](auto &x) { return (sx(x[0], 4) + x[1]) & 63; }},
                        {{"o", 1, false}, [](auto &x) { return (x[0] | x[1] >> 1) & 1; }},
                        {{"y", 1, false}, [](auto &x) { return (x[0] >> 1 & x[1] >> 2) & 1; }},
                        {{"n", 1, false}, [](auto &x) { return ~x[0] >> 2 & 1; }}});
    }
    {
        network_t *n = network_of(arith_path("concat_pieces.vhd"), "pieces_signed");
        ASSERT_NE(n, nullptr) << why;
        expect_outputs(n, {{"a", 4, false}, {"b", 4, true}},
                       {{{"s", 5, true}, [](auto &x) { return x[0] + x[1]; }},
                        {{"t", 6, true}, [&](auto &x) { return sx(x[0], 4) + x[1]; }},
                        {{"o", 1, false}, [](auto &x) { return (x[0] | x[1] >> 1) & 1; }},
                        {{"n", 1, false}, [](auto &x) { return ~x[0] >> 2 & 1; }}});
    }
    {
        network_t *n = network_of(arith_path("concat_pieces.vhd"), "pieces_arith");
        ASSERT_NE(n, nullptr) << why;
        expect_outputs(n, {{"a", 4, false}, {"b", 4, false}},
                       {{{"s", 5, false}, [](auto &x) { return x[0] + x[1]; }},
                        {{"d", 6, false}, [](auto &x) { return (x[0] - x[1]) & 63; }}});
    }
}

// std_logic_vector(a + b) of an unsigned and a signed vector is five bits
// long, the package's length (it was four, and refused against a
// five-bit target).
TEST_F(Arithmetic, MixedVectorSumsConverted)
{
    network_t *n = network_of(arith_path("mixed_conversions.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_outputs(n, {{"a", 4, false}, {"b", 4, true}},
                   {{{"s", 5, false}, [](auto &x) { return (x[0] + x[1]) & 31; }},
                    {{"d", 5, false}, [](auto &x) { return (x[0] - x[1]) & 31; }},
                    {{"r", 5, false}, [](auto &x) { return (x[0] + x[1]) & 31; }}});
}

// A difference of two's complement operands carries the difference's sign
// in its top bits, also where the result is wider than the operands and
// where one side is a constant (those bits came out inverted: 0 - 0 gave
// -16 on five bits).
TEST_F(Arithmetic, SignedDifferences)
{
    network_t *n = network_of(arith_path("signed_diff.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_outputs(n, {{"a", 4, true}, {"b", 4, true}},
                   {{{"d", 5, true}, [](auto &x) { return x[0] - x[1]; }},
                    {{"w", 7, true}, [](auto &x) { return x[0] - x[1]; }},
                    {{"k", 5, true}, [](auto &x) { return x[0] - 3; }},
                    {{"f", 5, true}, [](auto &x) { return 5 - x[1]; }},
                    {{"n", 7, true}, [](auto &x) { return vhdl_mod(x[0], 8) - vhdl_mod(x[1], 8); }}});
}

// Every primary output of the network is a bit of an output port.
void expect_only_port_outputs(network_t *n, const std::vector<std::string> &port_bits)
{
    std::set<std::string> ports(port_bits.begin(), port_bits.end());
    for (node_t *po : tv_eval::list_nodes(n->po))
        EXPECT_TRUE(ports.count(po->name ? po->name : "")) << "output " << (po->name ? po->name : "?");
}

// Results read in part only: the bits read are right, and the bits nobody
// reads stay inside the design (the unread bits of a sum or difference of
// narrowed operands kept in a whole integer, and of a shift, came out as
// primary outputs of their own, named after the operator's result).
TEST_F(Arithmetic, PartlyReadResultsStayInside)
{
    {
        network_t *n = network_of(arith_path("narrow_results.vhd"), "narrow_sums");
        ASSERT_NE(n, nullptr) << why;
        port_t y1{"y1", 1, false}, y2{"y2", 2, false}, y3{"y3", 3, false};
        expect_outputs(n, {{"a", 5, false}, {"b", 5, false}},
                       {{y1, [](auto &x) { return vhdl_mod(x[0] % 8 + x[1] % 8, 2); }},
                        {y2, [](auto &x) { return vhdl_mod(x[0] % 8 - x[1] % 8, 4); }},
                        {y3, [](auto &x) { return vhdl_mod(x[0] % 4 + x[1], 8); }}});
        expect_only_port_outputs(n, nets({y1, y2, y3}));
    }
    {
        network_t *n = network_of(arith_path("narrow_results.vhd"), "narrow_shift");
        ASSERT_NE(n, nullptr) << why;
        port_t s{"s", 2, false};
        expect_outputs(n, {{"x", 4, false}, {"n", 2, false}}, {{s, [](auto &x) { return (x[0] << x[1]) & 3; }}});
        expect_only_port_outputs(n, nets({s}));
    }
}

} // namespace
