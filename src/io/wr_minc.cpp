// MINC source: a comment header, one PROCEDURE per model (children first)
// with its INPUT, OUTPUT and BIPUT lists, node and register declarations,
// instance calls and equations with IF/THEN/ELSE, "+" or, "*" and, "/" not
// and "(+)" exclusive or. With pads the top model is the physical design,
// written without a PROCEDURE wrapper.
#include "io/io.h"
#include "io/writer_util.h"
#include "io/sop_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "optim/DECOMP/decomp.h"
#include "util/util.h"

namespace {

// Passed with its count to legal_reserved_table in write_minc. The resulting table goes to
// legalize_names for each defined model before any text of that model is written.
const char *const minc_reserved_words[] = {
    "biput",          "blown",           "case",         "clock_enabled_by", "clockf",
    "comp_on",        "d_flop",          "d_latch",      "dec",              "default",
    "default_to",     "demorgan_synth",  "disabled_only_for_test", "do",     "else",
    "elsif",          "enabled_by",      "end",          "ff_synth",         "fit_with",
    "fixed",          "footprint",       "for",          "function",         "goto",
    "hex",            "high_value",      "if",           "include",          "initial",
    "input",          "intact",          "jk_flop",      "last_value",       "latched_by",
    "low_true",       "low_value",       "macro",        "max_pterms",       "max_symbols",
    "max_xor_terms",  "message",         "mod",          "name",             "no_collapse",
    "no_connect",     "no_reduce",       "node",         "not",              "oct",
    "or",             "output",          "part_number",  "physical",         "polarity_control",
    "preset_by",      "procedure",       "reset_by",     "return",           "set",
    "simulation",     "sr_flop",         "state",        "state_bits",       "state_machine",
    "state_values",   "step",            "system_test",  "target",           "template",
    "then",           "to",              "trace",        "var",              "virtual",
    "when",           "while",           "wired_bus",    "xor_polarity_control", "xor_to_sop_synth",
};
constexpr int minc_reserved_count = sizeof minc_reserved_words / sizeof minc_reserved_words[0];

// Writer state of one write.
struct minc_state_t {
    FILE *file = nullptr;
    // Nonzero makes the top model the physical design. Other models are written as procedures
    // either way.
    int pads = 0;
    hash_table_t *reserved = nullptr;
    hash_table_t *models = nullptr;
    network_t *top = nullptr;
    // Counts the models not yet handled by minc_write_model. It falls together with each insertion
    // into done, and write_minc compares it before and after a pass to see progress.
    int models_left = 0;
    std::unordered_set<blif_model_t *> done;
};
minc_state_t minc;

// Per model while it is written.
struct tristate_entry_t {
    node_t *output;  // the pin
    // Kept here because the latch itself may be freed in step 1, while the ENABLED_BY clause is
    // written later.
    node_t *enable;  // the latch's control output
    int type;
};
// True only while the top model is being written with pads. minc_write_name reads it, so it must
// be set before the first name of a model goes out and cleared afterwards.
bool physical_model = false;
std::vector<tristate_entry_t> tristates;
// Pairs the pin node with its written name, which is the name of the "*" input without the star.
// It is filled only for the physical model.
std::vector<std::pair<node_t *, std::string>> bidirectionals;

[[noreturn]] void minc_assert_failed(int line, const char *condition)
{
    // Flushes pending standard output first, since abort need not flush it.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "io/wr_minc", line, condition);
    std::abort();
}

void q(FILE *file)
{
    // A double quote starts a comment that runs to the end of the line, so whatever closes a
    // statement has to be written before it.
    io_fputs(file, "\"");
}

std::vector<std::pair<std::string, blif_model_t *>> models_in_order(hash_table_t *models)
{
    std::vector<std::pair<std::string, blif_model_t *>> out;
    if (models == nullptr)
        return out;
    hash_gen_t *gen = hash_table_gen_start_ordered(models);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        out.emplace_back(static_cast<const char *>(key), static_cast<blif_model_t *>(value));
    hash_table_gen_free(gen);
    return out;
}

bool in_table(hash_table_t *table, node_t *node)
{
    // A null table counts as empty, so a model without an exclusion table keeps all its ports.
    return table != nullptr && hash_table_lookup(table, node);
}

bool in_bidirectionals(node_t *node)
{
    for (auto &b : bidirectionals)
        if (b.first == node)
            return true;
    return false;
}

const tristate_entry_t *tristate_of(node_t *output)
{
    for (const tristate_entry_t &t : tristates)
        if (t.output == output)
            return &t;
    return nullptr;
}

// True when the node is other or reads it through logic: joining the two
// would close a combinational loop.
bool reads_node(node_t *node, node_t *other)
{
    if (node == other)
        return true;
    network_t *network = node->network;
    // The node count serves as the depth limit: no path without a loop can be longer, so the
    // fan-in search is not cut short.
    int depth = network_num_nodes(network);
    array_t *tfi = network_tfi(node, depth);
    bool found = false;
    for (int i = 0; i < array_n(tfi) && !found; i++)
        found = array_fetch(node_t *, tfi, i) == other;
    array_release(tfi);
    return found;
}

// A formal as the note and the instance calls compare it: cut at ">",
// "<" as "_".
std::string formal_port_name(const char *formal)
{
    // For example "d<3>" is cut to "d<3" and becomes "d_3". Anything after the first ">" is lost,
    // and a null formal gives an empty string.
    std::string s = formal != nullptr ? formal : "";
    size_t gt = s.find('>');
    if (gt != std::string::npos)
        s.resize(gt);
    for (char &c : s)
        if (c == '<')
            c = '_';
    return s;
}

const sop_syntax_t sop_syntax = {"1", " * ", "/", " + ", minc_write_name};

void write_cover(FILE *file, node_t *node, const cover_t *cover) { sop_write_cover(file, node, cover, sop_syntax); }

void write_equation(FILE *file, node_t *node)
{
    // The mux test comes first because it also puts the fanins in order: afterwards fanin[2] is
    // the select, fanin[1] the value when it is 1 and fanin[0] the value when it is 0. With fanins
    // a, b, s the text is IF s THEN n = b; ELSE n = a; END IF.
    if (node->type == INTERNAL && order_mux_fanins(node)) {
        io_fputs(file, "  IF ");
        minc_write_name(file, node->fanin[2]);
        io_fputs(file, " THEN\n    ");
        minc_write_name(file, node);
        io_fputs(file, " = ");
        minc_write_name(file, node->fanin[1]);
        io_fputs(file, ";\n");
        io_fputs(file, "  ELSE\n    ");
        minc_write_name(file, node);
        io_fputs(file, " = ");
        minc_write_name(file, node->fanin[0]);
        io_fputs(file, ";\n");
        io_fputs(file, "  END IF;\n");
        return;
    }
    io_fputs(file, "  ");
    minc_write_name(file, node);
    io_fputs(file, " = ");
    // An output has no cover of its own, so it is written as a copy of its single fanin, before
    // any test that looks at the function.
    if (node->type == PRIMARY_OUTPUT) {
        minc_write_name(file, node->fanin[0]);
        io_fputs(file, ";\n");
        return;
    }
    int kind = node_function(node);
    if (kind == NODE_0) {
        io_fputs(file, "0;\n");
        return;
    }
    if (kind == NODE_1) {
        io_fputs(file, "1;\n");
        return;
    }
    // Exclusive or gets its own operator instead of a two-term sum of products; the "/" in front
    // of the operator gives the complement.
    if (node_is_xor2(node) || node_is_xnor2(node)) {
        bool xnor = node_is_xnor2(node) != 0;
        minc_write_name(file, node->fanin[0]);
        io_fputs(file, xnor ? " /(+) " : " (+) ");
        minc_write_name(file, node->fanin[1]);
        io_fputs(file, ";\n");
        return;
    }
    // Writes the complement of the off-set when that cover is strictly smaller. With 5 entries in
    // F and 2 in R the result is "/ (" plus R plus ")"; at equal counts F is used and no inversion
    // is needed.
    if (node->R != nullptr && node->F != nullptr && node->R->count < node->F->count) {
        io_fputs(file, "/ (");
        write_cover(file, node, node->R);
        io_fputs(file, ")");
    } else {
        write_cover(file, node, node->F);
    }
    io_fputs(file, ";\n");
}

void write_source(FILE *file, const char *source, int line, const char *before)
{
    // The text in before ends the statement ahead of the quote; placed after it, the terminator
    // would become part of the comment. Without a source the same kind of ending is written,
    // followed directly by the line end.
    if (source != nullptr) {
        io_fputs(file, before);
        q(file);
        io_printf(file, "%s line %d\n", source, line);
    } else {
        io_fputs(file, before[0] == ')' ? ");\n" : ";\n");
    }
}

// Nodes whose equation carries an output's name: a primary output, or a
// node driving exactly one output that carries no latch signal, or two of
// which exactly one does.
bool written_under_output(network_t *network, node_t *node)
{
    if (node->type == PRIMARY_OUTPUT)
        return true;
    // Counts all primary outputs driven by the node and, separately, the real ones; the difference
    // is the outputs that carry latch signals.
    int all = 0;
    int real = 0;
    if (node->fanout != nullptr)
        for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
            node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
            if (fo->type != PRIMARY_OUTPUT)
                continue;
            all++;
            if (network_is_real_po(network, fo))
                real++;
        }
    // One real output, alone or beside one latch signal, passes. A node driving two real outputs
    // gives all = 2 and real = 2, so it fails and needs a NODE declaration of its own.
    return (all == 1 && real == 1) || (all == 2 && real == 1);
}

