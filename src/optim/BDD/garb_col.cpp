// The copying collector: live nodes are copied into the other half-space,
// the unique table is rebuilt from the copies and the computed tables keep
// the entries whose nodes survived, re-keyed with the copies' edges.
#include <cstdlib>
#include <cstring>

#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"

static const char *const GARB_COL = "optim/BDD/GARB_COL";

static void gc_flip(bdd_manager_t *m)
{
    m->current_half = 1 - m->current_half;
    bdd_halfspace_t *hs = &m->half[m->current_half];
    if (hs->inuse != nullptr) {
        *hs->append = hs->spare;
        hs->spare = hs->inuse;
    }
    hs->inuse = nullptr;
    hs->append = &hs->inuse;
    m->block = nullptr;
    m->block_index = 0;
    m->stats.nodes_used = 0;
    m->stats.nodes_unused = m->stats.nodes_total;
}

// A node's copy in the half being filled. While the current block has room
// this is bdd_node_new's own allocation, made here in line: every live node
// is copied once per collection, and the call was a large part of the
// collector's time. A full block goes through bdd_node_new.
static inline bdd_edge_t gc_copy(bdd_manager_t *m, const bdd_node *from)
{
    bdd_nodeBlock *b = m->block;
    if (b == nullptr || m->block_index >= BDD_NODES_PER_BLOCK) return bdd_node_new(m, from->id, from->T, from->E);
    return bdd_fill_next_slot(m, from->id, from->T, from->E, 0);
}

static inline bdd_edge_t gc_forward(bdd_manager_t *m, bdd_edge_t e)
{
    if (e == 0) return 0;
    bdd_node *n = bdd_edge_node(m, e);
    if (n->id == BDD_FORWARDED_ID) return n->T ^ (e & 1u);
    bdd_edge_t copy = gc_copy(m, n);
    // The copy may have grown the node store, which moves it.
    n = bdd_edge_node(m, e);
    n->id = BDD_FORWARDED_ID;
    n->T = copy;
    return copy ^ (e & 1u);
}

bdd_edge_t bdd_gc_forward_node(bdd_manager_t *m, bdd_edge_t e) { return gc_forward(m, e); }

// A regular, non-zero edge to a node that was copied: its copy's edge; else 0.
static inline bdd_edge_t survivor(const bdd_manager_t *m, bdd_edge_t e)
{
    if (e == 0 || bdd_is_complemented(e)) return 0;
    const bdd_node *n = bdd_edge_node(m, e);
    return n->id == BDD_FORWARDED_ID ? n->T : 0;
}

// The adhoc table's entries whose keys and result survived, re-keyed with
// the copies' edges within the table.
static void gc_rehash_adhoc(bdd_manager_t *m)
{
    bdd_adhoccache_rekey(m, [](const bdd_manager_t *m, bdd_adhoc_slot_t &k) {
        bdd_edge_t a = survivor(m, k.a), b = survivor(m, k.b);
        bdd_edge_t nr = k.r == 0 ? 0 : survivor(m, k.r);
        if (a == 0 || b == 0 || (k.r != 0 && nr == 0)) return false;
        k.a = a;
        k.b = b;
        k.r = nr;
        return true;
    });
}

static void gc_forward_roots(bdd_manager_t *m)
{
    m->one = bdd_gc_forward_node(m, m->one);
    for (bdd_handleBlock *b = m->handle_blocks; b != nullptr; b = b->next)
        for (int i = 0; i < BDD_HANDLES_PER_BLOCK; i++)
            if (!b->handles[i].free) b->handles[i].edge = bdd_gc_forward_node(m, b->handles[i].edge);
    // Newest frame first and, within a frame, its last variable first: the
    // order of the copies decides the edges the survivors get.
    for (bdd_safeframe_t *f = m->frames; f != nullptr; f = f->prev) {
        if (f->edges != nullptr)
            for (int i = f->count - 1; i >= 0; i--) f->edges[i] = bdd_gc_forward_node(m, f->edges[i]);
        else
            for (int i = f->count - 1; i >= 0; i--) *f->vars[i] = bdd_gc_forward_node(m, *f->vars[i]);
    }
    gc_rehash_adhoc(m);
}

