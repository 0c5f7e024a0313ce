// Containment operations on set families.
#include <gtest/gtest.h>

#include <algorithm>

#include "cube_test_util.h"

using namespace cubetest;

namespace {
using Texts = std::vector<std::string>;

Texts sorted(Texts t)
{
    std::sort(t.begin(), t.end());
    return t;
}
} // namespace

TEST(Containment, WorkedCases)
{
    layout(2);
    EXPECT_EQ(texts_of(sf_drop_contained(cover_of({"1-", "11", "1-"}))), Texts{"1-"});
    EXPECT_EQ(texts_of(sf_drop_containing(cover_of({"1-", "11"}))), Texts{"11"});
    EXPECT_EQ(texts_of(sf_drop_duplicates(cover_of({"1-", "11", "1-"}))), (Texts{"1-", "11"}));
    EXPECT_EQ(texts_of(cover_merge_on_variable(cover_of({"01", "11"}), 0)), Texts{"-1"});
    EXPECT_EQ(texts_of(cover_merge_on_variable(cover_of({"01", "10"}), 0)).size(), 2u);
    cover_t *A = cover_of({"11", "00"}), *B = cover_of({"10", "01"});
    cover_t *I = cover_intersect(A, B);
    EXPECT_EQ(I->count, 0);
    sf_release(I);
    I = cover_intersect(A, sf_create(0, cube.size));
    EXPECT_EQ(I->count, 0);
    sf_release(A);
    sf_release(B);
    sf_release(I);
}

// Checks that R is exactly the maximal (or minimal) distinct sets of A.
static void expect_extremes(const cover_t *A, const cover_t *R, bool maximal)
{
    std::vector<std::string> expect;
    for (int i = 0; i < A->count; i++) {
        set_t a = sf_set(A, i);
        bool dominated = false;
        for (int j = 0; j < A->count && !dominated; j++) {
            set_t b = sf_set(A, j);
            if (set_is_equal(a, b)) continue;
            dominated = maximal ? set_is_subset(a, b) : set_is_subset(b, a);
        }
        if (!dominated) expect.push_back(text_of(a));
    }
    std::sort(expect.begin(), expect.end());
    expect.erase(std::unique(expect.begin(), expect.end()), expect.end());
    EXPECT_EQ(sorted(texts_of(R)), expect);
}

TEST(Containment, RandomFamiliesAgainstPairwiseCheck)
{
    std::mt19937 rng(12);
    for (int round = 0; round < 60; round++) {
        layout(4 + round % 5, round % 3 ? std::vector<int>{3} : std::vector<int>{});
        cover_t *A = random_cover(rng, 5 + (int)(rng() % 60), 0.5);
        cover_t *R = sf_drop_contained(sf_duplicate(A));
        expect_extremes(A, R, true);
        // Result is in decreasing size order.
        for (int i = 1; i < R->count; i++) EXPECT_GE(set_count(sf_set(R, i - 1)), set_count(sf_set(R, i)));
        cover_t *S = sf_drop_containing(sf_duplicate(A));
        expect_extremes(A, S, false);

        // Uniting two minimal families equals the maximal sets of their join.
        cover_t *B = random_cover(rng, 5 + (int)(rng() % 60), 0.5);
        cover_t *AB = sf_join(A, B);
        cover_t *U = sf_union_contained(sf_drop_contained(sf_duplicate(A)), sf_drop_contained(sf_duplicate(B)));
        expect_extremes(AB, U, true);

        // Intersection of two covers is the pointwise conjunction.
        Space space;
        cover_t *I = cover_intersect(A, B);
        std::vector<bool> ta = table(space, A), tb = table(space, B), ti = table(space, I);
        for (size_t k = 0; k < space.size(); k++) ASSERT_EQ(ti[k], ta[k] && tb[k]);

        // Merging on a variable keeps the function and only merges.
        int v = (int)(rng() % (unsigned)cube.num_vars);
        cover_t *M = cover_merge_on_variable(sf_duplicate(A), v);
        EXPECT_LE(M->count, A->count);
        EXPECT_EQ(table(space, M), ta);

        for (cover_t *f : {A, R, S, B, AB, U, I, M}) sf_release(f);
    }
}

