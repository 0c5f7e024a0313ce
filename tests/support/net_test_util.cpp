// Out-of-line bodies of the helpers declared in net_test_util.h.
#include "net_test_util.h"

namespace nt {

// Element 2i admits value 0 of fanin i and element 2i+1 admits value 1, so "01-" sets elements 0,
// 3, 4 and 5. Any other character, such as x, sets neither, and value() then finds the cube never
// true. Each text needs at least n characters.
cover_t *cover_of(int n, const std::vector<std::string> &cubes)
{
    cover_t *F = sf_create((int)cubes.size(), 2 * n);
    for (const std::string &text : cubes) {
        set_t s = set_new(2 * n);
        for (int i = 0; i < n; i++) {
            char c = text[(size_t)i];
            if (c == '1' || c == '-') set_insert_element(s, 2 * i + 1);
            if (c == '0' || c == '-') set_insert_element(s, 2 * i);
        }
        sf_add_set(F, s);
        set_free(s);
    }
    return F;
}

// Without fanins, one empty text gives constant 1, a cube with no literal to fail, and an empty
// list gives constant 0.
node_t *make(const std::vector<node_t *> &fanins, const std::vector<std::string> &cubes)
{
    int n = (int)fanins.size();
    node_t **array = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    for (int i = 0; i < n; i++) array[i] = fanins[(size_t)i];
    return node_from_cover(cover_of(n, cubes), array, n);
}

node_t *add_pi(network_t *net, const char *name)
{
    node_t *x = node_allocate();
    x->name = dup_string(name);
    network_add_primary_input(net, x);
    return x;
}

node_t *add(network_t *net, const char *name, const std::vector<node_t *> &fanins,
                   const std::vector<std::string> &cubes)
{
    node_t *x = make(fanins, cubes);
    // A null name leaves whatever name make() gave; the name is set before the node joins the
    // network.
    if (name != nullptr) x->name = dup_string(name);
    network_add_node(net, x);
    return x;
}

std::vector<std::string> cubes_of(node_t *node)
{
    std::vector<std::string> out;
    for (int k = 0; node->F != nullptr && k < node->F->count; k++) {
        std::string t;
        // The literal code indexes the string, which relies on 0 empty, 1 complemented, 2 positive
        // and 3 absent; the result is in the notation cover_of reads.
        for (int i = 0; i < node->nin; i++) t += "x01-"[node_get_literal(sf_set(node->F, k), i)];
        out.push_back(t);
    }
    return out;
}

std::vector<std::string> names_of(const std::vector<node_t *> &nodes)
{
    std::vector<std::string> out;
    for (node_t *n : nodes) out.push_back(n->name != nullptr ? n->name : "(null)");
    return out;
}

// With release left on, a freshly returned array can be passed in directly and is freed once
// copied; pass false if it is used afterwards.
std::vector<node_t *> nodes_of(array_t *a, bool release)
{
    std::vector<node_t *> out;
    for (int i = 0; i < array_n(a); i++) out.push_back(array_fetch(node_t *, a, i));
    if (release) array_release(a);
    return out;
}

std::vector<std::string> fanin_names(node_t *node)
{
    std::vector<node_t *> f(node->fanin, node->fanin + node->nin);
    return names_of(f);
}

// Leaves are looked up first, so a mapped node cuts the recursion even if it has a cover of its
// own. Nothing is cached: a node reached along several paths is evaluated once per path.
bool value(node_t *node, const std::map<node_t *, bool> &leaves)
{
    auto it = leaves.find(node);
    if (it != leaves.end()) return it->second;
    if (node->type == PRIMARY_OUTPUT) return value(node->fanin[0], leaves);
    EXPECT_NE(node->F, nullptr) << "node without function during simulation";
    // EXPECT_NE records the failure but does not stop, so this return keeps the null cover from
    // being dereferenced.
    if (node->F == nullptr) return false;
    std::vector<int> v((size_t)node->nin);
    for (int i = 0; i < node->nin; i++) v[(size_t)i] = value(node->fanin[i], leaves);
    for (int k = 0; k < node->F->count; k++) {
        set_t c = sf_set(node->F, k);
        bool on = true;
        for (int i = 0; i < node->nin && on; i++) {
            int lit = node_get_literal(c, i);
            if (lit == NODE_LIT_EMPTY || (lit == NODE_LIT_POS && !v[(size_t)i]) || (lit == NODE_LIT_NEG && v[(size_t)i]))
                on = false;
        }
        if (on) return true;
    }
    return false;
}

// With leaves a and b, row 2 sets a to 0 and b to 1, so a AND b gives 0, 0, 0, 1. The row count is
// a 32-bit shift, so leaves must number below 32.
std::vector<bool> table(node_t *node, const std::vector<node_t *> &leaves)
{
    std::vector<bool> t;
    for (uint32_t row = 0; row < (1u << leaves.size()); row++) {
        std::map<node_t *, bool> m;
        for (size_t i = 0; i < leaves.size(); i++) m[leaves[i]] = (row >> i) & 1u;
        t.push_back(value(node, m));
    }
    return t;
}

std::vector<node_t *> list_nodes(list_t *list)
{
    std::vector<node_t *> out;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) out.push_back(static_cast<node_t *>(it->data));
    return out;
}

