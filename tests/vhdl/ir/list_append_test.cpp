// Appending to lists: the remembered tails that keep long left-recursive
// lists linear must never attach to a node that left the list.
#include <gtest/gtest.h>

#include <vector>

#include "vhdl/ir/builders.h"
#include "vhdl/vhdl.h"

namespace {

std::vector<long> values(vhdl_node_t *list)
{
    std::vector<long> out;
    for (vhdl_node_t *n = list; n; n = n->link)
        out.push_back((long)const_node_bits(n));
    return out;
}

vhdl_node_t *item(long v) { return node_int_const(v, nullptr); }

class ListAppend : public ::testing::Test {
protected:
    void SetUp() override { vhdl_front_end_reset(); }
    void TearDown() override { vhdl_front_end_reset(); }
};

} // namespace

TEST_F(ListAppend, InterleavedListsKeepTheirOrder)
{
    vhdl_node_t *lists[10] = {};
    for (long round = 0; round < 50; round++)
        for (long l = 0; l < 10; l++)
            lists[l] = node_append(lists[l], item(l * 1000 + round));
    for (long l = 0; l < 10; l++) {
        std::vector<long> want;
        for (long round = 0; round < 50; round++)
            want.push_back(l * 1000 + round);
        EXPECT_EQ(values(lists[l]), want) << "list " << l;
        node_dispose(lists[l]);
    }
}

TEST_F(ListAppend, DisposedTailIsNotReused)
{
    vhdl_node_t *head = node_append(item(1), item(2));
    head = node_append(head, item(3));
    // The whole list goes; its nodes come back from the pool for others.
    node_dispose(head);
    vhdl_node_t *a = item(10);
    vhdl_node_t *b = item(20);
    vhdl_node_t *c = item(30);
    vhdl_node_t *list = node_append(a, b);
    list = node_append(list, c);
    EXPECT_EQ(values(list), (std::vector<long>{10, 20, 30}));
    node_dispose(list);
}

TEST_F(ListAppend, CutListIsWalkedAgain)
{
    vhdl_node_t *head = item(1);
    head = node_append(head, item(2));
    head = node_append(head, item(3));
    // The rest is taken off without disposal and kept elsewhere.
    vhdl_node_t *rest = head->link;
    head->link = nullptr;
    head = node_append(head, item(4));
    EXPECT_EQ(values(head), (std::vector<long>{1, 4}));
    EXPECT_EQ(values(rest), (std::vector<long>{2, 3}));
    // A remembered list appended whole, then extended through the outer head.
    vhdl_node_t *outer = node_append(item(7), rest);
    outer = node_append(outer, item(8));
    EXPECT_EQ(values(outer), (std::vector<long>{7, 2, 3, 8}));
    node_dispose(head);
    node_dispose(outer);
}
