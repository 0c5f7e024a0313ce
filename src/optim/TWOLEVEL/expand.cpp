// Expansion of the cubes of an on-set into primes against a blocking cover,
// and the unravelling of multiple-valued variables.
#include "optim/TWOLEVEL/minim_private.h"
#include "optim/TWOLEVEL/twolevel_private.h"

#include "optim/MINCOV/mincov.h"

#include <vector>

bool mn_cube_is_empty(const set_word_t *c)
{
    int lw = cube.last_binary_word;
    for (int w = 1; w <= lw; w++) {
        uint32_t x = c[w];
        uint32_t m = (w == lw) ? cube.last_binary_word_mask : 0x55555555u;
        if (~(x | (x >> 1)) & m)
            return true;
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        set_t mask = cube.var_mask[v];
        bool any = false;
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            if (c[w] & mask[w]) {
                any = true;
                break;
            }
        if (!any)
            return true;
    }
    return false;
}

// Number of parts of variable v held by the cube.
int mn_var_count(const set_word_t *c, int v)
{
    int n = 0;
    set_t mask = cube.var_mask[v];
    for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
        n += mn_popcount(c[w] & mask[w]);
    return n;
}

bool mn_share_part_in_var(const set_word_t *a, const set_word_t *b, int v)
{
    set_t mask = cube.var_mask[v];
    for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
        if (a[w] & b[w] & mask[w])
            return true;
    return false;
}

cube_list_t mn_list_new(const set_word_t *cofactor, int n)
{
    cube_list_t T = tl_alloc_array_unset<set_t>((size_t)n + 3);
    T[0] = mn_copy_cube(cofactor);
    cube_list_set_end(T, T + 3);
    T[2] = nullptr;
    return T;
}

void mn_list_push(cube_list_t T, set_t p)
{
    set_t *end = cube_list_end(T); // one past the null cell
    end[-1] = p;
    end[0] = nullptr;
    cube_list_set_end(T, end + 1);
}

// ---------------------------------------------------------------------------
// The steps of one expansion
// ---------------------------------------------------------------------------

// Scratch cubes private to this file, sized for the current layout.
static set_t expand_scratch(int k)
{
    static set_t pool[4];
    static int words[4];
    int need = set_word_count(cube.size) + 1;
    if (words[k] < need) {
        free_if_set(pool[k]);
        pool[k] = (set_t)zalloc(sizeof(uint32_t) * (size_t)need);
        words[k] = need;
    }
    set_zero(pool[k], cube.size);
    return pool[k];
}

// ---------------------------------------------------------------------------
// The blocking cover by columns
//
// One cover expansion measures every off-set cube against each cube of the
// on-set many times over, and the off-set is often a hundred times the
// on-set. Held by columns (for each part, the cubes that hold it, 64 to a
// word), a pass over the off-set costs a few word operations per variable
// the measured cube leaves open, for 64 cubes at once. Meanwhile the active
// mask stands for the cubes' SET_ACTIVE flags (most cubes change state in
// every expansion, and touching each flag was as dear as the passes); the
// flags are written back when the columns end.
// ---------------------------------------------------------------------------

