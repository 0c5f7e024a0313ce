// AVL tree: balance, order with equal keys, removal against a multiset oracle.
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "word_cast.h"

// Returns the subtree height, checking heights, balance and order.
static int check(const avl_tree_t *t, const avl_node_t *n, int *count)
{
    // An empty subtree has height -1, so a leaf gets max(-1, -1) + 1 = 0.
    if (n == nullptr)
        return -1;
    // The counter is shared by the whole recursion, so check_tree can compare the nodes reached
    // with the count the tree keeps.
    ++*count;
    int hl = check(t, n->left, count), hr = check(t, n->right, count);
    EXPECT_LE(std::abs(hl - hr), 1);
    EXPECT_EQ(n->height, std::max(hl, hr) + 1);
    // Rotations may bring an equal key to the left, so the order is non-strict.
    if (n->left) {
        EXPECT_LE(t->compare(n->left->key, n->key), 0);
    }
    if (n->right) {
        EXPECT_GE(t->compare(n->right->key, n->key), 0);
    }
    return std::max(hl, hr) + 1;
}

static void check_tree(const avl_tree_t *t)
{
    int count = 0;
    check(t, t->root, &count);
    EXPECT_EQ(count, t->count);
}

// Returns keys and values as integers in iterator order, so it suits trees with integer keys. The
// iterator is separate from the tree and must be freed here.
static std::vector<std::pair<intptr_t, intptr_t>> walk(avl_tree_t *t, int descending)
{
    std::vector<std::pair<intptr_t, intptr_t>> out;
    avl_iter_t *it = avl_iter_new(t, descending);
    void *k, *v;
    while (avl_iter_next(it, &k, &v))
        out.push_back({V(k), V(v)});
    avl_iter_free(it);
    return out;
}

TEST(Avl, AscendingInsertStaysBalanced)
{
    avl_tree_t *t = avl_tree_new(avl_int_compare);
    // Ascending keys are the worst case for a tree without rotations: 1000 of them would form a
    // chain of height 999.
    for (int i = 1; i <= 1000; i++)
        EXPECT_EQ(avl_add(t, W(i), W(-i)), 0);
    check_tree(t);
    EXPECT_LE(t->root->height, 14); // 1.44 log2(1000)
    auto w = walk(t, 0);
    ASSERT_EQ(w.size(), 1000u);
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(w[static_cast<size_t>(i)].first, i + 1);
    auto r = walk(t, 1);
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(r[static_cast<size_t>(i)].first, 1000 - i);
    // The next test sees this flag at 1 after insertions with no iterator used. Here it is 0 after
    // two walks, so iterating clears it.
    EXPECT_EQ(t->modified, 0);
    avl_tree_free(t);
}

TEST(Avl, EqualKeysCoexistInBothOrders)
{
    avl_tree_t *t = avl_tree_new(avl_string_compare);
    EXPECT_EQ(avl_add(t, const_cast<char *>("b"), W(1)), 0);
    EXPECT_EQ(avl_add(t, const_cast<char *>("a"), W(2)), 0);
    // A result of 1 reports that an equal key was present; the new entry is still added beside it,
    // as the walk below shows.
    EXPECT_EQ(avl_add(t, const_cast<char *>("b"), W(3)), 1);
    EXPECT_EQ(avl_add(t, const_cast<char *>("c"), W(4)), 0);
    EXPECT_EQ(avl_add(t, const_cast<char *>("b"), W(5)), 1);
    EXPECT_EQ(t->modified, 1);
    check_tree(t);
    std::vector<std::string> keys;
    std::vector<intptr_t> bvals;
    avl_iter_t *it = avl_iter_new(t, 0);
    void *k, *v;
    while (avl_iter_next(it, &k, &v)) {
        keys.push_back(static_cast<char *>(k));
        if (keys.back() == "b")
            bvals.push_back(V(v));
    }
    avl_iter_free(it);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "b", "b", "c"}));
    // Equal keys go right, so ascending order keeps insertion order among them.
    EXPECT_EQ(bvals, (std::vector<intptr_t>{1, 3, 5}));
    keys.clear();
    bvals.clear();
    it = avl_iter_new(t, 1);
    while (avl_iter_next(it, &k, &v)) {
        keys.push_back(static_cast<char *>(k));
        if (keys.back() == "b")
            bvals.push_back(V(v));
    }
    avl_iter_free(it);
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "b", "b", "b", "a"}));
    EXPECT_EQ(bvals, (std::vector<intptr_t>{5, 3, 1}));
    void *found = nullptr;
    EXPECT_EQ(avl_find(t, "b", &found), 1);
    // Rotations decide which equal key lies nearest the root, so a search may stop at any of the
    // three.
    EXPECT_TRUE(V(found) == 1 || V(found) == 3 || V(found) == 5);
    EXPECT_EQ(avl_find(t, "zz"), 0);
    avl_tree_free(t);
}

