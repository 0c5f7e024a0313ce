// nocomp, snocomp and dcsimp: two-level minimisers that expand against
// reduced off-sets instead of the complement of F + D.
#include "optim/MINIMIZE/minimize.h"

#include "util/util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

// Shrinks a two-level cover F, given a don't-care cover D. minimize_no_offset answers a repeated
// nocomp or snocomp problem from the memo and otherwise runs the minimiser asked for. Each
// minimiser sets up the reduced off-set context first and tears it down last, because the
// expansions ask that context for the off-set around a cube. nocomp loops over reduce, expand and
// irredundant, snocomp runs them once, and dcsimp splits, merges and expands against one off-set
// and then checks its result. The layout in cube and the settings in minimizer_options are shared
// by all steps, and some steps change the settings.
static const char *const MINIMIZE_SOURCE = "MINIMIZE/MINIMIZE";

// stdout is flushed first so that its buffered text comes out ahead of the message, before abort
// ends the program.
[[noreturn]] static void minimize_fail(int line, const char *text)
{
    fflush(stdout);
    fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", MINIMIZE_SOURCE, line, text);
    abort();
}

// A header word with the word count alone, without flags or sort key, for sets whose header would
// otherwise carry marks over from another set.
static uint32_t clean_header() { return (uint32_t)set_word_count(cube.size); }

static bool cube_is_empty(const set_word_t *c)
{
    // every variable must hold a part
    return !cube_intersects(c, c);
}

// ---------------------------------------------------------------------------
// Small cube tests of dcsimp
// ---------------------------------------------------------------------------

int cube_free_binary_vars(const set_word_t *c)
{
    int n = 0;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        int j = cube.first_part[v];
        // A binary variable owns the part at first_part[v] and the next one; a cube holding both
        // does not restrict the variable.
        if (set_has_element(c, j) && set_has_element(c, j + 1))
            n++;
    }
    return n;
}

int cube_literal_mismatch(const set_word_t *p, const set_word_t *q)
{
    // Counts the literals of p that q does not allow, so the order of the arguments matters. With
    // pairs 01, 10, 11 in p and 10, 11, 01 in q, the first counts, the second does not since q is
    // free there, and the third is no literal of p: the result is 1.
    int n = 0;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        int j = cube.first_part[v];
        bool z = set_has_element(p, j), o = set_has_element(p, j + 1);
        if (z == o)
            continue;
        if (!set_has_element(q, z ? j : j + 1))
            n++;
    }
    return n;
}

// An empty R gives 1, as there is nothing to meet.
int cube_disjoint_from_cover(const set_word_t *c, const cover_t *R)
{
    for (int i = 0; i < R->count; i++)
        if (cube_intersects(c, sf_set(R, i)))
            return 0;
    return 1;
}

static int cube_compare_free_vars(const void *a, const void *b)
{
    const set_word_t *p = *(const set_word_t *const *)a;
    const set_word_t *q = *(const set_word_t *const *)b;
    int x = cube_free_binary_vars(p), y = cube_free_binary_vars(q);
    // The cubes with the most free variables come first, so dcsimp_merge grows its unions from the
    // least restricted ones.
    return x > y ? -1 : x < y ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Reduce
// ---------------------------------------------------------------------------

void nc_sccc_prune(cube_list_t T)
{
    if (cube_list_size(T) < 2)
        return;
    set_t k = cube_new();
    set_assign(k, cube.full_set);
    cube_list_meet_all(T, k);
    set_unite(k, k, cube_list_cof(T));
    set_t m = cube_new();
    set_assign(m, cube.full_set);
    m[0] = clean_header();
    // Out of m: the part k holds of each binary variable it holds one part
    // of (the opposite value is kept), a word of variables at a time.
    int lacking = 0;
    // Where k holds only the second part of a variable, that bit is taken out of m and m keeps
    // only the first part. Variables that k leaves free keep both parts in m.
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t single = binary_single_pairs(k, w);
        m[w] &= ~(k[w] & single);
        // The mask keeps one bit of each two-bit pair and x &= x - 1 clears the lowest one set, so
        // three single pairs in a word add 3 to lacking.
        for (uint32_t x = single & 0x55555555u; x != 0; x &= x - 1)
            lacking++;
    }
    // With fewer than two shared literals the list stays as it is.
    if (lacking >= 2)
        cube_list_keep_near(T, m);
    set_free(m);
    set_free(k);
}

// Large lists are thinned to the cubes near the complement of their shared
// literals: every level for very large lists, every third level otherwise.
static void nc_sccc_special(cube_list_t T, int depth)
{
    int n = cube_list_size(T);
    // A list of 60 cubes is thinned at depth 3 but not at depth 4; one of 201 is thinned at both.
    if (n > 200 || (depth % 3 == 0 && n > 50))
        nc_sccc_prune(T);
}

