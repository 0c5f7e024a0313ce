// Networks and BDDs: node BDDs against simulation of the covers, BDD to
// network round trips by truth table, orders, verification of equal and
// mutated networks through the shell, and the debug commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "remove_tree.h"
#include "network_eval.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NTBDD/ntbdd.h"

namespace {

// Checks BDDs in two ways. The Optimizer tests call the library in this process, simulate each
// fixture under every input assignment and walk the BDDs for the same assignments; a leaf table
// mapping inputs to variable indices links the two sides. The NtbddShell tests start tv_shell as a
// separate process and judge its exit code and printed text. Within a library test the manager is
// ended before the leaf table and the network are freed, because the nodes hold handles into it.
const std::string data_dir = std::string(TV_TEST_DATA) + "/command/";
const std::vector<std::string> fixtures = {"full_adder.blif", "mux4.blif", "parity5.blif", "consts.blif",
                                           "mult2.blif", "cmp3.blif", "shared.blif"};

struct Optimizer : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

// The file name given to the reader is global state, set for this read and cleared afterwards. The
// caller owns the returned network.
network_t *read_file(const std::string &path)
{
    FILE *fp = std::fopen(path.c_str(), "r");
    EXPECT_NE(fp, nullptr) << path;
    network_t *net = nullptr;
    error_buffer_reset();
    read_set_file_name(path.c_str());
    EXPECT_EQ(read_blif(fp, &net), 1) << path;
    std::fclose(fp);
    read_set_file_name(nullptr);
    return net;
}

// Value of every node under every input assignment (inputs in list order).
std::vector<std::unordered_map<node_t *, int>> simulate(network_t *net)
{
    std::vector<node_t *> pis = tv_eval::list_nodes(net->pi);
    std::vector<std::unordered_map<node_t *, int>> out;
    // Bit i of the position in the result is the value of input i, so entry 5 (binary 101) has
    // inputs 0 and 2 at 1. The result has 2^n entries, which suits only fixtures with few inputs.
    for (size_t a = 0; a < (size_t(1) << pis.size()); a++) {
        std::unordered_map<node_t *, int> in;
        for (size_t i = 0; i < pis.size(); i++) in[pis[i]] = (int)((a >> i) & 1);
        out.push_back(tv_eval::evaluate(net, in));
    }
    return out;
}

// Value of a BDD under an assignment of the inputs by their leaf indices.
int eval_bdd(bdd_t *b, const std::vector<node_t *> &pis, hash_table_t *leaves, size_t a)
{
    // Bits of a follow the input list while the BDD tests variable indices, so the assignment is
    // translated first: if input 0 has index 2, a = 1 gives vars = 4. Inputs without an index are
    // skipped.
    size_t vars = 0;
    for (size_t i = 0; i < pis.size(); i++) {
        int index = -1;
        order_leaf_lookup(leaves, pis[i], &index);
        if (index >= 0 && ((a >> i) & 1)) vars |= size_t(1) << index;
    }
    bdd_manager_t *m = b->bdd;
    bdd_edge_t e = b->edge;
    while (!bdd_edge_is_constant(m, e)) {
        const bdd_node *n = bdd_edge_node(m, e);
        // The low bit of an edge means complement. XORing it into the chosen child carries the
        // polarity downwards: a complemented edge to a node whose T child is the constant one ends
        // at one ^ 1, which is not m->one, so the value is 0.
        e = (((vars >> n->id) & 1) ? n->T : n->E) ^ (e & 1u);
    }
    return e == m->one;
}

// A file that cannot be opened yields an empty string, so a caller sees it as a failed text
// comparison.
std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ShellRun {
    int code;
    std::string out, err;
};

// Runs tv_shell on one input file, passing each line as its own -c option. The lines stand in
// single quotes on the command line and so must not contain one themselves. All lines of a call
// share one process, so what one command stores is there for the next.
ShellRun shell(const std::string &input, const std::vector<std::string> &lines)
{
    char tmpl[] = "/tmp/tv_ntbdd_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string cmd = std::string(TV_TOOLS_DIR) + "/tv_shell";
    for (const std::string &l : lines) cmd += " -c '" + l + "'";
    cmd += " '" + input + "' >" + dir + "/out 2>" + dir + "/err";
    int rc = std::system(cmd.c_str());
    // A run that did not exit normally is reported as -1. The captured output has to be read here,
    // before the directory is removed.
    ShellRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
    remove_tree(dir);
    return r;
}

} // namespace

