// Versioned process bodies built by hand (the shape versioning and register
// inference hand to the text writer), the writer run on them, and the text
// read back into a network for the checks.
#ifndef TARNVEL_TESTS_LIF_FIXTURE_H
#define TARNVEL_TESTS_LIF_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "network_eval.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/process/lif_internal.h"
#include "vhdl/process/versioning.h"
#include "vhdl/sema/semantics.h"
#include "transcript_capture.h"

namespace lif_test {

// Each line read is followed by a newline; a null buffer gives an empty string. The buffer stays
// the caller's to free.
std::string text_of(const text_buffer_t *buffer);

std::vector<std::string> lines_of(const std::string &text, const std::string &prefix = "");

// Tests build nodes with the small builders below, chain them with statements(), pass the head to
// run() and check the result_t, or read its text back with network_of() and compare it by
// expect_function(). Symbols and contexts are registered as they are made and released in
// TearDown, so a test frees neither.
class Lif : public ::testing::Test {
protected:
    std::vector<vhdl_symbol_t *> symbols;
    // Index 0 is the root made in SetUp; the contexts made by context() follow in creation order.
    std::vector<condition_context_t *> contexts;
    // Set by run() and disposed of in TearDown. A list that is not passed to run() does not become
    // the fixture's.
    vhdl_node_t *body = nullptr;
    int instance_serial = 0;
    vhdl_node_t *process = nullptr;
    hash_table_t *driven = nullptr, *used = nullptr;

    void SetUp() override
    {
        diagnostics_reset();
        compile_globals_reset();
        vhdl_test::clear_transcript();
        optimizer_init();
        elab().lif = lif_state_t{};
        compile_exit_armed = 1;
        driven = driver_table_new();
        used = driver_table_new();
        // The root has to exist before the builders are used: version() falls back on it when
        // given no context, and context() makes its children under it.
        contexts.push_back(condition_context_new(nullptr));
        contexts[0]->id = 0;
    }
    void TearDown() override
    {
        // The trees go first, while the symbols and version cells that their references point to
        // still exist.
        node_dispose(body);
        node_dispose(process);
        body = process = nullptr;
        instance_serial = 0;
        // The tables are freed without any function for their entries, so the keys and values are
        // released here during the walk, before the table itself.
        for (hash_table_t *t : {driven, used}) {
            hash_gen_t *gen = hash_table_gen_start(t);
            void *key = nullptr, *value = nullptr;
            while (hash_table_gen_next(gen, &key, &value)) {
                std::free(key);
                std::free(value);
            }
            hash_table_gen_free(gen);
            hash_table_free(t);
        }
        // The cells go with their symbols' version tables.
        for (vhdl_symbol_t *s : symbols) {
            version_table_free(s);
            attribute_cells_free(s->attributes);
            std::free(s->name);
            std::free(s);
        }
        // Only a context without a parent is freed directly; those made by context() hang from the
        // root's child chain.
        for (condition_context_t *c : contexts)
            if (!c->parent)
                condition_context_free(c);
        symbols.clear();
        contexts.clear();
        compile_exit_armed = 0;
        optimizer_end();
        compile_globals_reset();
        vhdl_test::release_transcript();
    }

    vhdl_symbol_t *object(const char *name, int kind, int high, int mode = 0)
    {
        // Zeroed memory leaves every field not set below null or zero, including the attributes
        // that TearDown hands on. TearDown releases the symbol with std::free, so it must come
        // from calloc and not from new.
        vhdl_symbol_t *s = static_cast<vhdl_symbol_t *>(std::calloc(1, sizeof(vhdl_symbol_t)));
        s->kind = kind;
        s->name = dup_string(name);
        set_object_low(s, 0);
        set_object_high(s, high);
        set_object_kind_and_mode(s, word_set_half(0, 1, mode));
        // One entry per bit, from 0 to high: a symbol with high 3 gets four entries, and a scalar
        // with high 0 gets one.
        set_object_versions(s, version_table_new(high + 1));
        symbols.push_back(s);
        return s;
    }
    vhdl_symbol_t *signal(const char *name, int high = 0, int mode = 0) { return object(name, KIND_SIGNAL, high, mode); }
    vhdl_symbol_t *variable(const char *name, int high = 0) { return object(name, KIND_VARIABLE, high); }

