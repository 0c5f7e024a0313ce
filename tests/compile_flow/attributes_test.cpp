// Predefined attributes, default initial values and aggregates over types
// declared in a real analysed package (library std loaded), in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysed_package.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"
#include "vhdl/eval/lower_static.h"

using namespace eval_test;

namespace {

// Evaluates attributes, default values and aggregates on syntax nodes built by hand, using types
// taken from a small package that has really been analysed. Most tests hand the package text and a
// callback to analyse_probe; the callback looks up symbols in the scope, builds nodes, evaluates
// them and compares the folded constants. Afterwards the test examines the returned flag, code and
// transcript, where cases meant to fail expect code 1 and a certain message. Helpers that extract
// a value also dispose the node they were given, so a node passed to them must not be used again.
// The final test works on a hand-made attribute list and needs no package.
enum {
    LEFT = 2022, RIGHT = 2023, LOW = 2024, HIGH = 2025, POS = 2026, VAL = 2027, SUCC = 2028, PRED = 2029,
    LEFTOF = 2030, RIGHTOF = 2031, LENGTH = 2032, STABLE = 2034, QUIET = 2035, EVENT = 2037, LAST_VALUE = 2041,
    RANGE = 2043, REVERSE_RANGE = 2044, INIT = 2045, ASCENDING = 2057, IMAGE = 2058, VALUE = 2059,
    PATH_NAME = 2060, INSTANCE_NAME = 2061, SIMPLE_NAME = 2062,
};

// Bounds and directions are what the expected numbers below rest on. down and up cover the same
// values in opposite directions, nibble and quad have the same width but opposite index order,
// grid has 4 by 6 elements, empty has a null range, and rec takes one bit plus two.
const char *const declarations =
    "package probe is\n"
    "  subtype down is integer range 10 downto 1;\n"
    "  subtype up is integer range 1 to 10;\n"
    "  type abc is (a, b, c);\n"
    "  type grid is array (0 to 3, 7 downto 2) of bit;\n"
    "  type empty is array (1 to 0) of bit;\n"
    "  type nibble is array (3 downto 0) of bit;\n"
    "  type quad is array (0 to 3) of bit;\n"
    "  type rec is record\n"
    "    flag : bit;\n"
    "    count : integer range 0 to 3;\n"
    "  end record;\n"
    "  signal s : bit;\n"
    "end probe;\n";

// A missing name is recorded as a failure with that name, and null is still returned, since a
// fatal assertion is not possible in a function with a result.
vhdl_symbol_t *find(vhdl_scope_t *scope, const char *name)
{
    vhdl_symbol_t *s = symbol_lookup(scope, name, 0);
    EXPECT_NE(s, nullptr) << name;
    return s;
}

// Attributes take a node as prefix, not a symbol, so the type is wrapped in one. The file name and
// line are mere placeholders for a source position.
vhdl_node_t *type_node(vhdl_symbol_t *type)
{
    vhdl_node_t *t = node_create(KIND_TYPE, "p.vhd", 1);
    set_type_mark_type(t, type);
    return t;
}

// Leaves the node unevaluated. A null parameter stands for an attribute written without an
// argument.
vhdl_node_t *attribute(int code, vhdl_node_t *prefix, vhdl_node_t *parameter = nullptr)
{
    vhdl_node_t *a = node_create(KIND_ATTRIBUTE, "p.vhd", 1);
    set_attr_prefix(a, prefix);
    set_attr_parameter(a, parameter);
    set_attr_code(a, code);
    return a;
}

// The value an attribute evaluates to (the caller disposes it).
vhdl_node_t *value_of(vhdl_node_t *attr)
{
    // The evaluator leaves its result in the attribute's own parameter slot. It is detached before
    // the attribute is disposed, as it would otherwise go down with it.
    eval_attribute(attr);
    vhdl_node_t *v = attr_parameter(attr);
    set_attr_parameter(attr, nullptr);
    node_dispose(attr);
    return v;
}

long int_of(vhdl_node_t *v)
{
    // A value of more than 32 bits is a chain of constants, so a node with a successor is not
    // accepted as an integer.
    EXPECT_TRUE(v && v->kind == KIND_CONSTANT_NODE && !v->next);
    // Going through a signed 32-bit type restores the sign: the bits 0xFFFFFFF9 come back as -7
    // and not as 4294967289. A missing value yields -999.
    long r = v ? (long)(int32_t)const_node_bits(v) : -999;
    node_dispose(v);
    return r;
}

// The parameter -1000 means that none is given, so that number itself cannot be tested as an
// argument.
long attr_int(int code, vhdl_symbol_t *type, long parameter = -1000)
{
    return int_of(value_of(attribute(code, type_node(type), parameter == -1000 ? nullptr : node_int_const(parameter, nullptr))));
}

// The C string is copied before it is released; it has to be released with free, not delete. The
// node is disposed too.
std::string text_of(vhdl_node_t *v)
{
    char *t = bits_to_string(v);
    std::string s = t;
    std::free(t);
    node_dispose(v);
    return s;
}

} // namespace