// Every node's global BDD equals the simulation of the covers, with the
// depth-first order numbering each input once; a second conversion in the
// same manager gives the stored handle back.
TEST_F(Optimizer, NodeBddsMatchSimulation)
{
    for (const std::string &f : fixtures) {
        SCOPED_TRACE(f);
        network_t *net = read_file(data_dir + f);
        std::vector<node_t *> pis = tv_eval::list_nodes(net->pi);
        hash_table_t *leaves = order_leaves_new();
        // An index of -1 marks an input as not yet numbered; order_dfs then numbers those it
        // reaches from the outputs.
        for (node_t *pi : pis) order_leaf_set(leaves, pi, -1);
        array_t *roots = array_new(sizeof(node_t *), 4);
        for (node_t *po : tv_eval::list_nodes(net->po)) array_insert_last(node_t *, roots, po);
        array_t *visited = order_dfs(roots, leaves, 0);
        array_release(visited);
        array_release(roots);
        std::vector<int> seen(pis.size(), 0);
        int next = 0;
        for (node_t *pi : pis) {
            int index = -1;
            order_leaf_lookup(leaves, pi, &index);
            if (index >= 0) seen[index]++;
            // After the loop next is one past the highest index given out, so the check below
            // shows that the indices 0 to next-1 are dense and free of duplicates.
            if (index + 1 > next) next = index + 1;
        }
        for (int i = 0; i < next; i++) EXPECT_EQ(seen[i], 1);
        // Inputs that no output reaches still hold -1, but the loop below converts every node,
        // including those. They take the following numbers: with indices 1, -1, 0, next is 2 and
        // the second input gets 2.
        for (node_t *pi : pis) {
            int index = -1;
            order_leaf_lookup(leaves, pi, &index);
            if (index < 0) order_leaf_set(leaves, pi, next++);
        }
        bdd_manager_t *m = ntbdd_start_manager((int)pis.size());
        auto sims = simulate(net);
        for (node_t *node : tv_eval::list_nodes(net->nodes)) {
            bdd_t *b = ntbdd_node_to_bdd(node, m, leaves);
            // Inputs are left out of the repeated conversion; the check that the node stores the
            // returned handle applies to them as well.
            if (node->type != PRIMARY_INPUT) {
                EXPECT_EQ(ntbdd_node_to_bdd(node, m, leaves), b);
            }
            EXPECT_EQ(ntbdd_node_bdd(node), b);
            for (size_t a = 0; a < sims.size(); a++) ASSERT_EQ(eval_bdd(b, pis, leaves, a), sims[a][node]) << node->name;
        }
        ntbdd_end_manager(m);
        // Ending the manager must also clear the handle at each node, since the network outlives
        // it here and would otherwise keep dangling pointers.
        for (node_t *node : tv_eval::list_nodes(net->nodes)) EXPECT_EQ(ntbdd_node_bdd(node), nullptr);
        hash_table_free(leaves);
        network_free(net);
    }
}

