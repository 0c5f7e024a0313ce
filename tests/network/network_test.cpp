// Networks: adding, naming, deleting, copying, traversal orders, the
// don't-care network and the consistency check.
#include "net_test_util.h"
#include "network_eval.h"

#include <string>
#include <unordered_set>
#include <vector>

using namespace nt;

namespace {

// Each test starts on a fresh network holding the inputs a, b and c, added in that order, which
// the expected orders and truth tables below rely on. TearDown frees net together with the nodes
// added to it, so a test frees only what it allocates beside it; the tests that hang a second
// network on net->dc_network do not free that one separately.
struct Net : ::testing::Test {
    network_t *net = nullptr;
    node_t *a = nullptr, *b = nullptr, *c = nullptr;
    void SetUp() override
    {
        // name_mode is global and not part of a network, so it is set again before each test.
        name_mode = LONG_NAME_MODE;
        net = network_alloc();
        a = add_pi(net, "a");
        b = add_pi(net, "b");
        c = add_pi(net, "c");
    }
    void TearDown() override { network_free(net); }
};

} // namespace

TEST_F(Net, AddingNodesGivesNamesAndKeepsTables)
{
    node_t *x = add(net, "[3]", {a}, {"1"});
    // The name is copied before the second add, so the later check on first speaks of the name x
    // got on being added.
    std::string first = x->name;
    node_t *y = add(net, "[3]", {b}, {"1"});
    EXPECT_STRNE(y->name, "[3]");
    EXPECT_EQ(first, "[3]");
    int n;
    // A clash on a name of the bracketed number form is settled by giving the newcomer another
    // name of that same form, and the name table must already know it.
    EXPECT_TRUE(node_parse_default_name(y->name, &n));
    EXPECT_EQ(network_find_node(net, y->name), y);
    EXPECT_EQ(network_num_internal(net), 2);
    EXPECT_TRUE(consistent(net));
    // A clash on an ordinary name is not settled but stops the program. The statement runs in a
    // child process, so net is unchanged here and the test can go on using it.
    EXPECT_DEATH(add(net, "a", {b}, {"1"}), "attempt to add node with same name as some existing node");
    // A short name already taken is replaced by a fresh one.
    node_t *z = make({c}, {"0"});
    // z gets its own copy of the text, so the clash is one of equal strings and not of a shared
    // pointer.
    z->short_name = dup_string(a->short_name);
    network_add_node(net, z);
    EXPECT_STRNE(z->short_name, a->short_name);
    EXPECT_TRUE(consistent(net));
}

TEST_F(Net, PrimaryOutputTakesTheDriversName)
{
    node_t *d = add(net, "out", {a, b}, {"11"});
    // One name table serves drivers and outputs alike, so the name can belong to only one of them:
    // it moves to the output, d is renamed, and looking up "out" now gives the output.
    node_t *po = network_add_primary_output(net, d);
    EXPECT_STREQ(po->name, "out");
    EXPECT_STRNE(d->name, "out");
    EXPECT_EQ(network_find_node(net, "out"), po);
    EXPECT_EQ(network_num_po(net), 1);
    EXPECT_EQ(network_get_po(net, 0), po);
    // The count itself and -1 are the nearest indexes outside the range; both give null and do not
    // stop the program.
    EXPECT_EQ(network_get_po(net, network_num_po(net)), nullptr);
    EXPECT_EQ(network_get_pi(net, -1), nullptr);
    node_t *fresh = network_add_primary_output_fresh_name(net, d);
    EXPECT_NE(fresh->name, nullptr);
    // The output with a fresh name takes nothing from its driver, so d is still found under the
    // name it was given when the first output was added.
    EXPECT_EQ(network_find_node(net, d->name), d);
    EXPECT_TRUE(consistent(net));
    EXPECT_STREQ(network_name(net), "unknown");
    network_set_name(net, "top");
    EXPECT_STREQ(network_name(net), "top");
}

