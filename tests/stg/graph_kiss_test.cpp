// The state transition graph record and KISS tables: pattern overlap, the
// consistency check's findings, copies, name filling, and the reader's
// results and messages, with write-read round trips as the oracle.
#include "stg_helpers.h"

using namespace stg_test;

namespace {

struct StgGraph : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

// A graph from lines "input present next output"; the first present state
// is the start state unless start is given ("" for none).
stg_t *build(const std::vector<std::string> &lines, const char *start = nullptr,
             const std::map<std::string, std::string> &codes = {})
{
    stg_t *stg = stg_alloc();
    int products = 0;
    // Finds a state by name or creates it on first mention, with its code from the map or none.
    // Naming a state twice therefore gives one vertex.
    auto state = [&](const std::string &name) {
        vertex_t *v = stg_find_state(stg, name.c_str());
        if (v != nullptr) return v;
        auto c = codes.find(name);
        return stg_create_state(stg, name.c_str(), c != codes.end() ? c->second.c_str() : nullptr);
    };
    for (const std::string &l : lines) {
        char in[64], ps[64], ns[64], out[64];
        if (sscanf(l.c_str(), "%63s %63s %63s %63s", in, ps, ns, out) == 2) {
            state(in);
            state(ps);
            continue;
        }
        // The present state is resolved before the next state, so the first line's present state
        // is the first one created, which the default start below relies on.
        vertex_t *from = state(ps), *to = state(ns);
        stg_create_transition(from, to, in, out);
        products++;
    }
    vertex_t *s = nullptr;
    if (start == nullptr && !lines.empty())
        s = states(stg).front();
    else if (start != nullptr && *start)
        s = stg_find_state(stg, start);
    // With start "" nothing is set, which the missing-start case needs; passing the null on would
    // not do, as the setters end the program for a state that is not the graph's own.
    if (s != nullptr) stg_set_start(stg, s);
    // The counts are set by hand. The numbers of inputs and outputs and the current state stay
    // unset, and a test that depends on them sets them itself.
    stg_set_num_products(stg, products);
    stg_set_num_states(stg, (int)states(stg).size());
    return stg;
}

// A '-' on either side matches anything, but the length of the first pattern decides how far to
// look: "1" matches "1-" because the extra position is ignored, while "1-" fails on "1" because
// its second position has no partner. Two empty patterns match, as a machine without inputs needs.
TEST_F(StgGraph, PatternsMatchOverTheFirstPatternsPositions)
{
    struct Case {
        const char *a, *b;
        int match;
    } cases[] = {
        {"1-", "-0", 1}, {"10", "01", 0}, {"1", "1-", 1},   {"1-", "1", 0}, {"", "", 1},
        {"--", "01", 1}, {"0-1", "011", 1}, {"0-1", "010", 0}, {"11", "1-", 1},
    };
    for (const Case &c : cases) EXPECT_EQ(stg_patterns_match(c.a, c.b), c.match) << c.a << " vs " << c.b;
}

TEST_F(StgGraph, CheckFindings)
{
    // Errors give 0 and warnings keep 1. Codes must be given to all states or to none. "1-" and
    // "-0" both cover input 10, so those rows must agree in next state and output: A B 1 beside A
    // A 1 or A B 0 fails, A B 1 twice passes. "10" and "01" share no input, and leaving 00 and 11
    // undefined is accepted.
    struct Case {
        std::vector<std::string> lines;
        std::map<std::string, std::string> codes;
        const char *start;
        int result;
        const char *message; // expected on korerr ("" for none)
    } cases[] = {
        {{}, {}, "", 0, "Fatal error in stg_check: no start state specified"},
        {{"0 A B 1", "1 A A 0", "- B A 0"}, {{"A", "01"}}, nullptr, 0,
         "Fatal error in stg_check:  state B has an encoding with the wrong number of bits\n"},
        {{"0 A B 1", "1 A A 0", "- B A 0"}, {{"A", "01"}, {"B", "10"}}, nullptr, 1, ""},
        {{"0 A B 1", "1 A A 0", "- B A 0"}, {}, nullptr, 1, ""},
        {{"1- A B 1", "-0 A A 1", "-- B A 0"}, {}, nullptr, 0,
         "Fatal error in stg_check: machine is not deterministic (see state A)\n"},
        {{"1- A B 1", "-0 A B 0", "-- B A 0"}, {}, nullptr, 0,
         "Fatal error in stg_check: machine is not deterministic (see state A)\n"},
        {{"1- A B 1", "-0 A B 1", "-- B A 0"}, {}, nullptr, 1, ""},
        {{"10 A B 1", "01 A A 0", "-- B A 0"}, {}, nullptr, 1, ""},
        {{"0 A B 1", "1 A A 0"}, {}, nullptr, 1, "Warning in stg_check: vertex does not fanout, B\n"},
        {{"0 A A 1", "1 A A 0", "- C A 0"}, {}, nullptr, 1, "Warning in stg_check: unreachable vertex, C\n"},
    };
    for (const Case &c : cases) {
        stg_t *stg = build(c.lines, c.start, c.codes);
        // Without a current state the check would add a warning of its own, and the cases that
        // expect no text would fail.
        if (stg_get_start(stg) != nullptr) stg_set_current(stg, stg_get_start(stg));
        Streams s;
        EXPECT_EQ(stg_check(stg), c.result) << c.message;
        std::string err = s.err_text();
        if (*c.message)
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
        stg_free(stg);
    }
}

TEST_F(StgGraph, CheckRepairsTheCurrentStateAndCountsNames)
{
    stg_t *stg = build({"0 A B 1", "1 A A 0", "- B A 0"});
    stg_set_num_inputs(stg, 1);
    stg_set_num_outputs(stg, 1);
    // Two names for one input, to draw the second warning. Both findings are warnings, so the
    // check still returns 1, and it repairs the missing current state by setting it to the start
    // state.
    stg_set_name_array(stg, stg_default_names(1, 2), 1);
    Streams s;
    EXPECT_EQ(stg_check(stg), 1);
    EXPECT_EQ(stg_get_current(stg), stg_get_start(stg));
    EXPECT_EQ(s.err_text(), "Warning in stg_check: no current state specified\n"
                            "Warning in stg_check: incorrect number of input names.\n");
    stg_free(stg);
}

// The first argument picks inputs (1) or outputs (0). A count of zero or less gives null and not
// an empty array.
TEST_F(StgGraph, DefaultNames)
{
    array_t *in = stg_default_names(1, 3);
    EXPECT_EQ(names_of(in), (std::vector<std::string>{"IN_0", "IN_1", "IN_2"}));
    array_t *out = stg_default_names(0, 1);
    EXPECT_EQ(names_of(out), (std::vector<std::string>{"OUT_0"}));
    EXPECT_EQ(stg_default_names(1, 0), nullptr);
    EXPECT_EQ(stg_default_names(0, -2), nullptr);
    for (array_t *a : {in, out}) {
        // The caller owns the names as well as the array, and the names go first because they are
        // reached through it.
        for (int i = 0; i < array_n(a); i++) free(array_fetch(char *, a, i));
        array_release(a);
    }
}

TEST_F(StgGraph, DupIsDeepAndFindsItsOwnStates)
{
    stg_t *stg = build({"0 A B 1", "1 A A 0", "- B A 0"}, nullptr, {{"A", "0"}, {"B", "1"}});
    stg_set_current(stg, stg_find_state(stg, "B"));
    stg_set_num_inputs(stg, 1);
    stg_set_num_outputs(stg, 1);
    stg_set_name_array(stg, stg_default_names(1, 1), 1);
    stg_t *copy = stg_dup(stg);
    // The copied vertices must point back to the copy; one still tied to the original would dangle
    // after the free below.
    EXPECT_EQ(g_vertex_graph(stg_get_start(copy)), copy);
    EXPECT_STREQ(stg_get_state_name(stg_get_start(copy)), "A");
    EXPECT_STREQ(stg_get_state_name(stg_get_current(copy)), "B");
    EXPECT_EQ(kiss_text(copy), kiss_text(stg));
    EXPECT_NE(stg_get_name_array(copy, 1), stg_get_name_array(stg, 1));
    EXPECT_EQ(names_of(stg_get_name_array(copy, 1)), std::vector<std::string>{"IN_0"});
    EXPECT_EQ(stg_get_name_array(copy, 0), nullptr);
    stg_set_code(stg_find_state(copy, "A"), "1");
    EXPECT_STREQ(stg_get_state_code(stg_find_state(stg, "A")), "0");
    stg_free(stg); // the copy must not share anything with it
    EXPECT_STREQ(stg_get_state_code(stg_find_state(copy, "B")), "1");
    stg_free(copy);
    EXPECT_EQ(stg_dup(nullptr), nullptr);
}

TEST_F(StgGraph, NamesFromTheNetworkOrDefaults)
{
    // One real input beside the latch output; every output is a latch input.
    network_t *net = tv_eval::read_blif_string(".model m\n.inputs a\n.outputs\n.latch n q 0\n"
                                               ".names a q n\n11 1\n.end\n",
                                               "m.blif");
    ASSERT_NE(net, nullptr);
    // The network counts one real input, a, as the latch output q is no input of the machine, and
    // that fits the graph. It has no real output against the graph's two, so those get default
    // names.
    stg_t *stg = build({"1 S S 00"});
    stg_set_num_inputs(stg, 1);
    stg_set_num_outputs(stg, 2);
    // Attaching the graph is what fills in both name arrays; no other call here has set them.
    network_set_stg(net, stg);
    EXPECT_EQ(names_of(stg_get_name_array(stg, 1)), std::vector<std::string>{"a"});
    EXPECT_EQ(names_of(stg_get_name_array(stg, 0)), (std::vector<std::string>{"OUT_0", "OUT_1"}));
    EXPECT_EQ(stg_set_io_names(nullptr, stg), 0);
    EXPECT_EQ(stg_set_io_names(net, nullptr), 0);
    network_free(net); // frees the graph too
}

// The former machine's names reach the real inputs and outputs, the latch
// ends get prefixed names, a different own graph learns the names, and the
// external don't-care network follows every rename.
TEST_F(StgGraph, CopyLatchNames)
{
    network_t *net = tv_eval::read_blif_string(".model m\n.inputs a\n.outputs z\n.latch n q 0\n"
                                               ".names a q n\n11 1\n.names a q z\n1- 1\n"
                                               ".exdc\n.inputs a\n.outputs z\n.names a z\n0 1\n.end\n",
                                               "m.blif");
    read_set_file_name(nullptr);
    ASSERT_NE(net, nullptr);
    ASSERT_NE(network_dc_network(net), nullptr);
    stg_t *own = build({"1 S S 1"});
    stg_set_num_inputs(own, 1);
    stg_set_num_outputs(own, 1);
    // own is attached first and so takes the names a and z from the network; the copy below has to
    // replace them with those of former.
    network_set_stg(net, own);
    stg_t *former = build({"1 T T 1"});
    stg_set_name_array(former, stg_default_names(1, 1), 1);
    stg_set_name_array(former, stg_default_names(0, 1), 0);
    stg_copy_latch_names(net, former);
    std::vector<std::string> pis, pos;
    for (node_t *n : tv_eval::list_nodes(net->pi)) pis.push_back(n->name);
    for (node_t *n : tv_eval::list_nodes(net->po)) pos.push_back(n->name);
    // Real inputs take the former names by position, and a latch output keeps its name behind a
    // prefix, so q becomes LatchOut_q.
    EXPECT_EQ(pis, (std::vector<std::string>{"IN_0", "LatchOut_q"}));
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_EQ(pos[0].rfind("LatchIn_", 0), 0u) << pos[0]; // the latch input comes first
    EXPECT_EQ(pos[1], "OUT_0");
    EXPECT_EQ(names_of(stg_get_name_array(own, 1)), std::vector<std::string>{"IN_0"});
    EXPECT_EQ(names_of(stg_get_name_array(own, 0)), std::vector<std::string>{"OUT_0"});
    network_t *dc = network_dc_network(net);
    EXPECT_NE(network_find_node(dc, "IN_0"), nullptr);
    EXPECT_NE(network_find_node(dc, "OUT_0"), nullptr);
    EXPECT_EQ(network_find_node(dc, "a"), nullptr);
    error_buffer_reset();
    EXPECT_EQ(network_check(net), 1) << error_buffer_text();
    // former was never attached to the network, so it needs its own free; own goes with net.
    stg_free(former);
    network_free(net);
}

TEST_F(StgGraph, SettingAStateOfAnotherGraphIsFatal)
{
    stg_t *a = build({"0 A A 1"}), *b = build({"0 B B 1"});
    EXPECT_DEATH(stg_set_start(a, stg_get_start(b)), "State is not part of the give stg");
    EXPECT_DEATH(stg_set_current(a, nullptr), "State is not part of the given stg");
    stg_free(a);
    stg_free(b);
}

// ---------------------------------------------------------------------------
// KISS

const char *interleaved = ".i 2\n.o 1\n.p 9\n.s 7\n"
                          "# a comment line\n"
                          "0- st0 st0 0\n"
                          "11 st1 st0 1\n"
                          "   \n"
                          "1- st0 st1 0\n"
                          "\t# indented comment\n"
                          "0- st1 st2 -\n"
                          "10 st1 st1 0\n"
                          "-- st2 st0 1\n"
                          ".end_kiss\n";

TEST_F(StgGraph, KissRoundTripGroupsByPresentState)
{
    std::string why;
    // The header claims 9 products and 7 states, yet the text written below has 6 and 3: the
    // counts come from the rows and not from the header.
    stg_t *stg = read_kiss_text(interleaved, "t.kiss", &why);
    ASSERT_NE(stg, nullptr) << why;
    std::string written = kiss_text(stg);
    // Rows come out state by state, in file order within a state: st1's three rows, scattered in
    // the input, stand together as 11, 0-, 10. With no .r line the first row's present state, st0,
    // becomes the start. Comments, blank lines and the end line are not written.
    EXPECT_EQ(written, ".i 2\n.o 1\n.p 6\n.s 3\n.r st0\n"
                       "0- st0 st0 0\n1- st0 st1 0\n"
                       "11 st1 st0 1\n0- st1 st2 -\n10 st1 st1 0\n"
                       "-- st2 st0 1\n");
    stg_t *again = read_kiss_text(written);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(kiss_text(again), written);
    EXPECT_EQ(stg_get_current(again), stg_get_start(again));
    EXPECT_EQ(stg_get_num_inputs(again), 2);
    EXPECT_EQ(stg_get_num_outputs(again), 1);
    stg_free(stg);
    stg_free(again);
}

TEST_F(StgGraph, KissStartStates)
{
    // Without .r the first row's present state is the start. ANY and * cannot be one, even when .r
    // names them: the first ordinary state is taken, which may appear first as a next state, as x
    // does in "- ANY x 1".
    struct Case {
        const char *text;
        const char *start;
    } cases[] = {
        {".i 1\n.o 1\n0 b a 1\n1 a b 0\n1 b b 1\n", "b"},
        {".i 1\n.o 1\n.r a\n0 b a 1\n1 a b 0\n1 b b 1\n", "a"},
        {".i 1\n.o 1\n.r ANY\n- ANY x 1\n0 x y 0\n1 x x 0\n- y ANY 1\n", "x"},
        {".i 1\n.o 1\n.r *\n1 * * 1\n0 * q 0\n- q * 0\n", "q"},
        // Ends at the end of the file without an end line, and without the
        // last newline.
        {".i 1\n.o 1\n0 s t 1\n- t s 0\n1 s s 0", "s"},
    };
    for (const Case &c : cases) {
        std::string why;
        stg_t *stg = read_kiss_text(c.text, nullptr, &why);
        ASSERT_NE(stg, nullptr) << c.text << why;
        EXPECT_STREQ(stg_get_state_name(stg_get_start(stg)), c.start) << c.text;
        EXPECT_EQ(stg_get_current(stg), stg_get_start(stg));
        stg_free(stg);
    }
}

TEST_F(StgGraph, KissErrorsCarryFileAndLine)
{
    std::string long_word(100, 'w');
    std::string long_line = "0 a a " + std::string(600, '1');
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "\"t.kiss\", line 1: inputs not specified in header\n"},
        {".i 2\n", "\"t.kiss\", line 2: outputs not specified in header\n"},
        {".i 2\n.o 1\n", "\"t.kiss\", line 3: kiss input must end with .end_kiss\n  reading aborted\n"},
        {".i 2\n.o 1\n.e\n", "\"t.kiss\", line 4: STG failed stg_check\n\n"},
        {".i 1\n.o 1\n0 a b 1 x\n", "\"t.kiss\", line 4: Invalid line: 0 a b 1 x\n"},
        {".i 1\n.o 1\n\n# note\n0 a b\n", "\"t.kiss\", line 6: Invalid line: 0 a b\n"},
        {".i 1\n.p 0\n", "\"t.kiss\", line 3: Missing/bad argument to header option .p\n"},
        {".x 3\n", "\"t.kiss\", line 2: Invalid header option .x\n"},
        {".i 1\n.i 2\n", "\"t.kiss\", line 3: Header option .i specified twice\n"},
        {".r\n", "\"t.kiss\", line 2: Missing argument to header option .r\n"},
        {".i 1\n.o 1\n.r Z\n0 a a 1\n", "\"t.kiss\", line 5: Start state given is not a valid state\n"},
        {".i 1\n.o 1\n0 a a 1\n.x\n",
         "\"t.kiss\", line 5: kiss input must end with .end_kiss\n  reading aborted\n"},
        {".i 1\n.o 1\n- a a 1\n1 a b 1\n", "\"t.kiss\", line 5: STG failed stg_check\n\n"},
        // Only "ANY" and "*" states: no start state.
        {".i 1\n.o 1\n- ANY * 1\n- * ANY 0\n", "\"t.kiss\", line 5: STG failed stg_check\n\n"},
        {".i 1\n.o 1\n0 a " + long_word + " 1\n", "\"t.kiss\", line 4: Invalid line: 0 a " + long_word + " 1\n"},
        {".i 1\n.o 1\n" + long_line + "\n", "\"t.kiss\", line 4: Invalid line: " + long_line + "\n"},
        // A NUL byte inside a word would cut the word where it is kept.
        {std::string(".i 1\n.o 1\n0 a a\0b 1\n", 20), "\"t.kiss\", line 4: Invalid line: 0 a a\n"},
        {std::string(".i 1\n.o 1\n.r a\0b\n0 a a 1\n", 25), "\"t.kiss\", line 4: Invalid line: .r a\n"},
    };
    for (const Case &c : cases) {
        Streams s;
        std::string why;
        EXPECT_EQ(read_kiss_text(c.text, "t.kiss", &why), nullptr) << c.text;
        EXPECT_EQ(why, c.error) << c.text;
    }
}

TEST_F(StgGraph, KissSkipsLongDotWordsWithANotice)
{
    Streams s;
    // Unlike ".x 3", which is an error, .type is echoed to the error stream and skipped, and so is
    // a .i with no argument, even after .i 1 has been given. The table may end at .end as well as
    // at .end_kiss.
    stg_t *stg = read_kiss_text(".type fr\n.i 1\n.o 1\n.i\n0 a a 1\n1 a a 0\n.end\n");
    ASSERT_NE(stg, nullptr);
    EXPECT_EQ(s.err_text(), ".type fr\n.i\n");
    stg_free(stg);
    std::string why;
    EXPECT_EQ(read_kiss_text(".i 1\n.o 1\n- a a 1\n1 a b 1\n", nullptr, &why), nullptr);
    EXPECT_EQ(why, "STG failed stg_check\n\n"); // no file name: no prefix
}

TEST_F(StgGraph, WriteKissWithoutAGraph)
{
    Streams s;
    // A null graph is answered with status 0 and a message on the error stream.
    EXPECT_EQ(write_kiss(s.out, nullptr), 0);
    EXPECT_EQ(s.err_text(), "write_kiss: no stg specified\n");
}

} // namespace
