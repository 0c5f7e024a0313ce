// The global cube layout, cube primitives, sort comparisons and cover cost.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "optim/TWOLEVEL/twolevel_private.h"

cube_struct_t cube;
cube_counts_t cube_counts;

// Number of variable masks allocated by the last setup: the node package
// narrows num_vars in place, so freeing must not trust num_vars.
static int allocated_var_masks = 0;

void minimizer_fatal(const char *text)
{
    std::fprintf(stderr, "minimizer: %s\n", text);
    std::fflush(stderr);
    std::exit(1);
}

void cube_struct_free(void)
{
    tl_free(cube.first_part);
    tl_free(cube.last_part);
    tl_free(cube.first_word);
    tl_free(cube.last_word);
    tl_free(cube.sparse);
    cube.first_part = cube.last_part = cube.first_word = cube.last_word = cube.sparse = nullptr;
    if (cube.var_mask) {
        for (int i = 0; i < allocated_var_masks; i++) set_free(cube.var_mask[i]);
        tl_free(cube.var_mask);
    }
    cube.var_mask = nullptr;
    allocated_var_masks = 0;
    set_free(cube.binary_mask);
    set_free(cube.mv_mask);
    set_free(cube.full_set);
    set_free(cube.empty_set);
    cube.binary_mask = cube.mv_mask = cube.full_set = cube.empty_set = nullptr;
    for (set_t &t : cube.temp_sets) {
        set_free(t);
        t = nullptr;
    }
    tl_free(cube_counts.part_zeros);
    tl_free(cube_counts.var_zeros);
    tl_free(cube_counts.active_parts);
    tl_free(cube_counts.is_unate);
    cube_counts.part_zeros = cube_counts.var_zeros = cube_counts.active_parts = cube_counts.is_unate = nullptr;
}

void cube_struct_setup(void)
{
    if (cube.num_binary_vars < 0 || cube.num_vars < cube.num_binary_vars)
        minimizer_fatal("cube size is silly, error in .i/.o or .mv");
    // A layout set up again without being freed first is replaced.
    if (cube.first_part || cube.full_set) cube_struct_free();

    int nv = cube.num_vars;
    cube.num_mv_vars = nv - cube.num_binary_vars;
    cube.output_var = cube.num_mv_vars > 0 ? nv - 1 : -1;

    cube.first_part = tl_alloc_array<int32_t>((size_t)nv);
    cube.last_part = tl_alloc_array<int32_t>((size_t)nv);
    cube.first_word = tl_alloc_array<int32_t>((size_t)nv);
    cube.last_word = tl_alloc_array<int32_t>((size_t)nv);
    cube.sparse = tl_alloc_array<int32_t>((size_t)nv);

    int64_t count = 0;
    for (int i = 0; i < nv; i++) {
        if (i < cube.num_binary_vars) cube.part_size[i] = 2;
        int64_t ps = cube.part_size[i] < 0 ? -(int64_t)cube.part_size[i] : cube.part_size[i];
        cube.first_part[i] = (int32_t)count;
        cube.first_word[i] = (int32_t)(count >> 5) + 1;
        count += ps;
        if (count > SET_MAX_ELEMENTS) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "cube size is silly: more than %d parts", SET_MAX_ELEMENTS);
            minimizer_fatal(buf);
        }
        cube.last_part[i] = (int32_t)count - 1;
        cube.last_word[i] = (int32_t)((count - 1) >> 5) + 1;
    }
    cube.size = (int32_t)count;

    cube.binary_mask = set_new(cube.size);
    cube.mv_mask = set_new(cube.size);
    cube.var_mask = tl_alloc_array<set_t>((size_t)(nv > 0 ? nv : 1));
    allocated_var_masks = nv;
    for (int i = 0; i < nv; i++) {
        set_t m = set_new(cube.size);
        for (int p = cube.first_part[i]; p <= cube.last_part[i]; p++) set_insert_element(m, p);
        cube.var_mask[i] = m;
        if (i < cube.num_binary_vars) {
            set_unite(cube.binary_mask, cube.binary_mask, m);
            cube.sparse[i] = 0;
        } else {
            set_unite(cube.mv_mask, cube.mv_mask, m);
            cube.sparse[i] = 1;
        }
    }
    if (cube.num_binary_vars > 0) {
        cube.last_binary_word = cube.last_word[cube.num_binary_vars - 1];
        cube.last_binary_word_mask = cube.binary_mask[cube.last_binary_word] & 0x55555555u;
    } else {
        cube.last_binary_word = -1;
        cube.last_binary_word_mask = 0;
    }
    for (set_t &t : cube.temp_sets) t = set_new(cube.size);
    cube.full_set = set_all(set_new(cube.size), cube.size);
    cube.empty_set = set_new(cube.size);

    cube_counts.part_zeros = tl_alloc_array<int32_t>((size_t)cube.size);
    cube_counts.var_zeros = tl_alloc_array<int32_t>((size_t)nv);
    cube_counts.active_parts = tl_alloc_array<int32_t>((size_t)nv);
    cube_counts.is_unate = tl_alloc_array<int32_t>((size_t)nv);
    cube_counts.active_vars = cube_counts.unate_vars = 0;
    cube_counts.split_var = -1;
}

