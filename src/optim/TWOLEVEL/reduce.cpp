// Reduction of covers, essential primes, the last-gasp perturbation and
// make-sparse.
#include "optim/TWOLEVEL/minim_private.h"
#include "optim/TWOLEVEL/twolevel_private.h"

#include <vector>

// ---------------------------------------------------------------------------
// Smallest cube containing the complement of a cube list
// ---------------------------------------------------------------------------

void sccc_cube(set_t result, const set_word_t *p)
{
    int v = cube_single_active_var(p);
    if (v < 0)
        return;
    const set_word_t *m = cube.var_mask[v];
    for (int w = set_words(result); w > 0; w--)
        result[w] &= p[w] ^ m[w];
}

set_t sccc_merge(set_t left, set_t right, set_t cl, set_t cr)
{
    set_intersect(left, left, cl);
    set_intersect(right, right, cr);
    set_unite(left, left, right);
    set_free(right);
    set_free(cl);
    set_free(cr);
    return left;
}

// The recursion behind cube_list_sccc. depth counts the levels from the
// caller's start; prune, when given, may thin a large list before its
// counts are taken (the list keeps its cofactor and its order).
set_t cube_list_sccc_core(cube_list_t T, int depth, sccc_prune_fn prune)
{
    set_t cof = cube_list_cof(T);
    if (cube_list_size(T) == 0) {
        cube_list_free(T);
        return mn_full_cube();
    }
    // The union of the cubes is taken in the pass that looks for a full
    // one, and again only where the pruning thinned the list.
    set_t ceil = cube_new();
    if (cube_list_ceiling_unless_full(T, ceil)) {
        set_free(ceil);
        cube_list_free(T);
        return cube_new();
    }
    if (prune != nullptr) {
        int before = cube_list_size(T);
        prune(T, depth);
        if (cube_list_size(T) != before)
            cube_list_ceiling(T, ceil);
    }
    int n = cube_list_size(T);
    cube_list_count(T);
    if (cube_counts.unate_vars == cube_counts.active_vars || n == 1) {
        set_free(ceil);
        set_t r = mn_full_cube();
        set_t q = cube_new();
        for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
            set_unite(q, *pp, cof);
            sccc_cube(r, q);
        }
        set_free(q);
        cube_list_free(T);
        return r;
    }
    ceil[0] = mn_clean_header();
    if (!set_is_equal(ceil, cube.full_set)) {
        set_t s = mn_full_cube();
        sccc_cube(s, ceil);
        if (set_is_equal(s, cube.full_set)) {
            set_free(ceil);
            cube_list_free(T);
            return s;
        }
        set_t left = cube_list_sccc_core(cube_list_cofactor(T, ceil), depth + 1, prune);
        cube_list_free(T);
        return sccc_merge(left, mn_full_cube(), ceil, s);
    }
    set_free(ceil);
    if (cube_counts.active_vars == 1) {
        cube_list_free(T);
        return cube_new();
    }
    if (cube_counts.var_zeros[cube_counts.split_var] < n / 2) {
        cube_list_t A = nullptr, B = nullptr;
        if (cube_list_partition(T, &A, &B) > 0) {
            cube_list_free(T);
            set_t a = cube_list_sccc_core(A, depth + 1, prune);
            set_t b = cube_list_sccc_core(B, depth + 1, prune);
            set_intersect(a, a, b);
            set_free(b);
            return a;
        }
    }
    set_t cl = nullptr, cr = nullptr;
    int v = cube_list_split_select(T, &cl, &cr);
    set_t left = cube_list_sccc_core(cube_list_cofactor_var(T, cl, v), depth + 1, prune);
    set_t right = cube_list_sccc_core(cube_list_cofactor_var(T, cr, v), depth + 1, prune);
    cube_list_free(T);
    return sccc_merge(left, right, cl, cr);
}

set_t cube_list_sccc(cube_list_t T) { return cube_list_sccc_core(T, 1, nullptr); }

set_t reduce_cube(cube_list_t T, const set_word_t *c)
{
    set_t r = cube_list_sccc(cube_list_cofactor(T, c));
    set_intersect(r, r, c);
    r[0] = mn_clean_header();
    return r;
}

// ---------------------------------------------------------------------------
// Reduce
// ---------------------------------------------------------------------------

