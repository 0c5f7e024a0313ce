// Node simplification against don't cares: the commands simplify, _simp,
// full_simplify and resub; the local don't-care builders (satisfiability,
// fanin, fanout, support and level-preserving sets); the don't-care cube
// matrix with its filters; the range of a node's fanin functions under a
// care set; and the observability don't cares of full_simplify.
#ifndef TARNVEL_OPTIM_SIMPLIFY_SIMPLIFY_H
#define TARNVEL_OPTIM_SIMPLIFY_SIMPLIFY_H

#include <vector>

#include "optim/BDD/bdd.h"
#include "optim/NETWORK/network.h"
#include "optim/SIMPLIFY/id_pages.h"
#include "util/util.h"

// Settings of a node's last simplification, at its simplify hook. A node
// that was never simplified holds one past the last valid code of each.
struct simp_node_info_t {
    int32_t method;
    int32_t accept;
    int32_t dctype;
};

// Don't-care types.
enum {
    SIM_DCTYPE_NONE = 0,
    SIM_DCTYPE_FANIN = 1,
    SIM_DCTYPE_FANOUT = 2,
    SIM_DCTYPE_INOUT = 3,
    SIM_DCTYPE_ALL = 4,
    SIM_DCTYPE_SUB_FANIN = 5, // the support don't care
    SIM_DCTYPE_LEVEL = 6,
    SIM_DCTYPE_UNKNOWN = 7
};

// Methods; node_simplify runs mode method + 1.
enum {
    SIM_METHOD_SIMPCOMP = 0,
    SIM_METHOD_ESPRESSO = 1,
    SIM_METHOD_EXACT = 2,
    SIM_METHOD_EXACT_LITS = 3,
    SIM_METHOD_DCSIMP = 4,
    SIM_METHOD_NOCOMP = 5,
    SIM_METHOD_SNOCOMP = 6,
    SIM_METHOD_UNKNOWN = 7
};

// The method of a -m option value (nocomp, snocomp, dcsimp), or -1.
int simp_method_from_name(const char *name);

// Acceptance measures.
enum {
    SIM_ACCEPT_FCT_LITS = 0,
    SIM_ACCEPT_CUBES = 1,
    SIM_ACCEPT_SOP_LITS = 2,
    SIM_ACCEPT_ALWAYS = 3,
    SIM_ACCEPT_UNKNOWN = 4
};

// Filters of the don't-care cube matrix (6 only in full_simplify: the
// level-preserving support don't care).
enum {
    SIM_FILTER_NONE = 0,
    SIM_FILTER_EXACT = 1,
    SIM_FILTER_DISJ_SUPPORT = 2,
    SIM_FILTER_SIZE = 3,
    SIM_FILTER_FDIST = 4,
    SIM_FILTER_SDIST = 5,
    SIM_FILTER_LEVEL = 6,
    SIM_FILTER_ALL = 7
};

// Stands for an unbounded depth or level.
enum { SIM_INFINITY = 1073741824 };

// Command state shared by simplify, _simp and full_simplify; every command
// of the package puts it back to these defaults before reading options.
extern int simp_fanin_level;  // fanin depth of the fanin don't care (1)
extern int simp_fanout_level; // fanout depth (0)
extern int simp_trace;
extern int simp_debug;
void simp_reset_state();

// Progress drawing of simplify and full_simplify; tests may point it at a
// recorder. Defaults to the progress bar's advance.
extern void (*simp_progress_advance)(int amount);

// ---------------------------------------------------------------------------
// Start-up, commands and the per-node step
// ---------------------------------------------------------------------------

void simplify_init();
void resub_init();
int com_simplify(network_t **network, int argc, char **argv);
int com_simp(network_t **network, int argc, char **argv);
int com_full_simplify(network_t **network, int argc, char **argv);
int com_resub(network_t **network, int argc, char **argv);

void simp_free_daemon(node_t *node, node_t *unused);
// Gives the node a record of unknown settings (made on the first store, not
// at every allocation).
void simp_alloc_daemon(node_t *node, node_t *unused);
void simp_dup_daemon(node_t *old_node, node_t *new_node);
void simp_invalidate_daemon(node_t *node, node_t *unused);
// The node's record (null until simplification first stores its settings).
simp_node_info_t *simp_node_info(node_t *node);

