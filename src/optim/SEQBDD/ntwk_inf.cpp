// The description of a machine that the range methods work from, built into
// the network itself: the initial-state output, one next-state variable per
// latch, the per-latch XNOR conjuncts or the transition relation, and, for
// two machines, the product machine whose XNOR outputs say where they agree.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SEQBDD/seqbdd.h"

static const char *const NTWK_INF = "optim/SEQBDD/NTWK_INF";

[[noreturn]] static void info_assert_failed(int line)
{
    // Output already printed is flushed first, because abort need not write out buffered streams.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", NTWK_INF, line);
    std::fflush(stderr);
    std::abort();
}
// The condition is evaluated in every build, so the lookups below that fill a variable inside an
// assertion do take place. The do-while form makes the macro a single statement.
#define INFO_ASSERT(cond) \
    do { \
        if (!(cond)) info_assert_failed(__LINE__); \
    } while (0)

static array_t *node_array()
{
    return array_new(sizeof(node_t *), 8);
}

static int free_name_key(void *key, void *, void *)
{
    // For tables whose keys were made with dup_string. It must run just before the table is freed,
    // since the keys dangle afterwards.
    std::free(key);
    return HASH_CONTINUE;
}

seq_network_info_t *seq_network_info_new()
{
    // Fields start out null, and seq_network_info_free relies on that for a description that was
    // only partly filled.
    return static_cast<seq_network_info_t *>(zalloc(sizeof(seq_network_info_t)));
}

void seq_network_info_free(seq_network_info_t *info)
{
    // The arrays hold pointers to nodes of the network, so the arrays are released but not the
    // nodes. The keys of output_machine are private copies and are freed before their table.
    if (info == nullptr) return;
    array_t *arrays[] = {info->next_state_vars, info->all_inputs,   info->real_inputs, info->next_state_fns,
                         info->machine_relations, info->output_xnors, info->latch_xnors};
    for (array_t *a : arrays)
        if (a != nullptr) array_release(a);
    if (info->order != nullptr) hash_table_free(info->order);
    if (info->output_machine != nullptr) {
        hash_table_foreach(info->output_machine, free_name_key, nullptr);
        hash_table_free(info->output_machine);
    }
    std::free(info);
}

// The second machine's node steps aside under "name:0"; should the machine
// already hold that name too, the suffix repeats until the name is free.
static void rename_aside(network_t *network, node_t *node)
{
    // A node "f" becomes "f:0", or "f:0:0" when "f:0" is already held.
    std::string s = std::string(node->name) + ":0";
    while (network_find_node(network, s.c_str()) != nullptr) s += ":0";
    network_change_name(network, node, dup_string(s.c_str()));
}

// Adds a node; a name another node already holds gives way to a fresh
// default name, so that machines with clashing internal names still combine.
static void add_node_named(network_t *network, node_t *node)
{
    // The name must be gone before the node is added, because the network looks nodes up by name.
    if (node->name != nullptr && network_find_node(network, node->name) != nullptr) {
        std::free(node->name);
        node->name = nullptr;
    }
    network_add_node(network, node);
}

static node_t *driver_of(node_t *node)
{
    // An output stands for the function of its single fanin; other nodes stand for themselves.
    return node->type == PRIMARY_OUTPUT ? node_get_fanin(node, 0) : node;
}

node_t *seq_initial_state_node(network_t *network)
{
    // Starting from constant 1, each latch with a known value adds one literal. Latches starting
    // at 0, 1 and don't-care with outputs a, b and c give a' b, leaving c free; a machine without
    // latches gives 1.
    node_t *acc = node_constant(1);
    // The loop goes on after a bad latch, so all of them are reported before null is returned.
    int proper = 1;
    list_gen_t *gen;
    latch_t *latch;
    foreach_latch(network, gen, latch)
    {
        node_t *out = latch_get_output(latch);
        int phase;
        switch (latch_get_initial_value(latch)) {
        case LATCH_INIT_0:
        case LATCH_INIT_RESET: phase = 0; break;
        case LATCH_INIT_1:
        case LATCH_INIT_PRESET: phase = 1; break;
        case LATCH_INIT_DC: continue;
        default:
            std::fprintf(korout, "Latch with input: %s and output: %s is not properly initialized. \n",
                         node_display_name(latch_get_input(latch)), node_display_name(out));
            proper = 0;
            continue;
        }
        acc = node_and_release(acc, node_literal(out, phase));
    }
    if (!proper) {
        // No state of this machine can be called initial: the callers stop.
        node_release(acc);
        return nullptr;
    }
    // The function returns the new primary output, not the AND node that drives it.
    acc->name = dup_string("initial_state");
    add_node_named(network, acc);
    return network_add_primary_output(network, acc);
}

