// std_logic_arith, std_logic_unsigned and std_logic_signed operators in
// designs, every output bit checked for every value of the operands against
// the integer arithmetic the package defines: result lengths (the longer
// operand for + and -, an unsigned operand widened by one bit when mixed with
// a signed one, the sum of the lengths for *), wrap-around within them,
// comparisons by numeric value and shifts.
#include "design_fixture.h"

using namespace synlib_test;

namespace {

// Checks VHDL arithmetic against C++ integer arithmetic. Each test describes the inputs in an
// inputs_t and lists rows of port type, VHDL expression, width and model. expect_outputs writes
// one entity for the whole table, builds its network once and tries every pair of a and b. A model
// gets the operands already decoded by the signed flags, and its result is compared bit by bit
// from bit 0. The number of pairs doubles with each input bit: widths 3 and 2 give 32.
class Arith : public Synlib {};

// vhdl_of places this clause after the std_logic_1164 one. The tests of std_logic_unsigned and
// std_logic_signed pass their own clause instead.
const char *const arith_uses = "use ieee.std_logic_arith.all;";

// Gives the low width bits as a non-negative number, which is the two's complement pattern:
// wrap(9, 3) is 1 and wrap(-1, 3) is 7. expect_outputs reads no bits above the row's width, so
// rows whose result fits can leave the call out.
long wrap(long v, int width) { return v & ((1L << width) - 1); }
// Rows of width 0 are compared on bit 0 alone, so a comparison must come out as exactly 0 or 1.
long truth(bool b) { return b ? 1 : 0; }

// A VHDL comparison yields a boolean, which cannot be assigned to a std_logic port directly. The
// when/else form suits a concurrent assignment; the test that puts its assignments in a process
// uses boolean ports instead.
std::string bit_of(const std::string &condition) { return "'1' when " + condition + " else '0'"; }

TEST_F(Arith, UnsignedOperandsOfDifferentLengths)
{
    // The width beside each type must match its index range: the type goes into the VHDL text,
    // while the width decides which input bits are looked up and driven.
    inputs_t in{"unsigned(2 downto 0)", 3, false, "unsigned(1 downto 0)", 2, false};
    // Operands swap sides so that the shorter one stands both left and right. Sums and differences
    // wrap on 3 bits: 7 + 3 = 10 gives 2, and 0 - 7 gives 1. Products need no wrap, as the
    // largest, 7 * 3 = 21, fits in 5 bits.
    expect_outputs(arith_uses, in,
                   {
                       {"unsigned(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"std_logic_vector(2 downto 0)", "b + a", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"unsigned(2 downto 0)", "a - b", 3, [](long a, long b) { return wrap(a - b, 3); }},
                       {"std_logic_vector(2 downto 0)", "b - a", 3, [](long a, long b) { return wrap(b - a, 3); }},
                       {"unsigned(4 downto 0)", "a * b", 5, [](long a, long b) { return a * b; }},
                       {"std_logic_vector(4 downto 0)", "b * a", 5, [](long a, long b) { return a * b; }},
                       {"std_logic", bit_of("a < b"), 0, [](long a, long b) { return truth(a < b); }},
                       {"std_logic", bit_of("a <= b"), 0, [](long a, long b) { return truth(a <= b); }},
                       {"std_logic", bit_of("a > b"), 0, [](long a, long b) { return truth(a > b); }},
                       {"std_logic", bit_of("a >= b"), 0, [](long a, long b) { return truth(a >= b); }},
                       {"std_logic", bit_of("a = b"), 0, [](long a, long b) { return truth(a == b); }},
                       {"std_logic", bit_of("a /= b"), 0, [](long a, long b) { return truth(a != b); }},
                   });
}

TEST_F(Arith, SignedOperandsOfDifferentLengths)
{
    // With both flags true the models see a from -4 to 3 and b from -2 to 1.
    inputs_t in{"signed(2 downto 0)", 3, true, "signed(1 downto 0)", 2, true};
    // The most negative a has no positive counterpart on 3 bits: -a and abs a both turn -4 into 4,
    // whose pattern 100 is -4 again. The sum -4 + -2 = -6 wraps to 2. The product -4 * -2 = 8 is
    // the largest and still fits in 5 signed bits.
    expect_outputs(arith_uses, in,
                   {
                       {"signed(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"signed(2 downto 0)", "b - a", 3, [](long a, long b) { return wrap(b - a, 3); }},
                       {"std_logic_vector(4 downto 0)", "a * b", 5, [](long a, long b) { return wrap(a * b, 5); }},
                       {"signed(2 downto 0)", "-a", 3, [](long a, long) { return wrap(-a, 3); }},
                       {"signed(2 downto 0)", "abs a", 3, [](long a, long) { return wrap(a < 0 ? -a : a, 3); }},
                       {"signed(1 downto 0)", "+b", 2, [](long, long b) { return wrap(b, 2); }},
                       {"std_logic", bit_of("a < b"), 0, [](long a, long b) { return truth(a < b); }},
                       {"std_logic", bit_of("b <= a"), 0, [](long a, long b) { return truth(b <= a); }},
                       {"std_logic", bit_of("a > b"), 0, [](long a, long b) { return truth(a > b); }},
                       {"std_logic", bit_of("a >= b"), 0, [](long a, long b) { return truth(a >= b); }},
                       {"std_logic", bit_of("a = b"), 0, [](long a, long b) { return truth(a == b); }},
                       {"std_logic", bit_of("b /= a"), 0, [](long a, long b) { return truth(a != b); }},
                   });
}

// An unsigned operand mixed with a signed one keeps its value: it is
// widened by a zero bit, so the result is one bit longer than it.
TEST_F(Arith, UnsignedMixedWithSigned)
{
    // Equal widths make the extra bit visible: the pattern 111 is 7 in a but -1 in b, so a
    // comparison without widening would call them equal.
    inputs_t in{"unsigned(2 downto 0)", 3, false, "signed(2 downto 0)", 3, true};
    // Widened a has 4 bits, so sums take 4 and products 4 + 3 = 7. For example, 7 + 3 = 10 gives
    // the pattern 1010, which as a signed number is -6, and 7 * -4 = -28 gives 100, the same
    // number modulo 128.
    expect_outputs(arith_uses, in,
                   {
                       {"signed(3 downto 0)", "a + b", 4, [](long a, long b) { return wrap(a + b, 4); }},
                       {"signed(3 downto 0)", "b - a", 4, [](long a, long b) { return wrap(b - a, 4); }},
                       {"std_logic_vector(3 downto 0)", "a - b", 4, [](long a, long b) { return wrap(a - b, 4); }},
                       {"signed(6 downto 0)", "a * b", 7, [](long a, long b) { return wrap(a * b, 7); }},
                       {"std_logic", bit_of("a < b"), 0, [](long a, long b) { return truth(a < b); }},
                       {"std_logic", bit_of("b < a"), 0, [](long a, long b) { return truth(b < a); }},
                       {"std_logic", bit_of("a >= b"), 0, [](long a, long b) { return truth(a >= b); }},
                       {"std_logic", bit_of("a = b"), 0, [](long a, long b) { return truth(a == b); }},
                   });
}

// Integer and single-bit operands take the vector's length; an integer
// beyond the vector's range is compared on one bit more than an unsigned
// vector has (9 is -7 on 4 bits), as simulation has it.
TEST_F(Arith, IntegerAndBitOperands)
{
    // A port type without a parenthesis makes expect_outputs look the input up as plain b rather
    // than b<0>. Its width is still 1, so that b takes the values 0 and 1.
    inputs_t in{"unsigned(2 downto 0)", 3, false, "std_logic", 1, false};
    // The last three models are constants, not formulas. Computed on longs, a < 9 would be 1 for
    // every a, but the package compares a with -7 and gives 0. In the arithmetic rows the integer
    // wraps with the vector: 6 + 3 = 9 gives 1, and 6 - 7 gives 7.
    expect_outputs(arith_uses, in,
                   {
                       {"unsigned(2 downto 0)", "a + 3", 3, [](long a, long) { return wrap(a + 3, 3); }},
                       {"unsigned(2 downto 0)", "5 + a", 3, [](long a, long) { return wrap(a + 5, 3); }},
                       {"unsigned(2 downto 0)", "a - 1", 3, [](long a, long) { return wrap(a - 1, 3); }},
                       {"std_logic_vector(2 downto 0)", "6 - a", 3, [](long a, long) { return wrap(6 - a, 3); }},
                       {"unsigned(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"unsigned(2 downto 0)", "b - a", 3, [](long a, long b) { return wrap(b - a, 3); }},
                       {"std_logic", bit_of("a < 5"), 0, [](long a, long) { return truth(a < 5); }},
                       {"std_logic", bit_of("2 >= a"), 0, [](long a, long) { return truth(2 >= a); }},
                       {"std_logic", bit_of("a = 6"), 0, [](long a, long) { return truth(a == 6); }},
                       {"std_logic", bit_of("a /= 9"), 0, [](long, long) { return 1L; }},
                       {"std_logic", bit_of("a < 9"), 0, [](long, long) { return 0L; }},
                       {"std_logic", bit_of("a > -1"), 0, [](long, long) { return 1L; }},
                   });
}

TEST_F(Arith, SignedWithIntegerAndBit)
{
    // b must stay unsigned here: read_number would turn a signed one-bit 1 into 1 - 2 = -1, and
    // the models would then expect the bit to subtract.
    inputs_t in{"signed(2 downto 0)", 3, true, "std_logic", 1, false};
    // For a = 3 and b = 1 the sum is 4, the pattern 100, where a bit taken as a sign would give 2.
    // The parentheses in a + (-2) are needed, since VHDL allows no sign directly after an adding
    // operator.
    expect_outputs(arith_uses, in,
                   {
                       {"signed(2 downto 0)", "a + (-2)", 3, [](long a, long) { return wrap(a - 2, 3); }},
                       {"signed(2 downto 0)", "1 - a", 3, [](long a, long) { return wrap(1 - a, 3); }},
                       // The bit adds as 0 or 1, never as a sign.
                       {"signed(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"signed(2 downto 0)", "a - b", 3, [](long a, long b) { return wrap(a - b, 3); }},
                       {"std_logic", bit_of("a < -1"), 0, [](long a, long) { return truth(a < -1); }},
                       {"std_logic", bit_of("-2 <= a"), 0, [](long a, long) { return truth(-2 <= a); }},
                       {"std_logic", bit_of("a > 2"), 0, [](long a, long) { return truth(a > 2); }},
                       {"std_logic", bit_of("a = -3"), 0, [](long a, long) { return truth(a == -3); }},
                   });
}

// Shifts by an unsigned amount: shl fills with zeros, shr fills an
// unsigned vector with zeros and a signed one with its sign.
TEST_F(Arith, ShiftsByAVariableAmount)
{
    // The amount b runs from 0 to 3, below the vector's length of 4, so at least one bit of a is
    // still in the result after each shift.
    inputs_t in{"unsigned(3 downto 0)", 4, false, "unsigned(1 downto 0)", 2, false};
    // signed(a) reinterprets the same bits, but the model gets a as an unsigned number and has to
    // decode it again. For a = 12 and b = 1, the unsigned shr gives 6; the signed one reads -4,
    // shifts to -2 and gives the pattern 1110. This relies on >> keeping the sign of a negative
    // long. Both shl rows share one model because a left shift ignores the sign.
    expect_outputs(arith_uses, in,
                   {
                       {"unsigned(3 downto 0)", "shl(a, b)", 4, [](long a, long b) { return wrap(a << b, 4); }},
                       {"unsigned(3 downto 0)", "shr(a, b)", 4, [](long a, long b) { return a >> b; }},
                       {"signed(3 downto 0)", "shr(signed(a), b)", 4,
                        [](long a, long b) { return wrap(read_number(a, 4, true) >> b, 4); }},
                       {"signed(3 downto 0)", "shl(signed(a), b)", 4, [](long a, long b) { return wrap(a << b, 4); }},
                   });
}

// Conversions and extensions keep the value where it fits and wrap where
// it does not.
TEST_F(Arith, ConversionsAndExtensions)
{
    // One operand of each kind, equally long, shows that the source's type and not the target's
    // decides how a conversion extends.
    inputs_t in{"unsigned(2 downto 0)", 3, false, "signed(2 downto 0)", 3, true};
    // Take b = -3, the pattern 101. Extended by its sign to 5 bits, as by conv_unsigned or sxt, it
    // is 11101, or 29; ext fills with zeros and gives 5, hence wrap(b, 3) in that model. Cut to 2
    // bits it is 01. The integer outputs get as many bits as their range needs: 0 to 15 takes 4,
    // enough for 7 + 1 = 8, and -4 to 3 takes 3.
    expect_outputs(arith_uses, in,
                   {
                       {"unsigned(4 downto 0)", "conv_unsigned(a, 5)", 5, [](long a, long) { return a; }},
                       {"unsigned(4 downto 0)", "conv_unsigned(b, 5)", 5, [](long, long b) { return wrap(b, 5); }},
                       {"signed(4 downto 0)", "conv_signed(a, 5)", 5, [](long a, long) { return a; }},
                       {"signed(1 downto 0)", "conv_signed(b, 2)", 2, [](long, long b) { return wrap(b, 2); }},
                       {"std_logic_vector(4 downto 0)", "conv_std_logic_vector(b, 5)", 5,
                        [](long, long b) { return wrap(b, 5); }},
                       {"std_logic_vector(3 downto 0)", "conv_std_logic_vector(-3, 4)", 4,
                        [](long, long) { return wrap(-3, 4); }},
                       {"std_logic_vector(4 downto 0)", "ext(std_logic_vector(b), 5)", 5,
                        [](long, long b) { return wrap(b, 3); }},
                       {"std_logic_vector(4 downto 0)", "sxt(std_logic_vector(b), 5)", 5,
                        [](long, long b) { return wrap(b, 5); }},
                       {"std_logic_vector(1 downto 0)", "ext(std_logic_vector(a), 2)", 2,
                        [](long a, long) { return wrap(a, 2); }},
                       {"integer range 0 to 15", "conv_integer(a) + 1", 4, [](long a, long) { return a + 1; }},
                       {"integer range -4 to 3", "conv_integer(b)", 3, [](long, long b) { return wrap(b, 3); }},
                       // A single bit converts as the number 0 or 1.
                       {"unsigned(1 downto 0)", "conv_unsigned(a(0), 2)", 2, [](long a, long) { return a & 1; }},
                       {"signed(2 downto 0)", "conv_signed(b(2), 3)", 3, [](long, long b) { return b < 0 ? 1L : 0L; }},
                       {"std_logic_vector(1 downto 0)", "conv_std_logic_vector(a(1), 2)", 2,
                        [](long a, long) { return (a >> 1) & 1; }},
                       {"integer range 0 to 3", "conv_integer(a(2)) + conv_integer(b(0))", 2,
                        [](long a, long b) { return ((a >> 2) & 1) + (b & 1); }},
                   });
}

// Every operator of one kind inlined several times in one process body,
// on operands of different lengths: each call keeps its own lengths.
TEST_F(Arith, CallsSharingOneProcess)
{
    // The empty declarations are spelled out only to reach the last member, one_process, which
    // makes vhdl_of wrap the assignments in a process sensitive to a and b.
    inputs_t in{"unsigned(2 downto 0)", 3, false, "unsigned(1 downto 0)", 2, false, "", true};
    // Each operator appears with two different operand or result lengths, so a length carried over
    // from one call to the next would show. For b = 3, b + b is 6 and wraps to 2 on 2 bits, while
    // b * b is 9 and needs all 4. The slice a(1 downto 0) is a & 3 in the model.
    expect_outputs(arith_uses, in,
                   {
                       {"unsigned(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"unsigned(1 downto 0)", "b + b", 2, [](long, long b) { return wrap(2 * b, 2); }},
                       {"unsigned(4 downto 0)", "a * b", 5, [](long a, long b) { return a * b; }},
                       {"unsigned(3 downto 0)", "b * b", 4, [](long, long b) { return b * b; }},
                       {"std_logic_vector(4 downto 0)", "conv_std_logic_vector(a, 5)", 5, [](long a, long) { return a; }},
                       {"std_logic_vector(3 downto 0)", "conv_std_logic_vector(b, 4)", 4, [](long, long b) { return b; }},
                       {"boolean", "a < b", 0, [](long a, long b) { return truth(a < b); }},
                       {"boolean", "b < a(1 downto 0)", 0, [](long a, long b) { return truth(b < (a & 3)); }},
                   });
}

TEST_F(Arith, UnsignedVectorsOfStdLogicUnsigned)
{
    // The port type says nothing about a sign. The use clause below decides how the design reads
    // the vectors, and the two flags must agree with it.
    inputs_t in{"std_logic_vector(2 downto 0)", 3, false, "std_logic_vector(1 downto 0)", 2, false};
    // Integers and single bits take the vector's length here too: 2 - 3 gives 3 on 2 bits, and
    // b(0) adds 0 or 1. A shift drops what leaves the vector, so shl of 5 by 1 gives 10, which
    // wraps to 2.
    expect_outputs("use ieee.std_logic_unsigned.all;", in,
                   {
                       {"std_logic_vector(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"std_logic_vector(2 downto 0)", "a + 1", 3, [](long a, long) { return wrap(a + 1, 3); }},
                       {"std_logic_vector(2 downto 0)", "a - b", 3, [](long a, long b) { return wrap(a - b, 3); }},
                       {"std_logic_vector(1 downto 0)", "2 - b", 2, [](long, long b) { return wrap(2 - b, 2); }},
                       {"std_logic_vector(4 downto 0)", "a * b", 5, [](long a, long b) { return a * b; }},
                       {"std_logic_vector(2 downto 0)", "a + b(0)", 3, [](long a, long b) { return wrap(a + (b & 1), 3); }},
                       {"std_logic", bit_of("a < b"), 0, [](long a, long b) { return truth(a < b); }},
                       {"std_logic", bit_of("a >= b"), 0, [](long a, long b) { return truth(a >= b); }},
                       {"std_logic", bit_of("a = 5"), 0, [](long a, long) { return truth(a == 5); }},
                       {"std_logic", bit_of("3 < a"), 0, [](long a, long) { return truth(3 < a); }},
                       {"std_logic_vector(2 downto 0)", "shl(a, b)", 3, [](long a, long b) { return wrap(a << b, 3); }},
                       {"std_logic_vector(2 downto 0)", "shr(a, b)", 3, [](long a, long b) { return a >> b; }},
                   });
}

// Literal and constant operands, wholly static ones included.
TEST_F(Arith, StaticOperands)
{
    // The declaration goes between the architecture's header and its begin. It ends with a newline
    // because vhdl_of adds begin directly after it.
    inputs_t in{"std_logic_vector(1 downto 0)", 2, false, "std_logic_vector(1 downto 0)", 2, false,
                "  constant k : std_logic_vector(3 downto 0) := \"0011\";\n"};
    // k is 3, so the two wholly static rows are 3 + 5 = 8 and 3 * 3 = 9 whatever a and b are. With
    // a static operand and a variable amount, shl of 6 by 2 is 24 and wraps to 8. The row k + a
    // reaches at most 6 and needs no wrap.
    expect_outputs("use ieee.std_logic_unsigned.all;", in,
                   {
                       {"std_logic_vector(3 downto 0)", "\"0011\" + \"0101\"", 4, [](long, long) { return 8L; }},
                       {"std_logic_vector(3 downto 0)", "k(1 downto 0) * \"11\"", 4, [](long, long) { return 9L; }},
                       {"std_logic_vector(3 downto 0)", "shl(\"0110\", b)", 4, [](long, long b) { return wrap(6 << b, 4); }},
                       {"std_logic_vector(3 downto 0)", "\"0100\" - a", 4, [](long a, long) { return wrap(4 - a, 4); }},
                       {"integer range 0 to 3", "conv_integer(a)", 2, [](long a, long) { return a; }},
                       {"std_logic_vector(3 downto 0)", "k + a", 4, [](long a, long) { return a + 3; }},
                   });
}

// Operands whose index ranges ascend or do not end at 0 are numbers by
// their leftmost element as well: the bodies read an operand's bits from its
// right end, and extend a signed one by its leftmost bit.
TEST_F(Arith, OperandsOfAnyIndexRange)
{
    // An alias pairs elements from left to right, so u(0) is a(2), u(2) is a(0), w(4) is b(1) and
    // w(3) is b(0). The numbers stay those of a and b, and the models can use them unchanged.
    const char *views = "  alias u : std_logic_vector(0 to 2) is a;\n  alias w : std_logic_vector(4 downto 3) is b;\n";
    inputs_t unsigned_in{"std_logic_vector(2 downto 0)", 3, false, "std_logic_vector(1 downto 0)", 2, false, views};
    // Slices of u count from the left. u(1 to 2) holds the low two bits of a, and the wrap to 2
    // bits hides the missing high one: for a = 7 and b = 2, both 9 and 3 + 2 give 1. u(0 to 1)
    // holds the high two bits, a >> 1. The hexadecimal literal adds 32 zero bits, making 35 in
    // all, and leaves the value of a as it was.
    expect_outputs("use ieee.std_logic_unsigned.all;", unsigned_in,
                   {
                       {"std_logic_vector(2 downto 0)", "u + w", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"std_logic_vector(2 downto 0)", "(a(2) & a(1) & a(0)) + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"std_logic_vector(2 downto 0)", "w - u", 3, [](long a, long b) { return wrap(b - a, 3); }},
                       {"std_logic_vector(2 downto 0)", "u + 3", 3, [](long a, long) { return wrap(a + 3, 3); }},
                       {"std_logic_vector(4 downto 0)", "u * w", 5, [](long a, long b) { return a * b; }},
                       {"std_logic_vector(1 downto 0)", "u(1 to 2) + w", 2, [](long a, long b) { return wrap(a + b, 2); }},
                       {"std_logic", bit_of("u < w"), 0, [](long a, long b) { return truth(a < b); }},
                       {"std_logic", bit_of("w >= u(0 to 1)"), 0, [](long a, long b) { return truth(b >= a >> 1); }},
                       {"std_logic", bit_of("u = 6"), 0, [](long a, long) { return truth(a == 6); }},
                       {"std_logic", bit_of("u > 2"), 0, [](long a, long) { return truth(a > 2); }},
                       {"std_logic_vector(2 downto 0)", "shl(u, w)", 3, [](long a, long b) { return wrap(a << b, 3); }},
                       {"integer range 0 to 7", "conv_integer(u)", 3, [](long a, long) { return a; }},
                       // Integers compared on more bits than an integer has.
                       {"std_logic", bit_of("(x\"00000000\" & u) = 6"), 0, [](long a, long) { return truth(a == 6); }},
                       {"std_logic", bit_of("(x\"00000000\" & u) < 2147483647"), 0, [](long, long) { return 1L; }},
                   });
    // a extended by its sign to 36 bits.
    std::string wide_a = "(";
    // 33 copies of the sign and the 3 bits of a make 36, more than a 32-bit integer has. The
    // number does not change: 101 with 33 more ones in front is still -3.
    for (int i = 0; i < 33; i++)
        wide_a += "a(2) & ";
    wide_a += "a)";
    // The same aliases serve again, now with the operands read as signed. The sign of u is u(0),
    // its lowest index, and that of w is w(4), its highest.
    inputs_t signed_in{"std_logic_vector(2 downto 0)", 3, true, "std_logic_vector(1 downto 0)", 2, true, views};
    // w is the shorter operand and must be extended by w(4): for b = -1 and a = 1, w - u is -2,
    // the pattern 110. The last row holds for every a, since a is never below -4, but it makes the
    // comparison work near the end of the integer range.
    expect_outputs("use ieee.std_logic_signed.all;", signed_in,
                   {
                       {"std_logic_vector(2 downto 0)", "u + w", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"std_logic_vector(2 downto 0)", "w - u", 3, [](long a, long b) { return wrap(b - a, 3); }},
                       {"std_logic_vector(4 downto 0)", "w * u", 5, [](long a, long b) { return wrap(a * b, 5); }},
                       {"std_logic", bit_of("w < u"), 0, [](long a, long b) { return truth(b < a); }},
                       {"std_logic", bit_of("u <= -2"), 0, [](long a, long) { return truth(a <= -2); }},
                       {"std_logic", bit_of("w = -1"), 0, [](long, long b) { return truth(b == -1); }},
                       {"std_logic", bit_of(wide_a + " = -3"), 0, [](long a, long) { return truth(a == -3); }},
                       {"std_logic", bit_of(wide_a + " > -2147483647"), 0, [](long, long) { return 1L; }},
                   });
}

TEST_F(Arith, SignedVectorsOfStdLogicSigned)
{
    // The types are those of the std_logic_unsigned test. Only the flags and the use clause
    // differ, so the pattern 111 of a now counts as -1 instead of 7.
    inputs_t in{"std_logic_vector(2 downto 0)", 3, true, "std_logic_vector(1 downto 0)", 2, true};
    // shr keeps the sign of a but takes its amount as an unsigned number, so the model masks b: -1
    // is the pattern 11 and shifts by 3, which turns -4 into -1, or 111. Elsewhere results wrap as
    // before: -4 - 1 = -5 gives 3, and abs of -4 gives the pattern 100.
    expect_outputs("use ieee.std_logic_signed.all;", in,
                   {
                       {"std_logic_vector(2 downto 0)", "a + b", 3, [](long a, long b) { return wrap(a + b, 3); }},
                       {"std_logic_vector(2 downto 0)", "a - 1", 3, [](long a, long) { return wrap(a - 1, 3); }},
                       {"std_logic_vector(2 downto 0)", "b - a", 3, [](long a, long b) { return wrap(b - a, 3); }},
                       {"std_logic_vector(4 downto 0)", "a * b", 5, [](long a, long b) { return wrap(a * b, 5); }},
                       {"std_logic_vector(2 downto 0)", "-a", 3, [](long a, long) { return wrap(-a, 3); }},
                       {"std_logic_vector(2 downto 0)", "abs a", 3, [](long a, long) { return wrap(a < 0 ? -a : a, 3); }},
                       {"std_logic", bit_of("a < b"), 0, [](long a, long b) { return truth(a < b); }},
                       {"std_logic", bit_of("a <= -2"), 0, [](long a, long) { return truth(a <= -2); }},
                       {"std_logic", bit_of("b > a"), 0, [](long a, long b) { return truth(b > a); }},
                       {"std_logic", bit_of("a /= b"), 0, [](long a, long b) { return truth(a != b); }},
                       {"std_logic_vector(2 downto 0)", "shr(a, b)", 3,
                        [](long a, long b) { return wrap(a >> (b & 3), 3); }},
                   });
}

} // namespace