    // All contexts made here are siblings at depth 1 under the root; deeper nesting has to be
    // linked by the test.
    condition_context_t *context(int id)
    {
        condition_context_t *c = condition_context_new(contexts[0]);
        c->id = id;
        c->depth = 1;
        // The root points to the first child only; later children are reached through
        // next_conditional.
        contexts[0]->first_child = contexts[0]->first_child ? contexts[0]->first_child : c;
        // With more than the root present, the last context is the previous sibling. For two
        // calls, the root's first_child is the first context and its next_conditional is the
        // second.
        if (contexts.size() > 1)
            contexts.back()->next_conditional = c;
        contexts.push_back(c);
        return c;
    }

    // A new (newest) version of a bit.
    version_cell_t *version(vhdl_symbol_t *s, int bit, condition_context_t *ctx = nullptr)
    {
        version_cell_t *c = new version_cell_t{};
        c->context = ctx ? ctx : contexts[0];
        version_entry_t *e = lif_version_entry(s, bit);
        // Numbers count per context, starting at 1. The list is newest first, so the first cell of
        // the same context carries that context's highest number. After root 1, root 2 and then 1
        // in another context, a further root version skips that cell, finds 2 and becomes 3.
        int number = 1;
        for (version_cell_t *o = static_cast<version_cell_t *>(e->versions); o; o = o->next)
            if (o->context == c->context) {
                number = o->number + 1;
                break;
            }
        c->number = number;
        c->next = static_cast<version_cell_t *>(e->versions);
        e->versions = c;
        e->flags |= VERSION_ASSIGNED;
        return c;
    }

    // A single-bit reference, so high and low are equal. Without a cell it names the bit but no
    // particular version of it.
    vhdl_node_t *ref(vhdl_symbol_t *s, int bit = 0, version_cell_t *cell = nullptr)
    {
        vhdl_node_t *n = node_create(KIND_STATE, "dir/t.vhd", 7);
        set_state_symbol(n, s);
        set_state_high(n, bit);
        set_state_low(n, bit);
        set_state_version_cell(n, cell);
        return n;
    }
    vhdl_node_t *k(int value)
    {
        vhdl_node_t *n = node_create(KIND_CONSTANT_NODE, "dir/t.vhd", 7);
        set_const_node_type(n, nullptr);
        set_const_node_bits(n, value);
        set_const_node_high(n, 0);
        return n;
    }
    vhdl_node_t *dc()
    {
        vhdl_node_t *n = k(0);
        // The value bit stays 0; the flag is what tells this node from a plain k(0).
        set_const_node_flags(n, word_set_half(0, 0, CONST_FLAG_DONT_CARE));
        return n;
    }
    // The two unary kinds use a alone and ignore b. Other kinds take both operands, and b stays
    // null when it is left out.
    vhdl_node_t *op(int kind, vhdl_node_t *a, vhdl_node_t *b = nullptr)
    {
        vhdl_node_t *n = node_create(kind, "dir/t.vhd", 7);
        if (kind == KIND_NOT || kind == KIND_COMBINATIONAL) {
            set_unary_operand(n, a);
        } else {
            set_binary_left(n, a);
            set_binary_right(n, b);
        }
        return n;
    }
    // Chains the elements through next and gives the head to op() as the first operand. It
    // overwrites next, so a node can be an element of one reduction only. An empty list gives a
    // null operand.
    vhdl_node_t *reduce(int kind, std::vector<vhdl_node_t *> elements)
    {
        for (size_t i = 0; i + 1 < elements.size(); i++)
            elements[i]->next = elements[i + 1];
        return op(kind, elements.empty() ? nullptr : elements[0]);
    }
    // A merge OR(AND(a, c), AND(b, NOT c)).
    vhdl_node_t *merge(vhdl_node_t *a, vhdl_node_t *c, vhdl_node_t *b)
    {
        // The condition occurs in both branches, and the tree is disposed of as a whole, so the
        // second use gets a node of its own.
        vhdl_node_t *c2 = node_dup(c);
        return op(KIND_OR, op(KIND_AND, a, c), op(KIND_AND, b, op(KIND_NOT, c2)));
    }

