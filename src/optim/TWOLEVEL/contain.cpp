// Containment on set families: dropping duplicate, contained and containing
// sets, uniting minimal families, merging under a mask, cover intersection.
#include <algorithm>

#include "optim/TWOLEVEL/twolevel_private.h"
#include "util/util.h"

void cube_sort(void *base, size_t n, size_t size, set_compare_fn compare)
{
    if (n < 2) return;
    sort_records(base, (int)n, (int)size, compare);
}

set_t *sf_pointer_list(const cover_t *A)
{
    set_t *list = tl_alloc_array<set_t>((size_t)A->count + 1);
    int i = 0;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) list[i++] = p;
    list[i] = nullptr;
    return list;
}

set_t *sf_sorted_list(cover_t *A, set_compare_fn compare)
{
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) set_put_key(p, (unsigned)set_count(p));
    set_t *list = sf_pointer_list(A);
    cube_sort(list, (size_t)A->count, sizeof(set_t), compare);
    return list;
}

cover_t *sf_from_list(set_t *list, int n, int sf_size)
{
    cover_t *R = sf_create(n, sf_size);
    for (int i = 0; i < n; i++) {
        set_t d = sf_set(R, i);
        set_assign(d, list[i]);
    }
    R->count = n;
    tl_free(list);
    return R;
}

int setlist_drop_equal(set_t *list, set_compare_fn compare)
{
    if (!list[0]) return 0;
    set_t *out = list;
    set_t *p = list;
    while (*p) {
        // Keep the last of a run of equal neighbours.
        if (p[1] && compare(p, p + 1) == 0) {
            p++;
            continue;
        }
        *out++ = *p++;
    }
    *out = nullptr;
    return (int)(out - list);
}

int setlist_merge_equal_masked(set_t *list, set_compare_fn compare)
{
    if (!list[0]) return 0;
    set_t *out = list;
    set_t *current = out++;
    for (set_t *p = list + 1; *p; ++p) {
        if (compare(current, p) == 0) {
            set_unite(*current, *current, *p);
        } else {
            *out = *p;
            current = out++;
        }
    }
    *out = nullptr;
    return (int)(out - list);
}

int setlist_drop_contained(set_t *list)
{
    set_t *out = list;        // end of the kept list
    set_t *size_start = list; // first kept set of the current size
    unsigned current = ~0u;
    for (set_t *p = list; *p; ++p) {
        set_t a = *p;
        unsigned key = set_get_key(a);
        if (key != current) {
            current = key;
            size_start = out;
        }
        bool contained = false;
        for (set_t *q = list; q < size_start; ++q)
            if (set_is_subset(a, *q)) {
                contained = true;
                break;
            }
        if (!contained) *out++ = a;
    }
    *out = nullptr;
    return (int)(out - list);
}

int setlist_drop_containing(set_t *list)
{
    set_t *out = list;
    set_t *size_start = list;
    unsigned current = ~0u;
    for (set_t *p = list; *p; ++p) {
        set_t a = *p;
        unsigned key = set_get_key(a);
        if (key != current) {
            current = key;
            size_start = out;
        }
        bool containing = false;
        for (set_t *q = list; q < size_start; ++q)
            if (set_is_subset(*q, a)) {
                containing = true;
                break;
            }
        if (!containing) *out++ = a;
    }
    *out = nullptr;
    return (int)(out - list);
}