node_t *seq_xnor_conjunction(network_t *network, array_t *a, array_t *b, const char *name, array_t *record)
{
    // The lists are paired by position, so they must be equally long and in matching order.
    INFO_ASSERT(array_n(a) == array_n(b));
    int n = array_n(a);
    std::vector<node_t *> xnors;
    for (int i = 0; i < n; i++) {
        // The XNOR reads the drivers rather than the output nodes. This is what lets
        // seq_product_network delete the paired outputs afterwards without touching the
        // comparison.
        node_t *x = driver_of(array_fetch(node_t *, a, i));
        node_t *y = driver_of(array_fetch(node_t *, b, i));
        node_t *lx = node_literal(x, 1), *ly = node_literal(y, 1);
        node_t *e = node_xnor(lx, ly);
        node_release(lx);
        node_release(ly);
        // Each XNOR becomes a node of its own, so a caller that passes record can keep using it
        // even when the conjunction is deleted.
        network_add_node(network, e);
        xnors.push_back(e);
        if (record != nullptr) array_insert_last(node_t *, record, e);
    }
    node_t *result;
    // No pairs means nothing can disagree, so the result is constant 1. That is also the neutral
    // value when seq_machine_latches ANDs the relation of a machine without latches.
    if (n == 0) {
        result = node_constant(1);
    } else {
        result = node_literal(xnors[0], 1);
        for (int i = 1; i < n; i++) result = node_and_release(result, node_literal(xnors[i], 1));
    }
    if (name != nullptr) result->name = dup_string(name);
    add_node_named(network, result);
    return result;
}

// ---------------------------------------------------------------------------
// Supports and depth-first input orders
// ---------------------------------------------------------------------------

array_t *seq_function_supports(network_t *network, array_t *functions)
{
    // Bit numbers in the supports are positions in the primary-input list. seq_variable_order
    // numbers the inputs by the same walk, so its positions can be tested against these sets.
    hash_table_t *position = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    int m = 0;
    list_gen_t *gen;
    node_t *pi;
    foreach_primary_input(network, gen, pi) hash_table_insert(position, pi, reinterpret_cast<void *>((intptr_t)m++));
    array_t *supports = array_new(sizeof(var_set_t *), array_n(functions) > 0 ? array_n(functions) : 1);
    for (int i = 0; i < array_n(functions); i++) {
        var_set_t *s = var_set_new(m);
        // The visited table is new for each function, because logic shared by two functions must
        // count towards both supports.
        hash_table_t *seen = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
        std::vector<node_t *> stack{array_fetch(node_t *, functions, i)};
        // An explicit stack walks the fanin cone. A node may be pushed several times through
        // different fanouts, and the test after the pop makes sure it is expanded once. With
        // inputs a, b, c, a function of a and c gives the set {0, 2}.
        while (!stack.empty()) {
            node_t *node = stack.back();
            stack.pop_back();
            if (hash_table_lookup(seen, node)) continue;
            hash_table_insert(seen, node, nullptr);
            void *value = nullptr;
            if (node->type == PRIMARY_INPUT && hash_table_lookup(position, node, &value))
                var_set_set_elt(s, (int)reinterpret_cast<intptr_t>(value));
            for (int k = 0; k < node->nin; k++) stack.push_back(node->fanin[k]);
        }
        hash_table_free(seen);
        array_insert_last(var_set_t *, supports, s);
    }
    hash_table_free(position);
    return supports;
}

static void free_supports(array_t *supports)
{
    // The sets were allocated one per function and belong to the array, so they go before it.
    for (int i = 0; i < array_n(supports); i++) var_set_free(array_fetch(var_set_t *, supports, i));
    array_release(supports);
}