// Steps 1 and 2 change the network itself: latches disappear, buffers are added and nodes are
// renamed. The later steps only read it and rely on those changes, so the order of the steps
// matters.
void write_model_body(blif_model_t *model, const std::string &model_name)
{
    FILE *file = minc.file;
    network_t *network = model->network;
    hash_table_t *exclusion = model->table;
    // Set ahead of everything else because the port lists and minc_write_name both depend on it.
    physical_model = network == minc.top && minc.pads;
    tristates.clear();
    bidirectionals.clear();

    // 1. Tri-state pins; a data driver of its own joins the pin directly.
    for (latch_t *l : io_latches_of(network)) {
        if (!io_latch_is_tristate(l->synch_type))
            continue;
        node_t *pin = nullptr;
        // Only a latch whose output feeds exactly one real output becomes a tri-state pin; the
        // others stay latches and are declared with ENABLED_BY in step 12.
        if (node_count_real_po_fanouts(l->latch_output, &pin) != 1)
            continue;
        // A pin can have one enable only, so a second tri-state latch on the same pin stops the
        // program.
        if (tristate_of(pin) != nullptr)
            minc_assert_failed(__LINE__, "!st_insert(tristate_table, po)");
        tristates.push_back({pin, l->control, l->synch_type});
    }
    // A second pass, because it deletes latches. The entries collected above hold the pin, enable
    // and type by value, so they outlive the latch.
    for (const tristate_entry_t &t : tristates) {
        latch_t *l = nullptr;
        for (latch_t *x : io_latches_of(network))
            if (io_latch_is_tristate(x->synch_type) && x->latch_output == t.output->fanin[0])
                l = x;
        if (l == nullptr)
            continue;
        node_t *data = l->latch_input->fanin[0];
        // The latch is dropped only if its data node has no other reader and does not depend on
        // the latch output. Otherwise joining would affect the other readers or close a loop, and
        // the latch is kept as a plain node instead.
        if (node_num_fanout(data) < 2 && !reads_node(data, l->latch_output)) {
            // Both ends are saved before latch_free, after which l must not be touched. The latch
            // has to be gone before its former input and output are connected.
            node_t *in = l->latch_input;
            node_t *out = l->latch_output;
            network_delete_latch(network, l);
            latch_free(l);
            network_connect(in, out);
        } else {
            // As LATCH_ASYNCH it is listed as a NODE in step 11 and copied to the pin in step 13.
            // The pin still gets its ENABLED_BY from the tristates entry.
            l->synch_type = LATCH_ASYNCH;
        }
    }

    // 2. Every register's data equation carries the register's name.
    for (latch_t *l : io_latches_of(network)) {
        node_t *data = l->latch_input->fanin[0];
        // The next loop renames the data node after the register, so each register needs one for
        // itself. If d feeds register q and also another gate, a buffer is put between d and q,
        // and d keeps its own name.
        if (node_num_fanout(data) > 1 || data->type == PRIMARY_INPUT) {
            node_t *buffer = node_literal(data, 1);
            network_add_node(network, buffer);
            if (!node_swap_fanin(l->latch_input, data, buffer))
                minc_assert_failed(__LINE__, "node_patch_fanin(latch_input, data, buffer)");
        }
    }
    for (latch_t *l : io_latches_of(network)) {
        node_t *data = l->latch_input->fanin[0];
        if (data->type == PRIMARY_INPUT)
            continue;
        // For register q the data node becomes "*q". The star keeps it distinct from the latch
        // output inside the network, and minc_write_name drops it, so the equation reads "q =
        // ...". If "*q" is already taken, the node is left as it is.
        std::string name = std::string("*") + l->latch_output->name;
        if (network_find_node(network, name.c_str()) == nullptr)
            network_change_name(network, data, dup_string(name.c_str()));
    }

    // 3-4.
    q(file);
    io_fputs(file, "***********************\n");
    q(file);
    io_printf(file, "*     %s\n", model_name.c_str());
    q(file);
    io_fputs(file, "***********************\n");
    if (!physical_model)
        io_printf(file, "PROCEDURE %s (\n    ", network_name(network));

    // 5. Inputs.
    std::vector<node_t *> inputs;
    for (node_t *pi : io_nodes_of(network->pi)) {
        if (!network_is_real_pi(network, pi) || in_table(exclusion, pi))
            continue;
        // In the physical design an input "*io" is the input side of pin "io". It is left out of
        // INPUT, and if a node "io" exists the pair goes to the BIPUT list.
        if (physical_model && pi->name[0] == '*') {
            node_t *partner = network_find_node(network, pi->name + 1);
            if (partner != nullptr)
                bidirectionals.emplace_back(partner, pi->name + 1);
            continue;
        }
        inputs.push_back(pi);
    }
    if (!inputs.empty()) {
        io_fputs(file, "INPUT ");
        for (size_t i = 0; i < inputs.size(); i++) {
            if (i > 0)
                io_fputs(file, ", ");
            minc_write_name(file, inputs[i]);
        }
        io_fputs(file, ";\n");
    }
    if (!physical_model)
        io_fputs(file, "    ");

    // 7. Outputs.
    std::vector<node_t *> outputs;
    for (node_t *po : io_nodes_of(network->po))
        if (network_is_real_po(network, po) && !in_table(exclusion, po))
            outputs.push_back(po);
    // The separator is written before each output but the first, so the last one stays open. A
    // procedure closes it with ");" after the port list, while the physical design closes it with
    // its own ";".
    bool first = true;
    for (node_t *po : outputs) {
        const tristate_entry_t *t = tristate_of(po);
        // With pads, tri-state pins are declared as BIPUT in step 8; listing them here too would
        // declare them twice.
        if (t != nullptr && physical_model)
            continue;
        if (t == nullptr && in_bidirectionals(po))
            continue;
        if (!first)
            io_fputs(file, ";\n");
        first = false;
        if (t != nullptr) {
            io_fputs(file, "    OUTPUT ");
            minc_write_name(file, po);
            io_fputs(file, " ENABLED_BY ");
            // LATCH_TRISTATE_HIGH writes the enable inverted and any other tri-state type writes
            // it plain. The same choice is made for BIPUT pins and for NODE declarations, and the
            // three places must agree.
            if (t->type == LATCH_TRISTATE_HIGH)
                io_fputs(file, "/");
            minc_write_name(file, t->enable);
        } else {
            io_fputs(file, "    OUTPUT ");
            minc_write_name(file, po);
        }
    }
    if (physical_model && !first)
        io_fputs(file, ";\n");

    // 8. Bidirectional pins.
    std::vector<std::string> biputs;
    // A pin that also has a tri-state entry is left to the loop below, which adds its ENABLED_BY
    // clause.
    for (auto &b : bidirectionals)
        if (tristate_of(b.first) == nullptr)
            biputs.push_back(b.second);
    if (!biputs.empty()) {
        io_fputs(file, "BIPUT ");
        for (size_t i = 0; i < biputs.size(); i++) {
            if (i > 0)
                io_fputs(file, ", ");
            io_fputs(file, biputs[i].c_str());
        }
        io_fputs(file, ";\n");
    }
    if (physical_model)
        for (const tristate_entry_t &t : tristates) {
            if (!network_is_real_po(network, t.output) || in_table(exclusion, t.output))
                continue;
            io_fputs(file, "    BIPUT ");
            minc_write_name(file, t.output);
            io_fputs(file, " ENABLED_BY ");
            if (t.type == LATCH_TRISTATE_HIGH)
                io_fputs(file, "/");
            minc_write_name(file, t.enable);
            io_fputs(file, ";\n");
        }
    if (!physical_model)
        io_fputs(file, ");\n");

    // 10. Critical nodes.
    std::vector<latch_t *> latches = io_latches_of(network);
    // The data nodes of LATCH_KEEP latches are covered by the PHYSICAL NODE statement, so step 11
    // must not declare them again.
    std::unordered_set<node_t *> keep_data;
    std::vector<latch_t *> keeps;
    for (latch_t *l : latches)
        if (l->synch_type == LATCH_KEEP) {
            keeps.push_back(l);
            keep_data.insert(l->latch_input->fanin[0]);
        }
    if (!keeps.empty()) {
        io_fputs(file, "PHYSICAL NODE ");
        for (size_t i = 0; i < keeps.size(); i++) {
            if (i > 0)
                io_fputs(file, ", ");
            io_fputs(file, keeps[i]->latch_output->name);
        }
        io_fputs(file, ";\n\n");
    }

    // 11. Nodes.
    std::vector<std::string> names;
    for (node_t *node : io_nodes_of(network->nodes)) {
        // Left out are nodes already declared elsewhere: those written under an output's name and
        // those behind a LATCH_KEEP latch.
        if (!node_needs_names(node) || written_under_output(network, node) || keep_data.count(node) != 0)
            continue;
        std::string written = node_output_name(node, 0);
        // Drops the star just as minc_write_name does, so that the declared name matches the one
        // on the left of the equation.
        if (!written.empty() && written[0] == '*')
            written = written.substr(1);
        names.push_back(written);
    }
    bool asynch = false;
    for (latch_t *l : latches)
        if (l->synch_type == LATCH_COMBINATIONAL || l->synch_type == LATCH_ASYNCH) {
            names.push_back(l->latch_output->name);
            asynch = true;
        }
    for (latch_t *l : latches)
        if (io_latch_is_tristate(l->synch_type))
            names.push_back(l->latch_output->name);
    // A register's data equation carries the register's name: a latch
    // output listed again would declare the node twice.
    {
        std::unordered_set<std::string> seen;
        std::vector<std::string> unique;
        for (const std::string &n : names)
            if (seen.insert(n).second)
                unique.push_back(n);
        names.swap(unique);
    }
    if (!names.empty() || asynch) {
        io_fputs(file, "NODE ");
        size_t in_statement = 0;
        for (size_t i = 0; i < names.size(); i++) {
            if (in_statement > 0)
                io_fputs(file, ", ");
            io_fputs(file, names[i].c_str());
            // A statement holds at most 51 names. With 120 names the split is 51, 51 and 18.
            if (++in_statement == 51) {
                io_fputs(file, ";\nNODE ");
                in_statement = 0;
            }
        }
        // After exactly 51 or 102 names a new NODE has just been opened with nothing in it; the
        // dummy name keeps that statement from being empty.
        if (in_statement == 0)
            io_fputs(file, "_dummy_  ");
        io_fputs(file, ";\n\n");
    }

    // 12. Registers.
    for (latch_t *l : latches) {
        int type = l->synch_type;
        const char *name = l->latch_output->name;
        if (type == LATCH_ACTIVE_HIGH || type == LATCH_ACTIVE_LOW || type == LATCH_RISING_EDGE ||
            type == LATCH_FALLING_EDGE) {
            // Level-sensitive types become D_LATCH and edge types D_FLOP. The active-low and
            // falling-edge variants differ only in the "/" before the clock.
            bool level = type == LATCH_ACTIVE_HIGH || type == LATCH_ACTIVE_LOW;
            io_fputs(file, level ? "D_LATCH NODE " : "D_FLOP NODE ");
            io_fputs(file, name);
            io_fputs(file, " CLOCKED_BY ");
            if (type == LATCH_ACTIVE_LOW || type == LATCH_FALLING_EDGE)
                io_fputs(file, "/");
            if (l->control != nullptr)
                minc_write_name(file, l->control);
            // Only flops get a clock enable clause.
            if (!level && l->clkena != nullptr) {
                io_fputs(file, " CLOCK_ENABLED_BY ");
                minc_write_name(file, l->clkena);
            }
            // Only the preset and reset kinds of initial value appear in the declaration.
            // LATCH_INIT_0 and LATCH_INIT_1 are written as an IF around the data equation in step
            // 15.
            if (l->initial_value == LATCH_INIT_PRESET && l->init != nullptr) {
                io_fputs(file, " PRESET_BY ");
                minc_write_name(file, l->init);
            } else if (l->initial_value == LATCH_INIT_BOTH && l->init != nullptr) {
                // With both kinds, init is the preset and init2 the reset.
                io_fputs(file, " PRESET_BY ");
                minc_write_name(file, l->init);
                if (l->init2 != nullptr) {
                    io_fputs(file, " RESET_BY ");
                    minc_write_name(file, l->init2);
                }
            } else if (l->initial_value == LATCH_INIT_RESET && l->init != nullptr) {
                io_fputs(file, " RESET_BY ");
                minc_write_name(file, l->init);
            }
        } else if (io_latch_is_tristate(type)) {
            io_fputs(file, "NODE ");
            io_fputs(file, name);
            io_fputs(file, " ENABLED_BY ");
            if (type == LATCH_TRISTATE_HIGH)
                io_fputs(file, "/");
            if (l->control != nullptr)
                minc_write_name(file, l->control);
        } else {
            // Other latch types need no register declaration, so the source note is skipped as
            // well.
            continue;
        }
        write_source(file, l->source_file, l->source_line, ";  ");
    }

    // 13. Pins fed by a register.
    for (latch_t *l : latches) {
        if (l->synch_type == LATCH_UNKNOWN || l->synch_type == LATCH_KEEP)
            continue;
        node_t *pin = nullptr;
        // The copy is written only if the register drives exactly one real output; pin is filled
        // in by the call.
        if (node_count_real_po_fanouts(l->latch_output, &pin) != 1)
            continue;
        io_fputs(file, "  ");
        io_fputs(file, pin->name);
        io_printf(file, " = %s;\n", l->latch_output->name);
    }

    // 14. Instances placed here, grouped by the model they call.
    hash_table_foreach_ordered(minc.models, minc_write_instances_cb, const_cast<char *>(model_name.c_str()));

    // 15. Equations.
    std::unordered_map<node_t *, latch_t *> sync_init;
    // The range test relies on the enum order: the four clocked types must lie together between
    // LATCH_ACTIVE_HIGH and LATCH_FALLING_EDGE. The map is keyed by the data node, since that is
    // what the equation loop meets.
    for (latch_t *l : latches)
        if (l->synch_type >= LATCH_ACTIVE_HIGH && l->synch_type <= LATCH_FALLING_EDGE && l->init != nullptr &&
            (l->initial_value == LATCH_INIT_0 || l->initial_value == LATCH_INIT_1))
            sync_init.emplace(l->latch_input->fanin[0], l);
    for (node_t *node : io_nodes_of(network->nodes)) {
        auto s = sync_init.find(node);
        // Checked before node_needs_names, so such a node gets its equation whatever that test
        // says. For register q with LATCH_INIT_0, init signal rst and data d the text is IF rst
        // THEN q = 0; ELSE q = d; END IF.
        if (s != sync_init.end()) {
            io_fputs(file, "  IF ");
            minc_write_name(file, s->second->init);
            io_fputs(file, " THEN\n    ");
            minc_write_name(file, node);
            io_fputs(file, s->second->initial_value == LATCH_INIT_0 ? " = 0;\n" : " = 1;\n");
            io_fputs(file, "  ELSE\n  ");
            write_equation(file, node);
            io_fputs(file, "  END IF;\n");
        } else if (node_needs_names(node)) {
            write_equation(file, node);
        }
    }

    // 16.
    if (!physical_model)
        io_printf(file, "END %s;\n\n", network_name(network));
    // Cleared so that no pin of this model influences how minc_write_name spells names later.
    tristates.clear();
    bidirectionals.clear();
    physical_model = false;
}

} // namespace

