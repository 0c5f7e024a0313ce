// Complement of a cover and single-output simplification, by the unate
// recursive paradigm over cube lists.
#include "optim/TWOLEVEL/twolevel_private.h"

#include <cstring>
#include <vector>

cover_t *cube_complement(const set_word_t *c)
{
    cover_t *R = sf_create(cube.num_vars, cube.size);
    set_t inv = cube.temp_sets[7];
    set_zero(inv, cube.size);
    set_minus(inv, cube.full_set, c);
    set_t t = cube.temp_sets[4];
    for (int v = 0; v < cube.num_vars; v++) {
        const set_word_t *m = cube.var_mask[v];
        bool lacks = false;
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            if (inv[w] & m[w]) {
                lacks = true;
                break;
            }
        if (!lacks) continue;
        set_zero(t, cube.size);
        set_select(t, inv, cube.full_set, m);
        sf_add_set(R, t);
    }
    return R;
}

// The union of the cofactor and every cube of the list, into ceil.
static set_t list_ceiling(cube_list_t T, set_t ceil)
{
    set_assign(ceil, cube_list_cof(T));
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) set_unite(ceil, ceil, *pp);
    return ceil;
}

static cover_t *full_cover(void)
{
    cover_t *R = sf_create(1, cube.size);
    sf_add_set(R, cube.full_set);
    return R;
}

static void complement_into(cube_list_t T, cover_t *out);

// The bound of cover_complement_capped: once the partial results held at
// the same time exceed it, the recursion gives up and unwinds without
// further work. Unbounded (negative) for cover_complement.
static int64_t complement_limit = -1;
static bool complement_over = false;

static void note_size(const cover_t *out)
{
    if (complement_limit >= 0 && out->count > complement_limit) complement_over = true;
}

// Makes room in out for n more cubes.
static void reserve_cubes(cover_t *out, int n)
{
    int64_t need = (int64_t)out->count + n;
    if (need > out->capacity) {
        int64_t grown = (int64_t)out->capacity + out->capacity / 2 + 1;
        if (grown < need) grown = need;
        if (grown > INT32_MAX) minimizer_fatal("sf_add_set: family too large");
        out->capacity = (int)grown;
        out->data = static_cast<set_word_t *>(
            tl_realloc(out->data, (size_t)out->capacity * (size_t)out->words_per_set * sizeof(set_word_t)));
    }
}

// Appends every cube of A to out in one copy (A is released).
static void append_cover(cover_t *out, cover_t *A)
{
    if (A->count > 0) {
        reserve_cubes(out, A->count);
        std::memcpy(sf_set(out, out->count), A->data, (size_t)A->count * (size_t)A->words_per_set * sizeof(set_word_t));
        out->count += A->count;
    }
    sf_release(A);
}

// With out set, a result of the recursion (the column-of-zeros case) is
// appended to out instead of returned, and *result is left null.
static bool complement_special_cases(cube_list_t T, cover_t **result, cover_t *out)
{
    set_t cof = cube_list_cof(T);
    set_t *first = cube_list_begin(T);
    if (!first[0]) {
        cube_list_free(T);
        *result = full_cover();
        return true;
    }
    if (!first[1]) {
        set_unite(cof, cof, first[0]);
        *result = cube_complement(cof);
        cube_list_free(T);
        return true;
    }
    for (set_t *pp = first; *pp; ++pp)
        if (cube_or_full(*pp, cof)) {
            cube_list_free(T);
            *result = sf_create(0, cube.size);
            return true;
        }
    set_t ceil = list_ceiling(T, set_new(cube.size));
    if (!set_is_equal(ceil, cube.full_set)) {
        cover_t *C = cube_complement(ceil);
        set_t missing = set_minus(ceil, cube.full_set, ceil);
        set_unite(cof, cof, missing);
        set_free(ceil);
        if (out) {
            complement_into(T, out);
            append_cover(out, C);
            note_size(out);
            *result = nullptr;
        } else {
            cover_t *rest = cover_complement(T);
            if (rest == nullptr) {
                sf_release(C); // given up under a bound
                *result = nullptr;
            } else {
                *result = sf_append(rest, C);
            }
        }
        return true;
    }
    set_free(ceil);
    cube_list_count(T);
    if (cube_counts.active_vars == 1) {
        cube_list_free(T);
        *result = sf_create(0, cube.size);
        return true;
    }
    if (cube_counts.unate_vars == cube_counts.active_vars) {
        cover_t *A = cover_to_unate_matrix(T);
        cube_list_free(T);
        A = unate_complement(A);
        if (out) {
            // most of a large complement's cubes come from these leaves:
            // they are written where they stay, not built and copied
            reserve_cubes(out, A->count);
            unate_matrix_append(A, out);
            note_size(out);
            *result = nullptr;
        } else {
            *result = unate_matrix_to_cover(A);
        }
        sf_release(A);
        return true;
    }
    return false;
}

static void merge_in_place(cover_t *out, int start, int mid, cube_list_t T, const set_word_t *cl,
                           const set_word_t *cr, int v, int raising);