array_t *seq_dfs_inputs(network_t *network, array_t *nodes, int keep_order)
{
    array_t *out = node_array();
    // A null or empty list gives an empty array rather than null, so callers can loop over the
    // result and release it without a test.
    if (nodes == nullptr || array_n(nodes) == 0) return out;
    hash_table_t *leaves = order_leaves_new();
    list_gen_t *gen;
    node_t *pi;
    // Every input starts at -1, meaning not reached. The depth-first walk numbers the ones it
    // meets, and those still negative afterwards are left out of the result.
    foreach_primary_input(network, gen, pi) order_leaf_set(leaves, pi, -1);
    array_t *visited = order_dfs(nodes, leaves, keep_order);
    if (visited != nullptr) array_release(visited);
    // The inputs are placed by their number instead of being sorted. If a, b, c carry -1, 1, 0,
    // the slots become c, b and the count is 2.
    std::vector<node_t *> by_number(network_num_pi(network), nullptr);
    int count = 0;
    foreach_primary_input(network, gen, pi)
    {
        int index = -1;
        order_leaf_lookup(leaves, pi, &index);
        if (index >= 0 && index < (int)by_number.size()) {
            by_number[index] = pi;
            if (index + 1 > count) count = index + 1;
        }
    }
    for (int i = 0; i < count; i++)
        if (by_number[i] != nullptr) array_insert_last(node_t *, out, by_number[i]);
    hash_table_free(leaves);
    return out;
}

array_t *seq_other_outputs(network_t *network, array_t *functions)
{
    // Collects the primary outputs that are not among the given functions, in the network's output
    // order.
    hash_table_t *in_f = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (int i = 0; i < array_n(functions); i++) hash_table_insert(in_f, array_fetch(node_t *, functions, i), nullptr);
    array_t *out = node_array();
    list_gen_t *gen;
    node_t *po;
    foreach_primary_output(network, gen, po)
        if (!hash_table_lookup(in_f, po)) array_insert_last(node_t *, out, po);
    hash_table_free(in_f);
    return out;
}

array_t *seq_order_next_state_functions(network_t *network, array_t *functions, seq_verify_options_t *options)
{
    // The ordering works on the supports alone and returns positions. An order of 2, 0, 1 puts
    // functions[2] first, then functions[0] and functions[1].
    array_t *supports = seq_function_supports(network, functions);
    array_t *order = order_transition_functions(supports, options);
    // A shorter or longer order would drop or repeat latches, and the next-state variables are
    // later paired with this list by position.
    INFO_ASSERT(array_n(order) == array_n(functions));
    array_t *ordered = node_array();
    for (int k = 0; k < array_n(order); k++)
        array_insert_last(node_t *, ordered, array_fetch(node_t *, functions, array_fetch(int, order, k)));
    array_release(order);
    free_supports(supports);
    return ordered;
}

hash_table_t *seq_variable_order(network_t *network, array_t *functions, array_t *next_state_vars)
{
    // T: the inputs not placed yet, walked in insertion (primary-input) order.
    hash_table_t *remaining = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    // Kept whole while remaining shrinks, because positions are still needed for inputs that were
    // already placed.
    hash_table_t *position = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    int m = 0;
    list_gen_t *gen;
    node_t *pi;
    foreach_primary_input(network, gen, pi)
    {
        hash_table_insert(remaining, pi, reinterpret_cast<void *>((intptr_t)m));
        hash_table_insert(position, pi, reinterpret_cast<void *>((intptr_t)m));
        m++;
    }
    // Aborts on a node that is not a primary input, so such a node cannot get a made-up position.
    auto position_of = [&](node_t *node) {
        void *value = nullptr;
        INFO_ASSERT(hash_table_lookup(position, node, &value));
        return (int)reinterpret_cast<intptr_t>(value);
    };
    // Nonzero only when the node was still unplaced. The later passes use this to avoid placing an
    // input twice.
    auto take = [&](node_t *node) {
        void *key = node;
        return hash_table_delete(remaining, &key);
    };
    array_t *supports = seq_function_supports(network, functions);
    // Inputs are met function by function in the given order, which the interleaving below depends
    // on. The inputs of the remaining outputs are gathered separately.
    array_t *d = seq_dfs_inputs(network, functions, 1);
    array_t *others = seq_other_outputs(network, functions);
    array_t *e = seq_dfs_inputs(network, others, 0);
    array_release(others);

    std::vector<node_t *> list;
    var_set_t *placed = var_set_new(m);
    int j = 0;
    // Each function's new inputs come first, then its next-state variable. With f0 on a, b and f1
    // on b, c, and the walk giving a, b, c, the first round places a, b, y0 and stops at c; the
    // second places c, y1. The list is a, b, y0, c, y1.
    for (int i = 0; i < array_n(functions); i++) {
        var_set_t *s = array_fetch(var_set_t *, supports, i);
        while (j < array_n(d)) {
            node_t *input = array_fetch(node_t *, d, j);
            int p = position_of(input);
            if (!var_set_get_elt(s, p)) break;
            // placed is the union of the supports of the earlier functions. An input found there
            // should already have been listed, so meeting it now means the walk and the supports
            // disagree.
            INFO_ASSERT(!var_set_get_elt(placed, p));
            list.push_back(input);
            take(input);
            j++;
        }
        // The variable was itself added as a primary input, so it has to leave remaining too, or
        // the last pass would list it again.
        node_t *y = array_fetch(node_t *, next_state_vars, i);
        list.push_back(y);
        take(y);
        var_set_or(placed, placed, s);
    }
    // Inputs reached from the other outputs follow, in their own depth-first order. Those already
    // placed for a next-state function are skipped.
    for (int k = 0; k < array_n(e); k++) {
        node_t *input = array_fetch(node_t *, e, k);
        if (take(input)) list.push_back(input);
    }
    // Whatever no earlier pass placed goes last, in primary-input order, so that even an input
    // nothing reads gets an index.
    std::vector<node_t *> rest;
    hash_gen_t *hg = hash_table_gen_start_ordered(remaining);
    void *key = nullptr;
    while (hash_table_gen_next(hg, &key)) rest.push_back(static_cast<node_t *>(key));
    hash_table_gen_free(hg);
    for (node_t *n : rest) list.push_back(n);
    // Every primary input must appear, next-state variables included. The indices then run from 0
    // to m-1, matching a manager created with one variable per table entry.
    INFO_ASSERT((int)list.size() == m);

    hash_table_t *order = order_leaves_new();
    for (size_t k = 0; k < list.size(); k++) order_leaf_set(order, list[k], (int)k);
    var_set_free(placed);
    array_release(d);
    array_release(e);
    free_supports(supports);
    hash_table_free(remaining);
    hash_table_free(position);
    return order;
}