TEST(Attributes, ScalarAttributesFollowTheDirection)
{
    analysed_t r = analyse_probe(declarations, [](vhdl_scope_t *scope) {
        vhdl_symbol_t *down = find(scope, "down"), *up = find(scope, "up");
        // LEFTOF and RIGHTOF follow the direction of the range, so for 5 they give 6 and 4 on 10
        // downto 1 but 4 and 6 on 1 to 10. SUCC and PRED follow the value and give 6 and 4 on the
        // descending type as well.
        struct case_t {
            int code;
            vhdl_symbol_t *type;
            long parameter;
            long value;
        } cases[] = {
            {LEFT, down, -1000, 10}, {RIGHT, down, -1000, 1},   {LOW, down, -1000, 1},   {HIGH, down, -1000, 10},
            {LENGTH, down, -1000, 10}, {ASCENDING, down, -1000, 0}, {LEFTOF, down, 5, 6}, {RIGHTOF, down, 5, 4},
            {SUCC, down, 5, 6},      {PRED, down, 5, 4},        {POS, down, 5, 5},       {VAL, down, 7, 7},
            {LEFT, up, -1000, 1},    {HIGH, up, -1000, 10},     {ASCENDING, up, -1000, 1}, {LEFTOF, up, 5, 4},
            {RIGHTOF, up, 5, 6},
        };
        for (const case_t &c : cases)
            EXPECT_EQ(attr_int(c.code, c.type, c.parameter), c.value) << c.code << " of " << c.type->name;
        // 'range and 'reverse_range are Ranges of constants of the type.
        for (int code : {RANGE, REVERSE_RANGE}) {
            vhdl_node_t *v = value_of(attribute(code, type_node(down)));
            ASSERT_TRUE(v && v->kind == KIND_RANGE);
            bool reverse = code == REVERSE_RANGE;
            // down is 10 downto 1, so its reverse is 1 to 10: the direction flips together with
            // the bounds. Swapping just one of them would give a null range.
            EXPECT_EQ(range_direction(v), reverse ? TOK_TO : TOK_DOWNTO);
            EXPECT_EQ(const_node_bits(range_left(v)), reverse ? 1 : 10);
            EXPECT_EQ(const_node_bits(range_right(v)), reverse ? 10 : 1);
            // The bounds carry the subtype itself as their type.
            EXPECT_EQ(const_node_type(range_left(v)), down);
            node_dispose(v);
        }
        // Through eval_static the same attribute gives the same Range.
        vhdl_node_t *v = eval_static(attribute(RANGE, type_node(up)), 0);
        ASSERT_TRUE(v && v->kind == KIND_RANGE);
        EXPECT_EQ(const_node_bits(range_right(v)), 10);
        node_dispose(v);
        // meta is another way into the same evaluation. Reversing 1 to 10 must give 10 downto 1
        // here too.
        v = meta(attribute(REVERSE_RANGE, type_node(up)));
        ASSERT_TRUE(v && v->kind == KIND_RANGE);
        EXPECT_EQ(const_node_bits(range_left(v)), 10);
        EXPECT_EQ(range_direction(v), TOK_DOWNTO);
        node_dispose(v);
    });
    EXPECT_TRUE(r.checked) << r.transcript;
    EXPECT_EQ(r.code, 0) << r.transcript;
}

