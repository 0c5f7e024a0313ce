// Node-list arguments and the built-ins that work on whole networks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"

namespace {

// The node gets a heap copy of the name, since callers pass string literals. The order of these
// calls fixes the order in which "i()" lists the inputs.
node_t *add_pi(network_t *n, const char *name)
{
    node_t *node = node_allocate();
    node->name = dup_string(name);
    network_add_primary_input(n, node);
    return node;
}

node_t *add_named(network_t *n, node_t *node, const char *name)
{
    node->name = dup_string(name);
    network_add_node(n, node);
    return node;
}

// A phase of 1 takes the fanin as it is and 0 takes its complement, so and2(x, a, 1, 0) builds x
// a'. The two literal nodes are temporaries, released once the result exists. The result belongs
// to no network until add_named puts it in one.
node_t *and2(node_t *a, node_t *b, int pa = 1, int pb = 1)
{
    node_t *la = node_literal(a, pa), *lb = node_literal(b, pb);
    node_t *r = node_and(la, lb);
    node_release(la);
    node_release(lb);
    return r;
}

node_t *or2(node_t *a, node_t *b)
{
    node_t *la = node_literal(a, 1), *lb = node_literal(b, 1);
    node_t *r = node_or(la, lb);
    node_release(la);
    node_release(lb);
    return r;
}

// Rewinding makes each call return the whole text since the stream was opened, not just what is
// new. Reading on to end of file leaves the position at the end, so later messages are appended
// and the stream may switch back to writing.
std::string read_all(FILE *fp)
{
    std::fflush(fp);
    std::rewind(fp);
    std::string s;
    char buf[1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
        s.append(buf, n);
    return s;
}

// a b c -> x = a b, y = x + c (output y), z = x a' (output z).
class NodeList : public ::testing::Test {
protected:
    network_t *net = nullptr;
    // ydrv and zdrv are the internal nodes that compute the outputs, while y and z are the primary
    // output nodes on top of them. Node lists are expected to return the drivers.
    node_t *a, *b, *c, *x, *ydrv, *zdrv, *y, *z;
    FILE *err = nullptr;
    void SetUp() override
    {
        optimizer_init();
        err = std::tmpfile();
        command_error_stream = err;
        net = network_alloc();
        a = add_pi(net, "a");
        b = add_pi(net, "b");
        c = add_pi(net, "c");
        x = add_named(net, and2(a, b), "x");
        ydrv = add_named(net, or2(x, c), "y");
        zdrv = add_named(net, and2(x, a, 1, 0), "z");
        y = network_add_primary_output(net, ydrv);
        z = network_add_primary_output(net, zdrv);
    }
    // Commands get &net and may replace the network, so this frees whichever one is current.
    void TearDown() override
    {
        network_free(net);
        optimizer_end();
    }
    // Takes the words by value because argv needs writable characters that live through the call.
    // "cmd" fills the argv[0] slot and is inserted before any pointer is taken, as the insertion
    // may move the strings. An empty list therefore gives argc 1.
    std::vector<node_t *> list(std::vector<std::string> words)
    {
        words.insert(words.begin(), "cmd");
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        array_t *nodes = get_node_list(net, static_cast<int>(argv.size()), argv.data());
        std::vector<node_t *> out;
        for (int i = 0; i < array_n(nodes); i++)
            out.push_back(array_fetch(node_t *, nodes, i));
        array_release(nodes);
        return out;
    }
};

using Nodes = std::vector<node_t *>;

TEST_F(NodeList, Forms)
{
    Nodes all;
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next)
        all.push_back(static_cast<node_t *>(it->data));
    EXPECT_EQ(list({}), all);
    EXPECT_EQ(list({"*"}), all);
    EXPECT_EQ(list({"i()"}), (Nodes{a, b, c}));
    EXPECT_EQ(list({"o()"}), (Nodes{ydrv, zdrv}));
    EXPECT_EQ(list({"x", "x"}), (Nodes{x, x}));
    EXPECT_EQ(list({"y"}), (Nodes{ydrv}));  // an output stands for its driver
    EXPECT_EQ(list({"i(y)"}), (Nodes{ydrv->fanin[0], ydrv->fanin[1]}));  // fanin order
    EXPECT_EQ(ydrv->nin, 2);
    EXPECT_EQ(list({"o(x)"}), (Nodes{ydrv, zdrv}));
    EXPECT_EQ(list({"i(x)", "o(a)"}), (Nodes{a, b, x, zdrv}));
    EXPECT_EQ(read_all(err), "");
    // Unknown names are reported and skipped, also inside i() and o(), and the rest of the list
    // still counts.
    EXPECT_EQ(list({"nosuch", "a", "i(zz)", "o(qq)"}), (Nodes{a}));
    EXPECT_EQ(read_all(err), "'nosuch' not found\n'zz' not found\n'qq' not found\n");
}

TEST_F(NodeList, InnerTextAndShortNames)
{
    char *inner = get_nodes_inner_text("i(abc)");
    EXPECT_STREQ(inner, "abc");
    std::free(inner);
    inner = get_nodes_inner_text("o(");
    EXPECT_STREQ(inner, "");
    std::free(inner);
    name_mode = SHORT_NAME_MODE;
    EXPECT_EQ(command_find_node(net, x->short_name), x);
    // The mode is global, so it is put back before the lookups by long name.
    name_mode = LONG_NAME_MODE;
    EXPECT_EQ(command_find_node(net, "x"), x);
    EXPECT_EQ(command_find_node(net, "z"), zdrv);
}

TEST_F(NodeList, UndoHasNothingSaved)
{
    EXPECT_EQ(command_execute_line(&net, "undo"), 1);
    EXPECT_EQ(command_execute_line(&net, "undo now"), 1);
    EXPECT_EQ(read_all(err), "undo: no network currently saved\nusage: undo\n");
}

// _best keeps the network with the fewest factored literals: x, y and z
// have two each; collapsing x into y gives y = a b + c, one more in all,
// and _best brings the saved copy back.
TEST_F(NodeList, BestKeepsTheNetworkWithFewestFactoredLiterals)
{
    // Sums over every node, inputs and outputs included. The expected 6 is 2 each for x, y and z,
    // so the others must add nothing.
    auto literals = [](network_t *n) {
        int sum = 0;
        for (list_item_t *it = n->nodes->first; it != nullptr; it = it->next)
            sum += factor_num_literal(static_cast<node_t *>(it->data));
        return sum;
    };
    EXPECT_EQ(literals(net), 6);
    EXPECT_EQ(command_execute_line(&net, "_best"), 0);
    // x stays in the network because z still reads it, so the count becomes 2 + 3 + 2 = 7.
    ASSERT_EQ(node_absorb_fanin(ydrv, x), 1);
    EXPECT_EQ(literals(net), 7);
    network_t *worse = net;
    EXPECT_EQ(command_execute_line(&net, "_best"), 0);
    // The network brought back is the saved one: its y reads x again (the
    // worse network is freed, and its copy may well take the same address).
    (void)worse;
    EXPECT_EQ(literals(net), 6);
    // Matches fanins by name, because the fixture's node pointers belong to the network that was
    // replaced.
    auto reads = [](node_t *n, const char *name) {
        for (int i = 0; i < n->nin; i++)
            if (n->fanin[i]->name != nullptr && std::strcmp(n->fanin[i]->name, name) == 0)
                return true;
        return false;
    };
    int y_drivers = 0;
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        node_t *n = static_cast<node_t *>(it->data);
        if (n->type != INTERNAL || !reads(n, "c"))
            continue;
        y_drivers++;
        EXPECT_TRUE(reads(n, "x"));
    }
    // Of the internal nodes just y reads c. Counting it shows that the loop found it and did check
    // its fanins.
    EXPECT_EQ(y_drivers, 1);
    network_t *same = net;
    // With equal counts, 6 against 6, the current network stays in place.
    EXPECT_EQ(command_execute_line(&net, "_best"), 0);
    EXPECT_EQ(net, same);
    // The saved copy outlives a single command, so it is dropped here, before TearDown shuts the
    // optimizer down.
    command_best_reset();
}

}  // namespace
