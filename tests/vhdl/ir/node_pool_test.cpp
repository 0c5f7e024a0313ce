// The node pool's trim: the slabs whose nodes are all disposed go back to
// the heap, and what the pool hands out afterwards is only ever a node that
// nobody holds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "node_use.h"
#include "vhdl/vhdl.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/syntax/lexer.h"

namespace {

class NodePool : public ::testing::Test {
protected:
    void SetUp() override { vhdl_front_end_reset(); }
    void TearDown() override { vhdl_front_end_reset(); }
};

struct kept_t {
    vhdl_node_t *node;
    long value;
};

// Makes `count` constants, keeps those of the first quarter at every fifth
// place (each with its value) and disposes of the rest.
std::vector<kept_t> make_and_thin(long count)
{
    std::vector<vhdl_node_t *> made;
    for (long i = 0; i < count; i++)
        made.push_back(node_int_const(i, nullptr));
    std::vector<kept_t> kept;
    for (long i = 0; i < count; i++) {
        if (i < count / 4 && i % 5 == 0)
            kept.push_back({made[i], i});
        else
            node_dispose(made[i]);
    }
    return kept;
}

// Takes every node the pool holds free and as many again: none may be one
// that is kept, none may be handed out twice, and the kept ones keep their
// values.
void expect_only_free_nodes_handed_out(const std::vector<kept_t> &kept, const vhdl_node_t *also_held)
{
    std::set<const vhdl_node_t *> held;
    for (const kept_t &k : kept)
        held.insert(k.node);
    if (also_held)
        held.insert(also_held);
    node_pool_counts_t c = node_pool_counts();
    std::set<const vhdl_node_t *> taken;
    std::vector<vhdl_node_t *> fresh;
    for (long i = 0; i < 2 * (c.held - c.live) + 10; i++) {
        vhdl_node_t *n = node_int_const(-1 - i, nullptr);
        ASSERT_FALSE(held.count(n)) << "node " << i << " is still held";
        ASSERT_TRUE(taken.insert(n).second) << "node " << i << " handed out twice";
        fresh.push_back(n);
    }
    for (const kept_t &k : kept)
        EXPECT_EQ((long)const_node_bits(k.node), k.value);
    for (vhdl_node_t *n : fresh)
        node_dispose(n);
}

TEST_F(NodePool, TrimReturnsEmptySlabsAndHandsOutOnlyFreeNodes)
{
    node_pool_counts_t start = node_pool_counts();
    std::vector<kept_t> kept = make_and_thin(300 * 1024);
    node_pool_counts_t before = node_pool_counts();
    node_pool_trim();
    node_pool_counts_t after = node_pool_counts();
    EXPECT_EQ(after.live, before.live);
    // Three quarters of the slabs held no kept node.
    EXPECT_LT(after.held - start.held, (before.held - start.held) / 2) << before.held << " -> " << after.held;
    expect_only_free_nodes_handed_out(kept, nullptr);
    for (const kept_t &k : kept)
        node_dispose(k.node);
}

TEST_F(NodePool, TrimNeverHandsOutANodeNotYetGivenItsKind)
{
    // A node in use whose kind reads 0 (as one being filled in does) looks
    // like a free node to a scan of the slabs.
    std::vector<kept_t> kept = make_and_thin(300 * 1024);
    kept_t odd = kept.back();
    kept.pop_back();
    int kind = odd.node->kind;
    odd.node->kind = 0;
    node_pool_trim();
    expect_only_free_nodes_handed_out(kept, odd.node);
    odd.node->kind = kind;
    EXPECT_EQ((long)const_node_bits(odd.node), odd.value);
    node_dispose(odd.node);
    for (const kept_t &k : kept)
        node_dispose(k.node);
}

// Disposal with a visitor shows every node of the tree, statement chains,
// operand chains and operands alike, exactly once and still whole (its kind
// and payload as made), and frees exactly those nodes.
TEST_F(NodePool, DisposalShowsEachNodeOnceBeforeFreeingIt)
{
    // Statements (link chain) whose values are AND trees over chains (next)
    // of constants and NOTs.
    vhdl_node_t *statements = nullptr;
    std::map<const vhdl_node_t *, long> made; // node -> value of a constant, -1 else
    for (int s = 0; s < 40; s++) {
        vhdl_node_t *left = nullptr;
        for (int k = 5; k-- > 0;) {
            vhdl_node_t *c = node_int_const(100 * s + k, nullptr);
            made[c] = 100 * s + k;
            c->next = left;
            left = c;
        }
        vhdl_node_t *inner = node_int_const(7 * s, nullptr);
        made[inner] = 7 * s;
        vhdl_node_t *inv = node_new_at(KIND_NOT, nullptr);
        set_unary_operand(inv, inner);
        made[inv] = -1;
        vhdl_node_t *gate = node_new_at(KIND_AND, nullptr);
        set_binary_left(gate, left);
        set_binary_right(gate, inv);
        made[gate] = -1;
        gate->link = statements;
        statements = gate;
    }
    struct seen_t {
        std::map<const vhdl_node_t *, long> values;
        long repeats = 0, freed_early = 0;
    } seen;
    long live = node_pool_counts().live;
    node_dispose_visiting(
        statements,
        [](vhdl_node_t *n, void *arg) {
            auto *v = static_cast<seen_t *>(arg);
            if (n->kind == 0)
                v->freed_early++;
            long value = n->kind == KIND_CONSTANT_NODE ? (long)const_node_bits(n) : -1;
            if (!v->values.emplace(n, value).second)
                v->repeats++;
        },
        &seen);
    EXPECT_EQ(seen.repeats, 0);
    EXPECT_EQ(seen.freed_early, 0);
    EXPECT_EQ(seen.values, made);
    EXPECT_EQ(node_pool_counts().live, live - (long)made.size());
    // Without a visitor, the same tree frees the same count.
    vhdl_node_t *again = node_new_at(KIND_AND, nullptr);
    set_binary_left(again, node_int_const(1, nullptr));
    set_binary_right(again, node_int_const(2, nullptr));
    live = node_pool_counts().live;
    node_dispose(again);
    EXPECT_EQ(node_pool_counts().live, live - 3);
}

// When a compile's record ends, the names of its source files and the node
// slabs go back to the heap, unless a tree made in it is still held: then
// the tree keeps its nodes and the name of the file it was made from. (Nodes
// an earlier test left in use keep everything; the test then checks only
// that no node of its own is left.)
TEST_F(NodePool, RecordEndKeepsNamesAndSlabsOnlyForTreesStillHeld)
{
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "a tree held" : "no tree held");
        front_state_begin();
        bool clean = node_pool_counts().live == 0;
        long before = nodes_besides_names();
        lex_push_text("kept_name.vhd", "", 0);
        vhdl_node_t *tree = node_int_const(7, nullptr); // at the file's position
        std::vector<vhdl_node_t *> more;
        for (int i = 0; i < 3000; i++) // a few slabs' worth
            more.push_back(node_int_const(i, nullptr));
        lex_pop_file();
        for (vhdl_node_t *n : more)
            node_dispose(n);
        if (!hold) {
            node_dispose(tree);
            tree = nullptr;
        }
        front_state_begin();
        EXPECT_EQ(nodes_besides_names(), before + (hold ? 1 : 0));
        if (!hold) {
            if (clean) {
                EXPECT_EQ(node_pool_counts().held, 0);
                EXPECT_EQ(front().file_name_chain, nullptr);
            }
            continue;
        }
        EXPECT_STREQ(node_file(tree), "kept_name.vhd");
        EXPECT_EQ((long)const_node_bits(tree), 7);
        ASSERT_NE(front().file_name_chain, nullptr);
        EXPECT_EQ(front().file_name_chain->file_id, tree->file_id);
        node_dispose(tree);
    }
}

} // namespace

