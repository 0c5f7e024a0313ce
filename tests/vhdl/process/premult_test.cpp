// The pass before versioning on hand-built lowered bodies: the condition
// contexts of nested IF, ELSIF and CASE statements, the last reads of bits,
// and what becomes of waits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/process/versioning.h"
#include "vhdl/ir/builders.h"
#include "vhdl/process/premult.h"
#include "vhdl/vhdl.h"

namespace {

class Premult : public ::testing::Test {
protected:
    vhdl_scope_t *scope = nullptr;
    vhdl_symbol_t *s = nullptr, *t = nullptr;

    void SetUp() override
    {
        diagnostics_reset();
        compile_globals_reset();
        vhdl_front_end_reset();
        scope = symbol_table_create();
        s = object("s", 4, 7);
        t = object("t", 0, 0);
    }
    void TearDown() override
    {
        version_table_free(s);
        version_table_free(t);
        condition_context_free(elab().process_context_root);
        elab().process_context_root = nullptr;
        vhdl_front_end_reset();
    }
    vhdl_symbol_t *object(const char *name, int low, int high)
    {
        vhdl_symbol_t *o = symbol_lookup(scope, name, 1);
        o->kind = KIND_SIGNAL;
        set_object_low(o, low);
        set_object_high(o, high);
        return o;
    }
    // A reference to one bit.
    vhdl_node_t *bit(vhdl_symbol_t *o, int b)
    {
        vhdl_node_t *n = node_new_reference(o);
        state_high_slot(n) = state_low_slot(n) = b;
        set_state_version_cell(n, reinterpret_cast<void *>(1)); // a version mark the pass clears
        return n;
    }
    vhdl_node_t *binary(int kind, vhdl_node_t *l, vhdl_node_t *r)
    {
        vhdl_node_t *n = node_new_at(kind, nullptr);
        set_binary_left(n, l);
        set_binary_right(n, r);
        return n;
    }
    vhdl_node_t *assign(vhdl_node_t *value) { return node_new_assignment(bit(t, 0), value); }
};

vhdl_node_t *then_part(vhdl_node_t *n) { return if_then_part(n); }

void collect(condition_context_t *c, std::set<int> &ids, int &count)
{
    for (; c; c = c->next_alternative) {
        ids.insert(c->id);
        count++;
        for (condition_context_t *k = c->first_child; k; k = k->next_conditional)
            collect(k, ids, count);
    }
}

} // namespace

