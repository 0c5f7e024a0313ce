// Reduced off-sets: blocking covers computed from F + D only around the
// cube being expanded, with the overexpanded cube as bound and a small
// cache of computed off-sets for the run of one minimiser.
#include "optim/TWOLEVEL/minim_private.h"
#include "optim/TWOLEVEL/twolevel_private.h"

#include <vector>

namespace {

struct offset_context_t {
    bool live = false;
    cover_t *union_cover = nullptr; // copy of F then D, fixed for the run
    cube_list_t list = nullptr;     // its cube list, empty cofactor
    set_t region = nullptr;         // region of the current reduced off-set (own copy)
    cover_t *current = nullptr;     // current reduced off-set
    bool current_owned = false;     // not held by a cache entry
    std::vector<offset_cache_entry_t> cache;
    int capacity = 0;
    long size_limit = 0;
    int region_depth = 0;
    int universal = 0;
    int still_expanding = 0;
};

offset_context_t ctx;

// Releases a reduced off-set, ending its holding by columns first (an
// expansion may hold the current one across the cubes that share it).
void release_offset(cover_t *R)
{
    if (expand_columns_held(R))
        expand_columns_end();
    sf_release(R);
}

} // namespace

// ---------------------------------------------------------------------------
// Cube-list helpers
// ---------------------------------------------------------------------------

static cube_list_t list_copy(cube_list_t T)
{
    cube_list_t C = mn_list_new(cube_list_cof(T), cube_list_size(T));
    for (set_t *pp = cube_list_begin(T); *pp; ++pp)
        mn_list_push(C, *pp);
    return C;
}

// Rewrites the cubes of a list, keeping those for which keep() holds.
template <class Keep> static void list_filter(cube_list_t T, Keep keep)
{
    set_t *out = cube_list_begin(T);
    for (set_t *pp = cube_list_begin(T); *pp; ++pp)
        if (keep(*pp))
            *out++ = *pp;
    *out = nullptr;
    cube_list_set_end(T, out + 1);
}

// t := p and not the cofactor, in storage kept between calls (the tests
// below ask nothing else of it before they are done with t).
static set_t region_parts(const set_word_t *p, cube_list_t L)
{
    static std::vector<set_word_t> store;
    store.assign((size_t)set_words(p) + 1, 0);
    set_t t = store.data();
    t[0] = (set_word_t)set_words(p);
    set_minus(t, p, cube_list_cof(L));
    return t;
}

void cover_restrict_var(cover_t *R, const set_word_t *c, int v)
{
    set_t mask = cube.var_mask[v];
    for (int i = 0; i < R->count; i++) {
        set_t p = sf_set(R, i);
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            p[w] &= ~mask[w] | c[w];
    }
}

void cube_list_keep_containing(const set_word_t *p, cube_list_t L)
{
    // A cube with the cofactor holds the parts of p in the cofactor: it
    // holds p so exactly when it holds p's parts outside the cofactor.
    cube_list_keep_holding(L, p);
}

int cube_list_any_containing(const set_word_t *p, cube_list_t L)
{
    set_t t = region_parts(p, L);
    int any = 0;
    for (set_t *pp = cube_list_begin(L); *pp; ++pp)
        if (set_is_subset(t, *pp)) {
            any = 1;
            break;
        }
    return any;
}

set_t cube_list_union_containing(const set_word_t *p, cube_list_t L)
{
    set_t t = region_parts(p, L);
    set_t u = mn_copy_cube(cube_list_cof(L));
    u[0] = mn_clean_header();
    bool any = false;
    for (set_t *pp = cube_list_begin(L); *pp; ++pp)
        if (set_is_subset(t, *pp)) {
            set_unite(u, u, *pp);
            any = true;
        }
    if (!any)
        set_assign(u, cube.full_set);
    u[0] = mn_clean_header();
    return u;
}

// k := the intersection of all cubes united with the cofactor (k has the
// words of a cube).
static void list_common_into(cube_list_t L, set_t k)
{
    set_assign(k, cube.full_set);
    k[0] = mn_clean_header();
    cube_list_meet_all(L, k);
    set_unite(k, k, cube_list_cof(L));
}

// n empty cubes of the layout in storage the caller keeps between calls
// (for steps that call nothing that asks for the same storage).
static set_t scratch_cubes(std::vector<set_word_t> &store, int n)
{
    const int sw = set_words(cube.full_set);
    store.assign((size_t)n * ((size_t)sw + 1), 0);
    for (int i = 0; i < n; i++)
        store[(size_t)i * ((size_t)sw + 1)] = mn_clean_header();
    return store.data();
}

void cube_list_prune_for(const set_word_t *p, cube_list_t L)
{
    if (cube_list_size(L) < 2)
        return;
    static std::vector<set_word_t> store;
    set_t k = scratch_cubes(store, 2), t = k + set_words(cube.full_set) + 1;
    list_common_into(L, k);
    // p's parts of the binary variables that k holds one part of, a word of
    // variables at a time.
    for (int w = 1; w <= cube.last_binary_word; w++)
        t[w] |= p[w] & binary_single_pairs(k, w);
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        int lacking = -1, n = 0;
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++)
            if (!set_has_element(k, j)) {
                lacking = j;
                n++;
            }
        if (n == 1 && set_has_element(p, lacking))
            set_insert_element(t, lacking);
    }
    if (!set_is_subset(t, k))
        list_filter(L, [&](set_t q) { return set_is_subset(t, q) != 0; });
}

// For every part of the layout, the cubes of a list that hold it together
// with the list's cofactor, one bit per cube. Containment queries against
// the whole list then cost a few word operations per part of the query
// instead of a subset test per cube.
// Below this many cubes the pairwise tests are cheaper than the index.
enum { PART_INDEX_MIN = 48 };

struct part_index_t {
    int words = 0;               // 64-bit words per part row
    std::vector<uint64_t> rows;  // row of part k at k * words
    std::vector<uint64_t> found; // result of the last query
};