// Two contained-free families joined: the pass that compares only sets of
// different parts gives the full pass's family, set for set and header for
// header, and that family is the join's maximal sets. Shared sets (equal
// across the parts, the same flags or not), sets of one part held by sets
// of the other, and part sizes on both sides of the direct comparison.
TEST(Containment, DropAcrossTwoContainedFreePartsEqualsTheFullPass)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 120; round++) {
        layout(5 + round % 6, round % 4 == 3 ? std::vector<int>{3} : std::vector<int>{});
        int small = 1 + (int)(rng() % 4), large = 3 + (int)(rng() % (round % 3 == 0 ? 400 : 60));
        if (round % 5 == 4) small = large; // both large: the full pass decides
        cover_t *A = sf_drop_contained(random_cover(rng, small, 0.3 + 0.1 * (round % 4)));
        cover_t *B0 = random_cover(rng, large, 0.5);
        // Some of A's sets in B as well, some with a flag A's copy lacks.
        bool flagged = round % 7 == 6;
        for (int k = 0; k < A->count; k++)
            if (rng() % 2) {
                sf_add_set(B0, sf_set(A, k));
                if (flagged) set_flag_on(sf_set(B0, B0->count - 1), SET_PRIME);
            }
        cover_t *B = sf_drop_contained(B0);
        cover_t *J = sf_join(A, B);
        cover_t *expect = sf_drop_contained(sf_duplicate(J));
        cover_t *got = sf_drop_contained_across(sf_duplicate(J), A->count);
        expect_extremes(J, got, true);
        ASSERT_EQ(got->count, expect->count) << "round " << round;
        for (int k = 0; k < got->count; k++) {
            const set_word_t *g = sf_set(got, k), *e = sf_set(expect, k);
            EXPECT_TRUE(std::equal(g, g + got->words_per_set, e)) << "round " << round << " set " << k;
        }
        for (cover_t *f : {A, B, J, expect, got}) sf_release(f);
    }
}

// The same on cubes of several words, both parts large: sets of one part
// held by sets of the other through literals in any word, so that a test
// of the pairs that skips one it should compare shows as a set kept too
// many.
TEST(Containment, DropAcrossLargeWideParts)
{
    std::mt19937 rng(47);
    struct shape_t {
        int vars, na, nb;
    };
    for (shape_t sh : {shape_t{40, 300, 500}, shape_t{63, 700, 650}, shape_t{90, 220, 1400}}) {
        layout(sh.vars);
        cover_t *A = sf_drop_contained(random_cover(rng, sh.na, 0.12));
        cover_t *B0 = random_cover(rng, sh.nb, 0.12);
        set_t c = set_new(cube.size);
        for (int k = 0; k < A->count; k++) {
            int v = (int)(rng() % (unsigned)cube.num_binary_vars), j = cube.first_part[v];
            set_assign(c, sf_set(A, k));
            bool free = set_has_element(c, j) && set_has_element(c, j + 1);
            switch (rng() % 3) {
            case 0: // a set of B that holds A's: one literal of A's freed
                set_insert_element(c, j);
                set_insert_element(c, j + 1);
                sf_add_set(B0, c);
                break;
            case 1: // a set of B that A's holds: one literal more
                if (free) {
                    set_remove_element(c, j + (int)(rng() % 2));
                    sf_add_set(B0, c);
                }
                break;
            default:
                break;
            }
        }
        set_free(c);
        cover_t *B = sf_drop_contained(B0);
        cover_t *J = sf_join(A, B);
        cover_t *expect = sf_drop_contained(sf_duplicate(J));
        cover_t *got = sf_drop_contained_across(sf_duplicate(J), A->count);
        ASSERT_LT(expect->count, J->count) << sh.vars; // some sets were held across
        expect_extremes(J, got, true);
        ASSERT_EQ(got->count, expect->count) << sh.vars;
        for (int k = 0; k < got->count; k++) {
            const set_word_t *g = sf_set(got, k), *e = sf_set(expect, k);
            EXPECT_TRUE(std::equal(g, g + got->words_per_set, e)) << sh.vars << " set " << k;
        }
        for (cover_t *f : {A, B, J, expect, got}) sf_release(f);
    }
}

// A part that is the full cube alone holds every set of the other part,
// whichever side it is on; on a layout of whole words it lacks no part at
// all.
TEST(Containment, DropAcrossTheFullCube)
{
    std::mt19937 rng(53);
    for (int vars : {48, 45})
        for (bool full_first : {false, true}) {
            layout(vars);
            cover_t *A = sf_drop_contained(random_cover(rng, 120, 0.1));
            cover_t *U = sf_create(1, cube.size);
            sf_add_set(U, cube.full_set);
            cover_t *J = full_first ? sf_join(U, A) : sf_join(A, U);
            cover_t *expect = sf_drop_contained(sf_duplicate(J));
            cover_t *got = sf_drop_contained_across(sf_duplicate(J), full_first ? 1 : A->count);
            ASSERT_EQ(expect->count, 1) << vars;
            ASSERT_EQ(got->count, 1) << vars << " " << full_first;
            EXPECT_TRUE(set_is_equal(sf_set(got, 0), cube.full_set));
            for (cover_t *f : {A, U, J, expect, got}) sf_release(f);
        }
}

