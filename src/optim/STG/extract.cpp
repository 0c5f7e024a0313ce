// Extraction of the state transition graph of a sequential network by
// implicit enumeration: a three-valued, event-driven simulation of an
// AND-decomposed copy of the network and a backtracking search over the
// real inputs, so that each transition found covers a whole input cube.
#include "optim/COMMAND/command.h"
#include "optim/DECOMP/decomp.h"
#include "optim/NETWORK/network.h"
#include "optim/STG/stg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Bounds the recursion depth of the search and sizes the per-level arrays in each record. A new
// state met at level 35 is put on the deferred list instead of being entered.
const int max_level = 36;      // search levels 0 to 35
const int state_block = 1000;  // interned vectors per store block

enum {
    FLAG_EVAL = 1,     // needs evaluation
    FLAG_TRIED = 2,    // both values of this input tried
    FLAG_LEVELLED = 4, // levelling only (slot 0)
    FLAG_CHANGED = 8   // value changed, fanouts to be told
};

// One node of the decomposed copy, read as a single AND of its fanins, each plain or complemented.
// Values are 0, 1 or 2, where 2 means unknown.
struct stg_sim_node_t {
    node_t *node;
    stg_sim_node_t *queue_next;
    stg_sim_node_t *pass_next;
    uint32_t phase;  // bit i: fanin i occurs uncomplemented
    // One slot per search level, so a deeper search leaves the assignments of the searches that
    // called it intact.
    unsigned char values[max_level];
    unsigned char flags[max_level];
    int level;
    bool queued;
    std::vector<stg_sim_node_t *> fanins;  // in (sorted) fanin order
    std::vector<stg_sim_node_t *> fanouts; // fanouts that are not outputs
};

struct latch_entry_t {
    stg_sim_node_t *output; // the latch output's record
    int init;
    stg_sim_node_t *driver; // the record driving the latch input
};

// Totals of the last extraction, read by the command.
int total_states = 0;
int total_edges = 0;

// State of one extraction.
struct engine_t {
    network_t *copy = nullptr;
    stg_t *stg = nullptr;
    // L counts latches, NI real inputs and NO real outputs; W is the number of 32-bit words in a
    // packed state.
    int L = 0, NI = 0, NO = 0, W = 1;
    hash_table_t *records = nullptr;      // node -> record
    std::vector<stg_sim_node_t *> all;    // every record, for freeing
    // The first NI entries must be the real inputs: simulation starts at index NI, and input cubes
    // are printed from the entries before it.
    std::vector<stg_sim_node_t *> eval;   // real inputs, then internal nodes by level
    std::vector<stg_sim_node_t *> inputs; // every primary input, latch outputs too
    std::vector<latch_entry_t> latches;
    std::vector<stg_sim_node_t *> out_drivers;  // real outputs
    std::vector<stg_sim_node_t *> all_drivers;  // every primary output's driver
    hash_table_t *interned = nullptr;     // vector -> stored vector
    // A key present here is a state already searched, being searched or waiting. The link matters
    // only for waiting states and names the next one on the list, null at its end.
    hash_table_t *visited = nullptr;      // vector -> deferred link
    hash_table_t *names = nullptr;        // state name -> vertex
    std::vector<uint32_t *> blocks;       // the state store
    int block_used = state_block;
    uint32_t *deferred = nullptr;         // head of the deferred list
    std::string present, next;            // name buffers
};

engine_t *E = nullptr; // the comparison and hash functions need the width

// Tests equality only: 0 for equal, 1 for different, with no ordering. Whole words are compared,
// so unused high bits must be zero, as pack leaves them.
int stg_state_compare(const void *a, const void *b)
{
    const uint32_t *x = static_cast<const uint32_t *>(a), *y = static_cast<const uint32_t *>(b);
    for (int i = E->W - 1; i >= 0; i--)
        if (x[i] != y[i]) return 1;
    return 0;
}

