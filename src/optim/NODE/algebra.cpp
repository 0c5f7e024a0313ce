// Algebraic operations between node functions: unateness of a fanin,
// weak division, substitution, collapsing a fanin, algebraic splitting,
// cofactors, dense index maps.
#include "optim/NODE/node.h"
#include "optim/NETWORK/network.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Node functions here are sums of cubes, with two bits per fanin: one bit for a negative or
// positive literal, both when the fanin is absent. An operation brings its operands onto one fanin
// list, builds new covers cube by cube, and hands them to new_on, which wraps them in a node and
// trims unread fanins. Substitution goes through node_div and rebuilds f from quotient and
// remainder; collapsing splits f with node_algebraic_cofactor and multiplies the parts back. Both
// work on fresh nodes and change f only at the end through node_replace. The index maps at the end
// are separate and number nodes in order of insertion.
set_t full_cube(int n)
{
    int size = 2 * n;
    set_t s = set_new(size);
    for (int j = 0; j < size; j++) set_insert_element(s, j);
    return s;
}

// Expects a node already on its minimum base, as new_on leaves it: an empty cover that still lists
// fanins is not recognised as 0.
bool is_zero(const node_t *node) { return node->nin == 0 && node->F != nullptr && node->F->count == 0; }

// Copy of a base array for a second node on the same base.
node_t **base_copy(node_t **base, int n) { return node_array_copy(base, n); }

// Whether the cubes of F stand in the order the containment pass sorts them
// (more elements first, then the higher words read as numbers, larger
// first), none twice. Then they get the element counts that pass keeps in
// their headers, so the cover is the one the pass would return.
bool in_containment_order(cover_t *F)
{
    int prev_count = -1;
    set_t prev = nullptr;
    for (set_t c = sf_begin(F), e = sf_end(F); c < e; c = sf_next(F, c)) {
        int count = set_count(c);
        if (prev != nullptr) {
            // Sizes may only fall or stay equal along the cover. With counts 5, 5, 4 the words
            // decide between the first two, while 4 followed by 5 fails at once.
            if (count > prev_count) return false;
            if (count == prev_count) {
                int order = 0;
                // The highest word that differs decides. Equal cubes leave order at 0, so a
                // duplicate is refused as well.
                for (int w = set_words(c); w > 0 && order == 0; w--)
                    if (c[w] != prev[w]) order = c[w] < prev[w] ? 1 : -1;
                if (order <= 0) return false;
            }
        }
        prev = c;
        prev_count = count;
    }
    // Headers are written only after the whole cover has passed, so a refused cover is left as it
    // was.
    for (set_t c = sf_begin(F), e = sf_end(F); c < e; c = sf_next(F, c)) set_put_key(c, (unsigned)set_count(c));
    return true;
}

// Takes over both F and the fanins array, which node_minimum_base may free and replace, so a
// caller must not use either afterwards. The flags have to be set before that call because it
// reads them: distinct 0 makes it merge repeated fanins, scc 0 makes it run sf_drop_contained.
node_t *new_on(cover_t *F, node_t **fanins, int n, int distinct, int scc)
{
    node_t *node = node_from_cover(F, fanins, n);
    node->fanins_distinct = distinct ? 1 : 0;
    node->scc_minimal = scc ? 1 : 0;
    node_minimum_base(node);
    return node;
}

} // namespace

