// The partition loop of xl_partition: trivial collapses, then per iteration
// at most one merge into every node, cheapest fanins first, until no fanin
// can be merged without exceeding the table size.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/XL_QUICK/xl_quick.h"

namespace {

const char *const kFile = "optim/XL_QUICK/xln_new_part";

#define XLN_ASSERT(cond) \
    do { \
        if (!(cond)) node_assert_failed(kFile, __LINE__, "ex"); \
    } while (0)

bool reads(const node_t *p, const node_t *x)
{
    for (int j = 0; j < p->nin; j++)
        if (p->fanin[j] == x)
            return true;
    return false;
}

// Fanins of g that are not fanins of p.
int fanin_difference(node_t *g, node_t *p)
{
    int d = 0;
    for (int i = 0; i < g->nin; i++)
        if (!reads(p, g->fanin[i]))
            d++;
    return d;
}

// xln_composite_support(g, f) > n, counting no further than needed.
bool composite_exceeds(node_t *g, node_t *f, int n)
{
    int d = f->nin - 1;
    if (d > n)
        return true;
    for (int i = 0; i < g->nin; i++)
        if (!reads(f, g->fanin[i]) && ++d > n)
            return true;
    return false;
}

int compare_cost(const void *a, const void *b)
{
    const xl_pair_t *x = *static_cast<xl_pair_t *const *>(a);
    const xl_pair_t *y = *static_cast<xl_pair_t *const *>(b);
    return (x->cost > y->cost) - (x->cost < y->cost);
}

// The fanout lists are only read here, in place: a generator costs two
// allocations per walk.
node_t *fanout_of(const list_item_t *it) { return static_cast<const node_fanout_t *>(it->data)->fanout; }

// A set of nodes as a byte per node id (ids are never reused, so a deleted
// node cannot be taken for a later one), emptied by clearing only the ids
// put in since: the passes below ask about every node of the network, and a
// hashed set of node addresses was a miss of the cache per question on a
// large network. The bytes lie in pages made where the network's ids fall:
// the ids of one network may spread over a range far larger than it.
// Values by node id in pages made where the network's ids fall, zero for
// none.
template <class T> struct id_paged_t {
    static constexpr unsigned SHIFT = 12;
    static constexpr size_t PAGE = size_t(1) << SHIFT;
    std::vector<std::unique_ptr<T[]>> pages;
    T *slot(const node_t *node, bool make)
    {
        size_t i = static_cast<size_t>(node->id);
        size_t p = i >> SHIFT;
        if (p >= pages.size()) {
            if (!make) return nullptr;
            pages.resize(p + p / 2 + 16);
        }
        if (pages[p] == nullptr) {
            if (!make) return nullptr;
            pages[p] = std::make_unique<T[]>(PAGE);
        }
        return &pages[p][i & (PAGE - 1)];
    }
};

struct node_set_t {
    id_paged_t<unsigned char> bytes;
    std::vector<int> added; // ids: a node put in may be deleted since
    bool count(const node_t *node)
    {
        unsigned char *b = bytes.slot(node, false);
        return b != nullptr && *b != 0;
    }
    void insert(const node_t *node)
    {
        unsigned char *b = bytes.slot(node, true);
        if (*b == 0) {
            *b = 1;
            added.push_back(node->id);
        }
    }
    void erase(const node_t *node)
    {
        if (unsigned char *b = bytes.slot(node, false)) *b = 0;
    }
    void clear()
    {
        for (int id : added) {
            size_t i = static_cast<size_t>(id);
            bytes.pages[i >> bytes.SHIFT][i & (bytes.PAGE - 1)] = 0;
        }
        added.clear();
    }
};

// False when xln_node_collapsible is sure to refuse the node without doing
// or printing anything: a fanout is an output or cannot take the node's
// fanins within n.
bool collapse_may_fit(node_t *node, int n)
{
    if (node->type != INTERNAL)
        return false;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *p = fanout_of(it);
        if (p->type == PRIMARY_OUTPUT || composite_exceeds(node, p, n))
            return false;
    }
    return true;
}

[[noreturn]] void stop(void)
{
    std::fflush(stdout);
    std::exit(1);
}

} // namespace

int xln_composite_support(node_t *g, node_t *f)
{
    return f->nin - 1 + fanin_difference(g, f);
}

