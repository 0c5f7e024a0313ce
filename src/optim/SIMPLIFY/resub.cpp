// Algebraic resubstitution: each node is divided by the existing nodes that
// share a fanin with it, and rewritten over the divisors that divide it.
#include <cstring>

#include "optim/COMMAND/command.h"
#include "optim/SIMPLIFY/simplify.h"

int resub_node(node_t *f, int use_complement)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT) return 0;
    // Fixed before the first substitution: rewriting f changes its fanins.
    array_t *candidates = array_new(sizeof(node_t *), 16);
    for (int i = 0; i < f->nin; i++) {
        array_t *out = network_tfo(f->fanin[i], 1);
        array_concat(candidates, out);
        array_release(out);
    }
    array_sort(candidates, node_compare_id);
    array_unique(candidates, node_compare_id);
    int changed = 0;
    for (int i = 0; i < array_n(candidates); i++)
        if (node_substitute(f, array_fetch(node_t *, candidates, i), use_complement)) changed = 1;
    array_release(candidates);
    return changed;
}

void resub_network(network_t *network, int use_complement)
{
    for (;;) {
        int changed = 0;
        for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next)
            if (resub_node(static_cast<node_t *>(it->data), use_complement)) changed = 1;
        if (!changed) return;
    }
}

static void resub_usage()
{
    FILE *fp = command_error_stream;
    std::fprintf(fp, "usage: resub [-abd] [node-list]\n");
    std::fprintf(fp, "    -a\t\tAlgebraic resubstitution (default).\n");
    std::fprintf(fp, "    -b\t\tBoolean resubstitution.\n");
    std::fprintf(fp, "    -d\t\tDon't use complement (in algebraic resubstitution).\n");
}

static void boolean_warning()
{
    std::fprintf(command_error_stream, "Warning!: Boolean resub has not been ");
    std::fprintf(command_error_stream, "implemented, algebraic resub is used.\n");
}

int com_resub(network_t **network, int argc, char **argv)
{
    int boolean = 0, use_complement = 1;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "abd")) != -1) {
        switch (c) {
        case 'a': boolean = 0; break;
        case 'b': boolean = 1; break;
        case 'd': use_complement = 0; break;
        default: resub_usage(); return 1;
        }
    }
    if (command_optind >= argc) {
        if (boolean) {
            boolean_warning();
            resub_network(*network, 1);
        } else {
            resub_network(*network, use_complement);
        }
        return 0;
    }
    array_t *nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (boolean) {
            boolean_warning();
            resub_node(node, 1);
        } else {
            resub_node(node, use_complement);
        }
    }
    array_release(nodes);
    return 0;
}

void resub_init()
{
    command_add("resub", com_resub, 1);
}
