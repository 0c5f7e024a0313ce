// Local don't cares: every satisfiability-based don't care is 0 at every
// combination of node values the network can produce; the fanout don't
// care holds only where flipping the node changes no output (simulation);
// the level table, the depth parser and the fanout cases by hand.
#include "simp_test_util.h"

#include <functional>

namespace {

struct LocalDcTest : st::OptimTest {};

std::vector<node_t *> internal_nodes(network_t *n)
{
    std::vector<node_t *> out;
    for (node_t *node : tv_eval::list_nodes(n->nodes))
        if (node->type == INTERNAL) out.push_back(node);
    return out;
}

// Node values for an input assignment, with one node's value forced.
std::unordered_map<node_t *, int> values_with(network_t *n, const std::unordered_map<node_t *, int> &inputs,
                                              node_t *forced = nullptr, int value = 0)
{
    std::unordered_map<node_t *, int> v(inputs);
    array_t *order = network_dfs(n);
    for (int i = 0; i < array_n(order); i++) {
        node_t *node = array_fetch(node_t *, order, i);
        if (node->type == PRIMARY_INPUT) continue;
        if (node->type == PRIMARY_OUTPUT)
            v[node] = v[node->fanin[0]];
        else
            v[node] = st::eval_node(node, v);
        if (node == forced) v[node] = value;
    }
    array_release(order);
    return v;
}

std::vector<std::unordered_map<node_t *, int>> all_values(network_t *n)
{
    std::vector<std::unordered_map<node_t *, int>> out;
    for (auto &in : st::assignments(tv_eval::list_nodes(n->pi))) out.push_back(values_with(n, in));
    return out;
}

TEST_F(LocalDcTest, SatisfiabilityDontCaresNeverHoldOnNetworkValues)
{
    for (unsigned seed = 1; seed <= 12; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 5, 12));
        std::vector<std::unordered_map<node_t *, int>> values = all_values(n);
        hash_table_t *levels = simp_level_table(n);
        for (node_t *y : internal_nodes(n)) {
            std::vector<std::pair<const char *, node_t *>> dcs = {
                {"sdc", node_sdc(y)},
                {"fanin 1:0", dc_fanin(y, 1, 0)},
                {"fanin 2:1", dc_fanin(y, 2, 1)},
                {"fanin all", dc_fanin(y, SIM_INFINITY, SIM_INFINITY)},
                {"support", dc_support(y)},
                {"level", dc_level(y, levels)},
            };
            for (auto &[what, dc] : dcs) {
                for (auto &v : values) EXPECT_EQ(st::eval_node(dc, v), 0) << what << " seed " << seed;
                // No fanin of the don't care lies in y's transitive fanout.
                array_t *tfo = network_tfo(y, SIM_INFINITY);
                for (int i = 0; i < dc->nin; i++) {
                    if (std::string(what) == "sdc") continue;
                    EXPECT_NE(dc->fanin[i], y) << what;
                    for (int k = 0; k < array_n(tfo); k++) EXPECT_NE(dc->fanin[i], array_fetch(node_t *, tfo, k)) << what;
                }
                array_release(tfo);
                node_release(dc);
            }
        }
        hash_table_free(levels);
        network_free(n);
    }
}

TEST_F(LocalDcTest, FanoutDontCareHoldsOnlyWhereNoOutputSeesTheNode)
{
    int nonempty = 0;
    for (unsigned seed = 1; seed <= 20; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 5, 12));
        std::vector<node_t *> pis = tv_eval::list_nodes(n->pi);
        std::vector<node_t *> pos = tv_eval::list_nodes(n->po);
        for (node_t *y : internal_nodes(n)) {
            node_t *dc = dc_fanout(y);
            node_t *dc2 = dc_inout(y, 1, 0);
            for (auto &in : st::assignments(pis)) {
                auto v = values_with(n, in);
                if (!st::eval_node(dc, v) && !st::eval_node(dc2, v)) continue;
                nonempty++;
                auto flipped = values_with(n, in, y, 1 - v[y]);
                for (node_t *po : pos) EXPECT_EQ(flipped[po], v[po]) << "seed " << seed << " " << y->name;
            }
            node_release(dc);
            node_release(dc2);
        }
        network_free(n);
    }
    EXPECT_GT(nonempty, 0);
}

