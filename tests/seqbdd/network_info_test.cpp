// The machine description built into the network, checked by evaluating the
// nodes it adds: initial states, next-state variables, the consistency
// relation, the per-latch conjuncts, the product of two machines; the
// conjunct tree of the product image; orders read from a file.
#include "seq_test_util.h"

#include <regex>

using namespace seqt;

namespace {

machine_t three_latches()
{
    machine_t m;
    m.name = "three";
    m.inputs = 2;
    m.latches = 3;
    m.init = {0, 1, 2};
    m.next = [](const bits &s, const bits &in) { return bits{s[1] ^ in[0], s[0] & in[1], s[2] | s[0]}; };
    m.output = [](const bits &s, const bits &in) { return bits{s[2] & in[0]}; };
    return m;
}

struct Info {
    seq_verify_options_t options{};
    Info(const char *method)
    {
        options.ordering_depth = 2;
        seq_set_range_method(&options, method);
        options.network_info = seq_network_info_new();
    }
    ~Info() { seq_network_info_free(options.network_info); }
    seq_network_info_t *operator->() { return options.network_info; }
};

node_t *find(network_t *n, const std::string &name)
{
    node_t *node = network_find_node(n, name.c_str());
    EXPECT_NE(node, nullptr) << name;
    return node;
}

// Every assignment of the primary inputs, evaluated.
template <class F> void for_all_inputs(network_t *n, F check)
{
    std::vector<node_t *> pis = tv_eval::list_nodes(n->pi);
    ASSERT_LE(pis.size(), 16u);
    for (unsigned a = 0; a < (1u << pis.size()); a++) {
        std::unordered_map<node_t *, int> in;
        for (size_t i = 0; i < pis.size(); i++) in[pis[i]] = (a >> i) & 1;
        check(tv_eval::evaluate(n, in));
    }
}

} // namespace

