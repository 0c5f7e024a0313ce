// Cube primitives, cube lists and counting, cost.
#include <gtest/gtest.h>

#include "cube_test_util.h"

using namespace cubetest;

TEST(Cubes, DistanceConsensusConflict)
{
    layout(2);
    set_t a = cube_new(), b = cube_new(), r = cube_new();
    cube_text(a, "1-");
    cube_text(b, "0-");
    EXPECT_EQ(cube_distance(a, b), 1);
    EXPECT_FALSE(cube_intersects(a, b));
    cube_consensus(r, a, b);
    EXPECT_EQ(text_of(r), "--");
    set_zero(r, cube.size);
    cube_conflict_parts(r, a, b);
    EXPECT_EQ(r[1], 0x2u);

    layout(4, {3});
    a = cube_text(cube_new(), "10-1 110");
    b = cube_text(cube_new(), "0111 011");
    EXPECT_EQ(cube_distance(a, b), 2);
    EXPECT_EQ(cube_distance_01(a, b), 2);
    cube_consensus(r, a, b);
    EXPECT_EQ(text_of(r), "--11 010");
    set_t c = cube_text(cube_new(), "0110 001");
    EXPECT_EQ(cube_distance(a, c), 4);
    EXPECT_EQ(cube_distance_01(a, c), 2);
    cube_consensus(r, a, c);
    EXPECT_EQ(text_of(r), "--1- 111");
    set_zero(r, cube.size);
    cube_conflict_parts(r, a, c);
    EXPECT_EQ(text_of(r), "10~1 110");
    EXPECT_EQ(cube_distance_01(a, a), 0);
    EXPECT_TRUE(cube_intersects(a, a));
}

TEST(Cubes, SingleActiveVarAndSharing)
{
    layout(40);
    EXPECT_EQ(cube_single_active_var(cube.full_set), -1);
    set_t a = set_assign(cube_new(), cube.full_set);
    set_remove_element(a, 2 * 20);
    EXPECT_EQ(cube_single_active_var(a), 20);
    set_remove_element(a, 2 * 3 + 1);
    EXPECT_EQ(cube_single_active_var(a), -1);
    set_t b = set_assign(cube_new(), cube.full_set);
    set_remove_element(b, 2 * 3);
    EXPECT_TRUE(cubes_share_active_var(a, b, cube.empty_set));
    set_t c = set_assign(cube_new(), cube.empty_set);
    set_insert_element(c, 2 * 3);
    set_insert_element(c, 2 * 3 + 1);
    EXPECT_FALSE(cubes_share_active_var(a, b, c));
    EXPECT_FALSE(cube_or_full(a, a));
    EXPECT_TRUE(cube_or_full(a, b)); // a lacks parts 7 and 40, b only part 6
    set_t d = set_minus(cube_new(), cube.full_set, a);
    EXPECT_TRUE(cube_or_full(a, d));

    layout(1, {3, 4});
    set_t m = cube_text(cube_new(), "- 111 0110");
    EXPECT_EQ(cube_single_active_var(m), 2);
    cube_text(m, "1 111 1111");
    EXPECT_EQ(cube_single_active_var(m), 0);
}

TEST(Cubes, Comparisons)
{
    layout(20);
    set_t a = cube_text(cube_new(), "1-------------------");
    set_t b = cube_text(cube_new(), "0-------------------");
    set_t pa = a, pb = b;
    EXPECT_LT(cube_compare_desc(&pa, &pb), 0); // equal keys, a's data larger
    EXPECT_GT(cube_compare_asc(&pa, &pb), 0);
    set_put_key(b, 5);
    EXPECT_GT(cube_compare_desc(&pa, &pb), 0);
    EXPECT_LT(set_compare_desc(&pa, &pb), 0);
    EXPECT_EQ(cube_compare_desc_nulls(nullptr, nullptr), 0);
    EXPECT_GT(cube_compare_desc_nulls(nullptr, a), 0);
    EXPECT_LT(cube_compare_desc_nulls(a, nullptr), 0);
    set_assign(cube.temp_sets[0], cube.var_mask[0]);
    EXPECT_EQ(cube_compare_masked(&pa, &pb), 0);
}

