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

inline bits to_bits(unsigned v, int n)
{
    bits b(n);
    for (int i = 0; i < n; i++) b[i] = (v >> i) & 1;
    return b;
}

inline unsigned from_bits(const bits &b)
{
    unsigned v = 0;
    for (size_t i = 0; i < b.size(); i++) v |= (unsigned)b[i] << i;
    return v;
}

// Inputs e0.., latch outputs <prefix>0.. fed by <prefix>n0.., outputs z0...
inline std::string blif_of(const machine_t &m)
{
    std::ostringstream o;
    o << ".model " << m.name << "\n.inputs";
    for (int i = 0; i < m.inputs; i++) o << " e" << i;
    o << "\n.outputs";
    for (int k = 0; k < m.outputs; k++) o << " z" << k;
    o << "\n";
    for (int l = 0; l < m.latches; l++)
        o << ".latch " << m.state_prefix << "n" << l << " " << m.state_prefix << l << " "
          << (m.init.empty() ? 0 : m.init[l]) << "\n";
    int vars = m.latches + m.inputs;
    auto table = [&](const std::string &out, std::function<int(const bits &, const bits &)> f) {
        o << ".names";
        for (int l = 0; l < m.latches; l++) o << " " << m.state_prefix << l;
        for (int i = 0; i < m.inputs; i++) o << " e" << i;
        o << " " << out << "\n";
        for (unsigned a = 0; a < (1u << vars); a++) {
            bits s = to_bits(a, m.latches), in = to_bits(a >> m.latches, m.inputs);
            if (!f(s, in)) continue;
            for (int v = 0; v < vars; v++) o << ((a >> v) & 1);
            o << " 1\n";
        }
    };
    for (int l = 0; l < m.latches; l++)
        table(m.state_prefix + "n" + std::to_string(l), [&](const bits &s, const bits &in) { return m.next(s, in)[l]; });
    for (int k = 0; k < m.outputs; k++)
        table("z" + std::to_string(k), [&](const bits &s, const bits &in) { return m.output(s, in)[k]; });
    o << ".end\n";
    return o.str();
}

struct temp_dir_t {
    std::string path;
    temp_dir_t()
    {
        char tmpl[] = "/tmp/tv_seqbdd_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~temp_dir_t() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string write(const std::string &file, const std::string &text) const
    {
        std::string p = path + "/" + file;
        std::ofstream(p) << text;
        return p;
    }
};

inline int com_test_read_blif(network_t **network, int argc, char **argv)
{
    if (argc != 2) return 1;
    FILE *fp = std::fopen(argv[1], "r");
    if (fp == nullptr) {
        std::fprintf(command_error_stream, "%s: cannot open\n", argv[1]);
        return 1;
    }
    network_t *read = nullptr;
    read_set_file_name(argv[1]);
    error_buffer_reset();
    int r = read_blif(fp, &read);
    std::fclose(fp);
    if (r != 1) {
        network_free(read);
        return 1;
    }
    network_free(*network);
    *network = read;
    return 0;
}

inline std::string slurp(FILE *fp)
{
    std::fflush(fp);
    std::rewind(fp);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
    return s;
}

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

inline network_t *read_network(const std::string &text)
{
    std::string why;
    network_t *n = tv_eval::read_blif_string(text, "machine", &why);
    EXPECT_NE(n, nullptr) << why;
    return n;
}

inline std::vector<latch_t *> latches_of(network_t *n)
{
    std::vector<latch_t *> out;
    for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

inline std::vector<node_t *> real_inputs(network_t *n)
{
    std::vector<node_t *> out;
    for (node_t *pi : tv_eval::list_nodes(n->pi))
        if (!tv_eval::is_latch_end(n, pi)) out.push_back(pi);
    return out;
}

inline std::vector<node_t *> real_outputs(network_t *n)
{
    std::vector<node_t *> out;
    for (node_t *po : tv_eval::list_nodes(n->po))
        if (!tv_eval::is_latch_end(n, po)) out.push_back(po);
    return out;
}

// One clock step of the network read back: the next state (latch order) and
// the real outputs by name, for a state and the real inputs by name.
inline void step(network_t *n, const bits &state, const std::map<std::string, int> &in, bits *next,
                 std::map<std::string, int> *outs)
{
    std::unordered_map<node_t *, int> values;
    for (node_t *pi : real_inputs(n)) values[pi] = in.count(pi->name) ? in.at(pi->name) : 0;
    std::vector<latch_t *> ls = latches_of(n);
    for (size_t i = 0; i < ls.size(); i++) values[latch_get_output(ls[i])] = state[i];
    std::unordered_map<node_t *, int> v = tv_eval::evaluate(n, values);
    if (next != nullptr) {
        next->clear();
        for (latch_t *l : ls) next->push_back(v[latch_get_input(l)]);
    }
    if (outs != nullptr) {
        outs->clear();
        for (node_t *po : real_outputs(n)) (*outs)[po->name] = v[po];
    }
}

inline std::vector<std::map<std::string, int>> input_vectors(network_t *n)
{
    std::vector<node_t *> ins = real_inputs(n);
    std::vector<std::map<std::string, int>> out;
    for (unsigned a = 0; a < (1u << ins.size()); a++) {
        std::map<std::string, int> m;
        for (size_t i = 0; i < ins.size(); i++) m[ins[i]->name] = (a >> i) & 1;
        out.push_back(m);
    }
    return out;
}

inline std::vector<bits> initial_states(network_t *n)
{
    std::vector<bits> states{bits{}};
    for (latch_t *l : latches_of(n)) {
        std::vector<bits> grown;
        for (const bits &s : states) {
            int v = latch_get_initial_value(l);
            for (int b = 0; b < 2; b++) {
                if (v != 2 && v != b) continue;
                bits t = s;
                t.push_back(b);
                grown.push_back(t);
            }
        }
        states = grown;
    }
    return states;
}

// Breadth-first reachability by simulation.
inline std::set<bits> reachable(network_t *n)
{
    std::set<bits> seen;
    std::vector<bits> frontier = initial_states(n);
    for (const bits &s : frontier) seen.insert(s);
    auto vectors = input_vectors(n);
    while (!frontier.empty()) {
        std::vector<bits> next_frontier;
        for (const bits &s : frontier)
            for (const auto &in : vectors) {
                bits t;
                step(n, s, in, &t, nullptr);
                if (seen.insert(t).second) next_frontier.push_back(t);
            }
        frontier = next_frontier;
    }
    return seen;
}

// The reachable pairs of states of two machines run on the same inputs;
// equivalent when every reachable pair gives equal outputs on every input.
inline bool brute_equivalent(network_t *a, network_t *b, std::set<std::pair<bits, bits>> *pairs = nullptr)
{
    std::set<std::pair<bits, bits>> seen;
    std::vector<std::pair<bits, bits>> frontier;
    for (const bits &x : initial_states(a))
        for (const bits &y : initial_states(b))
            if (seen.insert({x, y}).second) frontier.push_back({x, y});
    auto vectors = input_vectors(a);
    bool equal = true;
    while (!frontier.empty()) {
        std::vector<std::pair<bits, bits>> next_frontier;
        for (const auto &p : frontier)
            for (const auto &in : vectors) {
                bits x, y;
                std::map<std::string, int> ox, oy;
                step(a, p.first, in, &x, &ox);
                step(b, p.second, in, &y, &oy);
                if (ox != oy) equal = false;
                if (seen.insert({x, y}).second) next_frontier.push_back({x, y});
            }
        frontier = next_frontier;
    }
    if (pairs != nullptr) *pairs = seen;
    return equal;
}

} // namespace seqt
