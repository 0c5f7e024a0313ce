// The minimisers end to end against brute-force truth tables, and the
// program-wide switches they share.
#include "minim_util.h"

#include "optim/MINIMIZE/minimize.h"
#include "optim/TWOLEVEL/twolevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

enum method_t { HEURISTIC, EXACT, NOCOMP, SNOCOMP, DCSIMP };
const char *method_name(method_t m)
{
    static const char *names[] = {"heuristic", "exact", "nocomp", "snocomp", "dcsimp"};
    return names[m];
}

cover_t *run(method_t m, const cover_t *F, const cover_t *D)
{
    switch (m) {
    case HEURISTIC: {
        cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
        cover_t *G = heuristic_minimize(sf_duplicate(F), D, R);
        sf_release(R);
        return G;
    }
    case EXACT: return exact_minimize_cubes(F, D, nullptr, 1);
    case NOCOMP: return minimize_no_offset(sf_duplicate(F), D, MINIMIZE_NOCOMP);
    case SNOCOMP: return minimize_no_offset(sf_duplicate(F), D, MINIMIZE_SNOCOMP);
    case DCSIMP: return minimize_no_offset(sf_duplicate(F), D, MINIMIZE_DCSIMP);
    }
    return nullptr;
}

class MinimizeLoop : public ::testing::Test {
protected:
    void SetUp() override { minimizer_options_reset(); }
};

struct random_case_t {
    int inputs, outputs, on_cubes, dc_cubes;
    double lit;
};

TEST_F(MinimizeLoop, RandomFunctionsStayWithinOnAndDontCare)
{
    const random_case_t cases[] = {
        {3, 0, 4, 1, 0.6},   {4, 1, 6, 2, 0.6},   {5, 0, 10, 2, 0.6},  {6, 2, 12, 3, 0.55},
        {7, 1, 16, 4, 0.55}, {8, 3, 20, 4, 0.5},  {9, 0, 24, 5, 0.5},  {10, 4, 30, 6, 0.5},
        {11, 1, 36, 6, 0.45}, {12, 3, 40, 8, 0.45}, {12, 0, 48, 6, 0.45}, {6, 5, 15, 0, 0.6},
    };
    const method_t methods[] = {HEURISTIC, EXACT, NOCOMP, SNOCOMP, DCSIMP};
    int runs = 0;
    for (const auto &rc : cases) {
        for (unsigned seed = 1; seed <= 4; seed++) {
            int heuristic_cubes = 0; // the heuristic runs first
            for (method_t m : methods) {
                mt::layout(rc.inputs, rc.outputs);
                std::mt19937 rng(seed * 7919u + (unsigned)rc.inputs * 31u + (unsigned)rc.outputs);
                cover_t *F = mt::random_cover(rng, rc.on_cubes, rc.lit);
                cover_t *D = mt::random_cover(rng, rc.dc_cubes, rc.lit + 0.1);
                mt::table_t on = mt::table_of(F), dc = mt::table_of(D);
                minimizer_options_reset();
                cover_t *G = run(m, F, D);
                SCOPED_TRACE(std::string(method_name(m)) + " inputs " + std::to_string(rc.inputs) + " outputs " +
                             std::to_string(rc.outputs) + " seed " + std::to_string(seed));
                EXPECT_EQ(mt::check_within(G, on, dc), "");
                if ((m == HEURISTIC || m == EXACT) && rc.outputs <= 1) {
                    EXPECT_EQ(mt::check_primes(G, on, dc), "");
                }
                if (m == HEURISTIC) {
                    EXPECT_LE(G->count, F->count);
                    heuristic_cubes = G->count;
                }
                if (m == EXACT) {
                    // a minimum prime cover: no cover of the function has fewer cubes
                    EXPECT_LE(G->count, heuristic_cubes);
                }
                sf_release(G);
                sf_release(F);
                sf_release(D);
                runs++;
            }
        }
    }
    EXPECT_GT(runs, 150);
}

