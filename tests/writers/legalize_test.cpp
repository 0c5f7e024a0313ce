// Name legalisation: character maps per format, validity, reserved and
// clashing names, the renaming of a model's ports, latches and internal
// nodes, bus-bit names and the output-name choice with hierarchy nets.
#include "io/io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "network_eval.h"

namespace {

// The mapping returns a malloc'd string, which is copied and freed here so that the tables can
// compare plain values. Without a network there are no node names to test a shortened name
// against.
std::string mapped(const char *name, int code, network_t *network = nullptr)
{
    char *m = legalize_char_map(name, code, network);
    std::string s = m;
    std::free(m);
    return s;
}

// A failed read is recorded as a test failure and null is still returned. The network belongs to
// the caller.
network_t *read_net(const std::string &text)
{
    std::string why;
    network_t *n = tv_eval::read_blif_string(text, "t.blif", &why);
    EXPECT_NE(n, nullptr) << why;
    return n;
}

// The keys are node addresses, so membership survives a renaming of the nodes. The tests pass such
// a set to name the nets that are not to be treated as ports; the caller frees the table.
hash_table_t *node_set(const std::vector<node_t *> &nodes)
{
    hash_table_t *t = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (node_t *n : nodes)
        hash_table_insert(t, n, nullptr);
    return t;
}

// Keeps the list order, so the expected vectors check the order of the ports as well as their
// names.
std::vector<std::string> names(list_t *list)
{
    std::vector<std::string> out;
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        out.push_back(static_cast<node_t *>(it->data)->name);
    return out;
}

} // namespace