// Scans the fanin's literal in every cube. PHASE_UNKNOWN covers three cases: not a fanin, no
// function, and a fanin that no cube reads. For a b + a' c the result is BINATE for a and
// POS_UNATE for b.
int node_input_phase(node_t *node, node_t *fanin)
{
    if (node->type == PRIMARY_OUTPUT)
        node_fatal_error("IPHASE", __LINE__, "node_input_phase: primary output node does not have a function");
    int pin = node_fanin_position(node, fanin);
    if (pin < 0 || node->F == nullptr) return PHASE_UNKNOWN;
    bool pos = false, neg = false;
    for (int k = 0; k < node->F->count; k++) {
        int v = node_get_literal(sf_set(node->F, k), pin);
        if (v == NODE_LIT_EMPTY) node_fatal_error("IPHASE", __LINE__, "node_input_phase: bad cube");
        if (v == NODE_LIT_POS) pos = true;
        if (v == NODE_LIT_NEG) neg = true;
    }
    if (pos && neg) return BINATE;
    if (pos) return POS_UNATE;
    if (neg) return NEG_UNATE;
    return PHASE_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Division
// ---------------------------------------------------------------------------

namespace {

// A macro rather than a function, so that __LINE__ gives the line of the failing call.
#define DIV_FAIL(msg) node_fatal_error("DIVIDE", __LINE__, msg)

// The result for a failed division, 0 and a copy of f, still satisfies f = q g + r. The caller
// owns both nodes, and r may be null when no remainder is wanted.
void no_quotient(node_t *f, node_t **q, node_t **r)
{
    *q = node_constant(0);
    if (r != nullptr) *r = node_duplicate(f);
}

// Shortcut for a divisor of one literal that needs no common base, since f's own pins serve.
// Dividing a b + a c + d by a gives Q = b + c and R = d.
void div_by_literal(node_t *f, node_t *g, node_t **q, node_t **r)
{
    set_t gc = sf_set(g->F, 0);
    int lit = node_get_literal(gc, 0);
    // A divisor whose single cube leaves its fanin absent has no literal to look for, so it is
    // refused here.
    if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG)
        node_assert_failed("DIVIDE", __LINE__, "literal of the divisor is a literal");
    int pin = node_fanin_position(f, g->fanin[0]);
    if (pin < 0) {
        no_quotient(f, q, r);
        return;
    }
    cover_t *Q = sf_create(f->F->count, f->F->sf_size);
    cover_t *R = sf_create(f->F->count, f->F->sf_size);
    set_t tmp = set_new(f->F->sf_size);
    for (int k = 0; k < f->F->count; k++) {
        set_t c = sf_set(f->F, k);
        if (node_get_literal(c, pin) == lit) {
            set_assign(tmp, c);
            // With the literal cleared in every cube of Q, new_on finds the pin unread and drops
            // it from the quotient's fanins.
            node_set_literal(tmp, pin, NODE_LIT_ABSENT);
            sf_add_set(Q, tmp);
        } else {
            sf_add_set(R, c);
        }
    }
    set_free(tmp);
    *q = new_on(Q, node_array_copy(f->fanin, f->nin), f->nin, 1, f->scc_minimal);
    if (r != nullptr)
        *r = new_on(R, node_array_copy(f->fanin, f->nin), f->nin, 1, f->scc_minimal);
    else
        sf_release(R);
}

// Quotient cube of c by d: c with d's literals removed, masked to the base.
void quotient_cube(set_t out, const set_word_t *d, const set_word_t *c, int size)
{
    int words = set_word_count(size);
    out[0] = (out[0] & ~SET_WORD_COUNT_MASK) | (uint32_t)words;
    // A zero bit in d marks one of its literals, and ~d turns that bit on, making the variable
    // absent. With d = a (1110) and c = a b' (0110) over two variables, 0001 | 0110 = 0111, which
    // is b'.
    for (int w = 1; w <= words; w++) out[w] = ~d[w] | c[w];
    // ~d also sets the unused bits above size in the last word, and they would spoil later word
    // comparisons. For size 6 the mask is 0x3f; a multiple of 32 fills its word and needs none.
    int rest = size & 31;
    if (rest != 0) out[words] &= (1u << rest) - 1u;
    // With no variables the mask above is skipped, so the ones from ~d are cleared here.
    if (size == 0) out[1] = 0;
}

// Handles a one-cube divisor. The constant 1 also comes here: its cube is full, so every cube of f
// passes the subset test unchanged and the remainder is 0.
void div_by_cube(node_t *f, node_t *g, node_t **q, node_t **r)
{
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base(f, g, &base, &n, &fc, &gc);
    int size = 2 * n;
    set_t d = sf_set(gc, 0);
    cover_t *Q = sf_create(fc->count, size);
    cover_t *R = sf_create(fc->count, size);
    set_t tmp = set_new(size);
    for (int k = 0; k < fc->count; k++) {
        set_t c = sf_set(fc, k);
        // More literals mean fewer bits, so c being a subset of d says that c holds every literal
        // of d.
        if (set_is_subset(c, d)) {
            quotient_cube(tmp, d, c, size);
            sf_add_set(Q, tmp);
        } else {
            sf_add_set(R, c);
        }
    }
    set_free(tmp);
    sf_release(fc);
    sf_release(gc);
    // The remainder gets a copy of base and must be built first, because the quotient then takes
    // base itself and may free it.
    if (r != nullptr)
        *r = new_on(R, base_copy(base, n), n, 1, f->scc_minimal);
    else
        sf_release(R);
    *q = new_on(Q, base, n, 1, f->scc_minimal);
}

// One cube in the sorted list of div_general. Copies of a record share the key pointer, so each
// key is freed through just one of the lists.
struct div_record_t {
    set_t key;      // owned
    set_t cube;     // the dividend cube (not owned); null for a divisor record
    bool divisor;
};

// Keys in descending order (data words from the highest down); on equal
// keys divisor records first.
bool div_before(const div_record_t &a, const div_record_t &b)
{
    const set_t ka = a.key, kb = b.key;
    int c = set_compare_desc(&ka, &kb);
    if (c != 0) return c < 0;
    return a.divisor && !b.divisor;
}

bool same_key(const set_word_t *a, const set_word_t *b) { return set_is_equal(a, b); }

// Weak division by sorting. For f = a c + a d + b c + b d + e and g = a + b, each cube is keyed by
// its literals that g uses (a, a, b, b, none). Matches with a divisor cube leave the quotients c,
// d, c, d. Those that turn up once per divisor cube form Q = c + d, and e goes to R.
void div_general(node_t *f, node_t *g, node_t **q, node_t **r)
{
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base(f, g, &base, &n, &fc, &gc);
    int size = 2 * n;
    set_t fr = sf_intersect_all(fc), gs = sf_intersect_all(gc);
    // Intersecting all cubes leaves a zero bit for each literal used anywhere in the cover. A
    // literal of g that f never uses rules out a quotient, so the sorting is skipped.
    bool rejected = !set_is_subset(fr, gs);
    set_free(fr);
    if (rejected) {
        set_free(gs);
        sf_release(fc);
        sf_release(gc);
        free_if_set(base);
        no_quotient(f, q, r);
        return;
    }
    std::vector<div_record_t> list;
    for (int k = fc->count - 1; k >= 0; k--) {
        set_t key = set_new(size);
        // Uniting with gs hides the literals g does not use, so the key equals a divisor cube
        // exactly when c agrees with that cube on g's literals.
        set_unite(key, sf_set(fc, k), gs);
        list.push_back(div_record_t{key, sf_set(fc, k), false});
    }
    for (int k = gc->count - 1; k >= 0; k--) list.push_back(div_record_t{set_save(sf_set(gc, k)), nullptr, true});
    set_free(gs);
    std::stable_sort(list.begin(), list.end(), div_before);

    std::vector<div_record_t> main_list, candidates;
    for (size_t i = 0; i < list.size();) {
        div_record_t &rec = list[i];
        // Cubes matching a divisor are consumed by the inner loop below, so a dividend cube
        // reached here matches none and belongs to the remainder.
        if (!rec.divisor) {
            main_list.push_back(rec);
            i++;
            continue;
        }
        size_t j = i + 1;
        // Relies on div_before: equal keys are adjacent and the divisor record leads them.
        while (j < list.size() && !list[j].divisor && same_key(list[j].key, rec.key)) {
            div_record_t cand = list[j];
            // Overwrites the key in place. From here on the candidate is sorted by its quotient
            // cube, not by the divisor cube it matched.
            quotient_cube(cand.key, rec.key, cand.cube, size);
            candidates.push_back(cand);
            j++;
        }
        set_free(rec.key);
        i = j;
    }
    std::stable_sort(candidates.begin(), candidates.end(), div_before);

    cover_t *Q = sf_create(fc->count, size);
    cover_t *R = sf_create(fc->count, size);
    for (size_t i = 0; i < candidates.size();) {
        size_t j = i + 1;
        while (j < candidates.size() && same_key(candidates[j].key, candidates[i].key)) j++;
        // A group as large as g means the quotient cube occurs with each divisor cube, provided
        // neither cover holds a cube twice. Without b d in the example above, d is found once
        // instead of twice and a d goes back to the remainder.
        if ((int)(j - i) == gc->count)
            sf_add_set(Q, candidates[i].key);
        else
            for (size_t k = i; k < j; k++) sf_add_set(R, candidates[k].cube);
        i = j;
    }
    for (const div_record_t &rec : main_list) sf_add_set(R, rec.cube);
    for (div_record_t &rec : candidates) set_free(rec.key);
    for (div_record_t &rec : main_list) set_free(rec.key);
    sf_release(gc);
    if (r != nullptr)
        *r = new_on(R, base_copy(base, n), n, 1, f->scc_minimal);
    else
        sf_release(R);
    // The records point into fc, so it must outlive the filling of R.
    sf_release(fc);
    *q = new_on(Q, base, n, 1, f->scc_minimal);
}

} // namespace

