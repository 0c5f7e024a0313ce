// Variable orders for the leaves of a network: the indices under which the
// leaves (normally the primary inputs) become BDD variables.
//
// A leaves table is a pointer-keyed hash_table_t from node_t * to an int
// index stored in the value word; -1 marks a leaf without a number yet.
#ifndef TARNVEL_OPTIM_ORDER_ORDER_H
#define TARNVEL_OPTIM_ORDER_ORDER_H

#include <cstdint>

#include "optim/array/array.h"
#include "optim/NODE/node.h"
#include "util/util.h"

// A new, empty leaves table.
hash_table_t *order_leaves_new();
// The index of a leaf; 1 when the node is in the table.
int order_leaf_lookup(hash_table_t *leaves, node_t *node, int *index);
// Enters or renumbers a leaf.
void order_leaf_set(hash_table_t *leaves, node_t *node, int index);

// Depth-first order from the roots (an array of node_t *; a primary output
// stands for its driver), deepest factored-form leaves first. Numbers the
// leaves it reaches 0, 1, ... and returns every node visited, fanins before
// the node; null without roots. keep_root_order: visit the roots in array
// order.
array_t *order_dfs(array_t *roots, hash_table_t *leaves, int keep_root_order);
// A random permutation of 0 .. (leaves - 1) over the leaves; returns null.
array_t *order_random(array_t *roots, hash_table_t *leaves, int unused);

#endif
