// The Xilinx XNF netlist writer: prepares the flattened top network (global
// reset, synchronous inits folded, gates decomposed, every latch given an
// XNF symbol, names legalised, optional pads and global clock buffers) and
// writes gate, latch, macro and I/O records.
#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "report/compile_exit.h"
#include "io/io.h"
#include "io/writer_util.h"
#include "optim/DECOMP/decomp.h"
#include "optim/NETWORK/network.h"

namespace {

// XNF symbol of one latch.
enum {
    // The value 0 is left free and means that no symbol has been chosen yet. XNF_OUTFF to
    // XNF_INLAT must stay consecutive and in this order, because write_latch uses kind - XNF_OUTFF
    // as an index into its name table: XNF_INLAT gives 8 - 5 = 3.
    XNF_BUF = 1,
    XNF_ABSORBED = 2,
    XNF_TBUF = 3,
    XNF_OBUFT = 4,
    XNF_OUTFF = 5,
    XNF_OUTFFT = 6,
    XNF_INFF = 7,
    XNF_INLAT = 8,
    XNF_GATE_LATCH = 9,
    XNF_DFF = 10,
    XNF_DLAT = 11,
    XNF_CONST_CLOCK_DFF = 12,
    XNF_RAM = 13
};

// The decision that legalize_latches makes for one latch and write_latch later carries out.
struct xnf_latch_symbol {
    int kind = 0;
    node_t *io_net = nullptr;   // the port an I/O-block register absorbs
    latch_t *partner = nullptr; // the tristate an OUTFFT absorbs
    int global_reset = 0;       // the asynchronous init is the global set/reset net
};

// Ends the SYM line, newline included, so properties of a symbol have to be added before it and
// pins after it.
const char *const kLibver = ", LIBVER=2.0.0\n";

// State of one write.
struct xnf_t {
    // Filled by write_xnf and prepare, then passed by reference to the helpers. The nodes, latches
    // and instances it points to belong to the design.
    FILE *fp = nullptr;
    blif_design_t *design = nullptr;
    hash_table_t *models = nullptr;
    blif_model_t *top = nullptr;
    network_t *net = nullptr;
    hash_table_t *instances = nullptr; // top model: node -> instance (instance-pin nets)
    constraint_t *constraints = nullptr;
    int pads = 0;
    int family = 0;
    int clock_limit = 0;
    // The node that drives the global set/reset, or null. Latches whose init comes from this very
    // node need no init pin of their own.
    node_t *global_reset = nullptr;
    // The two flags are set while gates, latches and constant outputs are written, and write_io
    // reads them at its end to decide on the PWR records.
    bool gnd_used = false;
    bool vcc_used = false;
    // True for each family except 70. It makes constant nets take the names GND and VCC directly
    // instead of being written as buffers.
    bool not_9k = false;
    bool pads_9k = false;
    int tbuf_counter = 0;
    std::unordered_map<latch_t *, xnf_latch_symbol> symbols;
    // Each entry holds an input and a weight that tells how much it clocks. The weight decides
    // which inputs lose their buffer when there are more than the limit allows.
    std::vector<std::pair<node_t *, long>> clock_buffers; // in the order met
    // Ports that get no pad buffer, because an I/O register or tri-state buffer takes the pad
    // itself or a constraint forbids the buffer.
    std::unordered_set<node_t *> no_buffer;
    // The port's name from before prepare_io_names renamed its net. Pad and net lie on two sides
    // of a buffer and need different names.
    std::unordered_map<node_t *, std::string> pad_names;
    std::unordered_map<node_t *, node_t *> bidirectional; // input half <-> output half
    std::vector<blif_subckt_t *> macros;                  // not removed .macro and .pmacro instances
    // Set once the network is prepared: what drives each output, from then
    // on unchanged, found once per node.
    po_driven_memo_t *driven = nullptr;
};

// ---------------------------------------------------------------------------
// Small helpers

bool in_table(hash_table_t *table, node_t *node)
{
    // Accepts a null table and a null node and answers false for both, so callers need no tests of
    // their own.
    return table != nullptr && node != nullptr && hash_table_lookup(table, node, nullptr);
}

node_t *driver_of(node_t *po)
{
    // Returns null for null, for nodes that are not outputs and for outputs without a fanin, so
    // the result can go straight into real_input or constant_class.
    return po != nullptr && po->type == PRIMARY_OUTPUT && po->nin > 0 ? po->fanin[0] : nullptr;
}

// A real port that is not the net of an instance pin.
bool real_input(xnf_t &x, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_INPUT && network_is_real_pi(x.net, node) &&
           !in_table(x.instances, node);
}

bool real_output(xnf_t &x, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_OUTPUT && network_is_real_po(x.net, node) &&
           !in_table(x.instances, node);
}

bool family_in(int family, std::initializer_list<int> families)
{
    return std::find(families.begin(), families.end(), family) != families.end();
}

int constant_class(node_t *node)
{
    // Returns NODE_0 or NODE_1 for a constant node and -1 for the rest. Callers compare with 0,
    // since both constants count as valid results.
    if (node == nullptr || node->type != INTERNAL || node->F == nullptr)
        return -1;
    int c = node_function(node);
    return c == NODE_0 || c == NODE_1 ? c : -1;
}

// The constant a net carries, for naming it GND or VCC: a constant node, or
// an output or buffer fed by one.
int constant_net(node_t *node)
{
    int c = constant_class(node);
    if (c >= 0)
        return c;
    // Looks back one step: an output or buffer fed by a constant is recognised, a buffer behind
    // another buffer is not.
    if (node->nin == 1 && (node->type == PRIMARY_OUTPUT || (node->F != nullptr && node_function(node) == NODE_BUF)))
        return constant_class(node->fanin[0]);
    return -1;
}

std::string net_name(xnf_t &x, node_t *node)
{
    // The empty result for a null node is relied on: small_gate reads an empty net as an absent
    // pin.
    if (node == nullptr)
        return "";
    if (x.not_9k) {
        int c = constant_net(node);
        if (c == NODE_0)
            return "GND";
        if (c == NODE_1)
            return "VCC";
    }
    const char *name = node_output_name_excluding(node, x.instances, x.driven);
    if (name == nullptr)
        return "";
    // Drops one leading mark, so the input half "$x" and the output half "x" of a bidirectional
    // port come out as the same net.
    if (name[0] == '$' || name[0] == '*')
        name++;
    return name;
}

void out(xnf_t &x, const std::string &text)
{
    io_fputs(x.fp, text.c_str());
}

std::string hdl(const char *file, int line)
{
    if (file == nullptr || *file == '\0')
        return "";
    return ", =HDL_SOURCE=\"" + std::string(file) + " : " + std::to_string(line) + "\"";
}

// One attribute as an XNF property, after a prefix.
std::string property(const blif_attrib_t *a, const char *prefix)
{
    std::string name = a->name != nullptr ? a->name : "";
    std::string value = a->text != nullptr ? a->text : "";
    // The attribute type decides the form: type 2 is copied bare, type 3 is written as a base 2
    // number, so "101" becomes 2#101#, and type 4 is a flag written by its name alone unless its
    // value is "0". Other types give nothing.
    switch (a->type) {
    case 1:
        // An attribute called "property" holds finished property text, so its value is copied
        // without the name or the prefix.
        if (name == "property")
            return value.empty() ? "" : ", " + value;
        // Empty values and values with a blank need quotes; others are written without.
        if (value.empty() || value.find(' ') != std::string::npos)
            return ", " + std::string(prefix) + name + "=\"" + value + "\"";
        return ", " + std::string(prefix) + name + "=" + value;
    case 2:
        return ", " + std::string(prefix) + name + "=" + value;
    case 3:
        return ", " + std::string(prefix) + name + "=2#" + value + "#";
    case 4:
        return value != "0" ? ", " + name : "";
    default:
        return "";
    }
}

// A list of attributes, last entry first.
std::string properties(const array_t *attributes, const char *prefix, const char *skip = nullptr)
{
    std::string text;
    if (attributes == nullptr)
        return text;
    for (int i = array_n(attributes) - 1; i >= 0; i--) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, attributes, i);
        if (skip != nullptr && a->name != nullptr && strcasecmp(a->name, skip) == 0)
            continue;
        text += property(a, prefix);
    }
    return text;
}

