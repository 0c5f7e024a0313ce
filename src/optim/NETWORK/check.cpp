// The network consistency check: reports the first problem found through
// the error buffer and never stops the process.
#include "optim/NETWORK/network.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <unordered_map>
#include <unordered_set>

void network_check_report(const char *message, node_t *node)
{
    std::string line = "network_check: inconsistency detected";
    if (node != nullptr) {
        line += " at ";
        line += node_display_name(node);
    }
    line += " -- ";
    line += message;
    line += "\n";
    error_buffer_append(line.c_str());
}

namespace {

int fail(const char *message, node_t *node)
{
    network_check_report(message, node);
    return 0;
}

struct entry_key_t {
    node_t *owner;  // the node whose fanout list holds the entry
    node_t *reader; // the entry's fanout node
    int pin;
    bool operator==(const entry_key_t &o) const
    {
        return owner == o.owner && reader == o.reader && pin == o.pin;
    }
};
struct entry_hash_t {
    size_t operator()(const entry_key_t &k) const
    {
        size_t h = std::hash<const void *>()(k.owner);
        h = h * 1000003u ^ std::hash<const void *>()(k.reader);
        return h * 31u + (size_t)(unsigned)k.pin;
    }
};

std::unordered_set<void *> list_members(list_t *list)
{
    std::unordered_set<void *> set;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) set.insert(it->data);
    return set;
}

// Steps 6 and 7: every node's name found exactly once in the table, and no
// entry left over.
int check_table(network_t *network, hash_table_t *table, bool short_names)
{
    hash_table_t *copy = hash_table_copy(table);
    int ok = 1;
    for (list_item_t *it = network->nodes->first; ok && it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        void *key = short_names ? node->short_name : node->name;
        void *value = nullptr;
        if (key == nullptr || !hash_table_delete(copy, &key, &value))
            ok = fail(short_names ? "node short_name is not in short_name_table" : "node name is not in name_table",
                      node);
        else if (value != node)
            ok = fail(short_names ? "node doesn't match in short_name_table" : "node doesn't match in name_table",
                      node);
    }
    if (ok && hash_table_count(copy) > 0)
        ok = fail(short_names ? "short_name_table contains superfluous entries"
                              : "name_table contains superfluous entries",
                  nullptr);
    hash_table_free(copy);
    return ok;
}

// The same verdict as check_table without copying the table or hashing a
// name: the table holds as many entries as the network has nodes, and each
// entry maps its key to a node of the network (looked up among the sorted
// node addresses before it is read) whose name is that key. Keys are
// distinct, so the entries name distinct nodes, every node once. Only a
// table that passes here is taken as passing; any other goes through
// check_table, which finds and reports its first problem.
bool table_matches(hash_table_t *table, const std::vector<node_t *> &sorted_nodes, bool short_names)
{
    if ((size_t)hash_table_count(table) != sorted_nodes.size()) return false;
    for (hash_entry_t *e = table->order_first; e != nullptr; e = e->order_next) {
        node_t *node = static_cast<node_t *>(e->value);
        if (!std::binary_search(sorted_nodes.begin(), sorted_nodes.end(), node, std::less<node_t *>())) return false;
        const char *name = short_names ? node->short_name : node->name;
        if (name == nullptr || e->key == nullptr) return false;
        if (name != e->key && table->compare(name, e->key) != 0) return false;
    }
    return true;
}

// Whether every fanout entry is, in few steps, seen to be right: it names a
// node of the network that reads the entry's owner at the entry's pin and
// holds that very entry as the pin's handle, and the entries are as many as
// the pins of all nodes. A handle holds one entry, so no pin has two, and
// then none has none. The tables of entries below are built only when this
// fails, to find which problem to report.
bool fanouts_match(list_t *nodes)
{
    long pins = 0, entries = 0;
    for (list_item_t *it = nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        pins += node->nin;
        for (list_item_t *f = node->fanout->first; f != nullptr; f = f->next) {
            entries++;
            node_fanout_t *fo = static_cast<node_fanout_t *>(f->data);
            node_t *reader = fo->fanout;
            if (reader->net_handle == nullptr || reader->net_handle->list != nodes ||
                reader->net_handle->data != reader)
                return false;
            if (fo->pin < 0 || fo->pin >= reader->nin || reader->fanin[fo->pin] != node ||
                reader->fanin_handles == nullptr || reader->fanin_handles[fo->pin] != f)
                return false;
        }
    }
    return pins == entries;
}

} // namespace

