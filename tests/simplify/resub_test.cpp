// resub: the rewriting of a node over a divisor (and its complement), the
// options and warnings, and the oracle: random networks keep their truth
// tables.
#include "net_test_util.h"
#include "simp_test_util.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace {

struct ResubTest : st::OptimTest {};

// A table of the OR of its inputs: one row a input.
std::string or_names(const std::vector<std::string> &inputs, const std::string &output)
{
    std::string t = ".names";
    for (const std::string &in : inputs) t += " " + in;
    t += " " + output + "\n";
    for (size_t j = 0; j < inputs.size(); j++) {
        std::string row(inputs.size(), '-');
        row[j] = '1';
        t += row + " 1\n";
    }
    return t;
}

// step(node, complement) on every node of the network in its order, pass
// after pass until a pass changes nothing; the count of passes.
int passes_until_settled(network_t *net, int complement, int (*step)(node_t *, int))
{
    int passes = 0;
    for (;;) {
        int changed = 0;
        for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next)
            if (step(static_cast<node_t *>(it->data), complement)) changed = 1;
        passes++;
        if (!changed) break;
    }
    return passes;
}

const char *const division =
    ".model m\n.inputs a b c d\n.outputs f g\n"
    ".names a b c d f\n11-- 1\n1-1- 1\n---1 1\n"
    ".names b c g\n1- 1\n-1 1\n.end\n";

// f = a b' + a c', g = b c: only g's complement divides f.
const char *const complement =
    ".model m\n.inputs a b c\n.outputs f g\n"
    ".names a b c f\n10- 1\n1-0 1\n"
    ".names b c g\n11 1\n.end\n";

node_t *find(network_t *n, const char *name)
{
    node_t *po = network_find_node(n, name);
    return po->type == PRIMARY_OUTPUT ? po->fanin[0] : po;
}

TEST_F(ResubTest, DivisorBecomesAFanin)
{
    network_t *n = st::read_blif_text(division);
    std::string before = tv_eval::truth_table(n);
    ASSERT_EQ(st::run(&n, "resub"), 0);
    node_t *f = find(n, "f"), *g = find(n, "g");
    // f = a g + d.
    EXPECT_EQ(f->nin, 3);
    EXPECT_GE(node_fanin_position(f, g), 0);
    EXPECT_EQ(node_num_literal(f), 3);
    EXPECT_EQ(tv_eval::truth_table(n), before);
    network_free(n);
}

// f = abc + d, g = ab, h = g c: once f reads g it is h + d, though h was no
// divisor of f as it first stood; one listed node is one resub_node call.
TEST_F(ResubTest, DivisorReachableOnlyThroughAnEarlierOne)
{
    const char *text = ".model m\n.inputs a b c d\n.outputs f g h\n"
                       ".names a b g\n11 1\n"
                       ".names g c h\n11 1\n"
                       ".names a b c d f\n111- 1\n---1 1\n.end\n";
    network_t *n = st::read_blif_text(text);
    std::string before = tv_eval::truth_table(n);
    ASSERT_EQ(st::run(&n, "resub f"), 0);
    node_t *f = find(n, "f");
    EXPECT_EQ(f->nin, 2);
    EXPECT_GE(node_fanin_position(f, find(n, "h")), 0);
    EXPECT_GE(node_fanin_position(f, network_find_node(n, "d")), 0);
    EXPECT_EQ(tv_eval::truth_table(n), before);
    network_free(n);
}

TEST_F(ResubTest, ComplementOnlyWithoutMinusD)
{
    for (const char *line : {"resub -d", "resub", "resub -d -a", "resub -d -b", "resub -b f"}) {
        network_t *n = st::read_blif_text(complement);
        std::string before = tv_eval::truth_table(n);
        st::capture_t cap;
        int rc = 0;
        cap([&] { rc = st::run(&n, line); });
        EXPECT_EQ(rc, 0) << line;
        bool rewritten = node_fanin_position(find(n, "f"), find(n, "g")) >= 0;
        bool boolean = std::string(line).find("-b") != std::string::npos;
        // -b warns and runs the algebraic form with complements.
        EXPECT_EQ(rewritten, std::string(line).find("-d") == std::string::npos || boolean) << line;
        EXPECT_EQ(cap.err.find("Warning!: Boolean resub has not been implemented, algebraic resub is used.\n") !=
                      std::string::npos,
                  boolean)
            << line;
        EXPECT_EQ(tv_eval::truth_table(n), before) << line;
        network_free(n);
    }
}

