// Latches rewritten into the kinds a vendor's register cells offer: set and
// reset folded into the data, missing asynchronous controls tied to
// constants, clock enables added, level latches turned into flip-flops on a
// constant clock, RAM cells or cross-coupled gates, the global reset net
// taking over the init it drives, and the choice of clock-buffered nets.
#include "io/io.h"
#include "io/writer_util.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"

namespace {

// Yields null both for a null output and for one without fanins. Callers can therefore chain it on
// optional latch fields and need only test the result before they build logic on it.
node_t *driver_of(node_t *po)
{
    return po != nullptr && po->nin > 0 ? po->fanin[0] : nullptr;
}

// A control output no latch needs any more goes, so that its logic does not
// stay alive as a port.
void drop_control_output(network_t *network, latch_t *latch, node_t *po)
{
    // An output that belongs to another network, or to none, is left alone, since only nodes of
    // this network may be deleted from it.
    if (po == nullptr || po->network != network)
        return;
    // This test skips the latch passed in, so other latches that share the output keep it alive.
    // Passing a null latch skips nobody.
    if (latch_uses_node(network, latch, po))
        return;
    // The latch's own fields are compared here because the test above left them out. Callers must
    // redirect the field first: while it still points at po, nothing is deleted. An output that
    // serves as both control and init therefore survives until both roles have moved.
    if (latch != nullptr && (latch->control == po || latch->init == po || latch->init2 == po ||
                             latch->clkena == po || latch->latch_input == po))
        return;
    // The table entry goes before the node, as latch_table would otherwise keep a key that points
    // at a deleted node.
    void *key = po;
    hash_table_delete(network->latch_table, &key);
    network_delete_node(network, po);
}

// The shared constants of one pass: internal nodes and the outputs that
// carry them to latch controls.
struct pass_constants_t {
    network_t *network;
    // Nodes and outputs are cached separately because shared_constant_node returns a cached
    // pointer as it stands, whatever its output argument says. The pointers serve for one pass
    // only; passes that sweep do so after their last use of them.
    node_t *node[2] = {nullptr, nullptr};
    node_t *output[2] = {nullptr, nullptr};
    explicit pass_constants_t(network_t *n) : network(n) {}
    node_t *value(int v)
    {
        node[v] = shared_constant_node(network, node[v], v, 0);
        return node[v];
    }
    // The output is created on first demand, so a pass that changes no latch adds no constant
    // port. Later requests get the same output, which means several latches can hold it as a
    // control at once.
    node_t *out(int v)
    {
        if (output[v] == nullptr)
            output[v] = shared_constant_node(network, nullptr, v, 1);
        return output[v];
    }
};

// Attaching a control goes through these setters so that clatch is set along with it. Code that
// clears a control calls latch_set_init directly with null instead.
void set_init(latch_t *latch, node_t *po)
{
    latch_set_init(latch, po);
    latch->clatch = 1;
}

void set_init2(latch_t *latch, node_t *po)
{
    latch_set_init2(latch, po);
    latch->clatch = 1;
}

void set_clkena(latch_t *latch, node_t *po)
{
    latch_set_clkena(latch, po);
    latch->clatch = 1;
}

// Level latch to a flip-flop on a constant-0 clock: the data input and the
// control both become the constant.
void clock_from_constant(network_t *network, latch_t *latch, pass_constants_t &k)
{
    // Callers must read the data and gate drivers before coming here, because afterwards both lead
    // to constant 0. A constant clock has no rising edge, so the flip-flop changes only through
    // init and init2, which the caller has to set next to match LATCH_INIT_BOTH.
    node_t *zero_out = k.out(0);
    node_t *old_control = latch->control;
    node_t *data = driver_of(latch->latch_input);
    node_t *zero = driver_of(zero_out);
    // The swap touches only this latch's data output; other readers of the data node keep it.
    // Nothing is swapped when the driver is already the zero node.
    if (data != nullptr && data != zero)
        node_swap_fanin(latch->latch_input, data, zero);
    latch_set_control(latch, zero_out);
    latch_set_type(latch, LATCH_RISING_EDGE);
    latch_set_initial_value(latch, LATCH_INIT_BOTH);
    // This has to follow latch_set_control, since an output the latch still refers to is never
    // dropped.
    drop_control_output(network, latch, old_control);
}

// Each text starts with its own blank, so it can be appended straight to "latch" or "flip-flop".
// Synchronous and unset codes fall to the default and mention no set or reset.
const char *kind_suffix(bool enable, int code)
{
    switch (code) {
    case LATCH_INIT_RESET:
        return enable ? " with clock enable, and reset" : " with reset";
    case LATCH_INIT_PRESET:
        return enable ? " with clock enable, and preset" : " with preset";
    case LATCH_INIT_BOTH:
        return enable ? " with clock enable, preset, and reset" : " with preset and reset";
    default:
        return enable ? " with clock enable" : "";
    }
}

// A missing output or driver counts as not constant, so callers need no null test of their own.
bool driven_by_constant(node_t *po, int value)
{
    node_t *d = driver_of(po);
    return d != nullptr && node_function(d) == (value ? NODE_1 : NODE_0);
}

} // namespace

// ---------------------------------------------------------------------------
// Shared helpers

int latch_uses_node(network_t *network, latch_t *latch, node_t *node)
{
    // A full scan over the network's latches, covering all six node roles. The latch given is
    // passed over, which lets a caller ask whether anyone else needs the node; with null, every
    // latch counts.
    for (latch_t *l : io_latches_of(network)) {
        if (l == latch)
            continue;
        if (l->latch_input == node || l->latch_output == node || l->control == node || l->init == node ||
            l->init2 == node || l->clkena == node)
            return 1;
    }
    return 0;
}

node_t *shared_constant_node(network_t *network, node_t *cached, int value, int output)
{
    if (cached != nullptr)
        return cached;
    int wanted = value ? NODE_1 : NODE_0;
    node_t *constant = nullptr;
    // An existing constant is reused if it is an internal node without fanins that computes the
    // wanted value, so repeated passes do not pile up constants. A new one is made and added to
    // the network only when the scan finds none.
    for (node_t *n : io_nodes_of(network->nodes))
        if (n->type == INTERNAL && n->nin == 0 && n->F != nullptr && node_function(n) == wanted) {
            constant = n;
            break;
        }
    if (constant == nullptr) {
        constant = node_constant(value);
        network_add_node(network, constant);
    }
    if (!output)
        return constant;
    // Each call that gets this far makes another output, even on a reused constant. Sharing the
    // output is up to the caller, which pass_constants_t does by caching it.
    return network_add_primary_output_fresh_name(network, constant);
}

