// Nodes of the logic network: the record, its life cycle, node daemons,
// fanins and fanouts, names, fanin bases and minimum base, the Boolean
// operations on node functions, classification, minimisation, division,
// substitution, collapse, cofactors, printing and the consistency check.
//
// A node's function is an on-set cover F over its fanins, in fanin order:
// fanin i owns parts 2i (value 0) and 2i+1 (value 1), so the pair reads
// 01 for the complemented literal, 10 for the positive literal and 11 when
// the fanin does not occur. Every operation that builds a function returns
// a new node outside any network, without names, reduced to its minimum base.
#ifndef TARNVEL_OPTIM_NODE_NODE_H
#define TARNVEL_OPTIM_NODE_NODE_H

#include <cstdio>
#include <cstdint>

#include "util/util.h"
#include "optim/array/array.h"
#include "optim/TWOLEVEL/twolevel.h"

struct network_t;

// Node types.
enum { PRIMARY_INPUT = 0, PRIMARY_OUTPUT = 1, INTERNAL = 2, UNASSIGNED = 3 };

// Node function classes (node_function).
enum {
    NODE_PI = 0,
    NODE_PO = 1,
    NODE_0 = 2,
    NODE_1 = 3,
    NODE_BUF = 4,
    NODE_INV = 5,
    NODE_AND = 6,
    NODE_OR = 7,
    NODE_COMPLEX = 8,
    NODE_UNDEFINED = 9
};

// Fanin phases (node_input_phase).
enum { POS_UNATE = 0, NEG_UNATE = 1, BINATE = 2, PHASE_UNKNOWN = 3 };

// Literal pair values of one fanin in a cube.
enum { NODE_LIT_EMPTY = 0, NODE_LIT_NEG = 1, NODE_LIT_POS = 2, NODE_LIT_ABSENT = 3 };

// Node daemon events.
enum { DAEMON_ALLOC = 0, DAEMON_FREE = 1, DAEMON_INVALID = 2, DAEMON_DUP = 3 };

struct node_t {
    // The words every walk of a network reads come first, so that a visit
    // touches one or two cache lines of the node, not four: a large
    // network outgrows the caches, and its walks are bound by their misses.
    char *name;       // long name, null until assigned
    int type;         // PRIMARY_INPUT, PRIMARY_OUTPUT, INTERNAL, UNASSIGNED
    int id;           // unique, from a process-wide counter; never reused
    // Hints that spare work: fanin_changed is set whenever the fanins and
    // function are replaced; fanins_distinct says no fanin occurs twice;
    // scc_minimal says no cube of F is contained in another.
    unsigned fanin_changed : 1;
    unsigned fanins_distinct : 1;
    unsigned scc_minimal : 1;
    int nin;                      // number of fanins
    node_t **fanin;               // owned array of nin fanins (not owned nodes)
    // Scratch mark of the network walks: the walk's number times four plus
    // its state, so that a walk needs no table of visited nodes and a new
    // walk finds every older mark stale.
    uint64_t walk_mark;
    list_t *fanout;               // list of node_fanout_t *: fanout_list, or null once released
    // The header of the fanout list lies in the node, beside the words
    // walks read first: a walk that asks how many read a node, or starts
    // down its readers, finds the count and the first entry there instead
    // of in a block of its own elsewhere in the heap.
    list_t fanout_list;
    // Our item in the network's node list (net_handle points here): a walk
    // of the list reads it with the node's first words, one miss of the
    // cache a node on a large network instead of two in a row.
    list_item_t net_item;
    cover_t *F;                   // on-set over the fanins; null for PI and PO
    network_t *network;           // owning network or null
    char *short_name; // short name, null until assigned
    unsigned fanout_serial;       // the serial of the newest entry of fanout
    struct node_fanout_t *first_readers; // the entries of fanout with pin 0 (see node_fanout_t)
    list_item_t **fanin_handles;  // per pin: our entry in fanin[i]'s fanout list
    cover_t *R;                   // off-set, derived on demand
    node_t *copy;                 // while a network is copied: this node's copy
    list_item_t *net_handle;      // our item in the network's node list
    list_item_t *io_handle;       // our item in the network's input or output list
    // Counts the entries put on or taken off fanout: while it stays the
    // same, no node has started or stopped reading this one, so what a walk
    // of the list found still holds.
    uint64_t fanout_edits;
    // The same count by the number of distinct nodes the reader reads, in
    // classes (node_reader_width_class): the nodes reading only some k
    // given nodes stay the same while those nodes' counts of the classes up
    // to k's do, whatever the readers of more nodes do.
    uint64_t reader_edits_by_width[6];
    // Per-node words of other packages, kept current through node daemons.
    void *factored;   // factored form
    void *simp_order; // ordering record of simplification passes
    void *bdd;        // the node's BDD
    void *simp_info;  // simplification's per-node settings
    void *cell;       // library cell bound by the netlist writers
};