void minc_write_name(FILE *file, node_t *node)
{
    const char *written = node_output_name(node, 0);
    std::string name = written != nullptr ? written : "";
    // An internal "*q" is written "q". A real input "*io" becomes "_io" so that it does not
    // collide with "io", except in the physical design, where a bidirectional or tri-state pin
    // "io" is both and the name stays "io".
    if (!name.empty() && name[0] == '*') {
        std::string rest = name.substr(1);
        bool real_pi = node->type == PRIMARY_INPUT && network_is_real_pi(node->network, node);
        if (!real_pi) {
            name = rest;
        } else {
            node_t *partner = physical_model ? network_find_node(node->network, rest.c_str()) : nullptr;
            bool pad = partner != nullptr && (in_bidirectionals(partner) || tristate_of(partner) != nullptr);
            name = pad ? rest : "_" + rest;
        }
    }
    io_fputs(file, name.c_str());
}

int minc_prepare_model_cb(void *, void *value, void *)
{
    blif_model_t *model = static_cast<blif_model_t *>(value);
    if (model == nullptr || model->network == nullptr)
        return HASH_CONTINUE;
    // The names are made legal last, after the steps that reshape the logic, so that nodes left by
    // those steps are covered too. The instances are handed over first because legalize_names
    // takes no argument for them.
    network_t *network = model->network;
    decomp_quick_network(network);
    tech_decomp_keep_xor_mux(network, 16, 8);
    clock_enable_to_mux_all(network, 0);
    legal_set_model_instances(model->callers);
    legalize_names(network, minc.reserved, 8, model->table);
    legalize_names_free();
    return HASH_CONTINUE;
}

