// Unate covers as set families: the unate complement and the family of all
// minimal column covers.
#include <vector>

#include "optim/TWOLEVEL/twolevel_private.h"

// Builds one row per cube of T, in which element k means that the cube lacks part columns[k]. With
// columns {2, 5}, a cube that lacks only part 5 becomes the row {1}. cube_counts must already
// describe T, since the columns come from part_zeros.
cover_t *cover_to_unate_matrix(cube_list_t T)
{
    // Columns: the parts that some cube lacks, in part order.
    std::vector<int> columns;
    for (int i = 0; i < cube.size; i++)
        if (cube_counts.part_zeros[i] > 0) columns.push_back(i);
    int ncol = (int)columns.size();
    cover_t *A = sf_create(cube_list_size(T), ncol);
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        set_t s = sf_set(A, A->count++);
        set_zero(s, ncol);
        for (int k = 0; k < ncol; k++)
            if (!set_has_element(*pp, columns[(size_t)k])) set_insert_element(s, k);
    }
    return A;
}

cover_t *unate_matrix_to_cover(const cover_t *A)
{
    cover_t *R = sf_create(A->count, cube.size);
    unate_matrix_append(A, R);
    return R;
}

void unate_matrix_append(const cover_t *A, cover_t *R)
{
    // Column k stands for the k-th unate variable: a row holding k clears
    // that variable's parts without zeros. The parts each column clears are
    // found once; the leaves of a large complement make most of its cubes.
    struct cleared {
        int w;
        uint32_t bits;
    };
    // Static so that their storage is reused from call to call; the contents are rebuilt each time
    // because they depend on the current cube_counts.
    static std::vector<cleared> clears;
    // clears[first[k]] up to, but not including, clears[first[k + 1]] are the masks of column k.
    static std::vector<int> first;
    clears.clear();
    first.clear();
    for (int v = 0; v < cube.num_vars; v++) {
        if (!cube_counts.is_unate[v]) continue;
        first.push_back((int)clears.size());
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++) {
            uint32_t bits = 0;
            // Word 0 of a set is its header, so part i lies in word (i >> 5) + 1: part 37 is bit 5
            // of word 2.
            for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                if ((i >> 5) + 1 == w && cube_counts.part_zeros[i] == 0) bits |= 1u << (i & 31);
            if (bits) clears.push_back({w, bits});
        }
    }
    // Closing entry, so that first[k + 1] also exists for the last unate variable.
    first.push_back((int)clears.size());
    const int ncol = A->sf_size, awords = set_word_count(ncol);
    for (set_t s = sf_begin(A), e = sf_end(A); s < e; s = sf_next(A, s)) {
        set_t c = sf_set(R, R->count++);
        // A row without elements clears nothing and so gives the full cube.
        set_assign(c, cube.full_set);
        for (int aw = 1; aw <= awords; aw++)
            for (uint32_t x = s[aw]; x != 0; x &= x - 1) {
                int k = ((aw - 1) << 5) + __builtin_ctz(x);
                if (k >= ncol) break;
                for (int j = first[(size_t)k]; j < first[(size_t)k + 1]; j++) c[clears[(size_t)j].w] &= ~clears[(size_t)j].bits;
            }
    }
}

cover_t *sf_without_element(const cover_t *A, int e)
{
    cover_t *R = sf_create(A->count, A->sf_size);
    for (set_t p = sf_begin(A), end = sf_end(A); p < end; p = sf_next(A, p))
        if (!set_has_element(p, e)) sf_add_set(R, p);
    return R;
}

cover_t *sf_disjoint_from(const cover_t *A, const set_word_t *s)
{
    cover_t *R = sf_create(A->count, A->sf_size);
    for (set_t p = sf_begin(A), end = sf_end(A); p < end; p = sf_next(A, p))
        if (set_is_disjoint(p, s)) sf_add_set(R, p);
    return R;
}

