// The open-addressed map: every key found with the value it was first given,
// absent keys not found, through growth and with keys that collide in their
// low or high bits; checked against std::unordered_map.
#include "util/flat_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

struct plain_hash_t {
    size_t operator()(uint64_t k) const { return (size_t)k; }
};

} // namespace

TEST(FlatMap, AgreesWithAPlainMapThroughGrowth)
{
    struct shape_t {
        const char *what;
        uint64_t step; // keys are multiples of step: addresses, small numbers, high bits only
    } shapes[] = {{"dense small numbers", 1}, {"aligned addresses", 64}, {"high bits only", uint64_t(1) << 40}};
    for (const shape_t &shape : shapes) {
        flat_map_t<uint64_t, int, plain_hash_t> flat;
        std::unordered_map<uint64_t, int> plain;
        uint32_t x = 12345;
        for (int i = 0; i < 20000; i++) {
            x = x * 1103515245u + 12345u;
            uint64_t key = (uint64_t)(x >> 18) * shape.step;
            auto placed = flat.try_emplace(key, i);
            auto known = plain.emplace(key, i);
            ASSERT_EQ(placed.second, known.second) << shape.what << " key " << key;
            ASSERT_EQ(*placed.first, known.first->second) << shape.what;
            // A value written through the pointer stays with its key.
            if (i % 7 == 0) {
                *placed.first = -i;
                known.first->second = -i;
            }
        }
        EXPECT_EQ(flat.size(), plain.size()) << shape.what;
        for (const auto &entry : plain) {
            const int *at = flat.find(entry.first);
            ASSERT_NE(at, nullptr) << shape.what;
            EXPECT_EQ(*at, entry.second) << shape.what;
        }
        for (uint64_t k = 0; k < 5000; k++) {
            uint64_t key = (k * 2654435761u + 7) * shape.step;
            EXPECT_EQ(flat.find(key) != nullptr, plain.count(key) != 0) << shape.what << " key " << key;
        }
    }
}

TEST(FlatMap, EmptyAndReservedMapsFindNothing)
{
    flat_map_t<uint64_t, int, plain_hash_t> empty;
    EXPECT_EQ(empty.find(0), nullptr);
    EXPECT_EQ(empty.size(), 0u);
    flat_map_t<uint64_t, int, plain_hash_t> reserved(1000);
    EXPECT_EQ(reserved.find(0), nullptr);
    for (uint64_t k = 0; k < 1000; k++) EXPECT_TRUE(reserved.try_emplace(k, (int)k).second);
    for (uint64_t k = 0; k < 1000; k++) EXPECT_EQ(*reserved.find(k), (int)k);
    EXPECT_EQ(reserved.find(1000), nullptr);
}
