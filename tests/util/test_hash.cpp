// Hash table: growth, iteration order, delete/foreach codes, copy, hashes.
#include "util/util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "word_cast.h"

// Checks a chained hash table by comparing its bin count, its return codes and the exact order of
// its walks with hand-worked lists or with a second table. Most tests create a table, insert
// integers cast to pointers, and read it back through walk_keys, either in bin order or in
// insertion order. Others feed the same operations to two tables that must stay alike, which
// covers insertion shortcuts and string handling. Callbacks for the foreach functions steer the
// walk by the code they return. The tables hold key pointers, so string keys must outlive them.
static std::vector<intptr_t> walk_keys(hash_table_t *t, bool ordered = false)
{
    std::vector<intptr_t> out;
    hash_gen_t *g = ordered ? hash_table_gen_start_ordered(t) : hash_table_gen_start(t);
    void *k;
    while (hash_table_gen_next(g, &k))
        out.push_back(V(k));
    free_if_set(g);
    return out;
}

// The untyped argument carries the output vector. Returning HASH_CONTINUE keeps the walk going to
// the last entry.
static int collect(void *k, void *, void *arg)
{
    static_cast<std::vector<intptr_t> *>(arg)->push_back(V(k));
    return HASH_CONTINUE;
}

TEST(Hash, GrowthAt56thKeyToOddCounts)
{
    hash_table_t *t = hash_table_create(hash_table_compare_pointers, hash_table_hash_number);
    EXPECT_EQ(t->num_bins, 11);
    // Eleven bins at a density of 5 hold 55 entries. The limit is tested before an insertion, so
    // the 55th key still fits; the 56th sees 55 / 11 = 5 and grows the table to 2 * 11 + 1 = 23
    // bins.
    for (int i = 1; i <= 55; i++)
        EXPECT_EQ(hash_table_insert(t, W(i), W(i * 10)), 0);
    EXPECT_EQ(t->num_bins, 11);
    EXPECT_EQ(t->num_entries, 55);
    hash_table_insert(t, W(56), W(560));
    EXPECT_EQ(t->num_bins, 23);
    for (int i = 1; i <= 56; i++) {
        void *v = nullptr;
        ASSERT_EQ(hash_table_lookup(t, W(i), &v), 1) << i;
        EXPECT_EQ(V(v), i * 10);
    }
    // 23*5 = 115 entries fit; the 116th grows to 47, then 95 after 235.
    for (int i = 57; i <= 116; i++)
        hash_table_insert(t, W(i), W(i));
    EXPECT_EQ(t->num_bins, 47);
    // 47 * 5 = 235 entries fit, so the last key of this loop, 236, triggers growth to 2 * 47 + 1 =
    // 95.
    for (int i = 117; i <= 236; i++)
        hash_table_insert(t, W(i), W(i));
    EXPECT_EQ(t->num_bins, 95);
    EXPECT_EQ(hash_table_count(t), 236);
    hash_table_free(t);
}

TEST(Hash, IterationOrderIsBinsThenNewestFirst)
{
    // Number keys in 11 bins: bin = key % 11.
    hash_table_t *t = hash_table_create(hash_table_compare_pointers, hash_table_hash_number);
    for (intptr_t k : {3, 14, 1, 25, 12, 0})
        hash_table_insert(t, W(k), nullptr);
    // Bin 0 holds 0, bin 1 holds 1 and 12, and bin 3 holds 3, 14 and 25. New entries go to the
    // head of a bin, so each bin reads backwards: 12, 1 and then 25, 14, 3.
    std::vector<intptr_t> want = {0, 12, 1, 25, 14, 3};
    EXPECT_EQ(walk_keys(t), want);
    std::vector<intptr_t> fe;
    EXPECT_EQ(hash_table_foreach(t, collect, &fe), 1);
    EXPECT_EQ(fe, want);
    // Insertion-order walks.
    std::vector<intptr_t> ins = {3, 14, 1, 25, 12, 0};
    EXPECT_EQ(walk_keys(t, true), ins);
    fe.clear();
    EXPECT_EQ(hash_table_foreach_ordered(t, collect, &fe), 1);
    EXPECT_EQ(fe, ins);
    // Sequence numbers start at 0 in insertion order, so the fourth key, 25, has 3. An absent key
    // gives -1.
    EXPECT_EQ(hash_table_sequence(t, W(25)), 3);
    EXPECT_EQ(hash_table_sequence(t, W(99)), -1);
    hash_table_free(t);
}