TEST(CubeLists, CofactorCountSplit)
{
    layout(3);
    cover_t *F = cover_of({"1-0", "11-", "0-1"});
    cube_list_t T = cube_list_from_cover(F);
    EXPECT_EQ(cube_list_size(T), 3);
    // Cofactor against one of its own cubes leaves that cube out.
    cube_list_t C = cube_list_cofactor(T, sf_set(F, 0));
    EXPECT_EQ(cube_list_size(C), 1);
    EXPECT_EQ(cube_list_begin(C)[0], sf_set(F, 1));
    EXPECT_EQ(text_of(cube_list_cof(C)), "0~1");
    cube_list_free(C);
    C = cube_list_cofactor(T, cube.full_set);
    EXPECT_EQ(cube_list_size(C), 3);
    EXPECT_TRUE(set_is_empty(cube_list_cof(C)));
    cube_list_free(C);

    cube_list_count(T);
    EXPECT_EQ(cube_counts.active_vars, 3);
    EXPECT_EQ(cube_counts.unate_vars, 1);
    EXPECT_EQ(cube_counts.split_var, 0);
    set_t l, r;
    EXPECT_EQ(cube_list_split_select(T, &l, &r), 0);
    EXPECT_EQ(text_of(l), "0--");
    EXPECT_EQ(text_of(r), "1--");
    set_free(l);
    set_free(r);
    cover_t *back = cube_list_to_cover(T);
    EXPECT_EQ(texts_of(back), (std::vector<std::string>{"1-0", "11-", "0-1"}));
    sf_release(back);
    cube_list_free(T);
    sf_release(F);

    // All cubes full: nothing active and the first variable is chosen.
    F = cover_of({"---", "---"});
    T = cube_list_from_cover(F);
    cube_list_count(T);
    EXPECT_EQ(cube_counts.active_vars, 0);
    EXPECT_EQ(cube_counts.unate_vars, 0);
    EXPECT_EQ(cube_counts.split_var, 0);
    cube_list_free(T);
    sf_release(F);

}

TEST(CubeLists, SplitBalanceTie)
{
    layout(2);
    // var0 zero counts (3,1), var1 (2,2): both active 2, zeros 4.
    cover_t *F = cover_of({"1-", "1-", "1-", "00", "-1", "-0", "-1"});
    cube_list_t T = cube_list_from_cover(F);
    cube_list_count(T);
    ASSERT_EQ(cube_counts.part_zeros[0], 3);
    ASSERT_EQ(cube_counts.part_zeros[1], 1);
    ASSERT_EQ(cube_counts.part_zeros[2], 2);
    ASSERT_EQ(cube_counts.part_zeros[3], 2);
    EXPECT_EQ(cube_counts.split_var, 1);
    cube_list_free(T);
    sf_release(F);
}

