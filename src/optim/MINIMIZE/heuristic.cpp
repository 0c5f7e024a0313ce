// The heuristic minimiser with an off-set of its own making, and the way
// round an off-set too large to build.
#include "optim/MINIMIZE/minimize.h"

// Sparse covers over thirty-odd inputs have off-sets of millions of cubes:
// building one took seconds and the loop's passes over it more, while the
// one-pass minimiser, which needs no off-set, found covers as small on every
// such function measured. The bound lies far above the off-sets of the
// functions a compile minimises this way (under a thousand cubes).
int64_t minimize_heuristic_offset_limit = 200000;

cover_t *minimize_heuristic(cover_t *F, const cover_t *D)
{
    cover_t *R = cover_complement_capped(cube_list_from_two_covers(F, D), minimize_heuristic_offset_limit);
    if (R == nullptr)
        return minimize_snocomp(F, D);
    cover_t *G = heuristic_minimize(F, D, R);
    sf_release(R);
    return G;
}
