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

inline std::string slurp(FILE *fp)
{
    std::string text;
    fflush(fp);
    rewind(fp);
    int c;
    while ((c = getc(fp)) != EOF) text.push_back((char)c);
    return text;
}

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
inline stg_t *read_kiss_text(const std::string &text, const char *label = nullptr, std::string *why = nullptr)
{
    std::string copy = text;
    FILE *fp = copy.empty() ? tmpfile() : fmemopen(&copy[0], copy.size(), "r");
    read_set_file_name(label);
    error_buffer_reset();
    stg_t *stg = nullptr;
    int ok = read_kiss(fp, &stg);
    fclose(fp);
    read_set_file_name(nullptr);
    if (why != nullptr) *why = error_buffer_text() != nullptr ? error_buffer_text() : "";
    EXPECT_EQ(ok != 0, stg != nullptr);
    return stg;
}

inline std::string kiss_text(stg_t *stg)
{
    FILE *fp = tmpfile();
    write_kiss(fp, stg);
    std::string text = slurp(fp);
    fclose(fp);
    return text;
}

inline std::vector<vertex_t *> states(stg_t *stg)
{
    std::vector<vertex_t *> v;
    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next)
        v.push_back(static_cast<vertex_t *>(it->data));
    return v;
}

inline std::vector<edge_t *> out_edges(vertex_t *v)
{
    std::vector<edge_t *> e;
    for (list_item_t *it = g_get_out_edges(v)->first; it != nullptr; it = it->next)
        e.push_back(static_cast<edge_t *>(it->data));
    return e;
}

inline bool pattern_covers(const std::string &pattern, const std::string &bits)
{
    if (pattern.size() != bits.size()) return false;
    for (size_t i = 0; i < bits.size(); i++)
        if (pattern[i] != '-' && pattern[i] != bits[i]) return false;
    return true;
}

// The outputs of the machine from its start state, one string per input
// valuation of the sequence; "?" where no transition covers the input.
inline std::vector<std::string> run_graph(stg_t *stg, const std::vector<std::string> &inputs)
{
    std::vector<std::string> outs;
    vertex_t *state = stg_get_start(stg);
    for (const std::string &in : inputs) {
        edge_t *taken = nullptr;
        for (edge_t *e : out_edges(state))
            if (pattern_covers(stg_edge_input_string(e), in)) {
                taken = e;
                break;
            }
        if (taken == nullptr) {
            outs.push_back("?");
            return outs;
        }
        outs.push_back(stg_edge_output_string(taken));
        state = g_e_dest(taken);
    }
    return outs;
}

inline std::vector<std::string> random_inputs(int width, int steps, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::string> seq;
    for (int s = 0; s < steps; s++) {
        std::string v;
        for (int i = 0; i < width; i++) v.push_back((gen() & 1) ? '1' : '0');
        seq.push_back(v);
    }
    return seq;
}

// The network's real outputs, named by `outputs` in that order, for the
// inputs named by `inputs` (one character per name and step).
inline std::vector<std::string> run_network(network_t *network, const std::vector<std::string> &input_names,
                                            const std::vector<std::string> &output_names,
                                            const std::vector<std::string> &inputs)
{
    std::vector<std::map<std::string, int>> vectors;
    for (const std::string &in : inputs) {
        std::map<std::string, int> v;
        for (size_t i = 0; i < input_names.size(); i++) v[input_names[i]] = in[i] == '1';
        vectors.push_back(v);
    }
    std::vector<std::string> outs;
    for (const auto &step : tv_eval::simulate(network, vectors)) {
        std::string o;
        for (const std::string &name : output_names) {
            auto f = step.find(name);
            o.push_back(f == step.end() ? '?' : (f->second ? '1' : '0'));
        }
        outs.push_back(o);
    }
    return outs;
}

inline std::vector<std::string> names_of(array_t *names)
{
    std::vector<std::string> v;
    if (names == nullptr) return v;
    for (int i = 0; i < array_n(names); i++) v.push_back(array_fetch(char *, names, i));
    return v;
}

} // namespace stg_test
