// Complement and simplification against brute-force truth tables.
#include <gtest/gtest.h>

#include "cube_test_util.h"

#include <set>

using namespace cubetest;

namespace {
using Texts = std::vector<std::string>;

// Texts are read and written in the current cube layout, so layout() has to be called first. The
// result keeps the cover's cube order, which makes comparisons with it order-sensitive.
Texts complement_of(const Texts &f)
{
    cover_t *F = cover_of(f);
    cover_t *C = cover_complement(cube_list_from_cover(F));
    Texts t = texts_of(C);
    sf_release(F);
    sf_release(C);
    return t;
}

Texts simplify_of(const Texts &f)
{
    cover_t *F = cover_of(f);
    cover_t *C = cover_simplify(cube_list_from_cover(F));
    Texts t = texts_of(C);
    sf_release(F);
    sf_release(C);
    return t;
}
} // namespace

TEST(Complement, WorkedCases)
{
    struct Case {
        int nbin;
        Texts f, expect;
    };
    // The cases include both extremes: no cubes gives the full cube, and the full cube gives none.
    // "1-" with "0-" covers everything though neither cube does alone, and "1-0" yields one cube
    // per literal, "0--" and "--1".
    const Case cases[] = {
        {3, {}, {"---"}},
        {3, {"---"}, {}},
        {3, {"1-0"}, {"0--", "--1"}},
        {2, {"1-", "0-"}, {}},
        {2, {"1-", "-1"}, {"00"}},
    };
    for (const Case &c : cases) {
        layout(c.nbin);
        EXPECT_EQ(complement_of(c.f), c.expect);
    }
}

// Covers joining two cubes at distance 1, dropping a contained cube, the empty cover, and two
// halves that unite to the full cube.
TEST(Simplify, WorkedCases)
{
    layout(2);
    EXPECT_EQ(simplify_of({"10", "11"}), Texts{"1-"});
    EXPECT_EQ(simplify_of({"1-", "11"}), Texts{"1-"});
    EXPECT_EQ(simplify_of({}), Texts{});
    EXPECT_EQ(simplify_of({"1-", "0-"}), Texts{"--"});
}

namespace {
// A layout: nbin binary variables, followed by one multi-valued variable per entry of mv, the
// entry being its number of values. {3, {3, 2}} has 8 * 3 * 2 = 48 points.
struct ComplementShape {
    int nbin;
    std::vector<int> mv;
};
// The largest shape has 2^12 = 4096 points, which keeps full truth tables cheap.
const ComplementShape kComplementShapes[] = {
    {3, {}}, {5, {}}, {8, {}}, {12, {}}, {4, {2}}, {6, {3}}, {9, {4}}, {3, {3, 2}}, {2, {4, 3}}};
} // namespace

TEST(Complement, RandomCoversAgainstTruthTables)
{
    std::mt19937 rng(2024);
    // Nine shapes over 90 rounds give each shape ten random covers.
    for (int round = 0; round < 90; round++) {
        const ComplementShape &sh =
            kComplementShapes[round % (sizeof kComplementShapes / sizeof kComplementShapes[0])];
        layout(sh.nbin, sh.mv);
        double lit = 0.3 + 0.5 * (double)(rng() % 100) / 100.0;
        cover_t *F = random_cover(rng, (int)(rng() % 40), lit);
        cover_t *D = random_cover(rng, (int)(rng() % 6), lit);
        Space space;
        std::vector<bool> tf = table(space, F), td = table(space, D);
        cover_t *C = cover_complement(cube_list_from_two_covers(F, D));
        std::vector<bool> tc = table(space, C);
        // The complement must hold exactly the points outside both F and D, so its value differs
        // from their union at each point.
        for (size_t k = 0; k < space.size(); k++)
            ASSERT_NE(tc[k], tf[k] || td[k]) << "round " << round << " point " << text_of(space.points[k]);
        // An empty cube covers no point, so the table comparison above cannot reveal one.
        for (int i = 0; i < C->count; i++) ASSERT_FALSE(cube_is_empty(sf_set(C, i)));

        cover_t *S = cover_simplify(cube_list_from_cover(F));
        EXPECT_LE(S->count, F->count);
        ASSERT_EQ(table(space, S), tf) << "round " << round;
        sf_release(F);
        sf_release(D);
        sf_release(C);
        sf_release(S);
    }
}

