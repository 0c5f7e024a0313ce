// Helpers of the network tests: building nodes from cube texts, and the
// oracle: direct simulation of covers and networks over their inputs.
#ifndef TARNVEL_TESTS_NETWORK_NET_TEST_UTIL_H
#define TARNVEL_TESTS_NETWORK_NET_TEST_UTIL_H

#include "optim/NETWORK/network.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace nt {

// A cover over n fanins from texts with one character per fanin: '1'
// positive literal, '0' complemented, '-' absent, 'x' empty pair.
cover_t *cover_of(int n, const std::vector<std::string> &cubes);

// A new node outside any network on the given fanins.
node_t *make(const std::vector<node_t *> &fanins, const std::vector<std::string> &cubes);

node_t *add_pi(network_t *net, const char *name);

node_t *add(network_t *net, const char *name, const std::vector<node_t *> &fanins,
                   const std::vector<std::string> &cubes);

// The cubes of a node as texts, in cover order.
std::vector<std::string> cubes_of(node_t *node);

std::vector<std::string> names_of(const std::vector<node_t *> &nodes);

std::vector<node_t *> nodes_of(array_t *a, bool release = true);

std::vector<std::string> fanin_names(node_t *node);

// Value of a node under an assignment of its leaves (nodes found in the map);
// every other node is evaluated from its cover, outputs from their driver.
bool value(node_t *node, const std::map<node_t *, bool> &leaves);

// Truth table of a node over the given leaves (leaf i is bit i of the row).
std::vector<bool> table(node_t *node, const std::vector<node_t *> &leaves);

std::vector<node_t *> list_nodes(list_t *list);

// Every output's truth table over the network's inputs, in list order.
std::vector<std::vector<bool>> output_tables(network_t *net);

// network_check together with what it does not look at: the latch table
// and latch records name only nodes of the network, and the clocks belong
// to it with symmetric dependency lists.
::testing::AssertionResult consistent(network_t *net);

} // namespace nt

#endif
