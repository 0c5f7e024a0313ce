// Services the netlist writers share before they write a model: which nodes
// are instance pins (and which nets several instances share), multiplexer
// fanin order, tri-state driver counts and fresh net names.
#include "io/io.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <vector>

namespace {

// Marks which nets of a model belong to instance pins and offers helpers that work on nodes and
// latches alike. mark_instance_nets_cb rebuilds a model's node-to-instance table and, while the
// bookkeeping flag is on, moves nets that several pins use or a tri-state latch drives into one
// table common to the models. The flag therefore has to be set before the marking pass, and that
// table lives until instance_shared_nets_free. Fresh names are tested against nodes and latch
// instance names, with an optional frozen set to speed up the latch half.
int shared_bookkeeping = 0;
hash_table_t *shared_nets = nullptr; // node -> array_t of blif_subckt_t *

// An instance can meet the same net on several pins; the scan keeps it in the set once.
void add_unique(array_t *set, blif_subckt_t *instance)
{
    for (int i = 0; i < array_n(set); i++)
        if (array_fetch(blif_subckt_t *, set, i) == instance)
            return;
    array_insert_last(blif_subckt_t *, set, instance);
}

} // namespace

// Affects later marking calls only; switching it off leaves an existing shared table in place.
void mark_instance_nets_set_shared(int on)
{
    shared_bookkeeping = on;
}

// Null until a model has been marked with the flag on, and again after the table is freed.
// Ownership stays here.
hash_table_t *instance_shared_nets()
{
    return shared_nets;
}

// Releases the instance arrays before the table that holds them; the instances themselves are left
// alone.
void instance_shared_nets_free()
{
    if (shared_nets == nullptr)
        return;
    hash_gen_t *gen = hash_table_gen_start(shared_nets);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        array_release(static_cast<array_t *>(value));
    hash_table_gen_free(gen);
    hash_table_free(shared_nets);
    shared_nets = nullptr;
}

int mark_instance_nets_cb(void *, void *value, void *arg)
{
    blif_model_t *model = static_cast<blif_model_t *>(value);
    hash_table_t *models = static_cast<hash_table_t *>(arg);
    // A model's callers are the instances of it, so this gives each of them a direct link to the
    // model it instantiates.
    if (model->callers != nullptr)
        for (list_item_t *it = model->callers->first; it != nullptr; it = it->next)
            static_cast<blif_subckt_t *>(it->data)->reserved2 = model;
    // Starting from an empty table lets the callback run again after a model's actuals have
    // changed.
    if (model->table != nullptr)
        hash_table_free(model->table);
    model->table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    if (models == nullptr || model->name == nullptr)
        return HASH_CONTINUE;
    if (shared_bookkeeping && shared_nets == nullptr)
        shared_nets = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    hash_gen_t *gen = hash_table_gen_start_ordered(models);
    void *key = nullptr;
    void *data = nullptr;
    while (hash_table_gen_next(gen, &key, &data)) {
        blif_model_t *other = static_cast<blif_model_t *>(data);
        if (other->callers == nullptr)
            continue;
        // Instances are filed under the model they instantiate, so finding those placed inside
        // this model means searching every model's callers by parent name.
        for (list_item_t *it = other->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            if (instance->removed || instance->parent == nullptr || instance->actuals == nullptr ||
                std::strcmp(instance->parent, model->name) != 0)
                continue;
            for (int i = array_n(instance->actuals) - 1; i >= 0; i--) {
                node_t *node = array_fetch(node_t *, instance->actuals, i);
                if (node == nullptr)
                    continue;
                void *earlier = nullptr;
                int known = hash_table_lookup(model->table, node, &earlier);
                // A tri-state driven net goes to the shared table at its first pin and gets no
                // entry in model->table. Any other net goes there at its second pin.
                if (shared_bookkeeping &&
                    (known || (node->network != nullptr && count_tristate_drivers(node->network, node) > 0))) {
                    void *found = nullptr;
                    array_t *set;
                    if (hash_table_lookup(shared_nets, node, &found)) {
                        set = static_cast<array_t *>(found);
                    } else {
                        set = array_new(sizeof(blif_subckt_t *), 2);
                        // The first instance was entered in model->table alone, so it is carried
                        // over before the current one joins.
                        if (known)
                            array_insert_last(blif_subckt_t *, set, static_cast<blif_subckt_t *>(earlier));
                        hash_table_insert(shared_nets, node, set);
                    }
                    add_unique(set, instance);
                } else if (!known) {
                    hash_table_insert(model->table, node, instance);
                }
            }
        }
    }
    hash_table_gen_free(gen);
    return HASH_CONTINUE;
}

