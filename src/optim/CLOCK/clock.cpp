// Clocks of a network: clock records, the clock block, edge parameters and
// the dependencies between edges of equal nominal time.
#include "optim/CLOCK/clock.h"
#include "optim/NETWORK/network.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Keeps a network's clocks as a list of records, where both edges of a clock have a position, a
// range and a list of dependent edges under each of two settings. The network's current setting
// picks which half most calls read or write, so code that handles both halves switches the setting
// and puts it back. network_clock_init must come first, and a clock must be added to the network
// before its parameters or links can be set. Linked edges share one nominal position: linking
// joins whole groups, and setting the position of one edge moves its group.
#define CLOCK_FAIL(msg) node_fatal_error("clock", __LINE__, msg)

namespace {

// Maps transition and setting, each 0 or 1, to 0..3; transition 1 under setting 0 is slot 2.
// Parameters and dependency lists use the same numbering.
inline int slot(int transition, int setting) { return 2 * transition + setting; }

// Reads through clock->network, so callers rule out a null network first. The result is -1 for an
// unknown setting and must be tested before it reaches slot.
int current_index(const clock_desc_t *clock) { return network_clock_setting_index(clock->network); }

list_t *deps(clock_desc_t *clock, int transition, int setting)
{
    return clock->dependency[slot(transition, setting)];
}

bool list_has(list_t *list, void *data)
{
    // Entries match by address, which works because an edge lives inside its clock record and the
    // lists point at it there.
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        if (it->data == data) return true;
    return false;
}

bool list_drop(list_t *list, void *data)
{
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        if (it->data == data) {
            void *d = nullptr;
            // The loop ends right after the removal, so the removed item is not used to advance.
            // The edge itself belongs to its clock and is not freed.
            list_remove_item(it, &d);
            return true;
        }
    }
    return false;
}

} // namespace

// The zeroed record has no network yet, and most parameter and dependency calls refuse or ignore
// it until network_add_clock sets one. A null name becomes an empty one.
clock_desc_t *clock_new(const char *name)
{
    clock_desc_t *clock = zalloc_n<clock_desc_t>(1);
    clock->name = dup_string(name != nullptr ? name : "");
    for (list_t *&l : clock->dependency) l = list_create();
    for (int e = 0; e < 2; e++) {
        // Dependency lists hold bare edges; these back references lead from an edge to its clock
        // and parameter slot.
        clock->edges[e].clock = clock;
        clock->edges[e].transition = e;
    }
    for (clock_param_t &p : clock->param) p.nominal = p.min = p.max = CLOCK_NOT_SET;
    return clock;
}

// Does not take the clock's edges out of other clocks' lists. For a clock in a network,
// network_remove_clock does that first.
void clock_free(clock_desc_t *clock)
{
    if (clock == nullptr) return;
    free_if_set(clock->name);
    for (list_t *l : clock->dependency) list_destroy(l);
    free(clock);
}

void network_clock_init(network_t *network)
{
    clock_block_t *block = zalloc_n<clock_block_t>(1);
    block->setting = SPECIFICATION;
    block->cycle_time[0] = block->cycle_time[1] = CLOCK_NOT_SET;
    block->clocks = list_create();
    network->clocks = block;
}

// Returns 0 when the name is taken, and the clock then stays with the caller. Once added it
// belongs to the network, which frees it on removal. The handle kept here lets removal skip a
// search.
int network_add_clock(network_t *network, clock_desc_t *clock)
{
    if (network_find_clock(network, clock->name) != nullptr) return 0;
    list_append(network->clocks->clocks, clock, &clock->handle);
    clock->network = network;
    return 1;
}

clock_desc_t *network_find_clock(network_t *network, const char *name)
{
    for (list_item_t *it = network->clocks->clocks->first; it != nullptr; it = it->next) {
        clock_desc_t *clock = static_cast<clock_desc_t *>(it->data);
        if (strcmp(clock->name, name) == 0) return clock;
    }
    return nullptr;
}

int network_remove_clock(network_t *network, clock_desc_t *clock)
{
    if (clock->network != network) {
        error_buffer_append("Clock is not part of network\n");
        return 0;
    }
    int saved = network_get_clock_setting(network);
    for (int s = 0; s < 2; s++) {
        // clock_unlink_edges works under the current setting, so both are visited in turn. s
        // serves as setting value and as slot index, so the two numberings must agree.
        network_set_clock_setting(network, s);
        for (int e = 0; e < 2; e++) {
            // The partners are copied first because unlinking removes items from the list being
            // walked. Links between the clock's own two edges are left out, as both lists go with
            // the clock.
            std::vector<clock_edge_t *> others;
            for (list_item_t *it = deps(clock, e, s)->first; it != nullptr; it = it->next) {
                clock_edge_t *edge = static_cast<clock_edge_t *>(it->data);
                if (edge->clock != clock) others.push_back(edge);
            }
            for (clock_edge_t *edge : others) clock_unlink_edges(clock, e, edge->clock, edge->transition);
        }
    }
    void *data = nullptr;
    list_remove_item(clock->handle, &data);
    clock_free(clock);
    network_set_clock_setting(network, saved);
    return 1;
}

