// Out-of-line bodies of the helpers declared in seq_test_util.h.
#include "seq_test_util.h"

namespace seqt {

// Bit i of v lands at index i, lowest bit first: to_bits(6, 3) gives {0, 1, 1}. Bits of v from n
// upwards are dropped.
bits to_bits(unsigned v, int n)
{
    bits b(n);
    for (int i = 0; i < n; i++) b[i] = (v >> i) & 1;
    return b;
}

// The inverse of to_bits for entries of 0 and 1: {0, 1, 1} gives 2 + 4 = 6.
unsigned from_bits(const bits &b)
{
    unsigned v = 0;
    for (size_t i = 0; i < b.size(); i++) v |= (unsigned)b[i] << i;
    return v;
}

std::string blif_of(const machine_t &m)
{
    std::ostringstream o;
    o << ".model " << m.name << "\n.inputs";
    for (int i = 0; i < m.inputs; i++) o << " e" << i;
    o << "\n.outputs";
    for (int k = 0; k < m.outputs; k++) o << " z" << k;
    o << "\n";
    // An empty init starts every latch at 0; otherwise init needs an entry for each latch, as it
    // is indexed without a check.
    for (int l = 0; l < m.latches; l++)
        o << ".latch " << m.state_prefix << "n" << l << " " << m.state_prefix << l << " "
          << (m.init.empty() ? 0 : m.init[l]) << "\n";
    int vars = m.latches + m.inputs;
    // Writes one truth table over all latches and inputs. Latches take the low bits of a and
    // inputs the bits above, matching the column order of the .names line: with 2 latches and 1
    // input, a = 5 means state {1, 0}, input {1} and the row "101 1".
    auto table = [&](const std::string &out, std::function<int(const bits &, const bits &)> f) {
        o << ".names";
        for (int l = 0; l < m.latches; l++) o << " " << m.state_prefix << l;
        for (int i = 0; i < m.inputs; i++) o << " e" << i;
        o << " " << out << "\n";
        for (unsigned a = 0; a < (1u << vars); a++) {
            bits s = to_bits(a, m.latches), in = to_bits(a >> m.latches, m.inputs);
            // Only rows with value 1 are written; a function that is 0 everywhere leaves a .names
            // without rows, which BLIF defines as constant 0.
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

int com_test_read_blif(network_t **network, int argc, char **argv)
{
    // argc counts the command name too, so 2 means exactly one file name.
    if (argc != 2) return 1;
    FILE *fp = std::fopen(argv[1], "r");
    if (fp == nullptr) {
        std::fprintf(command_error_stream, "%s: cannot open\n", argv[1]);
        return 1;
    }
    // Parsing goes into a separate network, so a failed read leaves the caller's network as it
    // was; the old one is freed only once its replacement is complete.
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

// Returns the whole stream from its start, whatever its position, and leaves it open.
// Optimizer::run relies on this when it cuts off the text of earlier commands by offset.
std::string slurp(FILE *fp)
{
    std::fflush(fp);
    std::rewind(fp);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
    return s;
}

network_t *read_network(const std::string &text)
{
    std::string why;
    network_t *n = tv_eval::read_blif_string(text, "machine", &why);
    // The expectation records a failure without stopping the test, so a null network still reaches
    // the caller.
    EXPECT_NE(n, nullptr) << why;
    return n;
}

// The order of this list is the index order of every state vector used below.
std::vector<latch_t *> latches_of(network_t *n)
{
    std::vector<latch_t *> out;
    for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

std::vector<node_t *> real_inputs(network_t *n)
{
    std::vector<node_t *> out;
    // The network lists latch outputs among its primary inputs; dropping them leaves the inputs a
    // test can drive.
    for (node_t *pi : tv_eval::list_nodes(n->pi))
        if (!tv_eval::is_latch_end(n, pi)) out.push_back(pi);
    return out;
}

std::vector<node_t *> real_outputs(network_t *n)
{
    std::vector<node_t *> out;
    for (node_t *po : tv_eval::list_nodes(n->po))
        if (!tv_eval::is_latch_end(n, po)) out.push_back(po);
    return out;
}

// Inputs missing from the map count as 0, and state must hold a bit for each latch. Either result
// pointer may be null when the caller does not need it.
void step(network_t *n, const bits &state, const std::map<std::string, int> &in, bits *next,
                 std::map<std::string, int> *outs)
{
    std::unordered_map<node_t *, int> values;
    for (node_t *pi : real_inputs(n)) values[pi] = in.count(pi->name) ? in.at(pi->name) : 0;
    std::vector<latch_t *> ls = latches_of(n);
    for (size_t i = 0; i < ls.size(); i++) values[latch_get_output(ls[i])] = state[i];
    std::unordered_map<node_t *, int> v = tv_eval::evaluate(n, values);
    if (next != nullptr) {
        next->clear();
        // Pushed in latch order, so the result can be passed straight back as the next state.
        for (latch_t *l : ls) next->push_back(v[latch_get_input(l)]);
    }
    if (outs != nullptr) {
        outs->clear();
        for (node_t *po : real_outputs(n)) (*outs)[po->name] = v[po];
    }
}

std::vector<std::map<std::string, int>> input_vectors(network_t *n)
{
    std::vector<node_t *> ins = real_inputs(n);
    std::vector<std::map<std::string, int>> out;
    // Without real inputs this still yields one empty vector, so the searches below take their
    // clock step. The count doubles with each input.
    for (unsigned a = 0; a < (1u << ins.size()); a++) {
        std::map<std::string, int> m;
        for (size_t i = 0; i < ins.size(); i++) m[ins[i]->name] = (a >> i) & 1;
        out.push_back(m);
    }
    return out;
}

std::vector<bits> initial_states(network_t *n)
{
    // Starting from one empty state gives a network without latches exactly one state.
    std::vector<bits> states{bits{}};
    for (latch_t *l : latches_of(n)) {
        std::vector<bits> grown;
        for (const bits &s : states) {
            int v = latch_get_initial_value(l);
            for (int b = 0; b < 2; b++) {
                // A value of 2 keeps both bits and 0 or 1 keeps its own, so initial values 0, 2
                // give {0, 0} and {0, 1}. A 3 matches neither bit and leaves no initial state at
                // all.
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

std::set<bits> reachable(network_t *n)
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
                // Only a state not seen before joins the next frontier, so each is expanded once
                // and the loop ends after at most 2^latches states.
                if (seen.insert(t).second) next_frontier.push_back(t);
            }
        frontier = next_frontier;
    }
    return seen;
}

bool brute_equivalent(network_t *a, network_t *b, std::set<std::pair<bits, bits>> *pairs)
{
    std::set<std::pair<bits, bits>> seen;
    std::vector<std::pair<bits, bits>> frontier;
    for (const bits &x : initial_states(a))
        for (const bits &y : initial_states(b))
            if (seen.insert({x, y}).second) frontier.push_back({x, y});
    // The vectors come from a alone; an input of b under another name is held at 0 by step.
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
                // Outputs are compared by name as well as value. The search goes on after a
                // mismatch, so that pairs receives the complete reachable set.
                if (ox != oy) equal = false;
                if (seen.insert({x, y}).second) next_frontier.push_back({x, y});
            }
        frontier = next_frontier;
    }
    if (pairs != nullptr) *pairs = seen;
    return equal;
}

} // namespace seqt