set_t nc_sccc(cube_list_t T, int depth) { return cube_list_sccc_core(T, depth, nc_sccc_special); }

set_t nc_reduce_cube(cube_list_t T, const set_word_t *c)
{
    // The supercube of what the cofactored list leaves uncovered, cut down to c, is the part of c
    // that is still needed. An empty result means that the rest covers c. The caller frees the
    // set.
    set_t r = nc_sccc(cube_list_cofactor(T, c), 1);
    set_intersect(r, r, c);
    r[0] = clean_header();
    return r;
}

cover_t *nc_reduce(cover_t *F, cover_t **companion, const cover_t *D)
{
    if (minimizer_options.reduce_order_toggle == 1)
        F = cover_sort_reduce(F);
    else
        F = cover_mini_sort(F, cube_compare_desc);
    // Successive calls alternate between the two orders, so repeated reductions do not treat the
    // cubes in the same sequence. The toggle outlasts the call and is therefore part of the memo
    // key.
    minimizer_options.reduce_order_toggle = !minimizer_options.reduce_order_toggle;
    // Copied after the sort and before any cube shrinks, so cube i of the companion is the
    // unreduced form of cube i of F. nc_expand depends on this pairing.
    cover_t *G = sf_duplicate(F);
    cube_list_t T = cube_list_from_two_covers(F, D);
    bool any_empty = false;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        set_t c = nc_reduce_cube(T, p);
        if (set_is_equal(c, p)) {
            // A cube that did not shrink is marked prime and nc_expand will skip it. That is right
            // only if the cubes came in as primes, which is why minimize_snocomp clears the mark
            // again.
            set_flag_on(p, SET_ACTIVE | SET_PRIME);
        } else {
            bool empty = cube_is_empty(c);
            set_assign(p, c);
            if (empty) {
                set_flag_off(p, SET_ACTIVE);
                any_empty = true;
            } else {
                set_flag_on(p, SET_ACTIVE);
            }
        }
        set_free(c);
    }
    cube_list_free(T);
    if (any_empty) {
        // The companion has to lose the same positions as F, or the pairing by index breaks: if
        // cube 1 of three is empty, cubes 0 and 2 stay in both covers.
        for (int i = 0; i < F->count; i++) {
            set_t g = sf_set(G, i);
            if (set_has_flag(sf_set(F, i), SET_ACTIVE))
                set_flag_on(g, SET_ACTIVE);
            else
                set_flag_off(g, SET_ACTIVE);
        }
        sf_compact_active(F);
        sf_compact_active(G);
    }
    *companion = G;
    return F;
}

cover_t *nc_reduce_gasp(cover_t *F, const cover_t *D)
{
    // The reduced cubes go to a new cover instead of back into F as in nc_reduce, so each is
    // reduced against the full F and D. Cube i of G belongs to cube i of F, and F stays with the
    // caller.
    cover_t *G = sf_create(F->count, cube.size);
    cube_list_t T = cube_list_from_two_covers(F, D);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        set_t c = nc_reduce_cube(T, p);
        // An empty reduction would mean that the other cubes cover this one, so F has to be
        // irredundant on entry.
        if (cube_is_empty(c))
            minimizer_fatal("empty reduction in nc_reduce_gasp, shouldn't happen");
        if (set_is_equal(c, p))
            sf_add_set(G, p);
        else
            sf_add_set(G, c); // clean header: no flag, no sort key
        set_free(c);
    }
    cube_list_free(T);
    return G;
}

// ---------------------------------------------------------------------------
// Expand
// ---------------------------------------------------------------------------

void nc_sort_pair(cover_t **Fp, cover_t **Cp, set_compare_fn compare)
{
    cover_t *F = *Fp, *C = *Cp;
    int *counts = sf_element_counts(F);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        // The weight sums, over the parts a cube holds, how many cubes of F hold that part. With
        // counts 3, 1, 2 a cube with parts 0 and 2 weighs 5. The low 16 bits become the sort key.
        unsigned weight = 0;
        for (int j = 0; j < F->sf_size; j++)
            if (set_has_element(p, j))
                weight += (unsigned)counts[j];
        set_put_key(p, weight & 0xffffu);
    }
    free(counts);
    int n = F->count;
    set_t *list = sf_pointer_list(F);
    sort_records(list, n, (int)sizeof(set_t), compare);
    cover_t *F2 = sf_create(n, F->sf_size);
    cover_t *C2 = sf_create(n, C->sf_size);
    for (int k = 0; k < n; k++) {
        // The sorted pointers still point into F's data, so the distance gives the old index: at 3
        // words per set, an offset of 6 words is cube 2. Both old covers must therefore live until
        // the copying is done.
        int i = (int)((list[k] - F->data) / F->words_per_set);
        sf_add_set(F2, list[k]);
        sf_add_set(C2, sf_set(C, i));
    }
    free(list);
    sf_release(F);
    sf_release(C);
    *Fp = F2;
    *Cp = C2;
}

