// Linked list: generators, deletion while walking, handles, stable sort.
#include "util/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "word_cast.h"

// Checks every invariant and returns the data in order.
static std::vector<intptr_t> contents(list_t *l)
{
    std::vector<intptr_t> out;
    // prev trails the walk by one item, so it serves twice: each item's back link must equal it,
    // and after the loop the list's last pointer must. On an empty list it stays null, which is
    // then the value expected of last.
    list_item_t *prev = nullptr;
    int n = 0;
    for (list_item_t *it = l->first; it != nullptr; it = it->next) {
        EXPECT_EQ(it->prev, prev);
        // The list pointer in the item matters because list_remove_item and list_gen_at are handed
        // an item and no list.
        EXPECT_EQ(it->list, l);
        out.push_back(V(it->data));
        prev = it;
        n++;
    }
    EXPECT_EQ(l->last, prev);
    EXPECT_EQ(l->length, n);
    EXPECT_EQ((l->first == nullptr), (l->length == 0));
    return out;
}

// Builds a list by appending, so the order of v is the order of the list. When handles is given,
// handles[i] is the item that holds v[i], which lets a test address an item without walking to it.
// The caller destroys the list.
static list_t *make(std::vector<intptr_t> v, std::vector<list_item_t *> *handles = nullptr)
{
    list_t *l = list_create();
    for (intptr_t x : v) {
        list_item_t *h;
        list_append(l, W(x), &h);
        if (handles)
            handles->push_back(h);
    }
    return l;
}

using IV = std::vector<intptr_t>;

TEST(List, EmptyListOperations)
{
    list_t *l = list_create();
    // The out variables start as non-null junk, and d is loaded again before each further end
    // operation. A null afterwards therefore proves that the failing call wrote it, not that it
    // was null all along.
    void *d = W(99);
    list_item_t *h = reinterpret_cast<list_item_t *>(W(1));
    EXPECT_EQ(list_first(l, &d, &h), -1);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(h, nullptr);
    d = W(99);
    EXPECT_EQ(list_last(l, &d), -1);
    EXPECT_EQ(d, nullptr);
    d = W(99);
    EXPECT_EQ(list_remove_first(l, &d), -1);
    EXPECT_EQ(d, nullptr);
    d = W(99);
    EXPECT_EQ(list_remove_last(l, &d), -1);
    EXPECT_EQ(d, nullptr);
    list_gen_t *g = list_gen_start(l);
    EXPECT_EQ(list_gen_next(g, &d), -1);
    // The generator has yielded nothing, so there is no current item to delete. That is reported
    // as -3, a different code from the -1 that marks the end of a walk.
    EXPECT_EQ(list_gen_delete(g, &d), -3);
    list_gen_finish(g);
    EXPECT_TRUE(contents(l).empty());
    list_destroy(l);
}

TEST(List, EndsAndRemovals)
{
    list_t *l = make({1, 2, 3});
    void *d;
    list_item_t *h;
    EXPECT_EQ(list_first(l, &d, &h), 0);
    EXPECT_EQ(V(d), 1);
    EXPECT_EQ(h, l->first);
    EXPECT_EQ(list_last(l, &d), 0);
    EXPECT_EQ(V(d), 3);
    EXPECT_EQ(list_remove_first(l, &d), 0);
    EXPECT_EQ(V(d), 1);
    EXPECT_EQ(list_remove_last(l, &d), 0);
    EXPECT_EQ(V(d), 3);
    // With 1 and 3 gone, item 2 must be both first and last with null links on both sides;
    // contents() checks those links while collecting the data.
    EXPECT_EQ(contents(l), IV{2});
    EXPECT_EQ(list_length(l), 1);
    list_destroy(l);
}

TEST(List, DeleteEveryItemWhileWalking)
{
    list_t *l = make({1, 2, 3, 4, 5});
    list_gen_t *g = list_gen_start(l);
    void *d;
    IV seen, deleted;
    while (list_gen_next(g, &d) == 0) {
        seen.push_back(V(d));
        void *x;
        // Deletes the item the generator has just yielded, so the walk must continue from a place
        // that no longer exists in the list: after 1 is deleted the next call has to give 2.
        // ASSERT ends the test at the first failure, before x is read.
        ASSERT_EQ(list_gen_delete(g, &x), 0);
        deleted.push_back(V(x));
    }
    list_gen_finish(g);
    EXPECT_EQ(seen, (IV{1, 2, 3, 4, 5}));
    EXPECT_EQ(deleted, seen);
    EXPECT_EQ(l->first, nullptr);
    EXPECT_EQ(l->last, nullptr);
    EXPECT_EQ(l->length, 0);
    list_destroy(l);
}

