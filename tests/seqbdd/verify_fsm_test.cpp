// verify_fsm and extract_seq_dc against brute-force simulation: equal and
// different machines under every range method, the failing minterm checked
// as a reachable pair of states whose outputs differ, reachable-state counts
// against breadth-first search, unreachable states as don't cares, and the
// commands' option and input errors.
#include "seq_test_util.h"

#include <random>
#include <regex>

using namespace seqt;

namespace {

const char *const methods[] = {"product", "bull", "consistency"};

unsigned gray(unsigned v) { return v ^ (v >> 1); }
unsigned ungray(unsigned g)
{
    unsigned v = 0;
    for (; g != 0; g >>= 1) v ^= g;
    return v;
}

// n-bit counter counting when e0 is 1; z0 marks the last count.
machine_t counter(int n, const std::string &prefix = "s")
{
    machine_t m;
    m.name = "cnt";
    m.latches = n;
    m.state_prefix = prefix;
    unsigned mask = (1u << n) - 1;
    m.next = [=](const bits &s, const bits &in) { return to_bits((from_bits(s) + in[0]) & mask, n); };
    m.output = [=](const bits &s, const bits &) { return bits{from_bits(s) == mask}; };
    return m;
}

// The same behaviour in Gray code.
machine_t gray_counter(int n, const std::string &prefix = "g")
{
    machine_t m = counter(n, prefix);
    m.name = "gray";
    unsigned mask = (1u << n) - 1;
    m.next = [=](const bits &s, const bits &in) { return to_bits(gray((ungray(from_bits(s)) + in[0]) & mask), n); };
    m.output = [=](const bits &s, const bits &) { return bits{ungray(from_bits(s)) == mask}; };
    return m;
}

// A counter with one more latch that never leaves 0: half its states are
// unreachable, its behaviour that of the plain counter.
machine_t counter_with_stuck_latch(int n, const std::string &prefix = "t")
{
    machine_t m;
    m.name = "stuck";
    m.latches = n + 1;
    m.state_prefix = prefix;
    unsigned mask = (1u << n) - 1;
    m.next = [=](const bits &s, const bits &in) {
        bits c(s.begin(), s.begin() + n);
        bits r = to_bits((from_bits(c) + in[0]) & mask, n);
        r.push_back(s[n] & in[0]);
        return r;
    };
    m.output = [=](const bits &s, const bits &) {
        bits c(s.begin(), s.begin() + n);
        return bits{from_bits(c) == mask || s[n]};
    };
    return m;
}

// A counter whose step from `from` goes to 0 instead.
machine_t counter_with_changed_transition(int n, unsigned from, const std::string &prefix = "s")
{
    machine_t m = counter(n, prefix);
    m.name = "bad";
    unsigned mask = (1u << n) - 1;
    m.next = [=](const bits &s, const bits &in) {
        unsigned v = from_bits(s);
        if (v == from && in[0]) return to_bits(0, n);
        return to_bits((v + in[0]) & mask, n);
    };
    return m;
}

// One hot ring of n latches shifting when e0 is 1, output the last bit.
machine_t one_hot_ring(int n)
{
    machine_t m;
    m.name = "ring";
    m.latches = n;
    m.init.assign(n, 0);
    m.init[0] = 1;
    m.next = [=](const bits &s, const bits &in) {
        if (!in[0]) return s;
        bits r(n);
        for (int i = 0; i < n; i++) r[(i + 1) % n] = s[i];
        return r;
    };
    m.output = [=](const bits &s, const bits &) { return bits{s[n - 1]}; };
    return m;
}

// Two latches starting anywhere (initial value 2), a shift register.
machine_t free_start_shift()
{
    machine_t m;
    m.name = "shift";
    m.latches = 3;
    m.init = {2, 2, 0};
    m.next = [](const bits &s, const bits &in) { return bits{in[0], s[0], s[1] & s[0]}; };
    m.output = [](const bits &s, const bits &) { return bits{s[2]}; };
    return m;
}

// Two latches that always hold the same value.
machine_t twins()
{
    machine_t m;
    m.name = "twins";
    m.next = [](const bits &s, const bits &in) { return bits{s[0] ^ in[0], s[1] ^ in[0]}; };
    m.output = [](const bits &s, const bits &) { return bits{s[0] & s[1]}; };
    return m;
}

// What a failing minterm says: the variables by name with their values.
std::map<std::string, char> parse_minterm(const std::string &out)
{
    std::map<std::string, char> values;
    size_t at = out.find("failing minterm ->\n");
    if (at == std::string::npos) return values;
    std::istringstream in(out.substr(at + 19));
    std::string names_line, values_line;
    std::getline(in, names_line);
    std::getline(in, values_line);
    std::istringstream names(names_line);
    std::vector<std::string> list;
    for (std::string n; names >> n;) list.push_back(n);
    EXPECT_EQ(list.size(), values_line.size()) << out;
    for (size_t i = 0; i < list.size() && i < values_line.size(); i++) values[list[i]] = values_line[i];
    return values;
}

struct VerifyFsm : Optimizer {
    temp_dir_t dir;
    // Runs verify_fsm with the first machine current; the status.
    int verify(const machine_t &a, const machine_t &b, const std::string &options, std::string *o, std::string *e)
    {
        network_t *net = read_network(blif_of(a));
        std::string file = dir.write("second.blif", blif_of(b));
        int status = run(&net, "verify_fsm " + options + " " + file, o, e);
        network_free(net);
        return status;
    }
};

} // namespace

