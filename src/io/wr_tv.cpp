// The passes and reports the unit scripts, the netlist phase and the writers
// share: literal counts, design statistics, the listing of sequential
// elements, the latch rewrites (preset and reset inversion, folding of
// synchronous set and reset into the data), the tri-state checks and the
// removal of unused macro instances.
#include "io/io.h"
#include "io/writer_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/diagnostics.h"
#include "util/util.h"

namespace {

// The file name printed by this package's assertions.
[[noreturn]] void wr_tv_assert_failed(int line)
{
    // Flushes stdout first so that report text printed so far comes out ahead of the assertion
    // message; abort could otherwise lose what is still buffered.
    std::fflush(stdout);
    // Callers pass their own __LINE__, so the number points at the check that failed, while the
    // quoted text is the same fixed word for each of them.
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "io/wr_tv", line, "ex");
    std::abort();
}

// Gives the node that feeds an output, or null when the output has no fanin. The output itself
// must not be null. The folding and mux passes test the result before they build gates from it.
node_t *po_driver(node_t *po)
{
    return po->nin > 0 ? po->fanin[0] : nullptr;
}

// True when some latch uses the node in any role.
bool node_used_by_a_latch(network_t *network, node_t *node)
{
    // Walked in place: it is asked once per latch, and a copy of the latch
    // list per question made the pass quadratic in its allocations.
    if (network == nullptr || network->latches == nullptr)
        return false;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        // Roles are compared by pointer, so a null node would match a latch that merely leaves a
        // role empty. Callers pass a real output node, and they clear the role on their own latch
        // first so that it does not count itself.
        if (l->control == node || l->init == node || l->init2 == node || l->clkena == node ||
            l->latch_input == node || l->latch_output == node)
            return true;
    }
    return false;
}

// The latch's data and output inverted: an inverter between the latch input
// and its driver, and one in front of every fanout of the latch output.
void invert_latch(network_t *network, latch_t *latch, bool oabel)
{
    // The flag picks which pair of inverter helpers does the work. The pair below stops the
    // program when a fanin swap fails.
    if (oabel) {
        oabel_invert_fanin(network, latch->latch_input);
        oabel_invert_fanouts(network, latch->latch_output);
        return;
    }
    // Inverting both sides leaves the outside value unchanged: D=1 is stored as 0 and read back as
    // 1. The input side goes first because the output side ends in a network sweep, after which
    // the latch and its nodes may be gone.
    insert_input_inverter(network, latch->latch_input);
    insert_output_inverter(network, latch->latch_output);
}

// make_not_name frees the string it is given and returns a new one, so the result has to be stored
// back in the same field.
void rename_instance_not(network_t *network, latch_t *latch)
{
    latch->instance_name = make_not_name(network, latch->instance_name);
}

// Grows as the design's texts do: 100 bytes at first, twice the need when
// full (std::string's growth gives the same results, unbounded).
void append(std::string &text, const char *part)
{
    text += part;
}

// The last path part of a name as the reports print it: after the last
// "/", a leading "*" (and, when asked, "[") dropped, the first "<" as a
// blank, cut at the first ">" (and, when asked, at the first "]").
std::string short_report_name(const char *name, bool listing)
{
    std::string s = name != nullptr ? name : "";
    size_t slash = s.rfind('/');
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    if (!s.empty() && (s[0] == '*' || (listing && s[0] == '[')))
        s = s.substr(1);
    size_t lt = s.find('<');
    if (lt != std::string::npos)
        s[lt] = ' ';
    size_t gt = s.find('>');
    if (gt != std::string::npos)
        s.resize(gt);
    // Listing mode also strips square brackets, so a name such as "[sum]" prints as "sum".
    if (listing) {
        size_t br = s.find(']');
        if (br != std::string::npos)
            s.resize(br);
    }
    return s;
}

// ---------------------------------------------------------------------------
// Design statistics

