// Expansion of the cubes of an on-set into primes against a blocking cover,
// and the unravelling of multiple-valued variables.
#include "optim/TWOLEVEL/minim_private.h"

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

int mn_cube_nonfull_vars(const set_word_t *c)
{
    int n = 0;
    int lw = cube.last_binary_word;
    for (int w = 1; w <= lw; w++) {
        uint32_t x = c[w];
        uint32_t m = (w == lw) ? cube.last_binary_word_mask : 0x55555555u;
        // a binary variable is full when both of its bits are set
        n += mn_popcount(~(x & (x >> 1)) & m);
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        set_t mask = cube.var_mask[v];
        for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
            if ((c[w] & mask[w]) != mask[w]) {
                n++;
                break;
            }
    }
    return n;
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
    cube_list_t T = (cube_list_t)zalloc(sizeof(set_t) * (size_t)(n + 3));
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
//
// The steps work on live lists: the cubes of the blocking (or covering)
// cover that may still be active, in cover order. The SET_ACTIVE flags and
// active counts stay the truth and change exactly as the steps define; a
// cube whose flag is off is dropped from its list at the next pass. Three
// facts spare most of the work on a large off-set:
// - RAISE only grows during one expansion, so a blocking cube keeps two
//   variables in which it conflicts with RAISE (its witnesses) and is known
//   to stay at distance 2 or more as long as both still conflict;
// - RAISE or FREESET only shrinks, so a cube that met it (or lay inside it)
//   at the last pass is only tested again in the variables that lost parts;
// - nothing is switched on again before the next expansion starts.
// ---------------------------------------------------------------------------

namespace {

struct live_cube_t {
    set_t p;
    int w1, w2; // two variables in conflict with RAISE, -1 when unknown
};

struct live_ctx_t {
    std::vector<live_cube_t> bb;
    std::vector<set_t> cc;
    std::vector<set_word_t> bb_o, cc_o; // RAISE or FREESET at the last pass
    bool bb_o_valid = false, cc_o_valid = false;

    void from_flags(const cover_t *BB, const cover_t *CC)
    {
        bb.clear();
        cc.clear();
        bb_o_valid = cc_o_valid = false;
        if (BB != nullptr)
            for (set_t p = sf_begin(BB), e = sf_end(BB); p < e; p = sf_next(BB, p))
                if (set_has_flag(p, SET_ACTIVE))
                    bb.push_back({p, -1, -1});
        if (CC != nullptr)
            for (set_t p = sf_begin(CC), e = sf_end(CC); p < e; p = sf_next(CC, p))
                if (set_has_flag(p, SET_ACTIVE))
                    cc.push_back(p);
    }
};

} // namespace

static inline uint32_t live_binary_word_mask(int w)
{
    return w < cube.last_binary_word ? 0x55555555u : cube.last_binary_word_mask;
}

// 1 when a and b hold no common part of variable v.
static inline bool var_conflicts(const set_word_t *a, const set_word_t *b, int v)
{
    const set_word_t *m = cube.var_mask[v];
    for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
        if (a[w] & b[w] & m[w])
            return false;
    return true;
}

// The distance of a and b counted up to 2 (as cube_distance_01), and the
// first two variables in which they conflict.
static int distance_witnessed(const set_word_t *a, const set_word_t *b, int *w1, int *w2)
{
    int d = 0;
    int found[2] = {-1, -1};
    for (int w = 1; w <= cube.last_binary_word; w++) {
        uint32_t q = a[w] & b[w];
        uint32_t x = ~(q | (q >> 1)) & live_binary_word_mask(w);
        while (x) {
            found[d++] = (w - 1) * 16 + bit_index(x) / 2;
            if (d == 2) {
                *w1 = found[0];
                *w2 = found[1];
                return 2;
            }
            x &= x - 1;
        }
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++)
        if (var_conflicts(a, b, v)) {
            found[d++] = v;
            if (d == 2) {
                *w1 = found[0];
                *w2 = found[1];
                return 2;
            }
        }
    return d;
}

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

// Whether o holds a part that the remembered o does not (o never grows
// during one expansion, but a full pass is the safe answer if it does).
static bool live_o_grew(const std::vector<set_word_t> &prev, const set_word_t *o, int n)
{
    for (int w = 1; w <= n; w++)
        if (o[w] & ~prev[(size_t)w])
            return true;
    return false;
}

static void live_eliminate_lowering(live_ctx_t &X, cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET)
{
    set_t o = expand_scratch(1);
    set_unite(o, RAISE, FREESET);
    int n = set_words(o);
    size_t words = (size_t)n + 1;

    // Blocking cubes that no longer meet o.
    bool full = !X.bb_o_valid || live_o_grew(X.bb_o, o, n);
    static std::vector<uint32_t> pairs; // per binary word: variables that lost parts
    static std::vector<int> mv_changed;
    if (!full) {
        pairs.assign(words, 0);
        mv_changed.clear();
        bool any = false;
        for (int w = 1; w <= cube.last_binary_word; w++) {
            uint32_t lost = X.bb_o[(size_t)w] & ~o[w];
            pairs[(size_t)w] = (lost | (lost >> 1)) & live_binary_word_mask(w);
            any |= pairs[(size_t)w] != 0;
        }
        for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
            const set_word_t *m = cube.var_mask[v];
            for (int w = cube.first_word[v]; w <= cube.last_word[v]; w++)
                if (X.bb_o[(size_t)w] & ~o[w] & m[w]) {
                    mv_changed.push_back(v);
                    any = true;
                    break;
                }
        }
        if (!any)
            pairs.clear(); // nothing lost: every live cube still meets o
    }
    size_t k = 0;
    for (size_t i = 0; i < X.bb.size(); i++) {
        live_cube_t e = X.bb[i];
        set_t p = e.p;
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        bool meets;
        if (full) {
            meets = cube_intersects(p, o);
        } else if (pairs.empty()) {
            meets = true;
        } else {
            meets = true;
            for (int w = 1; w <= cube.last_binary_word && meets; w++) {
                uint32_t c = pairs[(size_t)w];
                if (!c)
                    continue;
                uint32_t q = p[w] & o[w];
                if (~(q | (q >> 1)) & c)
                    meets = false;
            }
            for (size_t j = 0; j < mv_changed.size() && meets; j++)
                if (var_conflicts(p, o, mv_changed[j]))
                    meets = false;
        }
        if (!meets) {
            set_flag_off(p, SET_ACTIVE);
            BB->active_count--;
            continue;
        }
        X.bb[k++] = e;
    }
    X.bb.resize(k);
    X.bb_o.assign(o, o + words);
    X.bb_o_valid = true;
    if (CC == nullptr)
        return;

    // Covering cubes that no longer lie inside o: inside the remembered o,
    // a cube leaves o only through a part o lost.
    full = !X.cc_o_valid || live_o_grew(X.cc_o, o, n);
    static std::vector<set_word_t> lost;
    lost.assign(words, 0);
    if (!full)
        for (int w = 1; w <= n; w++)
            lost[(size_t)w] = X.cc_o[(size_t)w] & ~o[w];
    k = 0;
    for (size_t i = 0; i < X.cc.size(); i++) {
        set_t p = X.cc[i];
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        bool inside = true;
        if (full) {
            inside = set_is_subset(p, o);
        } else {
            for (int w = 1; w <= n; w++)
                if (p[w] & lost[(size_t)w]) {
                    inside = false;
                    break;
                }
        }
        if (!inside) {
            set_flag_off(p, SET_ACTIVE);
            CC->active_count--;
            continue;
        }
        X.cc[k++] = p;
    }
    X.cc.resize(k);
    X.cc_o.assign(o, o + words);
    X.cc_o_valid = true;
}

