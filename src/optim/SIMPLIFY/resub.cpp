// Algebraic resubstitution: each node is divided by the existing nodes that
// share a fanin with it, and rewritten over the divisors that divide it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SIMPLIFY/id_pages.h"
#include "optim/SIMPLIFY/simplify.h"

namespace {

// A bit for each literal of a cube, chosen by the fanin's id and the
// phase: a cube whose literals are all in another has no bit outside the
// other's signature, so a signature with such a bit proves the cube is not
// held without comparing the cubes pin by pin.
uint64_t cube_signature(node_t *node, int c)
{
    const unsigned int *cube = node_get_cube(node, c);
    uint64_t sig = 0;
    for (int i = 0; i < node->nin; i++) {
        int lit = node_get_literal(cube, i);
        if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG) continue;
        uint64_t key = 2 * (uint64_t)(unsigned)node->fanin[i]->id + (lit == NODE_LIT_POS);
        sig |= 1ULL << ((key * 0x9E3779B97F4A7C15ULL) >> 58);
    }
    return sig;
}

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
        pack(f);
    }
    bool has(const node_t *n) const
    {
        const fanin_slot_t *s = slots.find(static_cast<size_t>(n->id));
        return s != nullptr && s->generation == generation;
    }
    // The pin of a marked node.
    int pin(const node_t *n) const { return slots.find(static_cast<size_t>(n->id))->pin; }
    // The cubes of the marked node, each in one word (two bits a pin, as
    // the node lays them), when it has at most 32 fanins: the tests below
    // compare a candidate's cube with each of them in a few operations
    // instead of a literal at a time.
    std::vector<uint64_t> words;
    bool packed = false;
    // The literal signature of each cube of the marked node.
    std::vector<uint64_t> signatures;
    void pack(node_t *f)
    {
        words.clear();
        signatures.clear();
        if (f->F != nullptr)
            for (int c = 0; c < f->F->count; c++) signatures.push_back(cube_signature(f, c));
        packed = f->F != nullptr && f->nin <= 32;
        if (!packed) return;
        uint64_t used = f->nin == 32 ? ~0ULL : (1ULL << (2 * f->nin)) - 1;
        for (int c = 0; c < f->F->count; c++) {
            const unsigned int *fc = node_get_cube(f, c);
            uint64_t w = fc[1];
            if (f->nin > 16) w |= (uint64_t)fc[2] << 32;
            words.push_back(w & used);
        }
    }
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

static const uint64_t LOW_PAIRS = 0x5555555555555555ULL;

// What may_substitute reads of a candidate alone, kept by node id while
// the nodes stay as they are: a node of a table is a candidate of every
// other node of the table, and reading its cubes anew for each of them
// was most of the cost. Resubstitution changes only the node it divides;
// that node's record is dropped when it changes.
struct candidate_info_t {
    unsigned stamp;        // the generation that filled the record
    bool always;           // may_substitute is true whatever divides it
    int first_literals;    // literals of the first cube
    int cubes;             // cubes of its cover
    uint64_t signature;    // of the first cube
};
struct candidate_cache_t {
    id_pages_t<candidate_info_t> slots;
    unsigned generation = 0;
    void clear()
    {
        if (++generation == 0) {
            slots.zero_all();
            generation = 1;
        }
    }
    void forget(const node_t *n)
    {
        candidate_info_t *info = const_cast<candidate_info_t *>(slots.find(static_cast<size_t>(n->id)));
        if (info != nullptr) info->stamp = 0;
    }
    const candidate_info_t &of(node_t *g)
    {
        candidate_info_t &info = slots.at(static_cast<size_t>(g->id));
        if (info.stamp == generation) return info;
        info.stamp = generation;
        info.always = false;
        info.first_literals = 0;
        info.cubes = g->F != nullptr ? g->F->count : 0;
        info.signature = 0;
        if (g->F == nullptr || g->F->count == 0) {
            info.always = true;
            return info;
        }
        // A fanin read twice lands two pins of g on one pin of f.
        for (int i = 0; i < g->nin && !info.always; i++)
            for (int j = i + 1; j < g->nin && !info.always; j++) info.always = g->fanin[i] == g->fanin[j];
        for (int k = 0; k < g->F->count && !info.always; k++) {
            unsigned int *h = node_get_cube(g, k);
            int lits = 0;
            for (int i = 0; i < g->nin; i++) {
                int lit = node_get_literal(h, i);
                if (lit == NODE_LIT_EMPTY) info.always = true;
                lits += lit != NODE_LIT_ABSENT;
            }
            if (lits == 0) info.always = true;
            if (k == 0) info.first_literals = lits;
        }
        if (!info.always) info.signature = cube_signature(g, 0);
        return info;
    }
};

