// Don't cares of full_simplify: the local observability pair of a fanin at a
// node, the step that keeps an observability don't care compatible with
// the ones already used at other fanins, the images of the external
// don't-care network over the care network's inputs, and the full don't
// care of one node (support don't care plus the fanin combinations that
// cannot occur inside the node's care set).
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/NTBDD/ntbdd.h"
#include "optim/SIMPLIFY/simplify.h"

static const char *const COMPUTE_DC = "optim/SIMPLIFY/compute_dc";

[[noreturn]] static void compute_dc_assert(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", COMPUTE_DC, line);
    std::fflush(stderr);
    std::abort();
}

full_simp_data_t *full_simp_data(node_t *node) { return static_cast<full_simp_data_t *>(node->simp_order); }

// ---------------------------------------------------------------------------
// Local observability
// ---------------------------------------------------------------------------

static odc_pair_t *pair_new(node_t *odc, node_t *obs)
{
    odc_pair_t *p = zalloc_n<odc_pair_t>(1);
    p->odc = odc;
    p->obs = obs;
    return p;
}

void odc_pair_free(odc_pair_t *pair)
{
    if (pair == nullptr) return;
    node_release(pair->odc);
    if (pair->obs != nullptr) node_release(pair->obs);
    if (pair->same != nullptr) node_release(pair->same);
    if (pair->apart != nullptr) node_release(pair->apart);
    if (pair->obs_merged != nullptr) node_release(pair->obs_merged);
    std::free(pair);
}

node_t *odc_pair_obs(odc_pair_t *pair)
{
    if (pair->obs == nullptr) {
        node_t *differ = node_not(pair->same);
        node_t *not_b = node_not(pair->apart);
        pair->obs = node_and_release(differ, not_b);
        node_release(pair->same);
        node_release(pair->apart);
        pair->same = nullptr;
        pair->apart = nullptr;
    }
    return pair->obs;
}

node_t *odc_pair_obs_merged_copy(odc_pair_t *pair)
{
    if (pair->obs_merged == nullptr) {
        pair->obs_merged = dc_merge_cubes(node_duplicate(odc_pair_obs(pair)));
        pair->merged_layout = cube.num_vars;
    } else if (odc_pair_obs(pair)->nin > 0) {
        // What follows inherits the layout a merge of its own would leave.
        cube_setup(pair->merged_layout);
    }
    return node_duplicate(pair->obs_merged);
}

// The cubes of y whose literal of pin is `want` (absent: the cubes without
// it), each taken without that literal, as a new node over y's fanins.
static node_t *cubes_by_literal(node_t *y, int pin, int want, int assert_line)
{
    cover_t *C = sf_create(y->F->count, y->F->sf_size);
    set_t tmp = set_new(y->F->sf_size);
    for (int k = 0; k < y->F->count; k++) {
        unsigned int *cube = node_get_cube(y, k);
        int lit = node_get_literal(cube, pin);
        if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG && lit != NODE_LIT_ABSENT) compute_dc_assert(assert_line);
        if (lit != want) continue;
        set_assign(tmp, cube);
        node_set_literal(tmp, pin, NODE_LIT_ABSENT);
        sf_add_set(C, tmp);
    }
    set_free(tmp);
    node_t *n = node_from_cover(C, node_array_copy(y->fanin, y->nin), y->nin);
    n->fanins_distinct = y->fanins_distinct;
    node_minimum_base(n);
    return n;
}

odc_pair_t *compute_odc(node_t *y, node_t *x)
{
    int pin = node_fanin_position(y, x);
    if (y->type != INTERNAL || x->type == PRIMARY_INPUT || pin < 0)
        return pair_new(node_constant(0), node_constant(1));
    node_t *a = cubes_by_literal(y, pin, NODE_LIT_POS, 469);
    node_t *n = cubes_by_literal(y, pin, NODE_LIT_NEG, 469);
    node_t *b = cubes_by_literal(y, pin, NODE_LIT_ABSENT, 518);
    node_t *same = node_xnor(a, n);
    node_release(a);
    node_release(n);
    odc_pair_t *pair = pair_new(node_or(same, b), nullptr);
    pair->same = same;
    pair->apart = b;
    return pair;
}

static bool in_set(hash_table_t *set, node_t *n) { return set != nullptr && hash_table_lookup(set, n); }

static const long COMPATIBLE_CUBE_LIMIT = 5000;
static const long COMPATIBLE_PAIR_LIMIT = 1L << 22;
// Words of candidate cubes the count below may hold; past it the collapse
// is left to decide.
static const long COLLAPSE_COUNT_WORDS = 1L << 23;

