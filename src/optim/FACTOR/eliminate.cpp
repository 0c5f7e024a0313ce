// Collapsing nodes into their fanouts: elimination by node value under size
// guards, the product-term collapsing of the PAL flow with its limit check,
// and the visiting order both share.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"

namespace {

// Decides which nodes to merge into the nodes that read them, and carries it out. Both collapsing
// loops work in passes: clean up the network, order the nodes by level, test a node against every
// fanout, and absorb it only if none refuses. The tests rest on cube counts, estimated from
// factored trees or measured on throwaway copies. Refusals are remembered across passes and
// reopened around a node that has changed, and a loop ends after a pass that absorbs nothing. The
// final limit check ends the process if a node is still too large.
const int IMPOSSIBLE_CUBES = 100000;

std::vector<node_t *> fanouts_of(node_t *node)
{
    // Returns a snapshot, because absorbing or swapping a fanin changes the fanout list being
    // walked. There is one entry per list item, so a reader listed twice appears twice.
    std::vector<node_t *> out;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
        out.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    return out;
}

int cubes_of(node_t *node) { return node->F != nullptr ? node->F->count : 0; }

// Additions and products of estimates stop at infinity instead of wrapping.
long long cap(long long v) { return v > (long long)FACTOR_INFINITY ? (long long)FACTOR_INFINITY : v; }

long long cube_estimate(const ft_node_t *t, int pin, long long cn, long long a)
{
    // Estimates the cubes of a tree once the fanin at `pin` is replaced by a function of `cn`
    // cubes whose complement has `a` cubes. Products multiply and sums add: for n b + c with cn =
    // 3 the result is 3 * 1 + 1 = 4. No cubes are merged or dropped, so the real cover may be
    // smaller.
    switch (t->type) {
    case FACTOR_0:
    case FACTOR_1:
        return 0;
    case FACTOR_LEAF:
        return t->index == pin ? cn : 1;
    case FACTOR_INV:
        return t->first_child != nullptr && t->first_child->type == FACTOR_LEAF && t->first_child->index == pin ? a
                                                                                                               : 1;
    case FACTOR_AND: {
        long long p = 1;
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            p = cap(p * cube_estimate(c, pin, cn, a));
        return p;
    }
    case FACTOR_OR: {
        long long s = 0;
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            s = cap(s + cube_estimate(c, pin, cn, a));
        return s;
    }
    default:
        return 1;
    }
}

long long complement_cubes(const ft_node_t *t)
{
    // Applies De Morgan's rule: the complement of a product is a sum of complements, so counts
    // add, and that of a sum is a product, so counts multiply. For (a + b) c the sum gives 1 * 1 =
    // 1 and the product 1 + 1 = 2, matching a' b' + c'. The constant 1 has an empty complement,
    // hence 0.
    switch (t->type) {
    case FACTOR_1:
        return 0;
    case FACTOR_AND: {
        long long s = 0;
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) s = cap(s + complement_cubes(c));
        return s;
    }
    case FACTOR_OR: {
        long long p = 1;
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) p = cap(p * complement_cubes(c));
        return p;
    }
    default:
        return 1;
    }
}

// Copies of fanout z and node n with z's copy reading n's copy, so that a
// collapse can be tried without touching the network.
void copy_pair(node_t *z, node_t *n, node_t **zc, node_t **nc)
{
    *zc = node_duplicate(z);
    *nc = node_duplicate(n);
    // Redirects the copied pin to `*nc`; otherwise the copy of z would go on reading the original
    // n. The caller must release both copies.
    int pin = node_fanin_position(z, n);
    if (pin >= 0) (*zc)->fanin[pin] = *nc;
}

// Nodes a pass tried and gave up on, by id: ids are never reused, so a node
// deleted by a cleanup can never make a new one look refused.
struct refused_t {
    std::unordered_set<int> ids;
    bool has(node_t *n) const { return ids.count(n->id) != 0; }
    void add(node_t *n) { ids.insert(n->id); }
    // Call it after z has absorbed a fanin. Refusals of z and of its current fanins were judged
    // against z's old function, so they are dropped and those nodes are tried again.
    void reopen(node_t *z)
    {
        for (int i = 0; i < z->nin; i++) ids.erase(z->fanin[i]->id);
        ids.erase(z->id);
    }
};

} // namespace

int node_has_po_fanout(node_t *node)
{
    for (node_t *z : fanouts_of(node))
        if (z->type == PRIMARY_OUTPUT) return 1;
    return 0;
}

