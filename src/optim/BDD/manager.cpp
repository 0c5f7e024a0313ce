// The BDD manager: start and free, the node store in blocks of two
// half-spaces, the unique table, handles, the computed tables and the
// statistics.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"
#include "report/compile_exit.h"

static const char *const NEW_NODE = "optim/BDD/NEW_NODE";
static const char *const EXTN_PTR = "optim/BDD/EXTN_PTR";

int bdd_gc_running = 0;

void bdd_fatal(const char *file, int line, const char *message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", file, line, message);
    std::fflush(stderr);
    std::abort();
}

void bdd_assert_failed(const char *file, int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", file, line);
    std::fflush(stderr);
    std::abort();
}

void bdd_memory_failure(bdd_manager_t *m, const char *name)
{
    if (m != nullptr) {
        std::fprintf(stderr, "\nBDD Manager Death Statistics\n\n");
        bdd_report_statistics(&m->stats, stderr);
    }
    std::fprintf(stderr, "Fatal error: memory allocation failure in %s\n", name);
    std::fflush(stdout);
    std::abort();
}

uint32_t bdd_next_prime(uint32_t n)
{
    uint32_t p = n | 1u;
    for (;; p += 2) {
        bool prime = true;
        for (uint32_t d = 3; (uint64_t)d * d <= p; d += 2)
            if (p % d == 0) {
                prime = false;
                break;
            }
        if (prime) return p;
    }
}

namespace {

// The node store of the last manager freed, for the next one: most managers
// live for one command, and each new store's pages were cleared again by
// the system as the nodes first touched them. Kept only while small (64
// blocks): a store grown by a large build, kept for the rest of the
// compile, raised its peak memory by a third.
constexpr uint32_t NODE_STORE_SPARE_MAX_BLOCKS = 1u << 6;

// The bytes of a store of so many blocks.
size_t node_store_bytes(uint32_t blocks) { return ((size_t)blocks << 10) * sizeof(bdd_node); }

struct node_store_spare_t {
    bdd_node *nodes = nullptr;
    uint32_t blocks = 0;
    ~node_store_spare_t() { util_mapped_free(nodes, node_store_bytes(blocks)); }
};
node_store_spare_t node_store_spare;

void node_store_release(bdd_node *nodes, uint32_t blocks)
{
    if (nodes == nullptr) return;
    if (blocks <= NODE_STORE_SPARE_MAX_BLOCKS && blocks > node_store_spare.blocks) {
        util_mapped_free(node_store_spare.nodes, node_store_bytes(node_store_spare.blocks));
        node_store_spare.nodes = nodes;
        node_store_spare.blocks = blocks;
    } else {
        util_mapped_free(nodes, node_store_bytes(blocks));
    }
}

} // namespace

static void *manager_alloc(bdd_manager_t *m, size_t size, const char *name)
{
    void *p = zalloc(size);
    if (p == nullptr) bdd_memory_failure(m, name);
    return p;
}

bdd_manager_t *bdd_start(int n)
{
    bdd_manager_t *m = static_cast<bdd_manager_t *>(manager_alloc(nullptr, sizeof(bdd_manager_t), "bdd_start"));
    m->bucket_count = 127;
    m->bucket_shift = 32 - 8; // 256 chain heads
    m->buckets = static_cast<bdd_edge_t *>(manager_alloc(nullptr, sizeof(bdd_edge_t) * 256, "bdd_start"));
    m->resize_threshold = 4 * 127;
    m->hashtable_on = 1;
    m->hashtable_size = 127;
    m->hashtable = static_cast<bdd_cache_entry_t *>(
        manager_alloc(nullptr, sizeof(bdd_cache_entry_t) * 127, "bdd_start"));
    m->consttable_on = 1;
    m->consttable_size = 127;
    m->consttable = static_cast<bdd_cache_entry_t *>(
        manager_alloc(nullptr, sizeof(bdd_cache_entry_t) * 127, "bdd_start"));
    m->adhoc_on = 1;
    for (int i = 0; i < 2; i++)
        m->half[i].append = &m->half[i].inuse;
    m->gc_enabled = 1;
    m->budget_end = UINT64_MAX;
    m->var_count = n;
    m->one = bdd_find_or_add(m, BDD_CONST_ID, 0, 0);
    return m;
}