// A default name held in the network or in its don't-care network is
// passed over; the fresh output keeps its own default name and the driver
// its name.
TEST_F(Net, DefaultNamesSkipNamesOfTheDontCareNetwork)
{
    network_t *dc = network_alloc();
    add_pi(dc, "[900]");
    add_pi(dc, "[901]");
    net->dc_network = dc;
    add(net, "[902]", {a}, {"1"});
    // The wanted "[900]" is free in net and taken only in dc. The replacement must also miss
    // "[901]", held by dc, and "[902]", held by net, so both name tables have to be asked.
    node_t *x = add(net, "[900]", {b}, {"1"});
    int n = 0;
    ASSERT_TRUE(node_parse_default_name(x->name, &n));
    for (const char *taken : {"[900]", "[901]", "[902]"})
        EXPECT_STRNE(x->name, taken);
    EXPECT_EQ(network_find_node(dc, x->name), nullptr);
    EXPECT_EQ(network_find_node(net, x->name), x);
    node_t *po = network_add_primary_output_fresh_name(net, x);
    // The name is read after the output was added, so the checks below compare the two names as
    // they stand side by side in the network.
    std::string xname = x->name;
    EXPECT_TRUE(node_parse_default_name(po->name, &n));
    EXPECT_NE(xname, po->name);
    EXPECT_EQ(network_find_node(net, po->name), po);
    EXPECT_EQ(network_find_node(net, xname.c_str()), x);
    EXPECT_TRUE(consistent(net));
}

TEST_F(Net, DeleteAndRename)
{
    node_t *x = add(net, "x", {a, b}, {"11"});
    node_t *y = add(net, "y", {x, c}, {"1-", "-1"});
    // y reads x on pin 0, so deleting it must also take its entry off x's fanout list, which then
    // is empty.
    network_delete_node(net, y);
    EXPECT_EQ(node_num_fanout(x), 0);
    EXPECT_TRUE(consistent(net));
    // The new name is handed over as an allocated copy, which the test does not free afterwards.
    network_change_name(net, x, dup_string("renamed"));
    EXPECT_EQ(network_find_node(net, "renamed"), x);
    EXPECT_EQ(network_find_node(net, "x"), nullptr);
    EXPECT_TRUE(consistent(net));
    // Before the swap x is "renamed" and the input is "a"; afterwards both the name fields and the
    // name table entries must have crossed over.
    network_swap_names(net, x, a);
    EXPECT_STREQ(x->name, "a");
    EXPECT_EQ(network_find_node(net, "a"), x);
    EXPECT_EQ(network_find_node(net, "renamed"), a);
    EXPECT_TRUE(consistent(net));
    // Changing the type must move the node between the terminal lists too: the output count goes
    // from 0 to 1 and back to 0.
    network_change_node_type(net, x, PRIMARY_OUTPUT);
    EXPECT_EQ(network_num_po(net), 1);
    network_change_node_type(net, x, INTERNAL);
    EXPECT_EQ(network_num_po(net), 0);
    EXPECT_DEATH(network_change_name(net, x, dup_string("b")), "network_change_name: node with same name already exists");
    network_t *other = network_alloc();
    node_t *o = add_pi(other, "o");
    // o belongs to the other network, and deletion checks this membership before it touches
    // anything in net.
    EXPECT_DEATH(network_delete_node(net, o), "network_delete_node: attempt to delete node not in network");
    network_free(other);
    // Deleting while walking the node list.
    list_gen_t *gen;
    node_t *p;
    // The node under the walk is deleted through the generator, so that the walk can step on from
    // it. With y gone, x is the one internal node left, and the inputs are passed over.
    foreach_node(net, gen, p) if (p->type == INTERNAL) network_delete_node_gen(net, gen);
    EXPECT_EQ(network_num_internal(net), 0);
    EXPECT_TRUE(consistent(net));
}