void nc_expand1(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED, set_t INIT_LOWER,
                int *covered, set_t c)
{
    // Against a reduced off-set the single-part raising toward the most
    // covering cubes gains little; the lowering follows the feasible
    // selection at once.
    expand_cube_core(BB, CC, RAISE, FREESET, OVEREXPANDED, INIT_LOWER, covered, c, 0);
}

// Step 5 of the expansion: covered cubes leave the cover.
static cover_t *drop_covered(cover_t *F)
{
    int kept = 0;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_COVERED)) {
            set_flag_off(p, SET_ACTIVE);
        } else {
            set_flag_on(p, SET_ACTIVE);
            kept++;
        }
    }
    bool any = kept != F->count;
    F->active_count = kept;
    if (any)
        sf_compact_active(F);
    return F;
}

// Takes over F and the companion and returns the expanded cover without the cubes that others
// swallowed. The companion, if there is one, is sorted along with F, because the off-set lookup
// uses one index for both.
cover_t *nc_expand(cover_t *F, cover_t *companion, int nonsparse)
{
    if (companion != nullptr)
        nc_sort_pair(&F, &companion, cube_compare_asc);
    else
        F = cover_mini_sort(F, cube_compare_asc);
    set_t RAISE = cube_new(), FREESET = cube_new(), INIT_LOWER = cube_new(), OVEREXPANDED = cube_new();
    // Parts of sparse variables start out lowered, so the expansion cannot raise them.
    // nc_make_sparse asks for this so that expanding does not undo its reduction.
    if (nonsparse)
        for (int v = 0; v < cube.num_vars; v++)
            if (cube.sparse[v])
                set_unite(INIT_LOWER, INIT_LOWER, cube.var_mask[v]);
    for (int i = 0; i < F->count; i++)
        set_flag_off(sf_set(F, i), SET_COVERED | SET_NONESSENTIAL);
    // Consecutive cubes often share one reduced off-set: a large one is held
    // by columns while they are expanded (the context ends the holding when
    // it releases the off-set).
    cover_t *held = nullptr;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        // Expanding one cube can mark later ones as covered, so the flags are read when a cube's
        // turn comes, not in advance.
        if (set_has_flag(p, SET_PRIME) || set_has_flag(p, SET_COVERED))
            continue;
        cover_t *R = reduced_offset_for_cube(i, F, companion);
        // The lookup above may have released the held off-set. This is tested before the pointers
        // are compared, since a new off-set could sit at the same address.
        if (held != nullptr && !expand_columns_held(held))
            held = nullptr;
        if (held != nullptr && held != R) {
            expand_columns_end();
            held = nullptr;
        }
        // The hold may be declined; the expansion then runs without it and held stays null.
        if (held == nullptr && expand_columns_hold(R))
            held = R;
        int covered = 0;
        nc_expand1(R, F, RAISE, FREESET, OVEREXPANDED, INIT_LOWER, &covered, p);
        set_assign(p, RAISE);
        set_flag_on(p, SET_PRIME);
        set_flag_off(p, SET_COVERED);
        // Marks a prime that took in no other cube and stays short of its overexpanded cube.
        // mark_all_for_essentials removes this mark when every cube is to be tested.
        if (covered == 0 && !set_is_equal(p, OVEREXPANDED))
            set_flag_on(p, SET_NONESSENTIAL);
    }
    if (held != nullptr && expand_columns_held(held))
        expand_columns_end();
    set_free(RAISE);
    set_free(FREESET);
    set_free(INIT_LOWER);
    set_free(OVEREXPANDED);
    if (companion != nullptr)
        sf_release(companion);
    return drop_covered(F);
}