void bdd_manager_free(bdd_manager_t *m)
{
    if (m == nullptr) return;
    std::free(m->buckets);
    std::free(m->hashtable);
    std::free(m->consttable);
    if (m->adhoc != nullptr) bdd_adhoccache_free(m);
    for (bdd_handleBlock *b = m->handle_blocks, *next; b != nullptr; b = next) {
        next = b->next;
        std::free(b->storage);
    }
    std::free(m->handle_block_table);
    for (uint32_t l = 0; l < m->handle_open_levels; l++) std::free(m->handle_open[l]);
    for (uint32_t i = 0; i < m->block_table_count; i++)
        std::free(m->block_table[i]);
    std::free(m->block_table);
    node_store_release(m->nodes, m->node_store_blocks);
    std::free(m);
}

// ---------------------------------------------------------------------------
// Node blocks
// ---------------------------------------------------------------------------

// Room in the node store for block number n.
static bool node_store_reserve(bdd_manager_t *m, uint32_t n)
{
    if (n < m->node_store_blocks) return true;
    if (m->nodes == nullptr && node_store_spare.nodes != nullptr) {
        m->nodes = node_store_spare.nodes;
        m->node_store_blocks = node_store_spare.blocks;
        node_store_spare.nodes = nullptr;
        node_store_spare.blocks = 0;
        if (n < m->node_store_blocks) return true;
    }
    uint32_t blocks = m->node_store_blocks == 0 ? 4 : 2 * m->node_store_blocks;
    while (blocks <= n) blocks *= 2;
    if (blocks > (1u << 21)) blocks = 1u << 21;
    // Only the slots of blocks handed out are ever read, so the store needs
    // no clearing. It is the largest array of a large build, and doubles:
    // in the heap each move left a hole half its new size.
    void *p = util_mapped_resize(m->nodes, node_store_bytes(m->node_store_blocks), node_store_bytes(blocks));
    if (p == nullptr) return false;
    m->nodes = static_cast<bdd_node *>(p);
    m->node_store_blocks = blocks;
    return true;
}

static bdd_nodeBlock *block_alloc(bdd_manager_t *m)
{
    if (m->block_table_count >= (1u << 21)) return nullptr; // edges would overflow
    if (!node_store_reserve(m, m->block_table_count)) return nullptr;
    bdd_nodeBlock *b = static_cast<bdd_nodeBlock *>(zalloc(sizeof(bdd_nodeBlock)));
    if (b == nullptr) return nullptr;
    if (m->block_table_count == m->block_table_capacity) {
        uint32_t cap = m->block_table_capacity == 0 ? 16 : 2 * m->block_table_capacity;
        bdd_nodeBlock **table = static_cast<bdd_nodeBlock **>(zrealloc(m->block_table, sizeof(bdd_nodeBlock *) * cap));
        if (table == nullptr) {
            std::free(b);
            return nullptr;
        }
        m->block_table = table;
        m->block_table_capacity = cap;
    }
    b->number = m->block_table_count;
    m->block_table[m->block_table_count++] = b;
    return b;
}

static void block_unalloc(bdd_manager_t *m, bdd_nodeBlock *b)
{
    // Only the block allocated last can be given back.
    m->block_table_count--;
    m->block_table[m->block_table_count] = nullptr;
    std::free(b);
}

// Adds a block to each half-space's spare list; false when memory ran out
// in tolerant mode.
static bool node_block_new(bdd_manager_t *m, bool fatal)
{
    bdd_nodeBlock *a = block_alloc(m);
    bdd_nodeBlock *b = a != nullptr ? block_alloc(m) : nullptr;
    if (a == nullptr || b == nullptr) {
        if (a != nullptr) block_unalloc(m, a);
        if (fatal) BDD_FATAL(NEW_NODE, "bdd_find_or_add: ran out of memory trying to get more node blocks");
        return false;
    }
    a->next = m->half[0].spare;
    m->half[0].spare = a;
    b->next = m->half[1].spare;
    m->half[1].spare = b;
    m->stats.blocks++;
    m->stats.nodes_unused += BDD_NODES_PER_BLOCK;
    m->stats.nodes_total += BDD_NODES_PER_BLOCK;
    return true;
}