// Only word 0 is hashed, so states that differ only from latch 32 on share a bin and are told
// apart by the comparison.
int stg_state_hash(const void *key, int bins)
{
    int32_t low = (int32_t) static_cast<const uint32_t *>(key)[0];
    // Negating in unsigned arithmetic keeps the most negative word well defined. For example,
    // 0xFFFFFFFF reads as -1 and gives magnitude 1.
    uint32_t mag = low < 0 ? 0u - (uint32_t)low : (uint32_t)low;
    return (int)(mag % (uint32_t)bins);
}

// Marks the current block as full, so the first allocation creates a block before blocks.back() is
// used.
void stg_state_pool_init() { E->block_used = state_block; }

void stg_state_pool_grow()
{
    E->blocks.push_back(zalloc_n<uint32_t>((size_t)state_block * E->W));
    E->block_used = 0;
}

// Hands out W words at a time; with W = 2 the third vector of a block starts at word 4. Full
// blocks are kept and never resized, so pointers given out stay valid until engine_free.
uint32_t *stg_state_pool_alloc()
{
    if (E->block_used >= state_block) stg_state_pool_grow();
    return E->blocks.back() + (size_t)E->W * E->block_used++;
}

// Gives each distinct state one lasting address. The caller's vector may be a temporary, so the
// tables must be keyed by the stored copy and not by the argument.
uint32_t *stg_state_intern(const std::vector<uint32_t> &vec)
{
    void *found = nullptr;
    if (hash_table_lookup(E->interned, vec.data(), &found)) return static_cast<uint32_t *>(found);
    uint32_t *stored = stg_state_pool_alloc();
    memcpy(stored, vec.data(), sizeof(uint32_t) * E->W);
    hash_table_insert(E->interned, stored, stored);
    return stored;
}

// Latch j goes to bit j % 32 of word j / 32, so latch 33 is bit 1 of word 1. Any nonzero value
// packs as 1, hence unknowns must be resolved before a state is packed.
std::vector<uint32_t> pack(const std::vector<int> &values)
{
    std::vector<uint32_t> vec((size_t)E->W, 0);
    for (int j = 0; j < E->L; j++)
        if (values[j]) vec[j / 32] |= 1u << (j % 32);
    return vec;
}

std::vector<int> stg_state_unpack(const uint32_t *vec)
{
    std::vector<int> values((size_t)E->L);
    for (int j = 0; j < E->L; j++) values[j] = (vec[j / 32] >> (j % 32)) & 1u;
    return values;
}

stg_sim_node_t *stg_sim_node_of(node_t *node)
{
    void *r = nullptr;
    hash_table_lookup(E->records, node, &r);
    return static_cast<stg_sim_node_t *>(r);
}

stg_sim_node_t *stg_sim_node_attach(node_t *node)
{
    // The empty parentheses zero the plain members, which levelling relies on when it ORs bits
    // into phase and tests flags and queued.
    stg_sim_node_t *r = new stg_sim_node_t();
    r->node = node;
    hash_table_insert(E->records, node, r);
    E->all.push_back(r);
    return r;
}

// Belonging to a latch is not enough; the node must be the output end of that latch.
bool is_latch_output(node_t *pi)
{
    latch_t *l = latch_from_node(pi);
    return l != nullptr && l->latch_output == pi;
}

bool is_latch_input(node_t *po)
{
    latch_t *l = latch_from_node(po);
    return l != nullptr && l->latch_input == po;
}

// The queued mark keeps a record from waiting twice in the queue; levelling clears it when the
// record is taken out.
void enqueue(std::vector<stg_sim_node_t *> &queue, stg_sim_node_t *r)
{
    if (r->queued) return;
    r->queued = true;
    queue.push_back(r);
}

// Walks the network's own fanout list, so output nodes are queued too, unlike r->fanouts, which
// leaves them out.
void enqueue_fanouts(std::vector<stg_sim_node_t *> &queue, stg_sim_node_t *r)
{
    for (list_item_t *it = r->node->fanout->first; it != nullptr; it = it->next)
        enqueue(queue, stg_sim_node_of(static_cast<node_fanout_t *>(it->data)->fanout));
}