// Two networks can be compared by these tables only if their inputs and outputs are listed in the
// same order.
std::vector<std::vector<bool>> output_tables(network_t *net)
{
    std::vector<std::vector<bool>> out;
    std::vector<node_t *> pis = list_nodes(net->pi);
    for (node_t *po : list_nodes(net->po)) out.push_back(table(po, pis));
    return out;
}

::testing::AssertionResult consistent(network_t *net)
{
    error_buffer_reset();
    if (!network_check(net)) return ::testing::AssertionFailure() << error_buffer_text();
    std::map<void *, bool> members;
    for (node_t *n : list_nodes(net->nodes)) members[n] = true;
    // Each node's list of first readers holds exactly the entries of its
    // fanout list with pin 0, linked both ways.
    for (node_t *n : list_nodes(net->nodes)) {
        long pin0 = 0, chained = 0;
        for (list_item_t *f = n->fanout->first; f != nullptr; f = f->next)
            pin0 += static_cast<node_fanout_t *>(f->data)->pin == 0;
        const node_fanout_t *prev = nullptr;
        for (const node_fanout_t *fo = n->first_readers; fo != nullptr; fo = fo->next_first) {
            node_t *r = fo->fanout;
            // The count is bounded by pin0 so that a chain looping back on itself ends in a
            // failure instead of running forever. The null and nin tests come before the reads
            // that depend on them.
            if (++chained > pin0 || fo->pin != 0 || fo->prev_first != prev || r->nin < 1 || r->fanin[0] != n ||
                r->fanin_handles == nullptr || r->fanin_handles[0] == nullptr || r->fanin_handles[0]->data != fo)
                return ::testing::AssertionFailure() << "first readers of " << node_display_name(n) << " corrupted";
            prev = fo;
        }
        // The loop rejects extra or misplaced entries; this catches a chain that stops early.
        if (chained != pin0)
            return ::testing::AssertionFailure() << "first readers of " << node_display_name(n) << " miss an entry";
    }
    hash_gen_t *gen = hash_table_gen_start(net->latch_table);
    void *key, *val;
    while (hash_table_gen_next(gen, &key, &val)) {
        if (!members.count(key)) {
            hash_table_gen_free(gen);
            return ::testing::AssertionFailure() << "latch table names a node not in the network";
        }
        if (val != nullptr) {
            latch_t *l = static_cast<latch_t *>(val);
            if (l->latch_input != key && l->latch_output != key) {
                hash_table_gen_free(gen);
                return ::testing::AssertionFailure() << "latch table entry is not an end of its latch";
            }
        }
    }
    hash_table_gen_free(gen);
    for (list_item_t *it = net->latches->first; it != nullptr; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        node_t *refs[] = {l->latch_input, l->latch_output, l->control, l->init, l->init2, l->clkena};
        for (node_t *r : refs)
            if (r != nullptr && !members.count(r))
                return ::testing::AssertionFailure() << "latch names a node not in the network";
        // The loop above lets null pass since the other four references are optional; the ends are
        // not, and the next test dereferences them.
        if (l->latch_input == nullptr || l->latch_output == nullptr)
            return ::testing::AssertionFailure() << "latch without an end";
        if (l->latch_input->type != PRIMARY_OUTPUT || l->latch_output->type != PRIMARY_INPUT)
            return ::testing::AssertionFailure() << "latch ends are not PO and PI";
        if (latch_from_node(l->latch_input) != l || latch_from_node(l->latch_output) != l)
            return ::testing::AssertionFailure() << "latch ends not registered";
    }
    // The clock setting is network state that the loop changes for its queries; it is put back
    // after each one, before the result is judged.
    int saved = network_get_clock_setting(net);
    for (list_item_t *it = net->clocks->clocks->first; it != nullptr; it = it->next) {
        clock_desc_t *c = static_cast<clock_desc_t *>(it->data);
        if (c->network != net) return ::testing::AssertionFailure() << "clock of another network";
        // Slot 2 * e + s holds the dependencies of edge e under setting s: e = 1, s = 0 is slot 2.
        for (int s = 0; s < 2; s++)
            for (int e = 0; e < 2; e++)
                for (list_item_t *d = c->dependency[2 * e + s]->first; d != nullptr; d = d->next) {
                    clock_edge_t *edge = static_cast<clock_edge_t *>(d->data);
                    if (edge->clock->network != net)
                        return ::testing::AssertionFailure() << "dependency on a clock not in the network";
                    network_set_clock_setting(net, s);
                    // Asks from the other clock's side whether its edge depends on edge e of c.
                    // The call takes no setting argument, so s is installed on the network first.
                    bool back = clock_edges_dependent(edge->clock, edge->transition, c, e);
                    network_set_clock_setting(net, saved);
                    if (!back) return ::testing::AssertionFailure() << "asymmetric clock dependency";
                }
    }
    return ::testing::AssertionSuccess();
}

} // namespace nt