TEST_F(LocalDcTest, FanoutCasesByHand)
{
    // y feeds an output directly: no fanout don't care. z = y + a: y does
    // not matter where a = 1. w = y x + y' x reads y twice through x = y'
    // paths (reconvergence): no fanout don't care either.
    network_t *n = st::read_blif_text(".model m\n.inputs a b c\n.outputs y z v\n"
                                      ".names a b y\n11 1\n.names y a z\n1- 1\n-1 1\n"
                                      ".names a c u\n11 1\n.names u b t\n1- 1\n-1 1\n"
                                      ".names u t v\n10 1\n01 1\n.end\n");
    node_t *y = network_find_node(n, "y");
    if (y->type == PRIMARY_OUTPUT) y = y->fanin[0];
    node_t *dc = dc_fanout(y);
    EXPECT_EQ(node_function(dc), NODE_0);
    node_release(dc);
    node_t *z = network_find_node(n, "z")->fanin[0];
    ASSERT_EQ(z->type, INTERNAL);
    node_t *u = network_find_node(n, "u");
    // u's fanouts t and v: v reads t, which depends on u.
    dc = dc_fanout(u);
    EXPECT_EQ(node_function(dc), NODE_0);
    node_release(dc);
    network_free(n);
    n = st::read_blif_text(".model m\n.inputs a b c\n.outputs z\n"
                           ".names a b y\n11 1\n.names y c z\n1- 1\n-1 1\n.end\n");
    y = network_find_node(n, "y");
    dc = dc_fanout(y);
    node_t *c = network_find_node(n, "c");
    node_t *want = node_literal(c, 1);
    EXPECT_TRUE(st::same_function(dc, want));
    node_release(want);
    node_release(dc);
    network_free(n);
}

TEST_F(LocalDcTest, LevelTable)
{
    network_t *n = st::read_blif_text(".model m\n.inputs a b\n.outputs z\n"
                                      ".names a b y\n11 1\n.names y a x\n1- 1\n-1 1\n.names x b z\n11 1\n.end\n");
    hash_table_t *t = simp_level_table(n);
    EXPECT_EQ(simp_level_of(t, network_find_node(n, "a")), 0);
    EXPECT_EQ(simp_level_of(t, network_find_node(n, "y")), 1);
    EXPECT_EQ(simp_level_of(t, network_find_node(n, "x")), 2);
    node_t *z = network_find_node(n, "z");
    EXPECT_EQ(simp_level_of(t, z), z->type == PRIMARY_OUTPUT ? 4 : 3);
    hash_table_free(t);
    network_free(n);
}

// Every node's level is the length of its longest path from an input, on
// networks of far more nodes than a table starts with; a node made after
// the table has none (level 0).
TEST_F(LocalDcTest, LevelTableOfLargeNetworksIsTheLongestPathFromTheInputs)
{
    for (unsigned seed = 1; seed <= 6; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 8, 300));
        hash_table_t *t = simp_level_table(n);
        std::unordered_map<node_t *, int> want;
        std::function<int(node_t *)> longest = [&](node_t *x) {
            if (x->type == PRIMARY_INPUT) return 0;
            auto found = want.find(x);
            if (found != want.end()) return found->second;
            int level = 0;
            for (int i = 0; i < x->nin; i++) level = std::max(level, longest(x->fanin[i]));
            return want[x] = level + 1;
        };
        for (node_t *x : tv_eval::list_nodes(n->nodes)) EXPECT_EQ(simp_level_of(t, x), longest(x)) << x->name;
        node_t *later = node_literal(tv_eval::list_nodes(n->pi)[0], 1);
        network_add_node(n, later);
        EXPECT_EQ(simp_level_of(t, later), 0);
        hash_table_free(t);
        network_free(n);
    }
}

TEST_F(LocalDcTest, ParseFaninDepths)
{
    struct Case {
        const char *text;
        int ok, in, out;
    };
    const Case cases[] = {{"2", 1, 2, 7},    {"2:3", 1, 2, 3}, {":3", 1, 9, 3}, {"", 0, 9, 7},
                          {nullptr, 0, 9, 7}, {"2 :3", 0, 9, 7}, {"4:", 1, 4, 7}};
    for (const Case &c : cases) {
        int in = 9, out = 7;
        EXPECT_EQ(parse_fanin_depths(c.text, &in, &out), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(in, c.ok ? c.in : 9) << (c.text ? c.text : "null");
        EXPECT_EQ(out, c.ok ? c.out : 7) << (c.text ? c.text : "null");
    }
}

} // namespace

