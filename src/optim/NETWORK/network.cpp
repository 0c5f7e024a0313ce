// Networks: creation, freeing, copying, adding and deleting nodes, retyping
// and renaming.
#include "optim/NETWORK/network.h"
#include "optim/STG/stg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps a network's nodes, its name tables, its terminal lists and its latch table consistent with
// each other. The node list owns the nodes, while the input and output lists and the tables only
// refer to them. Nodes enter through network_add_node and leave through network_delete_node_gen,
// which update all of these in a fixed order. Copying goes in passes: nodes are duplicated first,
// leaving a copy link in each source node, and the later passes follow those links to translate
// lists, fanins and latches. Broken expectations end in NET_FAIL.
#define NET_FAIL(msg) node_fatal_error("network_util", __LINE__, msg)

// At most one name a bin on average, where other tables hold five: every
// node made or renamed probes both tables, a new name walks its whole bin,
// and on a large network each entry walked is a miss of the cache. Nothing
// walks these tables in bin order, so the bin count shows in no output.
hash_table_t *network_name_table_new()
{
    return hash_table_create_full(hash_table_compare_strings, hash_table_hash_string, HASH_DEFAULT_INIT_TABLE_SIZE, 1,
                                  HASH_DEFAULT_GROW_FACTOR, 0);
}

network_t *network_alloc()
{
    network_t *network = zalloc_n<network_t>(1);
    network->name_table = network_name_table_new();
    network->short_name_table = network_name_table_new();
    // This list uses the net_item held inside each node as its link, which is why nodes are added
    // with list_append_item and a node can be in one network at a time.
    network->nodes = list_create_borrowing();
    network->pi = list_create();
    network->po = list_create();
    network->latch_table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    network->latches = list_create();
    network_clock_init(network);
    return network;
}

static void release_node_data(void *data) { node_release(static_cast<node_t *>(data)); }
static void release_latch_data(void *data) { latch_free(static_cast<latch_t *>(data)); }

// Null is accepted, which also ends the recursion into the original and don't-care networks.
void network_free(network_t *network)
{
    if (network == nullptr) return;
    free_if_set(network->name);
    network->name = nullptr;
    hash_table_free(network->name_table);
    hash_table_free(network->short_name_table);
    network->name_table = network->short_name_table = nullptr;
    // The terminals are nodes of the node list too, so only the items go here; releasing the nodes
    // as well would free them twice.
    list_destroy(network->pi);
    list_destroy(network->po);
    network->pi = network->po = nullptr;
    // Nodes are released without detaching: every node goes, so nothing
    // still refers to a released one afterwards.
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        node->network = nullptr;
        node->net_handle = nullptr;
        node->io_handle = nullptr;
    }
    list_destroy(network->nodes, release_node_data);
    network->nodes = nullptr;
    network_free(network->original);
    network_free(network->dc_network);
    hash_table_free(network->latch_table);
    network->latch_table = nullptr;
    list_destroy(network->latches, release_latch_data);
    network->latches = nullptr;
    stg_free(network->stg);
    network->stg = nullptr;
    network_free_clocks(network);
    free(network);
}

// Duplicates every node of from into to and records each copy in its source node. The result is
// unfinished: the fanins still point into from until network_remap_fanins runs, and the names are
// not in the tables until they are rehashed.
void network_copy_nodes(network_t *from, network_t *to)
{
    for (list_item_t *it = from->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        node_t *copy = node_duplicate(node);
        node->copy = copy;
        copy->network = to;
        list_append_item(to->nodes, &copy->net_item, copy);
        copy->net_handle = &copy->net_item;
    }
}

// Relies on the copy links left by network_copy_nodes. The order is kept, and each copy remembers
// its new list item so that it can later be removed without a search.
list_t *network_copy_node_list(list_t *list)
{
    list_t *copy = list_create();
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data)->copy;
        list_append(copy, node, &node->io_handle);
    }
    return copy;
}

// Runs on the new network, and only once: its fanins lead to source nodes before the call and to
// copies afterwards, so a second run would follow the links of the copies. Fanouts are built by
// the attach step.
void network_remap_fanins(network_t *network)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        for (int i = 0; i < node->nin; i++) node->fanin[i] = node->fanin[i]->copy;
        node_attach_fanins(node);
    }
}

static node_t *copy_of(node_t *node) { return node != nullptr ? node->copy : nullptr; }