static void part_index_build(part_index_t &ix, set_t *cubes, int n, const set_word_t *cof)
{
    ix.words = (n + 63) / 64;
    ix.rows.assign((size_t)cube.size * (size_t)ix.words, 0);
    ix.found.assign((size_t)ix.words, 0);
    int cw = set_word_count(cube.size);
    for (int i = 0; i < n; i++) {
        uint64_t bit = 1ull << (i & 63);
        size_t col = (size_t)(i >> 6);
        for (int w = 1; w <= cw; w++)
            for (uint32_t x = cubes[i][w] | cof[w]; x != 0; x &= x - 1) {
                int k = ((w - 1) << 5) + __builtin_ctz(x);
                ix.rows[(size_t)k * (size_t)ix.words + col] |= bit;
            }
    }
}

// ix.found := the cubes, among those of `among` (one bit per cube), that
// hold every part of t together with the cofactor; false when none does.
// Parts of t that are in the cofactor are held by every cube.
static bool part_index_query(part_index_t &ix, const set_word_t *t, const uint64_t *among)
{
    int nw = ix.words;
    uint64_t *f = ix.found.data();
    for (int k = 0; k < nw; k++)
        f[k] = among[k];
    int cw = set_word_count(cube.size);
    for (int w = 1; w <= cw; w++)
        for (uint32_t x = t[w]; x != 0; x &= x - 1) {
            const uint64_t *row = ix.rows.data() + (size_t)(((w - 1) << 5) + __builtin_ctz(x)) * (size_t)nw;
            uint64_t any = 0;
            for (int k = 0; k < nw; k++)
                any |= (f[k] &= row[k]);
            if (any == 0)
                return false;
        }
    return true;
}

// The cubes of a list by the parts they lack, for containment queries whose
// answers hang on few parts: a cube q (taken with a cofactor, the parts of
// one variable left out) holds a query cube t exactly when every part q
// lacks is one t lacks too. Each cube is filed under one part it lacks, the
// one fewest cubes of the list lack, so that a query looks only at the
// cubes filed under the parts it lacks (each filed once, under a rare part)
// and tests those word by word.
struct lack_index_t {
    int cw = 0;                // words of a set
    std::vector<uint32_t> lack; // parts cube i lacks at lack[i * cw .. (i + 1) * cw)
    std::vector<int> start;    // cubes filed under part k at cube_of[start[k] .. start[k + 1])
    std::vector<int> cube_of;
    std::vector<int> full;     // cubes lacking no part: they hold every query
    std::vector<uint32_t> query; // lacked parts of the current query
    std::vector<uint32_t> allow; // parts a cube may lack: outside the cofactor and the skipped parts
    std::vector<int> lacked_by, key, fill; // scratch of the build
};

// The parts of word w that q lacks (q taken with the cofactor and the
// parts of skip); all arguments are sets of the layout.
static inline uint32_t lacking_word(const set_word_t *q, const set_word_t *cof, const set_word_t *skip, int w)
{
    return cube.full_set[w] & ~(q[w] | cof[w] | skip[w]);
}

template <class CubeAt>
static void lack_index_build(lack_index_t &ix, int n, CubeAt cube_at, const set_word_t *cof, const set_word_t *skip)
{
    int cw = set_word_count(cube.size);
    ix.cw = cw;
    ix.lack.resize((size_t)n * (size_t)cw);
    ix.query.resize((size_t)cw);
    ix.allow.resize((size_t)cw);
    for (int w = 1; w <= cw; w++)
        ix.allow[(size_t)w - 1] = lacking_word(cube.empty_set, cof, skip, w);
    const uint32_t *allow = ix.allow.data();
    ix.full.clear();
    std::vector<int> &lacked_by = ix.lacked_by;
    lacked_by.assign((size_t)cube.size, 0);
    for (int i = 0; i < n; i++) {
        const set_word_t *q = cube_at(i);
        uint32_t *l = ix.lack.data() + (size_t)i * (size_t)cw;
        for (int w = 1; w <= cw; w++) {
            l[w - 1] = allow[w - 1] & ~q[w];
            for (uint32_t x = l[w - 1]; x != 0; x &= x - 1)
                lacked_by[(size_t)(((w - 1) << 5) + __builtin_ctz(x))]++;
        }
    }
    std::vector<int> &key = ix.key;
    key.assign((size_t)n, -1);
    ix.start.assign((size_t)cube.size + 1, 0);
    for (int i = 0; i < n; i++) {
        const uint32_t *l = ix.lack.data() + (size_t)i * (size_t)cw;
        int best = -1;
        for (int w = 0; w < cw; w++)
            for (uint32_t x = l[w]; x != 0; x &= x - 1) {
                int k = (w << 5) + __builtin_ctz(x);
                if (best < 0 || lacked_by[(size_t)k] < lacked_by[(size_t)best])
                    best = k;
            }
        key[(size_t)i] = best;
        if (best < 0)
            ix.full.push_back(i);
        else
            ix.start[(size_t)best + 1]++;
    }
    for (int k = 0; k < cube.size; k++)
        ix.start[(size_t)k + 1] += ix.start[(size_t)k];
    ix.cube_of.resize((size_t)ix.start[(size_t)cube.size]);
    std::vector<int> &fill = ix.fill;
    fill.assign(ix.start.begin(), ix.start.end() - 1);
    for (int i = 0; i < n; i++)
        if (key[(size_t)i] >= 0)
            ix.cube_of[(size_t)fill[(size_t)key[(size_t)i]]++] = i;
}

// ix.query := the parts t lacks (outside the cofactor and the skipped
// parts the index was built with); the cost of asking with them: the cubes
// filed under those parts, times the words of a test. *lacked, when given,
// receives the number of those parts.
static long lack_index_set_query(lack_index_t &ix, const set_word_t *t, int *lacked = nullptr)
{
    long cost = 0;
    int parts = 0;
    for (int w = 1; w <= ix.cw; w++) {
        uint32_t lt = ix.allow[(size_t)w - 1] & ~t[w];
        ix.query[(size_t)w - 1] = lt;
        for (uint32_t x = lt; x != 0; x &= x - 1) {
            int k = ((w - 1) << 5) + __builtin_ctz(x);
            cost += ix.start[(size_t)k + 1] - ix.start[(size_t)k];
            parts++;
        }
    }
    if (lacked != nullptr)
        *lacked = parts;
    return cost * ix.cw;
}