int fanin_union_size(node_t *node, node_t *fanout)
{
    // Adds both fanin counts and subtracts the shared ones. If `node` reads a, b, c and `fanout`
    // reads c, d and `node`, the result is 3 + 3 - 1 = 5; `node` itself is still counted as a
    // fanin of `fanout`.
    int shared = 0;
    // Narrow nodes are searched in place; a table pays only for wide ones.
    if ((long long)node->nin * fanout->nin <= 256) {
        for (int i = 0; i < fanout->nin; i++)
            for (int j = 0; j < node->nin; j++)
                if (node->fanin[j] == fanout->fanin[i]) {
                    shared++;
                    // Stops at the first match, so each fanin of `fanout` counts at most once, as
                    // in the table version below.
                    break;
                }
        return node->nin + fanout->nin - shared;
    }
    std::unordered_set<node_t *> mine(node->fanin, node->fanin + node->nin);
    for (int i = 0; i < fanout->nin; i++)
        if (mine.count(fanout->fanin[i])) shared++;
    return node->nin + fanout->nin - shared;
}

int collapse_cube_estimate(node_t *z, node_t *n)
{
    // With both trees at hand the count comes from their shape, without copying or collapsing
    // anything. Otherwise the collapse is really done on copies, which costs more but counts
    // actual cubes.
    if (z->factored != nullptr && n->factored != nullptr) {
        int phase = node_input_phase(z, n);
        if (phase == PHASE_UNKNOWN) return cubes_of(z);
        // The complement matters only where z reads n inverted; for a purely positive use its
        // count stays 0.
        long long a = phase == NEG_UNATE || phase == BINATE
                          ? complement_cubes(static_cast<ft_node_t *>(n->factored))
                          : 0;
        int pin = node_fanin_position(z, n);
        return (int)cube_estimate(static_cast<ft_node_t *>(z->factored), pin, cubes_of(n), a);
    }
    node_t *zc, *nc;
    copy_pair(z, n, &zc, &nc);
    node_absorb_fanin(zc, nc);
    int cubes = cubes_of(zc);
    node_release(zc);
    node_release(nc);
    return cubes;
}

int pal_collapse_estimate(node_t *z, node_t *n, int pterm_limit, int *fanins)
{
    *fanins = IMPOSSIBLE_CUBES;
    node_t *zc, *nc;
    copy_pair(z, n, &zc, &nc);
    // A wide node that z needs inverted is turned down before the costly trial. With a limit of 8,
    // that applies from 17 fanins on. `*fanins` still holds IMPOSSIBLE_CUBES on this path, so both
    // results read as too large.
    if ((long long)n->nin > 2LL * pterm_limit) {
        int phase = node_input_phase(z, n);
        if (phase == NEG_UNATE || phase == BINATE) {
            node_release(zc);
            node_release(nc);
            return IMPOSSIBLE_CUBES;
        }
    }
    node_absorb_fanin(zc, nc);
    // Simplification is run only when the raw result is over the limit; a cover that already fits
    // is counted as it is.
    if (cubes_of(zc) > pterm_limit) node_simplify_replace(zc, nullptr, NODE_SIM_DCSIMP);
    int comp = IMPOSSIBLE_CUBES;
    if (cubes_of(zc) > pterm_limit && zc->nin <= pterm_limit + 4 && node_num_fanout(z) == 1 &&
        node_get_fanout(z, 0)->type == PRIMARY_OUTPUT) {
        // A node feeding only an output may be built in either polarity.
        node_complement(zc);
        comp = zc->R->count;
    }
    *fanins = zc->nin;
    // The smaller polarity counts; `comp` stays at IMPOSSIBLE_CUBES unless the complement was
    // tried, so it then has no effect.
    int cubes = std::min(comp, cubes_of(zc));
    node_release(zc);
    node_release(nc);
    return cubes;
}

// ---------------------------------------------------------------------------
// Visiting order
// ---------------------------------------------------------------------------