int minc_note_undefined_cb(void *key, void *value, void *)
{
    blif_model_t *model = static_cast<blif_model_t *>(value);
    // Only models that are called but have no network are described here.
    if (model == nullptr || model->network != nullptr || model->callers == nullptr)
        return HASH_CONTINUE;
    blif_subckt_t *last = nullptr;
    // The last instance not removed supplies the formals and directions for the note; if all are
    // removed, nothing is written.
    for (list_item_t *it = model->callers->first; it != nullptr; it = it->next) {
        blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
        if (!inst->removed)
            last = inst;
    }
    if (last == nullptr)
        return HASH_CONTINUE;
    FILE *file = minc.file;
    const char *name = model->name != nullptr ? model->name : static_cast<const char *>(key);
    // The wrap text starts with a quote, so a long port list that is broken over several lines
    // remains a comment. The normal wrap is restored before the closing line.
    io_set_line_wrap("\n\"        ", 100);
    q(file);
    io_fputs(file, "***!!!!!NOTE!!!!!***\n");
    q(file);
    io_printf(file, "The procedure '%s' is used but not defined.\n", name);
    q(file);
    io_fputs(file, "It is assummed to be declared externally with\n");
    q(file);
    io_fputs(file, "the following INPUT and OUTPUT order :\n");
    q(file);
    io_printf(file, "PROCEDURE %s (\n", name);
    int n = last->actuals != nullptr ? array_n(last->actuals) : 0;
    for (int direction = 0; direction < 2; direction++) {
        std::vector<std::string> names;
        for (int i = 0; i < n; i++) {
            // Direction 0 is an input and 1 an output; an actual without a recorded direction
            // counts as an input.
            int d = last->directions != nullptr && i < array_n(last->directions) ? array_fetch(int, last->directions, i)
                                                                                  : 0;
            if (d != direction || last->formals == nullptr || last->formals[i] == nullptr)
                continue;
            std::string formal = formal_port_name(last->formals[i]);
            // Follows minc_write_name, which writes a starred real input with a leading
            // underscore.
            if (direction == 0 && !formal.empty() && formal[0] == '*')
                formal[0] = '_';
            names.push_back(formal);
        }
        if (names.empty())
            continue;
        q(file);
        io_fputs(file, direction == 0 ? "    INPUT " : "    OUTPUT ");
        for (size_t i = 0; i < names.size(); i++) {
            if (i > 0)
                io_fputs(file, ", ");
            io_fputs(file, names[i].c_str());
        }
        io_fputs(file, direction == 0 ? ";\n" : ");\n");
    }
    io_set_line_wrap("\n", 100);
    q(file);
    io_fputs(file, "***!!!END NOTE!!!***\n");
    return HASH_CONTINUE;
}