TEST(Containment, LargeIntersectionUsesBlocks)
{
    layout(12);
    std::mt19937 rng(5);
    cover_t *A = random_cover(rng, 60, 0.3), *B = random_cover(rng, 60, 0.3);
    cover_t *I = cover_intersect(A, B);
    Space space;
    std::vector<bool> ta = table(space, A), tb = table(space, B), ti = table(space, I);
    for (size_t k = 0; k < space.size(); k++) ASSERT_EQ(ti[k], ta[k] && tb[k]);
    for (int i = 0; i < I->count; i++)
        for (int j = 0; j < I->count; j++)
            if (i != j) {
                ASSERT_FALSE(set_is_subset(sf_set(I, i), sf_set(I, j)));
            }
    sf_release(A);
    sf_release(B);
    sf_release(I);
}

// Merging over all variables until a round gains nothing: the cover the
// plain procedure (one sorted merge per variable, rounds while the literal
// count falls) leaves, cube for cube and in its order.
static int literal_count(const cover_t *F)
{
    int n = 0;
    for (int i = 0; i < F->count; i++)
        for (int v = 0; v < cube.num_binary_vars; v++) {
            int j = cube.first_part[v];
            n += 2 - (int)set_has_element(sf_set(F, i), j) - (int)set_has_element(sf_set(F, i), j + 1);
        }
    return n;
}

static cover_t *merge_rounds(cover_t *F)
{
    int lits = literal_count(F);
    for (;;) {
        for (int v = 0; v < cube.num_binary_vars; v++) F = cover_merge_on_variable(F, v);
        int now = literal_count(F);
        if (now >= lits) return F;
        lits = now;
    }
}

TEST(Containment, MergeAdjacentOverAllVariables)
{
    layout(3);
    // A chain that needs a second round: 000+001 and 010+011 give 00- and
    // 01-, which merge on the first variable only in the next round.
    for (auto [in, out] : std::vector<std::pair<Texts, Texts>>{
             {{"000", "100", "010", "110"}, {"--0"}},
             {{"110", "110", "1-0"}, {"1-0"}},
             {{"01-", "1-1"}, {"1-1", "01-"}},
             {{}, {}},
         }) {
        cover_t *M = cover_merge_adjacent(cover_of(in), 3);
        EXPECT_EQ(texts_of(M), out);
        sf_release(M);
    }

    std::mt19937 rng(31);
    for (int round = 0; round < 80; round++) {
        layout(3 + round % 8);
        // Dense covers over few variables merge a lot; copies test duplicates.
        cover_t *A = random_cover(rng, 4 + (int)(rng() % 90), round % 2 ? 0.8 : 0.5);
        set_t copy = set_new(cube.size);
        for (int k = 0, n = A->count; k < n / 4; k++) {
            set_assign(copy, sf_set(A, (int)(rng() % (unsigned)n)));
            sf_add_set(A, copy);
        }
        set_free(copy);
        cover_t *expect = merge_rounds(sf_duplicate(A));
        cover_t *got = cover_merge_adjacent(sf_duplicate(A), cube.num_binary_vars);
        ASSERT_EQ(texts_of(got), texts_of(expect)) << "round " << round;
        Space space;
        EXPECT_EQ(table(space, got), table(space, A));
        for (cover_t *f : {A, expect, got}) sf_release(f);
    }
}

// Covers with no two cubes a merge unites (every choice of one literal from
// each of several two-literal sums over variables of their own: cubes a
// literal apart from none, though equal once two variables are dropped),
// over one and two set words, alone and with one cube added that a merge
// does unite with the first (a literal flipped, a literal dropped, a copy):
// each against merging variable by variable until the literal count stays.
TEST(Containment, MergeAdjacentOnCoversWithoutPartners)
{
    for (int sums : {2, 4, 9}) {
        const int nvars = 2 * sums + 3;
        layout(nvars);
        Texts base;
        for (int choice = 0; choice < (1 << sums); choice++) {
            std::string t(nvars, '-');
            for (int i = 0; i < sums; i++) t[(size_t)(2 * i + ((choice >> i) & 1))] = i % 3 == 1 ? '1' : '0';
            base.push_back(t);
        }
        std::string flipped = base[0], dropped = base[0];
        flipped[0] = '1'; // base[0] has 0 on variable 0
        dropped[dropped.find_first_not_of('-')] = '-';
        for (const std::string &extra : {std::string(), flipped, dropped, base[0]}) {
            Texts in = base;
            if (!extra.empty()) in.push_back(extra);
            cover_t *A = cover_of(in);
            cover_t *expect = merge_rounds(sf_duplicate(A));
            cover_t *got = cover_merge_adjacent(sf_duplicate(A), nvars);
            EXPECT_EQ(texts_of(got), texts_of(expect)) << sums << " sums, extra " << extra;
            if (extra.empty()) {
                EXPECT_EQ(got->count, A->count) << sums;
            }
            for (cover_t *f : {A, expect, got}) sf_release(f);
        }
    }
}

