// Containment of a cube by the other cubes of a list (the test of the
// irredundant cover and of the essential primes), against the truth table
// on small layouts and against the cofactor's tautology on wide ones.
#include <gtest/gtest.h>

#include "cube_test_util.h"

using namespace cubetest;

namespace {
struct ContainsShape {
    int nbin;
    std::vector<int> mv;
};

// Whether two cubes share a point of the space, by enumeration.
bool share_point(const Space &S, const set_word_t *a, const set_word_t *b)
{
    for (set_t x : S.points)
        if (set_is_subset(x, a) && set_is_subset(x, b)) return true;
    return false;
}

// The answer by the definition: every point of the space lies, outside the
// cofactor cube (c's complement and the list's own), in a cube of the list
// other than c that meets c.
bool contains_by_points(const Space &S, cube_list_t T, const set_word_t *c)
{
    set_t cof = set_new(cube.size);
    set_minus(cof, cube.full_set, c);
    set_unite(cof, cof, cube_list_cof(T));
    set_t u = set_new(cube.size);
    bool all = true;
    for (set_t x : S.points) {
        bool held = false;
        for (set_t *pp = cube_list_begin(T); *pp && !held; ++pp) {
            if (*pp == c || !share_point(S, *pp, c)) continue;
            set_unite(u, *pp, cof);
            held = set_is_subset(x, u);
        }
        if (!held) {
            all = false;
            break;
        }
    }
    set_free(u);
    set_free(cof);
    return all;
}

// c cut into the 2^k cubes of k variables on which it is full.
void add_pieces(cover_t *&T, const set_word_t *c, const std::vector<int> &vars, int skip)
{
    set_t q = set_new(cube.size);
    for (int m = 0; m < (1 << vars.size()); m++) {
        if (m == skip) continue;
        set_assign(q, c);
        for (size_t k = 0; k < vars.size(); k++) set_remove_element(q, cube.first_part[vars[k]] + ((m >> k & 1) ? 0 : 1));
        T = sf_add_set(T, q);
    }
    set_free(q);
}
} // namespace

TEST(CoverContainsCube, SmallListsAgainstTheTruthTable)
{
    const ContainsShape shapes[] = {{6, {}}, {8, {}}, {4, {3}}, {3, {3, 2}}, {2, {5}}};
    std::mt19937 rng(4242);
    int yes = 0, no = 0;
    for (int round = 0; round < 250; round++) {
        const ContainsShape &sh = shapes[round % 5];
        layout(sh.nbin, sh.mv);
        Space S;
        cover_t *F = random_cover(rng, 2 + (int)(rng() % 12), 0.35 + 0.1 * (round % 4));
        // c is a cube of the list in most rounds: the test leaves it out.
        int at = round % 3 == 0 ? -1 : (int)(rng() % (unsigned)F->count);
        set_t own = at < 0 ? random_cube(rng, set_new(cube.size), 0.5) : nullptr;
        cube_list_t T = cube_list_from_cover(F);
        // Some lists come with a cofactor cube of their own.
        cube_list_t L = T;
        if (round % 4 == 1) {
            set_t d = random_cube(rng, set_new(cube.size), 0.2);
            L = cube_list_cofactor(T, d);
            set_free(d);
        }
        const set_word_t *c = at < 0 ? own : sf_set(F, at);
        bool want = contains_by_points(S, L, c);
        ASSERT_EQ(cover_contains_cube(L, c) != 0, want) << "round " << round << " cube " << text_of(c);
        want ? yes++ : no++;
        if (L != T) cube_list_free(L);
        cube_list_free(T);
        if (own) set_free(own);
        sf_release(F);
    }
    EXPECT_GT(yes, 40);
    EXPECT_GT(no, 40);
}

// Wide layouts, every word count of the fixed-width passes and past them,
// binary and with a multiple-valued variable: lists that hold c by pieces
// (with one piece left out in some rounds), by unate cubes of one literal
// and pair cubes (the shape of a one-hot selection against its don't
// cares), and by random cubes, against the tautology of the cofactor.
TEST(CoverContainsCube, WideListsAgainstTheCofactorsTautology)
{
    const ContainsShape shapes[] = {{20, {}}, {40, {}}, {70, {}}, {100, {}}, {152, {}}, {260, {}}, {30, {5}}, {60, {3, 4}}};
    std::mt19937 rng(777);
    int yes = 0, no = 0;
    for (int round = 0; round < 160; round++) {
        const ContainsShape &sh = shapes[round % 8];
        layout(sh.nbin, sh.mv);
        const int n = sh.nbin;
        cover_t *F = sf_create(16, cube.size);
        set_t c = random_cube(rng, set_new(cube.size), 4.0 / n);
        int kind = (round / 8) % 4;
        if (kind == 0 || kind == 1) {
            std::vector<int> vars;
            for (int v = 0; v < n && vars.size() < 3; v++)
                if (set_has_element(c, cube.first_part[v]) && set_has_element(c, cube.first_part[v] + 1) && rng() % 4 == 0)
                    vars.push_back(v);
            add_pieces(F, c, vars, kind == 1 ? (int)(rng() % (1u << vars.size())) : -1);
        } else if (kind == 2) {
            // One literal x_i on its own and every pair x_j x_k.
            set_t q = set_new(cube.size);
            for (int i = 0; i < n; i += 3) {
                set_assign(q, cube.full_set);
                set_remove_element(q, cube.first_part[i]);
                F = sf_add_set(F, q);
            }
            for (int i = 0; i < n; i += 5)
                for (int j = i + 1; j < n; j += 7) {
                    set_assign(q, cube.full_set);
                    set_remove_element(q, cube.first_part[i]);
                    set_remove_element(q, cube.first_part[j]);
                    F = sf_add_set(F, q);
                }
            set_assign(c, cube.full_set);
            set_remove_element(c, cube.first_part[0]);
            if (round % 3 == 0) {
                // A negative literal makes the list binate.
                set_assign(q, cube.full_set);
                set_remove_element(q, cube.first_part[1] + 1);
                F = sf_add_set(F, q);
                set_assign(q, cube.full_set);
                set_remove_element(q, cube.first_part[1]);
                F = sf_add_set(F, q);
            }
            set_free(q);
        }
        cover_t *R = random_cover(rng, 5 + (int)(rng() % 40), 3.0 / n);
        F = sf_append(F, R);
        if (round % 2 == 0) F = sf_add_set(F, c);
        cube_list_t T = cube_list_from_cover(F);
        cube_list_t L = T;
        if (round % 5 == 2) {
            set_t d = random_cube(rng, set_new(cube.size), 2.0 / n);
            L = cube_list_cofactor(T, d);
            set_free(d);
        }
        const set_word_t *cc = round % 2 == 0 ? sf_set(F, F->count - 1) : c;
        int want = cover_tautology(cube_list_cofactor(L, cc));
        ASSERT_EQ(cover_contains_cube(L, cc), want) << "round " << round << " kind " << kind;
        want ? yes++ : no++;
        if (L != T) cube_list_free(L);
        cube_list_free(T);
        set_free(c);
        sf_release(F);
    }
    EXPECT_GT(yes, 30);
    EXPECT_GT(no, 30);
}