// Against an off-set of hundreds of cubes the whole loop (its expansions,
// the last gasp's and make-sparse's) measures the off-set by columns built
// once. The cover must be the one of the cube-by-cube measure, cube for cube
// and in order, and the truth table says it stays within the function.
TEST_F(MinimizeLoop, HeuristicByColumnsMatchesTheCubeByCubeMeasure)
{
    const random_case_t cases[] = {
        {14, 0, 90, 3, 0.5}, {14, 1, 90, 4, 0.45}, {15, 0, 110, 0, 0.45}, {13, 3, 70, 3, 0.5}, {14, 4, 80, 4, 0.5},
    };
    const int min_cubes = expand_columns_min_cubes;
    for (const auto &rc : cases) {
        SCOPED_TRACE("inputs " + std::to_string(rc.inputs) + " outputs " + std::to_string(rc.outputs));
        mt::layout(rc.inputs, rc.outputs);
        std::mt19937 rng(40503u + (unsigned)rc.inputs * 131u + (unsigned)rc.outputs);
        cover_t *F = mt::random_cover(rng, rc.on_cubes, rc.lit);
        cover_t *D = mt::random_cover(rng, rc.dc_cubes, rc.lit + 0.1);
        mt::table_t on = mt::table_of(F), dc = mt::table_of(D);
        cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
        ASSERT_GE(R->count, min_cubes) << "the off-set must be large enough to be held by columns";
        minimizer_options_reset();
        cover_t *G = heuristic_minimize(sf_duplicate(F), D, R);
        expand_columns_min_cubes = 1 << 30;
        minimizer_options_reset();
        cover_t *H = heuristic_minimize(sf_duplicate(F), D, R);
        expand_columns_min_cubes = min_cubes;
        EXPECT_EQ(mt::rows_of(G), mt::rows_of(H));
        EXPECT_EQ(mt::check_within(G, on, dc), "");
        EXPECT_LE(G->count, F->count);
        sf_release(G);
        sf_release(H);
        sf_release(R);
        sf_release(D);
        sf_release(F);
    }
}

// The minimisers without off-set hold a large reduced off-set by columns
// while consecutive cubes share it. Held for every off-set, for none, and by
// the usual threshold, the covers must be the same, cube for cube and in
// order. The sums of positive products over few shared inputs have reduced
// off-sets of thousands of cubes (their complement is nearly a product).
TEST_F(MinimizeLoop, NoOffsetMinimisersByColumnsMatchTheCubeByCubeMeasure)
{
    struct sum_case_t {
        int inputs, outputs, on_cubes, dc_cubes;
        double lit;
        bool positive; // a sum of positive products of two or three inputs
    };
    const sum_case_t cases[] = {
        {14, 0, 60, 3, 0.5, false}, {13, 2, 50, 2, 0.45, false}, {12, 0, 40, 0, 0.5, false},
        {24, 0, 12, 0, 0.0, true},  {26, 0, 13, 2, 0.0, true},
    };
    const method_t methods[] = {NOCOMP, SNOCOMP, DCSIMP};
    const int min_cubes = expand_columns_min_cubes;
    for (const auto &sc : cases) {
        for (method_t m : methods) {
            SCOPED_TRACE(std::string(method_name(m)) + " inputs " + std::to_string(sc.inputs));
            mt::layout(sc.inputs, sc.outputs);
            std::mt19937 rng(9173u + (unsigned)sc.inputs * 17u);
            cover_t *F, *D;
            if (sc.positive) {
                std::vector<std::string> rows;
                for (int i = 0; i < sc.on_cubes; i++) {
                    std::string r((size_t)sc.inputs, '-');
                    r[(size_t)(2 * i) % (size_t)sc.inputs] = '1';
                    r[(size_t)(2 * i + 1) % (size_t)sc.inputs] = '1';
                    if (i % 4 == 0)
                        r[(size_t)(rng() % (unsigned)sc.inputs)] = '1';
                    rows.push_back(r);
                }
                F = mt::cover_of(rows);
                D = mt::random_cover(rng, sc.dc_cubes, 0.6);
            } else {
                F = mt::random_cover(rng, sc.on_cubes, sc.lit);
                D = mt::random_cover(rng, sc.dc_cubes, sc.lit + 0.1);
            }
            std::vector<std::string> results[3];
            const int thresholds[3] = {min_cubes, 1, 1 << 30};
            for (int t = 0; t < 3; t++) {
                expand_columns_min_cubes = thresholds[t];
                minimizer_options_reset();
                minimize_memo_clear();
                cover_t *G = run(m, F, D);
                results[t] = mt::rows_of(G);
                if (sc.inputs <= 14 && t == 0) {
                    EXPECT_EQ(mt::check_within(G, mt::table_of(F), mt::table_of(D)), "");
                }
                sf_release(G);
            }
            expand_columns_min_cubes = min_cubes;
            EXPECT_EQ(results[0], results[2]);
            EXPECT_EQ(results[1], results[2]);
            sf_release(F);
            sf_release(D);
        }
    }
}