namespace {

struct columns_t {
    const cover_t *of = nullptr;
    int n = 0;                 // cubes
    size_t nw = 0;             // words of 64 cubes
    std::vector<uint64_t> col; // part j's row: col[j * nw + k]
    std::vector<uint64_t> act; // the active cubes
    // The words that may still hold active cubes, in increasing order: late
    // in an expansion few cubes are left active, and the passes skip the
    // words emptied since the last activation.
    std::vector<uint32_t> live;
    // the variables a measured cube s does not hold whole, with its parts there
    std::vector<int> open_vars, open_begin, open_parts;
    std::vector<const uint64_t *> held_rows; // the row of each of open_parts
    // the parts s lacks in each open variable (from lacked_begin[i])
    std::vector<int> lacked_begin, lacked_parts;
    // When s holds one part in every open variable (binary variables
    // always), that part's row alone: a cube misses s there when it lacks it.
    bool single = false;
    std::vector<const uint64_t *> single_rows;
    // The open variables where a conflict could still add a part to the
    // set being built (those whose lacked parts it does not all hold yet).
    std::vector<int> pending;
};
columns_t cols;

bool by_columns(const cover_t *BB) { return BB != nullptr && BB == cols.of; }

bool holds_part(const set_word_t *s, int j) { return ((s[(j >> 5) + 1] >> (j & 31)) & 1u) != 0; }

// Notes the variables where s lacks a part, with the rows of the parts s
// holds there (a cube misses s in the variable when it is in none of them)
// and of the parts it lacks (the only ones such a cube can hold there).
void columns_open(const set_word_t *s)
{
    cols.open_vars.clear();
    cols.open_begin.clear();
    cols.open_parts.clear();
    cols.held_rows.clear();
    cols.lacked_begin.clear();
    cols.lacked_parts.clear();
    for (int v = 0; v < cube.num_vars; v++) {
        bool full = true;
        for (int j = cube.first_part[v]; j <= cube.last_part[v] && full; j++)
            full = holds_part(s, j);
        if (full)
            continue;
        cols.open_vars.push_back(v);
        cols.open_begin.push_back((int)cols.open_parts.size());
        cols.lacked_begin.push_back((int)cols.lacked_parts.size());
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++)
            if (holds_part(s, j)) {
                cols.open_parts.push_back(j);
                cols.held_rows.push_back(cols.col.data() + (size_t)j * cols.nw);
            } else {
                cols.lacked_parts.push_back(j);
            }
    }
    cols.open_begin.push_back((int)cols.open_parts.size());
    cols.lacked_begin.push_back((int)cols.lacked_parts.size());
    cols.single = cols.open_parts.size() == cols.open_vars.size();
    cols.single_rows.assign(cols.held_rows.begin(), cols.held_rows.end());
    cols.pending.clear();
    for (size_t i = 0; i < cols.open_vars.size(); i++)
        cols.pending.push_back((int)i);
}

// Drops from the pending variables those whose lacked parts x now holds.
void columns_update_pending(const set_word_t *x)
{
    size_t kept = 0;
    for (int i : cols.pending) {
        bool news = false;
        for (int e = cols.lacked_begin[(size_t)i]; e < cols.lacked_begin[(size_t)i + 1] && !news; e++)
            news = !holds_part(x, cols.lacked_parts[(size_t)e]);
        if (news)
            cols.pending[kept++] = i;
    }
    cols.pending.resize(kept);
}

// The cubes of word k that hold no part of s in its i-th open variable.
inline uint64_t columns_miss(size_t i, size_t k)
{
    uint64_t c = ~0ull;
    const uint64_t *const *r = cols.held_rows.data();
    for (int e = cols.open_begin[i]; e < cols.open_begin[i + 1]; e++)
        c &= ~r[e][k];
    return c;
}

// Distance of each active cube of word k from s (as opened), counted to 2:
// the count stops once every active cube of the word is at 2.
inline void columns_distance(size_t k, uint64_t a, uint64_t *one, uint64_t *two)
{
    uint64_t o = 0, t = 0;
    const size_t n = cols.open_vars.size();
    if (cols.single) {
        const uint64_t *const *r = cols.single_rows.data();
        for (size_t i = 0; i < n && t != a; i++) {
            uint64_t c = ~r[i][k] & a;
            t |= o & c;
            o |= c;
        }
    } else {
        for (size_t i = 0; i < n && t != a; i++) {
            uint64_t c = columns_miss(i, k) & a;
            t |= o & c;
            o |= c;
        }
    }
    *one = o;
    *two = t;
}

// The cubes of a (of word k) that miss s in some open variable.
inline uint64_t columns_missing(size_t k, uint64_t a)
{
    uint64_t miss = 0;
    const size_t n = cols.open_vars.size();
    if (cols.single) {
        const uint64_t *const *r = cols.single_rows.data();
        for (size_t i = 0; i < n && (miss & a) != a; i++)
            miss |= ~r[i][k];
    } else {
        for (size_t i = 0; i < n && (miss & a) != a; i++)
            miss |= columns_miss(i, k);
    }
    return miss & a;
}

