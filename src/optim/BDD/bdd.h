// Reduced ordered binary decision diagrams with complement edges: the
// manager and its node store (two half-spaces for the copying collector),
// the unique table, the three computed tables, external handles, the
// if-then-else core, the Boolean operations, quantification, composition and
// substitution, the cube and node generators, printing, variable sets,
// supports and minterm counts.
//
// Every BDD another package holds is a handle (bdd_t) obtained from one of
// the operations below and given back with bdd_release. Raw edges are valid
// only inside the operation that holds them: any node allocation may run a
// collection, which moves every live node.
#ifndef TARNVEL_OPTIM_BDD_BDD_H
#define TARNVEL_OPTIM_BDD_BDD_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "optim/array/array.h"
#include "util/util.h"

// An edge names a node by its slot number (block number times 1024 plus the
// slot within the block plus one, never 0) shifted left once; bit 0 is the
// complement flag. The edge 0 means no BDD.
typedef uint32_t bdd_edge_t;

enum : uint32_t {
    BDD_CONST_ID = 0x40000000u,     // variable id of the constant node
    BDD_FORWARDED_ID = 0x3fffffffu, // a node the collector has copied
};
enum { BDD_NODES_PER_BLOCK = 1023, BDD_HANDLES_PER_BLOCK = 32 };

inline bdd_edge_t bdd_regular(bdd_edge_t e) { return e & ~1u; }
inline int bdd_is_complemented(bdd_edge_t e) { return (int)(e & 1u); }

struct bdd_node {
    uint32_t id;     // variable id; BDD_CONST_ID, BDD_FORWARDED_ID
    bdd_edge_t T;    // cofactor for variable = 1 (regular); forwarding edge when copied
    bdd_edge_t E;    // cofactor for variable = 0
    bdd_edge_t next; // next node of the same unique-table bucket
};

// A block's nodes lie in the manager's node store, at slots number * 1024 + 1
// to number * 1024 + 1023 (bdd_block_nodes).
struct bdd_nodeBlock {
    int used;            // nodes handed out from this block
    bdd_nodeBlock *next; // next block of its list
    uint32_t number;     // position in the manager's block table
};

struct bdd_halfspace_t {
    bdd_nodeBlock *inuse;   // blocks in use, in allocation order
    bdd_nodeBlock **append; // the last in-use block's next field, or &inuse
    bdd_nodeBlock *spare;   // blocks ready to be taken
};

struct bdd_manager_t;

struct bdd_t {
    int free;           // 1 when the slot is free
    bdd_edge_t edge;
    bdd_manager_t *bdd; // owning manager
};

// A block of handles lies at an address that is a multiple of
// BDD_HANDLE_BLOCK_ALIGN, so a handle finds its block from its own address.
enum { BDD_HANDLE_BLOCK_ALIGN = 1024 };
struct bdd_handleBlock {
    bdd_handleBlock *next;
    int nused;          // handles ever handed out from this block
    uint32_t free_mask; // bit i: handles[i] is free
    void *storage;      // the allocation the block lies in
    uint32_t index;     // blocks made before this one (the list runs from high to low)
    bdd_t handles[BDD_HANDLES_PER_BLOCK];
};
static_assert(sizeof(bdd_handleBlock) <= BDD_HANDLE_BLOCK_ALIGN, "a handle block fits its alignment");
static_assert(BDD_HANDLES_PER_BLOCK == 32, "the free mask has a bit per handle");

struct bdd_cache_entry_t {
    bdd_edge_t f, g, h;
    bdd_edge_t result; // 0: empty; in the consttable a result code 1..3
};

// The ad hoc table: keys and results in one open-addressed array (linear
// probing, at most half full). The operations look up nearly every step
// and most lookups miss, so a probe must not chase allocated keys.
// A slot holds an entry of the table when its stamp is the table's: a
// dropped table's slots are taken over by the next one with a new stamp,
// without clearing them.
struct bdd_adhoc_slot_t {
    uint32_t a, b, c;
    bdd_edge_t r;
    uint32_t stamp;
};
struct bdd_adhoc_table_t {
    bdd_adhoc_slot_t *slots;
    uint32_t mask;        // slot count - 1 (a power of two)
    uint32_t stamp;       // never 0
    int32_t num_entries;
    // The slots lie in a mapping of their own (a large table): it grows in
    // place, and its entries move within it.
    int mapped;
};