namespace {

// A network where y reads five inputs and two nodes over them, and a dozen
// other nodes read only y's fanins: every one of them is a support
// candidate of y, whatever the walk's order, and the support don't care is
// the OR of the satisfiability don't cares of those the skips leave.
std::string support_case(unsigned seed)
{
    std::mt19937 rng(seed);
    const char *pis[] = {"a", "b", "c", "d", "e"};
    std::vector<std::string> fanins(pis, pis + 5);
    auto names = [&](const std::vector<std::string> &from, const std::string &out, int cubes) {
        std::string t = ".names";
        for (const std::string &f : from) t += " " + f;
        t += " " + out + "\n";
        for (int q = 0; q < cubes; q++) {
            std::string row;
            for (size_t i = 0; i < from.size(); i++) row += "01--"[rng() % 4];
            t += row + " 1\n";
        }
        return t;
    };
    std::string body = names({"a", "b", "c"}, "p", 2) + names({"c", "d", "e"}, "q", 2);
    fanins.push_back("p");
    fanins.push_back("q");
    std::string outs = " y p q";
    for (int k = 0; k < 12; k++) {
        std::vector<std::string> from;
        for (const std::string &f : fanins)
            if (rng() % 3 == 0) from.push_back(f);
        while (from.size() < 2) from.push_back(fanins[from.size() + (rng() % 3)]);
        std::string name = "n" + std::to_string(k);
        body += names(from, name, 1 + (int)(rng() % 4));
        outs += " " + name;
    }
    body += names(fanins, "y", 3);
    return ".model s\n.inputs a b c d e\n.outputs" + outs + "\n" + body + ".end\n";
}

} // namespace

namespace {

// A layered network: each node reads two to four nodes or inputs of the
// layers before it, so that most nodes have fanin cones of their own and
// fanouts well beyond any one node's cone.
std::string layered_case(unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::string> signals = {"a", "b", "c", "d", "e", "f"};
    std::string body, outs;
    for (int k = 0; k < 28; k++) {
        std::vector<std::string> from;
        int want = 2 + (int)(rng() % 3);
        // Late nodes read mostly the recent ones, so the layers go deep.
        while ((int)from.size() < want) {
            size_t n = signals.size();
            size_t pick = rng() % 2 ? n - 1 - rng() % std::min<size_t>(n, 8) : rng() % n;
            if (std::find(from.begin(), from.end(), signals[pick]) == from.end()) from.push_back(signals[pick]);
        }
        std::string name = "m" + std::to_string(k);
        body += ".names";
        for (const std::string &f : from) body += " " + f;
        body += " " + name + "\n";
        int cubes = 1 + (int)(rng() % 3);
        for (int q = 0; q < cubes; q++) {
            std::string row;
            for (size_t i = 0; i < from.size(); i++) row += "01-"[rng() % 3];
            body += row + " 1\n";
        }
        signals.push_back(name);
        outs += " " + name;
    }
    return ".model l\n.inputs a b c d e f\n.outputs" + outs + "\n" + body + ".end\n";
}

// The support don't care of y as defined: the OR of the satisfiability
// don't cares of the nodes reading only y's fanins (a node without fanins
// only when it is one of them), skipping single literals and covers over
// 100 cubes or twice y's.
node_t *support_dc_by_definition(network_t *n, node_t *y)
{
    std::set<node_t *> fanins(y->fanin, y->fanin + y->nin);
    node_t *expect = node_constant(0);
    for (node_t *c : internal_nodes(n)) {
        if (c == y || (c->nin == 0 && fanins.count(c) == 0)) continue;
        bool reads_fanins_only = true;
        for (int i = 0; i < c->nin; i++) reads_fanins_only = reads_fanins_only && fanins.count(c->fanin[i]) > 0;
        if (!reads_fanins_only) continue;
        int cubes = node_num_cube(c);
        if (node_num_literal(c) == 1 || cubes > 100 || cubes > 2 * node_num_cube(y)) continue;
        node_t *sdc = node_sdc(c);
        node_t *next = node_or(expect, sdc);
        node_release(expect);
        node_release(sdc);
        expect = next;
    }
    return expect;
}

TEST_F(LocalDcTest, SupportDontCareIsTheOrOfTheCandidatesSatisfiabilityDontCares)
{
    for (unsigned seed = 1; seed <= 40; seed++) {
        network_t *n = st::read_blif_text(support_case(seed));
        // "y" names the primary output; the don't care is asked of the
        // internal node behind it, whose fanins every other node reads from.
        node_t *y = network_find_node(n, const_cast<char *>("y"));
        ASSERT_NE(y, nullptr);
        if (y->type == PRIMARY_OUTPUT) y = y->fanin[0];
        ASSERT_EQ(y->type, INTERNAL);
        node_t *expect = support_dc_by_definition(n, y);
        node_t *got = dc_support(y);
        ASSERT_EQ(got->nin, expect->nin) << "seed " << seed;
        for (int i = 0; i < got->nin; i++) EXPECT_EQ(got->fanin[i], expect->fanin[i]) << "seed " << seed;
        ASSERT_EQ(got->F->count, expect->F->count) << "seed " << seed;
        for (int k = 0; k < got->F->count; k++)
            for (int i = 0; i < got->nin; i++)
                EXPECT_EQ(node_get_literal(sf_set(got->F, k), i), node_get_literal(sf_set(expect->F, k), i))
                    << "seed " << seed << " cube " << k;
        node_release(got);
        node_release(expect);
        network_free(n);
    }
}

// Same fanins in the same order and the same cubes.
bool same_function(node_t *a, node_t *b)
{
    if (a->nin != b->nin || a->F->count != b->F->count) return false;
    for (int i = 0; i < a->nin; i++)
        if (a->fanin[i] != b->fanin[i]) return false;
    for (int k = 0; k < a->F->count; k++)
        for (int i = 0; i < a->nin; i++)
            if (node_get_literal(sf_set(a->F, k), i) != node_get_literal(sf_set(b->F, k), i)) return false;
    return true;
}

} // namespace