// Builds the records, links them, and orders the internal nodes so that each comes after its
// fanins in eval. It also collects the inputs, latches and output drivers that the search works
// from.
void stg_extract_levelize()
{
    network_t *net = E->copy;
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        stg_sim_node_t *r = stg_sim_node_attach(node);
        if (node->F == nullptr || node->F->count == 0) {
            r->phase = 1;
        } else {
            // Only cube 0 is read, since each internal node is expected to be one AND. For a AND
            // NOT b, with fanins a and b, phase becomes binary 01.
            unsigned int *cube = node_get_cube(node, 0);
            for (int i = 0; i < node->nin && i < 32; i++)
                if (node_get_literal(cube, i) == NODE_LIT_POS) r->phase |= 1u << i;
        }
    }
    // Needs a second loop, because a fanin or fanout may come later in the node list and must
    // already have its record.
    for (stg_sim_node_t *r : E->all) {
        for (int i = 0; i < r->node->nin; i++) r->fanins.push_back(stg_sim_node_of(r->node->fanin[i]));
        for (list_item_t *it = r->node->fanout->first; it != nullptr; it = it->next) {
            node_t *f = static_cast<node_fanout_t *>(it->data)->fanout;
            if (f->type != PRIMARY_OUTPUT) r->fanouts.push_back(stg_sim_node_of(f));
        }
    }

    // A simple FIFO of records; 'head' is the next one to look at.
    std::vector<stg_sim_node_t *> queue;
    size_t head = 0;
    for (list_item_t *it = net->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        stg_sim_node_t *r = stg_sim_node_of(pi);
        E->inputs.push_back(r);
        if (is_latch_output(pi)) {
            latch_t *l = latch_from_node(pi);
            // The next state is read from the node that feeds the latch input, so output nodes
            // themselves need no simulated value.
            E->latches.push_back({r, l->initial_value, stg_sim_node_of(l->latch_input->fanin[0])});
        } else if (network_is_machine_input(net, pi)) {
            E->eval.push_back(r);
        }
        r->level = 0;
        r->flags[0] |= FLAG_LEVELLED;
        enqueue_fanouts(queue, r);
    }
    for (list_item_t *it = net->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (network_is_latch_control(net, po)) continue; // a clock is no output of the machine
        node_t *driver = po->fanin[0];
        stg_sim_node_t *d = stg_sim_node_of(driver);
        E->all_drivers.push_back(d);
        if (!is_latch_input(po)) E->out_drivers.push_back(d);
        // A constant has no fanins, so no pass would reach it and it never enters eval. Its value
        // is therefore written for every search level here, and start_level does not overwrite it.
        if (driver->type == INTERNAL && driver->nin == 0) {
            int one = driver->F != nullptr && driver->F->count > 0;
            d->level = 0;
            d->flags[0] |= FLAG_LEVELLED;
            memset(d->values, one, sizeof d->values);
        }
    }

    int level = 0;
    while (head < queue.size()) {
        // Records added during the pass lie beyond this tail and wait for the next one.
        size_t end = queue.size(); // the pass ends at the tail it began with
        stg_sim_node_t *pass = nullptr;
        bool any = false;
        for (; head < end; head++) {
            stg_sim_node_t *r = queue[head];
            r->queued = false;
            bool ready = true;
            for (stg_sim_node_t *f : r->fanins)
                if (!(f->flags[0] & FLAG_LEVELLED)) ready = false;
            // A record with a fanin still unlevelled goes back to the tail and is tried again in
            // the next pass.
            if (!ready) {
                enqueue(queue, r);
                continue;
            }
            any = true;
            if (r->node->type == INTERNAL) E->eval.push_back(r);
            r->pass_next = pass;
            pass = r;
            enqueue_fanouts(queue, r);
        }
        level++;
        // If no record was ready, no mark changes and further passes would repeat forever, as with
        // a combinational loop. The whole process ends here.
        if (!any) {
            fprintf(stderr, "There are errors in the circuit\n!");
            fprintf(stderr, "levelling stop at level %d\n", level);
            fflush(stderr);
            exit(-1);
        }
        // Marks are set only after the pass, so a record never counts as ready because of a fanin
        // from the same pass. Its level thus becomes one more than the highest level among its
        // fanins.
        for (stg_sim_node_t *r = pass; r != nullptr; r = r->pass_next) {
            r->flags[0] |= FLAG_LEVELLED;
            r->level = level;
        }
    }
    // Slot 0 also serves search level 0, so the levelling marks are wiped before the search uses
    // it.
    for (stg_sim_node_t *r : E->all) r->flags[0] = 0;
}

