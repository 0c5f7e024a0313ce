// The don't-care cube matrix and its filters: each filter keeps the cubes
// its rule names (hand cases), never adds to the don't care (brute force
// over random don't cares for every filter code), and the filtered node
// uses exactly the variables of its surviving cubes.
#include "simp_test_util.h"
#include <cctype>
#include <climits>

namespace {

struct FilterTest : st::OptimTest {
    network_t *net = nullptr;
    std::vector<node_t *> v; // a b c d e g
    void SetUp() override
    {
        st::OptimTest::SetUp();
        net = network_alloc();
        for (const char *name : {"a", "b", "c", "d", "e", "g"}) {
            node_t *x = node_allocate();
            x->name = dup_string(name);
            network_add_primary_input(net, x);
            v.push_back(x);
        }
    }
    void TearDown() override
    {
        network_free(net);
        st::OptimTest::TearDown();
    }
    node_t *over(const std::vector<std::string> &cubes) { return st::make_node(v, cubes); }
};

// Cubes as texts over a b c d e g, for comparison.
std::vector<std::string> cube_texts(node_t *node, const std::vector<node_t *> &vars)
{
    std::vector<std::string> out;
    for (int k = 0; k < node->F->count; k++) {
        std::string t(vars.size(), '-');
        unsigned int *cube = node_get_cube(node, k);
        for (int pin = 0; pin < node->nin; pin++) {
            size_t at = 0;
            while (vars[at] != node->fanin[pin]) at++;
            int lit = node_get_literal(cube, pin);
            if (lit == NODE_LIT_POS) t[at] = '1';
            if (lit == NODE_LIT_NEG) t[at] = '0';
        }
        out.push_back(t);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(FilterTest, ConstantDontCarePassesEveryFilterUnchanged)
{
    for (int phase : {0, 1})
        for (int code : {0, 1, 2, 3, 4, 5, 7}) {
            node_t *f = over({"11----"});
            node_t *dc = node_constant(phase);
            node_t *out = dc_filter(f, dc, code);
            EXPECT_EQ(out, dc);
            EXPECT_EQ(node_function(out), phase ? NODE_1 : NODE_0);
            node_release(out);
            node_release(f);
        }
    node_t *f = over({"11----"});
    node_t *one = node_constant(1);
    EXPECT_EQ(dc_filter_by_distance(one, f, 0), one);
    hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    EXPECT_EQ(dc_restrict_to_nodes(one, set, 0), one);
    hash_table_free(set);
    node_release(one);
    node_release(f);
}

struct FilterCase {
    const char *what;
    int code; // dc_filter code; -1 fanin distance by dc_filter_by_distance(k = 2)
    std::vector<std::string> f;
    std::vector<std::string> dc;
    std::vector<std::string> kept;
};

TEST_F(FilterTest, FiltersKeepTheCubesTheirRulesName)
{
    const std::vector<FilterCase> cases = {
        // f = ab; a'b' reaches f through b; ac' only through the most used
        // column a; cd reaches nothing.
        {"exact", 1, {"11----"}, {"00----", "1-0---", "--11--"}, {"00----"}},
        {"exact: disjoint cubes go", 1, {"11----"}, {"--11--", "----10"}, {}},
        // Every column is excluded in turn, so a cube must reach f's cubes
        // by two ways: ad, de and be do, through a and through b.
        {"exact: two ways", 1, {"11----"}, {"1--1--", "---11-", "-1--1-"}, {"1--1--", "---11-", "-1--1-"}},
        {"exact: one way", 1, {"11----"}, {"-11---", "0-1---", "--01--"}, {"-11---", "0-1---"}},
        {"disjoint support", 2, {"11----"}, {"1--1--", "---11-", "-1--1-"}, {"1--1--", "-1--1-"}},
        // Size: three literals stay even outside the support, four go.
        {"size keeps three", 3, {"11----"}, {"11-1--"}, {"11-1--"}},
        {"size drops four", 3, {"11----"}, {"11-11-"}, {}},
        {"size keeps four inside", 3, {"1111--"}, {"0000--"}, {"0000--"}},
        // Fanin distance 2: two literals outside the support stay, three go.
        {"fdist two", 4, {"11----"}, {"11-11-"}, {"11-11-"}},
        {"fdist three", 4, {"11----"}, {"11111-"}, {}},
        {"fdist by distance", -1, {"11----"}, {"0-11--", "1-111-"}, {"0-11--"}},
        // Support distance 2: opposite phases and outside literals count.
        {"sdist near", 5, {"111---"}, {"001---"}, {"001---"}},
        {"sdist far", 5, {"111---"}, {"000---"}, {}},
        {"sdist outside", 5, {"11----"}, {"11-1--", "0011--"}, {"11-1--"}},
        {"all", 7, {"11----"}, {"00----", "11111-", "11-1--"}, {"00----", "11-1--"}},
        {"none", 0, {"11----"}, {"--11--"}, {"--11--"}},
    };
    for (const FilterCase &c : cases) {
        node_t *f = over(c.f);
        node_t *dc = over(c.dc);
        node_t *out = c.code < 0 ? dc_filter_by_distance(dc, f, 2) : dc_filter(f, dc, c.code);
        std::vector<std::string> want = c.kept;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(cube_texts(out, v), want) << c.what;
        // The filtered node's fanins are exactly the variables it uses.
        for (int pin = 0; pin < out->nin; pin++) {
            bool used = false;
            for (int k = 0; k < out->F->count; k++) used = used || node_get_literal(node_get_cube(out, k), pin) != 3;
            EXPECT_TRUE(used) << c.what;
        }
        EXPECT_EQ(out->type, UNASSIGNED);
        node_release(out);
        node_release(f);
    }
}

TEST_F(FilterTest, RestrictToNodesCountsLiteralsOutsideTheSet)
{
    hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    hash_table_insert(set, v[0], nullptr);
    hash_table_insert(set, v[1], nullptr);
    // Merging first: ab'c + ab'c' is ab' (inside the set).
    node_t *out = dc_restrict_to_nodes(over({"101---", "100---", "0--1--", "1--11-"}), set, 0);
    EXPECT_EQ(cube_texts(out, v), (std::vector<std::string>{"10----"}));
    node_release(out);
    out = dc_restrict_to_nodes(over({"0--1--", "1--11-", "-1---1"}), set, 1);
    EXPECT_EQ(cube_texts(out, v), (std::vector<std::string>{"-1---1", "0--1--"}));
    node_release(out);
    hash_table_free(set);
}

// A node on two pins is one column: its literal is the one of its later
// pin in each cube, and it is one fanin of the result.
TEST_F(FilterTest, RestrictToNodesJoinsTheTwoPinsOfOneNode)
{
    hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    hash_table_insert(set, v[0], nullptr);
    hash_table_insert(set, v[1], nullptr);
    node_t *out = dc_restrict_merged_to_nodes(st::make_node({v[0], v[1], v[0]}, {"1-0", "01-", "-11"}), set, 0);
    ASSERT_EQ(out->nin, 2);
    EXPECT_EQ(out->fanin[0], v[0]);
    EXPECT_EQ(out->fanin[1], v[1]);
    EXPECT_EQ(cube_texts(out, v), (std::vector<std::string>{"0-----", "01----", "11----"}));
    node_release(out);
    hash_table_free(set);
}

// A node's fanin names, a bar, then its cubes over those fanins, in order:
// two nodes with the same rows are the same cover over the same pins.
std::vector<std::string> rows(node_t *n)
{
    std::vector<std::string> out;
    for (int pin = 0; pin < n->nin; pin++) out.push_back(node_display_name(n->fanin[pin]));
    out.push_back("|");
    for (int c = 0; c < n->F->count; c++) {
        std::string t;
        for (int pin = 0; pin < n->nin; pin++) t += "?01-"[node_get_literal(node_get_cube(n, c), pin)];
        out.push_back(t);
    }
    return out;
}

// Against the matrix route: the don't care beside one cube of the set's
// nodes, filtered by fanin distance, gives the same node, fanin order and
// cube order included, for sets in any order and with nodes the don't care
// does not use.
TEST_F(FilterTest, RestrictToNodesIsTheDistanceFilterBesideTheSetCube)
{
    std::mt19937 rng(19);
    hash_table_t *all = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (node_t *x : v) hash_table_insert(all, x, nullptr);
    int compared = 0;
    for (int round = 0; round < 200; round++) {
        std::vector<std::string> dcc;
        for (int c = 0; c < 1 + (int)(rng() % 7); c++) {
            std::string t;
            for (int i = 0; i < 6; i++) t += "01---"[rng() % 5];
            dcc.push_back(t);
        }
        std::vector<node_t *> members = v;
        std::shuffle(members.begin(), members.end(), rng);
        members.resize(rng() % 7);
        hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
        for (node_t *x : members) hash_table_insert(set, x, nullptr);
        int k = (int)(rng() % 4);
        node_t *out = dc_restrict_to_nodes(over(dcc), set, k);
        node_t *merged = dc_restrict_to_nodes(over(dcc), all, 99);
        if (merged->nin > 0) {
            node_t *p = st::make_node(members, {std::string(members.size(), '1')});
            node_t *ref = dc_filter_by_distance(merged, p, k);
            EXPECT_EQ(rows(out), rows(ref)) << "round " << round;
            compared++;
            node_release(ref);
            node_release(p);
        } else {
            node_release(merged);
        }
        node_release(out);
        hash_table_free(set);
    }
    EXPECT_GT(compared, 150);
    hash_table_free(all);
}

// The same comparison over 70 variables with sparse cubes, as the don't
// cares of wide nodes are: a don't care then uses some forty of them, and
// its cubes' literals lie in up to three words of pins, the last one partly
// used.
TEST_F(FilterTest, RestrictToNodesOverManyVariablesIsTheDistanceFilterBesideTheSetCube)
{
    std::mt19937 rng(23);
    std::vector<node_t *> vars = v;
    for (int i = (int)vars.size(); i < 70; i++) {
        node_t *x = node_allocate();
        x->name = dup_string(("x" + std::to_string(i)).c_str());
        network_add_primary_input(net, x);
        vars.push_back(x);
    }
    hash_table_t *all = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (node_t *x : vars) hash_table_insert(all, x, nullptr);
    int compared = 0;
    for (int round = 0; round < 200; round++) {
        std::vector<std::string> dcc;
        for (int c = 0; c < 6 + (int)(rng() % 11); c++) {
            std::string t(vars.size(), '-');
            for (int l = 0; l < 3 + (int)(rng() % 6); l++) t[rng() % vars.size()] = "01"[rng() % 2];
            dcc.push_back(t);
        }
        std::vector<node_t *> members = vars;
        std::shuffle(members.begin(), members.end(), rng);
        members.resize(rng() % 40);
        hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
        for (node_t *x : members) hash_table_insert(set, x, nullptr);
        int k = (int)(rng() % 4);
        node_t *out = dc_restrict_to_nodes(st::make_node(vars, dcc), set, k);
        node_t *merged = dc_restrict_to_nodes(st::make_node(vars, dcc), all, 99);
        // With every variable in the set nothing is dropped: the merged
        // cubes are the don't care's function (checked at random points),
        // and the restricted one keeps exactly those with at most k
        // literals outside the set.
        std::vector<std::string> mt = merged->nin > 0 ? cube_texts(merged, vars) : std::vector<std::string>{};
        auto covers = [](const std::vector<std::string> &cubes, const std::vector<int> &point) {
            for (const std::string &t : cubes) {
                bool in = true;
                for (size_t i = 0; i < t.size() && in; i++) in = t[i] == '-' || t[i] - '0' == point[i];
                if (in) return true;
            }
            return false;
        };
        for (int trial = 0; trial < 300; trial++) {
            std::vector<int> point(vars.size());
            for (int &b : point) b = (int)(rng() % 2);
            EXPECT_EQ(covers(mt, point), covers(dcc, point)) << "round " << round;
        }
        std::vector<std::string> kept;
        for (const std::string &t : mt) {
            int outside = 0;
            for (size_t i = 0; i < t.size(); i++)
                outside += t[i] != '-' && std::find(members.begin(), members.end(), vars[i]) == members.end();
            if (outside <= k) kept.push_back(t);
        }
        EXPECT_EQ(out->nin > 0 ? cube_texts(out, vars) : std::vector<std::string>{}, kept) << "round " << round;
        if (merged->nin > 0 && !members.empty()) {
            node_t *p = st::make_node(members, {std::string(members.size(), '1')});
            node_t *ref = dc_filter_by_distance(merged, p, k);
            EXPECT_EQ(rows(out), rows(ref)) << "round " << round;
            compared++;
            node_release(ref);
            node_release(p);
        } else {
            node_release(merged);
        }
        node_release(out);
        hash_table_free(set);
    }
    EXPECT_GT(compared, 150);
    hash_table_free(all);
}

TEST_F(FilterTest, MatrixPrintShowsNodeAndDontCareRows)
{
    node_t *f = st::make_node({v[0], v[1]}, {"11"});
    node_t *dc = st::make_node({v[1], v[2]}, {"01"});
    sm_matrix_t *M = simp_dc_matrix(f, dc);
    st::capture_t cap;
    cap([&] { simp_dc_matrix_print(M); });
    EXPECT_EQ(cap.out, "\n     a  b  c\n f   1  1  .\n d   .  0  1\n");
    // Columns: f's fanins first, then the don't care's new variable.
    EXPECT_EQ(static_cast<node_t *>(sm_get_col(M, 2)->user_word), v[2]);
    node_t *back = dc_matrix_to_node(M);
    EXPECT_TRUE(st::same_function(back, dc));
    node_release(back);
    sm_free(M);
    node_release(f);
    node_release(dc);
}

// Every filter gives a subset of the don't care it was given.
TEST_F(FilterTest, FilteredDontCareLiesInsideTheOriginal)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 60; round++) {
        std::vector<std::string> fc, dcc;
        for (int k = 0; k < 1 + (int)(rng() % 3); k++) {
            std::string t;
            for (int i = 0; i < 6; i++) t += i < 3 ? "01--"[rng() % 4] : '-';
            fc.push_back(t);
        }
        for (int k = 0; k < 1 + (int)(rng() % 6); k++) {
            std::string t;
            for (int i = 0; i < 6; i++) t += "01---"[rng() % 5];
            dcc.push_back(t);
        }
        for (int code : {0, 1, 2, 3, 4, 5, 7, -1, -2}) {
            node_t *f = over(fc);
            node_minimum_base(f);
            node_t *dc = over(dcc);
            node_t *keep = node_duplicate(dc);
            node_t *out;
            if (code == -1) {
                out = dc_filter_by_distance(dc, f, (int)(rng() % 3));
            } else if (code == -2) {
                hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
                for (int i = 0; i < 3; i++) hash_table_insert(set, v[(size_t)i], nullptr);
                out = dc_restrict_to_nodes(dc, set, (int)(rng() % 4));
                hash_table_free(set);
            } else {
                out = dc_filter(f, dc, code);
            }
            EXPECT_TRUE(st::implies(out, keep)) << "round " << round << " code " << code;
            // Unfiltered, only a don't care that merges into a constant 1
            // loses its cubes (a cube without literals has no row).
            node_t *one = node_constant(1);
            bool tautology = st::same_function(keep, one);
            node_release(one);
            if (code == 0 && !tautology) {
                EXPECT_TRUE(st::same_function(out, keep)) << "round " << round;
            }
            node_release(out);
            node_release(keep);
            node_release(f);
        }
    }
}

// The exact filter on wide don't cares: every cube of the filtered node,
// its fanins in order and its cubes in order, is what the filter gives
// with debugging on, where each column is excluded in turn by a plain walk
// over the cube matrix (no shortcut through the columns that separate
// nothing). The don't cares are shaped like support don't cares (each
// cube one variable of its own beside some of f's) with some cubes over
// several variables of their own, pins in shuffled order and, in some
// rounds, two pins of one variable.
TEST_F(FilterTest, ExactFilterGivesWhatItsPlainWalkGives)
{
    std::mt19937 rng(11);
    std::vector<node_t *> vars = v;
    for (int i = 0; i < 30; i++) {
        node_t *x = node_allocate();
        x->name = dup_string(("y" + std::to_string(i)).c_str());
        network_add_primary_input(net, x);
        vars.push_back(x);
    }
    int deleted_rounds = 0;
    for (int round = 0; round < 300; round++) {
        std::vector<std::string> fc;
        for (int k = 0; k < 1 + (int)(rng() % 4); k++) {
            std::string t;
            for (int i = 0; i < 4; i++) t += "01--"[rng() % 4];
            if (t == "----") t[rng() % 4] = '1';
            fc.push_back(t);
        }
        std::vector<node_t *> fvars(vars.begin(), vars.begin() + 4);
        // Don't-care pins: a shuffled choice of the variables (some of f's
        // among them), one of them sometimes twice.
        std::vector<node_t *> dvars(vars.begin(), vars.end());
        std::shuffle(dvars.begin(), dvars.end(), rng);
        dvars.resize(6 + rng() % 20);
        if (round % 5 == 4) dvars.push_back(dvars[rng() % dvars.size()]);
        std::vector<std::string> dcc;
        const int own_first = 0;
        for (int k = 0; k < 2 + (int)(rng() % 40); k++) {
            std::string t(dvars.size(), '-');
            t[(size_t)(own_first + (int)(rng() % dvars.size()))] = "01"[rng() % 2];
            for (int extra = (int)(rng() % 3); extra > 0; extra--) t[rng() % dvars.size()] = "01"[rng() % 2];
            dcc.push_back(t);
        }
        node_t *f = st::make_node(fvars, fc);
        auto make_dc = [&] {
            node_t *dc = st::make_node(dvars, dcc);
            dc->fanins_distinct = 0;
            return dc;
        };
        simp_debug = 0;
        node_t *fast = dc_filter(f, make_dc(), SIM_FILTER_EXACT);
        node_t *plain = nullptr;
        st::capture_t cap;
        cap([&] {
            simp_debug = 1;
            plain = dc_filter(f, make_dc(), SIM_FILTER_EXACT);
            simp_debug = 0;
        });
        ASSERT_EQ(fast->nin, plain->nin) << "round " << round;
        for (int i = 0; i < fast->nin; i++) EXPECT_EQ(fast->fanin[i], plain->fanin[i]) << "round " << round;
        ASSERT_EQ(fast->F->count, plain->F->count) << "round " << round;
        for (int k = 0; k < fast->F->count; k++)
            for (int i = 0; i < fast->nin; i++)
                EXPECT_EQ(node_get_literal(node_get_cube(fast, k), i), node_get_literal(node_get_cube(plain, k), i))
                    << "round " << round << " cube " << k;
        const std::string mark = "rows deleted : ";
        for (size_t at = cap.out.find(mark); at != std::string::npos; at = cap.out.find(mark, at + 1))
            if (std::isdigit((unsigned char)cap.out[at + mark.size()])) {
                deleted_rounds++;
                break;
            }
        node_release(fast);
        node_release(plain);
        node_release(f);
    }
    // The cases reach the deletions, not only the filter that keeps all.
    EXPECT_GT(deleted_rounds, 50);
}

} // namespace

