// LUT mapping: after xl_split and xl_partition every node fits a table of
// k inputs and the network computes what it did (truth tables before and
// after); the gate trees' shapes; the commands' option errors; the
// functional decomposition checked by evaluating G over the alphas against
// the node; union-find and the small helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "remove_tree.h"
#include "network_eval.h"
#include "driver/scripts.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "optim/XL_QUICK/xl_quick.h"

namespace {

const std::string command_data = std::string(TV_TEST_DATA) + "/command/";
const std::string decomp_data = std::string(TV_TEST_DATA) + "/decomp/";

struct Xl : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

network_t *read_text(const std::string &text)
{
    network_t *net = tv_eval::read_blif_string(text, "test.blif");
    EXPECT_NE(net, nullptr) << text;
    read_set_file_name(nullptr);
    return net;
}

std::vector<node_t *> internal_nodes(network_t *net)
{
    std::vector<node_t *> out;
    for (node_t *n : tv_eval::list_nodes(net->nodes))
        if (n->type == INTERNAL)
            out.push_back(n);
    return out;
}

int widest(network_t *net)
{
    int w = 0;
    for (node_t *n : internal_nodes(net))
        w = std::max(w, n->nin);
    return w;
}

// A random multi-level network: `inputs` inputs, `nodes` nodes each over up
// to `fanin` earlier signals with a few random cubes, every node that nothing
// reads an output. The same seed gives the same network.
std::string random_network(unsigned seed, int inputs, int nodes, int fanin)
{
    std::mt19937 rng(seed);
    std::vector<std::string> signals;
    std::string t = ".model r" + std::to_string(seed) + "\n.inputs";
    for (int i = 0; i < inputs; i++) {
        signals.push_back("x" + std::to_string(i));
        t += " " + signals.back();
    }
    std::string body;
    std::vector<int> used(inputs + nodes, 0);
    for (int k = 0; k < nodes; k++) {
        int width = 2 + static_cast<int>(rng() % (fanin - 1));
        width = std::min<int>(width, static_cast<int>(signals.size()));
        std::vector<int> picks;
        while (static_cast<int>(picks.size()) < width) {
            int s = static_cast<int>(rng() % signals.size());
            if (std::find(picks.begin(), picks.end(), s) == picks.end())
                picks.push_back(s);
        }
        std::string name = "n" + std::to_string(k);
        body += ".names";
        for (int s : picks) {
            body += " " + signals[s];
            used[s] = 1;
        }
        body += " " + name + "\n";
        int cubes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < cubes; c++) {
            std::string cube;
            for (int i = 0; i < width; i++)
                cube += "01-"[rng() % 3];
            body += cube + " 1\n";
        }
        signals.push_back(name);
    }
    t += "\n.outputs";
    for (int k = 0; k < nodes; k++)
        if (!used[inputs + k] || k % 5 == 0)
            t += " n" + std::to_string(k);
    return t + "\n" + body + ".end\n";
}

std::vector<std::string> fixtures()
{
    std::vector<std::string> texts;
    for (const char *f : {"full_adder.blif", "mux4.blif", "parity5.blif", "mult2.blif", "cmp3.blif", "shared.blif"})
        texts.push_back(slurp(command_data + f));
    for (const char *f : {"kernels.blif", "wide.blif"})
        texts.push_back(slurp(decomp_data + f));
    // A wide AND, a wide OR, a wide parity and a wide sum of products.
    texts.push_back(".model w\n.inputs a b c d e f g h i\n.outputs y\n.names a b c d e f g h i y\n111111111 1\n.end\n");
    texts.push_back(
        ".model o\n.inputs a b c d e f g\n.outputs y\n.names a b c d e f g y\n1------ 1\n-0----- 1\n--1---- 1\n"
        "---1--- 1\n----0-- 1\n-----1- 1\n------1 1\n.end\n");
    std::string parity = ".model p\n.inputs a b c d e f\n.outputs y\n.names a b c d e f y\n";
    for (int m = 0; m < 64; m++)
        if (__builtin_popcount(m) & 1) {
            for (int i = 5; i >= 0; i--)
                parity += char('0' + ((m >> i) & 1));
            parity += " 1\n";
        }
    texts.push_back(parity + ".end\n");
    texts.push_back(".model s\n.inputs a b c d e f g h\n.outputs y z\n.names a b c d e f g h y\n11-----1 1\n"
                    "1-1----1 1\n--11-1-- 1\n1---1-1- 1\n-0-0-0-0 1\n.names a b c d e y z\n11--1- 1\n--11-1 1\n"
                    "1---0- 1\n.end\n");
    for (unsigned seed = 1; seed <= 12; seed++)
        texts.push_back(random_network(seed, 9, 14, 8));
    return texts;
}

