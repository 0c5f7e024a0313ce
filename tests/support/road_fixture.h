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

std::string fixture_path(const std::string &name);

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
void expect_truth_table(network_t *n, const std::vector<std::string> &inputs,
                               const std::vector<std::string> &outputs,
                               const std::function<values_t(values_t &)> &model);

// The nets of a bus, "name<index>", lowest index first.
std::vector<std::string> bus(const std::string &name, int bits);

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string> &b);

// Like expect_truth_table, but an output the model leaves out is free (a
// code no value of its type has).
void expect_function(network_t *n, const std::vector<std::string> &inputs,
                            const std::vector<std::string> &outputs,
                            const std::function<values_t(values_t &)> &model);

// A bus of output bits "name<i>" read as a number.
int bus_value(values_t &v, const std::string &name, int bits);

void set_bus(values_t &v, const std::string &name, int bits, int value);

// A std_logic port is one net when its type is encoded, else the bits of
// the literal's position ('0' at 2, '1' at 3, least significant first).
void set_std_logic(network_t *n, values_t &v, const std::string &name, int value);

// The level of a std_logic output: 0 or 1, or -1 for any other literal.
int std_logic_level(network_t *n, values_t &v, const std::string &name);

// Every register's clock follows the clock input: its control net takes
// both values as the clock level changes, everything else held at 0.
void expect_latches_clocked_by(network_t *n, const std::string &clock);

} // namespace road_test

#endif