// Takes the column of greatest weight. The strict comparison gives ties to the lowest index
// (weights 3, 5, 5 choose 1), and having no positive weight is fatal.
int abs_select_restricted(const cover_t *A, const set_word_t *s)
{
    int *weights = sf_weighted_counts(A, s);
    int best = -1, best_weight = 0;
    for (int i = 0; i < A->sf_size; i++)
        if (weights[i] > best_weight) {
            best = i;
            best_weight = weights[i];
        }
    tl_free(weights);
    if (best == -1) minimizer_fatal("abs_select_restricted: should not have best_var == -1");
    return best;
}

// Returns sets of columns that meet every row of A, not all of them minimal. It consumes A, and
// each row's key must hold its element count, because the choice of case below reads only the
// keys.
static cover_t *unate_complement_rec(cover_t *A)
{
    int n = A->sf_size;
    // With no rows left to meet, the empty set is the one cover.
    if (A->count == 0) {
        sf_release(A);
        cover_t *R = sf_create(1, n);
        R->count = 1;
        set_zero(sf_set(R, 0), n);
        return R;
    }
    // A single row is met by any one of its elements: {1, 3} gives {1} and {3}.
    if (A->count == 1) {
        set_t p = sf_set(A, 0);
        cover_t *R = sf_create(set_count(p), n);
        for (int i = 0; i < n; i++) {
            if (!set_has_element(p, i)) continue;
            set_t q = sf_set(R, R->count++);
            set_zero(q, n);
            set_insert_element(q, i);
            set_put_key(q, 1);
        }
        sf_release(A);
        return R;
    }

    set_t s = set_new(n);
    // Larger than any row size, so the first row always initialises s.
    unsigned smallest = (unsigned)n + 1;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) {
        unsigned key = set_get_key(p);
        if (key < smallest) {
            smallest = key;
            set_assign(s, p);
        } else if (key == smallest) {
            set_unite(s, s, p);
        }
    }
    s[0] = (uint32_t)set_word_count(n);

    cover_t *R;
    // An empty row can't be met, so there are no covers; A itself, emptied, is the result and must
    // not be released here.
    if (smallest == 0) {
        A->count = 0;
        R = A;
    } else if (smallest == 1) {
        // The elements of one-element rows are in every cover. For rows {0}, {2}, {0, 1}, {1, 3},
        // s is {0, 2} and only {1, 3} remains; its covers {1} and {3} become {0, 1, 2} and {0, 2,
        // 3}.
        R = unate_complement_rec(sf_disjoint_from(A, s));
        sf_release(A);
        for (set_t p = sf_begin(R), e = sf_end(R); p < e; p = sf_next(R, p)) {
            set_unite(p, p, s);
            set_put_key(p, (unsigned)set_count(p));
        }
    } else {
        int v = abs_select_restricted(A, s);
        // Covers that use v need only meet the rows without v. Those rows are copied out before
        // the loop below edits A in place.
        cover_t *left = unate_complement_rec(sf_without_element(A, v));
        for (set_t p = sf_begin(left), e = sf_end(left); p < e; p = sf_next(left, p)) {
            set_insert_element(p, v);
            set_put_key(p, set_get_key(p) + 1);
        }
        // Covers that do without v must meet each row by another element. Every row has at least
        // two elements here, so none becomes empty, and the keys stay equal to the sizes.
        for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p))
            if (set_has_element(p, v)) {
                set_remove_element(p, v);
                set_put_key(p, set_get_key(p) - 1);
            }
        R = sf_append(left, unate_complement_rec(A));
    }
    set_free(s);
    return R;
}

// Sets the keys the recursion relies on, then drops covers that contain another one, which the two
// branches of a split can produce. A is used up.
cover_t *unate_complement(cover_t *A)
{
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) set_put_key(p, (unsigned)set_count(p));
    return sf_drop_containing(unate_complement_rec(A));
}