// A chain x0' + x0 x1' + x0 x1 x2' + ... over 100 variables misses only the
// all-ones point; thousands of cubes inside chain cubes keep it so.  The
// recursion runs a hundred levels deep.
cover_t *chain_cover(std::mt19937 &rng, int extra)
{
    cover_t *F = sf_create(100 + extra, cube.size);
    set_t c = cube_new();
    // Variable v owns elements 2v (value 0) and 2v + 1 (value 1), and removing one leaves the
    // other as a literal. chain_cube(2) is "110" followed by dashes.
    auto chain_cube = [&](int i) {
        set_assign(c, cube.full_set);
        for (int v = 0; v < i; v++) set_remove_element(c, 2 * v);
        set_remove_element(c, 2 * i + 1);
    };
    for (int i = 0; i < 100; i++) {
        chain_cube(i);
        sf_add_set(F, c);
    }
    for (int k = 0; k < extra; k++) {
        // Stopping at 98 leaves at least one variable after i, so the modulus 99 - i below stays
        // above zero.
        int i = (int)(rng() % 99);
        chain_cube(i);
        for (int n = 0; n < 4; n++) {
            int v = i + 1 + (int)(rng() % (unsigned)(99 - i));
            // A variable drawn twice is left alone, since removing its second element would make
            // the cube empty. Up to four literals are added, and the cube stays inside chain cube
            // i.
            if (set_has_element(c, 2 * v) && set_has_element(c, 2 * v + 1)) set_remove_element(c, 2 * v + (int)(rng() & 1));
        }
        sf_add_set(F, c);
    }
    set_free(c);
    return F;
}

TEST(Complement, LargeCoverOverManyVariables)
{
    layout(100);
    std::mt19937 rng(77);
    cover_t *F = chain_cover(rng, 3000);
    ASSERT_EQ(F->count, 3100);
    cover_t *C = cover_complement(cube_list_from_cover(F));
    ASSERT_EQ(C->count, 1);
    EXPECT_EQ(text_of(sf_set(C, 0)), std::string(100, '1'));
    sf_release(C);
    cover_t *S = cover_simplify(cube_list_from_cover(F));
    EXPECT_LE(S->count, F->count);
    // 2^100 points cannot be tabulated, so S and F are compared at sampled points.
    set_t pt = cube_new();
    for (int trial = 0; trial < 2000; trial++) {
        set_zero(pt, cube.size);
        // Trial 0 is the all-ones point, the one F misses. In the other trials a variable is 1
        // with odds of 7 in 8, so the first 0 also falls deep in the chain; even odds would nearly
        // always stop at its first few cubes.
        for (int v = 0; v < 100; v++) set_insert_element(pt, 2 * v + (trial == 0 || (rng() % 8) ? 1 : 0));
        ASSERT_EQ(covers_point(S, pt), covers_point(F, pt));
    }
    set_free(pt);
    sf_release(S);
    sf_release(F);
}