cover_t *cover_reduce(cover_t *F, const cover_t *D)
{
    if (minimizer_options.reduce_order_toggle == 1)
        F = cover_sort_reduce(F);
    else
        F = cover_mini_sort(F, cube_compare_desc);
    minimizer_options.reduce_order_toggle = !minimizer_options.reduce_order_toggle;
    cube_list_t T = cube_list_from_two_covers(F, D);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        set_t c = reduce_cube(T, p);
        if (set_is_equal(c, p)) {
            set_flag_on(p, SET_ACTIVE | SET_PRIME);
        } else {
            bool empty = mn_cube_is_empty(c);
            set_assign(p, c);
            set_flag_off(p, SET_PRIME);
            if (empty)
                set_flag_off(p, SET_ACTIVE);
            else
                set_flag_on(p, SET_ACTIVE);
        }
        set_free(c);
    }
    cube_list_free(T);
    return sf_compact_active(F);
}

// ---------------------------------------------------------------------------
// Essential primes
// ---------------------------------------------------------------------------

// The consensus of c with p at distance 0, into R; t is scratch. Without
// inside, the cube p AND c alone is left out (a caller that keeps p beside
// the result needs no cube inside it).
static void consensus_dist0_with(cover_t *R, const set_word_t *p, const set_word_t *c, set_t t, bool inside = true)
{
    if (set_is_subset(p, c))
        return;
    bool added = false;
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        set_t mask = cube.var_mask[v];
        bool extra = false;
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            if (p[w] & ~c[w] & mask[w]) {
                extra = true;
                break;
            }
        if (!extra)
            continue;
        // c in v, (p and c) elsewhere
        set_intersect(t, p, c);
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            t[w] = (t[w] & ~mask[w]) | (c[w] & mask[w]);
        t[0] = mn_clean_header();
        sf_add_set(R, t);
        added = true;
    }
    if (!added && cube.num_binary_vars > 0 && inside) {
        set_intersect(t, p, c);
        t[0] = mn_clean_header();
        sf_add_set(R, t);
    }
}

void consensus_dist0(cover_t *R, const set_word_t *p, const set_word_t *c)
{
    set_t t = cube_new();
    consensus_dist0_with(R, p, c, t);
    set_free(t);
}

// consensus_append for layouts of binary variables only in W words: the
// distance two set words a step, and a cube at distance 0 passed over
// without inside (its consensus would be only its meet with c).
template <int W> static void consensus_append_binary(cover_t *R, const cover_t *T, const set_word_t *c, set_t t, bool inside)
{
    constexpr int K = (W + 1) / 2;
    uint64_t cw[K], even[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        cw[k] = set_pair<W>(c, k);
        even[k] = set_pair<W>(cube.binary_mask, k) & 0x5555555555555555ull;
    }
    for (int i = 0; i < T->count; i++) {
        set_t p = sf_set(T, i);
        int d = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<W>(p, k) & cw[k];
            uint64_t e = ~(x | (x >> 1)) & even[k];
            d += e == 0 ? 0 : (e & (e - 1)) ? 2 : 1;
        }
        if (d > 1 || p == c)
            continue;
        if (d == 0) {
            if (inside)
                consensus_dist0_with(R, p, c, t, inside);
        } else {
            cube_consensus(t, p, c);
            t[0] = mn_clean_header();
            sf_add_set(R, t);
        }
    }
}

// The consensus of c with every cube of T but c itself, appended to R; t
// is scratch; inside as for consensus_dist0_with.
static void consensus_append(cover_t *R, const cover_t *T, const set_word_t *c, set_t t, bool inside = true)
{
    if (cube.num_vars == cube.num_binary_vars) {
        switch (set_words(cube.full_set)) {
        case 1: return consensus_append_binary<1>(R, T, c, t, inside);
        case 2: return consensus_append_binary<2>(R, T, c, t, inside);
        case 3: return consensus_append_binary<3>(R, T, c, t, inside);
        case 4: return consensus_append_binary<4>(R, T, c, t, inside);
        case 5: return consensus_append_binary<5>(R, T, c, t, inside);
        case 6: return consensus_append_binary<6>(R, T, c, t, inside);
        case 7: return consensus_append_binary<7>(R, T, c, t, inside);
        case 8: return consensus_append_binary<8>(R, T, c, t, inside);
        case 9: return consensus_append_binary<9>(R, T, c, t, inside);
        case 10: return consensus_append_binary<10>(R, T, c, t, inside);
        case 11: return consensus_append_binary<11>(R, T, c, t, inside);
        case 12: return consensus_append_binary<12>(R, T, c, t, inside);
        case 13: return consensus_append_binary<13>(R, T, c, t, inside);
        case 14: return consensus_append_binary<14>(R, T, c, t, inside);
        case 15: return consensus_append_binary<15>(R, T, c, t, inside);
        case 16: return consensus_append_binary<16>(R, T, c, t, inside);
        default: break;
        }
    }
    for (int i = 0; i < T->count; i++) {
        set_t p = sf_set(T, i);
        if (p == c)
            continue;
        int d = cube_distance_01(p, c);
        if (d == 0) {
            consensus_dist0_with(R, p, c, t, inside);
        } else if (d == 1) {
            cube_consensus(t, p, c);
            t[0] = mn_clean_header();
            sf_add_set(R, t);
        }
    }
}

