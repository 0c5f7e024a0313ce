// A design with processes the whole way: the design file compiled by the
// built program (its exit code and transcript), and the same design
// analysed, elaborated and optimised in process up to the flattened network
// the netlist writers receive, for evaluation and cycle simulation against
// the behaviour of the VHDL. Designs on the arithmetic packages of the
// built-in libraries are written as small entities with inputs a and b and
// one output per operator, every output bit checked for every input value
// against the integer arithmetic the operator stands for.
#ifndef TARNVEL_TESTS_DESIGN_FIXTURE_H
#define TARNVEL_TESTS_DESIGN_FIXTURE_H

#include "elab_fixture.h"
#include "network_eval.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "vhdl/modgen/modgen.h"

namespace road_test {

// A design of a table of cases that differ in the encoding attribute of an
// enumeration type: the case's name and the attribute's value (without its
// quotes). Shown by name: printed as bytes, the texts' addresses would be
// part of every test's listed name and change from build to build.
struct encoding_case_t {
    const char *name;
    const char *encoding;
};
inline void PrintTo(const encoding_case_t &c, std::ostream *os) { *os << c.name; }
inline std::string encoding_case_name(const ::testing::TestParamInfo<encoding_case_t> &info) { return info.param.name; }

typedef std::map<std::string, int> values_t;

std::string fixture_path(const std::string &name);

// The program on the fixture: exit code and transcript.
run_result_t compile_fixture(const std::string &name);

class Road : public elab_test::Elaboration {
protected:
    blif_design_t *design = nullptr;
    std::string why;

    void SetUp() override;
    void TearDown() override;

    // The fixture (top unit named or the last) through elaboration, the
    // design-unit scripts and the read-back: the flattened network, or null
    // with the reason in `why`.
    network_t *network_of(const std::string &name, const char *top = nullptr)
    {
        return network_of_path(fixture_path(name), top);
    }
    // The same for a design file anywhere (a path from the root).
    network_t *network_of_path(const std::string &path, const char *top = nullptr);
    // The same for a design given as its text (in a scratch file).
    network_t *network_of_text(const std::string &text, const char *top = nullptr);
};

// Every output bit for every input combination against a model of the
// VHDL; inputs and outputs by their net names.
void expect_truth_table(network_t *n, const std::vector<std::string> &inputs, const std::vector<std::string> &outputs,
                        const std::function<values_t(values_t &)> &model);

// The nets of a bus, "name<index>", lowest index first.
std::vector<std::string> bus(const std::string &name, int bits);

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string> &b);

// Like expect_truth_table, but an output the model leaves out is free (a
// code no value of its type has).
void expect_function(network_t *n, const std::vector<std::string> &inputs, const std::vector<std::string> &outputs,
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

namespace synlib_test {

// One output of a design: its port type, the statement's right-hand side,
// its width in bits (0 for a single std_logic) and the value it must have
// for the input values (already read as the operands' numbers).
struct output_case_t {
    std::string type;
    std::string value;
    int width;
    std::function<long(long a, long b)> model;
};

// The inputs: their port types and widths, and whether their bits are read
// as two's complement numbers by the models.
struct inputs_t {
    std::string a_type;
    int a_width;
    bool a_signed;
    std::string b_type;
    int b_width;
    bool b_signed;
    std::string declarations = "";
    // All assignments in one process (calls of one subprogram inlined
    // several times in one body) instead of one concurrent statement each.
    bool one_process = false;
};

std::string vhdl_of(const std::string &uses, const inputs_t &in, const std::vector<output_case_t> &outs);

long read_number(unsigned bits, int width, bool is_signed);

class Synlib : public road_test::Road {
protected:

    // Every output of the design for every value of a and b.
    void expect_outputs(const std::string &uses, const inputs_t &in, const std::vector<output_case_t> &outs);

    static std::string output_names(network_t *n);
    static node_t *input_bit(network_t *n, const std::string &name, int i, bool scalar);
};

} // namespace synlib_test

#endif
