// Component split of cube lists and the generation of every prime.
#include "optim/TWOLEVEL/twolevel_private.h"

#include <vector>

// Splits a cube list into independent components, and computes every prime of a list by recursion.
// Prime generation first settles the simple cases, then splits on one variable, solves both
// cofactors and merges the halves, adding consensus cubes between them. It consumes the list
// passed in, whereas the partition leaves its input with the caller and returns the size of the
// second half, or 0 when nothing was split off.
int cube_list_partition(cube_list_t T, cube_list_t *A, cube_list_t *B)
{
    set_t *first = cube_list_begin(T);
    if (!first[0]) return 0;
    const set_word_t *cof = cube_list_cof(T);
    int n = cube_list_size(T);
    static std::vector<uint8_t> in;
    in.resize((size_t)n);
    int taken = cube_list_component(first, n, cof, 0, in.data());
    // The cubes of the first one's component are left marked covered.
    for (int i = 0; i < n; i++)
        if (in[(size_t)i])
            set_flag_on(first[i], SET_COVERED);
        else
            set_flag_off(first[i], SET_COVERED);
    if (taken == n) return 0;
    // Either half may need nearly n slots, plus two leading entries (the cofactor in slot 0) and
    // the closing null. With n = 5 and taken = 2, a gets two cubes, b gets three, and 3 is
    // returned.
    cube_list_t a = tl_alloc_array_unset<set_t>((size_t)n + 3), b = tl_alloc_array_unset<set_t>((size_t)n + 3);
    // Each half owns its copy of the cofactor, but the cube pointers are shared with T.
    a[0] = set_save(cof);
    b[0] = set_save(cof);
    set_t *pa = a + 2, *pb = b + 2;
    for (int i = 0; i < n; i++) {
        if (in[(size_t)i])
            *pa++ = first[i];
        else
            *pb++ = first[i];
    }
    *pa++ = nullptr;
    *pb++ = nullptr;
    cube_list_set_end(a, pa);
    cube_list_set_end(b, pb);
    *A = a;
    *B = b;
    return n - taken;
}

static cover_t *single_cube_cover(const set_word_t *c)
{
    cover_t *R = sf_create(1, cube.size);
    sf_add_set(R, c);
    sf_set(R, 0)[0] = (uint32_t)set_words(c);
    return R;
}

// Intersects every cube of a half with its splitting cube and drops the
// cubes left empty in some variable.
static cover_t *restrict_half(cover_t *F, const set_word_t *split)
{
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) {
        set_intersect(p, p, split);
        if (cube_intersects(p, p))
            set_flag_on(p, SET_ACTIVE);
        else
            set_flag_off(p, SET_ACTIVE);
    }
    return sf_compact_active(F);
}

cover_t *prime_generate(cube_list_t T)
{
    set_t cof = cube_list_cof(T);
    set_t *first = cube_list_begin(T);
    if (!first[0]) {
        cube_list_free(T);
        return sf_create(0, cube.size);
    }
    if (!first[1]) {
        // A lone cube is its own only prime once the parts removed by cofactoring are put back.
        set_unite(cof, cof, first[0]);
        cover_t *R = single_cube_cover(cof);
        cube_list_free(T);
        return R;
    }
    for (set_t *pp = first; *pp; ++pp)
        if (cube_or_full(*pp, cof)) {
            cube_list_free(T);
            return single_cube_cover(cube.full_set);
        }
    set_t ceil = set_save(cof);
    for (set_t *pp = first; *pp; ++pp) set_unite(ceil, ceil, *pp);
    if (!set_is_equal(ceil, cube.full_set)) {
        set_t missing = set_minus(cube_new(), cube.full_set, ceil);
        // Parts that no cube has are moved into the cofactor, so the recursive call finds a full
        // ceiling and cannot take this branch again. Its primes are cut back to the ceiling
        // afterwards.
        set_unite(cof, cof, missing);
        set_free(missing);
        cover_t *P = prime_generate(T);
        for (set_t p = sf_begin(P), e = sf_end(P); p < e; p = sf_next(P, p)) set_intersect(p, p, ceil);
        set_free(ceil);
        return P;
    }
    set_free(ceil);
    cube_list_count(T);
    // The ceiling is full here, so cubes differing in just one variable together cover everything.
    // This relies on the ceiling test coming first.
    if (cube_counts.active_vars == 1) {
        cube_list_free(T);
        return single_cube_cover(cube.full_set);
    }
    // In a unate cover the primes are simply the cubes not contained in another.
    if (cube_counts.unate_vars == cube_counts.active_vars) {
        cover_t *P = sf_drop_contained(cube_list_to_cover(T));
        cube_list_free(T);
        return P;
    }

    set_t cl, cr;
    int v = cube_list_split_select(T, &cl, &cr);
    cover_t *left = restrict_half(prime_generate(cube_list_cofactor_var(T, cl, v)), cl);
    cover_t *right = restrict_half(prime_generate(cube_list_cofactor_var(T, cr, v)), cr);
    cube_list_free(T);
    set_free(cl);
    set_free(cr);

    // The halves must outlive this join, because the consensus loop still reads them.
    cover_t *result = sf_drop_contained(sf_join(left, right));
    const int block_size = 500;
    cover_t *block = sf_create(block_size, cube.size);
    set_t t = cube_new();
    for (set_t a = sf_begin(left), ae = sf_end(left); a < ae; a = sf_next(left, a))
        for (set_t b = sf_begin(right), be = sf_end(right); b < be; b = sf_next(right, b)) {
            if (cube_distance(a, b) != 1) continue;
            cube_consensus(t, a, b);
            sf_add_set(block, t);
            // Merging in blocks limits how many redundant cubes pile up: 1200 consensus cubes are
            // merged at 500, at 1000, and the last 200 after the loop.
            if (block->count >= block_size) {
                result = sf_union_contained(result, sf_drop_contained(block));
                block = sf_create(block_size, cube.size);
            }
        }
    result = sf_union_contained(result, sf_drop_contained(block));
    set_free(t);
    sf_release(left);
    sf_release(right);
    return result;
}