// ---------------------------------------------------------------------------
// The description of one machine
// ---------------------------------------------------------------------------

// The name a latch input is known by: a latch input's output node carries a
// made-up name when its driver holds the signal's name (as read from BLIF),
// so the driver's name stands for it then, as in its display name.
static const char *function_name(network_t *network, node_t *f)
{
    // Applies to outputs that feed latches; real outputs and internal nodes keep their own name.
    if (f->type == PRIMARY_OUTPUT && !network_is_real_po(network, f) && f->nin == 1) {
        node_t *driver = f->fanin[0];
        // The driver's name identifies the latch input only if the driver feeds a single primary
        // output. With two or more, the same name would stand for several of them, so the output's
        // own name is used.
        int outputs = 0;
        for (list_item_t *it = driver->fanout->first; it != nullptr; it = it->next)
            if (static_cast<node_fanout_t *>(it->data)->fanout->type == PRIMARY_OUTPUT) outputs++;
        if (outputs == 1 && driver->name != nullptr) return driver->name;
    }
    return f->name;
}

static void seq_next_state_variables(network_t *network, seq_network_info_t *info)
{
    info->next_state_vars = node_array();
    // Variable i belongs to function i, and later code pairs the two arrays by this position. The
    // position also goes into the name: the function "s" at place 3 gives "s:y3", from which
    // manual_order_lookup recovers "s".
    for (int i = 0; i < array_n(info->next_state_fns); i++) {
        node_t *f = array_fetch(node_t *, info->next_state_fns, i);
        std::string name = std::string(function_name(network, f)) + ":y" + std::to_string(i);
        node_t *y = node_allocate();
        y->name = dup_string(name.c_str());
        if (network_find_node(network, y->name) != nullptr) {
            std::free(y->name);
            y->name = nullptr;
        }
        // The variable becomes a primary input, so it takes part in the variable order. all_inputs
        // was filled earlier and does not contain it, which keeps it out of the smoothing
        // variables.
        network_add_primary_input(network, y);
        array_insert_last(node_t *, info->next_state_vars, y);
    }
}

