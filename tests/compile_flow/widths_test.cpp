// Bit widths, bit ranges and encodings of types and objects as the analyser
// leaves them, checked against widths worked out by hand from the
// declarations (the number of bits a value range needs, the sum over a
// record, element count times element width for arrays).
#include <gtest/gtest.h>

#include <string>

#include "analysed_package.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/widths.h"

using eval_test::analyse_probe;
using eval_test::analysed_t;
using eval_test::probe_declarations;

namespace {

// Looks a declared name up in the probe's scope. A missing name is recorded as a failure but does
// not stop the test, and the null goes back to the caller, so the names asked for must match the
// declarations.
vhdl_symbol_t *find(vhdl_scope_t *scope, const char *name)
{
    vhdl_symbol_t *s = symbol_lookup(scope, name, 0);
    EXPECT_NE(s, nullptr) << name;
    return s;
}

// Bits a non-negative value needs, counted the long way.
int bits_for(long long v)
{
    // Starting at 1 gives the value 0 a width of one bit. The width grows while 2^n still fits
    // into v, so 7 needs 3 bits and 8 needs 4; the limit of 32 ends the loop for large values.
    int n = 1;
    while (n < 32 && (1LL << n) <= v)
        n++;
    return n;
}

// Width of an integer range with a sign bit when either bound is negative.
int range_width(long long lo, long long hi)
{
    // A negative bound b needs as many magnitude bits as -b - 1, because two's complement reaches
    // one further below zero than above. So -8 to 7 takes 3 bits plus the sign, -9 to 3 takes 4
    // plus the sign, and -1 to 0 takes 1 plus the sign.
    long long m = 0;
    for (long long b : {lo, hi})
        m = std::max(m, b < 0 ? -b - 1 : b);
    return bits_for(m) + (lo < 0 || hi < 0 ? 1 : 0);
}

// Builds a type declaration whose literals are the type's name with a position added, so
// enumeration("two", 2) declares two_0 and two_1. This keeps literals of different types distinct
// and lets a test name one by its position, as the range hot_1 to hot_3 does.
std::string enumeration(const char *name, int count)
{
    std::string text = std::string("  type ") + name + " is (";
    for (int i = 0; i < count; i++)
        text += (i ? ", " : "") + std::string(name) + "_" + std::to_string(i);
    return text + ");\n";
}

// Wraps the declarations in a package named probe and hands its scope to check. Besides the checks
// themselves, the run must report that it was checked and its transcript must hold the analyser's
// line without errors; the transcript is printed when either fails.
analysed_t run(const std::string &declarations, std::function<void(vhdl_scope_t *)> check)
{
    analysed_t r = analyse_probe("package probe is\n" + declarations + "end probe;\n", check);
    EXPECT_TRUE(r.checked) << r.transcript;
    EXPECT_NE(r.transcript.find("analyze : no errors."), std::string::npos) << r.transcript;
    return r;
}

} // namespace

TEST(Widths, IntegerRangesIncludingNegativeOnes)
{
    struct range_t {
        long long lo, hi;
    };
    // Each entry becomes a type named after its place in the list, i0 onwards. The null range 10
    // to 1 has to stay at place 10, because the last check asks for i10 by name.
    const range_t ranges[] = {{0, 7}, {0, 8}, {0, 0}, {-8, 7}, {-1, 0}, {0, 2147483647}, {-9, 3}, {5, 255},
                              {256, 256}, {-2147483647, 2147483647}, {10, 1}};
    std::string text;
    int k = 0;
    for (const range_t &r : ranges)
        text += "  type i" + std::to_string(k++) + " is range " + std::to_string(r.lo) + " to " +
                std::to_string(r.hi) + ";\n";
    // A descending range: its low bound is the right one, so it is expected to behave as -4 to 7.
    text += "  subtype down is integer range 7 downto -4;\n";
    run(text, [&](vhdl_scope_t *scope) {
        int j = 0;
        for (const range_t &r : ranges) {
            std::string name = "i" + std::to_string(j++);
            SCOPED_TRACE(name);
            vhdl_symbol_t *t = find(scope, name.c_str());
            // The bounds are put in order for the null range, so 10 to 1 is expected to have low
            // 1, high 10 and a width of 4 bits.
            long long lo = std::min(r.lo, r.hi), hi = std::max(r.lo, r.hi);
            EXPECT_EQ(width_type(t), range_width(lo, hi));
            EXPECT_EQ(width_lobit(t), 0);
            EXPECT_EQ(type_low(t), lo);
            EXPECT_EQ(type_high(t), hi);
            EXPECT_EQ(width_twos_comp(t), lo < 0);
            // As an array index the type spans its element count (a count
            // beyond 2^31 - 1 is refused, so those are not asked).
            long long count = r.hi >= r.lo ? r.hi - r.lo + 1 : r.hi - r.lo - 1;
            // This skips 0 to 2147483647 and the range from -2147483647. The null range is still
            // asked: 1 - 10 - 1 makes its count -10, the negative sign marking a range that runs
            // the wrong way.
            if (count < 2147483647LL) {
                EXPECT_EQ(width_scalar(t, 1), count);
            }
        }
        vhdl_symbol_t *down = find(scope, "down");
        EXPECT_EQ(width_type(down), range_width(-4, 7));
        EXPECT_EQ(width_scalar(down, 1), 12);
        EXPECT_TRUE(type_range_is_null(find(scope, "i10")));
    });
}

