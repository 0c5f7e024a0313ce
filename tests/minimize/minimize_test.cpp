// The heuristic, exact and off-set-free minimisers against brute-force
// truth tables, and the behaviours of their steps.
#include "minim_util.h"

#include "optim/MINIMIZE/minimize.h"
#include "optim/TWOLEVEL/twolevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

class Minimize : public ::testing::Test {
protected:
    void SetUp() override { minimizer_options_reset(); }
};

// Over seeded random functions, every minimiser keeps the function within
// its don't cares; the single-output results of the heuristic and exact
// minimisers are primes; the heuristic never grows the cover.
// Expansion against the off-set: the first cube in the weighted order
// takes in the other.
TEST_F(Minimize, ExpandCoversTheNeighbour)
{
    mt::layout(2, 0);
    cover_t *F = mt::cover_of({"00", "01"});
    cover_t *R = mt::cover_of({"1-"});
    F = cover_expand(F, R, 0);
    EXPECT_EQ(mt::rows_of(F), std::vector<std::string>{"0-"});
    EXPECT_TRUE(set_has_flag(sf_set(F, 0), SET_PRIME));
    sf_release(F);
    sf_release(R);
}

TEST_F(Minimize, ExpandWithEmptyOffSetGivesTheFullCube)
{
    mt::layout(3, 0);
    cover_t *F = mt::cover_of({"000", "11-", "1-1"});
    cover_t *R = sf_create(1, cube.size);
    F = cover_expand(F, R, 0);
    EXPECT_EQ(mt::rows_of(F), std::vector<std::string>{"---"});
    sf_release(F);
    sf_release(R);
}

TEST_F(Minimize, ExpandKeepsPrimeCubes)
{
    mt::layout(2, 0);
    cover_t *F = mt::cover_of({"00", "01"});
    set_flag_on(sf_set(F, 0), SET_PRIME);
    set_flag_on(sf_set(F, 1), SET_PRIME);
    cover_t *R = mt::cover_of({"1-"});
    F = cover_expand(F, R, 0);
    std::vector<std::string> rows = mt::rows_of(F);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"00", "01"}));
    sf_release(F);
    sf_release(R);
}

// The expansion one cube at a time through expand_cube alone, with every
// blocking cube measured on its own (no columns registered).
cover_t *expand_cube_by_cube(cover_t *F, cover_t *R)
{
    F = cover_mini_sort(F, cube_compare_asc);
    set_t RAISE = cube_new(), FREESET = cube_new(), INIT_LOWER = cube_new(), OVER = cube_new();
    for (int i = 0; i < F->count; i++)
        set_flag_off(sf_set(F, i), SET_COVERED | SET_NONESSENTIAL);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_PRIME) || set_has_flag(p, SET_COVERED))
            continue;
        int covered = 0;
        expand_cube(R, F, RAISE, FREESET, OVER, INIT_LOWER, &covered, p);
        set_assign(p, RAISE);
        set_flag_on(p, SET_PRIME);
        set_flag_off(p, SET_COVERED);
        if (covered == 0 && !set_is_equal(p, OVER))
            set_flag_on(p, SET_NONESSENTIAL);
    }
    cover_t *G = sf_create(F->count, cube.size);
    for (int i = 0; i < F->count; i++)
        if (!set_has_flag(sf_set(F, i), SET_COVERED))
            sf_add_set(G, sf_set(F, i));
    sf_release(F);
    set_free(RAISE);
    set_free(FREESET);
    set_free(INIT_LOWER);
    set_free(OVER);
    return G;
}

std::vector<std::string> rows_and_marks(const cover_t *F)
{
    std::vector<std::string> rows = mt::rows_of(F);
    for (int i = 0; i < F->count; i++)
        if (set_has_flag(sf_set(F, i), SET_NONESSENTIAL))
            rows[(size_t)i] += " nonessential";
    return rows;
}

