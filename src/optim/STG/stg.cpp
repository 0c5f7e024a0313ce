// State transition graphs: the record on the static graph package, its
// copy and release, states by name and codes, the consistency check, and the
// filling of the input and output names from a network.
#include "optim/STG/stg.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// As a macro, it passes the line of the failing check; inside a function __LINE__ would be the
// same for every caller.
#define STG_FAIL(msg) node_fatal_error("optim/STG/STG", __LINE__, msg)

namespace {

// The array owns its strings, so they go first, while the array can still be read.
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
        // A null entry stays null rather than being dropped, so that each name keeps its position
        // in the copy.
        array_insert_last(char *, copy, s != nullptr ? dup_string(s) : nullptr);
    }
    return copy;
}

// Serves vertices and edges alike, as both have exactly two slots and both slots hold owned
// strings or null. A third slot on either would need its own copy function.
void **copy_string_slots(void **slots)
{
    void **copy = zalloc_n<void *>(2);
    for (int i = 0; i < 2; i++)
        copy[i] = slots[i] != nullptr ? dup_string(static_cast<const char *>(slots[i])) : nullptr;
    return copy;
}

// Null counts as not belonging, so the two setters refuse a missing state and a foreign one with
// the same test.
bool state_of(stg_t *stg, vertex_t *state)
{
    return state != nullptr && g_vertex_graph(state) == stg;
}

// The counts sit in pointer-sized slots as plain integers. They are cast through intptr_t and must
// never be followed or freed as pointers.
int slot_int(stg_t *stg, int slot) { return (int)(intptr_t)g_get_g_slot_static(stg, slot); }
void set_slot_int(stg_t *stg, int slot, int n) { g_set_g_slot_static(stg, slot, (void *)(intptr_t)n); }

// No code and an empty code both have length 0, so stg_check treats them as equal.
int code_length(vertex_t *state)
{
    const char *code = stg_get_state_code(state);
    return code != nullptr ? (int)strlen(code) : 0;
}

} // namespace

// Only the name arrays are owned by the graph slots. The start and current slots point at the
// graph's own vertices and the count slots hold integers, so none of those may be freed here.
void stg_free_graph_slots(void **slots)
{
    free_name_array(static_cast<array_t *>(slots[STG_INPUT_NAMES]));
    free_name_array(static_cast<array_t *>(slots[STG_OUTPUT_NAMES]));
    slots[STG_INPUT_NAMES] = slots[STG_OUTPUT_NAMES] = nullptr;
}

void stg_free_strings(void **slots)
{
    free_if_set(slots[0]);
    free_if_set(slots[1]);
    slots[0] = slots[1] = nullptr;
}

void **stg_copy_vertex_slots(void **slots) { return copy_string_slots(slots); }
void **stg_copy_edge_slots(void **slots) { return copy_string_slots(slots); }

// The sizes are graph, vertex and edge slots, and must cover the highest slot number of each enum
// in stg.h: 7, 1 and 1.
stg_t *stg_alloc() { return g_alloc_static(8, 2, 2); }

void stg_free(stg_t *stg)
{
    if (stg == nullptr) return;
    // The release functions follow the same order as the sizes in stg_alloc: graph, vertex, edge.
    // The last two are the same function because states and transitions both hold two strings.
    g_free_static(stg, stg_free_graph_slots, stg_free_strings, stg_free_strings);
}

stg_t *stg_dup(stg_t *stg)
{
    if (stg == nullptr) return nullptr;
    // Null in place of a graph-slot function leaves those slots copied word for word, which is
    // right for the four counts.
    stg_t *copy = g_dup_static(stg, nullptr, stg_copy_vertex_slots, stg_copy_edge_slots);
    // The word-for-word slots still point into the source: its name arrays
    // and its start and current vertices. The copy gets its own.
    g_set_g_slot_static(copy, STG_INPUT_NAMES, nullptr);
    g_set_g_slot_static(copy, STG_OUTPUT_NAMES, nullptr);
    g_set_g_slot_static(copy, STG_START, nullptr);
    g_set_g_slot_static(copy, STG_CURRENT, nullptr);
    vertex_t *start = stg_get_start(stg), *current = stg_get_current(stg);
    // The source's vertex is translated into the copy's by its name, so state names must be
    // present and distinct. An unnamed start state finds nothing, and stg_set_start then ends in a
    // fatal error.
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
    // The graph takes over the array and its strings, which stg_free later releases. A former
    // array is only overwritten, so a caller replacing one must free it.
    g_set_g_slot_static(stg, inputs ? STG_INPUT_NAMES : STG_OUTPUT_NAMES, names);
}

