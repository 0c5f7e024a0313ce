// The acceptance step keeps or installs a candidate exactly as measuring
// both the node and the candidate would decide: candidates that are the
// node's own cover, the cover with its cubes reversed, and the minimiser's
// result against the support don't care, under each measure that compares;
// random candidates with repeated and unused fanins and contained cubes;
// and the bounds on a factored literal count that decide without factoring.
#include "simp_test_util.h"

#include <random>

#include "optim/FACTOR/factor.h"

namespace {

struct AcceptTest : st::OptimTest {};

int accept_measure(node_t *node, int accept)
{
    if (accept == SIM_ACCEPT_CUBES) return node_num_cube(node);
    if (accept == SIM_ACCEPT_SOP_LITS) return node_num_literal(node);
    return factor_num_literal(node);
}

node_t *reversed_cubes(node_t *node)
{
    cover_t *F = sf_create(node->F->count + 1, node->F->sf_size);
    for (int k = node->F->count; k-- > 0;) sf_add_set(F, sf_set(node->F, k));
    node_t *r = node_from_cover(F, node_array_copy(node->fanin, node->nin), node->nin);
    r->fanins_distinct = node->fanins_distinct;
    return r;
}

TEST_F(AcceptTest, DecidesAsMeasuringBoth)
{
    int installed = 0, kept = 0;
    for (int accept : {SIM_ACCEPT_FCT_LITS, SIM_ACCEPT_SOP_LITS, SIM_ACCEPT_CUBES})
        for (unsigned seed = 1; seed <= 10; seed++) {
            network_t *n = st::read_blif_text(st::random_blif(seed, 6, 16));
            std::vector<node_t *> nodes;
            for (node_t *node : tv_eval::list_nodes(n->nodes))
                if (node->type == INTERNAL && node->nin > 0) nodes.push_back(node);
            for (node_t *node : nodes)
                for (int variant = 0; variant < 3; variant++) {
                    node_t *candidate = nullptr;
                    if (variant == 0) {
                        candidate = node_duplicate(node);
                    } else if (variant == 1) {
                        candidate = reversed_cubes(node);
                    } else {
                        node_t *dc = dc_support(node);
                        candidate = node_simplify(node, dc, SIM_METHOD_SNOCOMP + 1);
                        node_release(dc);
                    }
                    // The plain way: measure a copy of the candidate (measuring
                    // may bring it to its minimum base, as it would the
                    // candidate) and the node.
                    node_t *plain = node_duplicate(candidate);
                    int old_measure = accept_measure(node, accept);
                    int new_measure = accept_measure(plain, accept);
                    std::string expected = new_measure < old_measure ? st::cover_text(plain) : st::cover_text(node);
                    (new_measure < old_measure ? installed : kept)++;
                    node_release(plain);
                    simp_accept(node, candidate, accept);
                    EXPECT_EQ(st::cover_text(node), expected) << "seed " << seed << " accept " << accept;
                }
            error_buffer_reset();
            EXPECT_TRUE(network_check(n)) << error_buffer_text();
            network_free(n);
        }
    EXPECT_GT(installed, 0);
    EXPECT_GT(kept, 0);
}

// A random cover over fanins drawn from the pool, some of them twice, some
// without a literal, with some cubes contained in others.
node_t *random_candidate(std::mt19937 &rng, const std::vector<node_t *> &pool)
{
    int nin = 1 + (int)(rng() % 6);
    std::vector<node_t *> fanins;
    for (int i = 0; i < nin; i++) fanins.push_back(pool[rng() % pool.size()]);
    std::vector<std::string> cubes;
    int count = (int)(rng() % 6);
    for (int k = 0; k < count; k++) {
        std::string cube;
        for (int i = 0; i < nin; i++) cube += "10--"[rng() % 4];
        cubes.push_back(cube);
        if (rng() % 4 == 0) {
            // A cube inside the one just made.
            for (char &c : cube)
                if (c == '-' && rng() % 2) c = "10"[rng() % 2];
            cubes.push_back(cube);
        }
    }
    if (rng() % 3 == 0 && nin > 1) {
        // One fanin without any literal.
        size_t pin = rng() % (size_t)nin;
        for (std::string &cube : cubes) cube[pin] = '-';
    }
    return st::make_node(fanins, cubes);
}

TEST_F(AcceptTest, RandomCandidatesDecideAsMeasuringBoth)
{
    int installed = 0, kept = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        std::mt19937 rng(seed * 7919u);
        network_t *n = st::read_blif_text(st::random_blif(seed, 6, 16));
        std::vector<node_t *> nodes, pool;
        for (node_t *node : tv_eval::list_nodes(n->nodes)) {
            if (node->type == INTERNAL && node->nin > 0) nodes.push_back(node);
            if (node->type != PRIMARY_OUTPUT) pool.push_back(node);
        }
        for (node_t *node : nodes)
            for (int trial = 0; trial < 6; trial++) {
                // Candidates that read the node itself would make a cycle.
                std::vector<node_t *> fanins;
                for (node_t *p : pool)
                    if (p != node) fanins.push_back(p);
                // Over the node's own fanins half the time, so that the
                // counts come close to the node's.
                bool own = trial % 2 && node->nin > 0;
                node_t *candidate = random_candidate(
                    rng, own ? std::vector<node_t *>(node->fanin, node->fanin + node->nin) : fanins);
                bool reads_tfo = false;
                array_t *tfo = network_tfo(node, SIM_INFINITY);
                for (int i = 0; i < candidate->nin; i++)
                    for (int j = 0; j < array_n(tfo); j++)
                        reads_tfo = reads_tfo || array_fetch(node_t *, tfo, j) == candidate->fanin[i];
                array_release(tfo);
                if (reads_tfo) {
                    node_release(candidate);
                    continue;
                }
                node_t *plain = node_duplicate(candidate);
                int old_measure = factor_num_literal(node);
                int new_measure = factor_num_literal(plain);
                std::string expected = new_measure < old_measure ? st::cover_text(plain) : st::cover_text(node);
                (new_measure < old_measure ? installed : kept)++;
                node_release(plain);
                simp_accept(node, candidate, SIM_ACCEPT_FCT_LITS);
                EXPECT_EQ(st::cover_text(node), expected) << "seed " << seed;
            }
        error_buffer_reset();
        EXPECT_TRUE(network_check(n)) << error_buffer_text();
        network_free(n);
    }
    EXPECT_GT(installed, 20);
    EXPECT_GT(kept, 20);
}

// The bounds the acceptance step decides by: in its minimum base a node's
// factored form has no more literals than its cover and at least one for
// each fanin.
TEST_F(AcceptTest, FactoredCountLiesBetweenFaninsAndCoverLiterals)
{
    std::mt19937 rng(4242);
    network_t *n = st::read_blif_text(st::random_blif(3, 8, 4));
    std::vector<node_t *> pool;
    for (node_t *node : tv_eval::list_nodes(n->nodes))
        if (node->type == PRIMARY_INPUT) pool.push_back(node);
    int tight_low = 0, tight_high = 0;
    for (int trial = 0; trial < 400; trial++) {
        node_t *c = random_candidate(rng, pool);
        node_force_minimum_base(c);
        int fct = factor_num_literal(c);
        EXPECT_LE(c->nin, fct);
        EXPECT_LE(fct, node_num_literal(c));
        tight_low += c->nin == fct;
        tight_high += fct == node_num_literal(c);
        node_release(c);
    }
    EXPECT_GT(tight_low, 0);
    EXPECT_GT(tight_high, 0);
    network_free(n);
}

} // namespace
