// Every model of an EDIF design turned into a network whose nodes and
// latches each match one cell of the vendor's library: latches legalised,
// logic decomposed to the library's widths, inverted inputs, multiplexers,
// constants and fanout fixed up, pads for bidirectional and tristate ports,
// names made legal and unique, and each node and latch bound to its row.
#include "io/edif_internal.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "report/compile_exit.h"
#include "optim/DECOMP/decomp.h"

namespace {

// Rewrites each model's network in two callbacks until its nodes and latches can be bound to rows
// of the vendor library. edif_prepare_model_cb reshapes latches for the vendor and decomposes the
// logic; edif_legalize_model_cb then repairs gates, pairs ports, legalises names, binds cells and
// chooses net names. mark_hierarchical_pads has to run before the second callback, which reads its
// tables. Results that outlive a pass sit in this one state object, keyed by node or latch
// address, so an entry must not outlast its key. The last two functions settle cell names over the
// whole design.
edif_state_t state;

// Flushes stdout first so that buffered progress output is not lost when abort ends the process.
[[noreturn]] void edif_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "io/wr_edif", line, "ex");
    std::abort();
}

hash_table_t *pointer_table()
{
    return hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
}

// The reference lets the table pointer be nulled, so a second call does nothing. Values are
// released only when a release function is given; keys are left alone.
void free_table(hash_table_t *&table, void (*free_value)(void *) = nullptr)
{
    if (table == nullptr)
        return;
    if (free_value != nullptr) {
        hash_gen_t *gen = hash_table_gen_start(table);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value))
            free_value(value);
        hash_table_gen_free(gen);
    }
    hash_table_free(table);
    table = nullptr;
}

void free_attributes(void *value)
{
    blif_attrib_array_free(static_cast<array_t *>(value));
}

// The member's bus is shared by the other members and is deleted from state.buses instead.
void free_member(void *value)
{
    delete static_cast<edif_bus_member_t *>(value);
}

// Null stands for both a missing output and one without a fanin, so callers need a single test.
node_t *driver_of(node_t *po)
{
    return po != nullptr && po->nin > 0 ? po->fanin[0] : nullptr;
}

// The type alone is not enough: latch outputs are PRIMARY_INPUT nodes too, and those are not ports
// of the model.
bool real_pi(network_t *network, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_INPUT && network_is_real_pi(network, node);
}

bool real_po(network_t *network, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_OUTPUT && network_is_real_po(network, node);
}

// The type and cover are tested first so that node_function is asked only about internal nodes
// that have a cover.
bool is_constant(node_t *node)
{
    if (node == nullptr || node->type != INTERNAL || node->F == nullptr)
        return false;
    int f = node_function(node);
    return f == NODE_0 || f == NODE_1;
}

// The latch whose output the node is, when it is a tristate's.
latch_t *tristate_driver(network_t *network, node_t *node)
{
    // Returns the first match in latch order. Where several tristates may drive the net, callers
    // also ask count_tristate_drivers.
    for (latch_t *l : io_latches_of(network))
        if (io_latch_is_tristate(l->synch_type) && l->latch_output == node)
            return l;
    return nullptr;
}

// The real outputs among a node's fanouts; the last one in *last.
int real_output_fanouts(network_t *network, node_t *node, node_t **last)
{
    // With no real output among the fanouts, *last keeps the value the caller gave it.
    int n = 0;
    for (node_t *f : edif_fanouts(node))
        if (real_po(network, f)) {
            n++;
            if (last != nullptr)
                *last = f;
        }
    return n;
}

// The second test finds nets that several instance pins share; it is false when no shared table
// was built.
bool output_shared(network_t *network, latch_t *latch)
{
    return tristate_output_shared(network, latch) ||
           edif_in(instance_shared_nets(), latch->latch_output);
}

// Only constraints with per_port equal to 1 count. The matched value comes back as a copy, and an
// empty string means no match.
std::string constraint_flagged(edif_context_t *context, const char *name, const char *value)
{
    for (constraint_t *c = context->constraints; c != nullptr; c = c->next)
        if (c->name != nullptr && std::strcmp(c->name, name) == 0 && c->per_port == 1 && c->value != nullptr &&
            value != nullptr && std::strcmp(c->value, value) == 0)
            return c->value;
    return std::string();
}

bool inhibited(edif_context_t *context, const char *name)
{
    return name != nullptr && !constraint_flagged(context, "$inhibit_buf", name).empty();
}

// The node takes the cover of its cubes over new fanins: literals of the
// listed pins are read with the opposite phase.
void rewrite_over(node_t *node, const std::vector<node_t *> &fanins, const std::vector<bool> &flip)
{
    // The new fanins must stand in the old pin order, because literals are read by pin number.
    // With pin 2 flipped, cube "1-0" becomes "1-1"; an absent literal stays "-" whatever the flip
    // says.
    int n = node->nin;
    std::string text;
    for (int c = 0; c < node_num_cube(node); c++) {
        unsigned int *cube = node_get_cube(node, c);
        for (int i = 0; i < n; i++) {
            int lit = node_get_literal(cube, i);
            if (lit == NODE_LIT_POS)
                text += flip[(size_t)i] ? '0' : '1';
            else if (lit == NODE_LIT_NEG)
                text += flip[(size_t)i] ? '1' : '0';
            else
                text += '-';
        }
    }
    std::vector<node_t *> copy = fanins;
    node_from_cube_strings(node, copy.data(), text.c_str(), n);
}

// Every complemented literal of the listed pins becomes a positive literal
// of a new inverter of that fanin.
void invert_pins(network_t *network, node_t *node, const std::vector<int> &pins)
{
    if (pins.empty())
        return;
    std::vector<node_t *> fanins(node->fanin, node->fanin + node->nin);
    std::vector<bool> flip((size_t)node->nin, false);
    for (int pin : pins) {
        // For an AND of a and b' (cube "10") and pin 1, this builds an inverter of b, and the cube
        // becomes "11" over a and that inverter. The function is unchanged while the inversion now
        // has a node of its own.
        node_t *inverter = node_literal(fanins[(size_t)pin], 0);
        network_add_node(network, inverter);
        fanins[(size_t)pin] = inverter;
        flip[(size_t)pin] = true;
    }
    rewrite_over(node, fanins, flip);
    // The rewrite has to keep one pin per fanin; a changed count ends the run.
    if (node->nin != (int)fanins.size())
        edif_assert_failed(__LINE__);
}

// Lists pins that are read in the complemented phase only, in ascending order. A pin that appears
// in both phases is not listed.
std::vector<int> complemented_pins(node_t *node)
{
    std::vector<int> pins;
    for (int i = 0; i < node->nin; i++)
        if (node_input_phase(node, node->fanin[i]) == NEG_UNATE)
            pins.push_back(i);
    return pins;
}

// Fanouts move from one node to another (pins in order).
void move_fanouts(node_t *from, node_t *to)
{
    // The fanouts are walked from a copy, since each swap changes the list. The inner loop repeats
    // because one node may read the source on several pins.
    for (node_t *f : edif_fanouts(from))
        while (node_fanin_position(f, from) >= 0)
            if (!node_swap_fanin(f, from, to))
                edif_assert_failed(__LINE__);
}

// The latch's input joined to its output: the output's fanouts move to the
// input's driver and both ends go. A loop this closes (a "co" latch) is
// what the netlist is to hold.
void edif_network_connect(network_t *network, node_t *po, node_t *pi)
{
    if (node_function(po) != NODE_PO)
        node_fatal_error("io/wr_edif", __LINE__, "network_connect: node1 not a PRIMARY OUTPUT");
    if (node_function(pi) != NODE_PI)
        node_fatal_error("io/wr_edif", __LINE__, "network_connect: node2 not a PRIMARY INPUT");
    // The driver has to be fetched, and the loads moved to it, before the two ends are deleted:
    // after that neither the fanin nor the fanout list can be read.
    node_t *driver = po->fanin[0];
    move_fanouts(pi, driver);
    network_delete_node(network, po);
    network_delete_node(network, pi);
}