void stg_set_start(stg_t *stg, vertex_t *state)
{
    // A vertex of another graph would leave this slot pointing into memory that goes away with
    // that graph.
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

int stg_get_num_inputs(stg_t *stg) { return slot_int(stg, STG_NUM_INPUTS); }
int stg_get_num_outputs(stg_t *stg) { return slot_int(stg, STG_NUM_OUTPUTS); }
int stg_get_num_products(stg_t *stg) { return slot_int(stg, STG_NUM_PRODUCTS); }
int stg_get_num_states(stg_t *stg) { return slot_int(stg, STG_NUM_STATES); }
void stg_set_num_inputs(stg_t *stg, int n) { set_slot_int(stg, STG_NUM_INPUTS, n); }
void stg_set_num_outputs(stg_t *stg, int n) { set_slot_int(stg, STG_NUM_OUTPUTS, n); }
void stg_set_num_products(stg_t *stg, int n) { set_slot_int(stg, STG_NUM_PRODUCTS, n); }
void stg_set_num_states(stg_t *stg, int n) { set_slot_int(stg, STG_NUM_STATES, n); }

// A walk over the vertices with a string comparison at each; states without a name are passed
// over. read_kiss keeps a hash table instead while it builds a graph.
vertex_t *stg_find_state(stg_t *stg, const char *name)
{
    if (name == nullptr) return nullptr;
    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        const char *s = stg_get_state_name(v);
        if (s != nullptr && strcmp(s, name) == 0) return v;
    }
    return nullptr;
}

vertex_t *stg_create_state(stg_t *stg, const char *name, const char *code)
{
    vertex_t *v = g_add_vertex_static(stg);
    g_set_v_slot_static(v, STG_STATE_NAME, dup_string(name));
    if (code != nullptr) g_set_v_slot_static(v, STG_STATE_CODE, dup_string(code));
    return v;
}

edge_t *stg_create_transition(vertex_t *from, vertex_t *to, const char *input, const char *output)
{
    edge_t *e = g_add_edge_static(from, to);
    g_set_e_slot_static(e, STG_INPUT_PATTERN, dup_string(input));
    g_set_e_slot_static(e, STG_OUTPUT_PATTERN, dup_string(output));
    return e;
}

void stg_set_code(vertex_t *state, const char *code)
{
    // The copy is made before the old code is freed, so the argument may be the state's own
    // current code. Null is stored as an empty string.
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
    // The string still belongs to the state, and a later stg_set_code on that state frees it.
    return static_cast<const char *>(g_get_v_slot_static(state, STG_STATE_CODE));
}

const char *stg_edge_input_string(edge_t *edge)
{
    return static_cast<const char *>(g_get_e_slot_static(edge, STG_INPUT_PATTERN));
}

const char *stg_edge_output_string(edge_t *edge)
{
    return static_cast<const char *>(g_get_e_slot_static(edge, STG_OUTPUT_PATTERN));
}

int stg_patterns_match(const char *a, const char *b)
{
    size_t lb = strlen(b);
    for (size_t i = 0; a[i] != '\0'; i++) {
        // Tested before the '-' case, so b must reach every position of a: "1-" against "1" gives
        // 0. Extra positions in b are ignored, so "1" against "10" gives 1 and the order of the
        // arguments matters when lengths differ.
        if (i >= lb) return 0;
        if (a[i] == '-') continue;
        // Two positions clash only when both are definite and differ: "1-0" and "110" share the
        // valuation 110, while "10" and "11" share none.
        if (b[i] != '-' && b[i] != a[i]) return 0;
    }
    return 1;
}

