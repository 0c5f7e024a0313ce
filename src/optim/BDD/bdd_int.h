// Private helpers of the BDD package: the safe frames through which running
// operations keep their edges visible to the collector.
#ifndef TARNVEL_OPTIM_BDD_BDD_INT_H
#define TARNVEL_OPTIM_BDD_BDD_INT_H

#include "optim/BDD/bdd.h"
#include "report/compile_exit.h"

// A frame of N edge variables of the running routine, pushed on
// construction and popped on every return. A collection rewrites every
// variable the frame points to, so after any call that may allocate nodes the
// routine reads its edges again from those variables. The frame is pushed
// at every step of the recursive operations, so it is one array of
// pointers and three words, nothing more.
template <int N> struct bdd_safe_frame {
    bdd_manager_t *m;
    bdd_safeframe_t frame;
    bdd_edge_t *vars[N];
    // The pointers go straight into the frame: an initializer list was
    // built on the stack and then copied, twice the stores at every step.
    template <typename... P>
    bdd_safe_frame(bdd_manager_t *manager, P... list) : m(manager), vars{list...}
    {
        static_assert(sizeof...(P) == N, "a frame names all its variables");
        frame.prev = m->frames;
        frame.vars = vars;
        frame.edges = nullptr;
        frame.count = N;
        m->frames = &frame;
    }
    ~bdd_safe_frame() { m->frames = frame.prev; }
    bdd_safe_frame(const bdd_safe_frame &) = delete;
    bdd_safe_frame &operator=(const bdd_safe_frame &) = delete;
};

// A frame whose variables are its own array of N edges, e[0 .. N-1]: the
// routine keeps its edges there, and pushing the frame stores no pointer
// per variable. The collector treats e[i] as the frame above treats its
// i-th variable.
template <int N> struct bdd_safe_edges {
    bdd_manager_t *m;
    bdd_safeframe_t frame;
    bdd_edge_t e[N];
    explicit bdd_safe_edges(bdd_manager_t *manager) : m(manager)
    {
        frame.prev = m->frames;
        frame.vars = nullptr;
        frame.edges = e;
        frame.count = N;
        m->frames = &frame;
    }
    ~bdd_safe_edges() { m->frames = frame.prev; }
    bdd_safe_edges(const bdd_safe_edges &) = delete;
    bdd_safe_edges &operator=(const bdd_safe_edges &) = delete;
};

// Thrown by bdd_find_or_add for a new node past the manager's node limit;
// caught by the bounded operations only.
struct bdd_limit_reached {};

// Arms the manager's budget for one budgeted operation, and disarms it
// however the operation ends.
struct bdd_budget_armed {
    bdd_manager_t *m;
    explicit bdd_budget_armed(bdd_manager_t *manager) : m(manager) { m->budget_armed = 1; }
    ~bdd_budget_armed() { m->budget_armed = 0; }
    bdd_budget_armed(const bdd_budget_armed &) = delete;
    bdd_budget_armed &operator=(const bdd_budget_armed &) = delete;
};

#define BDD_FATAL(file, msg) bdd_fatal((file), __LINE__, (msg))
#define BDD_ASSERT(file, cond) \
    do { \
        if (!(cond)) bdd_assert_failed((file), __LINE__); \
    } while (0)

// The chain of the unique table a node (var, T, E) lies in: a
// multiplicative hash, whose high bits index the power-of-two table.
inline uint32_t bdd_unique_hash(uint32_t var, bdd_edge_t T, bdd_edge_t E, uint32_t shift)
{
    uint32_t h = T * 0x9E3779B1u + E * 0x85EBCA77u + var * 0xC2B2AE3Du;
    return h >> shift;
}
inline uint32_t bdd_unique_slot(const bdd_manager_t *m, uint32_t var, bdd_edge_t T, bdd_edge_t E)
{
    return bdd_unique_hash(var, T, E, m->bucket_shift);
}
inline size_t bdd_unique_heads(const bdd_manager_t *m) { return (size_t)1 << (32 - m->bucket_shift); }

// bdd_find_or_add in line: the walk of the node's chain, and the call that
// makes the node when the chain has none (bdd_add_node, which may run a
// collection).
bdd_edge_t bdd_add_node(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge);
// bdd_add_node with the node's chain b of the unique table as the caller
// found it.
bdd_edge_t bdd_add_node_at(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge, uint32_t b);

