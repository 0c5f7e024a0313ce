// Integer modulus and remainder by constants of either sign, compared with
// constants of either sign. A divisor below zero is rewritten into one
// above it (x mod -c from (x - 1) mod c and a sum), whose call returns bits
// of its own count and sign: the comparison must read them as the value
// they are, two's complement or not, whatever the width of the integer
// type. Every output for every value of the operands against VHDL's
// arithmetic: rem takes the dividend's sign, mod the divisor's.
#include "design_fixture.h"
#include "integer_model.h"

using namespace synlib_test;

namespace {

class IntegerModulusCompare : public Synlib {};

const std::vector<long> all_divisors = {-6, -5, -4, 6};

// Every divisor given, operator and constant on each operand.
std::vector<output_case_t> modulus_table(const std::vector<int_operand_t> &operands,
                                         const std::vector<long> &divisors = all_divisors)
{
    const long constants[] = {-3, 2};
    const char *const ops[] = {"=", "/=", "<", ">="};
    std::vector<output_case_t> outs;
    for (const int_operand_t &x : operands)
        for (long d : divisors)
            for (bool is_mod : {true, false})
                for (long k : constants)
                    for (const char *op : ops) {
                        std::string o = op;
                        std::string divisor = d < 0 ? "(" + std::to_string(d) + ")" : std::to_string(d);
                        std::string text = "(" + std::string(x.text) + ") " + (is_mod ? "mod " : "rem ") + divisor + " " +
                                           o + " " + std::to_string(k);
                        auto value = x.value;
                        outs.push_back({"boolean", text, 0, [=](long a, long b) {
                                            long v = value(a, b);
                                            return vhdl_compare(o, is_mod ? vhdl_mod(v, d) : vhdl_rem(v, d), k);
                                        }});
                    }
    return outs;
}

TEST_F(IntegerModulusCompare, SignedOperand)
{
    inputs_t in{"signed(3 downto 0)", 4, true, "unsigned(1 downto 0)", 2, false};
    expect_outputs("use ieee.numeric_std.all;", in,
                   modulus_table({{"to_integer(a)", [](long a, long) { return a; }}}));
}

TEST_F(IntegerModulusCompare, UnsignedOperand)
{
    inputs_t in{"unsigned(3 downto 0)", 4, false, "unsigned(1 downto 0)", 2, false};
    expect_outputs("use ieee.numeric_std.all;", in, modulus_table({{"to_integer(a)", [](long a, long) { return a; }}}));
}

// Operands that are operators themselves: a product of naturals, a
// difference of a signed value.
TEST_F(IntegerModulusCompare, OperatorOperands)
{
    inputs_t in{"unsigned(2 downto 0)", 3, false, "signed(2 downto 0)", 3, true};
    expect_outputs("use ieee.numeric_std.all;", in,
                   modulus_table({{"to_integer(a) * to_integer(unsigned(b(1 downto 0)))",
                                   [](long a, long b) { return a * (b & 3); }},
                                  {"to_integer(b) - 2", [](long, long b) { return b - 2; }}},
                                 {-6}));
}

} // namespace