enum {
    // The first four groups are base values to which an init code from 0 to 7 is added: a
    // flip-flop with clock enable and code 4 counts in slot 8 + 4 = 12. print_design_statistics
    // reads the slots by plain number, so a change here must be made there too.
    STAT_FF = 0,          // 0-7 by init code
    STAT_FF_CE = 8,       // 8-15
    STAT_LATCH = 16,      // 16-23
    STAT_LATCH_CE = 24,   // 24-31
    STAT_TRISTATE = 32,
    STAT_FEEDBACK = 33,
    STAT_CRITICAL = 34,
    STAT_MACRO = 35,
    STAT_LITERALS = 36,
    STAT_NODES = 37,
    STAT_COUNT = 38
};

// The block of one model. It first collects the totals of the instances inside the model, then the
// model's own network is added, and the sum is passed on to the parents.
struct design_statistics_t {
    int32_t counter[STAT_COUNT];
    // Counts down by one for each live child instance that reports. It is signed and tested with
    // "> 0", so a count that drops below zero does not hold the model back.
    int children;   // instances inside the model still to report
    int reported;
};

// One block per model while the statistics are kept; the order of this
// table never shows (the blocks are only summed).
std::unordered_map<blif_model_t *, design_statistics_t> statistics;

// Adds to the block instead of setting it, because the totals of child instances may already be in
// there when the model's own network is counted.
void count_network(network_t *network, design_statistics_t &s)
{
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        int code = l->initial_value;
        int enable = l->clkena != nullptr;
        if (io_latch_is_edge(type) || io_latch_is_level(type)) {
            // A code outside 0 to 7 would land in the slots of a neighbouring group, so such a
            // latch is left out of the counts.
            if (code < 0 || code > 7)
                continue;
            int base = io_latch_is_edge(type) ? (enable ? STAT_FF_CE : STAT_FF) : (enable ? STAT_LATCH_CE : STAT_LATCH);
            s.counter[base + code]++;
        } else if (io_latch_is_tristate(type)) {
            s.counter[STAT_TRISTATE]++;
        } else if (type == LATCH_COMBINATIONAL) {
            s.counter[STAT_FEEDBACK]++;
        } else if (type == LATCH_KEEP) {
            s.counter[STAT_CRITICAL]++;
        }
    }
    s.counter[STAT_LITERALS] += count_logic_literals(network);
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != INTERNAL)
            continue;
        // Constants, buffers and inverters take no place in the node count, which
        // print_design_statistics shows as the LUT estimate.
        int kind = node_function(node);
        if (kind != NODE_0 && kind != NODE_1 && kind != NODE_BUF && kind != NODE_INV)
            s.counter[STAT_NODES]++;
    }
}

std::vector<blif_model_t *> models_in_order(blif_design_t *design)
{
    // Copies the model pointers out of the table so that callers can loop over them several times
    // without keeping a generator open. The models stay owned by the table, and a null design or
    // table gives an empty list.
    std::vector<blif_model_t *> models;
    if (design == nullptr || design->models == nullptr)
        return models;
    hash_gen_t *gen = hash_table_gen_start_ordered(design->models);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        models.push_back(static_cast<blif_model_t *>(value));
    hash_table_gen_free(gen);
    return models;
}

blif_model_t *top_model(blif_design_t *design)
{
    // The top model is recognised by sharing its network pointer with the design. The null test
    // matters: black boxes have no network, and with a design network of null the first of them
    // would match.
    for (blif_model_t *m : models_in_order(design))
        if (m->network != nullptr && m->network == design->network)
            return m;
    return nullptr;
}

int live_instances(blif_model_t *model)
{
    int n = 0;
    if (model->callers == nullptr)
        return 0;
    // Removed instances stay in the callers list with their flag set, so the list length alone
    // would count too many.
    for (list_item_t *it = model->callers->first; it != nullptr; it = it->next)
        if (!static_cast<blif_subckt_t *>(it->data)->removed)
            n++;
    return n;
}

void print_line(const char *format, int value)
{
    // A count of zero prints nothing, so the report shows just the kinds of element that the
    // design contains.
    if (value != 0)
        report_printf_d(format, value);
}

} // namespace

// ---------------------------------------------------------------------------
// Literal count

int count_logic_literals(network_t *network)
{
    int literals = 0;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        int kind = node_function(node);
        // Constants, buffers and inverters add no literals here. An AND of three inputs adds 3.
        if (kind == NODE_AND || kind == NODE_OR || kind == NODE_COMPLEX)
            literals += node_num_literal(node);
    }
    return literals;
}