namespace {

struct ConeOrderTest : st::OptimTest {};

// The plain cone: a hash set filled with the node's transitive fanin, each
// node followed by its fanouts, in insertion order.
hash_table_t *plain_cone(node_t *node)
{
    hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    array_t *tfi = network_tfi(node, SIM_INFINITY);
    for (int i = 0; i < array_n(tfi); i++) {
        node_t *n = array_fetch(node_t *, tfi, i);
        if (!hash_table_lookup(set, n)) hash_table_insert(set, n, nullptr);
        for (list_item_t *it = n->fanout->first; it != nullptr; it = it->next) {
            node_t *f = static_cast<node_fanout_t *>(it->data)->fanout;
            if (!hash_table_lookup(set, f)) hash_table_insert(set, f, nullptr);
        }
    }
    array_release(tfi);
    return set;
}

// Three random don't cares over the signals, each restricted by the plain
// hash set and by a sequence of the cone: the two give the same cover.
void expect_restrictions_match(std::mt19937 &rng, const std::vector<node_t *> &signals, hash_table_t *set,
                               long (*sequence)(const void *, node_t *), const void *order, unsigned seed)
{
    for (int trial = 0; trial < 3; trial++) {
        std::vector<node_t *> fanins;
        int nin = 2 + (int)(rng() % 5);
        for (int i = 0; i < nin; i++) fanins.push_back(signals[rng() % signals.size()]);
        std::vector<std::string> cubes;
        for (int k = 0; k < 1 + (int)(rng() % 5); k++) {
            std::string t;
            for (int i = 0; i < nin; i++) t += "01--"[rng() % 4];
            cubes.push_back(t);
        }
        int k = (int)(rng() % 3);
        node_t *a = dc_restrict_to_nodes(st::make_node(fanins, cubes), set, k);
        node_t *b = dc_restrict_to_sequence(st::make_node(fanins, cubes), sequence, order, k);
        EXPECT_EQ(st::cover_text(b), st::cover_text(a)) << "seed " << seed;
        node_release(a);
        node_release(b);
    }
}

// One cone record filled node after node places every node as the plain
// hash set orders it, and restricting a don't care by it gives what the
// hash set gives, fanin for fanin and cube for cube.
TEST_F(ConeOrderTest, PlacesAndRestrictionsMatchThePlainHashSet)
{
    std::mt19937 rng(99);
    int inside = 0, outside = 0;
    for (unsigned seed = 1; seed <= 10; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 6, 30));
        std::vector<node_t *> all = tv_eval::list_nodes(n->nodes);
        std::vector<node_t *> signals;
        for (node_t *x : all)
            if (x->type != PRIMARY_OUTPUT) signals.push_back(x);
        fanin_cone_order_t cone;
        for (node_t *e : all) {
            if (e->type != INTERNAL) continue;
            hash_table_t *set = plain_cone(e);
            fanin_cone_order_fill(&cone, e);
            for (node_t *x : all) {
                long expected = hash_table_sequence(set, x);
                EXPECT_EQ(fanin_cone_place(&cone, x), expected) << "seed " << seed;
                (expected < 0 ? outside : inside)++;
            }
            expect_restrictions_match(rng, signals, set, fanin_cone_place, &cone, seed);
            hash_table_free(set);
        }
        network_free(n);
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

// A cone filled at the first place asked for gives the places of a fill
// made at once, node after node in one record, whether or not the nodes
// before were ever asked; a node never asked leaves the record as it was.
TEST_F(ConeOrderTest, LazyFillGivesThePlacesOfAFillMadeAtOnce)
{
    std::mt19937 rng(7);
    int asked = 0, skipped = 0;
    for (unsigned seed = 11; seed <= 18; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 6, 30));
        std::vector<node_t *> all = tv_eval::list_nodes(n->nodes);
        fanin_cone_order_t eager, lazy_record;
        node_t *last_filled = nullptr;
        for (node_t *e : all) {
            if (e->type != INTERNAL) continue;
            fanin_cone_lazy_t lazy{&lazy_record, e, false};
            if (rng() % 3 == 0) {
                // Never asked: the record still holds the last fill.
                skipped++;
                if (last_filled != nullptr) {
                    fanin_cone_order_fill(&eager, last_filled);
                    for (node_t *x : all)
                        EXPECT_EQ(fanin_cone_place(&lazy_record, x), fanin_cone_place(&eager, x)) << "seed " << seed;
                }
                continue;
            }
            fanin_cone_order_fill(&eager, e);
            for (node_t *x : all) {
                EXPECT_EQ(fanin_cone_lazy_place(&lazy, x), fanin_cone_place(&eager, x)) << "seed " << seed;
                EXPECT_TRUE(lazy.filled);
            }
            last_filled = e;
            asked++;
        }
        network_free(n);
    }
    EXPECT_GT(asked, 50);
    EXPECT_GT(skipped, 20);
}