namespace {

// Cubes over a common base of variables, two bits a variable (01 the
// variable low, 10 high, 11 absent), as the node package lays a literal.
struct cube_rows_t {
    int words = 0;
    std::vector<uint64_t> bits;
    std::vector<int> lits;

    size_t count() const { return lits.size(); }
    const uint64_t *row(size_t k) const { return bits.data() + k * (size_t)words; }
};

} // namespace

// Position of each distinct fanin of the nodes in one base; pointers only
// key the map, nothing is ordered by them.
static int base_add(std::unordered_map<node_t *, int> &base, node_t *n)
{
    auto it = base.find(n);
    if (it != base.end()) return it->second;
    int k = (int)base.size();
    base.emplace(n, k);
    return k;
}

// The cubes of node over the base, without the literal of pin `skip` (-1
// none) and only those whose literal there is `want`; a cube that reads a
// fanin twice in opposite phases is empty and left out.
static std::vector<uint64_t> rows_of(node_t *node, const std::vector<int> &place, int words, int skip, int want)
{
    std::vector<uint64_t> out;
    std::vector<uint64_t> cube((size_t)words);
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *c = node_get_cube(node, k);
        if (skip >= 0 && node_get_literal(c, skip) != want) continue;
        std::fill(cube.begin(), cube.end(), ~0ULL);
        bool empty = false;
        for (int i = 0; i < node->nin && !empty; i++) {
            if (i == skip) continue;
            int lit = node_get_literal(c, i);
            if (lit == NODE_LIT_ABSENT) continue;
            int v = place[(size_t)i];
            uint64_t &w = cube[(size_t)(v >> 5)];
            int at = 2 * (v & 31);
            w &= ~(3ULL << at) | ((uint64_t)lit << at);
            empty = ((w >> at) & 3ULL) == 0;
        }
        if (!empty) out.insert(out.end(), cube.begin(), cube.end());
    }
    return out;
}

static const uint64_t LOW_BITS = 0x5555555555555555ULL;

// Bit-parallel count of a word's ones: the compiler's builtin is a library
// call on targets without a population-count instruction, and this count
// runs for every cube of a collapse.
static inline int ones(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return (int)((x * 0x0101010101010101ULL) >> 56);
}

// Literals of a cube over nvars variables, or -1 when some variable can
// take no value.
static int literal_count(const uint64_t *c, int words, int nvars)
{
    int absent = 0, allowed = 0;
    for (int w = 0; w < words; w++) {
        int fields = std::min(32, nvars - 32 * w);
        uint64_t mask = fields == 32 ? LOW_BITS : LOW_BITS & ((1ULL << (2 * fields)) - 1);
        allowed += ones((c[w] | c[w] >> 1) & mask);
        absent += ones(c[w] & c[w] >> 1 & mask);
    }
    return allowed < nvars ? -1 : nvars - absent;
}