// Conversion under a node budget: each node's BDD is the one simulation
// gives, or none with nothing stored at the node once the budget is spent;
// small budgets do stop some, and a lifted one converts every node.
TEST_F(Optimizer, BudgetedNodeBddsMatchSimulationOrStop)
{
    int stopped = 0;
    for (const std::string &f : fixtures)
        for (long budget : {0L, 3L, 12L, -1L}) {
            SCOPED_TRACE(f + " budget " + std::to_string(budget));
            network_t *net = read_file(data_dir + f);
            std::vector<node_t *> pis = tv_eval::list_nodes(net->pi);
            hash_table_t *leaves = order_leaves_new();
            for (size_t i = 0; i < pis.size(); i++) order_leaf_set(leaves, pis[i], (int)i);
            bdd_manager_t *m = ntbdd_start_manager((int)pis.size());
            // The limit is set once per manager, before the first conversion, and not renewed for
            // each node. For -1 the call is skipped.
            if (budget >= 0) bdd_budget_set(m, budget);
            auto sims = simulate(net);
            array_t *order = network_dfs(net);
            for (int k = 0; k < array_n(order); k++) {
                node_t *node = array_fetch(node_t *, order, k);
                bdd_t *b = ntbdd_node_to_bdd_budget(node, m, leaves);
                // Giving up is allowed only under a limit and must leave no handle at the node.
                // The loop goes on, so later nodes are still checked, whether they convert or
                // stop.
                if (b == nullptr) {
                    stopped++;
                    EXPECT_NE(budget, -1L);
                    EXPECT_EQ(ntbdd_node_bdd(node), nullptr) << node->name;
                    continue;
                }
                EXPECT_EQ(ntbdd_node_bdd(node), b);
                for (size_t a = 0; a < sims.size(); a++)
                    ASSERT_EQ(eval_bdd(b, pis, leaves, a), sims[a][node]) << node->name;
            }
            array_release(order);
            ntbdd_end_manager(m);
            hash_table_free(leaves);
            network_free(net);
        }
    // Without this count the test would also pass if the limit were never enforced.
    EXPECT_GT(stopped, 5);
}

// network -> BDD -> network: the rebuilt network computes the same output.
TEST_F(Optimizer, BddToNetworkRoundTrip)
{
    for (const std::string &f : fixtures) {
        SCOPED_TRACE(f);
        network_t *net = read_file(data_dir + f);
        std::vector<node_t *> pis = tv_eval::list_nodes(net->pi);
        hash_table_t *leaves = order_leaves_new();
        array_t *names = array_new(sizeof(char *), 4);
        for (size_t i = 0; i < pis.size(); i++) {
            order_leaf_set(leaves, pis[i], (int)i);
            // Position i must name the input with leaf index i, because the rebuilt network takes
            // its input names from here. The array holds pointers to the names in net, not copies,
            // so net has to outlive it.
            array_insert(char *, names, (int)i, pis[i]->name);
        }
        bdd_manager_t *m = ntbdd_start_manager((int)pis.size());
        auto sims = simulate(net);
        for (node_t *po : tv_eval::list_nodes(net->po)) {
            bdd_t *b = ntbdd_node_to_bdd(po, m, leaves);
            network_t *back = bdd_to_network(b, names);
            ASSERT_TRUE(network_check(back));
            node_t *out = network_find_node(back, "bdd_out");
            ASSERT_NE(out, nullptr);
            for (size_t a = 0; a < sims.size(); a++) {
                std::unordered_map<node_t *, int> in;
                for (size_t i = 0; i < pis.size(); i++) {
                    node_t *pi = network_find_node(back, pis[i]->name);
                    // Inputs are matched by name, and one the function does not depend on may be
                    // absent from the rebuilt network. The next loop checks the other direction:
                    // every input that is there must have received a value.
                    if (pi != nullptr) in[pi] = (int)((a >> i) & 1);
                }
                for (node_t *pi : tv_eval::list_nodes(back->pi)) ASSERT_TRUE(in.count(pi)) << pi->name;
                auto v = tv_eval::evaluate(back, in);
                ASSERT_EQ(v[out], sims[a][po]) << po->name;
            }
            network_free(back);
        }
        ntbdd_end_manager(m);
        array_release(names);
        hash_table_free(leaves);
        network_free(net);
    }
    // A constant and a single variable.
    bdd_manager_t *m = bdd_start(1);
    bdd_t *one = bdd_one(m), *x = bdd_get_variable(m, 0);
    array_t *names = array_new(sizeof(char *), 1);
    array_insert(char *, names, 0, (char *)"x");
    network_t *n1 = bdd_to_network(one, names), *n2 = bdd_to_network(x, names);
    EXPECT_EQ(network_num_pi(n1), 0);
    // The node called bdd_out is the output itself; the function sits in its fanin.
    EXPECT_EQ(node_function(node_get_fanin(network_find_node(n1, "bdd_out"), 0)), NODE_1);
    EXPECT_EQ(network_num_pi(n2), 1);
    EXPECT_EQ(node_function(node_get_fanin(network_find_node(n2, "bdd_out"), 0)), NODE_BUF);
    network_free(n1);
    network_free(n2);
    array_release(names);
    // Handles go back before their manager is freed.
    bdd_release(one);
    bdd_release(x);
    bdd_manager_free(m);
}