array_t *simp_order_nodes(network_t *network)
{
    // Orders the nodes from the inputs towards the outputs by level, without the primary outputs.
    // The caller owns the returned array.
    array_t *a = network_dfs_from_input(network);
    std::vector<simp_order_t> records((size_t)array_n(a));
    for (int i = 0; i < array_n(a); i++) {
        node_t *node = array_fetch(node_t *, a, i);
        records[(size_t)i].position = i;
        records[(size_t)i].level = 0;
        // The nodes point straight into `records`, which therefore must not be resized while these
        // pointers are in use.
        node->simp_order = &records[(size_t)i];
    }
    // Repeated fanins are merged before levels are computed and before any caller looks at fanin
    // counts.
    for (int i = 0; i < array_n(a); i++) {
        node_t *node = array_fetch(node_t *, a, i);
        if (node->type != PRIMARY_OUTPUT) merge_repeated_fanouts(node);
    }
    array_t *dfs = network_dfs(network);
    for (int i = 0; i < array_n(dfs); i++) {
        node_t *node = array_fetch(node_t *, dfs, i);
        simp_order_t *rec = static_cast<simp_order_t *>(node->simp_order);
        // A node that is not in the list from the inputs has no record; it gets no level and adds
        // nothing to the levels of its readers.
        if (rec == nullptr) continue;
        if (node->type == PRIMARY_INPUT) {
            rec->level = 0;
            continue;
        }
        int level = 0;
        for (int k = 0; k < node->nin; k++) {
            simp_order_t *f = static_cast<simp_order_t *>(node->fanin[k]->simp_order);
            if (f != nullptr && f->level > level) level = f->level;
        }
        // One more than the deepest fanin: inputs are at 0, a gate on inputs alone is at 1, and a
        // gate reading that one is at 2. This relies on `network_dfs` listing fanins before their
        // readers.
        rec->level = level + 1;
    }
    array_release(dfs);
    std::vector<node_t *> kept;
    for (int i = 0; i < array_n(a); i++) {
        node_t *node = array_fetch(node_t *, a, i);
        if (node->type != PRIMARY_OUTPUT) kept.push_back(node);
    }
    std::sort(kept.begin(), kept.end(), [](node_t *x, node_t *y) {
        simp_order_t *p = static_cast<simp_order_t *>(x->simp_order);
        simp_order_t *q = static_cast<simp_order_t *>(y->simp_order);
        // Lower levels come first; within a level the later position wins. Positions are unique,
        // so no two nodes tie and the unstable sort still gives a fixed order.
        if (p->level != q->level) return p->level < q->level;
        return p->position > q->position;
    });
    array_t *result = array_new(sizeof(node_t *), (int)kept.size() + 1);
    for (node_t *node : kept) array_insert_last(node_t *, result, node);
    // The records die with this function, so the pointers to them must be cleared first.
    for (int i = 0; i < array_n(a); i++) array_fetch(node_t *, a, i)->simp_order = nullptr;
    array_release(a);
    return result;
}

// ---------------------------------------------------------------------------
// Elimination by value
// ---------------------------------------------------------------------------

static bool refuses(node_t *n, node_t *z, int limit)
{
    // The checks run from cheap to costly, since the last one may perform a trial collapse. An
    // output is never a target, so a node that drives one is kept.
    if (z->type == PRIMARY_OUTPUT) return true;
    // A two-input XOR or XNOR that drives an output keeps its form, so nothing is collapsed into
    // it.
    if ((node_is_xor2(z) || node_is_xnor2(z)) && node_has_po_fanout(z)) return true;
    // Fanins times cubes bounds the size of each cover: 20 fanins with 25 cubes (500) still pass,
    // 21 with 25 (525) do not.
    if ((long long)z->nin * cubes_of(z) > 500) return true;
    if ((long long)n->nin * cubes_of(n) > 500) return true;
    if (fanin_union_size(n, z) > 28) return true;
    return collapse_cube_estimate(z, n) > limit;
}

void eliminate_by_value(network_t *network, int threshold, int limit)
{
    // Lives across passes, so a refused node is not tested again until a neighbouring collapse
    // reopens it.
    refused_t refused;
    for (;;) {
        network_cleanup(network);
        array_t *order = simp_order_nodes(network);
        int largest = 0;
        for (int i = 0; i < array_n(order); i++) largest = std::max(largest, cubes_of(array_fetch(node_t *, order, i)));
        // The limit can only shrink: with 1000 given and a largest node of 40 cubes it drops to
        // 80, and a later largest of 60 (120) does not raise it again.
        if ((long long)2 * largest < limit) limit = 2 * largest;
        bool changed = false;
        for (int i = 0; i < array_n(order); i++) {
            node_t *n = array_fetch(node_t *, order, i);
            if (n->type == PRIMARY_INPUT || n->type == PRIMARY_OUTPUT) continue;
            // A node over the threshold is skipped without being marked as refused, so its value
            // is looked at again in the next pass.
            if (node_value(n) > threshold) continue;
            if (refused.has(n)) continue;
            std::vector<node_t *> fanouts = fanouts_of(n);
            bool refuse = false;
            // It is all or nothing: a single refusing fanout keeps the node, since collapsing into
            // only some readers would copy its logic without removing it.
            for (node_t *z : fanouts) {
                if (refuses(n, z, limit)) {
                    refuse = true;
                    break;
                }
            }
            if (refuse) {
                refused.add(n);
                continue;
            }
            for (node_t *z : fanouts) {
                if (node_absorb_fanin(z, n)) {
                    changed = true;
                    refused.reopen(z);
                }
            }
        }
        array_release(order);
        if (!changed) break;
    }
}