// Long families, where held sets are found through the parts the sets lack:
// sparse cubes on wide layouts, dense ones, families with a full cube, many
// copies and many sets held by others. The result is the maximal distinct
// sets, cube for cube in the order of the size-sorted list.
TEST(Containment, DropContainedOnLongFamilies)
{
    std::mt19937 rng(58);
    struct shape_t {
        int nbin;
        std::vector<int> mv;
        int cubes;
        double lit_prob;
        bool with_full;
    };
    const shape_t shapes[] = {{8, {}, 200, 0.5, false},   {30, {}, 300, 0.1, false}, {120, {}, 400, 0.03, false},
                              {300, {}, 250, 0.01, false}, {12, {4}, 150, 0.3, false}, {40, {}, 120, 0.9, false},
                              {20, {}, 100, 0.2, true},    {64, {5}, 500, 0.05, false}, {16, {}, 300, 0.12, false},
                              {48, {}, 400, 0.04, false}};
    for (const shape_t &s : shapes) {
        layout(s.nbin, s.mv);
        cover_t *A = random_cover(rng, s.cubes, s.lit_prob);
        // A full cube would hold every other; only the family that asks for
        // one keeps it.
        for (int i = 0; i < A->count; i++)
            if (set_is_equal(sf_set(A, i), cube.full_set)) {
                int v = (int)(rng() % (unsigned)cube.num_vars);
                set_remove_element(sf_set(A, i), cube.first_part[v]);
            }
        set_t c = set_new(cube.size);
        for (int k = 0, n = A->count; k < n; k++) {
            set_assign(c, sf_set(A, (int)(rng() % (unsigned)n)));
            if (rng() % 3 != 0) {
                // A copy narrowed in one variable: held by its source.
                int v = (int)(rng() % (unsigned)cube.num_vars);
                for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                    if (i != cube.first_part[v] + (int)(rng() % 2)) set_remove_element(c, i);
            }
            sf_add_set(A, c);
        }
        if (s.with_full) {
            set_assign(c, cube.full_set);
            sf_add_set(A, c);
        }
        set_free(c);

        cover_t *R = sf_drop_contained(sf_duplicate(A));
        expect_extremes(A, R, true);
        // The expected order: the maximal sets, sorted as the result is.
        cover_t *M = sf_create(A->count, cube.size);
        for (int i = 0; i < A->count; i++) {
            bool dominated = false;
            for (int j = 0; j < A->count && !dominated; j++)
                dominated = !set_is_equal(sf_set(A, i), sf_set(A, j)) && set_is_subset(sf_set(A, i), sf_set(A, j));
            bool seen = false;
            for (int j = 0; j < M->count && !seen; j++) seen = set_is_equal(sf_set(A, i), sf_set(M, j));
            if (!dominated && !seen) sf_add_set(M, sf_set(A, i));
        }
        std::vector<set_t> order;
        for (int i = 0; i < M->count; i++) {
            set_put_key(sf_set(M, i), (unsigned)set_count(sf_set(M, i)));
            order.push_back(sf_set(M, i));
        }
        std::sort(order.begin(), order.end(), [](set_t a, set_t b) { return cube_compare_desc(&a, &b) < 0; });
        Texts expect;
        for (set_t p : order) expect.push_back(text_of(p));
        EXPECT_EQ(texts_of(R), expect) << s.nbin << " " << s.cubes;
        if (s.with_full) {
            EXPECT_EQ(R->count, 1);
        }
        for (cover_t *f : {A, R, M}) sf_release(f);
    }
}

// Every intersecting pair's product, in pairing order.
static cover_t *plain_pairs(const cover_t *A, const cover_t *B)
{
    cover_t *product = sf_create(A->count * B->count + 1, cube.size);
    set_t t = set_new(cube.size);
    for (int i = 0; i < A->count; i++)
        for (int j = 0; j < B->count; j++) {
            if (!cube_intersects(sf_set(A, i), sf_set(B, j))) continue;
            set_zero(t, cube.size);
            set_intersect(t, sf_set(A, i), sf_set(B, j));
            sf_add_set(product, t);
        }
    set_free(t);
    return product;
}