int minc_write_model(void *key, void *value, void *)
{
    blif_model_t *model = static_cast<blif_model_t *>(value);
    if (model == nullptr || minc.done.count(model) != 0)
        return HASH_CONTINUE;
    // pending is the number of instances in this model whose called models are not yet done. While
    // it is above 0 the model waits for a later pass, which puts children before their callers.
    if (model->network != nullptr && model->pending > 0)
        return HASH_CONTINUE;
    if (model->network != nullptr)
        write_model_body(model, model->name != nullptr ? model->name : static_cast<const char *>(key));
    // A model without a network is marked done as well; it has no text, but its callers must not
    // wait for it.
    minc.done.insert(model);
    minc.models_left--;
    if (model->callers != nullptr)
        for (list_item_t *it = model->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            void *parent = nullptr;
            if (inst->parent == nullptr || !hash_table_lookup(minc.models, inst->parent, &parent) || parent == nullptr)
                minc_assert_failed(__LINE__, "parent");
            // Goes down once per instance, removed ones included. A parent that calls this model
            // twice therefore drops by 2 and can be written later in the same pass if it comes
            // after this model.
            static_cast<blif_model_t *>(parent)->pending--;
        }
    return HASH_CONTINUE;
}

int minc_write_instances_cb(void *key, void *value, void *arg)
{
    FILE *file = minc.file;
    blif_model_t *called = static_cast<blif_model_t *>(value);
    std::string model_name = arg != nullptr ? static_cast<const char *>(arg) : "";
    // The top model is never written as an instance.
    if (called == nullptr || called->callers == nullptr ||
        (called->network != nullptr && called->network == minc.top))
        return HASH_CONTINUE;
    for (list_item_t *it = called->callers->first; it != nullptr; it = it->next) {
        blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
        if (inst->removed || inst->parent == nullptr || model_name != inst->parent)
            continue;
        // An undefined model has no network name, so the table key is used.
        io_printf(file, "  %s : %s (", inst->instance_name != nullptr ? inst->instance_name : "",
                  called->network != nullptr ? network_name(called->network) : static_cast<const char *>(key));
        int n = inst->actuals != nullptr ? array_n(inst->actuals) : 0;
        auto actual_of = [&](const std::string &port) -> node_t * {
            for (int i = 0; i < n; i++)
                if (inst->formals != nullptr && formal_port_name(inst->formals[i]) == port)
                    return array_fetch(node_t *, inst->actuals, i);
            return nullptr;
        };
        bool first_actual = true;
        auto write_actual = [&](node_t *actual, bool found) {
            if (!first_actual)
                io_fputs(file, ",");
            first_actual = false;
            if (!found || actual == nullptr)
                io_fputs(file, " ??? ");
            else
                minc_write_name(file, actual);
        };
        if (called->network != nullptr) {
            network_t *child = called->network;
            // Arguments are matched by position, so this list must follow the child's PROCEDURE
            // header: real inputs first, then real outputs, both without the excluded ports.
            std::vector<node_t *> ports;
            for (node_t *pi : io_nodes_of(child->pi))
                if (network_is_real_pi(child, pi) && !in_table(called->table, pi))
                    ports.push_back(pi);
            for (node_t *po : io_nodes_of(child->po))
                if (network_is_real_po(child, po) && !in_table(called->table, po))
                    ports.push_back(po);
            for (node_t *port : ports) {
                const char *written = node_output_name(port, 0);
                node_t *actual = actual_of(written != nullptr ? written : "");
                write_actual(actual, actual != nullptr);
            }
        } else {
            // Without a network the order comes from the instance itself, inputs before outputs,
            // as in the note written by minc_note_undefined_cb.
            for (int direction = 0; direction < 2; direction++)
                for (int i = 0; i < n; i++) {
                    int d = inst->directions != nullptr && i < array_n(inst->directions)
                                ? array_fetch(int, inst->directions, i)
                                : 0;
                    if (d != direction)
                        continue;
                    node_t *actual = array_fetch(node_t *, inst->actuals, i);
                    write_actual(actual, actual != nullptr);
                }
        }
        if (inst->source_file != nullptr) {
            io_fputs(file, "); ");
            q(file);
            io_printf(file, " %s line %d\n", inst->source_file, inst->source_line);
        } else {
            io_fputs(file, ");\n");
        }
    }
    return HASH_CONTINUE;
}