cover_t *nc_expand_small(cover_t *F)
{
    F = cover_mini_sort(F, cube_compare_asc);
    for (int i = 0; i < F->count; i++)
        set_flag_off(sf_set(F, i), SET_COVERED | SET_NONESSENTIAL);
    set_t RAISE = cube_new(), FREESET = cube_new(), INIT_LOWER = cube_new(), OVEREXPANDED = cube_new();
    set_t x = cube_new();
    // The subset test also hits the cube q itself, which is why SET_COVERED is cleared on p at the
    // end of each round.
    auto cover_inside = [&](const set_word_t *q) {
        for (int k = 0; k < F->count; k++)
            if (set_is_subset(sf_set(F, k), q))
                set_flag_on(sf_set(F, k), SET_COVERED);
    };
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_PRIME) || set_has_flag(p, SET_COVERED))
            continue;
        overexpanded_cube(p, x, nullptr);
        // The overexpanded cube limits how far p can grow. If it equals p, p is prime already and
        // only has to swallow the cubes inside it.
        if (set_is_equal(x, p)) {
            cover_inside(p);
        } else {
            cover_t *R = reduced_offset_of_region(p, x);
            // Counted before the complement of x is appended, since only off-set cubes inside x
            // decide whether p can grow to the whole of x.
            int inside = R->count;
            // R holds only the off-set inside x, yet it stays the current
            // off-set of p's region for the expansions that follow: outside x
            // the complement of x is off-set too, or a later expansion of a
            // cube of this region grows into the off-set.
            if (!set_is_equal(x, cube.full_set))
                R = sf_append(R, cube_complement(x));
            if (inside > 0) {
                // Everything outside x starts out lowered, so the expansion stays within the
                // region for which R was computed.
                set_minus(INIT_LOWER, cube.full_set, x);
                int covered = 0;
                expand_cube(R, F, RAISE, FREESET, OVEREXPANDED, INIT_LOWER, &covered, p);
                set_assign(p, RAISE);
                if (covered == 0 && !set_is_equal(p, OVEREXPANDED))
                    set_flag_on(p, SET_NONESSENTIAL);
            } else {
                // set_assign overwrites the header too, so the flags of p are saved and put back
                // beside the word count of x.
                uint32_t h = p[0];
                set_assign(p, x);
                p[0] = (h & ~SET_WORD_COUNT_MASK) | (x[0] & SET_WORD_COUNT_MASK);
                cover_inside(p);
            }
        }
        set_flag_on(p, SET_PRIME);
        set_flag_off(p, SET_COVERED);
    }
    set_free(x);
    set_free(RAISE);
    set_free(FREESET);
    set_free(INIT_LOWER);
    set_free(OVEREXPANDED);
    return drop_covered(F);
}

// ---------------------------------------------------------------------------
// Last gasp and make-sparse
// ---------------------------------------------------------------------------

void nc_expand1_gasp(cover_t *G, const cover_t *D, cover_t *F, int i, cover_t *N)
{
    // The same last-gasp expansion as with an off-set, against the cube's
    // reduced off-set.
    expand_cube_gasp(G, D, reduced_offset_for_cube(i, G, nullptr), F, i, N);
}

cover_t *nc_expand_gasp(cover_t *G, const cover_t *D, cover_t *F)
{
    cover_t *N = sf_create(10, cube.size);
    for (int i = 0; i < G->count; i++)
        nc_expand1_gasp(G, D, F, i, N);
    // Different cubes may yield the same candidate, so duplicates go first. The candidates have no
    // unreduced partners, hence the null companion.
    return nc_expand(sf_drop_duplicates(N), nullptr, 0);
}

cover_t *nc_last_gasp(cover_t *F, const cover_t *D)
{
    // G has to keep the order of F, because the gasp expansion addresses both by the same index. G
    // can be released once N is built.
    cover_t *G = nc_reduce_gasp(F, D);
    cover_t *N = nc_expand_gasp(G, D, F);
    sf_release(G);
    return irred_gasp(F, D, N);
}

cover_t *nc_make_sparse(cover_t *F, const cover_t *D)
{
    cover_cost_t cost, best;
    // best holds the cost after the previous step, not the lowest one seen. The loop ends as soon
    // as either the reduction or the expansion leaves the total unchanged.
    cover_cost(F, &best);
    for (;;) {
        F = cover_mv_reduce(F, D);
        minimiser_step_done(F, &cost);
        if (cost.total == best.total)
            break;
        cover_cost_copy(&cost, &best);
        F = nc_expand(F, nullptr, 1);
        minimiser_step_done(F, &cost);
        if (cost.total == best.total)
            break;
        cover_cost_copy(&cost, &best);
    }
    return F;
}

// ---------------------------------------------------------------------------
// nocomp
// ---------------------------------------------------------------------------

static bool cost_better(const cover_cost_t &a, const cover_cost_t &b)
{
    // Cube count decides first and input cost breaks ties: 5 cubes with 20 beat 5 with 22 but lose
    // to 4 with 30.
    return a.cubes < b.cubes || (a.cubes == b.cubes && a.in < b.in);
}

static void clear_prime(cover_t *F)
{
    // nc_expand and nc_expand_small pass over cubes marked prime, so marks that came in with the
    // cover have to go before the first expansion.
    for (int i = 0; i < F->count; i++)
        set_flag_off(sf_set(F, i), SET_PRIME);
}

static cover_t *unwrap_if_asked(cover_t *F)
{
    cover_cost_t cost;
    cover_cost(F, &cost);
    int last = cube.num_vars - 1;
    int parts = last >= 0 ? cube.part_size[last] : 0;
    // The part size can be stored as a negative number; only its magnitude is the number of parts.
    if (parts < 0)
        parts = -parts;
    // Unwrapping is left out when each cube already holds all parts of the last variable, as with
    // 10 cubes, 4 parts and an output cost of 40. It is also left out from an output cost of 5000
    // up.
    if (minimizer_options.unwrap_outputs == 1 && parts > 1 && (long)cost.out != (long)cost.cubes * parts &&
        cost.out < 5000)
        F = sf_drop_contained(unravel_to_end(F, last));
    return F;
}