int odc_collapse_exceeds(node_t *op, node_t *f, long limit)
{
    int pin = node_fanin_position(op, f);
    if (pin < 0 || f->F == nullptr || op->F == nullptr || f->nin == 0 || f->type != INTERNAL) return 0;
    int pos = 0, neg = 0, rest = 0;
    for (int k = 0; k < op->F->count; k++) {
        int lit = node_get_literal(node_get_cube(op, k), pin);
        if (lit == NODE_LIT_POS) pos++;
        else if (lit == NODE_LIT_NEG) neg++;
        else rest++;
    }
    // The collapse holds at most this many cubes: too few to pass the bound.
    long most = rest + (long)pos * node_num_cube(f);
    if (neg == 0 && most <= limit) return 0;
    node_t *nf = neg > 0 ? node_not(f) : nullptr;
    if (nf != nullptr) most += (long)neg * node_num_cube(nf);
    std::unordered_map<node_t *, int> base;
    std::vector<int> op_place((size_t)op->nin), f_place((size_t)f->nin), nf_place;
    for (int i = 0; i < op->nin; i++) op_place[(size_t)i] = i == pin ? -1 : base_add(base, op->fanin[i]);
    for (int i = 0; i < f->nin; i++) f_place[(size_t)i] = base_add(base, f->fanin[i]);
    if (nf != nullptr) {
        nf_place.resize((size_t)nf->nin);
        for (int i = 0; i < nf->nin; i++) nf_place[(size_t)i] = base_add(base, nf->fanin[i]);
    }
    const int nvars = (int)base.size();
    const int words = (nvars + 31) / 32;
    if (most <= limit || nvars == 0 || most * words > COLLAPSE_COUNT_WORDS) {
        if (nf != nullptr) node_release(nf);
        return 0;
    }
    // Every cube the collapse could keep: op's cubes without f, and the
    // products of f's cofactors of op with f and with its complement.
    cube_rows_t all;
    all.words = words;
    auto add = [&](const uint64_t *c) {
        int n = literal_count(c, words, nvars);
        if (n < 0) return;
        all.bits.insert(all.bits.end(), c, c + words);
        all.lits.push_back(n);
    };
    std::vector<uint64_t> t((size_t)words);
    auto pair_up = [&](const std::vector<uint64_t> &a, const std::vector<uint64_t> &b) {
        for (size_t i = 0; i < a.size(); i += (size_t)words)
            for (size_t j = 0; j < b.size(); j += (size_t)words) {
                for (int w = 0; w < words; w++) t[(size_t)w] = a[i + (size_t)w] & b[j + (size_t)w];
                add(t.data());
            }
    };
    std::vector<uint64_t> r = rows_of(op, op_place, words, pin, NODE_LIT_ABSENT);
    for (size_t i = 0; i < r.size(); i += (size_t)words) add(r.data() + i);
    if (pos > 0) pair_up(rows_of(op, op_place, words, pin, NODE_LIT_POS), rows_of(f, f_place, words, -1, 0));
    if (nf != nullptr) {
        pair_up(rows_of(op, op_place, words, pin, NODE_LIT_NEG), rows_of(nf, nf_place, words, -1, 0));
        node_release(nf);
    }
    // A cube is contained only in one with fewer literals, or in an equal
    // one: taken in order of literal count, a cube no kept cube holds stays
    // in the collapse, so the count may stop as it passes the bound.
    std::vector<uint32_t> order(all.count());
    for (size_t k = 0; k < order.size(); k++) order[k] = (uint32_t)k;
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
        if (all.lits[x] != all.lits[y]) return all.lits[x] < all.lits[y];
        return std::lexicographical_compare(all.row(x), all.row(x) + words, all.row(y), all.row(y) + words);
    });
    // Which variables carry a literal, folded into one word: a cube that
    // holds another has no literal the other lacks.
    auto signature = [&](const uint64_t *c) {
        uint64_t s = 0;
        for (int w = 0; w < words; w++) s |= ~(c[w] & c[w] >> 1) & LOW_BITS;
        return s;
    };
    // The literals of a cube, as 2 * variable + (1 when high).
    std::vector<int> lits_of;
    auto literals = [&](const uint64_t *c) {
        lits_of.clear();
        for (int w = 0; w < words; w++) {
            uint64_t present = ~(c[w] & c[w] >> 1) & LOW_BITS;
            if (w == words - 1 && nvars - 32 * w < 32) present &= (1ULL << (2 * (nvars - 32 * w))) - 1;
            for (; present != 0; present &= present - 1) {
                int at = __builtin_ctzll(present);
                int high = (int)((c[w] >> (at + 1)) & 1ULL);
                lits_of.push_back(2 * (32 * w + at / 2) + high);
            }
        }
    };
    // A kept cube holds a later one only if each of its literals is one of
    // the later cube's: it is filed under its literal that is rarest among
    // the candidates, and a cube asks only the lists of its own literals.
    // Scanning every kept cube for every candidate was quadratic in the
    // collapse, which is thousands of cubes when the bound is near.
    std::vector<long> frequency((size_t)(2 * nvars), 0);
    for (size_t k = 0; k < all.count(); k++) {
        literals(all.row(k));
        for (int l : lits_of) frequency[(size_t)l]++;
    }
    std::vector<std::vector<uint32_t>> filed((size_t)(2 * nvars));
    std::vector<uint64_t> kept_sig;
    std::vector<uint32_t> kept_row;
    long kept = 0;
    bool kept_universe = false; // a kept cube without literals holds every other
    for (size_t k = 0; k < order.size(); k++) {
        const uint64_t *a = all.row(order[k]);
        if (k > 0 && all.lits[order[k]] == all.lits[order[k - 1]] &&
            std::equal(a, a + words, all.row(order[k - 1])))
            continue;
        if (kept_universe) continue;
        uint64_t sa = signature(a);
        literals(a);
        // Cubes of the same literal count hold each other only when equal,
        // and equal cubes are adjacent in the order: a kept cube of the
        // current count never holds a, so filing it at once changes nothing.
        bool held = false;
        for (size_t i = 0; i < lits_of.size() && !held; i++) {
            for (uint32_t q : filed[(size_t)lits_of[i]]) {
                if (kept_sig[q] & ~sa) continue;
                const uint64_t *b = all.row(kept_row[q]);
                bool inside = true;
                for (int w = 0; w < words && inside; w++) inside = (a[w] & ~b[w]) == 0;
                if (inside) {
                    held = true;
                    break;
                }
            }
        }
        if (held) continue;
        if (++kept > limit) return 1;
        if (lits_of.empty()) {
            kept_universe = true;
            continue;
        }
        int key = lits_of[0];
        for (int l : lits_of)
            if (frequency[(size_t)l] < frequency[(size_t)key]) key = l;
        filed[(size_t)key].push_back((uint32_t)kept_row.size());
        kept_row.push_back(order[k]);
        kept_sig.push_back(sa);
    }
    return 0;
}

