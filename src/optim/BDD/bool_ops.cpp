// Boolean operators, constants, comparisons, variables, duplication,
// release, branches and size of BDDs held as handles.
#include <cstdio>

#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"

// Wraps the if-then-else core and the edge helpers in operations that take and return handles. An
// operation first checks its operands, then works on their raw edges, with phases applied as
// complement bits, and wraps the resulting edge in a new handle. AND, OR and XOR share one path
// through ite_handle, whose safe frame keeps the edges current if a collection moves nodes. The
// bounded forms run that path under a node limit or an armed budget in the manager and turn the
// exception that stops it into a null result.
static const char *const BOOL_OPS = "optim/BDD/BOOL_OPS";
static const char *const BDD_UTIL = "optim/BDD/BDD_UTIL";

static inline void check_one(bdd_t *f, const char *file, int line, const char *invalid)
{
    if (f == nullptr || f->free || f->bdd == nullptr) bdd_fatal(file, line, invalid);
}

// Edges are slot numbers in one manager's node store, so two edges can be combined or compared
// only when both handles have the same manager.
static inline void check_two(bdd_t *f, bdd_t *g, const char *file, int line, const char *invalid,
                             const char *different)
{
    check_one(f, file, line, invalid);
    check_one(g, file, line, invalid);
    if (f->bdd != g->bdd) bdd_fatal(file, line, different);
}

// ITE on the edges of handles, the result as a new handle.
static bdd_t *ite_handle(bdd_manager_t *m, bdd_edge_t f, bdd_edge_t g, bdd_edge_t h)
{
    // A collection inside bdd_ite visits r through the frame before r has a result, so it must
    // already hold 0, the edge for no BDD.
    bdd_edge_t r = 0;
    {
        bdd_safe_frame<4> safe(m, &f, &g, &h, &r);
        r = bdd_ite(m, f, g, h);
    }
    // The frame can be gone by now: the collector runs only from node allocation, and bdd_ite has
    // made its last node.
    return bdd_make_handle(m, r);
}

// The ITE that makes f AND g, or f OR g, of two handles taken in the given
// phases, once both are checked.
struct ite_args_t {
    bdd_manager_t *m;
    bdd_edge_t f, g, h;
};

static ite_args_t and_or_args(bdd_t *f, bdd_t *g, int f_phase, int g_phase, bool is_or)
{
    if (is_or)
        check_two(f, g, BOOL_OPS, __LINE__, "bdd_or: invalid BDD", "bdd_or: different bdd managers");
    else
        check_two(f, g, BOOL_OPS, __LINE__, "bdd_and: invalid BDD", "bdd_and: different bdd managers");
    bdd_manager_t *m = f->bdd;
    // Phase 0 takes the operand negated by flipping bit 0: edge 12 becomes 13, the same node
    // complemented.
    bdd_edge_t a = f_phase ? f->edge : f->edge ^ 1u;
    bdd_edge_t b = g_phase ? g->edge : g->edge ^ 1u;
    // OR is ITE(a, 1, b) and AND is ITE(a, b, 0). These raw edges are in no frame yet, so nothing
    // may allocate a node before ite_handle receives them.
    return is_or ? ite_args_t{m, a, m->one, b} : ite_args_t{m, a, b, bdd_zero_edge(m)};
}

static bdd_t *ite_handle(const ite_args_t &a) { return ite_handle(a.m, a.f, a.g, a.h); }

bdd_t *bdd_and(bdd_t *f, bdd_t *g, int f_phase, int g_phase)
{
    return ite_handle(and_or_args(f, g, f_phase, g_phase, false));
}

bdd_t *bdd_or(bdd_t *f, bdd_t *g, int f_phase, int g_phase)
{
    return ite_handle(and_or_args(f, g, f_phase, g_phase, true));
}