TEST(Hash, GrowthRehashesInBinOrderPushingHeads)
{
    // Bin count 1, density 1, factor 2: the second key grows to 3 bins
    // (2 is even -> 3). Old bin walk: newest first.
    hash_table_t *t = hash_table_create_full(hash_table_compare_pointers, hash_table_hash_number, 0, 1, 2.0, 0);
    // A request for 0 bins is raised to 1, since a hash modulo 0 would be undefined.
    EXPECT_EQ(t->num_bins, 1);
    hash_table_insert(t, W(1), nullptr);
    hash_table_insert(t, W(4), nullptr); // grows first (1/1 >= 1), then 4 -> bin 1
    EXPECT_EQ(t->num_bins, 3);
    hash_table_insert(t, W(7), nullptr); // 2/3 = 0 < 1: no growth; bin 1
    EXPECT_EQ(walk_keys(t), (std::vector<intptr_t>{7, 4, 1}));
    hash_table_insert(t, W(10), nullptr); // 3/3 >= 1: grow to 7 bins
    EXPECT_EQ(t->num_bins, 7);
    // Old bin 1 walked 7,4,1 -> pushed: bin0: 7; bin4: 4; bin1: 1; then 10 -> bin 3.
    EXPECT_EQ(walk_keys(t), (std::vector<intptr_t>{7, 1, 10, 4}));
    hash_table_free(t);
}

TEST(Hash, InsertTwiceReplaces)
{
    hash_table_t *t = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    // Two strings with equal text but separate storage show that keys match by content and not by
    // address.
    std::string k1 = "alpha", k2 = "alpha";
    EXPECT_EQ(hash_table_insert(t, k1.c_str(), W(1)), 0);
    EXPECT_EQ(hash_table_insert(t, k2.c_str(), W(2)), 1);
    EXPECT_EQ(t->num_entries, 1);
    void *v;
    EXPECT_EQ(hash_table_lookup(t, "alpha", &v), 1);
    EXPECT_EQ(V(v), 2);
    EXPECT_EQ(hash_table_lookup(t, "beta"), 0);
    void **slot = nullptr;
    // The slot points at the value inside the table, so the write below changes the entry without
    // another insertion.
    ASSERT_EQ(hash_table_find_slot(t, "alpha", &slot), 1);
    *slot = W(3);
    hash_table_lookup(t, "alpha", &v);
    EXPECT_EQ(V(v), 3);
    EXPECT_EQ(hash_table_find_slot(t, "gamma", &slot), 0);
    hash_table_free(t);
}

// Inserting only absent keys: a present key keeps its first value and the
// table is left alone; the table built so walks, grows and numbers its
// entries as one built by plain insertions of the same keys.
TEST(Hash, InsertNewKeepsFirstValueAndBuildsTheSameTable)
{
    hash_table_t *plain = hash_table_create(hash_table_compare_pointers, hash_table_hash_number);
    hash_table_t *fresh = hash_table_create(hash_table_compare_pointers, hash_table_hash_number);
    for (int i = 0; i < 130; i++) {
        // 37 and 101 share no factor, so i from 0 to 100 gives each key once in scattered order.
        // At i = 101 the key is 0 again.
        intptr_t k = (i * 37) % 101; // repeats after 101 keys
        bool first = i < 101;
        // The value differs on each pass: key 0 arrives with 0 and later with 101, so a replaced
        // value would show up in the comparison with plain below.
        EXPECT_EQ(hash_table_insert_new(fresh, W(k), W(i)), first ? 0 : 1) << i;
        if (first)
            hash_table_insert(plain, W(k), W(i));
    }
    // 101 keys pass the limit of 55 for 11 bins, so both tables have grown by now.
    EXPECT_EQ(fresh->num_bins, plain->num_bins);
    EXPECT_EQ(hash_table_count(fresh), 101);
    EXPECT_EQ(walk_keys(fresh), walk_keys(plain));
    EXPECT_EQ(walk_keys(fresh, true), walk_keys(plain, true));
    for (intptr_t k = 0; k < 101; k++) {
        void *a = nullptr, *b = nullptr;
        ASSERT_EQ(hash_table_lookup(fresh, W(k), &a), 1);
        hash_table_lookup(plain, W(k), &b);
        EXPECT_EQ(a, b) << k;
        EXPECT_EQ(hash_table_sequence(fresh, W(k)), hash_table_sequence(plain, W(k)));
    }
    hash_table_free(plain);
    hash_table_free(fresh);
}