// Whatever the walk, the nodes whose satisfiability don't cares make up a
// node's support don't care are the other nodes that read only its fanins
// (a node reading one of those as well is not among them).
TEST_F(LocalDcTest, SupportDontCareComesFromTheNodesReadingOnlyTheFanins)
{
    for (unsigned seed = 1; seed <= 30; seed++) {
        network_t *n = st::read_blif_text(layered_case(seed));
        for (node_t *y : internal_nodes(n)) {
            node_t *expect = support_dc_by_definition(n, y);
            node_t *got = dc_support(y);
            EXPECT_TRUE(same_function(got, expect)) << "seed " << seed << " node " << node_display_name(y);
            node_release(got);
            node_release(expect);
        }
        network_free(n);
    }
}

namespace {

// Five inputs and forty nodes reading two to four of them: the support
// don't care of a node over the inputs has a variable for each of the
// others, so its cubes span several words.
std::string many_readers_case(unsigned seed)
{
    std::mt19937 rng(seed);
    const std::vector<std::string> inputs = {"a", "b", "c", "d", "e"};
    std::string body, outs;
    for (int k = 0; k < 40; k++) {
        std::vector<std::string> from;
        int want = 2 + (int)(rng() % 3);
        while ((int)from.size() < want) {
            const std::string &pick = inputs[rng() % inputs.size()];
            if (std::find(from.begin(), from.end(), pick) == from.end()) from.push_back(pick);
        }
        std::string name = "r" + std::to_string(k);
        body += ".names";
        for (const std::string &f : from) body += " " + f;
        body += " " + name + "\n";
        int cubes = 1 + (int)(rng() % 3);
        for (int q = 0; q < cubes; q++) {
            std::string row;
            for (size_t i = 0; i < from.size(); i++) row += "01-"[rng() % 3];
            body += row + " 1\n";
        }
        outs += " " + name;
    }
    return ".model r\n.inputs a b c d e\n.outputs" + outs + "\n" + body + ".end\n";
}

} // namespace

// Wide don't cares: the union of many nodes' satisfiability don't cares,
// in the order of the containment pass, cube for cube.
TEST_F(LocalDcTest, SupportDontCareOfManyReadersFollowsTheDefinition)
{
    int wide = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        network_t *n = st::read_blif_text(many_readers_case(seed));
        for (node_t *y : internal_nodes(n)) {
            node_t *expect = support_dc_by_definition(n, y);
            node_t *got = dc_support(y);
            EXPECT_TRUE(same_function(got, expect)) << "seed " << seed << " node " << node_display_name(y);
            if (got->nin > 16) wide++;
            node_release(got);
            node_release(expect);
        }
        simp_sdc_cache_clear();
        network_free(n);
    }
    EXPECT_GT(wide, 20);
}

// The satisfiability don't cares a command has built are not reused for
// nodes that changed since: after every node's support don't care was
// taken, a third of the nodes get the complement of their function, and the
// support don't cares taken again are those of the changed network.
TEST_F(LocalDcTest, SupportDontCareFollowsChangedNodes)
{
    int changed_dc = 0;
    for (unsigned seed = 1; seed <= 20; seed++) {
        network_t *n = st::read_blif_text(layered_case(seed));
        std::vector<node_t *> nodes = internal_nodes(n);
        std::vector<node_t *> first;
        for (node_t *y : nodes) first.push_back(dc_support(y));
        for (size_t i = 0; i < nodes.size(); i += 3) node_replace(nodes[i], node_not(nodes[i]));
        for (size_t i = 0; i < nodes.size(); i++) {
            node_t *got = dc_support(nodes[i]);
            node_t *expect = support_dc_by_definition(n, nodes[i]);
            EXPECT_TRUE(same_function(got, expect)) << "seed " << seed << " node " << node_display_name(nodes[i]);
            if (!same_function(got, first[i])) changed_dc++;
            node_release(got);
            node_release(expect);
            node_release(first[i]);
        }
        simp_sdc_cache_clear();
        network_free(n);
    }
    EXPECT_GT(changed_dc, 20);
}