// The class of reader_edits_by_width of a reader of `distinct` distinct
// nodes: 1, 2, 3, 4, 5 to 8, 9 to 16 (0 .. 5); -1 for more.
inline int node_reader_width_class(int distinct)
{
    if (distinct <= 0 || distinct > 16) return -1;
    if (distinct <= 4) return distinct - 1;
    return distinct <= 8 ? 4 : 5;
}
const int NODE_READER_WIDTH_CLASSES = 6;

struct node_fanout_t {
    node_t *fanout; // the node that reads us
    int pin;        // our index among its fanins
    // Rises along the list: entries are only appended or removed, so the
    // order of two entries is read without walking the list between them.
    unsigned serial;
    // The entries of pin 0 of one fanin's list, linked again (newest first)
    // from the fanin's first_readers: a walk for the nodes that read only
    // some given nodes looks at each such node once, on the list of its
    // first fanin, instead of on every list it is on.
    node_fanout_t *prev_first, *next_first;
    // The entry's item on the fanin's fanout list (fanin_handles points
    // here): a walk of the readers reads the item and the entry at once.
    list_item_t item;
};

typedef void (*node_daemon_fn)(node_t *node, node_t *other);
struct node_daemon_t {
    node_daemon_fn daemon;
    node_daemon_t *next;
};

// Fatal errors of the optimiser's network packages: "Fatal error: file %s,
// line %d\n%s\n" on stderr (standard output flushed first), then abort;
// failed internal assertions print "Assertion failed: file %s, line %d\n\"%s\"\n".
[[noreturn]] void node_fatal_error(const char *file, int line, const char *message);
[[noreturn]] void node_assert_failed(const char *file, int line, const char *condition);

// ---------------------------------------------------------------------------
// Life cycle and daemons
// ---------------------------------------------------------------------------

node_t *node_allocate();
// Takes the next count ids unused, as the allocation of as many nodes
// released at once would: an operation that skips a temporary node keeps
// the numbering of the nodes made after it.
void node_skip_ids(int count);
void node_release(node_t *node);           // node must be in no network
node_t *node_duplicate(node_t *node);      // names, type, flags, fanins, covers
void node_invalidate(node_t *node);        // function changed
void node_run_invalidate_daemons(node_t *node); // the daemons alone, R kept
// Free, invalidate and allocation daemons receive (node, null); dup daemons
// (old, new). A list runs from the most recent registration to the oldest.
void node_register_daemon(int type, node_daemon_fn daemon);
void node_free_daemons();
node_t **node_array_copy(node_t **array, int n);

// Process-wide state of the package.
extern int name_mode;              // 0 long names, 1 short names
enum { LONG_NAME_MODE = 0, SHORT_NAME_MODE = 1 };
// Test support: puts the id, default-name and short-name counters back to 0.
void node_reset_counters();
// The id, default-name and short-name counters as a whole: a caller that
// replays a known result of some commands instead of running them again moves
// the counters on as a run would have, so later nodes keep their ids and names.
struct node_counters_t {
    int id;
    int default_name;
    int short_name;
};
node_counters_t node_get_counters();
void node_set_counters(const node_counters_t &counters);

// ---------------------------------------------------------------------------
// Fanins and fanouts
// ---------------------------------------------------------------------------

node_t *node_get_fanin(node_t *node, int i);
inline int node_fanin_count(const node_t *node) { return node->nin; }
int node_fanin_position(node_t *node, node_t *fanin);
int node_num_fanout(node_t *node);
node_t *node_get_fanout(node_t *node, int i);
inline network_t *node_network(const node_t *node) { return node->network; }

struct node_fanout_gen_t {
    list_gen_t *gen;
};
node_fanout_gen_t *node_fanout_gen_start(node_t *node);
// Next fanout node (and its pin when a place is given); null at the end, and
// then the generator is freed.
node_t *node_next_fanout(node_fanout_gen_t *gen, int *pin = nullptr);
void node_fanout_gen_free(node_fanout_gen_t *gen); // for a walk left early