// Returns q and, if asked, r with f = q g + r, both owned by the caller. A zero divisor reaches
// div_general, where no cube finds a match, giving q = 0 and r = f.
node_t *node_div(node_t *f, node_t *g, node_t **remainder)
{
    if (f->F == nullptr || g->F == nullptr) DIV_FAIL("node_div: node does not have a function");
    node_t *q = nullptr;
    // Each quotient cube uses up one cube of f per cube of g, so a shorter f has quotient 0.
    if (f->F->count < g->F->count)
        no_quotient(f, &q, remainder);
    else if (g->F->count == 1 && g->nin == 1)
        div_by_literal(f, g, &q, remainder);
    else if (g->F->count == 1)
        div_by_cube(f, g, &q, remainder);
    else
        div_general(f, g, &q, remainder);
    return q;
}

// ---------------------------------------------------------------------------
// Substitution
// ---------------------------------------------------------------------------

namespace {

// One step: f = q l + r where q = f / d; *changed says whether q was not 0.
node_t *substitute_step(node_t *f, node_t *d, node_t *g, int phase, bool *changed)
{
    node_t *r = nullptr;
    node_t *q = node_div(f, d, &r);
    if (is_zero(q)) {
        node_release(q);
        *changed = false;
        // With a zero quotient the remainder is all of f, so the caller gets a new node to own in
        // either case.
        return r;
    }
    node_t *lit = node_literal(g, phase);
    node_t *ql = node_and(q, lit);
    node_t *result = node_or(ql, r);
    node_release(q);
    node_release(r);
    node_release(lit);
    node_release(ql);
    *changed = true;
    return result;
}

} // namespace