// Adds to x the parts the cubes in d hold in the open variables where they
// miss s: their conflicting parts with s. Such a cube holds there only parts
// s lacks, and a variable whose lacked parts x holds already adds nothing.
void columns_conflict_parts(set_t x, size_t k, uint64_t d)
{
    bool added = false;
    for (int i : cols.pending) {
        uint64_t c = columns_miss((size_t)i, k) & d;
        if (c == 0)
            continue;
        for (int e = cols.lacked_begin[(size_t)i]; e < cols.lacked_begin[(size_t)i + 1]; e++) {
            int j = cols.lacked_parts[(size_t)e];
            if ((c & cols.col[(size_t)j * cols.nw + k]) && !holds_part(x, j)) {
                set_insert_element(x, j);
                added = true;
            }
        }
    }
    if (added)
        columns_update_pending(x);
}

// Turns the cubes in dead (of word k) inactive.
void columns_deactivate(cover_t *BB, size_t k, uint64_t dead)
{
    cols.act[k] &= ~dead;
    BB->active_count -= mn_popcount((uint32_t)dead) + mn_popcount((uint32_t)(dead >> 32));
}

// Drops from the live words those left without an active cube.
void columns_drop_dead_words()
{
    size_t kept = 0;
    for (uint32_t k : cols.live)
        if (cols.act[k] != 0)
            cols.live[kept++] = k;
    cols.live.resize(kept);
}

void columns_all_live()
{
    cols.live.resize(cols.nw);
    for (size_t k = 0; k < cols.nw; k++)
        cols.live[k] = (uint32_t)k;
}

} // namespace

bool expand_cube_active(const cover_t *BB, int i)
{
    if (by_columns(BB))
        return ((cols.act[(size_t)i >> 6] >> (i & 63)) & 1u) != 0;
    return set_has_flag(sf_set(BB, i), SET_ACTIVE);
}

void expand_columns_begin(cover_t *BB)
{
    cols.of = BB;
    cols.n = BB->count;
    cols.nw = ((size_t)BB->count + 63) / 64;
    cols.col.assign((size_t)cube.size * cols.nw, 0);
    cols.act.assign(cols.nw, 0);
    // The layout and the rows through locals: the stores into the rows
    // would otherwise make the compiler read them again for every part.
    const int words = set_word_count(cube.size), size = cube.size;
    const size_t nw = cols.nw;
    uint64_t *__restrict col = cols.col.data();
    uint64_t *__restrict act = cols.act.data();
    for (int i = 0; i < BB->count; i++) {
        const set_word_t *p = sf_set(BB, i);
        uint64_t bit = 1ull << (i & 63);
        size_t k = (size_t)i >> 6;
        for (int w = 1; w <= words; w++) {
            uint32_t x = p[w];
            int base = (w - 1) * 32;
            if (base + 32 > size)
                x &= (1u << (size - base)) - 1;
            for (; x != 0; x &= x - 1)
                col[(size_t)(base + __builtin_ctz(x)) * nw + k] |= bit;
        }
        if (set_has_flag(p, SET_ACTIVE))
            act[k] |= bit;
    }
    columns_all_live();
}

int expand_columns_min_cubes = 256;

bool expand_columns_held(const cover_t *BB) { return by_columns(BB); }

bool expand_columns_hold(cover_t *BB)
{
    // one blocking cover at a time: another one already held keeps its
    // columns, and this one is measured cube by cube
    if (cols.of != nullptr || BB->count < expand_columns_min_cubes)
        return false;
    expand_columns_begin(BB);
    return true;
}

void expand_columns_activate_all(cover_t *BB)
{
    if (!by_columns(BB))
        return;
    for (size_t k = 0; k < cols.nw; k++)
        cols.act[k] = ~0ull;
    if (cols.n & 63)
        cols.act[cols.nw - 1] = (1ull << (cols.n & 63)) - 1;
    columns_all_live();
}

void expand_columns_end()
{
    if (cols.of != nullptr) {
        cover_t *BB = const_cast<cover_t *>(cols.of);
        for (int i = 0; i < BB->count; i++) {
            set_t p = sf_set(BB, i);
            if ((cols.act[(size_t)i >> 6] >> (i & 63)) & 1u)
                set_flag_on(p, SET_ACTIVE);
            else
                set_flag_off(p, SET_ACTIVE);
        }
    }
    cols.of = nullptr;
    cols.col.clear();
    cols.act.clear();
    cols.live.clear();
}