// ---------------------------------------------------------------------------
// Statistics

void design_statistics_prepare(blif_design_t *design)
{
    // Drops blocks left from an earlier design, whose model pointers would otherwise stay in the
    // table as keys.
    statistics.clear();
    std::vector<blif_model_t *> models = models_in_order(design);
    for (blif_model_t *m : models) {
        design_statistics_t s{};
        // The model's pending count becomes the number of child reports that
        // design_statistics_report waits for before it counts this model.
        s.children = m->pending;
        statistics[m] = s;
    }
    blif_model_t *top = top_model(design);
    // Example: a top model with no pending children and three live black-box instances gets
    // children = 3. It then waits for three reports, and the macro counts reach it before its
    // totals are printed.
    if (models.size() > 1 && top != nullptr && statistics[top].children == 0) {
        // A flattened design that kept macro instances: they all stand in
        // the top model now.
        int n = 0;
        for (blif_model_t *m : models)
            if (m != top)
                n += live_instances(m);
        statistics[top].children = n;
    }
}

void print_design_statistics(const int32_t *c, int lut)
{
    // Slots are read by number. Within each group of eight, code 0 is synchronous reset, 1
    // synchronous preset, 4 asynchronous reset and 5 asynchronous preset, so c[13] is a flip-flop
    // with enable (8) and asynchronous preset (5).
    print_line("   tri-states = %d\n", c[32]);
    print_line("   flip flops with synchronous reset = %d\n", c[0]);
    print_line("   flip flops with synchronous preset = %d\n", c[1]);
    print_line("   flip flops with asynchronous reset = %d\n", c[4]);
    print_line("   flip flops with asynchronous preset = %d\n", c[5]);
    // Codes 6 and 7 both mean preset and reset together, and codes 2 and 3 both mean neither, so
    // these pairs are summed throughout.
    print_line("   flip flops with asynchronous preset, reset = %d\n", c[6] + c[7]);
    print_line("   flip flops with no set or reset = %d\n", c[2] + c[3]);
    print_line("   flip flops with synchronous reset, clock enable = %d\n", c[8]);
    print_line("   flip flops with synchronous preset, clock enable = %d\n", c[9]);
    print_line("   flip flops with asynchronous reset, clock enable = %d\n", c[12]);
    print_line("   flip flops with asynchronous preset, clock enable = %d\n", c[13]);
    print_line("   flip flops with asynchronous preset, reset, clock enable = %d\n", c[14] + c[15]);
    print_line("   flip flops with no set or reset, clock enable = %d\n", c[10] + c[11]);
    print_line("   latches with synchronous reset = %d\n", c[16]);
    print_line("   latches with synchronous set = %d\n", c[17]);
    print_line("   latches with asynchronous reset = %d\n", c[20]);
    print_line("   latches with asynchronous set = %d\n", c[21]);
    print_line("   latches with asynchronous preset, reset = %d\n", c[22] + c[23]);
    print_line("   latches with no set or reset = %d\n", c[18] + c[19]);
    print_line("   latches with synchronous reset, clock enable = %d\n", c[24]);
    print_line("   latches with synchronous set, clock enable = %d\n", c[25]);
    print_line("   latches with asynchronous reset, clock enable = %d\n", c[28]);
    print_line("   latches with asynchronous set, clock enable = %d\n", c[29]);
    print_line("   latches with asynchronous preset, reset, clock enable = %d\n", c[30] + c[31]);
    print_line("   latches with no set or reset, clock enable = %d\n", c[26] + c[27]);
    print_line("   attribute critical paths = %d\n", c[34]);
    print_line("   combinational feedback paths = %d\n", c[33]);
    print_line("   macrocell instances = %d\n", c[35]);
    // The estimate is either the node count or half the literal count. The halving is an integer
    // division: 7 literals print as 3 gates, and a single literal gives 0 and therefore no line.
    if (lut)
        print_line("   combinational logic area estimate = %d LUTs\n", c[37]);
    else
        print_line("   combinational logic area estimate = %d two input gates\n", c[36] / 2);
}