// Rewrites f to read g where g divides it; returns 1 if f changed, otherwise 0.
int node_substitute(node_t *f, node_t *g, int use_complement)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT || g->type == PRIMARY_INPUT ||
        g->type == PRIMARY_OUTPUT || f == g)
        return 0;
    if (f->F == nullptr || g->F == nullptr)
        node_fatal_error("substitute", __LINE__, "node_substitute: node does not have a function");
    // A quotient needs g's literals to occur in f, so a fanin of g that f lacks makes the division
    // pointless. In an acyclic network, passing this test also means g does not depend on f, so
    // the new edge closes no loop.
    if (!node_fanins_subset(f, g)) return 0;
    return node_substitute_within(f, g, use_complement);
}

// Does the work without the checks above on node types, f == g and fanins, which are left to the
// caller.
int node_substitute_within(node_t *f, node_t *g, int use_complement)
{
    bool changed = false, changed2 = false;
    node_t *result = substitute_step(f, g, g, 1, &changed);
    if (use_complement) {
        node_t *ng = node_not(g);
        // Divides the result of the first step, not f, so both substitutions add up. With g = a +
        // b, f = a c + b c + a' b' d first becomes g c + a' b' d, then g c + g' d.
        node_t *second = substitute_step(result, ng, g, 0, &changed2);
        node_release(ng);
        node_release(result);
        result = second;
    }
    if (changed || changed2) {
        // node_replace moves the function into f and releases result, which must not be used
        // afterwards.
        node_replace(f, result);
        return 1;
    }
    node_release(result);
    return 0;
}