candidate_cache_t candidates;

// True only where may_substitute(f, g) is surely false, from the records
// alone: no cube of f can hold g's first cube and the complement is not
// tried or, for a single cube of g, cannot find enough cubes of f.
bool surely_refused(const fanin_marks_t &marks, node_t *f, node_t *g, int use_complement)
{
    if (!marks.distinct || f->F == nullptr || f->F->count == 0) return false;
    const candidate_info_t &info = candidates.of(g);
    if (info.always) return false;
    if (use_complement && !(info.cubes == 1 && f->F->count < info.first_literals)) return false;
    for (uint64_t sig : marks.signatures)
        if ((info.signature & ~sig) == 0) return false;
    return true;
}

// The tests of may_substitute below past its checks of g, on the packed
// cubes of f: g's cubes are laid over f's pins, a pin g does not read
// absent (both bits set). A cube of f holds every literal of g's first
// cube where it agrees with it on the pins that cube reads; a cube of f
// clashes with a cube of g where some pin of g has no bit in common.
bool may_substitute_packed(const fanin_marks_t &marks, node_t *f, node_t *g, int use_complement,
                           int first_literals)
{
    static std::vector<int> pins;
    pins.assign((size_t)g->nin, 0);
    for (int i = 0; i < g->nin; i++) pins[(size_t)i] = marks.pin(g->fanin[i]);
    static std::vector<uint64_t> cubes;
    cubes.clear();
    uint64_t g_pins = 0;
    for (int i = 0; i < g->nin; i++) g_pins |= 3ULL << (2 * pins[(size_t)i]);
    uint64_t read0 = 0;
    for (int k = 0; k < g->F->count; k++) {
        unsigned int *h = node_get_cube(g, k);
        uint64_t w = ~0ULL;
        for (int i = 0; i < g->nin; i++) {
            uint64_t lit = (uint64_t)node_get_literal(h, i);
            int at = 2 * pins[(size_t)i];
            w &= ~(3ULL << at) | (lit << at);
            if (k == 0 && lit != NODE_LIT_ABSENT) read0 |= 3ULL << at;
        }
        cubes.push_back(w);
    }
    const uint64_t g0 = cubes[0] & read0;
    for (uint64_t fc : marks.words)
        if ((fc & read0) == g0) return true;
    if (!use_complement) return false;
    if (g->F->count == 1 && f->F->count < first_literals) return false;
    const uint64_t g_low = g_pins & LOW_PAIRS;
    for (uint64_t fc : marks.words) {
        bool clashes_all = true;
        for (size_t k = 0; k < cubes.size() && clashes_all; k++) {
            uint64_t x = cubes[k] & fc;
            clashes_all = (~(x | (x >> 1)) & g_low) != 0;
        }
        if (clashes_all) return true;
    }
    return false;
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
    if (marks.packed) return may_substitute_packed(marks, f, g, use_complement, first_literals);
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

// The internal nodes of a network, each filed under one of its fanins,
// while resub_network runs: a node whose fanins are all f's has its key
// among them, so the lists of f's fanins hold every candidate that may
// divide f. The key is the fanin with the fewest readers (the first such
// pin on a tie), so that a node reading one widely read input beside a
// rarely read one is not met by every other reader of the wide input: on
// the list of its first fanin, each node of a table over a shared word
// was met once by every other node reading that word. Only the node a
// rewrite divides changes its fanins, and it is filed again then.
struct key_slot_t {
    node_t *key; // null: not filed
    int pos;     // its place in the key's list
};
struct key_index_t {
    id_pages_t<key_slot_t> slots;
    id_pages_t<int> list_of; // by key id: 1 + the list's number, 0: none
    std::vector<std::vector<node_t *>> lists;
    static node_t *key_for(node_t *g)
    {
        node_t *best = nullptr;
        for (int i = 0; i < g->nin; i++)
            if (best == nullptr || g->fanin[i]->fanout->length < best->fanout->length) best = g->fanin[i];
        return best;
    }
    const std::vector<node_t *> *list(const node_t *x) const
    {
        const int *n = list_of.find(static_cast<size_t>(x->id));
        return n == nullptr || *n == 0 ? nullptr : &lists[(size_t)(*n - 1)];
    }
    void file(node_t *g)
    {
        if (g->type == PRIMARY_INPUT || g->type == PRIMARY_OUTPUT || g->nin == 0) return;
        node_t *key = key_for(g);
        int &n = list_of.at(static_cast<size_t>(key->id));
        if (n == 0) {
            lists.emplace_back();
            n = (int)lists.size();
        }
        std::vector<node_t *> &l = lists[(size_t)(n - 1)];
        key_slot_t &slot = slots.at(static_cast<size_t>(g->id));
        slot.key = key;
        slot.pos = (int)l.size();
        l.push_back(g);
    }
    void unfile(node_t *g)
    {
        key_slot_t *slot = const_cast<key_slot_t *>(slots.find(static_cast<size_t>(g->id)));
        if (slot == nullptr || slot->key == nullptr) return;
        std::vector<node_t *> &l = lists[(size_t)(*list_of.find(static_cast<size_t>(slot->key->id)) - 1)];
        node_t *last = l.back();
        l[(size_t)slot->pos] = last;
        slots.at(static_cast<size_t>(last->id)).pos = slot->pos;
        l.pop_back();
        slot->key = nullptr;
    }
};

// Set while resub_network runs; resub_node alone walks the first readers.
key_index_t *key_index = nullptr;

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

static int resub_node_kept(node_t *f, int use_complement);

int resub_node(node_t *f, int use_complement)
{
    // The network may have changed since the last call.
    candidates.clear();
    return resub_node_kept(f, use_complement);
}

// resub_node with the records of the candidates kept from the last call:
// nothing but the calls changed the network since.
static int resub_node_kept(node_t *f, int use_complement)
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
    // The test of the cubes changes nothing and f stays as it is until a
    // substitution succeeds, so the candidates it refuses are left out
    // before the sort by id: in a table of nodes over the same inputs
    // nearly all are, and sorting them all was a large part of the cost.
    std::vector<node_t *> within;
    auto consider = [&](node_t *g) {
        if (g == f || g->type == PRIMARY_INPUT || g->type == PRIMARY_OUTPUT) return;
        if (g->F != nullptr && surely_refused(f_marks, f, g, use_complement)) return;
        if (!may_divide(g)) return;
        if (f->F != nullptr && g->F != nullptr && !may_substitute(f_marks, f, g, use_complement)) return;
        within.push_back(g);
    };
    for (int i = 0; i < f->nin; i++) {
        if (f_marks.pin(f->fanin[i]) != i) continue;
        if (key_index != nullptr) {
            if (const std::vector<node_t *> *l = key_index->list(f->fanin[i]))
                for (node_t *g : *l) consider(g);
            continue;
        }
        for (const node_fanout_t *fo = f->fanin[i]->first_readers; fo != nullptr; fo = fo->next_first)
            consider(fo->fanout);
    }
    std::sort(within.begin(), within.end(), id_before);
    size_t i = 0;
    for (; i < within.size(); i++)
        if (substitute(f_marks, f, within[i], use_complement)) break;
    if (i == within.size()) return 0;
    if (key_index != nullptr) key_index->unfile(f);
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
    candidates.forget(f);
    if (key_index != nullptr) key_index->file(f);
    return 1;
}