TEST_F(MinimizeLoop, OverlappingOffSetIsFatal)
{
    mt::layout(2, 0);
    cover_t *F = mt::cover_of({"00"});
    cover_t *R = mt::cover_of({"0-"});
    EXPECT_EXIT(cover_expand(F, R, 0), ::testing::ExitedWithCode(1),
                "minimizer: ON-set and OFF-set are not orthogonal");
    sf_release(F);
    sf_release(R);
}

TEST_F(MinimizeLoop, EssentialPrimesOfFourMinterms)
{
    mt::layout(3, 1);
    cover_t *F = mt::cover_of({"000 1", "001 1", "011 1", "111 1"});
    cover_t *D = sf_create(1, cube.size);
    cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
    cover_t *G = heuristic_minimize(F, D, R);
    std::vector<std::string> rows = mt::rows_of(G);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"-11 1", "00- 1"}));
    sf_release(G);
    sf_release(D);
    sf_release(R);
}

// On this function unravelling the outputs first makes the loop end with
// more cubes than it was given: it starts again without unravelling, and
// unravelling stays off for every later minimisation of the program.
TEST_F(MinimizeLoop, RestartTurnsUnwrappingOffForGood)
{
    mt::layout(6, 2);
    cover_t *F = mt::cover_of({"11--1- 10", "-0---- 11", "0-00-- 11", "--0--1 01", "--000- 11", "-----0 10",
                               "--10-- 01"});
    cover_t *D = mt::cover_of({"-01--0 10", "--11-0 10"});
    cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
    mt::table_t on = mt::table_of(F), dc = mt::table_of(D);
    ASSERT_EQ(minimizer_options.unwrap_outputs, 1);
    cover_t *G = heuristic_minimize(sf_duplicate(F), D, R);
    EXPECT_EQ(minimizer_options.unwrap_outputs, 0);
    EXPECT_EQ(mt::check_within(G, on, dc), "");
    EXPECT_LE(G->count, F->count);
    sf_release(G);
    sf_release(R);
    sf_release(D);
    sf_release(F);
    // a later minimisation runs without unravelling: its result keeps the
    // multiple-output cube that unravelling would have split
    mt::layout(3, 2);
    cover_t *F2 = mt::cover_of({"11- 11"});
    cover_t *D2 = sf_create(1, cube.size);
    cover_t *R2 = cover_complement(cube_list_from_two_covers(F2, D2));
    cover_t *G2 = heuristic_minimize(F2, D2, R2);
    EXPECT_EQ(minimizer_options.unwrap_outputs, 0);
    EXPECT_EQ(mt::rows_of(G2), std::vector<std::string>{"11- 11"});
    sf_release(G2);
    sf_release(R2);
    sf_release(D2);
}

TEST_F(MinimizeLoop, NocompOnSingleOutputTurnsMakeSparseOffForGood)
{
    mt::layout(3, 1);
    cover_t *F = mt::cover_of({"00- 1", "0-1 1"});
    cover_t *D = sf_create(1, cube.size);
    cover_t *G = minimize_nocomp(F, D);
    EXPECT_EQ(minimizer_options.omit_make_sparse, 1);
    EXPECT_EQ(minimizer_options.unwrap_outputs, 0);
    sf_release(G);
    sf_release(D);
    // a later multiple-output minimisation still sees the switches
    mt::layout(3, 2);
    D = sf_create(1, cube.size);
    F = mt::cover_of({"00- 11", "0-1 10"});
    G = minimize_snocomp(F, D);
    EXPECT_EQ(minimizer_options.omit_make_sparse, 1);
    sf_release(G);
    sf_release(D);
}

TEST_F(MinimizeLoop, EmptyOnSetGivesEmptyCover)
{
    const method_t methods[] = {HEURISTIC, EXACT, NOCOMP, SNOCOMP, DCSIMP};
    for (method_t m : methods) {
        mt::layout(3, 2);
        cover_t *F = sf_create(1, cube.size);
        cover_t *D = mt::cover_of({"1-- 11"});
        cover_t *G = run(m, F, D);
        EXPECT_EQ(G->count, 0) << method_name(m);
        sf_release(G);
        sf_release(F);
        sf_release(D);
    }
}

TEST_F(MinimizeLoop, VerifyReportsEachDirectionOnce)
{
    mt::layout(2, 1);
    cover_t *F = mt::cover_of({"1- 1"});
    cover_t *Fold = mt::cover_of({"11 1", "01 1"});
    cover_t *D = sf_create(1, cube.size);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(minimize_verify(F, Fold, D), 1);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "some minterm in F is not covered by Fold u Dold\n"
                   "some minterm in Fold is not covered by F u Dold\n");
    ::testing::internal::CaptureStdout();
    cover_t *same = mt::cover_of({"-1 1"});
    EXPECT_EQ(minimize_verify(same, Fold, D), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    sf_release(same);
    sf_release(F);
    sf_release(Fold);
    sf_release(D);
}

