// Algebraic resubstitution: each node is divided by the existing nodes that
// share a fanin with it, and rewritten over the divisors that divide it.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SIMPLIFY/id_pages.h"
#include "optim/SIMPLIFY/simplify.h"

namespace {

// The fanins of the node being divided, marked in a table by node id that
// is kept from node to node (a fresh number per marking, so nothing is
// cleared): every candidate's fanins are looked up in it.
struct fanin_slot_t {
    unsigned generation;
    int pin;
};
struct fanin_marks_t {
    id_pages_t<fanin_slot_t> slots;
    unsigned generation = 0;
    int count = 0;        // fanins of the marked node, repeats included
    bool distinct = true; // no fanin read twice
    void mark(node_t *f)
    {
        if (++generation == 0) {
            slots.zero_all();
            generation = 1;
        }
        count = f->nin;
        distinct = true;
        for (int i = 0; i < f->nin; i++) {
            fanin_slot_t &s = slots.at(static_cast<size_t>(f->fanin[i]->id));
            if (s.generation == generation) {
                distinct = false;
                continue;
            }
            s.generation = generation;
            s.pin = i;
        }
    }
    bool has(const node_t *n) const
    {
        const fanin_slot_t *s = slots.find(static_cast<size_t>(n->id));
        return s != nullptr && s->generation == generation;
    }
    // The pin of a marked node.
    int pin(const node_t *n) const { return slots.find(static_cast<size_t>(n->id))->pin; }
};

// Whether every fanin of g is a fanin of the marked node: the test
// node_substitute makes first, without its two sorted copies per call (most
// candidates fail it, and a wide node has many candidates).
bool fanins_within(const fanin_marks_t &marks, node_t *g)
{
    if (g->nin > marks.count) return false;
    for (int i = 0; i < g->nin; i++)
        if (!marks.has(g->fanin[i])) return false;
    return true;
}

bool id_before(const node_t *a, const node_t *b) { return a->id < b->id; }

// The distinct direct fanouts of the fanins, each once, in the order first
// met: a node is met once for each of its fanins.
template <class F> void for_each_candidate(node_t *const *fanins, int n, F &&visit)
{
    static id_stamps_t met;
    met.clear();
    for (int i = 0; i < n; i++)
        for (list_item_t *it = fanins[i]->fanout->first; it != nullptr; it = it->next) {
            node_t *g = static_cast<node_fanout_t *>(it->data)->fanout;
            if (met.add(static_cast<size_t>(g->id))) visit(g);
        }
}

// False only where node_substitute(f, g) surely changes nothing, decided
// on the cubes alone; g's fanins are fanins of f. The substitution divides
// f by g and then what is left by the complement of g, and each division
// finds a quotient only where f has a cube holding every literal of the
// divisor's first cube (the quotient cube times it). Every cube of the
// complement of g clashes with every cube of g, so the second finds one
// only where a cube of f clashes with all of g; and for a single cube of k
// literals the complement, however it is written, has at least k cubes
// (each point where just one literal is false needs its own), each matched
// by a cube of its own of f. Most candidates of a node in a table that
// reads the same inputs as all the others fail both: the tests spare the
// division and the complement formed for each of them.
bool may_substitute(const fanin_marks_t &marks, node_t *f, node_t *g, int use_complement)
{
    if (!marks.distinct || f->F == nullptr || g->F == nullptr || f->F->count == 0 || g->F->count == 0) return true;
    static std::vector<int> pins;
    pins.assign((size_t)g->nin, 0);
    for (int i = 0; i < g->nin; i++) pins[(size_t)i] = marks.pin(g->fanin[i]);
    for (int i = 0; i < g->nin; i++)
        for (int j = i + 1; j < g->nin; j++)
            if (pins[(size_t)i] == pins[(size_t)j]) return true;
    int first_literals = 0;
    for (int k = 0; k < g->F->count; k++) {
        unsigned int *h = node_get_cube(g, k);
        int lits = 0;
        for (int i = 0; i < g->nin; i++) {
            int lit = node_get_literal(h, i);
            if (lit == NODE_LIT_EMPTY) return true;
            lits += lit != NODE_LIT_ABSENT;
        }
        if (lits == 0) return true;
        if (k == 0) first_literals = lits;
    }
    unsigned int *g0 = node_get_cube(g, 0);
    for (int c = 0; c < f->F->count; c++) {
        unsigned int *fc = node_get_cube(f, c);
        bool holds = true;
        for (int i = 0; i < g->nin && holds; i++) {
            int lit = node_get_literal(g0, i);
            holds = lit == NODE_LIT_ABSENT || node_get_literal(fc, pins[(size_t)i]) == lit;
        }
        if (holds) return true;
    }
    if (!use_complement) return false;
    if (g->F->count == 1 && f->F->count < first_literals) return false;
    for (int c = 0; c < f->F->count; c++) {
        unsigned int *fc = node_get_cube(f, c);
        bool clashes_all = true;
        for (int k = 0; k < g->F->count && clashes_all; k++) {
            unsigned int *h = node_get_cube(g, k);
            bool clash = false;
            for (int i = 0; i < g->nin && !clash; i++)
                clash = (node_get_literal(h, i) & node_get_literal(fc, pins[(size_t)i])) == 0;
            clashes_all = clash;
        }
        if (clashes_all) return true;
    }
    return false;
}

} // namespace