// Against an off-set of hundreds of cubes the expansion measures the
// blocking cubes by columns, 64 at a time. Its primes, their order and their
// marks must be those of the one-by-one measure, and the truth table says
// they are primes of the function, cover it and stay off the off-set. The
// cases reach past one word of cubes, multiple-valued outputs, and a last
// word of cubes partly used.
TEST_F(Minimize, ExpandByColumnsMatchesTheCubeByCubeMeasure)
{
    struct expand_case_t {
        int inputs, outputs, cubes;
        double lit;
        unsigned seed;
    };
    const expand_case_t cases[] = {
        {13, 0, 80, 0.5, 1},  {14, 0, 90, 0.45, 2}, {16, 0, 120, 0.45, 3},
        {12, 3, 50, 0.5, 4},  {13, 5, 70, 0.5, 5},  {15, 1, 100, 0.45, 6},
    };
    for (const auto &ec : cases) {
        SCOPED_TRACE("inputs " + std::to_string(ec.inputs) + " outputs " + std::to_string(ec.outputs));
        mt::layout(ec.inputs, ec.outputs);
        std::mt19937 rng(ec.seed);
        cover_t *F = mt::random_cover(rng, ec.cubes, ec.lit);
        cover_t *D = sf_create(1, cube.size);
        cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
        ASSERT_GE(R->count, 256) << "the off-set must be large enough to be held by columns";
        mt::table_t on = mt::table_of(F), none = mt::table_of(D);
        cover_t *G = cover_expand(sf_duplicate(F), R, 0);
        std::vector<bool> left_active;
        for (int i = 0; i < R->count; i++)
            left_active.push_back(set_has_flag(sf_set(R, i), SET_ACTIVE));
        cover_t *H = expand_cube_by_cube(sf_duplicate(F), R);
        EXPECT_EQ(rows_and_marks(G), rows_and_marks(H));
        int flags_differ = 0; // the blocking cubes' flags are left as the last expansion left them
        for (int i = 0; i < R->count; i++)
            flags_differ += left_active[(size_t)i] != set_has_flag(sf_set(R, i), SET_ACTIVE);
        EXPECT_EQ(flags_differ, 0);
        EXPECT_EQ(mt::check_within(G, on, none), "");
        if (ec.outputs <= 1) {
            EXPECT_EQ(mt::check_primes(G, on, none), "");
        }
        sf_release(G);
        sf_release(H);
        sf_release(R);
        sf_release(D);
        sf_release(F);
    }
}

// An on-set cube meeting a large off-set stops the expansion as it does
// against a small one.
TEST_F(Minimize, ExpandByColumnsStopsOnAnOffSetMeetingTheOnSet)
{
    mt::layout(14, 0);
    std::mt19937 rng(9);
    cover_t *F = mt::random_cover(rng, 90, 0.45);
    cover_t *D = sf_create(1, cube.size);
    cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
    ASSERT_GE(R->count, 256);
    sf_add_set(R, sf_set(F, 0));
    EXPECT_EXIT(cover_expand(F, R, 0), ::testing::ExitedWithCode(1),
                "minimizer: ON-set and OFF-set are not orthogonal");
    sf_release(R);
    sf_release(D);
}

TEST_F(Minimize, UnravelSplitsOneCubePerPart)
{
    mt::layout(1, 4);
    cover_t *F = mt::cover_of({"- 0101"});
    F = unravel_to_end(F, cube.num_vars - 1);
    EXPECT_EQ(mt::rows_of(F), (std::vector<std::string>{"- 0100", "- 0001"}));
    sf_release(F);
}

TEST_F(Minimize, ReduceAlternatesItsOrderAcrossCalls)
{
    mt::layout(2, 0);
    cover_t *D = sf_create(1, cube.size);
    cover_t *F = mt::cover_of({"1-", "-1"});
    ASSERT_EQ(minimizer_options.reduce_order_toggle, 1);
    F = cover_reduce(F, D);
    // 1- sorts first and shrinks to 10; -1 no longer meets it and stays
    EXPECT_EQ(mt::rows_of(F), (std::vector<std::string>{"10", "-1"}));
    EXPECT_FALSE(set_has_flag(sf_set(F, 0), SET_PRIME));
    EXPECT_TRUE(set_has_flag(sf_set(F, 1), SET_PRIME));
    EXPECT_EQ(minimizer_options.reduce_order_toggle, 0);
    cover_t *G = mt::cover_of({"1-", "-1"});
    G = cover_reduce(G, D);
    EXPECT_EQ(minimizer_options.reduce_order_toggle, 1);
    sf_release(F);
    sf_release(G);
    sf_release(D);
}

