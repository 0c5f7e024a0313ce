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
    if (network != nullptr && network->latches != nullptr)
        for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
            out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

inline std::vector<node_t *> io_fanouts_of(node_t *node)
{
    std::vector<node_t *> fanouts;
    if (node->fanout != nullptr)
        for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
            fanouts.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
    return fanouts;
}

// The models of a design's table in the order they were entered.
inline std::vector<blif_model_t *> io_models_of(hash_table_t *models)
{
    std::vector<blif_model_t *> out;
    if (models == nullptr)
        return out;
    hash_gen_t *gen = hash_table_gen_start_ordered(models);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        out.push_back(static_cast<blif_model_t *>(value));
    hash_table_gen_free(gen);
    return out;
}

// Latch kinds by what their control does.
inline bool io_latch_is_level(int type) { return type == LATCH_ACTIVE_HIGH || type == LATCH_ACTIVE_LOW; }
inline bool io_latch_is_edge(int type) { return type == LATCH_RISING_EDGE || type == LATCH_FALLING_EDGE; }
inline bool io_latch_is_tristate(int type) { return type == LATCH_TRISTATE_HIGH || type == LATCH_TRISTATE_LOW; }

// A new inverter between the node and its first fanin; false when the fanin
// could not be swapped (each caller reports that as its own assertion).
bool io_invert_first_fanin(network_t *network, node_t *node);
// A new inverter of the node read by all of the node's other fanouts, then a
// sweep; false when a fanout could not be swapped.
bool io_invert_fanouts(network_t *network, node_t *node);

#endif