cover_t *minimize_nocomp(cover_t *F, const cover_t *D)
{
    // Taken from the cover as given, before the loop changes F. Such covers leave the loop without
    // trying nc_last_gasp.
    bool small = F->count <= 4;
    // With at most one part beyond the binary variables there are no outputs to unwrap or make
    // sparse: size 11 with 5 binary variables leaves 11 - 10 = 1. The changed settings stay in
    // force after the call.
    if (cube.size - 2 * cube.num_binary_vars <= 1) {
        minimizer_options.omit_make_sparse = 1;
        minimizer_options.unwrap_outputs = 0;
    }
    for (;;) {
        // Fsave allows a second attempt from the same start. Dc is a copy because cover_essential
        // may replace it, while D is needed unchanged by nc_make_sparse and by a second attempt.
        cover_t *Fsave = sf_duplicate(F);
        cover_t *Dc = sf_duplicate(D);
        reduced_offset_setup(F, Dc);
        bool unwrapped_pass = minimizer_options.unwrap_outputs == 1;
        F = unwrap_if_asked(F);
        clear_prime(F);
        if (F->count > 6)
            F = nc_expand(F, nullptr, 0);
        else
            F = nc_expand_small(F);
        F = cover_irredundant(F, Dc);
        cover_t *E = cover_essential(&F, &Dc);
        cover_cost_t best, cost, prev;
        cover_cost(F, &best);
        cover_t *Fbest = sf_duplicate(F);
        for (;;) {
            cover_cost(F, &prev);
            cover_t *G = nullptr;
            F = nc_reduce(F, &G, Dc);
            F = nc_expand(F, G, 0);
            // A lone cube needs no irredundant step. This way out also skips the comparison with
            // best, so the cost is measured once more after the loop.
            if (F->count == 1)
                break;
            F = cover_irredundant(F, Dc);
            cover_cost(F, &cost);
            if (cost_better(cost, best)) {
                best = cost;
                sf_release(Fbest);
                Fbest = sf_duplicate(F);
            }
            // Losing cubes earns another round at once. Starting from 12 cubes, 11 goes round
            // again, while 12 goes on to nc_last_gasp, which restarts the loop only if it saves
            // cubes or, at the same number, total cost.
            if (cost.cubes < prev.cubes)
                continue;
            if (small)
                break;
            prev = cost;
            F = nc_last_gasp(F, Dc);
            cover_cost(F, &cost);
            if (cost_better(cost, best)) {
                best = cost;
                sf_release(Fbest);
                Fbest = sf_duplicate(F);
            }
            if (cost.cubes < prev.cubes || (cost.cubes == prev.cubes && cost.total < prev.total))
                continue;
            break;
        }
        cover_cost(F, &cost);
        if (cost_better(cost, best)) {
            sf_release(Fbest);
            Fbest = sf_duplicate(F);
        }
        sf_release(F);
        // The essential cubes sat out the loop and now rejoin the best cover. nc_make_sparse then
        // works on the complete cover, so it gets the original D instead of Dc.
        F = sf_append(Fbest, E);
        sf_release(Dc);
        if (minimizer_options.omit_make_sparse != 1)
            F = nc_make_sparse(F, D);
        // Unwrapping made the cover larger than it was, so the result is dropped and the saved
        // cover is tried again with unwrapping off. The cleared setting keeps this branch from
        // being taken twice. The context is torn down here because the next round sets it up anew.
        if (F->count > Fsave->count && unwrapped_pass) {
            sf_release(F);
            F = Fsave;
            minimizer_options.unwrap_outputs = 0;
            reduced_offset_teardown();
            continue;
        }
        sf_release(Fsave);
        reduced_offset_teardown();
        return F;
    }
}

// ---------------------------------------------------------------------------
// snocomp
// ---------------------------------------------------------------------------

static void mark_all_for_essentials(cover_t *F)
{
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        // cover_essential is to consider every cube, since no expansion has yet told which ones
        // can be ruled out.
        set_flag_on(p, SET_RELESSENTIAL);
        set_flag_off(p, SET_NONESSENTIAL);
    }
}

cover_t *minimize_snocomp(cover_t *F, const cover_t *D)
{
    cover_t *Dc = sf_duplicate(D);
    reduced_offset_setup(F, Dc);
    mark_all_for_essentials(F);
    cover_t *E = cover_essential(&F, &Dc);
    cover_t *G = nullptr;
    F = nc_reduce(F, &G, Dc);
    // The input cubes need not be primes, so the mark nc_reduce puts on unshrunken cubes is
    // removed; otherwise nc_expand would leave them unexpanded.
    clear_prime(F);
    F = nc_expand(F, G, 0);
    if (F->count > 1)
        F = cover_irredundant(F, Dc);
    F = sf_append(F, E);
    sf_release(Dc);
    reduced_offset_teardown();
    return F;
}