// Moves a few fanins of internal nodes onto primary inputs (no cycle can
// form), so that fanout lists hold entries out of the order of node ids
// and some entries were removed from the middle.
void shuffle_fanins(network_t *n, std::mt19937 &rng)
{
    std::vector<node_t *> all = tv_eval::list_nodes(n->nodes);
    std::vector<node_t *> inputs = tv_eval::list_nodes(n->pi);
    for (node_t *x : all) {
        if (x->type != INTERNAL || x->nin == 0 || rng() % 3 != 0) continue;
        node_t *to = inputs[rng() % inputs.size()];
        node_swap_fanin(x, x->fanin[rng() % (unsigned)x->nin], to);
    }
}

// The keys of a cone order every node as the fill of the cone places it
// (outside the cone both say so), node after node in one record, on
// networks whose fanout lists were rearranged and on lists whose serials
// were numbered again before they wrapped; restricting a don't care by the
// keys gives what the plain hash set gives.
TEST_F(ConeOrderTest, KeysOrderNodesAsTheFillPlacesThem)
{
    std::mt19937 rng(5);
    int pairs = 0, outside = 0, renumbered = 0;
    for (unsigned seed = 21; seed <= 32; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 6, 30));
        if (seed % 2 == 0) shuffle_fanins(n, rng);
        if (seed % 3 == 0) {
            // Serials at their end: the next attach numbers the list again.
            for (node_t *x : tv_eval::list_nodes(n->pi)) x->fanout_serial = UINT_MAX - (unsigned)(rng() % 2);
            shuffle_fanins(n, rng);
            for (node_t *x : tv_eval::list_nodes(n->pi)) renumbered += x->fanout_serial < 1000;
        }
        std::vector<node_t *> all = tv_eval::list_nodes(n->nodes);
        std::vector<node_t *> signals;
        for (node_t *x : all)
            if (x->type != PRIMARY_OUTPUT) signals.push_back(x);
        fanin_cone_order_t fill;
        fanin_cone_keys_t keys;
        for (node_t *e : all) {
            if (e->type != INTERNAL) continue;
            fanin_cone_order_fill(&fill, e);
            fanin_cone_keys_start(&keys, e);
            for (node_t *x : all) {
                long px = fanin_cone_place(&fill, x), kx = fanin_cone_key(&keys, x);
                EXPECT_EQ(kx < 0, px < 0) << "seed " << seed;
                outside += px < 0;
                for (node_t *y : all) {
                    long py = fanin_cone_place(&fill, y), ky = fanin_cone_key(&keys, y);
                    if (px < 0 || py < 0) continue;
                    EXPECT_EQ(kx < ky, px < py) << "seed " << seed;
                    EXPECT_EQ(kx == ky, x == y) << "seed " << seed;
                    pairs++;
                }
            }
            hash_table_t *set = plain_cone(e);
            expect_restrictions_match(rng, signals, set, fanin_cone_key, &keys, seed);
            hash_table_free(set);
        }
        network_free(n);
    }
    EXPECT_GT(pairs, 1000);
    EXPECT_GT(outside, 100);
    EXPECT_GT(renumbered, 3);
}

} // namespace

