// Fixed-size bit sets of variable ids, the support of a BDD and its minterm
// count over a list of variables.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"

static const char *const VAR_SET = "optim/SEQBDD/VAR_SET";
static const char *const BDD_SUPP = "optim/SEQBDD/BDD_SUPP";

static unsigned char bits_in_byte[256];
static bool bits_ready = false;

static void fill_bit_table()
{
    for (int i = 0; i < 256; i++) {
        int c = 0;
        for (int b = i; b != 0; b >>= 1)
            c += b & 1;
        bits_in_byte[i] = (unsigned char)c;
    }
    bits_ready = true;
}

var_set_t *var_set_new(int n)
{
    BDD_ASSERT(VAR_SET, n >= 0);
    var_set_t *s = static_cast<var_set_t *>(zalloc(sizeof(var_set_t)));
    s->n = n;
    s->n_words = (n + 31) / 32;
    s->data = static_cast<uint32_t *>(zalloc(sizeof(uint32_t) * (size_t)(s->n_words > 0 ? s->n_words : 1)));
    return s;
}

var_set_t *var_set_copy(const var_set_t *s)
{
    var_set_t *r = var_set_new(s->n);
    if (s->n_words > 0) std::memcpy(r->data, s->data, sizeof(uint32_t) * (size_t)s->n_words);
    return r;
}

void var_set_free(var_set_t *s)
{
    if (s == nullptr) return;
    std::free(s->data);
    std::free(s);
}

int var_set_n_elts(const var_set_t *s)
{
    if (!bits_ready) fill_bit_table();
    int count = 0;
    for (int i = 0; i < s->n_words; i++) {
        uint32_t w = s->data[i];
        count += bits_in_byte[w & 0xff] + bits_in_byte[(w >> 8) & 0xff] + bits_in_byte[(w >> 16) & 0xff] +
                 bits_in_byte[w >> 24];
    }
    return count;
}

var_set_t *var_set_or(var_set_t *r, const var_set_t *a, const var_set_t *b)
{
    BDD_ASSERT(VAR_SET, r->n == a->n && a->n == b->n);
    for (int i = 0; i < r->n_words; i++)
        r->data[i] = a->data[i] | b->data[i];
    return r;
}

var_set_t *var_set_and(var_set_t *r, const var_set_t *a, const var_set_t *b)
{
    BDD_ASSERT(VAR_SET, r->n == a->n && a->n == b->n);
    for (int i = 0; i < r->n_words; i++)
        r->data[i] = a->data[i] & b->data[i];
    return r;
}

var_set_t *var_set_not(var_set_t *r, const var_set_t *a)
{
    BDD_ASSERT(VAR_SET, r->n == a->n);
    for (int i = 0; i < r->n_words; i++)
        r->data[i] = ~a->data[i];
    if (r->n % 32 != 0) r->data[r->n_words - 1] &= (1u << (r->n % 32)) - 1u;
    return r;
}

int var_set_get_elt(const var_set_t *s, int i)
{
    BDD_ASSERT(VAR_SET, i >= 0 && i < s->n);
    return (int)((s->data[i / 32] >> (i % 32)) & 1u);
}

void var_set_set_elt(var_set_t *s, int i)
{
    BDD_ASSERT(VAR_SET, i >= 0 && i < s->n);
    s->data[i / 32] |= 1u << (i % 32);
}

void var_set_clear(var_set_t *s)
{
    for (int i = 0; i < s->n_words; i++)
        s->data[i] = 0;
}

int var_set_intersect(const var_set_t *a, const var_set_t *b)
{
    BDD_ASSERT(VAR_SET, a->n == b->n);
    for (int i = 0; i < a->n_words; i++)
        if ((a->data[i] & b->data[i]) != 0) return 1;
    return 0;
}

int var_set_is_empty(const var_set_t *s)
{
    for (int i = 0; i < s->n_words; i++)
        if (s->data[i] != 0) return 0;
    return 1;
}

int var_set_equal(const var_set_t *a, const var_set_t *b)
{
    BDD_ASSERT(VAR_SET, a->n == b->n);
    for (int i = 0; i < a->n_words; i++)
        if (a->data[i] != b->data[i]) return 0;
    return 1;
}

uint32_t var_set_hash(const var_set_t *s)
{
    uint32_t h = 0;
    for (int i = 0; i < s->n_words; i++)
        h += s->data[i];
    return h;
}

// ---------------------------------------------------------------------------
// Support and minterm count
// ---------------------------------------------------------------------------

// The mark of a node the support walk has passed: above every variable id
// and the constant's.
static constexpr uint32_t SUPPORT_WALKED = 0x80000000u;
static_assert((BDD_CONST_ID & SUPPORT_WALKED) == 0 && (BDD_FORWARDED_ID & SUPPORT_WALKED) == 0,
              "the walk mark is a bit no node's variable word uses");

