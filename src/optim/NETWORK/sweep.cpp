// Sweep: removes buffers, absorbs constants and inverters into their
// fanouts, simplifies obviously reducible nodes, removes constant, redundant
// and dead latches, merges latches that compute the same sequence, removes
// dead logic and drops a don't-care network that no longer fits.
#include <algorithm>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "optim/NETWORK/network.h"
#include "util/flat_map.h"
#include "util/util.h"

// ---------------------------------------------------------------------------
// Node pass
// ---------------------------------------------------------------------------

int sweep_node_is_xor2(node_t *node)
{
    return node_is_xor2(node);
}

// Both nodes are two-input XORs sharing an input: x ^ (x ^ y) collapses to a
// function of x and y.
int sweep_xor_pair(node_t *node, node_t *fanin)
{
    if (node->type != INTERNAL || !sweep_node_is_xor2(node) || !sweep_node_is_xor2(fanin))
        return 0;
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 2; k++)
            if (node->fanin[i] == fanin->fanin[k])
                return 1;
    return 0;
}

int sweep_node_reducible(node_t *node)
{
    if (node->type != INTERNAL || node->F == nullptr)
        return 0;
    int n = node->nin;
    if (n == 2 || n == 3) {
        for (int i = 0; i < n; i++)
            for (int k = i + 1; k < n; k++)
                if (node->fanin[i] == node->fanin[k])
                    return 1;
    }
    int cubes = node_num_cube(node);
    if (n == 2 && cubes == 2) {
        int positive = 0, negative = 0;
        for (int c = 0; c < cubes; c++) {
            unsigned int *cube = node_get_cube(node, c);
            for (int pin = 0; pin < n; pin++) {
                int lit = node_get_literal(cube, pin);
                if (lit == NODE_LIT_POS)
                    positive++;
                else if (lit == NODE_LIT_NEG)
                    negative++;
            }
        }
        if (positive == 3 && negative == 1)
            return 1;
    }
    return n == 1 && cubes > 1;
}

// A swap that makes a node read the same signal on two pins leaves a cover
// that is not at its minimum base (x x' is constant 0, x x is x); later
// classification and printing rely on minimum base, so merge such pins at
// once. Nodes without a repeated fanin keep their cover as it is.
static void sweep_merge_repeated_fanins(node_t *node)
{
    if (node->type == INTERNAL && node->F != nullptr && node_has_duplicate_fanins(node))
        node_minimum_base(node);
}

[[noreturn]] static void sweep_assert_failed(int line, const char *condition)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "SWEEP", line, condition);
    std::abort();
}