namespace {

struct LoneCandidateTest : st::OptimTest {};

// Nodes over three or four of the inputs a..d, written so that many are constants
// in disguise: the all-ones function written as cubes that merge to the
// full cube or as cubes that do not (11, 0-, -0), the all-zeros one as a
// contradiction or as no cube, some of them reading an earlier node; beside
// them plain functions and nodes reading one or two of the earlier nodes
// (readers of a table, and candidates that read candidates). The order is random,
// so that a constant may be the newest node around a reader.
std::string constants_case(unsigned seed)
{
    std::mt19937 rng(seed);
    const std::vector<std::string> inputs = {"a", "b", "c", "d"};
    std::vector<std::string> made;
    std::string body, outs;
    auto pick_inputs = [&](int want) {
        std::vector<std::string> from;
        while ((int)from.size() < want) {
            const std::string &x = inputs[rng() % inputs.size()];
            if (std::find(from.begin(), from.end(), x) == from.end()) from.push_back(x);
        }
        return from;
    };
    for (int k = 0; k < 40; k++) {
        std::string name = "n" + std::to_string(k);
        int kind = (int)(rng() % 7);
        std::vector<std::string> from = pick_inputs(3 + (int)(rng() % 2));
        if (kind < 4 && !made.empty() && rng() % 3 == 0) {
            from = pick_inputs(2);
            from.push_back(made[rng() % made.size()]);
        } else if ((kind == 5 || kind == 6) && !made.empty()) {
            from = pick_inputs(3);
            from.push_back(made[rng() % made.size()]);
            if (kind == 6 && made.size() > 1) from.push_back(made[rng() % made.size()]);
            if (from.size() > 1 && from.back() == from[from.size() - 2]) from.pop_back();
        } else if (kind >= 5) {
            kind = 4;
        }
        std::vector<std::string> rows;
        const size_t n = from.size();
        // The pattern of a constant on two of the fanins, picked at random.
        size_t p0 = rng() % n, p1 = (p0 + 1 + rng() % (n - 1)) % n;
        auto fill = [&](std::string head) {
            std::string row(n, '-');
            row[p0] = head[0];
            if (head.size() > 1) row[p1] = head[1];
            return row;
        };
        switch (kind) {
        case 0: rows = {fill("1"), fill("01"), fill("00")}; break;      // ones, merging to the full cube
        case 1: rows = {fill("11"), fill("0"), fill("-0")}; break;      // ones, not merging
        case 2: rows = {fill("10"), fill("11"), fill("0")}; break;      // ones again
        case 3: rows = {}; break;                                       // zeros
        default:
            for (int q = 0; q < 1 + (int)(rng() % 3); q++) {
                std::string row;
                for (size_t i = 0; i < n; i++) row += "01-"[rng() % 3];
                rows.push_back(row);
            }
        }
        body += ".names";
        for (const std::string &x : from) body += " " + x;
        body += " " + name + "\n";
        for (const std::string &r : rows) body += r + " 1\n";
        made.push_back(name);
        outs += " " + name;
    }
    return ".model k\n.inputs a b c d\n.outputs" + outs + "\n" + body + ".end\n";
}

} // namespace

