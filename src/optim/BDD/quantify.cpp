// Generalised cofactor, existential quantification, composition,
// substitution of variables, conjunction with quantification and the
// conversion of variable arrays into sorted ids.
#include <cstdlib>

#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"

// Entries a kept cofactor table may hold before it is emptied.
static const int COFACTOR_KEPT_MAX = 1 << 20;

static const char *const BDD_COFT = "optim/BDD/BDD_COFT";
static const char *const BDD_SMTH = "optim/BDD/BDD_SMTH";
static const char *const BDD_CMPS = "optim/BDD/BDD_CMPS";
static const char *const BDD_SUBS = "optim/BDD/BDD_SUBS";
static const char *const AND_SMTH = "optim/BDD/AND_SMTH";
static const char *const BDD_TOVR = "optim/BDD/BDD_TOVR";

// The tests run left to right, so a null handle is caught before its fields are read. The entry
// points call this before they use f->bdd; bdd_var_to_id does not, so handles in a variable array
// must already be usable.
static inline bool valid(const bdd_t *f) { return f != nullptr && !f->free && f->bdd != nullptr; }

// ite(x_v, T, E) with T and E protected by the caller's frame.
static bdd_edge_t rebuild(bdd_manager_t *m, uint32_t v, bdd_edge_t &T, bdd_edge_t &E)
{
    bdd_edge_t x = bdd_var_edge(m, v); // T and E come back through the caller's frame
    return bdd_ite(m, x, T, E);
}

// ---------------------------------------------------------------------------
// Variable arrays
// ---------------------------------------------------------------------------

int bdd_var_to_id(bdd_t *v)
{
    bdd_manager_t *m = v->bdd;
    // A complemented edge to a variable's node stands for the negated variable, which must not
    // pass for the variable itself.
    BDD_ASSERT(BDD_TOVR, !bdd_is_complemented(v->edge));
    bdd_node *n = bdd_edge_node(m, v->edge);
    // A variable's node has the branches one and zero. A node with other branches is a larger
    // function, and its id would name just its top variable.
    BDD_ASSERT(BDD_TOVR, n->T == m->one && n->E == bdd_zero_edge(m));
    return (int)n->id;
}

// Keeps the order and the duplicates of the input; the caller releases the result. The capacity is
// at least 1, so an empty list does not ask for a zero-sized array.
array_t *bdd_vars_to_ids(array_t *variables)
{
    array_t *ids = array_new(sizeof(int), array_n(variables) > 0 ? array_n(variables) : 1);
    for (int i = 0; i < array_n(variables); i++)
        array_insert_last(int, ids, bdd_var_to_id(array_fetch(bdd_t *, variables, i)));
    return ids;
}

