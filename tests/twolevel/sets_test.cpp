// Sets, set families and the cube layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "cube_test_util.h"

using namespace cubetest;

TEST(Sets, BitIndexAndCounts)
{
    // A word without bits gives -1, because 0 is a valid index.
    EXPECT_EQ(bit_index(0), -1);
    EXPECT_EQ(bit_index(0x80000000u), 31);
    EXPECT_EQ(bit_index(0x10u), 4);
    set_t a = set_new(70), b = set_new(70);
    // Word 0 is the header with the word count, and the elements start at word 1, 32 to a word.
    // Seventy elements need three words.
    EXPECT_EQ(a[0], 3u);
    set_insert_element(a, 0);
    set_insert_element(a, 33);
    set_insert_element(a, 69);
    set_insert_element(b, 33);
    set_insert_element(b, 69);
    set_insert_element(b, 5);
    EXPECT_EQ(set_count(a), 3);
    EXPECT_EQ(set_count_common(a, b), 2);
    // Element 5 is in b but not in a; once it is removed, b is {33, 69} and lies inside a.
    EXPECT_FALSE(set_is_subset(b, a));
    set_remove_element(b, 5);
    EXPECT_TRUE(set_is_subset(b, a));
    EXPECT_FALSE(set_is_disjoint(a, b));
    int counts[70] = {0};
    // Each element of a adds 3 to its own counter, so the three counters sum to 9 and the others
    // stay 0.
    set_add_weight(a, counts, 3);
    EXPECT_EQ(counts[0] + counts[33] + counts[69], 9);
    EXPECT_EQ(counts[1], 0);
    set_free(a);
    set_free(b);
}

TEST(Sets, AllAndZeroSizes)
{
    set_t s = set_new(64);
    // set_all rewrites the header for the size it is given and fills just that many bits: 33
    // elements are one full word and bit 0 of the second.
    set_all(s, 33);
    EXPECT_EQ(s[0], 2u);
    EXPECT_EQ(s[1], 0xffffffffu);
    EXPECT_EQ(s[2], 1u);
    set_all(s, 32);
    EXPECT_EQ(s[0], 1u);
    EXPECT_EQ(s[1], 0xffffffffu);
    // Even a set of no elements keeps one word, so the header reads 1 and the word must be
    // cleared.
    set_all(s, 0);
    EXPECT_EQ(s[0], 1u);
    EXPECT_EQ(s[1], 0u) << "a set of no elements holds nothing";
    EXPECT_TRUE(set_is_empty(s));
    set_free(s);
}

// Sets given back are handed out again by later requests: a new set is
// empty, its header names its words and nothing else (no flag, no key),
// whatever the set its block served before held, for sizes of one word to
// past the largest kept, more of a size than are kept, and a set whose
// header was narrowed before it was given back.
TEST(Sets, NewSetsAreEmptyAfterReuse)
{
    // The sizes sit on both sides of word boundaries: 32 elements still fit one word and 33 need
    // two, 512 fit sixteen and 513 need seventeen.
    for (int e : {1, 31, 32, 33, 100, 511, 512, 513, 700}) {
        std::vector<set_t> sets;
        // All 40 sets are held at once and filled with ones, a flag and a key, so anything left
        // behind in a reused block shows up below.
        for (int k = 0; k < 40; k++) {
            set_t s = set_new(e);
            set_all(s, e);
            set_flag_on(s, SET_PRIME | SET_ACTIVE);
            set_put_key(s, 99);
            sets.push_back(s);
        }
        for (set_t s : sets) set_free(s);
        // The second round gets blocks that were filled again at the end of the first.
        for (int round = 0; round < 2; round++) {
            sets.clear();
            for (int k = 0; k < 40; k++) {
                set_t s = set_new(e);
                // The whole header is compared, not just its count bits, so a leftover flag or key
                // fails here.
                ASSERT_EQ(s[0], (uint32_t)set_word_count(e)) << e;
                for (int w = 1; w <= set_word_count(e); w++) ASSERT_EQ(s[w], 0u) << e;
                set_all(s, e);
                sets.push_back(s);
            }
            for (set_t s : sets) set_free(s);
        }
    }
    set_t wide = set_new(64);
    set_all(wide, 64);
    set_all(wide, 32); // now one word by its header
    set_free(wide);
    set_t one = set_new(20), two = set_new(64);
    EXPECT_EQ(one[0], 1u);
    EXPECT_EQ(one[1], 0u);
    EXPECT_EQ(two[0], 2u);
    EXPECT_TRUE(set_is_empty(two));
    set_all(one, 32);
    // This writes both words, so the block behind two must really have room for them, whatever
    // header a recycled block carried before.
    set_all(two, 64);
    set_free(one);
    set_free(two);
    set_free(nullptr);
}