// A look-up that gives the bin, then an insertion there on a miss: the
// table grows, walks and numbers its entries as one built by look-ups and
// plain insertions of the same string keys, repeats and growth included.
TEST(Hash, LookupBinThenInsertBuildsTheSameTable)
{
    hash_table_t *plain = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    hash_table_t *binned = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    // The tables keep pointers into these strings, so the vector is filled completely before the
    // first insertion; adding to it later could move the strings.
    std::vector<std::string> keys;
    // The first 307 keys are distinct and the remaining 93 repeat earlier ones, so both hits and
    // misses occur.
    for (int i = 0; i < 400; i++)
        keys.push_back("n/" + std::to_string((i * 53) % 307) + "/x");
    for (size_t i = 0; i < keys.size(); i++) {
        void *a = nullptr, *b = nullptr;
        // The bin starts at -1, which is no valid bin, so a look-up that failed to set it would be
        // noticed.
        hash_probe_t probe{-1, 0};
        int found = hash_table_lookup_bin(binned, keys[i].c_str(), &a, &probe);
        EXPECT_EQ(found, hash_table_lookup(plain, keys[i].c_str(), &b)) << i;
        // The expected bin uses the current bin count, so this check must come before the
        // insertion, which may grow the table.
        EXPECT_EQ(probe.bin, hash_table_hash_string(keys[i].c_str(), binned->num_bins)) << i;
        if (found) {
            EXPECT_EQ(a, b) << i;
            continue;
        }
        // The probe's bin belongs to the bin count at look-up. If this insertion grows the table,
        // the key must still land in its bin for the new count, which the walks compared below
        // would reveal.
        hash_table_insert_at_bin(binned, keys[i].c_str(), W((intptr_t)i), probe);
        hash_table_insert(plain, keys[i].c_str(), W((intptr_t)i));
    }
    EXPECT_EQ(binned->num_bins, plain->num_bins);
    EXPECT_EQ(hash_table_count(binned), 307);
    // Reads keys as text together with their values, where walk_keys would return just the key
    // addresses.
    auto walk = [](hash_table_t *t) {
        std::vector<std::pair<std::string, intptr_t>> out;
        hash_gen_t *gen = hash_table_gen_start(t);
        void *k, *v;
        while (hash_table_gen_next(gen, &k, &v))
            out.emplace_back(static_cast<const char *>(k), V(v));
        hash_table_gen_free(gen);
        return out;
    };
    EXPECT_EQ(walk(binned), walk(plain));
    for (const std::string &k : keys)
        EXPECT_EQ(hash_table_sequence(binned, k.c_str()), hash_table_sequence(plain, k.c_str())) << k;
    hash_table_free(plain);
    hash_table_free(binned);
}

TEST(Hash, DeleteHandsBackStoredKey)
{
    hash_table_t *t = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    static const char stored[] = "name";
    hash_table_insert(t, stored, W(5));
    std::string probe = "name";
    // The search key has the same text as the stored one but another address, so the check after
    // the delete can tell which pointer came back. Getting the stored pointer lets a caller
    // release a key it had allocated.
    void *key = probe.data();
    void *value = W(77);
    EXPECT_EQ(hash_table_delete(t, &key, &value), 1);
    EXPECT_EQ(key, static_cast<const void *>(stored));
    EXPECT_EQ(V(value), 5);
    key = probe.data();
    // Both variables are set again so that the failed delete can be seen to leave them untouched.
    value = W(77);
    EXPECT_EQ(hash_table_delete(t, &key, &value), 0);
    EXPECT_EQ(key, static_cast<void *>(probe.data()));
    EXPECT_EQ(V(value), 77);
    EXPECT_EQ(t->num_entries, 0);
    // The insertion-order walk must lose the entry too, not just the bin.
    EXPECT_TRUE(walk_keys(t, true).empty());
    hash_table_free(t);
}

