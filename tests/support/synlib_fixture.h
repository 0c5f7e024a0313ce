// Designs that use the arithmetic packages of the built-in libraries: each
// is written as a small entity with inputs a and b and one output per
// operator, elaborated and optimised in process into the flattened network,
// and every output bit checked for every input value against the integer
// arithmetic the operator stands for.
#ifndef TARNVEL_TESTS_SYNLIB_FIXTURE_H
#define TARNVEL_TESTS_SYNLIB_FIXTURE_H

#include "road_fixture.h"

#include <functional>
#include <string>
#include <vector>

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
    network_t *network_of_text(const std::string &text)
    {
        temp_dir_t dir;
        std::string path = dir.file("t.vhd");
        write_file(path, text);
        return network_of_path(path);
    }

    // Every output of the design for every value of a and b.
    void expect_outputs(const std::string &uses, const inputs_t &in, const std::vector<output_case_t> &outs)
    {
        std::string text = vhdl_of(uses, in, outs);
        network_t *n = network_of_text(text);
        ASSERT_NE(n, nullptr) << why << "\n" << text;
        std::vector<node_t *> a_bits, b_bits;
        for (int i = 0; i < in.a_width; i++)
            a_bits.push_back(input_bit(n, "a", i, in.a_type.find('(') == std::string::npos));
        for (int i = 0; i < in.b_width; i++)
            b_bits.push_back(input_bit(n, "b", i, in.b_type.find('(') == std::string::npos));
        for (node_t *p : a_bits)
            ASSERT_NE(p, nullptr) << text;
        for (node_t *p : b_bits)
            ASSERT_NE(p, nullptr) << text;
        for (unsigned av = 0; av < (1u << in.a_width); av++)
            for (unsigned bv = 0; bv < (1u << in.b_width); bv++) {
                std::unordered_map<node_t *, int> values;
                for (int i = 0; i < in.a_width; i++)
                    values[a_bits[i]] = (av >> i) & 1;
                for (int i = 0; i < in.b_width; i++)
                    values[b_bits[i]] = (bv >> i) & 1;
                std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, values);
                long a = read_number(av, in.a_width, in.a_signed), b = read_number(bv, in.b_width, in.b_signed);
                for (size_t k = 0; k < outs.size(); k++) {
                    const output_case_t &o = outs[k];
                    long expected = o.model(a, b);
                    std::string name = "y" + std::to_string(k);
                    for (int i = 0; i < std::max(o.width, 1); i++) {
                        node_t *po = network_find_node(n, (o.width ? name + "<" + std::to_string(i) + ">" : name).c_str());
                        ASSERT_NE(po, nullptr) << name << " among outputs " << output_names(n) << "\n" << text;
                        ASSERT_EQ(got[po], (int)((expected >> i) & 1))
                            << o.value << " bit " << i << " for a=" << a << " b=" << b << "\n"
                            << text;
                    }
                }
            }
    }

    static std::string output_names(network_t *n)
    {
        std::string names;
        list_gen_t *gen;
        node_t *p;
        foreach_primary_output (n, gen, p)
            names += std::string(" ") + p->name;
        return names;
    }

    static node_t *input_bit(network_t *n, const std::string &name, int i, bool scalar)
    {
        if (scalar)
            return network_find_node(n, name.c_str());
        return network_find_node(n, (name + "<" + std::to_string(i) + ">").c_str());
    }
};

} // namespace synlib_test

#endif