cover_t *consensus_with_cube(const cover_t *T, const set_word_t *c)
{
    cover_t *R = sf_create(2 * T->count, cube.size);
    set_t t = cube_new();
    consensus_append(R, T, c, t);
    set_free(t);
    return R;
}

// The consensus is taken over F and then D where they lie, as over their
// join: c, a cube of F, adds nothing with itself (it lies in c). One
// scratch cube serves every consensus: the test runs for every cube of F
// against covers of thousands of cubes. The test asks only whether the
// consensus and D cover c, so a consensus cube inside a cube of D (the
// meet of c and a cube of D that crosses c in no variable) changes nothing
// and is not made: on a wide node whose don't cares cross every cube of F
// those were nearly all of them.
int essential_test(const cover_t *F, const cover_t *D, const set_word_t *c)
{
    cover_t *H = sf_create(F->count + 16, cube.size);
    set_t t = cube_new();
    consensus_append(H, F, c, t);
    consensus_append(H, D, c, t, false);
    set_free(t);
    cube_list_t L = cube_list_from_two_covers(H, D);
    int contained = cover_contains_cube(L, c);
    cube_list_free(L);
    sf_release(H);
    return !contained;
}

cover_t *cover_essential(cover_t **Fp, cover_t **Dp)
{
    cover_t *F = *Fp;
    cover_t *D = *Dp;
    sf_activate_all(F);
    cover_t *E = sf_create(10, cube.size);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_NONESSENTIAL) || !set_has_flag(p, SET_RELESSENTIAL))
            continue;
        if (essential_test(F, D, p)) {
            sf_add_set(E, p);
            set_flag_off(p, SET_ACTIVE);
            F->active_count--;
        }
    }
    *Fp = sf_compact_active(F);
    *Dp = sf_join(D, E);
    sf_release(D);
    return E;
}

// ---------------------------------------------------------------------------
// Last gasp
// ---------------------------------------------------------------------------

cover_t *reduce_gasp(cover_t *F, const cover_t *D)
{
    cover_t *G = sf_create(F->count, cube.size);
    cube_list_t T = cube_list_from_two_covers(F, D);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        set_t c = reduce_cube(T, p);
        if (mn_cube_is_empty(c))
            minimizer_fatal("empty reduction in reduce_gasp, shouldn't happen");
        if (set_is_equal(c, p)) {
            sf_add_set(G, p);
        } else {
            set_flag_off(c, SET_PRIME);
            sf_add_set(G, c);
        }
        set_free(c);
    }
    cube_list_free(T);
    return G;
}

void expand_cube_gasp(cover_t *G, const cover_t *D, cover_t *R, cover_t *F, int i, cover_t *N)
{
    if (expand_columns_held(R))
        expand_columns_activate_all(R);
    else
        for (int k = 0; k < R->count; k++)
            set_flag_on(sf_set(R, k), SET_ACTIVE);
    R->active_count = R->count;
    G->active_count = 0;
    for (int k = 0; k < G->count; k++) {
        set_t p = sf_set(G, k);
        if (k == i || set_has_flag(p, SET_PRIME)) {
            set_flag_off(p, SET_ACTIVE);
        } else {
            set_flag_on(p, SET_ACTIVE);
            G->active_count++;
        }
    }
    set_t RAISE = mn_copy_cube(sf_set(G, i));
    set_t FREESET = cube_new();
    set_minus(FREESET, cube.full_set, RAISE);
    expand_essential_parts(R, G, RAISE, FREESET);
    expand_essential_raising(R, RAISE, FREESET);
    set_t t = cube_new();
    set_t u = cube_new();
    // The copy of F with cube i reduced: F's cube i is overwritten for the
    // duration and put back afterwards, so the list can name F's cubes.
    set_t saved = nullptr;
    cube_list_t L = nullptr;
    for (int j = 0; j < G->count; j++) {
        if (j == i)
            continue;
        set_t gj = sf_set(G, j);
        if (!set_has_flag(gj, SET_ACTIVE))
            continue;
        if (!set_is_subset(gj, RAISE) && !expand_feasibly_covered(R, gj, RAISE, t))
            continue;
        if (L == nullptr) {
            saved = mn_copy_cube(sf_set(F, i));
            set_assign(sf_set(F, i), sf_set(G, i));
            L = cube_list_from_two_covers(F, D);
        }
        set_t e = reduce_cube(L, sf_set(F, j));
        if (expand_feasibly_covered(R, e, RAISE, t)) {
            set_unite(u, RAISE, e);
            u[0] = mn_clean_header();
            sf_add_set(N, u);
        }
        set_free(e);
    }
    if (L != nullptr) {
        cube_list_free(L);
        set_assign(sf_set(F, i), saved);
        set_free(saved);
    }
    set_free(t);
    set_free(u);
    set_free(RAISE);
    set_free(FREESET);
}