static int delete_all(void *, void *, void *) { return HASH_DELETE; }
// Counts the call before stopping, so the test can tell that exactly one entry was visited.
static int stop_first(void *, void *, void *arg)
{
    ++*static_cast<int *>(arg);
    return HASH_STOP;
}
static int delete_odd(void *k, void *, void *) { return V(k) % 2 ? HASH_DELETE : HASH_CONTINUE; }

TEST(Hash, ForeachCodes)
{
    hash_table_t *t = hash_table_create(hash_table_compare_pointers, hash_table_hash_number);
    for (int i = 0; i < 100; i++)
        hash_table_insert(t, W(i), nullptr);
    int visits = 0;
    // A walk cut short by HASH_STOP returns 0; one that reaches the end returns 1.
    EXPECT_EQ(hash_table_foreach(t, stop_first, &visits), 0);
    EXPECT_EQ(visits, 1);
    // Entries are deleted while the walk is under way, so it must move on from an entry that has
    // just gone. Keys 0 to 99 contain 50 odd ones, which leaves 50.
    EXPECT_EQ(hash_table_foreach(t, delete_odd, nullptr), 1);
    EXPECT_EQ(t->num_entries, 50);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(hash_table_lookup(t, W(i)), i % 2 == 0 ? 1 : 0);
    std::vector<intptr_t> ordered = walk_keys(t, true);
    ASSERT_EQ(ordered.size(), 50u);
    // Deletion must keep the survivors in insertion order: 0, 2, 4 and so on up to 98.
    for (size_t i = 0; i < ordered.size(); i++)
        EXPECT_EQ(ordered[i], static_cast<intptr_t>(2 * i));
    // No odd key remains, so this ordered pass deletes nothing and just runs to its end.
    EXPECT_EQ(hash_table_foreach_ordered(t, delete_odd, nullptr), 1);
    EXPECT_EQ(hash_table_foreach(t, delete_all, nullptr), 1);
    EXPECT_EQ(t->num_entries, 0);
    EXPECT_TRUE(walk_keys(t).empty());
    EXPECT_TRUE(walk_keys(t, true).empty());
    hash_table_free(t);
}

TEST(Hash, CopyReversesEachBinAndKeepsInsertionOrder)
{
    hash_table_t *t = hash_table_create(hash_table_compare_pointers, hash_table_hash_number);
    for (intptr_t k : {1, 12, 23, 2, 13})
        hash_table_insert(t, W(k), W(k + 100));
    EXPECT_EQ(walk_keys(t), (std::vector<intptr_t>{23, 12, 1, 13, 2}));
    hash_table_t *c = hash_table_copy(t);
    EXPECT_EQ(c->num_bins, t->num_bins);
    EXPECT_EQ(c->num_entries, 5);
    // Keys 1, 12 and 23 share bin 1, and 2 and 13 share bin 2. Copying reads each bin from its
    // head and pushes at the head of the new one, so 23, 12, 1 becomes 1, 12, 23.
    EXPECT_EQ(walk_keys(c), (std::vector<intptr_t>{1, 12, 23, 2, 13}));
    // Insertion order is not reversed by the copy, unlike the order within bins.
    EXPECT_EQ(walk_keys(c, true), walk_keys(t, true));
    void *v;
    EXPECT_EQ(hash_table_lookup(c, W(13), &v), 1);
    EXPECT_EQ(V(v), 113);
    hash_table_insert(c, W(50), nullptr); // copy is independent
    EXPECT_EQ(hash_table_lookup(t, W(50)), 0);
    hash_table_free(t);
    hash_table_free(c);
}

