// BDDs kept at network nodes and the conversion of node functions.
#include <cstdlib>

#include "optim/COMMAND/command.h"
#include "optim/NTBDD/ntbdd.h"

// Keeps at most one BDD at each node and builds it from the node's cover, fanins first. Global
// conversion stores every result through ntbdd_set_node_bdd and returns a BDD that the node owns;
// local conversion stores nothing and its caller releases the result. Each manager records the
// networks and the loose nodes that hold its BDDs, so that ntbdd_end_manager can clear them before
// the manager goes.
static const char *const NODE_TO_BDD = "optim/NTBDD/node_to_bdd";

[[noreturn]] static void ntbdd_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", NODE_TO_BDD, line);
    std::fflush(stderr);
    std::abort();
}
#define NTBDD_ASSERT(cond) \
    do { \
        if (!(cond)) ntbdd_assert_failed(__LINE__); \
    } while (0)

static ntbdd_manager_data_t *data_of(bdd_manager_t *m)
{
    return static_cast<ntbdd_manager_data_t *>(m->user_data);
}

// The result should be ended with ntbdd_end_manager, which also frees the two tables made here.
// Both are keyed by address.
bdd_manager_t *ntbdd_start_manager(int n)
{
    bdd_manager_t *m = bdd_start(n);
    ntbdd_manager_data_t *d = static_cast<ntbdd_manager_data_t *>(zalloc(sizeof(ntbdd_manager_data_t)));
    d->networks = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    d->loose = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    m->user_data = d;
    return m;
}

// A node that leaves the manager's reach: forget it as a loose node.
static void forget_loose(bdd_t *b, node_t *node)
{
    if (b == nullptr || b->free || b->bdd == nullptr) return;
    ntbdd_manager_data_t *d = data_of(b->bdd);
    if (d == nullptr) return;
    // The delete call takes the address of the key, hence the local copy.
    void *key = node;
    hash_table_delete(d->loose, &key);
}

// BDDs that belong to another manager are left at their nodes.
void ntbdd_free_network_bdds(bdd_manager_t *m, network_t *network)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        bdd_t *b = static_cast<bdd_t *>(node->bdd);
        if (b != nullptr && b->bdd == m) {
            bdd_release(b);
            node->bdd = nullptr;
        }
    }
}

static int collect_key(void *key, void *, void *arg)
{
    array_insert_last(void *, static_cast<array_t *>(arg), key);
    return HASH_CONTINUE;
}

// The order matters: BDDs at nodes are released first, then the records that led to them, and the
// manager last. Otherwise nodes would keep pointers into a freed manager.
void ntbdd_end_manager(bdd_manager_t *m)
{
    if (m == nullptr) return;
    ntbdd_manager_data_t *d = data_of(m);
    if (d != nullptr) {
        array_t *nets = array_new(sizeof(void *), 4);
        hash_table_foreach_ordered(d->networks, collect_key, nets);
        for (int i = 0; i < array_n(nets); i++)
            ntbdd_free_network_bdds(m, static_cast<network_t *>(array_fetch(void *, nets, i)));
        array_release(nets);
        array_t *nodes = array_new(sizeof(void *), 4);
        hash_table_foreach_ordered(d->loose, collect_key, nodes);
        for (int i = 0; i < array_n(nodes); i++) {
            node_t *node = static_cast<node_t *>(array_fetch(void *, nodes, i));
            bdd_t *b = static_cast<bdd_t *>(node->bdd);
            if (b != nullptr && b->bdd == m) {
                bdd_release(b);
                node->bdd = nullptr;
            }
        }
        array_release(nodes);
        hash_table_free(d->networks);
        hash_table_free(d->loose);
        std::free(d);
        m->user_data = nullptr;
    }
    bdd_manager_free(m);
}

bdd_t *ntbdd_node_bdd(node_t *node)
{
    return static_cast<bdd_t *>(node->bdd);
}

