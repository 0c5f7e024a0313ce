// Helpers of the simplification tests: networks from BLIF and PLA text,
// small random networks, nodes from cube texts, brute-force evaluation of
// single nodes, and the oracles (truth tables of whole networks, with and
// without external don't cares).
#ifndef TARNVEL_TESTS_SIMPLIFY_SIMP_TEST_UTIL_H
#define TARNVEL_TESTS_SIMPLIFY_SIMP_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "network_eval.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/SIMPLIFY/simplify.h"

namespace st {

inline network_t *read_blif_text(const std::string &text)
{
    std::string why;
    network_t *network = tv_eval::read_blif_string(text, "simplify_case", &why);
    EXPECT_NE(network, nullptr) << why << text;
    return network;
}

inline network_t *read_pla_text(const std::string &text)
{
    FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    read_set_file_name("simplify_case");
    error_buffer_reset();
    network_t *network = read_pla_network(fp, 1);
    std::fclose(fp);
    EXPECT_NE(network, nullptr);
    return network;
}

// A random PLA of the given size with external don't cares (type fd): each
// input 0, 1 or -, each output 1, 0 or - with 1 and - as likely as each other.
inline std::string random_fd_pla(std::mt19937 &rng, int inputs, int outputs, int rows)
{
    std::string pla = ".i " + std::to_string(inputs) + "\n.o " + std::to_string(outputs) + "\n.type fd\n";
    for (int k = 0; k < rows; k++) {
        std::string row;
        for (int i = 0; i < inputs; i++) row += "01-"[rng() % 3];
        row += ' ';
        for (int o = 0; o < outputs; o++) row += "10-0"[rng() % 4];
        pla += row + "\n";
    }
    return pla + ".e\n";
}

// A random multi-level network: n inputs, m internal nodes of 2 to 4
// fanins taken among earlier signals, 1 to 4 cubes each, every node
// without a reader an output, plus a few more outputs.
inline std::string random_blif(unsigned seed, int n, int m)
{
    std::mt19937 rng(seed);
    std::vector<std::string> signals;
    std::string text = ".model r" + std::to_string(seed) + "\n.inputs";
    for (int i = 0; i < n; i++) {
        signals.push_back("i" + std::to_string(i));
        text += " " + signals.back();
    }
    std::vector<int> readers((size_t)(n + m), 0);
    std::string body;
    for (int k = 0; k < m; k++) {
        int avail = (int)signals.size();
        int nin = 2 + (int)(rng() % 3);
        if (nin > avail) nin = avail;
        std::vector<int> chosen;
        while ((int)chosen.size() < nin) {
            // Favour recent signals so that the network gets deep.
            int pick = (rng() % 3 == 0) ? (int)(rng() % (unsigned)avail)
                                        : avail - 1 - (int)(rng() % (unsigned)std::min(avail, 5));
            bool dup = false;
            for (int c : chosen) dup = dup || c == pick;
            if (!dup) chosen.push_back(pick);
        }
        std::string name = "n" + std::to_string(k);
        body += ".names";
        for (int c : chosen) {
            body += " " + signals[(size_t)c];
            readers[(size_t)c]++;
        }
        body += " " + name + "\n";
        int cubes = 1 + (int)(rng() % 4);
        for (int q = 0; q < cubes; q++) {
            std::string row;
            for (int i = 0; i < nin; i++) row += "01-"[rng() % 3];
            body += row + " 1\n";
        }
        signals.push_back(name);
    }
    text += "\n.outputs";
    for (int k = 0; k < m; k++)
        if (readers[(size_t)(n + k)] == 0 || rng() % 4 == 0) text += " n" + std::to_string(k);
    text += "\n" + body + ".end\n";
    return text;
}

// A node outside any network over the fanins, from cube texts with one
// character per fanin ('1', '0', '-').
inline node_t *make_node(const std::vector<node_t *> &fanins, const std::vector<std::string> &cubes)
{
    int n = (int)fanins.size();
    cover_t *F = sf_create((int)cubes.size() + 1, 2 * n);
    set_t s = set_new(2 * n);
    for (const std::string &text : cubes) {
        set_all(s, 2 * n);
        for (int i = 0; i < n; i++) {
            if (text[(size_t)i] == '1') node_set_literal(s, i, NODE_LIT_POS);
            if (text[(size_t)i] == '0') node_set_literal(s, i, NODE_LIT_NEG);
        }
        sf_add_set(F, s);
    }
    set_free(s);
    node_t **array = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    for (int i = 0; i < n; i++) array[i] = fanins[(size_t)i];
    return node_from_cover(F, array, n);
}

// The value of a node's cover given values of (some of) its fanins;
// absent fanins count 0.
inline int eval_node(node_t *node, const std::unordered_map<node_t *, int> &values)
{
    if (node->F == nullptr) return 0;
    for (int c = 0; c < node->F->count; c++) {
        unsigned int *cube = node_get_cube(node, c);
        bool ok = true;
        for (int pin = 0; pin < node->nin && ok; pin++) {
            int lit = node_get_literal(cube, pin);
            auto it = values.find(node->fanin[pin]);
            int x = it == values.end() ? 0 : it->second;
            if (lit == NODE_LIT_EMPTY || (lit == NODE_LIT_POS && !x) || (lit == NODE_LIT_NEG && x)) ok = false;
        }
        if (ok) return 1;
    }
    return 0;
}

// Every assignment of the variables, as value maps.
inline std::vector<std::unordered_map<node_t *, int>> assignments(const std::vector<node_t *> &vars)
{
    std::vector<std::unordered_map<node_t *, int>> all;
    for (uint32_t m = 0; m < (1u << vars.size()); m++) {
        std::unordered_map<node_t *, int> v;
        for (size_t i = 0; i < vars.size(); i++) v[vars[i]] = (int)((m >> i) & 1);
        all.push_back(v);
    }
    return all;
}

// Union of the fanins of the nodes, in first-seen order.
inline std::vector<node_t *> support_of(const std::vector<node_t *> &nodes)
{
    std::vector<node_t *> vars;
    for (node_t *n : nodes)
        for (int i = 0; i < n->nin; i++) {
            bool seen = false;
            for (node_t *v : vars) seen = seen || v == n->fanin[i];
            if (!seen) vars.push_back(n->fanin[i]);
        }
    return vars;
}

// 1 when a implies b over the union of their fanins.
inline bool implies(node_t *a, node_t *b)
{
    for (auto &v : assignments(support_of({a, b})))
        if (eval_node(a, v) && !eval_node(b, v)) return false;
    return true;
}

inline bool same_function(node_t *a, node_t *b) { return implies(a, b) && implies(b, a); }

// Output values of a network for every input assignment, outputs in name
// order, inputs in name order; the don't-care network's value of each
// output (0 without one) alongside.
struct table_t {
    std::vector<std::string> values; // per minterm: one char per output
    std::vector<std::string> dc;
};

inline table_t tables(network_t *network)
{
    std::vector<node_t *> pis = tv_eval::list_nodes(network->pi);
    std::vector<node_t *> pos = tv_eval::list_nodes(network->po);
    std::sort(pis.begin(), pis.end(), tv_eval::by_name);
    std::sort(pos.begin(), pos.end(), tv_eval::by_name);
    network_t *dcn = network->dc_network;
    table_t t;
    for (uint32_t m = 0; m < (1u << pis.size()); m++) {
        std::unordered_map<node_t *, int> in;
        std::map<std::string, int> by_name;
        for (size_t i = 0; i < pis.size(); i++) {
            in[pis[i]] = (int)((m >> i) & 1);
            by_name[pis[i]->name] = in[pis[i]];
        }
        std::unordered_map<node_t *, int> v = tv_eval::evaluate(network, in);
        std::string line, dline;
        std::unordered_map<node_t *, int> dv;
        if (dcn != nullptr) {
            std::unordered_map<node_t *, int> din;
            for (node_t *pi : tv_eval::list_nodes(dcn->pi)) din[pi] = by_name[pi->name];
            dv = tv_eval::evaluate(dcn, din);
        }
        for (node_t *po : pos) {
            line += char('0' + v[po]);
            int d = 0;
            if (dcn != nullptr)
                for (node_t *q : tv_eval::list_nodes(dcn->po))
                    if (std::string(q->name) == po->name) d = dv[q];
            dline += char('0' + d);
        }
        t.values.push_back(line);
        t.dc.push_back(dline);
    }
    return t;
}

// The network after equals the one before wherever the don't cares of the
// one before do not hold.
inline ::testing::AssertionResult equal_on_care(const table_t &before, network_t *after)
{
    table_t now = tables(after);
    if (now.values.size() != before.values.size()) return ::testing::AssertionFailure() << "input count changed";
    for (size_t m = 0; m < now.values.size(); m++)
        for (size_t o = 0; o < now.values[m].size(); o++)
            if (before.dc[m][o] == '0' && now.values[m][o] != before.values[m][o])
                return ::testing::AssertionFailure() << "minterm " << m << " output " << o << " changed";
    return ::testing::AssertionSuccess();
}

inline int run(network_t **network, const std::string &line) { return command_execute_line(network, line.c_str()); }

inline int total_literals(network_t *network)
{
    int n = 0;
    for (node_t *node : tv_eval::list_nodes(network->nodes))
        if (node->type == INTERNAL) n += node_num_literal(node);
    return n;
}

// Captures what the command streams print while a function runs.
struct capture_t {
    std::string out, err;
    template <class F> void operator()(F body)
    {
        FILE *o = std::tmpfile(), *e = std::tmpfile();
        FILE *so = command_output_stream, *se = command_error_stream;
        command_output_stream = o;
        command_error_stream = e;
        body();
        command_output_stream = so;
        command_error_stream = se;
        out = slurp(o);
        err = slurp(e);
    }
    static std::string slurp(FILE *fp)
    {
        std::fflush(fp);
        std::rewind(fp);
        std::string s;
        int c;
        while ((c = std::fgetc(fp)) != EOF) s += (char)c;
        std::fclose(fp);
        return s;
    }
};

struct OptimTest : public ::testing::Test {
    void SetUp() override { optimizer_init(); }
    void TearDown() override { optimizer_end(); }
};

// A node's cubes, literal by literal ('1', '0' or '-' per fanin), each after
// a space.
inline std::string cubes_text(node_t *node)
{
    std::string out;
    for (int k = 0; k < node->F->count; k++) {
        out += " ";
        for (int i = 0; i < node->nin; i++) {
            int lit = node_get_literal(node_get_cube(node, k), i);
            out += lit == NODE_LIT_POS ? '1' : lit == NODE_LIT_NEG ? '0' : '-';
        }
    }
    return out;
}

// A node's fanins and cubes: "a b : 1- -0".
inline std::string cover_text(node_t *node)
{
    std::string out;
    for (int i = 0; i < node->nin; i++) out += std::string(node_display_name(node->fanin[i])) + " ";
    return out + ":" + cubes_text(node);
}

} // namespace st

#endif
