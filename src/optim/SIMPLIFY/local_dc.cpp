// Local don't cares of a node built from the network around it: the
// satisfiability don't cares of nodes in its fanin cone (or of the nodes
// computable from its own fanins), the observability don't care of its
// direct fanouts, and the level table that keeps simplification from
// deepening the network.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "optim/SIMPLIFY/id_pages.h"
#include "optim/SIMPLIFY/simplify.h"

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// The node's function over its fanins as a new unassigned node.
static node_t *function_copy(node_t *node)
{
    node_t *copy = node_from_cover(sf_duplicate(node->F), node_array_copy(node->fanin, node->nin), node->nin);
    copy->fanins_distinct = node->fanins_distinct;
    return copy;
}

// acc = acc OR extra; both are released.
static node_t *or_into(node_t *acc, node_t *extra)
{
    node_t *r = node_or(acc, extra);
    node_release(acc);
    node_release(extra);
    return r;
}

node_t *node_sdc(node_t *node)
{
    node_t *lit = node_literal(node, 1);
    node_t *f = function_copy(node);
    node_t *sdc = node_xor(lit, f);
    node_release(lit);
    node_release(f);
    return sdc;
}

// node_sdc of the nodes seen by the support and level don't cares, kept
// for one command: a node is a candidate of every node that reads all of its
// fanins, and its exclusive-or with its function (a complement) was built
// again for each. An entry holds what the result is made from (the node's
// id, its fanins with their ids, its cover word by word) and is used only
// while they are unchanged, so a node changed or freed (its address taken by
// another) gets a new one.
namespace {

struct sdc_entry_t {
    int id = -1;
    int distinct = 0;
    std::vector<node_t *> fanins;
    std::vector<int> fanin_ids;
    std::vector<set_word_t> words;
    int count = 0, words_per_set = 0, sf_size = 0;
    node_t *sdc = nullptr;
    // What the don't care's cubes become alone, once asked (see
    // lone_literal_sdc): -1 not yet known, 0 not a lone literal, 1 one.
    int lone = -1;
    node_t *top = nullptr; // the variable of the highest id among its cubes'
};

std::unordered_map<node_t *, sdc_entry_t> sdc_cache;

bool entry_matches(const sdc_entry_t &e, node_t *n)
{
    if (e.id != n->id || e.distinct != n->fanins_distinct || (int)e.fanins.size() != n->nin) return false;
    for (int i = 0; i < n->nin; i++)
        if (e.fanins[(size_t)i] != n->fanin[i] || e.fanin_ids[(size_t)i] != n->fanin[i]->id) return false;
    const cover_t *F = n->F;
    if (F->count != e.count || F->words_per_set != e.words_per_set || F->sf_size != e.sf_size) return false;
    size_t words = (size_t)F->count * (size_t)F->words_per_set;
    return words == 0 || std::memcmp(F->data, e.words.data(), words * sizeof(set_word_t)) == 0;
}

// The node's cache entry, its satisfiability don't care made or checked.
sdc_entry_t &cached_entry(node_t *n)
{
    sdc_entry_t &e = sdc_cache[n];
    if (e.sdc != nullptr && entry_matches(e, n)) return e;
    if (e.sdc != nullptr) node_release(e.sdc);
    e.lone = -1;
    e.top = nullptr;
    e.id = n->id;
    e.distinct = n->fanins_distinct;
    e.fanins.assign(n->fanin, n->fanin + n->nin);
    e.fanin_ids.clear();
    for (int i = 0; i < n->nin; i++) e.fanin_ids.push_back(n->fanin[i]->id);
    const cover_t *F = n->F;
    e.count = F->count;
    e.words_per_set = F->words_per_set;
    e.sf_size = F->sf_size;
    e.words.assign(F->data, F->data + (size_t)F->count * (size_t)F->words_per_set);
    e.sdc = node_sdc(n);
    return e;
}

// The node's satisfiability don't care, owned by the cache.
node_t *cached_sdc(node_t *n) { return cached_entry(n).sdc; }

} // namespace

static void set_reader_cache_clear();

void simp_sdc_cache_clear()
{
    for (auto &entry : sdc_cache)
        if (entry.second.sdc != nullptr) node_release(entry.second.sdc);
    sdc_cache.clear();
    set_reader_cache_clear();
}

static bool is_zero_node(node_t *n) { return n->nin == 0 && n->F != nullptr && n->F->count == 0; }

// Set of nodes kept in insertion order.
struct ordered_set_t {
    std::unordered_set<node_t *> seen;
    std::vector<node_t *> order;
    bool add(node_t *n)
    {
        if (!seen.insert(n).second) return false;
        order.push_back(n);
        return true;
    }
    bool has(node_t *n) const { return seen.count(n) != 0; }
};

// ---------------------------------------------------------------------------
// Fanin, fanout and their unions
// ---------------------------------------------------------------------------

node_t *dc_fanin(node_t *node, int fanin_depth, int fanout_depth)
{
    // The node's whole fanout cone is excluded from the fanouts of the
    // candidates; it is walked only once some candidate has such fanouts
    // (never with the default fanout depth 0), since on large networks that
    // walk per node simplified was most of the time spent here.
    std::unordered_set<node_t *> excluded;
    bool excluded_ready = false;
    auto exclude_cone = [&]() {
        excluded.insert(node);
        array_t *tfo = network_tfo(node, SIM_INFINITY);
        for (int i = 0; i < array_n(tfo); i++) excluded.insert(array_fetch(node_t *, tfo, i));
        array_release(tfo);
        excluded_ready = true;
    };

    ordered_set_t candidates;
    array_t *tfi = network_tfi(node, fanin_depth);
    for (int i = 0; i < array_n(tfi); i++) {
        node_t *n = array_fetch(node_t *, tfi, i);
        candidates.add(n);
        array_t *out = network_tfo(n, fanout_depth);
        if (array_n(out) > 0 && !excluded_ready)
            exclude_cone();
        for (int k = 0; k < array_n(out); k++) {
            node_t *m = array_fetch(node_t *, out, k);
            if (!excluded.count(m)) candidates.add(m);
        }
        array_release(out);
    }
    array_release(tfi);

    node_t *dc = node_constant(0);
    for (node_t *n : candidates.order)
        if (n->type == INTERNAL) dc = or_into(dc, node_sdc(n));
    return dc;
}

// Where the value of one of the node's fanouts may depend, through another
// of its fanins, on the node itself, the fanout's local observability says
// nothing about the network's outputs; such a node gets no fanout don't
// care rather than a wrong one.
static bool fanouts_reconverge(node_t *node)
{
    std::unordered_set<node_t *> tfo;
    array_t *cone = network_tfo(node, SIM_INFINITY);
    for (int i = 0; i < array_n(cone); i++) tfo.insert(array_fetch(node_t *, cone, i));
    array_release(cone);
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *z = static_cast<node_fanout_t *>(it->data)->fanout;
        for (int i = 0; i < z->nin; i++)
            if (z->fanin[i] != node && tfo.count(z->fanin[i])) return true;
    }
    return false;
}

node_t *dc_fanout(node_t *node)
{
    node_t *dc = node_constant(1);
    if (fanouts_reconverge(node)) {
        node_release(dc);
        return node_constant(0);
    }
    node_t *pos = node_literal(node, 1);
    node_t *neg = node_literal(node, 0);
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *z = static_cast<node_fanout_t *>(it->data)->fanout;
        if (z->type == PRIMARY_OUTPUT) {
            node_release(dc);
            dc = node_constant(0);
            break;
        }
        node_t *c1 = node_cofactor(z, pos);
        node_t *c0 = node_cofactor(z, neg);
        node_t *same = node_xnor(c1, c0);
        node_release(c1);
        node_release(c0);
        node_t *next = node_and(dc, same);
        node_release(dc);
        node_release(same);
        dc = next;
        if (is_zero_node(dc)) break;
    }
    node_release(pos);
    node_release(neg);
    return dc;
}

node_t *dc_inout(node_t *node, int fanin_depth, int fanout_depth)
{
    return or_into(dc_fanin(node, fanin_depth, fanout_depth), dc_fanout(node));
}

node_t *dc_all(node_t *node)
{
    return or_into(dc_fanin(node, SIM_INFINITY, SIM_INFINITY), dc_fanout(node));
}

// ---------------------------------------------------------------------------
// Support and level don't cares
// ---------------------------------------------------------------------------

