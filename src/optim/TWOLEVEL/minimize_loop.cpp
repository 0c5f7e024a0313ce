// Cube orders, the output cofactor and the heuristic expand / irredundant /
// reduce minimisation loop.
#include "optim/TWOLEVEL/minim_private.h"

#include <vector>

minimizer_options_t minimizer_options = {1, 0, 1};

// heuristic_minimize clears unwrap_outputs when a round ends with more cubes than it began with,
// and the setting stays cleared for later calls until this runs.
void minimizer_options_reset()
{
    minimizer_options.unwrap_outputs = 1;
    minimizer_options.omit_make_sparse = 0;
    minimizer_options.reduce_order_toggle = 1;
}

// ---------------------------------------------------------------------------
// Orders
// ---------------------------------------------------------------------------

// Sorts the pointer list of F (keys already written) and copies it out.
static cover_t *sort_and_copy(cover_t *F, set_compare_fn compare)
{
    int n = F->count;
    set_t *list = sf_pointer_list(F);
    sort_records(list, n, (int)sizeof(set_t), compare);
    // The list points at cubes inside F, so F can be released only after the new cover has been
    // built from it.
    cover_t *G = sf_from_list(list, n, F->sf_size);
    sf_release(F);
    return G;
}

// A cube's key is the sum, over the parts it holds, of how many cubes hold that part. For cubes
// 110 and 010 the counts are 1, 2, 0, giving keys 3 and 2.
cover_t *cover_mini_sort(cover_t *F, set_compare_fn compare)
{
    int *counts = sf_element_counts(F);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        unsigned weight = 0;
        for (int j = 0; j < F->sf_size; j++)
            if (set_has_element(p, j))
                weight += (unsigned)counts[j];
        set_put_key(p, weight & 0xffffu);
    }
    free(counts);
    return sort_and_copy(F, compare);
}

cover_t *cover_sort_reduce(cover_t *F)
{
    // With no cubes, largest would stay null and the copy below would read through it.
    if (F->count == 0)
        return F;
    int best = -1;
    set_t largest = nullptr;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        int n = set_count(p);
        if (n > best) {
            best = n;
            largest = p;
        }
    }
    set_t big = mn_copy_cube(largest);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        int n = set_count(p);
        // The low seven bits hold the size, capped at 127 so that it cannot spill into the
        // closeness to the largest cube above them. With 10 variables, distance 2 and 15 parts,
        // the key is 15 + 8 * 128 = 1039.
        unsigned key = (unsigned)(n < 127 ? n : 127) + (unsigned)(cube.num_vars - cube_distance(big, p)) * 128u;
        set_put_key(p, key & 0xffffu);
    }
    set_free(big);
    return sort_and_copy(F, cube_compare_desc);
}

// Keeps the cubes that hold output part i, counted from 0 within the output variable, and raises
// every output part in them. F itself is left unchanged.
cover_t *cover_output_cofactor(const cover_t *F, int i)
{
    int ov = cube.output_var;
    int part = cube.first_part[ov] + i;
    cover_t *G = sf_create(F->count, cube.size);
    set_t t = cube_new();
    for (int k = 0; k < F->count; k++) {
        set_t p = sf_set(F, k);
        if (!set_has_element(p, part))
            continue;
        set_unite(t, p, cube.var_mask[ov]);
        // The header is copied for its flags, but SET_PRIME described the cube before its outputs
        // were raised, so it is cleared next.
        t[0] = p[0];
        set_flag_off(t, SET_PRIME);
        sf_add_set(G, t);
    }
    set_free(t);
    return G;
}

// ---------------------------------------------------------------------------
// The minimisation loop
// ---------------------------------------------------------------------------

cover_t *heuristic_minimize(cover_t *F, const cover_t *D1, cover_t *R)
{
    // Every expansion of the loop, the last gasp's and make-sparse's are
    // against the same R: its columns are built once for all of them.
    bool own_columns = expand_columns_hold(R);
    bool restarted = false;
    for (;;) {
        // Fsave is both the yardstick for this round and the fallback result. D is a copy because
        // cover_essential may change it, while D1 is needed intact later.
        cover_t *Fsave = sf_duplicate(F);
        cover_t *D = sf_duplicate(D1);
        cover_cost_t cost, best;
        cover_cost(F, &cost);
        int last = cube.num_vars - 1;
        int last_parts = last >= 0 ? cube.part_size[last] : 0;
        if (last_parts < 0)
            last_parts = -last_parts;
        // With 10 cubes and 4 last parts, an out cost of 40 skips the unravelling, as does any of
        // 5000 or more.
        if (minimizer_options.unwrap_outputs == 1 && last_parts > 1 &&
            (long)cost.out != (long)cost.cubes * last_parts && cost.out < 5000)
            F = sf_drop_contained(unravel_to_end(F, last));
        for (int i = 0; i < F->count; i++)
            set_flag_off(sf_set(F, i), SET_PRIME);
        F = cover_expand(F, R, 0);
        minimiser_step_done(F, &cost);
        F = cover_irredundant(F, D);
        minimiser_step_done(F, &cost);
        // E stays out of the loop and rejoins F afterwards; the steps between must use the F and D
        // left by this call.
        cover_t *E = cover_essential(&F, &D);
        cover_cost(F, &cost);
        do {
            do {
                cover_cost_copy(&cost, &best);
                F = cover_reduce(F, D);
                minimiser_step_done(F, &cost);
                F = cover_expand(F, R, 0);
                minimiser_step_done(F, &cost);
                F = cover_irredundant(F, D);
                // Passes repeat only while the cube count falls: 40, 36, 36 stops after the second
                // pass.
                minimiser_step_done(F, &cost);
            } while (cost.cubes < best.cubes);
            cover_cost_copy(&cost, &best);
            // best was refreshed just before, so the outer test measures the gain of this step
            // alone; an equal cube count still continues if the total drops.
            F = cover_last_gasp(F, D, R, &cost);
        } while (cost.cubes < best.cubes || (cost.cubes == best.cubes && cost.total < best.total));
        F = sf_append(F, E);
        sf_release(D);
        // F holds the cubes of E again, so this works against the original D1 rather than the
        // loop's D.
        if (minimizer_options.omit_make_sparse != 1)
            F = cover_make_sparse(F, D1, R);
        // If 10 cubes became 12, the result is dropped and the round runs once more from the saved
        // cover without unravelling.
        if (Fsave->count < F->count) {
            sf_release(F);
            minimizer_options.unwrap_outputs = 0;
            if (restarted) {
                if (own_columns)
                    expand_columns_end();
                return Fsave; // a second restart would repeat this one
            }
            restarted = true;
            F = Fsave;
            continue;
        }
        sf_release(Fsave);
        // Columns are ended only if this call took hold of them; a restart keeps them, since R is
        // the same.
        if (own_columns)
            expand_columns_end();
        return F;
    }
}
