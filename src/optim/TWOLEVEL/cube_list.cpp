// Cube lists: cubes named by pointer with a shared cofactor cube, the two
// cofactor operations, the counting pass and the split.
#include "optim/TWOLEVEL/twolevel_private.h"

#include <cstring>
#include <vector>

static cube_list_t list_new(int max_cubes)
{
    cube_list_t T = tl_alloc_array_unset<set_t>((size_t)max_cubes + 3);
    T[0] = cube_new();
    return T;
}

static void list_close(cube_list_t T, set_t *last)
{
    *last++ = nullptr;
    cube_list_set_end(T, last);
}

static set_t *list_add_cover(set_t *pos, const cover_t *A)
{
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) *pos++ = p;
    return pos;
}

cube_list_t cube_list_from_cover(const cover_t *A)
{
    cube_list_t T = list_new(A->count);
    list_close(T, list_add_cover(cube_list_begin(T), A));
    return T;
}

cube_list_t cube_list_from_two_covers(const cover_t *A, const cover_t *B)
{
    cube_list_t T = list_new(A->count + B->count);
    set_t *pos = list_add_cover(cube_list_begin(T), A);
    list_close(T, list_add_cover(pos, B));
    return T;
}

cube_list_t cube_list_from_three_covers(const cover_t *A, const cover_t *B, const cover_t *C)
{
    cube_list_t T = list_new(A->count + B->count + C->count);
    set_t *pos = list_add_cover(cube_list_begin(T), A);
    pos = list_add_cover(pos, B);
    list_close(T, list_add_cover(pos, C));
    return T;
}

cover_t *cube_list_to_cover(cube_list_t T)
{
    cover_t *F = sf_create(cube_list_size(T), cube.size);
    set_t cof = cube_list_cof(T);
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        set_t q = sf_set(F, F->count++);
        set_zero(q, cube.size);
        set_unite(q, *pp, cof);
        q[0] = (uint32_t)set_words(q);
    }
    return F;
}

void cube_list_free(cube_list_t T)
{
    if (!T) return;
    set_free(T[0]);
    tl_free(T);
}

// The even bit of a pair of each word of a layout of binary variables in W
// words, two set words to a 64-bit word as set_pair gives them.
template <int W> static uint64_t binary_pair_mask(int k)
{
    auto word = [](int w) { return w < cube.last_binary_word ? 0x55555555u : cube.last_binary_word_mask; };
    uint64_t hi = 2 * k + 1 < W ? (uint64_t)word(2 * k + 2) : 0;
    return (uint64_t)word(2 * k + 1) | hi << 32;
}

// The cubes of a list meeting c, for layouts of binary variables only in W
// words: the test of cube_intersects with c's words and the masks of the
// layout in fixed-size locals, two set words a step.
template <int W> static set_t *cubes_meeting(cube_list_t T, const set_word_t *c, set_t *out)
{
    constexpr int K = (W + 1) / 2;
    uint64_t cw[K], mask[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        cw[k] = set_pair<W>(c, k);
        mask[k] = binary_pair_mask<W>(k);
    }
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        set_t p = *pp;
        uint64_t empty = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<W>(p, k) & cw[k];
            empty |= ~(x | (x >> 1)) & mask[k];
        }
        if (p != c && empty == 0) *out++ = p;
    }
    return out;
}

// The cubes of a list at distance 0 or 1 from m, in the same layouts.
template <int W> static set_t *cubes_near(cube_list_t T, const set_word_t *m, set_t *out)
{
    constexpr int K = (W + 1) / 2;
    uint64_t mw[K], mask[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        mw[k] = set_pair<W>(m, k);
        mask[k] = binary_pair_mask<W>(k);
    }
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        set_t p = *pp;
        int d = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<W>(p, k) & mw[k];
            uint64_t e = ~(x | (x >> 1)) & mask[k];
            d += e == 0 ? 0 : (e & (e - 1)) ? 2 : 1;
        }
        if (d < 2) *out++ = p;
    }
    return out;
}

template <int W> static set_t *cubes_holding(cube_list_t T, const set_word_t *t, set_t *out)
{
    constexpr int K = (W + 1) / 2;
    const set_word_t *cof = cube_list_cof(T);
    uint64_t need[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) need[k] = set_pair<W>(t, k) & ~set_pair<W>(cof, k);
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        uint64_t lacked = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) lacked |= need[k] & ~set_pair<W>(*pp, k);
        if (lacked == 0) *out++ = *pp;
    }
    return out;
}