// Needs the copy links of from to still lead into to, so no other copy of from may be made in
// between. Every node a latch refers to is translated, with null staying null.
void network_copy_latches(network_t *from, network_t *to)
{
    for (list_item_t *it = from->latches->first; it != nullptr; it = it->next) {
        latch_t *old = static_cast<latch_t *>(it->data);
        latch_t *latch = latch_alloc();
        latch->latch_input = copy_of(old->latch_input);
        latch->latch_output = copy_of(old->latch_output);
        latch->initial_value = old->initial_value;
        latch->current_value = old->current_value;
        latch->clatch = old->clatch;
        latch->synch_type = old->synch_type;
        latch->writer_flag = old->writer_flag;
        latch_set_source_file(latch, old->source_file);
        latch_set_instance_name(latch, old->instance_name);
        latch->source_line = old->source_line;
        latch->attributes = latch_attrib_copy(old->attributes);
        latch_set_control(latch, copy_of(old->control));
        latch_set_init(latch, copy_of(old->init));
        latch_set_init2(latch, copy_of(old->init2));
        latch_set_clkena(latch, copy_of(old->clkena));
        // An end may be null, since network_forget_latch_node clears the end of a deleted node,
        // and then there is nothing to enter.
        if (latch->latch_input != nullptr) hash_table_insert(to->latch_table, latch->latch_input, latch);
        if (latch->latch_output != nullptr) hash_table_insert(to->latch_table, latch->latch_output, latch);
        list_append(to->latches, latch);
    }
}

network_t *network_dup(network_t *network)
{
    if (network == nullptr) return nullptr;
    network_t *copy = network_alloc();
    if (network->name != nullptr) copy->name = dup_string(network->name);
    network_copy_nodes(network, copy);
    // The empty lists made by network_alloc give way to the translated ones.
    list_destroy(copy->pi);
    list_destroy(copy->po);
    copy->pi = network_copy_node_list(network->pi);
    copy->po = network_copy_node_list(network->po);
    network_rehash_names(copy, 1, 1);
    network_remap_fanins(copy);
    // The nested copies set copy links in the nodes of their own networks, so the links of this
    // one still serve the latches below.
    copy->original = network_dup(network->original);
    copy->dc_network = network_dup(network->dc_network);
    network_copy_latches(network, copy);
    copy->stg = stg_dup(network->stg);
    network_copy_clocks(network, copy);
    return copy;
}

// ---------------------------------------------------------------------------
// Access
// ---------------------------------------------------------------------------

static node_t *list_get(list_t *list, int i)
{
    if (i < 0) return nullptr;
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        if (i-- == 0) return static_cast<node_t *>(it->data);
    return nullptr;
}

// Counts along the list from the start, so looping over all terminals by index takes quadratic
// time. An index below 0 or past the end gives null.
node_t *network_get_pi(network_t *network, int i) { return list_get(network->pi, i); }
node_t *network_get_po(network_t *network, int i) { return list_get(network->po, i); }

// Searches the full names only, not the short ones; a null name finds nothing.
node_t *network_find_node(network_t *network, const char *name)
{
    void *value = nullptr;
    if (name != nullptr && hash_table_lookup(network->name_table, name, &value))
        return static_cast<node_t *>(value);
    return nullptr;
}

// The string still belongs to the network, or is a constant, so the caller must not free it, and
// network_set_name may end its life.
const char *network_name(network_t *network)
{
    return network->name != nullptr ? network->name : "unknown";
}

void network_set_name(network_t *network, const char *name)
{
    // Copying before freeing allows the network's own current name to be passed in. A null name
    // clears it.
    char *copy = name != nullptr ? dup_string(name) : nullptr;
    free_if_set(network->name);
    network->name = copy;
}

// ---------------------------------------------------------------------------
// Adding and deleting nodes
// ---------------------------------------------------------------------------

