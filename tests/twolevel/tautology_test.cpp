// Tautology, containment of a cube and irredundant covers against
// brute-force truth tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "cube_test_util.h"

using namespace cubetest;

namespace {
using Texts = std::vector<std::string>;

// cover_tautology uses up the list it is given, so just the cover is released here.
int tautology_of(const Texts &f)
{
    cover_t *F = cover_of(f);
    int r = cover_tautology(cube_list_from_cover(F));
    sf_release(F);
    return r;
}

struct Shape {
    int nbin;
    std::vector<int> mv;
};
// The largest shape, twelve binary variables, has 4096 points, which keeps full enumeration cheap.
const Shape kShapes[] = {{3, {}}, {5, {}}, {8, {}}, {12, {}}, {4, {2}}, {6, {3}}, {9, {4}}, {3, {3, 2}}, {2, {4, 3}}};
} // namespace

TEST(Tautology, WorkedCases)
{
    layout(2);
    // An empty cover holds no point, so it is not a tautology.
    EXPECT_EQ(tautology_of({}), 0);
    EXPECT_EQ(tautology_of({"1-", "0-"}), 1);
    // The point 00 lies in neither cube.
    EXPECT_EQ(tautology_of({"1-", "-1"}), 0);
    EXPECT_EQ(tautology_of({"--"}), 1);
    EXPECT_EQ(tautology_of({"10", "01", "00", "11"}), 1);
    layout(3, {3});
    // The output parts together must reach all three: 110 and 011 do, while 100 and 010 leave the
    // third part open.
    EXPECT_EQ(tautology_of({"--- 110", "--- 011"}), 1);
    EXPECT_EQ(tautology_of({"--- 100", "--- 010"}), 0);
}

TEST(Tautology, RandomCoversAgainstEnumeration)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 200; round++) {
        const Shape &sh = kShapes[round % (sizeof kShapes / sizeof kShapes[0])];
        layout(sh.nbin, sh.mv);
        Space space;
        // Start from a random cover and add its complement's cubes partly,
        // so both answers occur often.
        cover_t *F = random_cover(rng, 1 + (int)(rng() % 25), 0.5);
        cover_t *C = cover_complement(cube_list_from_cover(F));
        // Even rounds add the whole complement, so the cover is a tautology for certain; odd
        // rounds skip about a quarter of its cubes and usually leave a gap.
        for (int i = 0; i < C->count; i++)
            if (round % 2 == 0 || rng() % 4) sf_add_set(F, sf_set(C, i));
        std::vector<bool> t = table(space, F);
        bool all = true;
        for (bool b : t) all = all && b;
        ASSERT_EQ(cover_tautology(cube_list_from_cover(F)), all ? 1 : 0) << "round " << round;

        // Containment of random cubes.
        cube_list_t T = cube_list_from_cover(F);
        set_t c = cube_new();
        for (int k = 0; k < 10; k++) {
            random_cube(rng, c, 0.6);
            bool inside = true;
            // A cube is contained when no point inside it is missing from the truth table.
            for (size_t i = 0; i < space.size(); i++)
                if (set_is_subset(space.points[i], c) && !t[i]) inside = false;
            ASSERT_EQ(cover_contains_cube(T, c), inside ? 1 : 0) << "round " << round;
        }
        set_free(c);
        cube_list_free(T);
        sf_release(C);
        sf_release(F);
    }
}

TEST(Tautology, LargeCoverOverManyVariables)
{
    layout(100);
    // There is room for all the cubes added below, 100 + 3000 + 1, so the family does not have to
    // grow.
    cover_t *F = sf_create(4000, cube.size);
    set_t c = cube_new();
    std::mt19937 rng(8);
    // Chain cube i has variables 0 to i - 1 at 1, variable i at 0 and the rest free: 0---, 10--,
    // 110- and so on. No two of them overlap.
    for (int i = 0; i < 100; i++) {
        set_assign(c, cube.full_set);
        for (int v = 0; v < i; v++) set_remove_element(c, 2 * v);
        set_remove_element(c, 2 * i + 1);
        sf_add_set(F, c);
    }
    // Thousands of cubes inside chain cubes, with literals further down.
    for (int k = 0; k < 3000; k++) {
        // i stops at 98 so that at least one variable follows it; v then lies between i + 1 and
        // 99.
        int i = (int)(rng() % 99);
        set_assign(c, sf_set(F, i));
        for (int n = 0; n < 4; n++) {
            int v = i + 1 + (int)(rng() % (unsigned)(99 - i));
            // A variable that already lost a part is skipped, because losing the other one too
            // would leave the cube empty.
            if (set_has_element(c, 2 * v) && set_has_element(c, 2 * v + 1)) set_remove_element(c, 2 * v + (int)(rng() & 1));
        }
        sf_add_set(F, c);
    }
    // Every point but the all-ones one is covered by the chain.
    set_t ones = cube_new();
    for (int v = 0; v < 100; v++) set_insert_element(ones, 2 * v + 1);
    EXPECT_EQ(cover_tautology(cube_list_from_cover(F)), 0);
    // The irredundant cover of the chain and the cubes inside it is the chain.
    cover_t *D = sf_create(0, cube.size);
    // The call replaces its input, so it gets a copy; F is used again below.
    cover_t *G = cover_irredundant(sf_duplicate(F), D);
    EXPECT_EQ(G->count, 100);
    sf_release(G);
    sf_release(D);
    // The all-ones point was the single gap, so adding it turns the answer to 1.
    sf_add_set(F, ones);
    EXPECT_EQ(cover_tautology(cube_list_from_cover(F)), 1);
    set_free(ones);
    set_free(c);
    sf_release(F);
}