// The cover is a run of cubes of n characters each, ORed together: '1' takes the fanin, '0' its
// complement, and other characters leave it out. With n = 2, "1--1" splits into "1-" and "-1",
// giving fanin 0 OR fanin 1, while "10" gives fanin 0 AND NOT fanin 1.
void node_from_cube_strings(node_t *node, node_t **fanins, const char *cover, int n)
{
    node_t *f = node_constant(0);
    size_t length = std::strlen(cover);
    // The bound admits whole cubes only, so leftover characters at the end are ignored. With n = 0
    // the loop never runs, which also keeps it from stepping by zero forever, and the function
    // stays constant 0.
    for (size_t at = 0; n > 0 && at + (size_t)n <= length; at += (size_t)n) {
        node_t *cube = node_constant(1);
        for (int j = 0; j < n; j++) {
            char c = cover[at + (size_t)j];
            if (c == '1' || c == '0')
                cube = node_and_release(cube, node_literal(fanins[j], c == '1' ? 1 : 0));
        }
        f = node_or_release(f, cube);
    }
    // The fanins are copied because callers pass arrays on their stack, while the node needs a
    // list that outlives the call. The copy is handed to node_install_function and not freed here.
    node_t **base = zalloc_n<node_t *>((size_t)(n > 0 ? n : 1));
    for (int j = 0; j < n; j++)
        base[j] = fanins[j];
    cover_t *c = node_cover_on_base(f, base, n);
    node_release(f);
    node_install_function(node, base, n, c);
    node_force_minimum_base(node);
}

node_t *network_add_cube_node(network_t *network, node_t **fanins, const char *cover, int n)
{
    node_t *node = node_allocate();
    node_from_cube_strings(node, fanins, cover, n);
    network_add_node(network, node);
    return node;
}

// Returns a fresh string that the caller must free, as both message functions below do. The latch
// itself is not changed: any adjustment is made on local copies of its settings.
char *latch_kind_text(latch_t *latch, int plain_when_constant_reset)
{
    int type = latch->synch_type;
    if (type == LATCH_TRISTATE_HIGH)
        return dup_string("tristate buffer with active low OE");
    if (type == LATCH_TRISTATE_LOW)
        return dup_string("tristate buffer with active high OE");
    if (!io_latch_is_level(type) && !io_latch_is_edge(type))
        return dup_string("?");
    // An enable tied to constant 1 never blocks the clock, so the text leaves it out. This keeps
    // enables added by add_const_clock_enable out of messages.
    bool enable = latch->clkena != nullptr && !driven_by_constant(latch->clkena, 1);
    int code = latch->initial_value;
    // A reset tied to 0 is what xilinx_legalize_latches leaves on a latch without init when its
    // value argument is 0. With the flag set, such a latch is described as a plain "latch" and not
    // as "latch with reset".
    if (plain_when_constant_reset && code == LATCH_INIT_RESET && driven_by_constant(latch->init, 0))
        code = LATCH_INIT_DC;
    std::string text = io_latch_is_level(type) ? "latch" : "flip-flop";
    text += kind_suffix(enable, code);
    return dup_string(text.c_str());
}

void report_missing_primitive(latch_t *latch, const char *library_name)
{
    char *kind = latch_kind_text(latch, 0);
    std::string text = latch->source_file != nullptr ? latch->source_file : "";
    text += " line " + std::to_string(latch->source_line) + " # 480: Constraint: The ";
    text += library_name != nullptr ? library_name : "";
    text += " library does not contain a ";
    text += kind;
    text += ".\n";
    std::free(kind);
    report_error_lines(text.c_str(), 1);
}

// Must run while the latch still has its controls, as the wording is derived from them.
// latches_from_gates therefore calls it before it takes the latch apart.
void note_gate_built_latch(latch_t *latch, int family)
{
    if (!io_latch_is_level(latch->synch_type))
        return;
    char *kind = latch_kind_text(latch, 1);
    std::string text = latch->source_file != nullptr ? latch->source_file : "";
    text += " line " + std::to_string(latch->source_line) + " # 704: NOTE: A ";
    text += kind;
    text += " is being implemented using gates because no such primitive exists in the ";
    text += xilinx_family_name(family);
    text += " library, Xilinx discourages the use of latches built using gates.\n";
    std::free(kind);
    log_note_lines(text.c_str());
}

// ---------------------------------------------------------------------------
// The passes

void fold_sync_set_reset(network_t *network, int level_only)
{
    int changed = 0;
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        if (!(io_latch_is_level(type) || (!level_only && io_latch_is_edge(type))))
            continue;
        // Only the two synchronous codes are folded. Asynchronous set and reset act without the
        // clock, so moving them into the data would change the behaviour.
        if (l->init == nullptr || (l->initial_value != LATCH_INIT_0 && l->initial_value != LATCH_INIT_1))
            continue;
        node_t *init_po = l->init;
        node_t *data = driver_of(l->latch_input);
        node_t *init = driver_of(init_po);
        if (data == nullptr || init == nullptr)
            continue;
        // The order matters: the first character of each cube below stands for the data and the
        // second for the init signal.
        node_t *fanins[2] = {data, init};
        // Reset: D & !r; set: D | r.
        node_t *folded = network_add_cube_node(network, fanins, l->initial_value == LATCH_INIT_0 ? "10" : "1--1",
                                               2);
        node_swap_fanin(l->latch_input, data, folded);
        // The init field must be cleared before the drop, because drop_control_output keeps an
        // output that its latch still refers to. Other latches sharing the same init output keep
        // it until their own turn.
        l->initial_value = LATCH_INIT_DC;
        latch_set_init(l, nullptr);
        drop_control_output(network, l, init_po);
        changed = 1;
    }
    if (changed)
        network_sweep(network);
}

