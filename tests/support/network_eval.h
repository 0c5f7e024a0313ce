// Test-only evaluation of networks: node functions evaluated from their
// covers, truth tables of the combinational part (inputs and outputs in name
// order), and cycle simulation of sequential networks through their latches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <cstdio>

#include "io/io.h"
#include "optim/NETWORK/network.h"

namespace tv_eval {

// A network read from BLIF text in memory, named `label` in the reader's
// messages; null when the text does not read (`why` then holds the reader's
// reason).
network_t *read_blif_string(const std::string &text, const char *label, std::string *why = nullptr);

std::vector<node_t *> list_nodes(list_t *list);

bool by_name(node_t *a, node_t *b);

// The value of every node given the values of the primary inputs.
std::unordered_map<node_t *, int> evaluate(network_t *network,
                                                  const std::unordered_map<node_t *, int> &inputs);

// Every primary input (latch outputs included) against every primary output
// (latch inputs included), as lines "inputs-bits outputs-bits" under a
// header naming both in name order.
std::string truth_table(network_t *network);

latch_t *latch_of(node_t *node);

bool is_latch_end(network_t *network, node_t *node);

// Cycle simulation. One map per cycle gives the real inputs by name; the
// result lists the real outputs by name for every cycle. Every latch updates
// once per cycle from its data, except: a clock enable at 0 holds the value;
// a synchronous reset (code 0) or preset (code 1) through the init node acts
// on the next value; an asynchronous reset (code 4, init node), preset
// (code 5, init node) or both (code 6: preset through init, reset through
// init2) forces the output at once; a "co" latch (type 4) is transparent.
// The reset and preset signals are active at 1 unless the matching
// active-low flag is set. Latches start at 1 for codes 1 and 5, else 0.
struct sim_options_t {
    int reset_active_low = 0;
    int preset_active_low = 0;
};

std::vector<std::map<std::string, int>> simulate(network_t *network,
                                                        const std::vector<std::map<std::string, int>> &vectors,
                                                        sim_options_t options = sim_options_t());

}  // namespace tv_eval