TEST_F(ResubTest, BooleanWarningOncePerListedNode)
{
    network_t *n = st::read_blif_text(division);
    st::capture_t cap;
    cap([&] { EXPECT_EQ(st::run(&n, "resub -b f g"), 0); });
    size_t count = 0;
    for (size_t at = cap.err.find("Warning!"); at != std::string::npos; at = cap.err.find("Warning!", at + 1)) count++;
    EXPECT_EQ(count, 2u);
    network_free(n);
}

TEST_F(ResubTest, BadOptionPrintsUsage)
{
    network_t *n = st::read_blif_text(division);
    st::capture_t cap;
    cap([&] { EXPECT_EQ(st::run(&n, "resub -x"), 1); });
    EXPECT_NE(cap.err.find("usage: resub [-abd] [node-list]\n"), std::string::npos);
    EXPECT_NE(cap.err.find("    -d\t\tDon't use complement (in algebraic resubstitution).\n"), std::string::npos);
    network_free(n);
}

TEST_F(ResubTest, NoSharedFaninsNoChange)
{
    network_t *n = st::read_blif_text(".model m\n.inputs a b c d\n.outputs f g\n"
                                      ".names a b f\n11 1\n.names c d g\n1- 1\n-1 1\n.end\n");
    EXPECT_EQ(resub_node(find(n, "f"), 1), 0);
    EXPECT_EQ(resub_node(network_get_pi(n, 0), 1), 0);
    EXPECT_EQ(st::run(&n, "resub"), 0);
    EXPECT_EQ(find(n, "f")->nin, 2);
    EXPECT_EQ(find(n, "g")->nin, 2);
    network_free(n);
}

TEST_F(ResubTest, RandomNetworksKeepTheirFunction)
{
    for (unsigned seed = 1; seed <= 30; seed++)
        for (const char *line : {"resub", "resub -d"}) {
            network_t *n = st::read_blif_text(st::random_blif(seed, 6, 14));
            std::string before = tv_eval::truth_table(n);
            ASSERT_EQ(st::run(&n, line), 0);
            error_buffer_reset();
            EXPECT_TRUE(network_check(n)) << error_buffer_text();
            EXPECT_EQ(tv_eval::truth_table(n), before) << "seed " << seed << " " << line;
            network_free(n);
        }
}

// Made names come from a process-wide counter: such nodes are named by
// their place in the list.
std::string text_of(network_t *n)
{
    std::map<node_t *, std::string> name;
    int place = 0;
    for (list_item_t *it = n->nodes->first; it != nullptr; it = it->next, place++) {
        node_t *x = static_cast<node_t *>(it->data);
        name[x] = x->name[0] == '[' ? "#" + std::to_string(place) : std::string(x->name);
    }
    std::string t;
    for (list_item_t *it = n->nodes->first; it != nullptr; it = it->next) {
        node_t *x = static_cast<node_t *>(it->data);
        t += name[x] + ":";
        for (int i = 0; i < x->nin; i++) t += name[x->fanin[i]] + ",";
        if (x->F != nullptr)
            for (int k = 0; k < node_num_cube(x); k++) {
                t += " ";
                for (int i = 0; i < x->nin; i++) t += "?01-"[node_get_literal(node_get_cube(x, k), i)];
            }
        t += "\n";
    }
    return t;
}

// Later passes skip the nodes nothing has touched since their last test;
// the plain form tests every node per pass until a pass changes nothing.
// Both must rewrite the same nodes the same way.
TEST_F(ResubTest, SkippedNodesMatchFullPasses)
{
    int multi_pass = 0;
    for (unsigned seed = 1; seed <= 60; seed++)
        for (int complement : {1, 0}) {
            std::string blif = st::random_blif(seed, 5 + (int)(seed % 4), 12 + (int)(seed % 5) * 6);
            network_t *fast = st::read_blif_text(blif);
            network_t *plain = st::read_blif_text(blif);
            resub_network(fast, complement);
            int passes = passes_until_settled(plain, complement, resub_node);
            if (passes > 2) multi_pass++;
            EXPECT_EQ(text_of(fast), text_of(plain)) << "seed " << seed << " complement " << complement;
            network_free(fast);
            network_free(plain);
        }
    // Some networks need a rewrite that an earlier one made possible.
    EXPECT_GT(multi_pass, 0);
}