    // target := value, making a new version of the target bit.
    vhdl_node_t *assign(vhdl_symbol_t *s, int bit, vhdl_node_t *value, condition_context_t *ctx = nullptr)
    {
        // The value was built before this call, so a reference in it to the same bit keeps
        // whatever older cell it was given, while the target gets the new one.
        version_cell_t *c = version(s, bit, ctx);
        vhdl_node_t *n = node_create(TOK_ASSIGN, "dir/t.vhd", 9);
        set_assign_target(n, ref(s, bit, c));
        set_assign_value(n, value);
        // The cell leads back to the statement that defines it, as the target's reference leads to
        // the cell.
        c->definition = n;
        return n;
    }
    // c1 is stored as the set condition, c2 as the reset condition and ce as the enable; each is
    // null when absent.
    vhdl_node_t *descriptor(int storage, int set_reset, vhdl_node_t *clock, vhdl_node_t *c1 = nullptr,
                            vhdl_node_t *c2 = nullptr, vhdl_node_t *ce = nullptr)
    {
        vhdl_node_t *d = node_create(KIND_REGISTER_DESCRIPTOR, "dir/t.vhd", 9);
        set_register_clock(d, clock);
        set_register_set(d, c1);
        set_register_reset(d, c2);
        set_register_enable(d, ce);
        set_register_storage(d, storage);
        set_register_set_reset(d, set_reset);
        return d;
    }
    vhdl_node_t *reg(vhdl_symbol_t *s, int bit, vhdl_node_t *data, vhdl_node_t *d)
    {
        // Unlike assign(), this takes no context, so a registered version belongs to the root.
        version_cell_t *c = version(s, bit);
        vhdl_node_t *n = node_create(KIND_REGISTER_ASSIGNMENT, "dir/t.vhd", 11);
        set_assign_target(n, ref(s, bit, c));
        set_assign_value(n, data);
        set_assign_register(n, d);
        c->definition = n;
        return n;
    }
    vhdl_node_t *statements(std::vector<vhdl_node_t *> list)
    {
        // Statements chain through link, where operands chain through next. Comparing i + 1 with
        // the size also covers an empty list, for which size() - 1 would wrap around.
        for (size_t i = 0; i + 1 < list.size(); i++)
            list[i]->link = list[i + 1];
        return list.empty() ? nullptr : list[0];
    }
    // A process statement node labelled with a sensitivity list.
    vhdl_node_t *make_process(const char *label, int kind, std::vector<vhdl_node_t *> sensitivity)
    {
        vhdl_node_t *p = node_create(KIND_PROCESS, "dir/t.vhd", 3);
        vhdl_node_t *l = node_create(KIND_LABEL, "dir/t.vhd", 3);
        // The label's symbol comes from object(), so it is registered and released like the
        // others.
        set_label_node_symbol(l, object(label, KIND_LABEL, 0));
        set_process_label_node(p, l);
        set_process_kind(p, kind);
        set_process_sensitivity(p, statements(sensitivity));
        return p;
    }