void design_statistics_report(blif_design_t *design, int lut)
{
    std::vector<blif_model_t *> models = models_in_order(design);
    // Keeps the blocks that design_statistics_prepare made and adds zeroed ones for models that it
    // did not see.
    for (blif_model_t *m : models)
        statistics.try_emplace(m, design_statistics_t{});
    // Counts one model and passes its totals to the parent once per live instance, so a model used
    // twice inside a parent counts twice there.
    auto report = [&](blif_model_t *m) {
        // A reference into an unordered_map stays valid when another key is inserted, so s can be
        // used below while the parent's block is looked up.
        design_statistics_t &s = statistics[m];
        if (m->network != nullptr)
            count_network(m->network, s);
        else
            s.counter[STAT_MACRO] = 1;
        s.reported = 1;
        if (m->callers == nullptr)
            return;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed)
                continue;
            void *value = nullptr;
            // The parent is stored by name and must be in the design's model table; without it the
            // totals would have nowhere to go, so the program stops.
            if (inst->parent == nullptr || !hash_table_lookup(design->models, inst->parent, &value) ||
                value == nullptr)
                wr_tv_assert_failed(__LINE__);
            design_statistics_t &p = statistics[static_cast<blif_model_t *>(value)];
            for (int i = 0; i < STAT_COUNT; i++)
                p.counter[i] += s.counter[i];
            p.children--;
        }
    };
    // Children report before their parents. An instance count that never
    // reaches 0 (an instance dropped since the design was read) would make
    // the passes repeat for ever: when a pass reports nothing, the waiting
    // model with the fewest children still to come reports anyway.
    for (size_t done = 0; done < models.size();) {
        bool progress = false;
        for (blif_model_t *m : models) {
            design_statistics_t &s = statistics[m];
            // Black boxes report whatever their child count says. A model reported in this pass
            // can release its parent later in the same pass, so the number of passes depends on
            // the table order.
            if (s.reported || (m->network != nullptr && s.children > 0))
                continue;
            report(m);
            done++;
            progress = true;
        }
        if (progress)
            continue;
        blif_model_t *forced = nullptr;
        // The strict comparison gives a tie to the first model in table order. Some model is still
        // unreported while done is below the model count, so forced is set after this loop.
        for (blif_model_t *m : models)
            if (!statistics[m].reported && (forced == nullptr || statistics[m].children < statistics[forced].children))
                forced = m;
        report(forced);
        done++;
    }
    // By now the top block holds its own network plus everything below it, so printing this one
    // block covers the hierarchy.
    blif_model_t *top = top_model(design);
    if (top != nullptr)
        print_design_statistics(statistics[top].counter, lut);
    // The child counts go with the table. Another report needs design_statistics_prepare again, or
    // each model would start with no children to wait for.
    statistics.clear();
}

// ---------------------------------------------------------------------------
// Sequential-element listing

char *report_sequential_elements(blif_design_t *design)
{
    std::string text;
    network_t *network = design->network;
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        const char *kind = nullptr;
        // The kind texts are padded to one width so that the columns after them line up.
        if (io_latch_is_level(type))
            kind = "       latch:     ";
        else if (io_latch_is_edge(type))
            kind = "       flip flop: ";
        else if (type == LATCH_COMBINATIONAL)
            kind = "       comb fb:   ";
        else if (io_latch_is_tristate(type))
            kind = "       tristate:  ";
        else if (type == LATCH_KEEP)
            kind = "       critical:  ";
        if (kind == nullptr)
            continue;
        append(text, kind);
        // Counts labels of three characters each. "sr " and "ce " make 2 labels and 6 characters,
        // and padding[2] adds 3 more, so the name starts after 9 characters in each row. The
        // highest count is "ar ap ce ", which is 3 and the last index of the padding table.
        int labels = 0;
        switch (l->initial_value) {
        case 0: append(text, "sr "); labels = 1; break;
        case 1: append(text, "sp "); labels = 1; break;
        case 4: append(text, "ar "); labels = 1; break;
        case 5: append(text, "ap "); labels = 1; break;
        case 6: append(text, "ar ap "); labels = 2; break;
        default: break;
        }
        if (l->clkena != nullptr) {
            append(text, "ce ");
            labels++;
        }
        static const char *const padding[] = {"         ", "      ", "   ", ""};
        append(text, padding[labels]);

        // The written name, unless that is a path-named port the output
        // drives alone: then the latch output's own name.
        node_t *output = l->latch_output;
        const char *name = node_output_long_name(output);
        if (name != nullptr && std::strchr(name, '/') != nullptr && node_count_real_po_fanouts(output, nullptr) == 1)
            name = output->name;
        // A bracket followed by a digit marks a name that would tell the reader nothing, so a
        // fixed word is printed in its place.
        if (name != nullptr && name[0] == '[' && name[1] >= '0' && name[1] <= '9')
            append(text, "[anonymous]");
        else
            append(text, short_report_name(name, true).c_str());
        if (l->source_file != nullptr) {
            append(text, "        ");
            append(text, l->source_file);
            // 32 bytes are enough: " line " takes 6, a 32-bit int at most 11, and the terminator
            // 1.
            char line[32];
            std::snprintf(line, sizeof line, " line %d", l->source_line);
            append(text, line);
        }
        append(text, "\n");
    }
    // The macro rows come from the models without a network. Each row prints the model's name and
    // not the instance's, so a macro used three times gives three equal rows.
    for (blif_model_t *m : models_in_order(design)) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed || (inst->kind != 1 && inst->kind != 2))
                continue;
            append(text, "       macrocell:          ");
            append(text, m->name != nullptr ? m->name : "");
            append(text, "\n");
        }
    }
    // The caller receives a heap copy of its own, which is an empty string when nothing was
    // listed.
    return dup_string(text.c_str());
}