// A table of products over the same inputs, with sums of some of them and
// a few products of fewer inputs that do divide others: the nodes every
// candidate of another passes the fanin test for.
std::string table_blif(unsigned seed, int inputs, int products)
{
    std::mt19937 rng(seed);
    std::string t = ".model t\n.inputs";
    for (int i = 0; i < inputs; i++) t += " x" + std::to_string(i);
    t += "\n.outputs";
    for (int k = 0; k < 3; k++) t += " o" + std::to_string(k);
    t += "\n";
    for (int p = 0; p < products; p++) {
        t += ".names";
        std::string row;
        for (int i = 0; i < inputs; i++) {
            int lit = p % 5 == 4 ? (int)(rng() % 3) : (int)(rng() % 2);
            if (lit == 2) continue;
            t += " x" + std::to_string(i);
            row += (char)('0' + lit);
        }
        if (row.empty()) {
            t += " x0";
            row = "1";
        }
        t += " p" + std::to_string(p) + "\n" + row + " 1\n";
    }
    for (int k = 0; k < 3; k++) {
        std::vector<int> picked;
        for (int p = 0; p < products; p++)
            if (rng() % 3 == 0) picked.push_back(p);
        if (picked.empty()) picked.push_back(k);
        std::vector<std::string> ins;
        for (int p : picked) ins.push_back("p" + std::to_string(p));
        t += or_names(ins, "o" + std::to_string(k));
    }
    return t + ".end\n";
}

// Each node tried against the distinct fanouts of its fanins in id order
// through node_substitute itself, pass after pass: resub skips the
// candidates it can tell will not divide, and must rewrite the same nodes
// the same way.
int plain_node(node_t *f, int complement)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT) return 0;
    std::vector<node_t *> all;
    for (int i = 0; i < f->nin; i++)
        for (list_item_t *it = f->fanin[i]->fanout->first; it != nullptr; it = it->next)
            all.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    std::sort(all.begin(), all.end(), [](node_t *a, node_t *b) { return a->id < b->id; });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    int changed = 0;
    for (node_t *g : all)
        if (node_substitute(f, g, complement)) changed = 1;
    return changed;
}

TEST_F(ResubTest, CandidatesSkippedAsPlainSubstitutionWouldLeaveThem)
{
    int rewritten = 0;
    for (unsigned seed = 1; seed <= 40; seed++)
        for (int complement : {1, 0}) {
            std::string blif = seed % 2 ? table_blif(seed, 4 + (int)(seed % 4), 10 + (int)(seed % 7) * 4)
                                        : st::random_blif(seed, 5 + (int)(seed % 4), 12 + (int)(seed % 5) * 6);
            network_t *fast = st::read_blif_text(blif);
            network_t *plain = st::read_blif_text(blif);
            std::string before = text_of(plain);
            std::string table = tv_eval::truth_table(plain);
            resub_network(fast, complement);
            passes_until_settled(plain, complement, plain_node);
            if (text_of(plain) != before) rewritten++;
            EXPECT_EQ(text_of(fast), text_of(plain)) << "seed " << seed << " complement " << complement << "\n" << blif;
            EXPECT_EQ(tv_eval::truth_table(fast), table);
            network_free(fast);
            network_free(plain);
        }
    EXPECT_GT(rewritten, 10);
}

