// Sweep: constant, buffer and dead nodes, redundant and mergeable latches
// under the reset and preset polarity options, each checked by simulating the
// network for many cycles before and after.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "network_eval.h"
#include "report/compile_exit.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

namespace {

// Feeds small BLIF texts to the sweep and checks what is left of the network and whether it still
// behaves the same. A test parses its text, records a reference result, sweeps in place and
// compares: latch cases by simulating the same input vectors, combinational ones by truth table.
// The reference has to be taken before the sweep, because the network passed in is itself
// rewritten. Polarity and netlist options are globals, set from each row of the latch table and
// cleared again when the fixture is torn down. Helpers further down check that nodes have no
// repeated or unused fanins and can be printed.
network_t *read_text(const std::string &text)
{
    std::string why;
    network_t *network = tv_eval::read_blif_string(text, "sweep_case", &why);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. A failed parse is reported with its reason and null goes back to the caller.
    EXPECT_NE(network, nullptr) << why;
    return network;
}

// Latch outputs also appear in the network's input list. They are left out because their values
// come from the latch state during simulation, not from the stimulus.
std::vector<std::string> real_inputs(network_t *network)
{
    std::vector<std::string> names;
    for (node_t *pi : tv_eval::list_nodes(network->pi))
        if (!tv_eval::is_latch_end(network, pi))
            names.push_back(pi->name);
    return names;
}

std::vector<std::map<std::string, int>> random_vectors(const std::vector<std::string> &inputs, int cycles)
{
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a
    // mismatch reported for some cycle shows up again in the next run.
    std::mt19937 rng(12345);
    std::vector<std::map<std::string, int>> vectors;
    for (int c = 0; c < cycles; c++) {
        std::map<std::string, int> v;
        // One draw per input per cycle, taking the lowest bit. Changing the order or number of
        // inputs in a case therefore shifts its whole stimulus.
        for (const std::string &n : inputs)
            v[n] = static_cast<int>(rng() & 1);
        vectors.push_back(v);
    }
    return vectors;
}

// One row of the latch table. In the numbers after the text, 1, 0, 0, 0 means an active-low reset,
// an active-high preset, not the netlist phase, and no latch left after the sweep.
struct SweepCase {
    const char *name;
    const char *blif;
    // The two polarity fields go both to the global options and to the simulator's options. If
    // they differed there, the reference would model another circuit than the one swept.
    int reset_low;
    int preset_low;
    int netlist;
    // The exact length of the latch list after sweeping, so a latch kept needlessly fails the row
    // just as one removed wrongly does.
    int latches_after;
    bool skip_first_cycle;  // a latch of don't-care initial value became a constant
    bool simulate;          // tri-state latches are not modelled by the simulation
    // Extra structural check, or null for none. It runs on the swept network before that is freed;
    // a fatal assertion inside it leaves the check, not the loop over the rows.
    std::function<void(network_t *)> check;
};

class Sweep : public ::testing::Test {
protected:
    void SetUp() override { optimizer_init(); }
    void TearDown() override
    {
        // The options are globals and outlive the test. TearDown also runs after a fatal
        // assertion, so a row that stops halfway cannot pass its polarity on to the next test.
        reset_active_low = preset_active_low = netlist_phase = 0;
        optimizer_end();
    }
};

// Returns null when no latch is left. With several latches the result depends on list order, so
// rows that keep more than one walk the list instead.
latch_t *first_latch(network_t *network)
{
    return network->latches->first != nullptr ? static_cast<latch_t *>(network->latches->first->data) : nullptr;
}

TEST_F(Sweep, LatchCasesKeepTheSequentialBehaviour)
{
    const SweepCase cases[] = {
        {"constant-0 data, init 0: removed",
         ".model t\n.inputs a clk\n.outputs o\n.names zero\n.latch zero q re clk 0\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 0, false, true, nullptr},
        {"constant-0 data, init 1: kept",
         ".model t\n.inputs a clk\n.outputs o\n.names zero\n.latch zero q re clk 1\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 1, false, true, nullptr},
        {"constant-1 data, init 2: removed",
         ".model t\n.inputs a clk\n.outputs o\n.names one\n1\n.latch one q re clk 2\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 0, true, true, nullptr},
        {"reset never active: init node dropped, code 2",
         ".model t\n.inputs a d clk\n.outputs o\n.names r\n.latch d q re clk 4 r\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 1, false, true,
         [](network_t *n) {
             // r is constant 0 and the reset active-high, so it can never fire. The latch itself
             // stays, because d still varies; it merely loses its reset node and falls back to
             // initial value 2.
             latch_t *l = first_latch(n);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->initial_value, 2);
             EXPECT_EQ(l->init, nullptr);
         }},
        {"active-low reset held at 0: constant 0",
         ".model t\n.inputs a d clk\n.outputs o\n.names r\n.latch d q re clk 4 r\n.names q a o\n1- 1\n-1 1\n.end\n",
         1, 0, 0, 0, false, true, nullptr},
        {"active-low reset held at 1: never active",
         ".model t\n.inputs a d clk\n.outputs o\n.names r\n1\n.latch d q re clk 4 r\n.names q a o\n1- 1\n-1 1\n.end\n",
         1, 0, 0, 1, false, true,
         [](network_t *n) { EXPECT_EQ(first_latch(n)->initial_value, 2); }},
        {"preset with enable held at 0: constant 1",
         ".model t\n.inputs a d p clk\n.outputs o\n.names ce\n.latch d q re clk 5 p ce\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 0, false, true, nullptr},
        {"enable held at 1: enable dropped",
         ".model t\n.inputs a d clk\n.outputs o\n.names ce\n1\n.latch d q re clk 2 ce\n.names q a o\n10 1\n.end\n",
         0, 0, 0, 1, false, true,
         [](network_t *n) { EXPECT_EQ(first_latch(n)->clkena, nullptr); }},
        {"an enable held at 1 shared by two latches: dropped from both",
         ".model t\n.inputs a d e clk\n.outputs o1 o2\n.names ce\n1\n.latch d q1 re clk 2 ce\n.latch e q2 re clk 2 ce\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 2, false, true,
         [](network_t *n) {
             // Both latches have to be visited: dropping the enable from the first must not leave
             // the second with a reference to a node already removed.
             for (list_item_t *it = n->latches->first; it != nullptr; it = it->next)
                 EXPECT_EQ(static_cast<latch_t *>(it->data)->clkena, nullptr);
             // ce can go once its second reader has let go of it, not already after the first.
             EXPECT_EQ(network_find_node(n, "ce"), nullptr);
         }},
        {"a node that is one latch's enable and another's reset outlives the first use it loses",
         ".model t\n.inputs a d e clk\n.outputs o1 o2\n.names ce\n1\n.latch d q1 re clk 2 ce\n.latch e q2 re clk 4 ce\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 1, false, true,
         [](network_t *n) {
             // With ce at 1, q2 is held in reset and becomes a constant, so the latch left is q1.
             // The same 1 means q1 is permanently enabled, which makes its enable superfluous.
             EXPECT_EQ(first_latch(n)->clkena, nullptr);
             EXPECT_EQ(network_find_node(n, "ce"), nullptr);
         }},
        {"a reset of two latches, never active: dropped from both",
         ".model t\n.inputs a d e clk\n.outputs o1 o2\n.names r\n.latch d q1 re clk 4 r\n.latch e q2 re clk 4 r\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 2, false, true,
         [](network_t *n) {
             // r is constant 0 under an active-high reset. Each latch must lose both the reference
             // to r and the reset code, going from 4 to 2.
             for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
                 EXPECT_EQ(static_cast<latch_t *>(it->data)->init, nullptr);
                 EXPECT_EQ(static_cast<latch_t *>(it->data)->initial_value, 2);
             }
         }},
        {"preset never active with a reset: code 4 on the reset",
         ".model t\n.inputs a d r clk\n.outputs o\n.names p\n.latch d q re clk 6 p r\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 1, false, true,
         [](network_t *n) {
             // Code 6 lists the preset p first and the reset r second. With p constant 0 only the
             // reset can fire, so the latch becomes a code-4 latch.
             latch_t *l = first_latch(n);
             EXPECT_EQ(l->initial_value, 4);
             ASSERT_NE(l->init, nullptr);
             // The init field holds a node that reads the control signal, so the signal's name is
             // found on fanin 0 rather than on the node itself.
             EXPECT_STREQ(node_get_fanin(l->init, 0)->name, "r");
             // The remaining reset must sit in the first slot with the second one empty, which is
             // the form a plain code-4 latch has.
             EXPECT_EQ(l->init2, nullptr);
         }},
        {"reset of a code-6 latch always active: constant 0",
         ".model t\n.inputs a d p clk\n.outputs o\n.names r\n1\n.latch d q re clk 6 p r\n.names q a o\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 0, false, true, nullptr},
        {"active-low preset held at 0: constant 1",
         ".model t\n.inputs a d clk\n.outputs o\n.names p\n.latch d q re clk 5 p\n.names q a o\n11 1\n.end\n",
         0, 1, 0, 0, false, true, nullptr},
        {"active-low preset held at 1: never active",
         ".model t\n.inputs a d clk\n.outputs o\n.names p\n1\n.latch d q re clk 5 p\n.names q a o\n11 1\n.end\n",
         0, 1, 0, 1, false, true,
         [](network_t *n) {
             // Here p is 1 and the preset active-low, so it never fires. The same text with an
             // active-high preset would have turned the output into constant 1.
             EXPECT_EQ(first_latch(n)->initial_value, 2);
             EXPECT_EQ(first_latch(n)->init, nullptr);
         }},
        {"active-low preset of a code-6 latch never active: code 4 on the reset",
         ".model t\n.inputs a d r clk\n.outputs o\n.names p\n1\n.latch d q re clk 6 p r\n.names q a o\n11 1\n.end\n",
         0, 1, 0, 1, false, true,
         [](network_t *n) {
             // As in the active-high row, but p has to be 1 to be inactive. Only the preset
             // polarity is changed; r keeps its active-high meaning.
             latch_t *l = first_latch(n);
             EXPECT_EQ(l->initial_value, 4);
             ASSERT_NE(l->init, nullptr);
             EXPECT_STREQ(node_get_fanin(l->init, 0)->name, "r");
         }},
        {"active-high reset ignores the preset polarity",
         ".model t\n.inputs a d clk\n.outputs o\n.names r\n1\n.latch d q re clk 4 r\n.names q a o\n1- 1\n-1 1\n.end\n",
         0, 1, 0, 0, false, true, nullptr},
        {"equal latches under active-low options still merge",
         ".model t\n.inputs a d r clk\n.outputs o1 o2\n.latch d q1 re clk 4 r\n.latch d q2 re clk 4 r\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         1, 1, 0, 1, false, true, nullptr},
        {"constant, buffer and dead logic around a latch",
         ".model t\n.inputs a b clk\n.outputs o\n.names one\n1\n.names a one x\n11 1\n.names x y\n1 1\n"
         ".names a b dead\n11 1\n.latch y q re clk 0\n.names q b o\n10 1\n.end\n",
         0, 0, 0, 1, false, true,
         [](network_t *n) {
             // dead computes a b for nobody. one loses its reader once x = a one has been reduced
             // to a.
             EXPECT_EQ(network_find_node(n, "dead"), nullptr);
             EXPECT_EQ(network_find_node(n, "one"), nullptr);
             // The latch reads a directly: the constant and the buffer are gone.
             EXPECT_STREQ(node_get_fanin(first_latch(n)->latch_input, 0)->name, "a");
         }},
        {"a purely combinational network keeps its function",
         ".model t\n.inputs a b c\n.outputs o p\n.names zero\n.names a zero b t\n1-1 1\n-1- 1\n"
         ".names t u\n0 1\n.names u v\n0 1\n.names v c o\n11 1\n.names a b w\n10 1\n.names w p\n1 1\n.end\n",
         0, 0, 0, 0, false, true,
         [](network_t *n) { EXPECT_LE(network_num_internal(n), 3); }},
        {"output without fanout: removed",
         ".model t\n.inputs a d clk\n.outputs o\n.latch d q re clk 0\n.names a d o\n11 1\n.end\n",
         0, 0, 0, 0, false, true, nullptr},
        {"equal latches merge",
         ".model t\n.inputs a d clk\n.outputs o1 o2\n.latch d q1 re clk 0\n.latch d q2 re clk 0\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 1, false, true, nullptr},
        {"different init codes do not merge",
         ".model t\n.inputs a d clk\n.outputs o1 o2\n.latch d q1 re clk 0\n.latch d q2 re clk 1\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 2, false, true, nullptr},
        {"different clocks do not merge",
         ".model t\n.inputs a d clk clk2\n.outputs o1 o2\n.latch d q1 re clk 0\n.latch d q2 re clk2 0\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 2, false, true, nullptr},
        {"two inverters of one enable become one; a wide enable stays",
         ".model t\n.inputs a d e f clk\n.outputs o1 o2 o3\n.names e ne1\n0 1\n.names e ne2\n0 1\n"
         ".names e f w\n11 1\n.latch d q1 re clk 2 ne1\n.latch a q2 re clk 2 ne2\n.latch d q3 re clk 2 w\n"
         ".names q1 a o1\n11 1\n.names q2 d o2\n1- 1\n-1 1\n.names q3 a o3\n10 1\n.end\n",
         0, 0, 0, 3, false, true,
         [](network_t *n) {
             // Counted by function and fanin instead of by name, because either ne1 or ne2 may be
             // the one that survives.
             int inverters_of_e = 0;
             for (list_item_t *it = n->nodes->first; it != nullptr; it = it->next) {
                 node_t *x = static_cast<node_t *>(it->data);
                 // The fanin count is tested before fanin[0] is read, so constants and wider nodes
                 // never reach the name comparison.
                 if (x->type == INTERNAL && x->nin == 1 && node_function(x) == NODE_INV &&
                     std::string(x->fanin[0]->name) == "e")
                     inverters_of_e++;
             }
             EXPECT_EQ(inverters_of_e, 1);
             // w = e f depends on two signals, so it is no inverter of e and must remain as the
             // enable of q3.
             EXPECT_NE(network_find_node(n, "w"), nullptr);
         }},
        {"a toggle and its XOR twin merge",
         ".model t\n.inputs a e clk\n.outputs o1 o2\n.names q1 nq\n0 1\n.latch nq q1 re clk 2 e\n"
         ".names q1 e t\n10 1\n01 1\n.latch t q2 re clk 2\n.names q1 a o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 1, false, true, nullptr},
        {"an enable multiplexer twin merges",
         ".model t\n.inputs a b e clk\n.outputs o1 o2\n.names a b x\n11 1\n.latch x q1 re clk 2 e\n"
         ".names e x q2 m\n11- 1\n0-1 1\n.latch m q2 re clk 2\n.names q1 b o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 1, false, true, nullptr},
        // The words of a memory: latches loading the same data, merged
        // only with those of the same enable, reset and clock.
        {"latches of one data merge by their enables",
         ".model t\n.inputs a d e1 e2 clk\n.outputs o1 o2 o3 o4\n.latch d q1 re clk 2 e1\n"
         ".latch d q2 re clk 2 e2\n.latch d q3 re clk 2 e1\n.latch d q4 re clk 2 e2\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n11 1\n.names q3 a o3\n1- 1\n-1 1\n"
         ".names q4 a o4\n10 1\n01 1\n.end\n",
         0, 0, 0, 2, false, true, nullptr},
        {"latches of one data and enable but different resets stay apart",
         ".model t\n.inputs a d r1 r2 clk\n.outputs o1 o2 o3\n.latch d q1 re clk 4 r1\n"
         ".latch d q2 re clk 4 r2\n.latch d q3 re clk 4 r1\n"
         ".names q1 a o1\n11 1\n.names q2 a o2\n11 1\n.names q3 a o3\n1- 1\n-1 1\n.end\n",
         0, 0, 0, 2, false, true, nullptr},
        {"an enable multiplexer twin between two enabled twins: all three merge",
         ".model t\n.inputs a b e clk\n.outputs o1 o2 o3\n.names a b x\n11 1\n.latch x q1 re clk 2 e\n"
         ".names e x q2 m\n11- 1\n0-1 1\n.latch m q2 re clk 2\n.latch x q3 re clk 2 e\n"
         ".names q1 b o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.names q3 a o3\n10 1\n01 1\n.end\n",
         0, 0, 0, 1, false, true, nullptr},
        {"a multiplexer twin on the input of an inverted enable merges, one on another select does not",
         ".model t\n.inputs a b e s clk\n.outputs o1 o2 o3\n.names a b x\n11 1\n.names e ne\n0 1\n"
         ".latch x q1 re clk 2 ne\n.names s x q3 n\n01- 1\n1-1 1\n.latch n q3 re clk 2\n"
         ".names e x q2 m\n01- 1\n1-1 1\n.latch m q2 re clk 2\n"
         ".names q1 b o1\n11 1\n.names q2 a o2\n1- 1\n-1 1\n.names q3 a o3\n10 1\n01 1\n.end\n",
         0, 0, 0, 2, false, true, nullptr},
        {"a latch read only by a dead chain found when the chain's last link goes; a live latch stays",
         ".model t\n.inputs a b d clk\n.outputs o\n.latch d q re clk 0\n.latch a k re clk 0\n"
         ".names q a n1\n11 1\n.names n1 b n2\n1- 1\n-1 1\n.names n2 a n3\n10 1\n01 1\n"
         ".names n3 b n4\n11 1\n.names k b o\n10 1\n.end\n",
         0, 0, 0, 1, false, true,
         [](network_t *n) {
             // n4 has no reader, so the chain falls from its end: n4, n3, n2, n1. Only when n1
             // goes does q lose its last reader, and the latch can follow.
             EXPECT_EQ(network_find_node(n, "n1"), nullptr);
             EXPECT_EQ(network_find_node(n, "q"), nullptr);
             // Shows that the survivor is k, which loads a, and not q, which loaded d.
             EXPECT_STREQ(node_get_fanin(first_latch(n)->latch_input, 0)->name, "a");
         }},
        {"a cycle-cutting latch feeding outputs only: removed",
         ".model t\n.inputs a b\n.outputs o\n.names a b d\n11 1\n.latch d q co NIL 2\n.names q o\n1 1\n.end\n",
         0, 0, 0, 0, false, true, nullptr},
        {"tri-state with enable 0 stays before the netlist phase",
         ".model t\n.inputs a d\n.outputs o\n.names en\n.latch d q th en 2\n.names q a o\n11 1\n.end\n",
         0, 0, 0, 1, false, false, nullptr},
        {"tri-state with enable 0 goes in the netlist phase",
         ".model t\n.inputs a d\n.outputs o\n.names en\n.latch d q th en 2\n.names q a o\n11 1\n.end\n",
         0, 0, 1, 0, false, false,
         [](network_t *n) {
             // Removing the latch puts its data d where q was read, so the gate behind o must
             // still have two fanins, now a and d.
             node_t *o = network_find_node(n, "o");
             ASSERT_NE(o, nullptr);
             node_t *driver = node_get_fanin(o, 0);
             ASSERT_EQ(driver->nin, 2);
             // Fanin order is not part of the result, so d may be on either pin.
             EXPECT_TRUE(std::string(driver->fanin[0]->name) == "d" || std::string(driver->fanin[1]->name) == "d");
         }},
    };
    for (const SweepCase &c : cases) {
        // Adds the row's name to failures reported further down, including those raised inside its
        // own check.
        SCOPED_TRACE(c.name);
        reset_active_low = c.reset_low;
        preset_active_low = c.preset_low;
        netlist_phase = c.netlist;
        network_t *network = read_text(c.blif);
        ASSERT_NE(network, nullptr);
        tv_eval::sim_options_t options;
        options.reset_active_low = c.reset_low;
        options.preset_active_low = c.preset_low;
        // Input names are collected before the sweep and the same vectors serve both runs, so a
        // difference can come only from the network.
        auto vectors = random_vectors(real_inputs(network), 64);
        auto before = tv_eval::simulate(network, vectors, options);
        // The second pass runs only if the first reports a change, since removing one node may
        // open the way to further removals. The latch count below refers to the state after both
        // passes.
        if (network_sweep(network))  // as the sweep command does
            network_sweep(network);
        // Clears the buffer so that the text printed on failure comes from the network check
        // alone.
        error_buffer_reset();
        EXPECT_TRUE(network_check(network)) << error_buffer_text();
        EXPECT_EQ(list_length(network->latches), c.latches_after);
        if (c.simulate) {
            auto after = tv_eval::simulate(network, vectors, options);
            // Fatal, because the loop below indexes both results by the length of the first one.
            ASSERT_EQ(before.size(), after.size());
            // For constant-1 data with initial value 2, cycle 0 shows the unknown start value
            // before the sweep and 1 after it; from cycle 1 on both are 1. Such a row starts
            // comparing at index 1.
            for (size_t i = c.skip_first_cycle ? 1 : 0; i < before.size(); i++)
                EXPECT_EQ(before[i], after[i]) << "cycle " << i;
        }
        // Rows without a check of their own pass null, and calling an empty std::function would
        // throw.
        if (c.check)
            c.check(network);
        network_free(network);
    }
}

TEST_F(Sweep, BuffersAndConstantsAreAbsorbed)
{
    // n = a one + b, with one constant 1, so it equals a + b and can do with two fanins. p = a b'
    // is the node that gets a buffer added by hand.
    network_t *network = read_text(".model t\n.inputs a b\n.outputs o p\n.names one\n1\n"
                                   ".names a one b n\n11- 1\n--1 1\n.names n o\n1 1\n.names a b p\n10 1\n.end\n");
    ASSERT_NE(network, nullptr);
    // Taken before the buffer is inserted, so the comparison at the end also shows that the splice
    // did not change the function.
    std::string table = tv_eval::truth_table(network);
    node_t *p = network_find_node(network, "p");
    node_t *x = node_get_fanin(p, 0);
    // Puts a buffer between x and output p: a node for the positive literal of x is created, added
    // to the network, and then takes x's place as p's fanin.
    node_t *buffer = node_literal(x, 1);
    network_add_node(network, buffer);
    node_swap_fanin(p, x, buffer);
    node_t *n = node_get_fanin(network_find_node(network, "o"), 0);
    // Makes sure the constant is still a fanin before the sweep; otherwise the count of two below
    // would prove nothing.
    ASSERT_EQ(n->nin, 3);

    network_sweep(network);
    // Compares pointers: p must read the very same node x again, not a copy of it.
    EXPECT_EQ(node_get_fanin(p, 0), x);
    node_t *driver = node_get_fanin(network_find_node(network, "o"), 0);
    EXPECT_EQ(driver->nin, 2);  // the constant-1 fanin is gone
    EXPECT_EQ(network_find_node(network, "one"), nullptr);
    EXPECT_EQ(tv_eval::truth_table(network), table);
    network_free(network);
}

TEST_F(Sweep, DontCareNetworkMustFitTheCareNetwork)
{
    // The care network is a single AND with nothing to remove, so a change reported by the sweep
    // must come from its don't-care network.
    const char *text = ".model t\n.inputs a b\n.outputs o\n.names a b o\n11 1\n.end\n";
    for (int fits = 0; fits < 2; fits++) {
        network_t *network = read_text(text);
        // The fitting don't-care network uses a, which the care network has as an input. The other
        // one reads zz, which the care network does not know.
        network_t *dc = read_text(fits ? ".model dc\n.inputs a\n.outputs o\n.names a o\n1 1\n.end\n"
                                       : ".model dc\n.inputs zz\n.outputs o\n.names zz o\n1 1\n.end\n");
        // After this dc is reached through the care network and is not freed separately here. In
        // the misfit round the pointer must not be followed after the sweep, as the network has
        // let go of it.
        network->dc_network = dc;
        int changed = network_sweep(network);
        if (fits) {
            EXPECT_EQ(network->dc_network, dc);
        } else {
            EXPECT_EQ(network->dc_network, nullptr);
            // Dropping the don't-care network counts as a change, even though no node of the care
            // network was touched.
            EXPECT_EQ(changed, 1);
        }
        network_free(network);
    }
}

TEST_F(Sweep, XorOfAnXorSharingAnInputCollapses)
{
    // o = x ^ t with t = x ^ y, which is simply y. For x = 1 and y = 0, t is 1 and o is 0.
    network_t *network = read_text(".model t\n.inputs x y\n.outputs o\n.names x y t\n10 1\n01 1\n"
                                   ".names x t o\n10 1\n01 1\n.end\n");
    std::string table = tv_eval::truth_table(network);
    network_sweep(network);
    EXPECT_EQ(tv_eval::truth_table(network), table);
    node_t *driver = node_get_fanin(network_find_node(network, "o"), 0);
    for (int i = 0; i < driver->nin; i++)  // x ^ (x ^ y) no longer reads t
        EXPECT_TRUE(driver->fanin[i]->type == PRIMARY_INPUT);
    network_free(network);
}

// Of the tables of two fanins or more a sweep takes in only an XOR into an
// XOR sharing an input: every other pairing keeps its fanins.
TEST_F(Sweep, OnlyAnXorPairOfWideTablesIsTakenIn)
{
    struct row_t {
        const char *name;
        const char *t_cubes; // t over x y (z)
        const char *t_inputs;
        const char *o_cubes; // o over x t
        bool collapses;
    };
    // Only the first row may collapse. The others are near misses: the XNOR differs from it just
    // by complement, and the last row is the odd parity of three inputs, whose table is too wide.
    const row_t rows[] = {
        {"xor into xor", "10 1\n01 1\n", "x y", "10 1\n01 1\n", true},
        {"xnor into xor", "00 1\n11 1\n", "x y", "10 1\n01 1\n", false},
        {"and into xor", "11 1\n", "x y", "10 1\n01 1\n", false},
        {"xor into and", "10 1\n01 1\n", "x y", "11 1\n", false},
        {"or into xor", "1- 1\n-1 1\n", "x y", "10 1\n01 1\n", false},
        {"wide xor into xor", "100 1\n010 1\n001 1\n111 1\n", "x y z", "10 1\n01 1\n", false},
    };
    for (const row_t &r : rows) {
        // All rows declare x, y and z, though just the last one uses z. The number of names in
        // t_inputs must match the width of the cubes: two characters for "x y", three for "x y z".
        std::string text = std::string(".model t\n.inputs x y z\n.outputs o\n.names ") + r.t_inputs + " t\n" +
                           r.t_cubes + ".names x t o\n" + r.o_cubes + ".end\n";
        network_t *network = read_text(text);
        ASSERT_NE(network, nullptr) << r.name;
        std::string table = tv_eval::truth_table(network);
        network_sweep(network);
        EXPECT_EQ(tv_eval::truth_table(network), table) << r.name;
        node_t *driver = node_get_fanin(network_find_node(network, "o"), 0);
        // The text defines t and o and nothing else, so a fanin of o's driver that is no primary
        // input has to be t.
        bool reads_t = false;
        for (int i = 0; i < driver->nin; i++)
            reads_t = reads_t || driver->fanin[i]->type != PRIMARY_INPUT;
        EXPECT_EQ(reads_t, !r.collapses) << r.name;
        network_free(network);
    }
}

// Every internal node reads distinct fanins, each of which occurs in some
// cube: what classification and printing take for granted.
void expect_minimum_base(network_t *network, const std::string &where)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != INTERNAL)
            continue;
        for (int i = 0; i < node->nin; i++) {
            bool occurs = false;
            // A pin counts as used when at least one cube has a 0 or 1 literal for it. A node
            // without cubes, constant 0, therefore passes only if it has no fanins at all.
            for (int c = 0; c < node->F->count; c++)
                occurs = occurs || node_get_literal(node_get_cube(node, c), i) != NODE_LIT_ABSENT;
            EXPECT_TRUE(occurs) << where << ": " << node->name << " pin " << i;
            // Compares each pair once, by node identity.
            for (int k = i + 1; k < node->nin; k++)
                EXPECT_NE(node->fanin[i], node->fanin[k]) << where << ": " << node->name;
        }
    }
}

// Prints every node the way the shell's print does, into a temporary file.
void print_all(network_t *network)
{
    // The text is thrown away; what matters is that printing gets through each node. The temporary
    // file disappears when it is closed.
    FILE *fp = std::tmpfile();
    ASSERT_NE(fp, nullptr);
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next)
        node_print_equation(fp, static_cast<node_t *>(it->data));
    std::fclose(fp);
}

TEST_F(Sweep, RepeatedFaninsAreMergedToMinimumBase)
{
    // In the second network b = a, so f shrinks to a c' and g = a c + a c' to a. In the third, x
    // and y are both a', hence z = a b + a' b = b and f = b a + a = a.
    const char *cases[][2] = {
        // n1 and n0 are output buffers the reader removes: n2 then reads
        // i3 and i1 twice, with opposite literals, and is constant 0.
        {"output buffers", ".model t\n.inputs i1 i3\n.outputs n1 n2 n0\n.names i3 n0\n1 1\n.names i1 n1\n1 1\n"
                           ".names i3 n1 n0 i1 n2\n0010 1\n.end\n"},
        // b is an internal buffer of a: f = a b c' + a' b c reads a twice.
        {"internal buffer", ".model t\n.inputs a c\n.outputs f g\n.names a b\n1 1\n.names a b c f\n110 1\n011 1\n"
                            ".names a b c g\n1-1 1\n-10 1\n.end\n"},
        // a chain of buffers and inverters folding back onto one input.
        {"inverter chain", ".model t\n.inputs a b\n.outputs f\n.names a x\n0 1\n.names x y\n1 1\n"
                           ".names a y b z\n1-1 1\n-11 1\n.names z a y f\n1-0 1\n-10 1\n.end\n"},
    };
    for (const auto &c : cases) {
        network_t *network = read_text(c[1]);
        ASSERT_NE(network, nullptr) << c[0];
        std::string table = tv_eval::truth_table(network);
        // Checked once before the sweep as well, so that a repeated fanin left by the reader is
        // reported as such and not blamed on the sweep.
        expect_minimum_base(network, std::string(c[0]) + " after reading");
        network_sweep(network);
        expect_minimum_base(network, c[0]);
        print_all(network);
        EXPECT_EQ(tv_eval::truth_table(network), table) << c[0];
        network_free(network);
    }
}

// Random small networks rich in buffers, inverters, constants and repeated
// signals: sweep keeps the function and leaves every node printable.
TEST_F(Sweep, RandomNetworksStayAtMinimumBase)
{
    std::mt19937 rng(4242);
    // Gives 0 to n - 1. n must be positive, since it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; round++) {
        int inputs = 1 + pick(4);
        std::vector<std::string> signals;
        std::string text = ".model r\n.inputs";
        for (int i = 0; i < inputs; i++) {
            signals.push_back("i" + std::to_string(i));
            text += " " + signals.back();
        }
        std::string body;
        std::vector<std::string> nodes;
        int count = 1 + pick(9);
        for (int k = 0; k < count; k++) {
            std::string name = "n" + std::to_string(k);
            // Of the ten kinds, 0 to 2 make a buffer or inverter, 3 a constant without fanins, and
            // 4 to 9 a random table over one to four fanins.
            int kind = pick(10);
            int nin = kind < 3 ? 1 : kind == 3 ? 0 : 1 + pick(4);
            std::vector<std::string> fanins;
            // Drawn with replacement, so the same signal can land on several pins, which is the
            // situation under test.
            for (int i = 0; i < nin; i++)
                fanins.push_back(signals[static_cast<size_t>(pick(static_cast<int>(signals.size())))]);
            body += ".names";
            for (const std::string &f : fanins)
                body += " " + f;
            body += " " + name + "\n";
            if (nin == 0) {
                if (pick(2))
                    body += "1\n";
            } else if (kind < 3) {
                body += pick(2) ? "1 1\n" : "0 1\n";
            } else {
                // Zero to three cubes, each position being 0, 1 or don't care. Zero cubes give a
                // constant 0 that still names its fanins, and a column of dashes gives a fanin the
                // function ignores.
                for (int c = pick(4); c > 0; c--) {
                    for (int i = 0; i < nin; i++)
                        body += "01-"[pick(3)];
                    body += " 1\n";
                }
            }
            // Added only after the node's own fanins were drawn, so a node reads inputs and
            // earlier nodes and the network has no cycles.
            signals.push_back(name);
            nodes.push_back(name);
        }
        text += "\n.outputs";
        // The last node is always an output, so the list is never empty. Others are chosen by
        // chance; one left out that no other node reads is dead logic for the sweep to remove.
        for (const std::string &n : nodes)
            if (n == nodes.back() || pick(2))
                text += " " + n;
        text += "\n" + body + ".end\n";

        network_t *network = read_text(text);
        // The whole text is the failure message, so a failing network can be turned into a fixed
        // case.
        ASSERT_NE(network, nullptr) << text;
        std::string table = tv_eval::truth_table(network);
        network_sweep(network);
        expect_minimum_base(network, text);
        print_all(network);
        EXPECT_EQ(tv_eval::truth_table(network), table) << text;
        network_free(network);
    }
}

TEST_F(Sweep, CommandUsage)
{
    network_t *network = read_text(".model t\n.inputs a\n.outputs o\n.names a o\n0 1\n.end\n");
    FILE *err = std::tmpfile();
    // Has to be redirected before the first command, whose usage message is the text under test.
    command_error_stream = err;
    EXPECT_EQ(command_execute_line(&network, "sweep x"), 1);
    EXPECT_EQ(command_execute_line(&network, "sweep"), 0);
    // A second sweep of the same network must also return 0: the status tells whether the command
    // was accepted, not whether anything changed.
    EXPECT_EQ(command_execute_line(&network, "sweep"), 0);
    std::fflush(err);
    // The stream was written to and is now read, which C allows only after repositioning; without
    // the rewind the read would also start at the end.
    std::rewind(err);
    char buf[64] = {0};
    size_t n = std::fread(buf, 1, sizeof buf - 1, err);
    // An exact match, so the two accepted sweeps must not have written anything to the error
    // stream.
    EXPECT_EQ(std::string(buf, n), "usage: sweep\n");
    network_free(network);
}

}  // namespace
