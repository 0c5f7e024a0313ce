// The logic network: the owner of a set of nodes with their name tables,
// the ordered lists of primary inputs and outputs, latches and clocks, an
// optional external don't-care network and state transition graph. Creating,
// freeing and copying networks, adding, deleting and retyping nodes,
// renaming, depth-first orders, bounded fan-in and fan-out walks, the
// don't-care network operations and the consistency check; the sequential
// editing operations (latches, cycles, collapse, two-level conversion).
#ifndef TARNVEL_OPTIM_NETWORK_NETWORK_H
#define TARNVEL_OPTIM_NETWORK_NETWORK_H

#include "util/util.h"

#include <string_view>
#include <unordered_map>

#include "optim/array/array.h"
#include "optim/NODE/node.h"
#include "optim/LATCH/latch.h"
#include "optim/CLOCK/clock.h"

#include "optim/STG/stg.h"


struct network_t {
    char *name;                    // model name, null when none
    hash_table_t *name_table;      // long name -> node
    hash_table_t *short_name_table; // short name -> node
    list_t *nodes;                 // every node, in order of addition
    list_t *pi;                    // primary inputs, in order of addition
    list_t *po;                    // primary outputs, in order of addition
    network_t *original;           // reference network for verification
    network_t *dc_network;         // external don't-care network
    hash_table_t *latch_table;     // latch ends -> latch, control POs -> null
    list_t *latches;               // owned latch_t records
    stg_t *stg;                    // attached state transition graph
    clock_block_t *clocks;         // clock block
};

// ---------------------------------------------------------------------------
// Creating, freeing, copying
// ---------------------------------------------------------------------------

network_t *network_alloc();
void network_free(network_t *network);
network_t *network_dup(network_t *network);
void network_copy_nodes(network_t *from, network_t *to);
list_t *network_copy_node_list(list_t *list);
void network_remap_fanins(network_t *network);
void network_copy_latches(network_t *from, network_t *to);

// ---------------------------------------------------------------------------
// Counting and access
// ---------------------------------------------------------------------------

inline int network_num_pi(const network_t *n) { return list_length(n->pi); }
inline int network_num_po(const network_t *n) { return list_length(n->po); }
inline int network_num_internal(const network_t *n)
{
    return list_length(n->nodes) - list_length(n->pi) - list_length(n->po);
}
inline int network_num_nodes(const network_t *n) { return list_length(n->nodes); }
node_t *network_get_pi(network_t *network, int i);
node_t *network_get_po(network_t *network, int i);
node_t *network_find_node(network_t *network, const char *name);
const char *network_name(network_t *network);
void network_set_name(network_t *network, const char *name);
inline network_t *network_dc_network(network_t *network) { return network->dc_network; }

// Walks over the node lists: foreach_node(network, gen, p) and the like.
// Deleting the visited node through network_delete_node_gen is allowed.
// A body that leaves such a walk early finishes the generator itself.
template <class T> inline bool network_gen_step_(list_gen_t *gen, T **p)
{
    void *data = nullptr;
    if (list_gen_next(gen, &data) != 0) {
        list_gen_finish(gen);
        return false;
    }
    *p = static_cast<T *>(data);
    return true;
}
#define foreach_node(network, gen, p) \
    for ((gen) = list_gen_start((network)->nodes); network_gen_step_((gen), &(p));)
#define foreach_primary_input(network, gen, p) \
    for ((gen) = list_gen_start((network)->pi); network_gen_step_((gen), &(p));)
#define foreach_primary_output(network, gen, p) \
    for ((gen) = list_gen_start((network)->po); network_gen_step_((gen), &(p));)
#define foreach_latch(network, gen, l) \
    for ((gen) = list_gen_start((network)->latches); network_gen_step_((gen), &(l));)

// ---------------------------------------------------------------------------
// Adding, deleting, retyping, renaming
// ---------------------------------------------------------------------------

void network_add_node(network_t *network, node_t *node);
void network_add_primary_input(network_t *network, node_t *node);
node_t *network_add_primary_output(network_t *network, node_t *driver);
void network_delete_node(network_t *network, node_t *node);
// Deletes the node that a walk over network->nodes returned last.
void network_delete_node_gen(network_t *network, list_gen_t *gen);
void network_change_node_type(network_t *network, node_t *node, int type);
int network_list_remove_node(list_t *list, node_t *node);
// Drops a node from the latch table and clears it in every latch that names
// it; network_delete_node_gen calls it for every deleted node.
void network_forget_latch_node(network_t *network, node_t *node);
void network_change_name(network_t *network, node_t *node, char *name);
void network_swap_names(network_t *network, node_t *a, node_t *b);
void network_rehash_names(network_t *network, int long_names, int short_names);
// An empty table of node names (long or short) for a network.
hash_table_t *network_name_table_new();

// ---------------------------------------------------------------------------
// Don't-care network
// ---------------------------------------------------------------------------