// Products over all of many inputs, and for every third one a divisor: a
// product of a few of its literals (and now and then of one literal in
// the other phase, which the complement divides), with sums of products.
std::string wide_table_blif(unsigned seed, int inputs, int products)
{
    std::mt19937 rng(seed);
    std::string t = ".model w\n.inputs";
    for (int i = 0; i < inputs; i++) t += " x" + std::to_string(i);
    t += "\n.outputs s0 s1\n";
    std::vector<std::string> rows;
    for (int p = 0; p < products; p++) {
        std::string row;
        for (int i = 0; i < inputs; i++) row += (char)('0' + rng() % 2);
        t += ".names";
        for (int i = 0; i < inputs; i++) t += " x" + std::to_string(i);
        t += " p" + std::to_string(p) + "\n" + row + " 1\n";
        rows.push_back(row);
        if (p % 3 != 0) continue;
        std::string fanins, cube;
        for (int i = 0; i < inputs; i++) {
            if (rng() % 8 != 0) continue;
            fanins += " x" + std::to_string(i);
            char lit = row[(size_t)i];
            if (rng() % 6 == 0) lit = lit == '0' ? '1' : '0';
            cube += lit;
        }
        if (cube.empty()) continue;
        t += ".names" + fanins + " d" + std::to_string(p) + "\n" + cube + " 1\n";
    }
    for (int k = 0; k < 2; k++) {
        std::vector<int> picked;
        for (int p = 0; p < products; p++)
            if (rng() % 2 == 0) picked.push_back(p);
        if (picked.empty()) picked.push_back(0);
        std::vector<std::string> ins;
        for (int p : picked) ins.push_back("p" + std::to_string(p));
        t += or_names(ins, "s" + std::to_string(k));
    }
    return t + ".end\n";
}

// The same on tables over many inputs: products of up to 16 inputs lie in
// one word of the cover, up to 32 in two, more in three; the tests on the
// cubes and the records kept of the candidates must refuse only what
// node_substitute would leave, on every width.
TEST_F(ResubTest, WideTablesRewrittenAsPlainSubstitutionWould)
{
    int rewritten = 0;
    for (int inputs : {14, 20, 31, 33, 40})
        for (unsigned seed = 1; seed <= 6; seed++)
            for (int complement : {1, 0}) {
                std::string blif = wide_table_blif(seed * 7 + (unsigned)inputs, inputs, 24 + (int)seed * 4);
                network_t *fast = st::read_blif_text(blif);
                network_t *plain = st::read_blif_text(blif);
                std::string before = text_of(plain);
                resub_network(fast, complement);
                passes_until_settled(plain, complement, plain_node);
                if (text_of(plain) != before) rewritten++;
                EXPECT_EQ(text_of(fast), text_of(plain)) << "inputs " << inputs << " seed " << seed;
                network_free(fast);
                network_free(plain);
            }
    EXPECT_GT(rewritten, 20);
}

// A case table over a shared pair of words: per arm a product of all the
// select bits, per arm and bit a function of the two word bits and the
// arm's product (the word bits first among its fanins, read by every arm,
// the arm's product by a few nodes), now and then a divisor of the word
// bit and the arm's product (and a node that the function, once it reads
// the divisor, divides in turn), and sums of the arms per bit. Most
// candidates of a node share only a word bit with it; the few that may
// divide it share its arm's product.
std::string word_table_blif(unsigned seed, int selects, int arms, int bits)
{
    std::mt19937 rng(seed);
    std::string t = ".model c\n.inputs";
    for (int i = 0; i < selects; i++) t += " s" + std::to_string(i);
    for (int i = 0; i < bits; i++) t += " a" + std::to_string(i) + " b" + std::to_string(i);
    t += "\n.outputs";
    for (int i = 0; i < bits; i++) t += " y" + std::to_string(i);
    t += "\n";
    // The rows of a function of a, b and the arm's product c, in that order.
    const char *const ops[] = {"111 1\n", "1-1 1\n-11 1\n", "101 1\n011 1\n", "0-1 1\n-01 1\n", "1-1 1\n", "0-1 1\n"};
    std::vector<std::vector<std::string>> arm_of_bit((size_t)bits);
    for (int j = 0; j < arms; j++) {
        std::string c = "c" + std::to_string(j), row;
        t += ".names";
        for (int i = 0; i < selects; i++) {
            t += " s" + std::to_string(i);
            row += (char)('0' + ((j >> i) & 1));
        }
        t += " " + c + "\n" + row + " 1\n";
        for (int i = 0; i < bits; i++) {
            std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
            std::string y = "y" + std::to_string(i) + "_" + std::to_string(j);
            unsigned op = rng() % 8;
            t += ".names " + a + " " + b + " " + c + " " + y + "\n" + ops[op < 6 ? op : 0];
            arm_of_bit[(size_t)i].push_back(y);
            if (rng() % 3 != 0) continue;
            std::string d = "d" + std::to_string(i) + "_" + std::to_string(j);
            t += ".names " + a + " " + c + " " + d + "\n11 1\n";
            // Once y = a b c reads d, y = b d divides u = b d s0.
            if (op == 0 || op >= 6)
                t += ".names " + b + " " + d + " s0 u" + std::to_string(i) + "_" + std::to_string(j) + "\n111 1\n";
        }
    }
    for (int i = 0; i < bits; i++) {
        t += or_names(arm_of_bit[(size_t)i], "y" + std::to_string(i));
    }
    return t + ".end\n";
}