// Fanins by ascending level, the phase bits following their fanins.
void stg_extract_sort_fanins()
{
    for (stg_sim_node_t *r : E->all) {
        if (r->node->type != INTERNAL || r->fanins.size() < 2) continue;
        int n = (int)r->fanins.size();
        for (int i = 0; i < n; i++) {
            for (int j = i + 1; j < n; j++) {
                if (r->fanins[j]->level >= r->fanins[i]->level) continue;
                std::swap(r->fanins[i], r->fanins[j]);
                uint32_t bi = (r->phase >> i) & 1u, bj = (r->phase >> j) & 1u;
                // Equal bits need no change; unequal ones are both flipped. Swapping pins 0 and 1
                // with phase 01 gives 01 ^ 11 = 10.
                if (bi != bj) r->phase ^= (1u << i) | (1u << j);
            }
        }
    }
}

// Three-valued AND: a false literal decides 0 at once, even after an unknown, and otherwise one
// unknown makes the result 2. Literals 2, 1, 0 give 0; 2, 1 give 2; 1, 1 give 1.
void stg_extract_eval_node(stg_sim_node_t *r, int level)
{
    int value = 1;
    for (size_t i = 0; i < r->fanins.size(); i++) {
        int v = r->fanins[i]->values[level];
        if (v == 2) {
            value = 2;
            continue;
        }
        int lit = ((r->phase >> i) & 1u) ? v : !v;
        if (!lit) {
            value = 0;
            break;
        }
    }
    // Flagging only real changes stops the event from spreading through nodes whose value stays
    // the same.
    if (value != r->values[level]) {
        r->values[level] = (unsigned char)value;
        r->flags[level] |= FLAG_CHANGED;
    }
}

void tell_fanouts(stg_sim_node_t *r, int level)
{
    for (stg_sim_node_t *f : r->fanouts) f->flags[level] |= FLAG_EVAL;
}

// Carries pending input changes through the network in one sweep. One is enough because eval is
// ordered by level: a changed node only flags fanouts that come later in the loop.
void stg_extract_simulate(int level)
{
    for (stg_sim_node_t *r : E->inputs) {
        if (!(r->flags[level] & FLAG_CHANGED)) continue;
        r->flags[level] &= ~FLAG_CHANGED;
        tell_fanouts(r, level);
    }
    for (size_t i = (size_t)E->NI; i < E->eval.size(); i++) {
        stg_sim_node_t *r = E->eval[i];
        if (!(r->flags[level] & FLAG_EVAL)) continue;
        r->flags[level] &= ~FLAG_EVAL;
        stg_extract_eval_node(r, level);
        if (r->flags[level] & FLAG_CHANGED) {
            r->flags[level] &= ~FLAG_CHANGED;
            tell_fanouts(r, level);
        }
    }
}

// The first output (latch inputs included) still unknown, with a value to
// aim for; null when every output is known.
stg_sim_node_t *stg_extract_objective(int level, int *value)
{
    // Latch input drivers are included, so when null is returned the next state is fully known.
    // The random aim only picks which value is tried first; backtracking covers the other.
    for (stg_sim_node_t *d : E->all_drivers) {
        if (d->values[level] == 2) {
            *value = rand() & 1;
            return d;
        }
    }
    return nullptr;
}