// The node (var, then, else) in the next slot of the current block, which
// the caller has seen to have room, its chain link set to next: the one
// place a node is written (new nodes and the collector's copies).
[[gnu::always_inline]] inline bdd_edge_t bdd_fill_next_slot(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge,
                                                            bdd_edge_t else_edge, bdd_edge_t next)
{
    bdd_nodeBlock *blk = m->block;
    int slot = m->block_index++;
    blk->used++;
    bdd_node *n = &bdd_block_nodes(m, blk)[slot];
    n->id = var;
    n->T = then_edge;
    n->E = else_edge;
    n->next = next;
    m->stats.nodes_used++;
    m->stats.nodes_unused--;
    return ((blk->number << 10) | (uint32_t)(slot + 1)) << 1;
}

[[gnu::always_inline]] inline bdd_edge_t bdd_find_or_add_here(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge,
                                                              bdd_edge_t else_edge)
{
    const bdd_node *nodes = m->nodes;
    const uint32_t b = bdd_unique_slot(m, var, then_edge, else_edge);
    for (bdd_edge_t e = m->buckets[b]; e != 0;) {
        const bdd_node *n = &nodes[e >> 1];
        if (n->id == var && n->T == then_edge && n->E == else_edge) return e;
        e = n->next;
    }
    // A new node within the limits, in a block with room and a table with
    // room, is made here: no collection or resize can run. Anything else
    // takes bdd_add_node_at, which checks and does it all.
    if (m->node_count + 1 < m->resize_threshold && m->block != nullptr && m->block_index < BDD_NODES_PER_BLOCK &&
        !(m->node_limit > 0 && m->stats.nodes_total > m->node_limit) &&
        !(m->budget_armed && m->nodes_made >= m->budget_end)) {
        m->nodes_made++;
        compile_poll();
        bdd_edge_t made = bdd_fill_next_slot(m, var, then_edge, else_edge, m->buckets[b]);
        m->buckets[b] = made;
        m->node_count++;
        return made;
    }
    return bdd_add_node_at(m, var, then_edge, else_edge, b);
}

// The computed table's lookup and insertion, in line for if-then-else,
// which asks at nearly every step (bdd_hashtable_lookup and
// bdd_hashtable_insert are these).
[[gnu::always_inline]] inline int bdd_hashtable_lookup_here(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g,
                                                            bdd_edge_t h, bdd_edge_t *out)
{
    if (!m->hashtable_on) return 0;
    const bdd_cache_entry_t *e = &m->hashtable[bdd_hash3(f, g, h, m->hashtable_size)];
    if (e->result != 0 && e->f == f && e->g == g && e->h == h) {
        m->stats.hashtable_hits++;
        *out = e->result;
        return 1;
    }
    m->stats.hashtable_misses++;
    return 0;
}
// The insertion at a slot already hashed for this table.
[[gnu::always_inline]] inline void bdd_hashtable_insert_at(bdd_manager_t *m, uint32_t at, bdd_edge_t f, bdd_edge_t g,
                                                           bdd_edge_t h, bdd_edge_t r)
{
    if (!m->hashtable_on) return;
    bdd_cache_entry_t *e = &m->hashtable[at];
    if (e->result != 0) m->stats.hashtable_collisions++;
    m->stats.hashtable_inserts++;
    e->f = f;
    e->g = g;
    e->h = h;
    e->result = r;
}
[[gnu::always_inline]] inline void bdd_hashtable_insert_here(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g,
                                                             bdd_edge_t h, bdd_edge_t r)
{
    bdd_hashtable_insert_at(m, bdd_hash3(f, g, h, m->hashtable_size), f, g, h, r);
}

// Cofactors of an edge for its own top variable, complement pushed down.
inline void bdd_split_edge(const bdd_manager_t *m, bdd_edge_t e, bdd_edge_t *t, bdd_edge_t *el)
{
    const bdd_node *n = bdd_edge_node(m, e);
    bdd_edge_t c = e & 1u;
    *t = n->T ^ c;
    *el = n->E ^ c;
}

// A handle on the plain variable of an id, made without a handle.
inline bdd_edge_t bdd_var_edge(bdd_manager_t *m, uint32_t id)
{
    return bdd_find_or_add(m, id, m->one, bdd_zero_edge(m));
}

#endif