// The counting pass, the list's ceiling, the meet of its cubes, its
// cofactors by a cube and by one variable, the cubes near a cube and those
// holding a set, against a plain model worked out
// variable by variable from the cubes' parts (a part counts where a cube
// and the cofactor both lack it; the split variable is the most active,
// then the one with most zeros, then the best balanced, the first of equals,
// where a variable active in no cube is the choice only until any other),
// on random lists short and long (both counting paths, and lists where a
// part lacks in hundreds of cubes), cofactored or not,
// over layouts of one to seventeen words of binary variables (the passes of
// a fixed width take up to sixteen), with and without multiple-valued ones.
TEST(CubeLists, CountAndCeilingMatchPlainModel)
{
    struct shape_t {
        int nbin;
        std::vector<int> mv;
    };
    const std::vector<shape_t> shapes = {{3, {}},     {16, {}},    {17, {}},  {40, {}}, {64, {}},
                                         {72, {}},    {6, {3, 5}}, {0, {4, 3}}, {20, {40}},
                                         {100, {}},   {173, {}},   {256, {}}, {257, {}}};
    std::mt19937 rng(11);
    for (const shape_t &shape : shapes) {
        layout(shape.nbin, shape.mv);
        for (int round = 0; round < 40; round++) {
            int n = round % 4 == 3 ? 64 + (int)(rng() % 300) : 1 + (int)(rng() % 40);
            double density = round % 3 == 0 ? 0.03 : round % 3 == 1 ? 0.15 : 0.4;
            // Lists long and dense enough that a part lacks in more than 255
            // cubes: the byte-wide counters are emptied along the way.
            if (round % 10 == 9) {
                n = 560 + (int)(rng() % 100);
                density = 0.95;
            }
            cover_t *F = random_cover(rng, n, density);
            if (round % 5 == 4) sf_add_set(F, cube.full_set);
            cube_list_t L0 = cube_list_from_cover(F);
            set_t c = random_cube(rng, set_new(cube.size), 0.1);
            cube_list_t L = round % 2 ? cube_list_cofactor(L0, c) : cube_list_from_cover(F);
            if (round % 2) {
                // The cofactor keeps, in order, the cubes meeting c in every variable.
                std::vector<set_t> meeting;
                for (set_t *pp = cube_list_begin(L0); *pp; ++pp) {
                    bool meets = true;
                    for (int v = 0; v < cube.num_vars && meets; v++) {
                        bool any = false;
                        for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                            any = any || (set_has_element(*pp, i) && set_has_element(c, i));
                        meets = any;
                    }
                    if (meets) meeting.push_back(*pp);
                }
                EXPECT_EQ(std::vector<set_t>(cube_list_begin(L), cube_list_begin(L) + cube_list_size(L)), meeting)
                    << "cofactor, shape " << shape.nbin << " round " << round;
            }
            cube_list_free(L0);
            set_free(c);
            const set_word_t *cof = cube_list_cof(L);
            std::vector<int> zeros((size_t)cube.size, 0);
            for (set_t *pp = cube_list_begin(L); *pp; ++pp)
                for (int i = 0; i < cube.size; i++)
                    if (!set_has_element(*pp, i) && !set_has_element(cof, i)) zeros[(size_t)i]++;
            int best = -1, most_active = 0, most_zeros = 0, best_balance = 32000, active_vars = 0, unate_vars = 0;
            std::vector<int> vz, ap;
            for (int v = 0; v < cube.num_vars; v++) {
                int z = 0, a = 0, most = 0;
                for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++) {
                    z += zeros[(size_t)i];
                    a += zeros[(size_t)i] > 0;
                    most = std::max(most, zeros[(size_t)i]);
                }
                int balance = v < cube.num_binary_vars ? (z == 0 ? 0 : most) : a;
                vz.push_back(z);
                ap.push_back(a);
                active_vars += a > 0;
                unate_vars += a == 1;
                if (v < cube.num_binary_vars && z == 0) {
                    if (best < 0) {
                        best = v;
                        best_balance = 0;
                    }
                    continue;
                }
                if (a > most_active || (a == most_active && (z > most_zeros || (z == most_zeros && balance < best_balance)))) {
                    best = v;
                    most_active = a;
                    most_zeros = z;
                    best_balance = balance;
                }
            }
            cube_list_count(L);
            std::string where = "shape " + std::to_string(shape.nbin) + " round " + std::to_string(round);
            for (int i = 0; i < cube.size; i++) ASSERT_EQ(cube_counts.part_zeros[i], zeros[(size_t)i]) << where;
            for (int v = 0; v < cube.num_vars; v++) {
                ASSERT_EQ(cube_counts.var_zeros[v], vz[(size_t)v]) << where << " var " << v;
                ASSERT_EQ(cube_counts.active_parts[v], ap[(size_t)v]) << where << " var " << v;
                ASSERT_EQ(cube_counts.is_unate[v], ap[(size_t)v] == 1 ? 1 : 0) << where << " var " << v;
            }
            EXPECT_EQ(cube_counts.active_vars, active_vars) << where;
            EXPECT_EQ(cube_counts.unate_vars, unate_vars) << where;
            EXPECT_EQ(cube_counts.split_var, best) << where;

            set_t ceil = set_assign(cube_new(), cof), got = cube_new();
            bool any_full = false;
            for (set_t *pp = cube_list_begin(L); *pp; ++pp) {
                set_unite(ceil, ceil, *pp);
                any_full = any_full || cube_or_full(*pp, cof);
            }
            EXPECT_EQ(cube_list_ceiling_unless_full(L, got), any_full) << where;
            if (!any_full) {
                EXPECT_TRUE(set_is_equal(got, ceil) && got[0] == ceil[0]) << where;
            }
            set_zero(got, cube.size);
            cube_list_ceiling(L, got);
            EXPECT_TRUE(set_is_equal(got, ceil) && got[0] == ceil[0]) << where;
            // The meet of all cubes, and the cofactor by one variable: the
            // cubes that hold a part of it in the splitting cube.
            set_t meet = set_assign(cube_new(), cube.full_set), want = set_assign(cube_new(), cube.full_set);
            for (set_t *pp = cube_list_begin(L); *pp; ++pp) set_intersect(want, want, *pp);
            cube_list_meet_all(L, meet);
            EXPECT_TRUE(set_is_equal(meet, want) && meet[0] == want[0]) << where;
            if (cube.num_vars > 0) {
                int v = (int)(rng() % (unsigned)cube.num_vars);
                set_t split = set_minus(cube_new(), cube.full_set, cube.var_mask[v]);
                for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                    if (rng() % 2 || i == cube.first_part[v]) set_insert_element(split, i);
                std::vector<set_t> kept;
                for (set_t *pp = cube_list_begin(L); *pp; ++pp) {
                    bool meets = false;
                    for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                        meets = meets || (set_has_element(*pp, i) && set_has_element(split, i));
                    if (meets) kept.push_back(*pp);
                }
                cube_list_t C = cube_list_cofactor_var(L, split, v);
                EXPECT_EQ(std::vector<set_t>(cube_list_begin(C), cube_list_begin(C) + cube_list_size(C)), kept)
                    << where << " var " << v;
                cube_list_free(C);
                set_free(split);
            }
            // The cubes near a cube: at most one variable without a shared part.
            {
                set_t m = random_cube(rng, set_new(cube.size), 0.3);
                std::vector<set_t> near;
                for (int k = 0; k < F->count; k++) {
                    int conflicts = 0;
                    for (int v = 0; v < cube.num_vars; v++) {
                        bool any = false;
                        for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                            any = any || (set_has_element(sf_set(F, k), i) && set_has_element(m, i));
                        conflicts += !any;
                    }
                    if (conflicts < 2) near.push_back(sf_set(F, k));
                }
                cube_list_t N = cube_list_from_cover(F);
                cube_list_keep_near(N, m);
                EXPECT_EQ(std::vector<set_t>(cube_list_begin(N), cube_list_begin(N) + cube_list_size(N)), near) << where;
                cube_list_free(N);
                set_free(m);
            }
            // The cubes that with the cofactor hold a set of a few parts.
            {
                set_t t = cube_new();
                for (int i = 0; i < cube.size; i++)
                    if (rng() % 8 == 0) set_insert_element(t, i);
                std::vector<set_t> holding;
                for (set_t *pp = cube_list_begin(L); *pp; ++pp) {
                    bool all = true;
                    for (int i = 0; i < cube.size; i++)
                        all = all && (!set_has_element(t, i) || set_has_element(*pp, i) || set_has_element(cof, i));
                    if (all) holding.push_back(*pp);
                }
                cube_list_t H = cube_list_cofactor(L, cube.full_set);
                cube_list_keep_holding(H, t);
                EXPECT_EQ(std::vector<set_t>(cube_list_begin(H), cube_list_begin(H) + cube_list_size(H)), holding) << where;
                cube_list_free(H);
                set_free(t);
            }
            set_free(meet);
            set_free(want);
            set_free(ceil);
            set_free(got);
            cube_list_free(L);
            sf_release(F);
        }
    }
}