// Every script keeps every output's function, and what should end within k
// inputs does.
TEST_F(Xl, MappingKeepsTheFunctionAndTheLimit)
{
    struct Script {
        std::vector<std::string> lines;
        bool limits; // every node within k afterwards
    };
    for (int k : {4, 5}) {
        std::string K = std::to_string(k);
        std::vector<Script> scripts = {
            {{"xl_split -n " + K}, true},
            {{"xl_split -n " + K, "xl_partition -n " + K}, true},
            {{"xl_split -n " + K, "xl_partition -n " + K + " -m"}, true},
            {{"xl_split -n " + K, "xl_partition -t -n " + K}, true},
            {{"xl_partition -n " + K}, false},
            {{"xl_split -n  " + K + " ", "sweep", "simplify", "xl_split -n " + K, "sweep", "xl_partition -n " + K,
              "sweep", "simplify ", "xl_split -n " + K, "sweep"},
             true},
        };
        int index = 0;
        for (const std::string &text : fixtures()) {
            index++;
            for (const Script &s : scripts) {
                std::string trace = "fixture " + std::to_string(index) + ":";
                for (const std::string &l : s.lines)
                    trace += " [" + l + "]";
                SCOPED_TRACE(trace);
                network_t *net = read_text(text);
                ASSERT_NE(net, nullptr);
                std::string before = tv_eval::truth_table(net);
                for (const std::string &l : s.lines)
                    ASSERT_EQ(command_execute_line(&net, l.c_str()), 0);
                EXPECT_EQ(tv_eval::truth_table(net), before);
                error_buffer_reset();
                EXPECT_TRUE(network_check(net)) << error_buffer_text();
                if (s.limits) {
                    EXPECT_LE(widest(net), k);
                }
                network_free(net);
            }
        }
    }
}

// Partitioning merges: a split network gets fewer nodes, none wider than k.
TEST_F(Xl, PartitionMergesSmallNodes)
{
    // A chain of two-input ANDs collapses into tables of four inputs.
    network_t *net = read_text(".model c\n.inputs a b c d e f g\n.outputs y\n.names a b p\n11 1\n.names p c q\n11 1\n"
                               ".names q d r\n11 1\n.names r e s\n11 1\n.names s f t\n11 1\n.names t g y\n11 1\n.end\n");
    std::string before = tv_eval::truth_table(net);
    ASSERT_EQ(command_execute_line(&net, "xl_partition -n 4"), 0);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    EXPECT_LE(widest(net), 4);
    // Seven inputs in tables of four: two tables are the fewest.
    EXPECT_EQ(internal_nodes(net).size(), 2u);
    network_free(net);
}

// A node read by a primary output is never collapsed away by the trivial
// collapse; one whose merge is infeasible for one fanout stays for all.
TEST_F(Xl, TrivialCollapseKeepsOutputDriversAndInfeasibleNodes)
{
    // p drives output p and feeds y: it stays.
    network_t *net = read_text(".model t\n.inputs a b c\n.outputs p y\n.names a b p\n11 1\n.names p c y\n1- 1\n-1 1\n"
                               ".end\n");
    ASSERT_EQ(command_execute_line(&net, "xl_partition -t -n 5"), 0);
    EXPECT_NE(network_find_node(net, "p"), nullptr);
    network_free(net);
    // p feeds y (fits) and z (would need five inputs with a limit of four).
    net = read_text(".model t\n.inputs a b c d e f\n.outputs y z\n.names a b p\n11 1\n.names p c y\n11 1\n"
                    ".names p c d e f z\n11111 1\n.end\n");
    ASSERT_EQ(command_execute_line(&net, "xl_partition -t -n 4"), 0);
    EXPECT_NE(network_find_node(net, "p"), nullptr);
    network_free(net);
}

// Every node in list order with its fanins and cubes: two networks with
// the same text were edited alike.
std::string network_text(network_t *net)
{
    // Made names come from a process-wide counter: such nodes are named by
    // their place in the list.
    std::map<node_t *, std::string> name;
    int place = 0;
    for (node_t *n : tv_eval::list_nodes(net->nodes)) {
        name[n] = n->name[0] == '[' ? "#" + std::to_string(place) : std::string(n->name);
        place++;
    }
    std::string t;
    for (node_t *n : tv_eval::list_nodes(net->nodes)) {
        t += name[n] + ":" + std::to_string(n->type) + ":";
        for (int i = 0; i < n->nin; i++)
            t += name[n->fanin[i]] + ",";
        if (n->F != nullptr)
            for (int k = 0; k < node_num_cube(n); k++) {
                t += " ";
                for (int i = 0; i < n->nin; i++)
                    t += "?01-"[node_get_literal(node_get_cube(n, k), i)];
            }
        t += "\n";
    }
    return t;
}

