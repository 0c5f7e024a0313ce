// Exact minimisation against brute-force minimum covers of primes.
#include <gtest/gtest.h>

#include <algorithm>

#include "cube_test_util.h"

using namespace cubetest;

namespace {
using Texts = std::vector<std::string>;

// Every cube of the layout (each variable a non-empty subset of its parts).
std::vector<set_t> all_cubes()
{
    // The caller owns the returned sets and frees each of them.
    std::vector<set_t> out;
    // Each entry is a bit mask of the parts its variable takes. It starts at 1, since a mask of 0
    // would leave the variable without a part and the cube empty.
    std::vector<unsigned> pick((size_t)cube.num_vars, 1);
    for (;;) {
        set_t c = cube_new();
        for (int v = 0; v < cube.num_vars; v++)
            for (int i = 0; i <= cube.last_part[v] - cube.first_part[v]; i++)
                if ((pick[(size_t)v] >> i) & 1u) set_insert_element(c, cube.first_part[v] + i);
        out.push_back(c);
        int v = 0;
        // This counts like an odometer: a mask that passes its limit goes back to 1 and carries
        // into the next variable. A binary variable runs through 1, 2 and 3, so five of them give
        // 3^5 = 243 cubes. When the last variable wraps, v reaches num_vars and the loop ends.
        for (; v < cube.num_vars; v++) {
            unsigned limit = 1u << (cube.last_part[v] - cube.first_part[v] + 1);
            if (++pick[(size_t)v] < limit) break;
            pick[(size_t)v] = 1;
        }
        if (v == cube.num_vars) break;
    }
    return out;
}

// Bit i of the result stands for point i of the space. The space may hold at most 64 points, since
// a shift of 64 or more is undefined; the test asserts this before calling.
uint64_t point_mask(const Space &S, const set_word_t *c)
{
    uint64_t m = 0;
    for (size_t i = 0; i < S.size(); i++)
        if (set_is_subset(S.points[i], c)) m |= 1ull << i;
    return m;
}

uint64_t cover_mask(const Space &S, const cover_t *F)
{
    uint64_t m = 0;
    for (int i = 0; i < F->count; i++) m |= point_mask(S, sf_set(F, i));
    return m;
}

// Smallest number of primes (or least literal weight) covering target.
struct Cover {
    std::vector<uint64_t> masks;
    std::vector<int> weights;
    int best;
    // Branch and bound: best must hold an upper bound before the first call, and a branch that
    // reaches it is cut. Some chosen prime has to hold the lowest uncovered point, so trying just
    // the primes with that point loses no solution.
    void search(uint64_t left, int cost, size_t depth_limit, size_t depth)
    {
        if (cost >= best) return;
        if (!left) {
            best = cost;
            return;
        }
        // A mask clears its points from left, so it cannot be picked twice on one path, and as
        // many levels as there are primes are enough.
        if (depth == depth_limit) return;
        // The count of trailing zeros is undefined for 0, which the return on an empty left rules
        // out.
        int point = __builtin_ctzll(left);
        for (size_t i = 0; i < masks.size(); i++)
            if ((masks[i] >> point) & 1u) search(left & ~masks[i], cost + weights[i], depth_limit, depth + 1);
    }
};
} // namespace

TEST(Exact, WorkedCase)
{
    layout(2);
    cover_t *F = cover_of({"00", "01", "11"});
    cover_t *D = sf_create(0, cube.size);
    cover_t *R = exact_minimize_cubes(F, D, nullptr, 1);
    Texts t = texts_of(R);
    std::sort(t.begin(), t.end());
    // 0- holds 00 and 01, -1 holds 01 and 11, so both primes are needed. The texts are sorted
    // first because the order of the result is not what is tested.
    EXPECT_EQ(t, (Texts{"-1", "0-"}));
    sf_release(R);
    sf_release(F);
    sf_release(D);
}

TEST(Exact, RandomFunctionsAgainstBruteForce)
{
    struct Shape {
        int nbin;
        std::vector<int> mv;
    };
    const Shape shapes[] = {{3, {}}, {4, {}}, {5, {}}, {3, {2}}, {4, {2}}, {2, {3}}, {2, {2, 2}}};
    std::mt19937 rng(5150);
    for (int round = 0; round < 140; round++) {
        const Shape &sh = shapes[round % (sizeof shapes / sizeof shapes[0])];
        layout(sh.nbin, sh.mv);
        Space space;
        ASSERT_LE(space.size(), 64u);
        cover_t *F = random_cover(rng, 1 + (int)(rng() % 9), 0.6);
        cover_t *D = random_cover(rng, (int)(rng() % 3), 0.7);
        uint64_t on = cover_mask(space, F), dc = cover_mask(space, D);
        // A point in both covers counts as don't-care: the result may cover it but need not.
        uint64_t care = on & ~dc;

        std::vector<set_t> cubes = all_cubes();
        std::vector<set_t> implicants;
        for (set_t c : cubes) {
            uint64_t m = point_mask(space, c);
            if ((m & ~(on | dc)) == 0) implicants.push_back(c);
        }
        std::vector<set_t> primes;
        for (set_t c : implicants) {
            bool prime = true;
            // Comparing pointers is enough to skip the cube itself, because all_cubes yields no
            // cube twice.
            for (set_t d : implicants)
                if (d != c && set_is_subset(c, d)) prime = false;
            if (prime) primes.push_back(c);
        }
        Cover bf;
        // Cut to the care points, so the search does not pay for covering don't-cares.
        for (set_t p : primes) bf.masks.push_back(point_mask(space, p) & care);

        for (int weighted = 0; weighted < 2; weighted++) {
            bf.weights.clear();
            // The literal weight is the number of parts a prime leaves out: with three binary
            // variables, 1-- has 5 of 6 parts and weighs 1.
            for (set_t p : primes) bf.weights.push_back(weighted ? cube.size - set_count(p) : 1);
            bf.best = 1 << 30;
            bf.search(care, 0, primes.size(), 0);

            for (int exact = 1; exact >= 0; exact--) {
                cover_t *R = weighted ? exact_minimize_literals(F, D, nullptr, exact)
                                      : exact_minimize_cubes(F, D, nullptr, exact);
                uint64_t rm = cover_mask(space, R);
                ASSERT_EQ(rm & care, care) << "round " << round;
                ASSERT_EQ(rm & ~(on | dc), 0u) << "round " << round;
                int cost = 0;
                for (int i = 0; i < R->count; i++) {
                    set_t r = sf_set(R, i);
                    bool is_prime = false;
                    for (set_t p : primes) is_prime |= set_is_equal(p, r) != 0;
                    ASSERT_TRUE(is_prime) << "round " << round << " cube " << text_of(r);
                    cost += weighted ? cube.size - set_count(r) : 1;
                }
                // With exact off the result must still be a valid cover made of primes, but its
                // cost may lie above the minimum.
                if (exact) {
                    EXPECT_EQ(cost, bf.best) << "round " << round << " weighted " << weighted;
                }
                sf_release(R);
            }
        }
        // implicants and primes hold pointers into cubes, so the sets are freed once, here.
        for (set_t c : cubes) set_free(c);
        sf_release(F);
        sf_release(D);
    }
}