// ---------------------------------------------------------------------------
// Binary variables a word at a time: the even bit of a pair marks a variable
// that holds neither part in x.
// ---------------------------------------------------------------------------

static inline uint32_t binary_word_mask(int w) { return w < cube.last_binary_word ? 0x55555555u : cube.last_binary_word_mask; }
static inline uint32_t empty_pairs(uint32_t x, int w) { return ~(x | (x >> 1)) & binary_word_mask(w); }
static inline uint32_t partial_pairs(uint32_t x, int w) { return ~(x & (x >> 1)) & binary_word_mask(w); }

static inline bool var_meets(const set_word_t *a, const set_word_t *b, int v)
{
    const set_word_t *m = cube.var_mask[v];
    for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
        if (a[w] & b[w] & m[w]) return true;
    return false;
}

static inline bool var_full(const set_word_t *a, int v)
{
    const set_word_t *m = cube.var_mask[v];
    for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
        if ((a[w] & m[w]) != m[w]) return false;
    return true;
}

int cube_intersects(const set_word_t *a, const set_word_t *b)
{
    for (int w = 1; w <= cube.last_binary_word; w++)
        if (empty_pairs(a[w] & b[w], w)) return 0;
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++)
        if (!var_meets(a, b, v)) return 0;
    return 1;
}

int cube_distance_01(const set_word_t *a, const set_word_t *b)
{
    int d = 0;
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t x = empty_pairs(a[w] & b[w], w);
        if (x) {
            // only 0, 1 or more matters here
            d += (x & (x - 1)) ? 2 : 1;
            if (d > 1) return 2;
        }
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++)
        if (!var_meets(a, b, v) && ++d > 1) return 2;
    return d;
}

int cube_distance(const set_word_t *a, const set_word_t *b)
{
    int d = 0;
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t x = empty_pairs(a[w] & b[w], w);
        if (x) d += word_count_bits(x);
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++)
        if (!var_meets(a, b, v)) d++;
    return d;
}

set_t cube_conflict_parts(set_t result, const set_word_t *a, const set_word_t *b)
{
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t x = empty_pairs(a[w] & b[w], w);
        if (x) result[w] |= a[w] & (x | (x << 1));
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        if (var_meets(a, b, v)) continue;
        const set_word_t *m = cube.var_mask[v];
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++) result[w] |= a[w] & m[w];
    }
    return result;
}

set_t cube_consensus(set_t result, const set_word_t *a, const set_word_t *b)
{
    set_zero(result, cube.size);
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t common = a[w] & b[w];
        uint32_t x = empty_pairs(common, w);
        uint32_t both = binary_word_mask(w) | (binary_word_mask(w) << 1);
        result[w] = (common | ((a[w] | b[w]) & (x | (x << 1)))) & both;
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        const set_word_t *m = cube.var_mask[v];
        bool meet = var_meets(a, b, v);
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            result[w] |= (meet ? (a[w] & b[w]) : (a[w] | b[w])) & m[w];
    }
    return result;
}

int cube_single_active_var(const set_word_t *a)
{
    int found = -1;
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t x = partial_pairs(a[w], w);
        if (!x) continue;
        if (found >= 0 || (x & (x - 1))) return -1;
        found = (w - 1) * 16 + bit_index(x) / 2;
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        if (var_full(a, v)) continue;
        if (found >= 0) return -1;
        found = v;
    }
    return found;
}