// The partial results of a recursion are built one after the other in one
// growing cover and merged where they lie: a new cover per merge copied every
// cube once per level of the recursion, and a large complement keeps nearly
// all its cubes from the bottom of the recursion to the top.
static void complement_split_into(cube_list_t T, cover_t *out)
{
    set_t cl, cr;
    int v = cube_list_split_select(T, &cl, &cr);
    int start = out->count;
    complement_into(cube_list_cofactor_var(T, cl, v), out);
    int mid = out->count;
    if (!complement_over) complement_into(cube_list_cofactor_var(T, cr, v), out);
    if (complement_over) {
        set_free(cl);
        set_free(cr);
        cube_list_free(T);
        return;
    }
    int64_t nl = mid - start, nr = out->count - mid, nt = cube_list_size(T);
    int raising = nl * nr > (nl + nr) * nt;
    merge_in_place(out, start, mid, T, cl, cr, v, raising);
    set_free(cl);
    set_free(cr);
    cube_list_free(T);
}

static void complement_into(cube_list_t T, cover_t *out)
{
    if (complement_over) {
        cube_list_free(T);
        return;
    }
    cover_t *result;
    if (complement_special_cases(T, &result, out)) {
        if (result) {
            append_cover(out, result);
            note_size(out);
        }
        return;
    }
    complement_split_into(T, out);
}

cover_t *cover_complement(cube_list_t T)
{
    cover_t *result;
    if (complement_special_cases(T, &result, nullptr)) return result;
    cover_t *out = sf_create(2 * cube_list_size(T) + 16, cube.size);
    complement_split_into(T, out);
    if (complement_over) {
        sf_release(out);
        return nullptr;
    }
    if (out->capacity > out->count) {
        out->capacity = out->count > 0 ? out->count : 1;
        out->data = static_cast<set_word_t *>(
            tl_realloc(out->data, (size_t)out->capacity * (size_t)out->words_per_set * sizeof(set_word_t)));
    }
    return out;
}

cover_t *cover_complement_capped(cube_list_t T, int64_t limit)
{
    complement_limit = limit;
    complement_over = false;
    cover_t *R = cover_complement(T);
    complement_limit = -1;
    complement_over = false;
    return R;
}

// The program's record sort (the same partition and insertion steps, so the
// same order for the same comparisons) specialised to cube pointers under the
// mask of the split variable: the merge sorts every partial result, and the
// comparison through a function pointer on copied records dominated it.
namespace {

struct masked_less {
    const set_word_t *m;
    int operator()(const set_word_t *a, const set_word_t *b) const
    {
        for (int w = set_words(a); w > 0; w--) {
            uint32_t x = a[w] | m[w], y = b[w] | m[w];
            if (x != y)
                return x > y ? -1 : 1;
        }
        return 0;
    }
};

struct masked_sorter {
    masked_less cmp;

    void insertion(set_t *base, size_t n) const
    {
        for (size_t i = 1; i < n; i++) {
            set_t rec = base[i];
            size_t j = i;
            while (j > 0 && cmp(base[j - 1], rec) > 0)
                j--;
            if (j == i)
                continue;
            for (size_t k = i; k > j; k--)
                base[k] = base[k - 1];
            base[j] = rec;
        }
    }

    static void swap(set_t *a, set_t *b)
    {
        set_t t = *a;
        *a = *b;
        *b = t;
    }

    // Heap sort for a range whose partitions keep coming out lopsided (input
    // already in the opposite order), so that no sort grows with n squared.
    void sift(set_t *base, size_t root, size_t n) const
    {
        for (;;) {
            size_t child = 2 * root + 1;
            if (child >= n)
                return;
            if (child + 1 < n && cmp(base[child], base[child + 1]) < 0)
                child++;
            if (cmp(base[root], base[child]) >= 0)
                return;
            swap(base + root, base + child);
            root = child;
        }
    }

    void heap(set_t *base, size_t n) const
    {
        for (size_t i = n / 2; i-- > 0;)
            sift(base, i, n);
        for (size_t end = n; end-- > 1;) {
            swap(base, base + end);
            sift(base, 0, end);
        }
    }

    void quick(set_t *base, size_t n) const
    {
        int depth = 0;
        for (size_t k = n; k > 1; k >>= 1)
            depth += 2;
        quick(base, n, depth);
    }

    void quick(set_t *base, size_t n, int depth) const
    {
        while (n >= 4) {
            if (depth-- == 0) {
                heap(base, n);
                return;
            }
            size_t mid = n / 2;
            set_t *first = base, *middle = base + mid, *last = base + (n - 1);
            if (n > 5) {
                set_t *median = middle;
                if (cmp(*first, *middle) < 0 && cmp(*middle, *last) > 0)
                    median = cmp(*first, *last) >= 0 ? first : last;
                else if (cmp(*first, *middle) > 0 && cmp(*middle, *last) < 0)
                    median = cmp(*first, *last) <= 0 ? first : last;
                swap(median, middle);
            }
            swap(base, middle);
            set_t pivot = base[0];
            size_t i = 0, j = n;
            for (;;) {
                do
                    i++;
                while (i < n && cmp(base[i], pivot) < 0);
                do
                    j--;
                while (cmp(base[j], pivot) > 0);
                if (i >= j)
                    break;
                swap(base + i, base + j);
            }
            swap(base, base + j);
            size_t nl = j, nr = n - j - 1;
            set_t *right = base + j + 1;
            if (nl < nr) {
                small(base, nl, depth);
                base = right;
                n = nr;
            } else {
                small(right, nr, depth);
                n = nl;
            }
        }
        insertion(base, n);
    }

