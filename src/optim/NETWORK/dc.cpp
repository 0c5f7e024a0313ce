// The external don't-care network: matching its inputs and outputs with
// the care network's, merging it into a copy, and one output's don't-care
// function over the care inputs.
#include "optim/NETWORK/network.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

// Folds a network's external don't-care functions into its outputs, or builds the don't-care
// function of a single output. Nodes of the two networks are paired by name, leaving out nodes
// without one, and network_dc_io_table keeps the pairs in a table keyed by node pointer. Both
// network_merge_dc and network_dc_output_node look nodes up there and rebuild don't-care covers
// over care nodes with sum_of_products. A terminal that finds no partner is not an error: it
// counts as constant 0.
node_names_t network_nodes_by_name(list_t *list)
{
    node_names_t by_name;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        node_t *n = static_cast<node_t *>(it->data);
        if (n->name != nullptr) by_name.emplace(n->name, n);
    }
    return by_name;
}

node_t *network_find_same_name(const node_names_t &by_name, const char *name)
{
    if (name == nullptr) return nullptr;
    auto it = by_name.find(name);
    return it != by_name.end() ? it->second : nullptr;
}

namespace {

node_t *mapped(hash_table_t *table, node_t *node)
{
    void *value = nullptr;
    if (table != nullptr && hash_table_lookup(table, node, &value)) return static_cast<node_t *>(value);
    return nullptr;
}

// OR over the cubes of node's cover of the AND of the literals of its
// fanins' images; a fanin without an image counts as constant 0.
node_t *sum_of_products(node_t *node, const std::vector<node_t *> &images)
{
    // Starting from 0 makes a cover without cubes constant 0, while a cube whose literals are all
    // absent stays constant 1. The result belongs to the caller and is in no network yet. node->F
    // must be set, so a primary input cannot be passed.
    node_t *sum = node_constant(0);
    for (int k = 0; k < node->F->count; k++) {
        set_t c = sf_set(node->F, k);
        node_t *product = node_constant(1);
        for (int i = 0; i < node->nin; i++) {
            int v = node_get_literal(c, i);
            if (v == NODE_LIT_ABSENT) continue;
            // With the image of b missing, the cube a b' becomes a AND 1 and keeps a, while a b
            // becomes a AND 0 and drops out of the sum.
            node_t *lit = images[(size_t)i] != nullptr ? node_literal(images[(size_t)i], v == NODE_LIT_POS ? 1 : 0)
                                                      : node_constant(v == NODE_LIT_POS ? 0 : 1);
            node_t *next = node_and(product, lit);
            node_release(product);
            node_release(lit);
            product = next;
        }
        node_t *next = node_or(sum, product);
        node_release(sum);
        node_release(product);
        sum = next;
    }
    return sum;
}

} // namespace

// The two halves point in opposite directions: a care output leads to its don't-care output, but a
// don't-care input leads to its care input. The caller frees the table. It is null when there is
// no don't-care network, which mapped accepts.
hash_table_t *network_dc_io_table(network_t *network)
{
    if (network == nullptr || network->dc_network == nullptr) return nullptr;
    network_t *dc = network->dc_network;
    hash_table_t *table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    const auto dc_outputs = network_nodes_by_name(dc->po);
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (node_t *m = network_find_same_name(dc_outputs, po->name)) hash_table_insert(table, po, m);
    }
    const auto inputs = network_nodes_by_name(network->pi);
    for (list_item_t *it = dc->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        if (node_t *m = network_find_same_name(inputs, pi->name)) hash_table_insert(table, pi, m);
    }
    return table;
}

network_t *network_merge_dc(network_t *network)
{
    network_t *copy = network_dup(network);
    network_t *dc = copy->dc_network;
    if (dc == nullptr) return copy;
    hash_table_t *table = network_dc_io_table(copy);
    std::unordered_map<node_t *, node_t *> image;
    // Fanins come before their readers in this order, so every image fetched below has already
    // been set; a null image stands for an unmatched input.
    array_t *order = network_dfs(dc);
    for (int i = 0; i < array_n(order); i++) {
        node_t *n = array_fetch(node_t *, order, i);
        if (n->type == PRIMARY_INPUT) {
            image[n] = mapped(table, n);
        } else if (n->type == PRIMARY_OUTPUT) {
            image[n] = image[n->fanin[0]];
        } else {
            std::vector<node_t *> fanins;
            for (int k = 0; k < n->nin; k++) fanins.push_back(image[n->fanin[k]]);
            node_t *built = sum_of_products(n, fanins);
            network_add_node(copy, built);
            image[n] = built;
        }
    }
    array_release(order);
    std::vector<node_t *> outputs;
    for (list_item_t *it = copy->po->first; it != nullptr; it = it->next) outputs.push_back(static_cast<node_t *>(it->data));
    for (node_t *po : outputs) {
        node_t *dc_po = mapped(table, po);
        if (dc_po == nullptr) continue; // no don't-care output: an empty don't-care set
        node_t *d = po->fanin[0];
        // A primary input carries no cover to combine, so a literal node stands in for it and is
        // released once the OR is built.
        node_t *care = d->type == PRIMARY_INPUT ? node_literal(d, 1) : nullptr;
        node_t *img = image[dc_po];
        node_t *dcf = img == nullptr ? node_constant(0)
                                     : img->type == PRIMARY_INPUT ? node_literal(img, 1) : nullptr;
        node_t *merged = node_or(care != nullptr ? care : d, dcf != nullptr ? dcf : img);
        node_release(care);
        node_release(dcf);
        network_add_node(copy, merged);
        // Only this output moves to the merged node; other readers of d keep the plain care
        // function.
        node_swap_fanin(po, d, merged);
    }
    hash_table_free(table);
    return copy;
}

node_t *network_dc_output_node(node_t *po, hash_table_t *table)
{
    node_t *dc_po = mapped(table, po);
    if (dc_po == nullptr) return node_constant(0);
    node_t *driver = dc_po->fanin[0];
    if (driver->type == PRIMARY_INPUT) {
        node_t *care = mapped(table, driver);
        return care != nullptr ? node_literal(care, 1) : node_constant(0);
    }
    // Just one level is read: the table has no entry for an internal don't-care node, so such a
    // fanin counts as 0 here, whereas network_merge_dc builds it.
    std::vector<node_t *> fanins;
    for (int i = 0; i < driver->nin; i++) fanins.push_back(mapped(table, driver->fanin[i]));
    return sum_of_products(driver, fanins);
}
