// Clustering into AND-OR levels: level and cut counts of small fixtures,
// the function kept through the "as" latch cuts (latches read as wires),
// every combinational region left holding at most the cluster size of
// non-inverter gates, and the level count of AND networks against their
// longest gate path.
#include "fx_common.h"

#include <map>
#include <unordered_set>

#include "optim/DECOMP/decomp.h"

namespace {

using fx_test::read_text;
using fx_test::wired_truth_table;

class Cluster : public fx_test::OptimizerTest {};

int count_latches_of_type(network_t *network, int type)
{
    int n = 0;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        n += static_cast<latch_t *>(it->data)->synch_type == type;
    return n;
}

// The largest number of non-inverter gates in the cone of any primary
// output, the walk stopping at primary inputs (latch outputs included).
int largest_region_weight(network_t *network)
{
    int worst = 0;
    for (node_t *po : tv_eval::list_nodes(network->po)) {
        std::unordered_set<node_t *> seen;
        std::vector<node_t *> stack{po};
        int weight = 0;
        while (!stack.empty()) {
            node_t *n = stack.back();
            stack.pop_back();
            if (!seen.insert(n).second || n->type == PRIMARY_INPUT)
                continue;
            if (n->type == INTERNAL && node_function(n) != NODE_INV)
                weight++;
            for (int i = 0; i < n->nin; i++)
                stack.push_back(n->fanin[i]);
        }
        worst = std::max(worst, weight);
    }
    return worst;
}

struct FixtureCase {
    const char *name;
    const char *blif;
    int levels;
    int cuts;
};

TEST_F(Cluster, FixturesGiveTheirLevelAndCutCounts)
{
    const FixtureCase cases[] = {
        // g feeds h, h drives the output: g is cut, h is not.
        {"two gates", ".model t\n.inputs a b c\n.outputs h\n.names a b g\n11 1\n.names g c h\n11 1\n.end\n", 1, 1},
        // Inverters weigh nothing: g, g', h, h', k give labels 0 0 1 1 2.
        {"inverters free",
         ".model t\n.inputs a b c d\n.outputs k\n.names a b g\n11 1\n.names g gi\n0 1\n"
         ".names gi c h\n11 1\n.names h hi\n0 1\n.names hi d k\n11 1\n.end\n",
         2, 2},
        // Two gates side by side, both driving outputs only: roots, no cut.
        {"outputs only", ".model t\n.inputs a b c\n.outputs x y\n.names a b x\n11 1\n.names b c y\n1- 1\n-1 1\n.end\n",
         0, 0},
        // No internal node at all.
        {"wires", ".model t\n.inputs a b\n.outputs a2 b\n.names a a2\n1 1\n.end\n", -1, 0},
        // g drives an output and feeds h: cut once, the output then reads
        // the latch.
        {"output and logic", ".model t\n.inputs a b c\n.outputs g h\n.names a b g\n11 1\n.names g c h\n1- 1\n-1 1\n.end\n",
         1, 1},
        // A chain of four gates: three cuts, three levels above the first.
        {"chain",
         ".model t\n.inputs a b c d e\n.outputs z\n.names a b p\n11 1\n.names p c q\n11 1\n"
         ".names q d r\n1- 1\n-1 1\n.names r e z\n11 1\n.end\n",
         3, 3},
    };
    for (const FixtureCase &c : cases) {
        SCOPED_TRACE(c.name);
        network_t *network = read_text(c.blif);
        ASSERT_NE(network, nullptr);
        std::string before = wired_truth_table(network);
        int levels = -5, cuts = -5;
        network_t *result = cluster_network(network, &levels, &cuts, 1);
        ASSERT_EQ(result, network);
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(cuts, c.cuts);
        EXPECT_EQ(list_length(network->latches), c.cuts);
        EXPECT_EQ(count_latches_of_type(network, LATCH_ASYNCH), c.cuts);
        EXPECT_EQ(wired_truth_table(network), before);
        EXPECT_LE(largest_region_weight(network), 1);
        EXPECT_EQ(network_check(network), 1) << (error_buffer_text() ? error_buffer_text() : "");
        EXPECT_EQ(cluster_merge_and_split, 0);
        network_free(network);
    }
}

// Random networks: the cut network computes the same outputs and each
// region holds at most one gate.
TEST_F(Cluster, RandomNetworksKeepTheirFunctionAcrossTheCuts)
{
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 40; trial++) {
        SCOPED_TRACE(trial);
        std::string text = fx_test::random_blif(rng, 3 + trial % 5, 4 + trial % 12, 1 + trial % 3);
        network_t *network = read_text(text);
        ASSERT_NE(network, nullptr);
        std::string before = wired_truth_table(network);
        int levels = -5, cuts = -5;
        network = cluster_network(network, &levels, &cuts, 1);
        EXPECT_EQ(wired_truth_table(network), before) << text;
        // Cuts made in dead logic go with it in the final sweep.
        EXPECT_GE(cuts, list_length(network->latches));
        EXPECT_LE(largest_region_weight(network), 1) << text;
        EXPECT_GE(levels, 0);
        EXPECT_EQ(network_check(network), 1) << (error_buffer_text() ? error_buffer_text() : "");
        network_free(network);
    }
}