// The edge variables of one running routine that a collection rewrites:
// *vars[0 .. count-1], or edges[0 .. count-1] when edges is set, forwarded
// from the last to the first.
struct bdd_safeframe_t {
    bdd_safeframe_t *prev;
    bdd_edge_t *const *vars;
    bdd_edge_t *edges;
    int count;
};

struct bdd_stats_t {
    int32_t hashtable_hits, hashtable_misses, hashtable_collisions, hashtable_inserts;
    int32_t consttable_hits, consttable_misses, consttable_collisions, consttable_inserts;
    int32_t adhoc_hits, adhoc_misses, adhoc_collisions, adhoc_inserts;
    int32_t ite_calls, ite_trivial, ite_cached, ite_full;
    int32_t itec_calls, itec_trivial, itec_cached, itec_full;
    int32_t blocks;
    int32_t nodes_used, nodes_unused, nodes_total;
    int32_t handles_used, handles_unused, handles_total;
    int32_t collections;
};

struct bdd_manager_t {
    uint32_t node_count;      // nodes in the unique table
    // The table's nominal size: a prime that doubles when node_count reaches
    // four times it, which is when the if-then-else table doubles too.
    uint32_t bucket_count;
    // The chain heads, linked through bdd_node::next: a power of two at
    // least one and a half times bucket_count (the primes lie just above
    // powers of two, so that is about twice it), so that a chain holds
    // about two nodes at most (bdd_unique_slot). Twice bucket_count made it
    // nearly four times, the largest table of the manager after its nodes.
    bdd_edge_t *buckets;
    uint32_t bucket_shift;    // 32 - log2 of the chain heads
    uint32_t resize_threshold;
    int handle_cursor;
    bdd_handleBlock *handle_cursor_block;
    int handles_free;
    int handles_slots;
    bdd_handleBlock *handle_blocks; // newest first
    // The handle blocks by index, and a bit per block set while it has a
    // free handle, with a summary level above it (bit k of level l + 1 set
    // while word k of level l is not 0) up to a single word: the next free
    // handle in list order is found without walking past full blocks.
    bdd_handleBlock **handle_block_table;
    uint32_t handle_block_capacity; // a multiple of 64
    uint32_t handle_open_levels;
    uint64_t *handle_open[6];
    bdd_safeframe_t *frames;
    int hashtable_on;
    int hashtable_flush; // always 0
    uint32_t hashtable_size;
    bdd_cache_entry_t *hashtable;
    int consttable_on;
    int consttable_flush; // always 0
    // The constant checks' table grows on its own use, not with the nodes:
    // it doubles once it has taken as many entries as it has slots since it
    // last grew, up to the size of the if-then-else table. Its entries
    // spare work only (a check makes no node), and a large build that
    // checks little kept a table as large as the if-then-else table.
    uint32_t consttable_size;
    uint32_t consttable_fill; // entries put in since the table last grew
    bdd_cache_entry_t *consttable;
    int adhoc_on;
    bdd_adhoc_table_t *adhoc;
    int adhoc_is_cofactor; // the adhoc table holds generalised cofactors only
    int cofactor_keep;     // bdd_cofactor keeps its table between calls
    bdd_halfspace_t half[2];
    bdd_nodeBlock *block;  // current node block
    int block_index;       // next free slot in it
    int gc_enabled;        // always 1
    int current_half;
    int open_generators;
    bdd_nodeBlock *scan_block;
    int scan_index;
    bdd_stats_t stats;
    bdd_edge_t one;
    int var_count;
    void *user_data;
    // The nodes of every block, by slot number (a node's edge shifted right
    // once): one array, so an edge finds its node with one load. Slot 0 of
    // each 1024 is never used. It grows as blocks are added and may then
    // move; nodes are named by edges, never by address, across an
    // allocation.
    bdd_node *nodes;
    uint32_t node_store_blocks; // blocks the array has room for
    // Every node block of both half-spaces, by block number.
    bdd_nodeBlock **block_table;
    uint32_t block_table_count;
    uint32_t block_table_capacity;
    // While above 0: a new node asked for once the nodes-total statistic
    // has passed it stops the running bounded operation.
    int32_t node_limit;
    // Nodes made since the manager started, and the build budget: while a
    // budget is set, an operation of the budgeted kind (the *_budget calls)
    // that asks for a new node past budget_end stops and gives none. Other
    // operations only count their nodes.
    uint64_t nodes_made;
    uint64_t budget_end;
    int budget_armed;
    // While lookups_armed: the cofactor running under bdd_cofactor_within
    // stops once the adhoc table's lookups (hits and misses, as unsigned
    // 32-bit counts, which may wrap) less lookups_base pass lookups_max.
    int lookups_armed;
    uint32_t lookups_base;
    uint32_t lookups_max;
};