// The two machines' relations of a product machine, ANDed.
static void seq_machine_latches(network_t *network, seq_network_info_t *info)
{
    info->machine_relations = node_array();
    node_t *relation[2];
    for (int m = 0; m < 2; m++) {
        // The variables and functions of one machine are gathered in step, so the pairs stay
        // aligned for the conjunction.
        array_t *ys = node_array(), *fs = node_array();
        for (int i = 0; i < array_n(info->next_state_fns); i++) {
            node_t *f = array_fetch(node_t *, info->next_state_fns, i);
            void *value = nullptr;
            // The table is searched by the function's current name. This is why
            // seq_product_network enters the copied outputs again under the names they ended up
            // with.
            INFO_ASSERT(hash_table_lookup(info->output_machine, f->name, &value));
            if ((int)reinterpret_cast<intptr_t>(value) != m) continue;
            array_insert_last(node_t *, ys, array_fetch(node_t *, info->next_state_vars, i));
            array_insert_last(node_t *, fs, f);
        }
        relation[m] = seq_xnor_conjunction(network, ys, fs, nullptr, nullptr);
        array_insert_last(node_t *, info->machine_relations, relation[m]);
        array_release(ys);
        array_release(fs);
    }
    // Both relations stay available as nodes in machine_relations, and their AND becomes the
    // transition output of the whole product.
    node_t *l0 = node_literal(relation[0], 1), *l1 = node_literal(relation[1], 1);
    node_t *both = node_and(l0, l1);
    node_release(l0);
    node_release(l1);
    both->name = dup_string("consistency:output");
    add_node_named(network, both);
    info->transition_output = network_add_primary_output(network, both);
}

void seq_network_info(network_t *network, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    if (options->verbosity > 0) seq_report_time(options, "extract network info");
    // Both lists must be taken before the next-state variables are added. all_inputs holds present
    // states and real inputs, real_inputs just the latter.
    info->all_inputs = node_array();
    info->real_inputs = node_array();
    list_gen_t *gen;
    node_t *pi;
    foreach_primary_input(network, gen, pi)
    {
        array_insert_last(node_t *, info->all_inputs, pi);
        if (network_is_real_pi(network, pi)) array_insert_last(node_t *, info->real_inputs, pi);
    }
    info->initial_state_output = seq_initial_state_node(network);
    // Leaves the description incomplete after a badly initialized latch. Callers have to test
    // initial_state_output before using the order or the next-state lists.
    if (info->initial_state_output == nullptr) return;

    // The functions are gathered in latch order and then rearranged, so a latch's position no
    // longer tells its function's position. seq_next_state_variable_map restores that link by
    // lookup.
    array_t *functions = node_array();
    latch_t *latch;
    foreach_latch(network, gen, latch) array_insert_last(node_t *, functions, latch_get_input(latch));
    info->next_state_fns = seq_order_next_state_functions(network, functions, options);
    array_release(functions);
    // This method gets no next-state variables and no variable order, so info->order stays unset
    // on this path.
    if (options->method == SEQ_METHOD_BULL) return;

    seq_next_state_variables(network, info);
    if (options->method == SEQ_METHOD_PRODUCT) {
        // The separate XNORs are what this method keeps. The conjunction comes as a by-product and
        // is deleted, while the recorded XNOR nodes stay in the network.
        info->latch_xnors = node_array();
        node_t *all = seq_xnor_conjunction(network, info->next_state_vars, info->next_state_fns, nullptr,
                                           info->latch_xnors);
        network_delete_node(network, all);
    } else if (options->method == SEQ_METHOD_CONSISTENCY) {
        if (info->product_machine) {
            seq_machine_latches(network, info);
        } else {
            node_t *r = seq_xnor_conjunction(network, info->next_state_vars, info->next_state_fns,
                                             "consistency:output", nullptr);
            info->transition_output = network_add_primary_output(network, r);
        }
    } else {
        node_fatal_error(NTWK_INF, __LINE__, "unregistered range computation method");
    }
    // Runs after the next-state variables and the relation have been added, because the order must
    // cover every primary input. An order file then overrides the indices; a name it lacks sets
    // order_failed instead of stopping here.
    info->order = seq_variable_order(network, info->next_state_fns, info->next_state_vars);
    if (options->order_file_given && manual_order_read(info->order, options) != 0) info->order_failed = 1;
}

// ---------------------------------------------------------------------------
// The product of two machines
// ---------------------------------------------------------------------------