// ---------------------------------------------------------------------------
// Product-term collapsing
// ---------------------------------------------------------------------------

void duplicate_po_fanins(network_t *network)
{
    // Splits each driver that feeds an output and has further fanouts: the original keeps the
    // outputs and a copy takes the other readers. `pal_collapse` refuses nodes that feed an
    // output, so only the copy can be collapsed onward.
    std::vector<node_t *> drivers;
    std::unordered_set<node_t *> seen;
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (po->nin < 1) continue;
        node_t *d = po->fanin[0];
        if (d->type == PRIMARY_INPUT || node_num_fanout(d) <= 1) continue;
        if (seen.insert(d).second) drivers.push_back(d);
    }
    for (node_t *d : drivers) {
        std::vector<node_t *> inner;
        std::unordered_set<node_t *> once;
        for (node_t *z : fanouts_of(d))
            if (z->type != PRIMARY_OUTPUT && once.insert(z).second) inner.push_back(z);
        node_t *c = node_duplicate(d);
        // The name is dropped before the copy joins the network; otherwise two nodes would carry
        // the same one.
        free_if_set(c->name);
        c->name = nullptr;
        c->type = UNASSIGNED;
        network_add_node(network, c);
        // Repeats the swap until it reports no change, so a reader that uses d on several pins is
        // moved over completely.
        for (node_t *z : inner)
            while (node_swap_fanin(z, d, c)) {
            }
    }
}

void pal_collapse(network_t *network, int threshold, int pterm_limit, int sterm_limit)
{
    (void)threshold;
    // Must come before the passes, because the loop below refuses a node with an output among its
    // fanouts.
    duplicate_po_fanins(network);
    refused_t refused;
    for (;;) {
        network_cleanup(network);
        array_t *order = simp_order_nodes(network);
        bool changed = false;
        for (int i = 0; i < array_n(order); i++) {
            node_t *n = array_fetch(node_t *, order, i);
            if (n->type == PRIMARY_INPUT || n->type == PRIMARY_OUTPUT) continue;
            if (refused.has(n)) continue;
            std::vector<node_t *> fanouts = fanouts_of(n);
            bool refuse = false;
            for (node_t *z : fanouts) {
                if (z->type == PRIMARY_OUTPUT) {
                    refuse = true;
                    break;
                }
                int fanins = 0;
                int cubes = pal_collapse_estimate(z, n, pterm_limit, &fanins);
                // Both limits must hold for every fanout; a result exactly at a limit is accepted.
                if (cubes > pterm_limit || fanins > sterm_limit) {
                    refuse = true;
                    break;
                }
            }
            if (refuse) {
                refused.add(n);
                continue;
            }
            for (node_t *z : fanouts) {
                if (node_absorb_fanin(z, n)) {
                    changed = true;
                    refused.reopen(z);
                }
                // The estimate may have met the limit only after simplifying its copy, so the real
                // node gets the same simplification.
                if (cubes_of(z) > pterm_limit) node_simplify_replace(z, nullptr, NODE_SIM_DCSIMP);
            }
        }
        array_release(order);
        if (!changed) break;
    }
}

[[noreturn]] static void limit_exceeded(const char *format, node_t *node)
{
    // Flushes normal output first, so that it comes before the error. `format` must take exactly
    // one string, the node's display name.
    std::fflush(stdout);
    std::fprintf(stderr, format, node_display_name(node));
    std::fflush(stderr);
    // Inside a compile the exit closes and removes the unfinished netlist.
    if (compile_exit_armed) finish_compile(1);
    std::exit(1);
}

void check_pterm_sterm_limits(network_t *network, int pterm_limit, int sterm_limit)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != INTERNAL) continue;
        if (cubes_of(node) > pterm_limit) {
            // The complement is computed only for a node whose own cover is too large, and a small
            // enough complement is accepted instead: with a limit of 8, a node of 12 cubes passes
            // if its complement has 6.
            node_complement(node);
            if (node->R != nullptr && node->R->count > pterm_limit)
                limit_exceeded("Internal factoring error too many pterm %s\n", node);
        }
        // The fanin limit has no such alternative, since the other polarity does not get round it
        // here.
        if (node->nin > sterm_limit) limit_exceeded("Internal factoring error too many sterm %s\n", node);
    }
}
