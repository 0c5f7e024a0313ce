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