// ---------------------------------------------------------------------------
// Inverters and names

bool io_invert_first_fanin(network_t *network, node_t *node)
{
    // Phase 0 of node_literal builds the complement of the fanin. The inverter joins the network
    // before the swap, so it stays there even when the swap fails and the function returns false.
    node_t *fanin = node_get_fanin(node, 0);
    node_t *inverter = node_literal(fanin, 0);
    network_add_node(network, inverter);
    return node_swap_fanin(node, fanin, inverter) != 0;
}

bool io_invert_fanouts(network_t *network, node_t *node)
{
    node_t *inverter = node_literal(node, 0);
    network_add_node(network, inverter);
    // The fanouts are copied first because each swap changes the list being walked. The inverter
    // is itself a fanout of the node and must be left out, or it would be made to feed itself.
    std::vector<node_t *> fanouts;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *fanout = static_cast<node_fanout_t *>(it->data)->fanout;
        if (fanout != inverter)
            fanouts.push_back(fanout);
    }
    for (node_t *fanout : fanouts)
        if (!node_swap_fanin(fanout, node, inverter))
            return false;
    // The sweep may delete nodes or merge latches, so callers must not go on using pointers they
    // held before this call.
    network_sweep(network);
    return true;
}

void insert_input_inverter(network_t *network, node_t *node)
{
    // Latch inputs have one driver, so the first fanin is the whole data path; a failed swap would
    // leave the latch half inverted and stops the program.
    if (!io_invert_first_fanin(network, node))
        wr_tv_assert_failed(__LINE__);
}

void insert_output_inverter(network_t *network, node_t *node)
{
    if (!io_invert_fanouts(network, node))
        wr_tv_assert_failed(__LINE__);
}

char *make_not_name(network_t *network, char *name)
{
    // Takes ownership of the name, which must come from the heap, and returns a new heap string.
    // Null passes through as null.
    if (name == nullptr)
        return nullptr;
    std::string base = name;
    std::string suffix;
    size_t lt = base.find('<');
    // The bus index stays at the end: "q<3>" becomes "q_not<3>". If that is taken, the loop tries
    // "q_<3>", then "q__<3>", until the network knows no such name.
    if (lt != std::string::npos) {
        suffix = base.substr(lt);
        base.resize(lt);
    }
    std::string candidate = base + "_not" + suffix;
    std::string underscores = "_";
    while (network_find_node(network, candidate.c_str()) != nullptr) {
        candidate = base + underscores + suffix;
        underscores += "_";
    }
    std::free(name);
    return dup_string(candidate.c_str());
}

// ---------------------------------------------------------------------------
// Latch passes