int xln_trivial_collapse(network_t *network, int n, int move, int max_fanins)
{
    // Whether a node collapses depends only on its fanins, its fanouts and
    // their fanins. A node found not collapsible stays so until a collapse
    // edits that neighbourhood, so each pass tests again only the nodes a
    // collapse touched (fanin moves may touch anything: then every node).
    node_set_t settled;
    std::vector<node_t *> touched, receivers;
    int total = 0;
    for (;;) {
        int count = 0;
        array_t *order = network_dfs(network);
        for (int i = 0; i < array_n(order); i++) {
            node_t *node = array_fetch(node_t *, order, i);
            if (move) {
                xln_move_fanins_network(node, n, max_fanins);
                settled.clear();
            }
            // A node without fanouts warns at every test when logging.
            if (xl_log_level < 1 && settled.count(node) != 0)
                continue;
            // Most nodes fail at once; the neighbourhood is gathered only
            // for those that may collapse.
            if (!collapse_may_fit(node, n)) {
                settled.insert(node);
                continue;
            }
            // Its fanins, its fanouts and their fanins before and after.
            touched.assign(node->fanin, node->fanin + node->nin);
            receivers.clear();
            for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
                node_t *p = fanout_of(it);
                receivers.push_back(p);
                touched.insert(touched.end(), p->fanin, p->fanin + p->nin);
            }
            if (xln_node_collapsible(node, n)) {
                for (node_t *r : receivers) {
                    settled.erase(r);
                    for (int k = 0; k < r->nin; k++)
                        settled.erase(r->fanin[k]);
                }
                for (node_t *t : touched)
                    settled.erase(t);
                settled.erase(node);
                network_delete_node(network, node);
                count++;
            } else {
                settled.insert(node);
            }
        }
        array_release(order);
        if (xl_log_level >= 2)
            std::printf("---collapsed %d nodes in trivial collapse one iter\n", count);
        total += count;
        if (count == 0)
            break;
    }
    if (xl_log_level >= 2)
        std::printf("---collapsed %d nodes in trivial collapse\n", total);
    return total;
}

void xln_partition_network(network_t *network, int n, int move, int max_fanins)
{
    bool changed = true;
    while (changed) {
        changed = xln_trivial_collapse(network, n, move, max_fanins) > 0;

        // Each indexed node's position plus one, by node id.
        id_paged_t<int> index;
        std::vector<node_t *> members; // the indexed nodes in network order
        list_gen_t *gen;
        node_t *node;
        foreach_node (network, gen, node) {
            int cls = node_function(node);
            if (cls != NODE_PI && cls != NODE_PO) {
                int next = static_cast<int>(members.size());
                *index.slot(node, true) = next + 1;
                members.push_back(node);
            }
        }
        auto index_of = [&](node_t *x) {
            int *at = index.slot(x, false);
            XLN_ASSERT(at != nullptr && *at != 0);
            return *at - 1;
        };

        // The cost of merging g is the same for every fanout it may merge
        // into: counted once per g.
        std::vector<int> cost_of(members.size(), -1);
        array_t *candidates = array_new(sizeof(xl_pair_t *), 0);
        for (node_t *member : members) {
            node = member;
            for (int i = 0; i < node->nin; i++) {
                node_t *g = node->fanin[i];
                if (g->type == PRIMARY_INPUT || composite_exceeds(g, node, n))
                    continue;
                int &cost = cost_of[static_cast<size_t>(index_of(g))];
                if (cost < 0) {
                    cost = 0;
                    for (list_item_t *it = g->fanout->first; it != nullptr; it = it->next)
                        cost += fanin_difference(g, fanout_of(it));
                }
                xl_pair_t *pair = zalloc_n<xl_pair_t>(1);
                pair->cost = cost;
                pair->g = g;
                pair->f = node;
                array_insert_last(xl_pair_t *, candidates, pair);
            }
        }
        if (array_n(candidates) == 0) {
            array_release(candidates);
            // Nothing to merge: the network is as the trivial collapse left
            // it, each node found not collapsible in its neighbourhood as it
            // stands, so another round would collapse nothing and find no
            // candidate again. (Moving fanins, or logging, changes that.)
            if (!move && xl_log_level < 1)
                break;
            continue;
        }
        array_sort(candidates, compare_cost);

        std::vector<char> marked(members.size(), 0);
        array_t *kept = array_new(sizeof(xl_pair_t *), 0);
        for (int i = 0; i < array_n(candidates); i++) {
            xl_pair_t *pair = array_fetch(xl_pair_t *, candidates, i);
            int gi = index_of(pair->g);
            int fi = index_of(pair->f);
            if (marked[gi] || marked[fi])
                continue;
            marked[fi] = 1;
            array_insert_last(xl_pair_t *, kept, pair);
        }
        XLN_ASSERT(array_n(kept) > 0);

        for (int i = 0; i < array_n(kept); i++) {
            xl_pair_t *pair = array_fetch(xl_pair_t *, kept, i);
            if (xln_composite_support(pair->g, pair->f) > n) {
                std::printf("composite fanin of (%s, %s) > %d\n", pair->g->name, pair->f->name, n);
                stop();
            }
            if (!node_absorb_fanin(pair->f, pair->g)) {
                std::printf("could not collapse %s into %s\n", pair->g->name, pair->f->name);
                stop();
            }
            if (xl_log_level >= 2)
                std::fprintf(command_output_stream, "collapsed %s into %s\n", pair->g->name, pair->f->name);
        }
        array_release(kept);
        for (int i = 0; i < array_n(candidates); i++)
            std::free(array_fetch(xl_pair_t *, candidates, i));
        array_release(candidates);
        network_sweep(network);
        changed = true;
    }
    xln_cut_cover(network, n);
}