// Replaces a level latch by a flip-flop that is never clocked: while the gate is open, the data is
// forced in through preset or clear. Both controls are active low here, so a control the latch
// lacks is taken as constant 1.
void altera_latch_to_ff(network_t *network)
{
    pass_constants_t k(network);
    int changed = 0;
    for (latch_t *l : io_latches_of(network)) {
        int code = l->initial_value;
        // The range test relies on the reset, preset and both codes being neighbours in that
        // order.
        if (!io_latch_is_level(l->synch_type) || code < LATCH_INIT_RESET || code > LATCH_INIT_BOTH)
            continue;
        if (l->control == nullptr)
            continue;
        node_t *old_init = l->init;
        node_t *old_init2 = l->init2;
        node_t *p = nullptr;
        node_t *c = nullptr;
        // With a single control, init holds whichever one the code names. With both, init is the
        // preset and init2 the clear. The constants are plain nodes and not outputs because they
        // become fanins of the new gates.
        if (code == LATCH_INIT_RESET) {
            c = driver_of(l->init);
            p = k.value(1);
        } else if (code == LATCH_INIT_PRESET) {
            p = driver_of(l->init);
            c = k.value(1);
        } else {
            p = driver_of(l->init);
            c = driver_of(l->init2);
        }
        node_t *d = driver_of(l->latch_input);
        node_t *g = driver_of(l->control);
        if (p == nullptr || c == nullptr || d == nullptr || g == nullptr)
            continue;
        // An active-low gate is open at 0: its literal changes phase.
        bool low = l->synch_type == LATCH_ACTIVE_LOW;
        // This order fixes the columns of the covers below: C, D, G, P.
        node_t *fanins[4] = {c, d, g, p};
        // preset' = NOT(C & D & G) & P, clear' = NOT(P & !D & G) & C (active low)
        node_t *preset = network_add_cube_node(network, fanins, low ? "0--1-0-1--11" : "0--1-0-1--01", 4);
        node_t *clear = network_add_cube_node(network, fanins, low ? "1--011--1-1-" : "1--011--1-0-", 4);
        // From here on the latch no longer leads to D and G, so the gates had to be built first.
        // The old init outputs are dropped last, once init and init2 point at the new ones.
        clock_from_constant(network, l, k);
        set_init(l, network_add_primary_output_fresh_name(network, preset));
        set_init2(l, network_add_primary_output_fresh_name(network, clear));
        drop_control_output(network, l, old_init);
        drop_control_output(network, l, old_init2);
        changed = 1;
    }
    if (changed)
        network_sweep(network);
}

// The active-high counterpart of altera_latch_to_ff. It takes only active-high latches that
// already carry both controls, so a latch with one or none is skipped unless add_preset_and_clear
// has completed it beforehand.
void latch_to_ff_const_clock(network_t *network)
{
    pass_constants_t k(network);
    int changed = 0;
    for (latch_t *l : io_latches_of(network)) {
        if (l->synch_type != LATCH_ACTIVE_HIGH || l->initial_value != LATCH_INIT_BOTH || l->control == nullptr)
            continue;
        node_t *old_init = l->init;
        node_t *old_init2 = l->init2;
        node_t *p = driver_of(l->init);
        node_t *c = driver_of(l->init2);
        node_t *d = driver_of(l->latch_input);
        node_t *g = driver_of(l->control);
        if (p == nullptr || c == nullptr || d == nullptr || g == nullptr)
            continue;
        node_t *fanins[4] = {c, d, g, p};
        // preset = (!C & D & G) | P, clear = (!P & !D & G) | C (active high)
        node_t *preset = network_add_cube_node(network, fanins, "011----1", 4);
        node_t *clear = network_add_cube_node(network, fanins, "-0101---", 4);
        clock_from_constant(network, l, k);
        set_init(l, network_add_primary_output_fresh_name(network, preset));
        set_init2(l, network_add_primary_output_fresh_name(network, clear));
        drop_control_output(network, l, old_init);
        drop_control_output(network, l, old_init2);
        changed = 1;
    }
    if (changed)
        network_sweep(network);
}

// Gives latches both asynchronous controls, with constant 1 standing for an inactive one. Latches
// that already have both, and those with a synchronous code, are left as they are.
void altera_full_async_init(network_t *network)
{
    pass_constants_t k(network);
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        if (!io_latch_is_level(type) && !io_latch_is_edge(type))
            continue;
        switch (l->initial_value) {
        case LATCH_INIT_RESET:
            // The reset has to move to init2 before init is overwritten, or its output would be
            // lost. A preset already sits in init, so the next case only fills init2.
            set_init2(l, l->init);
            set_init(l, k.out(1));
            break;
        case LATCH_INIT_PRESET:
            set_init2(l, k.out(1));
            break;
        case LATCH_INIT_DC:
        case LATCH_INIT_UNDEFINED:
            // Without any init, only rising-edge flip-flops get the two constants. The continue
            // leaves the switch and the loop round together, so a skipped latch also keeps its old
            // code.
            if (type != LATCH_RISING_EDGE)
                continue;
            set_init(l, k.out(1));
            set_init2(l, k.out(1));
            break;
        default:
            continue;
        }
        l->initial_value = LATCH_INIT_BOTH;
    }
}

// Same idea as altera_full_async_init but for active-high controls, where constant 0 is the
// inactive level. It handles active-high latches and rising-edge flip-flops, and with_sync_codes
// widens it to latches that carry a synchronous code.
void add_preset_and_clear(network_t *network, int with_sync_codes)
{
    pass_constants_t k(network);
    for (latch_t *l : io_latches_of(network)) {
        if (l->synch_type != LATCH_ACTIVE_HIGH && l->synch_type != LATCH_RISING_EDGE)
            continue;
        int code = l->initial_value;
        if (code == LATCH_INIT_RESET) {
            // The reset moves to init2 first, since the next line overwrites init.
            set_init2(l, l->init);
            set_init(l, k.out(0));
        } else if (code == LATCH_INIT_PRESET) {
            set_init2(l, k.out(0));
        } else if (code == LATCH_INIT_DC || code == LATCH_INIT_UNDEFINED ||
                   (with_sync_codes && (code == LATCH_INIT_0 || code == LATCH_INIT_1))) {
            // A synchronous init still carried here would lose its node.
            node_t *old = code <= LATCH_INIT_1 ? l->init : nullptr;
            set_init(l, k.out(0));
            set_init2(l, k.out(0));
            drop_control_output(network, l, old);
        } else {
            continue;
        }
        l->initial_value = LATCH_INIT_BOTH;
    }
}

// Ties a constant-1 enable to latches that have none, which leaves their behaviour unchanged.
// Rising-edge flip-flops get it for every family; level latches only for the families listed for
// their gate phase. An enable already present is not touched.
void add_const_clock_enable(network_t *network, int family)
{
    pass_constants_t k(network);
    for (latch_t *l : io_latches_of(network)) {
        if (l->clkena != nullptr)
            continue;
        int type = l->synch_type;
        bool wanted = type == LATCH_RISING_EDGE ||
                      (type == LATCH_ACTIVE_HIGH && (family == 42 || family == 50)) ||
                      (type == LATCH_ACTIVE_LOW && (family == 41 || family == 42 || family == 50 || family == 80));
        if (wanted)
            set_clkena(l, k.out(1));
    }
}