// ---------------------------------------------------------------------------
// dcsimp
// ---------------------------------------------------------------------------

cover_t *dcsimp_split(cube_list_t LF, cube_list_t LD)
{
    // Both lists are freed on every path, so the caller hands them over. Without on-set cubes the
    // result is empty whatever LD holds.
    if (cube_list_size(LF) == 0) {
        cube_list_free(LF);
        cube_list_free(LD);
        return sf_create(1, cube.size);
    }
    // Fills the shared cube_counts that the next test reads. The recursive calls refill it, so the
    // test and the choice of the split variable come before them.
    cube_list_count(LF);
    // Recursion ends when every active variable is unate: dropping contained cubes then leaves
    // just the primes, and the don't-cares serve only to reduce them.
    if (cube_counts.unate_vars == cube_counts.active_vars) {
        cover_t *G = sf_drop_contained(cube_list_to_cover(LF));
        if (cube_list_size(LD) > 0) {
            cover_t *Dcov = cube_list_to_cover(LD);
            G = cover_reduce(G, Dcov);
            sf_release(Dcov);
        }
        cube_list_free(LF);
        cube_list_free(LD);
        return G;
    }
    set_t cl = nullptr, cr = nullptr;
    int v = cube_list_split_select(LF, &cl, &cr);
    cover_t *left = dcsimp_split(cube_list_cofactor_var(LF, cl, v), cube_list_cofactor_var(LD, cl, v));
    cover_t *right = dcsimp_split(cube_list_cofactor_var(LF, cr, v), cube_list_cofactor_var(LD, cr, v));
    // The cofactors no longer carry the literal of the split variable, so each half is cut back to
    // its own side before the two are joined.
    for (int i = 0; i < left->count; i++)
        set_intersect(sf_set(left, i), sf_set(left, i), cl);
    for (int i = 0; i < right->count; i++)
        set_intersect(sf_set(right, i), sf_set(right, i), cr);
    cube_list_free(LF);
    cube_list_free(LD);
    set_free(cl);
    set_free(cr);
    return sf_append(right, left);
}

cover_t *dcsimp_merge(cover_t *G, int limit, cover_t *R)
{
    int n = G->count;
    set_t *list = sf_pointer_list(G);
    sort_records(list, n, (int)sizeof(set_t), cube_compare_free_vars);
    cover_t *S = sf_from_list(list, n, G->sf_size);
    sf_release(G);
    // SET_ACTIVE marks cubes not yet merged. When cube i has its turn, all earlier ones are used
    // up, so the inner scan from 0 takes in later cubes only.
    for (int i = 0; i < S->count; i++)
        set_flag_on(sf_set(S, i), SET_ACTIVE);
    cover_t *result = sf_create(S->count, cube.size);
    set_t u = cube_new(), t = cube_new();
    for (int i = 0; i < S->count; i++) {
        set_t p = sf_set(S, i);
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        set_flag_off(p, SET_ACTIVE);
        set_assign(u, p);
        for (int j = 0; j < S->count; j++) {
            set_t q = sf_set(S, j);
            // The mismatch is measured against the starting cube p, not the growing union u. With
            // limit 3, a cube that breaks two literals of p may still join, while one that breaks
            // three may not.
            if (!set_has_flag(q, SET_ACTIVE) || cube_literal_mismatch(p, q) >= limit)
                continue;
            set_unite(t, u, q);
            // The union is tried in t first and becomes u only if it stays off R, so one failed
            // candidate does not spoil the cubes already merged.
            if (cube_disjoint_from_cover(t, R)) {
                set_unite(u, u, q);
                set_flag_off(q, SET_ACTIVE);
            }
        }
        sf_add_set(result, u);
    }
    set_free(u);
    set_free(t);
    sf_release(S);
    return result;
}

cover_t *dcsimp_expand(cover_t *G, cover_t *R)
{
    set_t RAISE = cube_new(), FREESET = cube_new();
    for (int i = 0; i < G->count; i++) {
        set_t p = sf_set(G, i);
        // R was computed around the first cube only: a cube that it meets
        // cannot be expanded against it and is left as it is.
        if (!cube_disjoint_from_cover(p, R))
            continue;
        // Expanding the previous cube used up the active cubes of R, so all are made active again
        // and the count is set to match the flags.
        for (int k = 0; k < R->count; k++)
            set_flag_on(sf_set(R, k), SET_ACTIVE);
        R->active_count = R->count;
        set_assign(RAISE, p);
        set_minus(FREESET, cube.full_set, p);
        expand_essential_parts(R, nullptr, RAISE, FREESET);
        // Each active cube of R is one the raised cube must still be kept away from, so the
        // selection is repeated until none is left.
        while (R->active_count > 0)
            expand_mincov(R, RAISE, FREESET);
        uint32_t h = p[0];
        // With no active cube left in R, whatever is still free can be raised together. The header
        // is rebuilt from h because set_unite writes that word as well.
        set_unite(p, RAISE, FREESET);
        p[0] = (h & ~SET_WORD_COUNT_MASK) | (p[0] & SET_WORD_COUNT_MASK);
        set_flag_on(p, SET_PRIME);
        set_flag_off(p, SET_COVERED);
    }
    set_free(RAISE);
    set_free(FREESET);
    return G;
}