namespace {

// Each inversion sweeps the network, which may merge or remove latches: the
// next latch is looked up afresh in the latch list every time. A rewritten
// latch no longer qualifies (its init code changed), so the walk ends.
template <class Qualifies>
void invert_each(network_t *network, Qualifies qualifies, int new_code(int), bool rename)
{
    for (;;) {
        latch_t *found = nullptr;
        // The search restarts at the head after each rewrite. The loop ends only if new_code
        // returns a code that qualifies rejects, which a new pass has to respect.
        for (list_item_t *it = network->latches->first; it != nullptr && found == nullptr; it = it->next) {
            latch_t *l = static_cast<latch_t *>(it->data);
            if (qualifies(l))
                found = l;
        }
        if (found == nullptr)
            return;
        // The code has to change while the latch surely exists. Stored data is about to be
        // inverted, so a preset to 1 becomes a reset to 0 behind an inverter.
        found->initial_value = new_code(found->initial_value);
        // Before the inversion: its sweep may merge this latch away.
        if (rename)
            rename_instance_not(network, found);
        // The rename marks the three unit-script passes; the polarity pass
        // uses the inverters of the equation writers.
        invert_latch(network, found, !rename);
    }
}

int to_reset(int)
{
    return LATCH_INIT_RESET;
}

int to_set(int)
{
    return LATCH_INIT_1;
}

int swap_polarity(int code)
{
    // Borrows latch_init_swap_polarity through a temporary zeroed latch, so that the mapping of
    // codes is kept in one place.
    latch_t probe{};
    probe.initial_value = code;
    latch_init_swap_polarity(&probe);
    return probe.initial_value;
}

} // namespace

void invert_level_latch_presets(network_t *network)
{
    // Takes level latches with an asynchronous preset. After the rewrite they carry a reset and an
    // inverter on both sides.
    invert_each(
        network, [](latch_t *l) { return io_latch_is_level(l->synch_type) && l->initial_value == LATCH_INIT_PRESET; },
        to_reset, true);
}

void invert_flip_flop_presets(network_t *network)
{
    // The same rewrite for edge-triggered elements; level latches are left as they are.
    invert_each(
        network, [](latch_t *l) { return io_latch_is_edge(l->synch_type) && l->initial_value == LATCH_INIT_PRESET; },
        to_reset, true);
}

void invert_flip_flop_sync_resets(network_t *network)
{
    // Goes the other way from the preset passes: a synchronous reset becomes a synchronous set of
    // the inverted data.
    invert_each(
        network, [](latch_t *l) { return io_latch_is_edge(l->synch_type) && l->initial_value == LATCH_INIT_0; }, to_set,
        true);
}

void network_invert_preset_latches(network_t *network)
{
    invert_each(
        network,
        [](latch_t *l) {
            // Covers synchronous sets and asynchronous presets together. The swapped codes,
            // LATCH_INIT_0 and LATCH_INIT_RESET, fail this test, so a rewritten latch is not
            // picked again.
            return (io_latch_is_level(l->synch_type) || io_latch_is_edge(l->synch_type)) &&
                   (l->initial_value == LATCH_INIT_1 || l->initial_value == LATCH_INIT_PRESET);
        },
        swap_polarity, false);
}

void fold_sync_init_into_data(network_t *network)
{
    int changed = 0;
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        if (!io_latch_is_level(type) && !io_latch_is_edge(type))
            continue;
        // Asynchronous codes stay, because logic in the data path acts only when the latch is
        // clocked or open.
        if (l->init == nullptr || (l->initial_value != LATCH_INIT_0 && l->initial_value != LATCH_INIT_1))
            continue;
        node_t *init_po = l->init;
        node_t *data = po_driver(l->latch_input);
        node_t *init = po_driver(init_po);
        if (data == nullptr || init == nullptr)
            continue;
        // A set gives D + S and a reset gives D * !R. With S = 1 the latch loads 1, and with R = 1
        // it loads 0; with S or R at 0 it loads D.
        int set = l->initial_value == LATCH_INIT_1;
        node_t *d = node_literal(data, 1);
        node_t *i = node_literal(init, set ? 1 : 0);
        network_add_node(network, d);
        network_add_node(network, i);
        node_t *folded = set ? node_or(d, i) : node_and(d, i);
        network_add_node(network, folded);
        if (!node_swap_fanin(l->latch_input, data, folded))
            wr_tv_assert_failed(__LINE__);
        // Both fields must be cleared before the test below, or this latch would still count as a
        // user of the output. An output shared by several latches is deleted when the last of them
        // has been folded.
        l->initial_value = LATCH_INIT_DC;
        latch_set_init(l, nullptr);
        // The set or reset output now drives nothing; kept, it would hold
        // its logic alive.
        if (!node_used_by_a_latch(network, init_po))
            network_delete_node(network, init_po);
        changed = 1;
    }
    // One sweep after the loop: the loop runs over a list taken beforehand, and a sweep inside it
    // could remove latches that are still to come.
    if (changed)
        network_sweep(network);
}

