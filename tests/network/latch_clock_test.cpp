// Latches and sequential editing, state transition graph services, clocks.
#include "net_test_util.h"

#include <random>
#include <string>

using namespace nt;

namespace {

// Checks how latches, state transition graphs and clocks behave while the network around them is
// edited, copied and freed. The fixture gives each of its tests a new network with two inputs, a
// and b, and frees it afterwards; the remaining tests build their own. A latch joins a primary
// output, its input end, to a primary input, its output end, and many checks follow how this pair
// is made, found and taken apart. Death checks run their statement in a child process, so the
// network in the test stays usable after them.
struct Seq : ::testing::Test {
    network_t *net = nullptr;
    node_t *a = nullptr, *b = nullptr;
    void SetUp() override
    {
        name_mode = LONG_NAME_MODE;
        net = network_alloc();
        a = add_pi(net, "a");
        b = add_pi(net, "b");
    }
    void TearDown() override { network_free(net); }
};

} // namespace

TEST_F(Seq, LatchBetweenANodeAndItsFanoutCutsTheEdge)
{
    node_t *x = add(net, "x", {a, b}, {"11"});
    node_t *y = add(net, "y", {x, b}, {"1-", "-1"});
    latch_t *latch = nullptr;
    // The edge from x to y is cut here: x drives a new primary output, y reads a new primary
    // input, and the latch joins the two.
    network_create_latch(net, &latch, x, y);
    ASSERT_NE(latch, nullptr);
    EXPECT_STREQ(x->name, "x");
    EXPECT_EQ(latch->latch_input->type, PRIMARY_OUTPUT);
    EXPECT_EQ(latch->latch_input->fanin[0], x);
    EXPECT_EQ(y->fanin[0], latch->latch_output);
    EXPECT_EQ(latch->latch_output->type, PRIMARY_INPUT);
    EXPECT_EQ(latch->initial_value, LATCH_INIT_UNDEFINED);
    EXPECT_EQ(latch->synch_type, LATCH_UNKNOWN);
    int n;
    // The new output has a default name, so x keeps its own.
    EXPECT_TRUE(node_parse_default_name(latch->latch_input->name, &n));
    EXPECT_EQ(latch_from_node(latch->latch_input), latch);
    EXPECT_EQ(latch_end(latch->latch_input), latch->latch_output);
    EXPECT_EQ(latch_end(latch->latch_output), latch->latch_input);
    // x drives the latch but is not one of its two ends, so there is no other end to return.
    EXPECT_EQ(latch_end(x), nullptr);
    EXPECT_FALSE(network_is_real_pi(net, latch->latch_output));
    EXPECT_FALSE(network_is_real_po(net, latch->latch_input));
    EXPECT_TRUE(network_is_real_pi(net, a));
    EXPECT_TRUE(consistent(net));
    // the same PO and PI again: the same latch
    latch_t *again = nullptr;
    network_create_latch(net, &again, latch->latch_input, latch->latch_output);
    EXPECT_EQ(again, latch);
    EXPECT_EQ(list_length(net->latches), 1);
    node_t *other_po = network_add_primary_output_fresh_name(net, y);
    // The input end already has a partner, and a is not that partner.
    EXPECT_DEATH(network_create_latch(net, &again, latch->latch_input, a),
                 "network_create_latch: input node is already part of a latch");
    // The types are the wrong way round: a primary input comes first and a primary output second.
    EXPECT_DEATH(network_create_latch(net, &again, a, other_po),
                 "network_create_latch: latch cannot be added between those two node types");
}