void expand_eliminate_lowering(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET)
{
    set_t o = expand_scratch(1);
    set_unite(o, RAISE, FREESET);
    if (by_columns(BB)) {
        columns_open(o);
        for (uint32_t k : cols.live) {
            uint64_t a = cols.act[k];
            if (a == 0)
                continue;
            uint64_t miss = columns_missing(k, a);
            if (miss)
                columns_deactivate(BB, k, miss);
        }
        columns_drop_dead_words();
    } else {
        for (int i = 0; i < BB->count; i++) {
            set_t p = sf_set(BB, i);
            if (set_has_flag(p, SET_ACTIVE) && !cube_intersects(p, o)) {
                set_flag_off(p, SET_ACTIVE);
                BB->active_count--;
            }
        }
    }
    if (CC != nullptr) {
        for (int i = 0; i < CC->count; i++) {
            set_t p = sf_set(CC, i);
            if (set_has_flag(p, SET_ACTIVE) && !set_is_subset(p, o)) {
                set_flag_off(p, SET_ACTIVE);
                CC->active_count--;
            }
        }
    }
}

void expand_essential_parts(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET)
{
    set_t x = expand_scratch(0);
    bool any = false;
    if (by_columns(BB)) {
        columns_open(RAISE);
        for (uint32_t k : cols.live) {
            uint64_t a = cols.act[k];
            if (a == 0)
                continue;
            uint64_t one, two;
            columns_distance(k, a, &one, &two);
            if (a & ~one)
                minimizer_fatal("ON-set and OFF-set are not orthogonal");
            uint64_t d1 = one & ~two;
            if (d1 == 0)
                continue;
            columns_conflict_parts(x, k, d1);
            columns_deactivate(BB, k, d1);
            any = true;
        }
        if (any)
            columns_drop_dead_words();
    }
    for (int i = 0; i < BB->count && !by_columns(BB); i++) {
        set_t p = sf_set(BB, i);
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        int d = cube_distance_01(p, RAISE);
        if (d >= 2)
            continue;
        if (d == 0)
            minimizer_fatal("ON-set and OFF-set are not orthogonal");
        cube_conflict_parts(x, p, RAISE);
        set_flag_off(p, SET_ACTIVE);
        BB->active_count--;
        any = true;
    }
    if (any && !set_is_empty(x)) {
        set_minus(FREESET, FREESET, x);
        expand_eliminate_lowering(BB, CC, RAISE, FREESET);
    }
}

void expand_essential_raising(cover_t *BB, set_t RAISE, set_t FREESET)
{
    set_t u = expand_scratch(2);
    if (by_columns(BB)) {
        // only FREESET's parts matter: the held ones among them
        for (int j = 0; j < cube.size; j++) {
            if (!holds_part(FREESET, j))
                continue;
            const uint64_t *row = cols.col.data() + (size_t)j * cols.nw;
            for (uint32_t k : cols.live)
                if (row[k] & cols.act[k]) {
                    set_insert_element(u, j);
                    break;
                }
        }
    }
    for (int i = 0; i < BB->count && !by_columns(BB); i++) {
        set_t p = sf_set(BB, i);
        if (set_has_flag(p, SET_ACTIVE))
            set_unite(u, u, p);
    }
    set_t t = expand_scratch(3);
    set_minus(t, FREESET, u);
    set_unite(RAISE, RAISE, t);
    set_minus(FREESET, FREESET, t);
}

int expand_most_frequent(cover_t *CC, set_t FREESET)
{
    int size = cube.size;
    std::vector<int> counts((size_t)size, 0);
    if (CC != nullptr) {
        for (int i = 0; i < CC->count; i++) {
            set_t p = sf_set(CC, i);
            if (set_has_flag(p, SET_ACTIVE))
                set_add_weight(p, counts.data(), 1);
        }
    }
    int best = -1, best_count = -1;
    for (int j = 0; j < size; j++) {
        if ((FREESET[(j >> 5) + 1] >> (j & 31)) & 1u) {
            if (counts[(size_t)j] > best_count) {
                best_count = counts[(size_t)j];
                best = j;
            }
        }
    }
    return best;
}