namespace {

// Working state of one combination. The names in inputs are owned copies to be freed, while the
// node pointers in both tables are borrowed from the two networks.
struct product_t {
    network_t *from;            // network 1
    network_t *to;              // network 2, which becomes the product
    hash_table_t *inputs;       // owned name -> node of network 2
    hash_table_t *copies;       // node of network 1 -> its copy
};

node_t *seq_copy_cone(product_t &p, node_t *node)
{
    // A node reached by several paths is copied once and then found here, so logic shared in
    // network 1 stays shared in the product.
    void *value = nullptr;
    if (hash_table_lookup(p.copies, node, &value)) return static_cast<node_t *>(value);
    node_t *copy;
    if (node->type == PRIMARY_INPUT) {
        // Inputs are not copied but looked up by their name in network 1. They must therefore be
        // entered before the first cone is copied.
        INFO_ASSERT(hash_table_lookup(p.inputs, node->name, &value));
        copy = static_cast<node_t *>(value);
    } else if (node->type == PRIMARY_OUTPUT) {
        node_t *c = seq_copy_cone(p, node_get_fanin(node, 0));
        // An output driven directly by an input gets a buffer in between. The name exchange below
        // then works on the buffer, and the input keeps the name the two machines share.
        if (c->type == PRIMARY_INPUT) {
            c = node_literal(c, 1);
            network_add_node(p.to, c);
        }
        copy = network_add_primary_output(p.to, c);
        // Making an output moves the driver's name to it; the copies keep
        // the first machine's names instead: the driver its own, the output
        // the output's (when the product has no other node of that name).
        network_swap_names(p.to, copy, c);
        if (network_find_node(p.to, node->name) == nullptr) network_change_name(p.to, copy, dup_string(node->name));
    } else {
        // The fanins are copied first, since the duplicate still points into network 1. Its
        // pointers are replaced before it joins the product, so no edge crosses between the
        // networks.
        std::vector<node_t *> fanins;
        for (int i = 0; i < node->nin; i++) fanins.push_back(seq_copy_cone(p, node->fanin[i]));
        copy = node_duplicate(node);
        for (int i = 0; i < node->nin; i++) copy->fanin[i] = fanins[i];
        // The short name belongs to network 1 and is dropped, so that it is not carried into a
        // network with short names of its own.
        std::free(copy->short_name);
        copy->short_name = nullptr;
        add_node_named(p.to, copy);
    }
    hash_table_insert(p.copies, node, copy);
    return copy;
}

int free_key(void *key, void *, void *)
{
    std::free(key);
    return HASH_CONTINUE;
}

} // namespace

