// Metalogic values in trees: which trees hold one, and the rewriting of an
// equality between a signal and a value with a metalogic bit.
#include <gtest/gtest.h>

#include "vhdl/sema/usage_checks.h"

namespace {

// Small trees are built by hand and given straight to the metalogic checks, without parser or
// fixture. Leaves are constants carrying a mark, joined by binary nodes, aggregates or chains. One
// test only queries its trees, while the other lets the check rewrite the root and then reads the
// result from the same pointer. Disposal goes through the root.
vhdl_node_t *marked(int mark)
{
    vhdl_node_t *c = node_create(KIND_CONSTANT_NODE, "m.vhd", 1);
    set_const_node_high(c, 0);
    // The mark fills one half of an otherwise zero flags word, so a mark of 0 gives a plain
    // constant.
    set_const_node_flags(c, word_set_half(0, 0, mark));
    return c;
}

vhdl_node_t *binary(int kind, vhdl_node_t *l, vhdl_node_t *r)
{
    vhdl_node_t *n = node_create(kind, "m.vhd", 1);
    set_binary_left(n, l);
    set_binary_right(n, r);
    return n;
}

} // namespace

TEST(Metalogic, WhichTreesHoldAMetalogicValue)
{
    struct case_t {
        const char *name;
        vhdl_node_t *tree;
        bool strict, any;
    } cases[] = {
        {"plain constant", marked(0), false, false},
        {"metalogic constant", marked(2100), true, true},
        {"don't care counts only with any", marked(2101), false, true},
        {"inside a concatenation", binary(TOK_AMPERSAND, marked(0), binary(TOK_AMPERSAND, marked(0), marked(2100))),
         true, true},
        {"high impedance", node_create(KIND_TRISTATE, "m.vhd", 1), true, true},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument selects the mode: the constant marked 2101 is passed over with 0 and
        // found with 1.
        EXPECT_EQ(contains_metalogic(c.tree, 0), c.strict);
        EXPECT_EQ(contains_metalogic(c.tree, 1), c.any);
        node_dispose(c.tree);
    }
    // An aggregate looks at its element values; a later bit of a chain counts.
    vhdl_node_t *agg = node_create(KIND_AGGREGATE, "m.vhd", 1);
    vhdl_node_t *e1 = binary(TOK_ARROW, nullptr, marked(0));
    e1->link = binary(TOK_ARROW, nullptr, marked(2100));
    set_aggregate_associations(agg, e1);
    EXPECT_TRUE(contains_metalogic(agg, 0));
    node_dispose(agg);
    vhdl_node_t *chain = marked(0);
    // Bits of a chain are joined by next, unlike the associations above, which use link.
    chain->next = marked(2101);
    EXPECT_TRUE(contains_metalogic(chain, 1));
    EXPECT_FALSE(contains_metalogic(chain, 0));
    node_dispose(chain);
}

TEST(Metalogic, EqualityWithAMetalogicValueIsDecidedAtOnce)
{
    // One symbol on the stack serves both rounds, so it has to outlive each comparison disposed in
    // the loop.
    vhdl_symbol_t signal{};
    signal.kind = KIND_SIGNAL;
    signal.name = const_cast<char *>("s");
    for (int kind : {TOK_EQ, TOK_NE}) {
        vhdl_node_t *ref = node_create(KIND_STATE, "m.vhd", 1);
        set_state_symbol(ref, &signal);
        vhdl_node_t *cmp = binary(kind, ref, marked(2100));
        type_usage_check(cmp, 0);
        // The comparison node itself becomes the constant, 0 for equality and 1 for inequality.
        // The assertion comes first because the bits are read only from a constant node.
        ASSERT_EQ(cmp->kind, KIND_CONSTANT_NODE);
        EXPECT_EQ(const_node_bits(cmp), kind == TOK_NE ? 1 : 0);
        node_dispose(cmp);
    }
    // Two static operands are left for evaluation to compare.
    vhdl_node_t *both = binary(TOK_EQ, marked(0), marked(2100));
    type_usage_check(both, 0);
    EXPECT_EQ(both->kind, TOK_EQ);
    node_dispose(both);
}