namespace {

// True for a latch without init whose data comes straight from a real input that feeds nothing
// else. A second reader or an instance pin on that input rules it out, as the input then has
// another use besides the register.
bool is_input_register(network_t *network, hash_table_t *instance_table, latch_t *l)
{
    if (l->initial_value != LATCH_INIT_DC && l->initial_value != LATCH_INIT_UNDEFINED)
        return false;
    node_t *d = driver_of(l->latch_input);
    // The table is asked twice on purpose: attribute_lookup gives the stored value, while
    // hash_table_lookup also catches a node that is present with a null value.
    return d != nullptr && d->type == PRIMARY_INPUT && network_is_real_pi(network, d) && node_num_fanout(d) == 1 &&
           attribute_lookup(instance_table, d) == nullptr &&
           !(instance_table != nullptr && hash_table_lookup(instance_table, d, nullptr));
}

} // namespace

// Level latches take one of several routes: RAM form, left alone as an input latch, or turned to
// an active-low gate. Latches not finished on one of these, and rising-edge flip-flops, get a
// constant reset if they have no init. Other types are skipped.
void xilinx_legalize_latches(network_t *network, hash_table_t *instance_table, int value, int ram_latches,
                             int keep_inputs, int input_latches)
{
    pass_constants_t k(network);
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        if (io_latch_is_level(type)) {
            bool input = is_input_register(network, instance_table, l);
            if (ram_latches && !(input && input_latches)) {
                // The enable must be folded into the data first, because the RAM form below
                // overwrites clkena with constant 0.
                if (l->clkena != nullptr)
                    clock_enable_to_mux(network, l);
                if (l->initial_value == LATCH_INIT_DC || l->initial_value == LATCH_INIT_UNDEFINED) {
                    // The init code is replaced by 7 and all three optional controls are tied to
                    // 0. The continue keeps the latch away from the constant reset at the end of
                    // the loop. A latch that has an init skips this and keeps its code.
                    l->initial_value = 7;
                    set_init(l, k.out(0));
                    set_init2(l, k.out(0));
                    set_clkena(l, k.out(0));
                    continue;
                }
            } else if (keep_inputs && input) {
                continue;
            } else if (input_latches && input && type == LATCH_ACTIVE_HIGH && l->control != nullptr &&
                       !latch_uses_node_in_other_role(l, l->control, 0)) {
                node_t *control = l->control;
                node_t *gate = driver_of(control);
                // When another latch shares the control output, this latch first gets its own
                // output on the same gate. Otherwise the swap below would invert the clock of the
                // other latch as well.
                if (latch_uses_node(network, l, control)) {
                    control = network_add_primary_output_fresh_name(network, gate);
                    latch_set_control(l, control);
                }
                node_t *inverter = node_literal(gate, 0);
                network_add_node(network, inverter);
                node_swap_fanin(control, gate, inverter);
                latch_set_type(l, LATCH_ACTIVE_LOW);
                continue;
            }
        } else if (type != LATCH_RISING_EDGE) {
            continue;
        }
        // Latches without init receive a constant on the reset, chosen by value, and are recorded
        // as having a reset. This is the case latch_kind_text can describe as plain when the
        // constant is 0.
        if (l->initial_value == LATCH_INIT_DC || l->initial_value == LATCH_INIT_UNDEFINED) {
            set_init(l, k.out(value ? 1 : 0));
            l->initial_value = LATCH_INIT_RESET;
        }
    }
}

// Replaces level latches by two cross-coupled gates and deletes the latch. The output node keeps
// its identity and only receives a function, so its readers need no change. Only one gate phase is
// handled per family: active low for 42, active high for the others.
void latches_from_gates(network_t *network, int family)
{
    pass_constants_t k(network);
    // For these two families only latches with both preset and reset are built from gates, and the
    // gates get an enable input. The others also take latches with a single control.
    bool narrow = family == 42 || family == 50;
    for (latch_t *l : io_latches_of(network)) {
        int code = l->initial_value;
        if (!io_latch_is_level(l->synch_type))
            continue;
        if (!(code == LATCH_INIT_BOTH || (!narrow && (code == LATCH_INIT_RESET || code == LATCH_INIT_PRESET))))
            continue;
        int wanted = family == 42 ? LATCH_ACTIVE_LOW : LATCH_ACTIVE_HIGH;
        if (l->synch_type != wanted || l->control == nullptr)
            continue;
        note_gate_built_latch(l, family);
        node_t *d = driver_of(l->latch_input);
        node_t *g = driver_of(l->control);
        // A missing enable is replaced by constant 1, so the four-input covers below work for both
        // cases.
        node_t *e = narrow ? (l->clkena != nullptr ? driver_of(l->clkena) : k.value(1)) : nullptr;
        node_t *s = nullptr;
        node_t *r = nullptr;
        if (code == LATCH_INIT_RESET) {
            s = k.value(0);
            r = driver_of(l->init);
        } else if (code == LATCH_INIT_PRESET) {
            s = driver_of(l->init);
            r = k.value(0);
        } else {
            s = driver_of(l->init);
            r = driver_of(l->init2);
        }
        // All that is still needed from the latch is copied out before it is freed.
        node_t *q = l->latch_output;
        node_t *input = l->latch_input;
        node_t *controls[4] = {l->control, l->init, l->init2, l->clkena};
        network_delete_latch(network, l);
        // The fields are cleared before latch_free because these outputs may be shared with other
        // latches; the loop below decides which of them go.
        l->control = l->init = l->init2 = l->clkena = nullptr;
        latch_free(l);
        // Release the control outputs only this latch used (one output may
        // hold several of its roles).
        for (int i = 0; i < 4; i++) {
            node_t *c = controls[i];
            if (c == nullptr || c->network != network || c->type != PRIMARY_OUTPUT ||
                latch_uses_node(network, nullptr, c))
                continue;
            // Every slot holding the same output is cleared before the node is deleted, so no
            // later round reads a deleted node. If init and clkena are one output, round 1 clears
            // slots 1 and 3 and deletes it once.
            for (int j = i; j < 4; j++)
                if (controls[j] == c)
                    controls[j] = nullptr;
            void *key = c;
            hash_table_delete(network->latch_table, &key);
            network_delete_node(network, c);
        }
        network_delete_node(network, input);
        // Q = X + !Y + S and Y = Z + !Q + R: two cross-coupled gates holding
        // the value while X (load 1) and Z (load 0) are off.
        node_t *x;
        node_t *z;
        // X and Z load only while the gate is open and the enable is 1. R blocks the loading of a
        // 1 and S the loading of a 0. The gate literal is 0 for family 42, whose latches are
        // active low, and 1 for family 50.
        if (family == 42 || family == 50) {
            node_t *xf[4] = {d, g, r, e};
            node_t *zf[4] = {d, g, s, e};
            x = network_add_cube_node(network, xf, family == 42 ? "1001" : "1101", 4);
            z = network_add_cube_node(network, zf, family == 42 ? "0001" : "0101", 4);
        } else {
            node_t *xf[3] = {d, g, r};
            node_t *zf[3] = {d, g, s};
            x = network_add_cube_node(network, xf, "110", 3);
            z = network_add_cube_node(network, zf, "010", 3);
        }
        // With S = R = 0, an open gate and D = 1 give X = 1, so Q = 1 and Y = 0. When the gate
        // closes, X drops to 0 and !Y still holds Q at 1. D = 0 gives Z = 1, so Y = 1 and Q = 0,
        // which holds the same way. If S and R are both 1, Q is 1.
        node_t *y = node_allocate();
        node_t *yf[3] = {z, q, r};
        node_from_cube_strings(y, yf, "1---0---1", 3);
        network_add_node(network, y);
        node_t *qf[3] = {x, y, s};
        // Q is given its function last because Y has to exist as a fanin, while Y can already
        // refer to the Q node. The result is a deliberate combinational loop.
        node_from_cube_strings(q, qf, "1---0---1", 3);
    }
}