// The scan's own copying: the block being filled, its next slot and the
// node store are held here and written back (or read again) around any
// call that reads or changes them in the manager. Stores to the copies may
// alias the manager's counters, so going through the manager reloaded them
// at every copy.
struct gc_cursor_t {
    bdd_node *nodes;      // the manager's node store
    bdd_nodeBlock *block; // the block being filled, or none
    bdd_node *to;         // its first node
    uint32_t to_slot;     // its block number times 1024
    int index;
    int32_t copied; // copies not yet counted in the statistics
};

static void gc_cursor_load(const bdd_manager_t *m, gc_cursor_t &c)
{
    c.nodes = m->nodes;
    c.block = m->block;
    c.index = m->block_index;
    c.to = c.block != nullptr ? bdd_block_nodes(m, c.block) : nullptr;
    c.to_slot = c.block != nullptr ? c.block->number << 10 : 0;
}

static void gc_cursor_flush(bdd_manager_t *m, gc_cursor_t &c)
{
    m->block_index = c.index;
    if (c.block != nullptr) c.block->used = c.index; // the block is filled from its first slot
    m->stats.nodes_used += c.copied;
    m->stats.nodes_unused -= c.copied;
    c.copied = 0;
}

// gc_forward with the cursor's copying: the same copies in the same order.
[[gnu::always_inline]] static inline bdd_edge_t gc_forward_scan(bdd_manager_t *m, gc_cursor_t &c, bdd_edge_t e)
{
    if (e == 0) return 0;
    bdd_node *n = &c.nodes[e >> 1];
    if (n->id == BDD_FORWARDED_ID) return n->T ^ (e & 1u);
    bdd_edge_t copy;
    if (c.to != nullptr && c.index < BDD_NODES_PER_BLOCK) {
        bdd_node *to = &c.to[c.index++];
        to->id = n->id;
        to->T = n->T;
        to->E = n->E;
        to->next = 0;
        c.copied++;
        copy = (c.to_slot | (uint32_t)c.index) << 1;
    } else {
        gc_cursor_flush(m, c);
        copy = bdd_node_new(m, n->id, n->T, n->E);
        gc_cursor_load(m, c);
        n = &c.nodes[e >> 1]; // the node store may have moved
    }
    n->id = BDD_FORWARDED_ID;
    n->T = copy;
    return copy ^ (e & 1u);
}

// One node at the scan: its children forwarded and the node filed in the
// unique table's chain.
[[gnu::always_inline]] static inline void gc_scan_node(bdd_manager_t *m, gc_cursor_t &c, uint32_t slot,
                                                       bdd_edge_t *buckets, uint32_t shift)
{
    bdd_edge_t T = gc_forward_scan(m, c, c.nodes[slot].T);
    bdd_edge_t E = gc_forward_scan(m, c, c.nodes[slot].E);
    bdd_node *n = &c.nodes[slot];
    n->T = T;
    n->E = E;
    uint32_t b = bdd_unique_hash(n->id, T, E, shift);
    n->next = buckets[b];
    buckets[b] = slot << 1;
}

// A child forwarded while the block being filled has room for it: the
// copy goes to `to`, whose edge is to_edge. The copy's chain link is set
// when the scan reaches it.
[[gnu::always_inline]] static inline bdd_edge_t gc_forward_fast(bdd_node *nodes, bdd_edge_t e, bdd_node *&to,
                                                                bdd_edge_t &to_edge)
{
    bdd_node *n = &nodes[e >> 1];
    if (n->id == BDD_FORWARDED_ID) return n->T ^ (e & 1u);
    to->id = n->id;
    to->T = n->T;
    to->E = n->E;
    to++;
    bdd_edge_t copy = to_edge;
    to_edge += 2;
    n->id = BDD_FORWARDED_ID;
    n->T = copy;
    return copy ^ (e & 1u);
}