// The cubes whose bits are joined to the seed's through chains of cubes
// sharing a bit: the bits are merged cube by cube in one pass (union-find
// over bit positions), where growing the seed's union took a pass over the
// list for every link of the longest chain (words per cube each) on wide
// layouts.
static int component_of_bits(const uint32_t *words, int sw, int n, int seed, uint8_t *in)
{
    static std::vector<int> parent;
    const int nbits = sw * 32;
    parent.resize((size_t)(nbits > 0 ? nbits : 1));
    for (int k = 0; k < nbits; k++) parent[(size_t)k] = k;
    auto find = [&](int k) {
        while (parent[(size_t)k] != k) {
            parent[(size_t)k] = parent[(size_t)parent[(size_t)k]];
            k = parent[(size_t)k];
        }
        return k;
    };
    std::vector<int> first((size_t)n, -1); // a bit of each cube, -1 for none
    for (int i = 0; i < n; i++) {
        const uint32_t *s = words + (size_t)i * (size_t)sw;
        int root = -1;
        for (int w = 0; w < sw; w++)
            for (uint32_t x = s[w]; x != 0; x &= x - 1) {
                int r = find((w << 5) + __builtin_ctz(x));
                if (root < 0) {
                    root = r;
                    first[(size_t)i] = r;
                } else if (r != root) {
                    parent[(size_t)r] = root;
                }
            }
    }
    std::memset(in, 0, (size_t)n);
    in[seed] = 1;
    int taken = 1;
    if (first[(size_t)seed] < 0)
        return taken;
    const int target = find(first[(size_t)seed]);
    for (int i = 0; i < n; i++)
        if (i != seed && first[(size_t)i] >= 0 && find(first[(size_t)i]) == target) {
            in[i] = 1;
            taken++;
        }
    return taken;
}

// cube_list_component for binary variables in BW words (at most four): a
// cube's bits in one 64-bit word (the even bits of words 1 and 3, the odd
// ones of words 2 and 4), the words of the layout in fixed-size locals. The
// cubes are filed by their lowest bit, the bits of each file forming one
// joined group; the seed's bits then take in every group they meet, in
// passes over at most 64 groups, instead of a pass over the list for every
// link of the longest chain.
template <int BW> static int binary_component(set_t *cubes, int n, const set_word_t *c, int seed, uint8_t *in)
{
    static std::vector<uint64_t> sig;
    sig.resize((size_t)n);
    // Two set words a step: the even bits of words 1 and 3 at their places,
    // those of words 2 and 4 one place up.
    constexpr int K = (BW + 1) / 2;
    uint64_t mask[K], cw[K];
#pragma GCC unroll 2
    for (int k = 0; k < K; k++) {
        uint64_t hi = 2 * k + 1 < BW ? (uint64_t)binary_word_mask(2 * k + 2) : 0;
        mask[k] = (uint64_t)binary_word_mask(2 * k + 1) | hi << 32;
        cw[k] = set_pair<BW>(c, k);
    }
    uint64_t group[64], lows = 0;
    for (int i = 0; i < n; i++) {
        const set_word_t *a = cubes[i];
        uint32_t half[2] = {0, 0};
#pragma GCC unroll 2
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<BW>(a, k) | cw[k];
            uint64_t bits = ~(x & (x >> 1)) & mask[k];
            half[k] = (uint32_t)bits | (uint32_t)(bits >> 32) << 1;
        }
        uint64_t s = (uint64_t)half[0] | (uint64_t)half[1] << 32;
        sig[(size_t)i] = s;
        // The cubes whose lowest bit is l are joined through l: their
        // bits form one group, filed under l.
        if (s != 0) {
            int l = __builtin_ctzll(s);
            uint64_t bit = 1ull << l;
            group[l] = (lows & bit) ? group[l] | s : s;
            lows |= bit;
        }
    }
    // The component's bits: the seed's, grown by every group they meet
    // until none is left that meets them; a group taken in is done with.
    uint64_t comp = sig[(size_t)seed];
    for (bool grown = true; grown;) {
        grown = false;
        for (uint64_t x = lows; x != 0; x &= x - 1) {
            int l = __builtin_ctzll(x);
            if (group[l] & comp) {
                comp |= group[l];
                lows &= ~(1ull << l);
                grown = true;
            }
        }
    }
    int taken = 0;
    for (int i = 0; i < n; i++) {
        bool joined = i == seed || (sig[(size_t)i] & comp) != 0;
        in[i] = joined ? 1 : 0;
        taken += joined;
    }
    return taken;
}