// Only reports; the latches are not changed. One message is issued per latch, for level latches
// with reset in family 60 and for flip-flops with both preset and reset in the families listed.
void report_unsupported_latches(network_t *network, int family)
{
    char library[64];
    std::snprintf(library, sizeof library, "Xilinx %s", xilinx_family_name(family));
    for (latch_t *l : io_latches_of(network)) {
        int code = l->initial_value;
        bool level = io_latch_is_level(l->synch_type);
        bool ff = io_latch_is_edge(l->synch_type);
        if ((level && code == LATCH_INIT_RESET && family == 60) ||
            (ff && code == LATCH_INIT_BOTH &&
             (family == 30 || family == 40 || family == 41 || family == 42 || family == 50 || family == 60 ||
              family == 80)))
            report_missing_primitive(l, library);
    }
}

// ---------------------------------------------------------------------------
// Global set/reset

namespace {

// Copies the caller list into a vector, so callers can loop without handling the list. A model
// nobody instantiates gives an empty vector.
std::vector<blif_subckt_t *> instances_of(blif_model_t *model)
{
    std::vector<blif_subckt_t *> list;
    if (model->callers != nullptr)
        for (list_item_t *it = model->callers->first; it != nullptr; it = it->next)
            list.push_back(static_cast<blif_subckt_t *>(it->data));
    return list;
}

int binding_count(const blif_subckt_t *instance)
{
    return instance->actuals != nullptr ? array_n(instance->actuals) : 0;
}

// Entry i pairs with formals[i]. It can be null, since absorb_global_reset blanks the bindings it
// removes.
node_t *actual_at(const blif_subckt_t *instance, int i)
{
    return array_fetch(node_t *, instance->actuals, i);
}

// A model pointer already stored on the instance wins over a lookup by name. Null means that
// neither was found; callers then treat the instance as having no contents.
blif_model_t *instantiated_model(hash_table_t *models, blif_subckt_t *instance)
{
    if (instance->reserved2 != nullptr)
        return static_cast<blif_model_t *>(instance->reserved2);
    void *value = nullptr;
    if (models != nullptr && instance->model != nullptr && hash_table_lookup(models, instance->model, &value))
        return static_cast<blif_model_t *>(value);
    return nullptr;
}

struct gsr_mode_t {
    int vendor;
    int clear_to_two; // Xilinx "gr": the init simply goes
    int property;     // Xilinx "gsr": INIT property
};

// The name and text are copied, so literals may be passed. The attribute array is created on first
// use, as latches can come without one.
void add_string_attribute(latch_t *latch, const char *name, const char *text)
{
    if (latch->attributes == nullptr)
        latch->attributes = array_new(sizeof(blif_attrib_t *), 1);
    blif_attrib_t *a = static_cast<blif_attrib_t *>(zalloc(sizeof(blif_attrib_t)));
    a->name = dup_string(name);
    a->text = dup_string(text);
    a->type = 1;
    array_insert_last(blif_attrib_t *, latch->attributes, a);
}

// Follows the net to each output it drives directly, and down through instance pins into the
// models below. Flip-flops whose init is on the net give it up. A path through logic, such as an
// inverter, is not followed, because the signal arriving there differs from the global one.
void absorb_global_reset(hash_table_t *models, blif_model_t *model, node_t *net, const gsr_mode_t &mode)
{
    network_t *network = model->network;
    for (node_t *po : io_fanouts_of(net)) {
        if (po->type != PRIMARY_OUTPUT || po->network != network)
            continue;
        // A real output with a table entry stands for an instance pin. One without an entry is a
        // port of the model and stays connected.
        if (network_is_real_po(network, po)) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(attribute_lookup(model->table, po));
            if (instance == nullptr)
                continue;
            blif_model_t *sub = instantiated_model(models, instance);
            bool removed = false;
            for (int i = 0; i < binding_count(instance) && !removed; i++) {
                if (actual_at(instance, i) != po)
                    continue;
                const char *formal = instance->formals[i];
                if (sub != nullptr && sub->network != nullptr) {
                    node_t *inner = network_find_node(sub->network, formal);
                    if (inner == nullptr || inner->type != PRIMARY_INPUT)
                        continue;
                    absorb_global_reset(models, sub, inner, mode);
                    // The binding goes only if the inner net has lost all its readers. If anything
                    // inside still uses the pin, the instance stays connected. A further instance
                    // of the same model finds the inner net already empty and drops its binding
                    // too.
                    if (node_num_fanout(inner) != 0)
                        continue;
                } else if (!((instance->kind == 1 || instance->kind == 2) && formal != nullptr &&
                             strcasecmp(formal, "async_ctrl") == 0)) {
                    continue;
                }
                // The slot is blanked and not taken out, which keeps actuals and formals aligned
                // by index. The loop then ends, since po has been deleted and must not be compared
                // again.
                array_insert(node_t *, instance->actuals, i, nullptr);
                void *key = po;
                hash_table_delete(model->table, &key);
                network_delete_node(network, po);
                removed = true;
            }
            continue;
        }
        bool used = false;
        for (latch_t *l : io_latches_of(network)) {
            // Only flip-flops with a single asynchronous control on this output qualify. Latches
            // with both controls carry a different code and keep theirs.
            if (l->init != po || !io_latch_is_edge(l->synch_type))
                continue;
            int code = l->initial_value;
            if (code != LATCH_INIT_RESET && code != LATCH_INIT_PRESET)
                continue;
            // The starting value must survive the loss of the init signal. Vendor 35 keeps it in
            // the codes 8 for reset and 9 for preset. With property set it becomes an INIT
            // attribute: a preset flip-flop gets "S" and then counts as having no init.
            if (mode.vendor == 35) {
                l->initial_value = code == LATCH_INIT_RESET ? 8 : 9;
            } else {
                if (mode.property)
                    add_string_attribute(l, "INIT", code == LATCH_INIT_RESET ? "R" : "S");
                l->initial_value = LATCH_INIT_DC;
            }
            latch_set_init(l, nullptr);
            used = true;
        }
        // One output can serve several flip-flops, so it is deleted after the loop, and only if no
        // latch in any role still needs it.
        if (used && !latch_uses_node(network, nullptr, po)) {
            void *key = po;
            hash_table_delete(network->latch_table, &key);
            network_delete_node(network, po);
        }
    }
}

} // namespace