std::string node_properties(xnf_t &x, node_t *node)
{
    if (x.top == nullptr || x.top->node_attributes == nullptr)
        return "";
    // The table is keyed by the node itself, so attributes are still found after the node has been
    // renamed.
    void *value = nullptr;
    if (!hash_table_lookup(x.top->node_attributes, node, &value) || value == nullptr)
        return "";
    return properties(static_cast<array_t *>(value), "");
}

std::string generated()
{
    // Copies the name and frees the heap string. Callers keep the result in a variable, because a
    // generated net has to appear under one name in both the symbol that drives it and the one
    // that reads it.
    char *name = legal_generated_string(0);
    std::string s = name;
    std::free(name);
    return s;
}

std::vector<blif_model_t *> model_list(hash_table_t *models)
{
    std::vector<blif_model_t *> list;
    if (models == nullptr)
        return list;
    hash_gen_t *gen = hash_table_gen_start_ordered(models);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        list.push_back(static_cast<blif_model_t *>(value));
    hash_table_gen_free(gen);
    return list;
}

int bindings(const blif_subckt_t *instance)
{
    // Returns 0 when there is no binding array, which keeps loops that call actual() from reading
    // a null array.
    return instance->actuals != nullptr ? array_n(instance->actuals) : 0;
}

node_t *actual(const blif_subckt_t *instance, int i)
{
    return array_fetch(node_t *, instance->actuals, i);
}

// ---------------------------------------------------------------------------
// Preparation

void find_global_reset(xnf_t &x)
{
    const char *pin = nullptr;
    // Just these families have a startup pin to look for. For the others the global reset can come
    // only from a "$gsr" constraint.
    if (family_in(x.family, {40, 41, 42}))
        pin = "gsr";
    else if (x.family == 50)
        pin = "gr";
    if (pin != nullptr) {
        for (blif_model_t *m : model_list(x.models)) {
            if (m->network != nullptr || m->name == nullptr || strcasecmp(m->name, "startup") != 0 ||
                m->callers == nullptr)
                continue;
            for (list_item_t *it = m->callers->first; it != nullptr && x.global_reset == nullptr; it = it->next) {
                blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
                if (inst->removed)
                    continue;
                for (int i = 0; i < bindings(inst) && x.global_reset == nullptr; i++) {
                    node_t *a = actual(inst, i);
                    // A PRIMARY_OUTPUT bound to an instance carries a signal into it, so its
                    // driver is the global reset net. The first connected pin wins, and the loops
                    // stop there.
                    if (a != nullptr && a->type == PRIMARY_OUTPUT && inst->formals[i] != nullptr &&
                        strcasecmp(inst->formals[i], pin) == 0)
                        x.global_reset = driver_of(a);
                }
            }
        }
    }
    // A startup instance takes precedence, and the constraint is read only without one.
    if (x.global_reset != nullptr)
        return;
    const char *name = nullptr;
    // The loop has no break, so the last "$gsr" entry with a value counts. If the network has no
    // node of that name, the global reset stays null.
    for (constraint_t *c = x.constraints; c != nullptr; c = c->next)
        if (c->name != nullptr && std::strcmp(c->name, "$gsr") == 0 && c->value != nullptr && *c->value)
            name = c->value;
    if (name != nullptr)
        x.global_reset = network_find_node(x.net, name);
}

// How an input feeding a latch may become the latch's pad: 1 when the latch
// is its only fanout, 0 when it cannot, 2 when it also feeds other logic.
// The list is walked in place, up to the first fanout that rules the pad
// out: a memory's write data feeds every word's latch, and a copy of that
// list for each latch made the writer's time square in the memory's depth.
int fanout_class(xnf_t &x, node_t *input, latch_t *latch)
{
    if (input->fanout == nullptr || input->fanout->first == nullptr || x.family == 20)
        return 0;
    for (list_item_t *it = input->fanout->first; it != nullptr; it = it->next) {
        node_t *f = static_cast<node_fanout_t *>(it->data)->fanout;
        // The fanout ruled out here is an inner output other than this latch's own data input,
        // such as a pin of another latch or of an instance.
        if (f != latch->latch_input && f->type == PRIMARY_OUTPUT && !network_is_real_po(x.net, f))
            return 0;
    }
    list_item_t *first = input->fanout->first;
    // With result 2 the register can still take the pad, but the port also needs its ordinary
    // buffer for the other logic, so the caller leaves it out of no_buffer.
    return first->next == nullptr && static_cast<node_fanout_t *>(first->data)->fanout == latch->latch_input ? 1 : 2;
}

bool init_allows_pad(const xnf_latch_symbol &s, latch_t *l)
{
    // The I/O register symbols are written without a set or reset pin, so a latch qualifies only
    // if it has no init or its init is the global net.
    return l->init == nullptr || s.global_reset;
}

void legalize_latches(xnf_t &x)
{
    std::vector<latch_t *> latches = io_latches_of(x.net);
    for (latch_t *l : latches) {
        // Creates an entry for each latch up front. References to these entries stay valid while
        // later ones are added.
        xnf_latch_symbol &s = x.symbols[l];
        if (l->init != nullptr) {
            int code = l->initial_value;
            // The comparison is by driver node, so the init has to come from the global net
            // itself. Only the two asynchronous codes qualify.
            if ((code == LATCH_INIT_RESET || code == LATCH_INIT_PRESET) && x.global_reset != nullptr &&
                driver_of(l->init) == x.global_reset)
                s.global_reset = 1;
            if (code == LATCH_INIT_BOTH && family_in(x.family, {30, 40, 41, 42, 50, 80}))
                report_missing_primitive(l, "XNF");
        }
    }
    // Output pairs are matched before the general pass. That pass would give the tri-state and the
    // flip-flop symbols of their own, and they could no longer be merged.
    if (x.pads && family_in(x.family, {30, 40, 41, 42})) {
        for (latch_t *t : latches) {
            if (!io_latch_is_tristate(t->synch_type) || x.symbols[t].kind != 0)
                continue;
            std::vector<node_t *> fo = io_fanouts_of(t->latch_output);
            if (fo.empty() || !real_output(x, fo[0]) || tristate_output_shared(x.net, t))
                continue;
            node_t *port = fo[0];
            node_t *d = driver_of(t->latch_input);
            // The data must come from another latch: its output is a PRIMARY_INPUT node that is
            // not a real port. The tri-state must be its one reader, since the merged register has
            // no net left to offer to others.
            if (d == nullptr || node_num_fanout(d) != 1 || real_input(x, d) || d->type != PRIMARY_INPUT)
                continue;
            latch_t *ff = latch_from_node(d);
            if (ff == nullptr || ff->latch_output != d || !io_latch_is_edge(ff->synch_type) || x.symbols[ff].kind != 0)
                continue;
            // Of the families handled here, only 41 and 42 may have a clock enable in an I/O
            // register.
            if (ff->clkena != nullptr && !family_in(x.family, {41, 42}))
                continue;
            if (!init_allows_pad(x.symbols[ff], ff))
                continue;
            // The tri-state writes nothing itself. The flip-flop becomes the OUTFFT, drives the
            // port and reads its T pin from the partner's control.
            x.symbols[t].kind = XNF_ABSORBED;
            x.symbols[t].io_net = port;
            x.symbols[ff].kind = XNF_OUTFFT;
            x.symbols[ff].io_net = port;
            x.symbols[ff].partner = t;
            x.no_buffer.insert(port);
        }
    }
    // Gives a symbol to each latch that the pairing above left open. The tests go from the most
    // specific form to the general one.
    for (latch_t *l : latches) {
        xnf_latch_symbol &s = x.symbols[l];
        if (s.kind != 0)
            continue;
        int type = l->synch_type;
        node_t *d = driver_of(l->latch_input);
        bool enable_ok = l->clkena == nullptr || family_in(x.family, {41, 42});
        if (io_latch_is_level(type)) {
            if (family_in(x.family, {30, 40, 41, 42})) {
                // A latch on a pad becomes an input latch when its init, its enable and the
                // input's other fanouts allow it.
                if (x.pads && enable_ok && init_allows_pad(s, l) && real_input(x, d) && fanout_class(x, d, l) != 0) {
                    s.kind = XNF_INLAT;
                    s.io_net = d;
                    if (fanout_class(x, d, l) != 2)
                        x.no_buffer.insert(d);
                } else if (x.family == 30 || l->init != nullptr || l->clkena != nullptr) {
                    // Family 30, and latches with an init or an enable in the other three, are
                    // built from four gates, where these signals can be added as gate inputs.
                    s.kind = XNF_GATE_LATCH;
                } else {
                    // A plain latch with neither init nor enable fits in a one-bit RAM.
                    s.kind = XNF_RAM;
                }
            } else if (x.family == 70) {
                // Family 70 gets a flip-flop that is worked through its preset and clear pins
                // alone; see the gates in write_latch.
                s.kind = XNF_CONST_CLOCK_DFF;
            } else {
                s.kind = XNF_DLAT;
            }
        } else if (io_latch_is_edge(type)) {
            if (x.pads && family_in(x.family, {20, 30, 40, 41, 42}) && init_allows_pad(s, l) && real_input(x, d) &&
                fanout_class(x, d, l) != 0 && enable_ok) {
                s.kind = XNF_INFF;
                s.io_net = d;
                if (fanout_class(x, d, l) != 2)
                    x.no_buffer.insert(d);
                continue;
            }
            std::vector<node_t *> fo = io_fanouts_of(l->latch_output);
            // An output register needs the port as its sole fanout, because the flip-flop's output
            // is then the pad and cannot be read inside.
            if (x.pads && family_in(x.family, {30, 40, 41, 42}) && fo.size() == 1 && real_output(x, fo[0]) &&
                enable_ok && init_allows_pad(s, l)) {
                s.kind = XNF_OUTFF;
                s.io_net = fo[0];
                x.no_buffer.insert(fo[0]);
                continue;
            }
            s.kind = XNF_DFF;
        } else if (io_latch_is_tristate(type)) {
            std::vector<node_t *> fo = io_fanouts_of(l->latch_output);
            // OBUFT needs a single real port and no second tri-state on the same net; otherwise
            // the buffer drives an inner net as a TBUF.
            if (x.pads && fo.size() == 1 && real_output(x, fo[0]) && !tristate_output_shared(x.net, l)) {
                s.kind = XNF_OBUFT;
                s.io_net = fo[0];
                x.no_buffer.insert(fo[0]);
            } else {
                s.kind = XNF_TBUF;
            }
        } else {
            // The remaining types, such as combinational feedback and critical nets, hold no state
            // and are written as plain buffers.
            s.kind = XNF_BUF;
        }
    }
}

