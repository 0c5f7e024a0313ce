// Node records: allocation, release, duplication, daemons, fanins and fanouts.
#include "optim/NODE/node.h"
#include "optim/NETWORK/network.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "report/compile_exit.h"

namespace {

int node_id_counter = 0;
// One list per daemon event, indexed by the DAEMON_* value and shared by all networks.
node_daemon_t *daemon_lists[4] = {nullptr, nullptr, nullptr, nullptr};

void run_daemons(int type, node_t *node, node_t *other)
{
    // The next link is read after the daemon returns, so a daemon must not free the daemon lists
    // while it runs.
    for (node_daemon_t *d = daemon_lists[type]; d != nullptr; d = d->next) d->daemon(node, other);
}

} // namespace

int name_mode = LONG_NAME_MODE;

void node_fatal_error(const char *file, int line, const char *message)
{
    // Flushed before the message so that earlier normal output is not lost in the abort and comes
    // out ahead of the error.
    fflush(stdout);
    fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", file, line, message);
    fflush(stderr);
    abort();
}

void node_assert_failed(const char *file, int line, const char *condition)
{
    fflush(stdout);
    fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", file, line, condition);
    fflush(stderr);
    abort();
}

#define FAN_FAIL(msg) node_fatal_error("FAN", __LINE__, msg)
#define UTIL_FAIL(msg) node_fatal_error("NODEUTIL", __LINE__, msg)

void node_reset_counters_names(); // names.cpp
void node_get_name_counters(int *default_name, int *short_name); // names.cpp
void node_set_name_counters(int default_name, int short_name);   // names.cpp

void node_reset_counters()
{
    node_id_counter = 0;
    node_reset_counters_names();
}

node_counters_t node_get_counters()
{
    node_counters_t c{node_id_counter, 0, 0};
    node_get_name_counters(&c.default_name, &c.short_name);
    return c;
}

void node_set_counters(const node_counters_t &counters)
{
    node_id_counter = counters.id;
    node_set_name_counters(counters.default_name, counters.short_name);
}

node_t *node_allocate()
{
    compile_poll();
    node_t *node = zalloc_n<node_t>(1);
    node->type = UNASSIGNED;
    node->id = node_id_counter++;
    // The pointer leads into the node itself, so a node_t must not be copied byte by byte: the
    // copy would use the original's list.
    node->fanout = &node->fanout_list;
    node->fanout_list.items_borrowed = 1; // each entry carries its item
    // Allocation daemons see a node with its id but with type UNASSIGNED and no name, fanins or
    // covers yet.
    run_daemons(DAEMON_ALLOC, node, nullptr);
    return node;
}

void node_skip_ids(int count) { node_id_counter += count; }

static void free_fanout_entry(void *data) { free_if_set(data); }

// Frees the fanin_handles array but not the entries it points at, which lie on the fanins' lists.
// An attached node must go through node_detach_fanins first, or those lists would go on naming a
// freed node.
void node_release(node_t *node)
{
    if (node == nullptr) return;
    free_if_set(node->name);
    node->name = nullptr;
    free_if_set(node->short_name);
    node->short_name = nullptr;
    free_if_set(node->fanin);
    node->fanin = nullptr;
    // Entries still on the list are freed with it, which leaves the handles of any remaining
    // reader dangling; readers have to be detached beforehand.
    if (node->fanout != nullptr) list_destroy_items(node->fanout, free_fanout_entry);
    node->fanout = nullptr;
    node->first_readers = nullptr;
    free_if_set(node->fanin_handles);
    node->fanin_handles = nullptr;
    if (node->F != nullptr) sf_release(node->F);
    if (node->R != nullptr) sf_release(node->R);
    node->F = node->R = nullptr;
    // Runs after names, fanins and covers are gone, so a free daemon can rely on the id and its
    // own per-node word but not on the function.
    run_daemons(DAEMON_FREE, node, nullptr);
    free_if_set(node);
}

node_t **node_array_copy(node_t **array, int n)
{
    // An n of 0 still gets one zeroed slot, so the caller owns an array to free in either case.
    node_t **copy = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    if (n > 0) memcpy(copy, array, sizeof(node_t *) * (size_t)n);
    return copy;
}

// The copy shares the fanin nodes but is in no network and on no fanout list; node_attach_fanins
// has to enter it there. It also carries the same names, which would clash in a table that holds
// the original.
node_t *node_duplicate(node_t *node)
{
    if (node == nullptr) return nullptr;
    node_t *copy = node_allocate();
    if (node->name != nullptr) copy->name = dup_string(node->name);
    if (node->short_name != nullptr) copy->short_name = dup_string(node->short_name);
    copy->type = node->type;
    copy->fanin_changed = node->fanin_changed;
    copy->fanins_distinct = node->fanins_distinct;
    copy->scc_minimal = node->scc_minimal;
    copy->nin = node->nin;
    if (node->fanin != nullptr) copy->fanin = node_array_copy(node->fanin, node->nin);
    if (node->F != nullptr) copy->F = sf_duplicate(node->F);
    if (node->R != nullptr) copy->R = sf_duplicate(node->R);
    // Comes after the fields are filled, so a dup daemon finds the copy complete. The words of
    // other packages start out null in the copy, and filling them is left to these daemons.
    run_daemons(DAEMON_DUP, node, copy);
    return copy;
}