// A set of nodes marked by id in a table kept from call to call: starting a
// new set costs nothing, where a hash set per call made the support walk
// (run for every node simplified) mostly allocation.
struct node_marks_t {
    id_stamps_t marks;
    void clear() { marks.clear(); }
    bool has(const node_t *n) const { return marks.has(static_cast<size_t>(n->id)); }
    // False when n was already in the set.
    bool add(const node_t *n) { return marks.add(static_cast<size_t>(n->id)); }
};

// Nodes kept in insertion order, marked by id.
struct marked_order_t {
    node_marks_t &marks;
    std::vector<node_t *> order;
    explicit marked_order_t(node_marks_t &m) : marks(m) { marks.clear(); }
    bool add(node_t *n)
    {
        if (!marks.add(n))
            return false;
        order.push_back(n);
        return true;
    }
    bool has(const node_t *n) const { return marks.has(n); }
};

// Walks the transitive fanout of start in the order of network_tfo (every
// node after its fanouts), skipping nodes already seen: a seen node's whole
// fanout was seen with it, so the order of the others is unchanged. Nodes
// outside `expand` (when given) are not walked through: they are placed
// where the walk finishes them, their own fanouts left out.
static void tfo_unseen(node_t *start, const marked_order_t &seen, node_marks_t &visited, const node_marks_t *expand,
                       std::vector<node_t *> &out)
{
    struct frame_t {
        node_t *node;
        list_item_t *next;
    };
    visited.clear();
    static std::vector<frame_t> stack;
    stack.clear();
    auto enter = [&](node_t *n) {
        if (seen.has(n) || !visited.add(n)) return;
        if (expand != nullptr && !expand->has(n))
            out.push_back(n);
        else
            stack.push_back({n, n->fanout->first});
    };
    for (list_item_t *it = start->fanout->first; it != nullptr; it = it->next) {
        enter(static_cast<node_fanout_t *>(it->data)->fanout);
        while (!stack.empty()) {
            frame_t &top = stack.back();
            if (top.next == nullptr) {
                out.push_back(top.node);
                stack.pop_back();
                continue;
            }
            node_t *child = static_cast<node_fanout_t *>(top.next->data)->fanout;
            top.next = top.next->next;
            enter(child);
        }
    }
}

// Marks the node's fanins and their transitive fanin, each also put on
// `cone`; false (marks left unusable) when that takes more than `budget`
// nodes.
static bool mark_fanin_cone(node_t *node, node_marks_t &marks, long budget, std::vector<node_t *> &cone)
{
    marks.clear();
    cone.clear();
    static std::vector<node_t *> stack;
    stack.clear();
    long count = 0;
    for (int i = 0; i < node->nin; i++)
        if (marks.add(node->fanin[i])) stack.push_back(node->fanin[i]);
    while (!stack.empty()) {
        node_t *n = stack.back();
        stack.pop_back();
        if (++count > budget) return false;
        cone.push_back(n);
        for (int i = 0; i < n->nin; i++)
            if (marks.add(n->fanin[i])) stack.push_back(n->fanin[i]);
    }
    return true;
}

// tfo_unseen through the walked nodes (`expand`) with only the fanouts in
// `children` (per walked node, by its place in `index`, the fanouts that
// matter in the order of its fanout list): a node outside `expand` is
// placed where it is entered and walks nothing further, so leaving out
// those of no interest leaves the others in the same order.
namespace {
struct child_t {
    unsigned serial;
    node_t *node;
};
} // namespace
static void tfo_unseen_among(node_t *start, const marked_order_t &seen, node_marks_t &visited,
                             const node_marks_t &expand, const std::unordered_map<const node_t *, size_t> &index,
                             const std::vector<std::vector<child_t>> &children, std::vector<node_t *> &out)
{
    struct frame_t {
        node_t *node;
        const std::vector<child_t> *list;
        size_t next;
    };
    static const std::vector<child_t> none;
    visited.clear();
    static std::vector<frame_t> stack;
    stack.clear();
    auto list_of = [&](const node_t *n) -> const std::vector<child_t> * {
        auto at = index.find(n);
        return at != index.end() ? &children[at->second] : &none;
    };
    auto enter = [&](node_t *n) {
        if (seen.has(n) || !visited.add(n)) return;
        if (!expand.has(n))
            out.push_back(n);
        else
            stack.push_back({n, list_of(n), 0});
    };
    const std::vector<child_t> *first = list_of(start);
    for (const child_t &c : *first) {
        enter(c.node);
        while (!stack.empty()) {
            frame_t &top = stack.back();
            if (top.next == top.list->size()) {
                out.push_back(top.node);
                stack.pop_back();
                continue;
            }
            node_t *child = (*top.list)[top.next++].node;
            enter(child);
        }
    }
}

// The nodes whose functions can be computed from the node's own fanins
// (and from one another), in a fixed order: the order of the walks of the
// fanins' transitive fanouts, each node kept when its fanins are the node's
// fanins or nodes kept before it. A kept node lies after its fanouts in that
// order, so a node reading a kept one is never kept: the nodes kept are those
// read only from the node's fanins, each a fanout of one of them. No such
// node lies beyond a node outside the fanins' transitive fanin, so the walks
// need not pass through those (a deep cone was walked once per node
// simplified); the order of the nodes kept is the same.
static std::vector<node_t *> support_candidate_set(node_t *node);

// The order of the walks of support_candidates where no node of the fanin
// cone (marked in `expand`, listed in `cone`) reads one of the node's
// fanins: each walk then only finishes the readers of its fanin, in the
// order of its fanout list, that no walk before met. The candidates
// (`set`, each reading only the fanins) then come after the first of their
// fanins in the walks' order, by their entry in its list (the entries'
// serials rise along a list), and the fanins' own places are theirs: the
// order of the walks without them (a wide fanin's whole list, the selects
// of a large CASE read by every arm, was walked for every node reading it).
// False, nothing done, where some node of the cone reads a fanin.
static bool walk_order_without_reconvergence(node_t *node, const std::vector<node_t *> &set,
                                             const node_marks_t &expand, const std::vector<node_t *> &cone,
                                             marked_order_t &seen)
{
    struct rank_t {
        unsigned generation;
        int rank;
    };
    static id_pages_t<rank_t> ranks;
    static unsigned generation = 0;
    if (++generation == 0) {
        ranks.zero_all();
        generation = 1;
    }
    int distinct = 0;
    for (int i = 0; i < node->nin; i++) {
        rank_t &r = ranks.at(static_cast<size_t>(node->fanin[i]->id));
        if (r.generation == generation) continue;
        r.generation = generation;
        r.rank = distinct++;
    }
    auto rank_of = [&](const node_t *x) {
        const rank_t *r = ranks.find(static_cast<size_t>(x->id));
        return r != nullptr && r->generation == generation ? r->rank : -1;
    };
    for (node_t *n : cone)
        for (int i = 0; i < n->nin; i++)
            if (rank_of(n->fanin[i]) >= 0) return false;
    struct placed_t {
        int rank;
        bool reader; // the fanin itself first
        unsigned serial;
        node_t *node;
    };
    static std::vector<placed_t> placed;
    placed.clear();
    for (int i = 0; i < node->nin; i++) {
        node_t *x = node->fanin[i];
        int r = rank_of(x);
        if (placed.size() == (size_t)r) placed.push_back({r, false, 0, x});
    }
    for (node_t *c : set) {
        if (expand.has(c)) continue; // a fanin: placed above
        if (c->fanin_handles == nullptr) return false;
        int best = -1;
        unsigned serial = 0;
        for (int i = 0; i < c->nin; i++) {
            int r = rank_of(c->fanin[i]);
            if (r < 0 || c->fanin_handles[i] == nullptr) return false;
            unsigned s = static_cast<node_fanout_t *>(c->fanin_handles[i]->data)->serial;
            if (best < 0 || r < best || (r == best && s < serial)) {
                best = r;
                serial = s;
            }
        }
        if (best < 0) return false;
        placed.push_back({best, true, serial, c});
    }
    std::sort(placed.begin(), placed.end(), [](const placed_t &a, const placed_t &b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.reader != b.reader) return b.reader;
        return a.serial < b.serial;
    });
    for (const placed_t &p : placed) seen.add(p.node);
    return true;
}