// Removes the latches of one type by wiring their input to their output. Candidates are gathered
// first and deleted in a second loop, so the tests in the first loop see the network before any of
// the removals.
void remove_pass_latches(edif_context_t *context, blif_model_t *model, int type)
{
    network_t *network = model->network;
    bool keep_buffer = vendor_library_has_keep_buffer(context->library);
    std::vector<latch_t *> chosen;
    for (latch_t *l : io_latches_of(network)) {
        if (l->synch_type != type)
            continue;
        node_t *d = driver_of(l->latch_input);
        // A keep latch fed by a primary input stays when the library has a keep buffer;
        // edif_bind_cells then looks for a register row for it.
        if (type == LATCH_KEEP && keep_buffer && d != nullptr && d->type == PRIMARY_INPUT)
            continue;
        chosen.push_back(l);
    }
    for (latch_t *l : chosen) {
        node_t *d = driver_of(l->latch_input);
        std::string name = l->instance_name != nullptr ? l->instance_name : "";
        // The latch is about to go, so its attributes are copied to the net that survives, the
        // driver's. When several removed latches share a driver, the first one's attributes win.
        if (l->attributes != nullptr && d != nullptr && !edif_in(state.net_attributes, d))
            edif_put(&state.net_attributes, d, blif_attrib_array_copy(l->attributes));
        node_t *input = l->latch_input;
        node_t *output = l->latch_output;
        network_delete_latch(network, l);
        l->control = l->init = l->init2 = l->clkena = nullptr;
        if (edif_in(state.latch_names, l)) {
            // The record goes with the latch: a later latch may take its
            // address.
            void *key = l;
            void *value = nullptr;
            hash_table_delete(state.latch_names, &key, &value);
            std::free(value);
        }
        latch_free(l);
        edif_network_connect(network, input, output);
        // A keep latch hands its name to the driver, so the net the designer named can still be
        // found. This is skipped if the name is already in use, or if the driver is a port of the
        // model off any instance pin, whose name belongs to the interface.
        if (type == LATCH_KEEP && d != nullptr && !name.empty() && network_find_node(network, name.c_str()) == nullptr &&
            (!real_pi(network, d) || edif_instance_net(model, d)))
            network_change_name(network, d, dup_string(name.c_str()));
    }
}

// Gives the number of loads an instance pin has inside the submodel. A black box or an unknown pin
// counts as one load; a pin with no reader inside gives 0, which edif_limit_fanout handles apart.
int formal_fanouts(edif_context_t *context, blif_subckt_t *instance, int pin)
{
    blif_model_t *sub = edif_instantiated_model(context, instance);
    if (sub == nullptr || sub->network == nullptr)
        return 1;
    const char *formal = instance->formals[pin];
    node_t *inner = formal != nullptr ? network_find_node(sub->network, formal) : nullptr;
    // The submodel's ports may already have legal names while the instance still holds the source
    // spelling, so the mapped name is tried second.
    if (inner == nullptr && formal != nullptr) {
        char *mapped = legalize_char_map(formal, 8, nullptr);
        inner = network_find_node(sub->network, mapped);
        std::free(mapped);
    }
    return inner != nullptr ? node_num_fanout(inner) : 1;
}

// Splits the loads of an overloaded node among new buffers, using weights so that an instance pin
// can count for the loads behind it. A limit of zero or less means the library sets none.
void edif_limit_fanout(edif_context_t *context, blif_model_t *model)
{
    int m = context->library->max_fanout;
    if (m <= 0)
        return;
    network_t *network = model->network;
    hash_table_t *exempt = edif_fanout_exempt();
    for (node_t *node : io_nodes_of(network->nodes)) {
        if (node->type == PRIMARY_OUTPUT)
            continue;
        std::vector<node_t *> fanouts = edif_fanouts(node);
        std::vector<long> weight;
        long total = 0;
        for (node_t *f : fanouts) {
            long w = 1;
            blif_subckt_t *instance =
                f->type == PRIMARY_OUTPUT ? static_cast<blif_subckt_t *>(attribute_lookup(model->table, f)) : nullptr;
            // Only an output that sits on an instance pin gets a weight from the submodel, and
            // only when the node has other fanouts too.
            if (instance != nullptr && fanouts.size() > 1 && real_po(network, f)) {
                for (int i = 0; i < array_n(instance->actuals); i++)
                    if (array_fetch(node_t *, instance->actuals, i) == f) {
                        w = formal_fanouts(context, instance, i);
                        break;
                    }
                // A pin heavier than the limit is scaled down: with a limit of 8, a weight of 20
                // becomes 2 and a weight of 9 becomes 1.
                if (w > m)
                    w = w / m > 0 ? w / m : 1;
            }
            weight.push_back(w);
            total += w;
        }
        if (total <= m || edif_in(exempt, node))
            continue;
        // Both divisions round up. Ten unit loads with a limit of 4 give 3 groups and a target of
        // 4.
        long groups = (total + m - 1) / m;
        long target = (total + groups - 1) / groups;
        long remaining = total;
        size_t at = 0;
        while (at < fanouts.size()) {
            groups--;
            // The count has just been lowered, so 1 means two buffers are still to come and the
            // rest is halved between them. Ten loads with a limit of 4 are thus split 4, 3 and 3
            // rather than 4, 4 and 2.
            long size = groups == 1 ? remaining / 2 : (remaining < target ? remaining : target);
            if (size <= 0)
                break;
            // The list of fanouts was taken before any buffer existed, so the new buffers stay on
            // the node and are not moved behind one another.
            node_t *buffer = node_literal(node, 1);
            network_add_node(network, buffer);
            long taken = 0;
            while (at < fanouts.size()) {
                long w = weight[at];
                // A load of weight zero adds nothing to the total and stays on the node itself.
                if (w == 0) {
                    at++;
                    continue;
                }
                // A load heavier than the limit gets a buffer of its own.
                if (taken + w > m && taken > 0)
                    break;
                if (taken >= size)
                    break;
                if (!node_swap_fanin(fanouts[at], node, buffer))
                    edif_assert_failed(__LINE__);
                taken += w;
                at++;
            }
            remaining -= taken;
        }
    }
}