TEST_F(Premult, ContextsOfNestedConditionals)
{
    // wait until s(4) = '1';
    // if s(5) = '1' then t := s(6); elsif s(6) = '1' then t := '0'; else t := s(7); end if;
    // case s(4) is when '0' => t := s(5); when '1' => t := s(4); end case;
    vhdl_node_t *inner = new_if_statement(binary(TOK_EQ, bit(s, 6), node_bit_const(1, nullptr)),
                                          assign(node_bit_const(0, nullptr)), nullptr, assign(bit(s, 7)));
    vhdl_node_t *outer = new_if_statement(binary(TOK_EQ, bit(s, 5), node_bit_const(1, nullptr)), assign(bit(s, 6)),
                                          inner, nullptr);
    vhdl_node_t *alternatives = new_case_alternative(node_bit_const(0, nullptr), assign(bit(s, 5)));
    alternatives->link = new_case_alternative(node_bit_const(1, nullptr), assign(bit(s, 4)));
    vhdl_node_t *cases = new_case_statement(bit(s, 4), alternatives, nullptr);
    vhdl_node_t *wait = node_new_at(KIND_WAIT, nullptr);
    set_wait_signals(wait, bit(s, 4));
    set_wait_condition(wait, binary(TOK_EQ, bit(s, 4), node_bit_const(1, nullptr)));
    wait->link = outer;
    outer->link = cases;

    condition_context_t *root = premult(wait, nullptr);
    ASSERT_EQ(root, elab().process_context_root);
    EXPECT_EQ(root->depth, 0);
    EXPECT_EQ(root->id, 0);

    // The wait is an IF now whose condition carries the edge mark and whose
    // then part is what followed it.
    ASSERT_EQ(wait->kind, KIND_IF_STATEMENT);
    EXPECT_EQ(wait->link, nullptr);
    EXPECT_EQ(then_part(wait), outer);
    vhdl_node_t *condition = if_condition(wait);
    ASSERT_EQ(condition->kind, KIND_AND);
    vhdl_node_t *mark = binary_right(condition);
    EXPECT_EQ(mark->kind, KIND_CONSTANT_NODE);
    EXPECT_EQ(const_node_bits(mark), 1);
    EXPECT_EQ(const_node_mark(mark), WAIT_UNTIL_MARK);

    condition_context_t *wait_then = root->first_child;
    ASSERT_NE(wait_then, nullptr);
    EXPECT_EQ(wait_then->depth, 1);
    ASSERT_NE(wait_then->next_alternative, nullptr);
    EXPECT_EQ(wait_then->next_conditional, nullptr);
    // The IF/ELSIF/ELSE: two branches, the ELSIF nested in the ELSE part.
    condition_context_t *if_then = wait_then->first_child;
    ASSERT_NE(if_then, nullptr);
    EXPECT_EQ(if_then->depth, 2);
    EXPECT_EQ(if_then->parent, wait_then);
    condition_context_t *if_else = if_then->next_alternative;
    ASSERT_NE(if_else, nullptr);
    EXPECT_EQ(if_else->next_alternative, nullptr);
    ASSERT_NE(if_else->first_child, nullptr);
    EXPECT_EQ(if_else->first_child->depth, 3);
    ASSERT_NE(if_else->first_child->next_alternative, nullptr);
    // The CASE follows the IF at the same level: one context per alternative.
    condition_context_t *case0 = if_then->next_conditional;
    ASSERT_NE(case0, nullptr);
    EXPECT_EQ(case0->depth, 2);
    ASSERT_NE(case0->next_alternative, nullptr);
    EXPECT_EQ(case0->next_alternative->next_alternative, nullptr);
    // Nine contexts (the root, two per IF, one per alternative), numbered
    // from 0 apart.
    std::set<int> ids;
    int count = 0;
    ids.insert(root->id);
    count++;
    for (condition_context_t *k = root->first_child; k; k = k->next_conditional)
        collect(k, ids, count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ((int)ids.size(), 9);
    EXPECT_EQ(*ids.rbegin(), 8);

    // Every bit read has its last reference, version marks cleared; the
    // target of an assignment is not a read.
    version_table_t *table = static_cast<version_table_t *>(object_versions(s));
    ASSERT_NE(table, nullptr);
    for (int b = 4; b <= 7; b++) {
        ASSERT_NE(version_table_entry(table, b - 4), nullptr) << b;
        vhdl_node_t *last = version_table_entry(table, b - 4)->last_reference;
        ASSERT_NE(last, nullptr) << b;
        EXPECT_EQ(state_symbol(last), s);
        EXPECT_EQ(state_high(last), b);
        EXPECT_EQ(state_version_cell(last), nullptr);
    }
    // The last read of s(5) is the one in the first CASE alternative.
    EXPECT_EQ(version_table_entry(table, 1)->last_reference, assign_value(when_body(alternatives)));
    EXPECT_EQ(object_versions(t), nullptr);
    node_dispose(wait);
}

TEST_F(Premult, WaitsWithoutConditionAndEmptyAssignments)
{
    // wait on s(4); t := s(4); t := <none>;
    vhdl_node_t *wait_on = node_new_at(KIND_WAIT, nullptr);
    set_wait_signals(wait_on, bit(s, 4));
    vhdl_node_t *empty = node_new_assignment(bit(t, 0), nullptr);
    wait_on->link = assign(bit(s, 4));
    wait_on->link->link = empty;
    premult(wait_on, nullptr);
    EXPECT_EQ(wait_on->kind, KIND_DECLARATION);
    ASSERT_NE(wait_on->link, nullptr);
    EXPECT_EQ(wait_on->link->kind, TOK_ASSIGN);
    EXPECT_EQ(empty->kind, KIND_DECLARATION);
    node_dispose(wait_on);
    condition_context_free(elab().process_context_root);
    elab().process_context_root = nullptr;

    // wait; drops what follows it.
    vhdl_node_t *forever = node_new_at(KIND_WAIT, nullptr);
    forever->link = assign(bit(s, 5));
    long disposed = front().node_disposed_count;
    premult(forever, nullptr);
    EXPECT_EQ(forever->kind, KIND_DECLARATION);
    EXPECT_EQ(forever->link, nullptr);
    EXPECT_GT(front().node_disposed_count, disposed);
    node_dispose(forever);
}

TEST_F(Premult, UnexpectedKindIsAnInternalError)
{
    vhdl_node_t *leave = node_new_at(KIND_LEAVE, nullptr);
    EXPECT_THROW(premult(leave, nullptr), compile_exit_t);
    node_dispose(leave);
}

TEST_F(Premult, ReadsOfAWideObjectKeepTheirLastReferenceInEveryBlockOfItsTable)
{
    // One process reads a few bits of a signal of a thousand bits, on both
    // sides of the table's block bounds and at its ends.
    vhdl_symbol_t *w = object("w", 10, 1009);
    const int reads[] = {10, 73, 74, 137, 1009};
    vhdl_node_t *list = nullptr, **tail = &list;
    std::vector<vhdl_node_t *> refs;
    for (int b : reads) {
        vhdl_node_t *a = node_new_assignment(bit(t, 0), bit(w, b));
        refs.push_back(assign_value(a));
        *tail = a;
        tail = &a->link;
    }
    premult(list, nullptr);
    version_table_t *table = symbol_version_table(w);
    ASSERT_NE(table, nullptr);
    for (size_t i = 0; i < refs.size(); i++) {
        version_entry_t *e = symbol_version_entry(w, reads[i]);
        ASSERT_NE(e, nullptr) << reads[i];
        EXPECT_EQ(e, version_table_entry(table, reads[i] - 10));
        EXPECT_EQ(e->last_reference, refs[i]) << reads[i];
    }
    // A bit no statement read, in a block of its own and in a block of a read.
    for (int b : {500, 75}) {
        version_entry_t *e = symbol_version_entry(w, b);
        ASSERT_NE(e, nullptr) << b;
        EXPECT_EQ(e->last_reference, nullptr) << b;
        EXPECT_EQ(e->versions, nullptr) << b;
        EXPECT_EQ(e->flags, 0) << b;
    }
    EXPECT_EQ(symbol_version_entry(w, 9), nullptr);
    EXPECT_EQ(symbol_version_entry(w, 1010), nullptr);
    EXPECT_EQ(version_table_entry(table, 1000), nullptr);
    EXPECT_EQ(version_table_entry(table, -1), nullptr);
    version_table_free(w);
    EXPECT_EQ(object_versions(w), nullptr);
    for (vhdl_node_t *a = list; a;) {
        vhdl_node_t *next = a->link;
        a->link = nullptr;
        node_dispose(a);
        a = next;
    }
}

// The index of a region's records against a map: every key, among many
// bits of few objects and few bits of many objects, finds the record put
// under it through all the growths, and a key not put finds none.
TEST(VersionRecordIndex, FindsWhatWasPutUnderEachKeyAndNothingElse)
{
    std::vector<vhdl_symbol_t> objects(300);
    version_record_index_t index;
    std::map<std::pair<const vhdl_symbol_t *, int>, assigned_bit_t *> model;
    std::vector<assigned_bit_t> records(4000);
    size_t next = 0;
    auto put = [&](const vhdl_symbol_t *o, int bit) {
        assigned_bit_t *&slot = index[version_record_key_t{o, bit}];
        EXPECT_EQ(slot, nullptr);
        slot = &records[next++];
        model[{o, bit}] = slot;
    };
    for (int bit = 0; bit < 2048; bit++)
        put(&objects[0], bit);
    for (size_t i = 1; i < objects.size(); i++)
        for (int bit : {0, 1, 5, 31, -1})
            put(&objects[i], bit);
    auto at = [&](const vhdl_symbol_t *o, int bit) { return index[version_record_key_t{o, bit}]; };
    for (const auto &entry : model)
        EXPECT_EQ(at(entry.first.first, entry.first.second), entry.second);
    for (int bit = 2048; bit < 2100; bit++)
        EXPECT_EQ(at(&objects[0], bit), nullptr);
    EXPECT_EQ(at(&objects[1], 2), nullptr);
}