// A fatal finding ends the check at once with 0, so later states are not looked at; warnings are
// printed and leave the result at 1.
int stg_check(stg_t *stg)
{
    g_check(stg);
    vertex_t *start = stg_get_start(stg);
    if (start == nullptr) {
        fprintf(korerr, "Fatal error in stg_check: no start state specified");
        return 0;
    }
    // The start state's code length is the measure for all states. A graph without codes passes
    // with 0 bits, but coding only some of the states fails.
    int bits = code_length(start);
    if (stg_get_current(stg) == nullptr) {
        fprintf(korerr, "Warning in stg_check: no current state specified\n");
        stg_set_current(stg, start);
    }
    array_t *names = stg_get_name_array(stg, 1);
    if (names != nullptr && array_n(names) != stg_get_num_inputs(stg))
        fprintf(korerr, "Warning in stg_check: incorrect number of input names.\n");
    names = stg_get_name_array(stg, 0);
    if (names != nullptr && array_n(names) != stg_get_num_outputs(stg))
        fprintf(korerr, "Warning in stg_check: incorrect number of output names.\n");

    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        const char *name = stg_get_state_name(v);
        if (code_length(v) != bits) {
            fprintf(korerr, "Fatal error in stg_check:  state %s has an encoding with the wrong number of bits\n",
                    name);
            return 0;
        }
        // The start state is exempt, since it needs no incoming transition. A self-loop counts as
        // incoming, so a state with one is not reported.
        if (v != start && list_length(g_get_in_edges(v)) == 0)
            fprintf(korerr, "Warning in stg_check: unreachable vertex, %s\n", name);
        list_t *out = g_get_out_edges(v);
        if (list_length(out) == 0) {
            fprintf(korerr, "Warning in stg_check: vertex does not fanout, %s\n", name);
            continue;
        }
        // Every pair of overlapping transitions must agree on output and
        // destination, or the machine is not deterministic.
        for (list_item_t *e = out->first; e != nullptr; e = e->next) {
            edge_t *edge = static_cast<edge_t *>(e->data);
            // Looking only backwards compares each pair once: three transitions take three
            // comparisons. Each state's list is handled alone, as transitions from different
            // states cannot conflict.
            for (list_item_t *p = e->prev; p != nullptr; p = p->prev) {
                edge_t *earlier = static_cast<edge_t *>(p->data);
                if (!stg_patterns_match(stg_edge_input_string(edge), stg_edge_input_string(earlier))) continue;
                // Outputs are compared as text, so "1-" and "11" count as different even though
                // they overlap. With inputs "1-" and "11" out of one state, the output patterns
                // and destinations must therefore be identical.
                if (strcmp(stg_edge_output_string(edge), stg_edge_output_string(earlier)) != 0 ||
                    strcmp(stg_get_state_name(g_e_dest(edge)), stg_get_state_name(g_e_dest(earlier))) != 0) {
                    fprintf(korerr, "Fatal error in stg_check: machine is not deterministic (see state %s)\n",
                            name);
                    return 0;
                }
            }
        }
    }
    return 1;
}

array_t *stg_default_names(int inputs, int count)
{
    if (count <= 0) return nullptr;
    array_t *names = array_new(sizeof(char *), count);
    for (int i = 0; i < count; i++) {
        // The longest result is "OUT_" with ten digits and the closing NUL, 15 bytes, so nothing
        // is cut.
        char buf[32];
        snprintf(buf, sizeof buf, "%s_%d", inputs ? "IN" : "OUT", i);
        array_insert_last(char *, names, dup_string(buf));
    }
    return names;
}

// Names of the network's real inputs (or outputs), in list order.
static array_t *real_names(network_t *network, bool inputs, int expected)
{
    // Clocks are no inputs of the machine, nor latch controls outputs of it.
    list_t *list = inputs ? network->pi : network->po;
    // Collected first, because both the fallback and the check against the graph's count need the
    // number of real nodes before an array is made.
    std::vector<node_t *> real;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (inputs ? network_is_machine_input(network, node) : network_is_real_po(network, node))
            real.push_back(node);
    }
    if (real.empty()) return stg_default_names(inputs ? 1 : 0, expected);
    // A name stands for the pattern position of the same index, so the number of real nodes has to
    // equal the graph's stored count, which must be set before this call.
    if ((int)real.size() != expected) node_assert_failed("optim/STG/STG_UTIL", __LINE__, "ex");
    array_t *names = array_new(sizeof(char *), (int)real.size());
    for (node_t *node : real)
        array_insert_last(char *, names, dup_string(node->name != nullptr ? node->name : ""));
    return names;
}

int stg_set_io_names(network_t *network, stg_t *stg)
{
    if (network == nullptr || stg == nullptr) return 0;
    // Arrays already present are kept, so a second call changes nothing once both are filled. With
    // no real nodes and a count of 0 the slot stays null, and the result is still 1.
    if (stg_get_name_array(stg, 0) == nullptr)
        stg_set_name_array(stg, real_names(network, false, stg_get_num_outputs(stg)), 0);
    if (stg_get_name_array(stg, 1) != nullptr) return 1;
    stg_set_name_array(stg, real_names(network, true, stg_get_num_inputs(stg)), 1);
    return 1;
}