// On such tables the candidates of a node are found from the inputs read
// least: the rewrites must be those of plain substitution over the whole
// fanout lists, and a node rewritten over a divisor must still be found
// as a candidate of the nodes after it.
TEST_F(ResubTest, SharedWordTablesRewrittenAsPlainSubstitutionWould)
{
    int rewritten = 0;
    for (unsigned seed = 1; seed <= 8; seed++)
        for (int complement : {1, 0}) {
            int selects = 2 + (int)(seed % 3);
            std::string blif = word_table_blif(seed, selects, 1 << selects, 1 + (int)(seed % 3));
            network_t *fast = st::read_blif_text(blif);
            network_t *plain = st::read_blif_text(blif);
            std::string before = text_of(plain);
            std::string table = tv_eval::truth_table(plain);
            resub_network(fast, complement);
            passes_until_settled(plain, complement, plain_node);
            if (text_of(plain) != before) rewritten++;
            EXPECT_EQ(text_of(fast), text_of(plain)) << "seed " << seed << " complement " << complement << "\n" << blif;
            EXPECT_EQ(tv_eval::truth_table(fast), table) << "seed " << seed;
            error_buffer_reset();
            EXPECT_TRUE(network_check(fast)) << error_buffer_text();
            network_free(fast);
            network_free(plain);
        }
    EXPECT_GT(rewritten, 12);
}

// The walks for the nodes that read only a node's fanins go through each
// fanin's list of first readers: it must stay the pin-0 entries of the
// fanout list through every kind of edit the commands make (fanins swapped,
// functions replaced, nodes added and deleted), and the candidates found
// through it are those of the whole fanout lists.
TEST_F(ResubTest, FirstReadersStayThePinZeroEntriesThroughEdits)
{
    const char *scripts[] = {"resub", "sweep; eliminate 0; resub -d", "simplify; resub", "full_simplify -l; sweep",
                             "eliminate -1; simplify -m nocomp; resub"};
    int checked = 0;
    for (unsigned seed = 1; seed <= 24; seed++)
        for (const char *script : scripts) {
            std::string blif = seed % 2 ? table_blif(seed, 4 + (int)(seed % 4), 10 + (int)(seed % 7) * 4)
                                        : st::random_blif(seed, 5 + (int)(seed % 4), 12 + (int)(seed % 5) * 6);
            network_t *n = st::read_blif_text(blif);
            ASSERT_TRUE(nt::consistent(n));
            std::string table = tv_eval::truth_table(n);
            ASSERT_EQ(st::run(&n, script), 0) << script;
            EXPECT_TRUE(nt::consistent(n)) << "seed " << seed << " " << script;
            EXPECT_EQ(tv_eval::truth_table(n), table) << "seed " << seed << " " << script;
            // Every node reading only f's fanins is on the first-reader list
            // of one of them.
            for (node_t *f : tv_eval::list_nodes(n->nodes)) {
                std::set<node_t *> fanins(f->fanin, f->fanin + f->nin), walked, first;
                for (node_t *x : fanins) {
                    for (list_item_t *it = x->fanout->first; it != nullptr; it = it->next) {
                        node_t *g = static_cast<node_fanout_t *>(it->data)->fanout;
                        bool within = true;
                        for (int i = 0; i < g->nin; i++) within = within && fanins.count(g->fanin[i]) > 0;
                        if (within) walked.insert(g);
                    }
                    for (const node_fanout_t *fo = x->first_readers; fo != nullptr; fo = fo->next_first) {
                        node_t *g = fo->fanout;
                        bool within = true;
                        for (int i = 0; i < g->nin; i++) within = within && fanins.count(g->fanin[i]) > 0;
                        if (within) first.insert(g);
                    }
                }
                EXPECT_EQ(first, walked) << "seed " << seed << " " << script;
                checked += (int)walked.size();
            }
            network_free(n);
        }
    EXPECT_GT(checked, 1000);
}

