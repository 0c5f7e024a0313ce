// The essential-prime test against the primes' points of their own.
#include <gtest/gtest.h>

#include "cube_test_util.h"

using namespace cubetest;

namespace {
struct EssentialShape {
    int nbin;
    std::vector<int> mv;
};
} // namespace

// A prime of the on-set and don't-care set is essential exactly when one of
// its on-set points lies in no other prime; the primes are every cube of the
// layout inside the on-set and don't-care set that no other such cube holds,
// found by enumeration against the truth table.
TEST(EssentialTest, PrimesAgainstTheirPointsOfTheirOwn)
{
    const EssentialShape shapes[] = {{5, {}}, {6, {}}, {4, {3}}, {3, {3, 2}}};
    std::mt19937 rng(31337);
    int essential = 0, tested = 0;
    for (int round = 0; round < 60; round++) {
        const EssentialShape &sh = shapes[round % 4];
        layout(sh.nbin, sh.mv);
        Space space;
        cover_t *F0 = random_cover(rng, 3 + (int)(rng() % 8), 0.6);
        cover_t *D = random_cover(rng, (int)(rng() % 4), 0.7);
        std::vector<bool> on = table(space, F0), dc = table(space, D);
        auto inside = [&](const set_word_t *c) {
            for (size_t k = 0; k < space.size(); k++)
                if (set_is_subset(space.points[k], c) && !on[k] && !dc[k]) return false;
            return true;
        };
        // Every cube inside: each variable takes a non-empty set of its parts.
        std::vector<set_t> implicants;
        set_t c = cube_new();
        auto grow = [&](auto &&self, int v) -> void {
            if (v == cube.num_vars) {
                if (inside(c)) implicants.push_back(set_save(c));
                return;
            }
            int first = cube.first_part[v], parts = cube.last_part[v] - first + 1;
            for (int mask = 1; mask < (1 << parts); mask++) {
                for (int k = 0; k < parts; k++)
                    if (mask >> k & 1) set_insert_element(c, first + k);
                    else set_remove_element(c, first + k);
                self(self, v + 1);
            }
        };
        set_zero(c, cube.size);
        grow(grow, 0);
        set_free(c);
        cover_t *P = sf_create(8, cube.size);
        for (set_t x : implicants) {
            bool held = false;
            for (set_t y : implicants) held = held || (y != x && set_is_subset(x, y));
            if (!held) sf_add_set(P, x);
        }
        for (set_t x : implicants) set_free(x);
        for (int i = 0; i < P->count; i++) {
            const set_word_t *p = sf_set(P, i);
            bool own_point = false;
            for (size_t k = 0; k < space.size() && !own_point; k++) {
                if (!set_is_subset(space.points[k], p) || !on[k] || dc[k]) continue;
                bool other = false;
                for (int j = 0; j < P->count && !other; j++) other = j != i && set_is_subset(space.points[k], sf_set(P, j));
                own_point = !other;
            }
            ASSERT_EQ(essential_test(P, D, p) != 0, own_point) << "round " << round << " cube " << text_of(p);
            essential += own_point;
            tested++;
        }
        sf_release(F0);
        sf_release(P);
        sf_release(D);
    }
    EXPECT_GT(essential, 50);
    EXPECT_GT(tested - essential, 50);
}

// The same covers spread over wide layouts (the variables of a small one at
// a stride, every other variable free in every cube) give the answers they
// give on the small layout, where the truth table checks them above: the
// wide passes take the words two at a time, up to and past sixteen words.
TEST(EssentialTest, WideLayoutsGiveTheAnswersOfTheSmallOne)
{
    const int widths[] = {20, 40, 100, 152, 300};
    std::mt19937 rng(2718);
    int essential = 0, tested = 0;
    for (int round = 0; round < 40; round++) {
        const int n = 6;
        layout(n);
        cover_t *F = random_cover(rng, 3 + (int)(rng() % 9), 0.6);
        cover_t *D = random_cover(rng, (int)(rng() % 5), 0.7);
        std::vector<std::string> f = texts_of(F), d = texts_of(D);
        std::vector<bool> want;
        for (int i = 0; i < F->count; i++) want.push_back(essential_test(F, D, sf_set(F, i)) != 0);
        sf_release(F);
        sf_release(D);
        for (int wide : widths) {
            layout(wide);
            auto spread = [&](const std::vector<std::string> &texts) {
                std::vector<std::string> r;
                for (const std::string &t : texts) {
                    std::string s((size_t)wide, '-');
                    for (int k = 0; k < n; k++) s[(size_t)(k * (wide / n) + round % 3)] = t[(size_t)k];
                    r.push_back(s);
                }
                return r;
            };
            cover_t *G = cover_of(spread(f)), *E = cover_of(spread(d));
            for (int i = 0; i < G->count; i++) {
                ASSERT_EQ(essential_test(G, E, sf_set(G, i)) != 0, want[(size_t)i])
                    << "round " << round << " width " << wide << " cube " << f[(size_t)i];
                essential += want[(size_t)i];
                tested++;
            }
            sf_release(G);
            sf_release(E);
        }
    }
    EXPECT_GT(essential, 100);
    EXPECT_GT(tested - essential, 100);
}