// ite_handle, or none once a new node is asked for past the limit. Nothing
// half-built is kept: the caches take a result only when it is complete,
// and the safe frames of the stopped recursion unwind with it.
static bdd_t *ite_handle_within(const ite_args_t &a, int limit)
{
    // Puts the previous limit back on return and on exceptions alike, so later operations don't
    // inherit this one's bound.
    struct restore_t {
        bdd_manager_t *m;
        int32_t saved;
        ~restore_t() { m->node_limit = saved; }
    } restore{a.m, a.m->node_limit};
    // The limit is compared with the manager's whole node total, not with the nodes this call
    // makes. Zero or less means no limit.
    a.m->node_limit = limit > 0 ? limit : 0;
    try {
        return ite_handle(a);
    } catch (const bdd_limit_reached &) {
        return nullptr;
    }
}

bdd_t *bdd_and_within(bdd_t *f, bdd_t *g, int f_phase, int g_phase, int limit)
{
    return ite_handle_within(and_or_args(f, g, f_phase, g_phase, false), limit);
}

bdd_t *bdd_or_within(bdd_t *f, bdd_t *g, int f_phase, int g_phase, int limit)
{
    return ite_handle_within(and_or_args(f, g, f_phase, g_phase, true), limit);
}

void bdd_budget_set(bdd_manager_t *m, long nodes)
{
    // The end is an absolute value of nodes_made: with 500 nodes made, a budget of 100 ends at
    // 600. A negative count acts as 0, so the next new node a budgeted operation needs stops it.
    m->budget_end = m->nodes_made + (uint64_t)(nodes > 0 ? nodes : 0);
}

void bdd_budget_clear(bdd_manager_t *m) { m->budget_end = UINT64_MAX; }

// Only ever lowers the end. With 550 nodes made and an end of 600, narrowing by 20 sets 570, while
// narrowing by 100 would give 650 and leaves 600. Nested calls must restore their returned ends in
// reverse order.
uint64_t bdd_budget_narrow(bdd_manager_t *m, long nodes)
{
    uint64_t old = m->budget_end;
    uint64_t end = m->nodes_made + (uint64_t)(nodes > 0 ? nodes : 0);
    if (end < old) m->budget_end = end;
    return old;
}

void bdd_budget_restore(bdd_manager_t *m, uint64_t end) { m->budget_end = end; }

// ite_handle under the manager's budget, or none once it is spent.
static bdd_t *ite_handle_budget(const ite_args_t &a)
{
    // Without this flag node creation ignores budget_end, which is how the plain operations run
    // past a spent budget.
    bdd_budget_armed armed(a.m);
    try {
        return ite_handle(a);
    } catch (const bdd_limit_reached &) {
        return nullptr;
    }
}

bdd_t *bdd_and_budget(bdd_t *f, bdd_t *g, int f_phase, int g_phase)
{
    return ite_handle_budget(and_or_args(f, g, f_phase, g_phase, false));
}

bdd_t *bdd_or_budget(bdd_t *f, bdd_t *g, int f_phase, int g_phase)
{
    return ite_handle_budget(and_or_args(f, g, f_phase, g_phase, true));
}

bdd_t *bdd_xor(bdd_t *f, bdd_t *g)
{
    check_two(f, g, BOOL_OPS, __LINE__, "bdd_xor: invalid BDD", "bdd_xor: different bdd managers");
    // XOR as ITE(f, not g, g); the negation costs only a bit flip, no node.
    return ite_handle(f->bdd, f->edge, g->edge ^ 1u, g->edge);
}

bdd_t *bdd_not(bdd_t *f)
{
    check_one(f, BOOL_OPS, __LINE__, "bdd_not: invalid BDD");
    return bdd_make_handle(f->bdd, f->edge ^ 1u);
}

bdd_t *bdd_one(bdd_manager_t *m)
{
    if (m == nullptr) bdd_fatal(BOOL_OPS, __LINE__, "bdd_one: bad bdd manager");
    return bdd_make_handle(m, m->one);
}

bdd_t *bdd_zero(bdd_manager_t *m)
{
    if (m == nullptr) bdd_fatal(BOOL_OPS, __LINE__, "bdd_zero: bad bdd manager");
    return bdd_make_handle(m, bdd_zero_edge(m));
}