TEST_F(Minimize, ReduceDropsEmptiedCubes)
{
    mt::layout(2, 0);
    cover_t *D = mt::cover_of({"--"});
    cover_t *F = mt::cover_of({"1-"});
    F = cover_reduce(F, D);
    EXPECT_EQ(F->count, 0);
    sf_release(F);
    sf_release(D);
}

TEST_F(Minimize, SmallestCubeContainingTheComplement)
{
    mt::layout(2, 0);
    cover_t *E = sf_create(1, cube.size);
    set_t s = cube_list_sccc(cube_list_from_cover(E));
    EXPECT_TRUE(set_is_equal(s, cube.full_set));
    set_free(s);
    cover_t *Full = mt::cover_of({"--"});
    s = cube_list_sccc(cube_list_from_cover(Full));
    EXPECT_TRUE(set_is_empty(s));
    set_free(s);
    // complement of 1- + -1 is the single cube 00
    cover_t *F = mt::cover_of({"1-", "-1"});
    s = cube_list_sccc(cube_list_from_cover(F));
    EXPECT_EQ(mt::cube_text(s), "00");
    set_free(s);
    sf_release(E);
    sf_release(Full);
    sf_release(F);
}

TEST_F(Minimize, AllPrimesOfASmallFunction)
{
    mt::layout(2, 0);
    cover_t *F = mt::cover_of({"1-", "-1", "01"});
    cover_t *P = prime_generate(cube_list_from_cover(F));
    std::vector<std::string> rows = mt::rows_of(P);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"-1", "1-"}));
    sf_release(P);
    sf_release(F);
}

// Every prime of random functions: each generated cube is a prime and every
// prime found by brute force is generated.
TEST_F(Minimize, PrimeGenerationMatchesBruteForce)
{
    for (unsigned seed = 1; seed <= 6; seed++) {
        int n = 3 + (int)seed % 3;
        mt::layout(n, 0);
        std::mt19937 rng(seed);
        cover_t *F = mt::random_cover(rng, 5 + (int)seed, 0.6);
        mt::table_t on = mt::table_of(F), none;
        none = on;
        std::fill(none.bits.begin(), none.bits.end(), 0);
        cover_t *P = prime_generate(cube_list_from_cover(F));
        EXPECT_EQ(mt::check_within(P, on, none), "");
        EXPECT_EQ(mt::check_primes(P, on, none), "");
        // count the primes by enumeration of all 3^n cubes
        int primes = 0;
        int total = 1;
        for (int i = 0; i < n; i++)
            total *= 3;
        cover_t *one = sf_create(1, cube.size);
        set_t c = cube_new();
        for (int code = 0; code < total; code++) {
            set_zero(c, cube.size);
            int k = code;
            for (int v = 0; v < n; v++, k /= 3) {
                int j = cube.first_part[v];
                if (k % 3 != 1)
                    set_insert_element(c, j);
                if (k % 3 != 0)
                    set_insert_element(c, j + 1);
            }
            one->count = 0;
            sf_add_set(one, c);
            if (mt::check_within(one, none, on) != "")
                continue; // not an implicant
            if (mt::check_primes(one, on, none) == "")
                primes++;
        }
        EXPECT_EQ(P->count, primes) << "seed " << seed;
        set_free(c);
        sf_release(one);
        sf_release(P);
        sf_release(F);
    }
}

TEST_F(Minimize, PartitionOfConnectedListIsNone)
{
    mt::layout(3, 0);
    cover_t *F = mt::cover_of({"1--", "1-0", "-10"});
    cube_list_t T = cube_list_from_cover(F);
    cube_list_t A = nullptr, B = nullptr;
    EXPECT_EQ(cube_list_partition(T, &A, &B), 0);
    cube_list_free(T);
    cover_t *G = mt::cover_of({"1--", "-1-", "--0"});
    T = cube_list_from_cover(G);
    EXPECT_EQ(cube_list_partition(T, &A, &B), 2);
    EXPECT_EQ(cube_list_size(A), 1);
    EXPECT_EQ(cube_list_size(B), 2);
    cube_list_free(A);
    cube_list_free(B);
    cube_list_free(T);
    sf_release(F);
    sf_release(G);
}

