// The _simp and simplify commands and full_simplify's engine: random
// networks keep their truth tables under every don't-care type, method and
// filter; external don't cares are used and respected; option handling,
// usage texts, the depth options of _simp, the BDD limit and progress.
#include "simp_test_util.h"

#include "report/progress.h"
#include "optim/FACTOR/factor.h"
#include "optim/MINIMIZE/minimize.h"

namespace {

struct SimpTest : st::OptimTest {};

std::vector<int> progress_calls;
void record_progress(int amount) { progress_calls.push_back(amount); }

TEST_F(SimpTest, SimpKeepsEveryNetworkFunction)
{
    const char *lines[] = {
        "_simp -a sop_lits -d none",
        "_simp -a sop_lits",
        "_simp -a sop_lits -i 2 -o 1",
        "_simp -a sop_lits -d fanout -m heuristic",
        "_simp -a cubes -d inout -m simpcomp",
        "_simp -a sop_lits -d support -m exact -f sdist",
        "_simp -a sop_lits -d all -m min_lit -f fdist",
        "_simp -a cubes -d support -m dcsimp -f size",
        "_simp -a sop_lits -d support -m nocomp -f disj_sup",
        "_simp -a sop_lits -d fanin -m snocomp -f all",
        "_simp -a sop_lits -d fanin -f none",
    };
    for (unsigned seed = 1; seed <= 8; seed++)
        for (const char *line : lines) {
            network_t *n = st::read_blif_text(st::random_blif(seed, 6, 14));
            std::string before = tv_eval::truth_table(n);
            int lits = st::total_literals(n);
            ASSERT_EQ(st::run(&n, line), 0) << line;
            error_buffer_reset();
            EXPECT_TRUE(network_check(n)) << error_buffer_text();
            EXPECT_EQ(tv_eval::truth_table(n), before) << "seed " << seed << ": " << line;
            if (std::strstr(line, "sop_lits") != nullptr) {
                EXPECT_LE(st::total_literals(n), lits) << line;
            }
            network_free(n);
        }
}

TEST_F(SimpTest, SimpUsesTheDontCareItBuilds)
{
    // z = y c + y' c with y = a b: the support don't care of z knows y
    // and a b agree, the fanout one of y is empty (y drives an output).
    network_t *n = st::read_blif_text(".model m\n.inputs a b c\n.outputs z\n"
                                      ".names a b y\n11 1\n.names y a b c z\n1--1 1\n-0-1 1\n--01 1\n.end\n");
    std::string before = tv_eval::truth_table(n);
    ASSERT_EQ(st::run(&n, "_simp -a sop_lits -d support z"), 0);
    EXPECT_EQ(tv_eval::truth_table(n), before);
    node_t *z = network_find_node(n, "z")->fanin[0];
    EXPECT_EQ(node_num_literal(z), 1); // z = c
    network_free(n);
}

TEST_F(SimpTest, DepthOptionsWidenTheDontCareType)
{
    network_t *n = st::read_blif_text(st::random_blif(3, 5, 10));
    node_t *y = nullptr;
    for (node_t *node : tv_eval::list_nodes(n->nodes))
        if (node->type == INTERNAL && node->fanout->length > 0 && node->fanout->first &&
            static_cast<node_fanout_t *>(node->fanout->first->data)->fanout->type == INTERNAL)
            y = node;
    ASSERT_NE(y, nullptr);
    auto printed = [&](node_t *dc) {
        st::capture_t cap;
        cap([&] { node_print_sop(command_output_stream, dc); });
        node_release(dc);
        return "DC(" + std::string(node_display_name(y)) + ") = " + cap.out + "\n";
    };
    std::string inout = printed(dc_inout(y, 2, 0));
    std::string fanout = printed(dc_fanout(y));
    std::string name = node_display_name(y);
    st::capture_t cap;
    cap([&] { EXPECT_EQ(st::run(&n, "_simp -a sop_lits -D -d fanout -i 2 " + name), 0); });
    EXPECT_EQ(cap.out.substr(0, inout.size()), inout);
    network_free(n);
    n = st::read_blif_text(st::random_blif(3, 5, 10));
    cap([&] { EXPECT_EQ(st::run(&n, "_simp -a sop_lits -D -i 2 -d fanout " + name), 0); });
    EXPECT_EQ(cap.out.substr(0, fanout.size()), fanout);
    network_free(n);
}

TEST_F(SimpTest, OptionErrorsPrintUsageAndKeepTheNetwork)
{
    struct Case {
        const char *line;
        const char *usage; // start of the error text; null: no text at all
    };
    const Case cases[] = {
        {"simplify -m fast", "usage: simplify [-d][-i <num>[:<num>]] [-m method] [-f filter] [node-list]\n"},
        {"simplify -i \"\"", "usage: simplify [-d]"},
        {"simplify -i \"1 2\"", "usage: simplify [-d]"},
        {"simplify -f size", "usage: simplify [-d]"},
        {"simplify -x", nullptr},
        {"_simp -m fast", "usage: _simp [-d]"},
        {"_simp -a best", "usage: _simp [-d]"},
        {"_simp -d level", "usage: _simp [-d]"},
        {"_simp -f foo", "usage: _simp [-d]"},
        {"_simp -i x", "usage: _simp [-d]"},
        {"full_simplify -f foo", "usage: full_simplify [-d][-o ordering] [-m method] [-l] [-t time] [-v]\n"},
        {"full_simplify -x", nullptr},
        {"full_simplify -m fast", ""},
    };
    for (const Case &c : cases) {
        network_t *n = st::read_blif_text(st::random_blif(5, 5, 8));
        std::string before = tv_eval::truth_table(n);
        int lits = st::total_literals(n);
        st::capture_t cap;
        int rc = 0;
        cap([&] { rc = st::run(&n, c.line); });
        EXPECT_EQ(rc, 1) << c.line;
        if (c.usage != nullptr && c.usage[0] != '\0') {
            EXPECT_EQ(cap.err.rfind(c.usage, 0), 0u) << c.line << cap.err;
        }
        if (c.usage != nullptr && c.usage[0] == '\0') {
            EXPECT_EQ(cap.err, "") << c.line;
        }
        EXPECT_EQ(tv_eval::truth_table(n), before);
        EXPECT_EQ(st::total_literals(n), lits);
        network_free(n);
    }
}

TEST_F(SimpTest, FullSimplifyEarlyExits)
{
    network_t *n = st::read_blif_text(st::random_blif(5, 5, 8));
    st::capture_t cap;
    cap([&] { EXPECT_EQ(st::run(&n, "full_simplify -t 5"), 1); });
    EXPECT_EQ(cap.out, "timeout not supported under DOS\n");
    network_free(n);
    // Without internal nodes nothing is done, not even the timeout.
    n = st::read_blif_text(".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n");
    ASSERT_EQ(st::run(&n, "sweep"), 0);
    ASSERT_EQ(network_num_internal(n), 0);
    cap([&] { EXPECT_EQ(st::run(&n, "full_simplify -t 5"), 0); });
    EXPECT_EQ(cap.out, "");
    network_free(n);
}

TEST_F(SimpTest, FullSimplifyEngineKeepsEveryNetworkFunction)
{
    struct Mode {
        int dc_mode, method, filter, ordering;
    };
    const Mode modes[] = {{4, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0}, {1, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0},
                          {4, SIM_METHOD_DCSIMP, SIM_FILTER_LEVEL, 1},  {1, SIM_METHOD_DCSIMP, SIM_FILTER_ALL, 1},
                          {4, SIM_METHOD_ESPRESSO, SIM_FILTER_NONE, 0}, {4, SIM_METHOD_SNOCOMP, SIM_FILTER_LEVEL, 0},
                          {4, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 1}};
    for (unsigned seed = 1; seed <= 25; seed++)
        for (const Mode &m : modes) {
            network_t *n = st::read_blif_text(st::random_blif(seed, 6, 16));
            std::string before = tv_eval::truth_table(n);
            int lits = st::total_literals(n);
            EXPECT_EQ(full_simplify_network(n, m.dc_mode, m.method, m.filter, m.ordering, SIM_ACCEPT_SOP_LITS), 0);
            error_buffer_reset();
            EXPECT_TRUE(network_check(n)) << error_buffer_text();
            EXPECT_EQ(tv_eval::truth_table(n), before) << "seed " << seed << " mode " << m.dc_mode << " order "
                                                       << m.ordering << " filter " << m.filter;
            EXPECT_LE(st::total_literals(n), lits);
            // Nothing of the command stays at the nodes.
            for (node_t *node : tv_eval::list_nodes(n->nodes)) {
                EXPECT_EQ(node->simp_order, nullptr);
                EXPECT_EQ(node->bdd, nullptr);
            }
            network_free(n);
        }
}

// Nodes of one shape over other fanins (each term of a wide selection reads
// its own decoders, which never hold together) give full_simplify the same
// range cover again and again (and a term no input reaches, two decoders
// together, to take away). Its complement, taken from the table of
// complements met, must leave every node as complementing each range afresh
// does, and the network's function as it was.
TEST_F(SimpTest, FullSimplifyReusesRangeComplementsWithTheSameResult)
{
    std::string text = ".model sel\n.inputs s0 s1 s2 s3 s4 d0 d1 d2\n.outputs";
    for (int k = 0; k < 10; k++) text += " g" + std::to_string(k);
    text += "\n";
    for (int m = 0; m < 32; m++) {
        text += ".names s0 s1 s2 s3 s4 m" + std::to_string(m) + "\n";
        for (int b = 0; b < 5; b++) text += (m >> b & 1) ? "1" : "0";
        text += " 1\n";
    }
    for (int k = 0; k < 10; k++) {
        std::string m0 = "m" + std::to_string(3 * k), m1 = "m" + std::to_string(3 * k + 1),
                    m2 = "m" + std::to_string(3 * k + 2);
        text += ".names " + m0 + " " + m1 + " " + m2 + " d0 d1 d2 g" + std::to_string(k) +
                "\n1--1-- 1\n-1--1- 1\n--1--1 1\n11---- 1\n";
    }
    text += ".end\n";
    auto covers = [](network_t *n) {
        std::string out;
        for (node_t *node : tv_eval::list_nodes(n->nodes)) {
            if (node->type != INTERNAL) continue;
            out += "<-";
            for (int i = 0; i < node->nin; i++) out += std::string(" ") + node->fanin[i]->name;
            out += ":";
            for (int c = 0; c < node->F->count; c++) {
                out += " ";
                for (int i = 0; i < node->nin; i++) out += "?01-"[node_get_literal(node_get_cube(node, c), i)];
            }
            out += "\n";
        }
        return out;
    };
    std::string results[2];
    long reused[2] = {0, 0};
    for (int keep = 0; keep < 2; keep++) {
        full_simp_keep_range_complements(keep);
        full_simp_range_complements_reused();
        network_t *n = st::read_blif_text(text);
        std::string before = tv_eval::truth_table(n);
        ASSERT_EQ(st::run(&n, "full_simplify"), 0);
        EXPECT_EQ(tv_eval::truth_table(n), before);
        reused[keep] = full_simp_range_complements_reused();
        results[keep] = covers(n);
        network_free(n);
    }
    full_simp_keep_range_complements(1);
    EXPECT_EQ(reused[0], 0);
    EXPECT_GE(reused[1], 8);
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[0].find("11----"), std::string::npos) << results[0];
}