TEST(Attributes, ArrayDimensionsAndNullRanges)
{
    analysed_t r = analyse_probe(declarations, [](vhdl_scope_t *scope) {
        vhdl_symbol_t *grid = find(scope, "grid"), *empty = find(scope, "empty");
        // Without a parameter the first dimension is meant, so this and the next check have to
        // agree.
        EXPECT_EQ(attr_int(LEFT, grid), 0);
        EXPECT_EQ(attr_int(LEFT, grid, 1), 0);
        EXPECT_EQ(attr_int(RIGHT, grid, 1), 3);
        // The second dimension is 7 downto 2: left bound 7, low bound 2 and 7 - 2 + 1 = 6
        // elements.
        EXPECT_EQ(attr_int(LEFT, grid, 2), 7);
        EXPECT_EQ(attr_int(LOW, grid, 2), 2);
        EXPECT_EQ(attr_int(LENGTH, grid, 2), 6);
        EXPECT_EQ(attr_int(LENGTH, grid), 4);
        // A null range has no elements whatever its bounds.
        EXPECT_EQ(attr_int(LENGTH, empty), 0);
        // The bounds of a null range stay as written; just the length is 0.
        EXPECT_EQ(attr_int(LEFT, empty), 1);
        // A third dimension does not exist.
        attr_int(LEFT, grid, 3);
    });
    EXPECT_TRUE(r.checked);
    // The code comes from asking for dimension 3 of a two-dimensional array. That request stands
    // last in the callback, so the other checks have been made by the time the error is raised.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.transcript.find("Internal error : Param value too large"), std::string::npos) << r.transcript;
}

TEST(Attributes, ImagesValuesAndStrings)
{
    analysed_t r = analyse_probe(declarations, [](vhdl_scope_t *scope) {
        vhdl_symbol_t *abc = find(scope, "abc");
        // T'image(T'val(2)) of (a, b, c) is c.
        vhdl_node_t *val = attribute(VAL, type_node(abc), node_int_const(2, nullptr));
        // The inner attribute is handed over unevaluated, so evaluating the image has to evaluate
        // its parameter first.
        EXPECT_EQ(text_of(value_of(attribute(IMAGE, type_node(abc), val))), "c");
        EXPECT_EQ(text_of(value_of(attribute(IMAGE, type_node(std_type_integer()), node_int_const(42, nullptr)))),
                  "42");
        EXPECT_EQ(text_of(value_of(attribute(IMAGE, type_node(std_type_integer()), node_int_const(-7, nullptr)))),
                  "-7");
        // Pins how text is read as an integer: underscores are skipped, reading ends at a decimal
        // point, and a letter takes up a decimal place as a zero, so 12x3 goes 1, 12, 120, 1203.
        struct value_t {
            const char *text;
            long value;
        } values[] = {{"1_000", 1000}, {"12x3", 1203}, {"3.7", 3}, {"0", 0}};
        for (const value_t &v : values) {
            vhdl_node_t *text = string_constant(v.text, nullptr);
            EXPECT_EQ(int_of(value_of_text(std_type_integer(), text)), v.value) << v.text;
        }
        // Literals are compared without regard to case, and positions count from 0, so B is 1.
        EXPECT_EQ(int_of(value_of_text(abc, string_constant("B", nullptr))), 1);
        // An unknown literal gives 0, the same number as a, the first literal. The result alone
        // does not tell the two apart.
        EXPECT_EQ(int_of(value_of_text(abc, string_constant("zz", nullptr))), 0);
        // Round trips of string constants, a carriage return coming back
        // as a line feed; five characters span two words.
        EXPECT_EQ(text_of(string_constant("abc", nullptr)), "abc");
        EXPECT_EQ(text_of(string_constant("hello", nullptr)), "hello");
        EXPECT_EQ(text_of(string_constant("a\rb", nullptr)), "a\nb");
        vhdl_node_t *hello = string_constant("hello", nullptr);
        // Five characters take 40 bits: a first word with the last four characters, ello, and a
        // second one with the remaining h.
        ASSERT_TRUE(hello->next && !hello->next->next);
        // The last character is the least significant byte.
        EXPECT_EQ((uint32_t)const_node_bits(hello), (uint32_t)'o' | 'l' << 8 | 'l' << 16 | (uint32_t)'e' << 24);
        // The high index is the width less one, so the full word has 31 and the single character
        // in the second word 7.
        EXPECT_EQ(const_node_high(hello), 31);
        EXPECT_EQ(const_node_bits(hello->next), 'h');
        EXPECT_EQ(const_node_high(hello->next), 7);
        node_dispose(hello);
    });
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.code, 0) << r.transcript;
}

