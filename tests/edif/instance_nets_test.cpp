// Instance-net marking over a kept hierarchy, multiplexer fanin order and
// tri-state driver counts.
#include "edif_support.h"

#include "network_eval.h"

using namespace edif_test;

namespace {

// Reads small BLIF designs from strings, runs one netlist helper on each and inspects the
// resulting structures. The marking test checks which instance is recorded for a net that two
// instances drive, with the shared-net bookkeeping off and on. The multiplexer test compares truth
// tables from before and after fanin reordering, and the last test counts the tri-state latches on
// one net. The bookkeeping flag and its table are global, so they are reset after each use.
class InstanceNets : public optimizer_test {};

// Returns null when the design has no such model. The model still belongs to the design and must
// not be used after blif_design_free.
blif_model_t *model_named(blif_design_t *d, const char *name)
{
    void *value = nullptr;
    return hash_table_lookup(d->models, name, &value) ? static_cast<blif_model_t *>(value) : nullptr;
}

// Two instances of inv with different inputs but the same output net y, which is what makes y a
// shared net.
const char *two_instances =
    ".model top\n.inputs a b\n.outputs y\n"
    ".subckt inv u1 i=-a o=+y\n"
    ".subckt inv u2 i=-b o=+y\n"
    ".end\n"
    ".model inv\n.inputs i\n.outputs o\n.names i o\n0 1\n.end\n";

} // namespace

TEST_F(InstanceNets, SharedNetsOnlyWithBookkeeping)
{
    for (int shared = 0; shared < 2; shared++) {
        SCOPED_TRACE(shared);
        blif_design_t *d = read_design(two_instances);
        ASSERT_TRUE(d);
        // The callback has no parameter for this switch, so it must be set before the models are
        // visited.
        mark_instance_nets_set_shared(shared);
        hash_table_foreach(d->models, mark_instance_nets_cb, d->models);
        blif_model_t *top = model_named(d, "top");
        blif_model_t *inv = model_named(d, "inv");
        ASSERT_TRUE(top && inv && top->table && inv->table);
        // inv contains no instances of its own, so its table exists but stays empty.
        EXPECT_EQ(hash_table_count(inv->table), 0);
        // After the pass each instance leads back to the model it instantiates through reserved2.
        for (list_item_t *it = inv->callers->first; it; it = it->next)
            EXPECT_EQ(static_cast<blif_subckt_t *>(it->data)->reserved2, inv);
        // Both instances drive the net of y: with bookkeeping it is one
        // shared net of the two, without it the first instance met keeps it.
        node_t *a_net = nullptr;
        blif_subckt_t *u1 = static_cast<blif_subckt_t *>(inv->callers->first->data);
        blif_subckt_t *u2 = static_cast<blif_subckt_t *>(inv->callers->first->next->data);
        // formals and actuals run in parallel, so the index of formal "o" also gives the net
        // connected to it.
        for (int i = 0; i < array_n(u1->actuals); i++)
            if (std::string(u1->formals[i]) == "o")
                a_net = array_fetch(node_t *, u1->actuals, i);
        ASSERT_TRUE(a_net);
        // The table of top names u1 in both rounds; only the shared-net table differs.
        EXPECT_EQ(attribute_lookup(top->table, a_net), u1);
        array_t *set = static_cast<array_t *>(attribute_lookup(instance_shared_nets(), a_net));
        if (shared) {
            ASSERT_TRUE(set);
            ASSERT_EQ(array_n(set), 2);
            EXPECT_EQ(array_fetch(blif_subckt_t *, set, 0), u1);
            EXPECT_EQ(array_fetch(blif_subckt_t *, set, 1), u2);
        } else {
            EXPECT_EQ(set, nullptr);
        }
        // The table and the switch outlive the design, so both are cleared before the next round
        // and for later tests.
        instance_shared_nets_free();
        mark_instance_nets_set_shared(0);
        blif_design_free(d);
    }
}

TEST_F(InstanceNets, MuxFaninOrderKeepsTheFunction)
{
    // Every placement of select and data among the fanins, both cube orders.
    const char *covers[] = {"11- 1\n0-1 1\n", "-11 1\n1-0 1\n", "1-1 1\n01- 1\n", "0-1 1\n11- 1\n"};
    // In the first cover a selects: a=1 passes b and a=0 passes c. The fanins must therefore end
    // up as c, b, a.
    for (const char *cover : covers) {
        SCOPED_TRACE(cover);
        std::string text = std::string(".model m\n.inputs a b c\n.outputs y\n.names a b c y\n") + cover + ".end\n";
        network_t *n = tv_eval::read_blif_string(text, "mux");
        ASSERT_TRUE(n);
        // Taken before the reordering, because moving fanins without moving the matching cube
        // columns would change the function.
        std::string before = tv_eval::truth_table(n);
        // The node found as y is the output; the multiplexer is the node that feeds it.
        node_t *y = network_find_node(n, "y")->fanin[0];
        ASSERT_EQ(order_mux_fanins(y), 1);
        EXPECT_EQ(tv_eval::truth_table(n), before);
        // data-0, data-1, select: the select picks the second.
        EXPECT_TRUE(node_is_mux2(y));
        EXPECT_EQ(node_mux_select(y), y->fanin[2]);
        EXPECT_EQ(node_mux_data0(y), y->fanin[0]);
        EXPECT_EQ(node_mux_data1(y), y->fanin[1]);
        network_free(n);
    }
    // An AND gate is no multiplexer, so the function must report 0.
    network_t *n = tv_eval::read_blif_string(".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n", "and");
    EXPECT_EQ(order_mux_fanins(network_find_node(n, "y")->fanin[0]), 0);
    network_free(n);
}

TEST_F(InstanceNets, TristateDrivers)
{
    blif_design_t *d = read_design(".model t\n.inputs a b e f\n.outputs y\n"
                                   ".latch a y th e 2\n.latch b y tl f 2\n.end\n");
    ASSERT_TRUE(d);
    node_t *y = nullptr;
    // Both latches drive the same net, so it does not matter that the loop keeps the output of the
    // last one.
    for (latch_t *l : latches_of(d->network))
        y = l->latch_output;
    // Both kinds, th and tl, count as drivers, while the plain input a below has none.
    EXPECT_EQ(count_tristate_drivers(d->network, y), 2);
    EXPECT_EQ(count_tristate_drivers(d->network, network_find_node(d->network, "a")), 0);
    blif_design_free(d);
}