// Every method agrees with the brute-force product of the two machines; a
// difference prints a failing minterm that names a reachable pair of states
// and inputs on which the outputs differ.
TEST_F(VerifyFsm, VerdictsMatchBruteForce)
{
    struct Case {
        const char *what;
        machine_t a, b;
    } cases[] = {
        {"counter with itself", counter(2), counter(2)},
        {"binary and gray encodings", counter(3), gray_counter(3)},
        {"gray first", gray_counter(2), counter(2)},
        {"extra unreachable states", counter(2), counter_with_stuck_latch(2)},
        {"same latch names in both", counter(2, "s"), counter_with_stuck_latch(2, "s")},
        {"changed transition, seen after three steps", counter(2), counter_with_changed_transition(2, 2)},
        {"changed transition, never seen", counter(2), counter_with_changed_transition(2, 3)},
        {"changed transition in gray", gray_counter(3), counter_with_changed_transition(3, 5, "g")},
        {"wide counter, last state differs", counter(6), counter_with_changed_transition(6, 62, "q")},
        {"latches free to start anywhere", free_start_shift(), free_start_shift()},
        {"twin latches and a counter", twins(), counter(1)},
    };
    for (const Case &c : cases) {
        network_t *na = read_network(blif_of(c.a)), *nb = read_network(blif_of(c.b));
        std::set<std::pair<bits, bits>> pairs;
        bool equal = brute_equivalent(na, nb, &pairs);
        for (const char *method : methods) {
            SCOPED_TRACE(std::string(c.what) + ", " + method);
            std::string o, e;
            int status = verify(c.a, c.b, std::string("-m ") + method, &o, &e);
            EXPECT_EQ(status, equal ? 0 : 1) << o << e;
            if (equal) {
                EXPECT_EQ(e, "The finite state machines have the same sequential behavior.\n");
                continue;
            }
            EXPECT_NE(o.find("\nWARNING: verification failed\nfailing minterm ->\n"), std::string::npos) << o;
            EXPECT_EQ(e.find("same sequential behavior"), std::string::npos);
            std::map<std::string, char> v = parse_minterm(o);
            auto value = [&](const std::string &name) {
                auto f = v.find(name);
                EXPECT_NE(f, v.end()) << name << " missing from " << o;
                return f != v.end() && f->second == '1' ? 1 : 0;
            };
            std::set<std::string> names_a;
            bits sa, sb;
            for (latch_t *l : latches_of(na)) {
                names_a.insert(latch_get_output(l)->name);
                sa.push_back(value(latch_get_output(l)->name));
            }
            for (latch_t *l : latches_of(nb)) {
                std::string name = latch_get_output(l)->name;
                sb.push_back(value(names_a.count(name) ? name + ":0" : name));
            }
            std::map<std::string, int> in;
            for (node_t *pi : real_inputs(na)) in[pi->name] = value(pi->name);
            EXPECT_TRUE(pairs.count({sa, sb})) << "failing pair is not reachable\n" << o;
            std::map<std::string, int> oa, ob;
            step(na, sa, in, nullptr, &oa);
            step(nb, sb, in, nullptr, &ob);
            EXPECT_NE(oa, ob) << o;
        }
        network_free(na);
        network_free(nb);
    }
}

