// Out-of-line bodies of the helpers declared in road_fixture.h.
#include "road_fixture.h"

namespace road_test {

// Checks an optimised network against a model written as a function from named input bits to named
// output bits. The exhaustive checkers give each input combination to the evaluator by node and to
// the model by net name, then compare the outputs one net at a time. The bus and std_logic helpers
// translate between numbers and the name<i> keys, so a model can work with integers.
std::string fixture_path(const std::string &name)
{ return std::string(TV_TEST_DATA) + "/process/" + name; }

// The program on the fixture: exit code and transcript.
inline run_result_t compile_fixture(const std::string &name)
{
    // Must outlive the run, which works in this directory; it is removed only after the result has
    // been built.
    temp_dir_t dir;
    return run_tvvhdl({"-f", "testa", "-o", dir.file("out.blif"), fixture_path(name)}, dir.path);
}

void expect_truth_table(network_t *n, const std::vector<std::string> &inputs,
                               const std::vector<std::string> &outputs,
                               const std::function<values_t(values_t &)> &model)
{
    ASSERT_NE(n, nullptr);
    // Checked once here, so the lookups in the loop below never use a null node as key.
    for (const std::string &i : inputs)
        ASSERT_NE(network_find_node(n, i.c_str()), nullptr) << i;
    // Bit i of m is the value of inputs[i]: with three inputs, m = 5 sets the first and the third.
    // Each further name doubles the work, and the shift needs fewer names than unsigned has bits.
    for (unsigned m = 0; m < (1u << inputs.size()); m++) {
        std::unordered_map<node_t *, int> in;
        values_t values;
        for (size_t i = 0; i < inputs.size(); i++) {
            values[inputs[i]] = (m >> i) & 1;
            in[network_find_node(n, inputs[i].c_str())] = (m >> i) & 1;
        }
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        // An output the model does not set reads as 0 through operator[] below, so the net is then
        // required to be low.
        values_t expected = model(values);
        for (const std::string &o : outputs) {
            node_t *po = network_find_node(n, o.c_str());
            ASSERT_NE(po, nullptr) << o;
            ASSERT_EQ(got[po], expected[o]) << o << " for input " << m;
        }
    }
}

std::vector<std::string> bus(const std::string &name, int bits)
{
    std::vector<std::string> out;
    for (int i = 0; i < bits; i++)
        out.push_back(name + "<" + std::to_string(i) + ">");
    return out;
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expect_function(network_t *n, const std::vector<std::string> &inputs,
                            const std::vector<std::string> &outputs,
                            const std::function<values_t(values_t &)> &model)
{
    ASSERT_NE(n, nullptr);
    for (unsigned m = 0; m < (1u << inputs.size()); m++) {
        std::unordered_map<node_t *, int> in;
        values_t values;
        for (size_t i = 0; i < inputs.size(); i++) {
            node_t *pi = network_find_node(n, inputs[i].c_str());
            ASSERT_NE(pi, nullptr) << inputs[i];
            values[inputs[i]] = in[pi] = (m >> i) & 1;
        }
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        values_t expected = model(values);
        for (const std::string &o : outputs) {
            // Asked with count because operator[] would insert a 0 and turn a free output into a
            // required one.
            if (!expected.count(o))
                continue;
            node_t *po = network_find_node(n, o.c_str());
            ASSERT_NE(po, nullptr) << o;
            ASSERT_EQ(got[po], expected[o]) << o << " for input " << m;
        }
    }
}

int bus_value(values_t &v, const std::string &name, int bits)
{
    int x = 0;
    for (int i = 0; i < bits; i++)
        x |= (v[name + "<" + std::to_string(i) + ">"] & 1) << i;
    return x;
}

void set_bus(values_t &v, const std::string &name, int bits, int value)
{
    // Bits of value above the bus width are dropped: 5 on three bits gives 1, 0, 1 from index 0
    // up.
    for (int i = 0; i < bits; i++)
        v[name + "<" + std::to_string(i) + ">"] = (value >> i) & 1;
}

void set_std_logic(network_t *n, values_t &v, const std::string &name, int value)
{
    if (network_find_node(n, name.c_str())) {
        v[name] = value;
        return;
    }
    // Level 0 becomes position 2, bits 0, 1, 0, 0 from index 0 up; level 1 becomes position 3,
    // bits 1, 1, 0, 0.
    for (int i = 0; i < 4; i++)
        v[name + "<" + std::to_string(i) + ">"] = ((2 + value) >> i) & 1;
}

int std_logic_level(network_t *n, values_t &v, const std::string &name)
{
    if (network_find_node(n, name.c_str()))
        return v[name];
    int position = bus_value(v, name, 4);
    return position == 2 ? 0 : position == 3 ? 1 : -1;
}

void expect_latches_clocked_by(network_t *n, const std::string &clock)
{
    ASSERT_NE(n, nullptr);
    int count = 0;
    for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        count++;
        ASSERT_NE(l->control, nullptr) << l->latch_output->name;
        int seen[2] = {0, 0};
        for (int level : {0, 1}) {
            values_t v;
            set_std_logic(n, v, clock, level);
            std::unordered_map<node_t *, int> in;
            for (node_t *pi : tv_eval::list_nodes(n->pi))
                in[pi] = v.count(pi->name) ? v[pi->name] : 0;
            // Tallies the control values. A net that follows the clock, inverted or not, ends with
            // one of each; a constant one leaves an entry at 0.
            seen[tv_eval::evaluate(n, in)[l->control] & 1]++;
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "the clock of " << l->latch_output->name << " is constant";
    }
    EXPECT_GT(count, 0);
}

} // namespace road_test