TEST_F(Seq, ControlsAreRegisteredAndDeletionLeavesNothingBehind)
{
    node_t *d = add(net, "d", {a}, {"0"});
    node_t *in = network_add_primary_output_fresh_name(net, d);
    node_t *q = add_pi(net, "q");
    latch_t *latch = nullptr;
    network_create_latch(net, &latch, in, q);
    node_t *clk = add_pi(net, "clk");
    node_t *ctl = network_add_primary_output_fresh_name(net, clk);
    node_t *rst = network_add_primary_output_fresh_name(net, b);
    latch_set_control(latch, ctl);
    latch_set_init(latch, rst);
    latch->initial_value = LATCH_INIT_RESET;
    // Only the two data ends lead back to the latch. A control output is known to the network as a
    // control but gives null here.
    EXPECT_EQ(latch_from_node(ctl), nullptr);
    EXPECT_TRUE(network_is_latch_control(net, ctl));
    EXPECT_FALSE(network_is_real_po(net, ctl));
    EXPECT_FALSE(network_not_latch_node(net, ctl));
    EXPECT_TRUE(network_not_latch_node(net, a));
    // The lookup accepts either the node that drives the control output or the output itself, and
    // gives null for a node that drives no control.
    EXPECT_EQ(network_find_control_po(net, clk), ctl);
    EXPECT_EQ(network_find_control_po(net, ctl), ctl);
    EXPECT_EQ(network_find_control_po(net, a), nullptr);
    EXPECT_TRUE(consistent(net));
    // This constant is never added to a network, so the setters refuse it and it has to be
    // released by hand.
    node_t *loose = node_constant(1);
    EXPECT_DEATH(latch_set_control(latch, loose), "latch_set_control:  node not part of network");
    EXPECT_DEATH(latch_set_clkena(latch, loose), "latch_set_clkena:  node not part of network");
    EXPECT_DEATH(latch_from_node(loose), "latch_from_node: node not part of a network");
    node_release(loose);

    // Deleting a control output takes it out of the table and the latch.
    network_delete_node(net, rst);
    // The latch must not keep a pointer to the deleted node, so its init field is cleared along
    // with the table entry.
    EXPECT_EQ(latch->init, nullptr);
    EXPECT_TRUE(consistent(net));
    // This only takes the latch out of the network. The object stays valid until latch_free at the
    // end, and its input end counts as a real output again.
    EXPECT_EQ(network_delete_latch(net, latch), 1);
    EXPECT_EQ(list_length(net->latches), 0);
    EXPECT_TRUE(network_is_real_po(net, in));
    EXPECT_TRUE(network_is_latch_control(net, ctl)); // controls stay registered
    network_delete_node(net, ctl);
    EXPECT_TRUE(consistent(net));
    latch_free(latch);
}

TEST_F(Seq, ConnectJoinsAndRefusesCycles)
{
    node_t *x = add(net, "x", {a}, {"0"});
    node_t *po = network_add_primary_output_fresh_name(net, x);
    node_t *p = add_pi(net, "p");
    node_t *y = add(net, "y", {p, b}, {"11"});
    network_add_primary_output(net, y);
    network_connect(po, p);
    // The pair is gone from the path: y now reads x directly, and p can no longer be found by
    // name.
    EXPECT_EQ(y->fanin[0], x);
    EXPECT_EQ(network_find_node(net, "p"), nullptr);
    EXPECT_TRUE(consistent(net));
    // joining an output to an input that feeds its own driver closes a loop
    node_t *p2 = add_pi(net, "p2");
    // The shortest loop: z reads p2, so feeding z back into p2 would make z its own fanin.
    node_t *z = add(net, "z", {p2}, {"0"});
    node_t *zo = network_add_primary_output_fresh_name(net, z);
    EXPECT_DEATH(network_connect(zo, p2), "network_connect: connection would result in combinational cycles");
    // The same loop through two nodes, p2 to w to v, which a look at the direct fanins of v alone
    // would miss.
    node_t *w = add(net, "w", {p2}, {"1"});
    node_t *v = add(net, "v", {w}, {"0"});
    node_t *vo = network_add_primary_output_fresh_name(net, v);
    EXPECT_DEATH(network_connect(vo, p2), "network_connect: connection would result in combinational cycles");
    EXPECT_DEATH(network_connect(p2, vo), "network_connect: node1 not a PRIMARY OUTPUT");
    EXPECT_DEATH(network_connect(vo, v), "network_connect: node2 not a PRIMARY INPUT");
}

TEST_F(Seq, BreakingATwoNodeLoop)
{
    // a = b', b = a', b also drives an output
    node_t *u = add(net, "u", {a}, {"0"});
    node_t *w = add(net, "w", {u}, {"0"});
    // w does not exist yet when u is created, so u first reads a and is then switched to w, which
    // closes the loop.
    node_swap_fanin(u, a, w);
    network_add_primary_output(net, w);
    EXPECT_EQ(network_break_cycles(net), 1);
    ASSERT_EQ(list_length(net->latches), 1);
    latch_t *latch = static_cast<latch_t *>(net->latches->first->data);
    EXPECT_EQ(latch->synch_type, LATCH_COMBINATIONAL);
    EXPECT_EQ(latch->initial_value, LATCH_INIT_DC);
    array_t *order = network_dfs(net); // no cycle left
    array_release(order);
    EXPECT_TRUE(consistent(net));
    // A second call finds no loop and adds no latch but still returns 1, so the result is not the
    // number of cuts.
    EXPECT_EQ(network_break_cycles(net), 1);
    EXPECT_EQ(list_length(net->latches), 1);
}