TEST(Legalize, CharacterMapPerCode)
{
    // Codes 0, 3 and 8 turn "<3>" into "_3" and drop the closing bracket, whereas under code 8
    // each parenthesis becomes an underscore, "(2)" giving "_2_". Code 0 also lowers the case. In
    // code 7 a slash stands for a colon of the source, so a slash already in the name becomes an
    // underscore. Path parts with a leading underscore are dropped, as in "_u1/_u2/x".
    struct Case {
        const char *name;
        int code;
        const char *expected;
    } cases[] = {
        {"a<3>", 7, "a<3>"},
        {"u1:q", 7, "u1/q"},
        {"a<3>", 8, "a_3"},
        {"x(2)", 8, "x_2_"},
        {"a<3>", 3, "a_3"},
        {"AbC", 0, "abc"},
        {"AbC", 3, "AbC"},
        {"AbC", 8, "AbC"},
        {"u1:q", 8, "u1_q"},
        {"_u1/_u2/x", 8, "x"},
        {"_u1//*x", 3, "x"},
        {"a\\b", 8, "ab"},
        {"a/b", 7, "a_b"},
        {"a<3>tail", 8, "a_3"},
        {"a<3>tail", 7, "a<3>tail"}, // no network: code 7 keeps the whole name
        {"a<3>tail", 0, "a_3"},
        {"\xc4x\xd7y", 8, "_x\xd7y"},
        {"p-q", 8, "p-q"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapped(c.name, c.code), c.expected) << c.name << " code " << c.code;
}

TEST(Legalize, SuffixAfterIndexKeptOnlyAgainstACollision)
{
    network_t *net = read_net(".model m\n.inputs a<3> b<1>x\n.outputs y\n.names a<3> b<1>x y\n11 1\n.end\n");
    // "a<3>" is a node: "a<3>z" keeps its suffix; "b<1>" is none: cut.
    EXPECT_EQ(mapped("a<3>z", 7, net), "a<3>z");
    // Cutting "a<3>z" to "a<3>" would give two nets one name. Here the node is called "b<1>x" and
    // no node is called "b<1>", so the short form is free.
    EXPECT_EQ(mapped("b<1>x", 7, net), "b<1>");
    // Code 8 cuts the suffix although the network holds "a<3>": the collision test above applies
    // to code 7.
    EXPECT_EQ(mapped("a<3>z", 8, net), "a_3");
    network_free(net);
}

TEST(Legalize, Validity)
{
    // A 1 means invalid. A leading digit or underscore and the empty name are refused, while a
    // leading "*" passes under code 8. Angle brackets and the slash depend on the format: "a<3>"
    // is valid for code 7 and not for 8, "u1/q" for 7 and not for 3.
    struct Case {
        const char *name;
        int code;
        int invalid;
    } cases[] = {
        {"abc_1", 8, 0}, {"*x", 8, 0},  {"1a", 8, 1},   {"_a", 8, 1},   {"", 3, 1},
        {"a<3>", 7, 0},  {"a<3>", 8, 1}, {"u1/q", 7, 0}, {"u1/q", 3, 1}, {"a.b", 3, 1},
        {"[4]", 0, 1},   {"a b", 7, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(name_is_invalid(c.name, c.code), c.invalid) << c.name << " code " << c.code;
}

TEST(Legalize, ReservedAndLongNames)
{
    static const char *const words[] = {"node", "pin", "name"};
    hash_table_t *reserved = legal_reserved_table(words, 3, "io/wr_cupl");
    // The table of used names is shared state that outlives a network, so leftovers of an earlier
    // test are dropped first; otherwise the numbers in the expected names could shift.
    legalize_names_free();
    network_t *net = read_net(".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n");
    legalize_names(net, reserved, 3, nullptr); // a fresh used-name table for code 3
    std::string long_name(40, 'q');
    // The prefix is upper case for code 3 and lower case for code 0. The name of 40 characters
    // loses its first 12 when no table is passed, leaving 28 behind "XX0"; with the reserved table
    // all 40 stay.
    struct Case {
        std::string name;
        hash_table_t *table;
        int code;
        std::string expected;
    } cases[] = {
        {"node", reserved, 3, "XX0node"},
        {"node[3]", reserved, 3, "XX0node[3]"}, // the part before the last "[" is tested
        {"nodes", reserved, 3, "nodes"},
        {long_name, reserved, 3, "XX0" + long_name},                 // CUPL passes its words: not shortened
        {long_name, nullptr, 3, "XX0" + long_name.substr(12)},        // last 28 characters
        {std::string(31, 'r'), reserved, 3, std::string(31, 'r')},     // under 32 stays
        {"pin", reserved, 0, "xx0pin"},
        {"a", reserved, 3, "XX0a"}, // taken by the port
    };
    for (const Case &c : cases) {
        // The duplicate is handed over to rename_reserved, and the test frees just the string that
        // comes back.
        char *r = rename_reserved(dup_string(c.name.c_str()), c.table, c.code);
        EXPECT_EQ(std::string(r), c.expected) << c.name;
        std::free(r);
    }
    // A name given out is taken by the next candidate.
    legal_name_use("XX0node");
    // "XX0node" has been marked as used, so the counter moves from 0 to 1.
    char *r = rename_reserved(dup_string("node"), reserved, 3);
    EXPECT_STREQ(r, "XX1node");
    std::free(r);
    legalize_names_free();
    legal_reserved_table_free(reserved);
    network_free(net);
}

TEST(Legalize, PortsCollideAndHierarchyNetLosesTheName)
{
    // a(1) maps to a_1_, the name of a hierarchy net: the model's own port
    // takes it and the net gets the first generated name.
    network_t *net = read_net(".model m\n.inputs a(1) a_1_\n.outputs y\n.names a(1) a_1_ y\n11 1\n.end\n");
    node_t *own = network_find_node(net, "a(1)");
    node_t *hier = network_find_node(net, "a_1_");
    // Being in this set is what makes a_1_ give way; the port a(1) is not in it and gets its
    // mapped name.
    hash_table_t *excl = node_set({hier});
    legalize_names(net, nullptr, 8, excl);
    EXPECT_STREQ(own->name, "a_1_");
    EXPECT_STREQ(hier->name, "n0a");
    // The lookup by name has to follow the renaming: "a_1_" led to the hierarchy net before and
    // must now lead to the port.
    EXPECT_EQ(network_find_node(net, "a_1_"), own);
    EXPECT_EQ(network_find_node(net, "n0a"), hier);
    EXPECT_TRUE(legal_name_is_used("a_1_"));
    legalize_names_free();
    hash_table_free(excl);
    network_free(net);
}

TEST(Legalize, PortNamesPerFormat)
{
    // The inputs A, d<0> and u1:x and the output a are the same in each case. Under code 7 the
    // input A keeps its name and the output is renamed; codes 3 and 8 tell the cases apart, so "a"
    // stays.
    struct Case {
        int code;
        std::vector<std::string> pis;
        std::vector<std::string> pos;
    } cases[] = {
        // Code 7 compares case-insensitively: "a" clashes with "A".
        {7, {"A", "d<0>", "u1/x"}, {"XX0a"}},
        {8, {"A", "d_0", "u1_x"}, {"a"}},
        {3, {"A", "d_0", "u1_x"}, {"a"}},
    };
    for (const Case &c : cases) {
        network_t *net = read_net(".model m\n.inputs A d<0> u1:x\n.outputs a\n.names A d<0> u1:x a\n111 1\n.end\n");
        legalize_names(net, nullptr, c.code, nullptr);
        EXPECT_EQ(names(net->pi), c.pis) << c.code;
        EXPECT_EQ(names(net->po), c.pos) << c.code;
        legalize_names_free();
        network_free(net);
    }
}

// The bits become d_0 and d_1, neither of which equals "d". The scalar port is renamed all the
// same, because the two bits reserve their common base.
TEST(Legalize, BusBaseReservedAgainstAScalarPort)
{
    network_t *net = read_net(".model m\n.inputs d<0> d<1> d\n.outputs y\n.names d<0> d<1> d y\n111 1\n.end\n");
    legalize_names(net, nullptr, 8, nullptr);
    EXPECT_EQ(names(net->pi), (std::vector<std::string>{"d_0", "d_1", "XX0d"}));
    legalize_names_free();
    network_free(net);
}

TEST(Legalize, LatchOutputsInstancesAndInternalNodes)
{
    network_t *net = read_net(".model m\n.inputs a b clk\n.outputs y z\n"
                          ".names a b t\n11 1\n"
                          ".names t q y\n1- 1\n-1 1\n"
                          ".latch t q re clk 0\n"
                          ".latch t r re clk 0\n"
                          ".latch b s re clk 0\n"
                          ".names r s z\n11 1\n.end\n");
    // The nodes are fetched before any renaming, since their old names no longer find them
    // afterwards.
    node_t *q = network_find_node(net, "q");
    node_t *r = network_find_node(net, "r");
    node_t *s = network_find_node(net, "s");
    node_t *t = network_find_node(net, "t");
    network_change_name(net, q, dup_string("[12]")); // a default name
    network_change_name(net, t, dup_string("[40]"));
    // The mapped instance name "reg_0_" is free, so the output node r takes it over and the two
    // agree. The instance name "a" belongs to an input, so that latch falls back to the name of
    // its output, "s".
    latch_set_instance_name(latch_from_node(r), "reg(0)"); // free after mapping
    latch_set_instance_name(latch_from_node(s), "a");     // another node's name
    legalize_names(net, nullptr, 8, nullptr);
    EXPECT_STREQ(q->name, "n0a");
    EXPECT_STREQ(r->name, "reg_0_");
    EXPECT_STREQ(latch_from_node(r)->instance_name, "reg_0_");
    EXPECT_STREQ(latch_from_node(s)->instance_name, "s");
    EXPECT_STREQ(latch_from_node(q)->instance_name, "n0a"); // its written name
    // The internal node t with a default name is written on its own.
    EXPECT_EQ(name_is_invalid(t->name, 8), 0);
    // The number in the generated name is left open; the test asks for a valid name beginning with
    // "n".
    EXPECT_EQ(std::string(t->name).substr(0, 1), "n");
    for (list_item_t *it = net->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        // The output list also holds entries that are not ports of the model. Their names must be
        // valid too.
        if (!network_is_real_po(net, po)) {
            EXPECT_EQ(name_is_invalid(po->name, 8), 0) << po->name;
        }
    }
    // Every node is found under its name afterwards.
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        node_t *n = static_cast<node_t *>(it->data);
        EXPECT_EQ(network_find_node(net, n->name), n);
    }
    legalize_names_free();
    network_free(net);
}

TEST(Legalize, InstanceFormalsFollowRenamedPorts)
{
    network_t *net = read_net(".model sub\n.inputs x(0)\n.outputs y\n.names x(0) y\n0 1\n.end\n");
    blif_subckt_t *inst = static_cast<blif_subckt_t *>(zalloc(sizeof(blif_subckt_t)));
    inst->actuals = array_new(sizeof(node_t *), 2);
    // Null actuals are enough here, because the test is about the formals alone.
    array_insert_last(node_t *, inst->actuals, nullptr);
    array_insert_last(node_t *, inst->actuals, nullptr);
    inst->formals = static_cast<char **>(zalloc(2 * sizeof(char *)));
    inst->formals[0] = dup_string("x(0)");
    inst->formals[1] = dup_string("y");
    list_t *instances = list_create();
    list_append(instances, inst);
    // Has to come before legalize_names, which has no parameter for the instances and could not
    // reach their formals otherwise. The formals must match the port names of the model, so x(0)
    // becomes x_0_ in both places.
    legal_set_model_instances(instances);
    legalize_names(net, nullptr, 8, nullptr);
    EXPECT_STREQ(inst->formals[0], "x_0_");
    EXPECT_STREQ(inst->formals[1], "y");
    legalize_names_free();
    // The list does not own the instance, which is freed separately on the next line.
    list_destroy(instances);
    blif_subckt_free(inst);
    network_free(net);
}

// A name without a bracket is returned whole as its own base, still as a string to be freed. Its
// index is 0, the same as for a bit "<0>", so the index alone does not tell a scalar from a bus
// bit.
TEST(Legalize, BusNames)
{
    char *base = bus_name_base("data<12>", '<');
    EXPECT_STREQ(base, "data");
    std::free(base);
    base = bus_name_base("plain", '<');
    EXPECT_STREQ(base, "plain");
    std::free(base);
    EXPECT_EQ(bus_name_index("data<12>", '<', '>'), 12);
    EXPECT_EQ(bus_name_index("plain", '<', '>'), 0);
    EXPECT_EQ(bus_name_index("v[3]", '[', ']'), 3);
}

TEST(Legalize, GroupBusBits)
{
    network_t *net = read_net(".model m\n.inputs a0 a1 b c\n.outputs y\n.names a0 a1 b c y\n1111 1\n.end\n");
    const char *formals[] = {"d<0>", "d<1>", "*io", "en", "d<2>"};
    const char *actuals[] = {"a0", "a1", "b", "c", "b"};
    blif_subckt_t *inst = static_cast<blif_subckt_t *>(zalloc(sizeof(blif_subckt_t)));
    inst->actuals = array_new(sizeof(node_t *), 5);
    inst->directions = array_new(sizeof(int), 5);
    inst->formals = static_cast<char **>(zalloc(5 * sizeof(char *)));
    for (int i = 0; i < 5; i++) {
        array_insert_last(node_t *, inst->actuals, network_find_node(net, actuals[i]));
        // Direction 1 goes to "en" alone, so the check on its group shows that the direction is
        // carried over.
        array_insert_last(int, inst->directions, i == 3 ? 1 : 0);
        inst->formals[i] = dup_string(formals[i]);
    }
    group_bus_bits(inst);
    // Five formals give three groups: d with bits 0 to 1, en, and d again with bit 2. "*io" opens
    // none. The assertion is fatal because the fetches below need all three entries.
    ASSERT_EQ(array_n(inst->bus_groups), 3);
    bus_group_t *d = array_fetch(bus_group_t *, inst->bus_groups, 0);
    EXPECT_STREQ(d->base, "d");
    EXPECT_EQ(array_n(d->actuals), 2);
    EXPECT_EQ(d->first, 0);
    EXPECT_EQ(d->last, 1);
    EXPECT_EQ(d->is_bus, 1);
    // The base on the actual side comes from the first bit's net, a0, and keeps its digit since
    // there is no bracket to cut at.
    EXPECT_STREQ(d->actual_base, "a0");
    bus_group_t *en = array_fetch(bus_group_t *, inst->bus_groups, 1);
    EXPECT_STREQ(en->base, "en");
    EXPECT_EQ(en->is_bus, 0);
    EXPECT_EQ(en->direction, 1);
    // A bit after another port opens a group of its own.
    bus_group_t *d2 = array_fetch(bus_group_t *, inst->bus_groups, 2);
    EXPECT_STREQ(d2->base, "d");
    EXPECT_EQ(d2->first, 2);
    blif_subckt_free(inst);
    network_free(net);
}

TEST(Legalize, MacrocellBusPorts)
{
    blif_model_t model{};
    model.network = read_net(".model m\n.inputs a<0> a0 b<1>\n.outputs y<2>\n.names a<0> a0 b<1> y<2>\n111 1\n.end\n");
    model.attributes = array_new(sizeof(blif_attrib_t *), 1);
    // The attribute lives on the stack and its strings are literals, so they must not be written
    // to or freed. The test changes the value below by pointing text at another literal.
    blif_attrib_t attr{const_cast<char *>("MacroCell"), const_cast<char *>("1"), 4};
    array_insert_last(blif_attrib_t *, model.attributes, &attr);
    EXPECT_EQ(macrocell_attribute_set(&model), 1);
    hash_table_t *excl = node_set({network_find_node(model.network, "b<1>")});
    macrocell_rename_buses(&model, excl);
    // Dropping the brackets would turn a<0> into a0, which is already an input, so it gets the
    // prefix. The net b<1> is in the excluded set and keeps its brackets.
    EXPECT_EQ(names(model.network->pi), (std::vector<std::string>{"XX0a0", "a0", "b<1>"}));
    EXPECT_EQ(names(model.network->po), (std::vector<std::string>{"y2"}));
    attr.text = const_cast<char *>("0");
    EXPECT_EQ(macrocell_attribute_set(&model), 0);
    hash_table_free(excl);
    array_release(model.attributes);
    network_free(model.network);
}

TEST(Legalize, OutputNamesWithHierarchyNets)
{
    network_t *net = read_net(".model m\n.inputs a b\n.outputs y z w\n"
                          ".names a b t\n11 1\n.names t y\n1 1\n.names a z\n1 1\n.names a w\n1 1\n.end\n");
    node_t *t = nullptr;
    node_t *y = nullptr;
    node_t *z = nullptr;
    node_t *w = nullptr;
    for (list_item_t *it = net->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        std::string n = po->name;
        (n == "y" ? y : n == "z" ? z : w) = po;
    }
    ASSERT_NE(y, nullptr);
    // The driver of an output is its first fanin; here that is the AND of a and b.
    t = y->fanin[0];
    node_t *a = network_find_node(net, "a");
    // An internal node that drives a port is written under the port's name. With y excluded below,
    // the relation turns round and y itself goes by the name of its driver.
    EXPECT_STREQ(node_output_name_excluding(t, nullptr), "y");
    hash_table_t *excl = node_set({y});
    EXPECT_STRNE(node_output_name_excluding(t, excl), "y"); // a hierarchy net is no port
    EXPECT_STREQ(node_output_name_excluding(y, excl), t->name);
    node_t *out = nullptr;
    ASSERT_EQ(z->fanin[0], a);
    // The return value counts the outputs the node drives, and the last one found is stored: z
    // comes first, then w.
    EXPECT_EQ(po_driven_by_node(nullptr, a, &out), 2);
    EXPECT_EQ(out, w);
    EXPECT_EQ(po_driver_is_shared(z, nullptr), 1); // a feeds z and w
    hash_table_t *zx = node_set({z});
    EXPECT_EQ(po_driver_is_shared(z, zx), 0);     // z itself is listed
    EXPECT_EQ(po_driver_is_shared(w, zx), 1);     // an input feeding exactly one
    hash_table_free(zx);
    // The driver of y is an internal node with no other output, so y can stand for it.
    EXPECT_EQ(po_driver_is_shared(y, nullptr), 0);
    hash_table_free(excl);
    network_free(net);
}

TEST(Legalize, DuplicateReservedWordStops)
{
    static const char *const words[] = {"pin", "pin"};
    // The statement runs in a child process, so its abort does not end the test run. The pattern
    // is searched in what the child writes to stderr, so the message must name the caller given as
    // third argument.
    EXPECT_DEATH(legal_reserved_table(words, 2, "io/wr_cupl"), "io/wr_cupl");
}

TEST(Legalize, MacroBusGroupNames)
{
    // Two .pmacro instances of outside models share the base "d"; the
    // first one's group is renamed, an invalid base is too.
    network_t *net = read_net(".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n");
    node_t *a = network_find_node(net, "a");
    // Builds an instance with a single port connected to a. The strings and arrays are allocated
    // because blif_subckt_free releases the instance at the end.
    auto instance = [&](const char *formal) {
        blif_subckt_t *inst = static_cast<blif_subckt_t *>(zalloc(sizeof(blif_subckt_t)));
        inst->actuals = array_new(sizeof(node_t *), 1);
        array_insert_last(node_t *, inst->actuals, a);
        inst->formals = static_cast<char **>(zalloc(sizeof(char *)));
        inst->formals[0] = dup_string(formal);
        inst->kind = 2;
        return inst;
    };
    blif_model_t m1{};
    blif_model_t m2{};
    m1.callers = list_create();
    m2.callers = list_create();
    blif_subckt_t *i1 = instance("d<0>");
    blif_subckt_t *i2 = instance("d<1>");
    blif_subckt_t *i3 = instance("9x");
    list_append(m1.callers, i1);
    list_append(m1.callers, i3);
    list_append(m2.callers, i2);
    hash_table_t *models = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    hash_table_insert(models, "m1", &m1);
    hash_table_insert(models, "m2", &m2);
    // Grouping has to run first, since it creates the bus_groups whose names the callback below
    // checks and changes.
    hash_table_foreach_ordered(models, blif_model_group_bus_bits, nullptr);
    legalize_names(net, nullptr, 0, nullptr); // a fresh used-name table
    // The table is passed as the callback's data too, so that a group can be compared with those
    // of the other models. While i1 is handled, i2 still holds "d", so i1 gives way; when i2's
    // turn comes the base is free and stays.
    hash_table_foreach_ordered(models, macro_bus_group_names_cb, models);
    auto base = [](blif_subckt_t *inst) { return std::string(array_fetch(bus_group_t *, inst->bus_groups, 0)->base); };
    EXPECT_EQ(base(i1).substr(0, 1), "n");
    EXPECT_EQ(name_is_invalid(base(i1).c_str(), 0), 0);
    EXPECT_EQ(base(i2), "d");
    EXPECT_EQ(base(i3).substr(0, 1), "n");
    // Both names are generated, so this shows that a generated name is not given out twice.
    EXPECT_NE(base(i1), base(i3));
    legalize_names_free();
    hash_table_free(models);
    list_destroy(m1.callers);
    list_destroy(m2.callers);
    for (blif_subckt_t *inst : {i1, i2, i3})
        blif_subckt_free(inst);
    network_free(net);
}

TEST(Legalize, LatchInstanceNamesDroppedOrShared)
{
    // Two tri-states, enabled by e and by f, drive the same net t.
    const char *design = ".model m\n.inputs a b e f\n.outputs y\n"
                         ".latch a t th e 2\n.latch b t tl f 2\n.names t y\n1 1\n.end\n";
    for (int drop = 0; drop < 2; drop++) {
        network_t *net = read_net(design);
        ASSERT_NE(net, nullptr);
        std::vector<latch_t *> ls;
        for (list_item_t *it = net->latches->first; it != nullptr; it = it->next)
            ls.push_back(static_cast<latch_t *>(it->data));
        ASSERT_EQ(ls.size(), 2u);
        latch_set_instance_name(ls[0], "bus(1)");
        latch_set_instance_name(ls[1], "other");
        legal_set_drop_latch_instance_names(drop);
        legalize_names(net, nullptr, 8, nullptr);
        // The switch is global and would carry over into later tests, so it is set back right
        // after the call it is meant for.
        legal_set_drop_latch_instance_names(0);
        if (drop) {
            EXPECT_EQ(ls[0]->instance_name, nullptr);
            EXPECT_EQ(ls[1]->instance_name, nullptr);
        } else {
            // Two tri-states on one output share the first one's name.
            ASSERT_NE(ls[0]->instance_name, nullptr);
            ASSERT_NE(ls[1]->instance_name, nullptr);
            // Which name they share is left open, because "bus(1)" cannot be written as it stands
            // under code 8.
            EXPECT_STREQ(ls[1]->instance_name, ls[0]->instance_name);
        }
        legalize_names_free();
        network_free(net);
    }
}