    void small(set_t *base, size_t n, int depth) const
    {
        if (n < 2)
            return;
        if (n == 2) {
            if (cmp(base[0], base[1]) > 0)
                swap(base, base + 1);
            return;
        }
        if (n == 3) {
            insertion(base, n);
            return;
        }
        quick(base, n, depth);
    }
};

} // namespace

// Sorts n cube pointers as cube_sort with cube_compare_masked would.
void cube_sort_masked(set_t *list, size_t n)
{
    if (n < 2)
        return;
    masked_sorter s{{cube.temp_sets[0]}};
    if (n < 4)
        s.insertion(list, n);
    else
        s.quick(list, n);
}

// Distance-1 merge of two lists sorted by cube_compare_masked.
static void compl_merge_equal(set_t *L1, set_t *R1)
{
    set_t *l = L1, *r = R1;
    while (*l && *r) {
        int c = cube_compare_masked(l, r);
        if (c < 0) {
            l++;
        } else if (c > 0) {
            r++;
        } else {
            set_flag_off(*r, SET_ACTIVE);
            set_unite(*l, *l, *r);
            r++;
        }
    }
}

namespace {
// Consecutive cubes of one cover: the two halves of a merge.
struct cube_run {
    set_t first;
    int count;
    int wps;
    set_t at(int i) const { return first + (size_t)i * (size_t)wps; }
};
} // namespace

// Each cube of a half is first cut to its half's splitting cube (cl or cr,
// split on v) and marked active, on the same visit as its hashing. A
// splitting cube is full outside v, so only v's words change.
static inline void cut_to_half(set_t p, const set_word_t *c, int v)
{
    const int lw = cube.last_word[v];
    for (int w = cube.first_word[v]; w <= lw; w++) p[w] &= c[w];
    p[0] |= SET_ACTIVE;
}

// The same distance-1 merge found by content instead of by sorting: the
// cubes of each side are equal outside v to at most one cube of the left
// side when no two left cubes are, and then every right cube meets the same
// left cube as in the sorted walk. A left side with two such cubes is left
// to the sorted walk (it decides which of them takes the right cubes).
// The left cubes go into a table, then the right cubes are looked up in it.
namespace {
struct content_table {
    // A slot holds a left cube's index plus one (0: empty) under the high
    // half of its hash, so that a probe rarely touches a cube: in a large
    // merge both the table and the cubes are far out of the caches. Only
    // the slots of a merge's table are cleared after it.
    std::vector<uint64_t> slots;
    size_t cap = 0, mask = 0;
    int words = 0;
    const set_word_t *m = nullptr;
    cube_run L{};

    uint64_t hash(const set_word_t *a) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int w = 1; w <= words; w++)
            h = (h ^ (a[w] | m[w])) * 1099511628211ull;
        return h;
    }
    size_t slot_of(uint64_t h) const { return (size_t)(h ^ h >> 29) & mask; }
    bool same(const set_word_t *a, const set_word_t *b) const
    {
        for (int w = 1; w <= words; w++)
            if ((a[w] | m[w]) != (b[w] | m[w]))
                return false;
        return true;
    }
    void clear() { std::memset(slots.data(), 0, cap * sizeof(uint64_t)); }
    // An empty table with room for n cubes of the half L, under mask m.
    void start(cube_run half, const set_word_t *mask_v, size_t n)
    {
        size_t c = 16;
        while (c < 2 * n)
            c <<= 1;
        if (slots.size() < c) slots.resize(c, 0);
        cap = c;
        this->mask = c - 1;
        words = set_words(half.first);
        m = mask_v;
        L = half;
    }
    void insert(int i, uint64_t h)
    {
        size_t k = slot_of(h);
        while (slots[k] != 0)
            k = (k + 1) & mask;
        slots[k] = (h & 0xffffffff00000000ull) | (uint64_t)(uint32_t)(i + 1);
    }
    // Whether some cube of the table is equal to a outside v.
    bool holds(const set_word_t *a) const
    {
        uint64_t h = hash(a);
        uint64_t tag = h & 0xffffffff00000000ull;
        for (size_t k = slot_of(h); slots[k] != 0; k = (k + 1) & mask)
            if ((slots[k] & 0xffffffff00000000ull) == tag && same(L.at((int)(uint32_t)slots[k] - 1), a))
                return true;
        return false;
    }
};