// The component split of a list against reachability through shared open
// variables, worked out pair by pair from the cubes' parts: a variable is
// open in a cube when some part of it is in neither the cube nor the list's
// cofactor. Layouts of one to four binary words, five to sixteen (their own
// pass), more than sixteen, and with multiple-valued variables; lists
// cofactored so that some cubes are full.
TEST(CubeLists, ComponentsAreSharedVariableReachability)
{
    struct shape_t {
        int nbin;
        std::vector<int> mv;
    };
    const std::vector<shape_t> shapes = {{5, {}},   {16, {}},  {28, {}},    {45, {}},       {57, {}},
                                         {64, {}},  {65, {}},  {6, {3, 5}}, {0, {4, 3, 2}}, {20, {40}},
                                         {100, {}}, {193, {}}, {256, {}},   {257, {}}};
    std::mt19937 rng(7);
    for (const shape_t &shape : shapes) {
        layout(shape.nbin, shape.mv);
        for (int round = 0; round < 60; round++) {
            int n = 1 + (int)(rng() % 40);
            cover_t *F = random_cover(rng, n, round % 3 == 0 ? 0.08 : 0.2);
            cube_list_t L0 = cube_list_from_cover(F);
            set_t c = random_cube(rng, set_new(cube.size), 0.1);
            cube_list_t L = round % 2 ? cube_list_cofactor(L0, c) : cube_list_from_cover(F);
            cube_list_free(L0);
            set_free(c);
            int m = cube_list_size(L);
            std::vector<set_t> cubes(cube_list_begin(L), cube_list_begin(L) + m);
            const set_word_t *cof = cube_list_cof(L);
            auto open = [&](const set_word_t *p, int v) {
                for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
                    if (!set_has_element(p, i) && !set_has_element(cof, i)) return true;
                return false;
            };
            auto share = [&](int i, int j) {
                for (int v = 0; v < cube.num_vars; v++)
                    if (open(cubes[(size_t)i], v) && open(cubes[(size_t)j], v)) return true;
                return false;
            };
            auto reach = [&](int seed) {
                std::vector<bool> in((size_t)m, false);
                std::vector<int> todo{seed};
                in[(size_t)seed] = true;
                while (!todo.empty()) {
                    int i = todo.back();
                    todo.pop_back();
                    for (int j = 0; j < m; j++)
                        if (!in[(size_t)j] && share(i, j)) {
                            in[(size_t)j] = true;
                            todo.push_back(j);
                        }
                }
                return in;
            };
            auto split_of = [&](const std::vector<bool> &in, bool side) {
                std::vector<set_t> r;
                for (int i = 0; i < m; i++)
                    if (in[(size_t)i] == side) r.push_back(cubes[(size_t)i]);
                return r;
            };
            auto members = [](cube_list_t T) { return std::vector<set_t>(cube_list_begin(T), cube_list_begin(T) + cube_list_size(T)); };
            if (m > 0) {
                std::vector<bool> in = reach(0);
                std::vector<set_t> a = split_of(in, true), b = split_of(in, false);
                cube_list_t A = nullptr, B = nullptr;
                int got = cube_list_partition(L, &A, &B);
                EXPECT_EQ(got, (int)b.size()) << "partition, shape " << shape.nbin << " round " << round;
                for (int i = 0; i < m; i++)
                    EXPECT_EQ(set_has_flag(cubes[(size_t)i], SET_COVERED), (bool)in[(size_t)i]);
                if (got > 0) {
                    EXPECT_EQ(members(A), a);
                    EXPECT_EQ(members(B), b);
                    EXPECT_TRUE(set_is_equal(cube_list_cof(A), cof) && set_is_equal(cube_list_cof(B), cof));
                    cube_list_free(A);
                    cube_list_free(B);
                }
            }
            int seed = 0;
            while (seed < m && cube_or_full(cubes[(size_t)seed], cof)) seed++;
            cube_list_t A = nullptr, B = nullptr;
            int got = cube_list_components(L, &A, &B);
            if (seed == m) {
                EXPECT_EQ(got, 0);
            } else {
                std::vector<bool> in = reach(seed);
                std::vector<set_t> a = split_of(in, true), b = split_of(in, false);
                EXPECT_EQ(got, (int)b.size()) << "components, shape " << shape.nbin << " round " << round;
                if (got > 0) {
                    EXPECT_EQ(members(A), a);
                    EXPECT_EQ(members(B), b);
                    cube_list_free(A);
                    cube_list_free(B);
                }
            }
            for (int i = 0; i < m; i++) EXPECT_FALSE(set_has_flag(cubes[(size_t)i], SET_COVERED));
            cube_list_free(L);
            sf_release(F);
        }
    }
}