// R is derived from F and so is dropped with the change, while F stays. The two hints go back to
// 0, which claims nothing and merely costs a later check.
void node_invalidate(node_t *node)
{
    if (node->R != nullptr) {
        sf_release(node->R);
        node->R = nullptr;
    }
    run_daemons(DAEMON_INVALID, node, nullptr);
    node->fanins_distinct = 0;
    node->scc_minimal = 0;
}

void node_run_invalidate_daemons(node_t *node) { run_daemons(DAEMON_INVALID, node, nullptr); }

void node_register_daemon(int type, node_daemon_fn daemon)
{
    if (type < 0 || type > 3) UTIL_FAIL("node_register_daemon: bad daemon type");
    // No check for repeats: a function registered twice for an event runs twice.
    node_daemon_t *d = zalloc_n<node_daemon_t>(1);
    d->daemon = daemon;
    d->next = daemon_lists[type];
    daemon_lists[type] = d;
}

void node_free_daemons()
{
    // Walks by reference, so each list head ends null and daemons can be registered afresh.
    for (node_daemon_t *&head : daemon_lists) {
        while (head != nullptr) {
            node_daemon_t *next = head->next;
            free_if_set(head);
            head = next;
        }
    }
}

// ---------------------------------------------------------------------------
// Fanins and fanouts
// ---------------------------------------------------------------------------

node_t *node_get_fanin(node_t *node, int i)
{
    if (i < 0 || i >= node->nin) UTIL_FAIL("node_get_fanin: bad fanin index");
    return node->fanin[i];
}

// Gives the first matching pin when the fanin occurs more than once, and -1 when it does not
// occur.
int node_fanin_position(node_t *node, node_t *fanin)
{
    for (int i = 0; i < node->nin; i++)
        if (node->fanin[i] == fanin) return i;
    return -1;
}

int node_num_fanout(node_t *node)
{
    if (node->network == nullptr) FAN_FAIL("node_num_fanout: node is not in a network, fanout undefined");
    // Counts pins, not distinct readers: a node that reads this one on two pins counts twice.
    return list_length(node->fanout);
}

node_t *node_get_fanout(node_t *node, int i)
{
    if (i < 0 || node->fanout == nullptr || i >= list_length(node->fanout))
        FAN_FAIL("node_get_fanout: bad fanout index");
    // Walks from the head each time, so visiting all readers by index takes quadratic time;
    // foreach_fanout takes one pass.
    list_item_t *it = node->fanout->first;
    while (i-- > 0) it = it->next;
    return static_cast<node_fanout_t *>(it->data)->fanout;
}

node_fanout_gen_t *node_fanout_gen_start(node_t *node)
{
    if (node->network == nullptr) FAN_FAIL("foreach_fanout: node is not in a network, fanout undefined");
    node_fanout_gen_t *gen = zalloc_n<node_fanout_gen_t>(1);
    gen->gen = list_gen_start(node->fanout);
    return gen;
}

node_t *node_next_fanout(node_fanout_gen_t *gen, int *pin)
{
    void *data = nullptr;
    if (list_gen_next(gen->gen, &data) != 0) {
        // The generator is gone once null is returned, so node_fanout_gen_free is only for a walk
        // that stops before that.
        node_fanout_gen_free(gen);
        return nullptr;
    }
    node_fanout_t *fo = static_cast<node_fanout_t *>(data);
    if (pin != nullptr) *pin = fo->pin;
    return fo->fanout;
}

void node_fanout_gen_free(node_fanout_gen_t *gen)
{
    if (gen == nullptr) return;
    list_gen_finish(gen->gen);
    free_if_set(gen);
}

// The number of distinct fanins of the node, or 17 when it has more than 16.
static int distinct_fanins_to_17(const node_t *node)
{
    const node_t *seen[16];
    int count = 0;
    for (int i = 0; i < node->nin; i++) {
        bool again = false;
        for (int k = 0; k < count && !again; k++) again = seen[k] == node->fanin[i];
        if (again) continue;
        // The exact number no longer matters past 16, as node_reader_width_class gives -1 for all
        // of them. Fanins a, b, a count as 2.
        if (count == 16) return 17;
        seen[count++] = node->fanin[i];
    }
    return count;
}

// One more entry of a node put on or taken off the list of fanin; width is
// the node's node_reader_width_class.
static void count_fanout_edit(int width, node_t *fanin)
{
    fanin->fanout_edits++;
    // A reader with no fanins or with more than 16 distinct ones has width -1 and shows only in
    // the total count.
    if (width >= 0) fanin->reader_edits_by_width[width]++;
}

static int reader_width(const node_t *node)
{
    return node_reader_width_class(distinct_fanins_to_17(node));
}