// Cuts, hashes and fetches the table slot of the cubes of a half a few
// cubes ahead of their visit, in order; the cubes behind are left alone, so
// a visit may move its cube down over visited ones.
struct ahead_hasher {
    static constexpr int kAhead = 8;
    const content_table &t;
    cube_run A;
    const set_word_t *split;
    int v;
    int next = 0;
    uint64_t ring[kAhead] = {};

    ahead_hasher(const content_table &table, cube_run run, const set_word_t *c, int var)
        : t(table), A(run), split(c), v(var)
    {
        while (next < A.count && next < kAhead) prepare();
    }
    void prepare()
    {
        set_t p = A.at(next);
        cut_to_half(p, split, v);
        uint64_t h = t.hash(p);
        ring[next & (kAhead - 1)] = h;
        __builtin_prefetch(&t.slots[t.slot_of(h)], 1);
        next++;
    }
    // The hash of cube i (visited in order from 0).
    uint64_t take(int i)
    {
        uint64_t h = ring[i & (kAhead - 1)];
        if (next < A.count) prepare();
        return h;
    }
    // Cuts the cubes not reached yet.
    void cut_rest()
    {
        for (; next < A.count; next++) cut_to_half(A.at(next), split, v);
    }
};

content_table the_table;

// Looks right cube i up (visited in order from 0) and unites it into the
// left cube equal to it outside v, which turns it inactive.
struct right_lookup {
    content_table &t;
    ahead_hasher ah;

    void operator()(int i)
    {
        uint64_t h = ah.take(i);
        uint64_t tag = h & 0xffffffff00000000ull;
        for (size_t k = t.slot_of(h); t.slots[k] != 0; k = (k + 1) & t.mask) {
            if ((t.slots[k] & 0xffffffff00000000ull) != tag) continue;
            set_t l = t.L.at((int)(uint32_t)t.slots[k] - 1);
            set_t r = ah.A.at(i);
            if (t.same(l, r)) {
                set_flag_off(r, SET_ACTIVE);
                set_unite(l, l, r);
                break;
            }
        }
    }
};
} // namespace

// Cuts the left half and enters it into the table; false (every left cube
// cut, the table empty) when two left cubes are equal outside v.
static bool content_table_fill(content_table &t, cube_run L, int v, const set_word_t *cl)
{
    t.start(L, cube.var_mask[v], (size_t)L.count);
    ahead_hasher ah(t, L, cl, v);
    for (int i = 0; i < L.count; i++) {
        uint64_t h = ah.take(i);
        uint64_t tag = h & 0xffffffff00000000ull;
        size_t k = t.slot_of(h);
        for (; t.slots[k] != 0; k = (k + 1) & t.mask)
            if ((t.slots[k] & 0xffffffff00000000ull) == tag && t.same(L.at((int)(uint32_t)t.slots[k] - 1), L.at(i))) {
                ah.cut_rest();
                t.clear();
                return false;
            }
        t.slots[k] = tag | (uint64_t)(uint32_t)(i + 1);
    }
    return true;
}

// Whether a already holds every part of raise: uniting the raise then changes
// nothing, whatever the test that would allow it says.
static bool holds_raise(const set_word_t *a, const set_word_t *raise, int fw, int lw)
{
    for (int w = fw; w <= lw; w++)
        if (raise[w] & ~a[w]) return false;
    return true;
}

// Moves cube i of A down to the next kept place when it is still active
// (compacting), and counts the kept cubes.
static inline void keep_active(cube_run A, int i, bool compact, int &kept)
{
    if (!compact) return;
    set_t p = A.at(i);
    if (!set_has_flag(p, SET_ACTIVE)) return;
    set_t to = A.at(kept++);
    if (to != p)
        for (int w = 0; w < A.wps; w++) to[w] = p[w];
}

namespace {
// The cubes of a half filed by one part each lacks, the part of the layout
// fewest of them lack. A cube holds a lift only if the lift lacks every part
// the cube lacks, that one too, so a lift needs the whole test only against
// the cubes filed under the parts it lacks, and of those only against the
// ones whose lacked parts, folded into 64 bits, fall among the lift's. Where
// both halves are large (the merges near the top of a large complement) the
// plain search tried every cube of the other half for every cube of this one.
struct lacked_part_index {
    struct member_t {
        uint64_t lacked; // the lacked parts of the layout, part k at bit k mod 64
        int index;
    };
    std::vector<uint32_t> start; // the cubes of part k: members[start[k] .. start[k + 1])
    std::vector<member_t> members;
    std::vector<int> unfiled; // cubes lacking no part of the layout: tested whole against every lift
    std::vector<set_word_t> filed; // by word: the parts some cube is filed under
    std::vector<uint32_t> count;
    std::vector<int> key;
    cube_run B{};
    int words = 0;

