// Fast extraction through the fx command: the small cases whose divisor
// weights decide what is extracted, the usage texts, and random networks of
// shared sums of products whose function (truth table and BDD verification)
// is kept while the literal count never grows.
#include "fx_common.h"

#include "optim/EXTRACT/fx_int.h"
#include "optim/NTBDD/ntbdd.h"

namespace {

using fx_test::read_text;

class Fx : public fx_test::OptimizerTest {
protected:
    std::string out_text, err_text;
    // Runs one command line with both streams captured.
    int run(network_t **network, const std::string &line)
    {
        FILE *out = command_output_stream, *err = command_error_stream;
        char *ob = nullptr, *eb = nullptr;
        size_t on = 0, en = 0;
        command_output_stream = open_memstream(&ob, &on);
        command_error_stream = open_memstream(&eb, &en);
        int rc = command_execute_line(network, line.c_str());
        std::fclose(command_output_stream);
        std::fclose(command_error_stream);
        command_output_stream = out;
        command_error_stream = err;
        out_text = ob;
        err_text = eb;
        std::free(ob);
        std::free(eb);
        return rc;
    }
};

int literal_count(network_t *network)
{
    int n = 0;
    for (node_t *node : tv_eval::list_nodes(network->nodes))
        if (node->type == INTERNAL)
            n += node_num_literal(node);
    return n;
}

int internal_count(network_t *network)
{
    return network_num_internal(network);
}

// The internal node (other than the listed names) whose SOP reads `sop`
// in the order node_print_sop writes it, or null.
node_t *node_with_sop(network_t *network, const std::string &sop)
{
    for (node_t *node : tv_eval::list_nodes(network->nodes)) {
        if (node->type != INTERNAL)
            continue;
        char *buf = nullptr;
        size_t size = 0;
        FILE *fp = open_memstream(&buf, &size);
        node_print_sop(fp, node);
        std::fclose(fp);
        std::string text = buf;
        std::free(buf);
        if (text.find(sop) != std::string::npos)
            return node;
    }
    return nullptr;
}

struct SmallCase {
    const char *name;
    const char *blif;
    int literals_after; // SOP literals of the internal nodes after fx
    int nodes_added;
};

TEST_F(Fx, DivisorWeightsDecideTheSmallCases)
{
    const SmallCase cases[] = {
        // Only buffers and inverters: nothing to build a matrix of.
        {"no gates", ".model t\n.inputs a b\n.outputs x y\n.names a x\n0 1\n.names b y\n1 1\n.end\n", 1, 0},
        // a + b occurs twice with empty bases: weight 0, nothing extracted.
        {"two sums",
         ".model t\n.inputs a b c d\n.outputs x y\n.names a b c x\n1-- 1\n-1- 1\n--1 1\n"
         ".names a b d y\n1-- 1\n-1- 1\n--1 1\n.end\n",
         6, 0},
        // A third occurrence gives weight 1: x = a + b, each node keeps x + v.
        {"three sums",
         ".model t\n.inputs a b c d e\n.outputs x y z\n.names a b c x\n1-- 1\n-1- 1\n--1 1\n"
         ".names a b d y\n1-- 1\n-1- 1\n--1 1\n.names a b e z\n1-- 1\n-1- 1\n--1 1\n.end\n",
         8, 1},
        // The cube a b in three cubes: saving 1 with no double-cube divisor.
        {"shared cube",
         ".model t\n.inputs a b c d e\n.outputs x y z\n.names a b c x\n111 1\n.names a b d y\n111 1\n"
         ".names a b e z\n111 1\n.end\n",
         8, 1},
        // The same with a in a fourth cube: a and b have different counts,
        // so they are paired when b's column comes after a's.
        {"shared cube, uneven columns",
         ".model t\n.inputs a b c d e g\n.outputs x y z w\n.names a b c x\n111 1\n.names a b d y\n111 1\n"
         ".names a b e z\n111 1\n.names a g w\n11 1\n.end\n",
         10, 1},
        // a + b twice and a' b' once elsewhere: the complement cube adds one
        // to the weight; the third node then reads x'.
        {"complement bonus",
         ".model t\n.inputs a b c d e\n.outputs x y z\n.names a b c x\n1-- 1\n-1- 1\n--1 1\n"
         ".names a b d y\n1-- 1\n-1- 1\n--1 1\n.names a b e z\n001 1\n.end\n",
         8, 1},
        // a b + c d (two cubes of two literals on four variables) in
        // three nodes: one node of it, each node reads it with its own
        // literal.
        {"two-literal cubes divisor in three nodes",
         ".model t\n.inputs a b c d e f g\n.outputs x y z\n.names a b c d e x\n11--1 1\n--111 1\n"
         ".names a b c d f y\n11--1 1\n--111 1\n.names a b c d g z\n11--1 1\n--111 1\n.end\n",
         10, 1},
        // a b c + d likewise (cubes of different sizes).
        {"uneven cubes divisor in three nodes",
         ".model t\n.inputs a b c d e f g\n.outputs x y z\n.names a b c d e x\n111-1 1\n---11 1\n"
         ".names a b c d f y\n111-1 1\n---11 1\n.names a b c d g z\n111-1 1\n---11 1\n.end\n",
         10, 1},
        // Too few occurrences of anything: unchanged.
        {"nothing shared", ".model t\n.inputs a b c d\n.outputs x\n.names a b c d x\n11-- 1\n--11 1\n.end\n", 4, 0},
    };
    for (const SmallCase &c : cases) {
        SCOPED_TRACE(c.name);
        network_t *network = read_text(c.blif);
        ASSERT_NE(network, nullptr);
        std::string before = tv_eval::truth_table(network);
        int nodes_before = internal_count(network);
        ASSERT_EQ(run(&network, "fx"), 0) << err_text;
        EXPECT_EQ(tv_eval::truth_table(network), before);
        EXPECT_EQ(literal_count(network), c.literals_after);
        EXPECT_EQ(internal_count(network) - nodes_before, c.nodes_added);
        EXPECT_EQ(out_text, "");
        EXPECT_EQ(network_check(network), 1);
        network_free(network);
    }
}

TEST_F(Fx, ExtractedNodesHaveTheDivisorsFunction)
{
    network_t *network = read_text(".model t\n.inputs a b c d e\n.outputs x y z\n.names a b c x\n111 1\n"
                                   ".names a b d y\n111 1\n.names a b e z\n111 1\n.end\n");
    ASSERT_EQ(run(&network, "fx"), 0);
    EXPECT_NE(node_with_sop(network, "a b"), nullptr);
    network_free(network);

    network = read_text(".model t\n.inputs a b c d e\n.outputs x y z\n.names a b c x\n1-- 1\n-1- 1\n--1 1\n"
                        ".names a b d y\n1-- 1\n-1- 1\n--1 1\n.names a b e z\n001 1\n.end\n");
    ASSERT_EQ(run(&network, "fx"), 0);
    node_t *x = node_with_sop(network, "a + b");
    ASSERT_NE(x, nullptr);
    // The node of z now reads the complement of the new node.
    node_t *z = nullptr;
    for (node_t *node : tv_eval::list_nodes(network->nodes))
        if (node->type == INTERNAL && node != x && node_fanin_position(node, x) >= 0 &&
            node_input_phase(node, x) == NEG_UNATE)
            z = node;
    EXPECT_NE(z, nullptr);
    network_free(network);
}

TEST_F(Fx, BadOptionsPrintTheUsage)
{
    const char *lines[] = {"fx -x", "fx extra", "fx -b", "fx -b 12z", "fx -f"};
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        network_t *network = read_text(".model t\n.inputs a b\n.outputs x\n.names a b x\n11 1\n.end\n");
        EXPECT_EQ(run(&network, line), 1);
        EXPECT_NE(err_text.find("usage: fx [-o] [-b limit] [-l] \n"), std::string::npos) << err_text;
        EXPECT_NE(err_text.find("preserves the level of each node"), std::string::npos);
        network_free(network);
    }
}