void network_free_clocks(network_t *network)
{
    clock_block_t *block = network->clocks;
    if (block == nullptr) return;
    // Removing a clock frees its list item, so the head is read afresh each time.
    while (block->clocks->first != nullptr)
        network_remove_clock(network, static_cast<clock_desc_t *>(block->clocks->first->data));
    list_destroy(block->clocks);
    free(block);
    network->clocks = nullptr;
}

// Works in two passes: links name their partner clock, so the clocks must exist first, and
// clock_link_edges compares nominal positions, so the parameters must be copied before it runs.
// The target needs its own clock block and no clock of the same name.
void network_copy_clocks(network_t *from, network_t *to)
{
    int saved = network_get_clock_setting(from);
    for (list_item_t *it = from->clocks->clocks->first; it != nullptr; it = it->next) {
        clock_desc_t *old = static_cast<clock_desc_t *>(it->data);
        clock_desc_t *clock = clock_new(old->name);
        if (!network_add_clock(to, clock)) {
            clock_free(clock);
            node_assert_failed("clock", __LINE__, "network_add_clock(to, clock)");
        }
        for (int s = 0; s < 2; s++) {
            to->clocks->cycle_time[s] = from->clocks->cycle_time[s];
            for (int e = 0; e < 2; e++) clock->param[slot(e, s)] = old->param[slot(e, s)];
        }
    }
    for (int s = 0; s < 2; s++) {
        network_set_clock_setting(from, s);
        network_set_clock_setting(to, s);
        for (list_item_t *it = from->clocks->clocks->first; it != nullptr; it = it->next) {
            clock_desc_t *old = static_cast<clock_desc_t *>(it->data);
            clock_desc_t *a = network_find_clock(to, old->name);
            for (int e = 0; e < 2; e++) {
                for (list_item_t *d = deps(old, e, s)->first; d != nullptr; d = d->next) {
                    clock_edge_t *edge = static_cast<clock_edge_t *>(d->data);
                    clock_desc_t *b = network_find_clock(to, edge->clock->name);
                    // A pair is met from both ends, and linking may already have joined it through
                    // its group; clock_link_edges returns 1 for such pairs.
                    if (a == nullptr || b == nullptr || !clock_link_edges(a, e, b, edge->transition))
                        node_assert_failed("clock", __LINE__, "clock_link_edges(a, e, b, edge->transition)");
                }
            }
        }
    }
    network_set_clock_setting(from, saved);
    network_set_clock_setting(to, saved);
}

void network_set_clock_setting(network_t *network, int setting) { network->clocks->setting = setting; }
int network_get_clock_setting(network_t *network) { return network->clocks->setting; }

// Turns the setting into an array index; -1 makes the callers here refuse, ignore the request or
// fall back.
int network_clock_setting_index(network_t *network)
{
    int s = network->clocks->setting;
    return s == SPECIFICATION ? 0 : s == WORKING ? 1 : -1;
}

void network_set_cycle_time(network_t *network, double time)
{
    int s = network_clock_setting_index(network);
    if (s >= 0) network->clocks->cycle_time[s] = time;
}

double network_get_cycle_time(network_t *network)
{
    int s = network_clock_setting_index(network);
    return s >= 0 ? network->clocks->cycle_time[s] : CLOCK_NOT_SET;
}

int network_num_clock(network_t *network) { return list_length(network->clocks->clocks); }

int clock_num_dependency(clock_desc_t *clock, int transition)
{
    if (clock->network == nullptr) return 0;
    int s = current_index(clock);
    if (s < 0) return 0;
    return list_length(deps(clock, transition, s));
}

int clock_set_parameter(clock_desc_t *clock, int transition, int parameter, double value)
{
    if (clock->network == nullptr) {
        error_buffer_append("Clock not part of network\n");
        return 0;
    }
    int s = current_index(clock);
    if (s < 0) return 0;
    clock_param_t &p = clock->param[slot(transition, s)];
    switch (parameter) {
    case CLOCK_NOMINAL_POSITION:
        p.nominal = value;
        // Dependent edges must keep equal nominal positions, so the new value goes to them too:
        // with two linked edges at 50, setting one to 60 moves both. One level is enough, as
        // linking lists the members of a group with each other. The range limits stay per edge.
        for (list_item_t *it = deps(clock, transition, s)->first; it != nullptr; it = it->next) {
            clock_edge_t *edge = static_cast<clock_edge_t *>(it->data);
            edge->clock->param[slot(edge->transition, s)].nominal = value;
        }
        break;
    case CLOCK_LOWER_RANGE: p.min = value; break;
    case CLOCK_UPPER_RANGE: p.max = value; break;
    default: CLOCK_FAIL("bad enum value in clock_set_parameter");
    }
    return 1;
}