// The real input behind a gate or clock output, directly or through one
// inverter.
node_t *input_behind(xnf_t &x, node_t *output)
{
    node_t *d = driver_of(output);
    if (real_input(x, d))
        return d;
    // The function is checked before the fanin is read, so fanin[0] is used just for a real
    // inverter.
    if (d != nullptr && d->type == INTERNAL && d->F != nullptr && node_function(d) == NODE_INV &&
        real_input(x, d->fanin[0]))
        return d->fanin[0];
    return nullptr;
}

void add_clock_buffer(xnf_t &x, node_t *node, long count)
{
    // Adds to an existing weight, so an input that clocks both latches and macros is compared by
    // the sum and appears once in the list.
    for (auto &entry : x.clock_buffers)
        if (entry.first == node) {
            entry.second += count;
            return;
        }
    x.clock_buffers.emplace_back(node, count);
}

bool is_clock_buffer(xnf_t &x, node_t *node)
{
    for (auto &entry : x.clock_buffers)
        if (entry.first == node)
            return true;
    return false;
}

void automatic_clock_buffers(xnf_t &x)
{
    if (x.clock_limit < 1)
        return;
    hash_table_t *counts = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    clock_control_memo_t seen;
    for (latch_t *l : io_latches_of(x.net))
        if (l->synch_type <= LATCH_FALLING_EDGE && x.symbols[l].kind != XNF_GATE_LATCH && l->control != nullptr)
            count_clock_control(x.net, x.instances, l->control, 1, counts, &seen);
    hash_gen_t *gen = hash_table_gen_start_ordered(counts);
    void *key = nullptr;
    void *value = nullptr;
    // The table stores the count in the value pointer itself, so it is cast back to a number and
    // nothing is freed for it.
    while (hash_table_gen_next(gen, &key, &value))
        x.clock_buffers.emplace_back(static_cast<node_t *>(key), static_cast<long>(reinterpret_cast<intptr_t>(value)));
    hash_table_gen_free(gen);
    hash_table_free(counts);
    for (latch_t *l : io_latches_of(x.net)) {
        if (x.symbols[l].kind != XNF_GATE_LATCH || l->control == nullptr)
            continue;
        node_t *gate = input_behind(x, l->control);
        // An input that also controls a gate latch loses its automatic buffer, even if it clocks
        // other latches. A null gate matches no entry.
        x.clock_buffers.erase(std::remove_if(x.clock_buffers.begin(), x.clock_buffers.end(),
                                             [&](const std::pair<node_t *, long> &e) { return e.first == gate; }),
                              x.clock_buffers.end());
    }
    for (blif_subckt_t *inst : x.macros) {
        node_t *clock = nullptr;
        long outputs = 0;
        for (int i = 0; i < bindings(inst); i++) {
            node_t *a = actual(inst, i);
            if (a == nullptr)
                continue;
            // Each PRIMARY_INPUT binding is one output bit of the macro. A macro with 8 output
            // bits adds 8 to the weight of the input on its "clock" pin.
            if (a->type == PRIMARY_INPUT)
                outputs++;
            if (inst->formals[i] != nullptr && strcasecmp(inst->formals[i], "clock") == 0 &&
                a->type == PRIMARY_OUTPUT && real_input(x, driver_of(a)))
                clock = driver_of(a);
        }
        if (clock != nullptr && outputs > 0)
            add_clock_buffer(x, clock, outputs);
    }
    while (static_cast<int>(x.clock_buffers.size()) > x.clock_limit) {
        size_t lowest = 0;
        // The smallest weight goes first, and among equals the last one. With weights 5, 2, 2 and
        // a limit of 2, the third entry is removed.
        for (size_t i = 1; i < x.clock_buffers.size(); i++)
            if (x.clock_buffers[i].second <= x.clock_buffers[lowest].second)
                lowest = i;
        x.clock_buffers.erase(x.clock_buffers.begin() + static_cast<long>(lowest));
    }
}

void buffer_constraints(xnf_t &x)
{
    for (constraint_t *c = x.constraints; c != nullptr; c = c->next) {
        if (c->name == nullptr || c->value == nullptr || *c->value == '\0')
            continue;
        if (std::strcmp(c->name, "$bufg") == 0) {
            node_t *n = network_find_node(x.net, c->value);
            // Added after the limit was applied, so a "$bufg" net gets its buffer even when the
            // limit is used up or is 0.
            if (n != nullptr && !is_clock_buffer(x, n))
                x.clock_buffers.emplace_back(n, 0);
        } else if (std::strcmp(c->name, "$inhibit_buf") == 0) {
            node_t *n = network_find_node(x.net, c->value);
            if (n != nullptr)
                x.no_buffer.insert(n);
            // An input half may still carry a leading "*" at this point, so both spellings are
            // tried. This has to happen before prepare_io_names turns the star into a dollar sign.
            std::string star = std::string("*") + c->value;
            n = network_find_node(x.net, star.c_str());
            if (n != nullptr)
                x.no_buffer.insert(n);
        }
    }
}

void rename(xnf_t &x, node_t *node, const std::string &name)
{
    // An unchanged name is left alone, which avoids entering the node a second time under the same
    // name.
    if (node->name != nullptr && name == node->name)
        return;
    network_change_name(x.net, node, dup_string(name.c_str()));
}

