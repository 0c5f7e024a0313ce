// Extraction of the graph of small sequential networks: state and edge
// counts, transitions that cover every input valuation exactly once, and a
// KISS table that, simulated, behaves as the network on random sequences.
#include "stg_helpers.h"

using namespace stg_test;

namespace {

struct StgExtract : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

const char *counter2 = ".model cnt2\n.outputs z\n"
                       ".latch n0 q0 0\n.latch n1 q1 0\n"
                       ".names q0 n0\n0 1\n"
                       ".names q0 q1 n1\n10 1\n01 1\n"
                       ".names q0 q1 z\n11 1\n.end\n";

// z is 1 when the input has been 1 on this and the two previous cycles.
const char *three_ones = ".model det\n.inputs x\n.outputs z\n"
                         ".latch x a 0\n.latch a b 0\n"
                         ".names x a b z\n111 1\n.end\n";

// Two inputs, one of which nothing reads, and a Mealy output.
const char *toggler = ".model tog\n.inputs t unused\n.outputs y\n"
                      ".latch n q 1\n"
                      ".names t q n\n10 1\n01 1\n"
                      ".names t q y\n11 1\n00 1\n.end\n";

// Three inputs, cubes of several sizes: s' = s ? !(a b) : c, y = s a + s' b.
const char *mixed = ".model mix\n.inputs a b c\n.outputs y w\n"
                    ".latch n s 0\n"
                    ".names s a b c n\n10-- 1\n1-0- 1\n0--1 1\n"
                    ".names s a b y\n11- 1\n0-1 1\n"
                    ".names a c w\n11 1\n.end\n";

// An n-bit binary counter; z is 1 in the all-ones state.
std::string binary_counter(int n)
{
    std::string t = ".model cnt\n.outputs z\n";
    for (int i = 0; i < n; i++) t += ".latch n" + std::to_string(i) + " b" + std::to_string(i) + " 0\n";
    for (int i = 0; i < n; i++) {
        t += ".names";
        for (int k = 0; k <= i; k++) t += " b" + std::to_string(k);
        t += " n" + std::to_string(i) + "\n";
        // b_i xor (b_0 ... b_{i-1})
        t += std::string((size_t)i, '1') + "0 1\n";
        for (int k = 0; k < i; k++) {
            std::string row((size_t)i + 1, '-');
            row[(size_t)k] = '0';
            row[(size_t)i] = '1';
            t += row + " 1\n";
        }
    }
    t += ".names";
    for (int i = 0; i < n; i++) t += " b" + std::to_string(i);
    t += " z\n" + std::string((size_t)n, '1') + " 1\n.end\n";
    return t;
}

// A one-hot ring of n latches, observed at latch n-2.
std::string ring(int n)
{
    std::string t = ".model ring\n.outputs z\n";
    for (int i = 0; i < n; i++)
        t += ".latch l" + std::to_string((i + n - 1) % n) + " l" + std::to_string(i) + (i == 0 ? " 1\n" : " 0\n");
    t += ".names l" + std::to_string(n - 2) + " z\n1 1\n.end\n";
    return t;
}

network_t *read(const std::string &text)
{
    std::string why;
    network_t *net = tv_eval::read_blif_string(text, "fsm.blif", &why);
    read_set_file_name(nullptr);
    EXPECT_NE(net, nullptr) << why;
    return net;
}

// Every state's transitions cover every valuation of the inputs once.
void expect_complete_and_disjoint(stg_t *stg)
{
    int ni = stg_get_num_inputs(stg);
    for (vertex_t *v : states(stg)) {
        for (unsigned m = 0; m < (1u << ni); m++) {
            std::string bits;
            for (int i = 0; i < ni; i++) bits.push_back(((m >> i) & 1) ? '1' : '0');
            int covering = 0;
            for (edge_t *e : out_edges(v)) covering += pattern_covers(stg_edge_input_string(e), bits);
            EXPECT_EQ(covering, 1) << stg_get_state_name(v) << " on " << bits;
        }
    }
}

// The graph, written as KISS and read back, against the network it came
// from on random input sequences. KISS has no form for a machine without
// inputs (".i" must be above 0); such a graph is simulated as it is.
void expect_same_behaviour(const std::string &blif, stg_t *stg, int runs = 5)
{
    std::string why;
    stg_t *back = stg_get_num_inputs(stg) > 0 ? read_kiss_text(kiss_text(stg), nullptr, &why) : stg_dup(stg);
    ASSERT_NE(back, nullptr) << why;
    network_t *net = read(blif);
    std::vector<std::string> in = names_of(stg_get_name_array(stg, 1));
    std::vector<std::string> out = names_of(stg_get_name_array(stg, 0));
    for (int r = 0; r < runs; r++) {
        std::vector<std::string> seq = random_inputs((int)in.size(), 60, 17u + (unsigned)r);
        EXPECT_EQ(run_graph(back, seq), run_network(net, in, out, seq));
    }
    network_free(net);
    stg_free(back);
}

TEST_F(StgExtract, SmallMachines)
{
    struct Case {
        std::string blif;
        int states, edges;
        std::vector<std::string> inputs, outputs;
    } cases[] = {
        {counter2, 4, 4, {}, {"z"}},
        {three_ones, 4, 8, {"x"}, {"z"}},
        {toggler, 2, 4, {"t", "unused"}, {"y"}},
        {mixed, 2, -1, {"a", "b", "c"}, {"y", "w"}},
    };
    for (const Case &c : cases) {
        network_t *net = read(c.blif);
        Streams s;
        stg_t *stg = stg_extract_states(net, 0);
        ASSERT_NE(stg, nullptr) << s.err_text();
        EXPECT_EQ(network_stg(net), stg);
        EXPECT_EQ(stg_extract_num_states(), c.states);
        if (c.edges >= 0) { // else the cubes are random
            EXPECT_EQ(stg_extract_num_edges(), c.edges);
        }
        EXPECT_EQ(stg_get_num_states(stg), c.states);
        EXPECT_EQ(stg_get_num_products(stg), stg_extract_num_edges());
        EXPECT_EQ(names_of(stg_get_name_array(stg, 1)), c.inputs);
        EXPECT_EQ(names_of(stg_get_name_array(stg, 0)), c.outputs);
        // The states are the latch values, and the start the initial ones.
        vertex_t *start = stg_get_start(stg);
        EXPECT_STREQ(stg_get_state_code(start), stg_get_state_name(start));
        expect_complete_and_disjoint(stg);
        expect_same_behaviour(c.blif, stg);
        network_free(net);
    }
}

// A latch with a clock: the clock is no input of the machine, for the
// extraction, the input names and the network's own check alike.
TEST_F(StgExtract, ClockIsNoInputOfTheMachine)
{
    const char *clocked = ".model tog\n.inputs t\n.outputs y\n.clock clk\n"
                          ".latch n q re clk 0\n"
                          ".names t q n\n10 1\n01 1\n"
                          ".names t q y\n11 1\n00 1\n.end\n";
    network_t *net = read(clocked);
    Streams s;
    stg_t *stg = stg_extract_states(net, 0);
    ASSERT_NE(stg, nullptr) << s.err_text();
    EXPECT_EQ(stg_get_num_inputs(stg), 1);
    EXPECT_EQ(stg_get_num_outputs(stg), 1);
    EXPECT_EQ(names_of(stg_get_name_array(stg, 1)), std::vector<std::string>{"t"});
    EXPECT_EQ(names_of(stg_get_name_array(stg, 0)), std::vector<std::string>{"y"});
    EXPECT_EQ(stg_extract_num_states(), 2);
    EXPECT_EQ(stg_extract_num_edges(), 4);
    expect_complete_and_disjoint(stg);
    EXPECT_EQ(network_stg_check(net), 1) << s.err_text();
    network_free(net);
}

TEST_F(StgExtract, UnreadInputIsLeftOpenAndNoInputsGiveEmptyPatterns)
{
    network_t *net = read(toggler);
    stg_t *stg = stg_extract_states(net, 0);
    ASSERT_NE(stg, nullptr);
    for (edge_t *e : out_edges(stg_get_start(stg))) EXPECT_EQ(stg_edge_input_string(e)[1], '-');
    network_free(net);

    net = read(counter2);
    stg = stg_extract_states(net, 0);
    ASSERT_NE(stg, nullptr);
    EXPECT_STREQ(stg_get_state_name(stg_get_start(stg)), "00");
    for (vertex_t *v : states(stg)) {
        ASSERT_EQ(out_edges(v).size(), 1u);
        EXPECT_STREQ(stg_edge_input_string(out_edges(v)[0]), "");
    }
    network_free(net);
}

TEST_F(StgExtract, LongChainsAndWideStates)
{
    // 64 states in one chain: far deeper than the search's 36 levels.
    std::string chain = binary_counter(6);
    network_t *net = read(chain);
    stg_t *stg = stg_extract_states(net, 0);
    ASSERT_NE(stg, nullptr);
    EXPECT_EQ(stg_extract_num_states(), 64);
    EXPECT_EQ(stg_extract_num_edges(), 64); // every state explored once
    expect_same_behaviour(chain, stg, 1);
    network_free(net);

    // 33 latches: two words per state vector, latches 31 and 32 included.
    std::string wide = ring(33);
    net = read(wide);
    stg = stg_extract_states(net, 0);
    ASSERT_NE(stg, nullptr);
    EXPECT_EQ(stg_extract_num_states(), 33);
    EXPECT_EQ(stg_extract_num_edges(), 33);
    std::string s31(33, '0'), s32(33, '0');
    s31[31] = '1';
    s32[32] = '1';
    EXPECT_NE(stg_find_state(stg, s31.c_str()), nullptr);
    EXPECT_NE(stg_find_state(stg, s32.c_str()), nullptr);
    expect_same_behaviour(wide, stg, 1);
    network_free(net);
}

TEST_F(StgExtract, AllStartStates)
{
    // The detector's four states are all reachable; a 3-bit ring has 8
    // states of which only 3 are reachable from its initial state.
    struct Case {
        std::string blif;
        int states, edges;
        const char *start;
    } cases[] = {{three_ones, 4, 8, "00"}, {ring(3), 8, 8, "000"}};
    for (const Case &c : cases) {
        network_t *net = read(c.blif);
        stg_t *stg = stg_extract_states(net, 1);
        ASSERT_NE(stg, nullptr);
        EXPECT_EQ(stg_extract_num_states(), c.states);
        EXPECT_EQ(stg_extract_num_edges(), c.edges);
        EXPECT_STREQ(stg_get_state_name(stg_get_start(stg)), c.start);
        expect_complete_and_disjoint(stg);
        network_free(net);
    }
}

TEST_F(StgExtract, AllSixteenLatchStatesAreStartStates)
{
    network_t *net = read(ring(16));
    stg_t *stg = stg_extract_states(net, 1);
    ASSERT_NE(stg, nullptr);
    EXPECT_EQ(stg_extract_num_states(), 65536);
    EXPECT_EQ(stg_extract_num_edges(), 65536);
    EXPECT_STREQ(stg_get_state_name(stg_get_start(stg)), std::string(16, '0').c_str());
    for (vertex_t *v : states(stg)) ASSERT_EQ(out_edges(v).size(), 1u) << stg_get_state_name(v);
    network_free(net);
}

TEST_F(StgExtract, UndefinedInitialValueKeepsTheFormerGraph)
{
    network_t *net = read(".model u\n.outputs z\n.latch n q 2\n.names q n\n0 1\n.names q z\n1 1\n.end\n");
    stg_t *former = read_kiss_text(".i 1\n.o 1\n- a a 1\n");
    ASSERT_NE(former, nullptr);
    network_set_stg(net, former);
    Streams s;
    EXPECT_EQ(stg_extract_states(net, 0), nullptr);
    EXPECT_EQ(s.err_text(), "Network must have a single initial state to extract the STG\n");
    EXPECT_EQ(network_stg(net), former);
    // Every state is a start state with -a; the former graph is replaced.
    stg_t *all = stg_extract_states(net, 1);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(stg_extract_num_states(), 2);
    network_free(net);
}

} // namespace
