// Decomposition: every pass keeps the network's function (truth tables before
// and after) and meets its limits; tree shapes of the gate splitters; the
// commands' options and usage through the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "remove_tree.h"
#include "network_eval.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/DECOMP/decomp.h"

namespace {

const std::string command_data = std::string(TV_TEST_DATA) + "/command/";
const std::string decomp_data = std::string(TV_TEST_DATA) + "/decomp/";
const std::vector<std::string> fixtures = {
    command_data + "full_adder.blif", command_data + "mux4.blif", command_data + "parity5.blif",
    command_data + "mult2.blif",      command_data + "cmp3.blif", command_data + "shared.blif",
    decomp_data + "kernels.blif",     decomp_data + "wide.blif"};

// The random draws of the randomised tests, the same from run to run:
// next(n) gives a number below n.
struct lcg_draw {
    unsigned x;
    unsigned operator()(unsigned n)
    {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    }
};

struct Decomp : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

network_t *read_text(const std::string &text)
{
    network_t *net = tv_eval::read_blif_string(text, "test.blif");
    EXPECT_NE(net, nullptr) << text;
    read_set_file_name(nullptr);
    return net;
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

network_t *read_file(const std::string &path) { return read_text(slurp(path)); }

std::vector<node_t *> internal_nodes(network_t *net)
{
    std::vector<node_t *> out;
    for (node_t *n : tv_eval::list_nodes(net->nodes))
        if (n->type == INTERNAL) out.push_back(n);
    return out;
}

node_t *driver_of(network_t *net, const char *po_name)
{
    for (node_t *po : tv_eval::list_nodes(net->po))
        if (std::string(po->name) == po_name) return po->fanin[0];
    return nullptr;
}

// A BLIF model of one output over inputs named x0, x1, ...
std::string model(int inputs, const std::vector<std::string> &cubes)
{
    std::string t = ".model m\n.inputs";
    for (int i = 0; i < inputs; i++) t += " x" + std::to_string(i);
    t += "\n.outputs f\n.names";
    for (int i = 0; i < inputs; i++) t += " x" + std::to_string(i);
    t += " f\n";
    for (const std::string &c : cubes) t += c + " 1\n";
    return t + ".end\n";
}

struct ShellRun {
    int code;
    std::string out, err;
};

ShellRun shell(const std::string &input, const std::vector<std::string> &lines)
{
    char tmpl[] = "/tmp/tv_decomp_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string cmd = std::string(TV_TOOLS_DIR) + "/tv_shell";
    for (const std::string &l : lines) cmd += " -c '" + l + "'";
    cmd += " '" + input + "' >" + dir + "/out 2>" + dir + "/err";
    int rc = std::system(cmd.c_str());
    ShellRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
    remove_tree(dir);
    return r;
}

} // namespace

// Every decomposition keeps every output's function, and the gate passes
// meet their fanin limits.
TEST_F(Decomp, CommandsKeepTheFunction)
{
    struct {
        const char *line;
        int and_limit, or_limit; // 0: no gate of that kind may stay wider than 1
    } scripts[] = {
        {"decomp", -1, -1},          {"decomp -q", -1, -1},      {"decomp -g", -1, -1},
        {"decomp -d", -1, -1},       {"decomp -g -d -q", -1, -1}, {"tech_decomp -a 2 -o 2", 2, 2},
        {"tech_decomp -a 3 -o 4", 3, 4}, {"tech_decomp -a 2", 2, 0}, {"tech_decomp -o 3", 0, 3},
    };
    for (const std::string &f : fixtures) {
        for (auto &s : scripts) {
            SCOPED_TRACE(f + ": " + s.line);
            network_t *net = read_file(f);
            std::string before = tv_eval::truth_table(net);
            ASSERT_EQ(command_execute_line(&net, s.line), 0);
            EXPECT_EQ(tv_eval::truth_table(net), before);
            EXPECT_TRUE(network_check(net));
            if (s.and_limit >= 0) {
                for (node_t *n : internal_nodes(net)) {
                    int fn = node_function(n);
                    EXPECT_TRUE(fn == NODE_AND || fn == NODE_OR || fn == NODE_BUF || fn == NODE_INV || fn == NODE_0 ||
                                fn == NODE_1)
                        << node_name(n);
                    if (fn == NODE_AND) {
                        EXPECT_LE(n->nin, s.and_limit > 0 ? s.and_limit : 1) << node_name(n);
                    }
                    if (fn == NODE_OR) {
                        EXPECT_LE(n->nin, s.or_limit > 0 ? s.or_limit : 1) << node_name(n);
                    }
                }
            }
            network_free(net);
        }
    }
}

// Quick and good decomposition really cut nodes with shared literals, and
// leave alone a node without a repeated literal.
TEST_F(Decomp, DivisorsCutNodes)
{
    for (const char *line : {"decomp -q", "decomp -g"}) {
        network_t *net = read_text(model(6, {"111---", "11-1--", "1-1-1-", "---111", "1----1"}));
        size_t before = internal_nodes(net).size();
        ASSERT_EQ(command_execute_line(&net, line), 0);
        EXPECT_GT(internal_nodes(net).size(), before) << line;
        network_free(net);
    }
    network_t *net = read_text(model(4, {"11--", "--11"}));
    ASSERT_EQ(command_execute_line(&net, "decomp -q"), 0);
    EXPECT_EQ(internal_nodes(net).size(), 1u);
    network_free(net);
}

// a b + c d splits into two blocks under an OR; a b + b c is one block.
TEST_F(Decomp, DisjointBlocks)
{
    network_t *net = read_text(model(4, {"11--", "--11"}));
    ASSERT_EQ(command_execute_line(&net, "decomp -d"), 0);
    node_t *f = driver_of(net, "f");
    ASSERT_EQ(node_function(f), NODE_OR);
    ASSERT_EQ(f->nin, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(node_function(f->fanin[i]), NODE_AND);
        EXPECT_EQ(f->fanin[i]->nin, 2);
    }
    EXPECT_EQ(internal_nodes(net).size(), 3u);
    network_free(net);
    net = read_text(model(3, {"11-", "-11"}));
    ASSERT_EQ(command_execute_line(&net, "decomp -d"), 0);
    EXPECT_EQ(internal_nodes(net).size(), 1u);
    network_free(net);
    // Three blocks, one of them a lone literal.
    net = read_text(model(5, {"11---", "--10-", "----1"}));
    std::string before = tv_eval::truth_table(net);
    ASSERT_EQ(command_execute_line(&net, "decomp -d"), 0);
    EXPECT_EQ(driver_of(net, "f")->nin, 3);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    network_free(net);
}

namespace {

// Fanin counts of a node's fanins, after sweeping away the leaf buffers
// (a primary input counts 0).
std::vector<int> fanin_widths(node_t *n)
{
    std::vector<int> w;
    for (int i = 0; i < n->nin; i++) w.push_back(n->fanin[i]->type == PRIMARY_INPUT ? 0 : n->fanin[i]->nin);
    std::sort(w.begin(), w.end());
    return w;
}

} // namespace

// Tree shapes: the balanced tree of technology decomposition and the flat
// groups of decomposition by limits, repeated while the root is too wide.
TEST_F(Decomp, GateTrees)
{
    struct {
        bool is_or;
        int k;
        int limit;
        bool by_limits;
        int root_width;
        std::vector<int> widths;
    } cases[] = {
        {false, 5, 3, false, 3, {0, 2, 2}},   // groups of 2, 2 and 1
        {true, 5, 3, false, 3, {0, 2, 2}},
        {false, 9, 3, false, 3, {3, 3, 3}},
        {false, 10, 4, true, 3, {2, 4, 4}},   // 4, 4 and 2 under the root
        {false, 12, 3, true, 2, {3, 3}},      // four groups of 3, then 3 + 1
        {true, 6, 8, true, 6, {0, 0, 0, 0, 0, 0}}, // within the limit: one flat gate
        {true, 20, 16, true, 2, {4, 16}},
        {false, 4, 4, false, 4, {0, 0, 0, 0}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + (c.is_or ? " OR " : " AND ") + std::to_string(c.limit));
        std::vector<std::string> cubes;
        if (c.is_or) {
            for (int i = 0; i < c.k; i++) {
                std::string cube((size_t)c.k, '-');
                cube[(size_t)i] = i % 3 ? '1' : '0';
                cubes.push_back(cube);
            }
        } else {
            std::string cube;
            for (int i = 0; i < c.k; i++) cube += i % 3 ? '1' : '0';
            cubes.push_back(cube);
        }
        network_t *net = read_text(model(c.k, cubes));
        // Truth tables of twenty inputs would take seconds.
        bool small = c.k <= 12;
        std::string before = small ? tv_eval::truth_table(net) : "";
        node_t *f = driver_of(net, "f");
        if (c.by_limits) {
            if (c.is_or) dec_cube_decomp_or(net, f, c.limit);
            else dec_cube_decomp_and(net, f, c.limit);
        } else {
            if (c.is_or) decomp_or(net, f, c.limit);
            else decomp_and(net, f, c.limit);
        }
        network_sweep(net);
        if (small) {
            EXPECT_EQ(tv_eval::truth_table(net), before);
        }
        EXPECT_EQ(f->nin, c.root_width);
        EXPECT_EQ(fanin_widths(f), c.widths);
        network_free(net);
    }
    network_t *net = read_text(model(3, {"111"}));
    node_t *f = driver_of(net, "f");
    EXPECT_DEATH(decomp_and(net, f, 0), "Error: wrong fanin limit for AND gate");
    EXPECT_DEATH(decomp_or(net, f, 2), "Error: function type is not OR in decomp_or");
    EXPECT_DEATH(dec_cube_decomp_or(net, f, 2), "Error: function type is not OR in decomp_or");
    // A limit of 1 cannot be met; the node is left as it is.
    dec_cube_decomp_and(net, f, 1);
    decomp_and(net, f, 1);
    EXPECT_EQ(f->nin, 3);
    network_free(net);
}

// After decomposition by limits no node has more cubes than the cube limit,
// and no AND node more fanins than the fanin limit; the function is kept.
TEST_F(Decomp, ByLimitsMeetsTheLimits)
{
    struct {
        int cubes, fanins;
    } limits[] = {{8, 4}, {3, 3}, {2, 2}, {16, 5}, {4, 16}};
    for (const std::string &f : fixtures) {
        for (auto &l : limits) {
            SCOPED_TRACE(f + " " + std::to_string(l.cubes) + "/" + std::to_string(l.fanins));
            network_t *net = read_file(f);
            std::string before = tv_eval::truth_table(net);
            decomp_by_limits(net, l.cubes, l.fanins);
            EXPECT_EQ(tv_eval::truth_table(net), before);
            for (node_t *n : internal_nodes(net)) {
                EXPECT_LE(node_num_cube(n), l.cubes) << node_name(n);
                if (node_function(n) == NODE_AND || node_function(n) == NODE_COMPLEX) {
                    EXPECT_LE(n->nin, l.fanins) << node_name(n);
                }
            }
            network_free(net);
        }
    }
}

// Limits of 0 or less (a device option gone wrong) leave the network alone
// instead of stopping the process.
TEST_F(Decomp, ByLimitsWithoutAnyGate)
{
    for (int c : {0, -5, 8})
        for (int f : {0, -1, 4}) {
            if (c > 0 && f > 0) continue;
            network_t *net = read_file(decomp_data + "wide.blif");
            size_t before = internal_nodes(net).size();
            decomp_by_limits(net, c, f);
            EXPECT_EQ(internal_nodes(net).size(), before);
            network_free(net);
        }
}

// (x0..x3 + x4..x7 + x8 x9)' has 32 cubes and an off-set of 3: under a cube
// limit of 16 it is built from its complement, under 15 it is split.
TEST_F(Decomp, ByLimitsInvertsOnlyForWideDevices)
{
    std::vector<std::string> cubes;
    for (int i = 0; i < 4; i++)
        for (int j = 4; j < 8; j++)
            for (int k = 8; k < 10; k++) {
                std::string c(10, '-');
                c[(size_t)i] = c[(size_t)j] = c[(size_t)k] = '0';
                cubes.push_back(c);
            }
    for (int limit : {15, 16}) {
        network_t *net = read_text(model(10, cubes));
        std::string before = tv_eval::truth_table(net);
        decomp_by_limits(net, limit, 16);
        EXPECT_EQ(tv_eval::truth_table(net), before);
        size_t n = internal_nodes(net).size();
        int most = 0;
        for (node_t *x : internal_nodes(net)) most = std::max(most, node_num_cube(x));
        if (limit == 16) {
            EXPECT_LE(n, 2u);
            EXPECT_EQ(most, 3);
        } else {
            EXPECT_GT(n, 32u);
            EXPECT_LE(most, 15);
        }
        network_free(net);
    }
}

// Exclusive-or and multiplexer nodes stay whole in the writers' variants.
TEST_F(Decomp, KeptNodes)
{
    network_t *net = read_file(command_data + "parity5.blif");
    std::string before = tv_eval::truth_table(net);
    tech_decomp_keep_xor(net, 2, 2);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    int xors = 0;
    for (node_t *n : internal_nodes(net)) xors += node_is_xor2(n) || node_is_xnor2(n);
    EXPECT_GT(xors, 0);
    network_free(net);
    net = read_text(model(3, {"01-", "1-1"}));
    before = tv_eval::truth_table(net);
    tech_decomp_keep_xor_mux(net, 2, 2);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    ASSERT_EQ(internal_nodes(net).size(), 1u);
    EXPECT_TRUE(node_is_mux2_any_phase(internal_nodes(net)[0]));
    network_free(net);
}

TEST_F(Decomp, CommandUsage)
{
    const std::string input = command_data + "full_adder.blif";
    struct {
        const char *line;
        int code;
        const char *err;
    } cases[] = {
        {"tech_decomp", 1, "usage: tech_decomp [-a and] [-o or]\n    -a and \tAnd gate with fanin limit 'and'\n"},
        {"tech_decomp -a 1", 1, "usage: tech_decomp"},
        {"tech_decomp -a 1 -o 1", 1, "usage: tech_decomp"},
        {"tech_decomp -a x3", 1, "usage: tech_decomp"},
        {"tech_decomp -a 3 extra", 1, "usage: tech_decomp"},
        {"tech_decomp -z", 1, "usage: tech_decomp"},
        {"decomp -x", 1, "usage: decomp [-dqg] [node-list]\n    -q\t\tQuick decomposition (default)\n"},
        {"tech_decomp -a 2", 0, ""},
        {"decomp -g", 0, ""},
    };
    for (auto &c : cases) {
        ShellRun r = shell(input, {c.line});
        EXPECT_EQ(r.code, c.code) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.line << "\n" << r.err;
    }
    // A named node only: the other node is left as it was.
    ShellRun one = shell(decomp_data + "kernels.blif", {"set_original", "decomp -d g", "verify", "print"});
    EXPECT_EQ(one.code, 0) << one.err;
}

namespace {

// The plain gate tree: each gate made by chaining node_and or node_or over
// the literals of its subtrees' roots, as decomp_and and decomp_or describe
// it.
struct plain_tree_t {
    node_t *root = nullptr;
    std::vector<node_t *> nodes, leaves;
};

void plain_build(int k, int l, bool is_and, plain_tree_t *tree)
{
    if (k == 1) {
        node_t *n = node_allocate();
        tree->root = n;
        tree->nodes.push_back(n);
        tree->leaves.push_back(n);
        return;
    }
    int g = (k + l - 1) / l;
    node_t *root = node_allocate();
    tree->root = root;
    tree->nodes.push_back(root);
    bool first = true;
    for (int start = 0; start < k; start += g) {
        plain_tree_t sub;
        plain_build(start + g <= k ? g : k - start, l, is_and, &sub);
        node_t *lit = node_literal(sub.root, 1);
        if (first) {
            node_replace(root, lit);
            first = false;
        } else {
            node_t *combined = is_and ? node_and(root, lit) : node_or(root, lit);
            node_release(lit);
            node_replace(root, combined);
        }
        tree->nodes.insert(tree->nodes.end(), sub.nodes.begin(), sub.nodes.end());
        tree->leaves.insert(tree->leaves.end(), sub.leaves.begin(), sub.leaves.end());
    }
}

void plain_decomp(network_t *net, node_t *node, int limit, bool is_and)
{
    int k = node->nin;
    plain_tree_t tree;
    plain_build(k, limit, is_and, &tree);
    for (int i = k - 1; i >= 0; i--) {
        node_t *fanin = node->fanin[i];
        int phase = node_input_phase(node, fanin);
        node_replace(tree.leaves[(size_t)i], node_literal(fanin, phase == POS_UNATE ? 1 : 0));
    }
    for (size_t i = tree.nodes.size(); i-- > 0;) {
        if (i == 0)
            node_replace(node, tree.nodes[0]);
        else
            network_add_node(net, tree.nodes[i]);
    }
}

// A node's place in a list of nodes, "?" where it is not in the list.
std::string place_in(const std::vector<node_t *> &nodes, node_t *n)
{
    for (size_t i = 0; i < nodes.size(); i++)
        if (nodes[i] == n) return std::to_string(i);
    return std::string("?");
}

// " =" and the cubes of an internal node's cover, one column a fanin;
// nothing for any other node.
std::string cover_text(node_t *n)
{
    std::string out;
    if (n->type == INTERNAL) {
        out += " =";
        for (int c = 0; c < n->F->count; c++) {
            out += " ";
            for (int i = 0; i < n->nin; i++) {
                int lit = node_get_literal(node_get_cube(n, c), i);
                out += lit == NODE_LIT_POS ? '1' : lit == NODE_LIT_NEG ? '0' : '-';
            }
        }
    }
    return out;
}

// The network's nodes in list order, each named by its place in the list
// (generated names differ from one network to the next), with its fanins
// and cubes.
std::string shape(network_t *net)
{
    std::vector<node_t *> nodes = tv_eval::list_nodes(net->nodes);
    auto place = [&](node_t *n) { return place_in(nodes, n); };
    std::string out;
    for (node_t *n : nodes) {
        out += place(n) + ":";
        for (int i = 0; i < n->nin; i++) out += " " + place(n->fanin[i]);
        out += cover_text(n);
        out += "\n";
    }
    return out;
}

} // namespace

// decomp_and and decomp_or build each gate at once; the trees are those of
// the plain chains, node for node, fanin for fanin and cube for cube.
TEST_F(Decomp, GateTreesAsThePlainChains)
{
    lcg_draw next{12345u};
    for (int round = 0; round < 120; round++) {
        bool is_or = round % 2;
        int k = 2 + (int)next(24);
        int limit = 2 + (int)next(8);
        std::vector<std::string> cubes;
        std::string phases;
        for (int i = 0; i < k; i++) phases += next(3) ? '1' : '0';
        if (is_or) {
            for (int i = 0; i < k; i++) {
                std::string cube((size_t)k, '-');
                cube[(size_t)i] = phases[(size_t)i];
                cubes.push_back(cube);
            }
        } else {
            cubes.push_back(phases);
        }
        std::string text = model(k, cubes);
        network_t *a = read_text(text);
        network_t *b = read_text(text);
        if (is_or) decomp_or(a, driver_of(a, "f"), limit);
        else decomp_and(a, driver_of(a, "f"), limit);
        plain_decomp(b, driver_of(b, "f"), limit, !is_or);
        EXPECT_EQ(shape(a), shape(b)) << "round " << round << ": " << k << (is_or ? " OR " : " AND ") << limit;
        network_free(a);
        network_free(b);
    }
}

namespace {

// A complex node as the OR of its cubes by the plain chains: each cube a
// chain of node_and over its literals, the node a chain of node_or over the
// cubes' literals.
void plain_or_of_cubes(network_t *net, node_t *node)
{
    node_t *acc = node_constant(0);
    for (int i = node->F->count - 1; i >= 0; i--) {
        node_t *cube = node_from_cube(node, i);
        network_add_node(net, cube);
        node_t *lit = node_literal(cube, 1);
        node_t *sum = node_or(acc, lit);
        node_release(lit);
        node_release(acc);
        acc = sum;
    }
    node_replace(node, acc);
}

} // namespace

// node_to_or_of_cubes builds each cube and the OR at once; the result is
// that of the plain chains, node for node, fanin for fanin and cube for cube.
TEST_F(Decomp, OrOfCubesAsThePlainChains)
{
    lcg_draw next{4321u};
    int complex = 0;
    for (int round = 0; round < 150; round++) {
        int k = 2 + (int)next(9);
        int count = 2 + (int)next(6);
        std::vector<std::string> cubes;
        for (int c = 0; c < count; c++) {
            std::string cube;
            for (int i = 0; i < k; i++) cube += "01--"[next(4)];
            if (cube == std::string((size_t)k, '-')) cube[0] = '1';
            cubes.push_back(cube);
        }
        std::string text = model(k, cubes);
        network_t *a = read_text(text);
        network_t *b = read_text(text);
        node_t *fa = driver_of(a, "f");
        node_t *fb = driver_of(b, "f");
        if (node_function(fa) == NODE_COMPLEX) {
            complex++;
            node_to_or_of_cubes(a, fa);
            plain_or_of_cubes(b, fb);
            EXPECT_TRUE(network_check(a));
        }
        EXPECT_EQ(shape(a), shape(b)) << "round " << round << ": " << text;
        network_free(a);
        network_free(b);
    }
    EXPECT_GT(complex, 100);
}

namespace {

// Technology decomposition as it reads plainly: every AND and OR node,
// within its limit or not, rebuilt as a tree of buffers and inverters under
// gates, and the closing sweep left to absorb them.
void plain_tech_decomp(network_t *net, int and_limit, int or_limit, bool keep_xor)
{
    for (int pass = 0; pass < 2; pass++) {
        for (node_t *n : tv_eval::list_nodes(net->nodes))
            if (n->type == INTERNAL) node_simplify_replace(n, nullptr, NODE_SIM_SIMPCOMP);
        network_sweep(net);
    }
    auto fanouts_first = [&]() {
        array_t *order = network_dfs(net);
        std::vector<node_t *> nodes;
        for (int i = array_n(order) - 1; i >= 0; i--) nodes.push_back(array_fetch(node_t *, order, i));
        array_release(order);
        return nodes;
    };
    for (node_t *n : fanouts_first())
        if (n->type == INTERNAL && !(keep_xor && (node_is_xor2(n) || node_is_xnor2(n))))
            node_to_or_of_cubes(net, n);
    for (node_t *n : fanouts_first()) {
        if (n->type != INTERNAL) continue;
        int f = node_function(n);
        if (f == NODE_AND) decomp_and(net, n, and_limit);
        else if (f == NODE_OR) decomp_or(net, n, or_limit);
    }
    network_sweep(net);
}

// Everything of the network a later pass or a writer may read: the nodes in
// list order with their names, ids (those made during the run counted from
// the counter's value before it), flags, fanins, cubes, and the readers on
// each fanout list and on the list of pin-0 readers, in their order.
std::string whole(network_t *net, int first_new_id)
{
    std::vector<node_t *> nodes = tv_eval::list_nodes(net->nodes);
    int base = INT_MAX;
    for (node_t *n : nodes) base = std::min(base, n->id);
    auto place = [&](node_t *n) { return place_in(nodes, n); };
    std::string out;
    for (node_t *n : nodes) {
        // The two networks were read one after the other: only the names
        // given during the run come from the same counters.
        bool made = n->id >= first_new_id;
        out += place(n) + " ";
        if (made) out += std::string(n->name ? n->name : "-") + " " + (n->short_name ? n->short_name : "-");
        else if (n->name != nullptr && n->name[0] != '[') out += n->name;
        out += made ? " new" + std::to_string(n->id - first_new_id) : " old" + std::to_string(n->id - base);
        out += " d" + std::to_string(n->fanins_distinct) + " s" + std::to_string(n->scc_minimal) + ":";
        for (int i = 0; i < n->nin; i++) out += " " + place(n->fanin[i]);
        out += cover_text(n);
        out += " >";
        for (list_item_t *it = n->fanout->first; it != nullptr; it = it->next) {
            node_fanout_t *fo = static_cast<node_fanout_t *>(it->data);
            out += " " + place(fo->fanout) + "." + std::to_string(fo->pin);
        }
        out += " |";
        for (node_fanout_t *fo = n->first_readers; fo != nullptr; fo = fo->next_first) out += " " + place(fo->fanout);
        out += "\n";
    }
    return out;
}

// A random multi-level network: inputs, gates of two to six inputs over
// earlier signals (ANDs, ORs, sums of products, literals), flip-flops, and
// outputs on some of them.
std::string random_network(lcg_draw &next)
{
    int inputs = 2 + (int)next(6);
    int gates = 3 + (int)next(20);
    std::vector<std::string> signals;
    std::string t = ".model r\n.inputs";
    for (int i = 0; i < inputs; i++) {
        signals.push_back("i" + std::to_string(i));
        t += " i" + std::to_string(i);
    }
    int latches = (int)next(3);
    std::string outputs = "\n.outputs";
    std::string body;
    for (int l = 0; l < latches; l++) signals.push_back("q" + std::to_string(l));
    for (int g = 0; g < gates; g++) {
        int k = 1 + (int)next(6);
        if (k > (int)signals.size()) k = (int)signals.size();
        std::vector<std::string> ins;
        while ((int)ins.size() < k) {
            std::string s = signals[next((unsigned)signals.size())];
            if (std::find(ins.begin(), ins.end(), s) == ins.end()) ins.push_back(s);
        }
        std::string name = "g" + std::to_string(g);
        body += ".names";
        for (auto &s : ins) body += " " + s;
        body += " " + name + "\n";
        unsigned kind = next(4);
        if (kind == 0) { // AND of literals
            for (int i = 0; i < k; i++) body += next(3) ? '1' : '0';
            body += " 1\n";
        } else if (kind == 1) { // OR of literals
            for (int i = 0; i < k; i++) {
                std::string cube((size_t)k, '-');
                cube[(size_t)i] = next(3) ? '1' : '0';
                body += cube + " 1\n";
            }
        } else {
            int count = 1 + (int)next(4);
            for (int c = 0; c < count; c++) {
                std::string cube;
                for (int i = 0; i < k; i++) cube += "01--"[next(4)];
                body += cube + " 1\n";
            }
        }
        signals.push_back(name);
        if (next(3) == 0 || g == gates - 1) outputs += " " + name;
    }
    for (int l = 0; l < latches; l++)
        body += ".latch " + signals[(size_t)inputs + (size_t)latches + next((unsigned)gates)] + " q" + std::to_string(l) +
                " re clk " + std::to_string(next(2)) + "\n";
    if (latches > 0) t += " clk";
    return t + outputs + "\n" + body + ".end\n";
}

} // namespace

// Gates already within their limit are not rebuilt as trees of buffers and
// inverters that the closing sweep absorbs again; the network left is the
// one that building and absorbing left, down to the order of every fanout
// list, the names and the ids taken.
TEST_F(Decomp, TechDecompAsThePlainTrees)
{
    lcg_draw next{777u};
    for (int round = 0; round < 400; round++) {
        std::string text = random_network(next);
        int and_limit = 2 + (int)next(5);
        int or_limit = 2 + (int)next(5);
        bool keep_xor = next(2) != 0;
        network_t *a = read_text(text);
        network_t *b = read_text(text);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        node_counters_t start = node_get_counters();
        if (keep_xor) tech_decomp_keep_xor(a, and_limit, or_limit);
        else tech_decomp_network(a, and_limit, or_limit);
        node_counters_t after_a = node_get_counters();
        node_set_counters(start);
        plain_tech_decomp(b, and_limit, or_limit, keep_xor);
        node_counters_t after_b = node_get_counters();
        EXPECT_EQ(whole(a, start.id), whole(b, start.id)) << "round " << round << ", limits " << and_limit << " "
                                                            << or_limit << (keep_xor ? " keeping XORs\n" : "\n")
                                                            << text;
        EXPECT_EQ(after_a.id, after_b.id) << "round " << round;
        EXPECT_EQ(after_a.default_name, after_b.default_name) << "round " << round;
        EXPECT_EQ(after_a.short_name, after_b.short_name) << "round " << round;
        network_free(a);
        network_free(b);
    }
}