// Outputs that differ only in a state three steps away: three images, then
// the failing minterm, naming every variable and one value per variable.
TEST_F(VerifyFsm, DifferenceAfterThreeStepsWithVerboseDots)
{
    std::string o, e;
    EXPECT_EQ(verify(counter(2), counter_with_changed_transition(2, 2), "-v 1", &o, &e), 1);
    size_t warn = o.find("\nWARNING");
    ASSERT_NE(warn, std::string::npos) << o;
    std::string before = o.substr(0, warn);
    // The timing reports end in "...\n"; the traversal's dots come after.
    before = before.substr(before.rfind("...\n") + 4);
    EXPECT_EQ(std::count(before.begin(), before.end(), '.'), 3) << o;
    std::map<std::string, char> v = parse_minterm(o);
    // Both machines' present states, the input and the next-state variables.
    EXPECT_EQ(v.size(), 2u + 2u + 1u + 4u) << o;
}

TEST_F(VerifyFsm, MachinesWithoutRealOutputsAgree)
{
    machine_t a = counter(2), b = gray_counter(2);
    a.outputs = b.outputs = 0;
    for (const char *method : methods) {
        std::string o, e;
        EXPECT_EQ(verify(a, b, std::string("-m ") + method, &o, &e), 0) << method << o << e;
    }
}

TEST_F(VerifyFsm, OptionAndInputErrors)
{
    std::string usage = "usage: _verify_fsm [-o d] [-t s] [-v n] -m method network2.blif\n"
                        "    [-o d]: depth of search for good variable ordering; d == 0 greedy\n"
                        "    [-t s]: time out after s seconds of cpu time\n"
                        "    [-v n]: verbosity level\n"
                        "    method is one of: consistency bull product \n";
    network_t *net = read_network(blif_of(counter(2)));
    std::string file = dir.write("same.blif", blif_of(counter(2)));
    struct Case {
        std::string line;
        bool shows_usage;
        std::string out;
    } cases[] = {
        {"verify_fsm", true, ""},
        {"verify_fsm " + file + " " + file, true, ""},
        {"verify_fsm -m foo " + file, true, ""},
        {"verify_fsm -i 1073741825 " + file, true, ""},
        {"verify_fsm -t 31536001 " + file, true, ""},
        {"verify_fsm -t 5 " + file, false, "timeout not supported under DOS\n"},
        {"verify_fsm " + dir.path + "/missing.blif", false, ""},
        {"verify_fsm -O order.eqn " + file, true, ""}, // no command reads equations here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::string o, e;
        EXPECT_EQ(run(&net, c.line, &o, &e), 1);
        EXPECT_EQ(e.find(usage) != std::string::npos, c.shows_usage) << e;
        EXPECT_EQ(o, c.out);
    }
    // -i changes nothing.
    std::string o, e;
    EXPECT_EQ(run(&net, "verify_fsm -i 0 " + file, &o, &e), 0) << e;
    network_free(net);
}

namespace {
std::string before_end(const std::string &text, const std::string &lines)
{
    return text.substr(0, text.rfind(".end")) + lines + ".end\n";
}
} // namespace