// ---------------------------------------------------------------------------
// Collapse, splitting and cofactors
// ---------------------------------------------------------------------------

void node_absorb_constant_fanin(node_t *f, int pin, int value)
{
    cover_t *F = f->F;
    cover_t *kept = sf_create(F->count, F->sf_size);
    set_t tmp = set_new(F->sf_size);
    for (int k = 0; k < F->count; k++) {
        set_t c = sf_set(F, k);
        // value is the literal that the constant makes false, so its cubes vanish. The opposite
        // literal is true and is simply removed from the others.
        if (node_get_literal(c, pin) == value) continue;
        set_assign(tmp, c);
        node_set_literal(tmp, pin, NODE_LIT_ABSENT);
        sf_add_set(kept, tmp);
    }
    set_free(tmp);
    sf_release(F);
    f->F = kept;
    node_invalidate(f);
    node_minimum_base(f);
}

// Splits f into f = g p + g' n + rest, with g absent from all three parts. For g a + g' b + c they
// are a, b and c. If g is not a fanin, everything goes to rest and p and n are 0. The caller owns
// the three nodes.
void node_algebraic_cofactor(node_t *f, node_t *g, node_t **p, node_t **n, node_t **rest)
{
    int pin = node_fanin_position(f, g);
    cover_t *F = f->F;
    cover_t *P = sf_create(F->count, F->sf_size), *N = sf_create(F->count, F->sf_size),
            *T = sf_create(F->count, F->sf_size);
    set_t tmp = set_new(F->sf_size);
    for (int k = 0; k < F->count; k++) {
        set_t c = sf_set(F, k);
        int v = pin < 0 ? NODE_LIT_ABSENT : node_get_literal(c, pin);
        if (v == NODE_LIT_EMPTY) node_fatal_error("COFCT", __LINE__, "node_algebraic_cofactor: bad cube");
        if (v == NODE_LIT_ABSENT) {
            sf_add_set(T, c);
            continue;
        }
        set_assign(tmp, c);
        node_set_literal(tmp, pin, NODE_LIT_ABSENT);
        sf_add_set(v == NODE_LIT_POS ? P : N, tmp);
    }
    set_free(tmp);
    // No cube of a part lies in another when none of f does: the cubes of
    // rest are f's own, and two cubes that both read g lie one in the other
    // without that literal only if they did with it. A part already in the
    // order the containment pass leaves is then what that pass would give,
    // and skips it: on the large observability covers it was most of the
    // cofactor's cost.
    bool minimal = f->scc_minimal != 0;
    *p = new_on(P, node_array_copy(f->fanin, f->nin), f->nin, f->fanins_distinct, minimal && in_containment_order(P));
    *n = new_on(N, node_array_copy(f->fanin, f->nin), f->nin, f->fanins_distinct, minimal && in_containment_order(N));
    *rest = new_on(T, node_array_copy(f->fanin, f->nin), f->nin, f->fanins_distinct,
                   minimal && in_containment_order(T));
}