TEST(Sets, ResultKeepsFlagsAssignOverwrites)
{
    set_t a = set_new(10), b = set_new(10), r = set_new(10);
    set_all(a, 10);
    set_insert_element(b, 3);
    // The flag and the key live in the header of r. The set operations below write its elements
    // and must leave both in place.
    set_flag_on(r, SET_PRIME);
    set_put_key(r, 77);
    set_intersect(r, a, b);
    EXPECT_TRUE(set_has_flag(r, SET_PRIME));
    EXPECT_EQ(set_get_key(r), 77u);
    // Only element 3 is common to a and b, and 1 << 3 is 8. The symmetric difference then takes
    // that bit out of 0x3ff, giving 0x3f7.
    EXPECT_EQ(r[1], 8u);
    set_sym_diff(r, a, b);
    EXPECT_EQ(r[1], 0x3f7u);
    set_t m = set_new(10);
    m[1] = 0xf;
    set_select(r, b, a, m); // low nibble from b, rest from a
    // Where m has a bit the result comes from b, elsewhere from a: 0x008 | 0x3f0 = 0x3f8.
    EXPECT_EQ(r[1], 0x3f8u);
    EXPECT_TRUE(set_intersect_nonempty(r, a, b));
    set_zero(m, 10);
    EXPECT_FALSE(set_intersect_nonempty(r, a, m));
    // Assignment copies the header along with the elements, so the flag of r is replaced by the
    // state of a.
    set_assign(r, a);
    EXPECT_FALSE(set_has_flag(r, SET_PRIME));
    set_free(a);
    set_free(b);
    set_free(r);
    set_free(m);
}

TEST(Families, GrowthJoinAppendCompact)
{
    cover_t *F = sf_create(0, 10);
    set_t s = set_new(10);
    std::vector<int> caps;
    for (int i = 0; i < 8; i++) {
        set_zero(s, 10);
        set_insert_element(s, i);
        sf_add_set(F, s);
        caps.push_back(F->capacity);
    }
    // A full family grows to its capacity plus half of it plus one: 0, 1, 2, 4, 7, 11. The entries
    // repeat while there is still room.
    EXPECT_EQ(caps, (std::vector<int>{1, 2, 4, 4, 7, 7, 7, 11}));
    // One header word and one word for ten elements.
    EXPECT_EQ(F->words_per_set, 2);

    cover_t *E = sf_create(5, 10);
    F->active_count = 2;
    E->active_count = 1;
    cover_t *J = sf_join(F, E);
    // The joined family is sized by the counts, 8 + 0, not by the capacities 11 and 5. The active
    // counts are added.
    EXPECT_EQ(J->capacity, 8);
    EXPECT_EQ(J->count, 8);
    EXPECT_EQ(J->active_count, 3);

    // Compact of nothing active keeps the old active count.
    cover_t *D = sf_duplicate(J);
    EXPECT_EQ(D->capacity, 8);
    sf_compact_active(D);
    EXPECT_EQ(D->count, 0);
    EXPECT_EQ(D->active_count, 3);

    // The even sets 0, 2, 4 and 6 stay in their order, so set 1 afterwards is the one that holds
    // element 2.
    for (int i = 0; i < J->count; i += 2) set_flag_on(sf_set(J, i), SET_ACTIVE);
    sf_compact_active(J);
    ASSERT_EQ(J->count, 4);
    EXPECT_EQ(sf_set(J, 1)[1], 1u << 2);

    // Append uses up its arguments: F is passed as a copy because it is needed later, and J is not
    // released below.
    cover_t *A = sf_append(J, sf_duplicate(F));
    EXPECT_EQ(A->count, 12);
    EXPECT_EQ(A->capacity, 12);
    EXPECT_EQ(sf_set(A, 11)[1], 1u << 7);

    set_t u = sf_union_all(A);
    EXPECT_EQ(u[1], 0xffu);
    set_free(u);
    cover_t *Z = sf_create(0, 10);
    set_t in = sf_intersect_all(Z);
    // The intersection over no sets is the full set, here ten ones.
    EXPECT_EQ(in[1], 0x3ffu);
    set_free(in);
    int *counts = sf_element_counts(A);
    // Element 0 is in a set kept from J and in one from F; element 1 was dropped from J and is
    // counted once.
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    free(counts);

    sf_release(Z);
    sf_release(D);
    sf_release(E);
    sf_release(F);
    sf_release(A);
    set_free(s);
    // Released records are reused before new ones.
    cover_t *head = sf_free_list;
    ASSERT_NE(head, nullptr);
    cover_t *G = sf_create(3, 40);
    EXPECT_EQ(G, head);
    EXPECT_EQ(G->words_per_set, 3);
    sf_release(G);
    sf_release_free_list();
    EXPECT_EQ(sf_free_list, nullptr);
}