TEST_F(Seq, DuplicateWithLatchesAndStg)
{
    node_t *d = add(net, "d", {a, b}, {"10", "01"});
    node_t *in = network_add_primary_output_fresh_name(net, d);
    node_t *q = add_pi(net, "q");
    node_t *o = add(net, "o", {q, a}, {"11"});
    network_add_primary_output(net, o);
    latch_t *latch = nullptr;
    network_create_latch(net, &latch, in, q);
    stg_t *stg = stg_alloc();
    vertex_t *s0 = g_add_vertex_static(stg), *s1 = g_add_vertex_static(stg);
    g_set_v_slot_static(s0, STG_STATE_NAME, dup_string("s0"));
    g_set_v_slot_static(s1, STG_STATE_NAME, dup_string("s1"));
    edge_t *e = g_add_edge_static(s0, s1);
    g_set_e_slot_static(e, STG_INPUT_PATTERN, dup_string("1-"));
    g_set_e_slot_static(e, STG_OUTPUT_PATTERN, dup_string("0"));
    // The slots hold pointers, so the two counts are stored as integers cast to pointer values.
    g_set_g_slot_static(stg, STG_NUM_INPUTS, reinterpret_cast<void *>(2));
    g_set_g_slot_static(stg, STG_NUM_OUTPUTS, reinterpret_cast<void *>(1));
    stg_set_start(stg, s0);
    stg_set_current(stg, s0);
    stg_set_code(s0, "0");
    stg_set_code(s1, "1");
    network_set_stg(net, stg);
    EXPECT_EQ(network_stg(net), stg);
    // The argument 1 asks for input names and 0 for output names. Latch ends are left out, so q is
    // missing from the inputs and the output that feeds the latch is missing from the outputs.
    array_t *in_names = stg_get_name_array(stg, 1);
    ASSERT_NE(in_names, nullptr);
    ASSERT_EQ(array_n(in_names), 2);
    EXPECT_STREQ(array_fetch(char *, in_names, 0), "a");
    EXPECT_STREQ(array_fetch(char *, in_names, 1), "b");
    array_t *out_names = stg_get_name_array(stg, 0);
    ASSERT_EQ(array_n(out_names), 1);
    EXPECT_STREQ(array_fetch(char *, out_names, 0), "o");
    EXPECT_EQ(stg_find_state(stg, "s1"), s1);
    EXPECT_EQ(stg_find_state(stg, "s2"), nullptr);

    network_t *copy = network_dup(net);
    EXPECT_TRUE(consistent(copy));
    stg_t *c = network_stg(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, stg);
    // States have to be looked up by name in the copy, because s0 and s1 belong to the original
    // graph.
    vertex_t *cs1 = stg_find_state(c, "s1");
    ASSERT_NE(cs1, nullptr);
    EXPECT_STREQ(stg_get_state_code(cs1), "1");
    EXPECT_STREQ(stg_get_state_name(stg_get_start(c)), "s0");
    EXPECT_NE(stg_get_name_array(c, 1), in_names);
    // Changing the code in the copy must leave the original at "1", which shows that the two
    // graphs share no code string.
    stg_set_code(cs1, "0");
    EXPECT_STREQ(stg_get_state_code(s1), "1");
    network_free(copy);
    EXPECT_DEATH(network_stg(nullptr), "network_stg: no network");
}

