// Latch records and their registration in the network's latch table.
#include "optim/LATCH/latch.h"
#include "optim/NETWORK/network.h"

#include <cstdlib>

namespace {

// Creates, frees and fills latch records, and enters a node in its network's latch_table when it
// becomes a latch's control, init, init2 or clkena. The table maps a node to its latch, or to null
// for a node that serves only as a control. latch_from_node and latch_end read that table, so the
// node given to them must belong to a network. Copying and freeing attributes go through two
// replaceable functions held here and shared by all latches.
latch_attrib_copy_fn attrib_copy = nullptr;
latch_attrib_free_fn attrib_free = nullptr;

} // namespace

#define LATCH_FAIL(msg) node_fatal_error("latch", __LINE__, msg)

latch_t *latch_alloc()
{
    latch_t *latch = zalloc_n<latch_t>(1);
    latch->initial_value = LATCH_INIT_UNDEFINED;
    latch->current_value = LATCH_INIT_UNDEFINED;
    latch->synch_type = LATCH_UNKNOWN;
    return latch;
}

void latch_free(latch_t *latch)
{
    if (latch == nullptr) return;
    free_if_set(latch->source_file);
    free_if_set(latch->instance_name);
    latch_attrib_free(latch->attributes);
    free(latch);
}

void latch_set_attrib_functions(latch_attrib_copy_fn copy, latch_attrib_free_fn release)
{
    attrib_copy = copy;
    attrib_free = release;
}

// Null attributes need no function; anything else needs a copy function installed beforehand
// through latch_set_attrib_functions.
array_t *latch_attrib_copy(array_t *attributes)
{
    if (attributes == nullptr) return nullptr;
    if (attrib_copy == nullptr)
        node_assert_failed("latch", __LINE__, "attribute copy function installed");
    return attrib_copy(attributes);
}

void latch_attrib_free(array_t *attributes)
{
    if (attributes == nullptr) return;
    if (attrib_free != nullptr)
        attrib_free(attributes);
    else
        array_release(attributes);
}

void latch_set_source_file(latch_t *latch, const char *name)
{
    if (name == nullptr) return;
    // Duplicated before the old string is freed, so the latch's own current name can be passed in.
    char *copy = dup_string(name);
    free_if_set(latch->source_file);
    latch->source_file = copy;
}

void latch_set_instance_name(latch_t *latch, const char *name)
{
    if (name == nullptr) return;
    char *copy = dup_string(name);
    free_if_set(latch->instance_name);
    latch->instance_name = copy;
}

// A control PO is entered with null; an entry that is already there (a
// latch end used as a control) keeps its latch.
static void register_control(node_t *node, const char *message)
{
    if (node->network == nullptr) LATCH_FAIL(message);
    hash_table_t *table = node->network->latch_table;
    if (!hash_table_lookup(table, node)) hash_table_insert(table, node, nullptr);
}

// Null clears the field; the table entry of a node set earlier is left in place.
void latch_set_control(latch_t *latch, node_t *node)
{
    if (node != nullptr) register_control(node, "latch_set_control:  node not part of network");
    latch->control = node;
}

void latch_set_init(latch_t *latch, node_t *node)
{
    if (node != nullptr) register_control(node, "latch_set_init:  node not part of network");
    latch->init = node;
}

void latch_set_init2(latch_t *latch, node_t *node)
{
    if (node != nullptr) register_control(node, "latch_set_init2:  node not part of network");
    latch->init2 = node;
}

void latch_set_clkena(latch_t *latch, node_t *node)
{
    if (node != nullptr) register_control(node, "latch_set_clkena:  node not part of network");
    latch->clkena = node;
}

// Null has two meanings here: the node has no entry, or it is entered as a control without a
// latch.
latch_t *latch_from_node(node_t *node)
{
    if (node->network == nullptr) LATCH_FAIL("latch_from_node: node not part of a network");
    void *value = nullptr;
    if (!hash_table_lookup(node->network->latch_table, node, &value)) return nullptr;
    return static_cast<latch_t *>(value);
}

node_t *latch_end(node_t *node)
{
    if (node->network == nullptr) LATCH_FAIL("latch_end: node not part of a network");
    if (node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT) return nullptr;
    void *value = nullptr;
    if (!hash_table_lookup(node->network->latch_table, node, &value) || value == nullptr) return nullptr;
    latch_t *latch = static_cast<latch_t *>(value);
    // Maps an end to its partner: the input node gives the output node and the other way round.
    if (latch->latch_input == node) return latch->latch_output;
    if (latch->latch_output == node) return latch->latch_input;
    return nullptr;
}

const char *latch_type_name(int type)
{
    static const char *names[] = {"ah", "al", "re", "fe", "co", "as", "un", "th", "tl", "ke"};
    // Values outside 0 to 9 share the text of 6: type 2 gives "re", type 12 gives "un".
    if (type < 0 || type > 9) return "un";
    return names[type];
}