void prepare_io_names(xnf_t &x)
{
    // Must come before the pairing below, which looks for inputs that start with "$".
    for (node_t *pi : io_nodes_of(x.net->pi))
        if (real_input(x, pi) && pi->name != nullptr && pi->name[0] == '*')
            rename(x, pi, std::string("$") + (pi->name + 1));
    // The two halves of a bidirectional port: input "$x" and output "x".
    for (node_t *pi : io_nodes_of(x.net->pi)) {
        if (!real_input(x, pi) || pi->name == nullptr || pi->name[0] != '$')
            continue;
        node_t *po = network_find_node(x.net, pi->name + 1);
        if (po != nullptr && real_output(x, po)) {
            // Stored in both directions, so either half leads to the other. Callers tell the
            // halves apart by node type.
            x.bidirectional[pi] = po;
            x.bidirectional[po] = pi;
        }
    }
    if (x.pads) {
        for (node_t *pi : io_nodes_of(x.net->pi)) {
            // Unused inputs and inputs without a buffer keep their names, as there is no second
            // net to name.
            if (!real_input(x, pi) || node_num_fanout(pi) == 0 || x.no_buffer.count(pi) != 0)
                continue;
            // The port's name is saved first and the node then gets a generated one. From here on
            // the node's name means the net behind the buffer.
            x.pad_names[pi] = pi->name;
            legal_generated_name(pi, 0);
        }
        for (node_t *po : io_nodes_of(x.net->po)) {
            if (!real_output(x, po) || x.no_buffer.count(po) != 0)
                continue;
            x.pad_names[po] = po->name;
            node_t *d = driver_of(po);
            int real_outputs = 0;
            for (node_t *f : io_fanouts_of(d))
                if (real_output(x, f))
                    real_outputs++;
            // When the driver feeds one real output and is no constant, its name moves to the net
            // in front of the pad. The driver has to be renamed first so that its old name is free
            // for the port to take.
            if (real_outputs == 1 && constant_class(d) < 0 && d->name != nullptr) {
                std::string old = d->name;
                legal_generated_name(d, 0);
                rename(x, po, old);
            } else {
                legal_generated_name(po, 0);
            }
        }
    }
    // The nodes have new names now, so the network's name table is rebuilt before it is searched
    // again.
    network_rehash_names(x.net, 1, 0);
}

// The steps depend on each other: instance nets are marked before ports are told apart, sweeping
// ends before symbols are stored by latch pointer, names are made legal before constraints are
// looked up in them, and ports are renamed last.
void prepare(xnf_t &x)
{
    mark_instance_nets_set_shared(0);
    hash_table_foreach_ordered(x.models, mark_instance_nets_cb, x.models);
    // real_input and real_output rely on this table to tell a port from the net of an instance
    // pin.
    x.instances = x.top->table;
    io_set_line_wrap("\n", 2047);
    hash_table_foreach_ordered(x.models, blif_model_group_bus_bits, nullptr);
    for (blif_model_t *m : model_list(x.models)) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            // Holds live instances of kinds 1 and 2. Plain instances of a black box are absent
            // here and are found by write_xnf itself.
            if (!inst->removed && (inst->kind == 1 || inst->kind == 2))
                x.macros.push_back(inst);
        }
    }

    // Runs while formals and nets still have the names they were given, since it compares pin
    // names and looks up the name from the constraint.
    find_global_reset(x);
    fold_sync_set_reset(x.net, 0);
    // Has to happen before legalize_latches: the symbols are keyed by latch pointer, and a later
    // sweep could remove a latch that has an entry.
    network_sweep(x.net);
    // The largest number of gate inputs: 9 for family 70, 4 for family 50 and 5 for the others. It
    // is passed for both limits of the decomposition.
    int limit = x.family == 70 ? 9 : x.family == 50 ? 4 : 5;
    tech_decomp_keep_xor(x.net, limit, limit);
    legalize_latches(x);

    // The global reset reaches LogiBlox modules by itself.
    for (blif_subckt_t *inst : x.macros) {
        if (inst->bus_groups == nullptr || x.global_reset == nullptr)
            continue;
        for (int g = 0; g < array_n(inst->bus_groups); g++) {
            bus_group_t *group = array_fetch(bus_group_t *, inst->bus_groups, g);
            if (group->base == nullptr || strcasecmp(group->base, "async_ctrl") != 0 || array_n(group->actuals) == 0)
                continue;
            node_t *first = array_fetch(node_t *, group->actuals, 0);
            // The first bit decides for the group: if the global reset drives it, each bit of the
            // group is disconnected.
            if (first == nullptr || driver_of(first) != x.global_reset)
                continue;
            for (int b = 0; b < array_n(group->actuals); b++) {
                node_t *bit = array_fetch(node_t *, group->actuals, b);
                // Bindings are held both per instance and per bus group, and the writers read
                // both. Clearing one alone would leave the pin in part of the output.
                for (int i = 0; i < bindings(inst); i++)
                    if (actual(inst, i) == bit && bit != nullptr)
                        array_insert(node_t *, inst->actuals, i, nullptr);
                array_insert(node_t *, group->actuals, b, nullptr);
            }
        }
    }

    if (macrocell_attribute_set(x.top))
        macrocell_rename_buses(x.top, x.instances);

    for (blif_subckt_t *inst : x.macros) {
        if (inst->bus_groups != nullptr)
            for (int g = 0; g < array_n(inst->bus_groups); g++) {
                bus_group_t *group = array_fetch(bus_group_t *, inst->bus_groups, g);
                // Base and formal names go through the same mapping, so a group still matches its
                // bindings. The mapping returns a new string and the old one is freed here.
                char *mapped = legalize_char_map(group->base, 7, nullptr);
                std::free(group->base);
                group->base = mapped;
            }
        for (int i = 0; i < bindings(inst); i++) {
            if (inst->formals[i] == nullptr)
                continue;
            char *mapped = legalize_char_map(inst->formals[i], 7, nullptr);
            std::free(inst->formals[i]);
            inst->formals[i] = mapped;
        }
    }

    legal_set_model_instances(x.top->callers);
    legal_set_model_table(x.models);
    // The setting is switched back right after legalize_names, so it affects this one call.
    legal_set_drop_latch_instance_names(x.family == 70 && x.pads ? 1 : 0);
    legalize_names(x.net, nullptr, 7, x.instances);
    legal_set_drop_latch_instance_names(0);
    hash_table_foreach_ordered(x.models, macro_bus_group_names_cb, x.models);

    for (blif_subckt_t *inst : x.macros) {
        // Kind 2 is skipped because group_first_bindings still needs the "<" in those formals to
        // find the buses.
        if (inst->kind != 1)
            continue;
        for (int i = 0; i < bindings(inst); i++) {
            char *f = inst->formals[i];
            size_t n = f != nullptr ? std::strlen(f) : 0;
            if (n == 0 || f[n - 1] != '>')
                continue;
            // Turns "a<3>" into "a3" in place: cutting the last character leaves "a<3", and the
            // move then closes the gap over "<". The extra byte in the length carries the
            // terminator along.
            f[n - 1] = '\0';
            char *open = std::strrchr(f, '<');
            if (open != nullptr && open[1] >= '0' && open[1] <= '9')
                std::memmove(open, open + 1, std::strlen(open + 1) + 1);
        }
    }

    if (x.pads) {
        // Automatic buffers are chosen first, so that a "$bufg" net that is already among them is
        // not entered twice.
        automatic_clock_buffers(x);
        buffer_constraints(x);
    }
    prepare_io_names(x);
}

// ---------------------------------------------------------------------------
// Gate symbols

bool output_is_written(xnf_t &x, node_t *po)
{
    node_t *d = driver_of(po);
    if (d == nullptr)
        return false;
    // An output "*x" driven by the input half of the same name is one port seen from two sides. A
    // buffer would connect the net to itself.
    if (po->name != nullptr && po->name[0] == '*' && d->type == PRIMARY_INPUT && d->name != nullptr &&
        std::strcmp(d->name + 1, po->name + 1) == 0)
        return false;
    // A constant output is named GND or VCC where it is used, so it needs no buffer here.
    if (x.not_9k && constant_class(d) >= 0)
        return false;
    // A buffer is written where the driver is shared; otherwise the output and its driver are one
    // net and the driver's symbol suffices.
    return po_driver_is_shared(po, x.instances, x.driven) != 0;
}