static void node_block_next(bdd_manager_t *m)
{
    bdd_halfspace_t *hs = &m->half[m->current_half];
    if (hs->inuse == nullptr) {
        node_block_new(m, true);
    } else if (hs->spare == nullptr) {
        bdd_garbage_collect(m);
        while ((uint32_t)m->stats.nodes_unused < (uint32_t)m->stats.nodes_used / 2u)
            if (!node_block_new(m, false)) break;
    }
    hs = &m->half[m->current_half];
    bdd_nodeBlock *b = hs->spare;
    if (b == nullptr) BDD_FATAL(NEW_NODE, "bdd_find_or_add: ran out of memory trying to get more node blocks");
    hs->spare = b->next;
    b->used = 0;
    b->next = nullptr;
    *hs->append = b;
    hs->append = &b->next;
    m->block = b;
    m->block_index = 0;
}

bdd_edge_t bdd_node_new(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge)
{
    if (m->block == nullptr || m->block_index >= BDD_NODES_PER_BLOCK) {
        // A collection may run here: the caller's edges come back through
        // its safe frame, these two through this one.
        bdd_safe_frame<2> safe(m, &then_edge, &else_edge);
        node_block_next(m);
    }
    return bdd_fill_next_slot(m, var, then_edge, else_edge, 0);
}

// ---------------------------------------------------------------------------
// Unique table
// ---------------------------------------------------------------------------

bdd_edge_t bdd_find_or_add(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge)
{
    return bdd_find_or_add_here(m, var, then_edge, else_edge);
}

bdd_edge_t bdd_add_node(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge)
{
    return bdd_add_node_at(m, var, then_edge, else_edge, bdd_unique_slot(m, var, then_edge, else_edge));
}

bdd_edge_t bdd_add_node_at(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge, uint32_t b)
{
    if (m->node_limit > 0 && m->stats.nodes_total > m->node_limit) throw bdd_limit_reached{};
    if (m->budget_armed && m->nodes_made >= m->budget_end) throw bdd_limit_reached{};
    m->nodes_made++;
    compile_poll();
    if (m->node_count + 1 >= m->resize_threshold) {
        bdd_resize_tables(m);
        b = bdd_unique_slot(m, var, then_edge, else_edge);
    }
    bdd_edge_t made = 0;
    bdd_nodeBlock *blk = m->block;
    if (blk != nullptr && m->block_index < BDD_NODES_PER_BLOCK) {
        // Room in the current block: no collection can run, so the edges
        // and the chain found by the caller stay as they are.
        made = bdd_fill_next_slot(m, var, then_edge, else_edge, m->buckets[b]);
    } else {
        {
            bdd_safe_frame<3> safe(m, &then_edge, &else_edge, &made);
            made = bdd_node_new(m, var, then_edge, else_edge);
        }
        // A collection inside bdd_node_new moved the children: the node was
        // made with the current ones and goes into the rebuilt table.
        b = bdd_unique_slot(m, var, then_edge, else_edge);
        bdd_node *n = bdd_edge_node(m, made);
        n->next = m->buckets[b];
    }
    m->buckets[b] = made;
    m->node_count++;
    return made;
}

static void rehash_cache(bdd_manager_t *m, bdd_cache_entry_t **table, uint32_t size, uint32_t new_size)
{
    bdd_cache_entry_t *fresh = static_cast<bdd_cache_entry_t *>(
        manager_alloc(m, sizeof(bdd_cache_entry_t) * new_size, "bdd_resize_tables"));
    bdd_cache_entry_t *old = *table;
    for (uint32_t i = 0; i < size; i++) {
        if (old[i].result == 0) continue;
        fresh[bdd_hash3(old[i].f, old[i].g, old[i].h, new_size)] = old[i];
    }
    std::free(old);
    *table = fresh;
}