int node_absorb_fanin(node_t *f, node_t *g) { return node_absorb_fanin_within(f, g, 0); }

// Returns 1 when g has been collapsed into f, 0 when there is nothing to do (a primary input or
// output, or g is not a fanin), and -1 when a product would pass max_products, with f unchanged. A
// bound of 0 or less means no limit.
int node_absorb_fanin_within(node_t *f, node_t *g, long max_products)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT || g->type == PRIMARY_INPUT ||
        g->type == PRIMARY_OUTPUT)
        return 0;
    int pin = node_fanin_position(f, g);
    if (pin < 0) return 0;
    if (f->F == nullptr || g->F == nullptr)
        node_fatal_error("COFCT", __LINE__, "node_absorb_fanin: node does not have a function");
    if (g->nin == 0) {
        // For g = 0 the positive literal is the false one, for g = 1 the negative one.
        node_absorb_constant_fanin(f, pin, g->F->count == 0 ? NODE_LIT_POS : NODE_LIT_NEG);
        return 1;
    }
    // A product of two sums of products pairs every cube of one with every
    // cube of the other before containment thins it out; a caller that can do
    // without the collapse stops before that count passes its bound.
    auto too_many = [&](node_t *a, node_t *b) {
        return max_products > 0 && (long)node_num_cube(a) * (long)node_num_cube(b) > max_products;
    };
    node_t *p, *n, *rest;
    node_algebraic_cofactor(f, g, &p, &n, &rest);
    // result takes over rest, which is therefore not released on its own later.
    node_t *result = rest;
    // result += a * b, unless that product would pass the bound.
    auto add_product = [&](node_t *a, node_t *b) {
        // Tested before anything is built or released, so result is still valid when the product
        // is refused.
        if (too_many(a, b)) return false;
        node_t *t = node_and(a, b);
        node_t *u;
        if (is_zero(result)) {
            // The sum is t: node_or would hand back a nameless copy of it
            // (t has no name). The copy's id is taken all the same.
            node_skip_ids(1);
            u = t;
        } else {
            u = node_or(result, t);
            node_release(t);
        }
        node_release(result);
        result = u;
        return true;
    };
    bool gave_up = !is_zero(p) && !add_product(p, g);
    if (!gave_up && !is_zero(n)) {
        // The second bound check uses the cubes of the complement, which can outnumber those of g:
        // a b + c d has two, its complement four.
        node_t *ng = node_not(g);
        gave_up = !add_product(n, ng);
        node_release(ng);
    }
    node_release(p);
    node_release(n);
    if (gave_up) {
        node_release(result);
        return -1;
    }
    node_replace(f, result);
    return 1;
}

// Sets x to phase: cubes with the opposite literal drop out, those with the wanted one lose it,
// and the rest stay. For x a + x' b + c and phase 1 the result is a + c. If x is not a fanin the
// result is f's function.
node_t *node_cofactor_literal(node_t *f, node_t *x, int phase)
{
    int pin = node_fanin_position(f, x);
    cover_t *F = f->F;
    cover_t *C = sf_create(F->count, F->sf_size);
    int want = phase ? NODE_LIT_POS : NODE_LIT_NEG;
    set_t tmp = set_new(F->sf_size);
    for (int k = 0; k < F->count; k++) {
        set_t c = sf_set(F, k);
        if (pin < 0) {
            sf_add_set(C, c);
            continue;
        }
        int v = node_get_literal(c, pin);
        if (v == NODE_LIT_EMPTY) node_fatal_error("COFCT", __LINE__, "node_cofactor: bad cube");
        if (v == NODE_LIT_ABSENT) {
            sf_add_set(C, c);
        } else if (v == want) {
            set_assign(tmp, c);
            node_set_literal(tmp, pin, NODE_LIT_ABSENT);
            sf_add_set(C, tmp);
        }
    }
    set_free(tmp);
    // Passes scc 0 because cubes that lost x now stand beside cubes that never had it: x a + a b
    // gives a + a b, where the second cube lies in the first.
    return new_on(C, node_array_copy(f->fanin, f->nin), f->nin, f->fanins_distinct, 0);
}