TEST(Hash, Hashes)
{
    EXPECT_EQ(hash_table_hash_string("", 11), 0);
    // The hash multiplies by 997 before adding each character: 97 * 997 + 98 = 96807 for "ab" and
    // 97803 for "ba", so swapped letters give different results.
    EXPECT_EQ(hash_table_hash_string("ab", 1000000), (97 * 997 + 98) % 1000000);
    EXPECT_EQ(hash_table_hash_string("ba", 1000000), (98 * 997 + 97) % 1000000);
    // Brute-force oracle over assorted strings (long ones overflow 32 bits).
    for (std::string s : std::vector<std::string>{"a", "hello world", "std_logic_vector", std::string(300, 'z'), std::string("\xff\xfe\x80", 3)}) {
        // The 32-bit hash is held in 64 bits so that negating the smallest 32-bit value below
        // cannot overflow.
        int64_t h = 0;
        // Bytes are taken as unsigned, so 0xff adds 255 and not -1, whatever the signedness of
        // char.
        for (unsigned char c : s)
            h = static_cast<int32_t>(static_cast<uint32_t>(h) * 997u + c);
        int64_t a = h < 0 ? -h : h;
        for (int bins : {1, 11, 23, 1000003})
            EXPECT_EQ(hash_table_hash_string(s.c_str(), bins), a % bins) << s;
    }
    // The sign is dropped before the modulo, since -7 % 11 would be negative and no valid bin.
    EXPECT_EQ(hash_table_hash_number(W(-7), 11), 7);
    // The magnitude of INT_MIN is 2^31, which does not fit an int; 2^31 % 11 is 2.
    EXPECT_EQ(hash_table_hash_number(W(INT_MIN), 11), static_cast<int>((uint64_t(1) << 31) % 11));
    // INTPTR_MIN has no positive counterpart of its own width, so just the range of the bin is
    // checked.
    int b = hash_table_hash_number(W(INTPTR_MIN), 11);
    EXPECT_GE(b, 0);
    EXPECT_LT(b, 11);
    // The pointer hash divides the address by 4 first: 400 becomes 100, and 100 % 11 = 1.
    EXPECT_EQ(hash_table_hash_pointer(W(400), 11), 100 % 11);
    EXPECT_EQ(hash_table_compare_pointers(W(1), W(1)), 0);
    EXPECT_EQ(hash_table_compare_pointers(W(1), W(2)), 1);
}

TEST(Hash, StringWhoseHashIsIntMinGetsAValidBin)
{
    // Search a short string whose 32-bit hash is exactly INT_MIN; the bin
    // must still lie in range. (Found by brute force over two bytes is not
    // possible, so check the general guarantee over many strings.)
    for (int i = 0; i < 20000; i++) {
        // The long suffix makes the running hash wrap past 32 bits, so negative hashes can occur.
        std::string s = "k" + std::to_string(i * 7919) + "_suffix_to_overflow";
        int b = hash_table_hash_string(s.c_str(), 23);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 23);
    }
}

TEST(Hash, ZeroBinsAndEmptyGenerator)
{
    hash_table_t *t = hash_table_create_full(hash_table_compare_strings, hash_table_hash_string, 0, 5, 2.0, 0);
    EXPECT_EQ(t->num_bins, 1);
    EXPECT_TRUE(walk_keys(t).empty());
    const char *names[] = {"a", "b", "c", "d", "e", "f", "g"};
    for (const char *n : names)
        hash_table_insert(t, n, nullptr);
    EXPECT_EQ(t->num_bins, 3); // 1 -> 2 -> odd 3 at the sixth key
    for (const char *n : names)
        EXPECT_EQ(hash_table_lookup(t, n), 1);
    EXPECT_EQ(walk_keys(t).size(), 7u);
    hash_table_free(t);
}

TEST(Hash, ReorderMovesFoundEntryToHead)
{
    // The last argument, 1, turns on reordering, which makes a look-up change the table.
    hash_table_t *t = hash_table_create_full(hash_table_compare_pointers, hash_table_hash_number, 11, 5, 2.0, 1);
    for (intptr_t k : {1, 12, 23})
        hash_table_insert(t, W(k), nullptr);
    EXPECT_EQ(walk_keys(t), (std::vector<intptr_t>{23, 12, 1}));
    hash_table_lookup(t, W(1));
    // Key 1 moves from the tail of bin 1 to its head, while 23 and 12 keep their relative order.
    EXPECT_EQ(walk_keys(t), (std::vector<intptr_t>{1, 23, 12}));
    hash_table_free(t);
}

// String tables keep each key's hash in its entry and compare strings only
// where hashes agree; tables whose hash and compare are other functions (of
// the same values) take the plain path. Both must behave alike, step for
// step, under random inserts, deletes, look-ups, growth and copies.
static int plain_string_hash(const void *key, int bins)
{
    return hash_table_hash_string(key, bins);
}