void write_gate(xnf_t &x, node_t *node)
{
    if (!node_needs_names(node))
        return;
    std::string own = net_name(x, node);
    if (node->type == PRIMARY_OUTPUT) {
        if (!output_is_written(x, node))
            return;
        out(x, "SYM, " + own + ", BUF" + kLibver);
        out(x, "PIN, I, I, " + net_name(x, node->fanin[0]) + ",\n");
        out(x, "PIN, O, O, " + own + ",\n");
        out(x, "END\n");
        return;
    }
    // Nodes without a function, such as inputs, have no gate to write.
    if (node->F == nullptr)
        return;
    int cls = node_function(node);
    if (cls == NODE_0 || cls == NODE_1) {
        (cls == NODE_0 ? x.gnd_used : x.vcc_used) = true;
        if (x.not_9k)
            return;
    }
    std::string text = "SYM, " + own;
    switch (cls) {
    case NODE_0:
    case NODE_1:
        text += std::string(", BUF") + kLibver + "PIN, I, I, " + (cls == NODE_0 ? "GND" : "VCC") + ",\n";
        break;
    case NODE_BUF:
    case NODE_INV:
        text += std::string(cls == NODE_BUF ? ", BUF" : ", INV") + kLibver + "PIN, I, I, " +
                net_name(x, node->fanin[0]) + ",\n";
        break;
    case NODE_AND:
    case NODE_OR: {
        text += std::string(cls == NODE_AND ? ", AND" : ", OR") + kLibver;
        int pin = 0;
        // An AND is one cube with several literals and an OR several cubes with one literal, so
        // the same double loop yields one pin per literal for both. For a * !b it writes I0 with
        // net a, then I1 with net b marked INV.
        for (int c = node->F->count - 1; c >= 0; c--) {
            unsigned int *cube = node_get_cube(node, c);
            for (int i = 0; i < node->nin; i++) {
                int lit = node_get_literal(cube, i);
                if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG)
                    continue;
                text += "PIN, I" + std::to_string(pin++) + ", I, " + net_name(x, node->fanin[i]) +
                        (lit == NODE_LIT_NEG ? ", ,INV\n" : ",\n");
            }
        }
        break;
    }
    default: {
        if (node_is_xor2(node)) {
            text += std::string(", XOR") + kLibver;
        } else if (node_is_xnor2(node)) {
            text += std::string(", XNOR") + kLibver;
        } else {
            // Cubes are written from the last to the first. With fanins a, b, c and the cubes a *
            // !b and c stored in that order, the text is EQN=(I2+I0*~I1).
            text += ", EQN, EQN=(";
            bool first_cube = true;
            for (int c = node->F->count - 1; c >= 0; c--) {
                unsigned int *cube = node_get_cube(node, c);
                if (!first_cube)
                    text += "+";
                first_cube = false;
                bool first_lit = true;
                for (int i = 0; i < node->nin; i++) {
                    int lit = node_get_literal(cube, i);
                    if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG)
                        continue;
                    if (!first_lit)
                        text += "*";
                    first_lit = false;
                    text += (lit == NODE_LIT_NEG ? "~I" : "I") + std::to_string(i);
                }
            }
            text += ")\n";
        }
        // Here the pin number is the fanin's index, unlike the running number of AND and OR,
        // because the equation refers to inputs by index.
        for (int i = 0; i < node->nin; i++)
            text += "PIN, I" + std::to_string(i) + ", I, " + net_name(x, node->fanin[i]) + ",\n";
        break;
    }
    }
    text += "PIN, O, O, " + own + ",\n";
    text += "END\n";
    out(x, text);
}

// ---------------------------------------------------------------------------
// Latch symbols

std::string init_text(xnf_t &x, latch_t *l, const xnf_latch_symbol &s)
{
    // A latch on the global reset gets its INIT value in each family but 50. Without the global
    // net the property is written in families 40, 41 and 42 alone.
    bool write = s.global_reset ? x.family != 50 : family_in(x.family, {40, 41, 42});
    if (!write)
        return "";
    if (l->initial_value == LATCH_INIT_RESET)
        return ", INIT=R";
    if (l->initial_value == LATCH_INIT_PRESET)
        return ", INIT=S";
    return "";
}

struct gate_input {
    std::string net;
    bool inverted;
};

// A small gate of the latch shapes: pins I0.. in order, absent ones left out
// (an empty net) but numbered as if present.
std::string small_gate(const std::string &name, const char *function, const std::string &props,
                       const std::vector<gate_input> &inputs, const std::string &output)
{
    // Each gate names its output net separately, since the final gate of a latch drives Q under
    // the latch's name.
    std::string text = "SYM, " + name + ", " + function + props + kLibver;
    for (size_t i = 0; i < inputs.size(); i++) {
        if (inputs[i].net.empty())
            continue;
        text += "PIN, I" + std::to_string(i) + ", I, " + inputs[i].net + (inputs[i].inverted ? ", ,INV\n" : "\n");
    }
    text += "PIN, O, O, " + output + "\n";
    text += "END\n";
    return text;
}

