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
struct fanin_marks_t {
    id_stamps_t marks;
    int count = 0; // fanins of the marked node, repeats included
    void mark(node_t *f)
    {
        marks.clear();
        count = f->nin;
        for (int i = 0; i < f->nin; i++) marks.add(static_cast<size_t>(f->fanin[i]->id));
    }
    bool has(const node_t *n) const { return marks.has(static_cast<size_t>(n->id)); }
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

} // namespace

// node_substitute for a candidate that passed may_divide below: its own
// test of the fanins, with sorted copies of both lists, was most of its
// cost where every candidate passes (a table whose nodes all read the same
// inputs).
static int substitute(node_t *f, node_t *g, int use_complement)
{
    if (f->F == nullptr || g->F == nullptr) return node_substitute(f, g, use_complement);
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
    std::vector<node_t *> within;
    for_each_candidate(fanins.data(), (int)fanins.size(), [&](node_t *g) {
        if (may_divide(g)) within.push_back(g);
    });
    std::sort(within.begin(), within.end(), id_before);
    size_t i = 0;
    for (; i < within.size(); i++)
        if (substitute(f, within[i], use_complement)) break;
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
        if (substitute(f, g, use_complement)) f_marks.mark(f);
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