TEST_F(Net, DepthFirstOrdersAndBoundedWalks)
{
    node_t *x = add(net, "x", {a, b}, {"11"});
    node_t *y = add(net, "y", {x, c}, {"1-", "-1"});
    node_t *w = add(net, "w", {b}, {"0"}); // feeds nothing: a root of its own
    node_t *o = network_add_primary_output(net, y);
    // after the swap y is the output, the driver carries a generated name
    std::vector<node_t *> dfs = nodes_of(network_dfs(net));
    // From the output o the walk goes down to y, whose pin 0 is x, so a, b and x come first, then
    // c from pin 1, then y and o. The root w follows last, and its fanin b is not repeated.
    EXPECT_EQ(dfs, (std::vector<node_t *>{a, b, x, c, y, o, w}));
    std::vector<node_t *> fwd = nodes_of(network_dfs_from_input(net));
    // every node after all its fanouts
    for (size_t i = 0; i < fwd.size(); i++)
        for (size_t j = i + 1; j < fwd.size(); j++) EXPECT_LT(node_fanin_position(fwd[j], fwd[i]), 0);
    // Seven nodes: three inputs, the tables x, y and w, and the output.
    EXPECT_EQ(fwd.size(), 7u);
    EXPECT_TRUE(nodes_of(network_tfi(o, 0)).empty());
    EXPECT_EQ(nodes_of(network_tfi(o, 1)), (std::vector<node_t *>{o->fanin[0]}));
    EXPECT_EQ(nodes_of(network_tfi(o->fanin[0], 1)), (std::vector<node_t *>{x, c}));
    // The bound counts links back from the node, which is itself left out. One link from y gives x
    // and c; two links add a and b, placed before x because they are its fanins.
    EXPECT_EQ(nodes_of(network_tfi(o->fanin[0], 2)), (std::vector<node_t *>{a, b, x, c}));
    EXPECT_EQ(nodes_of(network_tfo(a, 1)), (std::vector<node_t *>{x}));
    // A bound beyond the real depth does no harm: the walk ends at the output. Here the order is
    // turned round, with each node after its own fanouts, so o and y precede x.
    EXPECT_EQ(nodes_of(network_tfo(b, 10)), (std::vector<node_t *>{o, y, x, w}));
    // a sits on both pins of dup2 but must be listed once.
    node_t *dup2 = add(net, "dup2", {a, a}, {"11"});
    EXPECT_EQ(nodes_of(network_tfi(dup2, 1)), (std::vector<node_t *>{a}));
}

namespace {

// The depth-first order as it is defined: from each output in turn, then
// from each node in list order that nothing reads (outputs aside), fanins
// in pin order, every node after its fanins, once.
void reference_visit(node_t *node, std::unordered_set<node_t *> &seen, std::vector<node_t *> &order)
{
    // The node is marked on entry, before its fanins are visited, so a node reached along several
    // paths is listed only the first time.
    if (!seen.insert(node).second) return;
    for (int i = 0; i < node->nin; i++) reference_visit(node->fanin[i], seen, order);
    order.push_back(node);
}

std::vector<node_t *> reference_dfs(network_t *net)
{
    std::unordered_set<node_t *> seen;
    std::vector<node_t *> order;
    for (list_item_t *it = net->po->first; it != nullptr; it = it->next)
        reference_visit(static_cast<node_t *>(it->data), seen, order);
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        // Outputs have no fanouts either, but the first loop already took them. What remains are
        // tables and inputs that nothing reads.
        if (node_num_fanout(node) == 0 && node->type != PRIMARY_OUTPUT) reference_visit(node, seen, order);
    }
    return order;
}

} // namespace