// Takes ownership of b, which must not be null since its manager is read; ntbdd_free_node_bdd is
// the way to clear a node.
void ntbdd_set_node_bdd(node_t *node, bdd_t *b)
{
    bdd_t *old = static_cast<bdd_t *>(node->bdd);
    // Storing the same BDD again must stop here, or it would be released below and then kept.
    if (old == b) return;
    if (old != nullptr) {
        // Has to come before the release, because it finds the manager through the old BDD.
        forget_loose(old, node);
        bdd_release(old);
    }
    node->bdd = b;
    ntbdd_manager_data_t *d = data_of(b->bdd);
    if (d == nullptr) return;
    network_t *network = node->network;
    // A node outside any network cannot be reached through one, so it is recorded by itself. For
    // the rest, one entry per network is enough, and d->last saves the lookup while nodes of the
    // same network follow each other.
    if (network == nullptr) {
        hash_table_insert(d->loose, node, nullptr);
    } else if (network != d->last) {
        d->last = network;
        if (!hash_table_lookup(d->networks, network)) hash_table_insert(d->networks, network, nullptr);
    }
}

void ntbdd_free_node_bdd(node_t *node)
{
    bdd_t *b = static_cast<bdd_t *>(node->bdd);
    if (b == nullptr) return;
    forget_loose(b, node);
    bdd_release(b);
    node->bdd = nullptr;
}

void ntbdd_alloc_daemon(node_t *node, node_t *)
{
    node->bdd = nullptr;
}

void ntbdd_free_daemon(node_t *node, node_t *)
{
    ntbdd_free_node_bdd(node);
}

// ---------------------------------------------------------------------------
// Conversion
// ---------------------------------------------------------------------------

static int leaf_index(hash_table_t *leaves, node_t *node)
{
    // Stops the program when the node is not a leaf or its index is still the -1 of an unordered
    // one.
    int index = -1;
    NTBDD_ASSERT(order_leaf_lookup(leaves, node, &index));
    NTBDD_ASSERT(index >= 0);
    return index;
}

// A local result is the caller's to release; a global one stays with the fanin.
bdd_t *get_node_bdd(node_t *fanin, bdd_manager_t *m, hash_table_t *leaves, int bdd_type)
{
    if (bdd_type == NTBDD_LOCAL) return bdd_get_variable(m, leaf_index(leaves, fanin));
    if (bdd_type == NTBDD_GLOBAL) return ntbdd_node_to_bdd(fanin, m, leaves);
    node_fatal_error(NODE_TO_BDD, __LINE__, "get_node_bdd: unknown bdd_type");
}

// The cube's product; under the manager's budget when `budgeted`, and then
// none once the budget is spent.
static bdd_t *cube_to_bdd(node_t *node, bdd_manager_t *m, int i, hash_table_t *leaves, int bdd_type, bool budgeted)
{
    unsigned int *cube = node_get_cube(node, i);
    // Starts from 1 and multiplies in one literal at a time, skipping absent fanins. A cube
    // without literals therefore gives constant 1, and a b' is built as 1, then a, then a b'.
    bdd_t *acc = bdd_one(m);
    for (int j = 0; j < node->nin; j++) {
        int code = node_get_literal(cube, j);
        if (code != NODE_LIT_NEG && code != NODE_LIT_POS) continue;
        bdd_t *b = get_node_bdd(node->fanin[j], m, leaves, bdd_type);
        int phase = code == NODE_LIT_POS ? 1 : 0;
        // Phase 0 makes the AND use the complement of b, so a negative literal needs no separate
        // NOT.
        bdd_t *next = budgeted ? bdd_and_budget(acc, b, 1, phase) : bdd_and(acc, b, 1, phase);
        if (bdd_type == NTBDD_LOCAL) bdd_release(b); // a global fanin BDD stays with its node
        bdd_release(acc);
        acc = next;
        if (acc == nullptr) return nullptr;
    }
    return acc;
}

static bdd_t *cover_to_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves, int bdd_type, bool budgeted)
{
    if (node->F == nullptr) node_accessor_error(NODE_ERR_NO_FUNCTION);
    // Starting from 0 makes a cover without cubes the constant 0; each cube is then ORed in.
    bdd_t *acc = bdd_zero(m);
    for (int i = 0; i < node->F->count; i++) {
        bdd_t *c = cube_to_bdd(node, m, i, leaves, bdd_type, budgeted);
        // The budget ran out inside the cube. The partial sum is dropped, but fanin BDDs already
        // stored at their nodes remain.
        if (c == nullptr) {
            bdd_release(acc);
            return nullptr;
        }
        bdd_t *next = budgeted ? bdd_or_budget(acc, c, 1, 1) : bdd_or(acc, c, 1, 1);
        bdd_release(c);
        bdd_release(acc);
        acc = next;
        if (acc == nullptr) return nullptr;
    }
    return acc;
}

