// Tautology of a cube list, containment of a cube by a cover, and the
// irredundant cover chosen by a minimum column cover.
#include <cstdio>
#include <vector>

#include "optim/MINCOV/mincov.h"
#include "optim/TWOLEVEL/twolevel_private.h"
#include "util/util.h"

int irred_current = 0;

// Keeps only the cubes that are full (with the cofactor) in every unate
// variable; the others cannot matter for covering the whole space.
static void unate_reduction(cube_list_t T)
{
    set_t U = cube.temp_sets[2];
    set_assign(U, cube.empty_set);
    for (int v = 0; v < cube.num_vars; v++)
        if (cube_counts.is_unate[v]) set_unite(U, U, cube.var_mask[v]);
    cube_list_keep_holding(T, U);
}

int cover_tautology(cube_list_t T)
{
    // The first union of the cubes is taken in the pass that looks for a
    // full one.
    set_t ceil = cube.temp_sets[0];
    if (cube_list_ceiling_unless_full(T, ceil)) {
        cube_list_free(T);
        return 1;
    }
    for (bool first = true;; first = false) {
        if (!first) cube_list_ceiling(T, ceil);
        if (!set_is_equal(ceil, cube.full_set)) {
            cube_list_free(T);
            return 0;
        }
        cube_list_count(T);
        if (cube_counts.unate_vars == cube_counts.active_vars) {
            cube_list_free(T);
            return 0;
        }
        if (cube_counts.active_vars == 1) {
            cube_list_free(T);
            return 1;
        }
        if (cube_counts.unate_vars > 0) {
            unate_reduction(T);
            continue;
        }
        break;
    }

    int n = cube_list_size(T);
    if (cube_counts.var_zeros[cube_counts.split_var] < n / 2) {
        cube_list_t A, B;
        if (cube_list_partition(T, &A, &B) > 0) {
            cube_list_free(T);
            if (cover_tautology(A)) {
                cube_list_free(B);
                return 1;
            }
            return cover_tautology(B);
        }
    }

    set_t cl, cr;
    int v = cube_list_split_select(T, &cl, &cr);
    int result = cover_tautology(cube_list_cofactor_var(T, cl, v));
    if (result) result = cover_tautology(cube_list_cofactor_var(T, cr, v));
    set_free(cl);
    set_free(cr);
    cube_list_free(T);
    return result;
}

// The first step of cover_tautology on the cofactor of T against c, taken
// in one pass over T without making the cofactor: the cubes meeting c are
// those the cofactor keeps, and for each the parts it lacks there (outside
// the cofactor cube) decide the step. A cube that lacks none is full: the
// cofactor is a tautology. A part that every cube lacks leaves the union of
// the cubes short of the whole space, and a list where no variable lacks
// more than one part over all its cubes is unate without a full cube: in
// either case it is no tautology. Returns 1 or 0 for those answers, -1 when
// the recursion must decide (the answer it would give is the same as the
// first step's whenever that step ends it).
template <int W> static int contains_in_one_pass_binary(cube_list_t T, const set_word_t *c);

