// The named payload words of tree nodes and symbols: each reader and writer
// reaches exactly its own word (or half), and what a named word holds is
// copied and freed the way its kind's layout says.
#include "front_end_fixture.h"

#include <cstring>

#include "vhdl/ir/tree_fields.h"

using namespace vhdl_test;

namespace {

class TreeFields : public FrontEnd {};

// One row per named node word. The accessors take and return differing types, so each is wrapped
// in a captureless lambda that passes the value through a vhdl_word_t; such lambdas convert to
// plain function pointers, which lets one loop run over all the rows.
struct node_field_t {
    const char *name;
    // `word` counts from 1, so word 3 is w[2] of the payload.
    int kind, word;
    // Spelling of the union member that the accessor uses; the copy test compares it with "s" to
    // pick out symbol words.
    const char *member;
    void (*set)(vhdl_node_t *, vhdl_word_t);
    vhdl_word_t (*get)(const vhdl_node_t *);
};

// The rows come from the .def list itself, so a field added there is tested without a change here.
const node_field_t node_fields[] = {
#define NODE_FIELD(name, kind, word, member)                                                                   \
    {#name, kind, word, #member, [](vhdl_node_t *n, vhdl_word_t x) { set_##name(n, x.member); },              \
     [](const vhdl_node_t *n) {                                                                                \
         vhdl_word_t w{};                                                                                      \
         w.member = name(n);                                                                                   \
         return w;                                                                                             \
     }},
#include "vhdl/ir/tree_fields.def"
};

// Halves are read and written as int, so the accessors go into the table directly, with no
// wrapper.
struct half_field_t {
    const char *name;
    int kind, word, half;
    void (*set)(vhdl_node_t *, int);
    int (*get)(const vhdl_node_t *);
};

const half_field_t node_halves[] = {
#define NODE_HALF(name, kind, word, half) {#name, kind, word, half, set_##name, name},
#include "vhdl/ir/tree_fields.def"
};

struct symbol_field_t {
    const char *name;
    int kind, word;
    void (*set)(vhdl_symbol_t *, vhdl_word_t);
    // Unlike the node readers, this takes a symbol that is not const.
    vhdl_word_t (*get)(vhdl_symbol_t *);
};

// Lazy entries are mapped onto SYMBOL_FIELD, so they get the same checks as the ordinary ones.
const symbol_field_t symbol_fields[] = {
#define SYMBOL_FIELD(name, kind, word, member)                                                                 \
    {#name, kind, word, [](vhdl_symbol_t *s, vhdl_word_t x) { set_##name(s, x.member); },                     \
     [](vhdl_symbol_t *s) {                                                                                    \
         vhdl_word_t w{};                                                                                      \
         w.member = name(s);                                                                                   \
         return w;                                                                                             \
     }},
#define SYMBOL_LAZY(name, kind, word, member) SYMBOL_FIELD(name, kind, word, member)
#include "vhdl/ir/tree_fields.def"
};

struct symbol_half_t {
    const char *name;
    int kind, word, half;
    void (*set)(vhdl_symbol_t *, int);
    int (*get)(const vhdl_symbol_t *);
};

const symbol_half_t symbol_halves[] = {
#define SYMBOL_HALF(name, kind, word, half) {#name, kind, word, half, set_##name, name},
#include "vhdl/ir/tree_fields.def"
};

// A payload whose every word is a distinct value, so that a stray write
// shows in a word it should not have reached.
void fill_pattern(vhdl_word_t *w, int count)
{
    // Word 1 becomes 0x5a5a0101, word 2 0x5a5a0202, and so on up to 0x5a5a0909 for word 9: the low
    // half tells the words apart.
    for (int i = 0; i < count; i++)
        w[i].v = (intptr_t)(0x5a5a0000 + 0x101 * (i + 1));
}

} // namespace

// The nodes and symbols are locals filled with numbers that are not pointers, so they must never
// be disposed of or copied with node_dup.
TEST_F(TreeFields, EachNamedWordReachesOnlyItsOwnWord)
{
    for (const node_field_t &f : node_fields) {
        SCOPED_TRACE(f.name);
        vhdl_node_t n{};
        fill_pattern(n.w, 8);
        vhdl_node_t before = n;
        vhdl_word_t x{};
        // Differs from every pattern value, so a write that went nowhere shows as well as one that
        // went astray.
        x.v = (intptr_t)0x12345678;
        f.set(&n, x);
        // node_w counts words from 1 but the saved array from 0, hence the i - 1.
        for (int i = 1; i <= 8; i++)
            EXPECT_EQ(node_w(&n, i).v, i == f.word ? x.v : before.w[i - 1].v) << "word " << i;
        EXPECT_EQ(f.get(&n).v, x.v);
    }
    for (const symbol_field_t &f : symbol_fields) {
        SCOPED_TRACE(f.name);
        vhdl_symbol_t s{};
        // A symbol has nine payload words to fill, a node eight.
        fill_pattern(s.w, 9);
        vhdl_symbol_t before = s;
        vhdl_word_t x{};
        x.v = (intptr_t)0x12345678;
        f.set(&s, x);
        for (int i = 1; i <= 9; i++)
            EXPECT_EQ(s.w[i - 1].v, i == f.word ? x.v : before.w[i - 1].v) << "word " << i;
        EXPECT_EQ(f.get(&s).v, x.v);
    }
}