namespace {

// The walk of bdd_get_support: every node of f once, each node's variable
// handed to take.
template <typename Take> void walk_support(bdd_t *f, Take take)
{
    bdd_manager_t *m = f->bdd;
    // Nodes already walked carry a mark in their variable word (a node
    // reached through both a plain and a complemented edge has one support:
    // marking edges walked its whole subgraph twice), so the walk needs no
    // table of its own: one by slot number grew with the node store, a
    // fifth of the store's size kept for the rest of the compile. A node
    // is marked as it joins the list of nodes to visit, and the list, which
    // ends up holding every node of f, then takes the marks off again: a
    // second walk from the root to clear them read every node's children
    // once more.
    static std::vector<bdd_edge_t> listed;
    listed.clear();
    bdd_node *const nodes = m->nodes;
    const bdd_edge_t one = m->one;
    // Written out in line: the walk runs over every node of large
    // functions, and as calls the visit and the set's insertion cost more
    // than the node's own work.
    auto visit = [&](bdd_edge_t e) __attribute__((always_inline))
    {
        e = bdd_regular(e);
        if (e == one) return;
        bdd_node *n = &nodes[e >> 1];
        if ((n->id & SUPPORT_WALKED) != 0) return;
        n->id |= SUPPORT_WALKED;
        listed.push_back(e);
    };
    visit(f->edge);
    for (size_t i = 0; i < listed.size(); i++) {
        const bdd_node *n = &nodes[listed[i] >> 1];
        take(n->id & ~SUPPORT_WALKED);
        visit(n->T);
        visit(n->E);
    }
    for (bdd_edge_t e : listed) nodes[e >> 1].id &= ~SUPPORT_WALKED;
}

} // namespace

var_set_t *bdd_get_support(bdd_t *f)
{
    BDD_ASSERT(BDD_SUPP, f != nullptr && !f->free);
    var_set_t *s = var_set_new(f->bdd->var_count);
    walk_support(f, [s](uint32_t v) __attribute__((always_inline)) {
        BDD_ASSERT(VAR_SET, v < (uint32_t)s->n);
        s->data[v / 32] |= 1u << (v % 32);
    });
    return s;
}

void bdd_get_support_ids(bdd_t *f, std::vector<uint32_t> &ids)
{
    BDD_ASSERT(BDD_SUPP, f != nullptr && !f->free);
    ids.clear();
    // A variable is listed once, at the first node of it the walk meets:
    // its seen mark is the number of this call, so the marks by variable
    // are never cleared.
    static std::vector<uint32_t> seen;
    static uint32_t call = 0;
    uint32_t count = (uint32_t)f->bdd->var_count;
    if (seen.size() < count) seen.resize(count, 0);
    if (++call == 0) {
        std::fill(seen.begin(), seen.end(), 0u);
        call = 1;
    }
    const uint32_t stamp = call;
    walk_support(f, [&](uint32_t v) __attribute__((always_inline)) {
        BDD_ASSERT(VAR_SET, v < count);
        if (seen[v] == stamp) return;
        seen[v] = stamp;
        ids.push_back(v);
    });
    std::sort(ids.begin(), ids.end());
}

namespace {
struct minterm_record_t {
    double count;
    int level;
};
struct minterm_walk_t {
    bdd_manager_t *m;
    array_t *ids;
    int k;
    hash_table_t *memo;
};
} // namespace

static double count_rec(minterm_walk_t &w, bdd_edge_t e, int i)
{
    void *key = reinterpret_cast<void *>((uintptr_t)e);
    void *value = nullptr;
    if (hash_table_lookup(w.memo, key, &value)) {
        minterm_record_t *rec = static_cast<minterm_record_t *>(value);
        BDD_ASSERT(BDD_SUPP, !bdd_edge_is_constant(w.m, e) && rec->level >= i);
        return std::pow(2.0, rec->level - i) * rec->count;
    }
    if (e == bdd_zero_edge(w.m)) return 0.0;
    if (e == w.m->one) return std::pow(2.0, w.k - i);
    uint32_t v = bdd_edge_var(w.m, e);
    // Beyond the last listed variable this fetch stops the process.
    uint32_t id = (uint32_t)array_fetch(int, w.ids, i);
    BDD_ASSERT(BDD_SUPP, v >= id);
    if (v > id) return 2.0 * count_rec(w, e, i + 1);
    bdd_edge_t t, el;
    bdd_split_edge(w.m, e, &t, &el);
    double result = count_rec(w, t, i + 1) + count_rec(w, el, i + 1);
    minterm_record_t *rec = static_cast<minterm_record_t *>(zalloc(sizeof(minterm_record_t)));
    rec->count = result;
    rec->level = i;
    hash_table_insert(w.memo, key, rec);
    return result;
}

static int free_record(void *, void *value, void *)
{
    std::free(value);
    return HASH_CONTINUE;
}

double bdd_count_minterms(bdd_t *f, array_t *variables)
{
    BDD_ASSERT(BDD_SUPP, f != nullptr && variables != nullptr);
    array_t *ids = bdd_vars_to_sorted_ids(variables);
    int k = array_n(ids);
    double result = 0.0;
    if (k > 0) {
        minterm_walk_t w{f->bdd, ids, k, hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer)};
        result = count_rec(w, f->edge, 0);
        hash_table_foreach(w.memo, free_record, nullptr);
        hash_table_free(w.memo);
    }
    array_release(ids);
    return result;
}
