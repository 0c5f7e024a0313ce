// Tables by node id in pages: values by ids far apart stay apart, read as
// zero until set, and only the pages ids fall in are made; sets of ids
// empty at once and hold what was added since.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "optim/SIMPLIFY/id_pages.h"

TEST(IdPages, ValuesByScatteredIdsMatchAMap)
{
    struct slot_t {
        unsigned a;
        long b;
    };
    id_pages_t<slot_t> pages;
    std::map<size_t, long> want;
    std::mt19937 rng(17);
    // A few stretches of ids, millions apart, as a network's nodes lie
    // among the ids of temporaries.
    for (int k = 0; k < 2000; k++) {
        size_t id = (size_t)(rng() % 6) * 5000000 + rng() % 700;
        long v = (long)(rng() % 100000) + 1;
        pages.at(id).b = v;
        pages.at(id).a = (unsigned)k;
        want[id] = v;
    }
    for (auto &[id, v] : want) {
        const slot_t *s = pages.find(id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->b, v) << id;
    }
    // Unset ids in made pages read zero; ids of pages never made, none.
    EXPECT_EQ(pages.find(5000000 + 900), nullptr);
    EXPECT_EQ(pages.find(999999999), nullptr);
    size_t unset = 0;
    while (want.count(unset) != 0) unset++;
    ASSERT_LT(unset, 700u);
    const slot_t *inside = pages.find(unset); // its page holds ids that were set
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->b, 0);
    size_t made = 0;
    for (auto *p : pages.pages) made += p != nullptr;
    EXPECT_LE(made, 6u * 4u); // a stretch of 700 ids meets at most four pages of 256
    pages.zero_all();
    for (auto &[id, v] : want) EXPECT_EQ(pages.find(id)->b, 0);
}

TEST(IdPages, StampSetsEmptyAtOnce)
{
    id_stamps_t set;
    set.clear();
    EXPECT_TRUE(set.add(3));
    EXPECT_FALSE(set.add(3));
    EXPECT_TRUE(set.add(40000000));
    EXPECT_TRUE(set.has(3));
    EXPECT_TRUE(set.has(40000000));
    EXPECT_FALSE(set.has(4));
    EXPECT_FALSE(set.has(70000000));
    set.clear();
    EXPECT_FALSE(set.has(3));
    EXPECT_FALSE(set.has(40000000));
    EXPECT_TRUE(set.add(40000000));
    // The set numbers going round start every stamp again from zero.
    set.generation = ~0u;
    set.add(3);
    set.clear();
    EXPECT_EQ(set.generation, 1u);
    EXPECT_FALSE(set.has(3));
    EXPECT_FALSE(set.has(40000000));
    EXPECT_TRUE(set.add(3));
}