// The candidates of support_candidate_set (`set`, found for the node) in
// the order of the walks.
static std::vector<node_t *> support_candidates_ordered(node_t *node, std::vector<node_t *> set)
{
    // The walks only put the candidates in order: with one candidate or
    // none, the set found on the fanins' first-reader lists is the list
    // (a wide node of a large network, with none, walked a deep cone).
    if (set.size() <= 1) return set;
    // The fanin cone's marks and the available nodes' share one table (the
    // tables are as long as the highest node id).
    static node_marks_t seen_marks, visited_marks, available;
    static std::vector<node_t *> cone_nodes;
    long fanouts = 0;
    for (int i = 0; i < node->nin; i++) fanouts += node->fanin[i]->fanout->length;
    const node_marks_t *expand =
        mark_fanin_cone(node, available, 4 * fanouts + 256, cone_nodes) ? &available : nullptr;
    marked_order_t seen(seen_marks);
    std::vector<node_t *> cone;
    if (expand != nullptr && walk_order_without_reconvergence(node, set, *expand, cone_nodes, seen)) {
        // Put in order from the candidates' own entries: nothing to walk.
    } else if (expand != nullptr) {
        // Only the candidates and the fanin cone are kept from the walks
        // (every other node they pass is one outside the cone, placed and
        // left): the walks go through the fanouts of those alone, found
        // from their fanins, instead of through the whole fanout lists of
        // the fanins (the address bits of a memory, read by every word).
        static std::unordered_map<const node_t *, size_t> index;
        static std::vector<std::vector<child_t>> children;
        index.clear();
        children.clear();
        for (node_t *y : cone_nodes) {
            index.emplace(y, children.size());
            children.emplace_back();
        }
        // The walks' own marks, free until they start, tell the nodes
        // listed (a table of marks costs memory over the ids it meets).
        node_marks_t &listed = visited_marks;
        listed.clear();
        auto add_reader = [&](node_t *z) {
            if (!listed.add(z) || z->fanin_handles == nullptr) return;
            for (int i = 0; i < z->nin; i++) {
                auto at = index.find(z->fanin[i]);
                if (at == index.end() || z->fanin_handles[i] == nullptr) continue;
                unsigned serial = static_cast<const node_fanout_t *>(z->fanin_handles[i]->data)->serial;
                children[at->second].push_back({serial, z});
            }
        };
        for (node_t *y : cone_nodes) add_reader(y);
        for (node_t *z : set) add_reader(z);
        for (std::vector<child_t> &list : children)
            std::sort(list.begin(), list.end(), [](const child_t &a, const child_t &b) { return a.serial < b.serial; });
        for (int i = 0; i < node->nin; i++) {
            node_t *x = node->fanin[i];
            if (!seen.add(x)) continue;
            cone.clear();
            tfo_unseen_among(x, seen, visited_marks, available, index, children, cone);
            for (node_t *n : cone)
                if (n->type == INTERNAL) seen.add(n);
        }
    } else {
        for (int i = 0; i < node->nin; i++) {
            node_t *x = node->fanin[i];
            if (!seen.add(x)) continue;
            cone.clear();
            tfo_unseen(x, seen, visited_marks, expand, cone);
            for (node_t *n : cone)
                if (n->type == INTERNAL) seen.add(n);
        }
    }
    available.clear();
    for (int i = 0; i < node->nin; i++) available.add(node->fanin[i]);
    std::vector<node_t *> kept;
    for (node_t *c : seen.order) {
        if (c == node) continue;
        bool ok = true;
        for (int i = 0; i < c->nin && ok; i++) ok = available.has(c->fanin[i]);
        if (!ok) continue;
        kept.push_back(c);
    }
    return kept;
}

static std::vector<node_t *> support_candidates(node_t *node)
{
    return support_candidates_ordered(node, support_candidate_set(node));
}

// The nodes of any type reading only the nodes of a set (`set`, distinct,
// in id order; `marks` their ids), each once.
//
// A node reading only the set has its first fanin in it, and is on that
// fanin's list of first readers: those lists are walked (each once). The
// nodes of a table that read the same inputs are on every one of those
// inputs' lists, and each of them was read once per input from every node
// of the table.
//
// The readers of a set that many nodes read (the decoders of a table, each
// reading the same address bits) are kept for it while none of its
// members' lists of readers changes: a node that comes to read only them,
// or stops, or goes, is put on or taken off one of those lists. For a set
// of k nodes, k up to 16, only the readers of about k distinct nodes or
// fewer count. Sets whose walk is short are not kept.
//
// Members read far more widely than the others together (the selects of a
// row of multiplexers, each reading them and a few data nodes) are not
// walked: a reader of the set that reads one of the others is on that
// one's whole list of readers, walked instead, and those that read only
// the wide members are the readers of that smaller set, kept as above
// (the row's nodes each walked the whole row).
//
// A kept list that some edit made stale is brought up to date from the
// entries put on the members' fanout lists since (each carries a serial
// that rises along the list) and the readers it held, instead of walking
// every list again: a row of multiplexers on the same selects, rewritten
// one by one, made each of the row's nodes walk the selects' whole lists.
// A node that reads only the set now and did not before was attached to a
// member since; one that read it before is on the kept list. The order is
// the walk's: by the member that is the reader's first fanin, then newest
// first. Readers are held by address and id; a reader freed since is
// known by the free daemon (simp_note_node_change).
namespace {
struct set_readers_t {
    std::vector<uint64_t> edits;    // per member, in the set's order
    std::vector<unsigned> serials;  // per member, its fanout_serial when the list was made
    std::vector<node_t *> readers;
    std::vector<int> reader_ids;
};
std::unordered_map<std::string, set_readers_t> set_reader_cache;
// The readers on some kept list that have not been freed since.
std::unordered_set<const node_t *> held_readers;
} // namespace

static void point_summaries_clear();
static void set_reader_cache_clear()
{
    set_reader_cache.clear();
    held_readers.clear();
    point_summaries_clear();
}

static void walk_first_readers(const std::vector<node_t *> &set, const id_stamps_t &marks, std::vector<node_t *> &out)
{
    for (node_t *x : set)
        for (const node_fanout_t *fo = x->first_readers; fo != nullptr; fo = fo->next_first) {
            node_t *c = fo->fanout;
            // Each reader is on one first-reader list only.
            bool within = true;
            for (int i = 1; i < c->nin && within; i++) within = marks.has(static_cast<size_t>(c->fanin[i]->id));
            if (within) out.push_back(c);
        }
}

static const std::vector<node_t *> &readers_within(const std::vector<node_t *> &set, const id_stamps_t &marks,
                                                   int depth);

// Whether c, a node in a network, reads only the set (its first fanin too).
static bool reads_only(const node_t *c, const id_stamps_t &marks)
{
    if (c->nin == 0 || c->fanin_handles == nullptr) return false;
    for (int i = 0; i < c->nin; i++)
        if (!marks.has(static_cast<size_t>(c->fanin[i]->id))) return false;
    return true;
}

// Brings e.readers up to date (see set_readers_t); false when a walk of
// the lists costs less, or a member's serials were numbered again.
static bool update_set_readers(const std::vector<node_t *> &set, const id_stamps_t &marks, set_readers_t &e)
{
    uint64_t added = 0, listed = 0;
    for (size_t k = 0; k < set.size(); k++) {
        node_t *x = set[k];
        if (x->fanout_serial < e.serials[k]) return false;
        added += x->fanout_serial - e.serials[k];
        listed += (uint64_t)x->fanout->length;
    }
    if (added > listed) return false;
    static node_marks_t met;
    met.clear();
    static std::vector<node_t *> found;
    found.clear();
    for (size_t k = 0; k < e.readers.size(); k++) {
        node_t *c = e.readers[k];
        if (held_readers.count(c) == 0 || c->id != e.reader_ids[k]) continue; // freed since
        if (reads_only(c, marks) && met.add(c)) found.push_back(c);
    }
    for (size_t k = 0; k < set.size(); k++)
        for (list_item_t *it = set[k]->fanout->last; it != nullptr; it = it->prev) {
            const node_fanout_t *fo = static_cast<const node_fanout_t *>(it->data);
            if (fo->serial <= e.serials[k]) break;
            if (reads_only(fo->fanout, marks) && met.add(fo->fanout)) found.push_back(fo->fanout);
        }
    // The walk's order: the first fanin's place in the set (ids ascending),
    // then the newest entry on its list first.
    auto place = [&](const node_t *c) {
        int id = c->fanin[0]->id;
        return std::lower_bound(set.begin(), set.end(), id, [](const node_t *x, int v) { return x->id < v; }) -
               set.begin();
    };
    auto serial = [](const node_t *c) { return static_cast<const node_fanout_t *>(c->fanin_handles[0]->data)->serial; };
    std::sort(found.begin(), found.end(), [&](const node_t *a, const node_t *b) {
        long pa = place(a), pb = place(b);
        return pa != pb ? pa < pb : serial(a) > serial(b);
    });
    e.readers.assign(found.begin(), found.end());
    return true;
}