void latch_init_swap_polarity(latch_t *latch)
{
    // The mapping is its own inverse, so applying it twice restores the code. Codes without a
    // polarity, such as LATCH_INIT_DC, are left alone.
    switch (latch->initial_value) {
    case LATCH_INIT_0: latch->initial_value = LATCH_INIT_1; break;
    case LATCH_INIT_1: latch->initial_value = LATCH_INIT_0; break;
    case LATCH_INIT_RESET: latch->initial_value = LATCH_INIT_PRESET; break;
    case LATCH_INIT_PRESET: latch->initial_value = LATCH_INIT_RESET; break;
    case LATCH_INIT_BOTH: latch->initial_value = 7; break;
    case 7: latch->initial_value = LATCH_INIT_BOTH; break;
    default: break;
    }
}

// Rewrites the data as E * D + !E * Q. With E = 0 the latch reloads its own output and holds; with
// E = 1 it loads D. Returns 1 if the latch changed and leaves the sweep to the caller.
int clock_enable_to_mux(network_t *network, latch_t *latch)
{
    node_t *enable_po = latch->clkena;
    if (enable_po == nullptr)
        return 0;
    node_t *e = po_driver(enable_po);
    node_t *d = po_driver(latch->latch_input);
    node_t *q = latch->latch_output;
    // Tested before anything is built, so a latch with a missing driver is left as it was.
    if (e == nullptr || d == nullptr || q == nullptr)
        return 0;
    node_t *e_buf = node_literal(e, 1);
    node_t *e_inv = node_literal(e, 0);
    node_t *d_buf = node_literal(d, 1);
    node_t *q_buf = node_literal(q, 1);
    network_add_node(network, e_buf);
    network_add_node(network, e_inv);
    network_add_node(network, d_buf);
    network_add_node(network, q_buf);
    node_t *load = node_and(d_buf, e_buf);
    node_t *hold = node_and(q_buf, e_inv);
    network_add_node(network, load);
    network_add_node(network, hold);
    node_t *mux = node_or(load, hold);
    network_add_node(network, mux);
    if (!node_swap_fanin(latch->latch_input, d, mux))
        wr_tv_assert_failed(__LINE__);
    // Cleared first so that the latch no longer counts as a user of the enable output when that is
    // considered for deletion.
    latch_set_clkena(latch, nullptr);
    if (!node_used_by_a_latch(network, enable_po))
        network_delete_node(network, enable_po);
    return 1;
}

void clock_enable_to_mux_all(network_t *network, int level_only)
{
    int changed = 0;
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        // With level_only set, just active-high latches are rewritten; otherwise active-low and
        // edge-triggered ones are too.
        bool eligible = type == LATCH_ACTIVE_HIGH ||
                        (!level_only && (type == LATCH_ACTIVE_LOW || io_latch_is_edge(type)));
        if (eligible && l->clkena != nullptr)
            changed |= clock_enable_to_mux(network, l);
    }
    if (changed)
        network_sweep(network);
}

// ---------------------------------------------------------------------------
// Tri-state checks

int tristate_output_shared(network_t *network, latch_t *latch)
{
    if (!io_latch_is_tristate(latch->synch_type))
        return 0;
    // Two tri-states share an output when both latches point to the same output node. One match is
    // enough.
    for (latch_t *other : io_latches_of(network))
        if (other != latch && io_latch_is_tristate(other->synch_type) && other->latch_output == latch->latch_output)
            return 1;
    return 0;
}