TEST(Families, AddShiftCompressElements)
{
    // 31 elements leave one bit free in the word, so the first added element fits and the second
    // needs a new word.
    cover_t *F = sf_create(2, 31);
    set_t s = set_new(31);
    set_all(s, 31);
    sf_add_set(F, s);
    cover_t *G = sf_add_elements(F, 31, 1);
    EXPECT_EQ(G, F);
    EXPECT_EQ(G->sf_size, 32);
    // Growing past a word boundary changes the stride of the family, so the sets are laid out anew
    // and the returned pointer must be used from here on.
    G = sf_add_elements(G, 32, 1);
    EXPECT_EQ(G->sf_size, 33);
    EXPECT_EQ(G->words_per_set, 3);
    // The header of each set has to follow the wider layout. The mask removes the other header
    // bits before the count is compared.
    EXPECT_EQ(sf_set(G, 0)[0] & SET_WORD_COUNT_MASK, 2u);
    EXPECT_EQ(sf_set(G, 0)[1], 0x7fffffffu);
    EXPECT_EQ(sf_set(G, 0)[2], 0u);

    // Insert two empty elements at 4, then delete them again.
    cover_t *H = sf_shift_elements(G, 4, -2);
    EXPECT_EQ(H->sf_size, 35);
    set_t h = sf_set(H, 0);
    EXPECT_TRUE(set_has_element(h, 3));
    EXPECT_FALSE(set_has_element(h, 4));
    EXPECT_FALSE(set_has_element(h, 5));
    EXPECT_TRUE(set_has_element(h, 6));
    // Elements from 4 on move up by two: old element 30 is now 32, and the absent old 31 is now
    // 33.
    EXPECT_TRUE(set_has_element(h, 32));
    EXPECT_FALSE(set_has_element(h, 33));
    cover_t *K = sf_shift_elements(H, 4, 2);
    EXPECT_EQ(K->sf_size, 33);
    EXPECT_EQ(sf_set(K, 0)[1], 0x7fffffffu);

    set_t mask = set_new(33);
    set_insert_element(mask, 1);
    set_insert_element(mask, 31);
    set_insert_element(mask, 32);
    // The elements named by the mask are packed in order, so 1, 31 and 32 become 0, 1 and 2.
    cover_t *C = sf_compress(K, mask);
    EXPECT_EQ(C->sf_size, 3);
    EXPECT_EQ(sf_set(C, 0)[1], 0x1u | 0x0u); // parts 1 (yes), 31 (no), 32 (no)
    // Each step of the chain takes over its input, so C is the one family left to release.
    sf_release(C);
    set_free(mask);
    set_free(s);
}

TEST(Families, WeightedCounts)
{
    cover_t *F = sf_create(2, 8);
    set_t s = set_new(8);
    s[1] = 0x7; // size 3: weight 512
    sf_add_set(F, s);
    s[1] = 0x3; // size 2: weight 1024
    sf_add_set(F, s);
    s[1] = 0x1; // size 1: no weight
    sf_add_set(F, s);
    set_t m = set_new(8);
    m[1] = 0x6;
    int *w = sf_weighted_counts(F, m);
    EXPECT_EQ(w[0], 0);
    // A set of n elements adds 1024 / (n - 1) to each of its elements inside m, so element 1 gets
    // 512 + 1024. The size is that of the whole set, not of its part inside m, and element 0 stays
    // 0 because m lacks it.
    EXPECT_EQ(w[1], 1536);
    EXPECT_EQ(w[2], 512);
    free(w);
    sf_release(F);
    set_free(s);
    set_free(m);
}