TEST_F(MinimizeLoop, ReducedOffSetIsABlockingCover)
{
    for (unsigned seed = 1; seed <= 10; seed++) {
        mt::layout(5 + (int)seed % 4, (int)seed % 3);
        std::mt19937 rng(seed * 101u);
        cover_t *F = mt::random_cover(rng, 10 + (int)seed, 0.5);
        cover_t *D = mt::random_cover(rng, 2, 0.6);
        mt::table_t on = mt::table_of(F), dc = mt::table_of(D);
        reduced_offset_setup(F, D);
        for (int i = 0; i < F->count; i++) {
            cover_t *R = reduced_offset_for_cube(i, F, nullptr);
            for (int k = 0; k < R->count; k++)
                ASSERT_FALSE(cube_intersects(sf_set(R, k), sf_set(F, i))) << "seed " << seed << " cube " << i;
            // expanding against it gives an implicant
            cover_t *one = sf_create(1, cube.size);
            sf_add_set(one, sf_set(F, i));
            set_flag_off(sf_set(one, 0), SET_PRIME | SET_COVERED);
            set_t RAISE = cube_new(), FREESET = cube_new(), OVER = cube_new(), LOW = cube_new();
            int covered = 0;
            expand_cube(R, one, RAISE, FREESET, OVER, LOW, &covered, sf_set(one, 0));
            set_assign(sf_set(one, 0), RAISE);
            EXPECT_EQ(mt::check_inside(one, on, dc), "") << "seed " << seed << " cube " << i;
            set_free(RAISE);
            set_free(FREESET);
            set_free(OVER);
            set_free(LOW);
            sf_release(one);
        }
        reduced_offset_teardown();
        sf_release(F);
        sf_release(D);
    }
}

// Where the cubes around a region are unate, its reduced off-set is their
// unate complement, whose cubes never contain one another: it is kept in the
// order the dropping of contained cubes gives, without the dropping. It must
// be what that dropping leaves of it, cube for cube, and block F.
TEST_F(MinimizeLoop, UnateReducedOffSetIsFreeOfContainedCubes)
{
    int large = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        int inputs = 10 + (int)seed % 7;
        mt::layout(inputs, 0);
        std::mt19937 rng(seed * 733u);
        std::string polarity;
        for (int v = 0; v < inputs; v++)
            polarity += (rng() % 3 == 0) ? '0' : '1';
        std::vector<std::string> rows;
        for (int i = 0; i < 6 + (int)seed % 6; i++) {
            std::string r((size_t)inputs, '-');
            for (int k = 0; k < 2 + (int)(rng() % 2); k++) {
                size_t v = rng() % (size_t)inputs;
                r[v] = polarity[v];
            }
            rows.push_back(r);
        }
        cover_t *F = mt::cover_of(rows);
        cover_t *D = sf_create(1, cube.size);
        reduced_offset_setup(F, D);
        // The regions: each cube, and the intersection of the cubes from it
        // on (as expansion takes them), where every later cube matters.
        set_t region = cube_new();
        for (int i = 0; i < F->count; i++) {
            for (int whole = 0; whole < 2; whole++) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " cube " + std::to_string(i));
                set_assign(region, sf_set(F, i));
                for (int j = i + 1; whole == 1 && j < F->count; j++)
                    set_intersect(region, region, sf_set(F, j));
                region[0] = sf_set(F, i)[0];
                cover_t *R = reduced_offset_of_region(region, cube.full_set);
                large += R->count >= 16;
                cover_t *dropped = sf_drop_contained(sf_duplicate(R));
                EXPECT_EQ(mt::rows_of(R), mt::rows_of(dropped));
                sf_release(dropped);
                for (int k = 0; k < R->count; k++)
                    ASSERT_FALSE(cube_intersects(sf_set(R, k), sf_set(F, i)));
            }
        }
        set_free(region);
        reduced_offset_teardown();
        sf_release(F);
        sf_release(D);
    }
    EXPECT_GT(large, 10);
}