void write_minc(FILE *file, blif_design_t *design, constraint_t *constraints, int pads)
{
    // Starts from a fresh state, so nothing from an earlier write, above all the done set, carries
    // over.
    minc = minc_state_t{};
    minc.file = file;
    minc.pads = pads;
    minc.top = design->network;
    minc.models = design->models;
    minc.reserved = legal_reserved_table(minc_reserved_words, minc_reserved_count, "io/wr_minc");
    legal_set_model_table(design->models);
    io_set_line_wrap("\n", 100);

    mark_instance_nets_set_shared(0);
    // The marking runs over all models before the first one is prepared. Preparation in turn
    // finishes for all models before any text is written, because an instance call uses the port
    // names of the called model.
    hash_table_foreach_ordered(design->models, mark_instance_nets_cb, design->models);
    hash_table_foreach_ordered(design->models, minc_prepare_model_cb, nullptr);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    q(file);
    io_fputs(file, "*******************************\n");
    q(file);
    io_printf(file, "** Design Name :  %s \n", network_name(minc.top));
    q(file);
    io_printf(file, "** Created by Tarnvel %s \n", compile_version != nullptr ? compile_version : "3.1.0");
    q(file);
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    io_printf(file, "** %d/%d/%d\n", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    q(file);
    io_fputs(file, "*******************************\n");

    bool statements = false;
    // Constraints without a name are whole statements; their values are copied as they stand, one
    // per line.
    for (constraint_t *c = constraints; c != nullptr; c = c->next)
        if (c->name == nullptr)
            statements = true;
    if (statements) {
        io_fputs(file, "\n");
        q(file);
        io_fputs(file, "**Value of VHDL property attribute :\n\n");
        for (constraint_t *c = constraints; c != nullptr; c = c->next)
            if (c->name == nullptr) {
                io_fputs(file, c->value != nullptr ? c->value : "");
                io_fputs(file, "\n");
            }
        io_fputs(file, "\n");
    }

    hash_table_foreach_ordered(design->models, minc_note_undefined_cb, nullptr);

    minc.models_left = hash_table_count(design->models);
    while (minc.models_left > 0) {
        // Each pass writes the models whose children are done. If the table lists a caller before
        // its child, and that child before its own, three passes are needed; a pass that finishes
        // no model leads to the forced choice below.
        int before = minc.models_left;
        hash_table_foreach_ordered(design->models, minc_write_model, nullptr);
        if (minc.models_left < before)
            continue;
        // Instance counts that never reach 0 (a damaged hierarchy) would
        // make the passes repeat for ever: the waiting model with the
        // fewest instances still to come is written anyway.
        blif_model_t *forced = nullptr;
        // The strict comparison keeps the first model in table order when several have the same
        // pending count.
        for (auto &entry : models_in_order(design->models))
            if (minc.done.count(entry.second) == 0 && (forced == nullptr || entry.second->pending < forced->pending))
                forced = entry.second;
        if (forced == nullptr)
            break;
        // Lets the next pass write the model. Children finished later may take the count below 0,
        // which does no harm because the model is done by then.
        forced->pending = 0;
    }

    // The table is released before the state is reset, which would otherwise lose the only pointer
    // kept to it here.
    legal_reserved_table_free(minc.reserved);
    legal_set_model_table(nullptr);
    minc = minc_state_t{};
}