// The multiple-pass minimiser without off-set can leave the on-set plus
// don't cares: for F = 101 and D = 11- + 00- it gives -0-, which holds 100.
// Until it is mended full_simplify and simplify -m nocomp can change a
// network's function; the engine test above runs the other minimisers.
TEST_F(SimpTest, NocompStaysWithinOnSetAndDontCares)
{
    network_t *n = st::read_blif_text(".model m\n.inputs a b c\n.outputs z\n.names a b c z\n101 1\n.end\n");
    node_t *z = network_find_node(n, "z")->fanin[0];
    std::vector<node_t *> v = tv_eval::list_nodes(n->pi);
    node_t *dc = st::make_node(v, {"11-", "00-"});
    node_t *s = node_simplify(z, dc, NODE_SIM_NOCOMP);
    node_t *upper = node_or(z, dc);
    EXPECT_TRUE(st::implies(s, upper));
    node_release(upper);
    node_release(s);
    node_release(dc);
    network_free(n);
}

TEST_F(SimpTest, FullSimplifyUsesAndRespectsExternalDontCares)
{
    // f = a b with a b' don't care: f may become a; g = a' b c + a b c with
    // don't care b' c becomes c.
    network_t *n = st::read_pla_text(".i 3\n.o 2\n.ilb a b c\n.ob f g\n.type fd\n"
                                     "11- 10\n10- -0\n-11 01\n-01 0-\n.e\n");
    st::table_t before = st::tables(n);
    for (int mode : {1, 4}) {
        network_t *m = network_dup(n);
        EXPECT_EQ(full_simplify_network(m, mode, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_SOP_LITS), 0);
        EXPECT_TRUE(st::equal_on_care(before, m)) << mode;
        EXPECT_EQ(st::total_literals(m), 2) << mode;
        network_free(m);
    }
    network_free(n);
    // Random PLAs with don't cares, through several levels after resub.
    std::mt19937 rng(3);
    for (int round = 0; round < 15; round++) {
        std::string pla = st::random_fd_pla(rng, 5, 3, 10);
        network_t *p = st::read_pla_text(pla);
        st::table_t t = st::tables(p);
        ASSERT_EQ(st::run(&p, "resub"), 0);
        for (int mode : {1, 4}) {
            network_t *m = network_dup(p);
            EXPECT_EQ(full_simplify_network(m, mode, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_SOP_LITS), 0);
            EXPECT_TRUE(st::equal_on_care(t, m)) << "round " << round << " mode " << mode << "\n" << pla;
            network_free(m);
        }
        network_free(p);
    }
}