// Whether cube i of the index lacks only parts the query lacks.
static inline bool lack_index_inside(const lack_index_t &ix, int i)
{
    const uint32_t *l = ix.lack.data() + (size_t)i * (size_t)ix.cw;
    for (int w = 0; w < ix.cw; w++)
        if ((l[w] & ~ix.query[(size_t)w]) != 0)
            return false;
    return true;
}

// Calls visit(i) for every cube i of the index holding the query set last,
// cubes lacking no part first, then by the parts filed under; stops when
// visit returns true and returns true then.
template <class Visit> static bool lack_index_visit(const lack_index_t &ix, Visit visit)
{
    for (int i : ix.full)
        if (visit(i))
            return true;
    for (int w = 0; w < ix.cw; w++)
        for (uint32_t x = ix.query[(size_t)w]; x != 0; x &= x - 1) {
            int k = (w << 5) + __builtin_ctz(x);
            for (int e = ix.start[(size_t)k]; e < ix.start[(size_t)k + 1]; e++) {
                int i = ix.cube_of[(size_t)e];
                if (lack_index_inside(ix, i) && visit(i))
                    return true;
            }
        }
    return false;
}

// True when some cube of the index holds the query set last.
static bool lack_index_holds(const lack_index_t &ix)
{
    return !ix.full.empty() || lack_index_visit(ix, [](int) { return true; });
}

// The pairwise pass of cube_list_drop_contained for sets of W words: each
// cube still alive, with the cofactor, takes out the others it holds.
template <int W> static void drop_held_pairwise(set_t *cubes, int n, const set_word_t *cof, char *alive)
{
    for (int i = 0; i < n; i++) {
        if (!alive[i])
            continue;
        uint32_t q[W];
#pragma GCC unroll 16
        for (int w = 0; w < W; w++)
            q[w] = cubes[i][w + 1] | cof[w + 1];
        for (int j = 0; j < n; j++) {
            if (j == i || !alive[j])
                continue;
            uint32_t out = 0;
#pragma GCC unroll 16
            for (int w = 0; w < W; w++)
                out |= cubes[j][w + 1] & ~q[w];
            if (out == 0)
                alive[j] = 0;
        }
    }
}

void cube_list_drop_contained(cube_list_t L)
{
    // A cube goes when another holds it (both taken with the cofactor) and
    // is larger, or is the same and comes first: what removing, in list
    // order, the cubes held by every cube still present leaves.
    int n = cube_list_size(L);
    if (n < 2)
        return;
    set_t *cubes = cube_list_begin(L);
    set_t cof = cube_list_cof(L);
    // Scratch kept between calls: the dropping runs once a recursion step.
    static std::vector<char> alive;
    alive.assign((size_t)n, 1);
    if (n <= PART_INDEX_MIN) {
        if (!with_fixed_words(set_words(cube.full_set), [&]<int W>() { drop_held_pairwise<W>(cubes, n, cof, alive.data()); })) {
            set_t q = cube_new();
            for (int i = 0; i < n; i++) {
                if (!alive[(size_t)i])
                    continue;
                set_unite(q, cubes[i], cof);
                for (int j = 0; j < n; j++)
                    if (j != i && alive[(size_t)j] && set_is_subset(cubes[j], q))
                        alive[(size_t)j] = 0;
            }
            set_free(q);
        }
        int k = 0;
        list_filter(L, [&](set_t) { return alive[(size_t)k++] != 0; });
        return;
    }
    int cw = set_word_count(cube.size);
    static std::vector<int> size;
    size.assign((size_t)n, 0);
    long bits_cost = 0;
    for (int i = 0; i < n; i++)
        for (int w = 1; w <= cw; w++) {
            size[(size_t)i] += mn_popcount(cubes[i][w] | cof[w]);
            bits_cost += mn_popcount(cubes[i][w]);
        }
    bits_cost *= (n + 63) / 64;
    // The cubes holding cube j are among those filed under the parts j
    // lacks; where the cubes lack few parts that is far less work than
    // intersecting the rows of the parts j holds.
    static lack_index_t lack; // scratch kept between calls
    lack_index_build(lack, n, [&](int i) { return cubes[i]; }, cof, cube.empty_set);
    long lack_cost = 0;
    for (int j = 0; j < n; j++)
        lack_cost += lack_index_set_query(lack, cubes[j]) + (long)lack.full.size();
    if (lack_cost < bits_cost) {
        for (int j = 0; j < n; j++) {
            lack_index_set_query(lack, cubes[j]);
            if (lack_index_visit(lack, [&](int i) { return i != j && (i < j || size[(size_t)i] > size[(size_t)j]); }))
                alive[(size_t)j] = 0;
        }
        int k = 0;
        list_filter(L, [&](set_t) { return alive[(size_t)k++] != 0; });
        return;
    }
    static part_index_t ix; // scratch kept between calls
    part_index_build(ix, cubes, n, cof);
    static std::vector<uint64_t> others;
    others.assign((size_t)ix.words, ~0ull);
    for (int j = 0; j < n; j++) {
        uint64_t own = 1ull << (j & 63);
        others[(size_t)(j >> 6)] &= ~own;
        if (part_index_query(ix, cubes[j], others.data()))
            for (int k = 0; k < ix.words && alive[(size_t)j]; k++)
                for (uint64_t x = ix.found[(size_t)k]; x != 0; x &= x - 1) {
                    int i = (k << 6) + __builtin_ctzll(x);
                    if (i < j || size[(size_t)i] > size[(size_t)j]) {
                        alive[(size_t)j] = 0;
                        break;
                    }
                }
        others[(size_t)(j >> 6)] |= own;
    }
    int k = 0;
    list_filter(L, [&](set_t) { return alive[(size_t)k++] != 0; });
}

