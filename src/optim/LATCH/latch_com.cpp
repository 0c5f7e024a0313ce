// The command print_latch.
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

// Writes one line per latch to the command output: its two end nodes, the initial and current
// values as numeric codes and, unless -s is given, the type and the control node. com_print_latch
// walks the network's latch list when no names follow the options; otherwise it resolves the names
// to nodes and looks up the latch that each one ends.
static void print_latch(latch_t *latch, bool brief)
{
    FILE *out = command_output_stream;
    fprintf(out, "input: %s output: %s", node_display_name(latch->latch_input), node_display_name(latch->latch_output));
    fprintf(out, " init val: %d cur val: %d", latch->initial_value, latch->current_value);
    if (!brief) {
        if (latch->control != nullptr)
            fprintf(out, " type: %s control: %s", latch_type_name(latch->synch_type), node_display_name(latch->control));
        else
            fprintf(out, " type: %s control: none", latch_type_name(latch->synch_type));
    }
    fputc('\n', out);
}

int com_print_latch(network_t **network, int argc, char **argv)
{
    bool brief = false;
    int c;
    command_getopt_reset();
    while ((c = command_getopt(argc, argv, "s")) != -1) {
        if (c == 's') {
            brief = true;
        } else {
            fprintf(command_error_stream, "usage: print_latch [-s] n1 n2 ... \n");
            return 1;
        }
    }
    // Falls back to 1, the word after the command name, if the parser left no positive index. For
    // "print_latch -s a" with parsing ended at 2, the list reader below gets the two words "-s a".
    int first = command_optind > 0 ? command_optind : 1;
    if (first >= argc) {
        for (list_item_t *it = (*network)->latches->first; it != nullptr; it = it->next)
            print_latch(static_cast<latch_t *>(it->data), brief);
        return 0;
    }
    // The node list reads the words after the options; its first word
    // stands for the command name.
    array_t *nodes = get_node_list(*network, argc - first + 1, argv + first - 1);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        // Nodes of other types skip the lookup, since only primary inputs and outputs can end a
        // latch.
        latch_t *latch = (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) ? latch_from_node(node) : nullptr;
        if (latch == nullptr)
            fprintf(command_output_stream, "\tNode %s is not a latch input or output\n", node_display_name(node));
        else
            print_latch(latch, brief);
    }
    array_release(nodes);
    return 0;
}

void latch_init() { command_add("print_latch", com_print_latch, 0); }