// The members read far more widely than the others (see readers_within):
// the count of the others, in `by_reads` (the set by reads, fewest first).
static size_t narrow_members(const std::vector<node_t *> &set, std::vector<node_t *> &by_reads)
{
    by_reads = set;
    std::sort(by_reads.begin(), by_reads.end(), [](const node_t *a, const node_t *b) {
        return a->fanout->length != b->fanout->length ? a->fanout->length < b->fanout->length : a->id < b->id;
    });
    long below = 0;
    for (size_t k = 0; k < by_reads.size(); k++) {
        long reads = by_reads[k]->fanout->length;
        if (k > 0 && reads > 64 && reads > 8 * below) return k;
        below += reads;
    }
    return by_reads.size();
}

static const std::vector<node_t *> &readers_within(const std::vector<node_t *> &set, const id_stamps_t &marks,
                                                   int depth)
{
    static std::vector<node_t *> scratch[2];
    std::vector<node_t *> &out = scratch[depth];
    out.clear();
    long entries = 0;
    for (node_t *x : set) entries += x->fanout->length;
    if (entries < 256) {
        walk_first_readers(set, marks, out);
        return out;
    }
    if (depth == 0) {
        static std::vector<node_t *> by_reads, wide;
        size_t narrow = narrow_members(set, by_reads);
        if (narrow < set.size()) {
            static node_marks_t met, wide_marks;
            met.clear();
            for (size_t k = 0; k < narrow; k++)
                for (list_item_t *it = by_reads[k]->fanout->first; it != nullptr; it = it->next) {
                    node_t *c = static_cast<node_fanout_t *>(it->data)->fanout;
                    if (!met.add(c)) continue;
                    bool within = true;
                    for (int i = 0; i < c->nin && within; i++) within = marks.has(static_cast<size_t>(c->fanin[i]->id));
                    if (within) out.push_back(c);
                }
            wide.assign(by_reads.begin() + (long)narrow, by_reads.end());
            std::sort(wide.begin(), wide.end(), [](const node_t *a, const node_t *b) { return a->id < b->id; });
            wide_marks.clear();
            for (node_t *x : wide) wide_marks.add(x);
            for (node_t *c : readers_within(wide, wide_marks.marks, 1))
                if (met.add(c)) out.push_back(c);
            return out;
        }
    }
    std::string key;
    key.reserve(set.size() * sizeof(int));
    for (node_t *x : set) key.append(reinterpret_cast<const char *>(&x->id), sizeof x->id);
    // A set of k nodes is read only by nodes reading k distinct nodes or
    // fewer: the readers of more (a row of multiplexers on one select,
    // rewritten one by one) leave it alone.
    int width = node_reader_width_class((int)set.size());
    auto edits_of = [&](const node_t *x) {
        if (width < 0) return x->fanout_edits;
        uint64_t sum = 0;
        for (int k = 0; k <= width; k++) sum += x->reader_edits_by_width[k];
        return sum;
    };
    auto found = set_reader_cache.find(key);
    if (found != set_reader_cache.end()) {
        const set_readers_t &e = found->second;
        bool same = true;
        for (size_t k = 0; k < set.size() && same; k++) same = e.edits[k] == edits_of(set[k]);
        if (same) return e.readers;
    }
    set_readers_t &e = set_reader_cache[key];
    if (found == set_reader_cache.end() || !update_set_readers(set, marks, e)) {
        e.readers.clear();
        walk_first_readers(set, marks, e.readers);
    }
    e.edits.clear();
    e.serials.clear();
    e.reader_ids.clear();
    for (node_t *x : set) {
        e.edits.push_back(edits_of(x));
        e.serials.push_back(x->fanout_serial);
    }
    for (node_t *c : e.readers) {
        e.reader_ids.push_back(c->id);
        held_readers.insert(c);
    }
    return e.readers;
}

static std::vector<node_t *> support_candidate_set(node_t *node)
{
    static node_marks_t fanin_marks, taken;
    fanin_marks.clear();
    taken.clear();
    for (int i = 0; i < node->nin; i++) fanin_marks.add(node->fanin[i]);
    std::vector<node_t *> kept;
    const id_stamps_t &marks = fanin_marks.marks;
    // The fanins first, each once, when they read only the fanins too
    // (without fanins) or not.
    for (int i = 0; i < node->nin; i++) {
        node_t *x = node->fanin[i];
        if (x == node || !taken.add(x)) continue;
        bool within = true;
        for (int k = 0; k < x->nin && within; k++) within = marks.has(static_cast<size_t>(x->fanin[k]->id));
        if (within) kept.push_back(x);
    }
    static std::vector<node_t *> set;
    set.clear();
    static node_marks_t once;
    once.clear();
    for (int i = 0; i < node->nin; i++)
        if (once.add(node->fanin[i])) set.push_back(node->fanin[i]);
    std::sort(set.begin(), set.end(), [](const node_t *a, const node_t *b) { return a->id < b->id; });
    for (node_t *c : readers_within(set, marks, 0))
        if (c != node && c->type == INTERNAL && taken.add(c)) kept.push_back(c);
    return kept;
}

// The support don't care of a node with few fanins takes the candidates
// until their union has SUPPORT_DC_NARROW_LITERALS literals (the limit on the
// product of fanins and literals applies to wider nodes only); below that
// the union of their don't cares does not depend on the order they come in,
// so they are found without the walks that order them.
static const int SUPPORT_ANY_ORDER_FANINS = 9;
// The table behind a ROM read puts hundreds of nodes on the same few
// address bits, each a candidate of every other: without a bound each took
// the don't cares of all of them, as wide as the table, and simplifying the
// table cost its size cubed.

static std::vector<node_t *> support_candidates_for_union(node_t *node)
{
    return node->nin <= SUPPORT_ANY_ORDER_FANINS ? support_candidate_set(node) : support_candidates(node);
}

// A candidate with its cube count, counted once before the sort (which
// compared each candidate many times); the sort makes the same comparisons
// as it did on the nodes, so they come in the same order.
struct counted_candidate_t {
    long cubes;
    node_t *node;
};

static int compare_cubes_asc(const void *a, const void *b)
{
    long ca = static_cast<const counted_candidate_t *>(a)->cubes;
    long cb = static_cast<const counted_candidate_t *>(b)->cubes;
    return (ca > cb) - (ca < cb);
}

static bool skip_candidate(node_t *c, node_t *node)
{
    if (c->type != INTERNAL) return false;
    int cubes = node_num_cube(c);
    // The counts first: a node's literals are counted over all its cubes.
    return cubes > 100 || cubes > 2 * node_num_cube(node) || node_num_literal(c) == 1;
}

// The OR of satisfiability don't cares, grown one node at a time. Each OR
// of two node functions permutes both covers onto their common base and
// drops contained cubes over the whole result, so ORing k don't cares into
// one node one by one costs k passes over a result that grows with k. Here
// the result is kept as its set of maximal cubes over a growing table of
// variables: a new cube is tested only against the kept cubes that can
// contain it or lie in it, found through two indexes by literal (every cube
// under its highest literal, for the cubes that may contain a new one, and
// under each of its literals, for the cubes a new one may contain: the
// rarest literal of the new cube names all of them), and the node is built
// once at the end. A whole scan per new cube made the union quadratic in
// its size. The set of maximal cubes of a union
// does not depend on the order its parts came in, and the node is built on
// the fanins in id order with its cubes in the order the OR leaves them, so
// the result is the node the one-by-one OR builds.
struct sdc_union_t {
    // A cube's literals, (variable << 1) | positive, ascending, lie in one
    // pool for all cubes (a vector per cube cost an allocation per cube of
    // every candidate's don't care).
    struct lits_t {
        const uint32_t *p;
        size_t n;
        const uint32_t *begin() const { return p; }
        const uint32_t *end() const { return p + n; }
        size_t size() const { return n; }
        bool empty() const { return n == 0; }
        uint32_t back() const { return p[n - 1]; }
        uint32_t operator[](size_t i) const { return p[i]; }
    };
    struct cube_t {
        uint32_t start; // its literals in pool
        uint32_t n;
        uint64_t sig;
        bool live;
    };
    std::vector<uint32_t> pool;
    std::vector<uint32_t> scratch; // the literals of a cube being added
    lits_t lits(const cube_t &c) const { return {pool.data() + c.start, c.n}; }
    std::vector<node_t *> vars;
    // The variable of each node of vars: open addressing, a slot in use
    // when its stamp is the current one (so a reset empties it at once).
    struct var_slot_t {
        node_t *node;
        uint32_t var;
        unsigned stamp;
    };
    std::vector<var_slot_t> var_slots;
    unsigned var_stamp = 1;
    std::vector<cube_t> cubes; // in the order they came; dead ones stay
    size_t live_count = 0;
    long literals = 0;
    std::vector<std::vector<uint32_t>> by_top; // cubes by their highest literal
    std::vector<std::vector<uint32_t>> by_lit; // cubes by each of their literals
    std::vector<uint32_t> universal;           // cubes without literals

