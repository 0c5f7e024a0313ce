// Unate complement and all minimal covers against brute-force minimal
// hitting sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cube_test_util.h"

namespace {
using Family = std::vector<unsigned>; // sets as bit masks

cover_t *family(int n, const Family &sets)
{
    cover_t *F = sf_create((int)sets.size(), n);
    set_t s = set_new(n);
    for (unsigned m : sets) {
        set_zero(s, n);
        // The mask fills word 1 alone, so elements are bits 0 to 31 and n must stay within that.
        s[1] = m;
        sf_add_set(F, s);
    }
    set_free(s);
    return F;
}

// Sorting makes comparisons independent of row order, while duplicate rows stay and show up as a
// mismatch.
Family masks(const cover_t *F)
{
    Family r;
    for (int i = 0; i < F->count; i++) r.push_back(sf_set(F, i)[1]);
    std::sort(r.begin(), r.end());
    return r;
}

// Every minimal set of elements meeting every set of the family.
Family minimal_hitting_sets(int n, const Family &sets)
{
    Family hits;
    for (unsigned m = 0; m < (1u << n); m++) {
        bool ok = true;
        for (unsigned s : sets) ok = ok && (s & m);
        // With no sets every mask gets here, 0 included; an empty set in the family lets none
        // through.
        if (ok) hits.push_back(m);
    }
    Family minimal;
    for (unsigned m : hits) {
        bool min = true;
        // A hit goes when another hit is a subset of it: for {0x3, 0x6} the hits 2, 3, 5, 6, 7
        // shrink to 2 and 5.
        for (unsigned o : hits)
            if (o != m && (o & m) == o) min = false;
        if (min) minimal.push_back(m);
    }
    std::sort(minimal.begin(), minimal.end());
    return minimal;
}
} // namespace

TEST(Unate, WorkedCases)
{
    EXPECT_EQ(masks(unate_complement(family(2, {0x1, 0x2}))), Family{0x3});
    cover_t *E = unate_complement(family(3, {}));
    ASSERT_EQ(E->count, 1);
    EXPECT_TRUE(set_is_empty(sf_set(E, 0)));
    sf_release(E);
    EXPECT_EQ(masks(unate_complement(family(3, {0x0, 0x3}))), Family{});

    cover_t *T = family(3, {0x3, 0x6});
    EXPECT_EQ(masks(unate_all_minimal_covers(T)), (Family{0x2, 0x5}));
    sf_release(T);
    T = family(3, {});
    // Unlike unate_complement, which gives one empty row for an empty family, this gives no rows.
    EXPECT_EQ(unate_all_minimal_covers(T)->count, 0);
    sf_release(T);
}

TEST(Unate, RandomFamiliesAgainstBruteForce)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 300; round++) {
        int n = 2 + (int)(rng() % 9);
        Family sets;
        // At least one set, since the two functions differ on an empty family and could not share
        // one expected result.
        int k = 1 + (int)(rng() % 12);
        for (int i = 0; i < k; i++) {
            unsigned m = rng() & ((1u << n) - 1);
            if (!m) m = 1u << (rng() % (unsigned)n);
            sets.push_back(m);
        }
        Family expect = minimal_hitting_sets(n, sets);
        cover_t *T = family(n, sets);
        cover_t *M = unate_all_minimal_covers(T);
        EXPECT_EQ(masks(M), expect) << "round " << round << " n " << n << " k " << k << " first " << sets[0];
        // T must come through unchanged, as the complement below is taken from it.
        EXPECT_EQ(masks(T), [&] { Family s = sets; std::sort(s.begin(), s.end()); return s; }());
        // This comes last because T is given up here: only M and C are released.
        cover_t *C = unate_complement(T);
        EXPECT_EQ(masks(C), expect) << "round " << round;
        sf_release(M);
        sf_release(C);
    }
}