TEST(Attributes, SignalAttributesAndPaths)
{
    analysed_t r = analyse_probe(declarations, [](vhdl_scope_t *scope) {
        vhdl_symbol_t *s = find(scope, "s");
        // Makes a new reference for each attribute, because value_of disposes the node it is
        // given.
        auto ref = [&] {
            vhdl_node_t *n = node_create(KIND_STATE, "p.vhd", 1);
            set_state_symbol(n, s);
            return n;
        };
        vhdl_node_t *v = value_of(attribute(EVENT, ref()));
        EXPECT_EQ(const_node_bits(v), 1);
        // The value is a plain constant 1; the mark is what still shows that it came from an event
        // attribute. The stable attribute below is its counterpart, with value 0 and a mark of its
        // own.
        EXPECT_EQ(const_node_mark(v), CONST_FLAG_EVENT);
        EXPECT_EQ(const_node_type(v), std_type_boolean());
        node_dispose(v);
        v = value_of(attribute(STABLE, ref()));
        EXPECT_EQ(const_node_bits(v), 0);
        EXPECT_EQ(const_node_mark(v), CONST_FLAG_STABLE);
        node_dispose(v);
        v = value_of(attribute(LAST_VALUE, ref()));
        // For a two-valued signal the value before a change is the complement of the present one,
        // so the result is NOT s.
        ASSERT_EQ(v->kind, KIND_NOT);
        EXPECT_EQ(state_symbol(unary_operand(v)), s);
        node_dispose(v);
        v = value_of(attribute(QUIET, ref()));
        EXPECT_EQ(const_node_bits(v), 0);
        node_dispose(v);
        // Paths: elements beginning with '_' are left out, their separators
        // stay; names are lower-cased outside extended identifiers.
        const char *saved_top = front().elaboration_top_name;
        // The top name and the path are shared state of the front end. They are saved here and put
        // back below, so that whatever follows does not see the invented hierarchy.
        char *saved_path = front().elaboration_instance_path;
        front().elaboration_top_name = "Top";
        front().elaboration_instance_path = const_cast<char *>("U1/_gen/\\Mixed\\");
        EXPECT_EQ(text_of(value_of(attribute(PATH_NAME, ref()))), ":top:u1::\\Mixed\\:s");
        EXPECT_EQ(text_of(value_of(attribute(INSTANCE_NAME, ref()))), ":top:u1::\\Mixed\\:s");
        EXPECT_EQ(text_of(value_of(attribute(SIMPLE_NAME, ref()))), "s");
        front().elaboration_top_name = saved_top;
        front().elaboration_instance_path = saved_path;
    });
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.code, 0) << r.transcript;
}

TEST(Attributes, DefaultInitialValues)
{
    analysed_t r = analyse_probe(declarations, [](vhdl_scope_t *scope) {
        vhdl_symbol_t *rec = find(scope, "rec"), *empty = find(scope, "empty"), *quad = find(scope, "quad");
        // A record of a bit and an integer range 0 to 3: two 'left
        // attributes, the bit's first.
        vhdl_node_t *v = width_var_init(rec);
        ASSERT_TRUE(v && v->next && !v->next->next);
        EXPECT_EQ(v->kind, KIND_ATTRIBUTE);
        EXPECT_EQ(attr_code(v), LEFT);
        EXPECT_EQ(type_mark_type(attr_prefix(v)), std_type_bit());
        // The subtype of count has no name to look up, so it is recognised by its class and its
        // upper bound 3.
        vhdl_symbol_t *count_type = type_mark_type(attr_prefix(v->next));
        EXPECT_EQ(type_class_code(count_type), CLASS_INTEGER);
        EXPECT_EQ(type_high(count_type), 3);
        node_dispose(v);
        // An array indexed 1 to 0 has no value; the marker keeps its type.
        v = width_var_init(empty);
        EXPECT_EQ(v->kind, KIND_STATIC_VALUE);
        EXPECT_EQ(type_symbol(v), empty);
        node_dispose(v);
        // Four bits of '0' fold to one constant of four bits.
        v = eval_static(width_var_init(quad), 0);
        ASSERT_TRUE(v && v->kind == KIND_CONSTANT_NODE && !v->next);
        // The high index 3 matters as much as the value: zero alone would also fit a constant of
        // the wrong width.
        EXPECT_EQ(const_node_bits(v), 0);
        EXPECT_EQ(const_node_high(v), 3);
        node_dispose(v);
        // T'_init of the integer subtype is its left bound.
        EXPECT_EQ(int_of(eval_static(width_var_init(find(scope, "down")), 0)), 10);
        vhdl_node_t *init = value_of(attribute(INIT, type_node(rec)));
        // The same two-element chain as from width_var_init, but here the first attribute already
        // holds its evaluated value as its parameter.
        ASSERT_TRUE(init && init->next);
        EXPECT_EQ(init->kind, KIND_ATTRIBUTE);
        EXPECT_EQ(const_node_bits(attr_parameter(init)), 0); // flag'left is '0'
        node_dispose(init);
    });
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.code, 0) << r.transcript;
}