void node_attach_fanin(node_t *node, int i);
void node_attach_fanins(node_t *node);
void node_detach_fanin(node_t *node, int i);
void node_detach_fanins(node_t *node);
int node_swap_fanin(node_t *node, node_t *old_fanin, node_t *new_fanin);

// Accessor errors; codes 0 to 5 as below, stopping the process.
enum {
    NODE_ERR_NO_FUNCTION = 0,
    NODE_ERR_CUBE_INDEX = 1,
    NODE_ERR_BAD_CUBE = 2,
    NODE_ERR_FANIN_CHANGED = 4,
    NODE_ERR_FANOUT_CHANGED = 5
};
[[noreturn]] void node_accessor_error(int code);

// foreach_fanin(node, i, fanin): for i = 0, 1, ... with fanin = node->fanin[i].
// A body that replaces the node's function stops the process at the next
// step ("foreach_fanin: node changed during generation").
inline bool node_fanin_step_(node_t *node, int i, node_t **fanin)
{
    if (node->fanin_changed) node_accessor_error(NODE_ERR_FANIN_CHANGED);
    if (i >= node->nin) return false;
    *fanin = node->fanin[i];
    return true;
}
#define foreach_fanin(node, i, p) \
    for ((node)->fanin_changed = 0, (i) = 0; node_fanin_step_((node), (i), &(p)); (i)++)

// foreach_fanout(node, gen, p): every fanout node in fanout-list order; the
// body must not delete the entry it visits.
#define foreach_fanout(node, gen, p) \
    for ((gen) = node_fanout_gen_start(node); ((p) = node_next_fanout((gen), nullptr)) != nullptr;)
#define foreach_fanout_pin(node, gen, p, pin) \
    for ((gen) = node_fanout_gen_start(node); ((p) = node_next_fanout((gen), &(pin))) != nullptr;)

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

void node_assign_default_name(node_t *node);     // "[%d]"
void node_assign_short_name(node_t *node);       // a .. z, a0 .. z0, a1 ...
// Moves the short-name counter on as the addition to network of a node
// without a short name would, when a reader leaves out a node it has proved
// nothing will ever read.
void node_skip_short_name(network_t *network);
int node_parse_default_name(const char *name, int *n);
const char *node_display_name(node_t *node);
const char *node_decorated_name(node_t *node, const char *name);
const char *node_name(node_t *node); // the same as node_display_name

// ---------------------------------------------------------------------------
// Cubes of a node's function
// ---------------------------------------------------------------------------

// The i-th cube of F (stops the process without F or for a bad index).
unsigned int *node_get_cube(node_t *node, int i);
// The literal pair (NODE_LIT_*) of fanin pin in a cube of this node's layout.
inline int node_get_literal(const unsigned int *cube, int pin)
{
    return (int)((cube[(pin >> 4) + 1] >> ((pin & 15) << 1)) & 3u);
}
inline void node_set_literal(unsigned int *cube, int pin, int value)
{
    unsigned int &w = cube[(pin >> 4) + 1];
    int sh = (pin & 15) << 1;
    w = (w & ~(3u << sh)) | ((unsigned int)value << sh);
}

// ---------------------------------------------------------------------------
// Fanin bases, minimum base and function installation
// ---------------------------------------------------------------------------

int node_compare_id(const void *a, const void *b);   // on node_t **
int node_compare_name(const void *a, const void *b); // on node_t **
int node_sorted_fanin_union(node_t **nodes, int count, node_t ***base,
                            int (*compare)(const void *, const void *));
int node_has_duplicate_fanins(node_t *node);
cover_t *node_cover_on_base(node_t *node, node_t **base, int n);
cover_t *node_cover_on_base_by_name(node_t *node, node_t **base, int n);
cover_t *do_sf_permute(cover_t *cover, const int *map, int n, int repeated);
void node_common_base(node_t *f, node_t *g, node_t ***base, int *n, cover_t **fc, cover_t **gc);
void node_common_base_by_name(node_t *f, node_t *g, node_t ***base, int *n, cover_t **fc,
                              cover_t **gc);
int node_fanins_subset(node_t *f, node_t *g);

node_t *node_from_cover(cover_t *cover, node_t **fanins, int n);
void node_install_function(node_t *node, node_t **fanins, int n, cover_t *cover);
void node_replace(node_t *node, node_t *source);
void node_remove_duplicate_fanins(node_t *node);
void node_minimum_base(node_t *node);

// The program-wide cube layout sized for n binary variables.
void cube_setup(int n);
void cube_setup_exact(int n);
void cube_setup_end();
extern int cube_layout_cached;