TEST_F(VerifyFsm, MismatchedInterfaces)
{
    machine_t two_inputs = counter(2);
    two_inputs.inputs = 2;
    machine_t renamed_output = counter(2);
    std::string text = blif_of(renamed_output);
    text = std::regex_replace(text, std::regex("z0"), "w0");
    network_t *net = read_network(blif_of(counter(2)));
    struct Case {
        std::string text, err;
    } cases[] = {
        {blif_of(two_inputs), "The number of inputs in the networks are not equal.\n"},
        {text, "output z0 appears in network1 but not network2.\n"},
        // A name that is no input, or no output, of the second machine.
        {before_end(std::regex_replace(blif_of(counter(2)), std::regex("e0"), "x0"), ".names x0 e0\n1 1\n"),
         "input e0 appears in network1 but not network2.\n"},
        {before_end(text, ".names s0 z0\n1 1\n"), "output z0 appears in network1 but not network2.\n"},
    };
    for (const Case &c : cases) {
        std::string o, e;
        EXPECT_EQ(run(&net, "verify_fsm " + dir.write("other.blif", c.text), &o, &e), 1);
        network_t *other = read_network(c.text);
        network_free(other);
        EXPECT_EQ(e, c.err + "Finite state machines are not equal.\n");
    }
    network_free(net);
}

// The first machine's internal node g0 meets the second machine's latch
// output g0, and an output driven straight by a latch output: the product
// still forms, and the verdicts follow brute force.
TEST_F(VerifyFsm, ProductSurvivesNameClashes)
{
    std::string a = ".model a\n.inputs e0\n.outputs z0 s1\n.latch sn0 s0 0\n.latch sn1 s1 0\n"
                    ".names e0 s0 g0\n11 1\n.names e0 s0 sn0\n10 1\n01 1\n.names g0 s1 sn1\n10 1\n01 1\n"
                    ".names s0 s1 z0\n11 1\n.end\n";
    std::string b = ".model b\n.inputs e0\n.outputs z0 s1\n.latch m0 g0 0\n.latch m1 g1 0\n"
                    ".names e0 g1 g0 m0\n10- 1\n0-1 1\n.names e0 g0 g1 m1\n11- 1\n0-1 1\n"
                    ".names g1 g0 z0\n10 1\n.names g1 s1\n1 1\n.end\n";
    std::string wrong = std::regex_replace(b, std::regex("g1 g0 z0\n10 1"), "g1 g0 z0\n11 1");
    // The second machine's latch output s0 meets the first's, and the name
    // it would step aside to is taken as well.
    std::string taken = ".model b\n.inputs e0\n.outputs z0 s1\n.latch m0 s0 0\n.latch m1 g1 0\n"
                        ".names e0 g1 s0 m0\n10- 1\n0-1 1\n.names e0 s0 g1 m1\n11- 1\n0-1 1\n"
                        ".names s0 s0:0\n1 1\n.names g1 s0:0 z0\n10 1\n.names g1 s1\n1 1\n.end\n";
    const std::string *seconds[] = {&b, &taken, &wrong};
    for (int k = 0; k < 3; k++) {
        const std::string &second = *seconds[k];
        network_t *na = read_network(a), *nb = read_network(second);
        ASSERT_NE(nb, nullptr) << second;
        bool equal = brute_equivalent(na, nb);
        EXPECT_EQ(equal, k < 2);
        std::string file = dir.write("b.blif", second);
        for (const char *method : methods) {
            std::string o, e;
            EXPECT_EQ(run(&na, std::string("verify_fsm -m ") + method + " " + file, &o, &e), equal ? 0 : 1)
                << method << o << e;
        }
        network_free(na);
        network_free(nb);
    }
}

TEST_F(VerifyFsm, UnusableInitialValueStopsBothCommands)
{
    machine_t m = counter(2);
    m.init = {0, 3};
    network_t *net = read_network(blif_of(m));
    std::string file = dir.write("m.blif", blif_of(m));
    std::string o, e;
    EXPECT_EQ(run(&net, "verify_fsm " + file, &o, &e), 1);
    // Both machines' latches of the product are reported.
    EXPECT_NE(o.find(" and output: s1 is not properly initialized. \n"), std::string::npos) << o;
    EXPECT_NE(o.find(" and output: s1:0 is not properly initialized. \n"), std::string::npos) << o;
    EXPECT_EQ(run(&net, "extract_seq_dc", &o, &e), 1);
    EXPECT_EQ(o, "Latch with input: {sn1} and output: s1 is not properly initialized. \n");
    EXPECT_EQ(net->dc_network, nullptr);
    network_free(net);
}