// Whether some cube of qs[0 .. m) holds every part of t, for sets of W
// words: the words in fixed-size locals, the test of a cube unrolled.
template <int W> static bool any_holds(const set_t *qs, size_t m, const set_word_t *t)
{
    uint32_t tw[W];
    #pragma GCC unroll 4
    for (int w = 0; w < W; w++)
        tw[w] = t[w + 1];
    for (size_t k = 0; k < m; k++) {
        const set_word_t *q = qs[k];
        uint32_t lacked = 0;
        #pragma GCC unroll 4
        for (int w = 0; w < W; w++)
            lacked |= tw[w] & ~q[w + 1];
        if (lacked == 0)
            return true;
    }
    return false;
}

// The same test against the cubes' lacked parts packed in one array, two
// words of a set to a 64-bit word: cube k's are lacks[k * K .. (k + 1) * K),
// K = (W + 1) / 2, word w + 1 of the set in bits 32 (w & 1) of word w / 2.
template <int W> static bool any_holds_packed(const uint64_t *lacks, size_t m, const set_word_t *t)
{
    constexpr int K = (W + 1) / 2;
    uint64_t tw[K];
#pragma GCC unroll 2
    for (int k = 0; k < K; k++) {
        uint64_t hi = 2 * k + 1 < W ? (uint64_t)t[2 * k + 2] : 0;
        tw[k] = (uint64_t)t[2 * k + 1] | hi << 32;
    }
    for (size_t i = 0; i < m; i++, lacks += K) {
        uint64_t lacked = 0;
#pragma GCC unroll 2
        for (int k = 0; k < K; k++)
            lacked |= tw[k] & lacks[k];
        if (lacked == 0)
            return true;
    }
    return false;
}

template <int W> static void pack_lacks(std::vector<uint64_t> &lacks, const std::vector<set_t> &qs)
{
    constexpr int K = (W + 1) / 2;
    lacks.resize(qs.size() * K);
    uint64_t *l = lacks.data();
    for (set_t q : qs)
#pragma GCC unroll 2
        for (int k = 0; k < K; k++) {
            uint64_t hi = 2 * k + 1 < W ? (uint64_t)~q[2 * k + 2] : 0;
            *l++ = (uint64_t)~q[2 * k + 1] | hi << 32;
        }
}

void cube_list_split_binary(cube_list_t L, int v, const set_word_t *cl, const set_word_t *cr, cube_list_t *Ll,
                            cube_list_t *Lr)
{
    int n = cube_list_size(L);
    set_t cof = cube_list_cof(L);
    // The split's own cubes are scratch kept between calls (the split runs
    // once per recursion step and calls nothing that splits): the two
    // cofactors, which the new lists copy, the free cube's parts outside v
    // and the mask of those parts. Each is written whole before it is read.
    const int sw = set_words(cube.full_set);
    static std::vector<set_word_t> scratch;
    scratch.resize(4 * ((size_t)sw + 1));
    set_t lc = scratch.data(), rc = lc + sw + 1, outside = rc + sw + 1, keep = outside + sw + 1;
    lc[0] = rc[0] = outside[0] = keep[0] = (set_word_t)sw;
    set_minus(lc, cube.full_set, cl);
    set_unite(lc, lc, cof);
    set_minus(rc, cube.full_set, cr);
    set_unite(rc, rc, cof);
    int j = cube.first_part[v];
    int lpart = set_has_element(cl, j) ? j : j + 1;
    int rpart = set_has_element(cr, j) ? j : j + 1;
    set_t *cubes = cube_list_begin(L);
    // Scratch kept between calls: the split runs once per recursion step.
    static std::vector<int> side; // 1 left only, 2 right only, 3 free
    static std::vector<set_t> by_value[2];
    static part_index_t ix[2];
    static lack_index_t lack[2];
    static std::vector<uint64_t> all[2];
    side.assign((size_t)n, 0);
    by_value[0].clear();
    by_value[1].clear();
    int free_count = 0;
    for (int i = 0; i < n; i++) {
        set_t q = cubes[i];
        bool hl = set_has_element(q, lpart) || set_has_element(cof, lpart);
        bool hr = set_has_element(q, rpart) || set_has_element(cof, rpart);
        int sd = (hl && hr) ? 3 : hl ? 1 : hr ? 2 : 0;
        side[(size_t)i] = sd;
        if (sd == 1 || sd == 2)
            by_value[sd - 1].push_back(q);
        free_count += sd == 3;
    }
    // A free cube goes to a side unless a cube placed there by value
    // contains its parts outside v and outside the cofactor. Large sides
    // are asked through the index of lacked parts, or through the index of
    // held parts where that is less work (its rows are built on first use);
    // building an index costs a few passes over the side, more than a
    // handful of free cubes tested one by one against it.
    const int INDEX_MIN_FREE = 4;
    const set_word_t *vmask = cube.var_mask[v];
    bool indexed[2], bits_built[2] = {false, false}, packed_built[2] = {false, false};
    static std::vector<uint64_t> packed[2];
    for (int s = 0; s < 2; s++) {
        int m = (int)by_value[s].size();
        indexed[s] = free_count >= INDEX_MIN_FREE && m > PART_INDEX_MIN;
        if (indexed[s])
            lack_index_build(lack[s], m, [&](int i) { return by_value[s][(size_t)i]; }, cof, vmask);
    }
    // A free cube's parts outside v and outside the cofactor, in one pass.
    for (int w = 1; w <= set_words(keep); w++)
        keep[w] = ~(vmask[w] | cof[w]);
    // The parts outside v and the cofactor: a free cube's parts there are
    // these but the ones it lacks, which its query to a side's index counts.
    int keep_parts = -1;
    auto dominated = [&](int s, const set_word_t *q_free) {
        if (indexed[s]) {
            int words = ((int)by_value[s].size() + 63) / 64;
            if (keep_parts < 0)
                keep_parts = set_count_common(cube.full_set, keep);
            int lacked = 0;
            long lack_cost = lack_index_set_query(lack[s], q_free, &lacked);
            long bits_cost = (long)(keep_parts - lacked) * words;
            if (lack_cost <= bits_cost)
                return lack_index_holds(lack[s]);
            if (!bits_built[s]) {
                int m = (int)by_value[s].size();
                part_index_build(ix[s], by_value[s].data(), m, cof);
                all[s].assign((size_t)ix[s].words, ~0ull);
                if (m & 63)
                    all[s].back() = (1ull << (m & 63)) - 1;
                bits_built[s] = true;
            }
            return part_index_query(ix[s], outside, all[s].data());
        }
        // The test of each cube written out: it runs for every free cube
        // against every cube placed by value.
        const set_t *qs = by_value[s].data();
        const size_t m = by_value[s].size();
        const int sw = set_words(outside);
        bool holds = false;
        if (free_count >= 2 && with_fixed_words(sw, [&]<int W>() {
                // Several free cubes ask the same side: its cubes' lacked
                // parts are packed on the first question.
                if (!packed_built[s]) {
                    pack_lacks<W>(packed[s], by_value[s]);
                    packed_built[s] = true;
                }
                holds = any_holds_packed<W>(packed[s].data(), m, outside);
            }))
            return holds;
        if (with_fixed_words(sw, [&]<int W>() { holds = any_holds<W>(qs, m, outside); }))
            return holds;
        const int words = set_words(outside);
        for (size_t k = 0; k < m; k++) {
            const set_word_t *q = qs[k];
            uint32_t lacked = 0;
            for (int w = 1; w <= words; w++)
                lacked |= outside[w] & ~q[w];
            if (lacked == 0)
                return true;
        }
        return false;
    };
    *Ll = mn_list_new(lc, n);
    *Lr = mn_list_new(rc, n);
    for (int i = 0; i < n; i++) {
        bool inl = side[(size_t)i] == 1, inr = side[(size_t)i] == 2;
        if (side[(size_t)i] == 3) {
            const set_word_t *q = cubes[i];
            int words = set_words(q);
            set_put_words(outside, words);
            for (int w = 1; w <= words; w++)
                outside[w] = q[w] & keep[w];
            inl = !dominated(0, cubes[i]);
            inr = !dominated(1, cubes[i]);
        }
        if (inl)
            mn_list_push(*Ll, cubes[i]);
        if (inr)
            mn_list_push(*Lr, cubes[i]);
    }
}