// Simplifies one internal node in place against the don't care of the type.
void simp_node(node_t *node, int method, int dctype, int accept, int filter, hash_table_t *level_table);
// Installs the candidate's function in the node when the measure accepts
// it; otherwise the candidate is released and the node left as it was.
void simp_accept(node_t *node, node_t *candidate, int accept);

// Node -> level (in the value word); 1 + the highest fanin level, inputs 0.
hash_table_t *simp_level_table(network_t *network);
int simp_level_of(hash_table_t *table, node_t *node);

// "n", "n:m" or ":m"; 0 for a missing or empty text or one with a blank.
int parse_fanin_depths(const char *text, int *fanin_depth, int *fanout_depth);

// ---------------------------------------------------------------------------
// Local don't cares (new unassigned nodes)
// ---------------------------------------------------------------------------

node_t *node_sdc(node_t *node);
// Drops the satisfiability don't cares kept for the support and level
// don't cares; each command of the package starts and ends with it.
void simp_sdc_cache_clear();
// The node's function, fanins or life changed (called by the package's
// invalidate and free daemons): a freed node leaves the lists of readers
// kept by the support don't care, and the summaries kept for a command about the
// readers of a set check again only the members so reported. They rely on
// it only within a command that saw the daemons run at its start
// (simp_change_log_start), every change of a network node there going
// through node_install_function's invalidation.
void simp_note_node_change(node_t *node, bool freed);
void simp_change_log_start();
node_t *dc_fanin(node_t *node, int fanin_depth, int fanout_depth);
node_t *dc_fanout(node_t *node);
node_t *dc_inout(node_t *node, int fanin_depth, int fanout_depth);
node_t *dc_all(node_t *node);
node_t *dc_support(node_t *node);
// The support don't care of a node of few fanins takes candidates until
// their union passes this many literals.
constexpr long SUPPORT_DC_NARROW_LITERALS = 4000;
// True when the node is one cube using every fanin and every candidate of
// its support don't care is another such cube over the same fanins: then no
// cover within that don't care has fewer literals than the node.
bool dc_support_cannot_shorten(node_t *node);
// dc_support(node), or null where dc_support_cannot_shorten(node) holds; the
// candidates are found once for both. With exact_filter_follows, for a
// don't care that goes through the exact filter (dc_filter with
// SIM_FILTER_EXACT) and nothing else before it, the don't cares of
// candidates that filter is sure to drop whole may be left out: the
// filtered don't care is the same node.
node_t *dc_support_unless_unshortenable(node_t *node, bool exact_filter_follows = false);
node_t *dc_level(node_t *node, hash_table_t *level_table);

// ---------------------------------------------------------------------------
// The don't-care cube matrix and its filters
// ---------------------------------------------------------------------------

// Rows 0 .. cubes(f)-1 are f's cubes (row word 1), the next ones d's cubes
// (row word 2); a column per variable (its node in the column word); an
// element per literal (word 1 positive, 0 complemented).
sm_matrix_t *simp_dc_matrix(node_t *f, node_t *dc);
// Deletes the node rows and returns the remaining don't-care rows as a new
// unassigned node over the remaining columns.
node_t *dc_matrix_to_node(sm_matrix_t *matrix);
void simp_dc_matrix_print(sm_matrix_t *matrix);
// Each consumes the don't-care node and returns a new one.
node_t *dc_filter(node_t *f, node_t *dc, int filter);
node_t *dc_filter_by_distance(node_t *dc, node_t *f, int k);
// The set is a hash table keyed by nodes (values unused), walked in
// insertion order.
node_t *dc_restrict_to_nodes(node_t *dc, hash_table_t *set, int k);
// The same with the set given by a place for each node in it (-1 outside),
// the places ordering the set's nodes as a hash set's insertions would.
node_t *dc_restrict_to_sequence(node_t *dc, long (*sequence)(const void *set, node_t *n), const void *set, int k);
// The same restrictions of a don't care whose cubes dc_merge_cubes already
// merged (a merged don't care restricted many times).
node_t *dc_merge_cubes(node_t *dc);
node_t *dc_restrict_merged_to_nodes(node_t *dc, hash_table_t *set, int k);