TEST_F(TreeFields, HalvesKeepTheirSignAndTheOtherHalf)
{
    // The ends of the signed 16-bit range catch a lost sign, and -1 catches a sign extension that
    // spills into the neighbouring half. The two enumerators must fit in a half too.
    const int values[] = {0, 1, -1, 0x7fff, -0x8000, TOK_DOWNTO, MODE_DEFERRED_CONSTANT};
    for (const half_field_t &f : node_halves) {
        SCOPED_TRACE(f.name);
        for (int v : values) {
            vhdl_node_t n{};
            fill_pattern(n.w, 8);
            // `half` is 0 or 1, so !f.half names the neighbour.
            int other = word_half(node_w(&n, f.word).v, !f.half);
            f.set(&n, v);
            EXPECT_EQ(f.get(&n), v);
            // Read again without the named reader: a writer and reader that agreed on the wrong
            // half would pass the check above.
            EXPECT_EQ(word_half(node_w(&n, f.word).v, f.half), v);
            EXPECT_EQ(word_half(node_w(&n, f.word).v, !f.half), other);
        }
    }
    for (const symbol_half_t &f : symbol_halves) {
        SCOPED_TRACE(f.name);
        for (int v : values) {
            vhdl_symbol_t s{};
            fill_pattern(s.w, 9);
            int other = word_half(s.w[f.word - 1].v, !f.half);
            f.set(&s, v);
            EXPECT_EQ(f.get(&s), v);
            EXPECT_EQ(word_half(s.w[f.word - 1].v, !f.half), other);
        }
    }
}

// A tree word is owned: a copy of its node has a copy of its tree, and a
// disposal frees it. A symbol word is shared; a list word's cells are new in
// the copy, their items shared.
TEST_F(TreeFields, CopiesFollowWhatEachWordHolds)
{
    // Static storage that no node owns: lists and symbol words only point to it, and its address
    // shows that the item was shared.
    static vhdl_symbol_t shared{};
    for (const node_field_t &f : node_fields) {
        SCOPED_TRACE(f.name);
        if (f.kind == KIND_ALIAS)
            continue; // never copied: a copy of the aliased tree stands in for it
        const char *layout = node_payload_layout(f.kind);
        ASSERT_NE(layout, nullptr);
        // The layout has one letter per payload word, and that letter decides both what is stored
        // and what the copy must look like.
        char letter = layout[f.word - 1];
        vhdl_node_t *n = node_create(f.kind, "fields.vhd", 1);
        vhdl_word_t x{};
        if (letter == 'T') {
            // The setter replaces the word without freeing what was there, so the text the new
            // node came with is freed first.
            x.n = node_create(KIND_UNDEFINED, "fields.vhd", 2);
            std::free(name_text(x.n));
            set_name_text(x.n, dup_string("inner"));
        } else if (letter == 'L' || letter == 'l') {
            // Both letters hold a list of cells; they differ in who frees them, which matters
            // after the copy.
            x.l = type_list_new(&shared, nullptr);
        } else if (letter == 'X') {
            // The old text is freed for the same reason as above, since the setter would drop the
            // only pointer to it.
            std::free(node_w(n, f.word).t);
            x.t = dup_string("text");
        } else if (std::strcmp(f.member, "s") == 0) {
            x.s = &shared;
        } else {
            x.v = 4711;
        }
        f.set(n, x);
        vhdl_node_t *copy = node_dup(n);
        vhdl_word_t got = f.get(copy);
        if (letter == 'T') {
            ASSERT_NE(got.n, nullptr);
            // A different address with the same text inside proves that the tree was copied and
            // not shared.
            EXPECT_NE(got.n, x.n);
            EXPECT_EQ(got.n->kind, KIND_UNDEFINED);
            EXPECT_STREQ(name_text(got.n), "inner");
        } else if (letter == 'L' || letter == 'l') {
            ASSERT_NE(got.l, nullptr);
            EXPECT_NE(got.l, x.l);
            EXPECT_EQ(got.l->item, &shared);
            if (letter == 'l') { // not freed with the node
                type_list_free(got.l);
                type_list_free(x.l);
            }
        } else if (letter == 'X') {
            ASSERT_NE(got.t, nullptr);
            EXPECT_NE(got.t, x.t);
            EXPECT_STREQ(got.t, "text");
        } else {
            // Symbol pointers and plain numbers must come back bit for bit, so a copied symbol
            // would fail here.
            EXPECT_EQ(got.v, x.v);
        }
        long disposed = front().node_disposed_count;
        node_dispose(copy);
        node_dispose(n);
        // The node and its copy make 2; with a tree word each also frees its own inner node, which
        // makes 4.
        EXPECT_EQ(front().node_disposed_count - disposed, letter == 'T' ? 4 : 2);
    }
}