void bdd_resize_tables(bdd_manager_t *m)
{
    uint32_t size = bdd_next_prime(2 * m->bucket_count);
    uint32_t shift = m->bucket_shift;
    while (2 * ((size_t)1 << (32 - shift)) < 3 * (size_t)size) shift--;
    size_t heads = (size_t)1 << (32 - shift);
    bdd_edge_t *buckets = static_cast<bdd_edge_t *>(manager_alloc(m, sizeof(bdd_edge_t) * heads, "bdd_resize_tables"));
    size_t old_heads = bdd_unique_heads(m);
    m->bucket_shift = shift;
    for (size_t i = 0; i < old_heads; i++) {
        for (bdd_edge_t e = m->buckets[i], next; e != 0; e = next) {
            bdd_node *n = bdd_edge_node(m, e);
            next = n->next;
            uint32_t b = bdd_unique_slot(m, n->id, n->T, n->E);
            n->next = buckets[b];
            buckets[b] = e;
        }
    }
    std::free(m->buckets);
    m->buckets = buckets;
    m->bucket_count = size;
    m->resize_threshold = 4 * size;
    uint32_t hsize = bdd_next_prime(2 * m->hashtable_size);
    rehash_cache(m, &m->hashtable, m->hashtable_size, hsize);
    m->hashtable_size = hsize;
}

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

// The open-block bitmap: bit i of level 0 is set while block i has a free
// handle; bit k of level l + 1 while word k of level l is not 0.
static void handle_open_set(bdd_manager_t *m, uint32_t i)
{
    for (uint32_t l = 0; l < m->handle_open_levels; l++) {
        uint64_t &w = m->handle_open[l][i >> 6];
        bool was_empty = w == 0;
        w |= uint64_t(1) << (i & 63);
        if (!was_empty) return;
        i >>= 6;
    }
}

static void handle_open_clear(bdd_manager_t *m, uint32_t i)
{
    for (uint32_t l = 0; l < m->handle_open_levels; l++) {
        uint64_t &w = m->handle_open[l][i >> 6];
        w &= ~(uint64_t(1) << (i & 63));
        if (w != 0) return;
        i >>= 6;
    }
}

// The highest set bit of level l at or below i, or -1.
static int64_t handle_open_prev(const bdd_manager_t *m, uint32_t l, int64_t i)
{
    if (i < 0) return -1;
    const uint64_t *level = m->handle_open[l];
    uint64_t w = uint64_t(i) >> 6;
    unsigned b = unsigned(i & 63);
    uint64_t mask = level[w] & (b == 63 ? ~uint64_t(0) : (uint64_t(1) << (b + 1)) - 1);
    if (mask != 0) return int64_t(w * 64 + 63 - __builtin_clzll(mask));
    if (l + 1 == m->handle_open_levels) return -1;
    int64_t below = handle_open_prev(m, l + 1, int64_t(w) - 1);
    if (below < 0) return -1;
    return below * 64 + 63 - __builtin_clzll(level[below]);
}

// Room for twice the blocks: the table and every level grow, and the
// summaries are made again from level 0.
static void handle_table_grow(bdd_manager_t *m)
{
    uint32_t old_cap = m->handle_block_capacity;
    uint32_t cap = old_cap == 0 ? 64 : 2 * old_cap;
    void *table = std::realloc(m->handle_block_table, sizeof(bdd_handleBlock *) * cap);
    if (table == nullptr) bdd_memory_failure(m, "bdd_make_handle");
    m->handle_block_table = static_cast<bdd_handleBlock **>(table);
    uint32_t words = cap / 64;
    uint64_t *level0 = static_cast<uint64_t *>(manager_alloc(m, sizeof(uint64_t) * words, "bdd_make_handle"));
    if (old_cap != 0) std::memcpy(level0, m->handle_open[0], sizeof(uint64_t) * (old_cap / 64));
    for (uint32_t l = 0; l < m->handle_open_levels; l++) std::free(m->handle_open[l]);
    m->handle_open[0] = level0;
    uint32_t levels = 1;
    while (words > 1) {
        uint32_t up = (words + 63) / 64;
        uint64_t *level = static_cast<uint64_t *>(manager_alloc(m, sizeof(uint64_t) * up, "bdd_make_handle"));
        for (uint32_t k = 0; k < words; k++)
            if (m->handle_open[levels - 1][k] != 0) level[k >> 6] |= uint64_t(1) << (k & 63);
        m->handle_open[levels++] = level;
        words = up;
    }
    m->handle_open_levels = levels;
    m->handle_block_capacity = cap;
}

