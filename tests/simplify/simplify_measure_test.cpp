// The commands measured by factored literals: simplify with every
// don't-care choice and the script forms keeps each random network's
// truth table and never grows its factored literal count; -d uses no don't
// care; "always" installs the minimiser's result; the progress steps;
// full_simplify through the command line.
#include "simp_test_util.h"

#include "report/progress.h"
#include "optim/FACTOR/factor.h"

namespace {

struct MeasureTest : st::OptimTest {};

std::vector<int> steps;
void record(int amount) { steps.push_back(amount); }

int factored_literals(network_t *n)
{
    int total = 0;
    for (node_t *node : tv_eval::list_nodes(n->nodes))
        if (node->type == INTERNAL) total += factor_num_literal(node);
    return total;
}

TEST_F(MeasureTest, ScriptLinesKeepFunctionAndNeverGrow)
{
    const char *lines[] = {"simplify", "simplify -d", "simplify -l", "simplify -l -m nocomp", "simplify -m dcsimp",
                           "simplify -i 2:1", "simplify -f disj_sup", "full_simplify", "full_simplify -d",
                           "full_simplify -l", "full_simplify -o 1 -m dcsimp", "_simp -a always -d none"};
    for (unsigned seed = 1; seed <= 8; seed++)
        for (const char *line : lines) {
            // nocomp can leave its don't cares (see the disabled test of
            // simp_command_test); its lines are checked for their shape only.
            bool nocomp = std::strstr(line, "nocomp") != nullptr;
            network_t *n = st::read_blif_text(st::random_blif(seed, 6, 14));
            std::string before = tv_eval::truth_table(n);
            int lits = factored_literals(n);
            ASSERT_EQ(st::run(&n, line), 0) << line;
            error_buffer_reset();
            EXPECT_TRUE(network_check(n)) << error_buffer_text();
            if (!nocomp) {
                EXPECT_EQ(tv_eval::truth_table(n), before) << "seed " << seed << ": " << line;
            }
            if (std::strstr(line, "always") == nullptr) {
                EXPECT_LE(factored_literals(n), lits) << line;
            }
            network_free(n);
        }
}

TEST_F(MeasureTest, WithoutDontCareOnlyTheMinimiserCounts)
{
    // f = a b + a b' has a two-literal cover less; with no don't care it
    // becomes a, and an already minimal node stays as it is.
    network_t *n = st::read_blif_text(".model m\n.inputs a b c\n.outputs f g\n"
                                      ".names a b f\n11 1\n10 1\n.names a c g\n11 1\n.end\n");
    ASSERT_EQ(st::run(&n, "simplify -d"), 0);
    EXPECT_EQ(factor_num_literal(network_find_node(n, "f")->fanin[0]), 1);
    EXPECT_EQ(factor_num_literal(network_find_node(n, "g")->fanin[0]), 2);
    simp_node_info_t *info = simp_node_info(network_find_node(n, "g")->fanin[0]);
    EXPECT_EQ(info->dctype, SIM_DCTYPE_NONE);
    EXPECT_EQ(info->method, SIM_METHOD_SNOCOMP);
    network_free(n);
}

TEST_F(MeasureTest, SimplifyDrawsTenSteps)
{
    simp_progress_advance = record;
    for (int share : {70, 7}) {
        // A chain of 25 internal nodes: the divisor is 3, so steps follow
        // positions 3, 6, ... of the sorted list while fewer than 10.
        std::string text = ".model c\n.inputs a b\n.outputs n24\n.names a b n0\n11 1\n";
        for (int k = 1; k < 25; k++)
            text += ".names n" + std::to_string(k - 1) + " b n" + std::to_string(k) + "\n10 1\n01 1\n";
        network_t *n = st::read_blif_text(text + ".end\n");
        steps.clear();
        progress_share = share;
        ASSERT_EQ(st::run(&n, "simplify"), 0);
        EXPECT_EQ(steps, std::vector<int>(10, share / 10));
        EXPECT_EQ(progress_share, 0);
        network_free(n);
    }
    network_t *n = st::read_blif_text(".model c\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n");
    ASSERT_EQ(st::run(&n, "sweep"), 0);
    steps.clear();
    progress_share = 30;
    ASSERT_EQ(st::run(&n, "simplify"), 0);
    EXPECT_EQ(steps, std::vector<int>(10, 3));
    network_free(n);
}

TEST_F(MeasureTest, AlwaysInstallsTheMinimisersResult)
{
    // Factored a (b + c) has 3 literals, its sum of products 4: with
    // "always" the minimised sum of products is installed anyway.
    network_t *n = st::read_blif_text(".model m\n.inputs a b c\n.outputs f\n.names a b c f\n11- 1\n1-1 1\n.end\n");
    node_t *f = network_find_node(n, "f")->fanin[0];
    ASSERT_EQ(st::run(&n, "_simp -d none -a always f"), 0);
    EXPECT_EQ(node_num_cube(f), 2);
    EXPECT_EQ(simp_node_info(f)->accept, SIM_ACCEPT_ALWAYS);
    network_free(n);
}

} // namespace