cover_t *sf_drop_contained(cover_t *A)
{
    set_t *list = sf_sorted_list(A, cube_compare_desc);
    setlist_drop_equal(list, cube_compare_desc);
    int n = setlist_drop_contained(list);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

cover_t *sf_drop_containing(cover_t *A)
{
    set_t *list = sf_sorted_list(A, cube_compare_asc);
    setlist_drop_equal(list, cube_compare_asc);
    int n = setlist_drop_containing(list);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

cover_t *sf_drop_duplicates(cover_t *A)
{
    set_t *list = sf_sorted_list(A, cube_compare_desc);
    int n = setlist_drop_equal(list, cube_compare_desc);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

int setlist_split_equal(set_t *A1, set_t *B1, set_t *E1, set_compare_fn compare)
{
    set_t *a = A1, *b = B1, *ao = A1, *bo = B1, *e = E1;
    while (*a && *b) {
        int c = compare(a, b);
        if (c == 0) {
            *e++ = *a++;
            b++;
        } else if (c < 0) {
            *ao++ = *a++;
        } else {
            *bo++ = *b++;
        }
    }
    while (*a) *ao++ = *a++;
    while (*b) *bo++ = *b++;
    *ao = *bo = *e = nullptr;
    return (int)(e - E1);
}

int setlist_drop_contained_in(set_t *A1, set_t *B1)
{
    set_t *out = A1;
    for (set_t *p = A1; *p; ++p) {
        set_t a = *p;
        unsigned key = set_get_key(a);
        bool contained = false;
        for (set_t *q = B1; *q && set_get_key(*q) > key; ++q)
            if (set_is_subset(a, *q)) {
                contained = true;
                break;
            }
        if (!contained) *out++ = a;
    }
    *out = nullptr;
    return (int)(out - A1);
}

cover_t *sf_merge_lists(set_t *A1, set_t *B1, set_t *E1, int n, int sf_size)
{
    cover_t *R = sf_create(n, sf_size);
    set_t *l[3] = {A1, B1, E1};
    auto before = [](set_t *x, set_t *y) { return cube_compare_desc_nulls(*x, *y) > 0; };
    // Order the three lists by their first sets (an empty list last).
    if (before(l[0], l[1])) std::swap(l[0], l[1]);
    if (before(l[1], l[2])) std::swap(l[1], l[2]);
    if (before(l[0], l[1])) std::swap(l[0], l[1]);
    while (*l[0]) {
        set_assign(sf_set(R, R->count++), *l[0]);
        l[0]++;
        if (before(l[0], l[2])) {
            set_t *t = l[0];
            l[0] = l[1];
            l[1] = l[2];
            l[2] = t;
        } else if (before(l[0], l[1])) {
            std::swap(l[0], l[1]);
        }
    }
    tl_free(A1);
    tl_free(B1);
    tl_free(E1);
    return R;
}

cover_t *sf_union_contained(cover_t *A, cover_t *B)
{
    set_t *A1 = sf_pointer_list(A);
    set_t *B1 = sf_pointer_list(B);
    set_t *E1 = tl_alloc_array<set_t>((size_t)std::min(A->count, B->count) + 1);
    int ne = setlist_split_equal(A1, B1, E1, cube_compare_desc);
    int na = setlist_drop_contained_in(A1, B1);
    int nb = setlist_drop_contained_in(B1, A1);
    cover_t *R = sf_merge_lists(A1, B1, E1, na + nb + ne, A->sf_size);
    sf_release(A);
    sf_release(B);
    return R;
}

cover_t *cover_merge_under_mask(cover_t *A, const set_word_t *mask)
{
    if (mask != cube.temp_sets[0]) set_assign(cube.temp_sets[0], mask);
    set_t *list = sf_pointer_list(A);
    // The same order as cube_sort with cube_compare_masked, without a call
    // through a pointer per comparison: merging adjacent cubes sorts once
    // per variable and pass, and was most of the don't-care filtering.
    cube_sort_masked(list, (size_t)A->count);
    int n = setlist_merge_equal_masked(list, cube_compare_masked);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

cover_t *cover_merge_on_variable(cover_t *A, int v) { return cover_merge_under_mask(A, cube.var_mask[v]); }

// Drops contained sets of a block and unites it into the result so far.
static cover_t *flush_block(cover_t *result, cover_t *block)
{
    block = sf_drop_contained(block);
    return result ? sf_union_contained(result, block) : block;
}

cover_t *cover_intersect(const cover_t *A, const cover_t *B)
{
    const int block_size = 500;
    cover_t *result = nullptr;
    cover_t *block = sf_create(block_size, cube.size);
    set_t t = cube.temp_sets[1];
    for (set_t a = sf_begin(A), ae = sf_end(A); a < ae; a = sf_next(A, a))
        for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b)) {
            if (!cube_intersects(a, b)) continue;
            set_zero(t, cube.size);
            set_intersect(t, a, b);
            sf_add_set(block, t);
            if (block->count >= block_size) {
                result = flush_block(result, block);
                block = sf_create(block_size, cube.size);
            }
        }
    result = flush_block(result, block);
    return result;
}
