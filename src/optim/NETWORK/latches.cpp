// Sequential network editing: creating and removing latches, cutting and
// joining edges, the tests for real inputs and outputs and latch controls,
// the link to the state transition graph, and the repair of combinational
// cycles by inserted latches.
#include "optim/NETWORK/network.h"
#include "optim/STG/stg.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Edits the boundary between logic and latches. A latch sits between a primary output, its input
// end, and a primary input, its output end; the latch table maps both ends to the same record, and
// maps a control node to null. The classification tests read their answers from that table, so the
// editing functions must keep it in step with the latch list. Cutting an edge makes such a
// terminal pair, joining one removes it, and cycle breaking repeats search and cut until no loop
// is left. Misuse ends in SEQ_FAIL, after which the code carries on as if the call does not
// return.
#define SEQ_FAIL(msg) node_fatal_error("network_util", __LINE__, msg)

static latch_t *table_latch(network_t *network, node_t *node, bool *present)
{
    // A null result has two meanings, no entry or a control entry, and only present tells them
    // apart.
    void *value = nullptr;
    *present = hash_table_lookup(network->latch_table, node, &value) != 0;
    return static_cast<latch_t *>(value);
}

// The output keeps the name it is given on joining the network: adding it
// the usual way (which hands it the driver's name) and swapping back did
// four table removals and insertions per output for nothing.
node_t *network_add_primary_output_fresh_name(network_t *network, node_t *node)
{
    node_t *po = node_allocate();
    po->type = PRIMARY_OUTPUT;
    po->nin = 1;
    po->fanin = zalloc_n<node_t *>(1);
    // The driver has to be in place before the node joins, because network_add_node ends by
    // attaching the fanins.
    po->fanin[0] = node;
    network_add_node(network, po);
    return po;
}

// Splits the edge from node1 to node2: node1 now drives a new output and node2 reads a new input
// instead. No latch is made here, and either result pointer may be null if the caller does not
// want it.
void network_disconnect(node_t *node1, node_t *node2, node_t **po, node_t **pi)
{
    if (node1->network == nullptr || node2->network == nullptr)
        SEQ_FAIL("network_disconnect: node1 and node2 do not belong to a network");
    if (node1->network != node2->network)
        SEQ_FAIL("network_disconnect: node1 and node2 do not belong to the same network");
    network_t *network = node1->network;
    node_t *new_po = network_add_primary_output_fresh_name(network, node1);
    node_t *new_pi = node_allocate();
    network_add_primary_input(network, new_pi);
    node_swap_fanin(node2, node1, new_pi);
    if (po != nullptr) *po = new_po;
    if (pi != nullptr) *pi = new_pi;
}

// The record is entered twice, once per end, so that either node finds it. The list is what owns
// it: network_free releases latches through the list, not through the table.
static latch_t *new_latch(network_t *network, node_t *input, node_t *output)
{
    latch_t *latch = latch_alloc();
    latch->latch_input = input;
    latch->latch_output = output;
    hash_table_insert(network->latch_table, input, latch);
    hash_table_insert(network->latch_table, output, latch);
    list_append(network->latches, latch);
    return latch;
}

// Accepts either an existing edge, which is cut first, or a ready pair of primary output and
// primary input. In the first case the latch ends are the new terminals, not node1 and node2.
void network_create_latch(network_t *network, latch_t **latch, node_t *node1, node_t *node2)
{
    if (node1->network != network || node2->network != network)
        SEQ_FAIL("network_create_latch: nodes must both belong to the given network");
    if (node_fanin_position(node2, node1) >= 0) {
        node_t *po = nullptr, *pi = nullptr;
        network_disconnect(node1, node2, &po, &pi);
        *latch = new_latch(network, po, pi);
        return;
    }
    if (node1->type != PRIMARY_OUTPUT || node2->type != PRIMARY_INPUT)
        SEQ_FAIL("network_create_latch: latch cannot be added between those two node types");
    bool present;
    latch_t *l1 = table_latch(network, node1, &present);
    bool present2;
    latch_t *l2 = table_latch(network, node2, &present2);
    // Asking again for the same pair hands back the existing latch instead of making a second one.
    if (l1 != nullptr && l1 == l2 && l1->latch_input == node1 && l1->latch_output == node2) {
        *latch = l1;
        return;
    }
    if (l1 != nullptr) SEQ_FAIL("network_create_latch: input node is already part of a latch");
    *latch = new_latch(network, node1, node2);
}

// Takes the latch out of the table and the list but leaves its two terminals in the network and
// does not call latch_free, so the record is left to the caller. It returns 0 when the input end
// is missing or lies in another network.
int network_delete_latch(network_t *network, latch_t *latch)
{
    if (latch->latch_input == nullptr || latch->latch_input->network != network) return 0;
    void *key = latch->latch_input;
    hash_table_delete(network->latch_table, &key);
    if (latch->latch_output != nullptr) {
        key = latch->latch_output;
        hash_table_delete(network->latch_table, &key);
    }
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        if (it->data == latch) {
            void *data = nullptr;
            list_remove_item(it, &data);
            // The item has just been removed, so the loop must not go on to read its next link.
            break;
        }
    }
    return 1;
}