// Global flag: some manager is collecting.
extern int bdd_gc_running;

// The node an edge names (the edge must not be 0).
inline bdd_node *bdd_edge_node(const bdd_manager_t *m, bdd_edge_t e)
{
    return &m->nodes[e >> 1];
}
// The first node of a block (slot number * 1024 + 1).
inline bdd_node *bdd_block_nodes(const bdd_manager_t *m, const bdd_nodeBlock *b)
{
    return &m->nodes[((size_t)b->number << 10) + 1];
}
inline uint32_t bdd_edge_var(const bdd_manager_t *m, bdd_edge_t e) { return bdd_edge_node(m, e)->id; }
inline bdd_edge_t bdd_zero_edge(const bdd_manager_t *m) { return m->one ^ 1u; }
inline int bdd_edge_is_constant(const bdd_manager_t *m, bdd_edge_t e) { return bdd_regular(e) == m->one; }
// The identity number printed for a node: its slot number.
inline unsigned bdd_node_identity(bdd_edge_t e) { return e >> 1; }

// ---------------------------------------------------------------------------
// Manager, unique table, handles, caches, statistics
// ---------------------------------------------------------------------------

bdd_manager_t *bdd_start(int n);
void bdd_manager_free(bdd_manager_t *m);
bdd_edge_t bdd_find_or_add(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge);
bdd_edge_t bdd_node_new(bdd_manager_t *m, uint32_t var, bdd_edge_t then_edge, bdd_edge_t else_edge);
void bdd_resize_tables(bdd_manager_t *m);
uint32_t bdd_next_prime(uint32_t n);
inline uint32_t bdd_hash3(uint32_t x, uint32_t y, uint32_t z, uint32_t size)
{
    return ((x + 4u * y + 64u * z) << 5) % size;
}
bdd_t *bdd_make_handle(bdd_manager_t *m, bdd_edge_t edge);
void bdd_handle_free(bdd_t *h);

bdd_edge_t bdd_ite(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h);
// 1: constant zero, 2: constant one, 3: not constant.
int bdd_ite_constant(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h);
void bdd_ite_normalize(bdd_manager_t *m, bdd_edge_t *f, bdd_edge_t *g, bdd_edge_t *h, int *flag);

void bdd_hashtable_insert(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, bdd_edge_t r);
int bdd_hashtable_lookup(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, bdd_edge_t *out);
void bdd_consttable_insert(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, int r);
int bdd_consttable_lookup(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, int *out);
// Moves the entries of a computed table of size slots (result 0: empty) to
// the slots their keys hash to, where the last of them in index order
// wins, as filling a fresh table in index order would, within the table
// itself. winner (size words) and taken (a bit per slot) are its scratch.
void bdd_cache_place(bdd_cache_entry_t *t, uint32_t size, uint32_t *winner, uint64_t *taken);
void bdd_adhoccache_init(bdd_manager_t *m);
void bdd_adhoccache_insert(bdd_manager_t *m, uint32_t a, uint32_t b, uint32_t c, bdd_edge_t r);
int bdd_adhoccache_lookup(bdd_manager_t *m, uint32_t a, uint32_t b, uint32_t c, bdd_edge_t *out);
void bdd_adhoccache_free(bdd_manager_t *m);
// Frees a table taken out of its manager (its slots may serve the next table).
void bdd_adhoccache_drop_table(bdd_adhoc_table_t *t);
// Rewrites the keys and results of the manager's adhoc table within it:
// rekey rewrites an entry, or reports it dropped. The table keeps its size.
void bdd_adhoccache_rekey(bdd_manager_t *m, bool (*rekey)(const bdd_manager_t *m, bdd_adhoc_slot_t &slot));