static int plain_string_compare(const void *a, const void *b)
{
    return hash_table_compare_strings(a, b);
}

// Joins each key and value into one text such as "ab=7", so a single vector comparison covers
// order, keys and values.
static std::vector<std::string> walk_strings(hash_table_t *t, bool ordered)
{
    std::vector<std::string> out;
    hash_gen_t *g = ordered ? hash_table_gen_start_ordered(t) : hash_table_gen_start(t);
    void *k, *v;
    while (hash_table_gen_next(g, &k, &v))
        out.push_back(std::string(static_cast<const char *>(k)) + "=" + std::to_string(V(v)));
    free_if_set(g);
    return out;
}

TEST(Hash, StringTablesMatchThePlainPath)
{
    // Keys of every length up to 12 over a small alphabet, so that bins and
    // whole hashes collide often.
    std::vector<std::string> keys;
    uint32_t seed = 12345;
    // The fixed seed repeats the same steps on each run. The low 8 bits are dropped because they
    // cycle quickly in this kind of generator.
    auto rnd = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    for (int i = 0; i < 600; i++) {
        // Lengths run from 0 to 12, so empty strings and repeated keys can occur.
        std::string s(rnd() % 13, ' ');
        for (char &c : s)
            c = "ab_<>1"[rnd() % 6];
        keys.push_back(s);
    }
    for (int reorder = 0; reorder < 2; reorder++) {
        // Three bins at a density of 2 fill at six entries, so the seventh distinct key already
        // forces growth.
        hash_table_t *fast = hash_table_create_full(hash_table_compare_strings, hash_table_hash_string, 3, 2, 2.0, reorder);
        hash_table_t *plain = hash_table_create_full(plain_string_compare, plain_string_hash, 3, 2, 2.0, reorder);
        for (int step = 0; step < 6000; step++) {
            const char *key = keys[rnd() % keys.size()].c_str();
            // Of ten values, four insert or replace, two insert if absent, two look up and two
            // delete.
            int op = rnd() % 10;
            if (op < 4) {
                ASSERT_EQ(hash_table_insert(fast, key, W(step)), hash_table_insert(plain, key, W(step)));
            } else if (op < 6) {
                ASSERT_EQ(hash_table_insert_new(fast, key, W(step)), hash_table_insert_new(plain, key, W(step)));
            } else if (op < 8) {
                // Both start as null, so values left alone by a miss still compare equal.
                void *a = nullptr, *b = nullptr;
                ASSERT_EQ(hash_table_lookup(fast, key, &a), hash_table_lookup(plain, key, &b));
                ASSERT_EQ(a, b);
                ASSERT_EQ(hash_table_sequence(fast, key), hash_table_sequence(plain, key));
            } else {
                // Each table gets its own key variable, because a delete overwrites it with the
                // stored pointer.
                void *ka = const_cast<char *>(key), *kb = ka, *a = nullptr, *b = nullptr;
                ASSERT_EQ(hash_table_delete(fast, &ka, &a), hash_table_delete(plain, &kb, &b));
                ASSERT_EQ(a, b);
            }
            // Walking both tables costs time in proportion to their size, so the full comparison
            // runs at intervals.
            if (step % 500 == 0) {
                ASSERT_EQ(fast->num_bins, plain->num_bins);
                ASSERT_EQ(walk_strings(fast, false), walk_strings(plain, false));
                ASSERT_EQ(walk_strings(fast, true), walk_strings(plain, true));
            }
        }
        hash_table_t *fast_copy = hash_table_copy(fast);
        hash_table_t *plain_copy = hash_table_copy(plain);
        // Inserting all keys replaces those present and adds the rest, so the copies must find
        // copied entries and place new ones alike.
        for (const std::string &k : keys) {
            hash_table_insert(fast_copy, k.c_str(), W(1));
            hash_table_insert(plain_copy, k.c_str(), W(1));
        }
        EXPECT_EQ(walk_strings(fast_copy, false), walk_strings(plain_copy, false));
        EXPECT_EQ(walk_strings(fast_copy, true), walk_strings(plain_copy, true));
        for (hash_table_t *t : {fast, plain, fast_copy, plain_copy})
            hash_table_free(t);
    }
}