void cube_list_keep_holding(cube_list_t T, const set_word_t *t)
{
    set_t *out = cube_list_begin(T);
    if (!with_fixed_words(set_words(t), [&]<int W>() { out = cubes_holding<W>(T, t, out); })) {
        const set_word_t *cof = cube_list_cof(T);
        const int words = set_words(t);
        for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
            uint32_t lacked = 0;
            for (int w = 1; w <= words; w++) lacked |= t[w] & ~((*pp)[w] | cof[w]);
            if (lacked == 0) *out++ = *pp;
        }
    }
    list_close(T, out);
}

void cube_list_keep_near(cube_list_t T, const set_word_t *m)
{
    set_t *out = cube_list_begin(T);
    if (cube.num_vars != cube.num_binary_vars ||
        !with_fixed_words(cube.last_binary_word, [&]<int W>() { out = cubes_near<W>(T, m, out); })) {
        for (set_t *pp = cube_list_begin(T); *pp; ++pp)
            if (cube_distance_01(*pp, m) < 2) *out++ = *pp;
    }
    list_close(T, out);
}

cube_list_t cube_list_cofactor(cube_list_t T, const set_word_t *c)
{
    cube_list_t R = list_new(cube_list_size(T));
    set_t cof = cube_list_cof(R);
    set_minus(cof, cube.full_set, c);
    set_unite(cof, cof, cube_list_cof(T));
    set_t *out = cube_list_begin(R);
    if (cube.num_vars == cube.num_binary_vars &&
        with_fixed_words(cube.last_binary_word, [&]<int W>() { out = cubes_meeting<W>(T, c, out); })) {
        list_close(R, out);
        return R;
    }
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        set_t p = *pp;
        if (p != c && cube_intersects(p, c)) *out++ = p;
    }
    list_close(R, out);
    return R;
}

cube_list_t cube_list_cofactor_var(cube_list_t T, const set_word_t *c, int v)
{
    cube_list_t R = list_new(cube_list_size(T));
    set_t cof = cube_list_cof(R);
    set_minus(cof, cube.full_set, c);
    set_unite(cof, cof, cube_list_cof(T));
    const set_word_t *m = cube.var_mask[v];
    int fw = cube.first_word[v], lw = cube.last_word[v];
    set_t *out = cube_list_begin(R);
    if (fw == lw) {
        // A variable within one word (every binary one): one test a cube.
        const uint32_t cm = c[fw] & m[fw];
        for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
            set_t p = *pp;
            if (p != c && (p[fw] & cm) != 0) *out++ = p;
        }
        list_close(R, out);
        return R;
    }
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        set_t p = *pp;
        if (p == c) continue;
        for (int w = fw; w <= lw; w++)
            if (p[w] & c[w] & m[w]) {
                *out++ = p;
                break;
            }
    }
    list_close(R, out);
    return R;
}

// The pass of cube_list_ceiling_unless_full for sets of W words, the
// ceiling, the cofactor and the full set in fixed-size locals.
template <int W> static bool ceiling_unless_full(cube_list_t T, set_t ceil)
{
    constexpr int K = (W + 1) / 2;
    const set_word_t *cof = cube_list_cof(T), *full = cube.full_set;
    uint64_t c[K], f[K], u[K];
    ceil[0] = cof[0];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        c[k] = set_pair<W>(cof, k);
        f[k] = set_pair<W>(full, k);
        u[k] = c[k];
    }
    bool found = false;
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        uint64_t differs = 0;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = set_pair<W>(p, k);
            u[k] |= x;
            differs |= (x | c[k]) ^ f[k];
        }
        if (differs == 0) {
            found = true;
            break;
        }
    }
#pragma GCC unroll 16
    for (int w = 0; w < W; w++) ceil[w + 1] = (uint32_t)(u[w / 2] >> (32 * (w & 1)));
    return found;
}