void bdd_get_stats(bdd_manager_t *m, bdd_stats_t *out);
void bdd_report_statistics(const bdd_stats_t *stats, FILE *fp);
[[noreturn]] void bdd_memory_failure(bdd_manager_t *m, const char *name);

// The collector; runs only from node allocation.
void bdd_garbage_collect(bdd_manager_t *m);
bdd_edge_t bdd_gc_forward_node(bdd_manager_t *m, bdd_edge_t e);

// Fatal errors and failed assertions of the package ("Fatal error: file %s,
// line %d\n%s\n", "Assertion failed: file %s, line %d\n\"ex\"\n").
[[noreturn]] void bdd_fatal(const char *file, int line, const char *message);
[[noreturn]] void bdd_assert_failed(const char *file, int line);

// ---------------------------------------------------------------------------
// Operations on handles (every returned handle belongs to the caller)
// ---------------------------------------------------------------------------

bdd_t *bdd_and(bdd_t *f, bdd_t *g, int f_phase, int g_phase);
bdd_t *bdd_or(bdd_t *f, bdd_t *g, int f_phase, int g_phase);
// bdd_and and bdd_or for callers that drop every result once the manager's
// nodes-total statistic passes limit: none when the operation asked for a
// new node past the limit (it stops there instead of finishing a result
// that would be dropped). A result may still come back above the limit,
// when its last nodes passed it.
bdd_t *bdd_and_within(bdd_t *f, bdd_t *g, int f_phase, int g_phase, int limit);
bdd_t *bdd_or_within(bdd_t *f, bdd_t *g, int f_phase, int g_phase, int limit);
// A build budget of at most `nodes` new nodes for what follows, counted
// from now over every operation; bdd_budget_clear lifts it (a manager
// starts without one). The _budget operations below are the plain ones,
// or none once they would need a node past the budget; the budget stays
// spent until it is set again. Nothing half-built is kept.
void bdd_budget_set(bdd_manager_t *m, long nodes);
void bdd_budget_clear(bdd_manager_t *m);
// A tighter budget for what follows: at most `nodes` new nodes from now,
// and never past the budget already set. Gives the end it replaced, which
// bdd_budget_restore puts back (nodes made in between still count).
uint64_t bdd_budget_narrow(bdd_manager_t *m, long nodes);
void bdd_budget_restore(bdd_manager_t *m, uint64_t end);
bdd_t *bdd_and_budget(bdd_t *f, bdd_t *g, int f_phase, int g_phase);
bdd_t *bdd_or_budget(bdd_t *f, bdd_t *g, int f_phase, int g_phase);
bdd_t *bdd_cofactor_budget(bdd_t *f, bdd_t *c);
bdd_t *bdd_xor(bdd_t *f, bdd_t *g);
bdd_t *bdd_not(bdd_t *f);
bdd_t *bdd_one(bdd_manager_t *m);
bdd_t *bdd_zero(bdd_manager_t *m);
int bdd_is_tautology(bdd_t *f, int phase);
int bdd_equal(bdd_t *f, bdd_t *g);
int bdd_leq(bdd_t *f, bdd_t *g, int f_phase, int g_phase);

bdd_t *bdd_new_variable(bdd_manager_t *m);
bdd_t *bdd_get_variable(bdd_manager_t *m, int id);
bdd_t *bdd_dup(bdd_t *f);
void bdd_release(bdd_t *f);
bdd_t *bdd_then(bdd_t *f);
bdd_t *bdd_else(bdd_t *f);
int bdd_size(bdd_t *f);
inline bdd_manager_t *bdd_get_manager(bdd_t *f) { return f->bdd; }

