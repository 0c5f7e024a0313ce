// BDDs of network nodes: one BDD per node in its BDD hook (kept by node
// daemons), managers that remember the networks holding their BDDs, the
// conversion of node functions over a leaves table (ORDER's node-to-index
// table) into BDDs and of a BDD into a network, combinational verification
// of two networks, and the BDD debug commands.
#ifndef TARNVEL_OPTIM_NTBDD_NTBDD_H
#define TARNVEL_OPTIM_NTBDD_NTBDD_H

#include "optim/BDD/bdd.h"
#include "optim/NETWORK/network.h"
#include "optim/ORDER/order.h"

// Kept in the user data word of every manager started here.
struct ntbdd_manager_data_t {
    network_t *last;       // the network registered last
    hash_table_t *networks; // every network with a node BDD of this manager
    hash_table_t *loose;    // nodes in no network that hold a BDD of it
};

// Conversion modes: LOCAL, every fanin a leaf, nothing stored; GLOBAL,
// fanins converted recursively and every result stored at its node.
enum { NTBDD_LOCAL = 0, NTBDD_GLOBAL = 1 };
// Verification methods: one output at a time, all outputs together.
enum { NTBDD_VERIFY_ONE_AT_A_TIME = 0, NTBDD_VERIFY_ALL_TOGETHER = 1 };
// Order methods.
enum { NTBDD_ORDER_DFS = 0, NTBDD_ORDER_RANDOM = 1 };

// Start-up: the ten debug commands and the two node daemons.
void ntbdd_init();

bdd_manager_t *ntbdd_start_manager(int n);
void ntbdd_end_manager(bdd_manager_t *m);
void ntbdd_free_network_bdds(bdd_manager_t *m, network_t *network);

// The node's own BDD (owned by the node; duplicate it to keep it).
bdd_t *ntbdd_node_bdd(node_t *node);
void ntbdd_set_node_bdd(node_t *node, bdd_t *b);
void ntbdd_free_node_bdd(node_t *node);
void ntbdd_alloc_daemon(node_t *node, node_t *unused);
void ntbdd_free_daemon(node_t *node, node_t *unused);

// The global BDD of a node over the leaves, stored at the node and owned
// by it.
bdd_t *ntbdd_node_to_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves);
// ntbdd_node_to_bdd under the manager's build budget (bdd_budget_set):
// none, with nothing stored at the node, once the budget is spent.
bdd_t *ntbdd_node_to_bdd_budget(node_t *node, bdd_manager_t *m, hash_table_t *leaves);
// The node's function over its fanins, all of them leaves; a new handle.
bdd_t *ntbdd_node_to_local_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves);
// The BDD of a fanin for a cube: LOCAL, a new handle on its variable;
// GLOBAL, the fanin's own stored BDD.
bdd_t *get_node_bdd(node_t *fanin, bdd_manager_t *m, hash_table_t *leaves, int bdd_type);
bdd_t *ntbdd_cover_to_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves, int bdd_type);
bdd_t *ntbdd_cube_to_bdd(node_t *node, bdd_manager_t *m, int i, hash_table_t *leaves, int bdd_type);

// 1 when both networks compute the same functions at equally named
// outputs over equally named inputs, else 0 (mismatched names on the
// command error stream, the first difference in the error buffer).
int ntbdd_verify_network(network_t *first, network_t *second, int order_method, int verify_method);

// A new network computing f: inputs named by names (strings indexed by
// variable id), one output "bdd_out". Null for null.
network_t *bdd_to_network(bdd_t *f, array_t *names);

#endif