    // An operator instance over the actual bit lists a and b, its outputs
    // assigned to fresh versions of result bits: formals DataA, DataB and
    // the output formals of the given names.
    struct instance_t {
        vhdl_node_t *node;
        vhdl_symbol_t *result;
    };
    instance_t instance(const char *model, const char *parameters, std::vector<vhdl_node_t *> a,
                        std::vector<vhdl_node_t *> b, std::vector<std::string> outputs, const char *result_name)
    {
        // The serial keeps the formals of several instances in one test apart, as in i1/DataA and
        // i2/DataA. The search by name further down relies on this.
        std::string prefix = "i" + std::to_string(++instance_serial) + "/";
        vhdl_node_t *n = node_create(KIND_OPERATOR_INSTANCE, "dir/t.vhd", 13);
        // The strings the node already holds are freed before their replacement; std::free accepts
        // null.
        std::free(opi_model_name(n));
        opi_model_name(n) = dup_string(model);
        std::free(opi_parameters(n));
        opi_parameters(n) = dup_string(parameters);
        opi_set_form(n, OPI_FORM_MACRO);
        vhdl_symbol_t *fa = variable((prefix + "DataA").c_str(), (int)a.size() - 1);
        vhdl_symbol_t *fb = variable((prefix + "DataB").c_str(), (int)b.size() - 1);
        std::vector<vhdl_node_t *> first, second, deps, outs;
        std::vector<vhdl_node_t *> formal_refs;
        for (size_t i = 0; i < a.size(); i++) {
            first.push_back(assign(fa, (int)i, a[i]));
            // The targets are kept because they carry the versions just made, which the
            // dependencies below must refer to.
            formal_refs.push_back(assign_target(first.back()));
        }
        for (size_t i = 0; i < b.size(); i++) {
            second.push_back(assign(fb, (int)i, b[i]));
            formal_refs.push_back(assign_target(second.back()));
        }
        vhdl_symbol_t *result = variable(result_name, (int)outputs.size() - 1);
        for (size_t j = 0; j < outputs.size(); j++) {
            // A trailing * marks a bit of a vector formal, whose index is the position in the
            // whole output list. For S*, S*, C the formal S is made once with high 2 and uses bits
            // 0 and 1, C is a formal of one bit, and the result has bits 0 to 2. Names must not be
            // empty.
            bool vector = outputs[j].back() == '*';
            std::string fname = prefix + (vector ? outputs[j].substr(0, outputs[j].size() - 1) : outputs[j]);
            vhdl_symbol_t *fo = nullptr;
            for (vhdl_symbol_t *s : symbols)
                if (fname == s->name)
                    fo = s;
            if (!fo)
                fo = variable(fname.c_str(), vector ? (int)outputs.size() - 1 : 0);
            int bit = vector ? (int)j : 0;
            std::vector<vhdl_node_t *> operands;
            // Each dependency needs fresh references to all input bits, since reduce() links them
            // through next and a node can stand in one chain only.
            for (vhdl_node_t *f : formal_refs)
                operands.push_back(ref(ref_symbol(f), ref_bit(f), ref_version(f)));
            deps.push_back(assign(fo, bit, reduce(KIND_COMBINATIONAL, operands)));
            // Result bit j reads the very version of the output formal that the dependency just
            // defined.
            outs.push_back(assign(result, (int)j, ref(fo, bit, ref_version(assign_target(deps.back())))));
        }
        opi_first_inputs(n) = statements(first);
        opi_second_inputs(n) = statements(second);
        opi_dependencies(n) = statements(deps);
        opi_outputs(n) = statements(outs);
        return {n, result};
    }
    // Unversioned references, lowest bit first.
    std::vector<vhdl_node_t *> bits(vhdl_symbol_t *s)
    {
        std::vector<vhdl_node_t *> out;
        for (int i = 0; i <= sym_high_bit(s); i++)
            out.push_back(ref(s, i));
        return out;
    }
    // Lowest bit first: value 6 with n 4 gives 0, 1, 1, 0. n must not exceed the width of
    // unsigned, or the shift is undefined.
    std::vector<vhdl_node_t *> constant_bits(unsigned value, int n)
    {
        std::vector<vhdl_node_t *> out;
        for (int i = 0; i < n; i++)
            out.push_back(k((value >> i) & 1));
        return out;
    }

    struct result_t {
        // Stays -1 when the step returns without a compile exit.
        int exit_code = -1;
        std::string text;   // the optimised process body
        std::string report;
        std::string transcript;
    };