TEST(ProductSchedule, TreeShapes)
{
    struct Case {
        int n;
        std::vector<int> parents, leaves;
    } cases[] = {
        {1, {0}, {0}},
        {2, {2, 2, 2}, {0, 1}},
        {3, {2, 2, 4, 4, 4}, {0, 1, 3}},
        {4, {4, 4, 5, 5, 6, 6, 6}, {0, 1, 2, 3}},
        {5, {2, 2, 6, 6, 7, 7, 8, 8, 8}, {0, 1, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        array_t *parents = nullptr, *leaves = nullptr;
        product_schedule_tree(c.n, &parents, &leaves);
        std::vector<int> p, l;
        for (int i = 0; i < array_n(parents); i++) p.push_back(array_fetch(int, parents, i));
        for (int i = 0; i < array_n(leaves); i++) l.push_back(array_fetch(int, leaves, i));
        EXPECT_EQ(p, c.parents) << c.n;
        EXPECT_EQ(l, c.leaves) << c.n;
        array_release(parents);
        array_release(leaves);
    }
}

TEST(ManualOrder, NamesInTheOrderFile)
{
    struct Case {
        const char *name, *looked_up;
    } cases[] = {{"s:y3", "s"}, {"a:0", "a_0"}, {"a:0:y2", "a_0"}, {"plain", "plain"}, {"x:z", "x_z"}};
    for (const Case &c : cases) {
        char *got = manual_order_lookup(c.name);
        EXPECT_STREQ(got, c.looked_up);
        std::free(got);
    }
}

struct NetworkInfo : Optimizer {};

// "initial_state" constrains the latches at 0 and 1, not the one at 2.
TEST_F(NetworkInfo, InitialStates)
{
    network_t *n = read_network(blif_of(three_latches()));
    node_t *init = seq_initial_state_node(n);
    ASSERT_NE(init, nullptr);
    EXPECT_STREQ(init->name, "initial_state");
    EXPECT_EQ(init->type, PRIMARY_OUTPUT);
    node_t *s0 = find(n, "s0"), *s1 = find(n, "s1");
    for_all_inputs(n, [&](std::unordered_map<node_t *, int> v) { EXPECT_EQ(v[init], !v[s0] && v[s1]); });
    network_free(n);
}

// With the consistency method the relation is the AND of one XNOR per latch
// between its next-state variable (named after the latch input and its
// position) and the latch input's function.
TEST_F(NetworkInfo, ConsistencyRelationOfThreeLatches)
{
    network_t *n = read_network(blif_of(three_latches()));
    Info info("consistency");
    seq_network_info(n, &info.options);
    ASSERT_NE(info->transition_output, nullptr);
    EXPECT_STREQ(info->transition_output->name, "consistency:output");
    ASSERT_EQ(array_n(info->next_state_vars), 3);
    ASSERT_EQ(array_n(info->next_state_fns), 3);
    std::vector<std::pair<node_t *, node_t *>> pairs;
    for (int i = 0; i < 3; i++) {
        node_t *f = array_fetch(node_t *, info->next_state_fns, i);
        node_t *y = array_fetch(node_t *, info->next_state_vars, i);
        // A latch input read from BLIF is known by its driver's name.
        EXPECT_EQ(std::string(y->name), std::string(f->fanin[0]->name) + ":y" + std::to_string(i));
        EXPECT_EQ(std::string(y->name).substr(0, 2), "sn");
        EXPECT_EQ(y->type, PRIMARY_INPUT);
        pairs.push_back({y, f});
    }
    EXPECT_EQ(hash_table_count(info->order), network_num_pi(n));
    for_all_inputs(n, [&](std::unordered_map<node_t *, int> v) {
        int all = 1;
        for (auto &p : pairs) all &= v[p.first] == v[p.second];
        EXPECT_EQ(v[info->transition_output], all);
    });
    network_free(n);
}

// The product method keeps one XNOR per latch and no relation output.
TEST_F(NetworkInfo, ProductConjuncts)
{
    network_t *n = read_network(blif_of(three_latches()));
    int outputs = network_num_po(n);
    Info info("product");
    seq_network_info(n, &info.options);
    EXPECT_EQ(info->transition_output, nullptr);
    EXPECT_EQ(network_num_po(n), outputs + 1); // initial_state
    ASSERT_EQ(array_n(info->latch_xnors), 3);
    for_all_inputs(n, [&](std::unordered_map<node_t *, int> v) {
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(v[array_fetch(node_t *, info->latch_xnors, i)],
                      v[array_fetch(node_t *, info->next_state_vars, i)] ==
                          v[array_fetch(node_t *, info->next_state_fns, i)]);
    });
    network_free(n);
}

// Two machines with the same latch names: the second machine's nodes step
// aside with ":0", the first machine's latch outputs become new inputs, and
// one XNOR output compares each pair of real outputs.
TEST_F(NetworkInfo, ProductOfMachinesSharingNames)
{
    machine_t m = three_latches();
    network_t *a = read_network(blif_of(m));
    network_t *b = read_network(blif_of(m));
    Info info("product");
    info->product_machine = 1;
    info.options.product_machine = 1;
    seq_product_network(a, b, &info.options);
    for (const char *name : {"s0:0", "s1:0", "s2:0", "s0", "s1", "s2", "e0", "e1"}) {
        node_t *pi = find(b, name);
        if (pi != nullptr) {
            EXPECT_EQ(pi->type, PRIMARY_INPUT) << name;
        }
    }
    EXPECT_EQ(list_length(b->latches), 6);
    EXPECT_EQ(network_find_node(b, "z0"), nullptr);
    ASSERT_EQ(array_n(info->output_xnors), 1);
    node_t *x = array_fetch(node_t *, info->output_xnors, 0);
    node_t *s2 = find(b, "s2"), *s2b = find(b, "s2:0"), *e0 = find(b, "e0");
    for_all_inputs(b, [&](std::unordered_map<node_t *, int> v) {
        EXPECT_EQ(v[x], (v[s2] & v[e0]) == (v[s2b] & v[e0]));
    });
    network_free(a);
    network_free(b);
}

namespace {

// Reads the order network from BLIF: only its inputs' order matters.
int com_test_read_eqn(network_t **network, int argc, char **argv)
{
    return com_test_read_blif(network, argc, argv);
}

} // namespace

const char *const methods_with_order[] = {"product", "consistency"};

// An order file names every variable (next-state variables by their latch
// input); a file that lacks one stops the run.
TEST_F(NetworkInfo, OrderFromFile)
{
    command_add("read_eqn", com_test_read_eqn, 1);
    temp_dir_t dir;
    machine_t m = three_latches();
    m.init = {0, 1, 0}; // a latch free to start anywhere would tell two copies apart
    network_t *n = read_network(blif_of(m));
    std::string second = dir.write("b.blif", blif_of(m));
    std::string all = dir.write("order.blif", ".model o\n.inputs e1 sn2 s2_0 s2 sn2_0 sn0 s0_0 s0 sn0_0 e0 sn1 s1_0 s1 "
                                               "sn1_0\n.outputs\n.end\n");
    std::string some = dir.write("some.blif", ".model o\n.inputs e1 sn2 s2_0 s2 e0\n.outputs\n.end\n");
    std::string o, e;
    for (const char *method : {"product", "consistency"}) {
        EXPECT_EQ(run(&n, std::string("verify_fsm -v 3 -m ") + method + " -O " + all + " " + second, &o, &e), 0)
            << method << o << e;
        EXPECT_EQ(e, "The finite state machines have the same sequential behavior.\n");
        // The printed order follows the file: e1 first.
        EXPECT_NE(o.find("e1=>0 "), std::string::npos) << o;
    }
    EXPECT_EQ(run(&n, "verify_fsm -O " + some + " " + second, &o, &e), 1);
    EXPECT_NE(e.find("can't find ordering information in file\n"), std::string::npos) << e;
    EXPECT_EQ(e.find("same sequential behavior"), std::string::npos);

    // One machine: its inputs and next-state variables by name, in any
    // order the file gives; the states found do not depend on it.
    std::string one = dir.write("one.blif", ".model o\n.inputs sn1 s1 e0 sn0 s0 sn2 s2 e1\n.outputs\n.end\n");
    size_t reached = reachable(n).size();
    for (const char *method : methods_with_order) {
        ASSERT_EQ(run(&n, std::string("extract_seq_dc -m ") + method + " -O " + one, &o, &e), 0) << method << e;
        char expected[64];
        std::snprintf(expected, sizeof expected, "states visited = %2.0f\n", (double)reached);
        EXPECT_NE(o.find(expected), std::string::npos) << method << o;
    }
    network_free(n->dc_network);
    n->dc_network = nullptr;
    EXPECT_EQ(run(&n, "extract_seq_dc -O " + some, &o, &e), 1);
    EXPECT_NE(e.find("can't find ordering information in file\n"), std::string::npos) << e;
    EXPECT_EQ(n->dc_network, nullptr);
    network_free(n);
}

// With -v 3 the product image shows its combination order: of three
// conjuncts, 1 joins 0, then 2 joins the result.
TEST_F(NetworkInfo, ProductImageCombinesAlongTheTree)
{
    machine_t m;
    m.name = "chain";
    m.latches = 3;
    m.next = [](const bits &s, const bits &in) { return bits{in[0], s[0], s[1]}; };
    m.output = [](const bits &s, const bits &) { return bits{s[2]}; };
    network_t *n = read_network(blif_of(m));
    std::string o, e;
    ASSERT_EQ(run(&n, "extract_seq_dc -v 3", &o, &e), 0) << e;
    EXPECT_TRUE(std::regex_search(o, std::regex(R"(\[(\(#\d->\d+\),){6}\((s\d+/)?#1->#0,\d+\),\((s\d+/)?#2->#0,\d+\),\(\d+->\d+\)\])")))
        << o;
    network_free(n);
}
