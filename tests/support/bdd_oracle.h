// Truth tables as the oracle for BDD tests: a function of n variables is the
// bit vector of its values over all 2^n assignments (bit a is the value at
// the assignment whose bit i is variable i).
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "optim/BDD/bdd.h"

struct tt_t {
    int n = 0;
    std::vector<uint8_t> bits;
    tt_t() = default;
    explicit tt_t(int vars, int value = 0) : n(vars), bits(size_t(1) << vars, (uint8_t)value) {}
    size_t size() const { return bits.size(); }
    bool operator==(const tt_t &o) const { return bits == o.bits; }
    bool operator<(const tt_t &o) const { return bits < o.bits; }
};

tt_t tt_var(int n, int i);

template <class F> inline tt_t tt_map(const tt_t &a, const tt_t &b, const tt_t &c, F fn)
{
    tt_t t(a.n);
    for (size_t i = 0; i < t.size(); i++)
        t.bits[i] = (uint8_t)(fn(a.bits[i], b.bits[i], c.bits[i]) & 1);
    return t;
}

tt_t tt_ite(const tt_t &f, const tt_t &g, const tt_t &h);

// The value of an edge under an assignment, by walking the graph.
int bdd_eval_edge(bdd_manager_t *m, bdd_edge_t e, size_t assignment);

tt_t bdd_truth_table(bdd_t *f, int n);

// The AND of width literals, made from the constant one literal by literal:
// literal(l) gives the l-th literal's variable and phase (1 the variable, 0
// its complement).
template <class Literal> bdd_t *bdd_cube_of(bdd_manager_t *m, int width, Literal literal)
{
    bdd_t *cube = bdd_one(m);
    for (int l = 0; l < width; l++) {
        std::pair<int, int> lit = literal(l);
        bdd_t *v = bdd_get_variable(m, lit.first);
        bdd_t *next = bdd_and(cube, v, 1, lit.second);
        bdd_release(v);
        bdd_release(cube);
        cube = next;
    }
    return cube;
}

// The OR of a sum and one more cube; both handles are released.
bdd_t *bdd_or_releasing(bdd_t *sum, bdd_t *cube);

// A pool of random functions built by ITE from the variables and constants,
// each kept as a handle beside its truth table.
struct bdd_pool_t {
    bdd_manager_t *m;
    int n;
    std::vector<bdd_t *> f;
    std::vector<tt_t> t;
    bdd_pool_t(bdd_manager_t *manager, int vars) : m(manager), n(vars)
    {
        f.push_back(bdd_one(m));
        t.push_back(tt_t(n, 1));
        f.push_back(bdd_zero(m));
        t.push_back(tt_t(n, 0));
        for (int i = 0; i < n; i++) {
            f.push_back(bdd_get_variable(m, i));
            t.push_back(tt_var(n, i));
        }
    }
    ~bdd_pool_t()
    {
        for (bdd_t *h : f)
            bdd_release(h);
    }
    void grow(std::mt19937 &rng, int count)
    {
        for (int k = 0; k < count; k++) {
            std::uniform_int_distribution<size_t> pick(0, f.size() - 1);
            size_t a = pick(rng), b = pick(rng), c = pick(rng);
            int ca = (int)(rng() & 1), cb = (int)(rng() & 1);
            bdd_edge_t ea = f[a]->edge ^ (bdd_edge_t)ca, eb = f[b]->edge ^ (bdd_edge_t)cb;
            f.push_back(bdd_make_handle(m, bdd_ite(m, ea, eb, f[c]->edge)));
            tt_t ta = t[a], tb = t[b];
            if (ca)
                for (auto &x : ta.bits) x ^= 1;
            if (cb)
                for (auto &x : tb.bits) x ^= 1;
            t.push_back(tt_ite(ta, tb, t[c]));
        }
    }
};
