// Two-level minimisation of one node function against a don't-care node.
#include "optim/NODE/node.h"
#include "optim/MINIMIZE/minimize.h"

#include <cstdlib>

// Moves a node's cover and a don't-care cover onto one shared list of fanins, runs the minimiser
// chosen by mode, and builds a separate node from the result. node_simplify hands that node to its
// caller; node_simplify_replace puts it in place of the old one only when it saves literals.
#define NODE_FAIL(msg) node_fatal_error("node", __LINE__, msg)


node_t *node_simplify(node_t *node, node_t *dc, int mode)
{
    if (node->F == nullptr) NODE_FAIL("node_simplify: node does not have a function");
    // With no cubes or no fanins there is nothing to minimise; a duplicate is returned so the
    // caller owns the result on this path too.
    if (node->F->count == 0 || node->nin == 0) return node_duplicate(node);
    node_t *zero = dc == nullptr ? node_constant(0) : nullptr;
    node_t **base;
    int n;
    cover_t *F, *D;
    node_common_base(node, dc != nullptr ? dc : zero, &base, &n, &F, &D);
    cube_setup(n);
    node_release(zero);
    cover_t *result = nullptr;
    switch (mode) {
    case NODE_SIM_SCC: result = sf_drop_contained(F); break;
    // The cover call gets a cube list built from F, so F is released here, as in the two exact
    // modes. The other modes hand F itself to the minimiser.
    case NODE_SIM_SIMPCOMP: result = cover_simplify(cube_list_from_cover(F)); sf_release(F); break;
    case NODE_SIM_HEURISTIC: result = minimize_heuristic(F, D); break;
    case NODE_SIM_EXACT:
        result = exact_minimize_cubes(F, D, nullptr, 1); sf_release(F); break;
    case NODE_SIM_EXACT_LITS:
        result = exact_minimize_literals(F, D, nullptr, 1); sf_release(F); break;
    case NODE_SIM_DCSIMP:
        result = minimize_no_offset(F, D, 2); break;
    case NODE_SIM_NOCOMP:
        result = minimize_no_offset(F, D, 0); break;
    case NODE_SIM_SNOCOMP:
        result = minimize_no_offset(F, D, 1); break;
    default:
        sf_release(F);
        sf_release(D);
        free_if_set(base);
        NODE_FAIL("node_simplify: bad mode\n");
    }
    sf_release(D);
    node_t *simplified = node_from_cover(result, base, n);
    simplified->fanins_distinct = 1;
    // Not every minimiser guarantees a cover free of contained cubes; the
    // minimum base drops them instead of trusting a hint.
    simplified->scc_minimal = 0;
    node_minimum_base(simplified);
    return simplified;
}

int node_simplify_replace(node_t *node, node_t *dc, int mode)
{
    node_t *simplified = node_simplify(node, dc, mode);
    // A tie keeps the old node: 6 literals against 6 returns 0, and 5 against 6 replaces.
    if (node_num_literal(simplified) < node_num_literal(node)) {
        node_replace(node, simplified);
        return 1;
    }
    node_release(simplified);
    return 0;
}