namespace {

// Builds a reference to the enumeration literal, not a constant. Any value other than 0 selects
// '1'.
vhdl_node_t *bit_literal(int value)
{
    // The literals of bit in order: '0', '1'.
    type_list_t *l = type_literals(std_type_bit());
    if (value && l)
        l = l->next;
    vhdl_node_t *n = node_create(KIND_STATE, "p.vhd", 1);
    set_state_symbol(n, l ? l->item : nullptr);
    return n;
}

vhdl_node_t *choice_int(long v) { return node_int_const(v, nullptr); }

// The bounds are given in written order, so 3 downto 2 is passed as 3, TOK_DOWNTO, 2.
vhdl_node_t *choice_range(long left, int direction, long right)
{
    vhdl_node_t *r = node_create(KIND_RANGE, "p.vhd", 1);
    set_range_left(r, node_int_const(left, nullptr));
    set_range_direction(r, direction);
    set_range_right(r, node_int_const(right, nullptr));
    return r;
}

// A bare name not yet bound to a symbol, as used to pick a record element. The node gets its own
// copy of the text.
vhdl_node_t *choice_name(const char *name)
{
    vhdl_node_t *n = node_create(KIND_UNDEFINED, "p.vhd", 1);
    set_name_text(n, dup_string(name));
    return n;
}

vhdl_node_t *others() { return node_create(KIND_OTHERS_CHOICE, "p.vhd", 1); }

// A null choice makes the association positional, which is how the helper below uses it.
vhdl_node_t *named(vhdl_node_t *choice, vhdl_node_t *value)
{
    vhdl_node_t *a = node_create(TOK_ARROW, "p.vhd", 1);
    set_assoc_formal(a, choice);
    set_assoc_actual(a, value);
    return a;
}

vhdl_node_t *positional(vhdl_node_t *value) { return named(nullptr, value); }

vhdl_node_t *aggregate(vhdl_symbol_t *type, std::vector<vhdl_node_t *> associations, int form = 0)
{
    vhdl_node_t *a = node_create(KIND_AGGREGATE, "p.vhd", 1);
    // Prepends from the back, so the list ends up in the order of the vector: for x, y first y is
    // hung in, then x in front of it. Testing before decrementing lets the unsigned index stop at
    // 0, also for an empty vector.
    for (size_t i = associations.size(); i-- > 0;) {
        associations[i]->link = aggregate_associations(a);
        set_aggregate_associations(a, associations[i]);
    }
    set_unary_type(a, type);
    // The form picks the wording when the type does not fit: 0 for an aggregate, 1 for a string, 2
    // for a bit string, as the error cases further down show.
    set_aggregate_source(a, form);
    return a;
}

// The folded value of an aggregate: one constant of its bits.
std::pair<long, long> folded(vhdl_node_t *agg)
{
    // The aggregate is given up to eval_static, so callers neither dispose it nor use it again.
    // The pair returned is the value and its highest bit index, or -1 twice if there is no result.
    vhdl_node_t *v = eval_static(agg, 0);
    EXPECT_TRUE(v && v->kind == KIND_CONSTANT_NODE && !v->next) << (v ? v->kind : 0);
    std::pair<long, long> r{v ? (long)const_node_bits(v) : -1, v ? (long)const_node_high(v) : -1};
    node_dispose(v);
    return r;
}

} // namespace