void seq_product_network(network_t *network1, network_t *network2, seq_verify_options_t *options)
{
    // network2 is changed in place and becomes the product; network1 is read and copied from.
    seq_network_info_t *info = options->network_info;
    if (options->verbosity > 0) seq_report_time(options, "compute product network");
    product_t p{network1, network2, hash_table_create(hash_table_compare_strings, hash_table_hash_string),
                hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer)};

    // 1. The first machine's inputs: its present-state inputs become new
    //    inputs of the product, its real inputs are the second machine's.
    list_gen_t *gen;
    node_t *node;
    foreach_primary_input(network1, gen, node)
    {
        node_t *target;
        if (!network_is_real_pi(network1, node)) {
            // If both machines have a state input x, the second machine's becomes "x:0" and the
            // new input takes the name x.
            node_t *clash = network_find_node(network2, node->name);
            if (clash != nullptr) rename_aside(network2, clash);
            target = node_allocate();
            target->name = dup_string(node->name);
            network_add_primary_input(network2, target);
        } else {
            // Real inputs are shared by name, so both machines see the same values. An input of
            // the first machine that the second lacks stops the run.
            target = network_find_node(network2, node->name);
            INFO_ASSERT(target != nullptr);
        }
        // The key is the name in network 1, which the cone copying and the latches of step 6 look
        // up.
        hash_table_insert(p.inputs, dup_string(node->name), target);
    }

    // 2. The second machine's own nodes step aside.
    hash_table_t *own_outputs = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    // Inputs are left out because the shared ones must keep their common names. The rest is listed
    // first and renamed afterwards, so the walk does not run over names being changed.
    std::vector<node_t *> renamed;
    foreach_node(network2, gen, node)
        if (node->type != PRIMARY_INPUT) renamed.push_back(node);
    for (node_t *n : renamed) {
        // The output's name is recorded before it changes, since step 5 pairs the outputs by their
        // original names.
        if (n->type == PRIMARY_OUTPUT) hash_table_insert(own_outputs, dup_string(n->name), n);
        rename_aside(network2, n);
    }

    // 3. Which machine every output belongs to.
    info->output_machine = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    // Must happen before the copying. At this point the outputs of network 2 are still just its
    // own, now under their changed names, so they can be marked 1; copies of the first machine
    // would otherwise be marked 1 as well.
    foreach_primary_output(network1, gen, node)
        if (!hash_table_lookup(info->output_machine, node->name))
            hash_table_insert(info->output_machine, dup_string(node->name), reinterpret_cast<void *>((intptr_t)0));
    foreach_primary_output(network2, gen, node)
        if (!hash_table_lookup(info->output_machine, node->name))
            hash_table_insert(info->output_machine, dup_string(node->name), reinterpret_cast<void *>((intptr_t)1));

    // 4. The first machine copied in, output by output.
    std::vector<node_t *> outputs1;
    // Latch inputs are outputs too, so this list also brings in the next-state logic of the first
    // machine.
    foreach_primary_output(network1, gen, node) outputs1.push_back(node);
    for (node_t *po : outputs1) seq_copy_cone(p, po);
    // The copied latch inputs keep their names where they could; the
    // output-to-machine table must know them under the names they carry now.
    for (node_t *po : outputs1) {
        node_t *copy = nullptr;
        hash_table_lookup(p.copies, po, reinterpret_cast<void **>(&copy));
        if (!hash_table_lookup(info->output_machine, copy->name))
            hash_table_insert(info->output_machine, dup_string(copy->name), reinterpret_cast<void *>((intptr_t)0));
    }

    // 5. The outputs of both machines paired by name.
    array_t *a = node_array(), *b = node_array();
    for (node_t *po : outputs1) {
        // Latch inputs are not compared: the machines may encode their states differently, and
        // just the real outputs have to agree.
        if (!network_is_real_po(network1, po)) continue;
        node_t *copy = nullptr, *own = nullptr;
        INFO_ASSERT(hash_table_lookup(p.copies, po, reinterpret_cast<void **>(&copy)));
        // An output of the first machine without a namesake in the second stops the run.
        INFO_ASSERT(hash_table_lookup(own_outputs, po->name, reinterpret_cast<void **>(&own)));
        INFO_ASSERT(copy->type == PRIMARY_OUTPUT && own->type == PRIMARY_OUTPUT);
        array_insert_last(node_t *, a, copy);
        array_insert_last(node_t *, b, own);
    }
    info->output_xnors = node_array();
    if (array_n(a) > 0) {
        node_t *equiv = seq_xnor_conjunction(network2, a, b, "equiv:output", info->output_xnors);
        // Either one output says whether all pairs agree, or each pair gets its own output so a
        // difference can be traced to it. In the second case the conjunction is not needed and is
        // deleted.
        if (info->single_equiv_output) {
            info->equiv_output = network_add_primary_output(network2, equiv);
        } else {
            network_delete_node(network2, equiv);
            for (int i = 0; i < array_n(info->output_xnors); i++)
                network_add_primary_output(network2, array_fetch(node_t *, info->output_xnors, i));
        }
        // The XNORs read the drivers, so the paired outputs can go. The comparison outputs take
        // their place in the product.
        for (int i = 0; i < array_n(a); i++) {
            network_delete_node(network2, array_fetch(node_t *, a, i));
            network_delete_node(network2, array_fetch(node_t *, b, i));
        }
    }
    array_release(a);
    array_release(b);

    // 6. The first machine's latches, between the copies of their ends.
    latch_t *latch;
    foreach_latch(network1, gen, latch)
    {
        // The copied output becomes the latch input and the input made in step 1 its output. The
        // initial value is carried over so that the product's initial states constrain both
        // machines.
        node_t *in = nullptr;
        INFO_ASSERT(hash_table_lookup(p.copies, latch_get_input(latch), reinterpret_cast<void **>(&in)));
        void *out = nullptr;
        INFO_ASSERT(hash_table_lookup(p.inputs, latch_get_output(latch)->name, &out));
        latch_t *made = nullptr;
        network_create_latch(network2, &made, in, static_cast<node_t *>(out));
        latch_set_initial_value(made, latch_get_initial_value(latch));
        latch_set_type(made, latch_get_type(latch));
    }

    // The duplicated names are freed before their tables. The table of copies has node pointers as
    // keys, so there is nothing to free in it.
    hash_table_foreach(own_outputs, free_key, nullptr);
    hash_table_free(own_outputs);
    hash_table_foreach(p.inputs, free_key, nullptr);
    hash_table_free(p.inputs);
    hash_table_free(p.copies);

    // 7. The product described like a single machine.
    seq_network_info(network2, options);
}

// ---------------------------------------------------------------------------
// Variables of the BDD manager
// ---------------------------------------------------------------------------