namespace {

// A long chain of layers (each node reads two or three of the newest
// signals), so that the fanin cones of the late nodes run far beyond any
// walk budget, with every ninth node reading ten to twelve signals, so that
// wide nodes take their candidates in the walks' order.
std::string deep_case(unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::string> signals = {"a", "b", "c", "d"};
    std::string body, outs;
    for (int k = 0; k < 360; k++) {
        std::vector<std::string> from;
        bool wide = k % 9 == 8 && signals.size() >= 16;
        int want = wide ? 10 + (int)(rng() % 3) : 2 + (int)(rng() % 2);
        size_t window = wide ? 16 : 6;
        while ((int)from.size() < want) {
            size_t n = signals.size();
            const std::string &pick = signals[n - 1 - rng() % std::min(n, window)];
            if (std::find(from.begin(), from.end(), pick) == from.end()) from.push_back(pick);
        }
        std::string name = "m" + std::to_string(k);
        body += ".names";
        for (const std::string &f : from) body += " " + f;
        body += " " + name + "\n";
        int cubes = 1 + (int)(rng() % 2);
        for (int q = 0; q < cubes; q++) {
            std::string row;
            for (size_t i = 0; i < from.size(); i++) row += (wide && rng() % 4 != 0) ? "01"[rng() % 2] : "01-"[rng() % 3];
            body += row + " 1\n";
        }
        signals.push_back(name);
        if (k % 40 == 39 || k == 359) outs += " " + name;
    }
    return ".model d\n.inputs a b c d\n.outputs" + outs + "\n" + body + ".end\n";
}

} // namespace

// Deep cones and wide nodes: the support don't care is still the one of
// its definition, and whether a single full product can be shortened by it
// agrees with the don't care itself (none where it cannot).
TEST_F(LocalDcTest, SupportDontCareOfDeepAndWideNodesFollowsTheDefinition)
{
    int wide = 0, nonzero = 0;
    for (unsigned seed = 1; seed <= 4; seed++) {
        network_t *n = st::read_blif_text(deep_case(seed));
        for (node_t *y : internal_nodes(n)) {
            node_t *expect = support_dc_by_definition(n, y);
            node_t *got = dc_support(y);
            EXPECT_TRUE(same_function(got, expect)) << "seed " << seed << " node " << node_display_name(y);
            if (y->nin >= 10) wide++;
            if (got->F->count > 0) nonzero++;
            node_t *once = dc_support_unless_unshortenable(y);
            if (once == nullptr)
                EXPECT_TRUE(dc_support_cannot_shorten(y)) << "seed " << seed << " node " << node_display_name(y);
            else {
                EXPECT_TRUE(same_function(once, expect)) << "seed " << seed << " node " << node_display_name(y);
                node_release(once);
            }
            node_release(got);
            node_release(expect);
        }
        simp_sdc_cache_clear();
        network_free(n);
    }
    EXPECT_GT(wide, 60);
    EXPECT_GT(nonzero, 200);
}

namespace {

// Nodes that read a few very widely read nodes and a few others: a row of
// three hundred multiplexers on one select s (m<k> = s ? d<k> : e<k>), a
// row reading s, a second select t and a data input (p<k>), a few nodes
// reading only s and t, and a table of decoders of six address bits with
// nodes reading two of those bits. Every internal node is an output.
std::string widely_read_case()
{
    std::string in = ".inputs s t a0 a1 a2 a3 a4 a5", body, outs;
    auto add = [&](const std::string &name, const std::string &from, const std::string &rows) {
        body += ".names " + from + " " + name + "\n" + rows;
        outs += " " + name;
    };
    for (int k = 0; k < 300; k++) {
        std::string d = "d" + std::to_string(k), e = "e" + std::to_string(k);
        in += " " + d + " " + e;
        add("m" + std::to_string(k), "s " + d + " " + e, "11- 1\n0-1 1\n");
        if (k % 2 == 0) add("p" + std::to_string(k), "s t " + d, k % 4 == 0 ? "11- 1\n--1 1\n" : "10- 1\n0-0 1\n");
    }
    add("q0", "s t", "10 1\n01 1\n");
    add("q1", "t s", "11 1\n");
    for (int v = 0; v < 64; v++) {
        std::string row;
        for (int i = 5; i >= 0; i--) row += ((v >> i) & 1) ? '1' : '0';
        add("r" + std::to_string(v), "a5 a4 a3 a2 a1 a0", row + " 1\n");
    }
    add("h0", "a0 a1", "10 1\n01 1\n");
    add("h1", "a1 a2", "1- 1\n-0 1\n");
    return ".model w\n" + in + "\n.outputs" + outs + "\n" + body + ".end\n";
}

} // namespace