static void live_essential_parts(live_ctx_t &X, cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET)
{
    set_t x = expand_scratch(0);
    bool any = false;
    size_t k = 0;
    for (size_t i = 0; i < X.bb.size(); i++) {
        live_cube_t e = X.bb[i];
        set_t p = e.p;
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        if (e.w1 >= 0 && var_conflicts(p, RAISE, e.w1) && var_conflicts(p, RAISE, e.w2)) {
            X.bb[k++] = e;
            continue;
        }
        int d = distance_witnessed(p, RAISE, &e.w1, &e.w2);
        if (d >= 2) {
            X.bb[k++] = e;
            continue;
        }
        if (d == 0)
            minimizer_fatal("ON-set and OFF-set are not orthogonal");
        cube_conflict_parts(x, p, RAISE);
        set_flag_off(p, SET_ACTIVE);
        BB->active_count--;
        any = true;
    }
    X.bb.resize(k);
    if (any && !set_is_empty(x)) {
        set_minus(FREESET, FREESET, x);
        live_eliminate_lowering(X, BB, CC, RAISE, FREESET);
    }
}

static void live_essential_raising(live_ctx_t &X, set_t RAISE, set_t FREESET)
{
    set_t u = expand_scratch(2);
    int n = set_words(u);
    for (const live_cube_t &e : X.bb)
        if (set_has_flag(e.p, SET_ACTIVE))
            for (int w = 1; w <= n; w++)
                u[w] |= e.p[w];
    set_t t = expand_scratch(3);
    set_minus(t, FREESET, u);
    set_unite(RAISE, RAISE, t);
    set_minus(FREESET, FREESET, t);
}

