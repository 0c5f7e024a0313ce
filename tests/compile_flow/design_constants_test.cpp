// Constants of packages as users write them, analysed in-process with the
// real libraries. A constant analysis knows carries its value in its symbol;
// one left to elaboration (a composite value) is lowered from its checked
// declaration the way elaboration lowers it. Both must give the value the
// VHDL text means.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysed_package.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/evaluate.h"

using namespace eval_test;

namespace {

// One row of an expectation table. The value is compared as a signed 32-bit number, and high is
// the index of the top bit, one less than the width: a four-bit vector has 3, a boolean 0.
struct expected_t {
    const char *name;
    long value;
    int high; // -1: any
};

// The static value of a constant: from its symbol, else by lowering the
// initial value of its declaration.
vhdl_node_t *constant_value(vhdl_symbol_t *s)
{
    // The caller disposes of whatever it gets, so it receives a copy and the symbol keeps its own
    // node.
    if (object_value(s))
        return node_dup(object_value(s));
    for (vhdl_node_t *d = probe_declarations(); d; d = d->link) {
        if (d->kind != KIND_DECLARATION || decl_symbol(d) != s || !decl_init(d))
            continue;
        // Lowering works on a copy, which leaves the declaration's own initial value in place for
        // the analysed package.
        vhdl_node_t *lowered = lower_expression(node_dup(decl_init(d)), 0);
        vhdl_node_t *value = lowered ? assign_value(lowered) : nullptr;
        // The value is a child of the lowered assignment. Unhooking it first keeps it alive when
        // the assignment is disposed of.
        if (lowered)
            set_assign_value(lowered, nullptr);
        node_dispose(lowered);
        return value;
    }
    // No declaration with an initial value belongs to this symbol; expect_constants reports the
    // null as a missing static value.
    return nullptr;
}

void expect_constants(const std::string &text, const std::vector<expected_t> &expected)
{
    analysed_t r = analyse_probe(text, [&](vhdl_scope_t *scope) {
        for (const expected_t &e : expected) {
            // A failed ASSERT leaves only the lambda: the remaining rows are skipped, but the
            // checks on r after the analysis still run.
            vhdl_symbol_t *s = symbol_lookup(scope, e.name, 0);
            ASSERT_NE(s, nullptr) << e.name;
            vhdl_node_t *v = constant_value(s);
            EXPECT_TRUE(v && v->kind == KIND_CONSTANT_NODE && !v->next) << e.name << " has no static value";
            // The EXPECT above does not stop the test, so the kind is tested again before the node
            // is read as a constant.
            if (v && v->kind == KIND_CONSTANT_NODE) {
                // Going through int32_t restores the sign of a negative integer: the bits
                // 0xFFFFFFFC compare as -4.
                EXPECT_EQ((long)(int32_t)const_node_bits(v), e.value) << e.name;
                if (e.high >= 0) {
                    EXPECT_EQ(const_node_high(v), e.high) << e.name;
                }
            }
            node_dispose(v);
        }
    });
    EXPECT_TRUE(r.checked) << r.transcript;
    EXPECT_EQ(r.code, 0) << r.transcript;
}

} // namespace

TEST(DesignConstants, ArithmeticAndAttributes)
{
    const char *text = "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "package probe is\n"
                       "  constant data_width : integer := 12;\n"
                       "  constant addr_width : integer := 2 ** 3 - 2;\n"
                       "  constant depth : integer := 2 ** addr_width;\n"
                       "  subtype data_t is std_logic_vector(data_width - 1 downto 0);\n"
                       "  type mem_t is array (0 to depth - 1) of data_t;\n"
                       "  constant msb : integer := data_t'high;\n"
                       "  constant bytes : integer := (data_t'length + 7) / 8;\n"
                       "  constant total_bits : integer := mem_t'length * data_t'length;\n"
                       "  constant last : natural := mem_t'high;\n"
                       "  constant wraps : integer := (last + 1) mod depth;\n"
                       "  constant half : integer := -(depth / 2) rem 7;\n"
                       "  type state_t is (idle, fetch, decode, execute, halt);\n"
                       "  constant states : integer := state_t'pos(state_t'high) + 1;\n"
                       "  constant second : state_t := state_t'succ(state_t'low);\n"
                       "  constant is_wide : boolean := data_t'length > 8 and depth >= 64;\n"
                       "end probe;\n";
    // Later constants build on earlier ones: addr_width is 8 - 2 = 6, so depth is 64, last is 63
    // and wraps is 64 mod 64 = 0. total_bits is 64 * 12 = 768. half is -4 because 32 rem 7 is 4
    // and rem keeps the sign. Enumeration values count from 0, which makes second 1.
    expect_constants(text, {{"addr_width", 6, -1},
                            {"depth", 64, -1},
                            {"msb", 11, -1},
                            {"bytes", 2, -1},
                            {"total_bits", 768, -1},
                            {"last", 63, -1},
                            {"wraps", 0, -1},
                            {"half", -4, -1},
                            {"states", 5, -1},
                            {"second", 1, -1},
                            {"is_wide", 1, 0}});
}

TEST(DesignConstants, VectorConstantsAndAggregates)
{
    const char *text = "package probe is\n"
                       "  constant v : bit_vector(3 downto 0) := \"1010\";\n"
                       "  constant a : bit_vector(3 downto 0) := (3 => '1', others => '0');\n"
                       "  constant p : bit_vector(0 to 3) := ('1', '0', '0', '0');\n"
                       "  constant x : bit_vector(7 downto 0) := x\"A5\";\n"
                       "  constant r : bit_vector(7 downto 0) := (7 downto 4 => '1', 0 => '1', others => '0');\n"
                       "  constant m : bit_vector(3 downto 0) := (0 | 2 => '1', others => '0');\n"
                       "  type pair is record\n"
                       "    lo : bit;\n"
                       "    count : integer range 0 to 7;\n"
                       "  end record;\n"
                       "  constant q : pair := (count => 5, lo => '1');\n"
                       "end probe;\n";
    // The right bound of a vector is bit 0 under downto, the left bound under to: a sets index 3
    // and gives 8, while p sets index 0 of (0 to 3) and gives 1. A record packs its first field
    // lowest whatever the order in the aggregate, so q is 1 + (5 << 1) = 11 in four bits.
    expect_constants(text, {{"v", 10, 3}, {"a", 8, 3}, {"p", 1, 3}, {"x", 0xA5, 7}, {"r", 0xF1, 7}, {"m", 5, 3}, {"q", 11, 3}});
}