// Where a node's fanins are read by hundreds of nodes, the nodes reading
// only them are found without walking all those readers each time, and
// what was found is kept from node to node: the support don't care of every
// node is still the one of its definition, and still so after nodes start
// and stop reading only another node's fanins, or get a new function over
// the same fanins, with nothing cleared in between.
TEST_F(LocalDcTest, SupportDontCareOfWidelyReadFaninsFollowsEdits)
{
    network_t *n = st::read_blif_text(widely_read_case());
    auto find = [&](const char *name) {
        node_t *node = network_find_node(n, const_cast<char *>(name));
        return node->type == PRIMARY_OUTPUT ? node->fanin[0] : node;
    };
    auto check_all = [&](const char *round) {
        int nonzero = 0;
        for (node_t *y : internal_nodes(n)) {
            node_t *expect = support_dc_by_definition(n, y);
            node_t *got = dc_support(y);
            EXPECT_TRUE(same_function(got, expect)) << round << " node " << node_display_name(y);
            if (got->nin > 0) nonzero++;
            node_release(got);
            node_release(expect);
        }
        return nonzero;
    };
    EXPECT_GT(check_all("first"), 100);
    node_t *s = network_find_node(n, const_cast<char *>("s"));
    node_t *t = network_find_node(n, const_cast<char *>("t"));
    node_t *a0 = network_find_node(n, const_cast<char *>("a0"));
    node_t *a1 = network_find_node(n, const_cast<char *>("a1"));
    node_t *d7 = network_find_node(n, const_cast<char *>("d7"));
    auto two = [](node_t *x, int px, node_t *y, int py) {
        node_t *lx = node_literal(x, px), *ly = node_literal(y, py);
        node_t *r = node_and(lx, ly);
        node_release(lx);
        node_release(ly);
        return r;
    };
    // Readers of only s and t, and of only two address bits, come and go.
    node_replace(find("m3"), two(s, 1, t, 0));
    node_replace(find("m5"), two(t, 0, s, 0));
    node_replace(find("q0"), two(s, 1, d7, 1));
    node_replace(find("r9"), two(a1, 0, a0, 1));
    node_replace(find("h0"), two(a0, 1, d7, 0));
    // New functions over the same fanins.
    node_replace(find("q1"), node_not(find("q1")));
    node_replace(find("r20"), node_not(find("r20")));
    node_replace(find("m8"), node_not(find("m8")));
    EXPECT_GT(check_all("after the edits"), 100);
    simp_sdc_cache_clear();
    network_free(n);
}

namespace {

// Nodes over inputs i0 .. i15 and two deeper nodes m0, m1 (over e .. h,
// or for `reconverging` m1 over i0 and e): wide ones reading most inputs
// and m0 or m1, whose level don't cares reach the size bound, and narrow
// ones reading a few inputs, their candidates. A pass then gives random
// nodes their function again, which moves their entries to the ends of
// their fanins' fanout lists, so that the lists' order is not the nodes'.
network_t *shuffled_readers(unsigned seed, bool reconverging)
{
    std::mt19937 rng(seed);
    std::string body = ".names e f m0\n11 1\n0- 1\n";
    body += reconverging ? ".names i0 e m1\n10 1\n01 1\n" : ".names g h m1\n10 1\n01 1\n";
    std::vector<std::string> inputs;
    for (int i = 0; i < 16; i++) inputs.push_back("i" + std::to_string(i));
    std::string outs = " m0 m1";
    for (int k = 0; k < 90; k++) {
        bool wide = k % 6 == 0;
        std::vector<std::string> from;
        int want = wide ? 15 : 3 + (int)(rng() % 6);
        while ((int)from.size() < want) {
            const std::string &f = inputs[rng() % inputs.size()];
            if (std::find(from.begin(), from.end(), f) == from.end()) from.push_back(f);
        }
        if (wide) from.push_back(rng() % 2 ? "m0" : "m1");
        std::string name = "n" + std::to_string(k);
        body += ".names";
        for (const std::string &f : from) body += " " + f;
        body += " " + name + "\n";
        int cubes = wide ? 4 : 1 + (int)(rng() % 3);
        for (int q = 0; q < cubes; q++) {
            std::string row;
            for (size_t i = 0; i < from.size(); i++) row += "01--"[rng() % 4];
            body += row + " 1\n";
        }
        outs += " " + name;
    }
    std::string in = " e f g h";
    for (const std::string &i : inputs) in += " " + i;
    network_t *n = st::read_blif_text(".model r\n.inputs" + in + "\n.outputs" + outs + "\n" + body + ".end\n");
    std::vector<node_t *> nodes = internal_nodes(n);
    for (int k = 0; k < 60; k++) {
        node_t *x = nodes[rng() % nodes.size()];
        node_replace(x, node_duplicate(x));
    }
    return n;
}

// The level don't care as stated: the candidates in the order of the walks
// of the fanins' transitive fanouts (network_tfo, fanin by fanin, the
// nodes met before left out), those reading only the node's fanins, of a
// lower level and not skipped, ORed in that order until the size bound.
node_t *level_dc_by_walks(node_t *y, hash_table_t *levels)
{
    std::set<node_t *> fanins(y->fanin, y->fanin + y->nin), seen;
    std::vector<node_t *> order;
    for (int i = 0; i < y->nin; i++) {
        node_t *x = y->fanin[i];
        if (!seen.insert(x).second) continue;
        order.push_back(x);
        array_t *tfo = network_tfo(x, SIM_INFINITY);
        for (int k = 0; k < array_n(tfo); k++) {
            node_t *c = array_fetch(node_t *, tfo, k);
            if (c->type == INTERNAL && seen.insert(c).second) order.push_back(c);
        }
        array_release(tfo);
    }
    node_t *dc = node_constant(0);
    long lits = 0;
    for (node_t *c : order) {
        bool only_fanins = c != y;
        for (int i = 0; i < c->nin; i++) only_fanins = only_fanins && fanins.count(c->fanin[i]) > 0;
        if (!only_fanins) continue;
        if (c->type == INTERNAL) {
            int cubes = node_num_cube(c);
            if (cubes > 100 || cubes > 2 * node_num_cube(y) || node_num_literal(c) == 1) continue;
        }
        if (y->nin > 15 && y->nin * lits > 6000) break;
        if (c->type != INTERNAL || simp_level_of(levels, c) >= simp_level_of(levels, y)) continue;
        node_t *sdc = node_sdc(c);
        node_t *next = node_or(dc, sdc);
        node_release(dc);
        node_release(sdc);
        dc = next;
        lits = node_num_literal(dc);
    }
    return dc;
}

} // namespace