// Cofactor of f by a single cube c, returned as a new node. The constant 1 and single literals
// take shortcuts, and only a cube of several literals needs the common base below.
node_t *node_cofactor(node_t *f, node_t *c)
{
    switch (node_function(c)) {
    case NODE_0: node_fatal_error("COFCT", __LINE__, "node_cofactor: not defined for the 0 function");
    case NODE_1: return node_duplicate(f);
    case NODE_BUF: return node_cofactor_literal(f, c->fanin[0], 1);
    case NODE_INV: return node_cofactor_literal(f, c->fanin[0], 0);
    case NODE_AND: break;
    default: node_fatal_error("COFCT", __LINE__, "node_cofactor: defined for a single cube only");
    }
    node_t **base;
    int n;
    cover_t *fc, *cc;
    node_common_base(f, c, &base, &n, &fc, &cc);
    // cube_intersects is given no variable count, so the program-wide layout must fit this base
    // first. node_common_base sizes it only when a node repeats a fanin.
    cube_setup(n);
    int size = 2 * n;
    set_t d = sf_set(cc, 0);
    set_t notd = full_cube(n);
    // notd holds the bits d lacks. Uniting a cube with it makes each variable fixed by d absent:
    // for d = a the bits are 10 | 01 = 11. So a b e + a' h + k by a b gives e + k.
    set_minus(notd, notd, d);
    cover_t *C = sf_create(fc->count, size);
    set_t tmp = set_new(size);
    for (int k = 0; k < fc->count; k++) {
        set_t cube = sf_set(fc, k);
        // A cube that clashes with d in some variable is 0 wherever d holds, so it contributes
        // nothing.
        if (!cube_intersects(cube, d)) continue;
        set_unite(tmp, cube, notd);
        sf_add_set(C, tmp);
    }
    set_free(tmp);
    set_free(notd);
    sf_release(fc);
    sf_release(cc);
    return new_on(C, base, n, 1, 0);
}

// ---------------------------------------------------------------------------
// Index maps
// ---------------------------------------------------------------------------

node_index_map_t *node_index_map_alloc()
{
    node_index_map_t *map = zalloc_n<node_index_map_t>(1);
    map->table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    map->nodes = array_new(sizeof(node_t *), 10);
    return map;
}

// Frees the table, the array and the map itself. The nodes are not owned by the map and stay
// alive.
void node_index_map_free(node_index_map_t *map)
{
    if (map == nullptr) return;
    hash_table_free(map->table);
    array_release(map->nodes);
    free_if_set(map);
}

// Gives a node the next free index, starting at 0, or returns the one it already has, so repeated
// inserts are harmless.
int node_index_map_insert(node_index_map_t *map, node_t *node)
{
    void *value = nullptr;
    // Presence is judged by the lookup's return value: index 0 is stored as a null pointer and
    // could not be told from a miss by its value.
    if (hash_table_lookup(map->table, node, &value)) return (int)(intptr_t)value;
    int index = array_n(map->nodes);
    hash_table_insert(map->table, node, reinterpret_cast<void *>((intptr_t)index));
    array_insert_last(node_t *, map->nodes, node);
    return index;
}

int node_index_map_find(node_index_map_t *map, node_t *node)
{
    void *value = nullptr;
    if (hash_table_lookup(map->table, node, &value)) return (int)(intptr_t)value;
    return -1;
}

// Inverse of node_index_map_insert; index must be one that the insert returned for this map.
node_t *node_index_map_get(node_index_map_t *map, int index) { return array_fetch(node_t *, map->nodes, index); }
