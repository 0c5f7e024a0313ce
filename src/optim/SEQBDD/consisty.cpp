// The consistency method: one transition relation over present states,
// inputs and next states; the image is its conjunction with the states,
// everything but the next states quantified, renamed to present states.
// Also the parts of the set-up and the output checks the methods share.
#include <cstdlib>

#include "optim/SEQBDD/seqbdd.h"
#include "seq_int.h"

// BDDs kept by the range data are its own handles: a later conversion
// through a leaf replaces the handle a node holds.
bdd_t *seq_keep_node_bdd(node_t *node, range_data_t *data, hash_table_t *order)
{
    // A null node gives a null handle, and the release helpers below accept that. The duplicate
    // belongs to the caller, who must release it before the manager ends.
    if (node == nullptr) return nullptr;
    return bdd_dup(ntbdd_node_to_bdd(node, data->manager, order));
}

array_t *seq_keep_node_bdds(array_t *nodes, range_data_t *data, hash_table_t *order)
{
    // The capacity is never asked to be zero. A null or empty list still gives a real, empty
    // array, and the result keeps the positions of the nodes, null entries included.
    array_t *out = array_new(sizeof(bdd_t *), nodes != nullptr && array_n(nodes) > 0 ? array_n(nodes) : 1);
    if (nodes == nullptr) return out;
    for (int i = 0; i < array_n(nodes); i++)
        array_insert_last(bdd_t *, out, seq_keep_node_bdd(array_fetch(node_t *, nodes, i), data, order));
    return out;
}

void seq_release_bdds(array_t *bdds)
{
    // Accepting null lets the tear-down pass fields that the chosen method did not fill. The
    // handles are released first, then the array that held them.
    if (bdds == nullptr) return;
    for (int i = 0; i < array_n(bdds); i++) {
        bdd_t *b = array_fetch(bdd_t *, bdds, i);
        if (b != nullptr) bdd_release(b);
    }
    array_release(bdds);
}

void seq_release_bdd(bdd_t *b)
{
    if (b != nullptr) bdd_release(b);
}

// The manager, the initial states, the smoothing variables and the two
// parallel arrays of present and next variables.
range_data_t *seq_range_data_start(network_t *network, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    range_data_t *data = static_cast<range_data_t *>(zalloc(sizeof(range_data_t)));
    data->method = options->method;
    // The manager gets one variable per entry of the order table, so info->order must be built
    // before this call. It must also exist before the next line, which converts a node inside it.
    data->manager = ntbdd_start_manager(hash_table_count(info->order));
    data->init_states = seq_keep_node_bdd(info->initial_state_output, data, info->order);
    (void)network;
    return data;
}

void seq_range_data_variables(network_t *network, range_data_t *data, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    // These are the inputs listed before the next-state variables were added, so quantifying them
    // removes present states and real inputs and leaves the next states.
    data->smoothing_vars = seq_node_bdd_vars(data->manager, info->all_inputs, info->order);
    hash_table_t *map = seq_next_state_variable_map(info->all_inputs, info->next_state_vars, info->next_state_fns,
                                                    network);
    data->present_vars = seq_present_state_vars(data->manager, info->order, map);
    data->next_vars = seq_next_state_vars(data->manager, info->order, map);
    hash_table_free(map);
    // A second set of handles on the same variables. The tear-down releases this array and
    // present_vars separately, so sharing handles would release them twice.
    data->present_state_vars = array_new(sizeof(bdd_t *), array_n(data->present_vars) > 0 ? array_n(data->present_vars) : 1);
    for (int i = 0; i < array_n(data->present_vars); i++)
        array_insert_last(bdd_t *, data->present_state_vars, bdd_dup(array_fetch(bdd_t *, data->present_vars, i)));
    if (options->verbosity > 2) seq_print_order(info->order);
}

void seq_range_data_end(range_data_t *data)
{
    // All handles go before the manager they live in is ended, and the structure itself goes last.
    seq_release_bdd(data->equivalence);
    seq_release_bdd(data->init_states);
    seq_release_bdd(data->transition);
    seq_release_bdds(data->present_state_vars);
    seq_release_bdds(data->smoothing_vars);
    seq_release_bdds(data->present_vars);
    seq_release_bdds(data->next_vars);
    seq_release_bdds(data->output_equivs);
    seq_release_bdds(data->conjuncts);
    seq_release_bdds(data->next_state_bdds);
    ntbdd_end_manager(data->manager);
    std::free(data);
}

// ---------------------------------------------------------------------------
// Output checks
// ---------------------------------------------------------------------------

int range_check_outputs(bdd_t *states, range_data_t *data, seq_verify_options_t *options)
{
    // Without per-output conditions there is nothing to fail. Otherwise the states must imply the
    // condition of every output, and the first one that does not is reported and ends the check.
    if (data->output_equivs == nullptr) return 1;
    for (int i = 0; i < array_n(data->output_equivs); i++) {
        bdd_t *e = array_fetch(bdd_t *, data->output_equivs, i);
        if (bdd_leq(states, e, 1, 1)) continue;
        seq_report_failing_minterm(states, e, options->network_info->order);
        return 0;
    }
    return 1;
}

int range_consistency_check(bdd_t *states, range_data_t *data, seq_verify_options_t *options)
{
    // The single condition is null unless a product machine was set up, and then the check passes.
    // The states pass when they are contained in the equivalence; otherwise one failing minterm is
    // reported.
    if (data->equivalence == nullptr || bdd_leq(states, data->equivalence, 1, 1)) return 1;
    seq_report_failing_minterm(states, data->equivalence, options->network_info->order);
    return 0;
}

// ---------------------------------------------------------------------------
// Consistency
// ---------------------------------------------------------------------------

range_data_t *range_consistency_init(network_t *network, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    range_data_t *data = seq_range_data_start(network, options);
    // Left null for a single machine, which makes range_consistency_check accept any states.
    if (options->product_machine) data->equivalence = seq_keep_node_bdd(info->equiv_output, data, info->order);
    data->transition = seq_keep_node_bdd(info->transition_output, data, info->order);
    seq_range_data_variables(network, data, options);
    return data;
}

bdd_t *range_consistency_image(bdd_t *from, range_data_t *data, seq_verify_options_t *)
{
    // For one latch with next state y = not x, the relation is y XNOR (not x). From x = 0, the
    // conjunction with x quantified leaves y = 1, and the substitution turns that into x = 1. The
    // caller owns the image, and from is not released here.
    bdd_t *product = bdd_and_smooth(data->transition, from, data->smoothing_vars);
    bdd_t *image = bdd_substitute(product, data->next_vars, data->present_vars);
    bdd_release(product);
    return image;
}

void range_consistency_free(range_data_t *data, seq_verify_options_t *)
{
    seq_range_data_end(data);
}