// Random networks of small tables, in three kinds: the outputs reach every
// node, some tables feed nothing, and some inputs are read by nothing.
TEST_F(Net, DepthFirstOrderMatchesItsDefinition)
{
    // A fixed seed gives the same sixty networks in each run, so a failing round number can be
    // reproduced.
    uint32_t seed = 12345;
    auto next = [&](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // shifted away before the remainder is taken.
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 60; round++) {
        int kind = round % 3;
        network_t *n = network_alloc();
        std::vector<node_t *> pool;
        for (int i = 0; i < 6; i++) pool.push_back(add_pi(n, ("i" + std::to_string(i)).c_str()));
        // This input is kept out of pool, so no table can pick it and it stays a root of its own.
        if (kind == 2) add_pi(n, "unread");
        std::vector<node_t *> tables;
        for (int i = 0; i < 40; i++) {
            // The first three read every input.
            node_t *x = i < 3 ? pool[(size_t)(2 * i)] : pool[next((uint32_t)pool.size())];
            // Tables 0, 1 and 2 take the pairs i0 i1, i2 i3 and i4 i5, so each input in pool is
            // read at least once. Later tables pick freely among the inputs and the tables made so
            // far.
            node_t *y = i < 3 ? pool[(size_t)(2 * i + 1)] : pool[next((uint32_t)pool.size())];
            // When both picks are the same node the table becomes an inverter of it, so no table
            // gets one fanin twice. Fanins come from nodes already made, which keeps the network
            // free of cycles.
            node_t *t = x == y ? add(n, nullptr, {x}, {"0"}) : add(n, nullptr, {x, y}, {"11"});
            pool.push_back(t);
            tables.push_back(t);
        }
        // Every table nothing reads becomes an output, except a few when
        // some are to feed nothing.
        int left_dead = 0;
        for (node_t *t : tables)
            if (node_num_fanout(t) == 0) {
                // In kind 1 the first two unread tables get no output, so the walk must find them
                // in its second stage, in node list order.
                if (kind == 1 && left_dead < 2) {
                    left_dead++;
                    continue;
                }
                network_add_primary_output(n, t);
            }
        std::vector<node_t *> want = reference_dfs(n);
        std::vector<node_t *> got = nodes_of(network_dfs(n));
        EXPECT_EQ(got, want) << "round " << round;
        if (kind == 0) {
            // In kind 0 each unread table has an output and each input a reader, so the outputs
            // reach the whole network and the list must be as long as tables, inputs and outputs
            // together.
            EXPECT_EQ(got.size(), (size_t)network_num_internal(n) + network_num_pi(n) + network_num_po(n));
        }
        network_free(n);
    }
}

TEST_F(Net, CyclesStopTheWalks)
{
    node_t *p = add(net, "p", {a, a}, {"11"});
    node_t *q = add(net, "q", {p}, {"0"});
    // q reads p and so cannot exist before p is added. The loop is therefore closed afterwards, by
    // putting q in place of a among p's fanins.
    node_swap_fanin(p, a, q);
    network_add_primary_output(net, q);
    EXPECT_DEATH(network_dfs(net), "network_dfs: network contains a cycle\n");
    EXPECT_DEATH(network_tfi(p, 5), "network_tfi: network contains a cycle\n");
    EXPECT_DEATH(network_tfo(p, 5), "network_tfo: network contains a cycle\n");
    // a loop that reaches no root is not listed
    network_t *n2 = network_alloc();
    node_t *i = add_pi(n2, "i");
    node_t *u = add(n2, "u", {i}, {"1"});
    node_t *v = add(n2, "v", {u}, {"0"});
    node_t *r = add(n2, "r", {i}, {"0"});
    node_swap_fanin(u, i, v);
    network_add_primary_output(n2, r);
    std::vector<node_t *> dfs = nodes_of(network_dfs(n2));
    // The three are i, r and the output. u and v read each other, so neither is without a fanout
    // and neither is a root, and as nothing leads from r to them the walk does not meet the cycle.
    EXPECT_EQ(dfs.size(), 3u);
    network_free(n2);
}

TEST_F(Net, DeepChainNeedsNoDeepStack)
{
    node_t *prev = a;
    // A chain of 200000 inverters would need as many nested calls in a walk that recurses once per
    // link, more than an ordinary stack can be counted on to hold.
    for (int i = 0; i < 200000; i++) prev = add(net, nullptr, {prev}, {"0"});
    network_add_primary_output(net, prev);
    array_t *order = network_dfs(net);
    // Beside the chain there are a, b, c and the output. b and c are read by nothing and are
    // listed as roots.
    EXPECT_EQ(array_n(order), 200000 + 4);
    array_release(order);
    order = network_dfs_from_input(net);
    EXPECT_EQ(array_n(order), 200000 + 4);
    array_release(order);
    EXPECT_TRUE(consistent(net));
}

