// Shared helpers of the clustering and extraction tests: BLIF text in,
// random combinational networks, and truth tables in which the "as" latches
// that cut a network are read as wires.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "network_eval.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

namespace fx_test {

network_t *read_text(const std::string &text);

// A random combinational network: `inputs` inputs, `gates` gates of two to
// four fanins taken from earlier signals with random covers, and a few of
// the gates as outputs (the last one always).
std::string random_blif(std::mt19937 &rng, int inputs, int gates, int outputs);

// Truth table over the real inputs and outputs, every latch read as a wire
// from its input to its output (the cuts of clustering keep the function
// that way).
std::string wired_truth_table(network_t *network);

class OptimizerTest : public ::testing::Test {
protected:
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

} // namespace fx_test