TEST(List, DeleteSomeWhileWalking)
{
    // Delete the even items (middle, and the last) during one walk.
    list_t *l = make({1, 2, 3, 4, 5, 6});
    list_gen_t *g = list_gen_start(l);
    void *d;
    IV seen;
    while (list_gen_next(g, &d) == 0) {
        seen.push_back(V(d));
        // The parity test reads d before list_gen_delete overwrites it. Deleting 6 also removes
        // the tail while the generator stands on it, and the following list_gen_next must still
        // end the loop.
        if (V(d) % 2 == 0)
            list_gen_delete(g, &d);
    }
    list_gen_finish(g);
    EXPECT_EQ(seen, (IV{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(contents(l), (IV{1, 3, 5}));
    list_destroy(l);
}

TEST(List, TwoDeletesInARow)
{
    list_t *l = make({1, 2, 3, 4});
    list_gen_t *g = list_gen_start(l);
    void *d;
    list_gen_next(g, &d);
    list_gen_next(g, &d);
    list_gen_next(g, &d); // at 3
    ASSERT_EQ(list_gen_delete(g, &d), 0);
    EXPECT_EQ(V(d), 3);
    // After 3 is deleted the generator falls back to the item before it, so a second delete
    // without a step in between takes 2. The forward position is unaffected: the next step still
    // gives 4.
    ASSERT_EQ(list_gen_delete(g, &d), 0);
    EXPECT_EQ(V(d), 2);
    ASSERT_EQ(list_gen_next(g, &d), 0);
    EXPECT_EQ(V(d), 4);
    list_gen_finish(g);
    EXPECT_EQ(contents(l), (IV{1, 4}));
    list_destroy(l);
}

TEST(List, GenAtModes)
{
    std::vector<list_item_t *> h;
    list_t *l = make({10, 20, 30}, &h);
    void *d = nullptr;
    // The mode sets where the generator stands relative to the item. With 1 it stands before it,
    // so the first step gives 20 again; with 2 it stands behind it, so the first step gives 30. In
    // both cases the call itself already hands out the item's data.
    list_gen_t *g = list_gen_at(h[1], &d, 1);
    EXPECT_EQ(V(d), 20);
    ASSERT_EQ(list_gen_next(g, &d), 0);
    EXPECT_EQ(V(d), 20);
    list_gen_finish(g);
    g = list_gen_at(h[1], &d, 2);
    ASSERT_EQ(list_gen_next(g, &d), 0);
    EXPECT_EQ(V(d), 30);
    EXPECT_EQ(list_gen_next(g, &d), -1);
    list_gen_finish(g);
    d = nullptr;
    // Mode 0 creates no generator, so the null result is not a failure: the data of the item is
    // still delivered, and there is nothing to finish.
    EXPECT_EQ(list_gen_at(h[2], &d, 0), nullptr);
    EXPECT_EQ(V(d), 30);
    // remove_next on a generator at the end
    g = list_gen_at(h[2], &d, 2);
    EXPECT_EQ(list_gen_remove_next(g, &d), -3);
    EXPECT_EQ(d, nullptr);
    list_gen_finish(g);
    list_destroy(l);
}

// The order of removals covers the four positions an item can have: 2 in the middle, 4 at the
// tail, 1 at the head, and at last 3 as the sole item. Handles of items still in the list must
// stay valid while their neighbours go.
TEST(List, RemoveByHandle)
{
    std::vector<list_item_t *> h;
    list_t *l = make({1, 2, 3, 4}, &h);
    void *d;
    list_remove_item(h[1], &d);
    EXPECT_EQ(V(d), 2);
    list_remove_item(h[3], &d);
    EXPECT_EQ(V(d), 4);
    list_remove_item(h[0], &d);
    EXPECT_EQ(V(d), 1);
    EXPECT_EQ(contents(l), IV{3});
    list_remove_item(h[2], &d);
    EXPECT_EQ(l->first, nullptr);
    EXPECT_EQ(l->last, nullptr);
    EXPECT_TRUE(contents(l).empty());
    list_destroy(l);
}

// Items are (key << 8 | tag): the comparison looks at the key only.
static int by_key(void *a, void *b)
{
    intptr_t x = V(a) >> 8, y = V(b) >> 8;
    // Yields -1, 0 or 1 from two comparisons. Returning x - y would narrow an intptr_t to int and
    // could lose the sign.
    return (x > y) - (x < y);
}
static int all_equal(void *, void *) { return 0; }

TEST(List, SortIsStableAndRelinks)
{
    // The sizes take in the empty list, a single item, odd lengths and a power of two, and 257
    // goes one past another power of two.
    for (int n : {0, 1, 2, 3, 7, 64, 257}) {
        IV in;
        unsigned s = 12345;
        for (int i = 0; i < n; i++) {
            // Unsigned arithmetic wraps by definition, and the fixed seed gives the same input on
            // every run. Reducing to five keys forces many ties in the longer lists, without which
            // stability would not be tested.
            s = s * 1103515245u + 12345u;
            in.push_back(static_cast<intptr_t>(((s >> 16) % 5) << 8 | i));
        }
        list_t *l = make(in);
        list_sort(l, by_key);
        IV want = in;
        std::stable_sort(want.begin(), want.end(), [](intptr_t a, intptr_t b) { return (a >> 8) < (b >> 8); });
        EXPECT_EQ(contents(l), want) << n;
        // Backwards through the previous links ends at the first item.
        IV back;
        list_item_t *it = l->last;
        for (; it != nullptr; it = it->prev)
            back.push_back(V(it->data));
        EXPECT_EQ(IV(want.rbegin(), want.rend()), back);
        list_destroy(l);
    }
    list_t *l = make({5, 3, 9, 1});
    // When all items compare equal, a stable sort must leave the order as it was.
    list_sort(l, all_equal);
    EXPECT_EQ(contents(l), (IV{5, 3, 9, 1}));
    list_destroy(l);
}

// Running total shared by the tests that pass add_to_sum. It only accumulates, so a test sets it
// to 0 before the call it measures.
static int destroyed_sum = 0;
static void add_to_sum(void *d) { destroyed_sum += static_cast<int>(V(d)); }

TEST(List, DestroyCallsFunctionOnEveryItem)
{
    destroyed_sum = 0;
    list_destroy(make({1, 2, 3, 4}), add_to_sum);
    EXPECT_EQ(destroyed_sum, 10);
    list_destroy(make({1, 2}));
}

// A header that lies inside another object: its items go, the header stays
// usable and empty, and the list can be filled again.
TEST(List, DestroyItemsKeepsAnEmbeddedHeaderUsable)
{
    // The fields around the header act as guards: a write outside the header would likely change 7
    // or 9, which are compared at the end. The header is set up by its initializer alone, without
    // list_create.
    struct holder_t {
        int before;
        list_t items;
        int after;
    } h{7, {}, 9};
    for (intptr_t x : {1, 2, 3})
        list_append(&h.items, W(x), nullptr);
    destroyed_sum = 0;
    list_destroy_items(&h.items, add_to_sum);
    EXPECT_EQ(destroyed_sum, 6);
    EXPECT_EQ(contents(&h.items), std::vector<intptr_t>{});
    list_append(&h.items, W(5), nullptr);
    list_append(&h.items, W(6), nullptr);
    EXPECT_EQ(contents(&h.items), (std::vector<intptr_t>{5, 6}));
    list_destroy_items(&h.items);
    EXPECT_EQ(contents(&h.items), std::vector<intptr_t>{});
    EXPECT_EQ(h.before, 7);
    EXPECT_EQ(h.after, 9);
}

// Records that carry their own item: removals at either end, in the middle
// and through a generator leave each record whole (it can join again), and
// destroying the list frees the records through the function without
// reading an item after its record is gone (a sanitizer build sees it).
namespace {
struct carried_t {
    list_item_t item;
    intptr_t value;
};
void free_carried(void *d) { delete static_cast<carried_t *>(d); }
// Goes from an item to its record through the data pointer, which list_append_item was given as
// the record itself.
carried_t *carried_of(list_item_t *it) { return static_cast<carried_t *>(it->data); }
} // namespace

TEST(List, BorrowedItemsStayWithTheirData)
{
    list_t *l = list_create_borrowing();
    std::vector<carried_t *> recs;
    for (intptr_t x = 1; x <= 6; x++) {
        carried_t *r = new carried_t{{}, x};
        recs.push_back(r);
        list_append_item(l, &r->item, r);
        EXPECT_EQ(r->item.list, l);
    }
    // contents() does not fit here, since the data are records and not plain numbers. This walk
    // also checks that each linked item is the one inside its record, so the list has made no item
    // of its own.
    auto values = [&]() {
        std::vector<intptr_t> out;
        list_item_t *prev = nullptr;
        int n = 0;
        for (list_item_t *it = l->first; it != nullptr; it = it->next) {
            EXPECT_EQ(it->prev, prev);
            EXPECT_EQ(it, &carried_of(it)->item);
            out.push_back(carried_of(it)->value);
            prev = it;
            n++;
        }
        EXPECT_EQ(l->last, prev);
        EXPECT_EQ(l->length, n);
        return out;
    };
    EXPECT_EQ(values(), (IV{1, 2, 3, 4, 5, 6}));
    void *data = nullptr;
    EXPECT_EQ(list_remove_first(l, &data), LIST_OK);
    EXPECT_EQ(data, recs[0]);
    EXPECT_EQ(list_remove_last(l, &data), LIST_OK);
    EXPECT_EQ(data, recs[5]);
    EXPECT_EQ(list_remove_item(&recs[2]->item, &data), LIST_OK);
    EXPECT_EQ(data, recs[2]);
    EXPECT_EQ(values(), (IV{2, 4, 5}));
    // The generator stands just behind the record with value 4, which makes that record its
    // current item, so the delete removes it without any step having been taken.
    list_gen_t *gen = list_gen_at(&recs[3]->item, &data, LIST_GEN_AFTER);
    EXPECT_EQ(list_gen_delete(gen, &data), LIST_OK);
    list_gen_finish(gen);
    EXPECT_EQ(data, recs[3]);
    EXPECT_EQ(values(), (IV{2, 5}));
    // The removed records join again on their own items, in a new order.
    for (int k : {3, 0, 5, 2}) list_append_item(l, &recs[(size_t)k]->item, recs[(size_t)k]);
    EXPECT_EQ(values(), (IV{2, 5, 4, 1, 6, 3}));
    // All six records are back on the list at this point, so free_carried deletes each of them
    // once. A record left off the list would never be freed.
    list_destroy(l, free_carried);
}