// Six repairs, run in this order, bring the decomposed logic within what the library's cells
// offer. Later steps rely on earlier ones: inverters made in steps 2 and 3 are merged in step 4,
// and the fanout limit sees the final loads.
void edif_fix_gates(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    vendor_library_t *lib = context->library;
    // 1. One constant of each value.
    node_t *kept[2] = {nullptr, nullptr};
    for (node_t *node : io_nodes_of(network->nodes)) {
        if (!is_constant(node) || node->nin != 0)
            continue;
        int v = node_function(node) == NODE_1 ? 1 : 0;
        // The first constant met for each value is kept and later ones hand their loads to it.
        if (kept[v] == nullptr) {
            kept[v] = node;
            continue;
        }
        move_fanouts(node, kept[v]);
        network_delete_node(network, node);
    }
    // 2. Inverted inputs beyond what the cells offer become inverters.
    int most = lib->max_inverted;
    // The scan is needed only if some gate can be wider than the number of inputs a cell can take
    // inverted.
    if (most == 0 || most < lib->and_width || most < lib->or_width) {
        for (node_t *node : io_nodes_of(network->nodes)) {
            if (node->type != INTERNAL)
                continue;
            int f = node_function(node);
            // The gate's width decides, not how many of its pins are inverted. With max_inverted
            // at 2, a two-input AND keeps its inverted pins, while a three-input one gets an
            // inverter for even a single inverted pin.
            if ((f == NODE_AND || f == NODE_OR) && (most == 0 || node->nin > most))
                invert_pins(network, node, complemented_pins(node));
        }
    }
    // 3. Multiplexer data inputs in the complemented phase.
    for (node_t *node : io_nodes_of(network->nodes)) {
        if (node->type != INTERNAL || node->nin != 3 || node_function(node) != NODE_COMPLEX ||
            !node_is_mux2_any_phase(node))
            continue;
        std::vector<int> pins;
        for (int i = 0; i < 3; i++) {
            // The select appears in both cubes; a data input in one.
            int occurrences = 0;
            bool negative = false;
            for (int c = 0; c < node_num_cube(node); c++) {
                int lit = node_get_literal(node_get_cube(node, c), i);
                if (lit == NODE_LIT_POS || lit == NODE_LIT_NEG)
                    occurrences++;
                if (lit == NODE_LIT_NEG)
                    negative = true;
            }
            // In the cubes "0-0" and "-11" over a, b and s, a occurs once and negative, so it gets
            // an inverter. The select s occurs twice and is left alone, since its two phases are
            // what chooses between the data inputs.
            if (occurrences == 1 && negative)
                pins.push_back(i);
        }
        invert_pins(network, node, pins);
    }
    // 4. One inverter per node.
    hash_table_t *gone = pointer_table();
    for (node_t *node : io_nodes_of(network->nodes)) {
        // The walk can still reach inverters that were merged away earlier, so the test against
        // gone must come before the node is read.
        if (edif_in(gone, node) || node->type == PRIMARY_OUTPUT || node_num_fanout(node) < 2)
            continue;
        node_t *first = nullptr;
        for (node_t *f : edif_fanouts(node)) {
            if (f->type != INTERNAL || node_function(f) != NODE_INV)
                continue;
            if (first == nullptr) {
                first = f;
                continue;
            }
            if (f == first)
                continue;
            // The surviving inverter takes over the loads before the duplicate is deleted, and the
            // duplicate is recorded so that the outer loop skips it.
            move_fanouts(f, first);
            hash_table_insert(gone, f, nullptr);
            network_delete_node(network, f);
        }
    }
    hash_table_free(gone);
    // 5. Latches that only cut loops, 6. the fanout limit.
    remove_pass_latches(context, model, LATCH_COMBINATIONAL);
    // This comes last because merging inverters and joining latch ends both add loads to the nodes
    // that remain.
    edif_limit_fanout(context, model);
}

// In a submodel, the input half "*x" of a bidirectional port becomes a port of its own, because
// both halves would otherwise be written as "x". The formals of the model's instances are renamed
// with it.
void rename_star_inputs(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    for (node_t *pi : io_nodes_of(network->pi)) {
        if (!real_pi(network, pi) || pi->name == nullptr || pi->name[0] != '*')
            continue;
        node_t *partner = network_find_node(network, pi->name + 1);
        // Ports on the way to a pad further down stay bidirectional, so their two halves keep the
        // names that pair_inout_ports matches.
        if (!real_po(network, partner) || edif_in(state.pads_below, partner))
            continue;
        std::string x = pi->name + 1;
        size_t lt = x.find('<');
        bool bus = lt != std::string::npos;
        std::string base = bus ? x.substr(0, lt) : x;
        std::string index = bus ? x.substr(lt + 1, x.find('>', lt) == std::string::npos ? std::string::npos
                                                                                        : x.find('>', lt) - lt - 1)
                                : "";
        // The mark goes before the index so that bus members still share one base: "*d<3>" becomes
        // "d__IN<3>", and "*x" becomes "x__IN". If the name is taken, a counter follows the mark,
        // as in "d__IN0<3>".
        std::string name = bus ? base + "__IN<" + index + ">" : x + "__IN";
        for (int k = 0; network_find_node(network, name.c_str()) != nullptr; k++)
            name = bus ? base + "__IN" + std::to_string(k) + "<" + index + ">" : x + "__IN" + std::to_string(k);
        // The old name is copied before the rename, because the formals below are compared with
        // it, star included.
        std::string old = pi->name;
        network_change_name(network, pi, dup_string(name.c_str()));
        for (blif_subckt_t *instance : [&] {
                 std::vector<blif_subckt_t *> v;
                 if (model->callers != nullptr)
                     for (list_item_t *it = model->callers->first; it; it = it->next)
                         v.push_back(static_cast<blif_subckt_t *>(it->data));
                 return v;
             }()) {
            int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
            for (int i = 0; i < n; i++)
                if (instance->formals[i] != nullptr && old == instance->formals[i]) {
                    std::free(instance->formals[i]);
                    instance->formals[i] = dup_string(name.c_str());
                }
        }
    }
    (void)context;
}

// Runs after rename_star_inputs, so in a submodel it pairs only the halves that kept their star.
void pair_inout_ports(network_t *network)
{
    for (node_t *pi : io_nodes_of(network->pi)) {
        if (pi->name == nullptr || pi->name[0] != '*')
            continue;
        node_t *po = network_find_node(network, pi->name + 1);
        if (po == nullptr || po->type != PRIMARY_OUTPUT)
            continue;
        // Both directions are stored so that edif_partner works from either half.
        edif_put(&state.pairs, pi, po);
        edif_put(&state.pairs, po, pi);
    }
}

// Tells whether "$inhibit_buf" names the node or the alternative name, and strips the pad cell if
// so. It must run after cells are bound, or binding would set the cell again.
bool has_inhibit_buf(edif_context_t *context, node_t *node, const char *name)
{
    if (!inhibited(context, node->name) && !inhibited(context, name))
        return false;
    // For vendor code 31 the answer is still true, but the node, its partner and the tables stay
    // as they were.
    if (context->library->vendor_code != 31) {
        node->cell = nullptr;
        edif_put(&state.no_buffer, node);
        // The pad net name was allocated for this table, so it is freed along with the entry.
        if (context->input_pad_nets != nullptr && edif_in(context->input_pad_nets, node)) {
            void *key = node;
            void *value = nullptr;
            hash_table_delete(context->input_pad_nets, &key, &value);
            std::free(value);
        }
        node_t *partner = edif_partner(node);
        if (partner != nullptr) {
            partner->cell = nullptr;
            edif_put(&state.no_buffer, partner);
        }
    }
    return true;
}

// Gives the output half of a top-level bidirectional port a tristate with a constant control when
// it has none, since such a port needs a driver of that kind at its pad.
void add_output_tristates(edif_context_t *context, blif_model_t *model, int active_low)
{
    if (model != context->top_model)
        return;
    network_t *network = model->network;
    node_t *control = nullptr;
    for (node_t *po : io_nodes_of(network->po)) {
        if (po->type != PRIMARY_OUTPUT || !real_po(network, po) || edif_partner(po) == nullptr ||
            edif_instance_net(model, po))
            continue;
        node_t *d = driver_of(po);
        // An output without a driver is skipped, and so is one that a tristate drives already.
        if (d == nullptr || (d->type == PRIMARY_INPUT && tristate_driver(network, d) != nullptr))
            continue;
        // No tristate is wanted where the user inhibits the buffer or where the pad lies in a
        // submodel.
        if (inhibited(context, po->name) || edif_in(state.pad_marked, po))
            continue;
        std::string base = po->name != nullptr ? po->name : "";
        std::string cleaned;
        // Bus brackets cannot stay in the instance name: "d<3>" is cleaned to "d_3", which gives
        // "d_3_tbuf".
        for (char c : base)
            if (c == '<')
                cleaned += '_';
            else if (c != '>')
                cleaned += c;
        char *name = unique_net_name(network, cleaned.c_str(), "_tbuf");
        latch_t *latch = nullptr;
        network_create_latch(network, &latch, d, po);
        latch_set_type(latch, active_low ? LATCH_TRISTATE_HIGH : LATCH_TRISTATE_LOW);
        latch_set_initial_value(latch, LATCH_INIT_DC);
        latch_set_current_value(latch, LATCH_INIT_DC);
        latch_set_instance_name(latch, name);
        std::free(name);
        // The constant belongs with the latch type chosen above: 0 goes with LATCH_TRISTATE_HIGH
        // and 1 with LATCH_TRISTATE_LOW. The node is passed back in on the next round so that the
        // outputs can use the same one.
        control = shared_constant_node(network, control, active_low ? 0 : 1, 1);
        latch_set_control(latch, control);
    }
}

