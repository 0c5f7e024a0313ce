// Combinational verification of two networks with BDDs: outputs and inputs
// matched by name, equally named inputs sharing a variable.
#include <cstdlib>
#include <cstring>
#include <string>

#include "optim/COMMAND/command.h"
#include "optim/NTBDD/ntbdd.h"

// Decides whether two networks agree by comparing BDDs under a shared numbering of their inputs.
// ntbdd_verify_network pairs outputs and inputs, swaps the outputs for their drivers and fills one
// leaves table per network with -1. verify_all_together then orders the inputs from the first
// network's drivers, copies the indices to the second table and compares BDDs built in a manager
// of its own. Pairing must come first, since from then on equal positions in two arrays mean the
// same output or input. A difference goes to the error buffer before the BDDs are freed.
static const char *const VERIFY_NTWK = "optim/NTBDD/verify_ntwk";

[[noreturn]] static void verify_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", VERIFY_NTWK, line);
    std::fflush(stderr);
    std::abort();
}
// The condition is evaluated in each build, with no NDEBUG switch, so a lookup inside it may also
// deliver a value that later lines use.
#define VERIFY_ASSERT(cond) \
    do { \
        if (!(cond)) verify_assert_failed(__LINE__); \
    } while (0)

static array_t *list_to_array(list_t *list)
{
    array_t *a = array_new(sizeof(node_t *), list_length(list) > 0 ? list_length(list) : 1);
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        array_insert_last(node_t *, a, static_cast<node_t *>(it->data));
    return a;
}

// Reorders b so that b[i] bears the name of a[i]; 0 when the names or
// counts do not correspond.
static int ntbdd_match_by_name(array_t *a, array_t **b)
{
    if (array_n(a) != array_n(*b)) return 0;
    // A null or repeated name in a leaves fewer distinct keys than slots, so the nodes of b cannot
    // fill them all and the match fails below. For example, x, x against x, y fails at y.
    hash_table_t *position = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    for (int i = 0; i < array_n(a); i++) {
        node_t *node = array_fetch(node_t *, a, i);
        if (node->name != nullptr) hash_table_insert(position, node->name, reinterpret_cast<void *>((intptr_t)i));
    }
    array_t *matched = array_new(sizeof(node_t *), array_n(a) > 0 ? array_n(a) : 1);
    // Unfilled slots stay null; every slot must be filled exactly once.
    for (int i = 0; i < array_n(a); i++)
        array_insert(node_t *, matched, i, nullptr);
    int ok = 1;
    for (int i = 0; i < array_n(*b) && ok; i++) {
        node_t *node = array_fetch(node_t *, *b, i);
        void *value = nullptr;
        if (node->name == nullptr || !hash_table_lookup(position, node->name, &value)) {
            ok = 0;
            break;
        }
        int at = (int)reinterpret_cast<intptr_t>(value);
        if (array_fetch(node_t *, matched, at) != nullptr) {
            ok = 0; // two nodes of one name
            break;
        }
        array_insert(node_t *, matched, at, node);
    }
    hash_table_free(position);
    if (!ok) {
        array_release(matched);
        return 0;
    }
    // Success replaces the caller's array with the reordered one. On failure *b is left as it was,
    // so the caller releases *b in both cases.
    array_release(*b);
    *b = matched;
    return 1;
}

static void ntbdd_report_difference(bdd_t *b1, bdd_t *b2, node_t *driver, array_t *inputs, hash_table_t *leaves)
{
    bdd_t *d = bdd_xor(b1, b2);
    // The caller has found the two BDDs unequal, so their xor must have a satisfying cube; without
    // one there would be no input to print.
    VERIFY_ASSERT(!bdd_is_tautology(d, 0));
    std::string text = "Networks differ on (at least) primary output ";
    text += node_display_name(driver);
    text += "\nIncorrect input is:\n";
    bdd_gen_t *gen;
    array_t *cube;
    gen = bdd_first_cube(d, &cube);
    // Values come out in the order of the first network's inputs, not of the variables. With
    // inputs at indices 2, 0, 1 and the cube 1 2 0, the line reads 0 1 0.
    for (int j = 0; j < array_n(inputs); j++) {
        int index = -1;
        order_leaf_lookup(leaves, array_fetch(node_t *, inputs, j), &index);
        int value = 0;
        if (index >= 0 && index < array_n(cube)) {
            int c = array_fetch(int, cube, index);
            // A 2 means that the cube does not depend on the variable; both values show the
            // difference, and 0 is printed.
            value = c == 2 ? 0 : c;
        }
        text += std::to_string(value) + " ";
    }
    text += "\n";
    bdd_gen_free(gen);
    bdd_release(d);
    error_buffer_append(text.c_str());
}