// Sums of products over a shared pool of inputs, so that cubes, cube pairs
// and their complements recur across nodes; some nodes read earlier ones.
std::string shared_sop_blif(std::mt19937 &rng, int inputs, int nodes, int max_cubes)
{
    std::string text = ".model s\n.inputs";
    std::vector<std::string> pool;
    for (int i = 0; i < inputs; i++) {
        pool.push_back("i" + std::to_string(i));
        text += " " + pool.back();
    }
    text += "\n.outputs";
    for (int n = 0; n < nodes; n++)
        text += " n" + std::to_string(n);
    text += "\n";
    std::vector<std::string> signals = pool;
    for (int n = 0; n < nodes; n++) {
        int fanins = std::min<int>(3 + static_cast<int>(rng() % 4), static_cast<int>(signals.size()));
        std::vector<std::string> chosen;
        while (static_cast<int>(chosen.size()) < fanins) {
            const std::string &s = signals[rng() % signals.size()];
            if (std::find(chosen.begin(), chosen.end(), s) == chosen.end())
                chosen.push_back(s);
        }
        std::string name = "n" + std::to_string(n);
        text += ".names";
        for (const std::string &c : chosen)
            text += " " + c;
        text += " " + name + "\n";
        int cubes = 1 + static_cast<int>(rng() % max_cubes);
        for (int c = 0; c < cubes; c++) {
            std::string cube;
            for (int k = 0; k < fanins; k++) {
                unsigned r = rng() % 5;
                cube += r < 2 ? '1' : r < 3 ? '0' : '-';
            }
            text += cube + " 1\n";
        }
        signals.push_back(name);
    }
    return text + ".end\n";
}