// node_attach_fanin with the node's width class already known: attaching or
// detaching all pins of a node counts its distinct fanins once, not once
// per pin (a wide node's count is a walk of up to sixteen times its fanins).
static void attach_fanin(node_t *node, int i, int width)
{
    // The handle array must already exist and pin i must not be attached, since its handle is
    // overwritten below.
    node_fanout_t *fo = zalloc_n<node_fanout_t>(1);
    fo->fanout = node;
    fo->pin = i;
    node_t *fanin = node->fanin[i];
    count_fanout_edit(width, fanin);
    if (fanin->fanout_serial == UINT_MAX) {
        // Numbered again from 1 in list order before the serials wrap.
        unsigned k = 0;
        for (list_item_t *it = fanin->fanout->first; it != nullptr; it = it->next)
            static_cast<node_fanout_t *>(it->data)->serial = ++k;
        fanin->fanout_serial = k;
    }
    // Serials start at 1. After a renumbering of three entries to 1, 2, 3 the new one gets 4,
    // still above all others on the list.
    fo->serial = ++fanin->fanout_serial;
    list_append_item(fanin->fanout, &fo->item, fo);
    node->fanin_handles[i] = &fo->item;
    if (i == 0) {
        // Pushed at the front with prev_first left null from the zeroed allocation; detach_fanin
        // recognises the head of this chain by that null.
        fo->next_first = fanin->first_readers;
        if (fo->next_first != nullptr) fo->next_first->prev_first = fo;
        fanin->first_readers = fo;
    }
}

void node_attach_fanin(node_t *node, int i)
{
    attach_fanin(node, i, reader_width(node));
}

void node_attach_fanins(node_t *node)
{
    // Only the old array is freed, not the entries its handles led to, so pins attached earlier
    // must be detached before this call.
    free_if_set(node->fanin_handles);
    node->fanin_handles = zalloc_n<list_item_t *>(node->nin > 0 ? (size_t)node->nin : 1);
    int width = reader_width(node);
    // Runs from the last pin down, which fixes the order on the lists: a node reading the same
    // fanin on pins 0 and 2 has its pin 2 entry first.
    for (int i = node->nin - 1; i >= 0; i--) attach_fanin(node, i, width);
}

static void detach_fanin(node_t *node, int i, int width)
{
    if (node->fanin_handles == nullptr || node->fanin_handles[i] == nullptr)
        node_assert_failed("FAN", __LINE__, "node->fanin_handles[i] != 0");
    // Relies on node->fanin[i] still being the node the pin was attached to; its counts and, for
    // pin 0, its first_readers are changed here.
    count_fanout_edit(width, node->fanin[i]);
    void *data = nullptr;
    list_remove_item(node->fanin_handles[i], &data);
    node->fanin_handles[i] = nullptr;
    node_fanout_t *fo = static_cast<node_fanout_t *>(data);
    if (fo == nullptr || fo->fanout != node || fo->pin != i)
        node_assert_failed("FAN", __LINE__, "fanout entry matches its fanin");
    if (i == 0) {
        // Without a predecessor the entry is the newest, so the fanin's head pointer has to move
        // on instead of a neighbour's link.
        if (fo->prev_first != nullptr)
            fo->prev_first->next_first = fo->next_first;
        else
            node->fanin[0]->first_readers = fo->next_first;
        if (fo->next_first != nullptr) fo->next_first->prev_first = fo->prev_first;
    }
    // Must come last: the list item lies inside the entry, and the links above are read from it.
    free_if_set(fo);
}

void node_detach_fanin(node_t *node, int i)
{
    detach_fanin(node, i, reader_width(node));
}

void node_detach_fanins(node_t *node)
{
    int width = reader_width(node);
    for (int i = node->nin - 1; i >= 0; i--) detach_fanin(node, i, width);
}

// Changes only the first pin that reads old_fanin and returns 0 if there is none. The covers stay
// as they are, so new_fanin takes over the literals of that pin.
int node_swap_fanin(node_t *node, node_t *old_fanin, node_t *new_fanin)
{
    int pin = node_fanin_position(node, old_fanin);
    if (pin < 0) return 0;
    bool attached = node->network != nullptr && node->fanin_handles != nullptr;
    // Detached before the array changes and attached after it, because both steps find the list to
    // edit through node->fanin[pin].
    if (attached) node_detach_fanin(node, pin);
    node->fanin[pin] = new_fanin;
    if (attached) node_attach_fanin(node, pin);
    // The new fanin may already be on another pin: replacing a by b in a, b gives b, b.
    node->fanins_distinct = 0;
    return 1;
}

void node_accessor_error(int code)
{
    const char *msg;
    switch (code) {
    case 0: msg = "node_get_cube: node does not have a function"; break;
    case 1: msg = "node_get_cube: cube index out of bounds"; break;
    case 2: msg = "node_get_literal: bad cube"; break;
    case 4: msg = "foreach_fanin: node changed during generation"; break;
    case 5: msg = "foreach_fanout: node changed during generation"; break;
    default: msg = "error code unused"; break;
    }
    node_fatal_error("NODEUTIL", __LINE__, msg);
}