int check_tristate_constraints(network_t *network, int alternative, char **text_out)
{
    std::string text;
    int count = 0;
    for (latch_t *l : io_latches_of(network)) {
        // Stops after 11 messages, so the returned count is at most 11 even if more buffers break
        // the rule.
        if (count >= 11)
            break;
        if (!io_latch_is_tristate(l->synch_type))
            continue;
        node_t *output = l->latch_output;
        // One real port among the fanouts is enough to pass, even if the buffer feeds logic as
        // well.
        if (node_count_real_po_fanouts(output, nullptr) > 0)
            continue;
        if (l->source_file != nullptr) {
            append(text, l->source_file);
            char line[32];
            std::snprintf(line, sizeof line, " line %d", l->source_line);
            append(text, line);
        }
        append(text, alternative ? " # 16531: " : " # 531: ");
        append(text, "Constraint: Tristate buffer ");
        const char *name = output->name != nullptr ? output->name : "";
        // A name that starts with "[" is left out, and the sentence then reads "Tristate buffer
        // drives a logic gate".
        if (name[0] != '[') {
            append(text, "'");
            append(text, short_report_name(name, false).c_str());
            append(text, "' ");
        }
        append(text, "drives a logic gate, it must drive a port.\n");
        count++;
    }
    *text_out = count > 0 ? dup_string(text.c_str()) : nullptr;
    // The text is a heap copy for the caller, or null when the count is 0.
    return count;
}

// ---------------------------------------------------------------------------
// Unused macro instances

void remove_unused_macro_instances(blif_design_t *design)
{
    std::vector<blif_model_t *> models = models_in_order(design);
    // Works in two phases: instances are marked first and port nodes deleted afterwards, because
    // whether a node can go depends on which instances stay.
    std::vector<blif_subckt_t *> removed;
    for (blif_model_t *m : models) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed)
                continue;
            // Instances of kind 2 are candidates by kind, others only when their model name starts
            // with an underscore.
            if (inst->kind != 2 && (inst->model == nullptr || inst->model[0] != '_'))
                continue;
            bool used = false;
            int n = inst->actuals != nullptr ? array_n(inst->actuals) : 0;
            for (int i = 0; i < n && !used; i++) {
                node_t *port = array_fetch(node_t *, inst->actuals, i);
                // An instance drives the network through PRIMARY_INPUT nodes, so one of these with
                // a fanout means that its result is read. An instance without bindings counts as
                // unused.
                if (port != nullptr && port->type == PRIMARY_INPUT && node_num_fanout(port) > 0)
                    used = true;
            }
            if (used)
                continue;
            inst->removed = 1;
            removed.push_back(inst);
        }
    }
    if (removed.empty())
        return;
    // A port node bound to an instance that stays is kept (its net is still
    // in use); every other port node of a removed instance goes once, and the
    // removed instance forgets it so that nothing reads a deleted node.
    std::unordered_set<node_t *> kept;
    for (blif_model_t *m : models) {
        if (m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed || inst->actuals == nullptr)
                continue;
            // Null bindings may enter the set too; that has no effect, since the loop below tests
            // for null first.
            for (int i = 0; i < array_n(inst->actuals); i++)
                kept.insert(array_fetch(node_t *, inst->actuals, i));
        }
    }
    std::unordered_set<node_t *> deleted;
    for (blif_subckt_t *inst : removed) {
        if (inst->actuals == nullptr)
            continue;
        for (int i = 0; i < array_n(inst->actuals); i++) {
            node_t *port = array_fetch(node_t *, inst->actuals, i);
            // The binding is cleared before the tests, so the instance also lets go of nodes that
            // are kept.
            array_insert(node_t *, inst->actuals, i, nullptr);
            // The deleted set is asked by pointer value before the node is read. Two removed
            // instances may share a node, and the second would otherwise read freed memory.
            if (port == nullptr || kept.count(port) != 0 || deleted.count(port) != 0)
                continue;
            network_t *network = node_network(port);
            // A node that still has fanouts, belongs to no network or is a pin of a latch stays;
            // deleting a latch pin here would leave its latch pointing at it.
            if (network == nullptr || node_num_fanout(port) > 0 ||
                hash_table_lookup(network->latch_table, port, nullptr))
                continue;
            deleted.insert(port);
            network_delete_node(network, port);
        }
    }
}
