// Complement and simplification against brute-force truth tables.
#include <gtest/gtest.h>

#include "cube_test_util.h"

using namespace cubetest;

namespace {
using Texts = std::vector<std::string>;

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

TEST(Simplify, WorkedCases)
{
    layout(2);
    EXPECT_EQ(simplify_of({"10", "11"}), Texts{"1-"});
    EXPECT_EQ(simplify_of({"1-", "11"}), Texts{"1-"});
    EXPECT_EQ(simplify_of({}), Texts{});
    EXPECT_EQ(simplify_of({"1-", "0-"}), Texts{"--"});
}

namespace {
struct ComplementShape {
    int nbin;
    std::vector<int> mv;
};
const ComplementShape kComplementShapes[] = {
    {3, {}}, {5, {}}, {8, {}}, {12, {}}, {4, {2}}, {6, {3}}, {9, {4}}, {3, {3, 2}}, {2, {4, 3}}};
} // namespace

TEST(Complement, RandomCoversAgainstTruthTables)
{
    std::mt19937 rng(2024);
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
        for (size_t k = 0; k < space.size(); k++)
            ASSERT_NE(tc[k], tf[k] || td[k]) << "round " << round << " point " << text_of(space.points[k]);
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
        int i = (int)(rng() % 99);
        chain_cube(i);
        for (int n = 0; n < 4; n++) {
            int v = i + 1 + (int)(rng() % (unsigned)(99 - i));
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
    set_t pt = cube_new();
    for (int trial = 0; trial < 2000; trial++) {
        set_zero(pt, cube.size);
        for (int v = 0; v < 100; v++) set_insert_element(pt, 2 * v + (trial == 0 || (rng() % 8) ? 1 : 0));
        ASSERT_EQ(covers_point(S, pt), covers_point(F, pt));
    }
    set_free(pt);
    sf_release(S);
    sf_release(F);
}
