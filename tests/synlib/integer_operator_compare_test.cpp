// Integer comparisons between operator results and operands that are not
// constants. An operator becomes a call whose bits have their own count and
// sign (x mod -c and the difference of two sums of naturals are two's
// complement whatever their subtype says); the other side may be signed or
// unsigned, narrower or wider. Each side is read by its own sign on a width
// that holds both: -1 is no 7 on three bits, nor 255 on eight. Every output
// for every value of the operands against VHDL's arithmetic on the whole
// integer.
#include "design_fixture.h"
#include "integer_model.h"

using namespace synlib_test;

namespace integer_operator_compare {

class IntegerOperatorCompare : public Synlib {};

// Every left operand against every right one, with each operator; an
// ordering on both sides of it.
std::vector<output_case_t> compare_table(const std::vector<int_operand_t> &lefts, const std::vector<int_operand_t> &rights)
{
    const char *const ops[] = {"=", "/=", "<", ">="};
    std::vector<output_case_t> outs;
    for (const int_operand_t &x : lefts)
        for (const int_operand_t &y : rights)
            for (const char *op : ops)
                for (bool swapped : {false, true}) {
                    std::string o = op;
                    if (swapped && (o == "=" || o == "/="))
                        continue;
                    const int_operand_t &l = swapped ? y : x, &r = swapped ? x : y;
                    auto lv = l.value, rv = r.value;
                    outs.push_back({"boolean", "(" + std::string(l.text) + ") " + o + " (" + r.text + ")", 0,
                                    [=](long a, long b) { return vhdl_compare(o, lv(a, b), rv(a, b)); }});
                }
    return outs;
}

// a is a natural; b holds a second natural in its low three bits and, in
// its high three, a value read both signed and unsigned.
long low3(long b) { return b & 7; }
long high_signed(long b) { return ((b >> 3) & 7) >= 4 ? ((b >> 3) & 7) - 8 : (b >> 3) & 7; }
long high_unsigned(long b) { return (b >> 3) & 7; }

TEST_F(IntegerOperatorCompare, CallsAgainstSignedAndUnsignedOperands)
{
    inputs_t in{"unsigned(2 downto 0)", 3, false, "unsigned(5 downto 0)", 6, false};
    const std::vector<int_operand_t> lefts = {
        {"(to_integer(a) * to_integer(b(2 downto 0))) mod (-5)",
         [](long a, long b) { return vhdl_mod(a * low3(b), -5); }},
        {"(to_integer(a) + to_integer(b(2 downto 0)) - 1) mod 3",
         [](long a, long b) { return vhdl_mod(a + low3(b) - 1, 3); }},
        {"(to_integer(a) - to_integer(b(2 downto 0))) rem (-3)", [](long a, long b) { return (a - low3(b)) % -3; }},
        {"to_integer(a) * to_integer(b(2 downto 0)) - 9", [](long a, long b) { return a * low3(b) - 9; }},
    };
    const std::vector<int_operand_t> rights = {
        {"to_integer(signed(b(5 downto 3)))", [](long, long b) { return high_signed(b); }},
        {"to_integer(b(5 downto 3))", [](long, long b) { return high_unsigned(b); }},
    };
    expect_outputs("use ieee.numeric_std.all;", in, compare_table(lefts, rights));
}

// An unsigned operand whose bits are as many as the call's: all ones is
// its highest value there, not -1.
TEST_F(IntegerOperatorCompare, UnsignedOfTheCallsWidth)
{
    inputs_t in{"unsigned(3 downto 0)", 4, false, "unsigned(7 downto 0)", 8, false};
    const std::vector<int_operand_t> lefts = {
        {"to_integer(a) mod (-7)", [](long a, long) { return vhdl_mod(a, -7); }},
        {"(to_integer(a) - 1) mod (-200)", [](long a, long) { return vhdl_mod(a - 1, -200); }},
        {"to_integer(a) + to_integer(a) - 1", [](long a, long) { return a + a - 1; }},
    };
    const std::vector<int_operand_t> rights = {
        {"to_integer(b)", [](long, long b) { return b; }},
        {"to_integer(signed(b))", [](long, long b) { return b >= 128 ? b - 256 : b; }},
    };
    expect_outputs("use ieee.numeric_std.all;", in, compare_table(lefts, rights));
}

} // namespace integer_operator_compare