// ---------------------------------------------------------------------------
// Boolean operations, classification, minimisation, counts
// ---------------------------------------------------------------------------

node_t *node_constant(int phase);
node_t *node_literal(node_t *node, int phase);
node_t *node_and(node_t *f, node_t *g);
node_t *node_or(node_t *f, node_t *g);
node_t *node_not(node_t *f);
node_t *node_xor(node_t *f, node_t *g);
// f AND g and f OR g that release both operands: for folding a chain.
node_t *node_and_release(node_t *f, node_t *g);
node_t *node_or_release(node_t *f, node_t *g);
node_t *node_xnor(node_t *f, node_t *g);
node_t *node_largest_cube_divisor(node_t *f);
void node_complement(node_t *f);

int node_function(node_t *node);
int node_is_xor2(node_t *node);
int node_is_xnor2(node_t *node);
int node_is_mux2(node_t *node);
int node_is_mux2_any_phase(node_t *node);
node_t *node_mux_select(node_t *node);
node_t *node_mux_data0(node_t *node);
node_t *node_mux_data1(node_t *node);
// Two cubes of a three-fanin node read s' x + s y (data literals positive,
// or in either phase), with s, x, y given as pins.
int cube_pair_is_mux(const unsigned int *c1, const unsigned int *c2, int s, int x, int y);
int cube_pair_is_mux_any_phase(const unsigned int *c1, const unsigned int *c2, int s, int x, int y);

// node_simplify modes.
enum {
    NODE_SIM_SCC = 0,
    NODE_SIM_SIMPCOMP = 1,
    NODE_SIM_HEURISTIC = 2,
    NODE_SIM_EXACT = 3,
    NODE_SIM_EXACT_LITS = 4,
    NODE_SIM_DCSIMP = 5,
    NODE_SIM_NOCOMP = 6,
    NODE_SIM_SNOCOMP = 7
};
node_t *node_simplify(node_t *node, node_t *dc, int mode);
int node_simplify_replace(node_t *node, node_t *dc, int mode);
void node_merge_adjacent_cubes(node_t *node);
void node_force_minimum_base(node_t *node);

int node_num_literal(node_t *node);
int node_num_cube(node_t *node);
int *node_literal_count(node_t *node);

int node_invert(node_t *node);

node_t *node_sort_for_printing(node_t *node);
int cube_compare_bitrev(const void *a, const void *b); // on set pointers
unsigned int bit_reverse_word(unsigned int w);

int node_equal_by_name(node_t *f, node_t *g);

int node_check(node_t *node);
void node_check_report(const char *message, node_t *node);

// ---------------------------------------------------------------------------
// Division, substitution, collapse, cofactors, index maps, printing
// ---------------------------------------------------------------------------

int node_input_phase(node_t *node, node_t *fanin);
node_t *node_div(node_t *f, node_t *g, node_t **remainder);
int node_substitute(node_t *f, node_t *g, int use_complement);
// node_substitute for a g known to be neither input nor output, other than
// f, with functions at both and every fanin of g a fanin of f (the tests
// node_substitute makes before it substitutes).
int node_substitute_within(node_t *f, node_t *g, int use_complement);
int node_absorb_fanin(node_t *f, node_t *g);
// node_absorb_fanin, except that it gives up, leaving f as it was and
// returning -1, where a product it would form pairs more than max_products
// cubes (0: no bound).
int node_absorb_fanin_within(node_t *f, node_t *g, long max_products);
void node_absorb_constant_fanin(node_t *f, int pin, int value);
void node_algebraic_cofactor(node_t *f, node_t *g, node_t **p, node_t **n, node_t **rest);
node_t *node_cofactor(node_t *f, node_t *c);
node_t *node_cofactor_literal(node_t *f, node_t *x, int phase);

struct node_index_map_t {
    hash_table_t *table; // node -> index
    array_t *nodes;      // index -> node
};
node_index_map_t *node_index_map_alloc();
void node_index_map_free(node_index_map_t *map);
int node_index_map_insert(node_index_map_t *map, node_t *node);
int node_index_map_find(node_index_map_t *map, node_t *node);
node_t *node_index_map_get(node_index_map_t *map, int index);

void node_print_equation(FILE *fp, node_t *node);
void node_print_sop(FILE *fp, node_t *node);
void node_print(FILE *fp, node_t *node, int phase);
int node_print_special(FILE *fp, node_t *node, int phase);

#endif