// The pad source kind of a real output's driver: 2 a tristate below the
// top, 3 a bidirectional pin of a black box; the outputs met on the way.
int pad_source(edif_context_t *context, blif_model_t *model, node_t *po, int depth, std::vector<node_t *> &path,
               node_t **tristate_output)
{
    network_t *network = model->network;
    node_t *d = driver_of(po);
    // Only a net that enters the model from a latch or an instance can lead to a pad below. The
    // depth bound ends the recursion even if models instantiate one another in a circle.
    if (d == nullptr || d->type != PRIMARY_INPUT || depth > 64)
        return 0;
    latch_t *t = tristate_driver(network, d);
    if (t != nullptr) {
        // At depth 0 the tristate is in the top model itself, so it is no pad from below. Several
        // drivers on one net cannot be merged into a single pad.
        if (depth == 0 || count_tristate_drivers(network, d) != 1)
            return 0;
        // Recorded so that edif_bind_cells does not force placement 3 on this latch, as it does
        // for other submodel tristates of vendor codes 33 and 35.
        edif_put(&state.tristate_pad_latches, t);
        *tristate_output = po;
        return 2;
    }
    blif_subckt_t *instance = static_cast<blif_subckt_t *>(attribute_lookup(model->table, d));
    if (instance == nullptr)
        return 0;
    blif_model_t *sub = edif_instantiated_model(context, instance);
    for (int i = 0; i < array_n(instance->actuals); i++) {
        if (array_fetch(node_t *, instance->actuals, i) != d || instance->formals[i] == nullptr)
            continue;
        const char *formal = instance->formals[i];
        // Nothing can be followed into a black box, so the star on its formal is the only sign of
        // a bidirectional pin.
        if (sub == nullptr || sub->network == nullptr)
            return formal[0] == '*' ? 3 : 0;
        node_t *inner = network_find_node(sub->network, formal);
        if (inner == nullptr || inner->type != PRIMARY_OUTPUT)
            return 0;
        // The outputs passed on the way down are kept, because mark_hierarchical_pads has to mark
        // them as well as the top port.
        path.push_back(inner);
        return pad_source(context, sub, inner, depth + 1, path, tristate_output);
    }
    return 0;
}

// Groups the top model's ports into buses by the name before "<". It must see the names while they
// still have their brackets, so it runs before legalize_names.
void edif_collect_port_buses(blif_model_t *model)
{
    network_t *network = model->network;
    std::vector<node_t *> ports;
    // The starred half of a bidirectional port is left out, as its output half stands for the same
    // bit and would otherwise be counted twice.
    for (node_t *pi : io_nodes_of(network->pi))
        if (real_pi(network, pi) && !edif_instance_net(model, pi) &&
            !(edif_partner(pi) != nullptr && pi->name != nullptr && pi->name[0] == '*'))
            ports.push_back(pi);
    for (node_t *po : io_nodes_of(network->po))
        if (real_po(network, po) && !edif_instance_net(model, po))
            ports.push_back(po);
    for (node_t *port : ports) {
        std::string name = port->name != nullptr ? port->name : "";
        size_t lt = name.find('<');
        size_t gt = name.find('>', lt == std::string::npos ? 0 : lt);
        if (lt == std::string::npos || gt == std::string::npos)
            continue;
        std::string base = name.substr(0, lt);
        if (!base.empty() && base[0] == '*')
            base.erase(0, 1);
        int index = std::atoi(name.substr(lt + 1, gt - lt - 1).c_str());
        edif_bus_t *bus = nullptr;
        // Ports of different buses may be mixed, so the buses met so far are searched by base name
        // rather than only the latest one.
        for (edif_bus_t *b : state.buses)
            if (b->base == base)
                bus = b;
        if (bus == nullptr) {
            bus = new edif_bus_t{base, index, index, 1, index, index, 0};
            state.buses.push_back(bus);
        } else {
            // The direction is fixed by the second member alone. For d<3>, d<2>, d<1>, d<0> the
            // bus starts as ascending, turns descending at index 2, and ends with highest 3,
            // lowest 0 and four members.
            if (bus->members == 1)
                bus->ascending = index > bus->last_index;
            bus->last_index = index;
            if (index > bus->highest)
                bus->highest = index;
            if (index < bus->lowest)
                bus->lowest = index;
        }
        bus->members++;
        // The full name is stored with the member because legalisation is about to change the
        // port's own.
        edif_put(&state.bus_ports, port, new edif_bus_member_t{bus, index, name});
    }
}