static void gc_scan(bdd_manager_t *m)
{
    bdd_nodeBlock *sb = m->scan_block;
    if (sb == nullptr) return;
    int si = m->scan_index;
    gc_cursor_t c;
    gc_cursor_load(m, c);
    c.copied = 0;
    bdd_edge_t *const buckets = m->buckets;
    const uint32_t shift = m->bucket_shift;
    uint32_t added = 0;
    for (;;) {
        // The block being filled counts its copies in the cursor.
        int end = sb == c.block ? c.index : sb->used;
        if (si >= end) {
            if (sb == c.block || sb->next == nullptr) break;
            sb = sb->next;
            si = 0;
            continue;
        }
        const uint32_t base = sb->number << 10;
        const bool filling = sb == c.block;
        // While the block being filled has room for both children of a
        // node, the copying needs no block of its own: the scan and the
        // copies run on locals alone.
        if (c.to != nullptr && c.index <= BDD_NODES_PER_BLOCK - 2) {
            bdd_node *const nodes = c.nodes;
            bdd_node *to = c.to + c.index;
            bdd_node *const room_end = c.to + (BDD_NODES_PER_BLOCK - 1); // two slots left at most
            bdd_edge_t to_edge = (c.to_slot | (uint32_t)(c.index + 1)) << 1;
            bdd_node *const to_start = to;
            uint32_t slot = base | (uint32_t)(si + 1);
            bdd_node *n = &nodes[slot];
            bdd_node *const scan_end = filling ? nullptr : &nodes[base | (uint32_t)end] + 1;
            do {
                // Only the constant node has no children (its edges are 0).
                if (n->id != BDD_CONST_ID) {
                    bdd_edge_t T = gc_forward_fast(nodes, n->T, to, to_edge);
                    bdd_edge_t E = gc_forward_fast(nodes, n->E, to, to_edge);
                    n->T = T;
                    n->E = E;
                }
                const bdd_edge_t T = n->T, E = n->E;
                uint32_t b = bdd_unique_hash(n->id, T, E, shift);
                n->next = buckets[b];
                buckets[b] = slot << 1;
                n++;
                slot++;
            } while (n < (filling ? to : scan_end) && to < room_end);
            int copies = (int)(to - to_start);
            int scanned = (int)(slot - (base | (uint32_t)(si + 1)));
            c.index += copies;
            c.copied += copies;
            si += scanned;
            added += (uint32_t)scanned;
            continue;
        }
        uint32_t slot = base | (uint32_t)(si + 1);
        si++;
        gc_scan_node(m, c, slot, buckets, shift);
        added++;
    }
    gc_cursor_flush(m, c);
    m->scan_block = sb;
    m->scan_index = si;
    m->node_count += added;
}

// Every slot of a computed table takes the last entry, in index order,
// whose key hashes to it, as when a fresh table of the same size is
// filled from the old one entry by entry; entries with result 0 are
// empty. Done within the table itself: a fresh table beside the old one
// was, in a large build, the largest block live at the collection, when
// both half-spaces are full. The entries are read from the last one down,
// so the first to reach a slot wins it: winner[s] becomes the index of the
// entry slot s takes and taken marks the entries that go somewhere. The
// moves then follow the chains of that mapping from the slots whose own
// entry goes nowhere, and last turn its cycles with one entry in hand.
namespace {
constexpr uint32_t NO_ENTRY = 0xffffffffu;
constexpr uint32_t PLACED = 0xfffffffeu;

struct cache_place_t {
    bdd_cache_entry_t *t;
    uint32_t size;
    uint32_t *winner;
    uint64_t *taken;
    uint32_t winners = 0;

    cache_place_t(bdd_cache_entry_t *table, uint32_t n, uint32_t *w, uint64_t *k) : t(table), size(n), winner(w), taken(k)
    {
        std::memset(winner, 0xff, sizeof(uint32_t) * size);
        std::memset(taken, 0, sizeof(uint64_t) * ((size + 63) / 64));
    }
    bool is_taken(uint32_t i) const { return (taken[i >> 6] >> (i & 63)) & 1u; }
    // Entry i, read in falling order of i.
    void offer(uint32_t i)
    {
        uint32_t &w = winner[bdd_hash3(t[i].f, t[i].g, t[i].h, size)];
        if (w != NO_ENTRY) return;
        w = i;
        taken[i >> 6] |= uint64_t(1) << (i & 63);
        winners++;
    }
    void move()
    {
        uint32_t placed = 0;
        for (uint32_t s = 0; s < size; s++) {
            if (is_taken(s)) continue;
            if (winner[s] == NO_ENTRY) {
                t[s].result = 0;
                continue;
            }
            // A chain: each slot takes its winner's entry, which frees the
            // winner's slot for the next step.
            uint32_t at = s;
            for (;;) {
                uint32_t from = winner[at];
                if (from == NO_ENTRY) {
                    t[at].result = 0;
                    break;
                }
                winner[at] = PLACED;
                placed++;
                t[at] = t[from];
                at = from;
            }
        }
        if (placed == winners) return;
        // Cycles: every slot left both takes and gives an entry.
        for (uint32_t s = 0; s < size; s++) {
            if (winner[s] == NO_ENTRY || winner[s] == PLACED) continue;
            bdd_cache_entry_t hand = t[s];
            uint32_t at = s;
            for (;;) {
                uint32_t from = winner[at];
                winner[at] = PLACED;
                if (from == s) {
                    t[at] = hand;
                    break;
                }
                t[at] = t[from];
                at = from;
            }
        }
    }
};
} // namespace