TEST(Widths, EnumerationsWithAndWithoutEncodings)
{
    // The declarations must come in this order: each attribute specification names a type declared
    // above it, and the subtype uses literals of hot.
    std::string text = enumeration("two", 2) + enumeration("three", 3) + enumeration("big", 256) +
                       enumeration("big1", 257) + enumeration("hot", 5) + enumeration("coded", 4) +
                       enumeration("gray5", 5) + enumeration("wide", 3) +
                       "  attribute enum_encoding : string;\n"
                       "  attribute enum_encoding of hot : type is \"one hot\";\n"
                       "  attribute enum_encoding of coded : type is \"00 01 11 10\";\n"
                       "  attribute enum_encoding of gray5 : type is \"gray\";\n"
                       "  attribute enum_encoding of wide : type is \"001 010 100\";\n"
                       "  subtype hot_sub is hot range hot_1 to hot_3;\n";
    run(text, [&](vhdl_scope_t *scope) {
        EXPECT_EQ(width_type(find(scope, "two")), 1);
        EXPECT_EQ(width_type(find(scope, "three")), 2);
        // The width follows the highest position, not the count: 256 literals end at position 255
        // and fit 8 bits, while the 257th has position 256 and needs a ninth.
        EXPECT_EQ(width_type(find(scope, "big")), 8);
        EXPECT_EQ(width_type(find(scope, "big1")), 9);
        // A type without the attribute has no encoding of its own; the caller may pass null when
        // it does not want the width.
        EXPECT_FALSE(width_is_enum_enc(find(scope, "big"), nullptr));
        // One hot: a bit per literal, whatever the count; a subtype shares it.
        vhdl_symbol_t *hot = find(scope, "hot");
        int w = 0;
        EXPECT_TRUE(width_is_enum_enc(hot, &w));
        EXPECT_EQ(w, 5);
        EXPECT_TRUE(width_is_one_hot(hot));
        EXPECT_EQ(width_type(hot), 5);
        EXPECT_EQ(width_type(find(scope, "hot_sub")), 5);
        // As an index a one-hot type spans its five positions, not the 32 patterns five bits could
        // hold, so its highest index is 4.
        EXPECT_EQ(width_scalar(hot, 1), 5);
        EXPECT_EQ(type_index_high(hot), 4);
        // Explicit and Gray codes: the code width; as an index 2^width codes.
        vhdl_symbol_t *coded = find(scope, "coded");
        EXPECT_EQ(width_type(coded), 2);
        // The code 00 has no 1 and 11 has two, so this list is not one hot.
        EXPECT_FALSE(width_is_one_hot(coded));
        EXPECT_EQ(width_scalar(coded, 1), 4);
        vhdl_symbol_t *gray = find(scope, "gray5");
        EXPECT_EQ(width_type(gray), 3);
        // Five literals need 3 bits, and the index covers all 8 codes, including those no literal
        // uses.
        EXPECT_EQ(width_scalar(gray, 1), 8);
        EXPECT_EQ(type_index_high(gray), 7);
        // Every one-hot explicit code list is marked one hot.
        vhdl_symbol_t *wide = find(scope, "wide");
        EXPECT_EQ(width_type(wide), 3);
        EXPECT_TRUE(width_is_one_hot(wide));
        EXPECT_EQ(width_scalar(wide, 1), 3);
        // The Gray codes of positions 0..4 are p xor p/2; their bits come
        // least significant first.
        for (int p = 0; p < 5; p++) {
            vhdl_node_t *code = width_get_enum_enc(gray, node_int_const(p, nullptr));
            // For example, position 3 gives 3 xor 1 = 2 and position 4 gives 4 xor 2 = 6.
            EXPECT_EQ(bits_value(code), p ^ (p >> 1)) << p;
            node_dispose(code);
        }
        // The position of the single 1 of each one-hot code is the literal's.
        for (int p = 0; p < 5; p++) {
            // The code goes straight into one_hot_position, and the test disposes just the
            // position it gets back.
            vhdl_node_t *position = one_hot_position(width_get_enum_enc(hot, node_int_const(p, nullptr)));
            ASSERT_NE(position, nullptr);
            EXPECT_EQ(const_int_value(position), p);
            EXPECT_EQ(const_node_type(position), type_universal_integer());
            node_dispose(position);
        }
    });
}

