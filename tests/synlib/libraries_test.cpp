// The reductions of std_logic_misc and the logic and arithmetic of the vlbit
// and dataio libraries in designs, every output checked for every input
// value against the operation on numbers.
#include "design_fixture.h"

using namespace synlib_test;

namespace {

// Checks library operators through tables of cases. A test describes two ports, a and b, in an
// inputs_t and hands expect_outputs the use clauses with a list of cases. Each case pairs a VHDL
// expression and its result type with a lambda that computes the same result from the port values
// as plain numbers. Vector results state their width and scalar ones 0; the lambdas stay within it
// by low_bits, a mask or small enough operands.
class Libraries : public Synlib {};

// A negative number keeps its two's complement bits, so differences and complements need no case
// of their own: low_bits(-6, 4) is binary 1010, or 10.
long low_bits(long v, int width) { return v & ((1L << width) - 1); }
// Odd counts of ones give 1: 7 has three ones, so 1, and 5 has two, so 0.
long parity(long v) { return __builtin_popcountl(v) & 1; }

TEST_F(Libraries, Reductions)
{
    // The two ports differ in vector type as well as length, so all ones is 15 for a and 3 for b.
    inputs_t in{"std_logic_vector(3 downto 0)", 4, false, "std_ulogic_vector(1 downto 0)", 2, false};
    expect_outputs("use ieee.std_logic_misc.all;", in,
                   {
                       {"std_logic", "and_reduce(a)", 0, [](long a, long) { return a == 15 ? 1L : 0L; }},
                       {"std_logic", "nand_reduce(a)", 0, [](long a, long) { return a == 15 ? 0L : 1L; }},
                       {"std_logic", "or_reduce(a)", 0, [](long a, long) { return a != 0 ? 1L : 0L; }},
                       {"std_logic", "nor_reduce(a)", 0, [](long a, long) { return a == 0 ? 1L : 0L; }},
                       {"std_logic", "xor_reduce(a)", 0, [](long a, long) { return parity(a); }},
                       {"std_logic", "xnor_reduce(a)", 0, [](long a, long) { return 1 - parity(a); }},
                       {"std_logic", "and_reduce(b)", 0, [](long, long b) { return b == 3 ? 1L : 0L; }},
                       {"std_logic", "xor_reduce(b)", 0, [](long, long b) { return parity(b); }},
                       {"std_logic", "nor_reduce(b)", 0, [](long, long b) { return b == 0 ? 1L : 0L; }},
                   });
}

TEST_F(Libraries, VlbitVectors)
{
    // Sum and difference take the three bits of the longer operand and wrap there: 7 + 3 gives 2,
    // and 0 - 7 gives 1.
    inputs_t in{"vlbit_vector(2 downto 0)", 3, false, "vlbit_vector(1 downto 0)", 2, false};
    // The logic operators get slices of a as long as b. A mask is needed where bit 2 of a or a
    // complement would leave ones above bit 1; b alone keeps a & b within 3.
    expect_outputs("library vlbit;\nuse vlbit.pack1076.all;", in,
                   {
                       {"vlbit_vector(2 downto 0)", "a + b", 3, [](long a, long b) { return low_bits(a + b, 3); }},
                       {"vlbit_vector(2 downto 0)", "b - a", 3, [](long a, long b) { return low_bits(b - a, 3); }},
                       {"vlbit_vector(2 downto 0)", "not a", 3, [](long a, long) { return low_bits(~a, 3); }},
                       {"vlbit_vector(1 downto 0)", "a(1 downto 0) and b", 2, [](long a, long b) { return a & b; }},
                       {"vlbit_vector(1 downto 0)", "a(2 downto 1) or b", 2, [](long a, long b) { return (a >> 1) | b; }},
                       {"vlbit_vector(1 downto 0)", "a(1 downto 0) xor b", 2,
                        [](long a, long b) { return (a ^ b) & 3; }},
                       {"vlbit_vector(1 downto 0)", "a(1 downto 0) nand b", 2,
                        [](long a, long b) { return low_bits(~(a & b), 2); }},
                       {"vlbit_vector(1 downto 0)", "a(1 downto 0) nor b", 2,
                        [](long a, long b) { return low_bits(~(a | b), 2); }},
                       {"vlbit", "a(0) xor b(1)", 0, [](long a, long b) { return (a ^ (b >> 1)) & 1; }},
                       {"bit", "vlbit2bit(a(2))", 0, [](long a, long) { return (a >> 2) & 1; }},
                       {"vlbit", "boolean2vlbit(vlbit2boolean(b(0)))", 0, [](long, long b) { return b & 1; }},
                       {"vlbit_vector(3 downto 0)", "int2vlbit_vector(-6, 4)", 4, [](long, long) { return low_bits(-6, 4); }},
                   });
}

TEST_F(Libraries, DataioBits)
{
    inputs_t in{"dio_bit", 1, false, "bit", 1, false};
    // The complement of one bit is 1 - a, since ~a would be -1 or -2.
    expect_outputs("library dataio;\nuse dataio.dataio_pkg.all;", in,
                   {
                       {"dio_bit", "a and to_dio_bit(b)", 0, [](long a, long b) { return a & b; }},
                       {"dio_bit", "a or to_dio_bit(b)", 0, [](long a, long b) { return a | b; }},
                       {"dio_bit", "a xor to_dio_bit(b)", 0, [](long a, long b) { return a ^ b; }},
                       {"dio_bit", "not a", 0, [](long a, long) { return 1 - a; }},
                       {"bit", "to_bit(a)", 0, [](long a, long) { return a; }},
                   });
}

} // namespace

namespace {

// Static values of std_logic_vector hold one bit an element: literals,
// aggregates and constants reach the logic as the bits they spell.
TEST_F(Libraries, StaticStdLogicVectors)
{
    // As numbers, k is 6 and m, with bits 3 and 0 set, is 9. The table's index descends, so its
    // first element is gray(3): entries 3 to 0 are 2, 3, 1 and 0, which is i xor (i >> 1).
    inputs_t in{"std_logic_vector(3 downto 0)", 4, false, "std_logic", 1, false,
                "  constant k : std_logic_vector(3 downto 0) := \"0110\";\n"
                "  constant m : std_logic_vector(3 downto 0) := (3 => '1', 0 => '1', others => '0');\n"
                "  type table is array (3 downto 0) of std_logic_vector(1 downto 0);\n"
                "  constant gray : table := (\"10\", \"11\", \"01\", \"00\");\n"};
    // Results wrap on four bits: 15 + 5 gives 4, and 0 - 6 gives 10. The aggregate in the last
    // case spells 0111, or 7.
    expect_outputs("use ieee.std_logic_unsigned.all;", in,
                   {
                       {"std_logic_vector(3 downto 0)", "a + \"0101\"", 4, [](long a, long) { return (a + 5) & 15; }},
                       {"std_logic_vector(3 downto 0)", "a - k", 4, [](long a, long) { return (a - 6) & 15; }},
                       {"std_logic_vector(3 downto 0)", "a + m", 4,
                        [](long a, long) { return (a + 9) & 15; }},
                       {"std_logic_vector(1 downto 0)", "gray(conv_integer(a(1 downto 0)))", 2,
                        [](long a, long) { return (a & 3) ^ ((a & 3) >> 1); }},
                       {"std_logic_vector(3 downto 0)", "\"1100\" when b = '1' else (3 => '0', others => '1')", 4,
                        [](long, long b) { return b ? 12L : 7L; }},
                   });
}

} // namespace