// Rejects empty names and any with a blank or control character, so names that start with a space
// are not recorded as instance names.
bool printable_name(const char *name)
{
    if (name == nullptr || *name == '\0')
        return false;
    for (const char *p = name; *p; p++)
        if (!std::isgraph(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// The text may point into the caller's buffer, so that buffer has to live as long as the label is
// used.
const char *library_label(edif_context_t *context, std::string &buffer)
{
    if (context->xilinx) {
        buffer = std::string("Xilinx ") + xilinx_family_name(context->part_family);
        return buffer.c_str();
    }
    return context->library->name;
}

// Sets the cell pointer of nodes and latches to their library row, or to null where no primitive
// is to be written. Pads are bound first as ordinary cells and taken away again in step 4 where a
// latch, a tristate or a constraint replaces them.
void edif_bind_cells(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    vendor_library_t *lib = context->library;
    bool top = model == context->top_model;
    // Only the top model's ports reach device pins, so in submodels the pad mode counts as 0 and
    // ports stay unbound.
    int pad_mode = top ? context->pad_mode : 0;
    // 1. Nodes.
    for (node_t *node : io_nodes_of(network->nodes)) {
        node->cell = nullptr;
        const gate_cell_row_t *row = nullptr;
        if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) {
            bool real = node->type == PRIMARY_INPUT ? real_pi(network, node) : real_po(network, node);
            // Latch ends and nodes on instance pins look like ports by type, but they are inner
            // nets and get no pad.
            if (pad_mode == 0 || !real || edif_instance_net(model, node))
                continue;
            // In this mode the halves of a bidirectional port get no separate input and output
            // pads; step 3 looks for a combined row with placement 2.
            if (pad_mode == 432 && edif_partner(node) != nullptr)
                continue;
            // An input that nothing reads gets no pad.
            if (node->type == PRIMARY_INPUT && node_num_fanout(node) == 0)
                continue;
            int sub = node->type == PRIMARY_INPUT && edif_in(context->clock_buffers, node) ? 16 : 0;
            row = vendor_find_gate_row(lib, node->type == PRIMARY_INPUT ? 0 : 1, sub, -1, -1);
        } else if (node->type == INTERNAL && node->F != nullptr) {
            int f = node_function(node);
            switch (f) {
            case NODE_0:
            case NODE_1:
                // A constant needs a cell only when the library has no constant net; otherwise
                // step 2 gives it that net's name.
                if (lib->const1_net == nullptr)
                    row = vendor_find_gate_row(lib, f, -1, node->nin, -1);
                break;
            case NODE_BUF:
            case NODE_INV:
                row = vendor_find_gate_row(lib, f, -1, node->nin, -1);
                break;
            case NODE_AND:
            case NODE_OR: {
                int c = 0;
                // Rows are looked up by the number of inverted inputs as well as the width, and
                // they expect the inverted pins in a fixed place. Without inverted inputs in the
                // library, c stays 0 and the fanin order is untouched.
                if (lib->max_inverted > 0) {
                    std::vector<int> neg = complemented_pins(node);
                    c = (int)neg.size();
                    if (c > 0) {
                        std::vector<node_t *> order;
                        std::vector<bool> is_neg((size_t)node->nin, false);
                        for (int p : neg)
                            is_neg[(size_t)p] = true;
                        // Take fanins a, b, c with b inverted. Order 0 puts inverted pins first
                        // and gives b, a, c; the other order runs backwards with inverted pins
                        // last and gives c, a, b.
                        if (lib->inverted_order == 0) {
                            for (int i = 0; i < node->nin; i++)
                                if (is_neg[(size_t)i])
                                    order.push_back(node->fanin[i]);
                            for (int i = 0; i < node->nin; i++)
                                if (!is_neg[(size_t)i])
                                    order.push_back(node->fanin[i]);
                        } else {
                            for (int i = node->nin - 1; i >= 0; i--)
                                if (!is_neg[(size_t)i])
                                    order.push_back(node->fanin[i]);
                            for (int i = node->nin - 1; i >= 0; i--)
                                if (is_neg[(size_t)i])
                                    order.push_back(node->fanin[i]);
                        }
                        // Same function over the new pin order.
                        std::vector<bool> keep((size_t)node->nin, false);
                        // Literals are still numbered by the old pins, so each fanin of the new
                        // order is looked up in this copy to find its literal.
                        std::vector<node_t *> old(node->fanin, node->fanin + node->nin);
                        std::string text;
                        for (int cube = 0; cube < node_num_cube(node); cube++) {
                            unsigned int *set = node_get_cube(node, cube);
                            for (node_t *fi : order) {
                                int pin = -1;
                                for (int i = 0; i < (int)old.size(); i++)
                                    if (old[(size_t)i] == fi)
                                        pin = i;
                                int lit = node_get_literal(set, pin);
                                text += lit == NODE_LIT_POS ? '1' : lit == NODE_LIT_NEG ? '0' : '-';
                            }
                        }
                        node_from_cube_strings(node, order.data(), text.c_str(), (int)order.size());
                    }
                }
                row = vendor_find_gate_row(lib, f, 0, node->nin, c);
                break;
            }
            case NODE_COMPLEX: {
                int sub = 0;
                // order_mux_fanins both tests and acts: on a match it has already put the pins in
                // the order data0, data1, select. A complex node that is none of the three forms
                // is left without a cell.
                if (node_is_xor2(node))
                    sub = 11;
                else if (node_is_xnor2(node))
                    sub = 13;
                else if (order_mux_fanins(node))
                    sub = 15;
                if (sub != 0)
                    row = vendor_find_gate_row(lib, NODE_COMPLEX, sub, -1, -1);
                break;
            }
            default:
                break;
            }
        }
        node->cell = const_cast<gate_cell_row_t *>(row);
    }
    // 2. Constant nets.
    if (lib->const1_net != nullptr) {
        // With named constant nets the constants have no cell, so their readers are tied to the
        // library's net through the rename table.
        for (node_t *node : io_nodes_of(network->nodes)) {
            if (!is_constant(node))
                continue;
            const char *name = node_function(node) == NODE_1 ? lib->const1_net : lib->const0_net;
            edif_put(&state.renames, node, dup_string(name));
        }
    }
    // 3. Latches.
    int counter = 0;
    std::string label_buffer;
    for (latch_t *l : io_latches_of(network)) {
        l->cell = nullptr;
        int type = l->synch_type;
        int placement = 0;
        // Registers, level latches and keep latches ask for placement 1. For tristates the tests
        // below run from weak to strong, each overriding the one before; other latch types are
        // skipped and keep a null cell.
        if ((type >= LATCH_ACTIVE_HIGH && type <= LATCH_FALLING_EDGE) || type == LATCH_KEEP) {
            placement = 1;
        } else if (io_latch_is_tristate(type)) {
            placement = 1;
            node_t *out = nullptr;
            if (context->library_pad_mode == 432) {
                // A tristate that feeds a paired output can use a row that serves both directions
                // of the port.
                for (node_t *f : edif_fanouts(l->latch_output))
                    if (f->type == PRIMARY_OUTPUT && edif_partner(f) != nullptr)
                        out = f;
                if (out != nullptr)
                    placement = 2;
            }
            if (lib->vendor_code == 36)
                placement = 2;
            // In a submodel these vendors need the inner form of the tristate, unless pad_source
            // found that this one drives a top-level pad.
            if ((lib->vendor_code == 33 || lib->vendor_code == 35) && pad_mode == 0 &&
                !edif_in(state.tristate_pad_latches, l))
                placement = 3;
            // A net with more than one source cannot be a pad, so this test comes last and settles
            // on placement 3. The latch also gets a numbered inner name.
            if (output_shared(network, l)) {
                std::string old = l->instance_name != nullptr ? l->instance_name : "";
                std::string name = old + "__tri__int__" + std::to_string(counter);
                if (edif_in(state.latch_names, l)) {
                    void *value = nullptr;
                    hash_table_lookup(state.latch_names, l, &value);
                    std::string before = static_cast<char *>(value);
                    size_t lt = before.find('<');
                    // The name kept from before legalisation gets the same mark, placed ahead of
                    // the index: with counter 0, "t<2>" becomes "t__tri__int__0<2>".
                    std::string recorded = name;
                    if (lt != std::string::npos)
                        recorded = before.substr(0, lt) + "__tri__int__" + std::to_string(counter) + "<" +
                                   std::to_string(std::atoi(before.c_str() + lt + 1)) + ">";
                    std::free(value);
                    hash_table_insert(state.latch_names, l, dup_string(recorded.c_str()));
                }
                latch_set_instance_name(l, name.c_str());
                counter++;
                placement = 3;
            }
        } else {
            continue;
        }
        const register_cell_row_t *row =
            vendor_find_register_row(lib, type, l->initial_value, placement, l->clkena != nullptr);
        // No value given binds like no value where the table has no row of
        // its own for it.
        if (row == nullptr && l->initial_value == LATCH_INIT_UNDEFINED)
            row = vendor_find_register_row(lib, type, LATCH_INIT_DC, placement, l->clkena != nullptr);
        if (row == nullptr)
            report_missing_primitive(l, library_label(context, label_buffer));
        l->cell = const_cast<register_cell_row_t *>(row);
    }
    // 4. Pads taken over by latches and tristates.
    if (pad_mode != 0) {
        int family = context->part_family;
        for (latch_t *l : io_latches_of(network)) {
            if (context->xilinx && io_latch_is_level(l->synch_type) &&
                (family == 30 || family == 80 || (family == 41 && l->synch_type == LATCH_ACTIVE_LOW))) {
                // On these families the latch sits at the pad when its data comes straight from a
                // port, so the port must not get an input buffer of its own.
                node_t *d = driver_of(l->latch_input);
                if (real_pi(network, d) && !edif_instance_net(model, d))
                    d->cell = nullptr;
            }
            if (io_latch_is_tristate(l->synch_type) && !output_shared(network, l)) {
                node_t *out = nullptr;
                // With exactly one real output the tristate is itself the output pad. With two or
                // more, the outputs keep their own cells.
                if (real_output_fanouts(network, l->latch_output, &out) == 1)
                    out->cell = nullptr;
            }
        }
        // Constraints are applied after binding, so that the cells they clear are not set again.
        for (node_t *pi : io_nodes_of(network->pi))
            has_inhibit_buf(context, pi, nullptr);
        for (node_t *po : io_nodes_of(network->po))
            has_inhibit_buf(context, po, nullptr);
        network_rehash_names(network, 1, 0);
    }
}

// Takes ownership of the name. An earlier name for the node is freed first, so the last rule that
// applies wins.
void set_rename(node_t *node, char *name)
{
    void *old = nullptr;
    if (state.renames != nullptr && hash_table_lookup(state.renames, node, &old)) {
        std::free(old);
        hash_table_insert(state.renames, node, name);
        return;
    }
    edif_put(&state.renames, node, name);
}

// Chooses net names around ports, latches and inverters. It writes to the rename table and leaves
// node names alone, and it reads the cells and the no_buffer set, so it must follow
// edif_bind_cells.
void edif_name_pad_nets(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    bool top = model == context->top_model;
    int pad_mode = top ? context->pad_mode : 0;
    // Nets are only named here (in the rename table): latches stay as they are.
    unique_net_names_freeze_latches(network);
    for (node_t *o : io_nodes_of(network->po)) {
        if (!real_po(network, o) || edif_instance_net(model, o))
            continue;
        node_t *d = driver_of(o);
        // A constant keeps its own net, and a port wired straight to an output keeps its port
        // name.
        if (d == nullptr || is_constant(d) || (real_pi(network, d) && !edif_instance_net(model, d)))
            continue;
        // A net that feeds several outputs cannot take the name of just one of them.
        if (real_output_fanouts(network, d, nullptr) != 1)
            continue;
        latch_t *t = d->type == PRIMARY_INPUT ? tristate_driver(network, d) : nullptr;
        // Without a pad cell in between, the driver's net is the port's net and takes its name.
        // Otherwise the pad separates them: for port q the driver's net is "q_int" and the node of
        // the output itself becomes "q_obuf".
        bool own = pad_mode == 0 || !top || edif_in(state.no_buffer, o) || edif_in(state.pad_marked, o) ||
                   (t != nullptr && count_tristate_drivers(network, d) == 1);
        set_rename(d, own ? dup_string(o->name) : unique_net_name(network, o->name, "_int"));
    }
    if (pad_mode != 0)
        for (node_t *o : io_nodes_of(network->po))
            if (real_po(network, o) && !edif_instance_net(model, o))
                set_rename(o, unique_net_name(network, o->name, "_obuf"));
    for (latch_t *l : io_latches_of(network)) {
        node_t *d = driver_of(l->latch_input);
        // If the latch input is the only load, the net can be named after the latch, as in "r_in"
        // for latch r.
        if (d != nullptr && d->type == INTERNAL && node_num_fanout(d) == 1 && l->instance_name != nullptr)
            set_rename(d, unique_net_name(network, l->instance_name, "_in"));
    }
    for (node_t *n : io_nodes_of(network->nodes)) {
        // A net that took over the attributes of a removed latch keeps its name, so that the
        // attributes stay with the name the user knows.
        if (n->type != INTERNAL || n->F == nullptr || node_function(n) != NODE_INV || edif_in(state.net_attributes, n))
            continue;
        // The first loop has already named an inverter that feeds exactly one real output after
        // that port.
        if (real_output_fanouts(network, n, nullptr) == 1)
            continue;
        set_rename(n, unique_net_name(network, n->fanin[0]->name, "_not"));
    }
    if (pad_mode != 0) {
        for (node_t *pi : io_nodes_of(network->pi)) {
            if (!real_pi(network, pi) || edif_instance_net(model, pi))
                continue;
            bool half = edif_partner(pi) != nullptr;
            // A bound input has a buffer, so the net behind it needs a name other than the port's:
            // port a gives "a_ibuf".
            if (pi->cell != nullptr) {
                char *name = unique_net_name(network, pi->name, "_ibuf");
                set_rename(pi, name);
                // The first entry stays, and it gets its own copy because this table and the
                // rename table free their strings separately.
                if (context->input_pad_nets != nullptr && !edif_in(context->input_pad_nets, pi))
                    hash_table_insert(context->input_pad_nets, pi, dup_string(name));
            } else if (half) {
                // Unbound halves, those paired with pads below included.
                set_rename(pi, unique_net_name(network, pi->name, "_ibuf"));
            }
        }
    }
    unique_net_names_thaw_latches();
}

void edif_collect_used_cells(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    // The first node or latch that uses a cell represents it, and later users are ignored. The key
    // is the name in the library row, so the library must outlive this table.
    auto enter = [&](const char *cell, node_t *node, latch_t *latch) {
        if (edif_in(context->used_cells, cell))
            return;
        hash_table_insert(context->used_cells, cell, new edif_used_cell_t{node, latch});
    };
    for (node_t *node : io_nodes_of(network->nodes))
        if (node->cell != nullptr)
            enter(edif_gate_row(node)->cell_name, node, nullptr);
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        // A latch is entered together with its output node, which tells register cells from gate
        // cells, whose entries have a null latch.
        if (l->cell != nullptr && (type <= LATCH_FALLING_EDGE || io_latch_is_tristate(type) || type == LATCH_KEEP))
            enter(edif_register_row(l)->cell_name, l->latch_output, l);
    }
}

bool name_free(edif_context_t *context, hash_table_t *taken, const std::string &name)
{
    (void)context;
    return !edif_in(taken, name.c_str());
}

std::string upper(const std::string &s)
{
    std::string u = s;
    for (char &c : u)
        c = (char)std::toupper((unsigned char)c);
    return u;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared queries

edif_state_t &edif_state()
{
    return state;
}

// The tables are keyed by node and latch addresses. They must be emptied before another design is
// written, since a new node may get an old address and would inherit its entries.
void edif_state_reset()
{
    free_table(state.pairs);
    free_table(state.renames, std::free);
    free_table(state.net_attributes, free_attributes);
    free_table(state.no_buffer);
    free_table(state.latch_names, std::free);
    free_table(state.bus_ports, free_member);
    for (edif_bus_t *b : state.buses)
        delete b;
    state.buses.clear();
    free_table(state.pad_marked);
    free_table(state.pads_below);
    free_table(state.tristate_pad_latches);
    free_table(state.xilinx_pad_instance, std::free);
    free_table(state.xilinx_pad_cell);
    free_table(state.black_box_formals);
    state.optimize = 0;
    state.no_rename = 0;
    state.depth = 0;
}

// Tests for the key alone, so an entry stored with a null value still counts; attribute_lookup
// cannot tell that case. A null table is an empty set.
bool edif_in(hash_table_t *set, const void *key)
{
    return set != nullptr && hash_table_lookup(set, key, nullptr);
}

// Creates the table at the first entry and compares keys by address, so it suits nodes, ports and
// latches but not text.
void edif_put(hash_table_t **set, const void *key, void *value)
{
    if (*set == nullptr)
        *set = pointer_table();
    hash_table_insert(*set, key, value);
}

node_t *edif_partner(node_t *node)
{
    return static_cast<node_t *>(attribute_lookup(state.pairs, node));
}

// False for a model without a table, and also for nets held only in the shared table.
bool edif_instance_net(blif_model_t *model, node_t *node)
{
    return model != nullptr && edif_in(model->table, node);
}

// The result points into the rename table or into the node, so it is good only until either name
// changes.
const char *edif_net_name(node_t *node)
{
    const char *renamed = static_cast<const char *>(attribute_lookup(state.renames, node));
    if (renamed != nullptr)
        return renamed;
    const char *name = node->name != nullptr ? node->name : "";
    return name[0] == '*' ? name + 1 : name;
}

const gate_cell_row_t *edif_gate_row(node_t *node)
{
    return static_cast<const gate_cell_row_t *>(node->cell);
}

const register_cell_row_t *edif_register_row(latch_t *latch)
{
    return static_cast<const register_cell_row_t *>(latch->cell);
}

// Returns a copy, so callers can swap fanins or delete nodes while they walk it.
std::vector<node_t *> edif_fanouts(node_t *node)
{
    std::vector<node_t *> fanouts;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
        fanouts.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    return fanouts;
}

// The link set by the marking pass is tried first and the name second. A result can still have no
// network, as black boxes do, so callers test for both.
blif_model_t *edif_instantiated_model(edif_context_t *context, blif_subckt_t *instance)
{
    if (instance->reserved2 != nullptr)
        return static_cast<blif_model_t *>(instance->reserved2);
    void *value = nullptr;
    if (context->models != nullptr && instance->model != nullptr &&
        hash_table_lookup(context->models, instance->model, &value))
        return static_cast<blif_model_t *>(value);
    return nullptr;
}

// ---------------------------------------------------------------------------
// The passes over every model

void mark_hierarchical_pads(edif_context_t *context)
{
    // Follows each top-level output down to a tristate or black-box pin that serves as its pad. It
    // relies on the instance tables and must precede legalisation, which reads both sets filled
    // here.
    blif_model_t *top = context->top_model;
    if (top == nullptr || top->network == nullptr)
        return;
    network_t *network = top->network;
    for (node_t *po : io_nodes_of(network->po)) {
        if (!real_po(network, po) || edif_instance_net(top, po))
            continue;
        std::vector<node_t *> path;
        node_t *tristate_output = nullptr;
        int kind = pad_source(context, top, po, 0, path, &tristate_output);
        if (kind == 0)
            continue;
        edif_put(&state.pad_marked, po);
        // In mode 433 a tristate below marks only the top port; the outputs on its path are
        // recorded just for black-box pins.
        if (context->library_pad_mode == 433 && kind != 3)
            continue;
        node_t *value = kind == 2 ? tristate_output : nullptr;
        edif_put(&state.pads_below, po, value);
        // Outputs on the path share the top port's value: the submodel output next to the
        // tristate, or null for a black box.
        for (node_t *inner : path)
            edif_put(&state.pads_below, inner, value);
    }
}

namespace {

// Instance actuals are nodes of their parent network, which the sweeps of
// the latch passes may delete: they are found again by name and id
// afterwards, and those whose node is gone become empty.
struct kept_actual_t {
    // Points at the instance's own array, which must stay allocated until restore_actuals has
    // written back to it.
    array_t *actuals;
    int index;
    std::string name;
    // Guards against a new node that took the name of a deleted one.
    int id;
};

std::vector<kept_actual_t> keep_actuals(edif_context_t *context, network_t *network)
{
    std::vector<kept_actual_t> kept;
    for (blif_model_t *m : io_models_of(context->models)) {
        if (m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
            for (int i = 0; i < n; i++) {
                node_t *a = array_fetch(node_t *, instance->actuals, i);
                // The instances are filed under the models they instantiate, so all of them are
                // visited and the node's network tells which actuals belong here.
                if (a != nullptr && a->network == network)
                    kept.push_back({instance->actuals, i, a->name != nullptr ? a->name : "", a->id});
            }
        }
    }
    return kept;
}

void restore_actuals(network_t *network, const std::vector<kept_actual_t> &kept)
{
    // An actual whose name is gone, or now belongs to a node with another id, is set to null. Code
    // that walks actuals therefore has to accept empty entries.
    for (const kept_actual_t &k : kept) {
        node_t *n = network_find_node(network, k.name.c_str());
        array_insert(node_t *, k.actuals, k.index, n != nullptr && n->id == k.id ? n : nullptr);
    }
}

void prepare_network(edif_context_t *context, blif_model_t *model);

} // namespace

namespace {

void prepare_model(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    if (network == nullptr)
        return;
    // The names have to be saved before the passes run, because afterwards an actual may point to
    // a deleted node.
    std::vector<kept_actual_t> kept = keep_actuals(context, network);
    prepare_network(context, model);
    restore_actuals(network, kept);
    // The node -> instance table follows the actuals.
    mark_instance_nets_cb(nullptr, model, context->models);
}

} // namespace

int edif_prepare_model_cb(void *, void *model, void *context)
{
    prepare_model(static_cast<edif_context_t *>(context), static_cast<blif_model_t *>(model));
    return HASH_CONTINUE;
}

namespace {

// Picks the latch passes by vendor code and, for code 33, by part family, then decomposes the
// logic. Latch work comes first so that any gates it adds are also cut down to the library's
// widths.
void prepare_network(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    vendor_library_t *lib = context->library;
    int family = context->part_family;
    // Pad handling applies to the top model alone, so latches in submodels are not legalised as if
    // they sat next to a device pin.
    bool pads = model == context->top_model && context->pad_mode != 0;
    switch (lib->vendor_code) {
    case 29:
        fold_sync_set_reset(network, 1);
        clock_enable_to_mux_all(network, 0);
        break;
    case 30:
        fold_sync_set_reset(network, 0);
        clock_enable_to_mux_all(network, 0);
        break;
    case 31:
        fold_sync_set_reset(network, 0);
        altera_latch_to_ff(network);
        break;
    case 33:
        fold_sync_set_reset(network, 0);
        report_unsupported_latches(network, family);
        switch (family) {
        case 30:
            xilinx_legalize_latches(network, model->table, 0, 0, pads, 0);
            add_const_clock_enable(network, family);
            break;
        case 40:
        case 41:
            xilinx_legalize_latches(network, model->table, 0, 1, 0, pads);
            add_const_clock_enable(network, family);
            break;
        case 42:
        case 50:
            xilinx_legalize_latches(network, model->table, 0, 0, 0, 0);
            add_const_clock_enable(network, family);
            break;
        case 60:
            clock_enable_to_mux_all(network, 0);
            xilinx_legalize_latches(network, model->table, 0, 0, 0, 0);
            break;
        case 70:
            clock_enable_to_mux_all(network, 0);
            add_preset_and_clear(network, 0);
            latch_to_ff_const_clock(network);
            break;
        case 80:
            xilinx_legalize_latches(network, model->table, 0, 0, 0, pads);
            clock_enable_to_mux_all(network, 1);
            add_const_clock_enable(network, family);
            break;
        default:
            break;
        }
        break;
    case 34:
    case 36:
        fold_sync_set_reset(network, 0);
        break;
    case 37:
        fold_sync_set_reset(network, 0);
        clock_enable_to_mux_all(network, 0);
        add_preset_and_clear(network, 1);
        latch_to_ff_const_clock(network);
        break;
    case 38:
        fold_sync_set_reset(network, 0);
        xilinx_legalize_latches(network, model->table, 1, 0, 0, 0);
        break;
    default:
        break;
    }
    decomp_quick_network(network);
    int code = lib->vendor_code;
    // For these libraries only XORs are to survive decomposition as units. For the others
    // multiplexers are kept too, so that edif_bind_cells can match them to a cell.
    if (code == 31 || code == 36 || (code == 33 && family != 60))
        tech_decomp_keep_xor(network, lib->and_width, lib->or_width);
    else
        tech_decomp_keep_xor_mux(network, lib->and_width, lib->or_width);
    // Looks for latches among the gates, so it has to wait until decomposition has given them
    // their final shape.
    if (code == 33 && (family == 30 || family == 40 || family == 41 || family == 42 || family == 50 || family == 80))
        latches_from_gates(network, family);
}

} // namespace

// A port read straight into an instance pin lost its name to the pin's
// output (which took the name written in the text); the port takes it back
// so that the cell's interface shows the design's port names.
void edif_keep_port_names(blif_model_t *model)
{
    network_t *network = model->network;
    if (network == nullptr)
        return;
    bool changed = false;
    for (node_t *pi : io_nodes_of(network->pi)) {
        int k = 0;
        // Only a port that carries a generated name, or one starting with a blank, has lost its
        // own; a port with a proper name is left alone.
        if (!real_pi(network, pi) || edif_instance_net(model, pi) || pi->name == nullptr ||
            !(node_parse_default_name(pi->name, &k) || pi->name[0] == ' '))
            continue;
        for (node_t *f : edif_fanouts(pi)) {
            if (f->type != PRIMARY_OUTPUT || !edif_instance_net(model, f) || f->name == nullptr ||
                node_parse_default_name(f->name, &k) || f->name[0] == ' ')
                continue;
            // The names are exchanged rather than copied because both nodes are in one network and
            // must stay distinct. The first suitable pin wins.
            network_swap_names(network, pi, f);
            changed = true;
            break;
        }
    }
    if (changed)
        network_rehash_names(network, 1, 0);
}

namespace {

// Runs the second round of passes on one model. Their order is a chain of dependencies: ports are
// paired before tristates are added, source names are saved before legalisation, cells are bound
// to the final structure, and nets are named from the bound cells.
void legalize_model(edif_context_t *context, blif_model_t *model)
{
    network_t *network = model->network;
    if (network == nullptr)
        return;
    bool top = model == context->top_model;
    int code = context->library->vendor_code;
    edif_fix_gates(context, model);
    // The top model keeps its starred inputs, since its bidirectional ports are real ones at the
    // device pins.
    if (!top)
        rename_star_inputs(context, model);
    // Must follow the renaming above and precede add_output_tristates, which looks for outputs
    // that have a partner.
    pair_inout_ports(network);
    bool pads = context->pad_mode != 0;
    // Code 31 gets the tristates whatever the pad mode; the other vendors get them only when pads
    // are written.
    if (code == 31) {
        add_output_tristates(context, model, 0);
        altera_full_async_init(network);
    } else if ((code == 35 || code == 36 || code == 38) && pads) {
        add_output_tristates(context, model, 1);
    } else if ((code == 29 || code == 30 || code == 34 || code == 37) && pads) {
        add_output_tristates(context, model, 0);
    }
    if (top) {
        macrocell_rename_buses(model, model->table);
        edif_collect_port_buses(model);
    }
    // The source spelling is saved just before legalize_names changes it. A name already recorded
    // for a latch is kept.
    for (latch_t *l : io_latches_of(network))
        if (printable_name(l->instance_name) && !edif_in(state.latch_names, l))
            edif_put(&state.latch_names, l, dup_string(l->instance_name));
    legal_set_model_instances(model->callers);
    legal_set_model_table(context->models);
    legalize_names(network, context->constant_nets, 8, model->table);
    // Keep latches go only now, so the instance names they pass on to their nets have been through
    // legalisation. They must be gone before binding, or they would ask for a register row.
    remove_pass_latches(context, model, LATCH_KEEP);
    edif_bind_cells(context, model);
    legalize_names_free();
    edif_name_pad_nets(context, model);
    // The pad of these outputs lies in a submodel. Clearing the cell before the collection below
    // keeps an unused pad cell from being listed on their account.
    if (top)
        for (node_t *po : io_nodes_of(network->po))
            if (edif_in(state.pad_marked, po))
                po->cell = nullptr;
    edif_collect_used_cells(context, model);
}

} // namespace

int edif_legalize_model_cb(void *, void *model, void *context)
{
    legalize_model(static_cast<edif_context_t *>(context), static_cast<blif_model_t *>(model));
    return HASH_CONTINUE;
}

// Gives every network a name that clashes neither with a library cell nor with another network,
// then maps the instance formals the way port names were mapped.
void edif_unique_cell_names(edif_context_t *context)
{
    // Names compare in upper case: EDIF names are not case-sensitive.
    hash_table_t *taken = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    std::vector<char *> owned;
    // The table holds the key by address, so the upper-case copy is kept in owned and freed only
    // after the table.
    auto take = [&](const std::string &name) {
        owned.push_back(dup_string(upper(name).c_str()));
        hash_table_insert(taken, owned.back(), nullptr);
    };
    vendor_library_t *lib = context->library;
    // Library names are reserved first, so it is the design's models that give way. The row of
    // kind 9 ends this table, and the row with synch_type 6 ends the next.
    for (const gate_cell_row_t *g = lib->gates; g->kind != 9; g++)
        if (!edif_in(taken, upper(g->cell_name).c_str()))
            take(g->cell_name);
    for (const register_cell_row_t *r = lib->registers; r->synch_type != 6; r++)
        if (!edif_in(taken, upper(r->cell_name).c_str()))
            take(r->cell_name);
    std::vector<blif_model_t *> models = io_models_of(context->models);
    // A taken name gets the first free number: "add" becomes "add_1", or "add_2" if that is taken
    // as well. The result is reserved at once, so the next model sees it.
    auto settle = [&](network_t *network, std::string name) {
        if (!name_free(context, taken, upper(name))) {
            int n = 1;
            while (!name_free(context, taken, upper(name + "_" + std::to_string(n))))
                n++;
            name = name + "_" + std::to_string(n);
        }
        take(name);
        network_set_name(network, name.c_str());
    };
    for (blif_model_t *m : models)
        if (m->network != nullptr)
            settle(m->network, network_name(m->network));
    // Dropping the leading underscore waits until every model has a name, so a model called "x"
    // keeps it and "_x" becomes "x_1". The old underscored name stays reserved.
    for (blif_model_t *m : models) {
        if (m->network == nullptr)
            continue;
        std::string name = network_name(m->network);
        if (name.empty() || name[0] != '_')
            continue;
        settle(m->network, name.substr(1));
    }
    hash_table_free(taken);
    for (char *o : owned)
        std::free(o);
    for (blif_model_t *m : models) {
        if (m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            if (instance->removed || instance->actuals == nullptr)
                continue;
            for (int i = 0; i < array_n(instance->actuals); i++) {
                if (instance->formals[i] == nullptr)
                    continue;
                // The character map must be the one used for the networks' ports, or the pins of
                // an instance would no longer match the interface of its cell.
                char *mapped = legalize_char_map(instance->formals[i], 8, nullptr);
                std::free(instance->formals[i]);
                instance->formals[i] = mapped;
            }
        }
    }
}

// Handles instances of models without a network, which have to be declared as external cells. One
// declaration is kept for each cell name.
void edif_name_instance_cells(edif_context_t *context)
{
    for (blif_model_t *m : io_models_of(context->models)) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            if (instance->removed)
                continue;
            std::string cell = instance->model != nullptr ? instance->model : "";
            // Instances of this kind can differ in which pins they use, so the cell name is built
            // from the connected pins and instances with the same signature share a declaration.
            if (instance->kind == 2) {
                std::string signature;
                std::string previous;
                bool any = false;
                int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
                for (int i = 0; i < n; i++) {
                    if (array_fetch(node_t *, instance->actuals, i) == nullptr || instance->formals[i] == nullptr)
                        continue;
                    std::string formal = instance->formals[i];
                    std::string stem = formal;
                    while (!stem.empty() && std::isdigit((unsigned char)stem.back()))
                        stem.pop_back();
                    // Within a run of pins that differ only in trailing digits, just the first
                    // enters the signature. Pins A0, A1, B0 and Q give "A0B0Q", so model M becomes
                    // "M_A0B0Q". Unconnected pins were skipped above and do not break a run.
                    if (!any || stem != previous)
                        signature += formal;
                    previous = stem;
                    any = true;
                }
                std::string model_name = cell;
                // With vendor code 30 a named instance lends its own name to the cell instead.
                if (context->library->vendor_code == 30 && instance->instance_name != nullptr &&
                    *instance->instance_name)
                    cell = instance->instance_name;
                else
                    cell = model_name + "_" + signature;
                // The new name must not be that of a model in the design. On a clash a number goes
                // after the model's name, as in "M1_A0B0Q".
                for (int k = 1; hash_table_lookup(context->models, cell.c_str(), nullptr); k++)
                    cell = model_name + std::to_string(k) + "_" + signature;
                std::free(instance->model);
                instance->model = dup_string(cell.c_str());
            }
            // The first instance with this cell name supplies the declaration. The key is the
            // copy's own string, so it lives as long as the entry and does not depend on the
            // instance.
            if (!hash_table_lookup(context->declared_cells, cell.c_str(), nullptr)) {
                blif_subckt_t *copy = blif_subckt_copy(instance);
                hash_table_insert(context->declared_cells, copy->model, copy);
            }
        }
    }
}