int bdd_is_tautology(bdd_t *f, int phase)
{
    check_one(f, BOOL_OPS, __LINE__, "bdd_is_tautology: invalid BDD");
    // The constant has a single node, so comparing one edge settles it: phase 1 asks for constant
    // one, phase 0 for constant zero.
    return f->edge == (phase ? f->bdd->one : bdd_zero_edge(f->bdd)) ? 1 : 0;
}

int bdd_equal(bdd_t *f, bdd_t *g)
{
    check_two(f, g, BOOL_OPS, __LINE__, "bdd_equal: invalid BDD", "bdd_equal: different bdd managers");
    // Within a manager the reduced, ordered form gives equal functions the same edge, so no
    // traversal is needed.
    return f->edge == g->edge ? 1 : 0;
}

int bdd_leq(bdd_t *f, bdd_t *g, int f_phase, int g_phase)
{
    check_two(f, g, BOOL_OPS, __LINE__, "bdd_leq: invalid BDD", "bdd_leq: different bdd managers");
    bdd_manager_t *m = f->bdd;
    bdd_edge_t a = f_phase ? f->edge : f->edge ^ 1u;
    bdd_edge_t b = g_phase ? g->edge : g->edge ^ 1u;
    // f <= g holds when f implies g, that is, when ITE(f, g, 1) is constant one, code 2. The check
    // makes no node, so a and b need no safe frame.
    return bdd_ite_constant(m, a, b, m->one) == 2 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Variables, copies, branches, size
// ---------------------------------------------------------------------------

bdd_t *bdd_new_variable(bdd_manager_t *m)
{
    uint32_t id = (uint32_t)m->var_count++;
    return bdd_make_handle(m, bdd_var_edge(m, id));
}

bdd_t *bdd_get_variable(bdd_manager_t *m, int id)
{
    return bdd_make_handle(m, bdd_var_edge(m, (uint32_t)id));
}

bdd_t *bdd_dup(bdd_t *f)
{
    if (f == nullptr) return nullptr;
    // The copy is a separate handle on the same edge, to be released on its own; no node is
    // copied.
    return bdd_make_handle(f->bdd, f->edge);
}

void bdd_release(bdd_t *f)
{
    bdd_handle_free(f);
}

bdd_t *bdd_then(bdd_t *f)
{
    check_one(f, BDD_UTIL, __LINE__, "bdd_then: invalid BDD");
    if (bdd_edge_is_constant(f->bdd, f->edge)) bdd_fatal(BDD_UTIL, __LINE__, "bdd_then: constant BDD");
    bdd_edge_t t, e;
    // The complement of f carries over to its branch: if f is edge 13 and its node's T is 8, the
    // result is 9.
    bdd_split_edge(f->bdd, f->edge, &t, &e);
    return bdd_make_handle(f->bdd, t);
}

bdd_t *bdd_else(bdd_t *f)
{
    check_one(f, BDD_UTIL, __LINE__, "bdd_else: invalid BDD");
    if (bdd_edge_is_constant(f->bdd, f->edge)) bdd_fatal(BDD_UTIL, __LINE__, "bdd_else: constant BDD");
    bdd_edge_t t, e;
    bdd_split_edge(f->bdd, f->edge, &t, &e);
    return bdd_make_handle(f->bdd, e);
}

int bdd_size(bdd_t *f)
{
    // Shared by all managers, so the warning prints once per process.
    static int warned = 0;
    if (f == nullptr) bdd_fatal(BDD_UTIL, __LINE__, "bdd_size: illegal BDD");
    if (f->edge == 0) {
        if (!warned) {
            std::printf("WARNING: size of nil bdd computed????\n");
            warned = 1;
        }
        return 0;
    }
    int count = 0;
    bdd_gen_t *gen;
    bdd_node *node;
    // The macro frees the generator when its status stops being 1; leaving the loop early would
    // skip that.
    foreach_bdd_node(f, gen, node)
        count++;
    return count + 1;
}