// Makes the readers of pi read the driver of po, then deletes both terminals. Deleting them clears
// the ends of a latch between them, after which network_delete_latch would return 0 and leave it
// listed; such a latch has to be deleted before this call.
void network_connect(node_t *po, node_t *pi)
{
    if (po->network == nullptr || pi->network == nullptr)
        SEQ_FAIL("network_connect: node1 and node2 do not belong to a network");
    if (po->network != pi->network) SEQ_FAIL("network_connect: node1 and node2 do not belong to the same network");
    if (node_function(po) != NODE_PO) SEQ_FAIL("network_connect: node1 not a PRIMARY OUTPUT");
    if (node_function(pi) != NODE_PI) SEQ_FAIL("network_connect: node2 not a PRIMARY INPUT");
    network_t *network = po->network;
    node_t *driver = po->fanin[0];
    // No path without a cycle holds more nodes than the network has, so this bound lets the
    // fan-out walk reach everything.
    int depth = network_num_pi(network) + network_num_po(network) + network_num_internal(network);
    // Swapping fanins edits the fanout list of pi, so the readers are collected first.
    std::vector<node_t *> fanouts;
    for (list_item_t *it = pi->fanout->first; it != nullptr; it = it->next)
        fanouts.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    // Every reader is checked before the first edge moves. If f reads pi and the driver g reads f,
    // the walk from f meets g, and joining would close the loop f, g, f.
    for (node_t *fo : fanouts) {
        // A fanout that is the driver itself would read its own output.
        bool cycle = fo == driver;
        if (!cycle) {
            array_t *tfo = network_tfo(fo, depth);
            for (int i = 0; i < array_n(tfo) && !cycle; i++)
                if (array_fetch(node_t *, tfo, i) == driver) cycle = true;
            array_release(tfo);
        }
        if (cycle) SEQ_FAIL("network_connect: connection would result in combinational cycles");
    }
    for (node_t *fo : fanouts) node_swap_fanin(fo, pi, driver);
    network_delete_node(network, po);
    network_delete_node(network, pi);
}

void network_rename_blank_names(network_t *network)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->name == nullptr || node->name[0] != ' ') continue;
        // The entry must go while the old name is still at hand, since the name is its key.
        void *key = node->name;
        hash_table_delete(network->name_table, &key);
        do {
            node_assign_default_name(node);
        } while (hash_table_lookup(network->name_table, node->name));
        hash_table_insert(network->name_table, node->name, node);
    }
}

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

static void require_member(network_t *network, node_t *node, const char *message)
{
    if (node->network != network) SEQ_FAIL(message);
}

// The type is tested before membership, so a node of another type gives 0 even when it belongs to
// a different network. Any entry in the latch table makes the answer 0, whether for a latch end or
// a control.
int network_is_real_pi(network_t *network, node_t *node)
{
    if (node->type != PRIMARY_INPUT) return 0;
    require_member(network, node, "network_is_real_pi: node not part of network");
    return !hash_table_lookup(network->latch_table, node);
}

int network_is_real_po(network_t *network, node_t *node)
{
    if (node->type != PRIMARY_OUTPUT) return 0;
    require_member(network, node, "network_is_real_po: node not part of network");
    return !hash_table_lookup(network->latch_table, node);
}

int network_is_real_pi_or_po(network_t *network, node_t *node)
{
    return network_is_real_pi(network, node) || network_is_real_po(network, node);
}

// Unlike the tests above, this takes a node of any type, so membership is required at once. A
// control node also counts as a latch node.
int network_not_latch_node(network_t *network, node_t *node)
{
    require_member(network, node, "network_not_latch_node: node not part of network");
    return !hash_table_lookup(network->latch_table, node);
}

int network_is_latch_control(network_t *network, node_t *node)
{
    require_member(network, node, "network_is_latch_control: node not part of network");
    bool present;
    latch_t *latch = table_latch(network, node, &present);
    // An entry without a latch behind it is what marks a control; a latch end has a record and a
    // plain node has no entry.
    return present && latch == nullptr;
}

node_t *network_find_control_po(network_t *network, node_t *node)
{
    // An output is replaced by its driver, so the search covers all outputs of that driver and may
    // return a sibling of the one passed in.
    if (node->type == PRIMARY_OUTPUT) node = node->fanin[0];
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
        if (fo->type == PRIMARY_OUTPUT && network_is_latch_control(network, fo)) return fo;
    }
    return nullptr;
}

// An input without readers gives 0, because nothing shows it to be a clock; one reader that is not
// a control output is enough to give 0 as well.
int network_is_clock_only_pi(network_t *network, node_t *pi)
{
    if (pi->type != PRIMARY_INPUT || pi->fanout->first == nullptr) return 0;
    for (list_item_t *it = pi->fanout->first; it != nullptr; it = it->next) {
        node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
        if (fo->type != PRIMARY_OUTPUT || !network_is_latch_control(network, fo)) return 0;
    }
    return 1;
}