TEST(Widths, ArraysArraysOfArraysAndRecords)
{
    const char *text = "  type nib is range 0 to 15;\n"
                       "  type byte_t is array (7 downto 0) of bit;\n"
                       "  type from_one is array (1 to 8) of nib;\n"
                       "  type none_t is array (1 to 0) of bit;\n"
                       "  type grid is array (0 to 3, 7 downto 2) of bit;\n"
                       "  type rows is array (0 to 3) of bit_vector(7 downto 0);\n"
                       "  type small is range -8 to 7;\n"
                       "  type rec is record\n    a : bit;\n    b : nib;\n    c : byte_t;\n    d : small;\n"
                       "    e : none_t;\n  end record;\n"
                       "  type recs is array (0 to 2) of rec;\n"
                       "  type nested is record\n    r : rec;\n    g : grid;\n  end record;\n";
    run(text, [&](vhdl_scope_t *scope) {
        EXPECT_EQ(width_type(find(scope, "byte_t")), 8);
        EXPECT_EQ(width_lobit(find(scope, "byte_t")), 0);
        EXPECT_EQ(width_type(find(scope, "from_one")), 8 * 4);
        // Bit numbers count from index 0 of the array, so a first index of 1 with 4-bit elements
        // puts the lowest bit at 4.
        EXPECT_EQ(width_lobit(find(scope, "from_one")), 1 * 4);
        // The index range 1 to 0 counts as 0 - 1 - 1 = -2. For the array's own width just the
        // negative sign is checked.
        EXPECT_EQ(width_scalar(type_index_subtype(find(scope, "none_t")), 1), -2);
        EXPECT_LT(width_type(find(scope, "none_t")), 0);
        EXPECT_EQ(width_type(find(scope, "grid")), 4 * 6);
        EXPECT_EQ(width_type(find(scope, "rows")), 4 * 8);
        // A record is the sum of its elements; a null array adds nothing.
        int rec_width = 1 + 4 + 8 + 4;
        EXPECT_EQ(width_type(find(scope, "rec")), rec_width);
        EXPECT_EQ(width_lobit(find(scope, "rec")), 0);
        EXPECT_EQ(width_type(find(scope, "recs")), 3 * rec_width);
        EXPECT_EQ(width_type(find(scope, "nested")), rec_width + 24);
    });
}