    static uint64_t bit(uint32_t lit) { return uint64_t{1} << ((lit * 0x9E3779B1u) >> 26); }

    // Every literal of a is a literal of b (so cube b lies in cube a).
    static bool lits_subset(lits_t a, lits_t b)
    {
        if (a.size() > b.size()) return false;
        size_t j = 0;
        for (uint32_t l : a) {
            while (j < b.size() && b[j] < l) j++;
            if (j == b.size() || b[j] != l) return false;
            j++;
        }
        return true;
    }

    static size_t slot_hash(const node_t *n)
    {
        uint64_t z = (uint64_t)reinterpret_cast<uintptr_t>(n) * 0x9E3779B97F4A7C15ull;
        return (size_t)(z ^ (z >> 29));
    }

    uint32_t var_of(node_t *n)
    {
        if (2 * (vars.size() + 1) > var_slots.size()) {
            // Grown, the slots are laid again from vars.
            var_slots.assign(var_slots.empty() ? 64 : 2 * var_slots.size(), {nullptr, 0, 0});
            var_stamp = 1;
            const size_t mask = var_slots.size() - 1;
            for (uint32_t v = 0; v < vars.size(); v++) {
                size_t i = slot_hash(vars[v]) & mask;
                while (var_slots[i].stamp == var_stamp) i = (i + 1) & mask;
                var_slots[i] = {vars[v], v, var_stamp};
            }
        }
        const size_t mask = var_slots.size() - 1;
        size_t i = slot_hash(n) & mask;
        for (; var_slots[i].stamp == var_stamp; i = (i + 1) & mask)
            if (var_slots[i].node == n) return var_slots[i].var;
        uint32_t v = (uint32_t)vars.size();
        vars.push_back(n);
        var_slots[i] = {n, v, var_stamp};
        return v;
    }

    size_t lists_used = 0; // the lists of by_top and by_lit this use has touched

    std::vector<uint32_t> &list_of(std::vector<std::vector<uint32_t>> &table, uint32_t lit)
    {
        if (table.size() <= lit) table.resize((size_t)lit + 1);
        if (lists_used <= lit) lists_used = (size_t)lit + 1;
        return table[lit];
    }

    // Empty again, its buffers kept for the next union (one is made for
    // every node simplified).
    void reset()
    {
        vars.clear();
        if (++var_stamp == 0) {
            for (var_slot_t &e : var_slots) e.stamp = 0;
            var_stamp = 1;
        }
        cubes.clear();
        live_count = 0;
        literals = 0;
        for (size_t l = 0; l < lists_used; l++) {
            if (l < by_top.size()) by_top[l].clear();
            if (l < by_lit.size()) by_lit[l].clear();
        }
        lists_used = 0;
        universal.clear();
        pool.clear();
        scratch.clear();
    }

    // Drops the dead ids of a list (they are skipped anyway; this keeps the
    // lists from growing with the cubes that went).
    void prune(std::vector<uint32_t> &list)
    {
        list.erase(std::remove_if(list.begin(), list.end(), [&](uint32_t id) { return !cubes[id].live; }),
                   list.end());
    }

    bool held_by_kept(lits_t a, uint64_t a_sig)
    {
        for (uint32_t id : universal)
            if (cubes[id].live) return true;
        // A kept cube that contains a has all its literals in a, its
        // highest one among them.
        for (uint32_t l : a) {
            if (l >= by_top.size()) continue;
            std::vector<uint32_t> &list = by_top[l];
            size_t dead = 0;
            for (uint32_t id : list) {
                const cube_t &b = cubes[id];
                if (!b.live)
                    dead++;
                else if ((b.sig & ~a_sig) == 0 && lits_subset(lits(b), a))
                    return true;
            }
            if (dead > 16 && dead > list.size() / 2) prune(list);
        }
        return false;
    }

    void kill(cube_t &b)
    {
        b.live = false;
        live_count--;
        literals -= (long)b.n;
    }

    // Adds the cube whose literals are in scratch.
    void add_cube(uint64_t a_sig)
    {
        const lits_t a{scratch.data(), scratch.size()};
        if (held_by_kept(a, a_sig)) return;
        if (a.empty()) {
            for (cube_t &b : cubes)
                if (b.live) kill(b);
        } else {
            // Every kept cube inside a has a's rarest literal.
            uint32_t rare = a[0];
            size_t best = SIZE_MAX;
            for (uint32_t l : a) {
                size_t n = l < by_lit.size() ? by_lit[l].size() : 0;
                if (n < best) {
                    best = n;
                    rare = l;
                }
            }
            if (best > 0) {
                std::vector<uint32_t> &list = by_lit[rare];
                size_t dead = 0;
                for (uint32_t id : list) {
                    cube_t &b = cubes[id];
                    if (!b.live) {
                        dead++;
                        continue;
                    }
                    if ((a_sig & ~b.sig) == 0 && lits_subset(a, lits(b))) {
                        kill(b);
                        dead++;
                    }
                }
                if (dead > 16 && dead > list.size() / 2) prune(list);
            }
        }
        uint32_t id = (uint32_t)cubes.size();
        if (a.empty())
            universal.push_back(id);
        else {
            std::vector<uint32_t> &top = list_of(by_top, a.back());
            top.push_back(id);
            for (uint32_t l : a) list_of(by_lit, l).push_back(id);
        }
        literals += (long)a.size();
        live_count++;
        cubes.push_back({(uint32_t)pool.size(), (uint32_t)a.size(), a_sig, true});
        pool.insert(pool.end(), scratch.begin(), scratch.end());
    }

    // ORs in f (a node with distinct fanins, as every OR builds).
    void add(node_t *f)
    {
        std::vector<uint32_t> map((size_t)f->nin);
        for (int i = 0; i < f->nin; i++) map[(size_t)i] = var_of(f->fanin[i]);
        for (int k = 0; k < f->F->count; k++) {
            set_t c = sf_set(f->F, k);
            scratch.clear();
            for (int i = 0; i < f->nin; i++) {
                int lit = node_get_literal(c, i);
                if (lit == NODE_LIT_ABSENT) continue;
                scratch.push_back(map[(size_t)i] << 1 | (lit == NODE_LIT_POS ? 1u : 0u));
            }
            std::sort(scratch.begin(), scratch.end());
            uint64_t sig = 0;
            for (uint32_t l : scratch) sig |= bit(l);
            add_cube(sig);
        }
    }

