// Checking that a network implements its state transition graph: every edge
// is simulated on the BDDs of the outputs, with the present state on the
// latch outputs and the edge's input pattern on the other inputs.
#include <cstring>
#include <vector>

#include "optim/BDD/bdd.h"
#include "optim/COMMAND/command.h"
#include "optim/LATCH/latch.h"
#include "optim/NETWORK/network.h"
#include "optim/NTBDD/ntbdd.h"
#include "optim/ORDER/order.h"
#include "optim/STG/stg.h"

namespace {

// The inputs and outputs the check looks at: all but the clocks and the
// latch controls, as extraction counts them.
struct taken_t {
    std::vector<node_t *> pis, pos;
};

// Both vectors keep the order of the network's own lists. The check depends on this, because
// pattern characters are matched to inputs and outputs by position alone.
taken_t taken_ends(network_t *network)
{
    taken_t t;
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        // A skipped input gets no variable and uses up no pattern character, so the edge strings
        // must not have a column for it.
        if (!network_is_clock_only_pi(network, pi))
            t.pis.push_back(pi);
    }
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (!network_is_latch_control(network, po))
            t.pos.push_back(po);
    }
    return t;
}

// Variable indices: the inputs the outputs reach in depth-first order, then
// the others in table order.
hash_table_t *order_inputs(network_t *network, const taken_t &t)
{
    // The table serves both as the set of leaves where the walk stops and as the result. An index
    // of -1 marks an input that has no number yet.
    hash_table_t *leaves = order_leaves_new();
    for (node_t *pi : t.pis)
        order_leaf_set(leaves, pi, -1);
    array_t *roots = array_new(sizeof(node_t *), (int)t.pos.size() + 1);
    for (node_t *po : t.pos)
        array_insert_last(node_t *, roots, po);
    // Only the indices left in the table matter here, so the returned array of visited nodes is
    // released at once.
    array_t *visited = order_dfs(roots, leaves, 0);
    if (visited != nullptr)
        array_release(visited);
    array_release(roots);
    // Finds the first free index above those the walk gave out. With indices 1, -1 and 0, next
    // becomes 2 and the second input then receives 2.
    int next = 0;
    for (node_t *pi : t.pis) {
        int index = -1;
        order_leaf_lookup(leaves, pi, &index);
        if (index + 1 > next)
            next = index + 1;
    }
    for (node_t *pi : t.pis) {
        int index = -1;
        order_leaf_lookup(leaves, pi, &index);
        if (index < 0)
            order_leaf_set(leaves, pi, next++);
    }
    (void)network;
    return leaves;
}

// The next character of a code or pattern, or none once it has run out.
char next_char(const char *text, size_t &at)
{
    // The 0 returned for a null or exhausted text is neither '0' nor '1', so callers treat that
    // position as unspecified.
    if (text == nullptr || at >= std::strlen(text))
        return 0;
    return text[at++];
}

} // namespace