// The result is 1 for equal networks and 0 otherwise, a null second network included. Since a and
// b are read separately, they share no nodes and cannot be matched by pointer. The last two
// arguments are varied to show that equal networks pass in each combination tried.
TEST_F(Optimizer, VerifyNetworks)
{
    network_t *a = read_file(data_dir + "full_adder.blif");
    network_t *b = read_file(data_dir + "full_adder.blif");
    network_t *c = read_file(data_dir + "mult2.blif");
    EXPECT_EQ(ntbdd_verify_network(a, a, 0, 1), 1);
    EXPECT_EQ(ntbdd_verify_network(a, nullptr, 0, 1), 0);
    EXPECT_EQ(ntbdd_verify_network(a, b, 0, 1), 1);
    EXPECT_EQ(ntbdd_verify_network(a, b, 0, 0), 1);
    EXPECT_EQ(ntbdd_verify_network(a, b, 1, 1), 1);
    testing::internal::CaptureStderr();
    // Networks whose outputs do not correspond are refused with exactly this message and nothing
    // else on stderr.
    EXPECT_EQ(ntbdd_verify_network(a, c, 0, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The name/number of outputs of the two networks don't match.\n");
    network_free(a);
    network_free(b);
    network_free(c);
}

// Through the shell: every fixture verifies against itself; a one-cube
// mutation of each is caught with a counterexample that really differs.
TEST(NtbddShell, VerifyEqualAndMutated)
{
    char tmpl[] = "/tmp/tv_ntbdd_mut_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    for (const std::string &f : fixtures) {
        SCOPED_TRACE(f);
        std::string path = data_dir + f;
        // The two commands get their networks differently: verify compares the one already loaded
        // with a file, whereas _bdd_verify is given both files. Each has its own success message.
        ShellRun same = shell(path, {"verify -v -m bdd " + path, "_bdd_verify " + path + " " + path});
        EXPECT_EQ(same.code, 0) << same.err;
        EXPECT_NE(same.out.find("Networks compared equal.\n"), std::string::npos);
        EXPECT_NE(same.out.find("verification succeeds\n"), std::string::npos);
        // Mutate the first cover row with a '-' or a '1' into a '0'.
        std::string text = slurp(path), mutated;
        std::istringstream lines(text);
        std::string line;
        bool done = false;
        while (std::getline(lines, line)) {
            // A cover row is taken to be a line that does not start with a dot and has a space
            // between input part and output value. Constant rows have no space and are passed
            // over.
            if (!done && !line.empty() && line[0] != '.' && line.find(' ') != std::string::npos) {
                size_t p = line.find_first_of("-1");
                // The change must fall before the space, or it would touch the output value. Row
                // "01- 1" becomes "00- 1" and "-1 1" becomes "11 1", while "00 1" has its first
                // match after the space, so the search moves on to the next line.
                if (p < line.find(' ')) {
                    line[p] = line[p] == '-' ? '1' : '0';
                    done = true;
                }
            }
            mutated += line + "\n";
        }
        if (!done) continue;
        std::string mpath = dir + "/m_" + f;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the shells below read it.
        std::ofstream(mpath) << mutated;
        ShellRun tt1 = shell(path, {"tt"}), tt2 = shell(mpath, {"tt"});
        ShellRun diff = shell(path, {"verify -m bdd " + mpath});
        ShellRun dbg = shell(path, {"_bdd_verify " + path + " " + mpath});
        // A changed row need not change the function, for instance when other rows cover the same
        // inputs. The printed truth tables decide, and if they agree the verifier has to report
        // equality.
        if (tt1.out == tt2.out) {
            EXPECT_EQ(diff.code, 0) << diff.err;
            continue;
        }
        EXPECT_EQ(diff.code, 1);
        EXPECT_NE(diff.err.find("Networks differ on (at least) primary output "), std::string::npos) << diff.err;
        EXPECT_NE(diff.err.find("Incorrect input is:\n"), std::string::npos);
        EXPECT_NE(dbg.out.find("verification fails\n"), std::string::npos);
    }
    remove_tree(dir);
}

TEST(NtbddShell, DebugCommands)
{
    std::string fa = data_dir + "full_adder.blif";
    // The order matters: the first _bdd_stats must find no manager, the second the one _bdd_create
    // left behind, and the later commands use the stored BDDs.
    ShellRun r = shell(fa, {"_bdd_stats", "_bdd_create", "_bdd_stats", "_bdd_size cout a", "_bdd_implies a cout",
                       "_bdd_implies a cout 0 0", "_bdd_cofactor cout a", "_bdd_print a"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("bdd's for network full_adder\nno bdd manager associated with the network\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("ordering nodes\nconstructing BDDs\nCPU time used: "), std::string::npos);
    EXPECT_NE(r.out.find("bdd manager #0 ----------\nBDD Package Statistics\n"), std::string::npos);
    // Only one manager may be listed, so a second one must not appear.
    EXPECT_EQ(r.out.find("bdd manager #1"), std::string::npos);
    // The sizes fit a count that includes both constants: four decision nodes plus two for the
    // carry, one plus two for a single input.
    EXPECT_NE(r.out.find("node: {cout}, size 6\nnode: a, size 3\n"), std::string::npos) << r.out;
    // With a = 1, b = cin = 0 still gives 0; with a = 0, b = cin = 1 still gives 1. So neither
    // phase of a settles cout.
    EXPECT_NE(r.out.find("a set to 1 does not force {cout} to 1\n"), std::string::npos);
    EXPECT_NE(r.out.find("a set to 0 does not force {cout} to 0\n"), std::string::npos);
    // cout with a = 1 is b + cin, printed by the shell's print command.
    EXPECT_NE(r.out.find("{bdd_out} = "), std::string::npos);
    EXPECT_NE(r.out.find("node: a\n\tindex 0 is v#0\n"), std::string::npos);

    ShellRun bad = shell(fa, {"_bdd_create -o bogus"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "unknown ordering method: bogus\nusage: bdd_create [-l] [-o ordering_style] node1 node2 ...\n"
                       "\t-l: build the bdd local to the specified nodes; not stored\n"
                       "\tordering_style is one of the following: dfs, random\n");
    // Phases are limited to 0 and 1, so the 2 brings up the usage text and exit code 1.
    ShellRun phases = shell(fa, {"_bdd_create", "_bdd_implies a b 2 1"});
    EXPECT_EQ(phases.code, 1);
    EXPECT_NE(phases.err.find("usage: bdd_implies n1 n2 [phase1 phase2]\n"), std::string::npos);
    ShellRun usage = shell(fa, {"_bdd_verify onlyone"});
    EXPECT_EQ(usage.code, 1);
    EXPECT_EQ(usage.err, "usage: _bdd_verify blif_file1 blif_file2\n");
    // With -l the BDDs are not stored, so the statistics afterwards still find no manager.
    ShellRun local = shell(fa, {"_bdd_create -l cout", "_bdd_stats"});
    EXPECT_EQ(local.code, 0);
    EXPECT_NE(local.out.find("no bdd manager associated with the network\n"), std::string::npos);

    ShellRun test = shell(data_dir + "mux4.blif", {"_bdd_test"});
    EXPECT_EQ(test.code, 0) << test.err;
    EXPECT_NE(test.out.find("Constants\n"), std::string::npos);
    EXPECT_NE(test.out.find("Nodes in leaves table, with variable index: \n index = 0, name = "), std::string::npos);
    EXPECT_NE(test.out.find("\nforeach_bdd_node:\n"), std::string::npos);
    EXPECT_NE(test.out.find("\nforeach_bdd_cube:\n"), std::string::npos);
    EXPECT_NE(test.out.find("function 7:\n"), std::string::npos);
    // The fragments above show only that each section was reached; a mismatch found by the command
    // itself would appear as ERROR on stderr.
    EXPECT_EQ(test.err.find("ERROR"), std::string::npos) << test.err;
}