// The trivial collapse tests again only the nodes a collapse touched; the
// plain form walks every node per pass until a pass collapses nothing. Both
// must collapse the same nodes in the same order.
TEST_F(Xl, TrivialCollapseMatchesFullPasses)
{
    std::vector<std::string> texts = fixtures();
    for (unsigned seed = 100; seed < 130; seed++)
        texts.push_back(random_network(seed, 6, 30, 4));
    for (const std::string &text : texts)
        for (int k : {3, 4, 5, 6}) {
            network_t *fast = read_text(text);
            network_t *plain = read_text(text);
            int fast_count = xln_trivial_collapse(fast, k, 0, 15);
            int plain_count = 0;
            for (;;) {
                int count = 0;
                array_t *order = network_dfs(plain);
                for (int i = 0; i < array_n(order); i++) {
                    node_t *node = array_fetch(node_t *, order, i);
                    if (xln_node_collapsible(node, k)) {
                        network_delete_node(plain, node);
                        count++;
                    }
                }
                array_release(order);
                plain_count += count;
                if (count == 0)
                    break;
            }
            EXPECT_EQ(fast_count, plain_count) << text;
            EXPECT_EQ(network_text(fast), network_text(plain)) << "k " << k << "\n" << text;
            network_free(fast);
            network_free(plain);
        }
}

struct ShellRun {
    int code;
    std::string out, err;
};

ShellRun shell(const std::string &text, const std::vector<std::string> &lines)
{
    char tmpl[] = "/tmp/tv_xl_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    {
        std::ofstream in(dir + "/in.blif");
        in << text;
    }
    std::string cmd = std::string(TV_TOOLS_DIR) + "/tv_shell";
    for (const std::string &l : lines)
        cmd += " -c '" + l + "'";
    cmd += " -o - '" + dir + "/in.blif' >" + dir + "/out 2>" + dir + "/err";
    int rc = std::system(cmd.c_str());
    ShellRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
    remove_tree(dir);
    return r;
}

const std::string wide_and = ".model w\n.inputs a b c d e f\n.outputs y\n.names a b c d e f y\n111111 1\n.end\n";