int expand_feasibly_covered(cover_t *BB, set_t c, set_t RAISE, set_t lower)
{
    set_t r = expand_scratch(1);
    set_unite(r, RAISE, c);
    set_zero(lower, cube.size);
    if (by_columns(BB)) {
        columns_open(r);
        for (uint32_t k : cols.live) {
            uint64_t a = cols.act[k];
            if (a == 0)
                continue;
            uint64_t one, two;
            columns_distance(k, a, &one, &two);
            if (a & ~one)
                return 0;
            if (one & ~two)
                columns_conflict_parts(lower, k, one & ~two);
        }
        return 1;
    }
    for (int i = 0; i < BB->count; i++) {
        set_t p = sf_set(BB, i);
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        int d = cube_distance_01(p, r);
        if (d == 0)
            return 0;
        if (d == 1)
            cube_conflict_parts(lower, p, r);
    }
    return 1;
}

void expand_select_feasible(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, int *covered)
{
    std::vector<set_t> cand;
    for (int i = 0; i < CC->count; i++) {
        set_t p = sf_set(CC, i);
        if (set_has_flag(p, SET_ACTIVE))
            cand.push_back(p);
    }
    int n = (int)cand.size();
    cover_t *lowers = sf_create(n, cube.size);
    for (int i = 0; i < n; i++)
        sf_add_set(lowers, cube.empty_set);
    set_t lower_tmp = cube_new();
    for (;;) {
        expand_essential_raising(BB, RAISE, FREESET);
        int kept = 0;
        for (int i = 0; i < n; i++) {
            set_t p = cand[(size_t)i];
            if (!set_has_flag(p, SET_ACTIVE))
                continue;
            if (set_is_subset(p, RAISE)) {
                (*covered)++;
                CC->active_count--;
                set_flag_off(p, SET_ACTIVE);
                set_flag_on(p, SET_COVERED);
            } else if (expand_feasibly_covered(BB, p, RAISE, lower_tmp)) {
                cand[(size_t)kept] = p;
                set_t l = sf_set(lowers, kept);
                set_assign(l, lower_tmp);
                kept++;
            }
        }
        n = kept;
        if (n == 0)
            break;
        int best = -1, best_count = 0, best_size = 9999;
        for (int i = 0; i < n; i++) {
            set_t p = cand[(size_t)i];
            int size = set_count_common(p, FREESET);
            set_t l = sf_set(lowers, i);
            int count = 0;
            for (int j = 0; j < n; j++)
                if (set_is_disjoint(cand[(size_t)j], l))
                    count++;
            if (count > best_count || (count == best_count && size < best_size)) {
                best = i;
                best_count = count;
                best_size = size;
            }
        }
        if (best < 0)
            break; // cannot happen: every candidate is disjoint from its own lowering
        set_unite(RAISE, RAISE, cand[(size_t)best]);
        set_minus(FREESET, FREESET, RAISE);
        expand_essential_parts(BB, CC, RAISE, FREESET);
    }
    set_free(lower_tmp);
    sf_release(lowers);
}

set_t minimum_cover_of_family(cover_t *A)
{
    sm_matrix_t *M = sm_create();
    for (int i = 0; i < A->count; i++) {
        set_t p = sf_set(A, i);
        for (int j = 0; j < A->sf_size; j++)
            if ((p[(j >> 5) + 1] >> (j & 31)) & 1u)
                sm_insert(M, i, j);
    }
    sm_row_t *cols = mincov(M, nullptr, 1, 0);
    set_t result = set_new(A->sf_size);
    for (sm_element_t *e = cols->first; e != nullptr; e = e->next_in_row)
        set_insert_element(result, e->col);
    sm_row_free(cols);
    sm_free(M);
    return result;
}