// The part of FREESET held by most live covering cubes (the lowest on
// ties); without covering cubes the lowest free part.
static int live_most_frequent(live_ctx_t *X, set_t FREESET)
{
    int size = cube.size;
    static std::vector<int> counts;
    counts.assign((size_t)size, 0);
    if (X != nullptr) {
        size_t k = 0;
        for (size_t i = 0; i < X->cc.size(); i++) {
            set_t p = X->cc[i];
            if (!set_has_flag(p, SET_ACTIVE))
                continue;
            set_add_weight(p, counts.data(), 1);
            X->cc[k++] = p;
        }
        X->cc.resize(k);
    }
    int best = -1, best_count = -1;
    int words = set_word_count(size);
    for (int w = 1; w <= words; w++) {
        uint32_t x = FREESET[w];
        while (x) {
            int j = ((w - 1) << 5) + bit_index(x);
            x &= x - 1;
            if (j >= size)
                break;
            if (counts[(size_t)j] > best_count) {
                best_count = counts[(size_t)j];
                best = j;
            }
        }
    }
    return best;
}

static int live_feasibly_covered(const live_ctx_t &X, set_t c, set_t RAISE, set_t lower)
{
    set_t r = expand_scratch(1);
    set_unite(r, RAISE, c);
    set_zero(lower, cube.size);
    for (const live_cube_t &e : X.bb) {
        set_t p = e.p;
        if (!set_has_flag(p, SET_ACTIVE))
            continue;
        // Two variables still in conflict with RAISE or c: distance 2 or more.
        if (e.w1 >= 0 && var_conflicts(p, r, e.w1) && var_conflicts(p, r, e.w2))
            continue;
        int d = cube_distance_01(p, r);
        if (d == 0)
            return 0;
        if (d == 1)
            cube_conflict_parts(lower, p, r);
    }
    return 1;
}