TEST_F(Net, CopyIsDeepAndMapsThroughCopy)
{
    node_t *x = add(net, "x", {a, b}, {"10", "01"});
    node_t *o = network_add_primary_output(net, x);
    node_t *lin = network_add_primary_output(net, c);
    // A latch joins two terminals: what it stores leaves the logic at the output node lin and
    // comes back in at the input node lout.
    node_t *lout = add_pi(net, "q");
    latch_t *latch = nullptr;
    network_create_latch(net, &latch, lin, lout);
    latch->initial_value = 1;
    latch->synch_type = LATCH_RISING_EDGE;
    node_t *clk = add_pi(net, "clk");
    node_t *cpo = network_add_primary_output_fresh_name(net, clk);
    // The control, too, is an output node, here one driven by the input clk, so the copy has a
    // third terminal of the latch to map.
    latch_set_control(latch, cpo);
    latch_set_instance_name(latch, "inst");
    clock_desc_t *ck = clock_new("clk");
    network_add_clock(net, ck);
    network_t *copy = network_dup(net);
    EXPECT_TRUE(consistent(copy));
    EXPECT_EQ(output_tables(copy), output_tables(net));
    // After the copy each original node's copy field leads to its counterpart, which the checks
    // below use to translate expected pointers.
    EXPECT_EQ(o->copy->network, copy);
    // The next line follows the first list item, so a wrong length has to end the test here.
    ASSERT_EQ(list_length(copy->latches), 1);
    latch_t *l2 = static_cast<latch_t *>(copy->latches->first->data);
    // The copied latch must point at nodes of the new network. Its pointers are compared with the
    // copy fields, since a pointer into net would carry an equal name and yet be wrong.
    EXPECT_EQ(l2->latch_input, lin->copy);
    EXPECT_EQ(l2->latch_output, lout->copy);
    EXPECT_EQ(l2->control, cpo->copy);
    EXPECT_EQ(l2->initial_value, 1);
    EXPECT_EQ(l2->synch_type, LATCH_RISING_EDGE);
    EXPECT_STREQ(l2->instance_name, "inst");
    EXPECT_TRUE(network_is_latch_control(copy, cpo->copy));
    EXPECT_EQ(network_num_clock(copy), 1);
    EXPECT_EQ(network_find_clock(copy, "clk")->network, copy);
    // The copy is freed before net is checked again, so anything the two still shared would show
    // up as damage in net.
    network_free(copy);
    EXPECT_TRUE(consistent(net));
}

