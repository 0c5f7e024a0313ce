// The ad hoc table of the BDD manager against a map: every lookup answers
// as the map does, through many growths, with keys that share components
// and results overwritten; the counters count each caller's call once.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "optim/BDD/bdd.h"

TEST(BddAdhocTable, AnswersAsAMapThroughGrowth)
{
    bdd_manager_t *m = bdd_start(4);
    std::mt19937 rng(1999);
    for (int round = 0; round < 3; round++) {
        bdd_adhoccache_init(m);
        std::map<std::tuple<uint32_t, uint32_t, uint32_t>, bdd_edge_t> model;
        bdd_stats_t before;
        bdd_get_stats(m, &before);
        long hits = 0, misses = 0, inserts = 0, collisions = 0;
        // Few distinct values per component: many keys differ in one only,
        // and zero components occur (an operation keyed by one edge).
        uint32_t span = round == 0 ? 8 : round == 1 ? 200 : 100000;
        int steps = round == 2 ? 200000 : 40000;
        for (int k = 0; k < steps; k++) {
            uint32_t a = rng() % span, b = rng() % 3 == 0 ? 0 : rng() % span, c = rng() % 5;
            auto key = std::make_tuple(a, b, c);
            bdd_edge_t got = 0;
            int found = bdd_adhoccache_lookup(m, a, b, c, &got);
            auto it = model.find(key);
            ASSERT_EQ(found != 0, it != model.end()) << "step " << k;
            if (found) {
                ASSERT_EQ(got, it->second) << "step " << k;
                hits++;
            } else {
                misses++;
            }
            if (!found || rng() % 4 == 0) {
                bdd_edge_t r = (bdd_edge_t)(rng() % 1000);
                bdd_adhoccache_insert(m, a, b, c, r);
                inserts++;
                if (found) collisions++;
                model[key] = r;
            }
        }
        ASSERT_EQ(m->adhoc->num_entries, (int32_t)model.size());
        for (const auto &[key, r] : model) {
            bdd_edge_t got = 0;
            ASSERT_TRUE(bdd_adhoccache_lookup(m, std::get<0>(key), std::get<1>(key), std::get<2>(key), &got));
            ASSERT_EQ(got, r);
            hits++;
        }
        bdd_stats_t after;
        bdd_get_stats(m, &after);
        EXPECT_EQ(after.adhoc_hits - before.adhoc_hits, hits);
        EXPECT_EQ(after.adhoc_misses - before.adhoc_misses, misses);
        EXPECT_EQ(after.adhoc_inserts - before.adhoc_inserts, inserts);
        EXPECT_EQ(after.adhoc_collisions - before.adhoc_collisions, collisions);
        bdd_adhoccache_free(m);
        EXPECT_EQ(m->adhoc, nullptr);
    }
    bdd_manager_free(m);
}

// A table that is switched off, or absent, answers nothing and keeps
// nothing.
TEST(BddAdhocTable, OffOrAbsentKeepsNothing)
{
    bdd_manager_t *m = bdd_start(2);
    bdd_edge_t got = 7;
    EXPECT_EQ(bdd_adhoccache_lookup(m, 1, 2, 3, &got), 0);
    bdd_adhoccache_insert(m, 1, 2, 3, 9);
    EXPECT_EQ(m->adhoc, nullptr);
    bdd_adhoccache_init(m);
    m->adhoc_on = 0;
    bdd_adhoccache_insert(m, 1, 2, 3, 9);
    m->adhoc_on = 1;
    EXPECT_EQ(bdd_adhoccache_lookup(m, 1, 2, 3, &got), 0);
    EXPECT_EQ(got, 7u);
    bdd_adhoccache_insert(m, 1, 2, 3, 9);
    EXPECT_EQ(bdd_adhoccache_lookup(m, 1, 2, 3, &got), 1);
    EXPECT_EQ(got, 9u);
    bdd_manager_free(m);
}

// Tables one after the other, small and large, each with keys of its own
// and some of the previous table's: a new table holds none of the entries
// of the ones before it, though it may reuse their storage.
TEST(BddAdhocTable, DroppedEntriesAreNotSeenByTheNextTable)
{
    bdd_manager_t *m = bdd_start(4);
    std::mt19937 rng(31);
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> previous;
    const int sizes[] = {5, 40, 3000, 10, 70000, 200, 1, 90000, 64, 33};
    for (int size : sizes) {
        bdd_adhoccache_init(m);
        for (const auto &[a, b, c] : previous) {
            bdd_edge_t got = 0;
            ASSERT_EQ(bdd_adhoccache_lookup(m, a, b, c, &got), 0) << size;
        }
        std::map<std::tuple<uint32_t, uint32_t, uint32_t>, bdd_edge_t> model;
        for (int k = 0; k < size; k++) {
            auto key = k % 3 == 0 && !previous.empty() ? previous[rng() % previous.size()]
                                                       : std::make_tuple((uint32_t)(rng() % 5000), (uint32_t)(rng() % 5000), (uint32_t)(rng() % 3));
            bdd_edge_t r = (bdd_edge_t)(rng() % 77);
            bdd_adhoccache_insert(m, std::get<0>(key), std::get<1>(key), std::get<2>(key), r);
            model[key] = r;
        }
        ASSERT_EQ(m->adhoc->num_entries, (int32_t)model.size()) << size;
        previous.clear();
        for (const auto &[key, r] : model) {
            bdd_edge_t got = 0;
            ASSERT_EQ(bdd_adhoccache_lookup(m, std::get<0>(key), std::get<1>(key), std::get<2>(key), &got), 1);
            ASSERT_EQ(got, r);
            previous.push_back(key);
        }
        bdd_adhoccache_free(m);
    }
    bdd_manager_free(m);
}