TEST_F(Fx, RandomNetworksKeepTheirFunctionAndNeverGrow)
{
    std::mt19937 rng(31337);
    const char *scripts[] = {"fx", "fx -o", "fx; fx"};
    int shrunk = 0;
    for (int trial = 0; trial < 60; trial++) {
        const char *script = scripts[trial % 3];
        SCOPED_TRACE(std::to_string(trial) + ": " + script);
        std::string text = shared_sop_blif(rng, 5 + trial % 6, 4 + trial % 9, 2 + trial % 5);
        network_t *network = read_text(text);
        ASSERT_NE(network, nullptr);
        network_t *original = network_dup(network);
        std::string before = tv_eval::truth_table(network);
        int literals = literal_count(network);
        ASSERT_EQ(run(&network, script), 0) << err_text;
        EXPECT_EQ(tv_eval::truth_table(network), before) << text;
        EXPECT_LE(literal_count(network), literals) << text;
        shrunk += literal_count(network) < literals;
        EXPECT_EQ(network_verify(original, network, 1, 0), 0) << text;
        EXPECT_EQ(network_check(network), 1) << (error_buffer_text() ? error_buffer_text() : "");
        network_free(original);
        network_free(network);
    }
    // The fixtures share plenty: most of them must get smaller.
    EXPECT_GT(shrunk, 30);
}

// The network as text, for comparing two runs: the nodes made by a run
// are named by their place in the node list, since the names given to new
// nodes count on from run to run.
std::string network_text(network_t *network)
{
    std::unordered_map<node_t *, std::string> name;
    int place = 0;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next, place++) {
        node_t *n = static_cast<node_t *>(it->data);
        std::string shown = node_display_name(n);
        name[n] = !shown.empty() && shown[0] == '[' ? "#" + std::to_string(place) : shown;
    }
    std::string t;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *n = static_cast<node_t *>(it->data);
        t += name[n] + ":";
        for (int i = 0; i < n->nin; i++) t += name[n->fanin[i]] + ",";
        if (n->F != nullptr)
            for (int k = 0; k < node_num_cube(n); k++) {
                t += " ";
                for (int i = 0; i < n->nin; i++) t += "?01-"[node_get_literal(node_get_cube(n, k), i)];
            }
        t += "\n";
    }
    return t;
}

// Sums of pairs of literals and of their complements over few inputs, so
// that two-literal divisors with a complement bonus abound and every
// extraction changes the columns the bonuses count.
std::string complement_pairs_blif(std::mt19937 &rng, int inputs, int nodes)
{
    std::string text = ".model c\n.inputs";
    for (int i = 0; i < inputs; i++) text += " x" + std::to_string(i);
    text += "\n.outputs";
    for (int k = 0; k < nodes; k++) text += " o" + std::to_string(k);
    text += "\n";
    for (int k = 0; k < nodes; k++) {
        text += ".names";
        for (int i = 0; i < inputs; i++) text += " x" + std::to_string(i);
        text += " o" + std::to_string(k) + "\n";
        int cubes = 2 + (int)(rng() % 4);
        for (int c = 0; c < cubes; c++) {
            std::string cube((size_t)inputs, '-');
            int a = (int)(rng() % (unsigned)inputs), b = (int)(rng() % (unsigned)inputs);
            char phase = "01"[rng() % 2];
            cube[(size_t)a] = phase;
            cube[(size_t)b] = phase;
            for (int extra = (int)(rng() % 3); extra > 0; extra--) cube[rng() % (unsigned)inputs] = "01"[rng() % 2];
            text += cube + " 1\n";
        }
    }
    return text + ".end\n";
}