// The nodes whose functions an observability don't care of a node may
// mention: its transitive fanin in the order of network_tfi, each followed
// by its fanouts not met before, with their places in that order. One
// record serves node after node.
struct fanin_cone_slot_t {
    unsigned stamp; // the fill that placed the node
    long place;     // its place then
};
struct fanin_cone_order_t {
    // By node id: a place is read only where the stamp is the current
    // fill's.
    id_pages_t<fanin_cone_slot_t> slots;
    unsigned generation = 0;
    long next = 0;
};
void fanin_cone_order_fill(fanin_cone_order_t *cone, node_t *node);
// The place of n in the last fill, -1 outside it; a sequence for
// dc_restrict_to_sequence.
long fanin_cone_place(const void *cone, node_t *n);
// The cone of one node, filled into the record at the first place asked
// for (never, when none is): a sequence for dc_restrict_to_sequence with the
// places of a fill made at once, as long as the network is not changed in
// between.
struct fanin_cone_lazy_t {
    fanin_cone_order_t *cone;
    node_t *node;
    bool filled;
};
long fanin_cone_lazy_place(const void *lazy, node_t *n);
// The order of those places without the walk over the cone's fanouts,
// which on nodes read by thousands (the select lines of a wide case) was
// the whole cost: a node's key is the first of (its place in the
// transitive fanin, 0) and, for each of its fanins in there, (the fanin's
// place, the serial of its entry in the fanin's fanout list), packed in
// one number, -1 outside. Keys order the nodes as the places do, so a
// restriction by them gives what one by the places gives. The transitive
// fanin is walked at the first key asked for after a start.
struct fanin_cone_keys_t {
    id_pages_t<fanin_cone_slot_t> slots;
    unsigned generation = 0;
    node_t *node = nullptr;
    bool filled = false;
};
void fanin_cone_keys_start(fanin_cone_keys_t *keys, node_t *node);
long fanin_cone_key(const void *keys, node_t *n);

// ---------------------------------------------------------------------------
// resub
// ---------------------------------------------------------------------------

int resub_node(node_t *f, int use_complement);
void resub_network(network_t *network, int use_complement);

// ---------------------------------------------------------------------------
// Range of fanin functions under a care set
// ---------------------------------------------------------------------------

// functions: bdd_t * per fanin; nodes: the matching node_t *. Both arrays
// and the functions in them are consumed. The result is a new unassigned
// node over the nodes whose on-set is the set of reachable combinations.
// A call whose cofactors pass FANIN_RANGE_STEP_LIMIT lookups of the
// manager's cofactor table gives up with the constant 1 (a range only adds
// don't cares, so the whole space is sound), stopping the cofactor that
// passes the bound. Ranges that finish mostly take a few thousand lookups,
// the widest well under a hundred thousand; the calls that go past that
// are nodes whose fanin functions are tangled over many inputs, where a
// single call cost as much as minimising the whole unit and its don't
// cares, when it finished, made the netlist no smaller.
constexpr uint32_t FANIN_RANGE_STEP_LIMIT = 100000;
node_t *fanin_range(array_t *functions, array_t *nodes, bdd_manager_t *manager, hash_table_t *leaves);
// supports: var_set_t * per function. A new array of var_set_t * over the
// function positions, one per group of functions connected through shared
// variables.
array_t *group_by_shared_support(array_t *supports);
node_t *range_of_two(var_set_t *group, array_t *functions, array_t *nodes);
// On node_t ** (array_sort): primary inputs first, then by the size of the
// support of the node's global BDD, fewest first.
int fanin_order_compare(const void *a, const void *b);

// ---------------------------------------------------------------------------
// full_simplify
// ---------------------------------------------------------------------------