static void handle_block_new(bdd_manager_t *m)
{
    void *storage = zalloc(sizeof(bdd_handleBlock) + BDD_HANDLE_BLOCK_ALIGN - 1);
    if (storage == nullptr) BDD_FATAL(EXTN_PTR, "bdd_find_or_add: ran out of memory trying to get more bdd blocks");
    uintptr_t at = ((uintptr_t)storage + BDD_HANDLE_BLOCK_ALIGN - 1) & ~(uintptr_t)(BDD_HANDLE_BLOCK_ALIGN - 1);
    bdd_handleBlock *b = reinterpret_cast<bdd_handleBlock *>(at);
    b->storage = storage;
    for (int i = 0; i < BDD_HANDLES_PER_BLOCK; i++) {
        b->handles[i].free = 1;
        b->handles[i].edge = 0;
        b->handles[i].bdd = nullptr;
    }
    b->free_mask = ~0u;
    b->index = m->handle_blocks == nullptr ? 0 : m->handle_blocks->index + 1;
    if (b->index == m->handle_block_capacity) handle_table_grow(m);
    m->handle_block_table[b->index] = b;
    handle_open_set(m, b->index);
    b->next = m->handle_blocks;
    m->handle_blocks = b;
    m->handle_cursor_block = b;
    m->handle_cursor = 0;
    m->handles_free += BDD_HANDLES_PER_BLOCK;
    m->handles_slots += BDD_HANDLES_PER_BLOCK;
    m->stats.handles_unused += BDD_HANDLES_PER_BLOCK;
    m->stats.handles_total += BDD_HANDLES_PER_BLOCK;
}

static inline bdd_handleBlock *block_of_handle(bdd_t *h)
{
    return reinterpret_cast<bdd_handleBlock *>((uintptr_t)h & ~(uintptr_t)(BDD_HANDLE_BLOCK_ALIGN - 1));
}

// The first free handle at or after the cursor, going round the blocks in
// list order (from the newest block to the oldest, then the newest again).
// The list runs down the block indices, so the next block with a free
// handle is the highest open index below the cursor's block, else the
// highest open index of all: found in the bitmap in a few word reads where
// a walk of the list passed every full block, which with many live handles
// made each new handle cost a pass over most of them.
bdd_t *bdd_make_handle(bdd_manager_t *m, bdd_edge_t edge)
{
    if (m->handles_free == 0) handle_block_new(m);
    if (m->handle_cursor_block == nullptr) {
        m->handle_cursor_block = m->handle_blocks;
        m->handle_cursor = 0;
    }
    bdd_handleBlock *b = m->handle_cursor_block;
    uint32_t open = m->handle_cursor >= BDD_HANDLES_PER_BLOCK ? 0u : b->free_mask & (~0u << m->handle_cursor);
    if (open == 0) {
        int64_t next = handle_open_prev(m, 0, int64_t(b->index) - 1);
        if (next < 0) next = handle_open_prev(m, 0, int64_t(m->handle_blocks->index));
        b = m->handle_block_table[next];
        m->handle_cursor_block = b;
        open = b->free_mask;
    }
    int slot = __builtin_ctz(open);
    m->handle_cursor = slot + 1;
    bdd_t *h = &b->handles[slot];
    b->free_mask &= ~(1u << slot);
    if (b->free_mask == 0) handle_open_clear(m, b->index);
    b->nused++;
    h->free = 0;
    h->edge = edge;
    h->bdd = m;
    m->handles_free--;
    m->stats.handles_used++;
    m->stats.handles_unused--;
    return h;
}

void bdd_handle_free(bdd_t *h)
{
    if (h == nullptr || h->free) return;
    bdd_manager_t *m = h->bdd;
    bdd_handleBlock *b = block_of_handle(h);
    if (b->free_mask == 0) handle_open_set(m, b->index);
    b->free_mask |= 1u << (h - b->handles);
    m->handles_free++;
    m->stats.handles_used--;
    m->stats.handles_unused++;
    h->free = 1;
    h->edge = 0;
    h->bdd = nullptr;
}

// ---------------------------------------------------------------------------
// Computed tables
// ---------------------------------------------------------------------------

void bdd_hashtable_insert(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, bdd_edge_t r)
{
    bdd_hashtable_insert_here(m, f, g, h, r);
}

int bdd_hashtable_lookup(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, bdd_edge_t *out)
{
    return bdd_hashtable_lookup_here(m, f, g, h, out);
}