// The intersection of two covers is every maximal distinct pairwise
// intersection, in the order of one containment pass over the whole product,
// whatever its size: products of many blocks, wide layouts of several words
// and layouts with multiple-valued variables.
TEST(Containment, IntersectionIsTheMaximalProductInContainmentOrder)
{
    std::mt19937 rng(77);
    struct shape_t {
        int nbin;
        std::vector<int> mv;
        int cubes;
        double lit_prob;
    };
    const shape_t shapes[] = {{6, {}, 40, 0.4},  {12, {}, 60, 0.3}, {20, {}, 50, 0.15},
                              {40, {}, 45, 0.05}, {9, {3}, 55, 0.25}, {33, {4}, 50, 0.06}};
    for (const shape_t &s : shapes)
        for (int round = 0; round < 3; round++) {
            layout(s.nbin, s.mv);
            cover_t *A = random_cover(rng, s.cubes, s.lit_prob), *B = random_cover(rng, s.cubes, s.lit_prob);
            // Shared cubes give duplicate and contained intersections.
            for (int k = 0; k < s.cubes / 4; k++) sf_add_set(B, sf_set(A, (int)(rng() % (unsigned)A->count)));
            cover_t *product = plain_pairs(A, B);
            ASSERT_GT(product->count, 1000) << s.nbin; // several blocks
            cover_t *expect = sf_drop_contained(product);
            cover_t *got = cover_intersect(A, B);
            ASSERT_EQ(texts_of(got), texts_of(expect)) << s.nbin << " round " << round;
            for (cover_t *f : {A, B, expect, got}) sf_release(f);
        }
}

// The product of a plain pairing and one containment pass, as the
// intersection must give it cube for cube.
static cover_t *plain_product(const cover_t *A, const cover_t *B)
{
    return sf_drop_contained(plain_pairs(A, B));
}

// Small products, and products of exactly a block of cubes or one either
// side of it: minterms over the low variables times cubes over the high
// ones, each pair a product of its own; then a cover with repeats and
// contained cubes times a literal and times cubes that hold some of it.
TEST(Containment, IntersectionAroundTheBlockSize)
{
    std::mt19937 rng(2718);
    layout(14);
    auto minterms = [&](int count, int from, int vars) {
        cover_t *F = sf_create(count, cube.size);
        set_t c = set_new(cube.size);
        for (int k = 0; k < count; k++) {
            set_assign(c, cube.full_set);
            for (int v = 0; v < vars; v++) set_remove_element(c, cube.first_part[from + v] + ((k >> v) & 1));
            sf_add_set(F, c);
        }
        set_free(c);
        return F;
    };
    const std::pair<int, int> sizes[] = {{0, 3}, {1, 1}, {7, 3}, {499, 1}, {500, 1}, {501, 1},
                                         {25, 20}, {167, 3}, {250, 2}, {251, 2}, {2, 32}};
    for (auto [a, b] : sizes) {
        cover_t *A = minterms(a, 0, 9), *B = minterms(b, 9, 5);
        cover_t *expect = plain_product(A, B);
        ASSERT_EQ(expect->count, a * b);
        cover_t *got = cover_intersect(A, B);
        ASSERT_EQ(texts_of(got), texts_of(expect)) << a << " x " << b;
        for (cover_t *f : {A, B, expect, got}) sf_release(f);
    }
    for (int round = 0; round < 8; round++) {
        cover_t *A = random_cover(rng, 20 + 60 * round, 0.3);
        // Repeats of its own cubes, copied first: adding may move the
        // cover's storage under a cube read from it.
        set_t again = set_new(cube.size);
        for (int k = 0; k < A->count / 5; k++) {
            set_assign(again, sf_set(A, (int)(rng() % (unsigned)A->count)));
            sf_add_set(A, again);
        }
        set_free(again);
        cover_t *lit = sf_create(1, cube.size);
        set_t c = set_new(cube.size);
        set_assign(c, cube.full_set);
        set_remove_element(c, cube.first_part[round % 14] + (round & 1));
        sf_add_set(lit, c);
        set_free(c);
        cover_t *holders = random_cover(rng, 3 + round, 0.1);
        for (cover_t *B : {lit, holders}) {
            cover_t *expect = plain_product(A, B);
            cover_t *got = cover_intersect(A, B);
            ASSERT_EQ(texts_of(got), texts_of(expect)) << "round " << round;
            cover_t *swapped = cover_intersect(B, A);
            ASSERT_EQ(texts_of(swapped), texts_of(expect)) << "round " << round;
            sf_release(expect);
            sf_release(got);
            sf_release(swapped);
        }
        for (cover_t *f : {A, lit, holders}) sf_release(f);
    }
}

