// Product-term collapsing: the network keeps its function (BDD
// verification) and its limits, nodes feeding outputs are split off, the
// complement guards hold, and the limit check passes or ends the process
// with its message.
#include "factor_util.h"

using namespace ft_test;

namespace {

const std::string pal_data_dir = std::string(TV_TEST_DATA) + "/command/";

int cube_count(node_t *n) { return n->F != nullptr ? n->F->count : 0; }

// Every internal node fits P cubes in one of its phases and S fanins.
bool fits(network_t *net, int P, int S)
{
    for (node_t *n : tv_eval::list_nodes(net->nodes)) {
        if (n->type != INTERNAL) continue;
        if (n->nin > S) return false;
        if (cube_count(n) <= P) continue;
        node_complement(n);
        if (n->R->count > P) return false;
    }
    return true;
}

// n: a sum of five cubes over 17 inputs; z reads n in the given phase.
std::string wide_node(bool complemented)
{
    std::string t = ".model wide\n.inputs";
    for (int i = 0; i < 17; i++) t += " i" + std::to_string(i);
    t += " q\n.outputs z\n.names";
    for (int i = 0; i < 17; i++) t += " i" + std::to_string(i);
    t += " n\n";
    int bounds[] = {0, 4, 8, 12, 15, 17};
    for (int k = 0; k < 5; k++) {
        for (int i = 0; i < 17; i++) t += i >= bounds[k] && i < bounds[k + 1] ? '1' : '-';
        t += " 1\n";
    }
    t += std::string(".names n q z\n") + (complemented ? "01 1\n" : "11 1\n") + ".end\n";
    return t;
}

} // namespace

TEST_F(Optimizer, PalCollapseKeepsFunctionAndLimits)
{
    int collapsed = 0;
    for (const char *file : {"full_adder.blif", "mux4.blif", "parity5.blif", "mult2.blif", "cmp3.blif", "shared.blif"}) {
        for (int P : {1, 2, 4, 8}) {
            for (int S : {3, 6, 12}) {
                SCOPED_TRACE(std::string(file) + " P=" + std::to_string(P) + " S=" + std::to_string(S));
                network_t *net = read_path(pal_data_dir + file);
                ASSERT_NE(net, nullptr);
                network_t *before = network_dup(net);
                bool fit = fits(net, P, S);
                int internal = network_num_internal(net);
                pal_collapse(net, 1000, P, S);
                EXPECT_TRUE(network_check(net)) << error_buffer_text();
                EXPECT_EQ(network_verify_outputs(before, net, 0), 1) << error_buffer_text();
                if (fit) {
                    EXPECT_TRUE(fits(net, P, S));
                    check_pterm_sterm_limits(net, P, S);
                }
                if (network_num_internal(net) < internal) collapsed++;
                network_free(before);
                network_free(net);
            }
        }
    }
    EXPECT_GT(collapsed, 10);
}

// The driver of x also feeds y1 and y2: afterwards it drives x alone and a
// new node of the same function, with a name of its own, drives the others.
TEST_F(Optimizer, NodesDrivingOutputsAreSplitOff)
{
    network_t *net = read_net(".model d\n.inputs a b c\n.outputs x y1 y2\n.names a b x\n11 1\n"
                              ".names x c y1\n1- 1\n-1 1\n.names x c y2\n10 1\n.end\n");
    network_t *before = network_dup(net);
    node_t *d = find(net, "x")->fanin[0];
    ASSERT_EQ(node_num_fanout(d), 3);
    duplicate_po_fanins(net);
    ASSERT_EQ(node_num_fanout(d), 1);
    EXPECT_EQ(node_get_fanout(d, 0)->type, PRIMARY_OUTPUT);
    node_t *y1 = find(net, "y1")->fanin[0], *y2 = find(net, "y2")->fanin[0];
    node_t *copy = nullptr;
    for (int i = 0; i < y1->nin; i++)
        if (y1->fanin[i]->type == INTERNAL) copy = y1->fanin[i];
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, d);
    EXPECT_GE(node_fanin_position(y2, copy), 0);
    EXPECT_EQ(node_num_fanout(copy), 2);
    EXPECT_STRNE(copy->name, d->name);
    EXPECT_TRUE(network_check(net)) << error_buffer_text();
    EXPECT_EQ(network_verify_outputs(before, net, 0), 1);
    network_free(before);
    network_free(net);
}

// With P = 8 a node of more than 16 fanins stays when its fanout reads it
// complemented; read positive, it collapses.
TEST_F(Optimizer, WideNodesReadComplementedStay)
{
    for (bool complemented : {false, true}) {
        SCOPED_TRACE(complemented);
        network_t *net = read_net(wide_node(complemented));
        network_t *before = network_dup(net);
        pal_collapse(net, 1000, 8, 20);
        EXPECT_EQ(network_find_node(net, "n") != nullptr, complemented);
        EXPECT_EQ(network_verify_outputs(before, net, 0), 1);
        network_free(before);
        network_free(net);
    }
}

// n = a + b + c into z = n d gives three cubes over P = 2; its complement
// d' + a'b'c' fits, which counts only while z feeds just its output.
TEST_F(Optimizer, OutputFanoutsMayTakeTheComplementPolarity)
{
    const std::string base = ".model c\n.inputs a b c d e\n.names a b c n\n1-- 1\n-1- 1\n--1 1\n.names n d z\n11 1\n";
    struct row_t {
        std::string rest;
        bool collapses;
    } rows[] = {
        {".outputs z\n.end\n", true},
        {".outputs z w\n.names z e w\n11 1\n.end\n", false},
    };
    for (const row_t &row : rows) {
        network_t *net = read_net(base + row.rest);
        network_t *before = network_dup(net);
        pal_collapse(net, 1000, 2, 6);
        EXPECT_EQ(network_find_node(net, "n") == nullptr, row.collapses) << row.rest;
        EXPECT_EQ(network_verify_outputs(before, net, 0), 1);
        check_pterm_sterm_limits(net, 2, 6);
        network_free(before);
        network_free(net);
    }
}

TEST_F(Optimizer, LimitCheckPassesNodesThatFitInOnePhase)
{
    network_t *net = read_net(".model p\n.inputs a b c d\n.outputs z\n.names a b c n\n1-- 1\n-1- 1\n--1 1\n"
                              ".names n d z\n11 1\n.end\n");
    check_pterm_sterm_limits(net, 2, 3);
    node_t *n = find(net, "n");
    EXPECT_EQ(cube_count(n), 3);
    ASSERT_NE(n->R, nullptr);
    EXPECT_EQ(n->R->count, 1);
    network_free(net);
}

TEST_F(Optimizer, LimitCheckEndsTheProcessOnANodeOverALimit)
{
    // n = a xor b + c: three cubes, two in its complement, three fanins.
    const std::string xor_net = ".model p\n.inputs a b c d\n.outputs z\n.names a b c n\n10- 1\n01- 1\n--1 1\n"
                                ".names n d z\n11 1\n.end\n";
    struct row_t {
        int P, S;
        const char *message;
    } rows[] = {
        {1, 4, "Internal factoring error too many pterm n\n"},
        {3, 2, "Internal factoring error too many sterm n\n"},
    };
    for (const row_t &row : rows) {
        EXPECT_EXIT(
            {
                network_t *net = read_net(xor_net);
                check_pterm_sterm_limits(net, row.P, row.S);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), row.message);
    }
}