void bdd_consttable_insert(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, int r)
{
    if (!m->consttable_on) return;
    bdd_cache_entry_t *e = &m->consttable[bdd_hash3(f, g, h, m->consttable_size)];
    if (e->result != 0) m->stats.consttable_collisions++;
    m->stats.consttable_inserts++;
    e->f = f;
    e->g = g;
    e->h = h;
    e->result = (bdd_edge_t)r;
    if (++m->consttable_fill >= m->consttable_size && m->consttable_size < m->hashtable_size) {
        uint32_t size = bdd_next_prime(2 * m->consttable_size);
        rehash_cache(m, &m->consttable, m->consttable_size, size);
        m->consttable_size = size;
        m->consttable_fill = 0;
    }
}

int bdd_consttable_lookup(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, int *out)
{
    if (!m->consttable_on) return 0;
    bdd_cache_entry_t *e = &m->consttable[bdd_hash3(f, g, h, m->consttable_size)];
    if (e->result != 0 && e->f == f && e->g == g && e->h == h) {
        m->stats.consttable_hits++;
        *out = (int)e->result;
        return 1;
    }
    m->stats.consttable_misses++;
    return 0;
}

namespace {

constexpr uint32_t ADHOC_FIRST_SLOTS = 64;
// The slots of the largest dropped table up to this many are kept for the
// next one: most tables live for one operation, and clearing and growing a
// new array each time cost more than the operation's own walk.
constexpr uint32_t ADHOC_SPARE_MAX_SLOTS = 1u << 17;

struct adhoc_spare_t {
    bdd_adhoc_slot_t *slots = nullptr;
    uint32_t mask = 0;
    uint32_t stamp = 0; // the last stamp used in the slots
    ~adhoc_spare_t() { std::free(slots); }
};
adhoc_spare_t adhoc_spare;

// A multiplicative hash: its high bits, as many as the mask has (the mask
// is a power of two less one, at least 63), index the slots.
uint32_t adhoc_slot_of(uint32_t a, uint32_t b, uint32_t c, uint32_t mask)
{
    uint32_t h = a * 0x9E3779B1u + b * 0x85EBCA77u + c * 0xC2B2AE3Du;
    return h >> __builtin_clz(mask);
}

// Slots all free: a slot's other words are read only while its stamp is
// the table's, so only the stamps are cleared.
bdd_adhoc_slot_t *adhoc_new_slots(uint32_t count)
{
    bdd_adhoc_slot_t *slots = static_cast<bdd_adhoc_slot_t *>(std::malloc((size_t)count * sizeof(bdd_adhoc_slot_t)));
    if (slots != nullptr)
        for (uint32_t i = 0; i < count; i++) slots[i].stamp = 0;
    return slots;
}

// The slot holding the key, or the free slot where it would go.
bdd_adhoc_slot_t *adhoc_probe(bdd_adhoc_table_t *t, uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t i = adhoc_slot_of(a, b, c, t->mask);
    for (;;) {
        bdd_adhoc_slot_t *s = &t->slots[i];
        if (s->stamp != t->stamp || (s->a == a && s->b == b && s->c == c)) return s;
        i = (i + 1) & t->mask;
    }
}

// The entries of stamp `pending` made entries of the table's stamp, each
// rewritten by rekey (or dropped) and put at the first slot from its home
// that holds no entry of the table's stamp. An entry still pending there
// is taken in hand and goes on the same way, so every slot between an
// entry's home and its slot holds an entry placed before it, as the probe
// needs.
template <typename Rekey> void adhoc_replace(bdd_adhoc_table_t *t, uint32_t pending, Rekey rekey)
{
    uint32_t count = t->mask + 1;
    int32_t placed = 0;
    for (uint32_t i = 0; i < count; i++) {
        if (t->slots[i].stamp != pending) continue;
        bdd_adhoc_slot_t hand = t->slots[i];
        t->slots[i].stamp = 0;
        while (rekey(hand)) {
            uint32_t j = adhoc_slot_of(hand.a, hand.b, hand.c, t->mask);
            while (t->slots[j].stamp == t->stamp) j = (j + 1) & t->mask;
            bdd_adhoc_slot_t next = t->slots[j];
            hand.stamp = t->stamp;
            t->slots[j] = hand;
            placed++;
            if (next.stamp != pending) break;
            hand = next;
        }
    }
    t->num_entries = placed;
}

// A new stamp for the table's entries, the old one returned: the slots
// hold no stamp above the table's, so the next one marks no slot yet.
uint32_t adhoc_next_stamp(bdd_adhoc_table_t *t)
{
    uint32_t count = t->mask + 1;
    if (t->stamp == UINT32_MAX) {
        for (uint32_t i = 0; i < count; i++) t->slots[i].stamp = t->slots[i].stamp == t->stamp ? 1 : 0;
        t->stamp = 1;
    }
    return t->stamp++;
}

size_t adhoc_bytes(uint32_t count) { return (size_t)count * sizeof(bdd_adhoc_slot_t); }

void adhoc_free_slots(bdd_adhoc_table_t *t)
{
    if (t->mapped)
        util_mapped_free(t->slots, adhoc_bytes(t->mask + 1));
    else
        std::free(t->slots);
}

// Twice the slots. A table past the spare's bound lies in a mapping of
// its own, which grows in place, and its entries move within it: a new
// array beside the old was, in a large cofactor build, half again the
// table at its largest.
bool adhoc_grow(bdd_adhoc_table_t *t)
{
    uint32_t old_count = t->mask + 1, old_stamp = t->stamp;
    uint32_t count = old_count * 2;
    if (t->mapped) {
        void *p = util_mapped_resize(t->slots, adhoc_bytes(old_count), adhoc_bytes(count));
        if (p == nullptr) return false;
        t->slots = static_cast<bdd_adhoc_slot_t *>(p);
        for (uint32_t i = old_count; i < count; i++) t->slots[i].stamp = 0;
        t->mask = count - 1;
        adhoc_replace(t, adhoc_next_stamp(t), [](bdd_adhoc_slot_t &) { return true; });
        return true;
    }
    bdd_adhoc_slot_t *old = t->slots;
    bool mapped = count > ADHOC_SPARE_MAX_SLOTS;
    bdd_adhoc_slot_t *slots;
    if (mapped) {
        slots = static_cast<bdd_adhoc_slot_t *>(util_mapped_resize(nullptr, 0, adhoc_bytes(count)));
        if (slots != nullptr)
            for (uint32_t i = 0; i < count; i++) slots[i].stamp = 0;
    } else {
        slots = adhoc_new_slots(count);
    }
    if (slots == nullptr) return false;
    t->slots = slots;
    t->mask = count - 1;
    t->stamp = 1;
    t->mapped = mapped;
    for (uint32_t i = 0; i < old_count; i++)
        if (old[i].stamp == old_stamp) {
            bdd_adhoc_slot_t *s = adhoc_probe(t, old[i].a, old[i].b, old[i].c);
            *s = old[i];
            s->stamp = 1;
        }
    std::free(old);
    return true;
}

// Drops a table: its slots become the spare when they are the largest
// within the bound.
void adhoc_release(bdd_adhoc_table_t *t)
{
    if (!t->mapped && t->mask < ADHOC_SPARE_MAX_SLOTS && (adhoc_spare.slots == nullptr || t->mask > adhoc_spare.mask)) {
        std::free(adhoc_spare.slots);
        adhoc_spare.slots = t->slots;
        adhoc_spare.mask = t->mask;
        adhoc_spare.stamp = t->stamp;
    } else {
        adhoc_free_slots(t);
    }
    std::free(t);
}

} // namespace

