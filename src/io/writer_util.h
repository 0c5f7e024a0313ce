// Small pieces the netlist writers' passes share: snapshots of a network's
// lists (the passes add and delete nodes and latches while they walk them)
// and inverters put in front of a node or after it.
#ifndef TARNVEL_IO_WRITER_UTIL_H
#define TARNVEL_IO_WRITER_UTIL_H

#include <vector>

#include "io/io.h"

inline std::vector<node_t *> io_nodes_of(list_t *list)
{
    std::vector<node_t *> nodes;
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        nodes.push_back(static_cast<node_t *>(it->data));
    return nodes;
}

inline std::vector<latch_t *> io_latches_of(network_t *network)
{
    std::vector<latch_t *> out;
    if (network->latches != nullptr)
        for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
            out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

// A new inverter between the node and its first fanin; false when the fanin
// could not be swapped (each caller reports that as its own assertion).
bool io_invert_first_fanin(network_t *network, node_t *node);
// A new inverter of the node read by all of the node's other fanouts, then a
// sweep; false when a fanout could not be swapped.
bool io_invert_fanouts(network_t *network, node_t *node);

#endif
