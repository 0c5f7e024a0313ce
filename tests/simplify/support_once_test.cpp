// The support don't care found together with the test for single cubes no
// don't care can shorten is what the two give asked one after the other:
// null exactly where the test holds, else the same don't care, cube for
// cube, on random networks and on random partial decoders (full products of
// the same fanins beside one another).
#include "simp_test_util.h"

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

} // namespace