bool cube_list_ceiling_unless_full(cube_list_t T, set_t ceil)
{
    const set_word_t *cof = cube_list_cof(T), *full = cube.full_set;
    const int words = set_words(full);
    bool found = false;
    if (with_fixed_words(words, [&]<int W>() { found = ceiling_unless_full<W>(T, ceil); }))
        return found;
    for (int w = 0; w <= words; w++) ceil[w] = cof[w];
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        uint32_t differs = 0;
        for (int w = 1; w <= words; w++) {
            ceil[w] |= p[w];
            differs |= (p[w] | cof[w]) ^ full[w];
        }
        if (differs == 0) return true;
    }
    return false;
}

template <int W> static void meet_all(cube_list_t T, set_t k)
{
    uint32_t m[W];
    #pragma GCC unroll 16
    for (int w = 0; w < W; w++) m[w] = k[w + 1];
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        #pragma GCC unroll 16
        for (int w = 0; w < W; w++) m[w] &= p[w + 1];
    }
    #pragma GCC unroll 16
    for (int w = 0; w < W; w++) k[w + 1] = m[w];
}

void cube_list_meet_all(cube_list_t T, set_t k)
{
    if (with_fixed_words(set_words(k), [&]<int W>() { meet_all<W>(T, k); }))
        return;
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) set_intersect(k, k, *pp);
}

template <int W> static void ceiling(cube_list_t T, set_t ceil)
{
    constexpr int K = (W + 1) / 2;
    const set_word_t *cof = cube_list_cof(T);
    uint64_t u[K];
    ceil[0] = cof[0];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) u[k] = set_pair<W>(cof, k);
    for (set_t *pp = cube_list_begin(T); *pp; ++pp)
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) u[k] |= set_pair<W>(*pp, k);
#pragma GCC unroll 16
    for (int w = 0; w < W; w++) ceil[w + 1] = (uint32_t)(u[w / 2] >> (32 * (w & 1)));
}

void cube_list_ceiling(cube_list_t T, set_t ceil)
{
    const set_word_t *cof = cube_list_cof(T);
    const int words = set_words(cube.full_set);
    if (with_fixed_words(words, [&]<int W>() { ceiling<W>(T, ceil); }))
        return;
    for (int w = 0; w <= words; w++) ceil[w] = cof[w];
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        for (int w = 1; w <= words; w++) ceil[w] |= p[w];
    }
}

// Byte k of spread[b] is bit k of b: eight counters a byte wide are then
// advanced by one 64-bit addition.
static const uint64_t *spread_table()
{
    static uint64_t table[256];
    static bool ready = false;
    if (!ready) {
        for (int b = 0; b < 256; b++) {
            uint64_t t = 0;
            for (int k = 0; k < 8; k++)
                if (b & (1 << k)) t |= (uint64_t)1 << (8 * k);
            table[b] = t;
        }
        ready = true;
    }
    return table;
}

// The zeros of the open parts of the cubes, counted in byte-wide lanes,
// four lanes of eight parts for every word, and moved to part_zeros before
// a lane can overflow; two set words a step (set_pair); open and touched
// are indexed from word 1.
template <int W> static void count_in_lanes(set_t *first, const uint32_t *open, uint32_t *touched, int32_t *pz)
{
    constexpr int K = (W + 1) / 2;
    const uint64_t *spread = spread_table();
    uint64_t op[K], tc[K];
    uint64_t lane[8 * K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        op[k] = set_pair<W>(open, k);
        tc[k] = 0;
    }
    for (int k = 0; k < 8 * K; k++) lane[k] = 0;
    auto flush = [&]() {
        for (int k = 0; k < 4 * W; k++) {
            if (!lane[k]) continue;
            int base = 8 * k;
            // The last word's lanes may run past the cube's parts; those
            // bytes are always zero and have no counter.
            int parts = cube.size - base < 8 ? cube.size - base : 8;
            for (int b = 0; b < parts; b++) pz[base + b] += (int)((lane[k] >> (8 * b)) & 0xffu);
            lane[k] = 0;
        }
    };
    int pending = 0;
    for (set_t *pp = first; *pp; ++pp) {
        const set_word_t *p = *pp;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = op[k] & ~set_pair<W>(p, k);
            if (!x) continue;
            tc[k] |= x;
            // One or two zeros (the usual case of a sparse cube) cost less
            // counted bit by bit than through the lanes.
            uint64_t y = x & (x - 1);
            if ((y & (y - 1)) == 0) {
                pz[(k << 6) + __builtin_ctzll(x)]++;
                if (y) pz[(k << 6) + __builtin_ctzll(y)]++;
                continue;
            }
            uint32_t lo = (uint32_t)x, hi = (uint32_t)(x >> 32);
            uint64_t *l = lane + 8 * k;
            l[0] += spread[lo & 0xffu];
            l[1] += spread[(lo >> 8) & 0xffu];
            l[2] += spread[(lo >> 16) & 0xffu];
            l[3] += spread[lo >> 24];
            if (hi) {
                l[4] += spread[hi & 0xffu];
                l[5] += spread[(hi >> 8) & 0xffu];
                l[6] += spread[(hi >> 16) & 0xffu];
                l[7] += spread[hi >> 24];
            }
        }
        if (++pending == 255) {
            flush();
            pending = 0;
        }
    }
    flush();