// The complement recursion written the plain way: a new cover per merge,
// both halves sorted for the distance-1 merge, and every lift tested against
// every cube it may meet or lie in. The product must give the same cubes,
// headers included, in the same order.
namespace plain {

cover_t *complement(cube_list_t T);

// Joins L and R, the complements of T's two cofactors, into the complement of T. It releases L and
// R but leaves T to the caller. A nonzero raising tests lifts against the on-set, zero tests them
// against the other half.
cover_t *merge(cube_list_t T, cover_t *L, cover_t *R, const set_word_t *cl, const set_word_t *cr, int v, int raising)
{
    // The halves were computed without regard to variable v; intersecting with cl and cr confines
    // each to its own side of the split.
    for (int i = 0; i < L->count; i++) {
        set_intersect(sf_set(L, i), sf_set(L, i), cl);
        set_flag_on(sf_set(L, i), SET_ACTIVE);
    }
    for (int i = 0; i < R->count; i++) {
        set_intersect(sf_set(R, i), sf_set(R, i), cr);
        set_flag_on(sf_set(R, i), SET_ACTIVE);
    }
    // Set before the sorts and the walk, because cube_compare_masked takes no mask argument. Cubes
    // that differ only in variable v then compare equal.
    set_assign(cube.temp_sets[0], cube.var_mask[v]);
    set_t *L1 = sf_pointer_list(L), *R1 = sf_pointer_list(R);
    cube_sort(L1, (size_t)L->count, sizeof(set_t), cube_compare_masked);
    cube_sort(R1, (size_t)R->count, sizeof(set_t), cube_compare_masked);
    for (set_t *l = L1, *r = R1; *l && *r;) {
        int c = cube_compare_masked(l, r);
        if (c < 0) {
            l++;
        } else if (c > 0) {
            r++;
        } else {
            // The L cube absorbs its R twin, so "1-0" and "0-0" split on the first variable become
            // "--0". Only r advances, which lets the same L cube absorb repeated R cubes; its
            // content outside v is unchanged, so the sort order holds.
            set_flag_off(*r, SET_ACTIVE);
            set_unite(*l, *l, *r);
            r++;
        }
    }
    free(L1);
    free(R1);
    cover_t *onset = cube_list_to_cover(T);
    set_t raise = set_new(cube.size), lift = set_new(cube.size);
    // Tries to widen each active cube of A across the split by adding the other side's values of
    // v, which is allowed only if the added part lies in the complement.
    auto raise_half = [&](cover_t *A, cover_t *B, const set_word_t *other) {
        set_intersect(raise, other, cube.var_mask[v]);
        for (int i = 0; i < A->count; i++) {
            set_t a = sf_set(A, i);
            if (!set_has_flag(a, SET_ACTIVE)) continue;
            bool ok = false;
            if (raising == 0) {
                // The lift is the cube moved to the other side. It must fit inside a single cube
                // of B; switched-off cubes count as well, since their points belong to the
                // complement anyway.
                set_select(lift, other, a, cube.var_mask[v]);
                for (int j = 0; j < B->count && !ok; j++) ok = set_is_subset(lift, sf_set(B, j));
            } else {
                // Here the widened cube itself is tested, and meeting one on-set cube is enough to
                // refuse it.
                set_unite(lift, a, raise);
                ok = true;
                for (int j = 0; j < onset->count && ok; j++) ok = !cube_intersects(lift, sf_set(onset, j));
            }
            if (ok) set_unite(a, a, raise);
        }
    };
    raise_half(L, R, cr);
    raise_half(R, L, cl);
    set_free(raise);
    set_free(lift);
    sf_release(onset);
    // All L cubes come first, then the R cubes not absorbed above. The tests compare cube by cube,
    // so this order is part of the result.
    cover_t *result = sf_create(L->count + R->count, cube.size);
    for (int i = 0; i < L->count; i++) sf_add_set(result, sf_set(L, i));
    for (int i = 0; i < R->count; i++)
        if (set_has_flag(sf_set(R, i), SET_ACTIVE)) sf_add_set(result, sf_set(R, i));
    sf_release(L);
    sf_release(R);
    return result;
}

// Consumes T: each path frees it or passes it on to a call that does. The simple cases are settled
// first, and the split on a variable is the last resort.
cover_t *complement(cube_list_t T)
{
    set_t cof = cube_list_cof(T);
    set_t *first = cube_list_begin(T);
    if (!first[0]) {
        cube_list_free(T);
        cover_t *R = sf_create(1, cube.size);
        sf_add_set(R, cube.full_set);
        return R;
    }
    // A single cube is complemented directly once the cofactor's elements are added back. T is
    // freed afterwards, as cof and first are taken from it.
    if (!first[1]) {
        set_unite(cof, cof, first[0]);
        cover_t *R = cube_complement(cof);
        cube_list_free(T);
        return R;
    }
    for (set_t *pp = first; *pp; ++pp)
        if (cube_or_full(*pp, cof)) {
            cube_list_free(T);
            return sf_create(0, cube.size);
        }
    set_t ceil = set_new(cube.size);
    set_assign(ceil, cof);
    // Elements still missing from ceil occur in no cube, so the points using them are in the
    // complement at once. For "11-" and "1-1" ceil is "1--": C is "0--", and the recursion on
    // "-1-" and "--1" adds "-00".
    for (set_t *pp = first; *pp; ++pp) set_unite(ceil, ceil, *pp);
    if (!set_is_equal(ceil, cube.full_set)) {
        cover_t *C = cube_complement(ceil);
        // C has to be built before this line, which reuses ceil for the missing elements. Adding
        // them to cof makes ceil full in the nested call, so this step does not repeat there.
        set_minus(ceil, cube.full_set, ceil);
        set_unite(cof, cof, ceil);
        set_free(ceil);
        return sf_append(complement(T), C);
    }
    set_free(ceil);
    // Fills the global cube_counts read just below; the recursive calls overwrite it, so it is not
    // used after them.
    cube_list_count(T);
    // With one active variable and a full ceil, the cubes together take all its values, as "1-"
    // and "0-" do, and nothing is left to complement.
    if (cube_counts.active_vars == 1) {
        cube_list_free(T);
        return sf_create(0, cube.size);
    }
    if (cube_counts.unate_vars == cube_counts.active_vars) {
        cover_t *A = cover_to_unate_matrix(T);
        cube_list_free(T);
        A = unate_complement(A);
        cover_t *R = unate_matrix_to_cover(A);
        sf_release(A);
        return R;
    }
    set_t cl, cr;
    int v = cube_list_split_select(T, &cl, &cr);
    cover_t *Tl = complement(cube_list_cofactor_var(T, cl, v));
    cover_t *Tr = complement(cube_list_cofactor_var(T, cr, v));
    int64_t nl = Tl->count, nr = Tr->count, nt = cube_list_size(T);
    // Raising by the other half costs about nl * nr tests, by the on-set about (nl + nr) * nt.
    // With nl = nr = 100, nt = 20 gives 10000 > 4000 and picks the on-set; nt = 60 gives 12000 and
    // picks the other half. T must live until the merge has read it.
    cover_t *result = merge(T, Tl, Tr, cl, cr, v, nl * nr > (nl + nr) * nt);
    set_free(cl);
    set_free(cr);
    cube_list_free(T);
    return result;
}

} // namespace plain