double clock_get_parameter(clock_desc_t *clock, int transition, int parameter)
{
    if (clock->network == nullptr) CLOCK_FAIL("Clock not part of a network\n");
    int s = current_index(clock);
    if (s < 0) return CLOCK_NOT_SET;
    const clock_param_t &p = clock->param[slot(transition, s)];
    switch (parameter) {
    case CLOCK_NOMINAL_POSITION: return p.nominal;
    case CLOCK_NOMINAL_PERCENT: {
        double cycle = clock->network->clocks->cycle_time[s];
        if (cycle == CLOCK_NOT_SET) return CLOCK_NOT_SET;
        // Takes the nominal position as a percentage of the cycle: 25 with a cycle time of 40
        // gives 10.
        return p.nominal * cycle * 0.01;
    }
    case CLOCK_LOWER_RANGE: return p.min;
    case CLOCK_UPPER_RANGE: return p.max;
    default: CLOCK_FAIL("bad enum value in clock_get_parameter");
    }
}

int clock_edges_dependent(clock_desc_t *a, int ta, clock_desc_t *b, int tb)
{
    // An edge depends on itself, even outside a network or under an unknown setting.
    if (a == b && ta == tb) return 1;
    if (a->network == nullptr) return 0;
    int s = current_index(a);
    if (s < 0) return 0;
    return list_has(deps(a, ta, s), &b->edges[tb]);
}

// Records the link in both lists, which clock_unlink_edges checks. It does not look for duplicates
// or compare positions; clock_link_edges does so before it calls this.
void clock_add_dependency(int setting_index, clock_desc_t *a, int ta, clock_desc_t *b, int tb)
{
    if (setting_index < 0 || setting_index > 1) return;
    list_append(deps(a, ta, setting_index), &b->edges[tb]);
    list_append(deps(b, tb, setting_index), &a->edges[ta]);
}

void clock_unlink_edges(clock_desc_t *a, int ta, clock_desc_t *b, int tb)
{
    if (a == b && ta == tb) return;
    if (a->network == nullptr) return;
    int s = current_index(a);
    if (s < 0) return;
    // Both removals run before the comparison. An unlinked pair gives false twice and passes,
    // while a link found on one side alone is fatal. Other links of the two edges remain.
    bool one = list_drop(deps(a, ta, s), &b->edges[tb]);
    bool two = list_drop(deps(b, tb, s), &a->edges[ta]);
    if (one != two) CLOCK_FAIL("SERIOUS ERROR: asymmetric dependency lists\n");
}

int clock_link_edges(clock_desc_t *a, int ta, clock_desc_t *b, int tb)
{
    if (a->network == nullptr || a->network != b->network) return 0;
    if (a == b && ta == tb) return 1;
    int s = current_index(a);
    if (s < 0) return 0;
    // Positions may differ by rounding, up to 1e-12; beyond that the edges cannot be linked.
    if (std::fabs(a->param[slot(ta, s)].nominal - b->param[slot(tb, s)].nominal) > 1e-12) return 0;
    if (clock_edges_dependent(a, ta, b, tb)) return 1;
    clock_add_dependency(s, a, ta, b, tb);
    clock_edge_t *ea = &a->edges[ta], *eb = &b->edges[tb];
    // The groups are copied because link appends to the lists they come from.
    std::vector<clock_edge_t *> group_a, group_b;
    for (list_item_t *it = deps(a, ta, s)->first; it != nullptr; it = it->next)
        if (it->data != eb) group_a.push_back(static_cast<clock_edge_t *>(it->data));
    for (list_item_t *it = deps(b, tb, s)->first; it != nullptr; it = it->next)
        if (it->data != ea) group_b.push_back(static_cast<clock_edge_t *>(it->data));
    auto link = [&](clock_edge_t *x, clock_edge_t *y) {
        if (!clock_edges_dependent(x->clock, x->transition, y->clock, y->transition))
            clock_add_dependency(s, x->clock, x->transition, y->clock, y->transition);
    };
    // Joins the groups completely: if a was linked to x and b to y, the new pairs are a-b, x-b,
    // y-a and y-x. An edge present in both groups is skipped, since it counts as dependent on
    // itself.
    for (clock_edge_t *x : group_a) link(x, eb);
    for (clock_edge_t *y : group_b) link(y, ea);
    for (clock_edge_t *y : group_b)
        for (clock_edge_t *x : group_a) link(y, x);
    return 1;
}

list_gen_t *clock_dependency_gen(clock_desc_t *clock, int transition)
{
    if (clock->network == nullptr) CLOCK_FAIL("Edge not part of network\n");
    int s = current_index(clock);
    // Falls back to the first setting's list, since a generator has to be returned even under an
    // unknown setting.
    if (s < 0) s = 0;
    return list_gen_start(deps(clock, transition, s));
}