// Products whose cubes mostly have the same number of literals, with some
// wider ones and many repeats, as a node ANDed with a cover of minterms
// over other variables gives: only a cube with fewer literals can hold
// another, and repeats arrive in different blocks. Same cover, cube for
// cube, as one containment pass over the whole product.
TEST(Containment, IntersectionOfEqualSizedCubes)
{
    std::mt19937 rng(913);
    // A cube with exactly `lits` literals on random variables of [from, to).
    auto fixed_cube = [&](set_t c, int lits, int from, int to) {
        set_assign(c, cube.full_set);
        std::vector<int> vars;
        for (int v = from; v < to; v++) vars.push_back(v);
        std::shuffle(vars.begin(), vars.end(), rng);
        for (int k = 0; k < lits && k < (int)vars.size(); k++)
            set_remove_element(c, cube.first_part[vars[(size_t)k]] + (int)(rng() & 1));
        return c;
    };
    struct shape_t {
        int nbin, a_cubes, a_lits, b_cubes, b_lits, wide_every;
    };
    const shape_t shapes[] = {{10, 40, 3, 40, 3, 0}, {16, 60, 4, 50, 2, 7}, {40, 45, 5, 45, 5, 5}, {24, 80, 2, 30, 6, 0}};
    for (const shape_t &s : shapes) {
        layout(s.nbin);
        set_t c = set_new(cube.size);
        cover_t *A = sf_create(s.a_cubes, cube.size), *B = sf_create(s.b_cubes, cube.size);
        int half = s.nbin / 2;
        for (int k = 0; k < s.a_cubes; k++) {
            int lits = s.wide_every && k % s.wide_every == 0 ? s.a_lits - 1 : s.a_lits;
            sf_add_set(A, fixed_cube(c, lits, 0, half + 2));
        }
        for (int k = 0; k < s.b_cubes; k++) sf_add_set(B, fixed_cube(c, s.b_lits, half - 2, s.nbin));
        // Repeats of whole cubes give repeated products far apart.
        for (int k = 0; k < s.b_cubes / 3; k++) {
            set_assign(c, sf_set(B, (int)(rng() % (unsigned)s.b_cubes)));
            sf_add_set(B, c);
        }
        set_free(c);
        cover_t *product = sf_create(A->count * B->count, cube.size);
        set_t t = set_new(cube.size);
        for (int i = 0; i < A->count; i++)
            for (int j = 0; j < B->count; j++) {
                if (!cube_intersects(sf_set(A, i), sf_set(B, j))) continue;
                set_zero(t, cube.size);
                set_intersect(t, sf_set(A, i), sf_set(B, j));
                sf_add_set(product, t);
            }
        set_free(t);
        ASSERT_GT(product->count, 1000) << s.nbin;
        cover_t *expect = sf_drop_contained(product);
        cover_t *got = cover_intersect(A, B);
        ASSERT_EQ(texts_of(got), texts_of(expect)) << s.nbin;
        for (cover_t *f : {A, B, expect, got}) sf_release(f);
    }
}

// The two cofactors of one cover around a variable share the cubes without
// it, and a cube of one often lies in a cube of the other: the product of
// such covers, small (one block) and large, is the cover one containment
// pass over the whole product leaves, cube for cube.
TEST(Containment, IntersectionOfTwoCofactors)
{
    std::mt19937 rng(4242);
    for (int round = 0; round < 12; round++) {
        layout(6 + round % 4 * 3);
        int n = round < 6 ? 12 : 100;
        cover_t *C = random_cover(rng, n, round % 2 ? 0.35 : 0.2);
        int f = cube.first_part[0];
        cover_t *A = sf_create(n, cube.size), *B = sf_create(n, cube.size);
        set_t c = set_new(cube.size);
        for (int i = 0; i < C->count; i++) {
            set_t p = sf_set(C, i);
            bool neg = set_has_element(p, f), pos = set_has_element(p, f + 1);
            set_assign(c, p);
            set_insert_element(c, f);
            set_insert_element(c, f + 1);
            if (neg) sf_add_set(A, c);
            if (pos) sf_add_set(B, c);
        }
        set_free(c);
        cover_t *product = plain_pairs(A, B);
        if (round >= 6) {
            ASSERT_GT(product->count, 1000) << round;
        }
        cover_t *expect = sf_drop_contained(product);
        cover_t *got = cover_intersect(A, B);
        ASSERT_EQ(texts_of(got), texts_of(expect)) << "round " << round;
        Space space;
        std::vector<bool> ta = table(space, A), tb = table(space, B), tg = table(space, got);
        for (size_t k = 0; k < space.size(); k++) ASSERT_EQ(tg[k], ta[k] && tb[k]) << "round " << round;
        for (cover_t *x : {C, A, B, expect, got}) sf_release(x);
    }
}