void network_add_node(network_t *network, node_t *node)
{
    // The type must be settled by now, since it decides below whether the node joins the input or
    // output list.
    if (node->type == UNASSIGNED) node->type = INTERNAL;
    if (node->name == nullptr) node_assign_default_name(node);
    if (node->short_name == nullptr) node_assign_short_name(node);
    // Each name is probed once and entered by the same probe: every node
    // made passes here, and the look-ups before the insertions were most of
    // its cost.
    int n;
    if (node_parse_default_name(node->name, &n)) {
        // A default name taken here or in the don't-care network moves on
        // to the next one.
        for (;;) {
            if (network->dc_network != nullptr && hash_table_lookup(network->dc_network->name_table, node->name)) {
                node_assign_default_name(node);
                continue;
            }
            // A result of 0 means the name was free and is now entered; otherwise the next default
            // name is tried, again against the don't-care network first.
            if (hash_table_insert_new(network->name_table, node->name, node) == 0)
                break;
            node_assign_default_name(node);
        }
    } else if (hash_table_insert_new(network->name_table, node->name, node) != 0) {
        // A name that is not a default one was chosen on purpose, so a clash is an error and the
        // node is not renamed.
        NET_FAIL("attempt to add node with same name as some existing node");
    }
    // Short names get no such protection: a clash just draws another one.
    while (hash_table_insert_new(network->short_name_table, node->short_name, node) != 0)
        node_assign_short_name(node);
    if (node->type == PRIMARY_INPUT) list_append(network->pi, node, &node->io_handle);
    if (node->type == PRIMARY_OUTPUT) list_append(network->po, node, &node->io_handle);
    // From here the network owns the node and will release it.
    node->network = network;
    list_append_item(network->nodes, &node->net_item, node);
    node->net_handle = &node->net_item;
    node_attach_fanins(node);
}

// Any fanins and covers the node had are dropped before it joins, so that network_add_node finds
// no fanins to attach.
void network_add_primary_input(network_t *network, node_t *node)
{
    node->type = PRIMARY_INPUT;
    node->nin = 0;
    free_if_set(node->fanin);
    node->fanin = nullptr;
    if (node->F != nullptr) sf_release(node->F);
    if (node->R != nullptr) sf_release(node->R);
    node->F = node->R = nullptr;
    network_add_node(network, node);
}

node_t *network_add_primary_output(network_t *network, node_t *driver)
{
    node_t *po = node_allocate();
    po->type = PRIMARY_OUTPUT;
    po->nin = 1;
    po->fanin = zalloc_n<node_t *>(1);
    po->fanin[0] = driver;
    network_add_node(network, po);
    // The output takes over the driver's name: with a driver called f, the output becomes f and
    // the driver carries the default name made for the output.
    network_swap_names(network, po, driver);
    return po;
}

// Places a generator at the node and shares the removal code with callers that delete while
// walking the node list.
void network_delete_node(network_t *network, node_t *node)
{
    if (node->network != network || node->net_handle == nullptr)
        NET_FAIL("network_delete_node: attempt to delete node not in network");
    void *data = nullptr;
    list_gen_t *gen = list_gen_at(node->net_handle, &data, LIST_GEN_AFTER);
    network_delete_node_gen(network, gen);
    list_gen_finish(gen);
}

// Deletes the node the generator stands on and releases it. Its readers are not touched, so they
// must be moved to another node beforehand or they would keep a dangling fanin.
void network_delete_node_gen(network_t *network, list_gen_t *gen)
{
    void *data = nullptr;
    if (list_gen_delete(gen, &data) != 0 || data == nullptr)
        node_assert_failed("network_util", __LINE__, "list_gen_delete(gen, &node) == 0");
    node_t *node = static_cast<node_t *>(data);
    // Turning the node into an internal one takes a terminal off the input or output list while
    // its list item can still be found.
    network_change_node_type(network, node, INTERNAL);
    // Both names must leave the tables before the release at the end.
    void *key = node->name;
    if (key == nullptr || !hash_table_delete(network->name_table, &key))
        NET_FAIL("network_delete_node_gen: node name not in name table");
    key = node->short_name;
    if (key == nullptr || !hash_table_delete(network->short_name_table, &key))
        NET_FAIL("network_delete_node_gen: node short name not in name table");
    if (node->fanin_handles != nullptr) node_detach_fanins(node);
    // Latches refer to nodes by address, so these references have to be cleared before the node is
    // released.
    network_forget_latch_node(network, node);
    node->network = nullptr;
    node->net_handle = nullptr;
    node_release(node);
}

