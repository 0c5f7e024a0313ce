// The BDD package against truth tables: construction by ITE, every
// operation, generators, supports and counts, the collector under pressure,
// and the store's documented bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "bdd_oracle.h"
#include "optim/BDD/bdd.h"

namespace {

tt_t tt_not(tt_t a)
{
    for (auto &x : a.bits) x ^= 1;
    return a;
}

// f with variable v fixed to a value.
tt_t tt_restrict(const tt_t &f, int v, int value)
{
    tt_t r(f.n);
    for (size_t a = 0; a < r.size(); a++) {
        size_t b = value ? (a | (size_t(1) << v)) : (a & ~(size_t(1) << v));
        r.bits[a] = f.bits[b];
    }
    return r;
}

tt_t tt_exists(tt_t f, const std::vector<int> &vars)
{
    for (int v : vars) {
        tt_t a = tt_restrict(f, v, 0), b = tt_restrict(f, v, 1);
        f = tt_map(a, b, b, [](int x, int y, int) { return x | y; });
    }
    return f;
}

array_t *var_array(bdd_manager_t *m, const std::vector<int> &ids, std::vector<bdd_t *> &keep)
{
    array_t *a = array_new(sizeof(bdd_t *), 4);
    for (int id : ids) {
        bdd_t *v = bdd_get_variable(m, id);
        keep.push_back(v);
        array_insert_last(bdd_t *, a, v);
    }
    return a;
}

void release_all(std::vector<bdd_t *> &v)
{
    for (bdd_t *h : v) bdd_release(h);
    v.clear();
}

// Twin managers fed the same random functions: an operation under a limit
// runs on b, the plain one on a, and a limited result that finished joins b's
// pool as the plain one joins a's.
struct bdd_twins_t {
    bdd_pool_t &a, &b;
    int n;
    unsigned seed;
    void keep(bdd_t *plain, bdd_t *limited, const tt_t &want)
    {
        a.f.push_back(plain);
        a.t.push_back(want);
        b.f.push_back(limited);
        b.t.push_back(want);
    }
    // After a stop: every function b keeps is intact.
    void expect_intact() const
    {
        for (size_t k = 0; k < b.f.size(); k++)
            ASSERT_EQ(bdd_truth_table(b.f[k], n), b.t[k]) << "seed " << seed << " handle " << k;
    }
};

// body(twins, pick) on fresh twins of n variables with sixty random functions
// each, for the seeds 1 to 24; pick, seeded with the seed times pick_scale,
// draws the operations. A fatal failure ends the run.
template <class Body> void for_each_twin_seed(int n, unsigned pick_scale, Body body)
{
    for (unsigned seed = 1; seed <= 24; seed++) {
        bdd_manager_t *ma = bdd_start(n), *mb = bdd_start(n);
        {
            std::mt19937 ra(seed), rb(seed), pick(seed * pick_scale);
            bdd_pool_t a(ma, n), b(mb, n);
            a.grow(ra, 60);
            b.grow(rb, 60);
            bdd_twins_t twins{a, b, n, seed};
            body(twins, pick);
        }
        bdd_manager_free(ma);
        bdd_manager_free(mb);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace

// Random functions built by ITE equal their truth tables, and equal
// functions have equal edges (canonicity), for 1 to 12 variables.
TEST(BddIte, RandomFunctionsMatchTruthTablesAndAreCanonical)
{
    for (int n : {1, 3, 7, 12}) {
        std::mt19937 rng(1000 + n);
        bdd_manager_t *m = bdd_start(n);
        {
            bdd_pool_t pool(m, n);
            pool.grow(rng, n == 12 ? 120 : 300);
            std::map<tt_t, bdd_edge_t> seen;
            for (size_t i = 0; i < pool.f.size(); i++) {
                ASSERT_EQ(bdd_truth_table(pool.f[i], n), pool.t[i]) << "n=" << n << " i=" << i;
                auto it = seen.emplace(pool.t[i], pool.f[i]->edge);
                EXPECT_EQ(it.first->second, pool.f[i]->edge) << "two edges for one function";
                // The then edge of every node is regular.
                bdd_gen_t *gen;
                bdd_node *node;
                foreach_bdd_node(pool.f[i], gen, node)
                {
                    if (node->id != BDD_CONST_ID) {
                        EXPECT_FALSE(bdd_is_complemented(node->T));
                        EXPECT_NE(node->T, node->E);
                    }
                }
            }
        }
        bdd_manager_free(m);
    }
}

TEST(BddIte, TrivialCasesAndStandardForms)
{
    bdd_manager_t *m = bdd_start(3);
    bdd_t *x = bdd_get_variable(m, 0), *y = bdd_get_variable(m, 1), *z = bdd_get_variable(m, 2);
    bdd_edge_t one = m->one, zero = one ^ 1u, f = bdd_ite(m, y->edge, z->edge, x->edge);
    bdd_t *fh = bdd_make_handle(m, f);
    bdd_stats_t before, after;
    bdd_get_stats(m, &before);
    EXPECT_EQ(bdd_ite(m, f, one, zero), f);
    EXPECT_EQ(bdd_ite(m, f, zero, one), f ^ 1u);
    bdd_get_stats(m, &after);
    EXPECT_EQ(after.hashtable_hits + after.hashtable_misses, before.hashtable_hits + before.hashtable_misses);
    EXPECT_EQ(after.ite_trivial, before.ite_trivial + 2);
    EXPECT_EQ(bdd_ite(m, f, f, z->edge), bdd_ite(m, f, one, z->edge));
    EXPECT_EQ(bdd_ite(m, f, z->edge, f ^ 1u), bdd_ite(m, f, z->edge, one));
    // A variable above both branches: the node (x, g, h) itself.
    bdd_edge_t g = bdd_ite(m, y->edge, z->edge, zero), h = bdd_ite(m, y->edge, one, z->edge);
    bdd_t *gh = bdd_make_handle(m, g), *hh = bdd_make_handle(m, h);
    bdd_edge_t r = bdd_ite(m, x->edge, g, h);
    const bdd_node *rn = bdd_edge_node(m, r);
    EXPECT_EQ(rn->id, 0u);
    EXPECT_EQ(rn->T ^ (r & 1u), g);
    EXPECT_EQ(rn->E ^ (r & 1u), h);
    // ite_constant: 2 exactly when f implies g.
    EXPECT_EQ(bdd_ite_constant(m, g, y->edge, one), 2);
    EXPECT_EQ(bdd_ite_constant(m, y->edge, g, one), 3);
    EXPECT_EQ(bdd_ite_constant(m, g, g ^ 1u, zero), 1);
    for (bdd_t *b : {x, y, z, fh, gh, hh}) bdd_release(b);
    bdd_manager_free(m);
}

// Every Boolean operation against the truth tables of random operands.
TEST(BddOps, OperationsMatchEnumeration)
{
    const int n = 11;
    std::mt19937 rng(77);
    bdd_manager_t *m = bdd_start(n);
    {
        bdd_pool_t pool(m, n);
        pool.grow(rng, 120);
        std::uniform_int_distribution<size_t> pick(2, pool.f.size() - 1);
        std::vector<bdd_t *> keep;
        for (int round = 0; round < 60; round++) {
            size_t i = pick(rng), j = pick(rng), k = pick(rng);
            bdd_t *f = pool.f[i], *g = pool.f[j];
            const tt_t &tf = pool.t[i], &tg = pool.t[j];
            int pf = (int)(rng() & 1), pg = (int)(rng() & 1);
            tt_t f2 = pf ? tf : tt_not(tf), g2 = pg ? tg : tt_not(tg);
            bdd_t *r = bdd_and(f, g, pf, pg);
            EXPECT_EQ(bdd_truth_table(r, n), tt_map(f2, g2, g2, [](int a, int b, int) { return a & b; }));
            bdd_release(r);
            r = bdd_or(f, g, pf, pg);
            EXPECT_EQ(bdd_truth_table(r, n), tt_map(f2, g2, g2, [](int a, int b, int) { return a | b; }));
            bdd_release(r);
            r = bdd_xor(f, g);
            EXPECT_EQ(bdd_truth_table(r, n), tt_map(tf, tg, tg, [](int a, int b, int) { return a ^ b; }));
            bdd_release(r);
            r = bdd_not(f);
            EXPECT_EQ(bdd_truth_table(r, n), tt_not(tf));
            bdd_release(r);
            bool implies = true;
            for (size_t a = 0; a < tf.size(); a++)
                if (f2.bits[a] && !g2.bits[a]) implies = false;
            EXPECT_EQ(bdd_leq(f, g, pf, pg), implies ? 1 : 0);
            EXPECT_EQ(bdd_equal(f, g), tf == tg ? 1 : 0);

            // Generalised cofactor by a non-zero care function: equal to f
            // wherever the care function is 1; by a cube, f restricted.
            bdd_t *c = pool.f[k];
            if (!bdd_is_tautology(c, 0)) {
                r = bdd_cofactor(f, c);
                tt_t tr = bdd_truth_table(r, n);
                for (size_t a = 0; a < tr.size(); a++)
                    if (pool.t[k].bits[a]) {
                        ASSERT_EQ(tr.bits[a], tf.bits[a]);
                    }
                bdd_release(r);
            }
            int v = (int)(rng() % n), w = (int)(rng() % n), phase = (int)(rng() & 1);
            bdd_t *xv = bdd_get_variable(m, v), *xw = bdd_get_variable(m, w);
            bdd_t *cube = bdd_and(xv, xw, phase, 1);
            if (!bdd_is_tautology(cube, 0)) {
                r = bdd_cofactor(f, cube);
                tt_t want = tt_restrict(tt_restrict(tf, v, phase), w, 1);
                EXPECT_EQ(bdd_truth_table(r, n), want);
                bdd_release(r);
            }
            bdd_release(cube);

            // Quantification: exists, forall as its dual, and-smooth.
            std::vector<int> vars;
            for (int q = 0; q < n; q++)
                if (rng() % 3 == 0) vars.push_back(q);
            array_t *va = var_array(m, vars, keep);
            r = bdd_smooth(f, va);
            EXPECT_EQ(bdd_truth_table(r, n), tt_exists(tf, vars));
            bdd_release(r);
            bdd_t *nf = bdd_not(f);
            bdd_t *e = bdd_smooth(nf, va);
            r = bdd_not(e);
            EXPECT_EQ(bdd_truth_table(r, n), tt_not(tt_exists(tt_not(tf), vars)));
            bdd_release(r);
            bdd_release(e);
            bdd_release(nf);
            r = bdd_and_smooth(f, g, va);
            EXPECT_EQ(bdd_truth_table(r, n),
                      tt_exists(tt_map(tf, tg, tg, [](int a, int b, int) { return a & b; }), vars));
            bdd_release(r);
            array_release(va);

            // Composition: f with v replaced by the function g.
            r = bdd_compose(f, xv, g);
            tt_t want(n);
            for (size_t a = 0; a < want.size(); a++) {
                size_t b = tg.bits[a] ? (a | (size_t(1) << v)) : (a & ~(size_t(1) << v));
                want.bits[a] = tf.bits[b];
            }
            EXPECT_EQ(bdd_truth_table(r, n), want);
            bdd_release(r);

            // Simultaneous substitution of v and w by each other (a swap).
            if (v != w) {
                std::vector<bdd_t *> tmp;
                array_t *olds = var_array(m, {v, w}, tmp), *news = var_array(m, {w, v}, tmp);
                r = bdd_substitute(f, olds, news);
                for (size_t a = 0; a < want.size(); a++) {
                    size_t b = a & ~((size_t(1) << v) | (size_t(1) << w));
                    b |= ((a >> w) & 1) << v;
                    b |= ((a >> v) & 1) << w;
                    want.bits[a] = tf.bits[b];
                }
                EXPECT_EQ(bdd_truth_table(r, n), want);
                bdd_release(r);
                array_release(olds);
                array_release(news);
                release_all(tmp);
            }
            bdd_release(xv);
            bdd_release(xw);

            // Support and minterm count over all variables and over the support.
            var_set_t *s = bdd_get_support(f);
            std::vector<uint32_t> depending;
            for (int q = 0; q < n; q++) {
                bool depends = !(tt_restrict(tf, q, 0) == tt_restrict(tf, q, 1));
                EXPECT_EQ(var_set_get_elt(s, q), depends ? 1 : 0);
                if (depends) depending.push_back((uint32_t)q);
            }
            std::vector<uint32_t> ids = {99};
            bdd_get_support_ids(f, ids);
            EXPECT_EQ(ids, depending);
            std::vector<int> all, supp;
            for (int q = 0; q < n; q++) {
                all.push_back(q);
                if (var_set_get_elt(s, q)) supp.push_back(q);
            }
            var_set_free(s);
            double ones = 0;
            for (uint8_t b : tf.bits) ones += b;
            array_t *aa = var_array(m, all, keep);
            EXPECT_EQ(bdd_count_minterms(f, aa), ones);
            array_release(aa);
            if (!supp.empty()) {
                array_t *sa = var_array(m, supp, keep);
                EXPECT_EQ(bdd_count_minterms(f, sa), ones / double(1u << (n - (int)supp.size())));
                array_release(sa);
            }
            release_all(keep);
        }
    }
    // The operations ran through collections (their frames were exercised).
    bdd_stats_t s;
    bdd_get_stats(m, &s);
    EXPECT_GT(s.collections, 3);
    bdd_manager_free(m);
}

// The bounded AND and OR against the plain ones, on two managers fed the
// same operations: a bounded result is the plain one, made with the same
// nodes, and a bounded operation stops only where the plain one ends past
// the limit. A stopped manager keeps every handle and works on.
TEST(BddOps, BoundedOperationsMatchPlainOnesOrStop)
{
    const int n = 12;
    int stopped = 0, finished = 0;
    for_each_twin_seed(n, 7919u, [&](bdd_twins_t &t, std::mt19937 &pick) {
        bdd_pool_t &a = t.a, &b = t.b;
        bdd_manager_t *ma = a.m, *mb = b.m;
        unsigned seed = t.seed;
        for (int step = 0; step < 200; step++) {
            std::uniform_int_distribution<size_t> any(0, a.f.size() - 1);
            size_t i = any(pick), j = any(pick);
            int pi = (int)(pick() & 1), pj = (int)(pick() & 1);
            bool is_and = pick() & 1;
            bdd_stats_t s;
            bdd_get_stats(mb, &s);
            int limit = std::max(1, s.nodes_total + (int)(pick() % 6000) - 1500);
            bdd_t *plain = is_and ? bdd_and(a.f[i], a.f[j], pi, pj) : bdd_or(a.f[i], a.f[j], pi, pj);
            bdd_t *bounded = is_and ? bdd_and_within(b.f[i], b.f[j], pi, pj, limit)
                                    : bdd_or_within(b.f[i], b.f[j], pi, pj, limit);
            bdd_stats_t sa, sb;
            bdd_get_stats(ma, &sa);
            bdd_get_stats(mb, &sb);
            tt_t want = bdd_truth_table(plain, n);
            if (bounded == nullptr) {
                stopped++;
                EXPECT_GT(sa.nodes_total, limit) << "seed " << seed << " step " << step;
                EXPECT_EQ(mb->node_limit, 0);
                EXPECT_EQ(mb->frames, nullptr);
                bdd_release(plain);
                // Everything kept is intact, and the manager builds on.
                ASSERT_NO_FATAL_FAILURE(t.expect_intact());
                bdd_t *again = is_and ? bdd_and(b.f[i], b.f[j], pi, pj) : bdd_or(b.f[i], b.f[j], pi, pj);
                EXPECT_EQ(bdd_truth_table(again, n), want);
                bdd_release(again);
                break;
            }
            finished++;
            ASSERT_EQ(bdd_truth_table(bounded, n), want) << "seed " << seed << " step " << step;
            EXPECT_EQ(sb.nodes_total, sa.nodes_total);
            EXPECT_EQ(sb.nodes_used, sa.nodes_used);
            EXPECT_EQ(bounded->edge, plain->edge);
            t.keep(plain, bounded, want);
        }
    });
    EXPECT_GT(stopped, 5);
    EXPECT_GT(finished, 50);
}

// The budgeted operations against the plain ones on a twin manager: the
// same result and the same nodes while the budget lasts; none once an
// operation needs a node past it, with every kept function intact, the
// budget still spent for the next budgeted operation, and plain operations
// untouched by it. The budget spans the operations after it is set.
TEST(BddOps, BudgetedOperationsMatchPlainOnesOrStop)
{
    const int n = 12;
    int stopped = 0, finished = 0;
    for_each_twin_seed(n, 104729u, [&](bdd_twins_t &t, std::mt19937 &pick) {
        bdd_pool_t &a = t.a, &b = t.b;
        bdd_manager_t *ma = a.m, *mb = b.m;
        unsigned seed = t.seed;
        long budget = (long)(pick() % 4000);
        bdd_budget_set(mb, budget);
        uint64_t made_at_set = mb->nodes_made;
        for (int step = 0; step < 200; step++) {
            std::uniform_int_distribution<size_t> any(0, a.f.size() - 1);
            size_t i = any(pick), j = any(pick);
            int pi = (int)(pick() & 1), pj = (int)(pick() & 1);
            int kind = (int)(pick() % 3);
            if (kind == 2 && bdd_is_tautology(a.f[j], 0)) kind = 0;
            bdd_t *plain, *budgeted;
            if (kind == 0) {
                plain = bdd_and(a.f[i], a.f[j], pi, pj);
                budgeted = bdd_and_budget(b.f[i], b.f[j], pi, pj);
            } else if (kind == 1) {
                plain = bdd_or(a.f[i], a.f[j], pi, pj);
                budgeted = bdd_or_budget(b.f[i], b.f[j], pi, pj);
            } else {
                plain = bdd_cofactor(a.f[i], a.f[j]);
                budgeted = bdd_cofactor_budget(b.f[i], b.f[j]);
            }
            tt_t want = bdd_truth_table(plain, n);
            EXPECT_EQ(mb->budget_armed, 0);
            EXPECT_EQ(mb->frames, nullptr);
            if (budgeted == nullptr) {
                stopped++;
                // The plain twin needed more nodes than were left.
                EXPECT_GT(ma->nodes_made - made_at_set, (uint64_t)budget) << "seed " << seed << " step " << step;
                bdd_release(plain);
                ASSERT_NO_FATAL_FAILURE(t.expect_intact());
                // Still spent: the same operation asks for a node again
                // (the result's own nodes were never made).
                bdd_t *retry = kind == 0   ? bdd_and_budget(b.f[i], b.f[j], pi, pj)
                               : kind == 1 ? bdd_or_budget(b.f[i], b.f[j], pi, pj)
                                           : bdd_cofactor_budget(b.f[i], b.f[j]);
                EXPECT_EQ(retry, nullptr);
                // Plain ones build on, and so do budgeted ones once the
                // budget is lifted.
                bdd_t *again = kind == 0   ? bdd_and(b.f[i], b.f[j], pi, pj)
                               : kind == 1 ? bdd_or(b.f[i], b.f[j], pi, pj)
                                           : bdd_cofactor(b.f[i], b.f[j]);
                EXPECT_EQ(bdd_truth_table(again, n), want);
                bdd_release(again);
                bdd_budget_clear(mb);
                bdd_t *lifted = kind == 0   ? bdd_and_budget(b.f[i], b.f[j], pi, pj)
                                : kind == 1 ? bdd_or_budget(b.f[i], b.f[j], pi, pj)
                                            : bdd_cofactor_budget(b.f[i], b.f[j]);
                ASSERT_NE(lifted, nullptr);
                EXPECT_EQ(bdd_truth_table(lifted, n), want);
                bdd_release(lifted);
                break;
            }
            finished++;
            ASSERT_EQ(bdd_truth_table(budgeted, n), want) << "seed " << seed << " step " << step;
            EXPECT_EQ(budgeted->edge, plain->edge);
            EXPECT_EQ(mb->nodes_made, ma->nodes_made);
            EXPECT_LE(mb->nodes_made - made_at_set, (uint64_t)budget);
            t.keep(plain, budgeted, want);
        }
    });
    EXPECT_GT(stopped, 5);
    EXPECT_GT(finished, 50);
}

// A narrowed budget holds what follows to the tighter of the two ends and
// never lets an operation past the budget already set; restoring it puts
// the wider end back. The ANDs of random functions of twelve variables
// here mostly need new nodes.
TEST(BddOps, NarrowedBudgetsTakeTheTighterEnd)
{
    const int n = 12;
    std::mt19937 rng(11);
    bdd_manager_t *m = bdd_start(n);
    {
        bdd_pool_t pool(m, n);
        pool.grow(rng, 120);
        size_t next = pool.f.size() - 80;
        // ANDs of pool pairs not combined before; the count that came back.
        auto ands = [&](int count) {
            int made = 0;
            for (int i = 0; i < count; i++, next += 2) {
                bdd_t *r = bdd_and_budget(pool.f[next], pool.f[next + 1], 1, 0);
                if (r != nullptr) {
                    made++;
                    bdd_release(r);
                }
            }
            return made;
        };
        // Set: nothing left; narrowed to many: still nothing new.
        bdd_budget_set(m, 0);
        uint64_t made = m->nodes_made;
        uint64_t end = bdd_budget_narrow(m, 1 << 30);
        EXPECT_EQ(end, m->budget_end);
        ands(10);
        EXPECT_EQ(m->nodes_made, made);
        // Set: many; narrowed to nothing: nothing new; restored: builds.
        bdd_budget_set(m, 1 << 30);
        uint64_t wide = bdd_budget_narrow(m, 0);
        EXPECT_LT(ands(10), 10);
        EXPECT_EQ(m->nodes_made, made);
        bdd_budget_restore(m, wide);
        EXPECT_EQ(ands(10), 10);
        EXPECT_GT(m->nodes_made, made);
        bdd_budget_clear(m);
    }
    bdd_manager_free(m);
}

// The generalised cofactor from its definition on truth tables: f taken at
// the point of c nearest to each input, where a difference in a variable
// outweighs every difference below it in the order (variable 0 on top).
// Fresh and kept tables alike, on random functions of eight variables.
TEST(BddOps, CofactorsTakeFAtTheNearestPointOfTheCareSet)
{
    const int n = 8;
    std::mt19937 rng(91);
    bdd_manager_t *m = bdd_start(n);
    {
        bdd_pool_t pool(m, n);
        pool.grow(rng, 120);
        std::uniform_int_distribution<size_t> any(0, pool.f.size() - 1);
        int checked = 0;
        for (int round = 0; round < 240; round++) {
            size_t i = any(rng), k = any(rng);
            const tt_t &tf = pool.t[i], &tc = pool.t[k];
            if (std::find(tc.bits.begin(), tc.bits.end(), 1) == tc.bits.end()) continue;
            tt_t want(n);
            for (size_t a = 0; a < want.size(); a++) {
                size_t best = 0;
                unsigned best_distance = ~0u;
                for (size_t b = 0; b < tc.size(); b++) {
                    if (!tc.bits[b]) continue;
                    unsigned d = 0;
                    for (int v = 0; v < n; v++)
                        if (((a ^ b) >> v) & 1u) d |= 1u << (n - 1 - v);
                    if (d < best_distance) {
                        best_distance = d;
                        best = b;
                    }
                }
                want.bits[a] = tf.bits[best];
            }
            bdd_cofactor_keep_cache(m, round % 2);
            bdd_t *r = bdd_cofactor(pool.f[i], pool.f[k]);
            ASSERT_EQ(bdd_truth_table(r, n), want) << "round " << round;
            bdd_release(r);
            checked++;
        }
        bdd_cofactor_keep_cache(m, 0);
        EXPECT_GT(checked, 200);
    }
    bdd_manager_free(m);
}

// The cofactor bounded by table lookups against the plain one on a twin
// manager, the table kept between calls as the fanin ranges keep it: the
// same result and the same lookups while the bound lasts; none once the
// plain twin's lookups passed it, every kept function intact, the kept
// table's later results still right, and the bound disarmed after.
TEST(BddOps, CofactorsBoundedByLookupsMatchPlainOnesOrStop)
{
    const int n = 12;
    int stopped = 0, finished = 0;
    for_each_twin_seed(n, 7919u, [&](bdd_twins_t &t, std::mt19937 &pick) {
        bdd_pool_t &a = t.a, &b = t.b;
        bdd_manager_t *ma = a.m, *mb = b.m;
        unsigned seed = t.seed;
        bdd_cofactor_keep_cache(ma, 1);
        bdd_cofactor_keep_cache(mb, 1);
        uint32_t base = bdd_adhoc_lookups(mb);
        uint32_t bound = (uint32_t)(pick() % 3000);
        for (int step = 0; step < 200; step++) {
            std::uniform_int_distribution<size_t> any(0, a.f.size() - 1);
            size_t i = any(pick), j = any(pick);
            if (bdd_is_tautology(a.f[j], 0)) continue;
            bdd_t *plain = bdd_cofactor(a.f[i], a.f[j]);
            bdd_t *bounded = bdd_cofactor_within(b.f[i], b.f[j], base, bound);
            EXPECT_EQ(mb->lookups_armed, 0);
            EXPECT_EQ(mb->frames, nullptr);
            tt_t want = bdd_truth_table(plain, n);
            if (bounded == nullptr) {
                stopped++;
                EXPECT_GT(bdd_adhoc_lookups(ma) - base, bound) << "seed " << seed << " step " << step;
                // It stopped past the bound, before the plain one's end.
                EXPECT_GT(bdd_adhoc_lookups(mb) - base, bound) << "seed " << seed << " step " << step;
                EXPECT_LT(bdd_adhoc_lookups(mb) - base, bdd_adhoc_lookups(ma) - base) << "seed " << seed;
                bdd_release(plain);
                ASSERT_NO_FATAL_FAILURE(t.expect_intact());
                // The kept table holds finished results only.
                for (int again = 0; again < 20; again++) {
                    size_t x = any(pick), y = any(pick);
                    if (bdd_is_tautology(b.f[y], 0)) continue;
                    bdd_t *r = bdd_cofactor(b.f[x], b.f[y]);
                    tt_t got = bdd_truth_table(r, n);
                    for (size_t p = 0; p < got.size(); p++) {
                        if (b.t[y].bits[p]) {
                            ASSERT_EQ(got.bits[p], b.t[x].bits[p]) << "seed " << seed;
                        }
                    }
                    bdd_release(r);
                }
                break;
            }
            finished++;
            ASSERT_EQ(bdd_truth_table(bounded, n), want) << "seed " << seed << " step " << step;
            EXPECT_EQ(bounded->edge, plain->edge);
            EXPECT_EQ(bdd_adhoc_lookups(mb), bdd_adhoc_lookups(ma));
            t.keep(plain, bounded, want);
        }
        bdd_cofactor_keep_cache(ma, 0);
        bdd_cofactor_keep_cache(mb, 0);
    });
    EXPECT_GT(stopped, 5);
    EXPECT_GT(finished, 50);
}

// Cofactors kept between calls give what a fresh computation gives, also
// after collections moved and dropped nodes and after another operation
// took the cache table over.
TEST(BddOps, KeptCofactorsMatchFreshOnes)
{
    const int n = 10;
    std::mt19937 rng(5);
    bdd_manager_t *m = bdd_start(n);
    bdd_stats_t before, after;
    {
        bdd_pool_t pool(m, n);
        pool.grow(rng, 150);
        // Few operands, so that pairs come back while kept.
        std::uniform_int_distribution<size_t> pick(2, 40);
        std::uniform_int_distribution<size_t> any(2, pool.f.size() - 1);
        bdd_get_stats(m, &before);
        for (int round = 0; round < 300; round++) {
            size_t i = pick(rng), k = pick(rng);
            bdd_t *f = pool.f[i], *c = pool.f[k];
            if (bdd_is_tautology(c, 0)) continue;
            bdd_cofactor_keep_cache(m, 1);
            bdd_t *kept = bdd_cofactor(f, c);
            bdd_t *kept_neg = nullptr;
            bdd_t *nc = bdd_not(c);
            if (!bdd_is_tautology(nc, 0)) kept_neg = bdd_cofactor(f, nc);
            if (round % 7 == 0) {
                // Another user of the cache table in between.
                std::vector<bdd_t *> keep;
                array_t *va = var_array(m, {(int)(rng() % n)}, keep);
                bdd_release(bdd_smooth(f, va));
                array_release(va);
                release_all(keep);
            }
            // Garbage, so that collections run while results are kept.
            bdd_t *g = bdd_dup(pool.f[any(rng)]);
            for (int step = 0; step < 12; step++) {
                bdd_t *x = bdd_xor(g, pool.f[any(rng)]);
                bdd_release(g);
                g = x;
            }
            bdd_release(g);
            bdd_t *again = bdd_cofactor(f, c);
            bdd_cofactor_keep_cache(m, 0);
            bdd_t *fresh = bdd_cofactor(f, c);
            EXPECT_TRUE(bdd_equal(kept, fresh));
            EXPECT_TRUE(bdd_equal(again, fresh));
            tt_t tr = bdd_truth_table(kept, n);
            for (size_t a = 0; a < tr.size(); a++) {
                if (pool.t[k].bits[a]) {
                    ASSERT_EQ(tr.bits[a], pool.t[i].bits[a]);
                }
            }
            if (kept_neg != nullptr) {
                bdd_t *fresh_neg = bdd_cofactor(f, nc);
                EXPECT_TRUE(bdd_equal(kept_neg, fresh_neg));
                bdd_release(fresh_neg);
                bdd_release(kept_neg);
            }
            bdd_release(nc);
            bdd_release(kept);
            bdd_release(again);
            bdd_release(fresh);
        }
        bdd_get_stats(m, &after);
    }
    EXPECT_GT(after.collections, before.collections);
    EXPECT_GT(after.adhoc_hits, before.adhoc_hits);
    EXPECT_EQ(m->adhoc, nullptr); // turning keeping off dropped the table
    bdd_manager_free(m);
}

TEST(BddOps, DocumentedCases)
{
    bdd_manager_t *m = bdd_start(3);
    bdd_t *x = bdd_get_variable(m, 0), *y = bdd_get_variable(m, 1);
    bdd_t *f = bdd_or(x, y, 1, 0);
    bdd_t *r;
    r = bdd_and(f, f, 1, 0);
    EXPECT_TRUE(bdd_is_tautology(r, 0));
    bdd_release(r);
    r = bdd_or(f, f, 1, 0);
    EXPECT_TRUE(bdd_is_tautology(r, 1));
    bdd_release(r);
    r = bdd_xor(f, f);
    EXPECT_TRUE(bdd_is_tautology(r, 0));
    bdd_release(r);
    bdd_t *one = bdd_one(m);
    r = bdd_cofactor(f, one);
    EXPECT_TRUE(bdd_equal(r, f));
    bdd_release(r);
    array_t *none = array_new(sizeof(bdd_t *), 1);
    r = bdd_smooth(f, none);
    EXPECT_TRUE(bdd_equal(r, f));
    bdd_release(r);
    array_release(none);
    r = bdd_compose(f, x, x);
    EXPECT_TRUE(bdd_equal(r, f));
    bdd_release(r);
    // x and not y, x replaced by y: zero.
    bdd_t *g = bdd_and(x, y, 1, 0);
    array_t *olds = array_new(sizeof(bdd_t *), 1), *news = array_new(sizeof(bdd_t *), 1);
    array_insert_last(bdd_t *, olds, x);
    array_insert_last(bdd_t *, news, y);
    r = bdd_substitute(g, olds, news);
    EXPECT_TRUE(bdd_is_tautology(r, 0));
    bdd_release(r);
    array_release(olds);
    array_release(news);
    EXPECT_EQ(bdd_size(x), 3);
    EXPECT_EQ(bdd_size(one), 2);
    // Branches carry the complement.
    bdd_t *nf = bdd_not(f), *t = bdd_then(nf), *e = bdd_else(nf);
    EXPECT_TRUE(bdd_is_tautology(t, 0));
    bdd_t *ny = bdd_not(y);
    EXPECT_FALSE(bdd_equal(e, ny));
    EXPECT_TRUE(bdd_equal(e, y));
    for (bdd_t *b : {x, y, f, one, g, nf, t, e, ny}) bdd_release(b);
    bdd_manager_free(m);
}

TEST(BddGen, CubesAreDisjointPathsElseFirst)
{
    bdd_manager_t *m = bdd_start(2);
    bdd_t *x = bdd_get_variable(m, 0), *y = bdd_get_variable(m, 1);
    auto cubes = [&](bdd_t *f) {
        std::vector<std::string> out;
        bdd_gen_t *gen;
        array_t *cube;
        foreach_bdd_cube(f, gen, cube)
        {
            std::string s;
            for (int i = 0; i < array_n(cube); i++) s += char('0' + array_fetch(int, cube, i));
            out.push_back(s);
        }
        return out;
    };
    bdd_t *a = bdd_and(x, y, 1, 1), *o = bdd_or(x, y, 1, 1), *one = bdd_one(m), *zero = bdd_zero(m);
    EXPECT_EQ(cubes(a), (std::vector<std::string>{"11"}));
    EXPECT_EQ(cubes(o), (std::vector<std::string>{"01", "12"}));
    EXPECT_EQ(cubes(one), (std::vector<std::string>{"22"}));
    EXPECT_TRUE(cubes(zero).empty());
    EXPECT_EQ(m->open_generators, 0);
    for (bdd_t *b : {x, y, a, o, one, zero}) bdd_release(b);
    bdd_manager_free(m);

    // Random functions: the cubes are disjoint and cover exactly the on-set.
    std::mt19937 rng(5);
    const int n = 9;
    m = bdd_start(n);
    {
        bdd_pool_t pool(m, n);
        pool.grow(rng, 80);
        for (size_t i = 0; i < pool.f.size(); i += 7) {
            std::vector<int> hits(size_t(1) << n, 0);
            bdd_gen_t *gen;
            array_t *cube;
            foreach_bdd_cube(pool.f[i], gen, cube)
            {
                for (size_t a = 0; a < hits.size(); a++) {
                    bool in = true;
                    for (int v = 0; v < n && in; v++) {
                        int c = array_fetch(int, cube, v);
                        if (c != 2 && c != (int)((a >> v) & 1)) in = false;
                    }
                    hits[a] += in;
                }
            }
            for (size_t a = 0; a < hits.size(); a++) ASSERT_EQ(hits[a], pool.t[i].bits[a]);
            // Node generator: every reachable node once, children first.
            std::map<bdd_node *, int> order;
            bdd_node *node;
            foreach_bdd_node(pool.f[i], gen, node)
            {
                ASSERT_EQ(order.count(node), 0u);
                if (node->id != BDD_CONST_ID) {
                    ASSERT_EQ(order.count(bdd_edge_node(m, node->T)), 1u);
                    ASSERT_EQ(order.count(bdd_edge_node(m, node->E)), 1u);
                }
                order[node] = (int)order.size();
            }
            EXPECT_EQ(bdd_size(pool.f[i]), (int)order.size() + 1);
        }
    }
    bdd_manager_free(m);
}

TEST(BddPrint, FormatOfNodesAndConstants)
{
    bdd_manager_t *m = bdd_start(2);
    bdd_t *x = bdd_get_variable(m, 0), *nx = bdd_not(x), *one = bdd_one(m);
    testing::internal::CaptureStdout();
    bdd_print(one);
    bdd_print(nx);
    std::string out = testing::internal::GetCapturedStdout();
    char id[32];
    std::snprintf(id, sizeof id, "%#x", bdd_node_identity(x->edge));
    std::string want = "\tindex 0 is v#0\n\tindex 1 is v#1\nID =  1\n\n"
                       "\tindex 0 is v#0\n\tindex 1 is v#1\nID = !" +
                       std::string(id) + "\tindex = 0\tT =  0\t\tE =  1\n\n";
    EXPECT_EQ(out, want);
    for (bdd_t *b : {x, nx, one}) bdd_release(b);
    bdd_manager_free(m);
}

// The store's bookkeeping: first blocks, table growth, handle blocks.
TEST(BddStore, BlocksTablesAndHandles)
{
    bdd_manager_t *m = bdd_start(0);
    bdd_stats_t s;
    bdd_get_stats(m, &s);
    EXPECT_EQ(s.blocks, 1);
    EXPECT_EQ(s.nodes_total, 1023);
    EXPECT_EQ(s.nodes_used, 1);
    EXPECT_EQ(m->node_count, 1u);
    bdd_t *one = bdd_one(m), *zero = bdd_zero(m);
    EXPECT_EQ(one->edge ^ 1u, zero->edge);
    bdd_release(one);
    bdd_release(zero);
    bdd_manager_free(m);

    m = bdd_start(600);
    std::vector<bdd_t *> vars;
    for (int i = 0; i < 506; i++) vars.push_back(bdd_get_variable(m, i));
    EXPECT_EQ(m->node_count, 507u);
    EXPECT_EQ(m->bucket_count, 127u);
    vars.push_back(bdd_get_variable(m, 506));
    EXPECT_EQ(m->node_count, 508u);
    EXPECT_EQ(m->bucket_count, 257u);
    EXPECT_EQ(m->hashtable_size, 257u);
    // The constant checks' table grows by its own use: none so far.
    EXPECT_EQ(m->consttable_size, 127u);
    EXPECT_EQ(m->resize_threshold, 4u * 257u);
    // Chain heads: a power of two at least one and a half times the size.
    EXPECT_EQ(32u - m->bucket_shift, 9u);
    for (bdd_t *v : vars) bdd_release(v);
    bdd_manager_free(m);

    m = bdd_start(1);
    std::vector<bdd_t *> hs;
    for (int i = 0; i < 33; i++) hs.push_back(bdd_one(m));
    int blocks = 0;
    for (bdd_handleBlock *b = m->handle_blocks; b != nullptr; b = b->next) blocks++;
    EXPECT_EQ(blocks, 2);
    bdd_get_stats(m, &s);
    EXPECT_EQ(s.handles_used, 33);
    EXPECT_EQ(s.handles_total, 64);
    bdd_release(hs[0]);
    bdd_release(hs[0]);
    bdd_get_stats(m, &s);
    EXPECT_EQ(s.handles_used, 32);
    EXPECT_EQ(s.handles_unused, 32);
    for (size_t i = 1; i < hs.size(); i++) bdd_release(hs[i]);
    bdd_manager_free(m);
    EXPECT_EQ(bdd_next_prime(254), 257u);
    EXPECT_EQ(bdd_next_prime(514), 521u);
}

// A new handle takes the first free slot at or after the one handed out
// last, going round the blocks in list order (the order the collector
// forwards them in, so it decides the edges of the survivors). Checked
// against a plain model of the slots over random makes and releases that
// leave holes everywhere and add blocks on the way.
TEST(BddStore, HandlesTakeTheNextFreeSlotRoundTheBlocks)
{
    bdd_manager_t *m = bdd_start(1);
    std::mt19937 rng(77);
    // The model: every slot in list order (newest block first) and the
    // position of the last slot handed out.
    std::vector<bdd_t *> slot_of;        // slot -> its handle's address
    std::vector<bool> taken;
    size_t cursor = 0;                   // slot after the last one handed out
    auto sync_blocks = [&]() {
        std::vector<bdd_t *> addrs;
        for (bdd_handleBlock *b = m->handle_blocks; b != nullptr; b = b->next)
            for (int i = 0; i < BDD_HANDLES_PER_BLOCK; i++) addrs.push_back(&b->handles[i]);
        if (addrs.size() == slot_of.size()) return;
        // A new block goes at the head of the list and is where the search
        // goes on; every slot it adds is free.
        size_t added = addrs.size() - slot_of.size();
        taken.insert(taken.begin(), added, false);
        slot_of = addrs;
        cursor = 0;
    };
    std::vector<bdd_t *> live;
    for (int step = 0; step < 3000; step++) {
        bool make = live.empty() || rng() % 8 < 5;
        if (make) {
            sync_blocks();
            bool any_free = std::find(taken.begin(), taken.end(), false) != taken.end();
            size_t expect = 0;
            if (any_free) {
                size_t at = cursor;
                for (size_t k = 0; k < taken.size(); k++, at++) {
                    if (at >= taken.size()) at = 0;
                    if (!taken[at]) break;
                }
                expect = at;
            }
            bdd_t *h = bdd_one(m);
            sync_blocks();
            if (!any_free) expect = 0; // the new block's first slot
            ASSERT_EQ(h, slot_of[expect]) << "step " << step;
            taken[expect] = true;
            cursor = expect + 1;
            live.push_back(h);
        } else {
            size_t k = rng() % live.size();
            bdd_t *h = live[k];
            live[k] = live.back();
            live.pop_back();
            size_t at = std::find(slot_of.begin(), slot_of.end(), h) - slot_of.begin();
            ASSERT_LT(at, slot_of.size());
            taken[at] = false;
            bdd_release(h);
        }
    }
    bdd_stats_t s;
    bdd_get_stats(m, &s);
    EXPECT_EQ(s.handles_used, (int)live.size());
    EXPECT_GT(s.handles_total, 3 * BDD_HANDLES_PER_BLOCK);
    for (bdd_t *h : live) bdd_release(h);
    bdd_manager_free(m);
}

// The same order with many thousand blocks, where most are full and the
// free slots lie few and far apart (the search must skip the full blocks
// without changing which slot it finds): filled past 4096 blocks, thinned
// out at random and in runs of whole blocks, then made and released at
// random. The model keeps the slots by block in the order the blocks were
// made; the list runs from the newest down.
TEST(BddStore, HandlesTakeTheNextFreeSlotAmongManyBlocks)
{
    bdd_manager_t *m = bdd_start(1);
    std::mt19937 rng(4099);
    const size_t per = BDD_HANDLES_PER_BLOCK;
    std::vector<bdd_handleBlock *> blocks; // by age, oldest first
    std::vector<char> taken;               // block * per + slot
    size_t free_count = 0;
    size_t cur_block = 0, cur_slot = 0;    // where the search goes on
    auto note_new_block = [&]() {
        if (m->handle_blocks == nullptr || (!blocks.empty() && m->handle_blocks == blocks.back())) return false;
        blocks.push_back(m->handle_blocks);
        taken.resize(blocks.size() * per, 0);
        free_count += per;
        return true;
    };
    auto slot_index = [&](bdd_t *h) {
        for (size_t b = blocks.size(); b-- > 0;) {
            bdd_t *first = &blocks[b]->handles[0];
            if (h >= first && h < first + per) return b * per + size_t(h - first);
        }
        return taken.size();
    };
    std::vector<bdd_t *> live;
    auto make = [&](int step) {
        size_t expect = taken.size();
        if (free_count > 0) {
            size_t b = cur_block, i = cur_slot;
            for (;;) {
                if (i >= per) {
                    b = b == 0 ? blocks.size() - 1 : b - 1;
                    i = 0;
                }
                if (!taken[b * per + i]) break;
                i++;
            }
            expect = b * per + i;
        }
        bdd_t *h = bdd_one(m);
        if (note_new_block()) {
            ASSERT_EQ(free_count, per) << "a block is added only when none is free, step " << step;
            expect = (blocks.size() - 1) * per;
        }
        ASSERT_EQ(slot_index(h), expect) << "step " << step;
        taken[expect] = 1;
        free_count--;
        cur_block = expect / per;
        cur_slot = expect % per + 1;
        live.push_back(h);
    };
    auto release = [&](size_t k) {
        bdd_t *h = live[k];
        live[k] = live.back();
        live.pop_back();
        size_t at = slot_index(h);
        ASSERT_LT(at, taken.size());
        taken[at] = 0;
        free_count++;
        bdd_release(h);
    };
    int step = 0;
    for (; live.size() < 4200 * per; step++) {
        make(step);
        if (HasFatalFailure()) return;
    }
    // Thin out: a few single slots, and every slot of a few runs of blocks.
    for (int k = 0; k < 300; k++) {
        release(rng() % live.size());
        if (HasFatalFailure()) return;
    }
    std::vector<bdd_t *> runs;
    for (bdd_t *h : live) {
        size_t b = slot_index(h) / per;
        if (b % 997 < 3) runs.push_back(h);
    }
    for (bdd_t *h : runs) {
        size_t k = std::find(live.begin(), live.end(), h) - live.begin();
        release(k);
        if (HasFatalFailure()) return;
    }
    for (int k = 0; k < 6000; k++, step++) {
        if (rng() % 16 < 9) make(step);
        else release(rng() % live.size());
        if (HasFatalFailure()) return;
    }
    // Fill every hole and go on into new blocks.
    while (free_count > 0) {
        make(step++);
        if (HasFatalFailure()) return;
    }
    for (int k = 0; k < 100; k++) {
        make(step++);
        if (HasFatalFailure()) return;
    }
    bdd_stats_t s;
    bdd_get_stats(m, &s);
    EXPECT_EQ(s.handles_used, (int)live.size());
    for (bdd_t *h : live) bdd_release(h);
    bdd_manager_free(m);
}

// Under pressure the collector keeps every live handle's function intact,
// drops released ones, and the kept edges stay canonical.
TEST(BddGc, LiveHandlesSurviveCollections)
{
    const int n = 12;
    std::mt19937 rng(4242);
    bdd_manager_t *m = bdd_start(n);
    std::vector<bdd_t *> kept;
    std::vector<tt_t> kept_tt;
    {
        bdd_pool_t pool(m, n);
        for (int round = 0; round < 12; round++) {
            pool.grow(rng, 40);
            // Keep one in ten; release the rest of the new ones.
            while (pool.f.size() > (size_t)(2 + n)) {
                bdd_t *h = pool.f.back();
                tt_t t = pool.t.back();
                pool.f.pop_back();
                pool.t.pop_back();
                if (rng() % 10 == 0) {
                    kept.push_back(h);
                    kept_tt.push_back(t);
                } else {
                    bdd_release(h);
                }
            }
            // Keep building on the survivors.
            for (size_t i = 0; i < kept.size(); i++) {
                pool.f.push_back(bdd_dup(kept[i]));
                pool.t.push_back(kept_tt[i]);
            }
        }
    }
    bdd_stats_t s;
    bdd_get_stats(m, &s);
    EXPECT_GT(s.collections, 0);
    for (size_t i = 0; i < kept.size(); i++) ASSERT_EQ(bdd_truth_table(kept[i], n), kept_tt[i]);
    // Rebuilding a kept function from its minterms gives the same edge.
    for (size_t i = 0; i < kept.size() && i < 4; i++) {
        bdd_t *acc = bdd_zero(m);
        for (size_t a = 0; a < kept_tt[i].size(); a++) {
            if (!kept_tt[i].bits[a]) continue;
            bdd_t *cube = bdd_cube_of(m, n, [&](int v) { return std::pair<int, int>{v, (int)((a >> v) & 1)}; });
            acc = bdd_or_releasing(acc, cube);
        }
        EXPECT_TRUE(bdd_equal(acc, kept[i]));
        bdd_release(acc);
    }
    for (bdd_t *h : kept) bdd_release(h);
    bdd_manager_free(m);
}

namespace {

// What one run of random building leaves: the edges and truth tables of
// the functions it kept, and the counters a caller may read.
struct gc_run_t {
    std::vector<bdd_edge_t> edges;
    std::vector<tt_t> tables;
    std::vector<int32_t> counters;
    bool operator==(const gc_run_t &o) const
    {
        return edges == o.edges && tables == o.tables && counters == o.counters;
    }
};

// Builds enough to grow the node store several times over, with
// collections all along (the store may move while a collection copies its
// first node), keeping a few functions alive.
gc_run_t gc_run(bdd_manager_t *m, unsigned seed)
{
    const int n = 12;
    std::mt19937 rng(seed);
    gc_run_t r;
    std::vector<bdd_t *> kept;
    {
        bdd_pool_t pool(m, n);
        for (int round = 0; round < 16; round++) {
            pool.grow(rng, 60);
            while (pool.f.size() > (size_t)(2 + n)) {
                bdd_t *h = pool.f.back();
                if (rng() % 8 == 0) {
                    kept.push_back(h);
                    r.tables.push_back(pool.t.back());
                } else {
                    bdd_release(h);
                }
                pool.f.pop_back();
                pool.t.pop_back();
            }
            for (size_t i = 0; i < kept.size(); i++) {
                pool.f.push_back(bdd_dup(kept[i]));
                pool.t.push_back(r.tables[i]);
            }
        }
    }
    for (size_t i = 0; i < kept.size(); i++) {
        EXPECT_EQ(bdd_truth_table(kept[i], n), r.tables[i]) << "seed " << seed << " function " << i;
        r.edges.push_back(kept[i]->edge);
        bdd_release(kept[i]);
    }
    bdd_stats_t s;
    bdd_get_stats(m, &s);
    r.counters = {s.collections, s.blocks, s.nodes_used, s.nodes_total, s.hashtable_hits, s.hashtable_misses,
                  s.consttable_hits, s.consttable_misses, s.ite_calls, s.ite_full};
    return r;
}

} // namespace

// A manager started after another was freed (taking over its node store)
// and one started while another lives (a store of its own) make the same
// nodes under the same edges, with the same counters, as the first.
TEST(BddGc, ManagersInTurnMakeTheSameNodes)
{
    for (unsigned seed : {3u, 77u}) {
        bdd_manager_t *m = bdd_start(12);
        gc_run_t first = gc_run(m, seed);
        EXPECT_GT(first.counters[0], 2) << "collections";
        EXPECT_GT(first.counters[1], 8) << "blocks";
        bdd_manager_free(m);
        m = bdd_start(12);
        EXPECT_TRUE(gc_run(m, seed) == first) << "seed " << seed;
        bdd_manager_t *other = bdd_start(12);
        EXPECT_TRUE(gc_run(other, seed) == first) << "seed " << seed;
        bdd_manager_free(m);
        m = bdd_start(12);
        EXPECT_TRUE(gc_run(m, seed) == first) << "seed " << seed;
        bdd_manager_free(other);
        bdd_manager_free(m);
    }
}

// The constant checks of bdd_leq against implication of truth tables, on
// a manager whose nodes grew its if-then-else table: the constant checks'
// table starts at 127 slots, doubles (to the next prime) only once it has
// taken as many entries as it has slots since it last grew, and never
// passes the if-then-else table's size.
TEST(BddCache, ConstantChecksTableGrowsByItsUse)
{
    const int n = 10;
    std::mt19937 rng(515);
    bdd_manager_t *m = bdd_start(n);
    {
        bdd_pool_t pool(m, n);
        pool.grow(rng, 400);
        ASSERT_GT(m->hashtable_size, 1000u);
        EXPECT_EQ(m->consttable_size, 127u);
        uint32_t size = m->consttable_size, grown_at = 0, growths = 0;
        bdd_stats_t s;
        bdd_get_stats(m, &s);
        ASSERT_EQ(s.consttable_inserts, 0);
        for (size_t i = 0; i < pool.f.size(); i++)
            for (size_t j = 0; j < pool.f.size(); j += 3) {
                bool implies = true;
                for (size_t a = 0; a < pool.t[i].size(); a++)
                    if (pool.t[i].bits[a] && !pool.t[j].bits[a]) implies = false;
                bdd_get_stats(m, &s);
                uint32_t before = (uint32_t)s.consttable_inserts;
                ASSERT_EQ(bdd_leq(pool.f[i], pool.f[j], 1, 1), implies ? 1 : 0) << i << " " << j;
                bdd_get_stats(m, &s);
                uint32_t after = (uint32_t)s.consttable_inserts;
                if (m->consttable_size != size) {
                    // It grew at the insert that filled it over, in this call.
                    EXPECT_EQ(m->consttable_size, bdd_next_prime(2 * size));
                    EXPECT_LT(before, grown_at + size);
                    EXPECT_GE(after, grown_at + size);
                    grown_at += size;
                    size = m->consttable_size;
                    growths++;
                } else if (size < m->hashtable_size) {
                    EXPECT_LT(after, grown_at + size) << "a table filled over did not grow";
                }
                EXPECT_LE(m->consttable_size, m->hashtable_size);
            }
        EXPECT_GE(growths, 2u);
    }
    bdd_manager_free(m);
}

namespace {

// A key of the computed tables that hashes to slot `to` of a table of size
// slots, the first found after `from`.
bdd_cache_entry_t key_for_slot(uint32_t to, uint32_t size, uint32_t from, bdd_edge_t result)
{
    for (uint32_t f = from + 1;; f++)
        if (bdd_hash3(f, 6, 10, size) == to) return bdd_cache_entry_t{f, 6, 10, result};
}

// The table a fresh one filled in index order from t would be.
std::vector<bdd_cache_entry_t> filled_fresh(const std::vector<bdd_cache_entry_t> &t)
{
    uint32_t size = (uint32_t)t.size();
    std::vector<bdd_cache_entry_t> fresh(size, bdd_cache_entry_t{0, 0, 0, 0});
    for (const bdd_cache_entry_t &e : t)
        if (e.result != 0) fresh[bdd_hash3(e.f, e.g, e.h, size)] = e;
    return fresh;
}

} // namespace

// Entries moved within their table land where filling a fresh table in
// index order puts them (the last one to a slot wins), over tables with
// many collisions, entries in place, chains and cycles of moves.
TEST(BddCache, EntriesMovedInPlaceLandAsInAFreshTable)
{
    std::mt19937 rng(77);
    for (uint32_t size : {1u, 7u, 127u, 257u, 1049u}) {
        for (int round = 0; round < 40; round++) {
            std::vector<bdd_cache_entry_t> t(size, bdd_cache_entry_t{0, 0, 0, 0});
            int kind = round % 4;
            if (kind == 3 && size >= 7) {
                // A cycle through k slots, a chain into it, and the rest empty.
                uint32_t k = 2 + rng() % (size / 3 + 1);
                std::vector<uint32_t> slots(size);
                for (uint32_t i = 0; i < size; i++) slots[i] = i;
                std::shuffle(slots.begin(), slots.end(), rng);
                for (uint32_t i = 0; i < k; i++)
                    t[slots[i]] = key_for_slot(slots[(i + 1) % k], size, rng() % 1000, 1 + rng() % 5);
                for (uint32_t i = k; i + 1 < size && i < 2 * k; i++)
                    t[slots[i + 1]] = key_for_slot(slots[i], size, rng() % 1000, 1 + rng() % 5);
            } else {
                // Random keys from a range about the table's size (many
                // collisions), a share of the slots empty.
                for (uint32_t i = 0; i < size; i++) {
                    if (rng() % 4 < (uint32_t)kind) continue;
                    t[i] = bdd_cache_entry_t{(uint32_t)(rng() % (2 * size + 3)), (uint32_t)(rng() % 5),
                                             (uint32_t)(rng() % 3), 1 + (uint32_t)(rng() % 9)};
                }
            }
            std::vector<bdd_cache_entry_t> want = filled_fresh(t);
            std::vector<uint32_t> winner(size);
            std::vector<uint64_t> taken((size + 63) / 64);
            bdd_cache_place(t.data(), size, winner.data(), taken.data());
            for (uint32_t i = 0; i < size; i++) {
                ASSERT_EQ(t[i].result, want[i].result) << "size " << size << " round " << round << " slot " << i;
                if (want[i].result == 0) continue;
                EXPECT_EQ(t[i].f, want[i].f);
                EXPECT_EQ(t[i].g, want[i].g);
                EXPECT_EQ(t[i].h, want[i].h);
            }
        }
    }
}

// The adhoc table across a collection: an entry whose keys and result are
// regular edges of live nodes stays, under the copies' edges, and answers
// as before; one naming a complemented edge or a dead node goes. With
// enough entries for a table of its own mapping, and with a small one.
TEST(BddGc, AdhocEntriesOfLiveNodesSurviveUnderTheirNewEdges)
{
    for (int pairs_step : {1, 37}) {
        const int n = 12;
        std::mt19937 rng(31 + pairs_step);
        bdd_manager_t *m = bdd_start(n);
        {
            bdd_pool_t pool(m, n);
            pool.grow(rng, 260);
            std::vector<bdd_t *> dead;
            for (int k = 0; k < 40; k++) dead.push_back(bdd_make_handle(m, bdd_ite(m, pool.f[3 + k]->edge, pool.f[5 + k]->edge ^ 1u, pool.f[7 + k]->edge)));
            bdd_adhoccache_init(m);
            // (key a, key b, c, result): pool indices, -1 for no result;
            // complement flags on a and on the result.
            struct entry_t {
                size_t a, b;
                uint32_t c;
                int r;
                bool ca, cr, live;
            };
            std::vector<entry_t> entries;
            size_t count = pool.f.size();
            for (size_t a = 2; a < count; a += 1)
                for (size_t b = 2; b < count; b += (size_t)pairs_step) {
                    entry_t e{a, b, (uint32_t)(rng() % 3), rng() % 5 == 0 ? -1 : (int)(2 + rng() % (count - 2)),
                              rng() % 9 == 0, rng() % 9 == 0, true};
                    bdd_edge_t r = e.r < 0 ? 0 : pool.f[e.r]->edge ^ (bdd_edge_t)e.cr;
                    bdd_adhoccache_insert(m, pool.f[a]->edge ^ (bdd_edge_t)e.ca, pool.f[b]->edge, e.c, r);
                    entries.push_back(e);
                }
            // Entries naming nodes that die before the collection.
            for (size_t k = 0; k < dead.size(); k++)
                bdd_adhoccache_insert(m, dead[k]->edge, pool.f[2 + k]->edge, 1, pool.f[4 + k]->edge);
            for (bdd_t *h : dead) bdd_release(h);
            // Distinct edges: every key is one entry, whatever the pool holds twice.
            std::map<std::tuple<bdd_edge_t, bdd_edge_t, uint32_t>, size_t> last;
            for (size_t i = 0; i < entries.size(); i++)
                last[{pool.f[entries[i].a]->edge ^ (bdd_edge_t)entries[i].ca, pool.f[entries[i].b]->edge, entries[i].c}] = i;
            for (size_t i = 0; i < entries.size(); i++) {
                entry_t &e = entries[i];
                e.live = last[{pool.f[e.a]->edge ^ (bdd_edge_t)e.ca, pool.f[e.b]->edge, e.c}] == i;
            }
            bool mapped = m->adhoc->mapped != 0;
            EXPECT_EQ(mapped, pairs_step == 1);
            bdd_stats_t s;
            bdd_get_stats(m, &s);
            int collections = s.collections;
            while (s.collections == collections) {
                bdd_t *v = bdd_new_variable(m);
                bdd_release(v);
                bdd_get_stats(m, &s);
            }
            ASSERT_NE(m->adhoc, nullptr);
            int32_t kept = 0;
            for (const entry_t &e : entries) {
                if (!e.live) continue;
                bdd_edge_t got = 7;
                int found = bdd_adhoccache_lookup(m, pool.f[e.a]->edge ^ (bdd_edge_t)e.ca, pool.f[e.b]->edge, e.c, &got);
                // A handle's edge keeps its complement bit across the collection.
                bdd_edge_t ka = pool.f[e.a]->edge ^ (bdd_edge_t)e.ca, kb = pool.f[e.b]->edge;
                bdd_edge_t kr = e.r < 0 ? 0 : pool.f[e.r]->edge ^ (bdd_edge_t)e.cr;
                bool stays = !bdd_is_complemented(ka) && !bdd_is_complemented(kb) && !bdd_is_complemented(kr);
                ASSERT_EQ(found != 0, stays) << e.a << " " << e.b << " " << e.c;
                if (!stays) continue;
                kept++;
                ASSERT_EQ(got, kr);
            }
            EXPECT_EQ(m->adhoc->num_entries, kept);
            EXPECT_GT(kept, pairs_step == 1 ? 10000 : 100);
            bdd_adhoccache_free(m);
        }
        bdd_manager_free(m);
    }
}

TEST(BddGc, OnlyTheConstantSurvives)
{
    // A collection with nothing but the constant alive leaves one node, and
    // every collection adds one pair of node blocks.
    bdd_manager_t *m = bdd_start(12);
    std::mt19937 rng(9);
    {
        bdd_pool_t pool(m, 12);
        pool.grow(rng, 60);
    }
    bdd_stats_t s;
    for (int round = 0; round < 3; round++) {
        bdd_get_stats(m, &s);
        int c = s.collections, blocks = s.blocks;
        // A fresh variable per step allocates one node each until the
        // current half-space runs out of blocks.
        do {
            bdd_t *v = bdd_new_variable(m);
            bdd_release(v);
            bdd_get_stats(m, &s);
        } while (s.collections == c);
        EXPECT_EQ(s.collections, c + 1);
        EXPECT_GE(s.blocks, blocks + 1);
        // The constant, then the node whose allocation started it.
        EXPECT_EQ(s.nodes_used, 2);
        EXPECT_EQ(m->node_count, 2u);
    }
    bdd_manager_free(m);
}

TEST(BddDeath, FatalMisuse)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bdd_manager_t *m = bdd_start(2);
    bdd_t *x = bdd_get_variable(m, 0), *y = bdd_get_variable(m, 1), *zero = bdd_zero(m), *nx = bdd_not(x);
    EXPECT_DEATH(bdd_cofactor(x, zero), "bdd_cofactor: cofactor wrt zero not defined");
    EXPECT_DEATH(bdd_compose(y, nx, x), "bdd_compose: second argument not a variable");
    EXPECT_DEATH(bdd_and(x, nullptr, 1, 1), "bdd_and: invalid BDD");
    // The limited cofactors check their operands before they arm a limit.
    EXPECT_DEATH(bdd_cofactor_within(nullptr, x, 0, 10), "bdd_cofactor: invalid BDD");
    EXPECT_DEATH(bdd_cofactor_budget(x, nullptr), "bdd_cofactor: invalid BDD");
    bdd_manager_t *m2 = bdd_start(1);
    bdd_t *w = bdd_get_variable(m2, 0);
    EXPECT_DEATH(bdd_or(x, w, 1, 1), "bdd_or: different bdd managers");
    EXPECT_DEATH(
        {
            bdd_gen_t *gen;
            array_t *cube;
            gen = bdd_first_cube(x, &cube);
            (void)gen;
            for (int i = 0; i < 5000; i++) {
                bdd_t *v = bdd_new_variable(m);
                bdd_release(v);
            }
        },
        "there are open generators during the garbage collection");
    bdd_release(w);
    bdd_manager_free(m2);
    for (bdd_t *b : {x, y, zero, nx}) bdd_release(b);
    bdd_manager_free(m);
}

TEST(VarSet, EdgeCasesAndCounts)
{
    var_set_t *s = var_set_new(33);
    EXPECT_EQ(s->n_words, 2);
    var_set_t *c = var_set_new(33);
    var_set_not(c, s);
    EXPECT_EQ(var_set_n_elts(c), 33);
    EXPECT_EQ(c->data[1], 1u);
    var_set_t *e = var_set_new(0);
    var_set_t *e2 = var_set_new(0);
    EXPECT_TRUE(var_set_is_empty(e));
    EXPECT_TRUE(var_set_equal(e, e2));
    var_set_not(e2, e);
    EXPECT_TRUE(var_set_is_empty(e2));
    var_set_set_elt(s, 32);
    var_set_set_elt(s, 3);
    EXPECT_TRUE(var_set_intersect(s, c));
    var_set_t *r = var_set_new(33);
    var_set_and(r, s, c);
    EXPECT_TRUE(var_set_equal(r, s));
    var_set_not(c, s);
    EXPECT_FALSE(var_set_intersect(s, c));
    var_set_or(r, s, c);
    EXPECT_EQ(var_set_n_elts(r), 33);
    EXPECT_EQ(var_set_hash(s), 8u + 1u);
    var_set_t *cp = var_set_copy(s);
    EXPECT_TRUE(var_set_equal(cp, s));
    var_set_clear(cp);
    EXPECT_TRUE(var_set_is_empty(cp));
    EXPECT_DEATH(var_set_get_elt(s, 33), "Assertion failed");
    for (var_set_t *v : {s, c, e, e2, r, cp}) var_set_free(v);

    bdd_manager_t *m = bdd_start(6);
    bdd_t *x0 = bdd_get_variable(m, 0), *x1 = bdd_get_variable(m, 1), *x2 = bdd_get_variable(m, 2);
    bdd_t *x3 = bdd_get_variable(m, 3), *x5 = bdd_get_variable(m, 5), *one = bdd_one(m);
    var_set_t *supp = bdd_get_support(one);
    EXPECT_TRUE(var_set_is_empty(supp));
    var_set_free(supp);
    bdd_t *g = bdd_and(x3, x5, 1, 1);
    supp = bdd_get_support(g);
    EXPECT_EQ(var_set_n_elts(supp), 2);
    EXPECT_TRUE(var_set_get_elt(supp, 3) && var_set_get_elt(supp, 5));
    var_set_free(supp);
    bdd_t *o = bdd_or(x0, x1, 1, 1);
    array_t *two = array_new(sizeof(bdd_t *), 2), *three = array_new(sizeof(bdd_t *), 3);
    array_t *empty = array_new(sizeof(bdd_t *), 1);
    array_insert_last(bdd_t *, two, x1);
    array_insert_last(bdd_t *, two, x0);
    array_insert_last(bdd_t *, three, x0);
    array_insert_last(bdd_t *, three, x1);
    array_insert_last(bdd_t *, three, x2);
    EXPECT_EQ(bdd_count_minterms(o, two), 3.0);
    EXPECT_EQ(bdd_count_minterms(o, three), 6.0);
    EXPECT_EQ(bdd_count_minterms(one, empty), 0.0);
    array_release(two);
    array_release(three);
    array_release(empty);
    for (bdd_t *b : {x0, x1, x2, x3, x5, one, g, o}) bdd_release(b);
    bdd_manager_free(m);
}

// Supports asked in turn of functions that share their nodes (an exclusive
// or reaches each node through both phases) are each the variables the
// function depends on, and the functions are unchanged by the walks: a
// walk that left a node marked would hide its variables from the next.
TEST(VarSet, SupportsOfSharedNodesAskedInTurn)
{
    const int n = 6;
    bdd_manager_t *m = bdd_start(n);
    std::vector<bdd_t *> x;
    for (int i = 0; i < n; i++) x.push_back(bdd_get_variable(m, i));
    bdd_t *p01 = bdd_xor(x[0], x[1]);
    bdd_t *p012 = bdd_xor(p01, x[2]);
    bdd_t *with3 = bdd_and(p012, x[3], 1, 1);
    bdd_t *with5 = bdd_or(p012, x[5], 0, 1);
    bdd_t *both = bdd_and(with3, with5, 1, 1);
    struct {
        bdd_t *f;
        std::vector<int> vars;
    } cases[] = {{p012, {0, 1, 2}}, {with3, {0, 1, 2, 3}}, {p01, {0, 1}}, {with5, {0, 1, 2, 5}},
                 {both, {0, 1, 2, 3, 5}}, {p012, {0, 1, 2}}, {x[4], {4}}};
    std::vector<tt_t> before;
    for (auto &c : cases) before.push_back(bdd_truth_table(c.f, n));
    for (int round = 0; round < 2; round++)
        for (auto &c : cases) {
            var_set_t *s = bdd_get_support(c.f);
            std::vector<int> got;
            for (int v = 0; v < n; v++)
                if (var_set_get_elt(s, v)) got.push_back(v);
            EXPECT_EQ(got, c.vars);
            var_set_free(s);
            // The ids, asked in turn with the sets: each call lists only its
            // own variables, once each.
            std::vector<uint32_t> ids;
            bdd_get_support_ids(c.f, ids);
            EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), c.vars);
        }
    for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(bdd_truth_table(cases[i].f, n), before[i]);
    // Canonical still: the same function built again is the same node.
    bdd_t *first = bdd_xor(x[0], x[1]);
    bdd_t *again = bdd_xor(first, x[2]);
    EXPECT_TRUE(bdd_equal(again, p012));
    bdd_release(again);
    bdd_release(first);
    for (bdd_t *b : {p01, p012, with3, with5, both}) bdd_release(b);
    release_all(x);
    bdd_manager_free(m);
}