bdd_t *bdd_cofactor(bdd_t *f, bdd_t *c);
// The adhoc table's lookups so far, hits and misses, as one count that may
// wrap (only differences tell).
uint32_t bdd_adhoc_lookups(bdd_manager_t *m);
// bdd_cofactor for a caller that drops its work once the lookups counted
// from `base` pass `max`: none when they pass it while the cofactor runs
// (it stops there instead of finishing a result that would be dropped).
// A result may still come back when the last lookups passed the bound.
// The kept table holds only finished results, as after bdd_cofactor.
bdd_t *bdd_cofactor_within(bdd_t *f, bdd_t *c, uint32_t base, uint32_t max);
// While on, bdd_cofactor keeps the results of earlier calls (a cofactor
// depends only on its two operands); another operation's use of the adhoc
// table, or turning this off, drops them.
void bdd_cofactor_keep_cache(bdd_manager_t *m, int on);
bdd_t *bdd_smooth(bdd_t *f, array_t *variables);
bdd_t *bdd_compose(bdd_t *f, bdd_t *v, bdd_t *g);
bdd_t *bdd_substitute(bdd_t *f, array_t *old_variables, array_t *new_variables);
bdd_t *bdd_and_smooth(bdd_t *f, bdd_t *g, array_t *variables);

int bdd_var_to_id(bdd_t *v);
array_t *bdd_vars_to_ids(array_t *variables);
array_t *bdd_vars_to_sorted_ids(array_t *variables);
uint32_t bdd_var_array_search(uint32_t v, int i, array_t *ids, int *next);

// ---------------------------------------------------------------------------
// Generators and printing
// ---------------------------------------------------------------------------

enum { BDD_GEN_CUBES = 0, BDD_GEN_NODES = 1 };
struct bdd_gen_t {
    bdd_manager_t *manager;
    int status;         // 1 while a cube or node is current
    int kind;           // BDD_GEN_CUBES, BDD_GEN_NODES
    array_t *cube;      // cube generator: int per variable id (0, 1, 2 absent)
    hash_table_t *visited; // node generator: regular edges visited
    int stack_depth;
    array_t *stack;     // bdd_edge_t
    bdd_edge_t node;    // node generator: regular edge of the current node
};

bdd_gen_t *bdd_first_cube(bdd_t *f, array_t **cube);
int bdd_next_cube(bdd_gen_t *gen, array_t **cube);
bdd_gen_t *bdd_first_node(bdd_t *f, bdd_node **node);
int bdd_next_node(bdd_gen_t *gen, bdd_node **node);
int bdd_gen_free(bdd_gen_t *gen);
// The identity number of the node a node generator yielded last.
inline unsigned bdd_gen_node_identity(const bdd_gen_t *gen) { return bdd_node_identity(gen->node); }

#define foreach_bdd_cube(fn, gen, cube) \
    for ((gen) = bdd_first_cube((fn), &(cube)); (gen)->status == 1 || (bdd_gen_free(gen), 0); \
         (void)bdd_next_cube((gen), &(cube)))
#define foreach_bdd_node(fn, gen, node) \
    for ((gen) = bdd_first_node((fn), &(node)); (gen)->status == 1 || (bdd_gen_free(gen), 0); \
         (void)bdd_next_node((gen), &(node)))

void bdd_print(bdd_t *f);

// ---------------------------------------------------------------------------
// Variable sets, supports, minterm counts
// ---------------------------------------------------------------------------

struct var_set_t {
    int n;          // elements 0 .. n-1
    int n_words;
    uint32_t *data; // bit i mod 32 of word i / 32
};

var_set_t *var_set_new(int n);
var_set_t *var_set_copy(const var_set_t *s);
void var_set_free(var_set_t *s);
int var_set_n_elts(const var_set_t *s);
var_set_t *var_set_or(var_set_t *r, const var_set_t *a, const var_set_t *b);
var_set_t *var_set_and(var_set_t *r, const var_set_t *a, const var_set_t *b);
var_set_t *var_set_not(var_set_t *r, const var_set_t *a);
int var_set_get_elt(const var_set_t *s, int i);
void var_set_set_elt(var_set_t *s, int i);
void var_set_clear(var_set_t *s);
int var_set_intersect(const var_set_t *a, const var_set_t *b);
int var_set_is_empty(const var_set_t *s);
int var_set_equal(const var_set_t *a, const var_set_t *b);
uint32_t var_set_hash(const var_set_t *s);

var_set_t *bdd_get_support(bdd_t *f);
// The ids of f's support variables in ascending order, into ids (emptied
// first). Unlike bdd_get_support it builds no set as wide as the manager's
// variables: its cost follows f, not every input of a large network.
void bdd_get_support_ids(bdd_t *f, std::vector<uint32_t> &ids);
double bdd_count_minterms(bdd_t *f, array_t *variables);

#endif