// Returns 1 when each specified bit of each edge agrees, and also when there are no primary inputs
// or no graph. The early returns all come before the table and the BDD manager exist, so they have
// nothing to release.
int network_stg_check(network_t *network)
{
    if (network_num_pi(network) == 0)
        return 1;
    error_buffer_reset();
    if (!network_check(network)) {
        fprintf(command_error_stream, "network_stg_check: ");
        fprintf(command_error_stream, "network failed network_check\n");
        return 0;
    }
    stg_t *stg = network_stg(network);
    if (stg == nullptr)
        return 1;
    fprintf(command_output_stream, "Checking to see that the network ");
    fprintf(command_output_stream, "covers the STG...\n");
    vertex_t *start = stg_get_start(stg);
    const char *start_code = start != nullptr ? stg_get_state_code(start) : nullptr;
    // A missing start state or code counts as zero bits, which passes only for a network without
    // latches.
    int bits = start_code != nullptr ? (int)strlen(start_code) : 0;
    if (bits != list_length(network->latches)) {
        fprintf(command_error_stream, "network_stg_check: number of latches ");
        fprintf(command_error_stream, "does not match number of encoding bits");
        return 0;
    }

    taken_t t = taken_ends(network);
    hash_table_t *leaves = order_inputs(network, t);
    bdd_manager_t *m = ntbdd_start_manager(hash_table_count(leaves));
    std::vector<bdd_t *> in(t.pis.size()), out(t.pos.size());
    for (size_t i = 0; i < t.pos.size(); i++)
        out[i] = bdd_dup(ntbdd_node_to_bdd(node_get_fanin(t.pos[i], 0), m, leaves));
    for (size_t i = 0; i < t.pis.size(); i++) {
        int index = -1;
        order_leaf_lookup(leaves, t.pis[i], &index);
        in[i] = bdd_get_variable(m, index);
    }

    int ok = 1;
    for (list_item_t *it = stg->edges->first; ok && it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        const char *present = stg_get_state_code(e->from);
        const char *next = stg_get_state_code(e->to);
        if (present == nullptr || next == nullptr) {
            fprintf(command_error_stream, present == nullptr ? "Network_stg_check:  \n" : "Network_stg_check:  ");
            fprintf(command_error_stream, "State %s is missing its encoding\n",
                    stg_get_state_name(present == nullptr ? e->from : e->to));
            ok = 0;
            // Leaves before this edge's cube is made; the cleanup after the loop still runs.
            break;
        }
        const char *input = stg_edge_input_string(e);
        const char *output = stg_edge_output_string(e);
        size_t at_code = 0, at_input = 0;
        // The cube is the product of the fixed inputs. For inputs a, q, b with q a latch output,
        // present code "0" and input "1-", it becomes a AND NOT q, with b left free.
        bdd_t *cube = bdd_one(m);
        for (size_t i = 0; i < t.pis.size(); i++) {
            // Two separate cursors let latch outputs and ordinary inputs be interleaved in any
            // way, as long as each group follows the order of its own string.
            char c = latch_from_node(t.pis[i]) != nullptr ? next_char(present, at_code) : next_char(input, at_input);
            if (c != '0' && c != '1')
                continue;
            bdd_t *more = bdd_and(cube, in[i], 1, c == '1');
            bdd_release(cube);
            cube = more;
        }
        size_t at_next = 0, at_output = 0;
        for (size_t i = 0; ok && i < t.pos.size(); i++) {
            bool latch_input = latch_from_node(t.pos[i]) != nullptr;
            char c = latch_input ? next_char(next, at_next) : next_char(output, at_output);
            // An unspecified output is not checked, but its character has already been consumed,
            // so later outputs stay aligned.
            if (c != '0' && c != '1')
                continue;
            // The cofactor must be constant over all inputs left free. For output a AND b under
            // cube a it is b, which fails whether 0 or 1 is expected.
            bdd_t *value = bdd_cofactor(out[i], cube);
            bool right = bdd_is_tautology(value, c == '1');
            bdd_release(value);
            if (right)
                continue;
            fprintf(command_error_stream, latch_input ? "failed on latch output node " : "failed on output node ");
            fprintf(command_error_stream, "(%s) ", node_display_name(t.pos[i]));
            fprintf(command_error_stream, c == '0' ? "(should have been 0)\n" : "(should have been 1)\n");
            fprintf(command_error_stream, "Present state: %s", present);
            fprintf(command_error_stream, " Input: %s\n", input != nullptr ? input : "");
            error_buffer_append("One of the STG edges did not simulate correctly");
            ok = 0;
        }
        bdd_release(cube);
    }
    // The BDDs are released while their manager still exists; it is ended last.
    for (bdd_t *f : in)
        bdd_release(f);
    for (bdd_t *f : out)
        bdd_release(f);
    hash_table_free(leaves);
    ntbdd_end_manager(m);
    return ok;
}