// Covers large enough for the merge's by-content pairing, its sorted walk
// (repeated cubes put two equal cubes in one half) and the indexed on-set
// test; a don't-care cover gives the lists a cofactor of their own.
TEST(Complement, SameCubesAsThePlainRecursion)
{
    struct Shape {
        int nbin;
        std::vector<int> mv;
        int cubes;
        double lit;
        bool repeats;
    };
    const Shape shapes[] = {
        {10, {}, 60, 0.5, false},  {14, {}, 150, 0.5, false}, {18, {}, 250, 0.45, false},
        {12, {}, 120, 0.5, true},  {9, {3}, 80, 0.5, false},  {8, {4, 3}, 70, 0.5, true},
        {22, {}, 150, 0.4, false}, {16, {1}, 200, 0.45, false},
    };
    std::mt19937 rng(4711);
    int compared = 0;
    // Each of the eight shapes comes up three times. As 8 and 3 share no factor, round % 3 gives
    // each shape its don't-care cover exactly once.
    for (int round = 0; round < 24; round++) {
        const Shape &sh = shapes[round % (sizeof shapes / sizeof shapes[0])];
        layout(sh.nbin, sh.mv);
        cover_t *F = random_cover(rng, sh.cubes, sh.lit);
        if (sh.repeats)
            for (int k = 0; k < sh.cubes / 4; k++) {
                // Copied first: adding a set may move the cover's storage.
                set_t again = set_new(F->sf_size);
                set_assign(again, sf_set(F, (int)(rng() % (unsigned)F->count)));
                sf_add_set(F, again);
                set_free(again);
            }
        cover_t *D = random_cover(rng, round % 3 == 0 ? 3 : 0, sh.lit);
        cover_t *A = cover_complement(cube_list_from_two_covers(F, D));
        // Each recursion gets a list of its own, because the plain one frees the list it is given.
        cover_t *B = plain::complement(cube_list_from_two_covers(F, D));
        ASSERT_EQ(A->count, B->count) << "round " << round;
        for (int i = 0; i < A->count; i++)
            for (int w = 0; w < A->words_per_set; w++)
                ASSERT_EQ(sf_set(A, i)[w], sf_set(B, i)[w]) << "round " << round << " cube " << i << " word " << w;
        compared += A->count;
        sf_release(A);
        sf_release(B);
        sf_release(F);
        sf_release(D);
    }
    // Guards against the comparison passing on results too small to mean much.
    EXPECT_GT(compared, 5000);
}