TEST_F(Minimize, SortReduceOfEmptyCoverIsTheSameFamily)
{
    mt::layout(2, 0);
    cover_t *F = sf_create(1, cube.size);
    EXPECT_EQ(cover_sort_reduce(F), F);
    sf_release(F);
}

// Node layouts (binary variables only): the last input is unravelled while
// unwrap_outputs is 1, so the loop can grow the cover and restart; the
// restart turns unwrapping off for every later minimisation.
TEST_F(Minimize, WrongMinimizeTypeIsFatal)
{
    mt::layout(2, 1);
    cover_t *F = mt::cover_of({"1- 1"});
    cover_t *D = sf_create(1, cube.size);
    EXPECT_DEATH(minimize_no_offset(F, D, 3), "Fatal error: file MINIMIZE/MINIMIZE, line [0-9]+\nWrong minimize type");
    sf_release(F);
    sf_release(D);
}

// The reduced off-set of a cube blocks every point outside on + dc that the
// cube could otherwise grow into, and never meets the cube.
// The list helpers of the reduced off-set on lists long enough to use their
// containment index, against the definitions: dropping removes, in list
// order, every cube held (with the cofactor) by a cube still present; a
// binary split sends a free cube to a side unless a cube placed there by
// value holds its parts outside the variable and the cofactor.
// Wide layouts of sparse cubes (few literals, as in a large don't care), up
// to past 256 binary variables, and narrowed copies of some cubes, so that
// cubes hold others strictly too.
TEST_F(Minimize, ListHelpersOnLongListsMatchTheirDefinitions)
{
    struct list_case_t {
        int inputs, outputs, cubes;
        double lit;
        int narrowed; // copies of cubes with one more literal
        bool reversed = false; // the list from its last cube to its first
    };
    std::vector<list_case_t> cases;
    for (unsigned seed = 1; seed <= 6; seed++)
        cases.push_back({9, seed % 2 ? 3 : 0, 60 + (int)(seed * 25), 0.25 + 0.05 * seed, 0});
    cases.push_back({70, 0, 150, 0.04, 40});
    cases.push_back({70, 4, 220, 0.06, 60});
    cases.push_back({45, 0, 300, 0.03, 100});
    cases.push_back({33, 0, 120, 0.5, 30});
    // Layouts of two and four words, short lists (tested cube by cube) too,
    // and one of four words with a few outputs.
    cases.push_back({24, 0, 200, 0.06, 50});
    cases.push_back({24, 2, 45, 0.12, 12});
    cases.push_back({60, 0, 45, 0.06, 12});
    cases.push_back({60, 0, 200, 0.04, 50});
    cases.push_back({58, 5, 180, 0.05, 40});
    // Wider layouts (the passes of a fixed width take up to sixteen words,
    // 256 binary variables), short and long lists, and one past them.
    cases.push_back({120, 0, 40, 0.03, 10});
    cases.push_back({200, 0, 300, 0.02, 80});
    cases.push_back({200, 3, 45, 0.02, 12});
    cases.push_back({256, 0, 44, 0.02, 12});
    cases.push_back({260, 0, 44, 0.02, 12});
    // Many narrowed copies over whole words of variables, in lists short
    // enough to be tested pair by pair, listed before the cubes they come
    // from: some differ from their cube in the last word only.
    cases.push_back({128, 0, 6, 0.02, 28, true});
    cases.push_back({192, 0, 6, 0.02, 28, true});
    cases.push_back({224, 0, 6, 0.02, 28, true});
    for (unsigned seed = 1; seed <= (unsigned)cases.size(); seed++) {
        const list_case_t &lc = cases[(size_t)seed - 1];
        const int nin = lc.inputs;
        mt::layout(nin, lc.outputs);
        std::mt19937 rng(seed * 977u);
        int n = lc.cubes;
        cover_t *F = mt::random_cover(rng, n, lc.lit);
        set_t repeat = cube_new();
        for (int i = 0; i < 12; i++) { // repeats, so that equal cubes compete
            // A copy: the addition may move the cover's storage.
            set_assign(repeat, sf_set(F, (int)(rng() % (unsigned)n)));
            sf_add_set(F, repeat);
        }
        for (int i = 0; i < lc.narrowed; i++) {
            set_assign(repeat, sf_set(F, (int)(rng() % (unsigned)n)));
            int v = (int)(rng() % (unsigned)nin);
            set_remove_element(repeat, cube.first_part[v] + (int)(rng() & 1u));
            if (set_has_element(repeat, cube.first_part[v]) || set_has_element(repeat, cube.first_part[v] + 1))
                sf_add_set(F, repeat);
        }
        set_free(repeat);
        if (lc.reversed) {
            cover_t *R = sf_create(F->count, cube.size);
            for (int i = F->count - 1; i >= 0; i--)
                sf_add_set(R, sf_set(F, i));
            sf_release(F);
            F = R;
        }
        set_t cof = cube_new();
        set_insert_element(cof, cube.first_part[(int)(seed % (unsigned)nin)] + (int)(seed & 1u));
        auto list_with_cof = [&]() {
            cube_list_t T = cube_list_from_cover(F);
            set_unite(cube_list_cof(T), cube_list_cof(T), cof);
            return T;
        };
        // dropping
        int count = F->count;
        std::vector<char> alive((size_t)count, 1);
        set_t q = cube_new();
        for (int i = 0; i < count; i++) {
            if (!alive[(size_t)i])
                continue;
            set_unite(q, sf_set(F, i), cof);
            for (int j = 0; j < count; j++)
                if (j != i && alive[(size_t)j] && set_is_subset(sf_set(F, j), q))
                    alive[(size_t)j] = 0;
        }
        std::vector<set_t> expect;
        for (int i = 0; i < count; i++)
            if (alive[(size_t)i])
                expect.push_back(sf_set(F, i));
        cube_list_t T = list_with_cof();
        cube_list_drop_contained(T);
        EXPECT_EQ(std::vector<set_t>(cube_list_begin(T), cube_list_begin(T) + cube_list_size(T)), expect)
            << "seed " << seed;
        cube_list_free(T);
        // binary split on variable v
        int v = (int)(seed * 5 % (unsigned)nin);
        if (v == (int)(seed % (unsigned)nin))
            v = (v + 1) % nin;
        set_t cl = cube_new(), cr = cube_new();
        set_assign(cl, cube.full_set);
        set_assign(cr, cube.full_set);
        set_remove_element(cl, cube.first_part[v] + 1);
        set_remove_element(cr, cube.first_part[v]);
        std::vector<set_t> left, right;
        set_t out = cube_new();
        for (int i = 0; i < count; i++) {
            set_t c = sf_set(F, i);
            bool z = set_has_element(c, cube.first_part[v]), o = set_has_element(c, cube.first_part[v] + 1);
            if (z != o) {
                (z ? left : right).push_back(c);
                continue;
            }
            set_minus(out, c, cube.var_mask[v]);
            set_minus(out, out, cof);
            bool dl = false, dr = false;
            for (int k = 0; k < count; k++) {
                set_t d = sf_set(F, k);
                bool kz = set_has_element(d, cube.first_part[v]), ko = set_has_element(d, cube.first_part[v] + 1);
                if (kz != ko && set_is_subset(out, d))
                    (kz ? dl : dr) = true;
            }
            if (!dl)
                left.push_back(c);
            if (!dr)
                right.push_back(c);
        }
        T = list_with_cof();
        cube_list_t Ll = nullptr, Lr = nullptr;
        cube_list_split_binary(T, v, cl, cr, &Ll, &Lr);
        EXPECT_EQ(std::vector<set_t>(cube_list_begin(Ll), cube_list_begin(Ll) + cube_list_size(Ll)), left)
            << "seed " << seed;
        EXPECT_EQ(std::vector<set_t>(cube_list_begin(Lr), cube_list_begin(Lr) + cube_list_size(Lr)), right)
            << "seed " << seed;
        cube_list_free(Ll);
        cube_list_free(Lr);
        cube_list_free(T);
        set_free(out);
        set_free(cl);
        set_free(cr);
        set_free(q);
        set_free(cof);
        sf_release(F);
    }
}

} // namespace