TEST_F(Net, CheckReportsTheFirstProblem)
{
    node_t *x = add(net, "x", {a, b}, {"11"});
    node_t *o = network_add_primary_output(net, x);
    EXPECT_TRUE(consistent(net));
    // an output with two fanins
    node_t **two = zalloc_n<node_t *>(2);
    two[0] = o->fanin[0];
    two[1] = a;
    // Detaching goes by the old fanin array, so it comes before that array is freed. Once the two
    // pins are attached the fanout lists are right again, and the number of fanins is the only
    // thing wrong.
    node_detach_fanins(o);
    free(o->fanin);
    o->fanin = two;
    o->nin = 2;
    node_attach_fanins(o);
    // The whole error text is compared below, so what earlier checks may have left in the buffer
    // has to go first.
    error_buffer_reset();
    EXPECT_EQ(network_check(net), 0);
    EXPECT_STREQ(error_buffer_text(),
                 "network_check: inconsistency detected at {x} -- node on PO list has fanin not 1\n");
    // Pin 1 is taken off a's fanout list before nin drops to 1, as an entry left behind would name
    // a pin the node no longer has.
    node_detach_fanin(o, 1);
    o->nin = 1;
    EXPECT_TRUE(consistent(net));

    // Each case spoils one thing about the node n in an otherwise consistent network, names the
    // line network_check must then write, and undoes the damage exactly, since the same network
    // serves the next case.
    struct {
        void (*breakit)(network_t *, node_t *);
        void (*repair)(network_t *, node_t *);
        const char *line;
    } cases[] = {
        {[](network_t *, node_t *n) { n->type = 7; }, [](network_t *, node_t *n) { n->type = INTERNAL; },
         "network_check: inconsistency detected at n -- node type is not PI, PO, or INTERNAL\n"},
        {[](network_t *, node_t *n) { static_cast<node_fanout_t *>(n->fanin[0]->fanout->last->data)->pin = 1; },
         [](network_t *, node_t *n) { static_cast<node_fanout_t *>(n->fanin[0]->fanout->last->data)->pin = 0; },
         "network_check: inconsistency detected at n -- fanout list of some fanin is corrupted\n"},
        {[](network_t *, node_t *n) {
             node_fanout_t *again = zalloc_n<node_fanout_t>(1);
             again->fanout = n;
             again->pin = 0;
             // The list item is part of the entry itself, so entry and item are linked and later
             // freed as one.
             list_append_item(n->fanin[0]->fanout, &again->item, again);
         },
         [](network_t *, node_t *n) {
             void *d;
             // The second entry was appended, so it is the last one; it is unlinked before it is
             // freed.
             list_remove_last(n->fanin[0]->fanout, &d);
             free(d);
         },
         "network_check: inconsistency detected at n -- fanout duplicated for some node\n"},
        {[](network_t *net, node_t *n) { hash_table_insert(net->name_table, n->name, net->nodes->first->data); },
         [](network_t *net, node_t *n) { hash_table_insert(net->name_table, n->name, n); },
         "network_check: inconsistency detected at n -- node doesn't match in name_table\n"},
        {[](network_t *net, node_t *n) {
             // The delete call takes the address of the key, so it gets that of a local variable
             // and cannot change n->name.
             void *key = n->name;
             hash_table_delete(net->name_table, &key);
         },
         [](network_t *net, node_t *n) { hash_table_insert(net->name_table, n->name, n); },
         "network_check: inconsistency detected at n -- node name is not in name_table\n"},
        {[](network_t *net, node_t *) { hash_table_insert(net->name_table, "ghost", net->nodes->first->data); },
         [](network_t *net, node_t *) {
             void *key = const_cast<char *>("ghost");
             hash_table_delete(net->name_table, &key);
         },
         "network_check: inconsistency detected -- name_table contains superfluous entries\n"},
        {[](network_t *net, node_t *n) { hash_table_insert(net->short_name_table, n->short_name, net->nodes->first->data); },
         [](network_t *net, node_t *n) { hash_table_insert(net->short_name_table, n->short_name, n); },
         "network_check: inconsistency detected at n -- node doesn't match in short_name_table\n"},
        {[](network_t *net, node_t *) { list_append(net->pi, net->nodes->last->data); },
         [](network_t *net, node_t *) {
             void *d;
             list_remove_last(net->pi, &d);
         },
         "network_check: inconsistency detected at n -- node on PI list is not type PI\n"},
        {[](network_t *, node_t *n) {
             // The cube "1-" says nothing about the second fanin, which makes that fanin
             // superfluous. The old cover is released before the new one takes its place.
             sf_release(n->F);
             n->F = cover_of(2, {"1-"});
         },
         [](network_t *, node_t *n) {
             sf_release(n->F);
             n->F = cover_of(2, {"11"});
         },
         "node_check: inconsistency detected at n -- node is not minimum base\n"},
    };
    // The cases rely on n being added last: it is net->nodes->last, while net->nodes->first is
    // some other node. b is already read by x, so n's entry is also the last on the fanout list of
    // its fanin 0.
    node_t *n = add(net, "n", {b, c}, {"11"});
    for (auto &t : cases) {
        t.breakit(net, n);
        error_buffer_reset();
        EXPECT_EQ(network_check(net), 0);
        EXPECT_STREQ(error_buffer_text(), t.line);
        t.repair(net, n);
        // Checking after each repair keeps damage left by one case from being blamed on the next;
        // the text names the case.
        EXPECT_TRUE(consistent(net)) << t.line;
    }
}