// Finds the net that drives the global reset, then lets absorb_global_reset take it out of the
// flip-flops. An instance of the vendor's reset cell in the top model is tried first and a "$gsr"
// constraint second. Vendors or families without a pin name here, and designs without such a net,
// are left unchanged.
void edif_global_set_reset(edif_context_t *context, int vendor_code)
{
    const char *pin = nullptr;
    const char *cell = "startup";
    if (vendor_code == 33) {
        int f = context->part_family;
        if (f == 40 || f == 41 || f == 42 || f == 80)
            pin = "gsr";
        else if (f == 50)
            pin = "gr";
    } else if (vendor_code == 35) {
        pin = "gsr";
        cell = "gsr";
    }
    blif_model_t *top = context->top_model;
    if (pin == nullptr || top == nullptr || top->network == nullptr)
        return;
    node_t *net = nullptr;
    for (blif_model_t *m : io_models_of(context->models)) {
        // The cell must be a model without contents; a user model of the same name that has a
        // network is passed over.
        if (m->network != nullptr || m->name == nullptr || strcasecmp(m->name, cell) != 0)
            continue;
        for (blif_subckt_t *instance : instances_of(m)) {
            if (instance->removed || instance->parent == nullptr || strcasecmp(instance->parent, top->name) != 0)
                continue;
            // The test on net makes the first matching pin win, even though the outer loops run
            // on.
            for (int i = 0; i < binding_count(instance) && net == nullptr; i++) {
                node_t *a = actual_at(instance, i);
                if (a != nullptr && a->type == PRIMARY_OUTPUT && instance->formals[i] != nullptr &&
                    strcasecmp(instance->formals[i], pin) == 0)
                    net = driver_of(a);
            }
        }
    }
    if (net == nullptr) {
        const char *name = nullptr;
        // There is no break, so the last non-empty constraint of this name counts.
        for (constraint_t *c = context->constraints; c != nullptr; c = c->next)
            if (c->name != nullptr && std::strcmp(c->name, "$gsr") == 0 && c->value != nullptr && *c->value)
                name = c->value;
        if (name != nullptr)
            net = network_find_node(top->network, name);
    }
    if (net == nullptr)
        return;
    gsr_mode_t mode{vendor_code, vendor_code == 33 && std::strcmp(pin, "gr") == 0,
                    vendor_code == 33 && std::strcmp(pin, "gsr") == 0};
    absorb_global_reset(context->models, top, net, mode);
}

// ---------------------------------------------------------------------------
// Clock buffers

namespace {

// Set of nodes rebuilt by each insert_clock_buffers call and handed out by edif_fanout_exempt. It
// stays null until the first call.
hash_table_t *fanout_exempt = nullptr;
hash_table_t *bufg_nets = nullptr; // nets named by "$bufg": never dropped

// Keys are compared by address. Several tables made here serve as sets with null values, so
// membership has to be read from the lookup's result and not from the stored value.
hash_table_t *pointer_table()
{
    return hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
}

bool instance_pin_net(hash_table_t *instance_table, node_t *node)
{
    return instance_table != nullptr && hash_table_lookup(instance_table, node, nullptr);
}

// A node without fanouts passes. Inverters are accepted only when asked for, and what lies behind
// them is not examined.
bool all_fanouts_outputs(node_t *node, bool or_inverters)
{
    for (node_t *f : io_fanouts_of(node))
        if (f->type != PRIMARY_OUTPUT && !(or_inverters && f->type == INTERNAL && node_function(f) == NODE_INV))
            return false;
    return true;
}

bool real_input(network_t *network, hash_table_t *instance_table, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_INPUT && network_is_real_pi(network, node) &&
           !instance_pin_net(instance_table, node);
}

// The settings of one ranking run. clock_mode selects clocks when set and asynchronous init
// signals otherwise. counts maps an input node to the number of latch controls it drives, kept as
// an integer in the value pointer.
struct ranking_t {
    edif_context_t *context;
    int clock_mode;
    hash_table_t *counts;
};

long count_of(hash_table_t *counts, node_t *node)
{
    return (long)(intptr_t)attribute_lookup(counts, node);
}

long clock_rank(ranking_t &r, blif_model_t *model, node_t *node);

// The rank a real output connected to an instance pin adds (-1 disqualifies).
long instance_rank(ranking_t &r, blif_model_t *model, node_t *po)
{
    blif_subckt_t *instance = static_cast<blif_subckt_t *>(attribute_lookup(model->table, po));
    if (instance == nullptr)
        return 0;
    blif_model_t *sub = instantiated_model(r.context->models, instance);
    long total = 0;
    // The same output may be bound to several pins, so all bindings are checked and their ranks
    // added up.
    for (int i = 0; i < binding_count(instance); i++) {
        if (actual_at(instance, i) != po || instance->formals[i] == nullptr)
            continue;
        const char *formal = instance->formals[i];
        if (sub != nullptr && sub->network != nullptr) {
            node_t *inner = network_find_node(sub->network, formal);
            if (inner == nullptr || inner->type != PRIMARY_INPUT)
                continue;
            long k = clock_rank(r, sub, inner);
            if (k < 0)
                return -1;
            // An instance without contents cannot be searched, so a "clock" pin adds the register
            // width from its attributes. A bus_width of 8 counts like eight flip-flops.
            total += k;
        } else if (r.clock_mode && (instance->kind == 1 || instance->kind == 2) && strcasecmp(formal, "clock") == 0 &&
                   instance->attributes != nullptr) {
            for (int a = 0; a < array_n(instance->attributes); a++) {
                blif_attrib_t *attr = array_fetch(blif_attrib_t *, instance->attributes, a);
                if (attr->type == 2 && attr->name != nullptr && strcasecmp(attr->name, "bus_width") == 0 &&
                    attr->text != nullptr) {
                    total += std::atol(attr->text);
                    break;
                }
            }
        }
    }
    return total;
}

// Adds up the loads of a net through the hierarchy, or returns -1 if it must not be buffered. An
// input that clocks 4 flip-flops in its own model and 10 inside one instance ranks 14. Latch
// controls come from the counts table, which must be filled for all models before the first call.
long clock_rank(ranking_t &r, blif_model_t *model, node_t *node)
{
    network_t *network = model->network;
    std::vector<node_t *> fanouts = io_fanouts_of(node);
    if (fanouts.empty())
        return 0;
    long rank = count_of(r.counts, node);
    for (node_t *f : fanouts) {
        if (f->type == INTERNAL) {
            if (!r.clock_mode)
                continue;
            // A clock that feeds ordinary logic is unfit for a buffer. The one exception is a
            // Xilinx inverter that drives nothing but outputs. In the other mode, internal readers
            // are simply ignored.
            if (!(r.context->xilinx && node_function(f) == NODE_INV && all_fanouts_outputs(f, false)))
                return -1;
            // Only instance pins are added here. Latch controls behind the inverter were already
            // credited to the input by count_clock_control.
            for (node_t *g : io_fanouts_of(f)) {
                if (!network_is_real_po(network, g))
                    continue;
                long k = instance_rank(r, model, g);
                if (k < 0)
                    return -1;
                rank += k;
            }
            continue;
        }
        if (f->type == PRIMARY_OUTPUT && network_is_real_po(network, f)) {
            long k = instance_rank(r, model, f);
            if (k < 0)
                return -1;
            rank += k;
        }
    }
    return rank;
}

void exempt_internal_fanouts(node_t *node)
{
    for (node_t *f : io_fanouts_of(node))
        if (f->type == INTERNAL)
            hash_table_insert(fanout_exempt, f, nullptr);
}

} // namespace