// A position names its file by a number: each address keeps its own number
// (two buffers with the same text stay apart, as the addresses did), null is
// no file, and made, placed and copied nodes read back the name they were
// given.
TEST_F(NodePool, PositionsReadBackTheFileTheyWereGiven)
{
    static char first[] = "same.vhd";
    static char second[] = "same.vhd";
    EXPECT_EQ(node_file_number(nullptr), 0);
    EXPECT_EQ(node_file_name(0), nullptr);
    uint16_t a = node_file_number(first), b = node_file_number(second);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(node_file_number(first), a);
    EXPECT_EQ(node_file_name(a), first);
    EXPECT_EQ(node_file_name(b), second);
    vhdl_node_t *x = node_create(KIND_UNDEFINED, first, 3);
    vhdl_node_t *y = node_new_at(KIND_UNDEFINED, x);
    vhdl_node_t *z = node_create(KIND_UNDEFINED, second, 5);
    x->next = z;
    vhdl_node_t *copy = node_dup(x);
    EXPECT_EQ(node_file(x), first);
    EXPECT_EQ(node_file(y), first);
    EXPECT_EQ(y->line, 3);
    EXPECT_EQ(node_file(z), second);
    EXPECT_EQ(node_file(copy), first);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(node_file(copy->next), second);
    EXPECT_EQ(copy->next->line, 5);
    vhdl_node_t *none = node_create(KIND_UNDEFINED, nullptr, 0);
    EXPECT_EQ(node_file(none), nullptr);
    node_dispose(none);
    node_dispose(copy);
    node_dispose(y);
    node_dispose(x);
    // Begun again, the numbers count from the first file.
    node_file_numbers_reset();
    EXPECT_EQ(node_file_name(a), nullptr);
    EXPECT_EQ(node_file_number(second), 1);
    EXPECT_EQ(node_file_name(1), second);
}