int cube_list_components(cube_list_t L, cube_list_t *A, cube_list_t *B)
{
    set_t cof = cube_list_cof(L);
    int n = cube_list_size(L);
    set_t *cubes = cube_list_begin(L);
    for (int i = 0; i < n; i++)
        set_flag_off(cubes[i], SET_COVERED);
    int seed = 0;
    while (seed < n && cube_or_full(cubes[seed], cof))
        seed++;
    if (seed == n)
        return 0;
    static std::vector<uint8_t> in;
    in.resize((size_t)n);
    int taken = cube_list_component(cubes, n, cof, seed, in.data());
    int result = 0;
    if (taken != n) {
        *A = mn_list_new(cof, n);
        *B = mn_list_new(cof, n);
        for (int i = 0; i < n; i++)
            mn_list_push(in[(size_t)i] ? *A : *B, cubes[i]);
        result = n - taken;
    }
    return result;
}

cover_t *cover_product(cover_t *A, cover_t *B)
{
    if (A->count == 0) {
        sf_release(B);
        return A;
    }
    if (B->count == 0) {
        sf_release(A);
        return B;
    }
    A = sf_drop_contained(A);
    B = sf_drop_contained(B);
    cover_t *small = A, *big = B;
    if (B->count < A->count) {
        small = B;
        big = A;
    }
    cover_t *R = sf_create(small->count * big->count, cube.size);
    set_t t = cube_new();
    for (int i = 0; i < small->count; i++) {
        set_t a = sf_set(small, i);
        for (int j = 0; j < big->count; j++) {
            set_intersect(t, sf_set(big, j), a);
            t[0] = mn_clean_header();
            sf_add_set(R, t);
        }
    }
    set_free(t);
    sf_release(A);
    sf_release(B);
    return R;
}

static cover_t *cover_of_full()
{
    cover_t *F = sf_create(1, cube.size);
    sf_add_set(F, cube.full_set);
    sf_set(F, 0)[0] = mn_clean_header();
    return F;
}

// Whether the columns of the unate matrix of the counted list stand one for
// one for its unate variables, each clearing parts no other clears: every
// unate variable has exactly one part with zeros (and a part without), the
// others none. The matrix's sets then map to cubes one to one, a set
// holding another going to a cube inside the other's.
static bool matrix_columns_one_to_one()
{
    for (int v = 0; v < cube.num_vars; v++) {
        int with = 0, without = 0;
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++)
            (cube_counts.part_zeros[j] > 0 ? with : without)++;
        if (cube_counts.is_unate[v] ? (with != 1 || without == 0) : with != 0)
            return false;
    }
    return true;
}