stg_sim_node_t *stg_backtrace_last_fanin(stg_sim_node_t *r, int level, int *pin)
{
    for (int i = (int)r->fanins.size() - 1; i >= 0; i--)
        if (r->fanins[i]->values[level] == 2) {
            *pin = i;
            return r->fanins[i];
        }
    return nullptr;
}

stg_sim_node_t *stg_backtrace_first_fanin(stg_sim_node_t *r, int level, int *pin)
{
    for (int i = 0; i < (int)r->fanins.size(); i++)
        if (r->fanins[i]->values[level] == 2) {
            *pin = i;
            return r->fanins[i];
        }
    return nullptr;
}

// Walks from an unknown node back through unknown fanins to an unassigned input and sets it. Latch
// outputs always hold 0 or 1 during a search, so they are not chosen.
stg_sim_node_t *stg_extract_backtrace(int level, stg_sim_node_t *r, int value)
{
    while (r != nullptr) {
        if (r->node->type == PRIMARY_INPUT) {
            r->values[level] = (unsigned char)value;
            return r;
        }
        int pin = 0;
        // For 1 all literals must be true, so the deepest unknown fanin is taken first; for 0 a
        // single false literal is enough, so the shallowest is taken. This relies on the fanins
        // being sorted by level.
        stg_sim_node_t *f = value ? stg_backtrace_last_fanin(r, level, &pin)
                                  : stg_backtrace_first_fanin(r, level, &pin);
        if (f == nullptr) return nullptr;
        // A complemented fanin needs the opposite value: to make NOT b true, b must be 0.
        if (!((r->phase >> pin) & 1u)) value = !value;
        r = f;
    }
    return nullptr;
}

// Unknown values print as '-', so an input that was never assigned becomes a don't-care of the
// cube.
std::string values_string(const std::vector<stg_sim_node_t *> &records, size_t count, int level)
{
    static const char chars[] = "01-";
    std::string s;
    for (size_t i = 0; i < count; i++) s.push_back(chars[records[i]->values[level]]);
    return s;
}

vertex_t *state_vertex(const std::string &name, bool *made)
{
    void *v = nullptr;
    *made = false;
    if (hash_table_lookup(E->names, name.c_str(), &v)) return static_cast<vertex_t *>(v);
    vertex_t *state = stg_create_state(E->stg, name.c_str(), name.c_str());
    // The key is the name held by the state, not the caller's string, whose buffer is cleared and
    // refilled for the next edge.
    hash_table_insert(E->names, stg_get_state_name(state), state);
    *made = true;
    return state;
}

// Turns the assignment at this level into one transition. It is called only when every output
// driver is known, so the next state and the outputs contain no '-'.
void stg_extract_add_edge(int level)
{
    static const char chars[] = "01-";
    E->present.clear();
    E->next.clear();
    for (const latch_entry_t &l : E->latches) {
        E->present.push_back(chars[l.output->values[level]]);
        E->next.push_back(chars[l.driver->values[level]]);
    }
    // Must be read before the states are created, since creating them raises the count. The
    // present state of the first edge becomes the start state.
    bool first = total_states == 0, made = false;
    vertex_t *from = state_vertex(E->present, &made);
    if (made) total_states++;
    vertex_t *to = state_vertex(E->next, &made);
    if (made) total_states++;
    if (first) {
        stg_set_start(E->stg, from);
        stg_set_current(E->stg, from);
    }
    std::string in = values_string(E->eval, (size_t)E->NI, level);
    std::string out = values_string(E->out_drivers, E->out_drivers.size(), level);
    stg_create_transition(from, to, in.c_str(), out.c_str());
    total_edges++;
}