// ---------------------------------------------------------------------------
// extract_seq_dc
// ---------------------------------------------------------------------------

namespace {

struct ExtractSeqDc : Optimizer {
    double states_visited(const std::string &out)
    {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("states visited = +([0-9]+)"))) return -1;
        return std::stod(m[1]);
    }
};

// A shift register of n latches moving zeros in when e is 1, the first
// `free_latches` starting anywhere: every next-state function shares just
// the input e, which makes bull split on it.
std::string zero_shift(int n, int free_latches)
{
    std::ostringstream o;
    o << ".model zshift\n.inputs e\n.outputs z\n";
    for (int i = 0; i < n; i++) o << ".latch n" << i << " s" << i << " " << (i < free_latches ? 2 : 0) << "\n";
    o << ".names e s0 n0\n01 1\n";
    for (int i = 1; i < n; i++) o << ".names e s" << i - 1 << " s" << i << " n" << i << "\n11- 1\n0-1 1\n";
    o << ".names s" << n - 1 << " z\n1 1\n.end\n";
    return o.str();
}

std::vector<std::pair<std::string, std::string>> reach_machines()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const machine_t &m : {counter(2), gray_counter(3), counter_with_stuck_latch(2), one_hot_ring(4), counter(8),
                               free_start_shift(), counter_with_changed_transition(3, 4), twins()})
        out.push_back({m.name, blif_of(m)});
    out.push_back({"zshift", zero_shift(12, 8)});
    return out;
}

} // namespace

// The count of reachable states and the don't-care network match
// breadth-first simulation, for every method: each output of the
// don't-care network is 1 exactly on the unreachable states.
TEST_F(ExtractSeqDc, UnreachableStatesAreTheDontCares)
{
    for (const auto &[name, text] : reach_machines()) {
        network_t *reference = read_network(text);
        std::set<bits> reach = reachable(reference);
        int latches = list_length(reference->latches);
        for (const char *method : methods) {
            SCOPED_TRACE(name + " " + std::to_string(latches) + ", " + method);
            network_t *net = read_network(text);
            std::string o, e;
            ASSERT_EQ(run(&net, std::string("extract_seq_dc -m ") + method, &o, &e), 0) << e;
            EXPECT_EQ(states_visited(o), (double)reach.size()) << o;
            EXPECT_NE(o.find("number of latches = " + std::to_string(latches) + "     depth = "), std::string::npos);
            network_t *dc = net->dc_network;
            ASSERT_NE(dc, nullptr);
            EXPECT_EQ(std::string(network_name(dc)), name + ".dc");
            std::vector<node_t *> pos = tv_eval::list_nodes(net->po), dpos = tv_eval::list_nodes(dc->po);
            ASSERT_EQ(dpos.size(), pos.size());
            for (size_t i = 0; i < pos.size(); i++) EXPECT_STREQ(dpos[i]->name, pos[i]->name);
            for (unsigned a = 0; a < (1u << latches); a++) {
                bits s = to_bits(a, latches);
                std::unordered_map<node_t *, int> in;
                std::vector<latch_t *> ls = latches_of(net);
                for (node_t *pi : tv_eval::list_nodes(dc->pi)) {
                    int v = -1;
                    for (size_t l = 0; l < ls.size(); l++)
                        if (std::string(latch_get_output(ls[l])->name) == pi->name) v = s[l];
                    ASSERT_GE(v, 0) << "don't-care input " << pi->name << " is no present-state input";
                    in[pi] = v;
                }
                std::unordered_map<node_t *, int> v = tv_eval::evaluate(dc, in);
                for (node_t *po : dpos) EXPECT_EQ(v[po], reach.count(s) ? 0 : 1) << "state " << a;
            }
            network_free(net);
        }
        network_free(reference);
    }
}