// Option errors print their line and the usage and leave the network as it
// was; -M beyond 31 is clamped with a warning.
TEST_F(Xl, OptionErrors)
{
    ShellRun plain = shell(wide_and, {});
    struct Case {
        const char *line;
        const char *out_has, *err_has;
        bool unchanged;
    } cases[] = {
        {"xl_partition -n 1", "Error, the partition parameter must be > 1\n", "usage: xl_partition [-n support]", true},
        {"xl_partition -n x", "Error, the partition parameter must be > 1\n", "t - collapse a node into all fanouts",
         true},
        {"xl_partition -q", "", "usage: xl_partition", true},
        {"xl_split -n 0", "Error, split parameter must be greater than zero\nusage: xl_split -n -d \n"
                          "\t-n upper limit on number of fanins (Default = 5)\n\t-d turns debug on\n",
         "", true},
        {"xl_split -z", "usage: xl_split -n -d \n", "", true},
        {"xl_partition -m -M 40 -n 3", "**warning, MAX_FANINS > 31, making it 31\n", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ShellRun r = shell(wide_and, {c.line});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
        if (c.unchanged) {
            // The network text follows the messages.
            EXPECT_NE(r.out.find(plain.out), std::string::npos) << r.out;
        }
    }
}

// Trace output: a node without fanout draws the warning at level 1 only;
// merges are reported at level 2.
TEST_F(Xl, Traces)
{
    const std::string dangling = ".model d\n.inputs a b c\n.outputs y\n.names a b p\n11 1\n.names a c y\n11 1\n.end\n";
    ShellRun quiet = shell(dangling, {"xl_partition -t -n 4"});
    EXPECT_EQ(quiet.out.find("does not fanout anywhere"), std::string::npos) << quiet.out;
    ShellRun loud = shell(dangling, {"xl_partition -t -v 1 -n 4"});
    EXPECT_NE(loud.out.find("warning-- node p does not fanout anywhere\n"), std::string::npos) << loud.out;
    // p feeds y, which fits, and z, which does not: the partition loop merges
    // p into y, and p lives on for z.
    const std::string shared = ".model s\n.inputs a b c d e f\n.outputs y z\n.names a b p\n11 1\n.names p c y\n11 1\n"
                               ".names p c d e f z\n11111 1\n.end\n";
    ShellRun merged = shell(shared, {"xl_partition -v 2 -n 4"});
    EXPECT_NE(merged.out.find("\ncollapsed p into "), std::string::npos) << merged.out;
    EXPECT_NE(merged.out.find("---collapsed 0 nodes in trivial collapse\n"), std::string::npos) << merged.out;
}

// Gate trees: the root's width and its children's widths for an AND of
// `inputs` inputs split at `limit`.
TEST_F(Xl, GateTreeShapes)
{
    struct Case {
        int inputs, limit;
        std::vector<int> children; // widths of the root's fanins, 0 for an input
    } cases[] = {
        {9, 4, {3, 3, 3}},     {10, 4, {3, 3, 3, 0}}, {6, 5, {2, 2, 2}},
        {5, 4, {2, 2, 0}},     {8, 2, {2, 2}},        {3, 2, {2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.inputs) + " inputs, limit " + std::to_string(c.limit));
        std::string t = ".model g\n.inputs";
        std::string names, cube;
        for (int i = 0; i < c.inputs; i++) {
            t += " x" + std::to_string(i);
            names += " x" + std::to_string(i);
            cube += i % 3 == 1 ? '0' : '1';
        }
        t += "\n.outputs y\n.names" + names + " y\n" + cube + " 1\n.end\n";
        network_t *net = read_text(t);
        std::string before = tv_eval::truth_table(net);
        node_t *y = network_get_po(net, 0)->fanin[0];
        xln_decomp_and(net, y, c.limit);
        network_sweep(net);
        EXPECT_EQ(tv_eval::truth_table(net), before);
        y = network_get_po(net, 0)->fanin[0];
        std::vector<int> widths;
        for (int i = 0; i < y->nin; i++)
            widths.push_back(y->fanin[i]->type == PRIMARY_INPUT ? 0 : y->fanin[i]->nin);
        std::sort(widths.begin(), widths.end());
        std::vector<int> expected = c.children;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(widths, expected);
        network_free(net);
    }
}

// The tree builder alone: every node's fanin count within the limit, leaves
// in input order, the root made last.
TEST_F(Xl, BuildTree)
{
    for (int inputs : {1, 2, 7, 16, 17}) {
        for (int limit : {2, 3, 4, 5}) {
            array_t *all = array_new(sizeof(node_t *), 0);
            array_t *leaves = array_new(sizeof(node_t *), 0);
            node_t *root = xln_build_tree(inputs, limit, inputs % 2, all, leaves);
            EXPECT_EQ(array_n(leaves), inputs);
            EXPECT_EQ(array_fetch_last(node_t *, all), root);
            for (int i = 0; i < array_n(all); i++)
                EXPECT_LE(array_fetch(node_t *, all, i)->nin, limit);
            // The leaves in order are the first-to-last leaves reached from
            // the root, depth first.
            std::vector<node_t *> reached;
            std::function<void(node_t *)> walk = [&](node_t *n) {
                if (n->nin == 0 && n->F == nullptr) {
                    reached.push_back(n);
                    return;
                }
                for (int i = 0; i < n->nin; i++)
                    walk(n->fanin[i]);
            };
            walk(root);
            std::vector<node_t *> listed;
            for (int i = 0; i < array_n(leaves); i++)
                listed.push_back(array_fetch(node_t *, leaves, i));
            EXPECT_EQ(reached, listed);
            for (int i = array_n(all) - 1; i >= 0; i--)
                node_release(array_fetch(node_t *, all, i));
            array_release(all);
            array_release(leaves);
        }
    }
}

// ---------------------------------------------------------------------------
// Functional decomposition
// ---------------------------------------------------------------------------

// The value of a node outside or inside a network, fanins evaluated first.
int eval_node(node_t *node, std::map<node_t *, int> &values)
{
    auto it = values.find(node);
    if (it != values.end())
        return it->second;
    std::vector<int> in;
    for (int i = 0; i < node->nin; i++)
        in.push_back(eval_node(node->fanin[i], values));
    int v = 0;
    for (int c = 0; c < node->F->count && !v; c++) {
        unsigned int *cube = node_get_cube(node, c);
        bool ok = true;
        for (int i = 0; i < node->nin && ok; i++) {
            int lit = node_get_literal(cube, i);
            ok = lit == NODE_LIT_ABSENT || (lit == NODE_LIT_POS && in[i]) || (lit == NODE_LIT_NEG && !in[i]);
        }
        v = ok;
    }
    values[node] = v;
    return v;
}

struct Decomposed {
    network_t *net = nullptr;
    node_t *f = nullptr;
    array_t *result = nullptr;
    std::vector<node_t *> inputs;
};

// y over inputs a, b, c, d, e with the cubes given; bound names choose the
// positions.
Decomposed decompose(const std::vector<std::string> &cubes, const std::vector<std::string> &bound, int k)
{
    Decomposed d;
    std::string t = ".model k\n.inputs a b c d e\n.outputs y\n.names a b c d e y\n";
    for (const std::string &c : cubes)
        t += c + " 1\n";
    d.net = read_text(t + ".end\n");
    d.f = network_get_po(d.net, 0)->fanin[0];
    for (const char *n : {"a", "b", "c", "d", "e"})
        d.inputs.push_back(network_find_node(d.net, n));
    std::vector<int> positions;
    for (const std::string &b : bound)
        positions.push_back(node_fanin_position(d.f, network_find_node(d.net, b.c_str())));
    d.result = xln_k_decomp(d.f, positions.data(), static_cast<int>(positions.size()), k);
    return d;
}

void release(Decomposed &d)
{
    if (d.result != nullptr) {
        for (int i = 0; i < array_n(d.result); i++)
            node_release(array_fetch(node_t *, d.result, i));
        array_release(d.result);
    }
    network_free(d.net);
}

TEST_F(Xl, DecompositionOverBoundSets)
{
    struct Case {
        const char *what;
        std::vector<std::string> cubes, bound;
        int k;
        int alphas; // -1: no result
    } cases[] = {
        {"a b + c over [a, b]", {"11---", "--1--"}, {"a", "b"}, 1, 1},
        {"a ^ b ^ c over [a, b]", {"100--", "010--", "001--", "111--"}, {"a", "b"}, 1, 1},
        {"a b c + a b' d + a' b e over [a, b], k 2", {"111--", "10-1-", "01--1"}, {"a", "b"}, 2, -1},
        {"four classes on a three-input bound set", {"111--", "10-1-", "01--1", "001--"}, {"a", "b", "e"}, 2, 2},
        {"three classes with k 1", {"111--", "00-1-"}, {"a", "b"}, 1, -1},
        {"a bound set of one", {"11---", "--1--"}, {"a"}, 1, -1},
        {"bound set shrinking to one", {"11---", "10---", "--1--"}, {"a", "b"}, 1, -1},
        {"(a + b)(c + d) + e over [a, b, e]", {"1-1--", "1--1-", "-11--", "-1-1-", "----1"}, {"a", "b", "e"}, 1, -1},
        {"(a + b + e)(c + d) over [a, b, e]", {"1-1--", "1--1-", "-11--", "-1-1-", "--1-1", "---11"}, {"a", "b", "e"}, 1,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Decomposed d = decompose(c.cubes, c.bound, c.k);
        if (c.alphas < 0) {
            EXPECT_EQ(d.result, nullptr);
            release(d);
            continue;
        }
        ASSERT_NE(d.result, nullptr);
        ASSERT_EQ(array_n(d.result), c.alphas + 1);
        node_t *G = array_fetch(node_t *, d.result, 0);
        std::vector<node_t *> alphas;
        for (int i = 1; i < array_n(d.result); i++)
            alphas.push_back(array_fetch(node_t *, d.result, i));
        // The alphas read only bound inputs; G no bound input.
        std::vector<node_t *> bound_nodes;
        for (const std::string &b : c.bound)
            bound_nodes.push_back(network_find_node(d.net, b.c_str()));
        for (node_t *a : alphas)
            for (int i = 0; i < a->nin; i++)
                EXPECT_NE(std::find(bound_nodes.begin(), bound_nodes.end(), a->fanin[i]), bound_nodes.end());
        for (int i = 0; i < G->nin; i++)
            EXPECT_EQ(std::find(bound_nodes.begin(), bound_nodes.end(), G->fanin[i]), bound_nodes.end());
        for (int m = 0; m < 32; m++) {
            std::map<node_t *, int> in;
            for (int i = 0; i < 5; i++)
                in[d.inputs[i]] = (m >> (4 - i)) & 1;
            std::map<node_t *, int> v1 = in, v2 = in;
            EXPECT_EQ(eval_node(G, v2), eval_node(d.f, v1)) << "minterm " << m;
        }
        release(d);
    }
}

// The classes are numbered from the smallest minterm: for a b + c the code of
// minterm 00 is 0, so alpha is 1 exactly on a b.
TEST_F(Xl, DecompositionClassNumbering)
{
    Decomposed d = decompose({"11---", "--1--"}, {"a", "b"}, 1);
    ASSERT_NE(d.result, nullptr);
    node_t *alpha = array_fetch(node_t *, d.result, 1);
    for (int m = 0; m < 4; m++) {
        std::map<node_t *, int> v = {{d.inputs[0], m >> 1}, {d.inputs[1], m & 1}};
        EXPECT_EQ(eval_node(alpha, v), m == 3 ? 1 : 0) << m;
    }
    release(d);
    // a ^ b: class 0 holds 00 and 11, so alpha is the XOR.
    d = decompose({"100--", "010--", "001--", "111--"}, {"a", "b"}, 1);
    ASSERT_NE(d.result, nullptr);
    alpha = array_fetch(node_t *, d.result, 1);
    for (int m = 0; m < 4; m++) {
        std::map<node_t *, int> v = {{d.inputs[0], m >> 1}, {d.inputs[1], m & 1}};
        EXPECT_EQ(eval_node(alpha, v), (m == 1 || m == 2) ? 1 : 0) << m;
    }
    release(d);
}

// The product of a minterm: digit i of the number sets the phase of the
// fanin at position i, the first position most significant.
TEST_F(Xl, ProductNodeForMinterm)
{
    network_t *net = read_text(".model p\n.inputs a b c\n.outputs y\n.names a b c y\n111 1\n.end\n");
    node_t *y = network_get_po(net, 0)->fanin[0];
    int positions[] = {2, 0};
    for (int m = 0; m < 4; m++) {
        node_t *p = product_node_for_minterm(m, y, positions, 2);
        for (int v = 0; v < 8; v++) {
            std::map<node_t *, int> in = {{y->fanin[0], v >> 2}, {y->fanin[1], (v >> 1) & 1}, {y->fanin[2], v & 1}};
            int c = v & 1, a = v >> 2;
            EXPECT_EQ(eval_node(p, in), (c == (m >> 1) && a == (m & 1)) ? 1 : 0) << m << " " << v;
        }
        node_release(p);
    }
    network_free(net);
}

TEST(XlUnionFind, FindAndUnion)
{
    union_find_t e[6];
    union_find_new(e, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(e[i].id, i);
        EXPECT_EQ(e[i].parent, &e[i]);
        EXPECT_EQ(e[i].size, 0);
        EXPECT_EQ(e[i].eq_class, -1);
    }
    // Equal sizes: the second goes under the first.
    union_find_union(&e[0], &e[1]);
    EXPECT_EQ(e[1].parent, &e[0]);
    union_find_union(&e[2], &e[3]);
    union_find_union(&e[0], &e[2]);
    EXPECT_EQ(e[2].parent, &e[0]);
    // Finding 3 points 3 itself at the root; nothing else on the path moves.
    EXPECT_EQ(e[3].parent, &e[2]);
    EXPECT_EQ(union_find_find(&e[3]), &e[0]);
    EXPECT_EQ(e[3].parent, &e[0]);
    // The larger tree takes the smaller.
    e[4].size = 1;
    union_find_union(&e[5], &e[4]);
    EXPECT_EQ(e[5].parent, &e[4]);
    EXPECT_EQ(e[4].size, 1);
    EXPECT_EQ(union_find_find(&e[5]), &e[4]);
    EXPECT_EQ(union_find_find(&e[4]), &e[4]);
}

TEST(XlUnionFindDeathTest, UnionOfANonRootEnds)
{
    union_find_t e[3];
    union_find_new(e, 3);
    union_find_union(&e[0], &e[1]);
    EXPECT_EXIT(union_find_union(&e[1], &e[2]), ::testing::ExitedWithCode(8), "");
}

TEST(XlAux, Log2AndDigitStrings)
{
    struct {
        int a, log;
    } logs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {1 << 20, 20}, {(1 << 20) + 1, 21},
                {2147483647, 31}};
    for (auto &l : logs)
        EXPECT_EQ(xln_log2(l.a), l.log) << l.a;
    struct {
        int value, length;
        const char *text;
    } strings[] = {{0, 0, ""}, {0, 3, "000"}, {5, 3, "101"}, {1, 1, "1"}, {6, 4, "0110"}, {255, 8, "11111111"}};
    for (auto &s : strings) {
        char text[40];
        xln_binary_string(s.value, s.length, text);
        EXPECT_STREQ(text, s.text);
    }
}

TEST(XlAuxDeathTest, Limits)
{
    EXPECT_DEATH(xln_log2(0), "can't take the log of 0");
    EXPECT_DEATH(xln_log2(-3), "can't take the log of -3");
    char text[8];
    EXPECT_EXIT(xln_binary_string(8, 3, text), ::testing::ExitedWithCode(1), "");
}

} // namespace

