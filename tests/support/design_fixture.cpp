// Out-of-line bodies of the helpers declared in design_fixture.h.
#include "design_fixture.h"

#include <algorithm>
#include <unordered_map>

namespace road_test {

std::string fixture_path(const std::string &name) { return std::string(TV_TEST_DATA) + "/process/" + name; }

run_result_t compile_fixture(const std::string &name)
{
    temp_dir_t dir;
    return run_tvvhdl({"-f", "testa", "-o", dir.file("out.blif"), fixture_path(name)}, dir.path);
}

void Road::SetUp()
{
    // The base fixture comes first here and last in TearDown, so the elaboration state reached
    // through elab() exists for as long as this fixture uses it.
    elab_test::Elaboration::SetUp();
    optimizer_init();
    elab().operator_model_table = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
}

void Road::TearDown()
{
    if (design)
        blif_design_free(design);
    design = nullptr;
    free_operator_models();
    text_buffer_free(elab().design_text);
    elab().design_text = nullptr;
    // A compile exit thrown during the hierarchy read skips the reset in network_of_path, which
    // would leave this global pointing at the design text just freed.
    blif_input_buffer = nullptr;
    optimizer_end();
    elab_test::Elaboration::TearDown();
}

// The returned network belongs to the fixture's design and is valid until TearDown. On failure the
// result is null and why holds the reason.
network_t *Road::network_of_text(const std::string &text, const char *top)
{
    temp_dir_t dir;
    std::string path = dir.file("t.vhd");
    write_file(path, text);
    return network_of_path(path, top);
}

network_t *Road::network_of_path(const std::string &path, const char *top)
{
    elab_test::elab_result_t r = elaborate_file(path, OUTPUT_TESTA, top);
    // An exit code of -1 means that elaboration ran through without a compile exit.
    if (r.exit_code != -1) {
        why = "elaboration stopped:\n" + r.transcript;
        return nullptr;
    }
    try {
        // Armed, a compile exit in the steps below arrives as the compile_exit_t caught at the
        // end, so the test can report its code and transcript.
        compile_exit_armed = 1;
        optimize_design_units();
        // The operator models go into the same text as the design units, so the read below finds
        // the models together with the units that use them. This has to come before the buffer is
        // handed to the reader.
        write_operator_models(elab().operator_model_table, elab().design_text, 0, 0);
        read_set_file_name("design");
        blif_input_buffer = elab().design_text;
        int result = read_blif_hierarchy(nullptr, &design, 1, 1);
        blif_input_buffer = nullptr;
        // The hierarchy read reports success as 1, so any other status counts as a failure, as
        // does a missing design.
        if (result != 1 || !design) {
            why = std::string("design text does not read: ") + error_buffer_text() + "\n" +
                  elab_test::buffer_text(elab().design_text);
            return nullptr;
        }
    } catch (const compile_exit_t &e) {
        why = "compile exit " + std::to_string(e.code) + ":\n" + vhdl_test::transcript_text();
        return nullptr;
    }
    return design->network;
}

// Every output bit for every input combination against a model of the
// VHDL; inputs and outputs by their net names.
void expect_truth_table(network_t *n, const std::vector<std::string> &inputs,
                        const std::vector<std::string> &outputs,
                        const std::function<values_t(values_t &)> &model)
{
    ASSERT_NE(n, nullptr);
    // Names are checked once up front, so that a misspelt input fails with its name instead of
    // entering the assignment below as a null node.
    for (const std::string &i : inputs)
        ASSERT_NE(network_find_node(n, i.c_str()), nullptr) << i;
    // Bit i of m is the value of inputs[i]: with three inputs, m = 5 sets the first and the third.
    // The work doubles with each input, so the list has to stay short.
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
            // The indexing means that an output the model leaves out is expected to be 0;
            // expect_function is the variant that skips it. The first mismatch ends the check.
            ASSERT_EQ(got[po], expected[o]) << o << " for input " << m;
        }
    }
}

// The nets of a bus, "name<index>", lowest index first.
std::vector<std::string> bus(const std::string &name, int bits)
{
    // Index i names the bit of weight 2^i, the order bus_value and set_bus also use, so a list
    // built here lines up with both.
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

// Like expect_truth_table, but an output the model leaves out is free (a
// code no value of its type has).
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
            // Tested with count, because indexing would insert a 0 and turn a free output into a
            // checked one.
            if (!expected.count(o))
                continue;
            node_t *po = network_find_node(n, o.c_str());
            ASSERT_NE(po, nullptr) << o;
            ASSERT_EQ(got[po], expected[o]) << o << " for input " << m;
        }
    }
}

// A bus of output bits "name<i>" read as a number.
int bus_value(values_t &v, const std::string &name, int bits)
{
    // Net i contributes bit i, so levels 1, 0, 1 on <0>, <1>, <2> give 5. A net absent from v
    // reads as 0.
    int x = 0;
    for (int i = 0; i < bits; i++)
        x |= (v[name + "<" + std::to_string(i) + ">"] & 1) << i;
    return x;
}

// The inverse of bus_value: 6 over three bits sets <0> to 0 and both <1> and <2> to 1. Bits of
// value beyond the width are dropped.
void set_bus(values_t &v, const std::string &name, int bits, int value)
{
    for (int i = 0; i < bits; i++)
        v[name + "<" + std::to_string(i) + ">"] = (value >> i) & 1;
}