// The conflicting parts of every active blocking cube with RAISE.
static cover_t *expand_blocking_parts(cover_t *BB, set_t RAISE)
{
    cover_t *B = sf_create(BB->active_count, cube.size);
    set_t t = cube_new();
    for (int i = 0; i < BB->count; i++) {
        set_t p = sf_set(BB, i);
        if (!expand_cube_active(BB, i))
            continue;
        set_zero(t, cube.size);
        cube_conflict_parts(t, p, RAISE);
        sf_add_set(B, t);
    }
    set_free(t);
    return B;
}

void expand_mincov(cover_t *BB, set_t RAISE, set_t FREESET)
{
    // The size of the unravelled blocking parts, measured on the active
    // cubes themselves: a cube's conflicting parts in a variable are all
    // it holds there when it misses RAISE there, else none. Building the
    // parts first cost a pass and a copy of every blocking cube each time
    // the measure chose the single-part raising.
    long sum = 0;
    bool heuristic = false;
    for (int i = 0; i < BB->count && !heuristic; i++) {
        set_t p = sf_set(BB, i);
        if (!expand_cube_active(BB, i))
            continue;
        long prod = 1;
        for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
            if (mn_share_part_in_var(p, RAISE, v))
                continue;
            int d = mn_var_count(p, v);
            if (d > 1) {
                prod *= d;
                if (prod > 500)
                    break;
            }
        }
        sum += prod;
        if (prod > 500 || sum > 500)
            heuristic = true;
    }
    if (heuristic) {
        int b = expand_most_frequent(nullptr, FREESET);
        if (b < 0) {
            // nothing is left to raise: every blocking cube is settled
            BB->active_count = 0;
            return;
        }
        set_insert_element(RAISE, b);
        set_minus(FREESET, FREESET, RAISE);
        expand_essential_parts(BB, nullptr, RAISE, FREESET);
        return;
    }
    cover_t *B = unravel_to_end(expand_blocking_parts(BB, RAISE), cube.num_binary_vars);
    set_t L = minimum_cover_of_family(B);
    set_t t = cube_new();
    set_minus(t, FREESET, L);
    set_unite(RAISE, RAISE, t);
    set_zero(FREESET, cube.size);
    BB->active_count = 0;
    set_free(t);
    set_free(L);
    sf_release(B);
}

void expand_cube(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED,
                 set_t INIT_LOWER, int *covered, set_t c)
{
    expand_cube_core(BB, CC, RAISE, FREESET, OVEREXPANDED, INIT_LOWER, covered, c, 1);
}

void expand_cube_core(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED,
                      set_t INIT_LOWER, int *covered, set_t c, int raise_frequent)
{
    set_flag_on(c, SET_PRIME);
    if (by_columns(BB))
        expand_columns_activate_all(BB);
    else
        for (int i = 0; i < BB->count; i++)
            set_flag_on(sf_set(BB, i), SET_ACTIVE);
    BB->active_count = BB->count;
    CC->active_count = 0;
    for (int i = 0; i < CC->count; i++) {
        set_t p = sf_set(CC, i);
        if (set_has_flag(p, SET_COVERED) || set_has_flag(p, SET_PRIME)) {
            set_flag_off(p, SET_ACTIVE);
        } else {
            set_flag_on(p, SET_ACTIVE);
            CC->active_count++;
        }
    }
    *covered = 0;
    set_assign(RAISE, c);
    set_minus(FREESET, cube.full_set, RAISE);
    if (!set_is_empty(INIT_LOWER)) {
        set_minus(FREESET, FREESET, INIT_LOWER);
        expand_eliminate_lowering(BB, CC, RAISE, FREESET);
    }
    expand_essential_parts(BB, CC, RAISE, FREESET);
    set_unite(OVEREXPANDED, RAISE, FREESET);
    if (CC->active_count > 0)
        expand_select_feasible(BB, CC, RAISE, FREESET, covered);
    while (raise_frequent && CC->active_count > 0) {
        int b = expand_most_frequent(CC, FREESET);
        if (b < 0)
            break;
        set_insert_element(RAISE, b);
        set_remove_element(FREESET, b);
        expand_essential_parts(BB, CC, RAISE, FREESET);
    }
    while (BB->active_count > 0)
        expand_mincov(BB, RAISE, FREESET);
    set_unite(RAISE, RAISE, FREESET);
}