// Merging on wide layouts (variables in several words of a set), where
// cubes and their neighbours across one variable merge: the same cover as
// the plain procedure, cube for cube. The widest have most words of every
// cube empty, and a merge often empties the word of the variable merged on
// or fills an empty one.
TEST(Containment, MergeAdjacentOnWideLayouts)
{
    std::mt19937 rng(41);
    for (int nbin : {17, 31, 32, 33, 48, 70, 300, 521}) {
        layout(nbin);
        cover_t *A = random_cover(rng, 60, 4.0 / nbin);
        set_t c = set_new(cube.size);
        for (int k = 0, n = A->count; k < n; k++) {
            set_assign(c, sf_set(A, k));
            int v = (int)(rng() % (unsigned)nbin), f = cube.first_part[v];
            // The neighbour across v (or v raised when the cube lacks it).
            bool zero = set_has_element(c, f), one = set_has_element(c, f + 1);
            if (zero && one) {
                set_remove_element(c, f + (int)(rng() % 2));
            } else {
                if (zero) set_remove_element(c, f); else set_insert_element(c, f);
                if (one) set_remove_element(c, f + 1); else set_insert_element(c, f + 1);
            }
            sf_add_set(A, c);
        }
        set_free(c);
        cover_t *expect = merge_rounds(sf_duplicate(A));
        cover_t *got = cover_merge_adjacent(sf_duplicate(A), nbin);
        ASSERT_EQ(texts_of(got), texts_of(expect)) << nbin;
        EXPECT_LT(got->count, A->count) << nbin;
        for (cover_t *f : {A, expect, got}) sf_release(f);
    }
}

// Both containment passes on long set lists, with and without their part
// index, against the plain definition: a set goes when a set of another
// size, smaller for the minimal family and larger for the maximal one, lies
// in it or holds it; everything else stays, copies and empty sets included,
// in the order of the sorted list. Families of small sets over wide
// universes and their complements (the indexes' cases: each files a set
// under the parts it has or lacks), dense ones (the pairwise pass's), and
// mixtures with empty or full sets and many copies.
// Both drop passes over the sorted lists of A give the sets no set of
// another size holds (for the minimal family: lies in), in list order. With
// `shuffle`, each run of one size is first put in a random order: the passes
// may not count on the order within a size.
static void expect_drop_passes_pairwise(const cover_t *A, std::mt19937 *shuffle, const std::string &label)
{
    for (bool minimal : {true, false}) {
        set_compare_fn order = minimal ? cube_compare_asc : cube_compare_desc;
        set_t *list = sf_sorted_list(const_cast<cover_t *>(A), order);
        if (shuffle != nullptr)
            for (int i = 0, j; i < A->count; i = j) {
                for (j = i; j < A->count && set_get_key(list[j]) == set_get_key(list[i]); j++) {}
                std::shuffle(list + i, list + j, *shuffle);
            }
        std::vector<set_t> expect;
        for (int i = 0; i < A->count; i++) {
            set_t a = list[i];
            bool gone = false;
            for (int j = 0; j < A->count && !gone; j++) {
                set_t q = list[j];
                if (set_get_key(q) == set_get_key(a)) continue;
                gone = minimal ? set_is_subset(q, a) : set_is_subset(a, q);
            }
            if (!gone) expect.push_back(a);
        }
        int n = minimal ? setlist_drop_containing(list) : setlist_drop_contained(list);
        std::vector<set_t> got(list, list + n);
        EXPECT_EQ(list[n], nullptr);
        EXPECT_TRUE(got == expect) << (minimal ? "minimal " : "maximal ") << label << ": " << got.size()
                                   << " kept, " << expect.size() << " expected";
        sf_release(sf_from_list(list, n, A->sf_size)); // frees the list
    }
}

TEST(Containment, DropPassesMatchThePairwiseDefinitionOnSetLists)
{
    std::mt19937 rng(2027);
    // grown: sets made from a random earlier one with 1 to max_grow parts
    // put in, held by their source unless those were in it already.
    struct shape_t {
        int universe, sets, min_size, max_size, empties, copies, grown, max_grow;
    };
    const shape_t shapes[] = {
        {64, 300, 1, 5, 0, 0, 0, 0},       {200, 400, 2, 8, 0, 40, 0, 0},    {20, 200, 3, 12, 0, 0, 0, 0},
        {40, 100, 0, 6, 3, 20, 0, 0},      {33, 60, 1, 3, 1, 30, 0, 0},      {96, 500, 1, 4, 0, 100, 0, 0},
        {31, 48, 1, 2, 0, 0, 0, 0},        {150, 250, 5, 40, 2, 10, 0, 0},   {8, 120, 0, 8, 5, 60, 0, 0},
        {300, 47, 1, 6, 1, 5, 0, 0},       {128, 700, 1, 3, 0, 0, 0, 0},     {64, 260, 10, 60, 0, 30, 0, 0},
        {50, 600, 17, 17, 0, 20, 600, 1},  {50, 400, 15, 17, 0, 0, 800, 2},  {70, 300, 20, 22, 1, 10, 500, 3},
        {36, 200, 6, 6, 0, 0, 300, 1},     {100, 150, 30, 30, 0, 5, 400, 4}, {12, 80, 4, 5, 2, 10, 200, 2},
    };
    for (const shape_t &s : shapes)
        for (int round = 0; round < 4; round++) {
            cover_t *A = sf_create(s.sets + s.empties + s.copies + s.grown, s.universe);
            set_t t = set_new(s.universe);
            for (int i = 0; i < s.sets; i++) {
                set_zero(t, s.universe);
                int size = s.min_size + (int)(rng() % (unsigned)(s.max_size - s.min_size + 1));
                for (int k = 0; k < size; k++) set_insert_element(t, (int)(rng() % (unsigned)s.universe));
                sf_add_set(A, t);
            }
            for (int i = 0; i < s.empties; i++) {
                set_zero(t, s.universe);
                sf_add_set(A, t);
            }
            for (int i = 0; i < s.copies; i++) {
                set_assign(t, sf_set(A, (int)(rng() % (unsigned)A->count)));
                sf_add_set(A, t);
            }
            for (int i = 0; i < s.grown; i++) {
                set_assign(t, sf_set(A, (int)(rng() % (unsigned)A->count)));
                for (int k = 1 + (int)(rng() % (unsigned)s.max_grow); k > 0; k--)
                    set_insert_element(t, (int)(rng() % (unsigned)s.universe));
                sf_add_set(A, t);
            }
            if (round % 2) {
                set_t all = set_all(set_new(s.universe), s.universe);
                for (int i = 0; i < A->count; i++) set_minus(sf_set(A, i), all, sf_set(A, i));
                set_free(all);
            }
            set_free(t);
            expect_drop_passes_pairwise(A, nullptr,
                                        "universe " + std::to_string(s.universe) + " sets " + std::to_string(s.sets) +
                                            " round " + std::to_string(round));
            sf_release(A);
        }
}