    // The union as a node over the variables its cubes use, in id order;
    // `last`, when given and of a higher id than all of them, is put after
    // them without a literal in any cube.
    node_t *to_node(node_t *last = nullptr)
    {
        if (live_count == 0) return node_constant(0);
        std::vector<char> used(vars.size(), 0);
        for (const cube_t &c : cubes)
            if (c.live)
                for (uint32_t l : lits(c)) used[l >> 1] = 1;
        std::vector<uint32_t> order;
        for (uint32_t v = 0; v < vars.size(); v++)
            if (used[v]) order.push_back(v);
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return vars[a]->id < vars[b]->id; });
        if (last != nullptr && (order.empty() || vars[order.back()]->id < last->id)) {
            uint32_t v = var_of(last);
            used.resize(vars.size(), 0);
            order.push_back(v);
        }
        int n = (int)order.size();
        std::vector<int> pin(vars.size(), -1);
        node_t **base = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
        for (int i = 0; i < n; i++) {
            base[i] = vars[order[(size_t)i]];
            pin[order[(size_t)i]] = i;
        }
        // The order the OR's containment pass leaves: by size (the set
        // bits, keyed as it keys them), then by content as numbers, larger
        // first. A cube's set bits are those of the empty cube less one per
        // literal, so both are read off its literals: the cube with fewer
        // literals first, and of two with as many, the one whose highest
        // cleared bit not cleared in the other is lower. The don't care of
        // a node with many support candidates spans the variables of all of
        // them, and sorting the dense cubes cost their width per comparison.
        std::vector<uint32_t> cleared; // per live cube its cleared bits, descending
        std::vector<std::pair<uint32_t, uint32_t>> span; // per live cube: first cleared bit, count
        std::vector<uint32_t> live;
        bool one_per_variable = true;
        for (uint32_t id = 0; id < cubes.size(); id++) {
            const cube_t &c = cubes[id];
            if (!c.live) continue;
            live.push_back(id);
            uint32_t first = (uint32_t)cleared.size();
            const lits_t cl = lits(c);
            for (size_t k = 0; k < cl.size(); k++) {
                uint32_t l = cl[k];
                if (k > 0 && (cl[k - 1] >> 1) == (l >> 1)) one_per_variable = false;
                // A positive literal leaves the pair 10, a negative one 01.
                cleared.push_back(2 * (uint32_t)pin[l >> 1] + ((l & 1) ? 0u : 1u));
            }
            std::sort(cleared.begin() + first, cleared.end(), std::greater<uint32_t>());
            span.push_back({first, c.n});
        }
        cover_t *sorted;
        if (one_per_variable) {
            std::vector<uint32_t> order(live.size());
            for (uint32_t k = 0; k < order.size(); k++) order[k] = k;
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                if (span[a].second != span[b].second) return span[a].second < span[b].second;
                const uint32_t *x = &cleared[span[a].first], *y = &cleared[span[b].first];
                for (uint32_t k = 0; k < span[a].second; k++)
                    if (x[k] != y[k]) return x[k] < y[k];
                return false;
            });
            sorted = sf_create((int)live_count, 2 * n);
            for (uint32_t k : order) {
                set_t s = sf_set(sorted, sorted->count++);
                set_all(s, 2 * n);
                for (uint32_t l : lits(cubes[live[k]]))
                    node_set_literal(s, pin[l >> 1], (l & 1) ? NODE_LIT_POS : NODE_LIT_NEG);
                set_put_key(s, (unsigned)(2 * n - (int)span[k].second));
            }
        } else {
            // Both literals of a variable: the later one written stands.
            cover_t *F = sf_create((int)live_count, 2 * n);
            set_t s = set_new(2 * n);
            for (uint32_t id : live) {
                set_all(s, 2 * n);
                for (uint32_t l : lits(cubes[id]))
                    node_set_literal(s, pin[l >> 1], (l & 1) ? NODE_LIT_POS : NODE_LIT_NEG);
                sf_add_set(F, s);
            }
            set_free(s);
            set_t *list = sf_sorted_list(F, cube_compare_desc);
            sorted = sf_from_list(list, F->count, F->sf_size);
            sf_release(F);
        }
        node_t *result = node_from_cover(sorted, base, n);
        result->fanins_distinct = 1;
        result->scc_minimal = 1;
        return result;
    }
};

// A full product of k fanins, read with the other nodes that are full
// products of the same fanins (each true at one other point of them): a
// cube of a cover that holds the node's point can use no positive literal
// of those nodes, and with s literals of the fanins it meets 2^(k-s) points
// of them, 2^(k-s) - 1 of which it must shut out one by one through
// negative literals of those nodes, so it has at least k literals, and a
// factored form has at least as many literals as each of its cubes.
// Nothing smaller than the node exists, whatever part of those don't cares
// the filter keeps.
//
// The same holds of a sum of k single literals of distinct fanins (false at
// one point of them), and of candidates of either shape: a factored form
// and its complement (De Morgan's) have as many literals, and a literal of
// a sum is the negated literal of the product of the opposite phases, so
// the sums become products over the same points and the bound carries
// over. The decoders of a register file or a RAM, each "address differs
// from k", are such sums; each had the don't cares of all the others, and
// the minimiser's run on them (which keeps every literal, each one
// essential) cost the size of the table.
static bool single_full_product(node_t *node)
{
    return node->type == INTERNAL && node->F != nullptr && node->nin > 0 && node->F->count == 1 &&
           node_num_literal(node) == node->nin;
}

// A sum of single literals, one cube per fanin, each fanin in one cube.
static bool single_literal_sum(node_t *node)
{
    if (node->type != INTERNAL || node->F == nullptr || node->nin == 0 || node->F->count != node->nin ||
        node_num_literal(node) != node->nin)
        return false;
    // nin cubes holding nin literals: each cube one literal unless some
    // cube holds none (the whole space); and no pin twice.
    static std::vector<char> used;
    used.assign((size_t)node->nin, 0);
    for (int k = 0; k < node->F->count; k++) {
        const unsigned int *cube = node_get_cube(node, k);
        int found = -1;
        for (int i = 0; i < node->nin; i++)
            if (node_get_literal(cube, i) != NODE_LIT_ABSENT) {
                if (found >= 0) return false;
                found = i;
            }
        if (found < 0 || used[(size_t)found]) return false;
        used[(size_t)found] = 1;
    }
    return true;
}

// The point of a product or a single-literal sum: per pin, the literal
// (NODE_LIT_POS or NODE_LIT_NEG) the fanin's value there has as the
// product's literal: the product's own literal, a sum's literal negated.
static bool node_point(node_t *node, std::vector<int> &point)
{
    point.assign((size_t)node->nin, NODE_LIT_ABSENT);
    if (single_full_product(node)) {
        const unsigned int *cube = node_get_cube(node, 0);
        for (int i = 0; i < node->nin; i++) point[(size_t)i] = node_get_literal(cube, i);
        return true;
    }
    if (!single_literal_sum(node)) return false;
    for (int k = 0; k < node->F->count; k++) {
        const unsigned int *cube = node_get_cube(node, k);
        for (int i = 0; i < node->nin; i++) {
            int lit = node_get_literal(cube, i);
            if (lit != NODE_LIT_ABSENT) point[(size_t)i] = lit == NODE_LIT_POS ? NODE_LIT_NEG : NODE_LIT_POS;
        }
    }
    return true;
}

static bool point_node(node_t *node) { return single_full_product(node) || single_literal_sum(node); }

// dc_support_cannot_shorten for a product or single-literal sum, given its
// support candidates.
static bool cannot_shorten_among(node_t *node, const std::vector<node_t *> &candidates)
{
    static std::vector<int> own, other;
    if (!node_point(node, own)) return false;
    // Each fanin's pin, in a table by node id kept from call to call (a
    // hash map looked up for every fanin of every candidate was most of
    // the test's cost on a table of products).
    struct pin_slot_t {
        unsigned generation;
        int pin;
    };
    static id_pages_t<pin_slot_t> pins;
    static unsigned generation = 0;
    if (++generation == 0) {
        pins.zero_all();
        generation = 1;
    }
    for (int i = 0; i < node->nin; i++) {
        pin_slot_t &slot = pins.at(static_cast<size_t>(node->fanin[i]->id));
        if (slot.generation == generation) return false;
        slot.generation = generation;
        slot.pin = i;
    }
    auto pin_of = [&](const node_t *x) {
        const pin_slot_t *slot = pins.find(static_cast<size_t>(x->id));
        return slot != nullptr && slot->generation == generation ? slot->pin : -1;
    };
    std::vector<char> phase_seen((size_t)node->nin);
    for (node_t *c : candidates) {
        if (c->type != INTERNAL || skip_candidate(c, node)) continue;
        if (c->nin != node->nin || !node_point(c, other)) return false;
        bool differs = false;
        std::fill(phase_seen.begin(), phase_seen.end(), 0);
        for (int i = 0; i < c->nin; i++) {
            int at = pin_of(c->fanin[i]);
            if (at < 0 || phase_seen[(size_t)at]) return false;
            phase_seen[(size_t)at] = 1;
            if (other[(size_t)i] != own[(size_t)at]) differs = true;
        }
        if (!differs) return false;
    }
    return true;
}