array_t *seq_node_bdd_vars(bdd_manager_t *manager, array_t *nodes, hash_table_t *order)
{
    // The result follows the order of the nodes, which callers rely on when they pair two such
    // arrays. The handles in it are duplicates that the caller releases.
    array_t *vars = array_new(sizeof(bdd_t *), array_n(nodes) > 0 ? array_n(nodes) : 1);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        bdd_t *b = ntbdd_node_bdd(node);
        // A handle left on the node from another manager cannot be used here and is replaced. The
        // variable is chosen by the node's index in the order table, so a node missing from that
        // table stops the run.
        if (b == nullptr || b->bdd != manager) {
            int index = -1;
            INFO_ASSERT(order_leaf_lookup(order, node, &index));
            b = bdd_get_variable(manager, index);
            ntbdd_set_node_bdd(node, b);
        }
        // The node keeps its handle and the array gets its own, so releasing the array does not
        // affect the node.
        array_insert_last(bdd_t *, vars, bdd_dup(b));
    }
    return vars;
}

hash_table_t *seq_next_state_variable_map(array_t *all_inputs, array_t *next_state_vars, array_t *functions,
                                          network_t *network)
{
    (void)all_inputs;
    // Maps each function to its place i, which is also the place of its variable in
    // next_state_vars.
    hash_table_t *position = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (int i = 0; i < array_n(functions); i++)
        hash_table_insert(position, array_fetch(node_t *, functions, i), reinterpret_cast<void *>((intptr_t)i));
    hash_table_t *map = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    list_gen_t *gen;
    latch_t *latch;
    foreach_latch(network, gen, latch)
    {
        node_t *out = latch_get_output(latch);
        INFO_ASSERT(out->type == PRIMARY_INPUT);
        void *value = nullptr;
        INFO_ASSERT(hash_table_lookup(position, latch_get_input(latch), &value));
        // A latch with output x whose input is functions[2] maps x to next_state_vars[2].
        hash_table_insert(map, out, array_fetch(node_t *, next_state_vars, (int)reinterpret_cast<intptr_t>(value)));
    }
    hash_table_free(position);
    return map;
}

// The present-state inputs of the order table by variable index, and the
// nodes mapped from them.
static std::vector<std::pair<node_t *, node_t *>> present_by_index(hash_table_t *order, hash_table_t *map)
{
    std::vector<std::pair<int, std::pair<node_t *, node_t *>>> placed;
    hash_gen_t *gen = hash_table_gen_start_ordered(order);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value)) {
        void *next = nullptr;
        // Entries without a mapping are real inputs or next-state variables and are skipped.
        if (!hash_table_lookup(map, key, &next)) continue;
        placed.push_back({(int)reinterpret_cast<intptr_t>(value),
                          {static_cast<node_t *>(key), static_cast<node_t *>(next)}});
    }
    hash_table_gen_free(gen);
    // Both callers take their half of these pairs, so present and next variables end up in
    // parallel arrays. With a=0, x2=1, y2=2, x1=3, y1=4 the pairs are (x2, y2), (x1, y1).
    std::sort(placed.begin(), placed.end(),
              [](const auto &x, const auto &y) { return x.first < y.first; });
    std::vector<std::pair<node_t *, node_t *>> out;
    for (auto &e : placed) out.push_back(e.second);
    return out;
}

array_t *seq_present_state_vars(bdd_manager_t *manager, hash_table_t *order, hash_table_t *map)
{
    array_t *nodes = node_array();
    for (auto &e : present_by_index(order, map)) array_insert_last(node_t *, nodes, e.first);
    array_t *vars = seq_node_bdd_vars(manager, nodes, order);
    array_release(nodes);
    return vars;
}

array_t *seq_next_state_vars(bdd_manager_t *manager, hash_table_t *order, hash_table_t *map)
{
    // Same walk as for the present states, taking the mapped node, so entry i here is the
    // next-state partner of entry i there. The substitution in the image computation depends on
    // it.
    array_t *nodes = node_array();
    for (auto &e : present_by_index(order, map)) array_insert_last(node_t *, nodes, e.second);
    array_t *vars = seq_node_bdd_vars(manager, nodes, order);
    array_release(nodes);
    return vars;
}

void seq_print_order(hash_table_t *order)
{
    // With the index first in each pair, the plain sort lists the variables by position. Inputs a
    // and b at 0 and 1 print as "a=>0 b=>1 ".
    std::vector<std::pair<int, std::string>> pairs;
    hash_gen_t *gen = hash_table_gen_start_ordered(order);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        pairs.push_back({(int)reinterpret_cast<intptr_t>(value), node_display_name(static_cast<node_t *>(key))});
    hash_table_gen_free(gen);
    std::sort(pairs.begin(), pairs.end());
    for (auto &p : pairs) std::fprintf(korout, "%s=>%d ", p.second.c_str(), p.first);
    std::fprintf(korout, "\n");
}