int minimize_verify(const cover_t *F, const cover_t *Fold, const cover_t *Dold)
{
    int differ = 0;
    // Tests two inclusions: the new cover lies within Fold and Dold, and Fold lies within the new
    // cover and Dold. Points of Dold may thus fall on either side. Each test stops at its first
    // failure, and the result is 1 if either fails.
    cube_list_t L = cube_list_from_two_covers(Fold, Dold);
    for (int i = 0; i < F->count; i++)
        if (!cover_contains_cube(L, sf_set(F, i))) {
            printf("some minterm in F is not covered by Fold u Dold\n");
            differ = 1;
            break;
        }
    cube_list_free(L);
    L = cube_list_from_two_covers(F, Dold);
    for (int i = 0; i < Fold->count; i++)
        if (!cover_contains_cube(L, sf_set(Fold, i))) {
            printf("some minterm in Fold is not covered by F u Dold\n");
            differ = 1;
            break;
        }
    cube_list_free(L);
    return differ;
}

cover_t *minimize_dcsimp(cover_t *F, const cover_t *D)
{
    // The work is done on copies because the original F is needed at the end, for the check and as
    // the result if the check fails.
    cover_t *F1 = sf_duplicate(F);
    cover_t *Dc = sf_duplicate(D);
    reduced_offset_setup(F1, Dc);
    mark_all_for_essentials(F1);
    cover_t *E = cover_essential(&F1, &Dc);
    cover_t *G = dcsimp_split(cube_list_from_cover(F1), cube_list_from_cover(Dc));
    if (G->count > 0) {
        // The off-set around the first cube serves the whole cover. It need not fit the other
        // cubes, so dcsimp_expand passes over those that meet it and the result is verified at the
        // end. R belongs to the context and is not released here.
        cover_t *R = reduced_offset_for_cube(0, G, nullptr);
        if (G->count > 20) {
            // Large covers are first merged under a tight limit and then under a loose one. With
            // 10 binary variables the limits are 11 / 3 = 3 and then 10, which bars only cubes
            // that break ten literals of the starting cube.
            G = dcsimp_merge(G, (cube.num_binary_vars + 1) / 3, R);
            G = cover_reduce(G, Dc);
        }
        if (G->count > 1)
            G = dcsimp_merge(G, cube.num_binary_vars, R);
        G = dcsimp_expand(G, R);
    }
    G = sf_append(G, E);
    cover_t *result = G;
    // If the check fails, a copy of the original cover is returned, made before F is released
    // below.
    if (minimize_verify(G, F, Dc)) {
        sf_release(G);
        result = sf_duplicate(F);
    }
    sf_release(F);
    sf_release(F1);
    sf_release(Dc);
    reduced_offset_teardown();
    return result;
}

// A single cube that stays a single prime: nocomp's first expansion gives
// one prime, and whether or not it is taken out as essential the loop runs
// one reduction and leaves (no cubes left, or one); snocomp runs its one
// reduction. Only nocomp's choices for single-output layouts and the
// reduce order outlive the call.
void minimize_no_offset_single_cube_kept(int type)
{
    if (type == MINIMIZE_NOCOMP) {
        minimizer_options.omit_make_sparse = 1;
        minimizer_options.unwrap_outputs = 0;
    }
    if (type == MINIMIZE_NOCOMP || type == MINIMIZE_SNOCOMP)
        minimizer_options.reduce_order_toggle = !minimizer_options.reduce_order_toggle;
}

// ---------------------------------------------------------------------------
// Results kept for the same problem
// ---------------------------------------------------------------------------