TEST(StgServices, PatternsAndDefaultNames)
{
    struct {
        // Positions agree when they are equal or either one is a dash. Length is not symmetric:
        // the first pattern may be shorter than the second, so "1" matches "1-", but "1-" does not
        // match "1".
        const char *a, *b;
        int match;
    } cases[] = {{"1-", "-0", 1}, {"10", "01", 0}, {"1", "1-", 1}, {"1-", "1", 0}, {"", "", 1}, {"0-1", "011", 1}};
    for (auto &t : cases) EXPECT_EQ(stg_patterns_match(t.a, t.b), t.match) << t.a << " " << t.b;
    array_t *names = stg_default_names(1, 3);
    ASSERT_EQ(array_n(names), 3);
    EXPECT_STREQ(array_fetch(char *, names, 0), "IN_0");
    EXPECT_STREQ(array_fetch(char *, names, 2), "IN_2");
    // The caller owns the strings as well as the array, so both are released.
    for (int i = 0; i < 3; i++) free(array_fetch(char *, names, i));
    array_release(names);
    EXPECT_EQ(stg_default_names(0, 0), nullptr);
    // outputs all latch inputs: default output names
    network_t *net = network_alloc();
    node_t *i = add_pi(net, "i");
    node_t *po = network_add_primary_output_fresh_name(net, i);
    node_t *q = add_pi(net, "q");
    latch_t *l = nullptr;
    network_create_latch(net, &l, po, q);
    stg_t *stg = stg_alloc();
    // The graph claims two outputs while the network's only primary output is a latch input. No
    // real name is left to use, so the names are OUT_0 and OUT_1.
    g_set_g_slot_static(stg, STG_NUM_OUTPUTS, reinterpret_cast<void *>(2));
    g_set_g_slot_static(stg, STG_NUM_INPUTS, reinterpret_cast<void *>(1));
    network_set_stg(net, stg);
    array_t *out = stg_get_name_array(stg, 0);
    ASSERT_EQ(array_n(out), 2);
    EXPECT_STREQ(array_fetch(char *, out, 1), "OUT_1");
    network_free(net);
    stg_free(nullptr);
    EXPECT_EQ(stg_dup(nullptr), nullptr);
}