// With every state reachable the don't cares are constant 0; a purely
// combinational network is left alone; -i changes nothing.
TEST_F(ExtractSeqDc, EdgeCases)
{
    network_t *net = read_network(blif_of(counter(2)));
    std::string o, e;
    ASSERT_EQ(run(&net, "extract_seq_dc -i 1", &o, &e), 0) << e;
    EXPECT_EQ(states_visited(o), 4);
    ASSERT_NE(net->dc_network, nullptr);
    EXPECT_STREQ(network_name(net->dc_network), "cnt.dc");
    EXPECT_EQ(network_num_po(net->dc_network), 3);
    for (node_t *po : tv_eval::list_nodes(net->dc_network->po)) EXPECT_EQ(node_function(po->fanin[0]), NODE_0);
    network_free(net);

    net = read_network(".model comb\n.inputs a b\n.outputs z\n.names a b z\n11 1\n.end\n");
    std::string before = tv_eval::truth_table(net);
    EXPECT_EQ(run(&net, "extract_seq_dc", &o, &e), 0);
    EXPECT_EQ(o, "");
    EXPECT_EQ(net->dc_network, nullptr);
    EXPECT_EQ(tv_eval::truth_table(net), before);
    EXPECT_EQ(run(&net, "extract_seq_dc extra", &o, &e), 1);
    EXPECT_EQ(e.rfind("usage: _extract_seq_dc [-o d] [-t s] [-v n] -m method \n", 0), 0u) << e;
    network_free(net);

    net = read_network(blif_of(counter(2)));
    EXPECT_EQ(run(&net, "extract_seq_dc -t 1", &o, &e), 1);
    EXPECT_EQ(o, "timeout not supported under DOS\n");
    network_free(net);
}

// Simplifying with the extracted don't cares keeps the behaviour from the
// initial state on random input sequences.
TEST_F(ExtractSeqDc, SimplifiedNetworkBehavesTheSame)
{
    std::mt19937 rng(11);
    for (const machine_t &m : {counter_with_stuck_latch(3), one_hot_ring(4), counter_with_changed_transition(3, 4)}) {
        SCOPED_TRACE(m.name);
        network_t *reference = read_network(blif_of(m));
        network_t *net = read_network(blif_of(m));
        std::string o, e;
        ASSERT_EQ(run(&net, "extract_seq_dc", &o, &e), 0) << e;
        ASSERT_EQ(run(&net, "full_simplify", &o, &e), 0) << e;
        for (int trial = 0; trial < 20; trial++) {
            std::vector<std::map<std::string, int>> vectors(30);
            for (auto &v : vectors) v["e0"] = (int)(rng() & 1);
            EXPECT_EQ(tv_eval::simulate(net, vectors), tv_eval::simulate(reference, vectors));
        }
        network_free(reference);
        network_free(net);
    }
}

// Wide machines make the BDD manager collect garbage in the middle of the
// image computations (quantification and substitution keep partial results
// through collections).
TEST_F(VerifyFsm, WideCounterThroughCollections)
{
    const int n = 10;
    std::ostringstream o;
    o << ".model wide\n.inputs e\n.outputs z\n";
    for (int i = 0; i < n; i++) o << ".latch n" << i << " s" << i << " 0\n";
    o << ".names e c0\n1 1\n";
    for (int i = 0; i < n; i++)
        o << ".names c" << i << " s" << i << " n" << i << "\n10 1\n01 1\n.names c" << i << " s" << i << " c" << i + 1
          << "\n11 1\n";
    o << ".names c" << n << " z\n1 1\n.end\n";
    std::string file = dir.write("wide.blif", o.str());
    for (const char *method : methods) {
        network_t *net = read_network(o.str());
        std::string out, err;
        EXPECT_EQ(run(&net, std::string("verify_fsm -m ") + method + " " + file, &out, &err), 0) << method << err;
        EXPECT_EQ(run(&net, std::string("extract_seq_dc -m ") + method, &out, &err), 0) << method << err;
        EXPECT_NE(out.find("states visited = 1024\n"), std::string::npos) << method << out;
        network_free(net);
    }
}

