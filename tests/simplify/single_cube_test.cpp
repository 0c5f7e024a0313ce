// simplify on single cubes read beside other full products of the same
// fanins (a decoder's outputs): the node is left alone without running the
// minimiser only where no don't care could shorten it. The oracle is the
// same command traced, which always runs the minimiser: both give the same
// covers and leave the minimiser's settings the same.
#include "simp_test_util.h"

#include "optim/MINIMIZE/minimize.h"

namespace {

struct SingleCubeTest : st::OptimTest {};

// Every internal node's fanins and cubes, in network order.
std::string covers(network_t *n)
{
    std::string out;
    for (node_t *node : tv_eval::list_nodes(n->nodes)) {
        if (node->type != INTERNAL) continue;
        out += node_display_name(node);
        out += " <-";
        for (int i = 0; i < node->nin; i++) out += std::string(" ") + node_display_name(node->fanin[i]);
        out += ":" + st::cubes_text(node);
        out += "\n";
    }
    return out;
}

// A decoder of a, b, c with outputs d0 .. d7, plus extra lines.
std::string decoder(const std::string &extra, const std::string &outputs)
{
    std::string text = ".model m\n.inputs a b c e\n.outputs d0 d1 d2 d3 d4 d5 d6 d7" + outputs + "\n";
    for (int v = 0; v < 8; v++) {
        text += ".names a b c d" + std::to_string(v) + "\n";
        for (int i = 2; i >= 0; i--) text += ((v >> i) & 1) ? '1' : '0';
        text += " 1\n";
    }
    return text + extra + ".end\n";
}

// The same decoder with the outputs whose bit is set in `sums` negated:
// d<v> = "(a, b, c) differs from v", a sum of three single literals.
std::string decoder_with_sums(unsigned sums, const std::string &extra, const std::string &outputs)
{
    std::string text = ".model m\n.inputs a b c e\n.outputs d0 d1 d2 d3 d4 d5 d6 d7" + outputs + "\n";
    for (int v = 0; v < 8; v++) {
        text += ".names a b c d" + std::to_string(v) + "\n";
        std::string row;
        for (int i = 2; i >= 0; i--) row += ((v >> i) & 1) ? '1' : '0';
        if (((sums >> v) & 1) == 0) {
            text += row + " 1\n";
            continue;
        }
        for (int k = 0; k < 3; k++) text += std::string("---").replace((size_t)k, 1, row[(size_t)k] == '1' ? "0" : "1") + " 1\n";
    }
    return text + extra + ".end\n";
}

// The internal node of an output or node name.
node_t *internal(network_t *n, const char *name)
{
    node_t *node = network_find_node(n, name);
    return node->type == PRIMARY_OUTPUT ? node->fanin[0] : node;
}

struct options_t {
    int toggle, sparse, unwrap;
    bool operator==(const options_t &o) const
    {
        return toggle == o.toggle && sparse == o.sparse && unwrap == o.unwrap;
    }
};
options_t options()
{
    return {minimizer_options.reduce_order_toggle, minimizer_options.omit_make_sparse,
            minimizer_options.unwrap_outputs};
}

TEST_F(SingleCubeTest, SameResultAsTheMinimiserRun)
{
    struct Case {
        const char *what;
        std::string blif;
        std::vector<const char *> kept;    // nodes left alone without a run
        std::vector<const char *> changed; // nodes the don't care may shorten
    };
    const std::vector<Case> cases = {
        {"plain decoder", decoder("", ""), {"d0", "d3", "d7"}, {}},
        // x repeats d5: each could be the other in one literal, so neither
        // is left alone (the minimiser need not find it).
        {"repeated output", decoder(".names a b c x\n101 1\n", " x"), {"d0", "d4"}, {"x", "d5"}},
        // y = a b c e reads d7 = a b c: y = d7 e.
        {"wider product over a narrower one", decoder(".names a b c e y\n1111 1\n", " y"), {"d0"}, {"y"}},
        // A two-cube node among the candidates: no shortcut for anyone.
        {"a sum among the products", decoder(".names a b c s\n11- 1\n0-1 1\n", " s"), {}, {}},
        // "(a, b, c) differs from v": sums of single literals, alone and
        // beside products of other points.
        {"decoder of sums", decoder_with_sums(0xff, "", ""), {"d0", "d3", "d7"}, {}},
        {"sums and products", decoder_with_sums(0x5a, "", ""), {"d0", "d1", "d6", "d7"}, {}},
        // x is the product at d5's point, so d5 = !x (x, one cube, has no
        // don't care of d5's three).
        {"a sum beside the product of its point", decoder_with_sums(0x20, ".names a b c x\n101 1\n", " x"),
         {"d0", "x"}, {"d5"}},
        // t = a + b lies within d3 = a + b + !c: d3 = t + !c.
        {"a sum over a narrower one", decoder_with_sums(0x08, ".names a b t\n1- 1\n-1 1\n", " t"), {}, {"d3"}},
    };
    for (const Case &c : cases)
        for (const char *method : {"nocomp", "snocomp"}) {
            network_t *fast = st::read_blif_text(c.blif);
            network_t *slow = st::read_blif_text(c.blif);
            for (const char *name : c.kept)
                EXPECT_TRUE(dc_support_cannot_shorten(internal(fast, name))) << c.what << " " << name;
            for (const char *name : c.changed)
                EXPECT_FALSE(dc_support_cannot_shorten(internal(fast, name))) << c.what << " " << name;
            std::string line = std::string("simplify -m ") + method;
            for (int start = 0; start < 2; start++) {
                minimizer_options_reset();
                minimizer_options.reduce_order_toggle = start;
                ASSERT_EQ(st::run(&fast, line), 0);
                options_t after_fast = options();
                minimizer_options_reset();
                minimizer_options.reduce_order_toggle = start;
                st::capture_t cap;
                cap([&] { ASSERT_EQ(st::run(&slow, line + " -t"), 0); });
                EXPECT_EQ(covers(fast), covers(slow)) << c.what << " " << method;
                EXPECT_TRUE(after_fast == options()) << c.what << " " << method;
            }
            if (c.what == std::string("wider product over a narrower one")) {
                EXPECT_LT(node_num_literal(internal(fast, "y")), 4) << method; // y = d7 e
            }
            if (c.what == std::string("a sum beside the product of its point")) {
                EXPECT_EQ(node_num_literal(internal(fast, "d5")), 1) << method; // d5 = !x
            }
            network_free(fast);
            network_free(slow);
        }
}

// Random decoders of four inputs with some outputs left out and repeats
// and wider products added: the same covers and settings with and without
// the trace.
TEST_F(SingleCubeTest, RandomProductFamiliesMatchTheTracedRun)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 40; round++) {
        std::string text = ".model m\n.inputs a b c d e\n.outputs";
        std::string body;
        int outputs = 0;
        for (int v = 0; v < 16; v++) {
            int kind = (int)(rng() % 6);
            if (kind == 0) continue;
            std::string name = "p" + std::to_string(outputs++);
            text += " " + name;
            std::string row;
            for (int i = 3; i >= 0; i--) row += ((v >> i) & 1) ? '1' : '0';
            if (kind == 1) { // a wider product, over e too
                body += ".names a b c d e " + name + "\n" + row + (rng() % 2 ? "1" : "0") + " 1\n";
            } else if (kind == 2) { // a narrower one, over three inputs
                body += ".names a b c " + name + "\n" + row.substr(0, 3) + " 1\n";
            } else {
                body += ".names a b c d " + name + "\n" + row + " 1\n";
            }
        }
        text += "\n" + body + ".end\n";
        for (const char *method : {"nocomp", "snocomp"}) {
            network_t *fast = st::read_blif_text(text);
            network_t *slow = st::read_blif_text(text);
            std::string before = tv_eval::truth_table(fast);
            minimizer_options_reset();
            std::string line = std::string("simplify -m ") + method;
            ASSERT_EQ(st::run(&fast, line), 0);
            options_t after_fast = options();
            minimizer_options_reset();
            st::capture_t cap;
            cap([&] { ASSERT_EQ(st::run(&slow, line + " -t"), 0); });
            EXPECT_EQ(covers(fast), covers(slow)) << "round " << round << " " << method;
            EXPECT_TRUE(after_fast == options()) << "round " << round << " " << method;
            EXPECT_EQ(tv_eval::truth_table(fast), before);
            network_free(fast);
            network_free(slow);
        }
    }
}