TEST(Clock, EdgesSettingsAndDependencies)
{
    network_t *net = network_alloc();
    EXPECT_EQ(network_num_clock(net), 0);
    clock_desc_t *a = clock_new("a"), *b = clock_new("b"), *c = clock_new("c");
    error_buffer_reset();
    // A clock takes no parameters until it belongs to a network; the call returns 0 and leaves a
    // message in the error buffer.
    EXPECT_EQ(clock_set_parameter(a, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 1.0), 0);
    EXPECT_STREQ(error_buffer_text(), "Clock not part of network\n");
    EXPECT_EQ(network_add_clock(net, a), 1);
    EXPECT_EQ(network_add_clock(net, b), 1);
    EXPECT_EQ(network_add_clock(net, c), 1);
    clock_desc_t *dup = clock_new("a");
    // A second clock with a name already in use is refused and stays with the caller, who frees
    // it.
    EXPECT_EQ(network_add_clock(net, dup), 0);
    clock_free(dup);
    EXPECT_EQ(network_find_clock(net, "b"), b);
    // Clock names are case sensitive.
    EXPECT_EQ(network_find_clock(net, "B"), nullptr);

    // nominal 10 and 10.5 do not link
    clock_set_parameter(a, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 10.0);
    clock_set_parameter(b, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 10.5);
    EXPECT_EQ(clock_link_edges(a, CLOCK_RISE_TRANSITION, b, CLOCK_RISE_TRANSITION), 0);
    EXPECT_EQ(clock_num_dependency(a, CLOCK_RISE_TRANSITION), 0);

    // equal nominals: A rise to B rise while B rise is linked to C fall links A rise and C fall
    clock_set_parameter(b, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 10.0);
    clock_set_parameter(c, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION, 10.0);
    EXPECT_EQ(clock_link_edges(b, CLOCK_RISE_TRANSITION, c, CLOCK_FALL_TRANSITION), 1);
    EXPECT_EQ(clock_link_edges(a, CLOCK_RISE_TRANSITION, b, CLOCK_RISE_TRANSITION), 1);
    EXPECT_TRUE(clock_edges_dependent(a, CLOCK_RISE_TRANSITION, c, CLOCK_FALL_TRANSITION));
    EXPECT_TRUE(clock_edges_dependent(c, CLOCK_FALL_TRANSITION, a, CLOCK_RISE_TRANSITION));
    // Linking joins whole groups. A rise, B rise and C fall now form one group of three, so each
    // edge counts the two others.
    EXPECT_EQ(clock_num_dependency(a, CLOCK_RISE_TRANSITION), 2);
    EXPECT_EQ(clock_num_dependency(b, CLOCK_RISE_TRANSITION), 2);
    // An edge depends on itself even when it was never linked.
    EXPECT_TRUE(clock_edges_dependent(a, CLOCK_FALL_TRANSITION, a, CLOCK_FALL_TRANSITION));
    // nominal of one edge moves its group
    clock_set_parameter(a, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 20.0);
    // Only A rise was set, but C fall is in its group and moves from 10 to 20 with it.
    EXPECT_EQ(clock_get_parameter(c, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION), 20.0);

    // percentage of the cycle
    clock_set_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION, 50.0);
    // With no cycle time set there is nothing to relate the position to, so the result is -1.
    EXPECT_EQ(clock_get_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_PERCENT), -1.0);
    network_set_cycle_time(net, 50.0);
    EXPECT_EQ(clock_get_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_PERCENT), 25.0);
    clock_set_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_LOWER_RANGE, 48.0);
    clock_set_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_UPPER_RANGE, 52.0);
    EXPECT_EQ(clock_get_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_LOWER_RANGE), 48.0);
    EXPECT_DEATH(clock_set_parameter(a, 0, 1, 1.0), "bad enum value in clock_set_parameter");
    EXPECT_DEATH(clock_get_parameter(a, 0, 7), "bad enum value in clock_get_parameter");
    EXPECT_TRUE(consistent(net));

    // the working setting holds its own values
    network_set_clock_setting(net, WORKING);
    EXPECT_EQ(network_clock_setting_index(net), 1);
    // Values that were never set in this setting read as -1, although the specification has 50 for
    // the same edge.
    EXPECT_EQ(clock_get_parameter(a, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION), -1.0);
    EXPECT_EQ(network_get_cycle_time(net), -1.0);
    EXPECT_EQ(clock_num_dependency(a, CLOCK_RISE_TRANSITION), 0);
    clock_set_parameter(a, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 5.0);
    clock_set_parameter(b, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 5.0);
    // This link exists in the working setting alone and joins A rise to B rise without C fall.
    EXPECT_EQ(clock_link_edges(a, CLOCK_RISE_TRANSITION, b, CLOCK_RISE_TRANSITION), 1);
    network_set_clock_setting(net, SPECIFICATION);
    // The 5.0 stored under the working setting has not touched the 20.0 kept here.
    EXPECT_EQ(clock_get_parameter(a, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION), 20.0);
    // An unknown setting is stored without complaint but has the index -1, so a valid one is put
    // back before the network is used further.
    network_set_clock_setting(net, 5);
    EXPECT_EQ(network_clock_setting_index(net), -1);
    network_set_clock_setting(net, SPECIFICATION);

    // copies carry parameters and dependencies of both settings
    network_t *copy = network_dup(net);
    EXPECT_TRUE(consistent(copy));
    // The copy has its own clock objects, so they are fetched by name and not taken from a and c.
    clock_desc_t *ca = network_find_clock(copy, "a"), *cc = network_find_clock(copy, "c");
    EXPECT_TRUE(clock_edges_dependent(ca, CLOCK_RISE_TRANSITION, cc, CLOCK_FALL_TRANSITION));
    EXPECT_EQ(clock_get_parameter(ca, CLOCK_FALL_TRANSITION, CLOCK_UPPER_RANGE), 52.0);
    network_set_clock_setting(copy, WORKING);
    EXPECT_TRUE(clock_edges_dependent(ca, CLOCK_RISE_TRANSITION, network_find_clock(copy, "b"), CLOCK_RISE_TRANSITION));
    network_free(copy);

    // removing a clock removes it from every other clock's lists in both settings
    EXPECT_EQ(network_remove_clock(net, b), 1);
    EXPECT_EQ(network_num_clock(net), 2);
    EXPECT_TRUE(consistent(net));
    // Without B, the specification group of three shrinks to A rise and C fall, so one dependency
    // is left. In the working setting B was the only partner, so none remains.
    EXPECT_EQ(clock_num_dependency(a, CLOCK_RISE_TRANSITION), 1);
    network_set_clock_setting(net, WORKING);
    EXPECT_EQ(clock_num_dependency(a, CLOCK_RISE_TRANSITION), 0);
    network_set_clock_setting(net, SPECIFICATION);
    network_t *other = network_alloc();
    error_buffer_reset();
    // Clock a belongs to net, so a different network refuses to remove it.
    EXPECT_EQ(network_remove_clock(other, a), 0);
    EXPECT_STREQ(error_buffer_text(), "Clock is not part of network\n");
    network_free(other);
    network_free(net);
}