TEST_F(SimpTest, FullSimplifyStopsAboveTheBddLimit)
{
    network_t *n = st::read_blif_text(st::random_blif(9, 6, 14));
    network_t *copy = network_dup(n);
    full_simp_bdd_limit = 500; // below one block of nodes
    st::capture_t cap;
    cap([&] { EXPECT_EQ(full_simplify_network(n, 4, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_ALWAYS), 0); });
    EXPECT_EQ(cap.out, "The BDD's for this circuit have more than 500 nodes.\nfull_simplify is not performed. \n");
    // Every cover as it was.
    std::vector<node_t *> a = tv_eval::list_nodes(n->nodes), b = tv_eval::list_nodes(copy->nodes);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i]->nin, b[i]->nin);
        if (a[i]->F != nullptr) {
            EXPECT_EQ(a[i]->F->count, b[i]->F->count);
        }
        EXPECT_EQ(a[i]->simp_order, nullptr);
        EXPECT_EQ(a[i]->bdd, nullptr);
    }
    network_free(n);
    network_free(copy);
}

TEST_F(SimpTest, FullSimplifyDrawsTwentySteps)
{
    simp_progress_advance = record_progress;
    for (int mode : {1, 4}) {
        network_t *n = st::read_blif_text(st::random_blif(4, 6, 30));
        progress_calls.clear();
        progress_share = 207;
        full_simplify_network(n, mode, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_SOP_LITS);
        EXPECT_EQ(progress_calls, std::vector<int>(20, 10)) << mode;
        EXPECT_EQ(progress_share, 0);
        network_free(n);
    }
}