// The readers of a set that many nodes read (the decoders of a table) are
// asked about again for each of them: what cannot_shorten_among needs of
// each reader is kept per set, with what it was found from (each reader's
// id, fanins and cover), and used while the readers and all of that are
// the same. A reader that is no point of the set (not a product or
// single-literal sum of all its members, each once) blocks every node of
// the set whose limit on the cubes of candidates it is within; the points
// are found by content, so each node asks for its own point, not for all of
// the others'. Small sets go through cannot_shorten_among directly.
namespace {
struct point_member_t {
    node_t *node;
    int id, nin, type, count, words_per_set, sf_size;
    size_t fanin_at, word_at;
    bool counted; // a point of the set, more than one literal
};
struct point_summary_t {
    std::vector<point_member_t> members;
    std::unordered_map<int, size_t> member_at; // by id
    size_t log_at = 0;                         // the change log's length when last checked
    std::vector<node_t *> fanins;
    std::vector<int> fanin_ids;
    std::vector<set_word_t> words;
    std::vector<signed char> points; // per member, its point by set position
    int min_blocking_cubes = 0;      // over readers no point of the set; INT_MAX without
    std::unordered_map<uint64_t, std::vector<size_t>> by_point;
};
std::unordered_map<std::string, point_summary_t> point_summaries;
const size_t POINT_SUMMARY_READERS = 64;

uint64_t point_hash(const signed char *point, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++) h = (h ^ (uint64_t)(unsigned char)point[i]) * 1099511628211ull;
    return h;
}

bool member_unchanged(const point_summary_t &s, const point_member_t &m)
{
    node_t *n = m.node;
    if (n->id != m.id || n->nin != m.nin || (int)n->type != m.type) return false;
    for (int i = 0; i < n->nin; i++)
        if (s.fanins[m.fanin_at + (size_t)i] != n->fanin[i] || s.fanin_ids[m.fanin_at + (size_t)i] != n->fanin[i]->id)
            return false;
    if (m.count < 0) return n->F == nullptr;
    const cover_t *F = n->F;
    if (F == nullptr || F->count != m.count || F->words_per_set != m.words_per_set || F->sf_size != m.sf_size)
        return false;
    size_t words = (size_t)F->count * (size_t)F->words_per_set;
    return words == 0 || std::memcmp(F->data, s.words.data() + m.word_at, words * sizeof(set_word_t)) == 0;
}
} // namespace

namespace {
// The members of the summaries whose nodes were reported changed (by id,
// a freed one as -1 - id), in the order reported. With a summary checked member by member at some length of
// the log, only the members among the entries since then need checking
// again: a summary's readers are the same nodes (the list is compared),
// and a node's function, fanins and life change only through the daemons'
// reports. Trusted only where the daemons were heard in the command.
struct change_log_t {
    bool live = false;
    bool heard = false;
    id_stamps_t watched;
    std::vector<long> entries;
};
change_log_t change_log;
} // namespace

void simp_note_node_change(node_t *node, bool freed)
{
    if (freed && !held_readers.empty()) held_readers.erase(node);
    change_log.heard = true;
    if (change_log.live && change_log.watched.has(static_cast<size_t>(node->id)))
        change_log.entries.push_back(freed ? -1L - node->id : (long)node->id);
}

void simp_change_log_start()
{
    change_log.entries.clear();
    change_log.watched.clear();
    change_log.heard = false;
    node_release(node_constant(0));
    change_log.live = change_log.heard;
}

static void point_summaries_clear()
{
    point_summaries.clear();
    change_log.live = false;
    change_log.entries.clear();
    change_log.watched.clear();
}

namespace {
// Whether the summary, found the same reader by reader, still holds: each
// member checked, or with the log live those reported since it was last.
bool members_unchanged(point_summary_t &s)
{
    if (!change_log.live) {
        for (const point_member_t &m : s.members)
            if (!member_unchanged(s, m)) return false;
        return true;
    }
    const std::vector<long> &log = change_log.entries;
    for (size_t k = s.log_at; k < log.size(); k++) {
        long e = log[k];
        auto it = s.member_at.find((int)(e < 0 ? -1L - e : e));
        if (it == s.member_at.end()) continue;
        if (e < 0 || !member_unchanged(s, s.members[it->second])) return false;
    }
    s.log_at = log.size();
    return true;
}
} // namespace

// `pos` gives each member of the set its position, -1 for other nodes.
static void build_point_summary(point_summary_t &s, const std::vector<node_t *> &readers, size_t width,
                                const std::function<int(const node_t *)> &pos)
{
    s = point_summary_t();
    s.min_blocking_cubes = INT32_MAX;
    s.log_at = change_log.entries.size();
    static std::vector<int> point;
    std::vector<signed char> at(width);
    std::vector<char> seen(width);
    for (node_t *c : readers) {
        point_member_t m{};
        m.node = c;
        m.id = c->id;
        m.nin = c->nin;
        m.type = (int)c->type;
        m.fanin_at = s.fanins.size();
        for (int i = 0; i < c->nin; i++) {
            s.fanins.push_back(c->fanin[i]);
            s.fanin_ids.push_back(c->fanin[i]->id);
        }
        m.count = -1;
        if (c->F != nullptr) {
            const cover_t *F = c->F;
            m.count = F->count;
            m.words_per_set = F->words_per_set;
            m.sf_size = F->sf_size;
            m.word_at = s.words.size();
            s.words.insert(s.words.end(), F->data, F->data + (size_t)F->count * (size_t)F->words_per_set);
        }
        size_t index = s.members.size();
        s.member_at[c->id] = index;
        if (change_log.live) change_log.watched.add(static_cast<size_t>(c->id));
        s.points.resize(s.points.size() + width, 0);
        if (c->type == INTERNAL && node_num_literal(c) != 1) {
            bool ok = (size_t)c->nin == width && node_point(c, point);
            std::fill(seen.begin(), seen.end(), 0);
            for (int i = 0; i < c->nin && ok; i++) {
                int p = pos(c->fanin[i]);
                ok = p >= 0 && !seen[(size_t)p];
                if (!ok) break;
                seen[(size_t)p] = 1;
                at[(size_t)p] = (signed char)point[(size_t)i];
            }
            if (ok) {
                m.counted = true;
                std::copy(at.begin(), at.end(), s.points.begin() + (long)(index * width));
                s.by_point[point_hash(at.data(), width)].push_back(index);
            } else if (node_num_cube(c) < s.min_blocking_cubes) {
                s.min_blocking_cubes = node_num_cube(c);
            }
        }
        s.members.push_back(m);
    }
}

// Whether no reader of the set but the node blocks it (see above): the
// node a point of distinct fanins, the set its fanins.
static bool summary_allows(node_t *node, const std::string &key, const std::vector<node_t *> &readers,
                           const std::vector<node_t *> &set)
{
    point_summary_t &s = point_summaries[key];
    bool same = s.members.size() == readers.size() && !s.members.empty();
    for (size_t k = 0; k < readers.size() && same; k++) same = s.members[k].node == readers[k];
    same = same && members_unchanged(s);
    size_t width = set.size();
    auto pos = [&](const node_t *x) {
        auto it = std::lower_bound(set.begin(), set.end(), x, [](const node_t *a, const node_t *b) { return a->id < b->id; });
        return it != set.end() && *it == x ? (int)(it - set.begin()) : -1;
    };
    if (!same) build_point_summary(s, readers, width, pos);
    // Candidates of more cubes than this are left out (skip_candidate).
    int limit = std::min(100, 2 * node_num_cube(node));
    if (s.min_blocking_cubes <= limit) return false;
    static std::vector<int> own;
    node_point(node, own);
    std::vector<signed char> at(width);
    for (int i = 0; i < node->nin; i++) at[(size_t)pos(node->fanin[i])] = (signed char)own[(size_t)i];
    auto found = s.by_point.find(point_hash(at.data(), width));
    if (found == s.by_point.end()) return true;
    for (size_t index : found->second) {
        const point_member_t &m = s.members[index];
        if (m.node == node || m.count > limit) continue;
        if (std::equal(at.begin(), at.end(), s.points.begin() + (long)(index * width))) return false;
    }
    return true;
}

// dc_support_cannot_shorten for a node, given that it is a product or a
// single-literal sum: the candidates are support_candidate_set's, the
// node's fanins reading only its fanins and the readers of its fanins.
static bool cannot_shorten(node_t *node)
{
    static node_marks_t fanin_marks, taken, once;
    fanin_marks.clear();
    taken.clear();
    for (int i = 0; i < node->nin; i++) fanin_marks.add(node->fanin[i]);
    const id_stamps_t &marks = fanin_marks.marks;
    std::vector<node_t *> direct;
    for (int i = 0; i < node->nin; i++) {
        node_t *x = node->fanin[i];
        if (x == node || !taken.add(x)) continue;
        bool within = true;
        for (int k = 0; k < x->nin && within; k++) within = marks.has(static_cast<size_t>(x->fanin[k]->id));
        if (within) direct.push_back(x);
    }
    static std::vector<node_t *> set;
    set.clear();
    once.clear();
    for (int i = 0; i < node->nin; i++)
        if (once.add(node->fanin[i])) set.push_back(node->fanin[i]);
    std::sort(set.begin(), set.end(), [](const node_t *a, const node_t *b) { return a->id < b->id; });
    const std::vector<node_t *> &readers = readers_within(set, marks, 0);
    if (readers.size() < POINT_SUMMARY_READERS) {
        for (node_t *c : readers)
            if (c != node && c->type == INTERNAL && taken.add(c)) direct.push_back(c);
        return cannot_shorten_among(node, direct);
    }
    // The node's own checks (a point, its fanins distinct) come with those
    // of its fanins; the readers' list is kept by the cache, not copied.
    if (!cannot_shorten_among(node, direct)) return false;
    std::string key;
    key.reserve(set.size() * sizeof(int));
    for (node_t *x : set) key.append(reinterpret_cast<const char *>(&x->id), sizeof x->id);
    return summary_allows(node, key, readers, set);
}

