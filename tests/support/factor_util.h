// Helpers of the factoring tests: nodes from cube texts, brute-force values
// of covers, factored forms and gate arrays, the shape rules every factored
// form keeps, and networks read from BLIF texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blif_test_util.h"
#include "network_eval.h"
#include "optim/COMMAND/command.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"

namespace ft_test {

struct Optimizer : ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

// A stand-in leaf: a primary input in no network.
node_t *input(const std::string &name);

// A node over the fanins whose cubes read '1', '0' or '-' per fanin, in
// the order given (no minimisation).
node_t *from_cubes(const std::vector<node_t *> &fanins, const std::vector<std::string> &cubes);

typedef std::unordered_map<node_t *, int> values_t;

int cover_value(node_t *node, const std::function<int(node_t *)> &value);

int tree_value(const ft_node_t *t, node_t *owner, const values_t &leaf);

int leaf_count(const ft_node_t *t);

// The shape rules of every tree: AND and OR with two or more children, INV
// over one leaf, constants alone, leaves inside the fanin array.
void expect_well_formed(const ft_node_t *t, node_t *owner, bool root = true);

// Runs fn over every assignment of the owner's fanins.
void for_each_assignment(node_t *owner, const std::function<void(const values_t &)> &fn);

// The value of a gate array's root: gates evaluated from their covers, any
// other node read from the assignment.
int gates_value(node_t *root, const std::unordered_set<node_t *> &gates, const values_t &leaf);

network_t *read_net(const std::string &text);

network_t *read_path(const std::string &path);

node_t *find(network_t *net, const char *name);

} // namespace ft_test
