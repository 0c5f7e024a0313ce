// Exact two-level minimisation: every prime, the essential and redundant
// primes, and a minimum cover of the rest chosen by mincov.
#include "optim/MINCOV/mincov.h"
#include "optim/TWOLEVEL/twolevel_private.h"
#include "util/util.h"

// Builds a cover from the primes of F and D: those in E go in directly, and mincov picks the
// others from a table over Rp. The two public entries differ only in whether a prime is weighted
// by the parts it lacks.
static cover_t *exact_minimize(const cover_t *F, const cover_t *D, const cover_t *R, int exact, int weighted)
{
    cover_t *P = prime_generate(cube_list_from_two_covers(F, D));
    cover_t *E, *Rt, *Rp;
    irred_split(P, D, &E, &Rt, &Rp);
    sm_matrix_t *table = irred_table(D, E, Rp);

    int *weights = nullptr;
    if (weighted) {
        weights = zalloc_n<int>((size_t)(P->count > 0 ? P->count : 1));
        // Keys index P, as the table's columns do, so weights is sized by P, not Rp. With
        // cube.size 10, a prime holding 8 parts costs 2.
        for (set_t p = sf_begin(Rp), e = sf_end(Rp); p < e; p = sf_next(Rp, p))
            weights[set_get_key(p)] = cube.size - set_count(p);
    }
    sm_row_t *chosen = mincov(table, weights, !exact, 0);

    cover_t *result = sf_create(100, cube.size);
    for (set_t p = sf_begin(E), e = sf_end(E); p < e; p = sf_next(E, p)) sf_add_set(result, p);
    // Columns are looked up in P, so P must outlive this loop.
    for (sm_element_t *e = chosen->first; e; e = e->next_in_row) sf_add_set(result, sf_set(P, e->col));

    sf_release(E);
    sf_release(Rt);
    sf_release(Rp);
    sm_free(table);
    sm_row_free(chosen);
    free(weights);
    sf_release(P);

    // With a null R the selected primes are returned unreduced.
    if (R && !minimizer_options.omit_make_sparse)
        result = cover_make_sparse(result, D, const_cast<cover_t *>(R));
    return result;
}

cover_t *exact_minimize_cubes(const cover_t *F, const cover_t *D, const cover_t *R, int exact)
{
    return exact_minimize(F, D, R, exact, 0);
}

cover_t *exact_minimize_literals(const cover_t *F, const cover_t *D, const cover_t *R, int exact)
{
    return exact_minimize(F, D, R, exact, 1);
}