void write_latch(xnf_t &x, latch_t *l)
{
    const xnf_latch_symbol &s = x.symbols[l];
    std::string Q = net_name(x, l->latch_output);
    // The instance name is used if there is one, otherwise the output net names the symbol.
    std::string name = l->instance_name != nullptr && *l->instance_name ? l->instance_name : Q;
    std::string D = net_name(x, l->latch_input);
    std::string control = l->control != nullptr ? net_name(x, l->control) : "";
    std::string source = hdl(l->source_file, l->source_line);
    std::string attrs = properties(l->attributes, "");
    std::string enable = l->clkena != nullptr ? net_name(x, l->clkena) : "";
    // For a latch with both preset and clear, init is the preset and init2 the clear. With a
    // single one, init carries it.
    std::string init = l->init != nullptr ? net_name(x, l->init) : "";
    std::string init2 = l->init2 != nullptr ? net_name(x, l->init2) : "";
    int type = l->synch_type;
    int code = l->initial_value;
    std::string text;
    switch (s.kind) {
    case XNF_BUF:
        text = "SYM, " + name + ", BUF" + kLibver + "PIN, I, I, " + D + ",\n" + "PIN, O, O, " + Q + ",\n" + "END\n" +
               "SIG, " + Q + source + "\n";
        break;
    case XNF_ABSORBED:
        break;
    case XNF_TBUF:
    case XNF_OBUFT: {
        if (s.kind == XNF_TBUF)
            text = "SYM, " + name + "$" + std::to_string(x.tbuf_counter++) + ", TBUF";
        else
            text = "SYM, " + name + ", OBUFT";
        text += source + kLibver;
        text += "PIN, O, O, " + (s.kind == XNF_OBUFT ? net_name(x, s.io_net) : Q) + "\n";
        text += "PIN, I, I, " + D + "\n";
        text += "PIN, T, I, ";
        std::string inverter;
        // The T pin takes the control as it stands for LATCH_TRISTATE_HIGH. Otherwise the control
        // is inverted, through an INV symbol for a TBUF or family 20 and by a mark on the pin in
        // the remaining cases.
        if (type == LATCH_TRISTATE_HIGH) {
            text += control;
        } else if (x.family == 20 || s.kind == XNF_TBUF) {
            inverter = generated();
            text += inverter;
        } else {
            text += control + ", ,INV";
        }
        text += "\n";
        if (!inverter.empty())
            text += "END\nSYM, " + inverter + ", INV" + kLibver + "PIN, I, I, " + control + "\n" + "PIN, O, O, " +
                    inverter + "\n";
        text += "END\n";
        break;
    }
    case XNF_OUTFF:
    case XNF_OUTFFT:
    case XNF_INFF:
    case XNF_INLAT: {
        // Indexed by kind - XNF_OUTFF, so it must match the order of the symbol constants.
        static const char *const names[] = {"OUTFF", "OUTFFT", "INFF", "INLAT"};
        text = "SYM, " + name + ", " + names[s.kind - XNF_OUTFF] + init_text(x, l, s) + attrs + source + kLibver;
        if (s.kind == XNF_INFF || s.kind == XNF_INLAT) {
            text += "PIN, Q, O, " + Q + "\n";
            // The D pin connects to the pad and not to the net behind a buffer. The saved pad name
            // is therefore preferred, and the node's own name serves when the port was not
            // renamed.
            auto it = x.pad_names.find(s.io_net);
            std::string port = it != x.pad_names.end() ? it->second : (s.io_net->name != nullptr ? s.io_net->name : "");
            if (!port.empty() && port[0] == '$')
                port.erase(0, 1);
            text += "PIN, D, I, " + port + "\n";
        } else {
            text += std::string(s.kind == XNF_OUTFFT ? "PIN, O, O, " : "PIN, Q, O, ") + net_name(x, s.io_net) + "\n";
            text += "PIN, D, I, " + D + "\n";
            if (s.kind == XNF_OUTFFT && s.partner != nullptr) {
                // The absorbed tri-state writes no symbol of its own, so its control and polarity
                // appear here.
                text += "PIN, T, I, " + (s.partner->control != nullptr ? net_name(x, s.partner->control) : "");
                if (s.partner->synch_type == LATCH_TRISTATE_LOW)
                    text += ", ,INV";
                text += "\n";
            }
        }
        if (l->clkena != nullptr)
            text += std::string(s.kind == XNF_INLAT ? "PIN, GE, I, " : "PIN, CE, I, ") + enable + ",\n";
        // The meaning of the level differs by family: in 40, 41 and 42 an active-high latch gets
        // the INV mark, in the others an active-low one. A falling edge is inverted in both cases.
        bool inverted = family_in(x.family, {40, 41, 42})
                            ? (type == LATCH_FALLING_EDGE || type == LATCH_ACTIVE_HIGH)
                            : (type == LATCH_FALLING_EDGE || type == LATCH_ACTIVE_LOW);
        text += std::string("PIN, ") + (s.kind == XNF_INLAT ? "G" : "C") + ", I, " + control +
                (inverted ? ", ,INV" : "") + "\n";
        text += "END\n";
        break;
    }
    case XNF_GATE_LATCH: {
        // A role that the latch does not have stays empty, and small_gate then omits the pin.
        std::string P = code == LATCH_INIT_PRESET || code == LATCH_INIT_BOTH ? init : "";
        std::string C = code == LATCH_INIT_RESET ? init : code == LATCH_INIT_BOTH ? init2 : "";
        std::string h = generated(), f = generated(), g = generated();
        bool low = type == LATCH_ACTIVE_LOW;
        // Q = h + !f + P and f = g + !Q + C feed each other and hold the state. With the control
        // on, D = 1 makes h = 1 and Q = 1, while D = 0 makes g = 1, f = 1 and Q = 0. With the
        // control off, g and h are 0 and Q keeps its value.
        text += small_gate(name, "OR", attrs, {{h, false}, {f, true}, {P, false}}, Q);
        text += small_gate(f, "OR", "", {{g, false}, {Q, true}, {C, false}}, f);
        // P blocks g and C blocks h, so data arriving at the same time cannot work against a
        // preset or clear.
        text += small_gate(g, "AND", "", {{D, true}, {control, low}, {P, true}, {enable, false}}, g);
        text += small_gate(h, "AND", "", {{D, false}, {control, low}, {C, true}, {enable, false}}, h);
        break;
    }
    case XNF_DFF:
    case XNF_DLAT: {
        bool latch = s.kind == XNF_DLAT;
        text = "SYM, " + name + (latch ? ", DLAT" : ", DFF") + init_text(x, l, s) + source + kLibver;
        bool inverted = type == LATCH_FALLING_EDGE || type == LATCH_ACTIVE_LOW;
        text += std::string(latch ? "PIN, G, I, " : "PIN, C, I, ") + control + (inverted ? ", ,INV\n" : ",\n");
        if (l->clkena != nullptr)
            text += std::string(latch ? "PIN, GE, I, " : "PIN, CE, I, ") + enable + ",\n";
        text += "PIN, D, I, " + D + ",\n";
        // An init on the global net gets no pin, because the device's own reset reaches the
        // flip-flop.
        if (code == LATCH_INIT_RESET && !s.global_reset && l->init != nullptr)
            text += "PIN, CLR, I, " + init + ",\n";
        if (code == LATCH_INIT_PRESET && !s.global_reset && l->init != nullptr)
            text += "PIN, PRE, I, " + init + ",\n";
        if (code == LATCH_INIT_BOTH) {
            // init2 goes to CLR and init to PRE; exchanging them would reverse the two functions.
            text += "PIN, CLR, I, " + init2 + ",\n";
            text += "PIN, PRE, I, " + init + ",\n";
        }
        text += "PIN, Q, O, " + Q + ",\n";
        text += "END\n";
        break;
    }
    case XNF_CONST_CLOCK_DFF: {
        std::string P, C;
        // With the global reset both stay empty, so no extra gates are made and INIT alone gives
        // the reset value.
        if (!s.global_reset) {
            P = code == LATCH_INIT_PRESET || code == LATCH_INIT_BOTH ? init : "";
            C = code == LATCH_INIT_RESET ? init : code == LATCH_INIT_BOTH ? init2 : "";
        }
        bool low = type == LATCH_ACTIVE_LOW;
        std::string e = generated(), f = generated();
        // The OR gates exist only if there is a clear or preset to merge; their names are
        // generated just in that case.
        std::string c = C.empty() ? "" : generated();
        std::string d = P.empty() ? "" : generated();
        // e is high when the latch is open and D = 0, f when it is open and D = 1. They drive CLR
        // and PRE, so the output follows D; with the latch closed both are low and the flip-flop
        // holds.
        text += small_gate(e, "AND", "", {{D, true}, {control, low}, {P, true}}, e);
        text += small_gate(f, "AND", "", {{D, false}, {control, low}, {C, true}}, f);
        if (!C.empty())
            text += small_gate(c, "OR", "", {{e, false}, {C, false}}, c);
        if (!P.empty())
            text += small_gate(d, "OR", "", {{f, false}, {P, false}}, d);
        text += "SYM, " + name + ", DFF" + init_text(x, l, s) + attrs + source + kLibver;
        // Clock and data are tied to GND, so the state changes through PRE and CLR alone.
        text += "PIN, C, I, GND,\n";
        if (l->clkena != nullptr)
            text += "PIN, CE, I, GND,\n";
        text += "PIN, D, I, GND, \n";
        text += "PIN, PRE, I, " + (d.empty() ? f : d) + ",\n";
        text += "PIN, CLR, I, " + (c.empty() ? e : c) + ",\n";
        text += "PIN, Q, O, " + Q + ",\n";
        text += "END\n";
        x.gnd_used = true;
        break;
    }
    // A latch as one RAM cell: the four address pins are at GND, so the same bit is written while
    // WE is high and read at O afterwards.
    case XNF_RAM: {
        bool low = type == LATCH_ACTIVE_LOW;
        // WE is active high here, so an active-low control needs an inverter in front of it.
        std::string inverter = low ? generated() : "";
        text = "SYM, " + name + ", RAM" + source + kLibver;
        text += "PIN, WE, I, " + (low ? inverter : control) + "\n";
        text += "PIN, D, I, " + D + "\n";
        for (int a = 0; a < 4; a++)
            text += "PIN, A" + std::to_string(a) + ", I, GND\n";
        text += "PIN, O, O, " + Q + "\n";
        if (low)
            text += "END\nSYM, " + inverter + ", INV" + kLibver + "PIN, I, I, " + control + "\n" + "PIN, O, O, " +
                    inverter + "\n";
        text += "END\n";
        // The address pins name GND, so the PWR record for it must be written at the end.
        x.gnd_used = true;
        break;
    }
    default:
        break;
    }
    // For an absorbed tri-state the text is empty and nothing is written.
    out(x, text);
}

// ---------------------------------------------------------------------------
// Macro symbols

blif_model_t *instance_model(xnf_t &x, blif_subckt_t *inst)
{
    // A model already linked to the instance is preferred, then the table is searched by name.
    // With null the caller falls back to the model whose callers list holds the instance.
    if (inst->reserved2 != nullptr)
        return static_cast<blif_model_t *>(inst->reserved2);
    void *value = nullptr;
    if (x.models != nullptr && inst->model != nullptr && hash_table_lookup(x.models, inst->model, &value))
        return static_cast<blif_model_t *>(value);
    return nullptr;
}

// The first binding of each bus group, walked as the groups were made.
std::vector<int> group_first_bindings(blif_subckt_t *inst)
{
    // Example: the formals a<0>, a<1>, b, b<0> give 0, 2, 3. The second bit of a joins its group,
    // while b<0> starts a new one because the b before it was no bus. Entry n belongs to bus group
    // n of the instance.
    std::vector<int> firsts;
    std::string last_base;
    bool last_bus = false;
    for (int i = 0; i < bindings(inst); i++) {
        const char *formal = inst->formals[i];
        if (formal == nullptr || formal[0] == '*')
            continue;
        const char *open = std::strchr(formal, '<');
        std::string base = open != nullptr ? std::string(formal, open) : formal;
        if (open != nullptr && last_bus && base == last_base && !firsts.empty())
            continue;
        firsts.push_back(i);
        last_base = base;
        last_bus = open != nullptr;
    }
    return firsts;
}

