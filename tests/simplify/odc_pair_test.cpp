// The local observability pair of a fanin at a node: odc holds exactly where
// the node's value does not depend on the fanin (both cofactors agree, by
// evaluation), obs is its complement, and both covers are those the
// complements built at once give (obs is built only when first asked for).
#include "simp_test_util.h"

#include <algorithm>
#include <random>

namespace {

struct OdcPairTest : st::OptimTest {};

// The cubes of y whose literal of pin is `want`, without it.
node_t *odc_cubes_with(node_t *y, int pin, int want)
{
    cover_t *C = sf_create(y->F->count + 1, y->F->sf_size);
    set_t tmp = set_new(y->F->sf_size);
    for (int k = 0; k < y->F->count; k++) {
        if (node_get_literal(node_get_cube(y, k), pin) != want) continue;
        set_assign(tmp, node_get_cube(y, k));
        node_set_literal(tmp, pin, NODE_LIT_ABSENT);
        sf_add_set(C, tmp);
    }
    set_free(tmp);
    node_t *n = node_from_cover(C, node_array_copy(y->fanin, y->nin), y->nin);
    n->fanins_distinct = y->fanins_distinct;
    node_minimum_base(n);
    return n;
}

TEST_F(OdcPairTest, ObservabilityByEvaluationAndCoversOfTheDirectWay)
{
    int pairs = 0, observed = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 6, 18));
        for (node_t *y : tv_eval::list_nodes(n->nodes)) {
            if (y->type != INTERNAL) continue;
            for (int pin = 0; pin < y->nin; pin++) {
                node_t *x = y->fanin[pin];
                if (x->type == PRIMARY_INPUT) continue;
                odc_pair_t *pair = compute_odc(y, x);
                EXPECT_EQ(pair->obs, nullptr);
                std::vector<node_t *> vars(y->fanin, y->fanin + y->nin);
                for (auto v : st::assignments(vars)) {
                    v[x] = 1;
                    int one = st::eval_node(y, v);
                    v[x] = 0;
                    int zero = st::eval_node(y, v);
                    EXPECT_EQ(st::eval_node(pair->odc, v), one == zero ? 1 : 0);
                    EXPECT_EQ(st::eval_node(odc_pair_obs(pair), v), one == zero ? 0 : 1);
                    observed += one != zero;
                }
                // The direct way: every part built and complemented at once.
                node_t *a = odc_cubes_with(y, pin, NODE_LIT_POS);
                node_t *b = odc_cubes_with(y, pin, NODE_LIT_NEG);
                node_t *rest = odc_cubes_with(y, pin, NODE_LIT_ABSENT);
                node_t *same = node_xnor(a, b);
                node_t *odc = node_or(same, rest);
                node_t *obs = node_and_release(node_not(same), node_not(rest));
                EXPECT_EQ(st::cover_text(pair->odc), st::cover_text(odc));
                EXPECT_EQ(st::cover_text(odc_pair_obs(pair)), st::cover_text(obs));
                for (node_t *t : {a, b, rest, same, odc, obs}) node_release(t);
                odc_pair_free(pair);
                pairs++;
            }
        }
        network_free(n);
    }
    EXPECT_GT(pairs, 50);
    EXPECT_GT(observed, 0);
}

// The pair's merged obs, built once and copied for every restriction, gives
// what merging a fresh copy of obs gives before each restriction: the same
// fanins and cubes, whatever the set and the bound, first use or later; and
// obs itself stays as it was.
TEST_F(OdcPairTest, MergedObsRestrictsAsAFreshMergeDoes)
{
    std::mt19937 rng(5);
    int restricted = 0, kept_some = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        network_t *n = st::read_blif_text(st::random_blif(seed, 6, 18));
        std::vector<node_t *> all = tv_eval::list_nodes(n->nodes);
        std::vector<node_t *> signals;
        for (node_t *s : all)
            if (s->type != PRIMARY_OUTPUT) signals.push_back(s);
        for (node_t *y : all) {
            if (y->type != INTERNAL) continue;
            for (int pin = 0; pin < y->nin; pin++) {
                node_t *x = y->fanin[pin];
                if (x->type == PRIMARY_INPUT) continue;
                odc_pair_t *pair = compute_odc(y, x);
                std::string obs_before = st::cover_text(odc_pair_obs(pair));
                for (int trial = 0; trial < 4; trial++) {
                    hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
                    std::vector<node_t *> members = signals;
                    std::shuffle(members.begin(), members.end(), rng);
                    members.resize(1 + rng() % members.size());
                    for (node_t *m : members) hash_table_insert(set, m, nullptr);
                    int k = (int)(rng() % 4);
                    node_t *plain = dc_restrict_to_nodes(node_duplicate(odc_pair_obs(pair)), set, k);
                    node_t *cached = dc_restrict_merged_to_nodes(odc_pair_obs_merged_copy(pair), set, k);
                    ASSERT_EQ(std::vector<node_t *>(cached->fanin, cached->fanin + cached->nin),
                              std::vector<node_t *>(plain->fanin, plain->fanin + plain->nin))
                        << "seed " << seed << " trial " << trial;
                    EXPECT_EQ(st::cover_text(cached), st::cover_text(plain)) << "seed " << seed << " trial " << trial;
                    restricted++;
                    kept_some += plain->nin > 0;
                    node_release(plain);
                    node_release(cached);
                    hash_table_free(set);
                }
                EXPECT_EQ(st::cover_text(odc_pair_obs(pair)), obs_before);
                odc_pair_free(pair);
            }
        }
        network_free(n);
    }
    EXPECT_GT(restricted, 200);
    EXPECT_GT(kept_some, 100);
}

TEST_F(OdcPairTest, PairNeverAskedForObsIsFreed)
{
    // Built and freed without obs: what obs would be made of is released
    // (the sanitizer build reports a leak otherwise).
    network_t *n = st::read_blif_text(".model m\n.inputs a b c\n.outputs y\n.names a b x\n11 1\n"
                                      ".names x c y\n1- 1\n-1 1\n.end\n");
    node_t *y = network_find_node(n, "y")->fanin[0];
    node_t *x = network_find_node(n, "x");
    odc_pair_t *pair = compute_odc(y, x);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->obs, nullptr);
    odc_pair_free(pair);
    network_free(n);
}

} // namespace