int network_is_machine_input(network_t *network, node_t *pi)
{
    return network_is_real_pi(network, pi) && !network_is_clock_only_pi(network, pi);
}

// ---------------------------------------------------------------------------
// State transition graph link
// ---------------------------------------------------------------------------

stg_t *network_stg(network_t *network)
{
    if (network == nullptr) SEQ_FAIL("network_stg: no network");
    return network->stg;
}

void network_set_stg(network_t *network, stg_t *stg)
{
    // The network takes the graph over, as network_free releases it. An earlier graph is not freed
    // here, so a caller who replaces one must see to it.
    if (network == nullptr) SEQ_FAIL("network_set_stg: no network");
    network->stg = stg;
    if (stg != nullptr) stg_set_io_names(network, stg);
}

// ---------------------------------------------------------------------------
// Breaking combinational cycles
// ---------------------------------------------------------------------------

namespace {

// Cuts node x: its readers move to a new buffer of x, and the edge from x
// to that buffer becomes a "co" latch.
void cut_node(network_t *network, node_t *x)
{
    node_t *y = node_literal(x, 1);
    network_add_node(network, y);
    std::vector<node_t *> readers;
    for (list_item_t *it = x->fanout->first; it != nullptr; it = it->next) {
        node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
        // The buffer itself must keep reading x, as that edge is the one to be cut.
        if (fo != y) readers.push_back(fo);
    }
    // A reader may use x on several pins, so the swap is repeated until it reports nothing left to
    // change.
    for (node_t *fo : readers)
        while (node_swap_fanin(fo, x, y)) {
        }
    latch_t *latch = nullptr;
    // Since y reads x, this takes the edge branch of network_create_latch, giving x, new output,
    // latch, new input, y and then the old readers.
    network_create_latch(network, &latch, x, y);
    latch->synch_type = LATCH_COMBINATIONAL;
    latch->initial_value = LATCH_INIT_DC;
}

struct cycle_frame_t {
    node_t *node;
    int next_pin;
};

// One pass; returns the node to cut, or null when no cycle was found.
node_t *find_cut(network_t *network)
{
    // Marks in the nodes themselves (every model read is searched once at
    // least, and a table of them was most of the search).
    enum { UNSEEN = 0, ON_PATH = 1, FINISHED = 2 };
    // A fresh number turns all marks of earlier walks into UNSEEN without clearing them. Its low
    // two bits are free for the state: walk 12 with ON_PATH is stored as 13, which masks back to
    // 12 and 1.
    const uint64_t walk = network_new_walk();
    auto mark = [&](const node_t *n) {
        return (n->walk_mark & ~uint64_t(3)) == walk ? int(n->walk_mark & 3u) : int(UNSEEN);
    };
    auto set_mark = [&](node_t *n, int state) { n->walk_mark = walk | uint64_t(state); };
    std::vector<cycle_frame_t> path;
    auto search = [&](node_t *root) -> node_t * {
        if (mark(root) != UNSEEN) return nullptr;
        set_mark(root, ON_PATH);
        path.push_back(cycle_frame_t{root, 0});
        while (!path.empty()) {
            cycle_frame_t &top = path.back();
            if (top.next_pin >= top.node->nin) {
                set_mark(top.node, FINISHED);
                path.pop_back();
                continue;
            }
            // The pin moves on before any push, because growing path may relocate its frames and
            // leave top dangling.
            node_t *fanin = top.node->fanin[top.next_pin++];
            int state = mark(fanin);
            if (state == UNSEEN) {
                set_mark(fanin, ON_PATH);
                path.push_back(cycle_frame_t{fanin, 0});
            } else if (state == ON_PATH) {
                // The nodes marked 1 are exactly the path, in the order they
                // were entered; the first with the most fanouts is cut.
                node_t *best = nullptr;
                // Only a strictly larger count replaces the choice, so with fanout counts 2, 3, 3
                // the second node is cut. The path starts at the root, so the choice may also be a
                // node that leads into the loop; network_break_cycles searches again after each
                // cut.
                int most = -1;
                for (const cycle_frame_t &f : path) {
                    int n = list_length(f.node->fanout);
                    if (n > most) {
                        most = n;
                        best = f.node;
                    }
                }
                return best;
            }
        }
        return nullptr;
    };
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (po->nin < 1) continue;
        if (node_t *cut = search(po->fanin[0])) return cut;
    }
    // Loops that lead to no output are found only here. Nodes finished by the searches above
    // return at once.
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next)
        if (node_t *cut = search(static_cast<node_t *>(it->data))) return cut;
    return nullptr;
}

} // namespace

// Each cut changes the fanins, so the search starts over with a new walk; the result is 1 in every
// case.
int network_break_cycles(network_t *network)
{
    while (node_t *cut = find_cut(network)) cut_node(network, cut);
    return 1;
}