// Without inverters every gate costs a level: the level count is the
// longest gate path less one.
TEST_F(Cluster, AndNetworksCountTheirLongestPath)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 20; trial++) {
        SCOPED_TRACE(trial);
        int inputs = 3, gates = 3 + trial;
        std::string text = ".model a\n.inputs";
        for (int i = 0; i < inputs; i++)
            text += " i" + std::to_string(i);
        text += "\n.outputs out\n";
        std::vector<std::string> signals = {"i0", "i1", "i2"};
        std::map<std::string, int> depth = {{"i0", 0}, {"i1", 0}, {"i2", 0}};
        for (int g = 0; g < gates; g++) {
            std::string x = signals[rng() % signals.size()];
            std::string y = signals[signals.size() - 1 - rng() % std::min<size_t>(signals.size(), 3)];
            if (x == y)
                y = x == "i0" ? "i1" : "i0";
            std::string name = "g" + std::to_string(g);
            text += ".names " + x + " " + y + " " + name + "\n11 1\n";
            depth[name] = 1 + std::max(depth[x], depth[y]);
            signals.push_back(name);
        }
        // Every gate left without a reader drives the output's OR, so that
        // nothing is swept away; the OR is one more level.
        std::vector<std::string> ends;
        for (int g = 0; g < gates; g++) {
            std::string name = "g" + std::to_string(g);
            if (text.find(" " + name + " ") == std::string::npos)
                ends.push_back(name);
        }
        text += ".names";
        int longest = 0;
        for (const std::string &e : ends) {
            text += " " + e;
            longest = std::max(longest, depth[e]);
        }
        text += " out\n";
        for (size_t k = 0; k < ends.size(); k++)
            text += std::string(k, '-') + "1" + std::string(ends.size() - 1 - k, '-') + " 1\n";
        text += ".end\n";
        if (ends.size() > 1)
            longest++;
        network_t *network = read_text(text);
        ASSERT_NE(network, nullptr);
        std::string before = wired_truth_table(network);
        int levels = -5, cuts = -5;
        network = cluster_network(network, &levels, &cuts, 1);
        EXPECT_EQ(levels, longest - 1) << text;
        EXPECT_EQ(wired_truth_table(network), before);
        network_free(network);
    }
}

// The other ways of choosing a size, collapse on and off: the function
// survives, mode 3 reports and changes nothing, an unknown mode returns
// nothing.
TEST_F(Cluster, ModesKeepTheFunction)
{
    std::mt19937 rng(5);
    for (int trial = 0; trial < 24; trial++) {
        SCOPED_TRACE(trial);
        std::string text = fx_test::random_blif(rng, 4, 8 + trial % 6, 2);
        int mode = trial % 5;
        network_t *network = read_text(text);
        ASSERT_NE(network, nullptr);
        std::string before = wired_truth_table(network);
        cluster_params_t params{mode, 2 + trial % 3, 3, trial % 2, 0, 1.5};
        cluster_merge_and_split = 1;
        cluster_collapse_switch = (trial / 5) % 2;
        FILE *out = command_output_stream;
        char *buffer = nullptr;
        size_t size = 0;
        command_output_stream = open_memstream(&buffer, &size);
        network_t *result = cluster_by_mode(network, &params);
        std::fclose(command_output_stream);
        command_output_stream = out;
        cluster_merge_and_split = cluster_collapse_switch = 0;
        if (mode == 3) {
            EXPECT_EQ(result, nullptr);
            EXPECT_NE(std::string(buffer).find("cluster_size =    1 # levels = "), std::string::npos) << buffer;
            EXPECT_EQ(list_length(network->latches), 0);
        } else {
            EXPECT_EQ(result, network);
        }
        std::free(buffer);
        EXPECT_EQ(wired_truth_table(network), before) << text;
        EXPECT_EQ(network_check(network), 1) << (error_buffer_text() ? error_buffer_text() : "");
        network_free(network);
    }
    cluster_params_t bad{9, 1, -1, 0, 0, 2.0};
    network_t *network = read_text(".model t\n.inputs a b\n.outputs x\n.names a b x\n11 1\n.end\n");
    EXPECT_EQ(cluster_by_mode(network, &bad), nullptr);
    network_free(network);
}

} // namespace
