// Helpers of the BLIF tests: reading texts from buffers and files, writing
// networks back, and a brute-force simulator of node covers that gives
// every real output's truth table with the latches cut.
#pragma once

#include "io/io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

namespace blif_test {

text_buffer_t *buffer_of(const std::string &text);

std::vector<std::string> lines_of(text_buffer_t *b);

std::string text_of(text_buffer_t *b);

struct read_result {
    int status = 0;
    network_t *network = nullptr;
    std::string errors;
};

// Reads text from a buffer under a file name (null: no name).
read_result read_text(const std::string &text, const char *name = "t.blif");

read_result read_file_text(const std::string &text, const char *name = "t.blif");

struct design_result {
    int status = 0;
    blif_design_t *design = nullptr;
    std::string errors;
};

design_result read_design(const std::string &text, int flatten, int fix_up = 0,
                                 const char *name = "t.blif");

// A whole model of a flat network.
std::string write_network(network_t *net);

// Every model of a design that has a network, top first, each written
// with the instances placed in it.
std::string write_design(blif_design_t *design);

bool is_latch_end(node_t *n);

// Values of a node under 64 assignments of the cut points at once.
uint64_t simulate(node_t *n, std::unordered_map<node_t *, uint64_t> &values);

// Truth tables of a network with its latches cut: inputs are the real PIs
// (by name) and the latch outputs (by latch position); outputs are the real
// POs (by name), the latch inputs and the latch controls (by position).
struct truth_tables {
    std::vector<std::string> inputs;
    std::map<std::string, std::string> outputs;
};

truth_tables tables_of(network_t *net);

std::string describe(const truth_tables &t);

// One latch as "type init control-driver" for comparisons.
std::string latch_summary(latch_t *l);

} // namespace blif_test