hash_table_t *network_dc_io_table(network_t *network);
network_t *network_merge_dc(network_t *network);

// The nodes of a list (a network's inputs or outputs) by name, the first of
// each name, so that matching the terminals of two networks stays linear in
// their number; the names stay the nodes'. network_find_same_name: the node
// of that name, none for a null name.
using node_names_t = std::unordered_map<std::string_view, node_t *>;
node_names_t network_nodes_by_name(list_t *list);
node_t *network_find_same_name(const node_names_t &by_name, const char *name);
node_t *network_dc_output_node(node_t *po, hash_table_t *table);

// ---------------------------------------------------------------------------
// Traversals (arrays of node_t * owned by the caller)
// ---------------------------------------------------------------------------

array_t *network_dfs(network_t *network);
// A fresh number for a walk that marks nodes in their walk_mark (the number
// with a state in the two low bits); marks left by older walks read as none.
uint64_t network_new_walk();
array_t *network_dfs_from_input(network_t *network);
array_t *network_tfi(node_t *node, int levels);
array_t *network_tfo(node_t *node, int levels);

// ---------------------------------------------------------------------------
// Consistency check (reports through the error buffer, never stops)
// ---------------------------------------------------------------------------

int network_check(network_t *network);
void network_check_report(const char *message, node_t *node);

// ---------------------------------------------------------------------------
// Sequential editing and whole-network operations
// ---------------------------------------------------------------------------

void network_create_latch(network_t *network, latch_t **latch, node_t *node1, node_t *node2);
int network_delete_latch(network_t *network, latch_t *latch);
void network_disconnect(node_t *node1, node_t *node2, node_t **po, node_t **pi);
void network_connect(node_t *po, node_t *pi);
node_t *network_add_primary_output_fresh_name(network_t *network, node_t *node);
void network_rename_blank_names(network_t *network);

int network_is_real_pi(network_t *network, node_t *node);
int network_is_real_po(network_t *network, node_t *node);
int network_is_real_pi_or_po(network_t *network, node_t *node);
int network_not_latch_node(network_t *network, node_t *node);
int network_is_latch_control(network_t *network, node_t *node);
node_t *network_find_control_po(network_t *network, node_t *node);
// A primary input that drives nothing but latch controls (a clock) is no
// input of the state machine; the machine's outputs are the real outputs.
int network_is_clock_only_pi(network_t *network, node_t *pi);
int network_is_machine_input(network_t *network, node_t *pi);

stg_t *network_stg(network_t *network);
void network_set_stg(network_t *network, stg_t *stg);
int network_stg_check(network_t *network);

// Removes internal nodes without fanout until none is left, running the
// latch pass of sweep when a latch output lost its fanouts.
int network_cleanup(network_t *network);
int network_break_cycles(network_t *network);
int network_collapse(network_t *network);
pla_t *network_to_pla(network_t *network);
void network_pla_free(pla_t *pla);


// ---------------------------------------------------------------------------
// Sweep, the network and node commands and the whole-network operations
// behind them (sweep.cpp, com_network.cpp)
// ---------------------------------------------------------------------------

// Sweeps until stable: buffers, constants and inverters absorbed, reducible
// nodes simplified, constant, redundant and dead latches removed, equal
// latches merged, dead logic removed, a don't-care network that no longer
// fits dropped. 1 when latch merging, cleanup or the don't-care removal
// changed the network.
int network_sweep(network_t *network);
int network_sweep_node(node_t *node);
int network_sweep_latches(network_t *network);
int sweep_latch(latch_t *latch, array_t *latches, int index);
void sweep_co_latch_reroute(latch_t *latch);
int latch_node_used_by_other(array_t *latches, latch_t *latch, node_t *node);
// role: 0 control, 1 init, 2 init2, 3 clock enable (-1: any role).
int latch_uses_node_in_other_role(latch_t *latch, node_t *node, int role);
int latch_output_shared(array_t *latches, latch_t *latch, node_t *node);
int sweep_node_is_xor2(node_t *node);
int sweep_xor_pair(node_t *node, node_t *fanin);
int sweep_node_reducible(node_t *node);
void merge_duplicate_inverters(network_t *network, node_t *inverter);

// Start-up and shut-down of the node and network packages: their commands,
// the cube layout for node functions and the minimiser's switches.
void network_init();
void node_init();
void node_end();
void node_minimizer_defaults();

// A new network made of copies of the listed nodes; unlisted fanins become
// primary inputs, nodes left without fanout get primary outputs.
network_t *network_ripup(array_t *nodes);
// A two-level network of the same function, or null.
network_t *network_minimize(network_t *network);
// 0 when equal (method 0 collapsing, 1 BDDs), else 1 with the differences on
// the command error stream.
int network_verify(network_t *first, network_t *second, int method, int verbose);
// 1 when equal; differences go to the error buffer.
int network_verify_outputs(network_t *first, network_t *second, int method);

#endif