// binary_component for the wider layouts of binary variables, 5 to 16
// words: a cube's bits in S 64-bit words, 32 a pair of set words; up to 64
// S groups, filed by their lowest bit as there.
template <int BW> static int wide_binary_component(set_t *cubes, int n, const set_word_t *c, int seed, uint8_t *in)
{
    constexpr int K = (BW + 1) / 2;
    constexpr int S = (K + 1) / 2;
    static std::vector<uint64_t> sig;
    sig.resize((size_t)n * S);
    uint64_t mask[K], cw[K];
    for (int k = 0; k < K; k++) {
        uint64_t hi = 2 * k + 1 < BW ? (uint64_t)binary_word_mask(2 * k + 2) : 0;
        mask[k] = (uint64_t)binary_word_mask(2 * k + 1) | hi << 32;
        cw[k] = set_pair<BW>(c, k);
    }
    static uint64_t group[64 * S][S];
    uint64_t lows[S] = {};
    for (int i = 0; i < n; i++) {
        const set_word_t *a = cubes[i];
        uint64_t *s = sig.data() + (size_t)i * S;
        uint64_t t[S] = {};
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<BW>(a, k) | cw[k];
            uint64_t bits = ~(x & (x >> 1)) & mask[k];
            uint64_t half = (uint32_t)bits | (uint32_t)(bits >> 32) << 1;
            t[k / 2] |= half << (32 * (k & 1));
        }
#pragma GCC unroll 4
        for (int j = 0; j < S; j++) s[j] = t[j];
        for (int j = 0; j < S; j++) {
            if (s[j] == 0)
                continue;
            int l = 64 * j + __builtin_ctzll(s[j]);
            uint64_t bit = 1ull << (l & 63);
            uint64_t *g = group[l];
            if (lows[j] & bit)
                for (int q = 0; q < S; q++) g[q] |= s[q];
            else
                for (int q = 0; q < S; q++) g[q] = s[q];
            lows[j] |= bit;
            break;
        }
    }
    uint64_t comp[S];
    for (int j = 0; j < S; j++) comp[j] = sig[(size_t)seed * S + j];
    for (bool grown = true; grown;) {
        grown = false;
        for (int j = 0; j < S; j++)
            for (uint64_t x = lows[j]; x != 0; x &= x - 1) {
                const uint64_t *g = group[64 * j + __builtin_ctzll(x)];
                uint64_t meet = 0;
                for (int q = 0; q < S; q++) meet |= g[q] & comp[q];
                if (meet) {
                    for (int q = 0; q < S; q++) comp[q] |= g[q];
                    lows[j] &= ~(x & -x);
                    grown = true;
                }
            }
    }
    int taken = 0;
    for (int i = 0; i < n; i++) {
        const uint64_t *s = sig.data() + (size_t)i * S;
        uint64_t meet = 0;
        for (int q = 0; q < S; q++) meet |= s[q] & comp[q];
        bool joined = i == seed || meet != 0;
        in[i] = joined ? 1 : 0;
        taken += joined;
    }
    return taken;
}

// The cubes of a list joined to one of them through chains of shared active
// variables. A cube's active variables (those it leaves open beyond c) are
// written one bit each: binary variables as the even bits of their pairs,
// the others one bit a variable after them. A cube then joins the component
// when its bits meet the component's, which holds the union of its members'
// bits: the intersection of the members is open exactly where one of them
// is, so this is the component a seed grown by intersection finds.
int cube_list_component(set_t *cubes, int n, const set_word_t *c, int seed, uint8_t *in)
{
    // The layout through locals: the signature stores would otherwise make
    // every field be read again.
    const int nb = cube.num_binary_vars, nv = cube.num_vars;
    const int bw = cube.last_binary_word > 0 ? cube.last_binary_word : 0;
    const int sw = bw + (nv - nb + 31) / 32;
    if (nv == nb && bw >= 1 && bw <= 4) {
        switch (bw) {
        case 1: return binary_component<1>(cubes, n, c, seed, in);
        case 2: return binary_component<2>(cubes, n, c, seed, in);
        case 3: return binary_component<3>(cubes, n, c, seed, in);
        default: return binary_component<4>(cubes, n, c, seed, in);
        }
    }
    int taken = 0;
    if (nv == nb && bw > 4 && with_fixed_words(bw, [&]<int W>() {
            if constexpr (W > 4)
                taken = wide_binary_component<W>(cubes, n, c, seed, in);
        }))
        return taken;
    if (nv == nb && bw <= 4) {
        // No binary word: no cube has an active variable.
        std::memset(in, 0, (size_t)n);
        in[seed] = 1;
        return 1;
    }
    static std::vector<uint32_t> words;
    words.assign((size_t)n * (size_t)sw, 0);
    for (int w = 1; w <= bw; w++) {
        const uint32_t mask = binary_word_mask(w);
        const uint32_t cw = c[w];
        uint32_t *s = words.data() + (w - 1);
        for (int i = 0; i < n; i++, s += sw) {
            uint32_t x = cubes[i][w] | cw;
            *s = ~(x & (x >> 1)) & mask;
        }
    }
    for (int v = nb; v < nv; v++) {
        const set_word_t *m = cube.var_mask[v];
        const int fw = cube.first_word[v], lw = cube.last_word[v];
        const int k = v - nb;
        uint32_t *s = words.data() + bw + (k >> 5);
        for (int i = 0; i < n; i++, s += sw) {
            const set_word_t *a = cubes[i];
            for (int w = fw; w <= lw; w++)
                if (((a[w] | c[w]) & m[w]) != m[w]) {
                    *s |= 1u << (k & 31);
                    break;
                }
        }
    }
    return component_of_bits(words.data(), sw, n, seed, in);
}

