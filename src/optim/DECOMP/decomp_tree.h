// Private to the decomposition package: gate trees over the fanins of an AND
// or OR node, shared by technology decomposition and decomposition by limits.
#pragma once

#include <vector>

#include "optim/DECOMP/decomp.h"

typedef node_t *(*decomp_gate_fn)(node_t *f, node_t *g);
// Size of each subtree for k leaves under limit l.
typedef int (*decomp_group_fn)(int k, int l);

struct decomp_tree_t {
    node_t *root;
    std::vector<node_t *> nodes;  // the root first
    std::vector<node_t *> leaves; // in fanin order
};

// Which gate, for the messages of the fatal errors.
struct decomp_gate_t {
    const char *file;          // source path of the fatal messages
    int node_class;            // NODE_AND or NODE_OR
    decomp_gate_fn op;         // node_and or node_or
    const char *limit_message; // a limit of 0 or less
    const char *type_message;  // the node is not of the class
    const char *phase_message; // a binate fanin
};
extern const decomp_gate_t decomp_and_gate;
extern const decomp_gate_t decomp_or_gate;
extern const decomp_gate_t dec_cube_and_gate;
extern const decomp_gate_t dec_cube_or_gate;

// Rebuilds an AND or OR node as a tree with subtrees sized by group; the
// new nodes join the network and the node takes the root's function.
void decomp_gate_tree(network_t *network, node_t *node, int limit, const decomp_gate_t *gate,
                      decomp_group_fn group);