static int verify_all_together(array_t *o1, array_t *o2, array_t *i1, array_t *i2, hash_table_t *l1, hash_table_t *l2,
                               int order_method, int outputs)
{
    array_t *roots = array_new(sizeof(node_t *), outputs > 0 ? outputs : 1);
    for (int k = 0; k < outputs; k++)
        array_insert_last(node_t *, roots, array_fetch(node_t *, o1, k));
    if (order_method == NTBDD_ORDER_DFS) {
        // Without outputs there is nothing to order (nor to compare).
        if (outputs > 0) {
            // order_dfs aborts on a table with leaves but no roots, hence the test above. The list
            // of visited nodes is not needed, as the order itself is left in l1.
            array_t *visited = order_dfs(roots, l1, 0);
            if (visited != nullptr) array_release(visited);
        }
    } else if (order_method == NTBDD_ORDER_RANDOM) {
        order_random(roots, l1, 0);
    } else {
        node_fatal_error(VERIFY_NTWK, __LINE__, "verify_all_together: unknown order method");
    }
    array_release(roots);
    int next = 0;
    for (int j = 0; j < array_n(i1); j++) {
        int index = -1;
        VERIFY_ASSERT(order_leaf_lookup(l1, array_fetch(node_t *, i1, j), &index));
        if (index > next) next = index;
    }
    next++;
    for (int j = 0; j < array_n(i1); j++) {
        node_t *a = array_fetch(node_t *, i1, j);
        int index = -1;
        order_leaf_lookup(l1, a, &index);
        // An input still at -1 gets the next number above the highest found. With indices 0, 1 and
        // -1, next is 2 and the third input becomes variable 2.
        if (index == -1) {
            index = next++;
            order_leaf_set(l1, a, index);
        }
        // Position j is the same input in both networks, so both tables get one index for it.
        // Comparing the BDDs has no meaning without this.
        order_leaf_set(l2, array_fetch(node_t *, i2, j), index);
    }
    bdd_manager_t *m = ntbdd_start_manager(array_n(i1));
    int equal = 1;
    for (int k = 0; k < outputs && equal; k++) {
        node_t *d1 = array_fetch(node_t *, o1, k), *d2 = array_fetch(node_t *, o2, k);
        // Both BDDs belong to their nodes, so comparing and reporting must be done before the
        // nodes' BDDs are freed below.
        bdd_t *b1 = ntbdd_node_to_bdd(d1, m, l1);
        bdd_t *b2 = ntbdd_node_to_bdd(d2, m, l2);
        if (!bdd_equal(b1, b2)) {
            ntbdd_report_difference(b1, b2, d1, i1, l1);
            equal = 0;
        }
        ntbdd_free_node_bdd(d1);
        ntbdd_free_node_bdd(d2);
    }
    ntbdd_end_manager(m);
    return equal;
}

int ntbdd_verify_network(network_t *net1, network_t *net2, int order_method, int verify_method)
{
    // Identical pointers need no work, two nulls included; a single null counts as different.
    if (net1 == net2) return 1;
    if (net1 == nullptr || net2 == nullptr) return 0;
    array_t *o1 = list_to_array(net1->po), *o2 = list_to_array(net2->po);
    if (!ntbdd_match_by_name(o1, &o2)) {
        std::fprintf(command_error_stream, "The name/number of outputs of the two networks don't match.\n");
        array_release(o1);
        array_release(o2);
        return 0;
    }
    for (int k = 0; k < array_n(o1); k++) {
        // From here on the arrays hold drivers. The names had to be matched earlier because they
        // are those of the output nodes.
        array_insert(node_t *, o1, k, node_get_fanin(array_fetch(node_t *, o1, k), 0));
        array_insert(node_t *, o2, k, node_get_fanin(array_fetch(node_t *, o2, k), 0));
    }
    array_t *i1 = list_to_array(net1->pi), *i2 = list_to_array(net2->pi);
    hash_table_t *l1 = order_leaves_new(), *l2 = order_leaves_new();
    // The inputs must be in the tables before ordering, because the order's walk stops at nodes it
    // finds there.
    for (int j = 0; j < array_n(i1); j++)
        order_leaf_set(l1, array_fetch(node_t *, i1, j), -1);
    for (int j = 0; j < array_n(i2); j++)
        order_leaf_set(l2, array_fetch(node_t *, i2, j), -1);
    int result;
    if (!ntbdd_match_by_name(i1, &i2)) {
        std::fprintf(command_error_stream, "The name/number of inputs of the two networks don't match.\n");
        result = 0;
    } else if (verify_method == NTBDD_VERIFY_ALL_TOGETHER) {
        result = verify_all_together(o1, o2, i1, i2, l1, l2, order_method, array_n(o1));
    } else if (verify_method == NTBDD_VERIFY_ONE_AT_A_TIME) {
        result = 1;
        // Round k compares the first k outputs in a fresh manager, and the loop ends at the first
        // round that fails. Three equal outputs take rounds of 1, 2 and 3 outputs; with no outputs
        // the result stays 1.
        for (int k = 1; k <= array_n(o1) && result; k++)
            result = verify_all_together(o1, o2, i1, i2, l1, l2, order_method, k);
    } else {
        node_fatal_error(VERIFY_NTWK, __LINE__, "ntbdd_verify_network: unknown verify method");
    }
    array_release(o1);
    array_release(o2);
    array_release(i1);
    array_release(i2);
    hash_table_free(l1);
    hash_table_free(l2);
    return result;
}