// The unate complement of a list; *minimal, when asked, is set when no cube
// of the result contains another (the complemented matrix is a minimal
// family and its sets map to cubes one to one).
static cover_t *list_unate_complement(cube_list_t L, bool *minimal)
{
    if (minimal != nullptr)
        *minimal = false;
    set_t c = cube_list_cof(L);
    int n = cube_list_size(L);
    cover_t *result;
    if (n == 0) {
        result = cover_of_full();
    } else if (n == 1) {
        set_t q = cube_new();
        set_unite(q, *cube_list_begin(L), c);
        result = cube_complement(q);
        set_free(q);
    } else {
        for (set_t *pp = cube_list_begin(L); *pp; ++pp)
            if (cube_or_full(*pp, c)) {
                cube_list_free(L);
                return sf_create(1, cube.size);
            }
        set_t k = mn_copy_cube(c);
        for (set_t *pp = cube_list_begin(L); *pp; ++pp)
            set_unite(k, k, *pp);
        k[0] = mn_clean_header();
        if (!set_is_equal(k, cube.full_set)) {
            cover_t *K = cube_complement(k);
            set_t missing = cube_new();
            set_minus(missing, cube.full_set, k);
            set_unite(c, c, missing);
            set_free(missing);
            set_free(k);
            cover_t *U = cube_list_unate_complement(L);
            return sf_append(U, K);
        }
        set_free(k);
        cube_list_count(L);
        if (cube_counts.active_vars == 1)
            result = sf_create(1, cube.size);
        else {
            // The complemented matrix is only read by the conversion.
            if (minimal != nullptr)
                *minimal = matrix_columns_one_to_one();
            cover_t *A = unate_complement(cover_to_unate_matrix(L));
            result = unate_matrix_to_cover(A);
            sf_release(A);
        }
    }
    cube_list_free(L);
    return result;
}

cover_t *cube_list_unate_complement(cube_list_t L) { return list_unate_complement(L, nullptr); }

// ---------------------------------------------------------------------------
// The pruned complement
// ---------------------------------------------------------------------------

static cover_t *reduced_complement(const set_word_t *p, const set_word_t *x, cube_list_t L, int depth,
                                   bool *minimal = nullptr);

static cover_t *reduced_complement_components(const set_word_t *p, const set_word_t *x, cube_list_t L, int depth,
                                              bool *applied)
{
    *applied = false;
    // The common cube and the saved cofactor are scratch: both are done
    // with before the recursion below.
    static std::vector<set_word_t> store;
    set_t k = scratch_cubes(store, 2), saved = k + set_words(cube.full_set) + 1;
    list_common_into(L, k);
    set_t cof = cube_list_cof(L);
    set_assign(saved, cof);
    // The part k lacks of each binary variable it holds one part of joins
    // the cofactor while the components are found.
    for (int w = 1; w <= cube.last_binary_word; w++)
        cof[w] |= ~k[w] & binary_single_pairs(k, w);
    cube_list_t A = nullptr, B = nullptr;
    if (cube_list_components(L, &A, &B) == 0) {
        set_assign(cof, saved);
        return nullptr;
    }
    *applied = true;
    set_assign(cube_list_cof(A), saved);
    set_assign(cube_list_cof(B), saved);
    cube_list_free(L);
    cover_t *RA = reduced_complement(p, x, A, depth);
    if (RA->count == 0) {
        cube_list_free(B);
        ctx.universal = 0;
        return RA;
    }
    if (ctx.universal == 1) {
        sf_release(RA);
        return reduced_complement(p, x, B, depth);
    }
    cover_t *RB = reduced_complement(p, x, B, depth);
    cover_t *R = cover_product(RA, RB);
    ctx.universal = 0;
    return R;
}

// minimal, when given, is set when the result is known to hold no cube
// inside another (a unate leaf's complement); it is given at the top only.
static cover_t *reduced_complement(const set_word_t *p, const set_word_t *x, cube_list_t L, int depth, bool *minimal)
{
    if (minimal != nullptr)
        *minimal = false;
    if (depth % 3 == 0) {
        // Whether p holds every part outside the cofactor.
        const set_word_t *full = cube.full_set, *cof = cube_list_cof(L);
        bool inside = true;
        for (int w = set_words(full); w > 0 && inside; w--)
            inside = (full[w] & ~cof[w] & ~p[w]) == 0;
        if (depth > ctx.region_depth && inside) {
            cube_list_free(L);
            ctx.universal = 0;
            return sf_create(1, cube.size);
        }
        cube_list_prune_for(p, L);
    }
    bool unate = true;
    if (cube_list_size(L) >= 2) {
        cube_list_count(L);
        unate = cube_counts.unate_vars == cube_counts.active_vars;
    }
    if (unate) {
        cube_list_keep_containing(p, L);
        if (cube_list_size(L) > 0) {
            ctx.universal = 0;
            // The parts outside x join the cofactor.
            set_t cof = cube_list_cof(L);
            const set_word_t *full = cube.full_set;
            for (int w = set_words(cof); w > 0; w--)
                cof[w] |= full[w] & ~x[w];
            return list_unate_complement(L, minimal);
        }
        cube_list_free(L);
        ctx.universal = 1;
        return cover_of_full();
    }
    if (depth % 3 != 0) {
        bool applied = false;
        cover_t *R = reduced_complement_components(p, x, L, depth, &applied);
        if (applied)
            return R;
    }
    set_t cl = nullptr, cr = nullptr;
    int v = cube_list_split_select(L, &cl, &cr);
    cover_t *result;
    if (v < cube.num_binary_vars) {
        cube_list_t Ll = nullptr, Lr = nullptr;
        cube_list_split_binary(L, v, cl, cr, &Ll, &Lr);
        cube_list_free(L);
        int j = cube.first_part[v];
        int lpart = set_has_element(cl, j) ? j : j + 1;
        int rpart = set_has_element(cr, j) ? j : j + 1;
        bool pl = set_has_element(p, lpart), pr = set_has_element(p, rpart);
        if (!pl && !pr) {
            cover_t *Rl = reduced_complement(p, x, Ll, depth + 1);
            int ml = ctx.universal;
            cover_t *Rr = reduced_complement(p, x, Lr, depth + 1);
            int mr = ctx.universal;
            if (ml == 1 && mr == 1) {
                sf_release(Rr);
                result = Rl;
            } else {
                cover_restrict_var(Rl, cl, v);
                cover_restrict_var(Rr, cr, v);
                result = sf_append(Rl, Rr);
            }
            ctx.universal = 0;
        } else {
            cube_list_t Lh = pl ? Ll : Lr, Lo = pl ? Lr : Ll;
            set_t co = pl ? cr : cl;
            bool po = pl ? pr : pl;
            cover_t *Rh = reduced_complement(p, x, Lh, depth + 1);
            if (ctx.universal == 1) {
                cube_list_free(Lo);
                result = Rh;
                ctx.universal = 1;
            } else {
                cover_t *Ro = reduced_complement(p, x, Lo, depth + 1);
                if (po) {
                    if (ctx.universal == 1) {
                        sf_release(Rh);
                        result = Ro;
                        ctx.universal = 1;
                    } else {
                        result = sf_append(Rh, Ro);
                        ctx.universal = 0;
                    }
                } else if (Ro->count > 0) {
                    ctx.universal = 0;
                    cover_restrict_var(Ro, co, v);
                    result = sf_append(Rh, Ro);
                } else {
                    sf_release(Ro);
                    result = Rh;
                    ctx.universal = 0;
                }
            }
        }
    } else {
        cube_list_t Ll = cube_list_cofactor_var(L, cl, v);
        cube_list_drop_contained(Ll);
        cube_list_t Lr = cube_list_cofactor_var(L, cr, v);
        cube_list_drop_contained(Lr);
        cube_list_free(L);
        cover_t *Rl = reduced_complement(p, x, Ll, depth + 1);
        bool sl = mn_share_part_in_var(p, cl, v);
        if (sl && ctx.universal == 1) {
            cube_list_free(Lr);
            result = Rl;
        } else {
            if (!sl && Rl->count > 0)
                cover_restrict_var(Rl, cl, v);
            cover_t *Rr = reduced_complement(p, x, Lr, depth + 1);
            bool sr = mn_share_part_in_var(p, cr, v);
            if (sr) {
                if (ctx.universal == 1) {
                    sf_release(Rl);
                    result = Rr;
                } else {
                    result = sf_append(Rl, Rr);
                    ctx.universal = 0;
                }
            } else if (Rr->count > 0) {
                ctx.universal = 0;
                cover_restrict_var(Rr, cr, v);
                result = sf_append(Rl, Rr);
            } else {
                sf_release(Rr);
                result = Rl;
                ctx.universal = 0;
            }
        }
    }
    set_free(cl);
    set_free(cr);
    return result;
}