// Step back to the next untried value: 1 when there is one.
bool backtrack(std::vector<stg_sim_node_t *> &stack, int level)
{
    // Inputs with both values tried go back to unknown and are popped; the first one with a value
    // left is flipped. With a = 0 untried and b = 1 tried on top, b becomes 2 and a becomes 1.
    while (!stack.empty()) {
        stg_sim_node_t *top = stack.back();
        if (top->flags[level] & FLAG_TRIED) {
            top->flags[level] &= ~FLAG_TRIED;
            // Both ways of changing an input raise this flag, so the next simulation also undoes
            // what followed from the old value.
            top->flags[level] |= FLAG_CHANGED;
            top->values[level] = 2;
            stack.pop_back();
            continue;
        }
        top->flags[level] |= FLAG_TRIED | FLAG_CHANGED;
        top->values[level] = !top->values[level];
        return true;
    }
    return false;
}

// Resets this level's slots to unknown and applies the present state. Latch outputs are not in
// eval, so they are set separately and flagged to start the simulation.
void start_level(int level, const std::vector<int> &latch_values)
{
    for (stg_sim_node_t *r : E->eval) {
        r->values[level] = 2;
        r->flags[level] = 0;
    }
    for (size_t j = 0; j < E->latches.size(); j++) {
        E->latches[j].output->values[level] = (unsigned char)latch_values[j];
        E->latches[j].output->flags[level] |= FLAG_CHANGED;
    }
    stg_extract_simulate(level);
}

// Enumerates disjoint input cubes for one present state. For a single output a AND b, with both
// aims 1, it assigns b = 1, then a = 1, and records cubes 11, 01 and -0 (a first): three edges for
// four input combinations.
void stg_extract_search(int level, const std::vector<int> &latch_values, bool explore)
{
    std::vector<stg_sim_node_t *> stack;
    stack.reserve((size_t)E->NI);
    start_level(level, latch_values);
    for (;;) {
        int aim = 0;
        stg_sim_node_t *goal = stg_extract_objective(level, &aim);
        if (goal != nullptr) {
            stg_sim_node_t *input = stg_extract_backtrace(level, goal, aim);
            if (input != nullptr) {
                input->flags[level] |= FLAG_CHANGED;
                stack.push_back(input);
            } else if (!backtrack(stack, level)) {
                return;
            }
        } else {
            stg_extract_add_edge(level);
            if (explore) {
                std::vector<int> next((size_t)E->L);
                for (int j = 0; j < E->L; j++) next[j] = E->latches[j].driver->values[level];
                uint32_t *vec = stg_state_intern(pack(next));
                // The state is entered in visited before it is searched, so a cycle back to it
                // adds an edge but no second search.
                if (!hash_table_lookup(E->visited, vec, nullptr)) {
                    if (level == max_level - 1) {
                        // The old head becomes this state's link. Deferring A and then B stores
                        // null for A and A for B, and leaves B as the head.
                        hash_table_insert(E->visited, vec, E->deferred);
                        E->deferred = vec;
                    } else {
                        hash_table_insert(E->visited, vec, nullptr);
                        stg_extract_search(level + 1, next, true);
                    }
                }
            }
            if (!backtrack(stack, level)) return;
        }
        // Reached after a new assignment or after a backtrack; both leave changed inputs for this
        // call to propagate.
        stg_extract_simulate(level);
    }
}

// Searches every latch code from level 0 without following next states, since each code gets its
// own turn. Bit j of i is latch j, so with two latches i = 2 means latch 0 is 0 and latch 1 is 1.
void stg_extract_all_starts()
{
    unsigned long count = 1ul << E->L;
    std::vector<int> values((size_t)E->L);
    for (unsigned long i = 0; i < count; i++) {
        for (int j = 0; j < E->L; j++) values[j] = (int)((i >> j) & 1ul);
        stg_extract_search(0, values, false);
    }
}

// Releases everything the extraction built except the graph, which outlives the engine.
void engine_free()
{
    for (uint32_t *b : E->blocks) free(b);
    if (E->interned != nullptr) hash_table_free(E->interned);
    if (E->visited != nullptr) hash_table_free(E->visited);
    if (E->names != nullptr) hash_table_free(E->names);
    if (E->records != nullptr) hash_table_free(E->records);
    for (stg_sim_node_t *r : E->all) delete r;
    if (E->copy != nullptr) network_free(E->copy);
    delete E;
    E = nullptr;
}

} // namespace

