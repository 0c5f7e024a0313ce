// Test helpers for sequential verification: machines written as BLIF from
// next-state and output functions, an in-process optimiser with a read_blif
// command and captured command streams, and brute-force breadth-first
// reachability over the networks as read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "remove_tree.h"
#include "network_eval.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/SEQBDD/seqbdd.h"

namespace seqt {

typedef std::vector<int> bits;

struct machine_t {
    std::string name = "m";
    int inputs = 1;
    int latches = 2;
    int outputs = 1;
    std::vector<int> init;                           // per latch: 0, 1, 2 (either), 3 (unusable)
    std::function<bits(const bits &, const bits &)> next;   // (state, inputs) -> state
    std::function<bits(const bits &, const bits &)> output; // (state, inputs) -> outputs
    std::string state_prefix = "s";
};

bits to_bits(unsigned v, int n);

unsigned from_bits(const bits &b);

// Inputs e0.., latch outputs <prefix>0.. fed by <prefix>n0.., outputs z0...
std::string blif_of(const machine_t &m);

struct temp_dir_t {
    std::string path;
    temp_dir_t()
    {
        char tmpl[] = "/tmp/tv_seqbdd_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~temp_dir_t() { remove_tree(path); }
    std::string write(const std::string &file, const std::string &text) const
    {
        std::string p = path + "/" + file;
        std::ofstream(p) << text;
        return p;
    }
};

int com_test_read_blif(network_t **network, int argc, char **argv);

std::string slurp(FILE *fp);

// The optimiser started with a read_blif command; both command streams go
// to temporary files.
struct Optimizer : ::testing::Test {
    FILE *out = nullptr, *err = nullptr;
    void SetUp() override
    {
        optimizer_init();
        command_add("read_blif", com_test_read_blif, 1);
        out = std::tmpfile();
        err = std::tmpfile();
        command_output_stream = out;
        command_error_stream = err;
    }
    void TearDown() override
    {
        command_output_stream = stdout;
        command_error_stream = stderr;
        std::fclose(out);
        std::fclose(err);
        optimizer_end();
    }
    // Runs a line; the texts printed meanwhile.
    int run(network_t **network, const std::string &line, std::string *o = nullptr, std::string *e = nullptr)
    {
        long o0 = std::ftell(out), e0 = std::ftell(err);
        int status = command_execute_line(network, line.c_str());
        std::string so = slurp(out), se = slurp(err);
        std::fseek(out, 0, SEEK_END);
        std::fseek(err, 0, SEEK_END);
        if (o != nullptr) *o = so.substr((size_t)o0);
        if (e != nullptr) *e = se.substr((size_t)e0);
        return status;
    }
};

network_t *read_network(const std::string &text);

std::vector<latch_t *> latches_of(network_t *n);

std::vector<node_t *> real_inputs(network_t *n);

std::vector<node_t *> real_outputs(network_t *n);

// One clock step of the network read back: the next state (latch order) and
// the real outputs by name, for a state and the real inputs by name.
void step(network_t *n, const bits &state, const std::map<std::string, int> &in, bits *next,
                 std::map<std::string, int> *outs);

std::vector<std::map<std::string, int>> input_vectors(network_t *n);

std::vector<bits> initial_states(network_t *n);

// Breadth-first reachability by simulation.
std::set<bits> reachable(network_t *n);

// The reachable pairs of states of two machines run on the same inputs;
// equivalent when every reachable pair gives equal outputs on every input.
bool brute_equivalent(network_t *a, network_t *b, std::set<std::pair<bits, bits>> *pairs = nullptr);

} // namespace seqt