// Wide covers whose merges raise large halves against each other: the
// minterms with at most one positive literal (their complement is every
// pair of positive literals, one cube each), alone and with a few random
// long cubes, each against the plain recursion cube for cube.
TEST(Complement, SameCubesAsThePlainRecursionWhereBothHalvesAreLarge)
{
    // A failed ASSERT returns from this lambda alone, so the calling test carries on with its next
    // statement.
    auto same = [](cover_t *A, cover_t *B, const std::string &what) {
        ASSERT_EQ(A->count, B->count) << what;
        for (int i = 0; i < A->count; i++)
            for (int w = 0; w < A->words_per_set; w++)
                ASSERT_EQ(sf_set(A, i)[w], sf_set(B, i)[w]) << what << " cube " << i << " word " << w;
    };
    // Each minterm with at most one positive literal among n variables.
    auto one_hot = [](int n) {
        cover_t *F = sf_create(n + 1, cube.size);
        set_t c = cube_new();
        // The round k == n matches no variable and gives the all-zeros minterm. For n = 3 the
        // cubes are 100, 010, 001 and 000.
        for (int k = 0; k <= n; k++) {
            set_zero(c, cube.size);
            for (int v = 0; v < n; v++) set_insert_element(c, 2 * v + (v == k ? 1 : 0));
            sf_add_set(F, c);
        }
        set_free(c);
        return F;
    };
    for (int n : {12, 40, 70}) {
        layout(n);
        cover_t *F = one_hot(n);
        cover_t *A = cover_complement(cube_list_from_cover(F));
        cover_t *B = plain::complement(cube_list_from_cover(F));
        same(A, B, "one-hot over " + std::to_string(n));
        std::set<std::string> pairs;
        for (const std::string &t : texts_of(A)) pairs.insert(t);
        // One cube per pair of variables: 66 for n = 12 and 2415 for n = 70. The loop below then
        // looks up each pair by its text, such as "1-1-" for variables 0 and 2 of four.
        ASSERT_EQ(pairs.size(), (size_t)n * (size_t)(n - 1) / 2);
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++) {
                std::string t(n, '-');
                t[(size_t)i] = t[(size_t)j] = '1';
                EXPECT_EQ(pairs.count(t), 1u) << "pair " << i << " " << j << " over " << n;
            }
        sf_release(A);
        sf_release(B);
        sf_release(F);
    }
    std::mt19937 rng(90210);
    int compared = 0;
    for (int round = 0; round < 6; round++) {
        layout(30 + 4 * round);
        cover_t *F = one_hot(30 + 4 * round);
        cover_t *extra = random_cover(rng, 4 + 2 * round, 0.8);
        // F must take the returned cover. extra is handed over here and is not released
        // separately.
        F = sf_append(F, extra);
        cover_t *A = cover_complement(cube_list_from_cover(F));
        cover_t *B = plain::complement(cube_list_from_cover(F));
        same(A, B, "random round " + std::to_string(round));
        compared += A->count;
        sf_release(A);
        sf_release(B);
        sf_release(F);
    }
    EXPECT_GT(compared, 5000);
}