    uint64_t lacked_of(const set_word_t *b) const
    {
        uint64_t folded = 0;
        for (int w = 1; w <= words; w++)
            folded |= (uint64_t)(set_word_t)(~b[w] & cube.full_set[w]) << (32 * ((w - 1) & 1));
        return folded;
    }
    static bool held_by(const set_word_t *lift, const set_word_t *b, int words)
    {
        int w = words;
        while (w > 0 && (lift[w] & ~b[w]) == 0) w--;
        return w == 0;
    }
    void build(cube_run half, int nwords)
    {
        B = half;
        words = nwords;
        size_t parts = (size_t)words * 32;
        count.assign(parts, 0);
        for (int j = 0; j < B.count; j++) {
            const set_word_t *b = B.at(j);
            for (int w = 1; w <= words; w++)
                for (set_word_t x = ~b[w] & cube.full_set[w]; x != 0; x &= x - 1)
                    count[(size_t)(w - 1) * 32 + (size_t)__builtin_ctz(x)]++;
        }
        start.assign(parts + 1, 0);
        filed.assign((size_t)words + 1, 0);
        key.resize((size_t)B.count);
        unfiled.clear();
        for (int j = 0; j < B.count; j++) {
            const set_word_t *b = B.at(j);
            int best = -1;
            for (int w = 1; w <= words; w++)
                for (set_word_t x = ~b[w] & cube.full_set[w]; x != 0; x &= x - 1) {
                    int k = (w - 1) * 32 + __builtin_ctz(x);
                    if (best < 0 || count[(size_t)k] < count[(size_t)best]) best = k;
                }
            key[(size_t)j] = best;
            if (best < 0) {
                unfiled.push_back(j);
                continue;
            }
            start[(size_t)best + 1]++;
            filed[(size_t)(best / 32) + 1] |= (set_word_t)1 << (best % 32);
        }
        for (size_t k = 0; k < parts; k++) start[k + 1] += start[k];
        members.resize(start[parts]);
        std::vector<uint32_t> &next = count;
        next.assign(start.begin(), start.end() - 1);
        for (int j = 0; j < B.count; j++)
            if (key[(size_t)j] >= 0) members[next[(size_t)key[(size_t)j]]++] = member_t{lacked_of(B.at(j)), j};
    }
    // Whether some cube of the half holds lift.
    bool holds(const set_word_t *lift) const
    {
        for (int j : unfiled)
            if (held_by(lift, B.at(j), words)) return true;
        uint64_t lift_lacked = lacked_of(lift);
        for (int fw = 1; fw <= words; fw++)
            for (set_word_t bits = ~lift[fw] & filed[(size_t)fw]; bits != 0; bits &= bits - 1) {
                size_t k = (size_t)(fw - 1) * 32 + (size_t)__builtin_ctz(bits);
                for (uint32_t i = start[k]; i < start[k + 1]; i++)
                    if ((members[i].lacked & ~lift_lacked) == 0 && held_by(lift, B.at(members[i].index), words))
                        return true;
            }
        return false;
    }
};

lacked_part_index the_lacked_index;
} // namespace

// Raises the active cubes of A in variable v towards the other half's
// splitting cube when the lifted cube lies inside some cube of B; with
// compact, the active cubes are moved together at A's start and their count
// returned.
static int compl_raise(cube_run A, cube_run B, const set_word_t *other_split, int v, bool compact)
{
    const set_word_t *m = cube.var_mask[v];
    set_t raise = cube.temp_sets[4];
    set_t lift = cube.temp_sets[5];
    set_zero(raise, cube.size);
    set_intersect(raise, other_split, m);
    set_zero(lift, cube.size);
    const int fw = cube.first_word[v], lw = cube.last_word[v];
    const int words = set_words(other_split);
    // The index pays for its building once a few tens of cubes meet a few
    // tens; which cube of B holds the lift does not matter, only whether one does.
    const bool indexed = B.count >= 32 && (int64_t)A.count * B.count >= 4096;
    if (indexed) the_lacked_index.build(B, words);
    int kept = 0;
    for (int i = 0; i < A.count; i++) {
        set_t a = A.at(i);
        if (set_has_flag(a, SET_ACTIVE) && !holds_raise(a, raise, fw, lw)) {
            // the lift: a with its parts of v replaced by the other half's
            for (int w = 1; w <= words; w++) lift[w] = (m[w] & other_split[w]) | (~m[w] & a[w]);
            bool held = false;
            if (indexed) {
                held = the_lacked_index.holds(lift);
            } else {
                for (int j = 0; j < B.count && !held; j++) {
                    const set_word_t *b = B.at(j);
                    int w = words;
                    while (w > 0 && (lift[w] & ~b[w]) == 0) w--;
                    held = w == 0;
                }
            }
            if (held)
                for (int k = fw; k <= lw; k++) a[k] |= raise[k];
        }
        keep_active(A, i, compact, kept);
    }
    return kept;
}