// A table of 128 decoders of seven inputs, products and sums mixed, beside
// a repeat of one's point, a two-cube node or nothing: which nodes are left
// alone follows from the points alone, the same covers as the traced run
// come out, and a decoder given another's point (its fanins unchanged) and
// then its own again is seen each time.
TEST_F(SingleCubeTest, WideTableOfPointsAndTheirChanges)
{
    const int bits = 7, rows = 1 << bits;
    auto table = [&](unsigned seed, const std::string &extra, const std::string &outputs) {
        std::mt19937 rng(seed);
        std::string in = "a b c d e f g";
        std::string text = ".model m\n.inputs " + in + "\n.outputs";
        for (int v = 0; v < rows; v++) text += " d" + std::to_string(v);
        text += outputs + "\n";
        for (int v = 0; v < rows; v++) {
            text += ".names " + in + " d" + std::to_string(v) + "\n";
            std::string row;
            for (int i = bits - 1; i >= 0; i--) row += ((v >> i) & 1) ? '1' : '0';
            if (rng() % 2 == 0) {
                text += row + " 1\n";
                continue;
            }
            for (int k = 0; k < bits; k++)
                text += std::string((size_t)bits, '-').replace((size_t)k, 1, row[(size_t)k] == '1' ? "0" : "1") + " 1\n";
        }
        return text + extra + ".end\n";
    };
    auto name = [](int v) { return "d" + std::to_string(v); };
    struct Case {
        const char *what;
        std::string extra, outputs;
        std::vector<int> blocked; // decoders not left alone; -1: all of them
        const char *extra_node;   // and whether it is left alone
        bool extra_kept;
    };
    const std::vector<Case> cases = {
        {"table alone", "", "", {}, nullptr, false},
        {"a product repeating d37's point", ".names a b c d e f g x\n0100101 1\n", " x", {37}, "x", false},
        {"a two-cube node on the inputs", ".names a b c d e f g s\n11----- 1\n0-----1 1\n", " s", {-1}, "s", false},
    };
    for (unsigned seed : {3u, 8u})
        for (const Case &c : cases) {
            std::string blif = table(seed, c.extra, c.outputs);
            network_t *fast = st::read_blif_text(blif);
            for (int v = 0; v < rows; v++) {
                bool blocked = std::find(c.blocked.begin(), c.blocked.end(), v) != c.blocked.end() ||
                               (!c.blocked.empty() && c.blocked[0] == -1);
                EXPECT_EQ(dc_support_cannot_shorten(internal(fast, name(v).c_str())), !blocked)
                    << c.what << " seed " << seed << " d" << v;
            }
            if (c.extra_node != nullptr) {
                // A product's candidates of more than two cubes are left
                // out: the repeat of a sum's point is left alone.
                bool kept = c.extra_kept || (c.blocked.size() == 1 && c.blocked[0] >= 0 &&
                                             node_num_cube(internal(fast, name(c.blocked[0]).c_str())) > 2);
                EXPECT_EQ(dc_support_cannot_shorten(internal(fast, c.extra_node)), kept) << c.what << " seed " << seed;
            }
            // d9 takes d100's function, then its own back: seen by the
            // check of every reader as outside a command, and as inside one
            // (where the table's summary is checked again only for the
            // nodes reported changed).
            for (bool in_command : {false, true}) {
                if (!c.extra.empty()) break;
                if (in_command) simp_reset_state();
                for (int v : {9, 100, 5}) EXPECT_TRUE(dc_support_cannot_shorten(internal(fast, name(v).c_str())));
                node_t *d9 = internal(fast, "d9");
                node_t *own = node_duplicate(d9);
                node_replace(d9, node_duplicate(internal(fast, "d100")));
                for (int v : {9, 100, 5})
                    EXPECT_EQ(dc_support_cannot_shorten(internal(fast, name(v).c_str())), v == 5)
                        << "d" << v << (in_command ? " in a command" : "");
                node_replace(d9, own);
                for (int v : {9, 100, 5})
                    EXPECT_TRUE(dc_support_cannot_shorten(internal(fast, name(v).c_str())))
                        << "d" << v << (in_command ? " in a command" : "");
                simp_sdc_cache_clear();
            }
            network_free(fast);
            // The run beside the traced one: once per case (the traced run
            // minimises every decoder against all the others).
            if (seed != 3) continue;
            for (const char *method : {"nocomp"}) {
                network_t *quick = st::read_blif_text(blif);
                network_t *slow = st::read_blif_text(blif);
                std::string before = tv_eval::truth_table(quick);
                minimizer_options_reset();
                std::string line = std::string("simplify -m ") + method;
                ASSERT_EQ(st::run(&quick, line), 0);
                options_t after_quick = options();
                minimizer_options_reset();
                st::capture_t cap;
                cap([&] { ASSERT_EQ(st::run(&slow, line + " -t"), 0); });
                EXPECT_EQ(covers(quick), covers(slow)) << c.what << " " << method;
                EXPECT_TRUE(after_quick == options()) << c.what << " " << method;
                EXPECT_EQ(tv_eval::truth_table(quick), before) << c.what;
                network_free(quick);
                network_free(slow);
            }
        }
}

} // namespace