TEST(Widths, BitRangesAndValuesOfObjects)
{
    // The value of z and the bounds of m depend on w, so both need the analyser to have evaluated
    // that constant first.
    const char *text = "  type state is (idle, run, stop);\n"
                       "  type small is range -8 to 7;\n"
                       "  type rec is record\n    a : bit;\n    b : small;\n  end record;\n"
                       "  constant k : small := -3;\n"
                       "  constant w : integer := 8;\n"
                       "  constant z : integer := w * 2 + 1;\n"
                       "  constant st : state := stop;\n"
                       "  signal v : bit_vector(3 to 10);\n"
                       "  signal n : small := 5;\n"
                       "  signal q : state := run;\n"
                       "  signal m : bit_vector(w - 1 downto 0);\n";
    run(text, [&](vhdl_scope_t *scope) {
        // Constants with values known now are evaluated into their symbols.
        vhdl_symbol_t *k = find(scope, "k");
        // The range -8 to 7 takes four bits, numbered 0 to 3, whatever value the constant holds.
        EXPECT_EQ(object_low(k), 0);
        EXPECT_EQ(object_high(k), 3);
        ASSERT_NE(object_value(k), nullptr);
        EXPECT_EQ(const_int_value(object_value(k)), -3);
        EXPECT_EQ(const_int_value(object_value(find(scope, "z"))), 17);
        // A scalar enumeration constant keeps its position.
        EXPECT_EQ(const_int_value(object_value(find(scope, "st"))), 2);
        // Signals get their bit ranges from their declarations.
        struct expect_t {
            const char *name;
            long low, high;
            // Since -1 means unchecked, a negative initial value cannot be expected through this
            // table.
            long value; // -1: not checked
        } const expected[] = {{"v", 3, 10, -1}, {"n", 0, 3, 5}, {"q", 0, 1, 1}, {"m", 0, 7, -1}};
        int seen = 0;
        // Walks the package's declarations and passes over the types and constants, as just
        // signals are listed in the table.
        for (vhdl_node_t *d = probe_declarations(); d; d = d->link) {
            if (d->kind != KIND_DECLARATION || !decl_symbol(d) || decl_symbol(d)->kind != KIND_SIGNAL)
                continue;
            vhdl_symbol_t *s = decl_symbol(d);
            for (const expect_t &e : expected) {
                if (ident_compare(s->name, e.name) != 0)
                    continue;
                SCOPED_TRACE(e.name);
                // Counting the matches makes the test fail when a signal is never found; otherwise
                // its checks would be skipped unnoticed.
                seen++;
                // width_symbol works on a copy, which leaves the declaration in the package's list
                // alone. The checks read the symbol after the copy is gone, so the results must be
                // held there.
                vhdl_node_t *copy = node_dup(d);
                width_symbol(copy);
                node_dispose(copy);
                EXPECT_EQ(object_low(s), e.low);
                EXPECT_EQ(object_high(s), e.high);
                // A value node is required for v and m too, although they are declared without an
                // initial value.
                ASSERT_NE(object_value(s), nullptr);
                if (e.value >= 0) {
                    EXPECT_EQ(const_int_value(object_value(s)), e.value);
                }
            }
        }
        EXPECT_EQ(seen, 4);
    });
}

TEST(Widths, ConstantBitChains)
{
    // The checks build their own bit nodes and take nothing from the scope.
    run("  constant unused : integer := 0;\n", [&](vhdl_scope_t *) {
        // 1, 0, 1, 1 least significant first is 13; no 1 at all gives the
        // number of bits as the one-hot position.
        vhdl_node_t *chain = nullptr, *last = nullptr;
        for (int b : {1, 0, 1, 1}) {
            vhdl_node_t *n = node_bit_const(b, nullptr);
            // Appending at the tail keeps the list order, so the first bit given becomes the head
            // and counts as 1, the next as 2, then 4 and 8.
            if (last)
                last->next = n;
            else
                chain = n;
            last = n;
        }
        EXPECT_EQ(const_int_value(chain), 13);
        // A duplicate is passed because chain is still needed for its own disposal below. Three of
        // its bits are 1, and the expected position is that of the first.
        vhdl_node_t *position = one_hot_position(node_dup(chain));
        EXPECT_EQ(const_int_value(position), 0);
        node_dispose(position);
        node_dispose(chain);
        vhdl_node_t *zeros = node_bit_const(0, nullptr);
        zeros->next = node_bit_const(0, nullptr);
        // Here the chain itself is handed over and not disposed afterwards. The result 2 lies one
        // past the last position, which tells it apart from a real one.
        position = one_hot_position(zeros);
        EXPECT_EQ(const_int_value(position), 2);
        node_dispose(position);
        // An empty chain gives null, not position 0.
        EXPECT_EQ(one_hot_position(nullptr), nullptr);
    });
}
