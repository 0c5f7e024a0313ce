// The sum-of-products text of a node, used by test commands and traces.
#include "optim/NODE/node.h"

// Writes a node's function as text, with phase 0 asking for the complement. node_print_special
// deals with inputs, outputs, constants, buffers and inverters and returns 1 when nothing is left
// to write; on 0, node_print writes the cubes itself. node_print_sop prints a sorted node, and
// node_print_equation puts the node's name in front of that.
int node_print_special(FILE *fp, node_t *node, int phase)
{
    switch (node_function(node)) {
    case NODE_PI: return 1;
    case NODE_PO:
        if (node->fanin[0]->type == PRIMARY_INPUT) fputs(node_display_name(node->fanin[0]), fp);
        return 1;
    // Phase 0 swaps the digit, so constant 0 asked for in phase 0 prints as -1-.
    case NODE_0: fprintf(fp, "-%s-", phase ? "0" : "1"); return 1;
    case NODE_1: fprintf(fp, "-%s-", phase ? "1" : "0"); return 1;
    case NODE_BUF:
        fprintf(fp, "%s%s", node_display_name(node->fanin[0]), phase ? "" : "'");
        return 1;
    case NODE_INV:
        fprintf(fp, "%s%s", node_display_name(node->fanin[0]), phase ? "'" : "");
        return 1;
    default: return 0;
    }
}

void node_print(FILE *fp, node_t *node, int phase)
{
    if (node_print_special(fp, node, phase)) return;
    // The complement is shown around the whole sum, as in (a b' + c)', so the cubes need no
    // change.
    if (!phase) fputc('(', fp);
    for (int k = 0; k < node->F->count; k++) {
        if (k > 0) fputs(" + ", fp);
        unsigned int *c = sf_set(node->F, k);
        bool first = true;
        for (int i = 0; i < node->nin; i++) {
            int v = node_get_literal(c, i);
            if (v == NODE_LIT_EMPTY) node_fatal_error("PRINT", __LINE__, "node_print: corrupt function");
            if (v == NODE_LIT_ABSENT) continue;
            if (!first) fputc(' ', fp);
            fputs(node_display_name(node->fanin[i]), fp);
            if (v == NODE_LIT_NEG) fputc('\'', fp);
            first = false;
        }
    }
    if (!phase) fputs(")'", fp);
}

void node_print_sop(FILE *fp, node_t *node)
{
    node_t *sorted = node_sort_for_printing(node);
    node_print(fp, sorted, 1);
    node_release(sorted);
}

void node_print_equation(FILE *fp, node_t *node)
{
    if (node->type == PRIMARY_INPUT) return;
    // An output driven by an internal node prints no text of its own, so its equation would have
    // an empty right side.
    if (node->type == PRIMARY_OUTPUT && node->fanin[0]->type != PRIMARY_INPUT) return;
    fprintf(fp, "     %s = ", node_display_name(node));
    node_print_sop(fp, node);
    fputc('\n', fp);
}