bool group_connected(bus_group_t *g)
{
    // Looks at the first bit alone. This is how a group that prepare cut off from the global reset
    // drops out of the output.
    return g->actuals != nullptr && array_n(g->actuals) > 0 && array_fetch(node_t *, g->actuals, 0) != nullptr;
}

void write_pmacro(xnf_t &x, blif_subckt_t *inst, blif_model_t *model)
{
    // UBIN applies unless the instance has an "encoding" attribute; the first one with a text is
    // taken.
    std::string encoding = "UBIN";
    if (inst->attributes != nullptr)
        for (int i = 0; i < array_n(inst->attributes); i++) {
            blif_attrib_t *a = array_fetch(blif_attrib_t *, inst->attributes, i);
            if (a->name != nullptr && strcasecmp(a->name, "encoding") == 0 && a->text != nullptr) {
                encoding = a->text;
                break;
            }
        }
    int groups = inst->bus_groups != nullptr ? array_n(inst->bus_groups) : 0;
    for (int gi = 0; gi < groups; gi++) {
        bus_group_t *g = array_fetch(bus_group_t *, inst->bus_groups, gi);
        if (!g->is_bus || g->base == nullptr || !group_connected(g))
            continue;
        // Bounds are rebased to 0 and keep their direction. A bus from 7 to 0 gets 7:0 and
        // elements 7, 6 down to 0; one from 4 to 7 gets 0:3 and elements 0 to 3.
        int span = g->last >= g->first ? g->last - g->first : g->first - g->last;
        bool up = g->last >= g->first;
        int low = up ? 0 : span, high = up ? span : 0;
        std::string bus = g->base;
        // The net named base + "$$" ties the pieces together: the bus definition, its elements and
        // the macro's pin all refer to it.
        out(x, "SYM, " + bus + ", BUS_DEF, DEF=BLOX, =BOUNDS=" + std::to_string(low) + ":" + std::to_string(high) +
                   ", =ENCODING=" + encoding + kLibver + "PIN, XBLOX_BUS, I, " + bus + "$$\n" + "END\n");
        int step = low <= high ? 1 : -1;
        for (int b = 0, element = low; b < array_n(g->actuals); b++, element += step) {
            node_t *bit = array_fetch(node_t *, g->actuals, b);
            std::string e = std::to_string(element);
            out(x, "SYM, " + bus + "_" + e + ", ELEMENT, DEF=BLOX, =ELEM=" + e + " " + kLibver +
                       "PIN, XBLOX_BUS, I, " + bus + "$$\n" + "PIN, ELEM, I, " + (bit ? net_name(x, bit) : "") +
                       ",\n" + "END\n");
        }
    }
    std::string text = "SYM, " + std::string(inst->instance_name ? inst->instance_name : "") + " ," +
                       std::string(model->name ? model->name : inst->model ? inst->model : "") + ", DEF=BLOX";
    if (inst->attributes != nullptr)
        for (int i = array_n(inst->attributes) - 1; i >= 0; i--) {
            blif_attrib_t *a = array_fetch(blif_attrib_t *, inst->attributes, i);
            // The encoding already appears in the bus definitions, so it is not repeated on the
            // macro.
            if (a->name == nullptr || strcasecmp(a->name, "encoding") == 0)
                continue;
            bool plain = false;
            // These five names are written as they stand; the others get "=" in front, as in ",
            // =style=x".
            for (const char *n : {"use_rloc", "rloc_range", "rloc_origin", "tnm", "loc"})
                plain = plain || strcasecmp(a->name, n) == 0;
            text += property(a, plain ? "" : "=");
        }
    text += hdl(inst->source_file, inst->source_line) + kLibver;
    std::vector<int> firsts = group_first_bindings(inst);
    for (int gi = 0; gi < groups; gi++) {
        bus_group_t *g = array_fetch(bus_group_t *, inst->bus_groups, gi);
        if (!group_connected(g))
            continue;
        node_t *first = array_fetch(node_t *, g->actuals, 0);
        std::string pin = g->base != nullptr ? g->base : "";
        // The pin takes the name of the formal, while the net takes the group's base, because the
        // two may differ after renaming.
        if (gi < static_cast<int>(firsts.size()) && inst->formals[firsts[gi]] != nullptr) {
            const char *formal = inst->formals[firsts[gi]];
            const char *open = std::strchr(formal, '<');
            pin = open != nullptr ? std::string(formal, open) : formal;
        }
        bool has_bus = g->is_bus && g->base != nullptr;
        if (g->direction == 0)
            text += "PIN, " + pin + ", I, ";
        else if (has_bus || first->type != PRIMARY_INPUT || node_num_fanout(first) > 0)
            text += "PIN, " + pin + ", O, ";
        else
            continue;
        text += (has_bus ? std::string(g->base) + "$$" : net_name(x, first)) + ",\n";
    }
    text += "END\n";
    out(x, text);
}

void write_macro(xnf_t &x, blif_subckt_t *inst, blif_model_t *model)
{
    std::string text = "SYM, " + std::string(inst->instance_name ? inst->instance_name : "") + " ," +
                       std::string(model->name ? model->name : inst->model ? inst->model : "");
    text += properties(inst->attributes, "");
    text += hdl(inst->source_file, inst->source_line) + kLibver;
    for (int i = 0; i < bindings(inst); i++) {
        const char *formal = inst->formals[i];
        node_t *a = actual(inst, i);
        // Formals with a star are the second half of a bidirectional pin and get no record of
        // their own.
        if (formal == nullptr || a == nullptr || formal[0] == '*')
            continue;
        char direction = 'O';
        if (a->type == PRIMARY_OUTPUT) {
            direction = 'I';
        } else {
            // Searches for a partner: if formal "x" has a sibling "*x" that is bound to a
            // PRIMARY_OUTPUT, the signal runs both ways and one record with direction B stands for
            // both bindings.
            for (int j = 0; j < bindings(inst); j++) {
                const char *other = inst->formals[j];
                node_t *b = actual(inst, j);
                if (other != nullptr && other[0] == '*' && std::strcmp(other + 1, formal) == 0 && b != nullptr &&
                    b->type == PRIMARY_OUTPUT)
                    direction = 'B';
            }
        }
        text += "PIN, " + std::string(formal) + ", " + direction + ", " + net_name(x, a) + ",\n";
    }
    text += "END\n";
    out(x, text);
}

// ---------------------------------------------------------------------------
// I/O records

std::string port_name(xnf_t &x, node_t *node)
{
    auto it = x.pad_names.find(node);
    // The saved pad name comes first, since the node itself may have been given a generated name
    // by then.
    std::string name = it != x.pad_names.end() ? it->second : (node->name != nullptr ? node->name : "");
    if (!name.empty() && (name[0] == '$' || name[0] == '*'))
        name.erase(0, 1);
    return name;
}

std::string buffer_input_net(xnf_t &x, node_t *po)
{
    if (x.not_9k) {
        int c = constant_class(driver_of(po));
        if (c == NODE_0)
            return "GND";
        if (c == NODE_1)
            return "VCC";
    }
    return net_name(x, po);
}