namespace {

// The nodes that no candidate divided since they last changed, a byte per
// node id (in pages where the network's ids fall) rather than a hashed set
// of addresses: every node of the network is asked about in every pass.
struct settled_t {
    id_pages_t<unsigned char> marks;
    bool has(const node_t *n) const
    {
        const unsigned char *m = marks.find(static_cast<size_t>(n->id));
        return m != nullptr && *m != 0;
    }
    void insert(const node_t *n) { marks.at(static_cast<size_t>(n->id)) = 1; }
    void erase(const node_t *n)
    {
        if (const unsigned char *m = marks.find(static_cast<size_t>(n->id))) *const_cast<unsigned char *>(m) = 0;
    }
};

// The readers of the given fanins: their candidates include a node that
// reads one of them.
void unsettle_readers(node_t *const *fanins, int n, settled_t &settled)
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
    settled_t settled;
    std::vector<node_t *> before;
    candidates.clear();
    key_index_t index;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next)
        index.file(static_cast<node_t *>(it->data));
    key_index = &index;
    struct unset_t {
        ~unset_t() { key_index = nullptr; }
    } unset;
    for (;;) {
        int changed = 0;
        for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
            node_t *f = static_cast<node_t *>(it->data);
            if (settled.has(f)) continue;
            before.assign(f->fanin, f->fanin + f->nin);
            if (resub_node_kept(f, use_complement)) {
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
