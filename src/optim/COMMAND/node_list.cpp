// Node-list arguments of the node commands: node names (an output stands
// for its driver), "*", and "i(...)" and "o(...)" for fanins and fanouts.
#include <cstdlib>
#include <cstring>

#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "util/util.h"

// Turns the words of a command line into an array of node pointers, in word order and with
// duplicates kept. get_node_list sorts words by their form; get_nodes_inner_text strips the
// wrapper into a fresh string that the caller frees, and command_find_node resolves a name in the
// table that name_mode selects. A name that is not found is reported on the error stream and
// skipped, so the list may come out empty.
char *get_nodes_inner_text(const char *word)
{
    // "i(name)" -> "name": the text after the '(' without the last character.
    size_t n = std::strlen(word);
    // A bare "i(" has length 2, and the unsigned n - 3 below would wrap around.
    if (n < 3)
        return dup_string("");
    char *inner = dup_string(word + 2);
    // For "i(ab)" n is 5, the copy is "ab)" and index 2 is its last character; "i()" gives an
    // empty string.
    inner[n - 3] = '\0';
    return inner;
}

node_t *command_find_node(network_t *network, const char *name)
{
    void *value = nullptr;
    hash_table_t *table = name_mode == LONG_NAME_MODE ? network->name_table : network->short_name_table;
    if (!hash_table_lookup(table, name, &value))
        return nullptr;
    node_t *node = static_cast<node_t *>(value);
    if (node->type == PRIMARY_OUTPUT)
        node = node_get_fanin(node, 0);
    return node;
}

static void node_list_add_all(array_t *list, list_t *nodes)
{
    for (list_item_t *it = nodes->first; it != nullptr; it = it->next)
        array_insert_last(node_t *, list, static_cast<node_t *>(it->data));
}

array_t *get_node_list(network_t *network, int argc, char **argv)
{
    array_t *list = array_new(sizeof(node_t *), 32);
    // argv[0] is the command name, so argc of 1 means no words were given and the whole network is
    // meant.
    if (argc <= 1) {
        node_list_add_all(list, network->nodes);
        return list;
    }
    for (int i = 1; i < argc; i++) {
        const char *word = argv[i];
        if (std::strcmp(word, "*") == 0) {
            node_list_add_all(list, network->nodes);
        } else if (std::strncmp(word, "i(", 2) == 0) {
            char *inner = get_nodes_inner_text(word);
            if (inner[0] == '\0') {
                node_list_add_all(list, network->pi);
            } else {
                node_t *node = command_find_node(network, inner);
                if (node == nullptr) {
                    std::fprintf(command_error_stream, "'%s' not found\n", inner);
                } else {
                    for (int k = 0; k < node->nin; k++)
                        array_insert_last(node_t *, list, node->fanin[k]);
                }
            }
            std::free(inner);
        } else if (std::strncmp(word, "o(", 2) == 0) {
            char *inner = get_nodes_inner_text(word);
            if (inner[0] == '\0') {
                // The drivers are listed, not the output nodes; a node driving two primary outputs
                // is entered twice.
                for (list_item_t *it = network->po->first; it != nullptr; it = it->next)
                    array_insert_last(node_t *, list, node_get_fanin(static_cast<node_t *>(it->data), 0));
            } else {
                node_t *node = command_find_node(network, inner);
                if (node == nullptr) {
                    std::fprintf(command_error_stream, "'%s' not found\n", inner);
                } else {
                    // Fanouts are entered as they are, so a primary output node can appear here.
                    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
                        array_insert_last(node_t *, list, static_cast<node_fanout_t *>(it->data)->fanout);
                }
            }
            std::free(inner);
        } else {
            node_t *node = command_find_node(network, word);
            if (node == nullptr)
                std::fprintf(command_error_stream, "'%s' not found\n", word);
            else
                array_insert_last(node_t *, list, node);
        }
    }
    return list;
}

