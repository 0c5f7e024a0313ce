// Whole-network operations: removing dead logic and collapsing every node
// into a function of the primary inputs.
#include "optim/NETWORK/network.h"

#include <unordered_set>
#include <vector>

// The latch pass of sweep (declared with the sweep section of network.h).
int network_sweep_latches(network_t *network);

int network_cleanup(network_t *network)
{
    int changed = 0;
    // Only the first pass and a pass after the latch sweep look at every
    // node: otherwise the nodes a pass leaves without fanouts are fanins of
    // the ones it deleted, and a long dead chain would cost a walk of the
    // whole network per link.
    bool scan_all = true;
    std::vector<node_t *> freed;
    bool latches_looked_at = false; // and none of their outputs idle
    for (;;) {
        bool pass = false;
        std::vector<node_t *> dead;
        if (scan_all) {
            for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
                node_t *node = static_cast<node_t *>(it->data);
                if (node->type == INTERNAL && list_length(node->fanout) == 0) dead.push_back(node);
            }
        } else {
            std::unordered_set<node_t *> seen;
            for (node_t *node : freed)
                if (node->type == INTERNAL && list_length(node->fanout) == 0 && seen.insert(node).second)
                    dead.push_back(node);
        }
        scan_all = false;
        freed.clear();
        // Deleting one node can free its fanins; they are found next pass.
        for (node_t *node : dead) {
            for (int i = 0; i < node->nin; i++) freed.push_back(node->fanin[i]);
            network_delete_node(network, node);
            pass = true;
        }
        // A latch output loses readers only when a node this pass deleted
        // read it: after a look at every latch found none idle, the fanins
        // of the deleted nodes are all that needs looking at, so that a
        // long dead chain does not cost a walk of the latches per link.
        bool idle_latch = false;
        // (An input of the network that is not a real one is a latch output.)
        if (latches_looked_at) {
            for (node_t *node : freed)
                if (list_length(node->fanout) == 0 && node->type == PRIMARY_INPUT &&
                    !network_is_real_pi(network, node)) {
                    idle_latch = true;
                    break;
                }
        } else {
            for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
                latch_t *latch = static_cast<latch_t *>(it->data);
                if (latch->latch_output != nullptr && list_length(latch->latch_output->fanout) == 0) idle_latch = true;
            }
        }
        latches_looked_at = !idle_latch;
        if (idle_latch) {
            int before = list_length(network->latches) + list_length(network->nodes);
            scan_all = true; // the latch pass may delete nodes of its own
            if (network_sweep_latches(network)) {
                changed = 1;
                // Go round again only when the latch pass really removed
                // something, so that a latch it keeps cannot loop forever.
                if (list_length(network->latches) + list_length(network->nodes) < before) pass = true;
            }
        }
        if (!pass) break;
        changed = 1;
    }
    return changed;
}

int network_collapse(network_t *network)
{
    int changed = 0;
    array_t *order = network_dfs(network);
    for (int i = 0; i < array_n(order); i++) {
        node_t *node = array_fetch(node_t *, order, i);
        if (node->type != INTERNAL) continue;
        bool absorbed = true;
        while (absorbed) {
            absorbed = false;
            for (int k = 0; k < node->nin; k++) {
                if (node_absorb_fanin(node, node->fanin[k])) {
                    absorbed = true;
                    changed = 1;
                    break;
                }
            }
        }
    }
    array_release(order);
    if (network_cleanup(network)) changed = 1;
    return changed;
}