TEST(Layout, Masks)
{
    struct Case {
        int nbin;
        std::vector<int> mv;
        int size, output_var, last_binary_word;
        uint32_t last_mask;
    };
    // A binary variable takes two parts, so {17, {3}} has 34 + 3 = 37. Set words count from 1 and
    // hold sixteen binary variables; the seventeenth is alone in word 2, which gives mask 0x1. The
    // mask has one bit per variable, on its first part. A -1 stands for no output variable or no
    // binary word.
    const Case cases[] = {
        {3, {}, 6, -1, 1, 0x15u},
        {3, {4}, 10, 3, 1, 0x15u},
        {16, {}, 32, -1, 1, 0x55555555u},
        {17, {3}, 37, 17, 2, 0x1u},
        {0, {5}, 5, 0, -1, 0u},
    };
    for (const Case &c : cases) {
        layout(c.nbin, c.mv);
        EXPECT_EQ(cube.size, c.size);
        EXPECT_EQ(cube.output_var, c.output_var);
        EXPECT_EQ(cube.last_binary_word, c.last_binary_word);
        EXPECT_EQ(cube.last_binary_word_mask, c.last_mask);
        EXPECT_EQ(set_count(cube.full_set), c.size);
        EXPECT_EQ(set_count(cube.binary_mask), 2 * c.nbin);
    }
    layout(3, {4});
    EXPECT_EQ(cube.first_part[3], 6);
    EXPECT_EQ(cube.last_part[3], 9);
    EXPECT_EQ(cube.first_word[3], 1);
    EXPECT_EQ(cube.sparse[3], 1);
    EXPECT_EQ(cube.sparse[0], 0);
    // A negative part count adds its absolute value to the size, 4 + 3 = 7, while part_size keeps
    // the sign.
    layout(2, {-3});
    EXPECT_EQ(cube.size, 7);
    EXPECT_EQ(cube.last_part[2], 6);
    EXPECT_EQ(cube.part_size[2], -3);
    cube_struct_free();
    EXPECT_EQ(cube.full_set, nullptr);
}

// Five binary variables among four in all cannot be, so the setup must stop. The array is static
// because the layout keeps a pointer to it.
static void silly_layout()
{
    static int32_t ps[5] = {2, 2, 2, 2, 2};
    cube_struct_free();
    cube.num_vars = 4;
    cube.num_binary_vars = 5;
    cube.part_size = ps;
    cube_struct_setup();
}

static void huge_layout()
{
    // The 2 + 40000 parts exceed the limit of 1023 words of 32 bits, which is 32736.
    static int32_t ps[2] = {2, 40000};
    cube_struct_free();
    cube.num_vars = 2;
    cube.num_binary_vars = 1;
    cube.part_size = ps;
    cube_struct_setup();
}

static void join_mismatch() { sf_join(sf_create(1, 4), sf_create(1, 5)); }
static void append_mismatch() { sf_append(sf_create(1, 4), sf_create(1, 5)); }
// One element more than 1023 words can hold.
static void huge_family() { sf_create(1, 1023 * 32 + 1); }
static void no_branch_column()
{
    cover_t *A = sf_create(2, 4);
    set_t s = set_new(4);
    s[1] = 0x3;
    sf_add_set(A, s);
    set_zero(s, 4);
    abs_select_restricted(A, s); // no element of the restriction set is weighted
}

// Each call runs in a child process, so its broken global layout does not reach later tests. The
// pattern is matched against the child's error output, and the exit code must be 1.
TEST(MinimizerDeath, FatalPathsExitWithOne)
{
    EXPECT_EXIT(silly_layout(), ::testing::ExitedWithCode(1),
                "^minimizer: cube size is silly, error in \\.i/\\.o or \\.mv\n$");
    EXPECT_EXIT(join_mismatch(), ::testing::ExitedWithCode(1), "^minimizer: sf_join: sf_size mismatch\n$");
    EXPECT_EXIT(append_mismatch(), ::testing::ExitedWithCode(1), "^minimizer: sf_append: sf_size mismatch\n$");
    EXPECT_EXIT(huge_family(), ::testing::ExitedWithCode(1), "^minimizer: sf_create: set of 32737 elements exceeds");
    EXPECT_EXIT(no_branch_column(), ::testing::ExitedWithCode(1),
                "^minimizer: abs_select_restricted: should not have best_var == -1\n$");
    EXPECT_EXIT(huge_layout(), ::testing::ExitedWithCode(1), "^minimizer: cube size is silly: more than 32736 parts\n$");
}
