// Depth-first orders and bounded transitive fan-in and fan-out walks.
//
// The visit keeps an explicit stack, so that deep networks (long chains of
// nodes) cannot exhaust the process stack.
#include "optim/NETWORK/network.h"

#include <cstdint>
#include <vector>

namespace {

enum { ACTIVE = 1, DONE = 2 };
const int DFS_LEVELS = 1073741824;

// Each walk takes a fresh number; a node's mark belongs to the walk whose
// number it carries, so no table of visited nodes is built per walk.
uint64_t walk_counter = 0;

struct frame_t {
    node_t *node;
    int budget;
    list_item_t *next_fanout; // walking fanouts
    int next_pin;             // walking fanins
};

struct dfs_state_t {
    uint64_t walk = network_new_walk();
    array_t *result;
    bool forward; // follow fanouts
    std::vector<frame_t> stack;
    // ACTIVE or DONE in this walk, 0 when not yet met.
    int mark(const node_t *node) const
    {
        return (node->walk_mark & ~uint64_t(3)) == walk ? int(node->walk_mark & 3u) : 0;
    }
    void set_mark(node_t *node, int state) { node->walk_mark = walk | uint64_t(state); }
};

} // namespace

uint64_t network_new_walk()
{
    return ++walk_counter << 2;
}

namespace {

node_t *next_child(frame_t &f, bool forward)
{
    if (forward) {
        if (f.next_fanout == nullptr) return nullptr;
        node_t *child = static_cast<node_fanout_t *>(f.next_fanout->data)->fanout;
        f.next_fanout = f.next_fanout->next;
        return child;
    }
    if (f.next_pin >= f.node->nin) return nullptr;
    return f.node->fanin[f.next_pin++];
}

// Visits node with the given level budget; false on a cycle.
bool dfs_visit(dfs_state_t &st, node_t *start, int budget)
{
    if (budget <= 0) return true;
    int start_mark = st.mark(start);
    if (start_mark != 0) return start_mark == DONE;
    std::vector<frame_t> &stack = st.stack;
    stack.clear();
    auto push = [&](node_t *node, int b) {
        st.set_mark(node, ACTIVE);
        // The fanins are looked at one after another, each a node of its
        // own somewhere in a large network: asked for together here, their
        // misses overlap instead of following each other.
        if (!st.forward)
            for (int i = 0; i < node->nin; i++) __builtin_prefetch(node->fanin[i]);
        frame_t f;
        f.node = node;
        f.budget = b;
        f.next_fanout = st.forward ? node->fanout->first : nullptr;
        f.next_pin = 0;
        stack.push_back(f);
    };
    push(start, budget);
    while (!stack.empty()) {
        frame_t &top = stack.back();
        node_t *child = top.budget > 1 ? next_child(top, st.forward) : nullptr;
        if (child == nullptr) {
            st.set_mark(top.node, DONE);
            array_insert_last(node_t *, st.result, top.node);
            stack.pop_back();
            continue;
        }
        int child_budget = top.budget - 1;
        if (child_budget <= 0) continue;
        int child_mark = st.mark(child);
        if (child_mark != 0) {
            if (child_mark == ACTIVE) return false;
            continue;
        }
        push(child, child_budget);
    }
    return true;
}

} // namespace

array_t *network_dfs(network_t *network)
{
    dfs_state_t st;
    st.result = array_new(sizeof(node_t *), list_length(network->nodes));
    st.forward = false;
    bool ok = true;
    for (list_item_t *it = network->po->first; ok && it != nullptr; it = it->next)
        ok = dfs_visit(st, static_cast<node_t *>(it->data), DFS_LEVELS);
    // Every node of the network is in the order once, and a node's fanins
    // are nodes of its network: when the walks from the outputs met as many
    // nodes as the network has, none is left unmet, and the look at every
    // node below (a miss of the cache per node on a large network, a large
    // part of each sweep) would add nothing.
    if (ok && array_n(st.result) == list_length(network->nodes)) return st.result;
    for (list_item_t *it = network->nodes->first; ok && it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        // A node met already adds nothing; its mark lies beside the count.
        if (st.mark(node) == 0 && list_length(node->fanout) == 0 && node->type != PRIMARY_OUTPUT)
            ok = dfs_visit(st, node, DFS_LEVELS);
    }
    if (!ok) node_fatal_error("DFS", __LINE__, "network_dfs: network contains a cycle\n");
    return st.result;
}

array_t *network_dfs_from_input(network_t *network)
{
    dfs_state_t st;
    st.result = array_new(sizeof(node_t *), list_length(network->nodes));
    st.forward = true;
    bool ok = true;
    for (list_item_t *it = network->pi->first; ok && it != nullptr; it = it->next)
        ok = dfs_visit(st, static_cast<node_t *>(it->data), DFS_LEVELS);
    for (list_item_t *it = network->nodes->first; ok && it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (st.mark(node) == 0 && node->nin == 0 && node->type != PRIMARY_INPUT) ok = dfs_visit(st, node, DFS_LEVELS);
    }
    if (!ok) node_fatal_error("DFS", __LINE__, "network_dfs_from_input: network contains a cycle\n");
    return st.result;
}

array_t *network_tfi(node_t *node, int levels)
{
    dfs_state_t st;
    st.result = array_new(sizeof(node_t *), 10);
    st.forward = false;
    for (int i = 0; i < node->nin; i++)
        if (!dfs_visit(st, node->fanin[i], levels))
            node_fatal_error("DFS", __LINE__, "network_tfi: network contains a cycle\n");
    return st.result;
}

array_t *network_tfo(node_t *node, int levels)
{
    dfs_state_t st;
    st.result = array_new(sizeof(node_t *), 10);
    st.forward = true;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
        if (!dfs_visit(st, static_cast<node_fanout_t *>(it->data)->fanout, levels))
            node_fatal_error("DFS", __LINE__, "network_tfo: network contains a cycle\n");
    return st.result;
}