node_t *odc_make_compatible(node_t *c, node_t *w, odc_pair_t *pair, hash_table_t *T, hash_table_t *V)
{
    full_simp_data_t *wd = full_simp_data(w);
    if (wd == nullptr || wd->cspf == nullptr || bdd_is_tautology(wd->cspf, 0)) return c;
    // An empty don't care stays empty: its part with w quantified and its
    // product with the observability node are both empty, so that node,
    // the most costly step here (fanins collapsed into it), is not built.
    if (c->nin == 0 && c->F != nullptr && c->F->count == 0) {
        node_release(c);
        return node_constant(0);
    }
    // c with w quantified universally.
    node_t *pos = node_literal(w, 1);
    node_t *neg = node_literal(w, 0);
    node_t *c0 = node_cofactor(c, neg);
    node_t *c1 = node_cofactor(c, pos);
    node_release(pos);
    node_release(neg);
    node_t *a = node_and_release(c0, c1);
    node_t *op = odc_pair_obs_merged_copy(pair);
    bool too_big = false;
    if (op->nin > 0) {
        op = dc_restrict_merged_to_nodes(op, T, 3);
        for (int i = 0; i < op->nin && !too_big;) {
            node_t *f = op->fanin[i];
            if (!in_set(T, f) && f->type != PRIMARY_INPUT && in_set(V, f)) {
                // One collapse alone can pair billions of cubes (a collapsed
                // comparison's complement has a cube per bit combination):
                // bounded before its products are formed, not after.
                // A collapse that would keep more cubes than the bound is
                // given up as it would be after it was formed; counting its
                // cubes costs far less than forming and merging them.
                if (odc_collapse_exceeds(op, f, COMPATIBLE_CUBE_LIMIT)) {
                    too_big = true;
                    break;
                }
                int absorbed = node_absorb_fanin_within(op, f, COMPATIBLE_PAIR_LIMIT);
                if (absorbed < 0) {
                    too_big = true;
                    break;
                }
                if (absorbed) {
                    too_big = node_num_cube(op) > COMPATIBLE_CUBE_LIMIT;
                    continue;
                }
            }
            i++;
        }
    }
    // Collapsing fanins into the observability node, and the product with c,
    // can grow without bound on wide logic. The part where w's value is
    // observed only adds don't cares, so past the bound it is left out: the
    // result is then the smaller, still compatible, don't care a.
    if (too_big || (long)node_num_cube(c) * node_num_cube(op) > COMPATIBLE_CUBE_LIMIT) {
        node_release(c);
        node_release(op);
        return a;
    }
    node_t *part = node_and(c, op);
    node_release(c);
    node_release(op);
    return node_or_release(a, part);
}

// ---------------------------------------------------------------------------
// Images of the external don't-care network
// ---------------------------------------------------------------------------

static full_simp_data_t *data_new()
{
    return zalloc_n<full_simp_data_t>(1);
}