static void live_select_feasible(live_ctx_t &X, cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, int *covered)
{
    std::vector<set_t> cand;
    for (set_t p : X.cc)
        if (set_has_flag(p, SET_ACTIVE))
            cand.push_back(p);
    int n = (int)cand.size();
    cover_t *lowers = sf_create(n, cube.size);
    for (int i = 0; i < n; i++)
        sf_add_set(lowers, cube.empty_set);
    set_t lower_tmp = cube_new();
    for (;;) {
        live_essential_raising(X, RAISE, FREESET);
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
            } else if (live_feasibly_covered(X, p, RAISE, lower_tmp)) {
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
        live_essential_parts(X, BB, CC, RAISE, FREESET);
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
static cover_t *live_blocking_parts(const live_ctx_t &X, const cover_t *BB, set_t RAISE)
{
    cover_t *B = sf_create(BB->active_count, cube.size);
    set_t t = cube_new();
    for (const live_cube_t &e : X.bb) {
        if (!set_has_flag(e.p, SET_ACTIVE))
            continue;
        set_zero(t, cube.size);
        cube_conflict_parts(t, e.p, RAISE);
        sf_add_set(B, t);
    }
    set_free(t);
    return B;
}

static void live_mincov(live_ctx_t &X, cover_t *BB, set_t RAISE, set_t FREESET)
{
    cover_t *B = live_blocking_parts(X, BB, RAISE);
    long sum = 0;
    bool heuristic = false;
    for (int i = 0; i < B->count && !heuristic; i++) {
        set_t p = sf_set(B, i);
        long prod = 1;
        for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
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
        sf_release(B);
        int b = live_most_frequent(nullptr, FREESET);
        if (b < 0) {
            // nothing is left to raise: every blocking cube is settled
            BB->active_count = 0;
            return;
        }
        set_insert_element(RAISE, b);
        set_minus(FREESET, FREESET, RAISE);
        live_essential_parts(X, BB, nullptr, RAISE, FREESET);
        return;
    }
    B = unravel_to_end(B, cube.num_binary_vars);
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

// The public steps, for callers that keep only the flags: each builds its
// live lists from the flags first.
static live_ctx_t public_ctx;

void expand_eliminate_lowering(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET)
{
    public_ctx.from_flags(BB, CC);
    live_eliminate_lowering(public_ctx, BB, CC, RAISE, FREESET);
}

void expand_essential_parts(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET)
{
    public_ctx.from_flags(BB, CC);
    live_essential_parts(public_ctx, BB, CC, RAISE, FREESET);
}

void expand_essential_raising(cover_t *BB, set_t RAISE, set_t FREESET)
{
    public_ctx.from_flags(BB, nullptr);
    live_essential_raising(public_ctx, RAISE, FREESET);
}

int expand_most_frequent(cover_t *CC, set_t FREESET)
{
    if (CC == nullptr)
        return live_most_frequent(nullptr, FREESET);
    public_ctx.from_flags(nullptr, CC);
    return live_most_frequent(&public_ctx, FREESET);
}

int expand_feasibly_covered(cover_t *BB, set_t c, set_t RAISE, set_t lower)
{
    public_ctx.from_flags(BB, nullptr);
    return live_feasibly_covered(public_ctx, c, RAISE, lower);
}

void expand_select_feasible(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, int *covered)
{
    live_ctx_t X;
    X.from_flags(BB, CC);
    live_select_feasible(X, BB, CC, RAISE, FREESET, covered);
}

void expand_mincov(cover_t *BB, set_t RAISE, set_t FREESET)
{
    live_ctx_t X;
    X.from_flags(BB, nullptr);
    live_mincov(X, BB, RAISE, FREESET);
}

// The last gasp's first steps on one reduced cube keep their live list for
// the feasibility tests that follow (nothing changes the flags in between).
static live_ctx_t gasp_ctx;

void expand_gasp_start(cover_t *R, cover_t *G, set_t RAISE, set_t FREESET)
{
    gasp_ctx.from_flags(R, G);
    live_essential_parts(gasp_ctx, R, G, RAISE, FREESET);
    live_essential_raising(gasp_ctx, RAISE, FREESET);
}

int expand_gasp_feasibly_covered(set_t c, set_t RAISE, set_t lower)
{
    return live_feasibly_covered(gasp_ctx, c, RAISE, lower);
}

void expand_cube(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED,
                 set_t INIT_LOWER, int *covered, set_t c)
{
    expand_cube_core(BB, CC, RAISE, FREESET, OVEREXPANDED, INIT_LOWER, covered, c, 1);
}

void expand_cube_core(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED,
                      set_t INIT_LOWER, int *covered, set_t c, int raise_frequent)
{
    static live_ctx_t X;
    set_flag_on(c, SET_PRIME);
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
    X.from_flags(BB, CC);
    *covered = 0;
    set_assign(RAISE, c);
    set_minus(FREESET, cube.full_set, RAISE);
    if (!set_is_empty(INIT_LOWER)) {
        set_minus(FREESET, FREESET, INIT_LOWER);
        live_eliminate_lowering(X, BB, CC, RAISE, FREESET);
    }
    live_essential_parts(X, BB, CC, RAISE, FREESET);
    set_unite(OVEREXPANDED, RAISE, FREESET);
    if (CC->active_count > 0)
        live_select_feasible(X, BB, CC, RAISE, FREESET, covered);
    while (raise_frequent && CC->active_count > 0) {
        int b = live_most_frequent(&X, FREESET);
        if (b < 0)
            break;
        set_insert_element(RAISE, b);
        set_remove_element(FREESET, b);
        live_essential_parts(X, BB, CC, RAISE, FREESET);
    }
    while (BB->active_count > 0)
        live_mincov(X, BB, RAISE, FREESET);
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

cover_t *expand_all_primes(cover_t *BB, set_t RAISE, set_t FREESET)
{
    if (BB->active_count == 0) {
        cover_t *P = sf_create(1, cube.size);
        sf_add_set(P, RAISE);
        set_flag_on(sf_set(P, 0), SET_PRIME);
        return P;
    }
    live_ctx_t X;
    X.from_flags(BB, nullptr);
    cover_t *B = live_blocking_parts(X, BB, RAISE);
    B = sf_drop_containing(unravel_to_end(B, cube.num_binary_vars));
    cover_t *M = unate_all_minimal_covers(B);
    cover_t *P = sf_create(M->count, cube.size);
    set_t t = cube_new();
    for (int i = 0; i < M->count; i++) {
        set_minus(t, FREESET, sf_set(M, i));
        set_unite(t, t, RAISE);
        t[0] = (uint32_t)set_word_count(cube.size) | SET_PRIME;
        sf_add_set(P, t);
    }
    set_free(t);
    sf_release(M);
    sf_release(B);
    return P;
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