TEST(Aggregates, ArrayAndRecordElementsInOrder)
{
    analysed_t r = analyse_probe(declarations, [](vhdl_scope_t *scope) {
        vhdl_symbol_t *quad = find(scope, "quad"), *nibble = find(scope, "nibble"), *rec = find(scope, "rec");
        // (0 => '1', others => '0') of four elements: four values, index 0 first.
        vhdl_node_t *agg = aggregate(quad, {named(choice_int(0), bit_literal(1)), named(others(), bit_literal(0))});
        // A duplicate is evaluated here because the original is still needed for folding below.
        // eval_aggregate leaves its argument to the caller, so chain and copy are disposed
        // separately.
        vhdl_node_t *copy = node_dup(agg);
        vhdl_node_t *chain = eval_aggregate(copy);
        int count = 0;
        for (vhdl_node_t *e = chain; e; e = e->next)
            count++;
        EXPECT_EQ(count, 4);
        ASSERT_TRUE(chain && chain->kind == KIND_ZXT);
        // The element values have been checked against the element type:
        // the first is '1' (position 1).
        vhdl_node_t *first = binary_left(chain);
        // The element may come back folded to the constant 1 or still as a reference to the
        // literal '1'; both are accepted.
        EXPECT_TRUE(first->kind == KIND_CONSTANT_NODE ? const_node_bits(first) == 1
                                                      : state_symbol(first) == type_literals(std_type_bit())->next->item);
        node_dispose(chain);
        node_dispose(copy);
        // quad ascends, so index 0 is the least significant bit and the lone '1' gives 1 in four
        // bits.
        EXPECT_EQ(folded(agg), (std::pair<long, long>{1, 3}));
        // Positional elements run from the left bound: index 3 of a
        // descending array is its most significant bit.
        EXPECT_EQ(folded(aggregate(nibble, {positional(bit_literal(1)), positional(bit_literal(0)),
                                            positional(bit_literal(0)), positional(bit_literal(0))})),
                  (std::pair<long, long>{8, 3}));
        // The same four elements as for nibble, but the left bound of quad is index 0, so the
        // value is 1 instead of 8.
        EXPECT_EQ(folded(aggregate(quad, {positional(bit_literal(1)), positional(bit_literal(0)),
                                          positional(bit_literal(0)), positional(bit_literal(0))})),
                  (std::pair<long, long>{1, 3}));
        // Choices of one association are chained: 0 | 2 => '1'.
        vhdl_node_t *two = choice_int(0);
        // Indices 0 and 2 are set: 1 + 4 = 5. Choices are chained through the same link field that
        // joins the associations of an aggregate.
        two->link = choice_int(2);
        EXPECT_EQ(folded(aggregate(quad, {named(two, bit_literal(1)), named(others(), bit_literal(0))})),
                  (std::pair<long, long>{5, 3}));
        // A range choice covers its indices by direction.
        EXPECT_EQ(folded(aggregate(nibble, {named(choice_range(3, TOK_DOWNTO, 2), bit_literal(1)),
                                            named(others(), bit_literal(0))})),
                  (std::pair<long, long>{12, 3}));
        // Records: elements in declaration order, named or positional; the
        // integer element takes the two bits of its subtype.
        EXPECT_EQ(folded(aggregate(rec, {named(choice_name("count"), node_int_const(2, nullptr)),
                                         named(choice_name("flag"), bit_literal(1))})),
                  (std::pair<long, long>{5, 2}));
        // flag is bit 0 and count takes bits 1 and 2, three bits in all. Flag 1 with count 3 gives
        // 1 + 3 * 2 = 7; count 2 in the named form gives 5.
        EXPECT_EQ(folded(aggregate(rec, {positional(bit_literal(1)), positional(node_int_const(3, nullptr))})),
                  (std::pair<long, long>{7, 2}));
        // One others choice fills both elements, although just one of them is a bit.
        EXPECT_EQ(folded(aggregate(rec, {named(others(), bit_literal(0))})), (std::pair<long, long>{0, 2}));
        // A single null range choice is no value at all.
        vhdl_node_t *none =
            eval_static(aggregate(find(scope, "empty"), {named(choice_range(1, TOK_TO, 0), bit_literal(0))}), 0);
        EXPECT_EQ(none->kind, KIND_STATIC_VALUE);
        EXPECT_EQ(type_symbol(none), find(scope, "empty"));
        node_dispose(none);
        // A value that is not static leaves the aggregate as it is.
        vhdl_node_t *sig = node_create(KIND_STATE, "p.vhd", 1);
        // s is a signal, so its value is not known during evaluation and nothing can be folded.
        set_state_symbol(sig, find(scope, "s"));
        vhdl_node_t *kept = eval_static(aggregate(quad, {named(choice_int(0), sig), named(others(), bit_literal(0))}), 0);
        EXPECT_EQ(kept->kind, KIND_AGGREGATE);
        node_dispose(kept);
    });
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.code, 0) << r.transcript;
}