// The level don't care takes its candidates in the order of the walks
// (the order decides the cubes' order in the OR), also where it finds that
// order without walking: cover for cover the one stated, on networks whose
// fanout lists are out of node order, with and without a node of a fanin
// cone reading another fanin.
TEST_F(LocalDcTest, LevelDontCareTakesItsCandidatesInTheOrderOfTheWalks)
{
    int nonzero = 0, bounded = 0;
    for (bool reconverging : {false, true})
        for (unsigned seed = 1; seed <= 12; seed++) {
            network_t *n = shuffled_readers(seed, reconverging);
            hash_table_t *levels = simp_level_table(n);
            for (node_t *y : internal_nodes(n)) {
                node_t *expect = level_dc_by_walks(y, levels);
                node_t *got = dc_level(y, levels);
                EXPECT_EQ(st::cover_text(got), st::cover_text(expect))
                    << "seed " << seed << (reconverging ? " reconverging" : "") << " node " << node_display_name(y);
                if (got->nin > 0) nonzero++;
                if (y->nin > 15 && y->nin * node_num_literal(got) > 6000) bounded++;
                node_release(got);
                node_release(expect);
            }
            hash_table_free(levels);
            simp_sdc_cache_clear();
            network_free(n);
        }
    EXPECT_GT(nonzero, 100);
    EXPECT_GT(bounded, 20);
}

// The same where most candidates are of the node's own level and none, one
// or a few of a lower one (only those are ORed in): many readers of a
// deeper node x and of the inputs x reads, as the decoders of a large CASE
// read the same selects, with the lower readers' entries scattered among
// the others' on the inputs' fanout lists.
TEST_F(LocalDcTest, LevelDontCareWithFewCandidatesOfALowerLevel)
{
    const char *low_rows[] = {"11- 1\n0-1 1\n", "1-0 1\n01- 1\n", "-11 1\n10- 1\n", "0-0 1\n1-1 1\n-10 1\n"};
    for (int low : {0, 1, 2, 4})
        for (int high : {1, 30}) {
            std::string body = ".names a b c x\n11- 1\n--1 1\n";
            body += ".names a b c x y\n11-0 1\n0-11 1\n-010 1\n";
            std::string outs = " y";
            int placed_low = 0;
            for (int k = 0; k < high; k++) {
                std::string name = "h" + std::to_string(k);
                body += ".names a b c x " + name + "\n" + std::string(k % 2 ? "1-01 1\n01-1 1\n" : "0-10 1\n-111 1\n");
                outs += " " + name;
                if (placed_low < low && k % (high / low + 1) == 0) {
                    std::string lname = "l" + std::to_string(placed_low);
                    body += ".names a b c " + lname + "\n" + low_rows[placed_low];
                    outs += " " + lname;
                    placed_low++;
                }
            }
            for (; placed_low < low; placed_low++) {
                std::string lname = "l" + std::to_string(placed_low);
                body += ".names a b c " + lname + "\n" + low_rows[placed_low];
                outs += " " + lname;
            }
            network_t *n = st::read_blif_text(".model r\n.inputs a b c\n.outputs" + outs + "\n" + body + ".end\n");
            // Each lower reader given its function again, the last first,
            // which moves its entries to the ends of the inputs' lists.
            std::vector<node_t *> lower;
            for (node_t *x : internal_nodes(n))
                if (x->nin == 3 && node_display_name(x)[0] != 'x') lower.push_back(x);
            ASSERT_EQ(lower.size(), (size_t)low);
            for (auto x = lower.rbegin(); x != lower.rend(); ++x) node_replace(*x, node_duplicate(*x));
            hash_table_t *levels = simp_level_table(n);
            for (node_t *y : internal_nodes(n)) {
                node_t *expect = level_dc_by_walks(y, levels);
                node_t *got = dc_level(y, levels);
                EXPECT_EQ(st::cover_text(got), st::cover_text(expect))
                    << low << " lower, " << high << " higher, node " << node_display_name(y);
                if (std::string(node_display_name(y)) == "y") {
                    EXPECT_EQ(got->nin > 0, low > 0) << low << " lower";
                }
                node_release(got);
                node_release(expect);
            }
            hash_table_free(levels);
            simp_sdc_cache_clear();
            network_free(n);
        }
}