#pragma GCC unroll 16
    for (int w = 0; w < W; w++) touched[w + 1] = (uint32_t)(tc[w / 2] >> (32 * (w & 1)));
}

// The zeros of the open parts counted one by one, for sets of W words, two
// set words a step; open and touched are indexed from word 1.
template <int W> static void count_one_by_one(set_t *first, const uint32_t *open, uint32_t *touched, int32_t *pz)
{
    constexpr int K = (W + 1) / 2;
    uint64_t op[K], tc[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; k++) {
        op[k] = set_pair<W>(open, k);
        tc[k] = 0;
    }
    for (set_t *pp = first; *pp; ++pp) {
        const set_word_t *p = *pp;
#pragma GCC unroll 8
        for (int k = 0; k < K; k++) {
            uint64_t x = op[k] & ~set_pair<W>(p, k);
            tc[k] |= x;
            for (; x != 0; x &= x - 1) pz[(k << 6) + __builtin_ctzll(x)]++;
        }
    }
#pragma GCC unroll 16
    for (int w = 0; w < W; w++) touched[w + 1] = (uint32_t)(tc[w / 2] >> (32 * (w & 1)));
}

void cube_list_count(cube_list_t T)
{
    int32_t *pz = cube_counts.part_zeros;
    std::memset(pz, 0, sizeof(int32_t) * (size_t)cube.size);
    const set_word_t *cof = cube_list_cof(T);
    const set_word_t *full = cube.full_set;
    int words = set_words(full);
    // open: the parts outside the cofactor; touched: those some cube lacks.
    static std::vector<uint32_t> open, touched;
    if (open.size() < (size_t)words + 1) {
        open.resize((size_t)words + 1);
        touched.resize((size_t)words + 1);
    }
    for (int w = 1; w <= words; w++) {
        open[(size_t)w] = full[w] & ~cof[w];
        touched[(size_t)w] = 0;
    }
    // Most lists of a deep recursion hold a few cubes: their zeros are
    // counted one by one, without the lanes' setting up and flushing. The
    // usual layouts, up to 256 binary variables, have the lanes, the open
    // parts and the touched ones in locals of a fixed size.
    const bool few = cube_list_size(T) < 64;
    if (with_fixed_words(words, [&]<int W>() {
            if (few)
                count_one_by_one<W>(cube_list_begin(T), open.data(), touched.data(), pz);
            else
                count_in_lanes<W>(cube_list_begin(T), open.data(), touched.data(), pz);
        })) {
    } else if (few) {
        for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
            const set_word_t *p = *pp;
            for (int w = 1; w <= words; w++) {
                uint32_t x = open[(size_t)w] & ~p[w];
                touched[(size_t)w] |= x;
                for (; x != 0; x &= x - 1) pz[((w - 1) << 5) + __builtin_ctz(x)]++;
            }
        }
    } else {
        const uint64_t *spread = spread_table();
        // The zeros of each part are counted in byte-wide lanes, four lanes
        // of eight parts for every word, and moved to part_zeros before a
        // lane can overflow.
        static std::vector<uint64_t> lanes;
        lanes.assign((size_t)words * 4, 0);
        auto flush = [&]() {
            for (int w = 1; w <= words; w++)
                for (int b = 0; b < 4; b++) {
                    uint64_t &lane = lanes[(size_t)(w - 1) * 4 + (size_t)b];
                    if (!lane) continue;
                    int base = ((w - 1) << 5) + 8 * b;
                    // The last word's lanes may run past the cube's parts;
                    // those bytes are always zero and have no counter.
                    int parts = cube.size - base < 8 ? cube.size - base : 8;
                    for (int k = 0; k < parts; k++) pz[base + k] += (int)((lane >> (8 * k)) & 0xffu);
                    lane = 0;
                }
        };
        int pending = 0;
        for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
            const set_word_t *p = *pp;
            uint64_t *lane = lanes.data();
            for (int w = 1; w <= words; w++, lane += 4) {
                uint32_t x = open[(size_t)w] & ~p[w];
                if (!x) continue;
                touched[(size_t)w] |= x;
                lane[0] += spread[x & 0xffu];
                lane[1] += spread[(x >> 8) & 0xffu];
                lane[2] += spread[(x >> 16) & 0xffu];
                lane[3] += spread[x >> 24];
            }
            if (++pending == 255) {
                flush();
                pending = 0;
            }
        }
        flush();
    }

    // The layout and the count arrays through locals: stores to the counts
    // would otherwise make every field of the layout be read again.
    const int nv = cube.num_vars, nb = cube.num_binary_vars;
    const int32_t *__restrict fp = cube.first_part;
    const int32_t *__restrict lp = cube.last_part;
    const int32_t *__restrict zp = pz;
    int32_t *__restrict vz = cube_counts.var_zeros;
    int32_t *__restrict ap = cube_counts.active_parts;
    int32_t *__restrict iu = cube_counts.is_unate;
    int best = -1, most_active = 0, most_zeros = 0, best_balance = 32000;
    int active_vars = 0, unate_vars = 0;
    auto consider = [&](int v, int zeros, int active, int balance) {
        vz[v] = zeros;
        ap[v] = active;
        iu[v] = active == 1;
        active_vars += active > 0;
        unate_vars += active == 1;
        bool better = active > most_active ||
                      (active == most_active && (zeros > most_zeros || (zeros == most_zeros && balance < best_balance)));
        if (better) {
            best = v;
            most_active = active;
            most_zeros = zeros;
            best_balance = balance;
        }
    };
    // Binary variables come first, two parts each, sixteen to a word. Most
    // variables of a deep list are open in none of its cubes: they count
    // nothing, and such a variable is the choice only until any other, so
    // only the first of them matters, and the others are skipped by the
    // word of parts that some cube lacks.
    if (nb > 0) {
        std::memset(vz, 0, sizeof(int32_t) * (size_t)nb);
        std::memset(ap, 0, sizeof(int32_t) * (size_t)nb);
        std::memset(iu, 0, sizeof(int32_t) * (size_t)nb);
    }
    for (int base = 0; base < nb; base += 16) {
        int span = nb - base < 16 ? nb - base : 16;
        uint32_t t = touched[(size_t)(base >> 4) + 1];
        uint32_t pairs = (t | (t >> 1)) & 0x55555555u;
        if (span < 16) pairs &= (1u << (2 * span)) - 1;
        if (best < 0 && (pairs & 1u) == 0) {
            best = base;
            best_balance = 0;
        }
        for (uint32_t x = pairs; x != 0; x &= x - 1) {
            int v = base + (__builtin_ctz(x) >> 1);
            int z0 = zp[2 * v], z1 = zp[2 * v + 1];
            consider(v, z0 + z1, (z0 > 0) + (z1 > 0), z0 > z1 ? z0 : z1);
        }
    }
    for (int v = nb; v < nv; v++) {
        int zeros = 0, active = 0;
        for (int i = fp[v]; i <= lp[v]; i++) {
            zeros += zp[i];
            if (zp[i] > 0) active++;
        }
        consider(v, zeros, active, active);
    }
    cube_counts.active_vars = active_vars;
    cube_counts.unate_vars = unate_vars;
    cube_counts.split_var = best;
}

int cube_list_split_select(cube_list_t T, set_t *left, set_t *right)
{
    int v = cube_counts.split_var;
    set_t cl = cube_new(), cr = cube_new();
    set_minus(cl, cube.full_set, cube.var_mask[v]);
    set_assign(cr, cl);
    const set_word_t *cof = cube_list_cof(T);
    int k = 0;
    for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
        if (!set_has_element(cof, i)) k++;
    int half = k / 2, seen = 0;
    for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++) {
        if (set_has_element(cof, i)) continue;
        set_insert_element(seen++ < half ? cl : cr, i);
    }
    *left = cl;
    *right = cr;
    return v;
}