struct odc_pair_t {
    node_t *odc; // where the node does not depend on the fanin
    node_t *obs; // its complement; null until odc_pair_obs first builds it
    // What obs is built from while it is not yet built (few pairs are ever
    // asked for it, and its two complements were most of their cost).
    node_t *same;  // where the fanin's two cofactor parts agree
    node_t *apart; // the cubes without the fanin
    // obs with its cubes merged as a restriction merges a don't care first,
    // built on first need: every fanin of the node asks for it again.
    node_t *obs_merged;
    int merged_layout; // the cube layout's variables as the merge left it
};

struct full_simp_data_t {
    node_t *image;    // don't-care network node: its image; output: its external don't care
    array_t *odc;     // odc_pair_t * per fanin
    bdd_t *cspf;      // compatible don't care over the primary inputs
    // The size of the support of the node's global BDD, when has_support:
    // the count alone is read, and a set over every input per node made a
    // wide network's command quadratic in memory.
    bool has_support;
    int support_count;
};

full_simp_data_t *full_simp_data(node_t *node);
extern int full_simp_verbose; // -v of full_simplify

// The body of full_simplify after its options: don't-care mode 1 without
// observability, else with it; ordering 0 by depth, else by level. 0, also
// when the BDDs grow past the limit (the network is then unchanged).
int full_simplify_network(network_t *network, int dc_mode, int method, int filter, int ordering, int accept);
void full_simplify_build_bdds(node_t *node, bdd_manager_t *manager, hash_table_t *leaves);
void full_simplify_no_odc(network_t *network, int accept, int method, int dc_mode, int filter,
                          hash_table_t *level_table, bdd_manager_t *manager, hash_table_t *leaves);
void full_simplify_loop(network_t *network, int accept, int method, int dc_mode, int filter,
                        hash_table_t *level_table, bdd_manager_t *manager, hash_table_t *leaves);
void full_simp_node(node_t *node, int method, int dc_mode, int accept, int filter, hash_table_t *level_table,
                    bdd_manager_t *manager, hash_table_t *leaves);
node_t *full_simp_dc(node_t *node, bdd_manager_t *manager, hash_table_t *leaves, int filter,
                     hash_table_t *level_table);
// full_simp_dc keeps the complements of the ranges it met, by cover (the
// same few covers come back over other fanins). Switched off, each range is
// complemented afresh; reused counts the complements taken from the table
// since the count was last read.
void full_simp_keep_range_complements(int on);
long full_simp_range_complements_reused();
odc_pair_t *compute_odc(node_t *node, node_t *fanin);
void odc_pair_free(odc_pair_t *pair);
// The pair's obs, built on first use.
node_t *odc_pair_obs(odc_pair_t *pair);
// A copy of the pair's obs with its cubes merged (dc_merge_cubes), for
// restricting.
node_t *odc_pair_obs_merged_copy(odc_pair_t *pair);
node_t *odc_make_compatible(node_t *dc, node_t *fanin, odc_pair_t *pair, hash_table_t *fanin_set,
                            hash_table_t *fanout_fanins);
// 1 when collapsing fanin f into node would leave more than limit cubes
// (counted without forming the collapse), 0 when not or not counted.
int odc_collapse_exceeds(node_t *node, node_t *f, long limit);
void dc_network_images(network_t *network);
void dc_network_images_free(network_t *network);
node_t *po_external_dc_node(node_t *po, hash_table_t *dc_table);

// The BDD node budget of full_simplify; tests may lower it.
enum { FULL_SIMP_BDD_LIMIT = 480000 };
extern int full_simp_bdd_limit;
// The nodes one node's care set and its fanins' functions in it may make
// (the same limit; tests may lower it alone), and how many times in the
// last command a node went without a don't care because of it.
extern int full_simp_care_limit;
extern int full_simp_care_dropped;
// The nodes the BDD of one fanout's observability don't care may make
// within that budget (tests may change it). Such a BDD is built from the
// cover over the fanout's neighbourhood, a product of the neighbours'
// global functions per cube: where those functions are large the partial
// sums grow far past the result, and a don't care that does not fit this
// share is given up as one past the care limit is, well before the whole
// care budget is spent on it.
enum { FULL_SIMP_ODC_BDD_LIMIT = FULL_SIMP_BDD_LIMIT / 8 };
extern int full_simp_odc_limit;

#endif
