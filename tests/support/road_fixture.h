// The whole road of a design with processes: the design file compiled by
// the built program (its exit code and transcript), and the same design
// analysed, elaborated and optimised in process up to the flattened network
// the netlist writers receive, for evaluation and cycle simulation against
// the behaviour of the VHDL.
#ifndef TARNVEL_TESTS_PROCESS_ROAD_FIXTURE_H
#define TARNVEL_TESTS_PROCESS_ROAD_FIXTURE_H

#include "elab_fixture.h"
#include "network_eval.h"

#include <functional>

#include "optim/COMMAND/command.h"
#include "vhdl/modgen.h"

namespace road_test {

typedef std::map<std::string, int> values_t;

inline std::string fixture_path(const std::string &name) { return std::string(TV_TEST_DATA) + "/process/" + name; }

// The program on the fixture: exit code and transcript.
inline run_result_t compile_fixture(const std::string &name)
{
    temp_dir_t dir;
    return run_tvvhdl({"-f", "testa", "-o", dir.file("out.blif"), fixture_path(name)}, dir.path);
}

class Road : public elab_test::Elaboration {
protected:
    blif_design_t *design = nullptr;
    std::string why;

    void SetUp() override
    {
        elab_test::Elaboration::SetUp();
        optimizer_init();
        operator_model_table = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    }
    void TearDown() override
    {
        if (design)
            blif_design_free(design);
        design = nullptr;
        free_operator_models();
        text_buffer_free(design_text);
        design_text = nullptr;
        blif_input_buffer = nullptr;
        optimizer_end();
        elab_test::Elaboration::TearDown();
    }
    void free_operator_models()
    {
        if (!operator_model_table)
            return;
        hash_gen_t *gen = hash_table_gen_start(operator_model_table);
        void *key = nullptr;
        while (hash_table_gen_next(gen, &key))
            std::free(key);
        hash_table_gen_free(gen);
        hash_table_free(operator_model_table);
        operator_model_table = nullptr;
    }

    // The fixture (top unit named or the last) through elaboration, the
    // design-unit scripts and the read-back: the flattened network, or null
    // with the reason in `why`.
    network_t *network_of(const std::string &name, const char *top = nullptr)
    {
        return network_of_path(fixture_path(name), top);
    }
    // The same for a design file anywhere (a path from the root).
    network_t *network_of_path(const std::string &path, const char *top = nullptr)
    {
        elab_test::elab_result_t r = elaborate_file(path, OUTPUT_TESTA, top);
        if (r.exit_code != -1) {
            why = "elaboration stopped:\n" + r.transcript;
            return nullptr;
        }
        try {
            compile_exit_armed = 1;
            optimize_design_units();
            write_operator_models(operator_model_table, design_text, 0, 0);
            read_set_file_name("design");
            blif_input_buffer = design_text;
            int result = read_blif_hierarchy(nullptr, &design, 1, 1);
            blif_input_buffer = nullptr;
            if (result != 1 || !design) {
                why = std::string("design text does not read: ") + error_buffer_text() + "\n" +
                      elab_test::buffer_text(design_text);
                return nullptr;
            }
        } catch (const compile_exit_t &e) {
            why = "compile exit " + std::to_string(e.code) + ":\n" + vhdl_test::transcript_text();
            return nullptr;
        }
        return design->network;
    }
};

// Every output bit for every input combination against a model of the
// VHDL; inputs and outputs by their net names.
inline void expect_truth_table(network_t *n, const std::vector<std::string> &inputs,
                               const std::vector<std::string> &outputs,
                               const std::function<values_t(values_t &)> &model)
{
    ASSERT_NE(n, nullptr);
    for (const std::string &i : inputs)
        ASSERT_NE(network_find_node(n, i.c_str()), nullptr) << i;
    for (unsigned m = 0; m < (1u << inputs.size()); m++) {
        std::unordered_map<node_t *, int> in;
        values_t values;
        for (size_t i = 0; i < inputs.size(); i++) {
            values[inputs[i]] = (m >> i) & 1;
            in[network_find_node(n, inputs[i].c_str())] = (m >> i) & 1;
        }
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        values_t expected = model(values);
        for (const std::string &o : outputs) {
            node_t *po = network_find_node(n, o.c_str());
            ASSERT_NE(po, nullptr) << o;
            ASSERT_EQ(got[po], expected[o]) << o << " for input " << m;
        }
    }
}

// The nets of a bus, "name<index>", lowest index first.
inline std::vector<std::string> bus(const std::string &name, int bits)
{
    std::vector<std::string> out;
    for (int i = 0; i < bits; i++)
        out.push_back(name + "<" + std::to_string(i) + ">");
    return out;
}

inline std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Like expect_truth_table, but an output the model leaves out is free (a
// code no value of its type has).
inline void expect_function(network_t *n, const std::vector<std::string> &inputs,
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
            if (!expected.count(o))
                continue;
            node_t *po = network_find_node(n, o.c_str());
            ASSERT_NE(po, nullptr) << o;
            ASSERT_EQ(got[po], expected[o]) << o << " for input " << m;
        }
    }
}

// A bus of output bits "name<i>" read as a number.
inline int bus_value(values_t &v, const std::string &name, int bits)
{
    int x = 0;
    for (int i = 0; i < bits; i++)
        x |= (v[name + "<" + std::to_string(i) + ">"] & 1) << i;
    return x;
}

inline void set_bus(values_t &v, const std::string &name, int bits, int value)
{
    for (int i = 0; i < bits; i++)
        v[name + "<" + std::to_string(i) + ">"] = (value >> i) & 1;
}

// A std_logic port is one net when its type is encoded, else the bits of
// the literal's position ('0' at 2, '1' at 3, least significant first).
inline void set_std_logic(network_t *n, values_t &v, const std::string &name, int value)
{
    if (network_find_node(n, name.c_str())) {
        v[name] = value;
        return;
    }
    for (int i = 0; i < 4; i++)
        v[name + "<" + std::to_string(i) + ">"] = ((2 + value) >> i) & 1;
}

// The level of a std_logic output: 0 or 1, or -1 for any other literal.
inline int std_logic_level(network_t *n, values_t &v, const std::string &name)
{
    if (network_find_node(n, name.c_str()))
        return v[name];
    int position = bus_value(v, name, 4);
    return position == 2 ? 0 : position == 3 ? 1 : -1;
}

// Every register's clock follows the clock input: its control net takes
// both values as the clock level changes, everything else held at 0.
inline void expect_latches_clocked_by(network_t *n, const std::string &clock)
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
            seen[tv_eval::evaluate(n, in)[l->control] & 1]++;
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "the clock of " << l->latch_output->name << " is constant";
    }
    EXPECT_GT(count, 0);
}

} // namespace road_test

#endif