bdd_t *ntbdd_cube_to_bdd(node_t *node, bdd_manager_t *m, int i, hash_table_t *leaves, int bdd_type)
{
    return cube_to_bdd(node, m, i, leaves, bdd_type, false);
}

bdd_t *ntbdd_cover_to_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves, int bdd_type)
{
    return cover_to_bdd(node, m, leaves, bdd_type, false);
}

bdd_t *ntbdd_node_to_bdd_budget(node_t *node, bdd_manager_t *m, hash_table_t *leaves)
{
    // Leaves, nodes without fanins and nodes already converted in this manager need no AND or OR,
    // so the plain conversion answers them. In the other cases null means the budget is spent, and
    // the node's own BDD is left as it was.
    bdd_t *stored = static_cast<bdd_t *>(node->bdd);
    if (order_leaf_lookup(leaves, node, nullptr) || node->nin == 0 || (stored != nullptr && stored->bdd == m))
        return ntbdd_node_to_bdd(node, m, leaves);
    // Every fanin first, each stored at its node as the plain conversion
    // would store it.
    for (int i = 0; i < node->nin; i++)
        if (ntbdd_node_to_bdd_budget(node->fanin[i], m, leaves) == nullptr) return nullptr;
    bdd_t *result;
    // An output with one fanin has the function of its driver. It takes a duplicate, so that each
    // node can release its own BDD.
    if (node->type == PRIMARY_OUTPUT && node->nin == 1)
        result = bdd_dup(ntbdd_node_to_bdd(node->fanin[0], m, leaves));
    else
        result = cover_to_bdd(node, m, leaves, NTBDD_GLOBAL, true);
    if (result == nullptr) return nullptr;
    ntbdd_set_node_bdd(node, result);
    return result;
}

// Returns a BDD owned by the node: callers that want to keep it must duplicate it, and none may
// release it.
bdd_t *ntbdd_node_to_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves)
{
    int index = -1;
    bdd_t *result;
    // The leaf test comes before the stored BDD, so an internal node listed as a leaf becomes a
    // variable even if its full function was built earlier.
    if (order_leaf_lookup(leaves, node, &index)) {
        NTBDD_ASSERT(index >= 0);
        result = bdd_get_variable(m, index);
    } else {
        bdd_t *stored = static_cast<bdd_t *>(node->bdd);
        // Keeps shared fanins from being converted again. A BDD from another manager does not
        // count and is replaced at the end.
        if (stored != nullptr && stored->bdd == m) return stored;
        if (node->nin == 0) {
            int fn = node_function(node);
            if (fn == NODE_0)
                result = bdd_zero(m);
            else if (fn == NODE_1)
                result = bdd_one(m);
            else
                node_fatal_error(NODE_TO_BDD, __LINE__, "variable not listed in the leaves table");
        } else if (node->type == PRIMARY_OUTPUT && node->nin == 1) {
            result = bdd_dup(ntbdd_node_to_bdd(node->fanin[0], m, leaves));
        } else {
            result = ntbdd_cover_to_bdd(node, m, leaves, NTBDD_GLOBAL);
        }
    }
    ntbdd_set_node_bdd(node, result);
    return result;
}

// Every fanin must be in the table, even one that no cube uses. The fanins are taken as variables,
// so nothing below them is visited.
bdd_t *ntbdd_node_to_local_bdd(node_t *node, bdd_manager_t *m, hash_table_t *leaves)
{
    for (int i = 0; i < node->nin; i++)
        NTBDD_ASSERT(order_leaf_lookup(leaves, node->fanin[i], nullptr));
    if (node->nin == 0) {
        if (order_leaf_lookup(leaves, node, nullptr)) return bdd_get_variable(m, leaf_index(leaves, node));
        int fn = node_function(node);
        NTBDD_ASSERT(fn == NODE_0 || fn == NODE_1);
        return fn == NODE_0 ? bdd_zero(m) : bdd_one(m);
    }
    // Here the output is simply the variable of its driver.
    if (node->type == PRIMARY_OUTPUT && node->nin == 1) return bdd_get_variable(m, leaf_index(leaves, node->fanin[0]));
    return ntbdd_cover_to_bdd(node, m, leaves, NTBDD_LOCAL);
}