// Credits one latch control to the real input behind it, either directly or, if inverters is set,
// through one inverter. An input whose fanouts are unsuitable gets no credit. A latch with two
// controls on one input counts twice.
void count_clock_control(network_t *network, hash_table_t *instance_table, node_t *output, int inverters,
                         hash_table_t *counts, clock_control_memo_t *memo)
{
    node_t *d = driver_of(output);
    if (d == nullptr)
        return;
    node_t *input = nullptr;
    // The memo is keyed by the driver, so the fanouts of a clock with many flip-flops are scanned
    // once. It also remembers failures as null. A memo may be reused only with the same network,
    // instance table and inverters setting, because none of these is part of the key.
    auto known = memo != nullptr ? memo->find(d) : clock_control_memo_t::iterator();
    if (memo != nullptr && known != memo->end()) {
        input = known->second;
    } else {
        if (real_input(network, instance_table, d) && all_fanouts_outputs(d, true))
            input = d;
        else if (inverters && d->type == INTERNAL && node_function(d) == NODE_INV && all_fanouts_outputs(d, false) &&
                 real_input(network, instance_table, d->fanin[0]))
            input = d->fanin[0];
        if (memo != nullptr)
            memo->emplace(d, input);
    }
    if (input == nullptr)
        return;
    void **slot = nullptr;
    if (hash_table_find_slot(counts, input, &slot))
        *slot = (void *)((intptr_t)*slot + 1);
    else
        hash_table_insert(counts, input, (void *)(intptr_t)1);
}

// The table stays owned by this code and is freed by the next insert_clock_buffers call, so
// callers must neither free it nor keep it across that call.
hash_table_t *edif_fanout_exempt()
{
    return fanout_exempt;
}

// Enters the nets named by "$bufg" constraints as clock buffers. It has to run before
// insert_clock_buffers, whose trimming spares exactly the nets recorded here. The table is rebuilt
// even if the function then returns early, so no entries of an earlier run remain.
void collect_bufg_constraints(edif_context_t *context)
{
    if (bufg_nets != nullptr)
        hash_table_free(bufg_nets);
    bufg_nets = pointer_table();
    if (context->clock_buffers == nullptr || context->top_network == nullptr)
        return;
    for (constraint_t *c = context->constraints; c != nullptr; c = c->next) {
        if (c->name == nullptr || std::strcmp(c->name, "$bufg") != 0 || c->per_port != 1 || c->value == nullptr ||
            !*c->value)
            continue;
        node_t *node = network_find_node(context->top_network, c->value);
        if (node == nullptr)
            continue;
        hash_table_insert(bufg_nets, node, nullptr);
        // A net already listed keeps its value. New ones get INT_MAX, the same ceiling that
        // computed ranks are capped to.
        if (!hash_table_lookup(context->clock_buffers, node, nullptr))
            hash_table_insert(context->clock_buffers, node, (void *)(intptr_t)INT_MAX);
    }
}