// Collects the non-empty intersections of each pair of sets from A and B, without those contained
// in another. Reducing them in blocks keeps the full product from being held at once: 1200
// non-empty pairs are reduced after 500, 1000 and 1200.
cover_t *unate_intersect(const cover_t *A, const cover_t *B)
{
    const int block_size = 500;
    int n = A->sf_size;
    cover_t *result = nullptr;
    cover_t *block = sf_create(block_size, n);
    set_t t = set_new(n);
    // Hands block over to result, so a new block must be made before more sets are added.
    auto flush = [&]() {
        block = sf_drop_contained(block);
        result = result ? sf_union_contained(result, block) : block;
    };
    for (set_t a = sf_begin(A), ae = sf_end(A); a < ae; a = sf_next(A, a))
        for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b)) {
            if (!set_intersect_nonempty(t, a, b)) continue;
            t[0] = (uint32_t)set_words(t);
            sf_add_set(block, t);
            if (block->count >= block_size) {
                flush();
                block = sf_create(block_size, n);
            }
        }
    // Runs even when block is empty, so result is never left null.
    flush();
    set_free(t);
    return result;
}

// Works on complements: each set in a family holds the columns a cover leaves out. Intersecting
// two such sets joins their covers, and keeping the largest sets keeps the smallest covers.
cover_t *unate_all_minimal_covers(const cover_t *T)
{
    int n = T->sf_size;
    if (T->count == 0) return sf_create(1, n);

    // L is the bit length of the row count, 3 for 5 rows.
    int L = 0;
    for (unsigned c = (unsigned)T->count; c; c >>= 1) L++;
    cover_t *sorted = sf_duplicate(T);
    set_t *list = sf_pointer_list(sorted);
    cube_sort(list, (size_t)sorted->count, sizeof(set_t), set_compare_desc);

    // The partial families are kept over one extra element that no set of
    // T holds: a cover made of every column is then the non-empty set
    // {extra} instead of an empty set that the intersection would drop.
    int m = n + 1;
    struct Entry {
        cover_t *family;
        int level;
    };
    std::vector<Entry> stack;
    // The full set leaves out nothing, so intersecting with it changes no family.
    set_t full = set_all(set_new(m), m);
    cover_t *start = sf_create(1, m);
    sf_add_set(start, full);
    stack.push_back({start, L});

    for (int idx = 0; list[idx]; idx++) {
        set_t p = list[idx];
        // Row p becomes one set per element i, the full set less i, meaning that i is the column
        // chosen to meet p.
        cover_t *F = sf_create(set_count(p), m);
        for (int i = 0; i < n; i++) {
            if (!set_has_element(p, i)) continue;
            set_t q = sf_set(F, F->count++);
            set_assign(q, full);
            set_remove_element(q, i);
        }
        stack.push_back({F, L});
        bool last = list[idx + 1] == nullptr;
        // Merges equal levels like carries in a binary counter, so families of similar depth are
        // combined. With L = 3, the start and row 1 merge to level 2, rows 2 and 3 to another 2,
        // and those two to 1. The last row forces merging down to a single family.
        while (stack.size() > 1 && (stack[stack.size() - 1].level == stack[stack.size() - 2].level || last)) {
            Entry top = stack.back();
            stack.pop_back();
            Entry next = stack.back();
            stack.pop_back();
            cover_t *I = unate_intersect(top.family, next.family);
            sf_release(top.family);
            sf_release(next.family);
            int level = (top.level < next.level ? top.level : next.level) - 1;
            stack.push_back({I, level});
        }
    }
    tl_free(list);
    sf_release(sorted);

    cover_t *S = stack.back().family;
    cover_t *R = sf_create(S->count, n);
    for (set_t p = sf_begin(S), e = sf_end(S); p < e; p = sf_next(S, p)) {
        set_t q = sf_set(R, R->count++);
        set_zero(q, n);
        // Complementing over the first n elements turns each set back into a cover and leaves the
        // extra element behind.
        for (int i = 0; i < n; i++)
            if (!set_has_element(p, i)) set_insert_element(q, i);
    }
    sf_release(S);
    set_free(full);
    return R;
}