void bdd_cache_place(bdd_cache_entry_t *t, uint32_t size, uint32_t *winner, uint64_t *taken)
{
    cache_place_t place(t, size, winner, taken);
    for (uint32_t i = size; i-- > 0;)
        if (t[i].result != 0) place.offer(i);
    place.move();
}

// A computed table re-keyed with the copies' edges: rekey rewrites an
// entry for the survivors, or reports it lost; the others go to their new
// slots.
template <typename Rekey> static void gc_rehash_table(bdd_manager_t *m, bdd_cache_entry_t *t, uint32_t size, Rekey rekey)
{
    uint32_t *winner = static_cast<uint32_t *>(std::malloc(sizeof(uint32_t) * size));
    uint64_t *taken = static_cast<uint64_t *>(std::malloc(sizeof(uint64_t) * ((size + 63) / 64)));
    if (winner == nullptr || taken == nullptr) bdd_memory_failure(m, "bdd_garbage_collect");
    {
        cache_place_t place(t, size, winner, taken);
        for (uint32_t i = size; i-- > 0;) {
            bdd_cache_entry_t &e = t[i];
            if (e.result == 0) continue;
            if (rekey(e))
                place.offer(i);
            else
                e.result = 0;
        }
        place.move();
    }
    std::free(taken);
    std::free(winner);
}

static void gc_rehash_hashtable(bdd_manager_t *m)
{
    gc_rehash_table(m, m->hashtable, m->hashtable_size, [m](bdd_cache_entry_t &e) {
        bdd_edge_t f = survivor(m, e.f), g = survivor(m, e.g), h = survivor(m, e.h), r = survivor(m, e.result);
        if (f == 0 || g == 0 || h == 0 || r == 0) return false;
        int flag = 0;
        bdd_ite_normalize(m, &f, &g, &h, &flag);
        if (flag) r ^= 1u;
        e = bdd_cache_entry_t{f, g, h, r};
        return true;
    });
}

static void gc_rehash_consttable(bdd_manager_t *m)
{
    gc_rehash_table(m, m->consttable, m->consttable_size, [m](bdd_cache_entry_t &e) {
        bdd_edge_t f = survivor(m, e.f), g = survivor(m, e.g), h = survivor(m, e.h);
        if (f == 0 || g == 0 || h == 0) return false;
        int flag = 0;
        bdd_ite_normalize(m, &f, &g, &h, &flag);
        int code = (int)e.result;
        if (flag && code != 3) code = 3 - code;
        e = bdd_cache_entry_t{f, g, h, (bdd_edge_t)code};
        return true;
    });
}

void bdd_garbage_collect(bdd_manager_t *m)
{
    if (bdd_gc_running) bdd_fatal(GARB_COL, __LINE__, "bdd_garbage_collect: the garbage-collector is already running");
    if (m->open_generators > 0)
        bdd_fatal(GARB_COL, __LINE__, "bdd_garbage_collect: there are open generators during the garbage collection");
    bdd_gc_running = 1;
    m->hashtable_on = 0;
    m->consttable_on = 0;
    m->adhoc_on = 0;
    gc_flip(m);
    gc_forward_roots(m);
    m->scan_block = m->half[m->current_half].inuse;
    m->scan_index = 0;
    m->node_count = 0;
    std::memset(m->buckets, 0, bdd_unique_heads(m) * sizeof(bdd_edge_t));
    gc_scan(m);
    gc_rehash_hashtable(m);
    gc_rehash_consttable(m);
    gc_scan(m);
    m->stats.collections++;
    m->hashtable_on = 1;
    m->consttable_on = 1;
    m->adhoc_on = 1;
    bdd_gc_running = 0;
}