// ---------------------------------------------------------------------------
// The overexpanded cube
// ---------------------------------------------------------------------------

static void overexpanded_split(const set_word_t *p, set_t x, cube_list_t L, int w, const set_word_t *h, int depth)
{
    bool free_mode = w < 0;
    if (free_mode) {
        // Whether p holds every part of x outside the cofactor.
        const set_word_t *cof = cube_list_cof(L);
        bool inside = true;
        for (int w = set_words(x); w > 0 && inside; w--)
            inside = (x[w] & ~cof[w] & ~p[w]) == 0;
        if (inside) {
            cube_list_free(L);
            return;
        }
    }
    if (depth % 3 == 0)
        cube_list_prune_for(p, L);
    bool unate = true;
    if (cube_list_size(L) >= 2) {
        cube_list_count(L);
        unate = cube_counts.unate_vars == cube_counts.active_vars;
    }
    if (unate) {
        if (free_mode) {
            set_t u = cube_list_union_containing(p, L);
            set_intersect(x, x, u);
            set_free(u);
        } else if (w < cube.num_binary_vars) {
            if (!cube_list_any_containing(p, L)) {
                ctx.still_expanding = 0;
                set_intersect(x, x, h);
            }
        } else {
            set_t u = cube_list_union_containing(p, L);
            set_t mask = cube.var_mask[w];
            for (int k = cube.first_word[w]; k <= cube.last_word[w]; k++)
                x[k] &= ~mask[k] | u[k];
            set_free(u);
        }
        cube_list_free(L);
        return;
    }
    set_t cl = nullptr, cr = nullptr;
    int v = cube_list_split_select(L, &cl, &cr);
    cube_list_t Ll = nullptr, Lr = nullptr;
    if (v < cube.num_binary_vars) {
        cube_list_split_binary(L, v, cl, cr, &Ll, &Lr);
    } else {
        Ll = cube_list_cofactor_var(L, cl, v);
        cube_list_drop_contained(Ll);
        Lr = cube_list_cofactor_var(L, cr, v);
        cube_list_drop_contained(Lr);
    }
    cube_list_free(L);
    if (!free_mode) {
        if (v == w) {
            overexpanded_split(p, x, Ll, w, h, depth + 1);
            overexpanded_split(p, x, Lr, w, h, depth + 1);
        } else {
            if (mn_share_part_in_var(cl, p, v))
                overexpanded_split(p, x, Ll, w, h, depth + 1);
            else
                cube_list_free(Ll);
            if (mn_share_part_in_var(cr, p, v) && ctx.still_expanding == 1)
                overexpanded_split(p, x, Lr, w, h, depth + 1);
            else
                cube_list_free(Lr);
        }
    } else {
        if (mn_share_part_in_var(cl, p, v)) {
            overexpanded_split(p, x, Ll, -1, nullptr, depth + 1);
        } else if (mn_share_part_in_var(cl, x, v)) {
            ctx.still_expanding = 1;
            overexpanded_split(p, x, Ll, v, cr, depth + 1);
        } else {
            cube_list_free(Ll);
        }
        if (mn_share_part_in_var(cr, p, v)) {
            overexpanded_split(p, x, Lr, -1, nullptr, depth + 1);
        } else if (mn_share_part_in_var(cr, x, v)) {
            ctx.still_expanding = 1;
            overexpanded_split(p, x, Lr, v, cl, depth + 1);
        } else {
            cube_list_free(Lr);
        }
    }
    set_free(cl);
    set_free(cr);
}

void overexpanded_cube(const set_word_t *p, set_t x, const set_word_t *include)
{
    if (include != nullptr) {
        set_minus(x, cube.full_set, include);
        set_unite(x, x, p);
    } else {
        set_assign(x, cube.full_set);
    }
    x[0] = mn_clean_header();
    if (!set_is_subset(x, p)) {
        cube_list_t L;
        if (set_is_equal(x, cube.full_set)) {
            L = list_copy(ctx.list);
        } else {
            L = cube_list_cofactor(ctx.list, x);
            cube_list_drop_contained(L);
        }
        overexpanded_split(p, x, L, -1, nullptr, 2);
    }
    if (include != nullptr)
        set_unite(x, x, include);
    x[0] = mn_clean_header();
}