TEST(Irredundant, WorkedCases)
{
    layout(2);
    cover_t *F = cover_of({"1-", "-1", "11"});
    cover_t *D = sf_create(0, cube.size);
    F = cover_irredundant(F, D);
    // 11 lies in both other cubes and goes. 1- alone holds 10 and -1 alone holds 01, so both stay
    // and carry the flag.
    EXPECT_EQ(texts_of(F), (Texts{"1-", "-1"}));
    for (int i = 0; i < F->count; i++) EXPECT_TRUE(set_has_flag(sf_set(F, i), SET_RELESSENTIAL));
    sf_release(F);

    F = cover_of({"1-", "0-", "-1", "-0"});
    F = cover_irredundant(F, D);
    // Every point lies in two of the four cubes, so none is forced. Either pair of opposite cubes
    // covers everything, and two must remain, whichever pair is chosen.
    EXPECT_EQ(F->count, 2);
    EXPECT_EQ(cover_tautology(cube_list_from_cover(F)), 1);
    sf_release(F);

    // A cube covered by D alone is dropped.
    cover_t *D2 = cover_of({"1-"});
    F = cover_of({"11", "00"});
    F = cover_irredundant(F, D2);
    EXPECT_EQ(texts_of(F), Texts{"00"});
    sf_release(F);
    sf_release(D2);
    sf_release(D);
}

TEST(Irredundant, RandomCoversKeepTheFunction)
{
    std::mt19937 rng(44);
    for (int round = 0; round < 120; round++) {
        const Shape &sh = kShapes[round % (sizeof kShapes / sizeof kShapes[0])];
        layout(sh.nbin, sh.mv);
        Space space;
        cover_t *F = random_cover(rng, 2 + (int)(rng() % 40), 0.45);
        cover_t *D = random_cover(rng, (int)(rng() % 4), 0.6);
        // Kept because cover_irredundant replaces F, and the order check below needs the input.
        cover_t *orig = sf_duplicate(F);
        std::vector<bool> tf = table(space, F), td = table(space, D);
        F = cover_irredundant(F, D);
        std::vector<bool> tr = table(space, F);
        for (size_t i = 0; i < space.size(); i++) {
            // Every on-set point outside D stays covered; nothing new appears.
            if (tf[i] && !td[i]) {
                ASSERT_TRUE(tr[i]) << "round " << round;
            }
            if (tr[i]) {
                ASSERT_TRUE(tf[i]);
            }
        }
        // The kept cubes are cubes of the input in their order, and none of
        // them is covered by the others and D.
        int j = 0;
        // j moves forward and steps past each match, so a kept cube that is out of order or used
        // twice runs j to the end and fails.
        for (int i = 0; i < F->count; i++) {
            while (j < orig->count && !set_is_equal(sf_set(orig, j), sf_set(F, i))) j++;
            ASSERT_LT(j, orig->count) << "round " << round;
            j++;
        }
        // The list contains the very sets that are asked about, so the question is whether the
        // remaining cubes and D cover each one.
        cube_list_t T = cube_list_from_two_covers(F, D);
        for (int i = 0; i < F->count; i++) ASSERT_EQ(cover_contains_cube(T, sf_set(F, i)), 0) << "round " << round;
        cube_list_free(T);
        sf_release(orig);
        sf_release(F);
        sf_release(D);
    }
}