namespace {

// Works in three steps: count latch controls over all models, rank the top-level inputs from these
// counts, then drop the lowest until the limit is met. The counts must be complete before ranking,
// because clock_rank descends into the submodels.
void rank_clock_buffers(edif_context_t *context, int clock_mode)
{
    ranking_t r{context, clock_mode, pointer_table()};
    bool quicklogic = context->library->vendor_code == 37;
    for (blif_model_t *m : io_models_of(context->models)) {
        if (m->network == nullptr)
            continue;
        // A fresh memo per model, as its entries hold only for one network and instance table.
        clock_control_memo_t seen;
        for (latch_t *l : io_latches_of(m->network)) {
            int type = l->synch_type;
            if (!(io_latch_is_edge(type) || (io_latch_is_level(type) && !quicklogic)))
                continue;
            if (clock_mode) {
                if (l->control != nullptr)
                    count_clock_control(m->network, m->table, l->control, 1, r.counts, &seen);
            } else if (l->initial_value >= LATCH_INIT_RESET) {
                if (l->init != nullptr)
                    count_clock_control(m->network, m->table, l->init, 0, r.counts, &seen);
                if (l->init2 != nullptr)
                    count_clock_control(m->network, m->table, l->init2, 0, r.counts, &seen);
            }
        }
    }
    network_t *top = context->top_network;
    for (node_t *pi : io_nodes_of(top->pi)) {
        if (!network_is_real_pi(top, pi) || hash_table_lookup(context->clock_buffers, pi, nullptr))
            continue;
        if (pi->name != nullptr && pi->name[0] == '*')
            continue;
        long rank = clock_rank(r, context->top_model, pi);
        // This drops both inputs without loads, which rank 0, and disqualified ones, which rank
        // -1.
        if (rank > 0)
            hash_table_insert(context->clock_buffers, pi, (void *)(intptr_t)(rank > INT_MAX ? INT_MAX : rank));
    }
    hash_table_free(r.counts);
    // Trimming covers the whole table, including entries from an earlier ranking run. One net goes
    // per round, so the scan restarts with a fresh iterator after every deletion.
    while (hash_table_count(context->clock_buffers) > context->clock_buffer_limit) {
        node_t *lowest = nullptr;
        long lowest_rank = 0;
        hash_gen_t *gen = hash_table_gen_start_ordered(context->clock_buffers);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value)) {
            if (bufg_nets != nullptr && hash_table_lookup(bufg_nets, key, nullptr))
                continue;
            long rank = (long)(intptr_t)value;
            // On equal ranks the later entry is taken. With a limit of 2 and ranks 5, 3, 3 in
            // table order, the second 3 goes. Walking in a fixed order makes this choice
            // repeatable.
            if (lowest == nullptr || rank <= lowest_rank) {
                lowest = static_cast<node_t *>(key);
                lowest_rank = rank;
            }
        }
        hash_table_gen_free(gen);
        // Only "$bufg" nets are left, so the loop ends even if the table is still above the limit.
        if (lowest == nullptr)
            break;
        void *key_out = lowest;
        hash_table_delete(context->clock_buffers, &key_out);
    }
}

} // namespace

// Chooses the clock-buffered nets and, for vendors 37 and 30, records which nodes are exempt on
// their account. The exempt table is renewed before the early return, so edif_fanout_exempt never
// hands out entries of a previous run.
void insert_clock_buffers(edif_context_t *context)
{
    if (fanout_exempt != nullptr)
        hash_table_free(fanout_exempt);
    fanout_exempt = pointer_table();
    if (context->clock_buffers == nullptr || context->top_network == nullptr || context->clock_buffer_limit <= 0)
        return;
    int limit = context->clock_buffer_limit;
    // If the table is already full, nothing is ranked. Vendor 37 may use places left after the
    // clocks for asynchronous init signals.
    if (hash_table_count(context->clock_buffers) < limit) {
        rank_clock_buffers(context, 1);
        if (context->library->vendor_code == 37 && hash_table_count(context->clock_buffers) < limit)
            rank_clock_buffers(context, 0);
    }
    int vendor = context->library->vendor_code;
    if ((vendor == 37 || vendor == 30) && hash_table_count(context->clock_buffers) > 0) {
        blif_model_t *top = context->top_model;
        hash_gen_t *gen = hash_table_gen_start_ordered(context->clock_buffers);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value)) {
            node_t *net = static_cast<node_t *>(key);
            hash_table_insert(fanout_exempt, net, nullptr);
            exempt_internal_fanouts(net);
            // The exemption also reaches the internal readers inside instances of the top model,
            // but goes only one level down.
            for (node_t *f : io_fanouts_of(net)) {
                blif_subckt_t *instance = f->type == PRIMARY_OUTPUT && top != nullptr
                                              ? static_cast<blif_subckt_t *>(attribute_lookup(top->table, f))
                                              : nullptr;
                blif_model_t *sub = instance != nullptr ? instantiated_model(context->models, instance) : nullptr;
                if (sub == nullptr || sub->network == nullptr)
                    continue;
                for (int i = 0; i < binding_count(instance); i++) {
                    if (actual_at(instance, i) != f || instance->formals[i] == nullptr)
                        continue;
                    node_t *inner = network_find_node(sub->network, instance->formals[i]);
                    if (inner != nullptr)
                        exempt_internal_fanouts(inner);
                }
            }
        }
        hash_table_gen_free(gen);
    }
}

// ---------------------------------------------------------------------------
// Altera LPM constants

void altera_lpm_width_check(hash_table_t *models)
{
    // Rewrites LPM_AVALUE and LPM_SVALUE from bit strings to decimal numbers on instances of kind
    // 2 whose model has no contents. An instance with LPM_WIDTH above 32 keeps its bit strings;
    // one without that attribute is converted.
    for (blif_model_t *m : io_models_of(models)) {
        if (m->network != nullptr)
            continue;
        for (blif_subckt_t *instance : instances_of(m)) {
            if (instance->removed || instance->kind != 2 || instance->attributes == nullptr)
                continue;
            array_t *attrs = instance->attributes;
            bool wide = false;
            // The width is looked up in a pass of its own, because it may come after the values in
            // the attribute list.
            for (int i = 0; i < array_n(attrs); i++) {
                blif_attrib_t *a = array_fetch(blif_attrib_t *, attrs, i);
                if (a->type == 1 && a->name != nullptr && std::strcmp(a->name, "LPM_WIDTH") == 0 &&
                    a->text != nullptr && std::atol(a->text) > 32)
                    wide = true;
            }
            if (wide)
                continue;
            for (int i = 0; i < array_n(attrs); i++) {
                blif_attrib_t *a = array_fetch(blif_attrib_t *, attrs, i);
                if (a->type != 3 || a->name == nullptr || a->text == nullptr ||
                    (std::strcmp(a->name, "LPM_AVALUE") != 0 && std::strcmp(a->name, "LPM_SVALUE") != 0))
                    continue;
                // At most 32 bits: the value fits an unsigned 64-bit word.
                unsigned long long v = 0;
                // Bits are read with the highest first, and characters other than 0 and 1 are
                // skipped. "1010" runs through 1, 2, 5 and ends at 10.
                for (const char *p = a->text; *p; p++)
                    if (*p == '0' || *p == '1')
                        v = (v << 1) | (unsigned long long)(*p - '0');
                std::free(a->text);
                a->text = dup_string(std::to_string(v).c_str());
                // The type changes together with the text. As only type 3 is converted, a second
                // run would leave the decimal value alone and not read it as bits.
                a->type = 2;
            }
        }
    }
}