void write_io(xnf_t &x)
{
    std::vector<node_t *> inputs, outputs;
    for (node_t *pi : io_nodes_of(x.net->pi))
        if (real_input(x, pi))
            inputs.push_back(pi);
    for (node_t *po : io_nodes_of(x.net->po))
        if (real_output(x, po))
            outputs.push_back(po);
    auto bidirectional_input = [&](node_t *pi) { return x.bidirectional.count(pi) != 0 && pi->type == PRIMARY_INPUT; };
    auto bidirectional_output = [&](node_t *po) {
        return x.bidirectional.count(po) != 0 && po->type == PRIMARY_OUTPUT;
    };
    auto port_attributes = [&](node_t *n) {
        std::string text = node_properties(x, n);
        // A bidirectional port is written once, from its input half, so the attributes of the
        // output half are added here.
        if (bidirectional_input(n))
            text += node_properties(x, x.bidirectional[n]);
        return text;
    };
    if (x.pads) {
        // Input buffers of bidirectional ports are written as IBUF without asking for a clock
        // buffer.
        for (node_t *pi : inputs)
            if (bidirectional_input(pi) && x.no_buffer.count(pi) == 0 && node_num_fanout(pi) > 0)
                out(x, "SYM, " + net_name(x, pi) + ", IBUF" + kLibver + "PIN, O, O, " + net_name(x, pi) + ",\n" +
                           "PIN, I, I, " + port_name(x, pi) + ",\n" + "END\n");
        for (node_t *po : outputs) {
            if (x.no_buffer.count(po) != 0)
                continue;
            std::string port = port_name(x, po);
            // The prefix "obuf$$" keeps the symbol's name apart from the port's name in families
            // other than 70.
            std::string sym = x.pads_9k ? "SYM, " + port + ", OBUF" : "SYM, obuf$$" + port + ", OBUF";
            out(x, sym + kLibver + "PIN, I, I, " + buffer_input_net(x, po) + ",\n" + "PIN, O, O, " + port + ",\n" +
                       "END\n");
        }
        for (node_t *pi : inputs) {
            if (bidirectional_input(pi) || x.no_buffer.count(pi) != 0 || node_num_fanout(pi) == 0)
                continue;
            std::string net = net_name(x, pi);
            std::string port = port_name(x, pi);
            if (!is_clock_buffer(x, pi)) {
                out(x, "SYM, " + net + ", IBUF" + kLibver + "PIN, O, O, " + net + ",\n" + "PIN, I, I, " + port +
                           ",\n" + "END\n");
            } else if (x.family == 20) {
                // Family 20 needs two symbols in a row, IBUF from the pad to a generated net and
                // BUFG from there to the clock net. The other families let BUFG read the pad
                // directly.
                std::string mid = generated();
                out(x, "SYM, " + mid + ", IBUF" + kLibver + "PIN, O, O, " + mid + ",\n" + "PIN, I, I, " + port +
                           ",\n" + "END\n");
                out(x, "SYM, " + net + ", BUFG" + kLibver + "PIN, I, I, " + mid + ",\n" + "PIN, O, O, " + net +
                           ",\n" + "END\n");
            } else {
                out(x, "SYM, " + net + ", BUFG" + kLibver + "PIN, I, I, " + port + ",\n" + "PIN, O, O, " + net +
                           ",\n" + "END\n");
            }
        }
        auto ext = [&](node_t *n, char kind) {
            std::string port = port_name(x, n);
            std::string text = "EXT, " + port + ", " + kind + ", ";
            for (constraint_t *c = x.constraints; c != nullptr; c = c->next) {
                // Names starting with "$" are directives and not ports, so they give no location.
                if (c->per_port != 0 || c->name == nullptr || c->value == nullptr || c->name[0] == '$')
                    continue;
                if (port != c->name)
                    continue;
                const char *v = c->value;
                while (*v == ' ')
                    v++;
                // The text before it already ends in ", ", so a located input reads "EXT, clk, I,
                // , LOC=P3". Leading blanks of the value are skipped.
                text += ", LOC=" + std::string(v);
            }
            text += port_attributes(n) + "\n";
            out(x, text);
        };
        // Bidirectional ports are listed from the input side and skipped among the outputs and
        // plain inputs below, so each port has one record.
        for (node_t *pi : inputs)
            if (bidirectional_input(pi))
                ext(pi, 'B');
        for (node_t *po : outputs)
            if (!bidirectional_output(po))
                ext(po, 'O');
        for (node_t *pi : inputs)
            if (!bidirectional_input(pi))
                ext(pi, 'I');
    } else {
        // write_gate skips constants and the outputs they feed, so without these buffers nothing
        // would drive such a port when there are no pads.
        if (x.not_9k) {
            for (node_t *po : outputs) {
                int c = constant_class(driver_of(po));
                if (c < 0)
                    continue;
                std::string port = port_name(x, po);
                out(x, "SYM, " + port + ", BUF" + kLibver + "PIN, I, I, " + (c == NODE_0 ? "GND" : "VCC") + ",\n" +
                           "PIN, O, O, " + port + ",\n" + "END\n");
                (c == NODE_0 ? x.gnd_used : x.vcc_used) = true;
            }
        }
        auto sig = [&](node_t *n, bool shared) {
            out(x, "SIG, " + port_name(x, n) + "," + (shared ? 'S' : ' ') + port_attributes(n) + "\n");
        };
        for (node_t *pi : inputs)
            if (bidirectional_input(pi))
                sig(pi, true);
        for (node_t *po : outputs) {
            if (bidirectional_output(po))
                continue;
            node_t *d = driver_of(po);
            // The S mark is set when the output's internal driver has further fanouts;
            // bidirectional ports get it regardless.
            sig(po, d != nullptr && d->type == INTERNAL && node_num_fanout(d) > 1);
        }
        for (node_t *pi : inputs)
            if (!bidirectional_input(pi))
                sig(pi, false);
    }
    // Written last, because the gates, latches and constant outputs before it decide which power
    // nets are in use.
    if (x.vcc_used)
        out(x, "PWR, 1, VCC\n");
    if (x.gnd_used)
        out(x, "PWR, 0, GND\n");
}

} // namespace

int write_xnf(FILE *stream, blif_design_t *design, constraint_t *constraints, int io_buffers, int part_family,
              int clock_buffer_limit)
{
    xnf_t x;
    x.fp = stream;
    x.design = design;
    x.models = design->models;
    x.net = design->network;
    x.constraints = constraints;
    x.pads = io_buffers;
    x.family = part_family;
    x.clock_limit = clock_buffer_limit;
    x.not_9k = part_family != 70;
    x.pads_9k = part_family == 70 && io_buffers;
    // The top model is found by its network pointer. Black boxes have a null network, which is why
    // the test below also checks the network itself.
    for (blif_model_t *m : model_list(x.models))
        if (m->network == x.net)
            x.top = m;
    // Returns before anything is written. The return value is the same as after a full write.
    if (x.top == nullptr || x.net == nullptr)
        return 1;
    // Changes the design's network, names and bindings in place, so the caller must not expect the
    // network as it was.
    prepare(x);
    po_driven_memo_t driven;
    x.driven = &driven;

    out(x, "LCANET, 5\n");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions.
    std::snprintf(clock, sizeof clock, "%d:%02d on %d/%d/%d", local.tm_hour, local.tm_min, local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900);
    out(x, std::string("PROG, Tarnvel, ") + compile_version + " , \"" + (x.net->name != nullptr ? x.net->name : "") +
               " at " + clock + "\"\n");
    for (constraint_t *c = constraints; c != nullptr; c = c->next)
        if (c->name != nullptr && std::strcmp(c->name, "$device") == 0 && c->value != nullptr && *c->value)
            out(x, "PART, " + std::string(c->value) + "\n");
    for (constraint_t *c = constraints; c != nullptr; c = c->next) {
        // A constraint without a name holds raw netlist text, which is copied line by line with
        // blank lines dropped.
        if (c->name != nullptr || c->value == nullptr)
            continue;
        std::string text = c->value;
        size_t start = 0;
        // The comparison includes the end of the text: if it ends in a newline, the last round
        // finds an empty line, writes nothing and leaves the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty())
                out(x, line + "\n");
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    for (node_t *node : io_nodes_of(x.net->nodes))
        write_gate(x, node);
    for (latch_t *l : io_latches_of(x.net))
        write_latch(x, l);
    // Every instance of a black box, a plain .subckt one written as a macro.
    for (blif_model_t *m : model_list(x.models)) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed)
                continue;
            blif_model_t *model = instance_model(x, inst);
            // The model being walked serves as a fallback, so an instance whose name is not in the
            // table is still written.
            if (model == nullptr)
                model = m;
            if (inst->kind == 2)
                write_pmacro(x, inst, model);
            else
                write_macro(x, inst, model);
        }
    }
    // Has to follow the gates, latches and macros, since it closes with the power records that
    // depend on them.
    write_io(x);
    out(x, "EOF\n");
    legalize_names_free();
    // The design's tables go with the design; nothing may keep pointing at them.
    legal_set_model_instances(nullptr);
    legal_set_model_table(nullptr);
    return 1;
}