TEST(Primes, WorkedCasesAndPartition)
{
    layout(2);
    cover_t *F = cover_of({"1-", "-1", "01"});
    cover_t *P = prime_generate(cube_list_from_cover(F));
    Texts t = texts_of(P);
    std::sort(t.begin(), t.end());
    // 01 lies inside -1 and is no prime. Sorting makes the check independent of the order of
    // generation.
    EXPECT_EQ(t, (Texts{"-1", "1-"}));
    sf_release(P);
    sf_release(F);

    layout(4);
    F = cover_of({"1---", "-0--", "--1-", "---0"});
    cube_list_t T = cube_list_from_cover(F), A, B;
    // The result is the number of cubes not linked to the first through shared variables. These
    // four have no variable in common, so three are split off.
    EXPECT_EQ(cube_list_partition(T, &A, &B), 3);
    cube_list_free(A);
    cube_list_free(B);
    cube_list_free(T);
    sf_release(F);
    F = cover_of({"11--", "-01-", "--00"});
    T = cube_list_from_cover(F);
    // The first two cubes share the second variable and the last two the third, so all are linked
    // and nothing is split off. A result of 0 leaves A and B without lists to free.
    EXPECT_EQ(cube_list_partition(T, &A, &B), 0);
    cube_list_free(T);
    sf_release(F);
    F = cover_of({"11--", "--01", "10--"});
    T = cube_list_from_cover(F);
    // 11-- and 10-- share variables and form A; --01 alone goes to B. A failed assertion stops
    // here, before A and B are read.
    ASSERT_EQ(cube_list_partition(T, &A, &B), 1);
    EXPECT_EQ(cube_list_size(A), 2);
    // Pointers are compared: the new lists refer to the sets of F instead of copying them, so F is
    // released last.
    EXPECT_EQ(cube_list_begin(B)[0], sf_set(F, 1));
    cube_list_free(A);
    cube_list_free(B);
    cube_list_free(T);
    sf_release(F);
}

TEST(Primes, RandomFunctionsAgainstBruteForce)
{
    std::mt19937 rng(606);
    const Shape shapes[] = {{3, {}}, {4, {}}, {5, {}}, {3, {2}}, {2, {3}}, {2, {2, 2}}};
    for (int round = 0; round < 120; round++) {
        const Shape &sh = shapes[round % (sizeof shapes / sizeof shapes[0])];
        layout(sh.nbin, sh.mv);
        Space space;
        cover_t *F = random_cover(rng, 1 + (int)(rng() % 10), 0.6);
        cover_t *D = random_cover(rng, (int)(rng() % 3), 0.6);
        std::vector<bool> tf = table(space, F), td = table(space, D);
        // Brute force: the maximal cubes inside F + D.
        std::vector<std::string> expect;
        std::vector<set_t> implicants;
        // The masks run from 1 upward for each variable, which leaves out cubes with an empty
        // variable.
        std::vector<unsigned> pick((size_t)cube.num_vars, 1);
        for (;;) {
            set_t c = cube_new();
            for (int v = 0; v < cube.num_vars; v++)
                for (int i = 0; i <= cube.last_part[v] - cube.first_part[v]; i++)
                    if ((pick[(size_t)v] >> i) & 1u) set_insert_element(c, cube.first_part[v] + i);
            bool inside = true;
            for (size_t k = 0; k < space.size() && inside; k++)
                if (set_is_subset(space.points[k], c) && !tf[k] && !td[k]) inside = false;
            // Cubes that reach outside F + D are freed at once; the implicants live on until their
            // texts are taken.
            if (inside)
                implicants.push_back(c);
            else
                set_free(c);
            int v = 0;
            for (; v < cube.num_vars; v++) {
                if (++pick[(size_t)v] < (1u << (cube.last_part[v] - cube.first_part[v] + 1))) break;
                pick[(size_t)v] = 1;
            }
            if (v == cube.num_vars) break;
        }
        for (set_t c : implicants) {
            bool prime = true;
            // A cube is maximal when no other implicant contains it. The enumeration makes no
            // duplicates, so pointers tell the cubes apart.
            for (set_t d : implicants)
                if (d != c && set_is_subset(c, d)) prime = false;
            if (prime) expect.push_back(text_of(c));
        }
        for (set_t c : implicants) set_free(c);
        std::sort(expect.begin(), expect.end());
        // The list goes over to prime_generate and is not freed here, while F and D remain with
        // the test.
        cover_t *P = prime_generate(cube_list_from_two_covers(F, D));
        Texts got = texts_of(P);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expect) << "round " << round;
        sf_release(P);
        sf_release(F);
        sf_release(D);
    }
}