// The counts of fanout edits say when a walk for the nodes that read only
// a given set of nodes may be reused: through the edits of the commands,
// for each set of fanins of a node before them, when no member's count has
// changed the nodes reading only the set are the same, and for a set of k
// nodes (k up to 16) so too when no member's counts for readers of as many
// distinct nodes or fewer (in classes) have.
TEST_F(ResubTest, FanoutEditCountsChangeWheneverTheReadersWithinASetDo)
{
    const char *scripts[] = {"resub", "sweep; eliminate 0; resub -d", "simplify; resub", "full_simplify -l; sweep",
                             "eliminate -1; simplify -m nocomp; resub", "fx; sweep"};
    // Per node id: the counts, all and summed over the width classes up to
    // each.
    auto counts = [](network_t *n) {
        std::map<int, std::pair<uint64_t, std::vector<uint64_t>>> out;
        for (node_t *x : tv_eval::list_nodes(n->nodes)) {
            std::vector<uint64_t> upto;
            uint64_t sum = 0;
            for (int k = 0; k < NODE_READER_WIDTH_CLASSES; k++) upto.push_back(sum += x->reader_edits_by_width[k]);
            out[x->id] = {x->fanout_edits, upto};
        }
        return out;
    };
    // The ids of the nodes whose fanins all lie in `set` (ids).
    auto within = [](network_t *n, const std::set<int> &set) {
        std::set<int> out;
        for (node_t *c : tv_eval::list_nodes(n->nodes)) {
            if (c->nin == 0) continue;
            bool in = true;
            for (int i = 0; i < c->nin && in; i++) in = set.count(c->fanin[i]->id) > 0;
            if (in) out.insert(c->id);
        }
        return out;
    };
    int kept_all = 0, kept_narrow = 0, moved = 0;
    for (unsigned seed = 1; seed <= 16; seed++)
        for (const char *script : scripts) {
            std::string blif = seed % 2 ? table_blif(seed, 4 + (int)(seed % 4), 10 + (int)(seed % 7) * 4)
                                        : st::random_blif(seed, 5 + (int)(seed % 4), 12 + (int)(seed % 5) * 6);
            network_t *n = st::read_blif_text(blif);
            std::set<std::set<int>> sets;
            for (node_t *f : tv_eval::list_nodes(n->nodes)) {
                std::set<int> ids;
                for (int i = 0; i < f->nin; i++) ids.insert(f->fanin[i]->id);
                if (!ids.empty()) sets.insert(ids);
            }
            auto before_counts = counts(n);
            std::map<std::set<int>, std::set<int>> before;
            for (const std::set<int> &set : sets) before[set] = within(n, set);
            ASSERT_EQ(st::run(&n, script), 0) << script;
            auto after_counts = counts(n);
            for (const std::set<int> &set : sets) {
                int width = node_reader_width_class((int)set.size());
                bool all_same = true, narrow_same = width >= 0;
                for (int id : set) {
                    auto a = after_counts.find(id);
                    if (a == after_counts.end()) {
                        all_same = narrow_same = false;
                        break;
                    }
                    const auto &b = before_counts[id];
                    all_same = all_same && a->second.first == b.first;
                    narrow_same = narrow_same && a->second.second[(size_t)width] == b.second[(size_t)width];
                }
                std::set<int> now = within(n, set);
                if (all_same || narrow_same) {
                    EXPECT_EQ(now, before[set]) << "seed " << seed << " " << script;
                }
                if (all_same) kept_all++;
                if (narrow_same && !all_same) kept_narrow++;
                if (now != before[set]) moved++;
            }
            network_free(n);
        }
    EXPECT_GT(kept_all, 100);
    EXPECT_GT(kept_narrow, 20);
    EXPECT_GT(moved, 20);
}

} // namespace