// Raises the active cubes of A in variable v as long as they stay off the
// on-set (the cubes of T united with its cofactor); compact as above. own_split
// is the splitting cube of A's own half. step(a, raises, up) handles each
// cube a in order (raises(a): whether a may take the raise; up(a) raises
// it) before the compaction; with fresh, A's cubes are cut and flagged by
// the step, and all count as active where the test chooses its method.
template <class Step>
static int compl_raise_onset(cube_run A, const set_word_t *other_split, const set_word_t *own_split, int v,
                             cube_list_t T, bool compact, bool fresh, const Step &step)
{
    const set_word_t *m = cube.var_mask[v];
    set_t raise = cube.temp_sets[4];
    set_t lift = cube.temp_sets[5];
    set_zero(raise, cube.size);
    set_intersect(raise, other_split, m);
    set_zero(lift, cube.size);
    // Every cube of A lies off the on-set, and the lift differs from it
    // only by the raise parts of v: only on-set cubes holding one of those
    // parts can meet a lift.
    const int wps = A.wps;
    const int words = wps - 1;
    int fw = cube.first_word[v], lw = cube.last_word[v];
    const set_word_t *cof = cube_list_cof(T);
    static std::vector<set_word_t> near_store;
    near_store.clear();
    // Nor can an on-set cube that holds every part of A's own half in v:
    // it belongs to that half's list, and each cube of A, off that list and
    // holding some of those parts, misses it in another variable, where the
    // lift is unchanged. Most on-set cubes of a binary split are free in it.
    for (set_t *pp = cube_list_begin(T); *pp; ++pp) {
        const set_word_t *p = *pp;
        bool holds = false, holds_own = true;
        for (int w = fw; w <= lw; w++) {
            set_word_t x = p[w] | cof[w];
            holds = holds || (x & raise[w]) != 0;
            holds_own = holds_own && (own_split[w] & m[w] & ~x) == 0;
        }
        if (!holds || holds_own) continue;
        near_store.push_back((uint32_t)words);
        for (int w = 1; w <= words; w++) near_store.push_back(p[w] | cof[w]);
    }
    const int n = (int)(near_store.size() / (size_t)wps);
    auto near = [&](int i) -> const set_word_t * { return near_store.data() + (size_t)i * (size_t)wps; };
    // Many lifts against many on-set cubes: an on-set cube can meet a lift
    // only where it holds every part the lift holds alone in a binary
    // variable, so the on-set cubes holding each such part (one bit each)
    // name the few worth the whole test.
    // Worth its building from a few tens of on-set cubes and lifts on.
    int active = fresh ? A.count : 0;
    for (int i = 0; !fresh && i < A.count && active <= 16; i++)
        if (set_has_flag(A.at(i), SET_ACTIVE)) active++;
    const int nw = (n + 63) / 64;
    const int bw = cube.last_binary_word;
    const bool indexed = n > 16 && active > 16 && bw >= 1;
    static std::vector<uint64_t> rows, cand;
    auto pair_mask = [](int w) { return w < cube.last_binary_word ? 0x55555555u : cube.last_binary_word_mask; };
    if (indexed) {
        rows.assign((size_t)bw * 32 * (size_t)nw, 0);
        cand.assign((size_t)nw, 0);
        for (int i = 0; i < n; i++) {
            uint64_t bit = 1ull << (i & 63);
            for (int w = 1; w <= bw; w++) {
                uint32_t pm = pair_mask(w);
                for (uint32_t x = near(i)[w] & (pm | pm << 1); x != 0; x &= x - 1)
                    rows[((size_t)(w - 1) * 32 + (size_t)__builtin_ctz(x)) * (size_t)nw + (size_t)(i >> 6)] |= bit;
            }
        }
    }
    // The on-set cube that met the last lifts: neighbouring cubes of a half
    // come from the same branch of the recursion and are mostly stopped by
    // the same few on-set cubes, so those are tried before the index.
    // The layout's masks are read once: the test runs for nearly every cube
    // of every partial result.
    const uint32_t last_pairs = cube.last_binary_word_mask;
    struct mv_words {
        int fw, lw;
        const set_word_t *m;
    };
    static std::vector<mv_words> mvs;
    mvs.clear();
    for (int u = cube.num_binary_vars; u < cube.num_vars; u++)
        mvs.push_back({cube.first_word[u], cube.last_word[u], cube.var_mask[u]});
    auto meets = [&](const set_word_t *x, const set_word_t *p) {
        for (int w = 1; w <= bw; w++) {
            uint32_t y = x[w] & p[w];
            uint32_t pm = w < bw ? 0x55555555u : last_pairs;
            if (~(y | y >> 1) & pm) return false;
        }
        for (const mv_words &r : mvs) {
            bool any = false;
            for (int w = r.fw; w <= r.lw && !any; w++) any = (x[w] & p[w] & r.m[w]) != 0;
            if (!any) return false;
        }
        return true;
    };
    constexpr int kRecent = 2;
    int recent[kRecent];
    int nrecent = 0;
    auto remember = [&](int k, int i) {
        // moves entry k (k == nrecent: a new one) to the front
        if (k == nrecent) {
            if (nrecent < kRecent) nrecent++;
            k = nrecent - 1;
        }
        for (; k > 0; k--) recent[k] = recent[k - 1];
        recent[0] = i;
    };
    auto lift_meets = [&]() {
        if (n <= kRecent) {
            for (int i = 0; i < n; i++)
                if (meets(lift, near(i))) return true;
            return false;
        }
        for (int k = 0; k < nrecent; k++)
            if (meets(lift, near(recent[k]))) {
                if (k > 0) remember(k, recent[k]);
                return true;
            }
        auto found = [&](int i) {
            int k = 0;
            while (k < nrecent && recent[k] != i) k++;
            remember(k, i);
            return true;
        };
        if (!indexed) {
            for (int i = 0; i < n; i++)
                if (meets(lift, near(i))) return found(i);
            return false;
        }
        for (int k = 0; k < nw; k++) cand[(size_t)k] = ~0ull;
        if (n & 63) cand[(size_t)nw - 1] = (1ull << (n & 63)) - 1;
        for (int w = 1; w <= bw; w++) {
            uint32_t pm = pair_mask(w), x = lift[w];
            if (~(x | x >> 1) & pm) return false; // the lift is empty
            for (uint32_t single = (x ^ x >> 1) & pm; single != 0; single &= single - 1) {
                int b = __builtin_ctz(single);
                int part = (x >> b) & 1u ? b : b + 1;
                const uint64_t *row = rows.data() + ((size_t)(w - 1) * 32 + (size_t)part) * (size_t)nw;
                uint64_t any = 0;
                for (int k = 0; k < nw; k++) any |= (cand[(size_t)k] &= row[k]);
                if (any == 0) return false;
            }
        }
        for (int k = 0; k < nw; k++)
            for (uint64_t c = cand[(size_t)k]; c != 0; c &= c - 1) {
                int i = (k << 6) + __builtin_ctzll(c);
                if (meets(lift, near(i))) return found(i);
            }
        return false;
    };
    // whether cube a may take the raise, and the raise itself
    auto raises = [&](const set_word_t *a) {
        if (!set_has_flag(a, SET_ACTIVE) || holds_raise(a, raise, fw, lw)) return false;
        for (int w = 1; w <= words; w++) lift[w] = a[w] | raise[w];
        return !lift_meets();
    };
    auto up = [&](set_t a) {
        for (int w = fw; w <= lw; w++) a[w] |= raise[w];
    };
    int kept = 0;
    for (int i = 0; i < A.count; i++) {
        step(A.at(i), raises, up);
        keep_active(A, i, compact, kept);
    }
    return kept;
}