// A std_logic port is one net when its type is encoded, else the bits of
// the literal's position ('0' at 2, '1' at 3, least significant first).
void set_std_logic(network_t *n, values_t &v, const std::string &name, int value)
{
    // A net with the bare port name exists only in the encoded case, so its presence picks the
    // form.
    if (network_find_node(n, name.c_str())) {
        v[name] = value;
        return;
    }
    // Level 0 is position 2, binary 0010, which sets only net <1>; level 1 is position 3, binary
    // 0011, which sets <0> and <1>.
    for (int i = 0; i < 4; i++)
        v[name + "<" + std::to_string(i) + ">"] = ((2 + value) >> i) & 1;
}

// The level of a std_logic output: 0 or 1, or -1 for any other literal.
int std_logic_level(network_t *n, values_t &v, const std::string &name)
{
    if (network_find_node(n, name.c_str()))
        return v[name];
    // Position 4, the literal 'Z', gives -1, for example, so an undriven output is not taken for a
    // low one.
    int position = bus_value(v, name, 4);
    return position == 2 ? 0 : position == 3 ? 1 : -1;
}

// Every register's clock follows the clock input: its control net takes
// both values as the clock level changes, everything else held at 0.
void expect_latches_clocked_by(network_t *n, const std::string &clock)
{
    ASSERT_NE(n, nullptr);
    int count = 0;
    for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        count++;
        ASSERT_NE(l->control, nullptr) << l->latch_output->name;
        // Counts how often the control net was 0 and 1 over the two clock levels. Both must occur,
        // in either order, so an inverted clock passes too.
        int seen[2] = {0, 0};
        for (int level : {0, 1}) {
            values_t v;
            set_std_logic(n, v, clock, level);
            std::unordered_map<node_t *, int> in;
            // Every primary input needs a value; those that set_std_logic did not name get 0.
            for (node_t *pi : tv_eval::list_nodes(n->pi))
                in[pi] = v.count(pi->name) ? v[pi->name] : 0;
            seen[tv_eval::evaluate(n, in)[l->control] & 1]++;
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "the clock of " << l->latch_output->name << " is constant";
    }
    // Without a register the loop checks nothing, so an empty latch list has to fail here.
    EXPECT_GT(count, 0);
}

} // namespace road_test

namespace synlib_test {

// Builds an entity t with inputs a and b and one output per case, named y0, y1 and so on.
// expect_outputs relies on these names to find the nets.
std::string vhdl_of(const std::string &uses, const inputs_t &in, const std::vector<output_case_t> &outs)
{
    std::string t = "library ieee;\nuse ieee.std_logic_1164.all;\n" + uses + "\nentity t is\n  port (a : in " +
                    in.a_type + ";\n        b : in " + in.b_type;
    // The semicolon leads each output because VHDL allows none after the last port.
    for (size_t i = 0; i < outs.size(); i++)
        t += ";\n        y" + std::to_string(i) + " : out " + outs[i].type;
    t += ");\nend t;\narchitecture rtl of t is\n" + in.declarations + "begin\n";
    if (in.one_process)
        t += "  process (a, b)\n  begin\n";
    for (size_t i = 0; i < outs.size(); i++)
        t += std::string(in.one_process ? "    " : "  ") + "y" + std::to_string(i) + " <= " + outs[i].value + ";\n";
    if (in.one_process)
        t += "  end process;\n";
    t += "end rtl;\n";
    return t;
}

long read_number(unsigned bits, int width, bool is_signed)
{
    // Keeps the low width bits, then subtracts 2^width if the sign bit is set. Binary 110 at width
    // 3 reads as 6 unsigned and as 6 - 8 = -2 signed.
    long v = (long)(bits & ((1u << width) - 1));
    if (is_signed && width > 0 && (v >> (width - 1)) & 1)
        v -= 1L << width;
    return v;
}

void Synlib::expect_outputs(const std::string &uses, const inputs_t &in, const std::vector<output_case_t> &outs)
{
    std::string text = vhdl_of(uses, in, outs);
    network_t *n = network_of_text(text);
    ASSERT_NE(n, nullptr) << why << "\n" << text;
    std::vector<node_t *> a_bits, b_bits;
    // A type without a parenthesis is taken as a scalar, whose net has the bare port name;
    // otherwise bit i is the net "a<i>".
    for (int i = 0; i < in.a_width; i++)
        a_bits.push_back(input_bit(n, "a", i, in.a_type.find('(') == std::string::npos));
    for (int i = 0; i < in.b_width; i++)
        b_bits.push_back(input_bit(n, "b", i, in.b_type.find('(') == std::string::npos));
    for (node_t *p : a_bits)
        ASSERT_NE(p, nullptr) << text;
    for (node_t *p : b_bits)
        ASSERT_NE(p, nullptr) << text;
    // Runs through every pair of input patterns, 2^(a_width + b_width) evaluations in all, so the
    // widths must stay small.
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
                // Width 0 marks a scalar output: the loop still runs once, and the net is looked
                // up by its bare name. For a bus only the low width bits of the model's result
                // count, so 9 on three bits is compared as 001.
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

std::string Synlib::output_names(network_t *n)
{
    std::string names;
    list_gen_t *gen;
    node_t *p;
    foreach_primary_output (n, gen, p)
        names += std::string(" ") + p->name;
    return names;
}

// Gives null when the net does not exist; expect_outputs checks for that before it uses the bits.
node_t *Synlib::input_bit(network_t *n, const std::string &name, int i, bool scalar)
{
    if (scalar)
        return network_find_node(n, name.c_str());
    return network_find_node(n, (name + "<" + std::to_string(i) + ">").c_str());
}

} // namespace synlib_test