bool dc_support_cannot_shorten(node_t *node) { return point_node(node) && cannot_shorten(node); }

// Whether the candidate's satisfiability don't care, merged on its own as
// the filter's merge of adjacent cubes merges it, is one cube of a single
// literal of the candidate itself: so it is for a candidate whose function
// is a constant however its cover is written, the parts of a long constant
// table where the table is all ones. Known once per candidate for the
// command.
static bool lone_literal_sdc(node_t *c, sdc_entry_t &e)
{
    if (e.lone < 0) {
        sdc_union_t alone;
        alone.add(e.sdc);
        node_t *merged = alone.to_node();
        // Its variables come in id order.
        e.top = merged->nin > 0 ? merged->fanin[merged->nin - 1] : nullptr;
        if (merged->nin > 0) node_merge_adjacent_cubes(merged);
        e.lone = merged->nin == 1 && merged->fanin[0] == c && merged->F->count == 1 ? 1 : 0;
        node_release(merged);
    }
    return e.lone == 1;
}

// Every fanin of the node is distinct and has a literal in its cover.
static bool fanins_distinct_and_used(node_t *node)
{
    static node_marks_t marks;
    marks.clear();
    for (int i = 0; i < node->nin; i++) {
        if (!marks.add(node->fanin[i])) return false;
        bool used = false;
        for (int k = 0; k < node->F->count && !used; k++)
            used = node_get_literal(node_get_cube(node, k), i) != NODE_LIT_ABSENT;
        if (!used) return false;
    }
    return true;
}

// The support don't care, or with drop_lone what the exact filter leaves of
// it the same: the don't cares of the candidates whose merged don't care is
// a lone literal of their own are left out (a table's readers had every
// constant part of the table in their don't care, as wide as the table).
//
// Why the rest comes out of the filter unchanged, for a node of distinct
// fanins that all appear in its cover, when such a candidate t is not a
// fanin of the node and reads no other candidate: every cube of a
// satisfiability don't care holds its own node's literal (without it, it
// would meet both values of the node at one point), and no other cube can
// hold t's, so t's cubes neither contain nor are contained in nor merge
// with those of another candidate; the union and the merge treat them apart
// and leave t its single cube, whose column no other row has. Its order
// among the merged cubes is by content, no two of them equal but for one
// variable (they would have merged), so the others keep their order as long
// as the layout keeps its last variable, whose literal the sort ignores:
// that one is kept as a variable without literals. The exact filter drops
// the lone row in its first pass (no node row reaches it), which excludes
// the same column with or without it: a lone column has one element, and
// of the columns tied at the top the node's come first, each of them used.
// What that pass leaves is what the filter goes on from either way.
static node_t *support_dc_among(node_t *node, const std::vector<node_t *> &kept, bool drop_lone)
{
    static std::vector<counted_candidate_t> sorted;
    sorted.clear();
    // One candidate is never compared (nor counted).
    for (node_t *c : kept) sorted.push_back({kept.size() >= 2 ? node_num_cube(c) : 0, c});
    sort_records(sorted.data(), (int)sorted.size(), (int)sizeof(counted_candidate_t), compare_cubes_asc);
    static sdc_union_t dc;
    dc.reset();
    long nin = node->nin;
    // The candidates left out still count toward the narrow bound with the
    // literals their cubes would bring (none of them meets another
    // candidate's), so leaving them out changes nothing in what the others
    // bring.
    drop_lone = drop_lone && nin <= SUPPORT_ANY_ORDER_FANINS && node->F != nullptr && fanins_distinct_and_used(node);
    long dropped = 0;
    static node_marks_t fanin_of_node, candidate;
    if (drop_lone) {
        fanin_of_node.clear();
        for (int i = 0; i < nin; i++) fanin_of_node.add(node->fanin[i]);
        candidate.clear();
        for (node_t *c : kept)
            if (c->type == INTERNAL) candidate.add(c);
    }
    node_t *last = nullptr; // the highest variable of the candidates left out
    for (const counted_candidate_t &entry : sorted) {
        node_t *c = entry.node;
        if (skip_candidate(c, node)) continue;
        long lits = dc.literals + dropped;
        if ((nin > SUPPORT_ANY_ORDER_FANINS && nin * lits > 6000) || (nin >= 50 && nin * lits > 3000) ||
            lits > SUPPORT_DC_NARROW_LITERALS)
            break;
        if (c->type != INTERNAL) continue;
        sdc_entry_t &e = cached_entry(c);
        if (drop_lone && !fanin_of_node.has(c)) {
            bool reads_candidate = false;
            for (int k = 0; k < c->nin && !reads_candidate; k++) reads_candidate = candidate.has(c->fanin[k]);
            if (!reads_candidate && lone_literal_sdc(c, e)) {
                dropped += node_num_literal(e.sdc);
                if (e.top != nullptr && (last == nullptr || e.top->id > last->id)) last = e.top;
                continue;
            }
        }
        dc.add(e.sdc);
    }
    return dc.to_node(last);
}

node_t *dc_support(node_t *node) { return support_dc_among(node, support_candidates_for_union(node), false); }

node_t *dc_support_unless_unshortenable(node_t *node, bool exact_filter_follows)
{
    // Whether the node can be shortened does not hang on the order of the
    // candidates: it is asked of the set, found without the walks that put
    // them in order (a table of full products reads the same inputs, and
    // those walks went over the whole table for each of its products).
    if (point_node(node) && cannot_shorten(node)) return nullptr;
    return support_dc_among(node, support_candidates_for_union(node), exact_filter_follows);
}

int simp_level_of(hash_table_t *table, node_t *node)
{
    void *value = nullptr;
    if (table == nullptr || !hash_table_lookup(table, node, &value)) return 0;
    return (int)reinterpret_cast<intptr_t>(value);
}

hash_table_t *simp_level_table(network_t *network)
{
    hash_table_t *table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    array_t *order = network_dfs(network);
    for (int i = 0; i < array_n(order); i++) {
        node_t *n = array_fetch(node_t *, order, i);
        if (n->type == PRIMARY_INPUT) continue;
        int level = 0;
        for (int k = 0; k < n->nin; k++) {
            int l = simp_level_of(table, n->fanin[k]);
            if (l > level) level = l;
        }
        hash_table_insert(table, n, reinterpret_cast<void *>((intptr_t)(level + 1)));
    }
    array_release(order);
    return table;
}

node_t *dc_level(node_t *node, hash_table_t *table)
{
    // Only the candidates ORed in (internal, not skipped, of a lower level)
    // make the don't care, and the size bound is checked before each of
    // them on what those before brought: their order among themselves is
    // all that counts. With one of them or none the candidates need no
    // order (a node among the hundreds of decoders of a large CASE, all of
    // one level, had all of them put in order for each, none of them used).
    int level = simp_level_of(table, node);
    auto taken = [&](node_t *c) {
        return c->type == INTERNAL && simp_level_of(table, c) < level && !skip_candidate(c, node);
    };
    std::vector<node_t *> set = support_candidate_set(node);
    std::vector<node_t *> used;
    for (node_t *c : set)
        if (taken(c)) used.push_back(c);
    if (used.size() > 1) {
        used.clear();
        for (node_t *c : support_candidates_ordered(node, std::move(set)))
            if (taken(c)) used.push_back(c);
    }
    node_t *dc = node_constant(0);
    long lits = 0;
    long nin = node->nin;
    for (node_t *c : used) {
        if (nin > 15 && nin * lits > 6000) break;
        node_t *next = node_or(dc, cached_sdc(c));
        node_release(dc);
        dc = next;
        lits = node_num_literal(dc);
    }
    return dc;
}