// The merge and the left half's raising of a merge whose raise is against
// the on-set, split on a binary variable v. Every cube of a half's result
// is then full in v before its cut (each cube of the half's list holds both
// parts of v once its cofactor is added, and nothing below narrows a
// variable that no list leaves open), so a cut left cube holds exactly cl's
// part of v and a cut right cube exactly cr's. (A multiple-valued v gives
// each half's list some of its parts only: the half's cubes may be narrow
// there, and such merges take the general way below.)
// A right cube r equal to a left cube l outside v makes l united with r,
// which is l raised; both lie off the on-set, so the raises of l and of r
// are both free. Each left cube therefore ends up raised exactly when its
// raise is free, merged or not, and a right cube merges exactly when its
// raise is free and some raised left cube equals it outside v. Only the
// raised left cubes go into the table (a few in a hundred of a large
// merge's cubes), and only right cubes free to rise look it up; the caller
// then passes over the right half once, raising, merging and moving it.
static void merge_raising_onset(cube_run L, cube_list_t T, const set_word_t *cl, const set_word_t *cr, int v)
{
    static std::vector<int> raised;
    static std::vector<uint64_t> hashes;
    raised.clear();
    compl_raise_onset(L, cr, cl, v, T, false, true, [&](set_t l, const auto &raises, const auto &up) {
        cut_to_half(l, cl, v);
        if (!raises(l)) return;
        up(l);
        raised.push_back((int)((l - L.first) / L.wps));
    });
    content_table &t = the_table;
    const size_t n = raised.size();
    t.start(L, cube.var_mask[v], n);
    hashes.resize(n);
    for (size_t k = 0; k < n; k++) hashes[k] = t.hash(L.at(raised[k]));
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < n; k++) {
        if (k + kAhead < n) __builtin_prefetch(&t.slots[t.slot_of(hashes[k + kAhead])], 1);
        t.insert(raised[k], hashes[k]);
    }
}