static int contains_in_one_pass(cube_list_t T, const set_word_t *c)
{
    const int words = set_words(cube.full_set);
    const int nb = cube.num_binary_vars, nv = cube.num_vars;
    if (nb == nv) {
        switch (words) {
        case 1: return contains_in_one_pass_binary<1>(T, c);
        case 2: return contains_in_one_pass_binary<2>(T, c);
        case 3: return contains_in_one_pass_binary<3>(T, c);
        case 4: return contains_in_one_pass_binary<4>(T, c);
        case 5: return contains_in_one_pass_binary<5>(T, c);
        case 6: return contains_in_one_pass_binary<6>(T, c);
        case 7: return contains_in_one_pass_binary<7>(T, c);
        case 8: return contains_in_one_pass_binary<8>(T, c);
        case 9: return contains_in_one_pass_binary<9>(T, c);
        case 10: return contains_in_one_pass_binary<10>(T, c);
        case 11: return contains_in_one_pass_binary<11>(T, c);
        case 12: return contains_in_one_pass_binary<12>(T, c);
        case 13: return contains_in_one_pass_binary<13>(T, c);
        case 14: return contains_in_one_pass_binary<14>(T, c);
        case 15: return contains_in_one_pass_binary<15>(T, c);
        case 16: return contains_in_one_pass_binary<16>(T, c);
        default: break;
        }
    }
    const set_word_t *full = cube.full_set, *tcof = cube_list_cof(T), *bin = cube.binary_mask;
    static std::vector<uint32_t> open, even, every, some;
    if (open.size() < (size_t)words + 1) {
        open.resize((size_t)words + 1);
        even.resize((size_t)words + 1);
        every.resize((size_t)words + 1);
        some.resize((size_t)words + 1);
    }
    for (int w = 1; w <= words; w++) {
        open[(size_t)w] = full[w] & c[w] & ~tcof[w];
        // The even part of each binary variable: a pair of c and a cube
        // with neither part has no point in common.
        even[(size_t)w] = bin[w] & 0x55555555u;
        every[(size_t)w] = ~0u;
        some[(size_t)w] = 0;
    }
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        if (p == c) continue;
        uint32_t apart = 0;
        for (int w = 1; w <= words && apart == 0; w++) {
            uint32_t x = p[w] & c[w];
            apart = ~(x | (x >> 1)) & even[(size_t)w];
        }
        if (apart != 0) continue;
        bool meets = true;
        for (int v = nb; v < nv && meets; v++) {
            const set_word_t *m = cube.var_mask[v];
            bool any = false;
            for (int w = cube.first_word[v]; w <= cube.last_word[v] && !any; w++) any = (p[w] & c[w] & m[w]) != 0;
            meets = any;
        }
        if (!meets) continue;
        uint32_t lacks = 0;
        for (int w = 1; w <= words; w++) {
            uint32_t l = open[(size_t)w] & ~p[w];
            lacks |= l;
            every[(size_t)w] &= l;
            some[(size_t)w] |= l;
        }
        if (lacks == 0) return 1;
    }
    for (int w = 1; w <= words; w++)
        if (every[(size_t)w] & open[(size_t)w]) return 0;
    for (int w = 1; w <= words; w++) {
        uint32_t l = some[(size_t)w];
        if (l & (l >> 1) & even[(size_t)w]) return -1;
    }
    for (int v = nb; v < nv; v++) {
        int lacked = 0;
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            lacked += word_count_bits(some[(size_t)w] & cube.var_mask[v][w]);
        if (lacked > 1) return -1;
    }
    return 0;
}

// The same pass for layouts of binary variables only in W words, the words
// in fixed-size locals, two set words a step.
template <int W> static int contains_in_one_pass_binary(cube_list_t T, const set_word_t *c)
{
    constexpr int K = (W + 1) / 2;
    const set_word_t *tcof = cube_list_cof(T);
    uint64_t cw[K], open[K], even[K], every[K], some[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        cw[k] = set_pair<W>(c, k);
        open[k] = set_pair<W>(cube.full_set, k) & cw[k] & ~set_pair<W>(tcof, k);
        even[k] = set_pair<W>(cube.binary_mask, k) & 0x5555555555555555ull;
        every[k] = ~0ull;
        some[k] = 0;
    }
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        uint64_t apart = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<W>(p, k) & cw[k];
            apart |= ~(x | (x >> 1)) & even[k];
        }
        if (apart != 0 || p == c) continue;
        uint64_t lacks = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t l = open[k] & ~set_pair<W>(p, k);
            lacks |= l;
            every[k] &= l;
            some[k] |= l;
        }
        if (lacks == 0) return 1;
    }
    uint64_t short_of = 0, binate = 0;
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        short_of |= every[k] & open[k];
        binate |= some[k] & (some[k] >> 1) & even[k];
    }
    if (short_of != 0) return 0;
    return binate != 0 ? -1 : 0;
}

int cover_contains_cube(cube_list_t T, const set_word_t *c)
{
    int quick = contains_in_one_pass(T, c);
    if (quick >= 0) return quick;
    return cover_tautology(cube_list_cofactor(T, c));
}

// ---------------------------------------------------------------------------
// Irredundant cover
// ---------------------------------------------------------------------------

void irred_split(cover_t *F, const cover_t *D, cover_t **E, cover_t **Rt, cover_t **Rp)
{
    if (F->count > 65536) minimizer_fatal("irredundant: cover of more than 65536 cubes");
    int i = 0;
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) set_put_key(p, (unsigned)i++);
    *E = sf_create(10, cube.size);
    *Rt = sf_create(10, cube.size);
    *Rp = sf_create(10, cube.size);
    cover_t *R = sf_create(10, cube.size);

    cube_list_t FD = cube_list_from_two_covers(F, D);
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) {
        if (cover_contains_cube(FD, p))
            sf_add_set(R, p);
        else
            sf_add_set(*E, p);
    }
    cube_list_free(FD);

    cube_list_t ED = cube_list_from_two_covers(*E, D);
    for (set_t p = sf_begin(R), e = sf_end(R); p < e; p = sf_next(R, p)) {
        if (cover_contains_cube(ED, p))
            sf_add_set(*Rt, p);
        else
            sf_add_set(*Rp, p);
    }
    cube_list_free(ED);
    sf_release(R);
}

