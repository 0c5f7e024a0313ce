// If-then-else, the one constructor of new functions, and its constant test.
#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"

// f ranks after x: a greater variable id, or an equal id and a greater edge.
static inline bool ranks_after(const bdd_manager_t *m, bdd_edge_t f, bdd_edge_t x)
{
    uint32_t vf = bdd_edge_var(m, f), vx = bdd_edge_var(m, x);
    return vf > vx || (vf == vx && f > x);
}

// Steps shared by the two forms: the standard triple and whether the result
// is to be complemented. by_id_only: exchange on a greater or equal variable
// id alone (the form the collector re-keys cached triples with). Always in
// line: it runs at every step of bdd_ite, where the call and the test of
// by_id_only cost as much as the exchange itself.
[[gnu::always_inline]] static inline void standard_form(const bdd_manager_t *m, bdd_edge_t &f, bdd_edge_t &g,
                                                        bdd_edge_t &h, int &flip, bool by_id_only)
{
    bdd_edge_t one = m->one, zero = one ^ 1u;
    auto after = [&](bdd_edge_t a, bdd_edge_t b) {
        return by_id_only ? bdd_edge_var(m, a) >= bdd_edge_var(m, b) : ranks_after(m, a, b);
    };
    if (bdd_regular(g) == one) {
        if (after(f, h)) {
            bdd_edge_t t = f;
            if (g == one) {
                f = h;
                h = t;
            } else {
                f = h ^ 1u;
                h = t ^ 1u;
            }
        }
    } else if (bdd_regular(h) == one) {
        if (after(f, g)) {
            bdd_edge_t t = f;
            if (h == one) {
                f = g ^ 1u;
                g = t ^ 1u;
            } else {
                f = g;
                g = t;
            }
        }
    } else if (g == (h ^ 1u)) {
        if (after(f, g)) {
            bdd_edge_t t = f;
            f = g;
            g = t;
            h = t ^ 1u;
        }
    }
    (void)zero;
    if (bdd_is_complemented(f)) {
        f ^= 1u;
        bdd_edge_t t = g;
        g = h;
        h = t;
    }
    flip = 0;
    if (bdd_is_complemented(g)) {
        g ^= 1u;
        h ^= 1u;
        flip = 1;
    }
}

void bdd_ite_normalize(bdd_manager_t *m, bdd_edge_t *f, bdd_edge_t *g, bdd_edge_t *h, int *flag)
{
    standard_form(m, *f, *g, *h, *flag, true);
}

// Cofactors of an operand (edge e to node n) for variable v.
static inline void cofactors(const bdd_node *n, bdd_edge_t e, uint32_t v, bdd_edge_t *t, bdd_edge_t *el)
{
    if (n->id == v) {
        bdd_edge_t c = e & 1u;
        *t = n->T ^ c;
        *el = n->E ^ c;
    } else {
        *t = e;
        *el = e;
    }
}

static bdd_edge_t ite_full(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, uint32_t at, bdd_edge_t flip);

// The terminal cases, the standard triple, a variable's own test and the
// computed table, in line at every call: most steps of the recursion end
// here, and as a call of their own they paid the whole step's entry and
// exit (its frame holds eleven edges) for a few compares and one lookup.
[[gnu::always_inline]] static inline bdd_edge_t ite_inline(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h)
{
    m->stats.ite_calls++;
    bdd_edge_t one = m->one, zero = one ^ 1u;
    if (f == one) {
        m->stats.ite_trivial++;
        return g;
    }
    if (f == zero) {
        m->stats.ite_trivial++;
        return h;
    }
    if (g == f)
        g = one;
    else if (g == (f ^ 1u))
        g = zero;
    if (h == f)
        h = zero;
    else if (h == (f ^ 1u))
        h = one;
    if (g == h) {
        m->stats.ite_trivial++;
        return g;
    }
    if (g == one && h == zero) {
        m->stats.ite_trivial++;
        return f;
    }
    if (g == zero && h == one) {
        m->stats.ite_trivial++;
        return f ^ 1u;
    }
    int flip = 0;
    standard_form(m, f, g, h, flip, false);
    const bdd_node *fn = bdd_edge_node(m, f);
    uint32_t vf = fn->id;
    if (vf < bdd_edge_var(m, g) && vf < bdd_edge_var(m, h) && fn->T == one && fn->E == zero) {
        m->stats.ite_trivial++;
        return bdd_find_or_add(m, vf, g, h) ^ (bdd_edge_t)flip;
    }
    // The slot of the triple, kept for the insertion at the end of the
    // step (the modulo was a large part of a step).
    const uint32_t at = bdd_hash3(f, g, h, m->hashtable_size);
    if (m->hashtable_on) {
        const bdd_cache_entry_t *c = &m->hashtable[at];
        if (c->result != 0 && c->f == f && c->g == g && c->h == h) {
            m->stats.hashtable_hits++;
            m->stats.ite_cached++;
            return c->result ^ (bdd_edge_t)flip;
        }
        m->stats.hashtable_misses++;
    }
    return ite_full(m, f, g, h, at, (bdd_edge_t)flip);
}

