// Shared helpers of the state-machine tests: captured command streams,
// KISS text in and out, and simulation of a graph on input sequences.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "network_eval.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/STG/stg.h"

namespace stg_test {

std::string slurp(FILE *fp);

// korout and korerr go to temporary files while the object lives.
struct Streams {
    FILE *out = tmpfile(), *err = tmpfile();
    FILE *old_out = command_output_stream, *old_err = command_error_stream;
    Streams()
    {
        command_output_stream = out;
        command_error_stream = err;
    }
    ~Streams()
    {
        command_output_stream = old_out;
        command_error_stream = old_err;
        fclose(out);
        fclose(err);
    }
    std::string out_text() { return slurp(out); }
    std::string err_text() { return slurp(err); }
};

// Reads KISS text; label names the file in the reader's messages (none
// when null). The error buffer's text goes to *why.
stg_t *read_kiss_text(const std::string &text, const char *label = nullptr, std::string *why = nullptr);

std::string kiss_text(stg_t *stg);

std::vector<vertex_t *> states(stg_t *stg);

std::vector<edge_t *> out_edges(vertex_t *v);

bool pattern_covers(const std::string &pattern, const std::string &bits);

// The outputs of the machine from its start state, one string per input
// valuation of the sequence; "?" where no transition covers the input.
std::vector<std::string> run_graph(stg_t *stg, const std::vector<std::string> &inputs);

std::vector<std::string> random_inputs(int width, int steps, unsigned seed);

// The network's real outputs, named by `outputs` in that order, for the
// inputs named by `inputs` (one character per name and step).
std::vector<std::string> run_network(network_t *network, const std::vector<std::string> &input_names,
                                            const std::vector<std::string> &output_names,
                                            const std::vector<std::string> &inputs);

std::vector<std::string> names_of(array_t *names);

} // namespace stg_test