void bdd_adhoccache_init(bdd_manager_t *m)
{
    if (m->adhoc != nullptr) bdd_adhoccache_free(m);
    bdd_adhoc_table_t *t = static_cast<bdd_adhoc_table_t *>(std::calloc(1, sizeof(bdd_adhoc_table_t)));
    if (t == nullptr) bdd_memory_failure(m, "bdd_adhoccache_init");
    if (adhoc_spare.slots != nullptr) {
        t->slots = adhoc_spare.slots;
        t->mask = adhoc_spare.mask;
        t->stamp = adhoc_spare.stamp + 1;
        adhoc_spare.slots = nullptr;
        if (t->stamp == 0) {
            // The stamps went round: every slot is made free again.
            std::memset(t->slots, 0, ((size_t)t->mask + 1) * sizeof(bdd_adhoc_slot_t));
            t->stamp = 1;
        }
    } else {
        t->slots = adhoc_new_slots(ADHOC_FIRST_SLOTS);
        if (t->slots == nullptr) bdd_memory_failure(m, "bdd_adhoccache_init");
        t->mask = ADHOC_FIRST_SLOTS - 1;
        t->stamp = 1;
    }
    t->num_entries = 0;
    m->adhoc = t;
    m->adhoc_is_cofactor = 0;
}