// node_substitute for a candidate that passed may_divide below: its own
// test of the fanins, with sorted copies of both lists, was most of its
// cost where every candidate passes (a table whose nodes all read the same
// inputs).
static int substitute(const fanin_marks_t &marks, node_t *f, node_t *g, int use_complement)
{
    if (f->F == nullptr || g->F == nullptr) return node_substitute(f, g, use_complement);
    if (!may_substitute(marks, f, g, use_complement)) return 0;
    return node_substitute_within(f, g, use_complement);
}

int resub_node(node_t *f, int use_complement)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT) return 0;
    // The candidates are the direct fanouts of f's fanins, by id, each once,
    // fixed before the first substitution (rewriting f changes its fanins).
    std::vector<node_t *> fanins(f->fanin, f->fanin + f->nin);
    static fanin_marks_t f_marks;
    f_marks.mark(f);
    // node_substitute refuses the candidates this skips.
    auto may_divide = [&](node_t *g) {
        return g != f && g->type != PRIMARY_INPUT && g->type != PRIMARY_OUTPUT && fanins_within(f_marks, g);
    };
    // Until f changes, only the candidates within its fanins can divide it:
    // those are sorted, not the whole list (a fanin feeding thousands of
    // nodes made the sort most of the time spent here).
    // A node whose fanins are all f's has its first fanin among them and is
    // on that fanin's list of first readers: only those lists are walked,
    // each fanin's once (the pin of a fanin read twice is that of
    // its first read). Every node of a table reading the same inputs was
    // otherwise read once per input for every node of the table.
    std::vector<node_t *> within;
    for (int i = 0; i < f->nin; i++) {
        if (f_marks.pin(f->fanin[i]) != i) continue;
        for (const node_fanout_t *fo = f->fanin[i]->first_readers; fo != nullptr; fo = fo->next_first)
            if (may_divide(fo->fanout)) within.push_back(fo->fanout);
    }
    std::sort(within.begin(), within.end(), id_before);
    size_t i = 0;
    for (; i < within.size(); i++)
        if (substitute(f_marks, f, within[i], use_complement)) break;
    if (i == within.size()) return 0;
    // f now reads a divisor, so a candidate left out above may divide it:
    // the rest of the whole list, in id order, tested as f stands. The list
    // is gathered only now: most nodes stop above.
    f_marks.mark(f);
    int done_id = within[i]->id;
    std::vector<node_t *> all;
    for_each_candidate(fanins.data(), (int)fanins.size(), [&](node_t *g) { all.push_back(g); });
    std::sort(all.begin(), all.end(), id_before);
    for (node_t *g : all) {
        if (g->id <= done_id || !may_divide(g)) continue;
        if (substitute(f_marks, f, g, use_complement)) f_marks.mark(f);
    }
    return 1;
}

namespace {

// The readers of the given fanins: their candidates include a node that
// reads one of them.
void unsettle_readers(node_t *const *fanins, int n, std::unordered_set<node_t *> &settled)
{
    for (int i = 0; i < n; i++)
        for (list_item_t *it = fanins[i]->fanout->first; it != nullptr; it = it->next)
            settled.erase(static_cast<node_fanout_t *>(it->data)->fanout);
}

} // namespace

void resub_network(network_t *network, int use_complement)
{
    // A node that no candidate divides stays so until a rewrite changes a
    // node beside it (one that shares a fanin with it before or after the
    // rewrite, itself included): later passes skip the nodes nothing has
    // touched since their last test.
    std::unordered_set<node_t *> settled;
    std::vector<node_t *> before;
    for (;;) {
        int changed = 0;
        for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
            node_t *f = static_cast<node_t *>(it->data);
            if (settled.count(f) != 0) continue;
            before.assign(f->fanin, f->fanin + f->nin);
            if (resub_node(f, use_complement)) {
                changed = 1;
                settled.erase(f);
                unsettle_readers(before.data(), (int)before.size(), settled);
                unsettle_readers(f->fanin, f->nin, settled);
            } else {
                settled.insert(f);
            }
        }
        if (!changed) return;
    }
}

static void resub_usage()
{
    FILE *fp = command_error_stream;
    std::fprintf(fp, "usage: resub [-abd] [node-list]\n");
    std::fprintf(fp, "    -a\t\tAlgebraic resubstitution (default).\n");
    std::fprintf(fp, "    -b\t\tBoolean resubstitution.\n");
    std::fprintf(fp, "    -d\t\tDon't use complement (in algebraic resubstitution).\n");
}

static void boolean_warning()
{
    std::fprintf(command_error_stream, "Warning!: Boolean resub has not been ");
    std::fprintf(command_error_stream, "implemented, algebraic resub is used.\n");
}

int com_resub(network_t **network, int argc, char **argv)
{
    int boolean = 0, use_complement = 1;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "abd")) != -1) {
        switch (c) {
        case 'a': boolean = 0; break;
        case 'b': boolean = 1; break;
        case 'd': use_complement = 0; break;
        default: resub_usage(); return 1;
        }
    }
    if (command_optind >= argc) {
        if (boolean) {
            boolean_warning();
            resub_network(*network, 1);
        } else {
            resub_network(*network, use_complement);
        }
        return 0;
    }
    array_t *nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (boolean) {
            boolean_warning();
            resub_node(node, 1);
        } else {
            resub_node(node, use_complement);
        }
    }
    array_release(nodes);
    return 0;
}

void resub_init()
{
    command_add("resub", com_resub, 1);
}