static int next_row_number(const sm_matrix_t *table) { return table->last_row ? table->last_row->index + 1 : 0; }

static void irred_cover_rows(cube_list_t T, sm_matrix_t *table)
{
    set_t cof = cube_list_cof(T);
    for (set_t *pp = cube_list_begin(T); *pp; ++pp)
        if (!set_has_flag(*pp, SET_REDUNDANT) && cube_or_full(*pp, cof)) {
            cube_list_free(T);
            return;
        }
    for (;;) {
        cube_list_count(T);
        if (cube_counts.unate_vars == cube_counts.active_vars) {
            int row = next_row_number(table);
            sm_insert(table, row, irred_current);
            for (set_t *pp = cube_list_begin(T); *pp; ++pp)
                if (set_has_flag(*pp, SET_REDUNDANT) && cube_or_full(*pp, cof)) sm_insert(table, row, (int)set_get_key(*pp));
            cube_list_free(T);
            return;
        }
        if (cube_counts.unate_vars > 0) {
            unate_reduction(T);
            continue;
        }
        break;
    }
    set_t cl, cr;
    int v = cube_list_split_select(T, &cl, &cr);
    irred_cover_rows(cube_list_cofactor_var(T, cl, v), table);
    irred_cover_rows(cube_list_cofactor_var(T, cr, v), table);
    set_free(cl);
    set_free(cr);
    cube_list_free(T);
}

sm_matrix_t *irred_table(const cover_t *D, cover_t *E, cover_t *Rp)
{
    // D is only read here; the flags of its cubes are cleared so that none
    // counts as droppable.
    cover_t *Dm = const_cast<cover_t *>(D);
    for (set_t p = sf_begin(Dm), e = sf_end(Dm); p < e; p = sf_next(Dm, p)) set_flag_off(p, SET_REDUNDANT);
    for (set_t p = sf_begin(E), e = sf_end(E); p < e; p = sf_next(E, p)) set_flag_off(p, SET_REDUNDANT);
    for (set_t p = sf_begin(Rp), e = sf_end(Rp); p < e; p = sf_next(Rp, p)) set_flag_on(p, SET_REDUNDANT);

    cube_list_t list = cube_list_from_three_covers(D, E, Rp);
    sm_matrix_t *table = sm_create();
    int last_reduced = 0;
    for (set_t p = sf_begin(Rp), e = sf_end(Rp); p < e; p = sf_next(Rp, p)) {
        irred_current = (int)set_get_key(p);
        irred_cover_rows(cube_list_cofactor(list, p), table);
        set_flag_off(p, SET_REDUNDANT);
        if (table->nrows - last_reduced > 1000) {
            sm_drop_dominated_rows(table);
            last_reduced = table->nrows;
        }
    }
    cube_list_free(list);
    return table;
}

void irred_mark(cover_t *F, const cover_t *D)
{
    cover_t *E, *Rt, *Rp;
    irred_split(F, D, &E, &Rt, &Rp);
    sm_matrix_t *table = irred_table(D, E, Rp);
    sm_row_t *chosen = mincov(table, nullptr, 1, 0);

    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) {
        set_flag_off(p, SET_ACTIVE);
        set_flag_off(p, SET_RELESSENTIAL);
    }
    for (set_t p = sf_begin(E), e = sf_end(E); p < e; p = sf_next(E, p)) {
        set_t q = sf_set(F, (int)set_get_key(p));
        set_flag_on(q, SET_ACTIVE);
        set_flag_on(q, SET_RELESSENTIAL);
    }
    int active = E->count;
    for (sm_element_t *e = chosen->first; e; e = e->next_in_row) {
        set_flag_on(sf_set(F, e->col), SET_ACTIVE);
        active++;
    }
    F->active_count = active;
    sf_release(E);
    sf_release(Rt);
    sf_release(Rp);
    sm_free(table);
    sm_row_free(chosen);
}

cover_t *cover_irredundant(cover_t *F, const cover_t *D)
{
    irred_mark(F, D);
    return sf_compact_active(F);
}