void dc_network_images(network_t *network)
{
    network_t *dc = network_dc_network(network);
    if (dc == nullptr) return;
    const node_names_t inputs = network_nodes_by_name(network->pi);
    array_t *order = network_dfs(dc);
    for (int i = 0; i < array_n(order); i++) {
        node_t *n = array_fetch(node_t *, order, i);
        full_simp_data_t *d = data_new();
        n->simp_order = d;
        if (n->type == PRIMARY_INPUT) {
            // An input of the don't-care network without an input of the
            // same name gets no image, and nothing built on it has one.
            d->image = network_find_same_name(inputs, n->name);
        } else if (n->type == PRIMARY_OUTPUT) {
            d->image = full_simp_data(n->fanin[0])->image;
        } else {
            std::vector<node_t *> images;
            bool complete = true;
            for (int k = 0; k < n->nin && complete; k++) {
                node_t *img = full_simp_data(n->fanin[k])->image;
                if (img == nullptr) complete = false;
                images.push_back(img);
            }
            if (!complete) continue;
            node_t **fanins = zalloc_n<node_t *>(n->nin > 0 ? (size_t)n->nin : 1);
            for (int k = 0; k < n->nin; k++) fanins[k] = images[(size_t)k];
            node_t *img = node_from_cover(sf_duplicate(n->F), fanins, n->nin);
            node_force_minimum_base(img);
            d->image = img;
        }
    }
    array_release(order);
}

void dc_network_images_free(network_t *network)
{
    network_t *dc = network_dc_network(network);
    if (dc == nullptr) return;
    for (list_item_t *it = dc->nodes->first; it != nullptr; it = it->next) {
        node_t *n = static_cast<node_t *>(it->data);
        full_simp_data_t *d = full_simp_data(n);
        if (d == nullptr) continue;
        if (n->type == INTERNAL && d->image != nullptr) node_release(d->image);
        std::free(d);
        n->simp_order = nullptr;
    }
}

node_t *po_external_dc_node(node_t *po, hash_table_t *table)
{
    void *value = nullptr;
    if (table == nullptr || !hash_table_lookup(table, po, &value) || value == nullptr) return node_constant(0);
    full_simp_data_t *d = full_simp_data(static_cast<node_t *>(value));
    node_t *img = d != nullptr ? d->image : nullptr;
    if (img == nullptr) return node_constant(0);
    if (img->type == PRIMARY_INPUT) return node_literal(img, 1);
    node_t *copy = node_from_cover(sf_duplicate(img->F), node_array_copy(img->fanin, img->nin), img->nin);
    copy->fanins_distinct = 1;
    return copy;
}

// ---------------------------------------------------------------------------
// The full don't care of a node
// ---------------------------------------------------------------------------

static bool has_all_negative_cube(node_t *node)
{
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        bool all = true;
        for (int i = 0; i < node->nin && all; i++) all = node_get_literal(cube, i) == NODE_LIT_NEG;
        if (all) return true;
    }
    return false;
}

// The complements of the ranges met, by the range's cover. The ranges of
// many nodes are one cover over other fanins (the terms of a wide CASE, each
// over its own decoders, give the same few ranges hundreds of times), and a
// complement depends on the cover alone, headers included: the one kept is
// the cover the complement made. The table holds at most WORDS_MAX words
// (16 MiB) of keys and complements; a complement that would pass that
// empties it first.
namespace {
struct range_complements_t {
    static constexpr size_t WORDS_MAX = size_t(1) << 22;
    struct key_hash {
        size_t operator()(const std::vector<set_word_t> &k) const
        {
            uint64_t h = 1469598103934665603ull;
            for (set_word_t w : k) h = (h ^ w) * 1099511628211ull;
            return (size_t)h;
        }
    };
    std::unordered_map<std::vector<set_word_t>, cover_t *, key_hash> done;
    size_t words = 0;
    void clear()
    {
        for (auto &entry : done) sf_release(entry.second);
        done.clear();
        words = 0;
    }
    ~range_complements_t() { clear(); }
};
range_complements_t range_complements;
bool range_complements_on = true;
long range_complements_reused = 0;

std::vector<set_word_t> range_complement_key(const node_t *r)
{
    const cover_t *F = r->F;
    size_t n = (size_t)F->count * (size_t)F->words_per_set;
    std::vector<set_word_t> key;
    key.reserve(n + 4);
    key.push_back((set_word_t)r->nin);
    key.push_back((set_word_t)F->sf_size);
    key.push_back((set_word_t)F->count);
    key.push_back((set_word_t)F->active_count);
    key.insert(key.end(), F->data, F->data + n);
    return key;
}
} // namespace