// The bounded complement is the complement, cube for cube, while its
// partial results stay within the bound, and nothing past it; giving up
// leaves nothing behind for the next complement.
TEST_F(MinimizeLoop, BoundedComplementIsTheComplementOrNothing)
{
    const random_case_t cases[] = {
        {10, 0, 30, 2, 0.6}, {12, 1, 60, 3, 0.55}, {13, 3, 50, 2, 0.6}, {14, 0, 90, 0, 0.55},
    };
    for (const auto &rc : cases) {
        SCOPED_TRACE("inputs " + std::to_string(rc.inputs) + " outputs " + std::to_string(rc.outputs));
        mt::layout(rc.inputs, rc.outputs);
        std::mt19937 rng(2718u + (unsigned)rc.inputs * 17u + (unsigned)rc.outputs);
        cover_t *F = mt::random_cover(rng, rc.on_cubes, rc.lit);
        cover_t *D = mt::random_cover(rng, rc.dc_cubes, rc.lit + 0.1);
        cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
        ASSERT_GT(R->count, 4);
        const int64_t limits[] = {0, R->count / 2, R->count - 1, R->count, (int64_t)R->count * 8, INT64_MAX};
        for (int64_t limit : limits) {
            SCOPED_TRACE("limit " + std::to_string(limit));
            cover_t *B = cover_complement_capped(cube_list_from_two_covers(F, D), limit);
            if (limit < R->count) {
                // the partial results before the last merges hold at least
                // as many cubes as the complement
                EXPECT_EQ(B, nullptr);
            } else if (limit >= (int64_t)R->count * 8) {
                ASSERT_NE(B, nullptr);
                EXPECT_EQ(mt::rows_of(B), mt::rows_of(R));
            }
            if (B != nullptr) {
                EXPECT_EQ(mt::rows_of(B), mt::rows_of(R));
                sf_release(B);
            }
            cover_t *again = cover_complement(cube_list_from_two_covers(F, D));
            EXPECT_EQ(mt::rows_of(again), mt::rows_of(R));
            sf_release(again);
        }
        sf_release(R);
        sf_release(D);
        sf_release(F);
    }
}

// With its off-set within the bound, minimize_heuristic is the loop against
// the complement, cube for cube; past the bound it minimises without one,
// and the truth table says both covers are the function.
TEST_F(MinimizeLoop, HeuristicWithoutRoomForTheOffSetStaysWithinTheFunction)
{
    const random_case_t cases[] = {
        {8, 0, 20, 2, 0.6},  {10, 1, 30, 3, 0.6},   {11, 3, 36, 4, 0.55},
        {12, 0, 48, 6, 0.55}, {13, 2, 60, 4, 0.55}, {14, 1, 80, 0, 0.5},
    };
    const int64_t limit = minimize_heuristic_offset_limit;
    for (const auto &rc : cases) {
        for (unsigned seed = 1; seed <= 3; seed++) {
            SCOPED_TRACE("inputs " + std::to_string(rc.inputs) + " outputs " + std::to_string(rc.outputs) +
                         " seed " + std::to_string(seed));
            mt::layout(rc.inputs, rc.outputs);
            std::mt19937 rng(seed * 60013u + (unsigned)rc.inputs * 7u + (unsigned)rc.outputs);
            cover_t *F = mt::random_cover(rng, rc.on_cubes, rc.lit);
            cover_t *D = mt::random_cover(rng, rc.dc_cubes, rc.lit + 0.1);
            mt::table_t on = mt::table_of(F), dc = mt::table_of(D);
            cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
            ASSERT_GT(R->count, 8) << "the off-set must be large enough for a bound below it";
            minimizer_options_reset();
            cover_t *plain = heuristic_minimize(sf_duplicate(F), D, R);
            minimizer_options_reset();
            cover_t *within = minimize_heuristic(sf_duplicate(F), D);
            EXPECT_EQ(mt::rows_of(within), mt::rows_of(plain));
            minimize_heuristic_offset_limit = R->count / 2;
            minimizer_options_reset();
            cover_t *past = minimize_heuristic(sf_duplicate(F), D);
            minimize_heuristic_offset_limit = limit;
            EXPECT_EQ(mt::check_within(past, on, dc), "");
            EXPECT_LE(past->count, F->count);
            if (rc.outputs <= 1) {
                EXPECT_EQ(mt::check_primes(past, on, dc), "");
            }
            // not built: the result is not the loop's (which would have
            // taken its time over the off-set) but the one-pass minimiser's
            minimizer_options_reset();
            cover_t *one_pass = minimize_no_offset(sf_duplicate(F), D, MINIMIZE_SNOCOMP);
            EXPECT_EQ(mt::rows_of(past), mt::rows_of(one_pass));
            for (cover_t *C : {plain, within, past, one_pass, R, D, F})
                sf_release(C);
        }
    }
}

} // namespace
