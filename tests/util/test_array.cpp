// Growable array: growth, copy, concat, unique, and the fatal checks.
#include "optim/array/array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Drives a growable array through its macros and functions and compares contents and capacity with
// values worked out by hand. Each test builds arrays with array_new or array_copy, fills them by
// insertion, and reads them back through ints, which copies the elements up to count into a
// vector. The unique test shares one file-level counter of freed elements, reset before each
// measured call. The last test runs misuse that must end the process with a set message.
static std::vector<int> ints(array_t *a)
{
    std::vector<int> v;
    for (int i = 0; i < array_n(a); i++)
        v.push_back(array_fetch(int, a, i));
    return v;
}

TEST(Array, NewInsertAndGrowth)
{
    array_t *a = array_new(sizeof(int), 0);
    EXPECT_EQ(a->capacity, 3);
    EXPECT_EQ(a->count, 0);
    array_insert(int, a, 3, 42);
    // Index 3 needs only four slots, yet capacity doubles from 3 to 6. Slots 0 to 2 were skipped
    // and must read as zero.
    EXPECT_EQ(a->capacity, 6);
    EXPECT_EQ(a->count, 4);
    EXPECT_EQ(ints(a), (std::vector<int>{0, 0, 0, 42}));
    array_insert_last(int, a, 7);
    EXPECT_EQ(array_fetch_last(int, a), 7);
    array_insert(int, a, 100, 1); // far beyond: capacity to 101
    EXPECT_EQ(a->capacity, 101);
    EXPECT_EQ(a->count, 101);
    for (int i = 5; i < 100; i++)
        ASSERT_EQ(array_fetch(int, a, i), 0);
    array_release(a);
}

TEST(Array, PointerElements)
{
    array_t *a = array_new(sizeof(void *), 2);
    int x, y;
    array_insert_last(int *, a, &x);
    array_insert_last(int *, a, &y);
    EXPECT_EQ(array_fetch(int *, a, 0), &x);
    EXPECT_EQ(array_fetch(int *, a, 1), &y);
    array_release(a);
}

TEST(Array, CopyConcatDataCopy)
{
    array_t *e = array_new(sizeof(int), 5);
    array_t *ec = array_copy(e);
    EXPECT_EQ(ec->capacity, 0);
    // Doubling a capacity of 0 would stay at 0, so growth must also reach index + 1, here 1.
    array_insert_last(int, ec, 9);
    EXPECT_EQ(ec->capacity, 1);
    EXPECT_EQ(ints(ec), std::vector<int>{9});
    array_t *a = array_new(sizeof(int), 3);
    for (int i = 1; i <= 3; i++)
        array_insert_last(int, a, i);
    array_t *b = array_copy(a);
    array_concat(a, b);
    EXPECT_EQ(a->capacity, 6);
    EXPECT_EQ(ints(a), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(ints(b), (std::vector<int>{1, 2, 3}));
    // The array is full at 6 of 6, so its storage must grow while it is also the source being
    // read.
    array_concat(a, a); // self-concatenation doubles
    EXPECT_EQ(ints(a), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    // The raw copy belongs to the caller and is freed apart from b.
    int *raw = static_cast<int *>(array_data_copy(b));
    EXPECT_EQ(raw[2], 3);
    free(raw);
    array_release(a);
    array_release(b);
    array_release(e);
    array_release(ec);
}

static int cmp_int(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    // Comparing instead of subtracting avoids overflow for values far apart.
    return (x > y) - (x < y);
}
static int freed = 0;
static void count_free(void *) { freed++; }

TEST(Array, SortAndUnique)
{
    array_t *a = array_new(sizeof(int), 0);
    for (int v : {2, 3, 1, 2, 1, 2})
        array_insert_last(int, a, v);
    array_sort(a, cmp_int);
    EXPECT_EQ(ints(a), (std::vector<int>{1, 1, 2, 2, 2, 3}));
    freed = 0;
    // Six sorted elements hold three distinct values, so 6 - 3 = 3 duplicates reach count_free.
    array_unique(a, cmp_int, count_free);
    EXPECT_EQ(ints(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(freed, 3);
    // Elements past the count are zero again: a store beyond it shows them.
    array_insert(int, a, 5, 8);
    EXPECT_EQ(ints(a), (std::vector<int>{1, 2, 3, 0, 0, 8}));
    array_release(a);
    array_t *one = array_new(sizeof(int), 0);
    array_insert_last(int, one, 4);
    freed = 0;
    array_unique(one, cmp_int, count_free);
    EXPECT_EQ(ints(one), std::vector<int>{4});
    EXPECT_EQ(freed, 0);
    array_release(one);
}

TEST(ArrayDeath, FatalChecks)
{
    array_t *a = array_new(sizeof(int), 0);
    array_insert_last(int, a, 1);
    // Index 1 is below the capacity of 3 but equals count, so the check must use count. Death
    // tests run the statement in a child process, which leaves the array usable here.
    EXPECT_DEATH((void)array_fetch(int, a, 1),
                 "^Fatal error: file ARRAY, line [0-9]+\narray: array access out of bounds\n\n$");
    EXPECT_DEATH((void)array_fetch(int, a, -1), "array: array access out of bounds\n");
    EXPECT_DEATH(array_insert(int, a, -1, 0), "array: array access out of bounds\n");
    array_t *w = array_new(8, 0);
    EXPECT_DEATH(array_insert(int32_t, w, 0, 0), "array: object size mismatch\n");
    EXPECT_DEATH(array_concat(a, w), "array: append not defined for arrays of different sizes\n");
    EXPECT_DEATH(array_fail(3), "array: join not defined for arrays of different sizes\n");
    EXPECT_DEATH(array_fail(9), "array: unknown error\n");
    array_release(a);
    array_release(w);
}