int cubes_share_active_var(const set_word_t *a, const set_word_t *b, const set_word_t *c)
{
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t x = partial_pairs(a[w] | c[w], w) & partial_pairs(b[w] | c[w], w);
        if (x) return 1;
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        const set_word_t *m = cube.var_mask[v];
        bool a_partial = false, b_partial = false;
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++) {
            if (((a[w] | c[w]) & m[w]) != m[w]) a_partial = true;
            if (((b[w] | c[w]) & m[w]) != m[w]) b_partial = true;
        }
        if (a_partial && b_partial) return 1;
    }
    return 0;
}

int cube_or_full(const set_word_t *a, const set_word_t *b)
{
    const set_word_t *f = cube.full_set;
    for (int w = set_words(f); w > 0; w--)
        if ((a[w] | b[w]) != f[w]) return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Comparisons
// ---------------------------------------------------------------------------

static inline int compare_data_desc(const set_word_t *a, const set_word_t *b)
{
    for (int w = set_words(a); w > 0; w--)
        if (a[w] != b[w]) return a[w] > b[w] ? -1 : 1;
    return 0;
}

int cube_compare_desc(const void *pa, const void *pb)
{
    const set_word_t *a = *static_cast<const set_t *>(pa);
    const set_word_t *b = *static_cast<const set_t *>(pb);
    unsigned ka = set_get_key(a), kb = set_get_key(b);
    if (ka != kb) return ka > kb ? -1 : 1;
    return compare_data_desc(a, b);
}

int cube_compare_asc(const void *pa, const void *pb) { return -cube_compare_desc(pa, pb); }

int set_compare_desc(const void *pa, const void *pb)
{
    return compare_data_desc(*static_cast<const set_t *>(pa), *static_cast<const set_t *>(pb));
}

int cube_compare_masked(const void *pa, const void *pb)
{
    const set_word_t *a = *static_cast<const set_t *>(pa);
    const set_word_t *b = *static_cast<const set_t *>(pb);
    const set_word_t *m = cube.temp_sets[0];
    for (int w = set_words(a); w > 0; w--) {
        uint32_t x = a[w] | m[w], y = b[w] | m[w];
        if (x != y) return x > y ? -1 : 1;
    }
    return 0;
}

int cube_compare_desc_nulls(const set_word_t *a, const set_word_t *b)
{
    if (!a) return b ? 1 : 0;
    if (!b) return -1;
    set_t sa = const_cast<set_t>(a), sb = const_cast<set_t>(b);
    return cube_compare_desc(&sa, &sb);
}

// ---------------------------------------------------------------------------
// Cost
// ---------------------------------------------------------------------------

void cover_cost(const cover_t *F, cover_cost_t *cost)
{
    cube_list_t T = cube_list_from_cover(F);
    cube_list_count(T);
    cube_list_free(T);
    int64_t in = 0, out = 0, mv = 0;
    int64_t cubes = F->count;
    for (int v = 0; v < cube.num_binary_vars; v++) in += cube_counts.var_zeros[v];
    for (int v = cube.num_binary_vars; v < cube.num_vars - 1; v++) {
        int64_t ps = cube.part_size[v] < 0 ? -(int64_t)cube.part_size[v] : cube.part_size[v];
        if (cube.sparse[v])
            mv += cubes * ps - cube_counts.var_zeros[v];
        else
            mv += cube_counts.var_zeros[v];
    }
    if (cube.num_vars != cube.num_binary_vars) {
        int v = cube.num_vars - 1;
        int64_t ps = cube.part_size[v] < 0 ? -(int64_t)cube.part_size[v] : cube.part_size[v];
        out = cubes * ps - cube_counts.var_zeros[v];
    }
    int64_t total = in + out + mv;
    if (total > INT32_MAX) minimizer_fatal("cover_cost: literal count overflows");
    cost->cubes = (int32_t)cubes;
    cost->in = (int32_t)in;
    cost->out = (int32_t)out;
    cost->mv = (int32_t)mv;
    cost->total = (int32_t)total;
}

void cover_cost_copy(const cover_cost_t *from, cover_cost_t *to) { *to = *from; }

void minimiser_step_done(const cover_t *F, cover_cost_t *cost) { cover_cost(F, cost); }