TEST_F(Seq, StgCheckSimulatesEveryEdge)
{
    network_t *empty = network_alloc();
    // A network without a state graph has nothing to contradict and passes.
    EXPECT_EQ(network_stg_check(empty), 1);
    network_free(empty);
    EXPECT_EQ(network_stg_check(net), 1); // no graph
    // One latch q loaded with a.b; an output z = a + q.
    node_t *d = add(net, "d", {a, b}, {"11"});
    node_t *in = network_add_primary_output_fresh_name(net, d);
    node_t *q = add_pi(net, "q");
    latch_t *l = nullptr;
    network_create_latch(net, &l, in, q);
    node_t *z = add(net, "z", {a, q}, {"1-", "-1"});
    network_add_primary_output(net, z);
    stg_t *stg = stg_alloc();
    // The code has two bits while the network has one latch, so the first check fails before an
    // edge is simulated.
    vertex_t *s0 = stg_create_state(stg, "s0", "01");
    vertex_t *s1 = stg_create_state(stg, "s1", "1");
    stg_set_start(stg, s0);
    net->stg = stg;
    // Both streams are captured around a single call, so the texts of one run never mix with those
    // of the next.
    auto run = [&](std::string *out, std::string *err) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int r = network_stg_check(net);
        *out = ::testing::internal::GetCapturedStdout();
        *err = ::testing::internal::GetCapturedStderr();
        return r;
    };
    std::string out, err;
    EXPECT_EQ(run(&out, &err), 0);
    EXPECT_EQ(out, "Checking to see that the network covers the STG...\n");
    EXPECT_EQ(err, "network_stg_check: number of latches does not match number of encoding bits");
    stg_set_code(s0, "0");
    // Inputs a b; state bits; output z. Every edge here is what the logic does.
    stg_create_transition(s0, s1, "11", "1");
    // With a = 0 the latch loads 0 whatever b is, and z = 0 + 0 = 0, so one edge with a dash
    // stands for both inputs.
    stg_create_transition(s0, s0, "0-", "0");
    stg_create_transition(s1, s0, "10", "1");
    // The logic gives z = 1 here; a dash in the output pattern accepts it.
    stg_create_transition(s1, s1, "11", "-");
    EXPECT_EQ(run(&out, &err), 1) << err;
    EXPECT_EQ(err, "");
    // An edge whose next state the logic does not reach.
    stg_create_transition(s1, s1, "01", "1");
    EXPECT_EQ(run(&out, &err), 0);
    EXPECT_NE(err.find("failed on latch output node"), std::string::npos) << err;
    EXPECT_NE(err.find("(should have been 1)"), std::string::npos) << err;
    EXPECT_NE(err.find("Present state: 1 Input: 01"), std::string::npos) << err;
    EXPECT_STREQ(error_buffer_text(), "One of the STG edges did not simulate correctly");
}

TEST(Cycles, RandomLoopsAreAllCut)
{
    std::mt19937 rng;
    for (unsigned seed = 1; seed <= 40; seed++) {
        // A fixed seed for each round lets a failure be repeated from the number it prints.
        rng.seed(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        network_t *net = network_alloc();
        std::vector<node_t *> pool = {add_pi(net, "a"), add_pi(net, "b")};
        std::vector<node_t *> inner;
        for (int i = 0; i < 10; i++) {
            // Both fanins come from nodes made earlier, so the network has no loop until the back
            // edges are added. The two may be the same node.
            node_t *x = add(net, nullptr, {pool[(size_t)pick((int)pool.size())], pool[(size_t)pick((int)pool.size())]},
                            {"1-", "-0"});
            pool.push_back(x);
            inner.push_back(x);
        }
        // back edges: an early node reads a later one
        for (int k = 0; k < 3; k++) {
            // early has an index from 0 to 4 and late one from 5 to 9, so the edge points
            // backwards. It closes a loop only if late depends on early, so some rounds may need
            // fewer than three cuts.
            node_t *early = inner[(size_t)pick(5)], *late = inner[5 + (size_t)pick(5)];
            node_swap_fanin(early, early->fanin[0], late);
        }
        network_add_primary_output(net, inner.back());
        EXPECT_EQ(network_break_cycles(net), 1);
        ASSERT_TRUE(consistent(net)) << seed;
        array_t *order = network_dfs(net);
        // The order must hold every node of the network, including those that reach no output.
        EXPECT_EQ(array_n(order), list_length(net->nodes));
        array_release(order);
        // The list may be empty when no back edge closed a loop; every latch that is there must
        // carry the marks of a cut.
        for (list_item_t *it = net->latches->first; it != nullptr; it = it->next) {
            latch_t *l = static_cast<latch_t *>(it->data);
            EXPECT_EQ(l->synch_type, LATCH_COMBINATIONAL);
            EXPECT_EQ(l->initial_value, LATCH_INIT_DC);
        }
        network_free(net);
    }
}
