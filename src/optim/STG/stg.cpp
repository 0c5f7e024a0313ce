// State transition graphs: the record on the static graph package, its
// copy and release, states by name and codes, and the filling of the input
// and output names from a network.
#include "optim/STG/stg.h"
#include "optim/NETWORK/network.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STG_FAIL(msg) node_fatal_error("STG", __LINE__, msg)

namespace {

void free_name_array(array_t *names)
{
    if (names == nullptr) return;
    for (int i = 0; i < array_n(names); i++) free_if_set(array_fetch(char *, names, i));
    array_release(names);
}

array_t *copy_name_array(array_t *names)
{
    if (names == nullptr) return nullptr;
    array_t *copy = array_new(sizeof(char *), array_n(names));
    for (int i = 0; i < array_n(names); i++) {
        char *s = array_fetch(char *, names, i);
        array_insert_last(char *, copy, s != nullptr ? dup_string(s) : nullptr);
    }
    return copy;
}

void free_graph_slots(void **slots)
{
    free_name_array(static_cast<array_t *>(slots[STG_INPUT_NAMES]));
    free_name_array(static_cast<array_t *>(slots[STG_OUTPUT_NAMES]));
    slots[STG_INPUT_NAMES] = slots[STG_OUTPUT_NAMES] = nullptr;
}

void free_strings(void **slots)
{
    free_if_set(slots[0]);
    free_if_set(slots[1]);
    slots[0] = slots[1] = nullptr;
}

void **copy_string_slots(void **slots)
{
    void **copy = zalloc_n<void *>(2);
    for (int i = 0; i < 2; i++)
        copy[i] = slots[i] != nullptr ? dup_string(static_cast<const char *>(slots[i])) : nullptr;
    return copy;
}

bool state_of(stg_t *stg, vertex_t *state)
{
    return state != nullptr && g_vertex_graph(state) == stg;
}

} // namespace

stg_t *stg_alloc() { return g_alloc_static(8, 2, 2); }

void stg_free(stg_t *stg)
{
    if (stg == nullptr) return;
    g_free_static(stg, free_graph_slots, free_strings, free_strings);
}

stg_t *stg_dup(stg_t *stg)
{
    if (stg == nullptr) return nullptr;
    stg_t *copy = g_dup_static(stg, nullptr, copy_string_slots, copy_string_slots);
    // The name arrays were copied word for word; give the copy its own.
    g_set_g_slot_static(copy, STG_INPUT_NAMES, nullptr);
    g_set_g_slot_static(copy, STG_OUTPUT_NAMES, nullptr);
    g_set_g_slot_static(copy, STG_START, nullptr);
    g_set_g_slot_static(copy, STG_CURRENT, nullptr);
    vertex_t *start = stg_get_start(stg), *current = stg_get_current(stg);
    if (start != nullptr) stg_set_start(copy, stg_find_state(copy, stg_get_state_name(start)));
    if (current != nullptr) stg_set_current(copy, stg_find_state(copy, stg_get_state_name(current)));
    stg_copy_names(stg, copy);
    return copy;
}

void stg_copy_names(stg_t *from, stg_t *to)
{
    stg_set_name_array(to, copy_name_array(stg_get_name_array(from, 1)), 1);
    stg_set_name_array(to, copy_name_array(stg_get_name_array(from, 0)), 0);
}

array_t *stg_get_name_array(stg_t *stg, int inputs)
{
    return static_cast<array_t *>(g_get_g_slot_static(stg, inputs ? STG_INPUT_NAMES : STG_OUTPUT_NAMES));
}

void stg_set_name_array(stg_t *stg, array_t *names, int inputs)
{
    g_set_g_slot_static(stg, inputs ? STG_INPUT_NAMES : STG_OUTPUT_NAMES, names);
}

void stg_set_start(stg_t *stg, vertex_t *state)
{
    if (!state_of(stg, state)) STG_FAIL("State is not part of the give stg");
    g_set_g_slot_static(stg, STG_START, state);
}

void stg_set_current(stg_t *stg, vertex_t *state)
{
    if (!state_of(stg, state)) STG_FAIL("State is not part of the given stg");
    g_set_g_slot_static(stg, STG_CURRENT, state);
}

vertex_t *stg_get_start(stg_t *stg) { return static_cast<vertex_t *>(g_get_g_slot_static(stg, STG_START)); }
vertex_t *stg_get_current(stg_t *stg) { return static_cast<vertex_t *>(g_get_g_slot_static(stg, STG_CURRENT)); }

vertex_t *stg_find_state(stg_t *stg, const char *name)
{
    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        const char *s = stg_get_state_name(v);
        if (s != nullptr && name != nullptr && strcmp(s, name) == 0) return v;
    }
    return nullptr;
}

void stg_set_code(vertex_t *state, const char *code)
{
    char *copy = dup_string(code != nullptr ? code : "");
    free_if_set(g_get_v_slot_static(state, STG_STATE_CODE));
    g_set_v_slot_static(state, STG_STATE_CODE, copy);
}

const char *stg_get_state_name(vertex_t *state)
{
    return static_cast<const char *>(g_get_v_slot_static(state, STG_STATE_NAME));
}

const char *stg_get_state_code(vertex_t *state)
{
    return static_cast<const char *>(g_get_v_slot_static(state, STG_STATE_CODE));
}

int stg_patterns_match(const char *a, const char *b)
{
    size_t lb = strlen(b);
    for (size_t i = 0; a[i] != '\0'; i++) {
        if (i >= lb) return 0;
        if (a[i] == '-') continue;
        if (b[i] != '-' && b[i] != a[i]) return 0;
    }
    return 1;
}

array_t *stg_default_names(int inputs, int count)
{
    if (count <= 0) return nullptr;
    array_t *names = array_new(sizeof(char *), count);
    for (int i = 0; i < count; i++) {
        char buf[32];
        snprintf(buf, sizeof buf, "%s_%d", inputs ? "IN" : "OUT", i);
        array_insert_last(char *, names, dup_string(buf));
    }
    return names;
}

// Names of the network's real inputs (or outputs), in list order.
static array_t *real_names(network_t *network, bool inputs, int expected)
{
    int total = inputs ? network_num_pi(network) : network_num_po(network);
    int real = total - list_length(network->latches);
    if (real <= 0) return stg_default_names(inputs ? 1 : 0, expected);
    if (real != expected)
        node_assert_failed("STG_UTIL", __LINE__, inputs ? "number of real inputs equals the stg's"
                                                        : "number of real outputs equals the stg's");
    array_t *names = array_new(sizeof(char *), real);
    list_t *list = inputs ? network->pi : network->po;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (latch_from_node(node) != nullptr) continue; // a latch end
        array_insert_last(char *, names, dup_string(node->name != nullptr ? node->name : ""));
    }
    return names;
}

int stg_set_io_names(network_t *network, stg_t *stg)
{
    if (network == nullptr || stg == nullptr) return 0;
    if (stg_get_name_array(stg, 0) == nullptr) {
        int expected = (int)(intptr_t)g_get_g_slot_static(stg, STG_NUM_OUTPUTS);
        stg_set_name_array(stg, real_names(network, false, expected), 0);
    }
    if (stg_get_name_array(stg, 1) != nullptr) return 1;
    int expected = (int)(intptr_t)g_get_g_slot_static(stg, STG_NUM_INPUTS);
    stg_set_name_array(stg, real_names(network, true, expected), 1);
    return 1;
}
