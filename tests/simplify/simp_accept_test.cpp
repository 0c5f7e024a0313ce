// The acceptance step keeps or installs a candidate exactly as measuring
// both the node and the candidate would decide: candidates that are the
// node's own cover, the cover with its cubes reversed, and the minimiser's
// result against the support don't care, under each measure that compares.
#include "simp_test_util.h"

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

} // namespace