namespace {

// Moving a fanin: y = g f + c d with g = a b cannot take g (five inputs for
// four), but f moves into g, which then computes a b f.
TEST_F(Xl, MoveFaninIntoASingleFanoutFanin)
{
    const std::string text = ".model m\n.inputs a b c d f\n.outputs y\n.names a b g\n11 1\n"
                             ".names g f c d y\n11-- 1\n--11 1\n.end\n";
    network_t *net = read_text(text);
    std::string before = tv_eval::truth_table(net);
    node_t *y = network_get_po(net, 0)->fanin[0];
    node_t *g = network_find_node(net, "g");
    node_t *f = network_find_node(net, "f");
    ASSERT_EQ(xln_move_fanins(y, f, 4), 1);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    EXPECT_LT(node_fanin_position(y, f), 0);
    EXPECT_GE(node_fanin_position(y, g), 0);
    EXPECT_EQ(g->nin, 3);
    EXPECT_GE(node_fanin_position(g, f), 0);
    network_free(net);
    // Through the command, with its traces.
    ShellRun r = shell(text, {"xl_partition -m -v 1 -n 4"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("g node after replace = "), std::string::npos) << r.out;
}

} // namespace

namespace {

// The compile's LUT script for modes 800 and 801 runs the real commands:
// tables of four and five inputs, the function kept.
TEST_F(Xl, CompileLutScript)
{
    for (int mode : {800, 801}) {
        int k = mode == 800 ? 4 : 5;
        for (unsigned seed : {21u, 22u, 23u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " seed " + std::to_string(seed));
            network_t *net = read_text(random_network(seed, 10, 16, 9));
            std::string before = tv_eval::truth_table(net);
            lut_split_script(&net, mode);
            EXPECT_EQ(tv_eval::truth_table(net), before);
            EXPECT_LE(widest(net), k);
            network_free(net);
        }
    }
}

} // namespace

namespace {

// The narrowest limits: two-input tables are reached; a limit of one cannot
// split a two-input gate, so nodes end with at most two inputs and the
// function is kept.
TEST_F(Xl, NarrowLimits)
{
    int index = 0;
    for (const std::string &text : fixtures()) {
        index++;
        for (int k : {1, 2, 3}) {
            SCOPED_TRACE("fixture " + std::to_string(index) + " limit " + std::to_string(k));
            network_t *net = read_text(text);
            std::string before = tv_eval::truth_table(net);
            std::string line = "xl_split -n " + std::to_string(k);
            ASSERT_EQ(command_execute_line(&net, line.c_str()), 0);
            EXPECT_EQ(tv_eval::truth_table(net), before);
            EXPECT_LE(widest(net), std::max(k, 2));
            network_free(net);
        }
    }
}

} // namespace

namespace {

// Two fanins mergeable into the same node: one merge per iteration, so the
// second comes after the next trivial collapse, and the function is kept.
TEST_F(Xl, OneMergePerReceiverAndIteration)
{
    const std::string text = ".model r\n.inputs a b c d e h i\n.outputs f z1 z2\n.names a b g1\n11 1\n"
                             ".names c d g2\n11 1\n.names g1 g2 f\n1- 1\n-1 1\n"
                             ".names g1 e h i z1\n1111 1\n.names g2 e h i z2\n1111 1\n.end\n";
    ShellRun r = shell(text, {"xl_partition -v 2 -n 4"});
    EXPECT_EQ(r.code, 0) << r.err;
    size_t first = r.out.find("\ncollapsed g");
    ASSERT_NE(first, std::string::npos) << r.out;
    size_t between = r.out.find("---collapsed 0 nodes in trivial collapse\n", first);
    size_t second = r.out.find("\ncollapsed g", first + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_LT(between, second) << r.out;
    network_t *net = read_text(text);
    std::string before = tv_eval::truth_table(net);
    ASSERT_EQ(command_execute_line(&net, "xl_partition -n 4"), 0);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    EXPECT_LE(widest(net), 4);
    network_free(net);
}

} // namespace

namespace {

// A receiving fanin that reads one input twice: the input is one bound input,
// so x3 (g + f) with g = p n2 + n2' keeps three classes and nothing moves.
TEST_F(Xl, MoveWithARepeatedFaninKeepsTheFunction)
{
    network_t *net = read_text(".model d\n.inputs p n2 m x3 a b\n.outputs y\n.names a b f\n11 1\n"
                               ".names p n2 m g\n11- 1\n--0 1\n.names g x3 f y\n11- 1\n--1 1\n.end\n");
    node_t *g = network_find_node(net, "g");
    ASSERT_EQ(node_swap_fanin(g, network_find_node(net, "m"), network_find_node(net, "n2")), 1);
    std::string before = tv_eval::truth_table(net);
    node_t *y = network_get_po(net, 0)->fanin[0];
    xln_move_fanins(y, network_find_node(net, "f"), 4);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    network_free(net);
}

} // namespace

namespace {

// A network whose nodes all fit: xl_split does no more than a sweep would.
TEST_F(Xl, SplitLeavesFittingNetworksAlone)
{
    const std::string text = slurp(command_data + "full_adder.blif");
    ShellRun swept = shell(text, {"sweep"});
    for (const char *line : {"xl_split -n 5", "xl_split -n 3"}) {
        ShellRun split = shell(text, {line});
        EXPECT_EQ(split.code, 0) << split.err;
        EXPECT_EQ(split.out, swept.out) << line;
    }
}

} // namespace

namespace {

// A cone that fits one table although no single merge does: y1 and y2 read
// four nodes over pairs of a, b, c, d, so merging any one of them gives five
// inputs. Both outputs are functions of a, b, c, d: one table each. The
// same holds through a latch: the latch's input is an output of the cone
// and its output feeds the next one.
TEST_F(Xl, PartitionCoversConesThatNoSingleMergeFits)
{
    struct Case {
        const char *what;
        std::string text;
        size_t tables;
    } cases[] = {
        {"two outputs over four inputs",
         ".model c\n.inputs a b c d\n.outputs y1 y2\n.names a b p\n11 1\n.names c d q\n10 1\n"
         ".names a c r\n01 1\n.names b d s\n1- 1\n-1 1\n.names p q r s y1\n1--- 1\n-1-- 1\n--10 1\n"
         ".names p q r s y2\n11-- 1\n--11 1\n0--0 1\n.end\n",
         2},
        {"a latch between two cones",
         ".model l\n.inputs a b c d\n.outputs y\n.names a b p\n11 1\n.names c d q\n10 1\n"
         ".names a c r\n01 1\n.names b d s\n1- 1\n-1 1\n.names p q r s x\n1--- 1\n-1-- 1\n--10 1\n"
         ".latch x l 0\n.names l b t\n10 1\n.names c d u\n11 1\n.names l c v\n00 1\n.names b d w\n01 1\n"
         ".names t u v w y\n1--- 1\n-1-- 1\n--10 1\n.end\n",
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        network_t *net = read_text(c.text);
        ASSERT_NE(net, nullptr);
        std::string before = tv_eval::truth_table(net);
        ASSERT_EQ(command_execute_line(&net, "xl_partition -n 4"), 0);
        EXPECT_EQ(tv_eval::truth_table(net), before);
        error_buffer_reset();
        EXPECT_TRUE(network_check(net)) << error_buffer_text();
        EXPECT_LE(widest(net), 4);
        EXPECT_EQ(internal_nodes(net).size(), c.tables);
        network_free(net);
    }
}

// The cover is taken only when it needs fewer tables: a network of full
// tables that share nothing comes out as it went in.
TEST_F(Xl, PartitionKeepsANetworkOfFullTables)
{
    const std::string text = ".model f\n.inputs a b c d e g h\n.outputs y\n.names a b c d p\n1111 1\n0000 1\n"
                             ".names p e g h y\n1--- 1\n-111 1\n.end\n";
    ShellRun swept = shell(text, {"sweep"});
    ShellRun mapped = shell(text, {"xl_partition -n 4"});
    EXPECT_EQ(mapped.code, 0) << mapped.err;
    EXPECT_EQ(mapped.out, swept.out);
}

// The cut cover keeps the tables it minimised from one network to the
// next: a network mapped after others comes out as when mapped first (the
// minimiser's settings alike at the start of each).
TEST_F(Xl, CoverAfterOthersMatchesAFreshCover)
{
    std::vector<std::string> texts = fixtures();
    for (unsigned seed = 200; seed < 215; seed++)
        texts.push_back(random_network(seed, 8, 40, 4));
    auto map = [](const std::string &text, int k) {
        minimizer_options_reset();
        network_t *net = read_text(text);
        std::string K = std::to_string(k);
        EXPECT_EQ(command_execute_line(&net, ("xl_split -n " + K).c_str()), 0);
        EXPECT_EQ(command_execute_line(&net, ("xl_partition -n " + K).c_str()), 0);
        std::string t = network_text(net);
        network_free(net);
        return t;
    };
    for (int k : {4, 5}) {
        std::vector<std::string> fresh;
        for (const std::string &text : texts) {
            xl_end();
            fresh.push_back(map(text, k));
        }
        // Backwards, so that each network meets the tables the others left.
        for (size_t i = texts.size(); i-- > 0;)
            EXPECT_EQ(map(texts[i], k), fresh[i]) << "k " << k << "\n" << texts[i];
    }
    minimizer_options_reset();
}

} // namespace