// node_not of a range, its complement taken from the table when the same
// cover was complemented before.
static node_t *range_not(node_t *r)
{
    if (!range_complements_on || r->type == PRIMARY_INPUT || r->type == PRIMARY_OUTPUT || r->F == nullptr ||
        r->R != nullptr || r->nin == 0)
        return node_not(r);
    std::vector<set_word_t> key = range_complement_key(r);
    auto found = range_complements.done.find(key);
    if (found != range_complements.done.end()) {
        // The layout node_complement would have set up.
        cube_setup(r->nin);
        r->R = sf_duplicate(found->second);
        range_complements_reused++;
        return node_not(r);
    }
    node_complement(r);
    size_t words = key.size() + (size_t)r->R->count * (size_t)r->R->words_per_set;
    if (words <= range_complements_t::WORDS_MAX) {
        if (range_complements.words + words > range_complements_t::WORDS_MAX) range_complements.clear();
        range_complements.words += words;
        range_complements.done.emplace(std::move(key), sf_duplicate(r->R));
    }
    return node_not(r);
}

void full_simp_keep_range_complements(int on)
{
    range_complements_on = on != 0;
    if (!range_complements_on) range_complements.clear();
}

long full_simp_range_complements_reused()
{
    long n = range_complements_reused;
    range_complements_reused = 0;
    return n;
}

node_t *full_simp_dc(node_t *y, bdd_manager_t *manager, hash_table_t *leaves, int filter, hash_table_t *level_table)
{
    node_t *sdc = filter == SIM_FILTER_LEVEL ? dc_level(y, level_table) : dc_support(y);

    // The care set and the fanins' functions in it are built under the
    // node limit; past it the node goes without the range don't care, as
    // a wide node does below.
    bdd_budget_set(manager, full_simp_care_limit);
    bdd_t *ext = bdd_one(manager);
    array_t *tfo = network_tfo(y, SIM_INFINITY);
    for (int i = 0; i < array_n(tfo) && ext != nullptr; i++) {
        node_t *po = array_fetch(node_t *, tfo, i);
        if (po->type != PRIMARY_OUTPUT) continue;
        full_simp_data_t *d = full_simp_data(po);
        bdd_t *b = d != nullptr && d->image != nullptr ? ntbdd_node_bdd(d->image) : nullptr;
        if (b == nullptr) continue;
        bdd_t *next = bdd_and_budget(ext, b, 1, 1);
        bdd_release(ext);
        ext = next;
    }
    array_release(tfo);

    full_simp_data_t *yd = full_simp_data(y);
    bdd_t *c;
    if (yd != nullptr && yd->cspf != nullptr) {
        c = bdd_dup(yd->cspf);
    } else {
        std::fprintf(command_error_stream, "cspf does not exist\n");
        c = bdd_zero(manager);
    }
    bdd_t *care = ext != nullptr ? bdd_or_budget(c, ext, 0, 0) : nullptr; // NOT(c OR ext)
    bdd_release(c);
    if (ext != nullptr) bdd_release(ext);

    array_t *fanins = array_new(sizeof(node_t *), y->nin + 1);
    for (int i = 0; i < y->nin; i++) array_insert_last(node_t *, fanins, y->fanin[i]);
    array_sort(fanins, fanin_order_compare);

    node_t *r = nullptr;
    if (care == nullptr) {
        full_simp_care_dropped++;
        r = node_constant(1);
        array_release(fanins);
    } else if (bdd_is_tautology(care, 0)) {
        r = node_constant(0);
        array_release(fanins);
    } else if (y->nin > 14 && has_all_negative_cube(y)) {
        r = node_constant(1);
        array_release(fanins);
    } else {
        array_t *functions = array_new(sizeof(bdd_t *), y->nin + 1);
        for (int i = 0; i < array_n(fanins); i++) {
            node_t *x = array_fetch(node_t *, fanins, i);
            bdd_t *g = ntbdd_node_to_bdd(x, manager, leaves);
            bdd_t *in_care = bdd_cofactor_budget(g, care);
            if (in_care == nullptr) {
                full_simp_care_dropped++;
                for (int k = 0; k < array_n(functions); k++) bdd_release(array_fetch(bdd_t *, functions, k));
                array_release(functions);
                array_release(fanins);
                r = node_constant(1);
                break;
            }
            array_insert_last(bdd_t *, functions, in_care);
        }
        if (r == nullptr) r = fanin_range(functions, fanins, manager, leaves);
    }
    bdd_budget_clear(manager);
    if (care != nullptr) bdd_release(care);
    if (full_simp_verbose) std::fprintf(command_output_stream, "1");
    node_t *not_r = range_not(r);
    node_release(r);
    if (full_simp_verbose) std::fprintf(command_output_stream, "2");
    return node_or_release(sdc, not_r);
}