// Null can mean no table, no entry or a stored null; use a plain lookup where the difference
// matters.
void *attribute_lookup(hash_table_t *table, const void *key)
{
    void *value = nullptr;
    if (table == nullptr || !hash_table_lookup(table, key, &value))
        return nullptr;
    return value;
}

int order_mux_fanins(node_t *node)
{
    if (node == nullptr || !node_is_mux2(node))
        return 0;
    node_t *select = node_mux_select(node);
    node_t *data0 = node_mux_data0(node);
    node_t *data1 = node_mux_data1(node);
    node_t *fanins[3] = {data0, data1, select};
    // Two cubes over data0, data1, select: "1-0" passes data0 when select is 0, "-11" passes data1
    // when it is 1.
    node_from_cube_strings(node, fanins, "1-0-11", 3);
    return 1;
}

int count_tristate_drivers(network_t *network, node_t *node)
{
    int n = 0;
    if (network == nullptr || network->latches == nullptr)
        return 0;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        latch_t *latch = static_cast<latch_t *>(it->data);
        if ((latch->synch_type == LATCH_TRISTATE_HIGH || latch->synch_type == LATCH_TRISTATE_LOW) &&
            latch->latch_output == node)
            n++;
    }
    return n;
}

namespace {

// The latch instance names of one network, folded to lower case (as
// strcasecmp compares them), while its caller keeps them unchanged: a pass
// that names thousands of nets would otherwise compare each candidate with
// every latch.
const network_t *frozen_network = nullptr;
std::unordered_set<std::string> frozen_latch_names;

std::string folded(const char *name)
{
    std::string s = name;
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool net_name_taken(network_t *network, const std::string &name)
{
    if (network_find_node(network, name.c_str()) != nullptr)
        return true;
    // The frozen set answers for that one network; another network still has its latch list
    // scanned.
    if (network == frozen_network)
        return frozen_latch_names.count(folded(name.c_str())) != 0;
    if (network->latches == nullptr)
        return false;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        latch_t *latch = static_cast<latch_t *>(it->data);
        if (latch->instance_name != nullptr && strcasecmp(latch->instance_name, name.c_str()) == 0)
            return true;
    }
    return false;
}

} // namespace

// Latch names set after this call are not seen until the next freeze, so thaw before renaming
// latches or deleting the network.
void unique_net_names_freeze_latches(network_t *network)
{
    frozen_latch_names.clear();
    frozen_network = network;
    if (network->latches == nullptr)
        return;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        latch_t *latch = static_cast<latch_t *>(it->data);
        if (latch->instance_name != nullptr)
            frozen_latch_names.insert(folded(latch->instance_name));
    }
}

void unique_net_names_thaw_latches()
{
    frozen_network = nullptr;
    frozen_latch_names.clear();
}

// Underscores grow between stem and suffix until the name is free: "a_int", "a__int", "a___int".
// Nothing is registered here; the caller applies the string and frees it.
char *unique_net_name(network_t *network, const char *base, const char *suffix)
{
    std::string stem = base != nullptr ? base : "";
    if (!stem.empty() && stem[0] == '*')
        stem.erase(0, 1);
    std::string tail = suffix != nullptr ? suffix : "";
    std::string between;
    std::string name = stem + tail;
    while (net_name_taken(network, name)) {
        between += "_";
        name = stem + between + tail;
    }
    return dup_string(name.c_str());
}