    result_t run(vhdl_node_t *list)
    {
        // The writer gets the address of body and may change the list, so TearDown disposes of
        // what body holds afterwards, and the test must not dispose of the list itself.
        body = list;
        return outcome_of([&](char **report) { return lif_process_text(&body, process, used, driven, report); });
    }

    // The text, report and transcript of a step that writes a process's text
    // and hands back a report of its own (a compile exit: its code).
    template <class Step> static result_t outcome_of(Step step)
    {
        result_t r;
        // A compile exit leaves text and report empty and sets only the code; the transcript is
        // filled in either case.
        try {
            char *report = nullptr;
            text_buffer_t *t = step(&report);
            r.text = text_of(t);
            text_buffer_free(t);
            if (report)
                r.report = report;
            std::free(report);
        } catch (const compile_exit_t &e) {
            r.exit_code = e.code;
        }
        // Taken after the handler, so lines shown before a compile exit are included.
        r.transcript = transcript_text_all();
        return r;
    }

    static std::string transcript_text_all()
    {
        std::string out;
        for (const vhdl_test::shown_line_t &l : vhdl_test::transcript_lines()) {
            out += l.text;
            // A line still open gets no newline, so a test can tell it from a finished one.
            if (l.complete)
                out += '\n';
        }
        return out;
    }

    // The body read back as a model with the given interface.
    network_t *network_of(const std::string &body_text, const std::vector<std::string> &inputs,
                          const std::vector<std::string> &outputs)
    {
        std::string model = ".model t\n";
        for (const std::string &i : inputs)
            model += ".inputs " + i + "\n";
        for (const std::string &o : outputs)
            model += ".outputs " + o + "\n";
        // The body must end in a newline, as the strings from text_of() do, or .end would run into
        // its last line.
        model += body_text + ".end\n";
        text_buffer_t *t = text_buffer_new();
        std::istringstream in(model);
        for (std::string l; std::getline(in, l);)
            text_buffer_append(t, l.c_str(), 1);
        // The reader is given no file and takes its input from this global. It is cleared again
        // before the buffer is freed, so it does not keep a dangling pointer.
        blif_input_buffer = t;
        read_set_file_name("check");
        network_t *n = nullptr;
        int rc = read_blif(nullptr, &n);
        blif_input_buffer = nullptr;
        text_buffer_free(t);
        // EXPECT is used because ASSERT needs a function returning void. After a failure the test
        // goes on, and expect_function() stops at a null network.
        EXPECT_EQ(rc, 1) << error_buffer_text() << "\n" << model;
        return n;
    }
};

// Every output's value for every input combination, compared with a model.
template <typename F>
void expect_function(network_t *n, const std::vector<std::string> &inputs, const std::vector<std::string> &outputs,
                     F model)
{
    ASSERT_NE(n, nullptr);
    // Bit i of m is the value of inputs[i]: with inputs a, b, c, m = 5 means a = 1, b = 0, c = 1.
    // The shift needs fewer inputs than unsigned has bits, and the work doubles with each input.
    for (unsigned m = 0; m < (1u << inputs.size()); m++) {
        std::unordered_map<node_t *, int> in;
        std::map<std::string, int> values;
        for (size_t i = 0; i < inputs.size(); i++) {
            node_t *pi = network_find_node(n, inputs[i].c_str());
            int v = (m >> i) & 1;
            values[inputs[i]] = v;
            // An input not found in the network is left out of the evaluation but still reaches
            // the model through values.
            if (pi)
                in[pi] = v;
        }
        auto got = tv_eval::evaluate(n, in);
        std::map<std::string, int> expected = model(values);
        for (const std::string &o : outputs) {
            node_t *po = network_find_node(n, o.c_str());
            ASSERT_NE(po, nullptr) << o;
            // An output that the model does not mention is expected to be 0, because indexing the
            // map creates a zero entry.
            EXPECT_EQ(got[po], expected[o]) << o << " at input " << m;
        }
    }
}

} // namespace lif_test

#endif