cover_t *cover_expand(cover_t *F, cover_t *R, int nonsparse)
{
    F = cover_mini_sort(F, cube_compare_asc);
    set_t RAISE = cube_new(), FREESET = cube_new();
    set_t INIT_LOWER = cube_new(), OVEREXPANDED = cube_new();
    if (nonsparse)
        for (int v = 0; v < cube.num_vars; v++)
            if (cube.sparse[v])
                set_unite(INIT_LOWER, INIT_LOWER, cube.var_mask[v]);
    for (int i = 0; i < F->count; i++)
        set_flag_off(sf_set(F, i), SET_COVERED | SET_NONESSENTIAL);
    // R stays the same through every expansion of F: its columns serve all
    // of them (worth building only when it is larger than a few words); a
    // caller that expands against R many times may hold them already
    bool own_columns = expand_columns_hold(R);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_PRIME) || set_has_flag(p, SET_COVERED))
            continue;
        int covered = 0;
        expand_cube(R, F, RAISE, FREESET, OVEREXPANDED, INIT_LOWER, &covered, p);
        set_assign(p, RAISE);
        set_flag_on(p, SET_PRIME);
        set_flag_off(p, SET_COVERED);
        if (covered == 0 && !set_is_equal(p, OVEREXPANDED))
            set_flag_on(p, SET_NONESSENTIAL);
    }
    if (own_columns)
        expand_columns_end();
    int kept = 0;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_COVERED)) {
            set_flag_off(p, SET_ACTIVE);
        } else {
            set_flag_on(p, SET_ACTIVE);
            kept++;
        }
    }
    bool any_covered = kept != F->count;
    F->active_count = kept;
    if (any_covered)
        sf_compact_active(F);
    set_free(RAISE);
    set_free(FREESET);
    set_free(INIT_LOWER);
    set_free(OVEREXPANDED);
    return F;
}

// ---------------------------------------------------------------------------
// Unravelling
// ---------------------------------------------------------------------------

cover_t *unravel(cover_t *B, int first, int last)
{
    set_t base = cube_new();
    for (int v = 0; v < cube.num_vars; v++)
        if (v < first || v > last)
            set_unite(base, base, cube.var_mask[v]);
    long total = 0;
    for (int i = 0; i < B->count; i++) {
        set_t c = sf_set(B, i);
        long prod = 1;
        for (int v = first; v <= last; v++) {
            int d = mn_var_count(c, v);
            if (d >= 2) {
                prod *= d;
                if (prod > 1000000)
                    minimizer_fatal("unreasonable expansion in unravel");
            }
        }
        total += prod;
    }
    if (total > 0x7fffffffL)
        minimizer_fatal("unreasonable expansion in unravel");
    cover_t *N = sf_create((int)total, cube.size);
    set_t own = cube_new();
    std::vector<int> parts;
    for (int i = 0; i < B->count; i++) {
        set_t c = sf_set(B, i);
        set_assign(own, base);
        own[0] = (uint32_t)set_word_count(cube.size);
        long E = 1;
        for (int v = first; v <= last; v++) {
            int d = mn_var_count(c, v);
            if (d < 2)
                set_unite(own, own, cube.var_mask[v]);
            else
                E *= d;
        }
        set_intersect(own, own, c);
        int start = N->count;
        for (long k = 0; k < E; k++)
            sf_add_set(N, own);
        long place = E;
        for (int v = first; v <= last; v++) {
            int d = mn_var_count(c, v);
            if (d < 2)
                continue;
            long skip = place;
            place = place / d;
            int n = 0;
            for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
                if (!((c[(j >> 5) + 1] >> (j & 31)) & 1u))
                    continue;
                for (long k = 0; k < E; k++)
                    if ((k % skip) / place == n)
                        set_insert_element(sf_set(N, start + (int)k), j);
                n++;
            }
        }
    }
    set_free(own);
    set_free(base);
    sf_release(B);
    return N;
}

cover_t *unravel_to_end(cover_t *B, int first) { return unravel(B, first, cube.num_vars - 1); }