TEST(Avl, RandomAddRemoveAgainstMultiset)
{
    std::mt19937 rng(42);
    avl_tree_t *t = avl_tree_new(avl_int_compare);
    std::multimap<intptr_t, intptr_t> oracle;
    for (int step = 0; step < 20000; step++) {
        // The cast comes before the subtraction, so the result can go negative instead of
        // wrapping. Keys run from -150 to 149, few enough for 20000 steps to produce many
        // duplicates.
        intptr_t k = static_cast<intptr_t>(rng() % 300) - 150;
        // About two steps in three insert, so the tree keeps entries while removals go on.
        if (rng() % 3 != 0) {
            int had = oracle.count(k) > 0;
            EXPECT_EQ(avl_add(t, W(k), W(step)), had);
            oracle.insert({k, step});
        } else {
            // Both variables are passed by address: key goes in as the search key, and on success
            // the removed entry's key and value come back in them.
            void *key = W(k), *val = nullptr;
            int r = avl_remove(t, &key, &val);
            auto range = oracle.equal_range(k);
            if (range.first == range.second) {
                EXPECT_EQ(r, 0);
            } else {
                ASSERT_EQ(r, 1);
                EXPECT_EQ(V(key), k);
                bool erased = false;
                // The tree may remove any of several equal keys, so the returned value tells which
                // entry to drop from the oracle. Values are step numbers and thus unique. The loop
                // must stop after erase, because the iterator is then invalid.
                for (auto i = range.first; i != range.second; ++i)
                    if (i->second == V(val)) {
                        oracle.erase(i);
                        erased = true;
                        break;
                    }
                EXPECT_TRUE(erased);
            }
        }
        if (step % 1000 == 0)
            check_tree(t);
    }
    check_tree(t);
    EXPECT_EQ(static_cast<size_t>(t->count), oracle.size());
    auto w = walk(t, 0);
    // Just the keys are compared, so the order among equal keys does not matter here.
    std::vector<intptr_t> got, want;
    for (auto &p : w)
        got.push_back(p.first);
    for (auto &p : oracle)
        want.push_back(p.first);
    EXPECT_EQ(got, want);
    void *absent = W(100000);
    int before = t->count;
    EXPECT_EQ(avl_remove(t, &absent), 0);
    EXPECT_EQ(t->count, before);
    avl_tree_free(t);
}

static int keys_freed = 0, values_freed = 0;
TEST(Avl, FreeCallsFunctions)
{
    avl_tree_t *t = avl_tree_new(avl_string_compare);
    // Keys and values are separate heap copies, since the callbacks below pass each to free.
    for (const char *s : {"x", "y", "z"})
        avl_add(t, dup_string(s), dup_string(s));
    keys_freed = values_freed = 0;
    // Lambdas without captures convert to plain function pointers; they can still reach the
    // counters because those are static.
    avl_tree_free(
        t, [](void *k) { keys_freed++; free(k); }, [](void *v) { values_freed++; free(v); });
    EXPECT_EQ(keys_freed, 3);
    EXPECT_EQ(values_freed, 3);
    // Subtracting these extremes would overflow and could give the wrong sign.
    EXPECT_EQ(avl_int_compare(W(INTPTR_MIN), W(INTPTR_MAX)), -1);
    EXPECT_EQ(avl_int_compare(W(INTPTR_MAX), W(INTPTR_MIN)), 1);
}