int stg_extract_num_states() { return total_states; }
int stg_extract_num_edges() { return total_edges; }

void stg_extract_reset_totals()
{
    total_states = 0;
    total_edges = 0;
}

stg_t *stg_extract_states(network_t *network, int all_starts)
{
    error_buffer_reset();
    if (!network_check(network)) {
        fprintf(korerr, "Error in network\n");
        fprintf(korerr, "%s\n", error_buffer_text());
        return nullptr;
    }
    // This sweep works on the caller's network; the decomposition below is applied only to the
    // copy.
    network_sweep(network);
    if (!all_starts) {
        for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
            int init = static_cast<latch_t *>(it->data)->initial_value;
            if (init != 0 && init != 1) {
                fprintf(korerr, "Network must have a single initial state to extract the STG\n");
                return nullptr;
            }
        }
    }
    network_t *copy = network_dup(network);
    error_buffer_reset();
    if (!network_check(copy)) {
        fprintf(korerr, "Error in copy\n");
        fprintf(korerr, "%s\n", error_buffer_text());
        network_free(copy);
        return nullptr;
    }
    // One AND cube of at most 16 literals per internal node.
    tech_decomp_network(copy, 16, 0);
    network_sweep(copy);

    E = new engine_t();
    E->copy = copy;
    E->L = list_length(copy->latches);
    E->NI = 0;
    E->NO = 0;
    for (list_item_t *it = copy->pi->first; it != nullptr; it = it->next)
        E->NI += network_is_machine_input(copy, static_cast<node_t *>(it->data));
    for (list_item_t *it = copy->po->first; it != nullptr; it = it->next)
        E->NO += network_is_real_po(copy, static_cast<node_t *>(it->data));
    // Rounds up to whole words: 32 latches take one word, 33 take two. A network without latches
    // still gets one word, so its single empty state can be stored and hashed.
    E->W = E->L > 0 ? (E->L - 1) / 32 + 1 : 1;
    // Also required for correctness: the first edge sets the start state only if the count begins
    // at zero.
    total_states = 0;
    total_edges = 0;
    stg_free(network_stg(network));
    network_set_stg(network, nullptr);
    E->stg = stg_alloc();
    E->records = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    E->interned = hash_table_create(stg_state_compare, stg_state_hash);
    E->visited = hash_table_create(stg_state_compare, stg_state_hash);
    E->names = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    stg_state_pool_init();

    stg_extract_levelize();
    stg_extract_sort_fanins();
    if (all_starts) {
        stg_extract_all_starts();
    } else {
        std::vector<int> init;
        for (const latch_entry_t &l : E->latches) init.push_back(l.init);
        uint32_t *current = stg_state_intern(pack(init));
        hash_table_insert(E->visited, current, nullptr);
        std::vector<int> values = init;
        for (;;) {
            // Taking a state off the list makes its link the new head before the search, so states
            // deferred during this round are put in front of the rest. The initial state has a
            // null link, so the first round begins with an empty list.
            void *link = nullptr;
            hash_table_lookup(E->visited, current, &link);
            E->deferred = static_cast<uint32_t *>(link);
            stg_extract_search(0, values, true);
            if (E->deferred == nullptr) break;
            current = E->deferred;
            values = stg_state_unpack(current);
        }
    }

    // Saved first because engine_free deletes the engine and clears E. The graph is both returned
    // and attached to the network, and a later extraction on that network frees it.
    stg_t *stg = E->stg;
    stg_set_num_inputs(stg, E->NI);
    stg_set_num_outputs(stg, E->NO);
    stg_set_num_products(stg, total_edges);
    stg_set_num_states(stg, total_states);
    engine_free();
    network_set_stg(network, stg);
    return stg;
}