// Merges the two halves lying in out from start: the left one up to mid, the
// right one to the end. Every left cube stays, followed by the right cubes
// still active, in their order.
static void merge_in_place(cover_t *out, int start, int mid, cube_list_t T, const set_word_t *cl,
                           const set_word_t *cr, int v, int raising)
{
    const int wps = out->words_per_set;
    cube_run L{sf_set(out, start), mid - start, wps};
    cube_run R{sf_set(out, mid), out->count - mid, wps};
    set_assign(cube.temp_sets[0], cube.var_mask[v]);
    // Small merges keep the sorted walk: a table costs them more than it saves.
    if (raising != 0 && v < cube.num_binary_vars && L.count + R.count >= 16) {
        merge_raising_onset(L, T, cl, cr, v);
        out->count = mid + compl_raise_onset(R, cl, cr, v, T, true, true, [&](set_t r, const auto &raises, const auto &up) {
            cut_to_half(r, cr, v);
            if (!raises(r)) return;
            if (the_table.holds(r))
                set_flag_off(r, SET_ACTIVE);
            else
                up(r);
        });
        the_table.clear();
        return;
    }
    // The raising steps below treat each cube on its own, so the lists'
    // order matters only to the merge: a sort per merge was most of a large
    // complement's time.
    bool paired = false;
    if (L.count + R.count >= 16 && L.count > 0) {
        paired = content_table_fill(the_table, L, v, cl);
    } else {
        for (int i = 0; i < L.count; i++) cut_to_half(L.at(i), cl, v);
        // with no left cube nothing merges
        paired = L.count == 0;
    }
    if (paired && L.count > 0) {
        right_lookup look{the_table, ahead_hasher(the_table, R, cr, v)};
        for (int i = 0; i < R.count; i++) look(i);
        the_table.clear();
    } else {
        for (int i = 0; i < R.count; i++) cut_to_half(R.at(i), cr, v);
    }
    if (!paired) {
        std::vector<set_t> L1((size_t)L.count + 1, nullptr), R1((size_t)R.count + 1, nullptr);
        for (int i = 0; i < L.count; i++) L1[(size_t)i] = L.at(i);
        for (int i = 0; i < R.count; i++) R1[(size_t)i] = R.at(i);
        cube_sort_masked(L1.data(), (size_t)L.count);
        cube_sort_masked(R1.data(), (size_t)R.count);
        compl_merge_equal(L1.data(), R1.data());
    }
    // The right half's raising also moves its still active cubes down over
    // the merged ones.
    int kept;
    if (raising == 0) {
        compl_raise(L, R, cr, v, false);
        kept = compl_raise(R, L, cl, v, true);
    } else {
        auto raise_if_free = [](set_t a, const auto &raises, const auto &up) {
            if (raises(a)) up(a);
        };
        compl_raise_onset(L, cr, cl, v, T, false, false, raise_if_free);
        kept = compl_raise_onset(R, cl, cr, v, T, true, false, raise_if_free);
    }
    out->count = mid + kept;
}

cover_t *compl_merge(cube_list_t T, cover_t *L, cover_t *R, const set_word_t *cl, const set_word_t *cr, int v,
                     int raising)
{
    cover_t *result = sf_create(L->count + R->count, cube.size);
    for (set_t p = sf_begin(L), e = sf_end(L); p < e; p = sf_next(L, p)) sf_add_set(result, p);
    for (set_t p = sf_begin(R), e = sf_end(R); p < e; p = sf_next(R, p)) sf_add_set(result, p);
    merge_in_place(result, 0, L->count, T, cl, cr, v, raising);
    sf_release(L);
    sf_release(R);
    return result;
}

// ---------------------------------------------------------------------------
// Simplification
// ---------------------------------------------------------------------------

static bool simplify_special_cases(cube_list_t T, cover_t **result)
{
    set_t cof = cube_list_cof(T);
    set_t *first = cube_list_begin(T);
    if (!first[0]) {
        cube_list_free(T);
        *result = sf_create(0, cube.size);
        return true;
    }
    if (!first[1]) {
        set_unite(cof, cof, first[0]);
        cover_t *R = sf_create(1, cube.size);
        sf_add_set(R, cof);
        sf_set(R, 0)[0] = (uint32_t)set_words(cof);
        cube_list_free(T);
        *result = R;
        return true;
    }
    for (set_t *pp = first; *pp; ++pp)
        if (cube_or_full(*pp, cof)) {
            cube_list_free(T);
            *result = full_cover();
            return true;
        }
    set_t ceil = list_ceiling(T, set_new(cube.size));
    if (!set_is_equal(ceil, cube.full_set)) {
        set_t missing = set_new(cube.size);
        set_minus(missing, cube.full_set, ceil);
        set_unite(cof, cof, missing);
        set_free(missing);
        cover_t *R = cover_simplify(T);
        for (set_t p = sf_begin(R), e = sf_end(R); p < e; p = sf_next(R, p)) set_intersect(p, p, ceil);
        set_free(ceil);
        *result = R;
        return true;
    }
    set_free(ceil);
    cube_list_count(T);
    if (cube_counts.active_vars == 1) {
        cube_list_free(T);
        *result = full_cover();
        return true;
    }
    if (cube_counts.unate_vars == cube_counts.active_vars) {
        *result = sf_drop_contained(cube_list_to_cover(T));
        cube_list_free(T);
        return true;
    }
    return false;
}

cover_t *cover_simplify(cube_list_t T)
{
    cover_t *result;
    if (simplify_special_cases(T, &result)) return result;
    set_t cl, cr;
    int v = cube_list_split_select(T, &cl, &cr);
    cover_t *Tl = cover_simplify(cube_list_cofactor_var(T, cl, v));
    cover_t *Tr = cover_simplify(cube_list_cofactor_var(T, cr, v));
    result = compl_merge(T, Tl, Tr, cl, cr, v, 0);
    if (result->count > cube_list_size(T)) {
        sf_release(result);
        result = cube_list_to_cover(T);
    }
    set_free(cl);
    set_free(cr);
    cube_list_free(T);
    return result;
}