// A deleted node must not stay behind in the latch table or in a latch: an
// entry would dangle, and a later node at the same address would be taken
// for a latch end or control. The latch itself stays on the list (its owner
// may be rebuilding it); the deleted end or control is cleared.
void network_forget_latch_node(network_t *network, node_t *node)
{
    void *value = nullptr;
    // The walk over all latches is paid only for a node that has a table entry; other deletions
    // stop here.
    if (network->latch_table == nullptr || !hash_table_lookup(network->latch_table, node, &value)) return;
    void *key = node;
    hash_table_delete(network->latch_table, &key);
    // The walk does not stop at the first match, as one node may serve several latches, for
    // instance as their control.
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        latch_t *latch = static_cast<latch_t *>(it->data);
        if (latch->latch_input == node) latch->latch_input = nullptr;
        if (latch->latch_output == node) latch->latch_output = nullptr;
        if (latch->control == node) latch->control = nullptr;
        if (latch->init == node) latch->init = nullptr;
        if (latch->init2 == node) latch->init2 = nullptr;
        if (latch->clkena == node) latch->clkena = nullptr;
    }
}

// Removes the first item holding the node and returns 1, or 0 if there is none. The node itself,
// including its io_handle, is left unchanged.
int network_list_remove_node(list_t *list, node_t *node)
{
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        if (it->data == node) {
            void *data = nullptr;
            list_remove_item(it, &data);
            return 1;
        }
    }
    return 0;
}

// Takes a terminal off the input or output list through the item it keeps,
// so that changing the type of many terminals stays linear; a node without
// a valid item is looked for along the list.
static int remove_terminal(list_t *list, node_t *node)
{
    list_item_t *it = node->io_handle;
    // The handle is cleared on both paths, so the node never keeps a pointer to an item that has
    // been removed.
    node->io_handle = nullptr;
    if (it != nullptr && it->list == list && it->data == node) {
        void *data = nullptr;
        list_remove_item(it, &data);
        return 1;
    }
    return network_list_remove_node(list, node);
}

// The old list is left before the type changes, because the type tells which list that is. Setting
// the same terminal type again moves the node to the end: inputs a, b, c become b, c, a. Fanins
// and covers stay as they are.
void network_change_node_type(network_t *network, node_t *node, int type)
{
    if (node->type == PRIMARY_INPUT && !remove_terminal(network->pi, node))
        NET_FAIL("network_change_node_type: PI node not in PI list");
    if (node->type == PRIMARY_OUTPUT && !remove_terminal(network->po, node))
        NET_FAIL("network_change_node_type: PO node not in PO list");
    node->type = type;
    if (type == PRIMARY_INPUT) list_append(network->pi, node, &node->io_handle);
    if (type == PRIMARY_OUTPUT) list_append(network->po, node, &node->io_handle);
}

// Takes ownership of name, which must be a heap string other than the node's current one, since
// that is freed here. The short name does not change.
void network_change_name(network_t *network, node_t *node, char *name)
{
    void *key = node->name;
    if (key == nullptr || !hash_table_delete(network->name_table, &key))
        NET_FAIL("network_change_name: node not found in name table");
    free_if_set(node->name);
    node->name = name;
    // The node's own entry is already gone, so a new string equal to its old name passes this
    // test.
    if (hash_table_lookup(network->name_table, name))
        NET_FAIL("network_change_name: node with same name already exists");
    hash_table_insert(network->name_table, name, node);
}

static void table_remove(hash_table_t *table, node_t *node, char *name)
{
    void *value = nullptr;
    // The entry goes only if it belongs to this node; a node outside the network may share its
    // name with a member, whose entry must survive.
    if (name != nullptr && hash_table_lookup(table, name, &value) && value == node) {
        void *key = name;
        hash_table_delete(table, &key);
    }
}

void network_swap_names(network_t *network, node_t *a, node_t *b)
{
    // All entries go before the strings change hands, because each name is still filed under its
    // former owner and entering it for the other node would collide.
    table_remove(network->name_table, a, a->name);
    table_remove(network->name_table, b, b->name);
    table_remove(network->short_name_table, a, a->short_name);
    table_remove(network->short_name_table, b, b->short_name);
    char *t = a->name;
    a->name = b->name;
    b->name = t;
    t = a->short_name;
    a->short_name = b->short_name;
    b->short_name = t;
    // Only members are entered again, so a node outside the network can trade names without
    // appearing in the tables.
    if (a->network == network) {
        if (a->name != nullptr) hash_table_insert(network->name_table, a->name, a);
        if (a->short_name != nullptr) hash_table_insert(network->short_name_table, a->short_name, a);
    }
    if (b->network == network) {
        if (b->name != nullptr) hash_table_insert(network->name_table, b->name, b);
        if (b->short_name != nullptr) hash_table_insert(network->short_name_table, b->short_name, b);
    }
}