int compare_fct_lits_desc(const void *a, const void *b)
{
    int la = factor_num_literal(*static_cast<node_t *const *>(a));
    int lb = factor_num_literal(*static_cast<node_t *const *>(b));
    return (la < lb) - (la > lb);
}

std::string network_covers(network_t *n)
{
    std::string out;
    for (node_t *node : tv_eval::list_nodes(n->nodes))
        if (node->type == INTERNAL) out += std::string(node_display_name(node)) + " = " + st::cover_text(node) + "\n";
    return out;
}

// Care sets built under a node limit small enough to stop many of them:
// every network keeps its truth table (on the care set of its external
// don't cares), with and without observability; the limit did stop some;
// and a command the limit never stopped gives what the default gives.
TEST_F(SimpTest, FullSimplifyUnderACareLimitKeepsEveryFunction)
{
    int dropped_at[4] = {0, 0, 0, 0};
    const int limits[4] = {0, 4, 40, 400};
    int unchanged = 0;
    for (unsigned seed = 1; seed <= 10; seed++)
        for (int mode : {1, 4}) {
            std::string text = st::random_blif(seed, 7, 30);
            network_t *ref = st::read_blif_text(text);
            std::string before = tv_eval::truth_table(ref);
            full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
            ASSERT_EQ(full_simplify_network(ref, mode, SIM_METHOD_NOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
            EXPECT_EQ(full_simp_care_dropped, 0);
            std::string ref_covers = network_covers(ref);
            for (int k = 0; k < 4; k++) {
                network_t *n = st::read_blif_text(text);
                full_simp_care_limit = limits[k];
                ASSERT_EQ(full_simplify_network(n, mode, SIM_METHOD_NOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
                dropped_at[k] += full_simp_care_dropped;
                error_buffer_reset();
                EXPECT_TRUE(network_check(n)) << error_buffer_text();
                EXPECT_EQ(tv_eval::truth_table(n), before) << "seed " << seed << " mode " << mode << " limit " << limits[k];
                if (full_simp_care_dropped == 0) {
                    EXPECT_EQ(network_covers(n), ref_covers) << "seed " << seed << " mode " << mode;
                    unchanged++;
                }
                network_free(n);
            }
            network_free(ref);
        }
    full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
    EXPECT_GT(dropped_at[0], 10);
    EXPECT_GE(dropped_at[0], dropped_at[1]);
    EXPECT_GT(dropped_at[1], 0);
    EXPECT_GT(unchanged, 0);
    // External don't cares: the result stays equal on the care set.
    std::mt19937 rng(5);
    for (int round = 0; round < 12; round++) {
        std::string pla = st::random_fd_pla(rng, 6, 3, 14);
        network_t *p = st::read_pla_text(pla);
        st::table_t t = st::tables(p);
        ASSERT_EQ(st::run(&p, "resub"), 0);
        for (int limit : {0, 8}) {
            network_t *m = network_dup(p);
            full_simp_care_limit = limit;
            EXPECT_EQ(full_simplify_network(m, 4, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_SOP_LITS), 0);
            EXPECT_TRUE(st::equal_on_care(t, m)) << "round " << round << " limit " << limit << "\n" << pla;
            network_free(m);
        }
        network_free(p);
    }
    full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
}

// The BDD of one fanout's observability don't care built under a share of
// the care budget small enough to stop many: every network keeps its truth
// table, the share did stop some, and a command it never stopped gives
// what the default gives. The share only narrows the care budget: past a
// small care limit, a share larger than the limit changes nothing.
TEST_F(SimpTest, FullSimplifyUnderAnObservabilityShareKeepsEveryFunction)
{
    int dropped_at[2] = {0, 0};
    const int shares[2] = {0, 6};
    int unchanged = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        std::string text = st::random_blif(seed, 7, 30);
        network_t *ref = st::read_blif_text(text);
        std::string before = tv_eval::truth_table(ref);
        ASSERT_EQ(full_simplify_network(ref, 4, SIM_METHOD_NOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
        EXPECT_EQ(full_simp_care_dropped, 0);
        std::string ref_covers = network_covers(ref);
        for (int k = 0; k < 2; k++) {
            network_t *n = st::read_blif_text(text);
            full_simp_odc_limit = shares[k];
            ASSERT_EQ(full_simplify_network(n, 4, SIM_METHOD_NOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
            full_simp_odc_limit = FULL_SIMP_ODC_BDD_LIMIT;
            dropped_at[k] += full_simp_care_dropped;
            error_buffer_reset();
            EXPECT_TRUE(network_check(n)) << error_buffer_text();
            EXPECT_EQ(tv_eval::truth_table(n), before) << "seed " << seed << " share " << shares[k];
            if (full_simp_care_dropped == 0) {
                EXPECT_EQ(network_covers(n), ref_covers) << "seed " << seed;
                unchanged++;
            }
            network_free(n);
        }
        // Under a care limit of 40 nodes a share of 40 and a share of every
        // node give the same network.
        std::string limited[2];
        for (int k = 0; k < 2; k++) {
            network_t *n = st::read_blif_text(text);
            full_simp_care_limit = 40;
            full_simp_odc_limit = k == 0 ? 40 : 1 << 30;
            ASSERT_EQ(full_simplify_network(n, 4, SIM_METHOD_NOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
            full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
            full_simp_odc_limit = FULL_SIMP_ODC_BDD_LIMIT;
            limited[k] = network_covers(n);
            network_free(n);
        }
        EXPECT_EQ(limited[0], limited[1]) << "seed " << seed;
        network_free(ref);
    }
    EXPECT_GT(dropped_at[0], 5);
    EXPECT_GE(dropped_at[0], dropped_at[1]);
    EXPECT_GT(unchanged, 0);
}

// A node's care set is the product of its fanouts' parts: once one part
// is empty (the fanout is an output, or sees the node everywhere and has
// no don't care of its own) the others are not built. Under a care limit
// of no node at all, building one would stop and count a dropped care
// set; the products here are empty without it, so none is dropped and the
// result is the one of the default limit.
TEST_F(SimpTest, FullSimplifyBuildsNoCareSetAnEmptyFanoutPartDecides)
{
    const char *nets[] = {
        // e drives an output and y, which ignores e where g and h agree.
        ".model m\n.inputs a b c d\n.outputs e y\n.names a b e\n11 1\n.names a c g\n11 1\n"
        ".names b d h\n11 1\n.names e g h y\n11- 1\n0-1 1\n.end\n",
        // e drives u, an exclusive or that sees it everywhere, and y.
        ".model m\n.inputs a b c d\n.outputs u y\n.names a b e\n11 1\n.names a c g\n11 1\n"
        ".names b d h\n11 1\n.names e c u\n10 1\n01 1\n.names e g h y\n11- 1\n0-1 1\n.end\n",
        // u1 ignores e where a is high, u2 where a is low: the product of
        // the two parts is empty before u3's is needed.
        ".model m\n.inputs a b c d\n.outputs u1 u2 u3\n.names a b e\n11 1\n.names a c g\n11 1\n"
        ".names b d h\n11 1\n.names e a u1\n1- 1\n-1 1\n.names e a u2\n11 1\n"
        ".names e g h u3\n11- 1\n0-1 1\n.end\n",
    };
    for (const char *text : nets) {
        network_t *ref = st::read_blif_text(text);
        std::string before = tv_eval::truth_table(ref);
        full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
        ASSERT_EQ(full_simplify_network(ref, 4, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
        network_t *n = st::read_blif_text(text);
        full_simp_care_limit = 0;
        ASSERT_EQ(full_simplify_network(n, 4, SIM_METHOD_SNOCOMP, SIM_FILTER_EXACT, 0, SIM_ACCEPT_FCT_LITS), 0);
        EXPECT_EQ(full_simp_care_dropped, 0) << text;
        EXPECT_EQ(tv_eval::truth_table(n), before) << text;
        EXPECT_EQ(network_covers(n), network_covers(ref)) << text;
        network_free(n);
        network_free(ref);
    }
    full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
}

// simplify visits the nodes most factored literals first; the plain way
// sorts by counting each node's literals at every comparison. Random
// networks have many nodes of equal count, whose order changes what the
// later nodes find.
TEST_F(SimpTest, SimplifyVisitsNodesAsSortingByFactoredCount)
{
    for (const char *method : {"snocomp", "nocomp"})
        for (unsigned seed = 1; seed <= 12; seed++) {
            std::string text = st::random_blif(seed, 7, 40);
            network_t *a = st::read_blif_text(text);
            ASSERT_EQ(st::run(&a, std::string("simplify -m ") + method), 0);

            network_t *b = st::read_blif_text(text);
            simp_reset_state();
            array_t *nodes = get_node_list(b, 0, nullptr);
            array_sort(nodes, compare_fct_lits_desc);
            for (int j = 0; j < array_n(nodes); j++) {
                node_t *node = array_fetch(node_t *, nodes, j);
                if (node->type == INTERNAL)
                    simp_node(node, simp_method_from_name(method), SIM_DCTYPE_SUB_FANIN, SIM_ACCEPT_FCT_LITS,
                              SIM_FILTER_EXACT, nullptr);
            }
            array_release(nodes);
            simp_sdc_cache_clear();
            minimize_memo_clear();

            EXPECT_EQ(network_covers(a), network_covers(b)) << method << " seed " << seed;
            network_free(a);
            network_free(b);
        }
}

// What full_simplify keeps per node grows with the network, not with the
// network times its inputs: a row of n independent inverters under an
// external don't care, at n and 16n, peaks at about 16 times as high (a
// set over every input per node made it more than 25 times).
TEST_F(SimpTest, FullSimplifyMemoryGrowsLinearlyWithWidth)
{
    auto wide = [](int n) {
        std::string text = ".model w\n";
        for (int i = 0; i < n; i++) text += ".inputs a" + std::to_string(i) + "\n";
        for (int i = 0; i < n; i++) text += ".outputs y" + std::to_string(i) + "\n";
        for (int i = 0; i < n; i++) text += ".names a" + std::to_string(i) + " y" + std::to_string(i) + "\n0 1\n";
        text += ".exdc\n";
        for (int i = 0; i < n; i++) text += ".inputs a" + std::to_string(i) + "\n";
        for (int i = 0; i < n; i++) text += ".outputs y" + std::to_string(i) + "\n";
        for (int i = 0; i < n; i++)
            text += ".names a" + std::to_string(i) + " a" + std::to_string((i + 1) % n) + " y" + std::to_string(i) +
                    "\n11 1\n";
        return text + ".end\n";
    };
    auto peak_of = [&](int n) {
        network_t *net = st::read_blif_text(wide(n));
        util_peak_memory_reset();
        EXPECT_EQ(st::run(&net, "full_simplify -l"), 0);
        long peak = util_peak_memory();
        EXPECT_EQ(network_num_internal(net), n);
        network_free(net);
        return peak;
    };
    long small = peak_of(1024), large = peak_of(16384);
    ASSERT_GT(small, 0);
    EXPECT_LT(large, 20 * small) << small << " " << large;
}

} // namespace