// Leaving out the candidates whose don't care merges to a lone literal of
// their own gives, through the exact filter, the node the whole support
// don't care gives: fanins and cubes in the same order.
TEST_F(LoneCandidateTest, ExactFilterLeavesTheSameDontCareWithoutLoneCandidates)
{
    int smaller = 0, kept_cubes = 0, nodes = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        network_t *n = st::read_blif_text(constants_case(seed));
        for (node_t *y : tv_eval::list_nodes(n->nodes)) {
            if (y->type != INTERNAL) continue;
            node_t *whole = dc_support_unless_unshortenable(y, false);
            node_t *part = dc_support_unless_unshortenable(y, true);
            ASSERT_EQ(whole == nullptr, part == nullptr) << "seed " << seed << " " << node_display_name(y);
            if (whole == nullptr) continue;
            nodes++;
            if (node_num_cube(part) < node_num_cube(whole)) smaller++;
            node_t *a = dc_filter(y, whole, SIM_FILTER_EXACT);
            node_t *b = dc_filter(y, part, SIM_FILTER_EXACT);
            EXPECT_EQ(st::cover_text(b), st::cover_text(a)) << "seed " << seed << " " << node_display_name(y);
            kept_cubes += node_num_cube(a);
            node_release(a);
            node_release(b);
        }
        simp_sdc_cache_clear();
        network_free(n);
    }
    EXPECT_GT(nodes, 400);
    EXPECT_GT(smaller, 100);
    EXPECT_GT(kept_cubes, 200);
}
