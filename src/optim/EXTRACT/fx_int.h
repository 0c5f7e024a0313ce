// Private to the extraction package: the settings of fast extraction and
// the entry points its command uses.
#ifndef TARNVEL_OPTIM_EXTRACT_FX_INT_H
#define TARNVEL_OPTIM_EXTRACT_FX_INT_H

#include <unordered_map>
#include <vector>

#include "util/util.h"

struct network_t;
struct node_t;

// Kept for the whole process; commands change them through their options.
struct fx_settings_t {
    int bound = 50000;  // cube pairs from which a pass goes one-level
    int cube_limit1 = 5; // literals of a divisor's first cube (limit switch on)
    int cube_limit2 = 5; // literals of its second cube
    int limit_switch = 0; // drop divisors over the cube limits
    int one_level = 0;    // a double-cube extraction makes no new divisors
    int verbosity = 1;    // 1: the re-expression warnings are printed
    // 1: the complement bonus of two-literal divisors is counted afresh at
    // every step instead of kept while its columns stay as they are (the
    // same extraction, slower; tests compare the two).
    int recount_bonus = 0;
    // The search for the best double-cube divisor: 0 keeps the divisors in
    // a heap by weight; 1 walks every divisor at every step (the same
    // choices, slower); 2 does both and counts the steps and every choice
    // or weight on which they differ (tests).
    int plain_search = 0;
    long search_steps = 0;
    long search_mismatches = 0;
};
extern fx_settings_t fx_settings;

// One extraction pass over the given nodes (their cubes form the matrix);
// the extraction state must hold the network. one_level: this pass makes no
// new divisors after a double-cube extraction.
void fx_extract_pass(network_t *network, const std::vector<node_t *> &nodes, int one_level);

// Level preservation: the latest level each existing node may have without
// raising the level of the network's outputs beyond `highest`.
std::unordered_map<node_t *, int> fx_level_limits(network_t *network, int highest);
// Collapses nodes made by extraction back into the nodes that their
// extraction made too deep. levels: node -> level (updated).
void fx_repair_levels(network_t *network, hash_table_t *levels, const std::unordered_map<node_t *, int> &limits);

#endif