// nocomp and snocomp are functions of their covers word for word (flags and
// sort keys included), the cube layout and the minimiser settings, and they
// leave nothing behind but new settings. Regular logic (the cells of a
// register file, the bits of a bus) hands them the same problem again and
// again, so a command keeps each result with the settings it left: nine
// calls in ten were repeats on the designs measured.
namespace {

// key holds the whole problem and is compared in full on lookup, words holds the sets of the
// result with their headers, and after holds the settings the run left behind.
struct memo_entry_t {
    std::vector<uint32_t> key;
    std::vector<set_word_t> words;
    int count, active_count, sf_size;
    minimizer_options_t after;
};

const size_t MEMO_PROBLEM_WORDS = 1u << 14; // larger problems are not kept
const size_t MEMO_TOTAL_WORDS = 1u << 21;   // the memo starts again past this

struct minimize_memo_t {
    // Problems whose hashes collide share one vector. The words count below covers keys and
    // results together.
    std::unordered_map<uint64_t, std::vector<memo_entry_t>> entries;
    size_t words = 0;
};

minimize_memo_t memo;

void key_cover(std::vector<uint32_t> &key, const cover_t *C)
{
    // The counts go in ahead of the data, so the words of F cannot run over into those of D and
    // make two different problems look the same.
    key.push_back((uint32_t)C->count);
    key.push_back((uint32_t)C->active_count);
    key.push_back((uint32_t)C->sf_size);
    key.push_back((uint32_t)C->words_per_set);
    key.insert(key.end(), C->data, C->data + (size_t)C->count * (size_t)C->words_per_set);
}

bool memo_key(std::vector<uint32_t> &key, const cover_t *F, const cover_t *D, int type)
{
    size_t problem = (size_t)F->count * (size_t)F->words_per_set + (size_t)D->count * (size_t)D->words_per_set;
    // Only the two covers count here: 110 cubes of 3 words make 330. On false the key is not
    // rewritten and must not be used.
    if (problem > MEMO_PROBLEM_WORDS)
        return false;
    key.clear();
    // Besides the covers and one word per variable the key has 15 fixed words, 7 for type,
    // settings and layout and 4 for each cover, so 16 spare the vector from growing.
    key.reserve(problem + 16 + (size_t)cube.num_vars);
    key.push_back((uint32_t)type);
    key.push_back((uint32_t)minimizer_options.unwrap_outputs);
    key.push_back((uint32_t)minimizer_options.omit_make_sparse);
    key.push_back((uint32_t)minimizer_options.reduce_order_toggle);
    key.push_back((uint32_t)cube.size);
    key.push_back((uint32_t)cube.num_vars);
    key.push_back((uint32_t)cube.num_binary_vars);
    for (int v = 0; v < cube.num_vars; v++)
        key.push_back((uint32_t)(cube.part_size != nullptr ? cube.part_size[v] : 0));
    key_cover(key, F);
    key_cover(key, D);
    return true;
}

uint64_t memo_hash(const std::vector<uint32_t> &key)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t w : key) {
        // Multiplying carries changes only towards higher bits, so the shift folds the upper ones
        // back down. A collision costs time but gives no wrong result, since the full keys are
        // compared.
        h ^= w;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

cover_t *run_minimizer(cover_t *F, const cover_t *D, int type)
{
    switch (type) {
    case MINIMIZE_NOCOMP: return minimize_nocomp(F, D);
    case MINIMIZE_SNOCOMP: return minimize_snocomp(F, D);
    case MINIMIZE_DCSIMP: return minimize_dcsimp(F, D);
    // An unknown type ends the program here, so each path that returns has run a minimiser.
    default: minimize_fail(__LINE__, "Wrong minimize type");
    }
}

} // namespace

void minimize_memo_clear()
{
    memo.entries.clear();
    memo.words = 0;
}

cover_t *minimize_no_offset(cover_t *F, const cover_t *D, int type)
{
    // dcsimp may print its check's finding; it is always run.
    static std::vector<uint32_t> key;
    // The key must be built before the minimiser runs, because the run consumes F and may change
    // the settings. It is static so that its storage is reused from call to call.
    if ((type != MINIMIZE_NOCOMP && type != MINIMIZE_SNOCOMP) || !memo_key(key, F, D, type))
        return run_minimizer(F, D, type);
    uint64_t h = memo_hash(key);
    auto found = memo.entries.find(h);
    if (found != memo.entries.end())
        for (const memo_entry_t &e : found->second)
            if (e.key == key) {
                // A hit has to look like a real run to the caller: F is consumed, and the settings
                // that run left are put back, the reduce order included. The new cover gets room
                // for at least one set even if the result is empty.
                sf_release(F);
                cover_t *R = sf_create(e.count > 0 ? e.count : 1, e.sf_size);
                std::copy(e.words.begin(), e.words.end(), R->data);
                R->count = e.count;
                R->active_count = e.active_count;
                minimizer_options = e.after;
                return R;
            }
    cover_t *R = run_minimizer(F, D, type);
    size_t words = (size_t)R->count * (size_t)R->words_per_set;
    // The memo is emptied as a whole instead of being trimmed, and the new result is still stored
    // afterwards. The sum counts the same words that are added to memo.words below.
    if (memo.words + key.size() + words > MEMO_TOTAL_WORDS)
        minimize_memo_clear();
    memo_entry_t e;
    e.key = key;
    e.words.assign(R->data, R->data + words);
    e.count = R->count;
    e.active_count = R->active_count;
    e.sf_size = R->sf_size;
    e.after = minimizer_options;
    memo.words += key.size() + words;
    memo.entries[h].push_back(std::move(e));
    return R;
}