int network_sweep_node(node_t *node)
{
    if (node->type == PRIMARY_INPUT)
        return 0;
    if (node->type == PRIMARY_OUTPUT) {
        node_t *driver = node_get_fanin(node, 0);
        if (driver->type == INTERNAL && node_function(driver) == NODE_BUF) {
            node_swap_fanin(node, driver, node_get_fanin(driver, 0));
            return 1;
        }
        return 0;
    }
    if (node->F == nullptr)
        return 0;
    int changed = 0;
    if (sweep_node_reducible(node))
        changed |= node_simplify_replace(node, nullptr, NODE_SIM_SIMPCOMP);
    int again = 1;
    while (again) {
        again = 0;
        for (int i = 0; i < node->nin; i++) {
            node_t *fanin = node->fanin[i];
            // A table of two fanins or more is an AND, an OR or a complex
            // function, of which only an XOR sharing an input with this
            // XOR is taken in: its cover is not read for the others (a
            // sweep looks at every edge of the network).
            if (fanin->type == INTERNAL && fanin->F != nullptr && fanin->nin >= 2) {
                if (fanin->nin == 2 && sweep_xor_pair(node, fanin) && node_absorb_fanin(node, fanin)) {
                    changed = 1;
                    again = 1;
                    break;
                }
                continue;
            }
            int kind = node_function(fanin);
            if (kind == NODE_0 || kind == NODE_1 || kind == NODE_INV) {
                if (node_absorb_fanin(node, fanin))
                    again = 1;
            } else if (kind == NODE_BUF) {
                if (!node_swap_fanin(node, fanin, node_get_fanin(fanin, 0)))
                    sweep_assert_failed(__LINE__, "node_patch_fanin(node, fanin, node_get_fanin(fanin, 0))");
                sweep_merge_repeated_fanins(node);
                again = 1;
            } else if (kind == NODE_COMPLEX && sweep_xor_pair(node, fanin)) {
                if (node_absorb_fanin(node, fanin))
                    again = 1;
            }
            if (again) {
                changed = 1;
                break;
            }
        }
    }
    // Repeated fanins may also come from edits made before the sweep (a
    // reader's removal of output buffers, a latch removal).
    if (node->type == INTERNAL && node->F != nullptr && node_has_duplicate_fanins(node)) {
        node_minimum_base(node);
        changed = 1;
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Latch helpers
// ---------------------------------------------------------------------------

static int latch_has_node(latch_t *latch, node_t *node)
{
    return latch->latch_input == node || latch->latch_output == node || latch->control == node ||
           latch->init == node || latch->init2 == node || latch->clkena == node;
}

namespace {

// The latches of the running latch pass by the nodes they name in any role,
// sorted by node. A pass asks for each latch whether another one still uses
// a control node it lets go; one clock enable or reset reaches thousands of
// flip-flops, and a walk of every latch per question was time square in
// their number. Roles only lose nodes during a pass (or take one the same
// latch named already), so the uses found at its start bound those left;
// each candidate is read again where it stands now. For the same reason the
// index may be made at the pass's first question instead of at its start:
// most passes remove nothing and ask none, and sorting the roles of every
// latch of a large memory took a good part of each sweep.
struct latch_uses_t {
    const array_t *latches = nullptr;
    bool collected = false;
    std::vector<std::pair<const node_t *, int>> uses; // (node, index in latches)
};

latch_uses_t *pass_uses = nullptr;

// Makes an index the running pass's for its lifetime, also when the
// compile's exit unwinds through the pass.
struct pass_uses_scope_t {
    latch_uses_t *outer;
    explicit pass_uses_scope_t(latch_uses_t *uses) : outer(pass_uses) { pass_uses = uses; }
    ~pass_uses_scope_t() { pass_uses = outer; }
    pass_uses_scope_t(const pass_uses_scope_t &) = delete;
    pass_uses_scope_t &operator=(const pass_uses_scope_t &) = delete;
};

void collect_latch_uses(latch_uses_t &index, const array_t *latches)
{
    index.latches = latches;
    index.collected = true;
    for (int i = 0; i < array_n(latches); i++) {
        latch_t *latch = array_fetch(latch_t *, latches, i);
        if (latch == nullptr)
            continue;
        const node_t *roles[6] = {latch->latch_input, latch->latch_output, latch->control,
                                  latch->init,        latch->init2,        latch->clkena};
        for (int r = 0; r < 6; r++) {
            bool repeated = roles[r] == nullptr;
            for (int q = 0; q < r && !repeated; q++)
                repeated = roles[q] == roles[r];
            if (!repeated)
                index.uses.push_back({roles[r], i});
        }
    }
    std::sort(index.uses.begin(), index.uses.end());
}

} // namespace

int latch_node_used_by_other(array_t *latches, latch_t *latch, node_t *node)
{
    if (pass_uses != nullptr && pass_uses->latches == latches) {
        if (!pass_uses->collected)
            collect_latch_uses(*pass_uses, latches);
        auto &uses = pass_uses->uses;
        auto it = std::lower_bound(uses.begin(), uses.end(), std::pair<const node_t *, int>(node, -1));
        for (; it != uses.end() && it->first == node; ++it) {
            latch_t *other = array_fetch(latch_t *, latches, it->second);
            if (other != nullptr && other != latch && latch_has_node(other, node))
                return 1;
        }
        return 0;
    }
    for (int i = 0; i < array_n(latches); i++) {
        latch_t *other = array_fetch(latch_t *, latches, i);
        if (other != nullptr && other != latch && latch_has_node(other, node))
            return 1;
    }
    return 0;
}

int latch_uses_node_in_other_role(latch_t *latch, node_t *node, int role)
{
    node_t *roles[4] = {latch->control, latch->init, latch->init2, latch->clkena};
    for (int r = 0; r < 4; r++)
        if (r != role && roles[r] == node)
            return 1;
    return 0;
}

int latch_output_shared(array_t *latches, latch_t *latch, node_t *node)
{
    for (int i = 0; i < array_n(latches); i++) {
        latch_t *other = array_fetch(latch_t *, latches, i);
        if (other != nullptr && other != latch && other->latch_output == node)
            return 1;
    }
    return 0;
}

static latch_t *latch_sharing_output(array_t *latches, latch_t *latch, node_t *node)
{
    for (int i = 0; i < array_n(latches); i++) {
        latch_t *other = array_fetch(latch_t *, latches, i);
        if (other != nullptr && other != latch && other->latch_output == node)
            return other;
    }
    return nullptr;
}

// Deletes a node that may be registered in the latch table as a control
// PO, so that no stale entry is left behind for a later node to match.
static void sweep_delete_node(network_t *network, node_t *node)
{
    void *key = node;
    if (hash_table_lookup(network->latch_table, node, nullptr))
        hash_table_delete(network->latch_table, &key, nullptr);
    network_delete_node(network, node);
}

// A control PO that L no longer needs (its field already cleared) goes,
// unless L in another role or another latch still reads it.
static void sweep_drop_control_po(network_t *network, array_t *latches, latch_t *latch, node_t *po)
{
    if (po == nullptr)
        return;
    if (latch_node_used_by_other(latches, latch, po) || latch_uses_node_in_other_role(latch, po, -1))
        return;
    sweep_delete_node(network, po);
}

static node_t *sweep_new_constant(network_t *network, int value)
{
    node_t *node = node_constant(value);
    network_add_node(network, node);
    return node;
}

static int driver_class(node_t *po)
{
    return node_function(node_get_fanin(po, 0));
}

// Moves every fanout of old onto replacement, last fanout first.
static void sweep_move_fanouts(node_t *old_node, node_t *replacement)
{
    std::vector<node_t *> fanouts;
    for (list_item_t *it = old_node->fanout->first; it != nullptr; it = it->next)
        fanouts.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    for (size_t i = fanouts.size(); i-- > 0;) {
        node_swap_fanin(fanouts[i], old_node, replacement);
        sweep_merge_repeated_fanins(fanouts[i]);
    }
}

// Deletes the control POs of a removed latch that no remaining latch uses.
static void sweep_delete_latch_controls(network_t *network, array_t *latches, latch_t *latch,
                                        std::vector<node_t *> &deleted)
{
    node_t *controls[4] = {latch->control, latch->init, latch->init2, latch->clkena};
    for (node_t *po : controls) {
        if (po == nullptr)
            continue;
        bool gone = false;
        for (node_t *d : deleted)
            if (d == po)
                gone = true;
        if (gone || latch_node_used_by_other(latches, latch, po))
            continue;
        sweep_delete_node(network, po);
        deleted.push_back(po);
    }
}

// ---------------------------------------------------------------------------
// Latch pass
// ---------------------------------------------------------------------------

void sweep_co_latch_reroute(latch_t *latch)
{
    if (latch->synch_type != LATCH_COMBINATIONAL)
        return;
    node_t *output = latch->latch_output;
    if (node_num_fanout(output) != 2)
        return;
    node_t *data = node_get_fanin(latch->latch_input, 0);
    if (data->type != INTERNAL || node_fanin_position(data, output) < 0)
        return;
    latch_t *edge_latch = nullptr;
    int edge_count = 0;
    for (list_item_t *it = output->fanout->first; it != nullptr; it = it->next) {
        node_t *fanout = static_cast<node_fanout_t *>(it->data)->fanout;
        if (fanout->type != PRIMARY_OUTPUT)
            continue;
        latch_t *other = latch_from_node(fanout);
        if (other != nullptr && other->latch_input == fanout &&
            (other->synch_type == LATCH_RISING_EDGE || other->synch_type == LATCH_FALLING_EDGE)) {
            edge_latch = other;
            edge_count++;
        }
    }
    if (edge_count == 1) {
        node_swap_fanin(data, output, edge_latch->latch_output);
        sweep_merge_repeated_fanins(data);
    }
}

static int active_class(int reset_low, int kind, int *never)
{
    int always = reset_low == 0 ? kind == NODE_1 : kind == NODE_0;
    *never = reset_low == 0 ? kind == NODE_0 : kind == NODE_1;
    return always;
}

int sweep_latch(latch_t *latch, array_t *latches, int index)
{
    node_t *input = latch->latch_input;
    node_t *output = latch->latch_output;
    network_t *network = node_network(input);
    node_t *data = node_get_fanin(input, 0);
    int removable = node_num_fanout(output) == 0;
    int result = 0;
    int shared = 0;
    int type = latch->synch_type;

    if (!removable && latch->clatch)
        return 0;

    if (type == LATCH_TRISTATE_HIGH || type == LATCH_TRISTATE_LOW) {
        // Tri-state drivers are resolved only once the whole design is known.
        if (!netlist_phase || latch->control == nullptr)
            return 0;
        int c = driver_class(latch->control);
        if (latch_output_shared(latches, latch, output)) {
            shared = 1;
            if ((type == LATCH_TRISTATE_HIGH && c == NODE_1) || (type == LATCH_TRISTATE_LOW && c == NODE_0))
                removable = 1;
        } else if ((type == LATCH_TRISTATE_HIGH && c == NODE_0) || (type == LATCH_TRISTATE_LOW && c == NODE_1)) {
            removable = 1;
        }
    } else {
        int h = latch->initial_value;
        int f = node_function(data);
        if ((f == NODE_0 && (h == 0 || h == 2 || h == 4)) || (f == NODE_1 && (h == 1 || h == 2 || h == 5)))
            removable = 1;
        if (type == LATCH_COMBINATIONAL) {
            if (f == NODE_PI) {
                removable = 1;
            } else {
                int all_po = 1;
                for (list_item_t *it = output->fanout->first; it != nullptr; it = it->next)
                    if (static_cast<node_fanout_t *>(it->data)->fanout->type != PRIMARY_OUTPUT)
                        all_po = 0;
                if (all_po)
                    removable = 1;
            }
        }

        int never = 0;
        if (latch->init2 != nullptr && h == LATCH_INIT_BOTH) {
            int c = driver_class(latch->init2);
            if (active_class(reset_active_low, c, &never)) {
                data = sweep_new_constant(network, 0);
                removable = 1;
            } else if (never) {
                node_t *po = latch->init2;
                latch_set_init2(latch, nullptr);
                sweep_drop_control_po(network, latches, latch, po);
                latch->initial_value = h = LATCH_INIT_PRESET;
                result = 1;
            }
        }

        if (latch->init != nullptr) {
            int c = driver_class(latch->init);
            if (active_class(reset_active_low, c, &never)) {
                if (h == LATCH_INIT_RESET) {
                    data = sweep_new_constant(network, 0);
                    removable = 1;
                }
            } else if (never && (h == LATCH_INIT_RESET || h == LATCH_INIT_0)) {
                node_t *po = latch->init;
                latch_set_init(latch, nullptr);
                sweep_drop_control_po(network, latches, latch, po);
                latch->initial_value = h = LATCH_INIT_DC;
                result = 1;
            }
            if (latch->init != nullptr) {
                if (active_class(preset_active_low, c, &never)) {
                    if (h == LATCH_INIT_PRESET || h == LATCH_INIT_BOTH) {
                        data = sweep_new_constant(network, 1);
                        removable = 1;
                    }
                } else if (never) {
                    if (h == LATCH_INIT_1 || h == LATCH_INIT_PRESET) {
                        node_t *po = latch->init;
                        latch_set_init(latch, nullptr);
                        sweep_drop_control_po(network, latches, latch, po);
                        latch->initial_value = h = LATCH_INIT_DC;
                        result = 1;
                    } else if (h == LATCH_INIT_BOTH) {
                        node_t *po = latch->init;
                        node_t *reset = latch->init2;
                        latch_set_init2(latch, nullptr);
                        latch_set_init(latch, reset);
                        sweep_drop_control_po(network, latches, latch, po);
                        latch->initial_value = h = LATCH_INIT_RESET;
                        result = 1;
                    }
                }
            }
        }

        if (latch->clkena != nullptr) {
            int c = driver_class(latch->clkena);
            if (c == NODE_1) {
                node_t *po = latch->clkena;
                latch_set_clkena(latch, nullptr);
                sweep_drop_control_po(network, latches, latch, po);
                result = 1;
            } else if (c == NODE_0) {
                data = sweep_new_constant(network, (h == 1 || h == 5) ? 1 : 0);
                removable = 1;
            }
        }
    }

    if (!removable)
        return result;

    if (data == output)
        data = sweep_new_constant(network, 0);
    if (!shared)
        sweep_move_fanouts(output, data);
    network_delete_latch(network, latch);
    array_insert(latch_t *, latches, index, nullptr);
    std::vector<node_t *> deleted;
    network_delete_node(network, input);
    deleted.push_back(input);
    if (!shared) {
        network_delete_node(network, output);
        deleted.push_back(output);
    } else {
        // The output node stays for the other drivers, still a latch end.
        latch_t *other = latch_sharing_output(latches, latch, output);
        if (other != nullptr)
            hash_table_insert(network->latch_table, output, other);
    }
    sweep_delete_latch_controls(network, latches, latch, deleted);
    latch_free(latch);
    return 1;
}

int network_sweep_latches(network_t *network)
{
    array_t *latches = array_new(sizeof(latch_t *), list_length(network->latches));
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        array_insert_last(latch_t *, latches, static_cast<latch_t *>(it->data));
    latch_uses_t uses;
    uses.latches = latches; // collected at the pass's first question
    pass_uses_scope_t scope(&uses);
    int changed = 0;
    for (int i = 0; i < array_n(latches); i++) {
        latch_t *latch = array_fetch(latch_t *, latches, i);
        if (latch == nullptr)
            continue;
        sweep_co_latch_reroute(latch);
        if (sweep_latch(latch, latches, i))
            changed = 1;
    }
    array_release(latches);
    return changed;
}

// ---------------------------------------------------------------------------
// Latch merging
// ---------------------------------------------------------------------------

// The work of merge_duplicate_inverters; false when it found nothing to move
// (and so left the network as it was).
static bool merge_inverters_of(node_t *inverter)
{
    node_t *input = node_get_fanin(inverter, 0);
    std::vector<node_t *> others;
    // Only a node of one fanin can be an inverter: the fanin count is read
    // before the cover. A reset or enable reaches thousands of nodes, and
    // every latch it controls brings its inverter here.
    for (list_item_t *it = input->fanout->first; it != nullptr; it = it->next) {
        node_t *fanout = static_cast<node_fanout_t *>(it->data)->fanout;
        if (fanout != inverter && fanout->type == INTERNAL && fanout->nin == 1 && node_function(fanout) == NODE_INV &&
            node_num_fanout(fanout) > 0)
            others.push_back(fanout);
    }
    for (node_t *other : others)
        sweep_move_fanouts(other, inverter);
    return !others.empty();
}

void merge_duplicate_inverters(network_t *network, node_t *inverter)
{
    (void)network;
    merge_inverters_of(inverter);
}

struct merge_entry_t {
    latch_t *latch;
    node_t *replacement;
};

// The merges decided in one pass, with the sets the checks look in: a
// memory's pass looks at every latch once per latch reading the same data.
struct merge_table_t {
    std::vector<merge_entry_t> entries; // in the order merges were decided
    std::unordered_set<latch_t *> merged;
    std::unordered_set<node_t *> removed_outputs;
    std::unordered_set<node_t *> targets;
};

static void merge_table_add(merge_table_t &table, latch_t *latch, node_t *replacement)
{
    table.entries.push_back({latch, replacement});
    table.merged.insert(latch);
    table.removed_outputs.insert(latch->latch_output);
    table.targets.insert(replacement);
}

static int merge_table_has(const merge_table_t &table, latch_t *latch)
{
    return table.merged.count(latch) != 0;
}

static int merge_target_removed(const merge_table_t &table, node_t *node)
{
    return table.removed_outputs.count(node) != 0;
}

// A latch whose output already stands in for merged latches must stay.
static int merge_is_target(const merge_table_t &table, node_t *node)
{
    return table.targets.count(node) != 0;
}

static node_t *po_driver(node_t *po)
{
    return po != nullptr ? node_get_fanin(po, 0) : nullptr;
}

// Q behaves as L when every control signal is the same (the clock enable
// may be one that Q's data multiplexer implements).
static int merge_same_controls(latch_t *l, latch_t *q, int q_has_l_enable)
{
    if (q->synch_type != l->synch_type || q->control != l->control || q->init != l->init ||
        q->init2 != l->init2)
        return 0;
    if (q_has_l_enable)
        return 1;
    return q->clkena == l->clkena;
}

static void merge_try(merge_table_t &table, node_t *slots[7], latch_t *l, latch_t *q, int q_has_l_enable)
{
    if (q == nullptr || q == l || q->clatch || merge_table_has(table, q))
        return;
    int code = q->initial_value;
    if (code < 0 || code > 6)
        return;
    if (!merge_same_controls(l, q, q_has_l_enable))
        return;
    if (slots[code] == nullptr) {
        slots[code] = q->latch_output;
        return;
    }
    if (merge_target_removed(table, slots[code]) || merge_is_target(table, q->latch_output))
        return;
    merge_table_add(table, q, slots[code]);
}

static latch_t *latch_of_input(node_t *node)
{
    if (node->type != PRIMARY_OUTPUT)
        return nullptr;
    latch_t *latch = latch_from_node(node);
    if (latch == nullptr || latch->latch_input != node)
        return nullptr;
    return latch;
}

static node_t *single_fanout(node_t *node)
{
    if (node_num_fanout(node) != 1)
        return nullptr;
    return static_cast<node_fanout_t *>(node->fanout->first->data)->fanout;
}

// One iteration of latch merging; 1 when some latch was merged.
static int sweep_merge_latches(network_t *network)
{
    std::vector<latch_t *> order;
    order.reserve(static_cast<size_t>(list_length(network->latches)));
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        order.push_back(static_cast<latch_t *>(it->data));

    // Latches share their control inverters by the thousand. A merge that
    // finds nothing to move changes nothing, so while no merge since has
    // moved anything, the same inverter would again find nothing: it is
    // not walked again.
    std::unordered_map<node_t *, unsigned long> idle_since;
    unsigned long moves = 0;
    for (latch_t *latch : order) {
        node_t *controls[4] = {latch->init, latch->init2, latch->control, latch->clkena};
        for (node_t *po : controls) {
            node_t *driver = po_driver(po);
            // Only a node of one fanin can be an inverter: the count is read
            // before the cover (each word of a memory has an enable of its
            // own, a table of many fanins).
            if (driver != nullptr && driver->type == INTERNAL && driver->nin == 1 && node_function(driver) == NODE_INV) {
                auto idle = idle_since.find(driver);
                if (idle != idle_since.end() && idle->second == moves)
                    continue;
                if (merge_inverters_of(driver))
                    moves++;
                else
                    idle_since[driver] = moves;
            }
        }
    }

    // The fanouts of a latch's data driver with the latch each one is the
    // input of, found once per driver: every latch of a memory loads the
    // same write data, and looking each fanout up again for each of them
    // cost time square in the memory's depth. Only the inverter merge of a
    // toggle moves fanouts here; the lists are made again after it. The
    // latches among them are also kept by their controls: a latch can only
    // merge with one of the same controls (each word of a memory has an
    // enable of its own), and the others are no longer walked for each.
    struct fanout_latch_t {
        node_t *fanout;
        latch_t *latch;
    };
    struct controls_key_t {
        int synch_type;
        node_t *nodes[4];
        bool operator==(const controls_key_t &o) const
        {
            return synch_type == o.synch_type && std::equal(nodes, nodes + 4, o.nodes);
        }
    };
    struct controls_hash_t {
        size_t operator()(const controls_key_t &k) const
        {
            size_t h = static_cast<size_t>(k.synch_type);
            for (node_t *n : k.nodes) h = h * 1000003u ^ std::hash<node_t *>()(n);
            return h;
        }
    };
    auto controls_of = [](const latch_t *q) {
        return controls_key_t{static_cast<int>(q->synch_type), {q->control, q->init, q->init2, q->clkena}};
    };
    // Positions in a driver's fanout list with one key, chained in
    // ascending order through next_same; the tables hold each key's first
    // and last. Tables of lists by key made a list (an allocation) per latch
    // of every driver at every sweep: each word of a memory has an enable
    // of its own.
    struct chain_t {
        size_t first, last;
    };
    static constexpr size_t CHAIN_END = ~size_t(0);
    struct driver_fanouts_t {
        std::vector<fanout_latch_t> list;
        std::vector<size_t> next_same;
        // The two-input multiplexers of one fanout among the others, by
        // their select: only those on a latch's enable (or on the input of
        // its inverter) can be its twin.
        flat_map_t<node_t *, chain_t, std::hash<node_t *>> muxes_by_select;
        flat_map_t<controls_key_t, chain_t, controls_hash_t> latches_by_controls;
    };
    auto add_at = [](auto &table, std::vector<size_t> &next_same, const auto &key, size_t at) {
        auto placed = table.try_emplace(key, chain_t{at, at});
        if (!placed.second) {
            next_same[placed.first->last] = at;
            placed.first->last = at;
        }
    };
    auto positions_of = [](const auto &table, const std::vector<size_t> &next_same, const auto &key,
                           std::vector<size_t> &into) {
        into.clear();
        if (const chain_t *chain = table.find(key))
            for (size_t at = chain->first; at != CHAIN_END; at = next_same[at])
                into.push_back(at);
    };
    std::unordered_map<node_t *, driver_fanouts_t> fanout_latches;
    auto fanouts_of = [&](node_t *b) -> const driver_fanouts_t & {
        auto known = fanout_latches.find(b);
        if (known != fanout_latches.end())
            return known->second;
        driver_fanouts_t d;
        for (list_item_t *it = b->fanout->first; it != nullptr; it = it->next) {
            node_t *f = static_cast<node_fanout_t *>(it->data)->fanout;
            latch_t *q = latch_of_input(f);
            size_t at = d.list.size();
            d.next_same.push_back(CHAIN_END);
            if (q != nullptr)
                add_at(d.latches_by_controls, d.next_same, controls_of(q), at);
            else if (f->type == INTERNAL && node_num_fanout(f) == 1 && node_is_mux2(f))
                add_at(d.muxes_by_select, d.next_same, node_mux_select(f), at);
            d.list.push_back({f, q});
        }
        return fanout_latches.emplace(b, std::move(d)).first->second;
    };
    std::vector<size_t> found[3];

    merge_table_t table;
    for (latch_t *l : order) {
        if (merge_table_has(table, l))
            continue;
        node_t *input = l->latch_input;
        node_t *output = l->latch_output;
        node_t *b = node_get_fanin(input, 0);
        node_t *slots[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        int b_fanouts = node_num_fanout(b);
        if (b_fanouts == 1 && b == output) {
            // The latch holds its value for ever.
            if (!merge_is_target(table, output)) {
                node_t *constant = sweep_new_constant(network, l->initial_value == 1 ? 1 : 0);
                merge_table_add(table, l, constant);
            }
        } else if (b_fanouts == 1 && b->type == INTERNAL && node_function(b) == NODE_INV) {
            node_t *enable = po_driver(l->clkena);
            if (node_get_fanin(b, 0) == output && enable != nullptr && node_num_fanout(output) > 1 &&
                l->initial_value >= 0 && l->initial_value <= 6) {
                // A toggle: other toggles of the same enable compute the same.
                slots[l->initial_value] = output;
                std::vector<node_t *> fanouts;
                for (list_item_t *it = output->fanout->first; it != nullptr; it = it->next)
                    fanouts.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
                for (node_t *f : fanouts) {
                    if (f == b || f->type != INTERNAL || node_num_fanout(f) != 1 || f->nin != 2)
                        continue;
                    node_t *other_input = f->fanin[0] == output ? f->fanin[1] : f->fanin[0];
                    int ok = 0;
                    if (node_is_xor2(f) && other_input == enable)
                        ok = 1;
                    else if (node_is_xnor2(f) && enable->type == INTERNAL && node_function(enable) == NODE_INV &&
                             node_get_fanin(enable, 0) == other_input)
                        ok = 1;
                    if (!ok)
                        continue;
                    latch_t *q = latch_of_input(single_fanout(f));
                    if (q == nullptr || q->clkena != nullptr || q->clatch || q == l)
                        continue;
                    int code = q->initial_value;
                    if (code < 0 || code > 6 || slots[code] == nullptr)
                        continue;
                    if (q->control != l->control || q->synch_type != l->synch_type || q->init != l->init ||
                        q->init2 != l->init2 || merge_table_has(table, q))
                        continue;
                    if (merge_target_removed(table, slots[code]) || merge_is_target(table, q->latch_output))
                        continue;
                    merge_table_add(table, q, slots[code]);
                }
            }
            merge_duplicate_inverters(network, b);
            fanout_latches.clear();
        } else if (b_fanouts > 1 && l->synch_type != LATCH_TRISTATE_HIGH && l->synch_type != LATCH_TRISTATE_LOW) {
            if (l->initial_value < 0 || l->initial_value > 6)
                continue;
            slots[l->initial_value] = output;
            node_t *enable = po_driver(l->clkena);
            // The fanouts in their order, of them only the latches of l's
            // controls (merge_try passes over the others) and the
            // multiplexers on l's enable or on its inverter's input.
            const driver_fanouts_t &d = fanouts_of(b);
            positions_of(d.latches_by_controls, d.next_same, controls_of(l), found[0]);
            found[1].clear();
            found[2].clear();
            if (enable != nullptr) {
                positions_of(d.muxes_by_select, d.next_same, enable, found[1]);
                if (enable->type == INTERNAL && node_function(enable) == NODE_INV)
                    positions_of(d.muxes_by_select, d.next_same, node_get_fanin(enable, 0), found[2]);
            }
            const std::vector<size_t> *lists[3] = {&found[0], &found[1], &found[2]};
            size_t next[3] = {0, 0, 0};
            for (;;) {
                int from = -1;
                for (int k = 0; k < 3; k++)
                    if (next[k] < lists[k]->size() &&
                        (from < 0 || (*lists[k])[next[k]] < (*lists[from])[next[(size_t)from]]))
                        from = k;
                if (from < 0)
                    break;
                size_t at = (*lists[from])[next[from]++];
                const fanout_latch_t &fl = d.list[at];
                node_t *f = fl.fanout;
                if (f == input)
                    continue;
                latch_t *q = fl.latch;
                if (q != nullptr) {
                    merge_try(table, slots, l, q, 0);
                    continue;
                }
                if (enable == nullptr || f->type != INTERNAL || node_num_fanout(f) != 1 || !node_is_mux2(f))
                    continue;
                node_t *select = node_mux_select(f);
                node_t *data0 = node_mux_data0(f);
                node_t *data1 = node_mux_data1(f);
                node_t *other = nullptr;
                if (select == enable && data1 == b)
                    other = data0;
                else if (enable->type == INTERNAL && node_function(enable) == NODE_INV &&
                         select == node_get_fanin(enable, 0) && data0 == b)
                    other = data1;
                if (other == nullptr)
                    continue;
                q = latch_of_input(single_fanout(f));
                if (q == nullptr || q->clkena != nullptr)
                    continue;
                if (other != output && other != q->latch_output)
                    continue;
                merge_try(table, slots, l, q, 1);
            }
        }
    }

    if (table.entries.empty())
        return 0;

    array_t *latches = array_new(sizeof(latch_t *), list_length(network->latches));
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        array_insert_last(latch_t *, latches, static_cast<latch_t *>(it->data));
    std::unordered_map<latch_t *, int> position;
    for (int i = 0; i < array_n(latches); i++)
        position.emplace(array_fetch(latch_t *, latches, i), i);
    for (const merge_entry_t &e : table.entries) {
        auto at = position.find(e.latch);
        if (at != position.end())
            array_insert(latch_t *, latches, at->second, nullptr);
    }
    std::vector<node_t *> deleted;
    for (const merge_entry_t &e : table.entries) {
        latch_t *q = e.latch;
        node_t *input = q->latch_input;
        node_t *output = q->latch_output;
        sweep_move_fanouts(output, e.replacement);
        network_delete_latch(network, q);
        network_delete_node(network, output);
        network_delete_node(network, input);
        deleted.push_back(output);
        deleted.push_back(input);
        sweep_delete_latch_controls(network, latches, q, deleted);
        latch_free(q);
    }
    array_release(latches);
    return 1;
}

// ---------------------------------------------------------------------------
// The whole sweep
// ---------------------------------------------------------------------------

// The don't-care network must describe this network's inputs and outputs.
static int sweep_dc_network_fits(network_t *network, network_t *dc)
{
    for (list_item_t *it = dc->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        node_t *mine = network_find_node(network, pi->name);
        if (mine == nullptr || mine->type != PRIMARY_INPUT)
            return 0;
    }
    for (list_item_t *it = dc->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        node_t *mine = network_find_node(network, po->name);
        if (mine == nullptr || mine->type != PRIMARY_OUTPUT)
            return 0;
    }
    return 1;
}

int network_sweep(network_t *network)
{
    int changed = 0;
    int latches_changed;
    do {
        array_t *order = network_dfs(network);
        for (int i = 0; i < array_n(order); i++)
            network_sweep_node(array_fetch(node_t *, order, i));
        array_release(order);
        latches_changed = network_sweep_latches(network);
    } while (latches_changed);

    while (sweep_merge_latches(network))
        changed = 1;

    if (network_cleanup(network))
        changed = 1;

    if (network->dc_network != nullptr && !sweep_dc_network_fits(network, network->dc_network)) {
        network_free(network->dc_network);
        network->dc_network = nullptr;
        changed = 1;
    }
    return changed;
}
