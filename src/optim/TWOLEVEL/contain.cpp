// Containment on set families: dropping duplicate, contained and containing
// sets, uniting minimal families, merging under a mask, cover intersection.
#include <algorithm>
#include <unordered_map>
#include <vector>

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

// ---------------------------------------------------------------------------
// Merging adjacent cubes over every variable
// ---------------------------------------------------------------------------

namespace {

// The cubes of a cover kept by content, with for each variable the cubes in
// which it has a literal. Merging on a variable unites the cubes that agree
// everywhere else; only a cube with a literal of that variable can have such
// a partner (the others differ from each other outside it), and its
// partners are found by content, so a merge costs the variable's
// occurrences, not a sort of the whole cover.
struct merge_pool_t {
    int nvars;
    int words; // data words of a set
    int stride;
    std::vector<set_word_t> store;
    std::vector<char> alive;
    std::vector<std::vector<int>> occurrences;
    std::unordered_multimap<uint64_t, int> by_content;
    long literals = 0;

    merge_pool_t(int n, int w) : nvars(n), words(w), stride(w + 1), occurrences((size_t)n) {}

    set_word_t *at(int id) { return &store[(size_t)id * (size_t)stride]; }

    uint64_t hash(const set_word_t *s) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int w = 1; w <= words; w++) h = (h ^ s[w]) * 1099511628211ull;
        return h;
    }

    bool same(const set_word_t *a, const set_word_t *b) const
    {
        for (int w = 1; w <= words; w++)
            if (a[w] != b[w]) return false;
        return true;
    }

    static unsigned bits_of(const set_word_t *s, int v) { return (s[(2 * v >> 5) + 1] >> (2 * v & 31)) & 3u; }
    static void put_bits(set_t s, int v, unsigned b)
    {
        set_word_t &w = s[(2 * v >> 5) + 1];
        w = (w & ~(3u << (2 * v & 31))) | (b << (2 * v & 31));
    }

    long cube_literals(const set_word_t *s) const
    {
        long n = 0;
        for (int v = 0; v < nvars; v++) {
            unsigned b = bits_of(s, v);
            n += 2 - (int)((b & 1u) + (b >> 1));
        }
        return n;
    }

    int find(const set_word_t *s)
    {
        auto range = by_content.equal_range(hash(s));
        for (auto it = range.first; it != range.second; ++it)
            if (same(at(it->second), s)) return it->second;
        return -1;
    }

    int add(const set_word_t *s)
    {
        int id = (int)alive.size();
        store.insert(store.end(), s, s + stride);
        alive.push_back(1);
        by_content.emplace(hash(s), id);
        const set_word_t *c = at(id);
        for (int v = 0; v < nvars; v++)
            if (bits_of(c, v) != 3u) occurrences[(size_t)v].push_back(id);
        literals += cube_literals(c);
        return id;
    }

    void kill(int id)
    {
        alive[(size_t)id] = 0;
        const set_word_t *c = at(id);
        auto range = by_content.equal_range(hash(c));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == id) {
                by_content.erase(it);
                break;
            }
        literals -= cube_literals(c);
    }

    void merge_on(int v)
    {
        std::vector<int> &occ = occurrences[(size_t)v];
        size_t end = occ.size();
        std::vector<set_word_t> probe((size_t)stride), united((size_t)stride);
        for (size_t k = 0; k < end; k++) {
            int id = occ[k];
            if (!alive[(size_t)id]) continue;
            const set_word_t *a = at(id);
            unsigned own = bits_of(a, v);
            std::copy(a, a + stride, united.begin());
            int partners[3];
            int found = 0;
            for (unsigned b = 0; b < 4; b++) {
                if (b == own) continue;
                std::copy(a, a + stride, probe.begin());
                put_bits(probe.data(), v, b);
                int p = find(probe.data());
                if (p < 0) continue;
                partners[found++] = p;
                put_bits(united.data(), v, bits_of(united.data(), v) | b);
            }
            if (found == 0) continue;
            kill(id);
            for (int i = 0; i < found; i++) kill(partners[i]);
            add(united.data());
        }
        size_t kept = 0;
        for (size_t k = 0; k < occ.size(); k++)
            if (alive[(size_t)occ[k]]) occ[kept++] = occ[k];
        occ.resize(kept);
    }
};

} // namespace

cover_t *cover_merge_adjacent(cover_t *A, int nvars)
{
    if (nvars <= 0 || A->count == 0) return A;
    int words = set_word_count(A->sf_size);
    merge_pool_t pool(nvars, words);
    long lits = 0;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) {
        lits += pool.cube_literals(p);
        // Equal cubes are one cube after the first merge, whatever its variable.
        if (pool.find(p) < 0) pool.add(p);
    }
    for (;;) {
        for (int v = 0; v < nvars; v++) pool.merge_on(v);
        if (pool.literals >= lits) break;
        lits = pool.literals;
    }
    // The order the last merge leaves: sorted under the last variable's mask.
    std::vector<set_t> list;
    for (size_t id = 0; id < pool.alive.size(); id++)
        if (pool.alive[id]) list.push_back(pool.at((int)id));
    list.push_back(nullptr);
    set_assign(cube.temp_sets[0], cube.var_mask[nvars - 1]);
    cube_sort_masked(list.data(), list.size() - 1);
    cover_t *R = sf_create((int)list.size(), A->sf_size);
    for (set_t s : list)
        if (s != nullptr) sf_add_set(R, s);
    sf_release(A);
    return R;
}