void bdd_adhoccache_insert(bdd_manager_t *m, uint32_t a, uint32_t b, uint32_t c, bdd_edge_t r)
{
    if (!m->adhoc_on || m->adhoc == nullptr) return;
    bdd_adhoc_table_t *t = m->adhoc;
    m->stats.adhoc_inserts++;
    bdd_adhoc_slot_t *s = adhoc_probe(t, a, b, c);
    if (s->stamp == t->stamp) {
        m->stats.adhoc_collisions++;
        s->r = r;
        return;
    }
    if ((uint64_t)(t->num_entries + 1) * 2 > (uint64_t)t->mask + 1) {
        if (!adhoc_grow(t)) bdd_memory_failure(m, "bdd_adhoccache_insert");
        s = adhoc_probe(t, a, b, c);
    }
    *s = bdd_adhoc_slot_t{a, b, c, r, t->stamp};
    t->num_entries++;
}

int bdd_adhoccache_lookup(bdd_manager_t *m, uint32_t a, uint32_t b, uint32_t c, bdd_edge_t *out)
{
    if (!m->adhoc_on || m->adhoc == nullptr) return 0;
    const bdd_adhoc_slot_t *s = adhoc_probe(m->adhoc, a, b, c);
    if (s->stamp == m->adhoc->stamp) {
        m->stats.adhoc_hits++;
        *out = s->r;
        return 1;
    }
    m->stats.adhoc_misses++;
    return 0;
}

void bdd_adhoccache_drop_table(bdd_adhoc_table_t *t) { adhoc_release(t); }

void bdd_adhoccache_rekey(bdd_manager_t *m, bool (*rekey)(const bdd_manager_t *m, bdd_adhoc_slot_t &slot))
{
    bdd_adhoc_table_t *t = m->adhoc;
    if (t == nullptr) return;
    adhoc_replace(t, adhoc_next_stamp(t), [m, rekey](bdd_adhoc_slot_t &slot) { return rekey(m, slot); });
}

void bdd_adhoccache_free(bdd_manager_t *m)
{
    m->adhoc_is_cofactor = 0;
    if (m->adhoc == nullptr) return;
    adhoc_release(m->adhoc);
    m->adhoc = nullptr;
}

// ---------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------

void bdd_get_stats(bdd_manager_t *m, bdd_stats_t *out)
{
    *out = m->stats;
}

void bdd_report_statistics(const bdd_stats_t *s, FILE *fp)
{
    std::fprintf(fp,
                 "BDD Package Statistics\n\nBlocks (bdd_nodeBlock): %d\n\nNodes (bdd_node):\n        used   unused    "
                 "total\n    %8d %8d %8d\n\nExtptr (bdd_t):\n        used   unused    total\n    %8d %8d %8d\n\n"
                 "Caches:        hashtable  consttable       adhoc\n    hits:       %8d    %8d    %8d\n    misses:     "
                 "%8d    %8d    %8d\n    collisions: %8d    %8d    %8d\n    insertions: %8d    %8d    %8d\n\nITE ops:  "
                 "            ITE ITE_constant\n    total calls: %8d     %8d\n    returns\n        trivial: %8d     "
                 "%8d\n        cached:  %8d     %8d\n        full:    %8d     %8d\n\nGarbage Collections:\n    "
                 "collections: %d\n",
                 s->blocks, s->nodes_used, s->nodes_unused, s->nodes_total, s->handles_used, s->handles_unused,
                 s->handles_total, s->hashtable_hits, s->consttable_hits, s->adhoc_hits, s->hashtable_misses,
                 s->consttable_misses, s->adhoc_misses, s->hashtable_collisions, s->consttable_collisions,
                 s->adhoc_collisions, s->hashtable_inserts, s->consttable_inserts, s->adhoc_inserts, s->ite_calls,
                 s->itec_calls, s->ite_trivial, s->itec_trivial, s->ite_cached, s->itec_cached, s->ite_full,
                 s->itec_full, s->collections);
}
