// The built-ins that keep copies of networks: undo, _best and the literal
// loop of source -l.
#include <cstdlib>

#include "optim/COMMAND/command.h"
#include "optim/COMMAND/command_int.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"
#include "util/util.h"

// No command saves a network for undo, so the slot stays empty; it is kept
// so that undo behaves as the shell's users know it.
static network_t *undo_network = nullptr;

// Clears the pointer after freeing, so a later undo finds the slot empty instead of a dead
// network.
void command_undo_end()
{
    network_free(undo_network);
    undo_network = nullptr;
}

int com_undo(network_t **network, int argc, char **argv)
{
    (void)argv;
    if (argc != 1) {
        std::fprintf(command_error_stream, "usage: undo\n");
        return 1;
    }
    if (undo_network == nullptr) {
        std::fprintf(command_error_stream, "undo: no network currently saved\n");
        return 1;
    }
    // The two networks change places, so neither is freed and a second undo would swap them back.
    network_t *saved = undo_network;
    undo_network = *network;
    *network = saved;
    return 0;
}

static int network_factored_literals(network_t *network)
{
    int sum = 0;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type == INTERNAL)
            sum += factor_num_literal(node);
    }
    return sum;
}

struct best_slot_t {
    network_t *network;
    int literals; // -1: nothing saved
};

// Two slots keep _best and source -l from measuring against each other's networks.
static best_slot_t best_command_slot = {nullptr, -1};
static best_slot_t best_source_slot = {nullptr, -1};

void command_best_reset()
{
    network_free(best_command_slot.network);
    network_free(best_source_slot.network);
    best_command_slot = {nullptr, -1};
    best_source_slot = {nullptr, -1};
}

// With 50 literals saved, a network of 60 is replaced by a copy of the saved one, while one of 50
// or 45 becomes the new saved copy.
int com_best(network_t **network, int argc, char **argv)
{
    (void)argc;
    (void)argv;
    int sum = network_factored_literals(*network);
    if (best_command_slot.network != nullptr && best_command_slot.literals < sum) {
        // The slot keeps its own network and hands out a duplicate, so later commands can change
        // the current one without touching the saved one.
        network_free(*network);
        *network = network_dup(best_command_slot.network);
        return 0;
    }
    network_free(best_command_slot.network);
    best_command_slot.network = network_dup(*network);
    best_command_slot.literals = sum;
    return 0;
}

// Only a strictly smaller count earns another run: after 40, a run giving 40 restores the saved
// copy and returns 1, which ends the loop.
int command_source_keep_best(network_t **network, int literal_loop)
{
    if (!literal_loop)
        return 1;
    int sum = network_factored_literals(*network);
    if (best_source_slot.network == nullptr || sum < best_source_slot.literals) {
        network_free(best_source_slot.network);
        best_source_slot.network = network_dup(*network);
        best_source_slot.literals = sum;
        return 0;
    }
    network_free(*network);
    *network = network_dup(best_source_slot.network);
    return 1;
}