namespace {

// Three inputs read by hundreds of nodes, as the table behind a ROM read
// puts them on the same address bits: covers of two or three cubes over
// all three, and now and then a constant written as two cubes (a candidate
// whose don't care is a lone literal of its own).
std::string many_readers_case(unsigned seed, int readers)
{
    std::mt19937 rng(seed);
    std::string body, outs;
    for (int k = 0; k < readers; k++) {
        std::string name = "m" + std::to_string(k);
        body += ".names a b c " + name + "\n";
        if (k % 17 == 5) {
            body += "1-- 1\n0-- 1\n";
        } else {
            int cubes = 2 + (int)(rng() % 2);
            for (int q = 0; q < cubes; q++) {
                std::string row = "01"[rng() % 2] + std::string(1, "01"[rng() % 2]) + "01-"[rng() % 3];
                std::shuffle(row.begin(), row.end(), rng);
                body += row + " 1\n";
            }
        }
        outs += " " + name;
    }
    return ".model r\n.inputs a b c\n.outputs" + outs + "\n" + body + ".end\n";
}

long literals_of(node_t *n) { return n->nin == 0 ? 0 : node_num_literal(n); }

} // namespace

// The support don't care of a node of few fanins among hundreds of readers
// of the same fanins is bounded (each took the don't cares of all the
// others, as wide as the table), still never holds on network values, and
// is the same whether the lone candidates are left out before the exact
// filter or by it.
TEST_F(LocalDcTest, SupportDontCareOfANarrowNodeAmongManyReadersIsBounded)
{
    for (unsigned seed = 1; seed <= 2; seed++) {
        network_t *n = st::read_blif_text(many_readers_case(seed, 700));
        std::vector<std::unordered_map<node_t *, int>> values = all_values(n);
        int checked = 0;
        for (node_t *y : internal_nodes(n)) {
            if (node_num_cube(y) != 3 || checked == 2) continue;
            checked++;
            // The union of all the candidates' don't cares: each cube holds
            // its own node's literal, so none holds another's and the union
            // has the literals of all of them.
            long whole = 0;
            for (node_t *c : internal_nodes(n)) {
                if (c == y || node_num_cube(c) > 2 * node_num_cube(y)) continue;
                node_t *sdc = node_sdc(c);
                whole += literals_of(sdc);
                node_release(sdc);
            }
            ASSERT_GT(whole, 2 * SUPPORT_DC_NARROW_LITERALS) << "seed " << seed;
            node_t *got = dc_support(y);
            // One candidate past the bound at most: a few cubes over four
            // variables.
            EXPECT_LE(literals_of(got), SUPPORT_DC_NARROW_LITERALS + 32) << "seed " << seed;
            EXPECT_GT(literals_of(got), SUPPORT_DC_NARROW_LITERALS / 2) << "seed " << seed;
            for (auto &v : values) ASSERT_EQ(st::eval_node(got, v), 0) << "seed " << seed;
            node_t *kept = dc_support_unless_unshortenable(y, true);
            ASSERT_NE(kept, nullptr);
            node_t *a = dc_filter(y, got, SIM_FILTER_EXACT);
            node_t *b = dc_filter(y, kept, SIM_FILTER_EXACT);
            EXPECT_TRUE(same_function(a, b)) << "seed " << seed << " node " << node_display_name(y);
            node_release(a);
            node_release(b);
        }
        EXPECT_EQ(checked, 2);
        simp_sdc_cache_clear();
        network_free(n);
    }
}