namespace {

// A machine of random next-state and output tables.
machine_t random_machine(std::mt19937 &rng, int latches, int inputs)
{
    machine_t m;
    m.name = "rnd";
    m.latches = latches;
    m.inputs = inputs;
    int rows = 1 << (latches + inputs);
    std::vector<unsigned> next(rows), out(rows);
    for (int r = 0; r < rows; r++) {
        // Sparse next states keep part of the state space unreachable.
        next[r] = rng() % (1u << latches) & (rng() % 2 ? 0x5u : 0xffu);
        out[r] = rng() % 2;
    }
    auto row = [=](const bits &s, const bits &in) { return from_bits(s) | (from_bits(in) << latches); };
    m.next = [=](const bits &s, const bits &in) { return to_bits(next[row(s, in)], latches); };
    m.output = [=](const bits &s, const bits &in) { return bits{(int)out[row(s, in)]}; };
    return m;
}

// The same machine with its state bits permuted and some inverted.
machine_t reencoded(const machine_t &m, std::mt19937 &rng)
{
    machine_t r = m;
    r.state_prefix = "q";
    int n = m.latches;
    std::vector<int> perm(n);
    for (int i = 0; i < n; i++) perm[i] = i;
    std::shuffle(perm.begin(), perm.end(), rng);
    unsigned flip = rng() % (1u << n);
    auto decode = [=](const bits &q) {
        bits s(n);
        for (int i = 0; i < n; i++) s[i] = q[perm[i]] ^ ((flip >> i) & 1);
        return s;
    };
    auto encode = [=](const bits &s) {
        bits q(n);
        for (int i = 0; i < n; i++) q[perm[i]] = s[i] ^ ((flip >> i) & 1);
        return q;
    };
    auto next = m.next, output = m.output;
    r.next = [=](const bits &q, const bits &in) { return encode(next(decode(q), in)); };
    r.output = [=](const bits &q, const bits &in) { return output(decode(q), in); };
    r.init.assign(n, 0);
    for (int i = 0; i < n; i++) r.init[perm[i]] = (flip >> i) & 1;
    return r;
}

} // namespace

// Random machines against a re-encoding of themselves (equal) and against
// another random machine (mostly different), under every method and order
// depth; the reachable states of each against breadth-first search.
TEST_F(VerifyFsm, RandomMachines)
{
    std::mt19937 rng(2026);
    int differing = 0;
    for (int trial = 0; trial < 12; trial++) {
        int latches = 2 + trial % 5, inputs = 1 + trial % 2;
        machine_t a = random_machine(rng, latches, inputs);
        machine_t pairs[] = {reencoded(a, rng), random_machine(rng, latches, inputs)};
        pairs[1].state_prefix = "r";
        network_t *na = read_network(blif_of(a));
        size_t reach = reachable(na).size();
        int unequal = 0;
        for (const machine_t &b : pairs) {
            network_t *nb = read_network(blif_of(b));
            bool equal = brute_equivalent(na, nb);
            network_free(nb);
            if (&b == &pairs[0]) {
                EXPECT_TRUE(equal) << "a re-encoding behaves the same, trial " << trial;
            }
            unequal += !equal;
            for (const char *method : methods)
                for (const char *depth : {"-o -1", "-o 0", "-o 3"}) {
                    SCOPED_TRACE("trial " + std::to_string(trial) + " " + method + " " + depth);
                    std::string o, e;
                    EXPECT_EQ(verify(a, b, std::string("-m ") + method + " " + depth, &o, &e), equal ? 0 : 1) << o << e;
                }
        }
        differing += unequal;
        for (const char *method : methods) {
            network_t *net = read_network(blif_of(a));
            std::string o, e;
            ASSERT_EQ(run(&net, std::string("extract_seq_dc -m ") + method, &o, &e), 0) << e;
            char expected[64];
            std::snprintf(expected, sizeof expected, "states visited = %2.0f\n", (double)reach);
            EXPECT_NE(o.find(expected), std::string::npos) << "trial " << trial << " " << method << o;
            network_free(net);
        }
        network_free(na);
    }
    EXPECT_GE(differing, 6); // the random pairs mostly differ
}