static int int_compare_asc(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    // Compared rather than subtracted, since the difference of two ints can overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The recursions walk the ids in step with the variables down a path, which needs ascending order.
// Duplicates stay, {5, 2, 5} giving {2, 5, 5}, and change nothing there: once the first copy has
// matched, the second is smaller than the next top variable and is passed over.
array_t *bdd_vars_to_sorted_ids(array_t *variables)
{
    array_t *ids = bdd_vars_to_ids(variables);
    array_sort(ids, int_compare_asc);
    return ids;
}

// Finds the first id not below v from position i on; ids must ascend. *next is where the search
// goes on for variables below v in the order. With ids {2, 5, 9} and i = 0, v = 5 returns 5 with
// *next = 2, v = 6 returns 9 with *next = 2, and v = 10 returns BDD_CONST_ID with *next = 3.
uint32_t bdd_var_array_search(uint32_t v, int i, array_t *ids, int *next)
{
    int n = array_n(ids);
    for (int k = i; k < n; k++) {
        uint32_t id = (uint32_t)array_fetch(int, ids, k);
        if (id >= v) {
            *next = id == v ? k + 1 : k;
            return id;
        }
    }
    *next = n;
    return BDD_CONST_ID;
}

// ---------------------------------------------------------------------------
// Generalised cofactor
// ---------------------------------------------------------------------------

// ite(x_v, T, E) where every variable of T and E lies below v, as the ITE
// makes it: T itself when the branches are equal, else the node (v, T, E)
// with the complement of T taken outside. Made directly, without looking
// up x_v and passing the ITE's trivial cases at every step.
static bdd_edge_t rebuild_below(bdd_manager_t *m, uint32_t v, bdd_edge_t &T, bdd_edge_t &E)
{
    if (T == E) return T;
    // The low bit of an edge is its complement mark, and a stored T branch must be plain so that a
    // function and its negation share one node. With T = 7 and E = 10, flip is 1, the node is (v,
    // 6, 11) and the edge returned is its complement.
    bdd_edge_t flip = T & 1u;
    return bdd_find_or_add_here(m, v, T ^ flip, E ^ flip) ^ flip;
}

// The edges live in the frame's own array: f, c, their cofactors f1, f0,
// c1, c0, the branches T and E and the result r.
static bdd_edge_t cofactor_rec(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t c)
{
    // A constant does not change under a cofactor, and c = one restricts nothing. c = zero must
    // not arrive here: bdd_cofactor refuses it and the steps below do not descend into a zero
    // branch of c.
    if (bdd_edge_is_constant(m, f) || c == m->one) return f;
    const bdd_node *fn = bdd_edge_node(m, f), *cn = bdd_edge_node(m, c);
    bdd_edge_t fc = f & 1u, cc = c & 1u;
    // A complement mark on an edge applies to both branches, so it is pushed down here. Branches
    // and ids are copied out now, and the node pointers are not used after the recursion starts.
    bdd_edge_t f1 = fn->T ^ fc, f0 = fn->E ^ fc, c1 = cn->T ^ cc, c0 = cn->E ^ cc;
    uint32_t vf = fn->id, vc = cn->id;
    bdd_edge_t zero = bdd_zero_edge(m);
    // A step where c has a zero branch at or above f's top variable just passes on to one other
    // call, so a table entry for it would save nothing. Steps that split into two calls are looked
    // up and stored.
    bool cached = vf < vc || (c1 != zero && c0 != zero);
    bdd_edge_t r = 0;
    if (cached) {
        if (bdd_adhoccache_lookup(m, f, c, 0, &r)) return r;
        // The unsigned difference stays right when the counter wraps: from a base of 4294967290 to
        // a count of 5 it is 11. The test follows a miss, so a result already in the table is
        // still returned past the limit.
        if (m->lookups_armed && bdd_adhoc_lookups(m) - m->lookups_base > m->lookups_max) throw bdd_limit_reached{};
    }
    enum { F, C, F1, F0, C1, C0, T, E, R, COUNT };
    bdd_safe_edges<COUNT> safe(m);
    bdd_edge_t *e = safe.e;
    e[F] = f;
    e[C] = c;
    e[F1] = f1;
    e[F0] = f0;
    e[C1] = c1;
    e[C0] = c0;
    e[T] = 0;
    e[E] = 0;
    e[R] = 0;
    uint32_t v;
    if (vc < vf) {
        // f does not depend on c's top variable here. If one branch of c is zero, c holds just on
        // the other side, and that branch alone decides the result.
        if (c0 == zero) return cofactor_rec(m, f, c1);
        if (c1 == zero) return cofactor_rec(m, f, c0);
        e[T] = cofactor_rec(m, f, c1);
        // The second call takes its operands from the frame, not from the locals: the first call
        // can create nodes, and the frame's copies are the ones kept up across that.
        e[E] = cofactor_rec(m, e[F], e[C0]);
        v = vc;
    } else if (vc == vf) {
        // With c0 zero the variable is fixed at 1 and drops out of the result: for f = ite(x, y,
        // z) and c = x this calls cofactor_rec(y, one), which returns y.
        if (c0 == zero) return cofactor_rec(m, f1, c1);
        if (c1 == zero) return cofactor_rec(m, f0, c0);
        e[T] = cofactor_rec(m, f1, c1);
        e[E] = cofactor_rec(m, e[F0], e[C0]);
        v = vf;
    } else {
        // c does not depend on f's top variable, so both branches of f are taken against the whole
        // of c.
        e[T] = cofactor_rec(m, f1, c);
        e[E] = cofactor_rec(m, e[F0], e[C]);
        v = vf;
    }
    // T and E are cofactors of the branches below v.
    e[R] = rebuild_below(m, v, e[T], e[E]);
    // Stored after both branches are finished, so a stop thrown from below leaves no partial
    // result in the table.
    bdd_adhoccache_insert(m, e[F], e[C], 0, e[R]);
    return e[R];
}

// A table kept between cofactors is bounded: past the bound it starts again
// empty. One that is not kept goes after each cofactor.
static void settle_cofactor_table(bdd_manager_t *m)
{
    // The size is tested between cofactors, not during one, so a single large cofactor may take
    // the table past the bound before it is emptied.
    if (!m->cofactor_keep || (m->adhoc != nullptr && m->adhoc->num_entries > COFACTOR_KEPT_MAX))
        bdd_adhoccache_free(m);
}

bdd_t *bdd_cofactor(bdd_t *f, bdd_t *c)
{
    if (!valid(f) || !valid(c)) bdd_fatal(BDD_COFT, __LINE__, "bdd_cofactor: invalid BDD");
    // With c zero there is no point at which the result must agree with f, and cofactor_rec counts
    // on a nonzero c.
    if (c->edge == bdd_zero_edge(c->bdd)) bdd_fatal(BDD_COFT, __LINE__, "bdd_cofactor: cofactor wrt zero not defined");
    if (f->bdd != c->bdd) bdd_fatal(BDD_COFT, __LINE__, "bdd_cofactor: different bdd managers");
    bdd_manager_t *m = f->bdd;
    bdd_edge_t r = 0;
    // The table can be reused just when it holds cofactor results. and_smooth_rec stores under the
    // same form of key, two edges and 0, so its entries would be read here as cofactors.
    if (!m->cofactor_keep || m->adhoc == nullptr || !m->adhoc_is_cofactor) {
        bdd_adhoccache_init(m);
        m->adhoc_is_cofactor = 1;
    }
    r = cofactor_rec(m, f->edge, c->edge);
    settle_cofactor_table(m);
    return bdd_make_handle(m, r);
}

// bdd_cofactor under a limit its caller has armed: a stop gives nullptr. The
// table holds only finished results; it goes as bdd_cofactor would have let it go.
static bdd_t *cofactor_unless_stopped(bdd_t *f, bdd_t *c)
{
    try {
        return bdd_cofactor(f, c);
    } catch (const bdd_limit_reached &) {
        settle_cofactor_table(f->bdd);
        return nullptr;
    }
}

// Returns nullptr when the budget stops the work. The arming object is declared before the call
// and so lives until the cofactor has returned or been stopped.
bdd_t *bdd_cofactor_budget(bdd_t *f, bdd_t *c)
{
    if (!valid(f) || !valid(c)) bdd_fatal(BDD_COFT, __LINE__, "bdd_cofactor: invalid BDD");
    bdd_manager_t *m = f->bdd;
    bdd_budget_armed armed(m);
    return cofactor_unless_stopped(f, c);
}

uint32_t bdd_adhoc_lookups(bdd_manager_t *m)
{
    // The sum may wrap in 32 bits; cofactor_rec uses it just through differences from a base.
    return (uint32_t)m->stats.adhoc_hits + (uint32_t)m->stats.adhoc_misses;
}

// base is an earlier value of bdd_adhoc_lookups, so several calls can share one allowance. With
// base 1000 and max 500, the first miss that finds the count above 1500 ends the work and nullptr
// is returned.
bdd_t *bdd_cofactor_within(bdd_t *f, bdd_t *c, uint32_t base, uint32_t max)
{
    if (!valid(f) || !valid(c)) bdd_fatal(BDD_COFT, __LINE__, "bdd_cofactor: invalid BDD");
    bdd_manager_t *m = f->bdd;
    struct armed_t {
        bdd_manager_t *m;
        // Disarming in a destructor covers each way out of the scope. A limit left armed would
        // make a later plain bdd_cofactor throw where nothing here catches it.
        ~armed_t() { m->lookups_armed = 0; }
    } armed{m};
    m->lookups_armed = 1;
    m->lookups_base = base;
    m->lookups_max = max;
    return cofactor_unless_stopped(f, c);
}

void bdd_cofactor_keep_cache(bdd_manager_t *m, int on)
{
    m->cofactor_keep = on ? 1 : 0;
    // Switching off drops kept cofactors at once; a table that holds another operation's results
    // is left to that operation.
    if (!on && m->adhoc_is_cofactor) bdd_adhoccache_free(m);
}

// ---------------------------------------------------------------------------
// Existential quantification
// ---------------------------------------------------------------------------

static bdd_edge_t smooth_rec(bdd_manager_t *m, bdd_edge_t f, int i, array_t *ids)
{
    int n = array_n(ids);
    // Past the last id, or with f's top variable below it in the order, nothing is left to
    // quantify. Testing i >= n first also keeps an empty list from reading ids[-1].
    if (i >= n || bdd_edge_var(m, f) > (uint32_t)array_fetch(int, ids, n - 1)) return f;
    bdd_edge_t r = 0;
    // The position i belongs to the key because it fixes which ids are still to be quantified.
    if (bdd_adhoccache_lookup(m, f, 0, (uint32_t)i, &r)) return r;
    uint32_t vf = bdd_edge_var(m, f), id = (uint32_t)array_fetch(int, ids, i);
    // Variables increase down a path, so an id smaller than f's top variable does not occur in f.
    if (id < vf) return smooth_rec(m, f, i + 1, ids);
    bdd_edge_t f1, f0, T = 0, E = 0;
    bdd_split_edge(m, f, &f1, &f0);
    bdd_safe_frame<6> safe(m, &f, &f1, &f0, &T, &E, &r);
    if (id == vf) {
        T = smooth_rec(m, f1, i + 1, ids);
        E = smooth_rec(m, f0, i + 1, ids);
        // Quantifying x gives T or E, written as ite(T, one, E). For f = x2 and x5 with ids {2}, T
        // is x5, E is zero and the result is x5.
        r = bdd_ite(m, T, m->one, E);
    } else {
        T = smooth_rec(m, f1, i, ids);
        E = smooth_rec(m, f0, i, ids);
        r = rebuild(m, vf, T, E);
    }
    bdd_adhoccache_insert(m, f, 0, (uint32_t)i, r);
    return r;
}

bdd_t *bdd_smooth(bdd_t *f, array_t *variables)
{
    if (!valid(f)) bdd_fatal(BDD_SMTH, __LINE__, "bdd_smooth: invalid BDD");
    bdd_manager_t *m = f->bdd;
    array_t *ids = bdd_vars_to_sorted_ids(variables);
    // The table lives for one call, as its keys hold positions in this ids array and mean nothing
    // for another list.
    bdd_adhoccache_init(m);
    bdd_edge_t r = smooth_rec(m, f->edge, 0, ids);
    bdd_adhoccache_free(m);
    array_release(ids);
    return bdd_make_handle(m, r);
}

// ---------------------------------------------------------------------------
// Composition
// ---------------------------------------------------------------------------

static bdd_edge_t compose_rec(bdd_manager_t *m, bdd_edge_t f, uint32_t a, bdd_edge_t &g)
{
    uint32_t vf = bdd_edge_var(m, f);
    // Variables increase down a path, so a cannot occur in f once the top variable is past it.
    if (a < vf) return f;
    bdd_edge_t r = 0;
    if (bdd_adhoccache_lookup(m, f, g, a, &r)) return r;
    bdd_edge_t f1, f0, T = 0, E = 0;
    bdd_split_edge(m, f, &f1, &f0);
    bdd_safe_frame<6> safe(m, &f, &f1, &f0, &T, &E, &r);
    if (a == vf) {
        // Neither branch contains a any more, so g can simply take its place as the selector.
        r = bdd_ite(m, g, f1, f0);
    } else {
        T = compose_rec(m, f1, a, g);
        E = compose_rec(m, f0, a, g);
        // This needs the full ITE, not rebuild_below, since g may bring in variables above vf.
        // With f = x3 and x5, a = 5 and g = x1, T is x1, and x1 must end up above x3.
        r = rebuild(m, vf, T, E);
    }
    bdd_adhoccache_insert(m, f, g, a, r);
    return r;
}

bdd_t *bdd_compose(bdd_t *f, bdd_t *v, bdd_t *g)
{
    if (!valid(f) || !valid(v) || !valid(g)) bdd_fatal(BDD_CMPS, __LINE__, "bdd_compose: invalid BDD");
    if (f->bdd != v->bdd || f->bdd != g->bdd) bdd_fatal(BDD_CMPS, __LINE__, "bdd_compose: different bdd managers");
    bdd_manager_t *m = f->bdd;
    bdd_node *vn = bdd_edge_node(m, v->edge);
    if (bdd_is_complemented(v->edge) || vn->T != m->one || vn->E != bdd_zero_edge(m))
        bdd_fatal(BDD_CMPS, __LINE__, "bdd_compose: second argument not a variable");
    uint32_t a = vn->id;
    bdd_edge_t ge = g->edge; // the one protected copy of g, shared by the recursion
    bdd_edge_t r = 0;
    {
        // compose_rec takes ge by reference, so protecting this one variable covers g at each
        // depth.
        bdd_safe_frame<1> safe(m, &ge);
        bdd_adhoccache_init(m);
        r = compose_rec(m, f->edge, a, ge);
        bdd_adhoccache_free(m);
    }
    return bdd_make_handle(m, r);
}

// ---------------------------------------------------------------------------
// Substitution of variables
// ---------------------------------------------------------------------------

static bdd_edge_t substitute_rec(bdd_manager_t *m, bdd_edge_t f, int i, const int *old_ids, const int *new_ids,
                                 int n)
{
    if (i >= n || bdd_edge_var(m, f) > (uint32_t)old_ids[n - 1]) return f;
    bdd_edge_t r = 0;
    if (bdd_adhoccache_lookup(m, f, 0, (uint32_t)i, &r)) return r;
    uint32_t vf = bdd_edge_var(m, f), old = (uint32_t)old_ids[i];
    bdd_edge_t f1 = 0, f0 = 0, T = 0, E = 0; // the collector reads them even where f is not split
    bdd_safe_frame<6> safe(m, &f, &f1, &f0, &T, &E, &r);
    if (old < vf) {
        r = substitute_rec(m, f, i + 1, old_ids, new_ids, n);
    } else {
        uint32_t x;
        int next;
        if (vf < old) {
            // f's top variable is not in the list and stays; the old id at i is still ahead, so
            // the position does not move.
            x = vf;
            next = i;
        } else {
            x = (uint32_t)new_ids[i];
            next = i + 1;
        }
        bdd_split_edge(m, f, &f1, &f0);
        T = substitute_rec(m, f1, next, old_ids, new_ids, n);
        E = substitute_rec(m, f0, next, old_ids, new_ids, n);
        // The new variable may lie anywhere in the order, so the ITE has to place it. Results are
        // not walked again, which makes the replacement simultaneous: swapping 2 and 5 turns x2
        // and not x5 into x5 and not x2.
        r = rebuild(m, x, T, E);
    }
    bdd_adhoccache_insert(m, f, 0, (uint32_t)i, r);
    return r;
}

bdd_t *bdd_substitute(bdd_t *f, array_t *old_variables, array_t *new_variables)
{
    if (!valid(f)) bdd_fatal(BDD_SUBS, __LINE__, "bdd_substitute: invalid BDD");
    bdd_manager_t *m = f->bdd;
    BDD_ASSERT(BDD_SUBS, array_n(old_variables) == array_n(new_variables));
    int n = array_n(old_variables);
    // Pairs (old id, new id) sorted by the old id.
    struct pair_t {
        int old_id, new_id;
    };
    pair_t *pairs = static_cast<pair_t *>(zalloc(sizeof(pair_t) * (size_t)(n > 0 ? n : 1)));
    for (int i = 0; i < n; i++) {
        pairs[i].old_id = bdd_var_to_id(array_fetch(bdd_t *, old_variables, i));
        pairs[i].new_id = bdd_var_to_id(array_fetch(bdd_t *, new_variables, i));
    }
    // Whole pairs are sorted, so a new id stays with its old id; substitute_rec needs ascending
    // old ids.
    sort_records(pairs, n, (int)sizeof(pair_t), [](const void *a, const void *b) {
        int x = static_cast<const pair_t *>(a)->old_id, y = static_cast<const pair_t *>(b)->old_id;
        return x < y ? -1 : (x > y ? 1 : 0);
    });
    int *old_ids = static_cast<int *>(zalloc(sizeof(int) * (size_t)(n > 0 ? n : 1)));
    int *new_ids = static_cast<int *>(zalloc(sizeof(int) * (size_t)(n > 0 ? n : 1)));
    for (int i = 0; i < n; i++) {
        old_ids[i] = pairs[i].old_id;
        new_ids[i] = pairs[i].new_id;
    }
    std::free(pairs);
    bdd_adhoccache_init(m);
    bdd_edge_t r = substitute_rec(m, f->edge, 0, old_ids, new_ids, n);
    bdd_adhoccache_free(m);
    std::free(old_ids);
    std::free(new_ids);
    return bdd_make_handle(m, r);
}

// ---------------------------------------------------------------------------
// Conjunction with quantification
// ---------------------------------------------------------------------------

static bdd_edge_t and_smooth_rec(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, int i, array_t *ids)
{
    bdd_edge_t one = m->one, zero = one ^ 1u;
    if (f == zero || g == zero) return zero;
    if (f == one && g == one) return one;
    bdd_edge_t r = 0;
    // The key can leave out i: the positions already passed hold ids above the current top
    // variable, so the ids that still matter depend on f and g alone.
    if (bdd_adhoccache_lookup(m, f, g, 0, &r)) return r;
    uint32_t vf = bdd_edge_var(m, f), vg = bdd_edge_var(m, g);
    uint32_t top = vf < vg ? vf : vg;
    int next = 0;
    bool quantified = bdd_var_array_search(top, i, ids, &next) == top;
    bdd_edge_t f1 = 0, f0 = 0, g1 = 0, g0 = 0, T = 0, E = 0; // the collector reads them all; only one side may be split
    bdd_safe_frame<9> safe(m, &f, &g, &f1, &f0, &g1, &g0, &T, &E, &r);
    if (vg < vf) {
        bdd_split_edge(m, g, &g1, &g0);
        if (quantified) {
            // f does not depend on the quantified variable, so quantifying it in g alone is
            // enough: the result is f and (g1 or g0), reached with one recursive call instead of
            // two.
            T = bdd_ite(m, g1, m->one, g0);
            r = and_smooth_rec(m, f, T, next, ids);
        } else {
            T = and_smooth_rec(m, f, g1, next, ids);
            E = and_smooth_rec(m, f, g0, next, ids);
            r = rebuild(m, vg, T, E);
        }
    } else {
        bdd_split_edge(m, f, &f1, &f0);
        if (vf == vg) {
            bdd_split_edge(m, g, &g1, &g0);
            T = and_smooth_rec(m, f1, g1, next, ids);
            E = and_smooth_rec(m, f0, g0, next, ids);
        } else {
            T = and_smooth_rec(m, f1, g, next, ids);
            E = and_smooth_rec(m, f0, g, next, ids);
        }
        // A quantified variable disappears into T or E; otherwise it is put back on top of the two
        // results.
        r = quantified ? bdd_ite(m, T, m->one, E) : rebuild(m, vf, T, E);
    }
    bdd_adhoccache_insert(m, f, g, 0, r);
    return r;
}

// Quantifies while it conjoins, so the full conjunction of f and g is not built first. An empty
// variable list gives the plain conjunction.
bdd_t *bdd_and_smooth(bdd_t *f, bdd_t *g, array_t *variables)
{
    if (!valid(f) || !valid(g)) bdd_fatal(AND_SMTH, __LINE__, "bdd_and_smooth: invalid BDD");
    if (f->bdd != g->bdd) bdd_fatal(AND_SMTH, __LINE__, "bdd_and_smooth: different bdd managers");
    bdd_manager_t *m = f->bdd;
    array_t *ids = bdd_vars_to_sorted_ids(variables);
    bdd_adhoccache_init(m);
    bdd_edge_t r = and_smooth_rec(m, f->edge, g->edge, 0, ids);
    bdd_adhoccache_free(m);
    array_release(ids);
    return bdd_make_handle(m, r);
}