TEST(Aggregates, MissingAssociationsStop)
{
    struct case_t {
        const char *message;
        int which;
    } cases[] = {{"# 451: Named association missing from record aggregate.", 0},
                 {"# 452: Named association missing from array aggregate.", 1},
                 {"# 224: The aggregate has an incompatible type in this context.", 2},
                 {"# 225: The string has an incompatible type in this context.", 3},
                 {"# 226: The bit string has an incompatible type in this context.", 4}};
    for (const case_t &c : cases) {
        // Each case gets an analysis of its own, since each is expected to end with code 1 and its
        // own message in the transcript.
        analysed_t r = analyse_probe(declarations, [&](vhdl_scope_t *scope) {
            vhdl_symbol_t *quad = find(scope, "quad"), *rec = find(scope, "rec");
            vhdl_node_t *agg = nullptr;
            switch (c.which) {
            // count is left without a value. In the next case indices 1 and 3 of quad are missing,
            // with no others choice to cover them.
            case 0: agg = aggregate(rec, {named(choice_name("flag"), bit_literal(1))}); break;
            case 1: agg = aggregate(quad, {named(choice_int(0), bit_literal(1)), named(choice_int(2), bit_literal(1))}); break;
            // Cases 2 to 4 have no type at all. Subtracting 2 gives the forms 0 to 2, each with
            // its own message.
            default: agg = aggregate(nullptr, {positional(bit_literal(1))}, c.which - 2); break;
            }
            node_dispose(eval_aggregate(agg));
            node_dispose(agg);
        });
        EXPECT_TRUE(r.checked);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.transcript.find(c.message), std::string::npos) << c.message << "\n" << r.transcript;
    }
}

TEST(Attributes, UserAttributeValues)
{
    vhdl_symbol_t t1{}, t2{}, attr1{}, attr2{};
    vhdl_symbol_t *a1 = &attr1, *a2 = &attr2;
    a1->name = const_cast<char *>("pinnum");
    a2->name = const_cast<char *>("PinNum");
    set_attribute_type(a1, &t1);
    set_attribute_type(a2, &t2);
    // Built back to front, because the first cell links to this one. Both names are the same apart
    // from case, but their types differ.
    attribute_cell_t second{a2, node_int_const(2, nullptr), nullptr};
    attribute_cell_t first{a1, node_int_const(1, nullptr), &second};
    // Disposes what the lookup returned. The first cell's value is fetched twice and the cells
    // dispose their own values at the end, so the lookup has to hand out a separate node each
    // time.
    auto value = [](vhdl_node_t *v) {
        long r = v ? (long)const_node_bits(v) : -1;
        node_dispose(v);
        return r;
    };
    // Without a type the first cell whose name matches, ignoring case, wins.
    EXPECT_EQ(value(attribute_value(&first, "PINNUM", nullptr)), 1);
    // Giving the type passes over the first cell, which has the right name but type t1, and
    // reaches the second.
    EXPECT_EQ(value(attribute_value(&first, "pinnum", &t2)), 2);
    EXPECT_EQ(value(attribute_value(&first, "pinnum", &t1)), 1);
    EXPECT_EQ(attribute_value(&first, "other", nullptr), nullptr);
    node_dispose(first.value);
    node_dispose(second.value);
}