// ---------------------------------------------------------------------------
// Context, current off-set and cache
// ---------------------------------------------------------------------------

static void drop_current()
{
    if (ctx.current != nullptr && ctx.current_owned)
        release_offset(ctx.current);
    ctx.current = nullptr;
    ctx.current_owned = false;
}

static void set_current(cover_t *R, const set_word_t *region, bool owned)
{
    if (ctx.current != R)
        drop_current();
    ctx.current = R;
    ctx.current_owned = owned;
    if (region != nullptr) {
        if (ctx.region == nullptr)
            ctx.region = cube_new();
        set_assign(ctx.region, region);
    }
}

void reduced_offset_setup(const cover_t *F, const cover_t *D)
{
    reduced_offset_teardown();
    ctx.live = true;
    ctx.union_cover = sf_join(F, D);
    ctx.list = cube_list_from_cover(ctx.union_cover);
    ctx.region = nullptr;
    ctx.current = nullptr;
    ctx.current_owned = false;
    ctx.capacity = 2 * F->count;
    ctx.cache.clear();
    ctx.cache.reserve((size_t)ctx.capacity);
    ctx.size_limit = F->count > 0 ? 1000000L / (2L * F->count) : 0;
    ctx.region_depth = 0;
    ctx.universal = 0;
    ctx.still_expanding = 0;
}

void reduced_offset_teardown(void)
{
    if (!ctx.live)
        return;
    drop_current();
    for (auto &e : ctx.cache) {
        release_offset(e.offset);
        set_free(e.region);
    }
    ctx.cache.clear();
    if (ctx.region != nullptr)
        set_free(ctx.region);
    ctx.region = nullptr;
    cube_list_free(ctx.list);
    ctx.list = nullptr;
    sf_release(ctx.union_cover);
    ctx.union_cover = nullptr;
    ctx.live = false;
}

// Offers the current off-set to the cache.
static void offset_cache_store(cover_t *R, const set_word_t *region)
{
    if (R->count > ctx.size_limit || ctx.capacity == 0)
        return;
    if ((int)ctx.cache.size() < ctx.capacity) {
        ctx.cache.push_back({R, mn_copy_cube(region), 1});
    } else {
        size_t victim = 0;
        for (size_t k = 1; k < ctx.cache.size(); k++)
            if (ctx.cache[k].uses < ctx.cache[victim].uses)
                victim = k;
        offset_cache_entry_t &e = ctx.cache[victim];
        release_offset(e.offset);
        set_free(e.region);
        e = {R, mn_copy_cube(region), 1};
    }
    ctx.current_owned = false;
}

cover_t *reduced_offset_of_region(const set_word_t *p, const set_word_t *x)
{
    int depth = 0;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        int j = cube.first_part[v];
        depth += !set_has_element(p, j) + !set_has_element(p, j + 1);
    }
    ctx.region_depth = depth + cube.num_mv_vars;
    cube_list_t L;
    if (set_is_equal(x, cube.full_set))
        L = list_copy(ctx.list);
    else
        L = cube_list_cofactor(ctx.list, x);
    // A complement known to be free of contained cubes only needs the order
    // the dropping leaves (its sort alone).
    bool minimal = false;
    cover_t *C = reduced_complement(p, x, L, 2, &minimal);
    cover_t *R;
    if (minimal) {
        // The complement comes in the order of its matrix, which is most
        // often already the order wanted: the sort is skipped then (its
        // order is total on distinct cubes, so the result is the same).
        for (set_t q = sf_begin(C), e = sf_end(C); q < e; q = sf_next(C, q))
            set_put_key(q, (unsigned)set_count(q));
        set_t *list = sf_pointer_list(C);
        bool sorted = true;
        for (int k = 1; k < C->count && sorted; k++)
            sorted = cube_compare_desc(&list[k - 1], &list[k]) < 0;
        if (!sorted)
            cube_sort(list, (size_t)C->count, sizeof(set_t), cube_compare_desc);
        R = sf_from_list(list, C->count, C->sf_size);
        sf_release(C);
    } else {
        R = sf_drop_contained(C);
    }
    set_current(R, p, true);
    return R;
}

cover_t *reduced_offset_for_cube(int i, const cover_t *F, const cover_t *companion)
{
    set_t c = sf_set(F, i);
    set_t o = companion != nullptr ? sf_set(companion, i) : c;
    if (ctx.current != nullptr && ctx.region != nullptr && set_is_subset(ctx.region, c))
        return ctx.current;
    for (auto &e : ctx.cache)
        if (set_is_subset(e.region, c)) {
            e.uses++;
            set_current(e.offset, e.region, false);
            return e.offset;
        }
    set_t r = mn_copy_cube(c);
    set_t u = mn_copy_cube(o);
    set_t t = cube_new();
    for (int j = i + 1; j < F->count; j++) {
        set_intersect(t, r, sf_set(F, j));
        if (mn_cube_is_empty(t))
            break;
        set_assign(r, t);
        set_unite(u, u, companion != nullptr ? sf_set(companion, j) : sf_set(F, j));
    }
    set_free(t);
    r[0] = mn_clean_header();
    set_t x = mn_full_cube();
    cover_t *R;
    if (!set_is_equal(u, cube.full_set)) {
        overexpanded_cube(r, x, u);
        if (set_is_equal(x, c) || set_is_equal(x, o)) {
            R = cube_complement(x);
            set_current(R, r, true);
            offset_cache_store(R, r);
            set_free(x);
            set_free(u);
            set_free(r);
            return R;
        }
    }
    R = reduced_offset_of_region(r, x);
    if (!set_is_equal(x, cube.full_set))
        R = sf_append(R, cube_complement(x));
    set_current(R, r, true);
    offset_cache_store(R, r);
    set_free(x);
    set_free(u);
    set_free(r);
    return R;
}