cover_t *expand_gasp(cover_t *G, const cover_t *D, cover_t *R, cover_t *F)
{
    cover_t *N = sf_create(10, cube.size);
    for (int i = 0; i < G->count; i++)
        expand_cube_gasp(G, D, R, F, i, N);
    return cover_expand(sf_drop_duplicates(N), R, 0);
}

cover_t *irred_gasp(cover_t *F, const cover_t *D, cover_t *G)
{
    if (G->count > 0)
        return cover_irredundant(sf_append(F, G), D);
    sf_release(G);
    return F;
}

cover_t *cover_last_gasp(cover_t *F, const cover_t *D, cover_t *R, cover_cost_t *cost)
{
    cover_t *G = reduce_gasp(F, D);
    cover_t *G1 = expand_gasp(G, D, R, F);
    sf_release(G);
    F = irred_gasp(F, D, G1);
    minimiser_step_done(F, cost);
    return F;
}

// ---------------------------------------------------------------------------
// Make-sparse
// ---------------------------------------------------------------------------

cover_t *cover_mv_reduce(cover_t *F, const cover_t *D)
{
    set_t t = cube_new();
    for (int v = 0; v < cube.num_vars; v++) {
        if (!cube.sparse[v])
            continue;
        set_t mask = cube.var_mask[v];
        for (int part = cube.first_part[v]; part <= cube.last_part[v]; part++) {
            std::vector<set_t> owners;
            cover_t *F1 = sf_create(F->count, cube.size);
            for (int i = 0; i < F->count; i++) {
                set_t p = sf_set(F, i);
                if (!set_has_element(p, part))
                    continue;
                set_minus(t, p, mask);
                set_insert_element(t, part);
                t[0] = mn_clean_header();
                sf_add_set(F1, t);
                owners.push_back(p);
            }
            cover_t *D1 = sf_create(D->count, cube.size);
            for (int i = 0; i < D->count; i++) {
                set_t p = sf_set(D, i);
                if (!set_has_element(p, part))
                    continue;
                set_minus(t, p, mask);
                set_insert_element(t, part);
                t[0] = mn_clean_header();
                sf_add_set(D1, t);
            }
            irred_mark(F1, D1);
            for (int i = 0; i < F1->count; i++) {
                if (set_has_flag(sf_set(F1, i), SET_ACTIVE))
                    continue;
                set_t p = owners[(size_t)i];
                bool holds_all = set_count_common(p, mask) == mn_var_count(mask, v);
                if (v == cube.num_vars - 1 || !holds_all)
                    set_remove_element(p, part);
                set_flag_off(p, SET_PRIME);
            }
            sf_release(F1);
            sf_release(D1);
        }
    }
    set_free(t);
    int kept = 0;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        set_flag_on(p, SET_ACTIVE);
        for (int v = 0; v < cube.num_vars; v++)
            if (cube.sparse[v] && mn_var_count(p, v) == 0) {
                set_flag_off(p, SET_ACTIVE);
                break;
            }
        if (set_has_flag(p, SET_ACTIVE))
            kept++;
    }
    F->active_count = kept;
    if (kept != F->count)
        sf_compact_active(F);
    return F;
}

cover_t *cover_make_sparse(cover_t *F, const cover_t *D, cover_t *R)
{
    cover_cost_t cost, best;
    cover_cost(F, &best);
    for (;;) {
        F = cover_mv_reduce(F, D);
        minimiser_step_done(F, &cost);
        if (cost.total == best.total)
            break;
        cover_cost_copy(&cost, &best);
        F = cover_expand(F, R, 1);
        minimiser_step_done(F, &cost);
        if (cost.total == best.total)
            break;
        cover_cost_copy(&cost, &best);
    }
    return F;
}