TEST_F(Net, DontCareNetworkTableAndOutputNode)
{
    node_t *x = add(net, "x", {a, b}, {"11"});
    node_t *o = network_add_primary_output(net, x);
    // Without a don't-care network there is no table at all, which is told by null and not by an
    // empty table.
    EXPECT_EQ(network_dc_io_table(net), nullptr);
    network_t *dc = network_alloc();
    node_t *da = add_pi(dc, "a");
    node_t *db = add_pi(dc, "b");
    node_t *dx = add(dc, "x", {da, db}, {"10"});
    node_t *dout = network_add_primary_output(dc, dx);
    net->dc_network = dc;
    hash_table_t *io = network_dc_io_table(net);
    ASSERT_NE(io, nullptr);
    void *v = nullptr;
    // The table runs in two directions: an output of net leads to the don't-care output of the
    // same name, while an input of the don't-care network leads back to the input of net.
    EXPECT_TRUE(hash_table_lookup(io, o, &v));
    EXPECT_EQ(v, dout);
    EXPECT_TRUE(hash_table_lookup(io, da, &v));
    EXPECT_EQ(v, a);
    node_t *dcf = network_dc_output_node(o, io);
    // In entry p the value of leaf j is bit j of p, so a b' is true only in entry 1, where a is 1
    // and b is 0. The leaves are inputs of net, so the node was carried over from the don't-care
    // network's inputs.
    EXPECT_EQ(table(dcf, {a, b}), (std::vector<bool>{false, true, false, false}));
    hash_table_free(io);
    // The node was built for the caller and stands outside net, so the fixture's cleanup would not
    // reach it.
    node_release(dcf);
    network_t *merged = network_merge_dc(net);
    EXPECT_TRUE(consistent(merged));
    // x | (a b') = a
    std::vector<node_t *> pis = list_nodes(merged->pi);
    // a is bit 0 of the entry number, so the function a is true in the odd entries 1, 3, 5 and 7.
    EXPECT_EQ(table(network_get_po(merged, 0), pis), (std::vector<bool>{false, true, false, true, false, true, false, true}));
    network_free(merged);
}

// Inputs and outputs keep the order they joined the lists in while many of
// them change type, also in a copy, where the lists are made anew.
TEST_F(Net, ChangingTheTypeOfManyTerminalsKeepsTheListOrders)
{
    std::vector<node_t *> more;
    for (int i = 0; i < 40; i++)
        more.push_back(add_pi(net, ("p" + std::to_string(i)).c_str()));
    std::vector<node_t *> outs;
    for (int i = 0; i < 40; i++)
        outs.push_back(network_add_primary_output(net, add(net, ("x" + std::to_string(i)).c_str(), {more[(size_t)i]}, {"1"})));
    // Every third input becomes internal, then every sixth an input again
    // (at the end of the list); every fourth output internal.
    std::vector<std::string> want_pi = {"a", "b", "c"}, again;
    for (int i = 0; i < 40; i++) {
        if (i % 3 == 0) {
            // Fourteen of the forty inputs leave the list, those at 0, 3, up to 39. The seven at
            // multiples of 6 come back later and so land behind the ones that stayed.
            network_change_node_type(net, more[(size_t)i], INTERNAL);
            if (i % 6 == 0)
                again.push_back(more[(size_t)i]->name);
        } else {
            want_pi.push_back(more[(size_t)i]->name);
        }
    }
    for (int i = 0; i < 40; i += 6)
        network_change_node_type(net, more[(size_t)i], PRIMARY_INPUT);
    want_pi.insert(want_pi.end(), again.begin(), again.end());
    EXPECT_EQ(names_of(list_nodes(net->pi)), want_pi);
    std::vector<std::string> want_po;
    for (int i = 0; i < 40; i++) {
        if (i % 4 == 0)
            network_change_node_type(net, outs[(size_t)i], INTERNAL);
        else
            want_po.push_back(outs[(size_t)i]->name);
    }
    EXPECT_EQ(names_of(list_nodes(net->po)), want_po);

    network_t *copy = network_dup(net);
    for (int i = 0; i < 40; i += 6)
        network_change_node_type(copy, network_find_node(copy, more[(size_t)i]->name), INTERNAL);
    // The inputs changed in the copy are the seven that had rejoined at the end, so the expected
    // list is want_pi without its tail.
    std::vector<std::string> copy_pi(want_pi.begin(), want_pi.end() - (long)again.size());
    EXPECT_EQ(names_of(list_nodes(copy->pi)), copy_pi);
    network_change_node_type(copy, network_find_node(copy, want_po.back().c_str()), INTERNAL);
    EXPECT_EQ(names_of(list_nodes(copy->po)), std::vector<std::string>(want_po.begin(), want_po.end() - 1));
    // The original's lists are untouched by the copy's changes.
    EXPECT_EQ(names_of(list_nodes(net->pi)), want_pi);
    EXPECT_EQ(names_of(list_nodes(net->po)), want_po);
    // List membership and the type field are separate records of the same fact, so both networks
    // are checked for a node whose type disagrees with its list.
    for (network_t *n : {net, copy}) {
        for (node_t *pi : list_nodes(n->pi))
            EXPECT_EQ(pi->type, PRIMARY_INPUT) << pi->name;
        for (node_t *po : list_nodes(n->po))
            EXPECT_EQ(po->type, PRIMARY_OUTPUT) << po->name;
    }
    network_free(copy);
}