bdd_edge_t bdd_ite(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h) { return ite_inline(m, f, g, h); }

// The step of a standard triple the computed table lacks, at slot `at`.
// The edges live in the frame's own array: f, g, h, then the cofactors f1,
// f0, g1, g0, h1, h0, then T and E. The slot stays the insertion's while
// the table and the edges stay the same (a collection re-keys both, a
// resize the table).
static bdd_edge_t ite_full(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h, uint32_t at, bdd_edge_t flip)
{
    const uint32_t table_size = m->hashtable_size;
    const int32_t collections = m->stats.collections;
    const bdd_node *fn = bdd_edge_node(m, f), *gn = bdd_edge_node(m, g), *hn = bdd_edge_node(m, h);
    uint32_t v = fn->id < gn->id ? fn->id : gn->id;
    if (hn->id < v) v = hn->id;
    bdd_edge_t result = 0;
    enum { F, G, H, F1, F0, G1, G0, H1, H0, T, E, COUNT };
    {
        bdd_safe_edges<COUNT> s(m);
        bdd_edge_t *e = s.e;
        e[F] = f;
        e[G] = g;
        e[H] = h;
        cofactors(fn, f, v, &e[F1], &e[F0]);
        cofactors(gn, g, v, &e[G1], &e[G0]);
        cofactors(hn, h, v, &e[H1], &e[H0]);
        e[T] = 0;
        e[E] = 0;
        e[T] = ite_inline(m, e[F1], e[G1], e[H1]);
        e[E] = ite_inline(m, e[F0], e[G0], e[H0]);
        result = e[T] == e[E] ? e[T] : bdd_find_or_add_here(m, v, e[T], e[E]);
        f = e[F];
        g = e[G];
        h = e[H];
    }
    // A resize always changes the table's size.
    if (m->hashtable_size == table_size && m->stats.collections == collections)
        bdd_hashtable_insert_at(m, at, f, g, h, result);
    else
        bdd_hashtable_insert_here(m, f, g, h, result);
    m->stats.ite_full++;
    return result ^ flip;
}

static inline int code_of(const bdd_manager_t *m, bdd_edge_t e)
{
    if (e == m->one) return 2;
    if (e == (m->one ^ 1u)) return 1;
    return 3;
}

static inline int flip_code(int code, int flip)
{
    return flip && code != 3 ? 3 - code : code;
}

int bdd_ite_constant(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h)
{
    m->stats.itec_calls++;
    bdd_edge_t one = m->one, zero = one ^ 1u;
    if (f == one) {
        m->stats.itec_trivial++;
        return code_of(m, g);
    }
    if (f == zero) {
        m->stats.itec_trivial++;
        return code_of(m, h);
    }
    if (g == f)
        g = one;
    else if (g == (f ^ 1u))
        g = zero;
    if (h == f)
        h = zero;
    else if (h == (f ^ 1u))
        h = one;
    if (g == h) {
        m->stats.itec_trivial++;
        return code_of(m, g);
    }
    if (bdd_regular(g) == one && bdd_regular(h) == one) {
        m->stats.itec_trivial++;
        return 3;
    }
    int flip = 0;
    standard_form(m, f, g, h, flip, false);
    int code = 0;
    if (bdd_consttable_lookup(m, f, g, h, &code)) {
        m->stats.itec_cached++;
        return flip_code(code, flip);
    }
    bdd_edge_t r = 0;
    if (bdd_hashtable_lookup(m, f, g, h, &r)) {
        m->stats.itec_cached++;
        return flip_code(code_of(m, r), flip);
    }
    uint32_t vf = bdd_edge_var(m, f), vg = bdd_edge_var(m, g), vh = bdd_edge_var(m, h);
    uint32_t v = vf < vg ? vf : vg;
    if (vh < v) v = vh;
    bdd_edge_t f1, f0, g1, g0, h1, h0;
    cofactors(bdd_edge_node(m, f), f, v, &f1, &f0);
    cofactors(bdd_edge_node(m, g), g, v, &g1, &g0);
    cofactors(bdd_edge_node(m, h), h, v, &h1, &h0);
    code = bdd_ite_constant(m, f1, g1, h1);
    if (code != 3) {
        int second = bdd_ite_constant(m, f0, g0, h0);
        if (second != code) code = 3;
    }
    bdd_consttable_insert(m, f, g, h, code);
    m->stats.itec_full++;
    return flip_code(code, flip);
}