// Families made as products: one choice of parts from each of several
// blocks, the blocks' choices of unequal sizes, so that the sets fall into
// a few sizes far apart. The parts of a block lie apart in the universe
// (a low and a high one), as the column covers of cubes on disjoint
// variables have them. Added to them: sets with several parts put in or
// taken out, held by (or holding) a product set a few sizes away, and the
// same families with each size's sets in a random order.
TEST(Containment, DropPassesMatchThePairwiseDefinitionOnProductFamilies)
{
    std::mt19937 rng(4099);
    struct shape_t {
        int blocks, choices, max_choice, changed, max_change;
    };
    const shape_t shapes[] = {
        {10, 2, 1, 0, 0}, {10, 2, 2, 200, 6}, {7, 3, 2, 300, 5}, {11, 2, 3, 150, 8}, {5, 4, 3, 400, 4}, {9, 2, 4, 100, 10},
    };
    for (const shape_t &s : shapes)
        for (int round = 0; round < 4; round++) {
            const int width = s.choices * s.max_choice; // parts per block
            const int universe = s.blocks * width + 3;
            // choice[b][c]: the parts of choice c of block b, spread over
            // both halves of the universe.
            std::vector<std::vector<std::vector<int>>> choice((size_t)s.blocks);
            for (int b = 0; b < s.blocks; b++) {
                int next = 0;
                for (int c = 0; c < s.choices; c++) {
                    std::vector<int> parts;
                    int size = 1 + (int)(rng() % (unsigned)s.max_choice);
                    for (int k = 0; k < size; k++, next++) {
                        int slot = b * width + next; // below blocks * width
                        parts.push_back(slot % 2 ? slot / 2 : universe - 1 - slot / 2);
                    }
                    choice[(size_t)b].push_back(parts);
                }
            }
            long products = 1;
            for (int b = 0; b < s.blocks; b++) products *= s.choices;
            cover_t *A = sf_create((int)products + s.changed, universe);
            set_t t = set_new(universe);
            for (long m = 0; m < products; m++) {
                set_zero(t, universe);
                long r = m;
                for (int b = 0; b < s.blocks; b++, r /= s.choices)
                    for (int e : choice[(size_t)b][(size_t)(r % s.choices)]) set_insert_element(t, e);
                if (round % 2) set_insert_element(t, universe - 1 - s.blocks * width / 2); // a part every set has
                sf_add_set(A, t);
            }
            for (int i = 0; i < s.changed; i++) {
                set_assign(t, sf_set(A, (int)(rng() % (unsigned)products)));
                bool grow = rng() % 2;
                for (int k = 1 + (int)(rng() % (unsigned)s.max_change); k > 0; k--) {
                    int e = (int)(rng() % (unsigned)universe);
                    if (grow)
                        set_insert_element(t, e);
                    else
                        set_remove_element(t, e);
                }
                sf_add_set(A, t);
            }
            set_free(t);
            std::string label = "blocks " + std::to_string(s.blocks) + " choices " + std::to_string(s.choices) +
                                " changed " + std::to_string(s.changed) + " round " + std::to_string(round);
            expect_drop_passes_pairwise(A, nullptr, label);
            expect_drop_passes_pairwise(A, &rng, label + " shuffled");
            sf_release(A);
        }
}
