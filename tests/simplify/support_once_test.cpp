// The support don't care found together with the test for single cubes no
// don't care can shorten is what the two give asked one after the other:
// null exactly where the test holds, else the same don't care, cube for
// cube, on random networks and on random partial decoders (full products of
// the same fanins beside one another).
#include "simp_test_util.h"

#include <algorithm>
#include <map>
#include <random>

namespace {

struct SupportOnceTest : st::OptimTest {};

// Some of the eight full products of a, b, c, some with a fourth fanin or
// a cube more, and a random network below.
std::string partial_decoder(unsigned seed)
{
    std::mt19937 rng(seed);
    std::string text = ".model d\n.inputs a b c e\n.outputs";
    std::string body;
    for (int v = 0; v < 8; v++) {
        if (rng() % 4 == 0) continue;
        std::string name = "d" + std::to_string(v);
        text += " " + name;
        bool wide = rng() % 5 == 0;
        body += ".names a b c" + std::string(wide ? " e " : " ") + name + "\n";
        for (int i = 2; i >= 0; i--) body += ((v >> i) & 1) ? '1' : '0';
        body += wide ? "1 1\n" : " 1\n";
        if (rng() % 6 == 0) body += wide ? "---0 1\n" : "--- 1\n";
    }
    return text + "\n" + body + ".end\n";
}

TEST_F(SupportOnceTest, SameAsTheTestThenTheDontCare)
{
    int unshortenable = 0, built = 0;
    for (unsigned seed = 1; seed <= 24; seed++) {
        network_t *n = st::read_blif_text(seed % 2 ? partial_decoder(seed) : st::random_blif(seed, 5, 16));
        for (node_t *node : tv_eval::list_nodes(n->nodes)) {
            if (node->type != INTERNAL) continue;
            bool holds = dc_support_cannot_shorten(node);
            node_t *plain = holds ? nullptr : dc_support(node);
            node_t *once = dc_support_unless_unshortenable(node);
            EXPECT_EQ(once == nullptr, holds) << "seed " << seed << " " << node_display_name(node);
            if (once != nullptr && plain != nullptr) {
                EXPECT_EQ(st::cover_text(once), st::cover_text(plain));
            }
            (holds ? unshortenable : built)++;
            if (once != nullptr) node_release(once);
            if (plain != nullptr) node_release(plain);
        }
        network_free(n);
    }
    EXPECT_GT(unshortenable, 0);
    EXPECT_GT(built, 0);
}

// The test for single cubes against its statement, with the candidates
// found by a scan of the whole network instead of the fanins' lists: a full
// product of distinct fanins, or a sum of single literals of distinct
// fanins (one cube each), cannot be shortened when every other internal
// node reading only its fanins (or a fanin without fanins) is passed over
// (more than 100 cubes, more than twice the node's, or a single literal) or
// is a product or such a sum of the same fanins whose point (where a
// product is true, a sum false) differs somewhere. Decoders in the fanins'
// order, in other orders, with a fanin twice and negated into sums.
TEST_F(SupportOnceTest, CannotShortenFollowsItsStatement)
{
    // Per fanin, the value ('0'/'1') at the node's point; empty when the
    // cover is neither shape.
    auto point = [](node_t *n) {
        std::map<node_t *, char> at;
        int lits = node_num_literal(n);
        if (n->F == nullptr || n->nin == 0 || lits != n->nin) return at;
        bool product = n->F->count == 1;
        for (int k = 0; k < n->F->count; k++) {
            int in_cube = 0;
            for (int i = 0; i < n->nin; i++) {
                int lit = node_get_literal(node_get_cube(n, k), i);
                if (lit == NODE_LIT_ABSENT) continue;
                in_cube++;
                char value = (lit == NODE_LIT_POS) == product ? '1' : '0';
                if (!at.emplace(n->fanin[i], value).second) return std::map<node_t *, char>{};
            }
            if (!product && in_cube != 1) return std::map<node_t *, char>{};
        }
        if ((int)at.size() != n->nin || (!product && n->F->count != n->nin)) return std::map<node_t *, char>{};
        return at;
    };
    auto statement = [&](network_t *n, node_t *node) {
        std::map<node_t *, char> own = point(node);
        if (own.empty()) return false;
        for (node_t *c : tv_eval::list_nodes(n->nodes)) {
            if (c == node || c->type != INTERNAL) continue;
            // A node without fanins reads none of them (unless it is one).
            if (c->nin == 0 && own.count(c) == 0) continue;
            bool within = true;
            for (int i = 0; i < c->nin; i++) within = within && own.count(c->fanin[i]) > 0;
            if (!within) continue;
            int cubes = node_num_cube(c);
            if (cubes > 100 || cubes > 2 * node_num_cube(node) || node_num_literal(c) == 1) continue;
            std::map<node_t *, char> other = point(c);
            if (other.size() != own.size() || other == own) return false;
        }
        return true;
    };
    auto decoder = [](unsigned seed) {
        std::mt19937 rng(seed);
        const char *names[] = {"a", "b", "c", "e"};
        std::string text = ".model d\n.inputs a b c e\n.outputs";
        std::string body;
        for (int v = 0; v < 16; v++) {
            if (rng() % 3 == 0) continue;
            std::string name = "d" + std::to_string(v);
            text += " " + name;
            int order[4] = {0, 1, 2, 3};
            if (rng() % 2) std::shuffle(order, order + 4, rng);
            int width = rng() % 5 == 0 ? 3 : 4;
            bool twice = rng() % 9 == 0;
            body += ".names";
            std::string row;
            for (int k = 0; k < width; k++) {
                body += std::string(" ") + names[order[k]];
                row += ((v >> order[k]) & 1) ? '1' : '0';
            }
            if (twice) {
                body += std::string(" ") + names[order[0]];
                row += row[0];
            }
            body += " " + name + "\n";
            if (rng() % 3 == 0) { // the negation: a sum of single literals
                for (size_t k = 0; k < row.size(); k++)
                    body += std::string(row.size(), '-').replace(k, 1, row[k] == '1' ? "0" : "1") + " 1\n";
                continue;
            }
            body += row + " 1\n";
            if (rng() % 7 == 0) body += std::string(row.size(), '-').replace(0, 1, "1") + " 1\n";
        }
        return text + "\n" + body + ".end\n";
    };
    int held = 0, refused = 0;
    for (unsigned seed = 1; seed <= 60; seed++) {
        network_t *n = st::read_blif_text(seed % 3 == 0 ? st::random_blif(seed, 5, 16) : decoder(seed));
        for (node_t *node : tv_eval::list_nodes(n->nodes)) {
            if (node->type != INTERNAL) continue;
            bool expect = statement(n, node);
            EXPECT_EQ(dc_support_cannot_shorten(node), expect) << "seed " << seed << " " << node_display_name(node);
            (expect ? held : refused)++;
        }
        network_free(n);
    }
    EXPECT_GT(held, 30);
    EXPECT_GT(refused, 30);
}

// The readers of a set of nodes are kept from call to call and brought up
// to date after edits: what the don't care gives from them, warm, is what
// it gives with nothing kept. Selects read by a row of multiplexers (each
// with one data input) and a decoder; between the probes multiplexers
// take a select for their data input or the reverse (a later fanin
// changed, the first kept), products of selects come and go (a freed
// reader's address taken by the next).
TEST_F(SupportOnceTest, KeptReadersFollowTheEditsOfTheNetwork)
{
    const int selects = 4, data = 40, muxes = 300;
    std::mt19937 rng(7);
    std::string text = ".model row\n.inputs";
    for (int i = 0; i < selects; i++) text += " s" + std::to_string(i);
    for (int i = 0; i < data; i++) text += " x" + std::to_string(i);
    text += "\n.outputs";
    std::string body;
    for (int k = 0; k < muxes; k++) {
        std::string name = "m" + std::to_string(k);
        text += " " + name;
        int a = (int)(rng() % selects), b = (a + 1 + (int)(rng() % (selects - 1))) % selects;
        body += ".names s" + std::to_string(a) + " s" + std::to_string(b) + " x" + std::to_string(k % data) + " " +
                name + "\n" + (rng() % 2 ? "1-1 1\n01- 1\n" : "11- 1\n0-1 1\n");
    }
    for (int v = 0; v < 16; v++) {
        std::string name = "d" + std::to_string(v);
        text += " " + name;
        body += ".names s0 s1 s2 s3 " + name + "\n";
        for (int i = 3; i >= 0; i--) body += ((v >> i) & 1) ? '1' : '0';
        body += " 1\n";
    }
    network_t *n = st::read_blif_text(text + "\n" + body + ".end\n");
    ASSERT_NE(n, nullptr);
    std::vector<node_t *> sel, dat, row, added;
    for (int i = 0; i < selects; i++) sel.push_back(network_find_node(n, ("s" + std::to_string(i)).c_str()));
    for (int i = 0; i < data; i++) dat.push_back(network_find_node(n, ("x" + std::to_string(i)).c_str()));
    for (node_t *x : tv_eval::list_nodes(n->nodes))
        if (x->type == INTERNAL) row.push_back(x);
    auto reads = [](node_t *x, node_t *y) { return node_fanin_position(x, y) >= 0; };
    auto probe = [](node_t *x) {
        node_t *plain = dc_support(x);
        node_t *once = dc_support_unless_unshortenable(x);
        std::string t = (plain ? st::cover_text(plain) : "-") + " | " + (once ? st::cover_text(once) : "-");
        if (plain) node_release(plain);
        if (once) node_release(once);
        return t;
    };
    int compared = 0;
    for (int round = 0; round < 200; round++) {
        for (int step = 0; step < 6; step++) {
            node_t *m = row[rng() % row.size()];
            switch (rng() % 4) {
            case 0: // a data input becomes a select: the node may now read only selects
            case 1: { // a select becomes a data input
                bool to_select = step % 2 == 0;
                node_t *from = nullptr;
                for (int i = 0; i < m->nin && from == nullptr; i++)
                    if ((m->fanin[i]->name[0] == 'x') == to_select) from = m->fanin[i];
                const std::vector<node_t *> &pool = to_select ? sel : dat;
                node_t *to = pool[rng() % pool.size()];
                if (from != nullptr && !reads(m, to)) node_swap_fanin(m, from, to);
                break;
            }
            case 2: {
                node_t *p = node_literal(sel[rng() % selects], (int)(rng() % 2));
                for (int k = 0; k < 2; k++) {
                    node_t *s = sel[rng() % selects];
                    if (!reads(p, s)) p = node_and_release(p, node_literal(s, (int)(rng() % 2)));
                }
                network_add_node(n, p);
                added.push_back(p);
                break;
            }
            default:
                if (!added.empty()) {
                    size_t at = rng() % added.size();
                    network_delete_node(n, added[at]);
                    added.erase(added.begin() + (long)at);
                }
            }
        }
        std::vector<node_t *> probes;
        for (int k = 0; k < 10; k++) probes.push_back(k < 4 && !added.empty() ? added[rng() % added.size()] : row[rng() % row.size()]);
        std::vector<std::string> warm;
        for (node_t *x : probes) warm.push_back(probe(x));
        simp_sdc_cache_clear();
        for (size_t k = 0; k < probes.size(); k++, compared++)
            EXPECT_EQ(warm[k], probe(probes[k])) << "round " << round << " " << node_display_name(probes[k]);
    }
    EXPECT_GT(compared, 1500);
    network_free(n);
}

} // namespace