int network_check(network_t *network)
{
    list_t *nodes = network->nodes;
    for (list_item_t *it = nodes->first; it != nullptr; it = it->next)
        if (!node_check(static_cast<node_t *>(it->data))) return 0;

    for (list_item_t *it = nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->network != network) return fail("node on network list not in network", node);
        if (node->net_handle == nullptr || node->net_handle->data != node || node->net_handle->list != nodes)
            return fail("net handle messed up", node);
        for (int i = 0; i < node->nin; i++)
            if (node->fanin[i] == nullptr || node->fanin[i]->network != network)
                return fail("a fanin of a node is not in network", node);
        for (list_item_t *f = node->fanout->first; f != nullptr; f = f->next)
            if (static_cast<node_fanout_t *>(f->data)->fanout->network != network)
                return fail("a fanout of a node is not in network", node);
    }

    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != PRIMARY_OUTPUT) return fail("node on PO list is not type PO", node);
        if (node->nin != 1) return fail("node on PO list has fanin not 1", node);
        if (list_length(node->fanout) != 0) return fail("node on PO list has fanout not 0", node);
    }
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != PRIMARY_INPUT) return fail("node on PI list is not type PI", node);
        if (node->nin != 0) return fail("node on PI list has fanin not 0", node);
    }

    // Count every fanout entry once, so that high-fanout nodes cost no more
    // than their list length.
    std::unordered_set<void *> pis = list_members(network->pi), pos = list_members(network->po);
    std::unordered_map<entry_key_t, int, entry_hash_t> entries;
    bool fanouts_right = fanouts_match(nodes);
    for (list_item_t *it = fanouts_right ? nullptr : nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        for (list_item_t *f = node->fanout->first; f != nullptr; f = f->next) {
            node_fanout_t *fo = static_cast<node_fanout_t *>(f->data);
            entries[entry_key_t{node, fo->fanout, fo->pin}]++;
        }
    }
    for (list_item_t *it = nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        switch (node->type) {
        case PRIMARY_INPUT:
            if (!pis.count(node)) return fail("node has type PI, but is not on PI list", node);
            break;
        case PRIMARY_OUTPUT:
            if (!pos.count(node)) return fail("node has type PO, but is not on PO list", node);
            break;
        case INTERNAL:
            if (fanouts_right) break;
            for (int i = 0; i < node->nin; i++) {
                auto e = entries.find(entry_key_t{node->fanin[i], node, i});
                int count = e == entries.end() ? 0 : e->second;
                if (count == 0) return fail("fanout list of some fanin is corrupted", node);
                if (count > 1) return fail("fanout duplicated for some node", node);
            }
            for (list_item_t *f = node->fanout->first; f != nullptr; f = f->next) {
                node_fanout_t *fo = static_cast<node_fanout_t *>(f->data);
                if (fo->pin < 0 || fo->pin >= fo->fanout->nin || fo->fanout->fanin[fo->pin] != node)
                    return fail("fanin list of some fanout is corrupted", node);
            }
            break;
        default:
            return fail("node type is not PI, PO, or INTERNAL", node);
        }
    }

    // The addresses are only searched, never walked: their order decides
    // nothing.
    std::vector<node_t *> sorted_nodes;
    sorted_nodes.reserve((size_t)list_length(nodes));
    for (list_item_t *it = nodes->first; it != nullptr; it = it->next)
        sorted_nodes.push_back(static_cast<node_t *>(it->data));
    std::sort(sorted_nodes.begin(), sorted_nodes.end(), std::less<node_t *>());
    if (!table_matches(network->name_table, sorted_nodes, false) &&
        !check_table(network, network->name_table, false))
        return 0;
    if (!table_matches(network->short_name_table, sorted_nodes, true) &&
        !check_table(network, network->short_name_table, true))
        return 0;
    return 1;
}