// Many terminals in both networks, in different orders and with names only
// one side has: each output and don't-care input finds its namesake.
TEST_F(Net, DontCareTableMatchesTerminalsByName)
{
    network_t *dc = network_alloc();
    std::vector<node_t *> care_out, dc_out, dc_in;
    for (int i = 0; i < 30; i++)
        add_pi(net, ("i" + std::to_string(i)).c_str());
    // The don't-care network has the odd inputs i29 down to i1, against the order in net, so
    // matching by position would pair the wrong ones.
    for (int i = 29; i >= 0; i -= 2)
        dc_in.push_back(add_pi(dc, ("i" + std::to_string(i)).c_str()));
    dc_in.push_back(add_pi(dc, "only_dc"));
    for (int i = 0; i < 20; i++)
        care_out.push_back(network_add_primary_output(net, add(net, ("o" + std::to_string(i)).c_str(), {a}, {"1"})));
    for (int i = 19; i >= 0; i -= 3)
        dc_out.push_back(network_add_primary_output(dc, add(dc, ("o" + std::to_string(i)).c_str(), {dc_in[0]}, {"1"})));
    net->dc_network = dc;
    hash_table_t *io = network_dc_io_table(net);
    ASSERT_NE(io, nullptr);
    for (node_t *po : care_out) {
        void *v = nullptr;
        bool found = hash_table_lookup(io, po, &v);
        int i = std::stoi(po->name + 1);
        // The don't-care outputs are o19, o16, down to o1. For o16 the difference is 3, which
        // divides by 3, so a partner is expected; for o18 it is 1, so none is.
        EXPECT_EQ(found, (19 - i) % 3 == 0) << po->name;
        if (found) {
            EXPECT_STREQ(static_cast<node_t *>(v)->name, po->name);
        }
    }
    for (node_t *pi : dc_in) {
        void *v = nullptr;
        bool found = hash_table_lookup(io, pi, &v);
        EXPECT_EQ(found, std::string(pi->name) != "only_dc") << pi->name;
        if (found) {
            EXPECT_EQ(static_cast<node_t *>(v), network_find_node(net, pi->name));
            // Both networks have a node of this name, so the match must also be shown to lie in
            // net.
            EXPECT_EQ(static_cast<node_t *>(v)->network, net);
        }
    }
    hash_table_free(io);
}

// Dead logic goes link by link; a latch whose output loses its last reader
// on the way goes with it, whichever pass that is, and a latch read by an
// output stays.
TEST(NetCleanup, LatchFreedAtTheEndOfADeadChainGoes)
{
    for (int length : {1, 2, 5}) {
        // The latch from d to q feeds only the chain; the one from a to k is read by the output's
        // table. With length 2, n1 reads n0 and n0 reads q: n1 goes first, then n0, and only then
        // has q lost its last reader, so its latch can go.
        std::string text = ".model t\n.inputs a b d clk\n.outputs o\n.latch d q re clk 0\n.latch a k re clk 0\n";
        std::string last = "q";
        for (int i = 0; i < length; i++) {
            std::string n = "n" + std::to_string(i);
            text += ".names " + last + " b " + n + "\n1- 1\n-1 1\n";
            last = n;
        }
        text += ".names k b o\n10 1\n.end\n";
        std::string why;
        network_t *n = tv_eval::read_blif_string(text, "cleanup", &why);
        // The parser's reason is printed on failure, and the test ends here because the lines
        // below use the network.
        ASSERT_NE(n, nullptr) << why;
        EXPECT_EQ(list_length(n->latches), 2);
        EXPECT_EQ(network_cleanup(n), 1);
        EXPECT_EQ(list_length(n->latches), 1) << length;
        EXPECT_EQ(network_find_node(n, "q"), nullptr) << length;
        EXPECT_EQ(network_find_node(n, "n0"), nullptr) << length;
        ASSERT_NE(network_find_node(n, "k"), nullptr);
        EXPECT_TRUE(consistent(n));
        network_free(n);
    }
}