// The complement bonuses kept while their columns stay as they are give
// the extraction that counting them afresh at every step gives.
TEST_F(Fx, KeptComplementBonusesExtractAsFreshCounts)
{
    std::mt19937 rng(4242);
    int changed = 0;
    for (int trial = 0; trial < 40; trial++) {
        std::string text = trial % 2 ? complement_pairs_blif(rng, 4 + trial % 4, 6 + trial % 10)
                                     : shared_sop_blif(rng, 5 + trial % 6, 4 + trial % 9, 2 + trial % 5);
        std::string result[2];
        for (int recount : {0, 1}) {
            network_t *network = read_text(text);
            ASSERT_NE(network, nullptr);
            std::string before = network_text(network);
            fx_settings.recount_bonus = recount;
            int rc = run(&network, "fx");
            fx_settings.recount_bonus = 0;
            ASSERT_EQ(rc, 0) << err_text;
            result[recount] = network_text(network);
            if (recount == 0) changed += result[0] != before;
            network_free(network);
        }
        EXPECT_EQ(result[0], result[1]) << text;
    }
    EXPECT_GT(changed, 20);
}

// The search by the heap of divisors picks, step by step, the divisor the
// plain walk over every divisor picks, ties included: with both run, no
// step's choice, weight or divisor's filed weight differs, and the
// extractions of either alone are the same networks.
TEST_F(Fx, OrderedSearchPicksTheWalksDivisors)
{
    std::mt19937 rng(5151);
    const char *scripts[] = {"fx", "fx -o", "fx -b 3 -f 2 -s 3", "fx; fx", "fx -l"};
    long steps = 0;
    int changed = 0;
    for (int trial = 0; trial < 60; trial++) {
        const char *script = scripts[trial % 5];
        SCOPED_TRACE(std::to_string(trial) + ": " + script);
        // The later trials are larger, for the one-level pass's joins.
        bool large = trial >= 30;
        std::string text = trial % 2 ? complement_pairs_blif(rng, 4 + trial % 5, (large ? 20 : 6) + trial % 12)
                                     : shared_sop_blif(rng, 5 + trial % 6, (large ? 12 : 4) + trial % 9,
                                                       (large ? 5 : 2) + trial % 5);
        std::string result[3];
        for (int mode : {0, 1, 2}) {
            network_t *network = read_text(text);
            ASSERT_NE(network, nullptr);
            std::string before = network_text(network);
            fx_settings.plain_search = mode;
            fx_settings.search_steps = fx_settings.search_mismatches = 0;
            int rc = run(&network, script);
            fx_settings.plain_search = 0;
            ASSERT_EQ(rc, 0) << err_text;
            if (mode == 2) {
                EXPECT_EQ(fx_settings.search_mismatches, 0) << text;
                steps += fx_settings.search_steps;
            }
            result[mode] = network_text(network);
            if (mode == 0) changed += result[0] != before;
            network_free(network);
        }
        EXPECT_EQ(result[0], result[1]) << text;
        EXPECT_EQ(result[2], result[1]) << text;
    }
    EXPECT_GT(changed, 25);
    EXPECT_GT(steps, 200);
}

// Levels of internal nodes on the longest path to any output.
int network_depth(network_t *network)
{
    std::unordered_map<node_t *, int> level;
    array_t *order = network_dfs(network);
    int deepest = 0;
    for (int i = 0; i < array_n(order); i++) {
        node_t *n = array_fetch(node_t *, order, i);
        int l = 0;
        for (int k = 0; k < n->nin; k++)
            l = std::max(l, level[n->fanin[k]]);
        level[n] = n->type == INTERNAL ? l + 1 : l;
        deepest = std::max(deepest, level[n]);
    }
    array_release(order);
    return deepest;
}

// Level preservation keeps every output's depth; a bound below the pair
// count takes the one-level pass, the two eliminations and a second pass.
TEST_F(Fx, LevelsAndBoundKeepTheFunction)
{
    std::mt19937 rng(99);
    for (int trial = 0; trial < 30; trial++) {
        const char *script = trial % 2 ? "fx -l" : "fx -b 3 -f 2 -s 3";
        SCOPED_TRACE(std::to_string(trial) + ": " + script);
        std::string text = shared_sop_blif(rng, 5 + trial % 5, 5 + trial % 8, 2 + trial % 4);
        network_t *network = read_text(text);
        ASSERT_NE(network, nullptr);
        network_t *original = network_dup(network);
        std::string before = tv_eval::truth_table(network);
        int depth = network_depth(network);
        ASSERT_EQ(run(&network, script), 0) << err_text;
        EXPECT_EQ(tv_eval::truth_table(network), before) << text;
        if (trial % 2) {
            EXPECT_LE(network_depth(network), depth) << text;
        }
        EXPECT_EQ(network_verify(original, network, 1, 0), 0) << text;
        EXPECT_EQ(network_check(network), 1) << (error_buffer_text() ? error_buffer_text() : "");
        network_free(original);
        network_free(network);
    }
}

} // namespace