// A chain of cubes, each sharing a variable with the next, listed from its
// far end: the whole chain is one component however long, and a cube over
// variables of its own stays apart.
TEST(CubeLists, ComponentOfALongChainListedBackwards)
{
    const int nbin = 70, links = 60;
    layout(nbin);
    std::vector<std::string> texts;
    for (int i = links - 1; i >= 0; i--) {
        std::string t(nbin, '-');
        t[(size_t)i] = '1';
        t[(size_t)i + 1] = '0';
        texts.push_back(t);
    }
    std::string apart(nbin, '-');
    apart[(size_t)nbin - 2] = '1';
    apart[(size_t)nbin - 1] = '1';
    texts.insert(texts.begin() + 7, apart);
    cover_t *F = cover_of(texts);
    cube_list_t L = cube_list_from_cover(F);
    cube_list_t A = nullptr, B = nullptr;
    // The first cube seeds the component; the result counts those outside.
    EXPECT_EQ(cube_list_components(L, &A, &B), 1);
    ASSERT_NE(A, nullptr);
    ASSERT_EQ(cube_list_size(A), links);
    ASSERT_EQ(cube_list_size(B), 1);
    EXPECT_EQ(text_of(*cube_list_begin(B)), apart);
    cube_list_free(A);
    cube_list_free(B);
    cube_list_free(L);
    sf_release(F);
}

TEST(Cost, CountsLiterals)
{
    layout(3, {1});
    cover_t *F = cover_of({"1-0 1", "--1 1"});
    cover_cost_t c;
    cover_cost(F, &c);
    EXPECT_EQ(c.cubes, 2);
    EXPECT_EQ(c.in, 3);
    EXPECT_EQ(c.out, 2);
    EXPECT_EQ(c.mv, 0);
    EXPECT_EQ(c.total, 5);
    sf_release(F);
    layout(2, {3, 2});
    F = cover_of({"1- 110 11", "-0 111 10"});
    cover_cost(F, &c);
    EXPECT_EQ(c.in, 2);
    EXPECT_EQ(c.mv, 5);
    EXPECT_EQ(c.out, 3);
    EXPECT_EQ(c.total, 10);
    cover_cost_t d;
    cover_cost_copy(&c, &d);
    EXPECT_EQ(d.total, 10);
    sf_release(F);
}
