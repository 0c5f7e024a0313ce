// Property tests on seeded random functions and networks: every node
// operation keeps the truth table computed by simulating the covers, and
// the network stays consistent after every editing operation.
#include "net_test_util.h"

#include <algorithm>
#include <random>

using namespace nt;

namespace {

typedef std::vector<bool> tt_t;

tt_t op(const tt_t &x, const tt_t &y, int kind)
{
    tt_t r(x.size());
    for (size_t i = 0; i < x.size(); i++) {
        switch (kind) {
        case 0: r[i] = x[i] && y[i]; break;
        case 1: r[i] = x[i] || y[i]; break;
        case 2: r[i] = x[i] != y[i]; break;
        default: r[i] = x[i] == y[i]; break;
        }
    }
    return r;
}

tt_t negate(const tt_t &x)
{
    tt_t r(x.size());
    for (size_t i = 0; i < x.size(); i++) r[i] = !x[i];
    return r;
}

struct Random : ::testing::Test {
    network_t *net = nullptr;
    std::vector<node_t *> pis;
    std::mt19937 rng;
    void SetUp() override
    {
        name_mode = LONG_NAME_MODE;
        net = network_alloc();
        const char *names[] = {"p", "q", "r", "s", "t"};
        for (const char *n : names) pis.push_back(add_pi(net, n));
    }
    void TearDown() override { network_free(net); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A random function over some of the pool, with repeated fanins and
    // cubes that may be contained in others.
    node_t *random_node(const std::vector<node_t *> &pool, int max_fanins = 4, int max_cubes = 4)
    {
        int n = 1 + pick(max_fanins);
        std::vector<node_t *> fanins;
        for (int i = 0; i < n; i++) fanins.push_back(pool[(size_t)pick((int)pool.size())]);
        int cubes = pick(max_cubes + 1);
        std::vector<std::string> texts;
        for (int k = 0; k < cubes; k++) {
            std::string t;
            for (int i = 0; i < n; i++) t += "01--"[pick(4)];
            texts.push_back(t);
        }
        node_t *x = make(fanins, texts);
        x->type = INTERNAL;
        return x;
    }
    // The same, reduced to minimum base, as every operation expects.
    node_t *random_function(const std::vector<node_t *> &pool)
    {
        node_t *x = random_node(pool);
        node_minimum_base(x);
        return x;
    }
    tt_t tt(node_t *x) { return table(x, pis); }
    void expect_valid(node_t *x)
    {
        int saved = x->type;
        x->type = INTERNAL;
        error_buffer_reset();
        EXPECT_TRUE(node_check(x)) << error_buffer_text();
        x->type = saved;
    }
};

} // namespace

TEST_F(Random, BooleanOperationsKeepTruthTables)
{
    for (unsigned seed = 1; seed <= 300; seed++) {
        rng.seed(seed);
        node_t *f = random_function(pis), *g = random_function(pis);
        tt_t tf = tt(f), tg = tt(g);
        node_t *results[] = {node_and(f, g), node_or(f, g), node_xor(f, g), node_xnor(f, g)};
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(tt(results[k]), op(tf, tg, k)) << "seed " << seed << " op " << k;
            expect_valid(results[k]);
            node_release(results[k]);
        }
        node_t *nf = node_not(f);
        EXPECT_EQ(tt(nf), negate(tf)) << seed;
        expect_valid(nf);
        expect_valid(f); // f now carries its off-set
        node_release(nf);
        node_t *lcd = node_largest_cube_divisor(f);
        tt_t tl = tt(lcd);
        for (size_t i = 0; i < tf.size(); i++)
            if (tf[i]) {
                EXPECT_TRUE(tl[i]) << "cube divisor must cover f, seed " << seed;
            }
        node_release(lcd);
        node_release(f);
        node_release(g);
    }
}

TEST_F(Random, MinimumBaseKeepsTheFunction)
{
    for (unsigned seed = 1; seed <= 400; seed++) {
        rng.seed(seed);
        node_t *x = random_node(pis, 6, 5);
        tt_t before = tt(x);
        node_minimum_base(x);
        EXPECT_EQ(tt(x), before) << seed;
        expect_valid(x);
        // every remaining fanin is distinct and occurs
        for (int i = 0; i < x->nin; i++)
            for (int j = i + 1; j < x->nin; j++) EXPECT_NE(x->fanin[i], x->fanin[j]);
        node_t *y = node_duplicate(x);
        node_merge_adjacent_cubes(y);
        EXPECT_EQ(tt(y), before) << seed;
        EXPECT_LE(node_num_literal(y), node_num_literal(x));
        node_release(y);
        node_release(x);
    }
}

// Nodes wider than a word of pins, and wider than the pin maps kept on the
// stack: the minimum base keeps exactly the inputs some cube reads, in
// their order, and the function, checked by evaluation on random rows;
// the cover moved onto a wider base (inputs in another order, some
// unread) computes the same.
TEST_F(Random, MinimumBaseOfWideNodes)
{
    std::vector<node_t *> wide;
    for (int i = 0; i < 90; i++) wide.push_back(add_pi(net, ("w" + std::to_string(i)).c_str()));
    for (unsigned seed = 1; seed <= 40; seed++) {
        rng.seed(seed);
        int n = 60 + pick(31);
        std::vector<node_t *> fanins(wide.begin(), wide.begin() + n);
        std::vector<std::string> cubes;
        int count = 1 + pick(5);
        for (int k = 0; k < count; k++) {
            std::string t((size_t)n, '-');
            for (int i = 0; i < n; i++)
                if (pick(8) == 0) t[(size_t)i] = "01"[pick(2)];
            t[(size_t)pick(n)] = "01"[pick(2)];
            cubes.push_back(t);
        }
        // The inputs read by the cubes that lie in no other (a cube in
        // another is dropped, and with it what only it read).
        auto inside = [&](const std::string &a, const std::string &b) {
            for (int i = 0; i < n; i++)
                if (b[(size_t)i] != '-' && b[(size_t)i] != a[(size_t)i]) return false;
            return true;
        };
        std::vector<bool> read((size_t)n, false);
        for (size_t a = 0; a < cubes.size(); a++) {
            bool dropped = false;
            for (size_t b = 0; b < cubes.size() && !dropped; b++)
                dropped = b != a && cubes[a] != cubes[b] && inside(cubes[a], cubes[b]);
            if (dropped) continue;
            for (int i = 0; i < n; i++)
                if (cubes[a][(size_t)i] != '-') read[(size_t)i] = true;
        }
        node_t *x = make(fanins, cubes);
        x->type = INTERNAL;
        std::vector<std::map<node_t *, bool>> rows(64);
        for (auto &row : rows)
            for (node_t *w : wide) row[w] = pick(2) == 1;
        std::vector<bool> before;
        for (const auto &row : rows) before.push_back(value(x, row));
        node_minimum_base(x);
        std::vector<node_t *> expect;
        for (int i = 0; i < n; i++)
            if (read[(size_t)i]) expect.push_back(fanins[(size_t)i]);
        ASSERT_EQ(x->nin, (int)expect.size()) << seed;
        for (int i = 0; i < x->nin; i++) EXPECT_EQ(x->fanin[i], expect[(size_t)i]) << seed;
        for (size_t r = 0; r < rows.size(); r++) EXPECT_EQ(value(x, rows[r]), before[r]) << "seed " << seed;
        std::vector<node_t *> base(wide.rbegin(), wide.rend());
        cover_t *F = node_cover_on_base(x, base.data(), (int)base.size());
        node_t *moved = node_from_cover(F, node_array_copy(base.data(), (int)base.size()), (int)base.size());
        moved->type = INTERNAL;
        for (size_t r = 0; r < rows.size(); r++) EXPECT_EQ(value(moved, rows[r]), before[r]) << "seed " << seed;
        node_release(moved);
        node_release(x);
    }
}

TEST_F(Random, CofactorsMatchFixedInputs)
{
    for (unsigned seed = 1; seed <= 300; seed++) {
        rng.seed(seed);
        node_t *f = random_function(pis);
        node_t *x = pis[(size_t)pick(5)], *y = pis[(size_t)pick(5)];
        int px = pick(2), py = pick(2);
        node_t *lx = node_literal(x, px), *ly = node_literal(y, py);
        node_t *c = node_and(lx, ly); // a cube, or 0 when x = y with opposite phases
        node_t *cof = node_function(c) == NODE_0 ? nullptr : node_cofactor(f, c);
        node_t *cl = node_cofactor_literal(f, x, px);
        for (uint32_t row = 0; row < 32; row++) {
            std::map<node_t *, bool> m, fixed, fixed1;
            for (size_t i = 0; i < 5; i++) m[pis[i]] = (row >> i) & 1u;
            fixed = m;
            fixed[x] = px;
            fixed1 = fixed;
            if (cof != nullptr) {
                fixed[y] = py;
                EXPECT_EQ(value(cof, m), value(f, fixed)) << "seed " << seed << " row " << row;
            }
            EXPECT_EQ(value(cl, m), value(f, fixed1)) << "seed " << seed << " row " << row;
        }
        for (node_t *n : {lx, ly, c, cof, cl, f}) node_release(n);
    }
}

// Whether some cube of x lies in another (or twice in it): a cube a lies in
// b when every literal of b is also one of a.
static bool has_contained_cube(node_t *x)
{
    for (int i = 0; i < node_num_cube(x); i++)
        for (int j = 0; j < node_num_cube(x); j++) {
            if (i == j) continue;
            bool inside = true;
            for (int pin = 0; pin < x->nin && inside; pin++) {
                int lb = node_get_literal(node_get_cube(x, j), pin);
                inside = lb == NODE_LIT_ABSENT || lb == node_get_literal(node_get_cube(x, i), pin);
            }
            if (inside) return true;
        }
    return false;
}

// The split of a cover on one fanin: f = x p + x' n + rest, without x, and
// each part, marked free of contained cubes as every minimum-base node is,
// really is free of them (later steps trust the mark and skip the pass).
// Covers of up to eight cubes over five inputs come in every order, so
// parts both in and out of the containment pass's order are met.
TEST_F(Random, AlgebraicCofactorRebuildsTheCover)
{
    int trusted = 0;
    for (unsigned seed = 1; seed <= 400; seed++) {
        rng.seed(seed);
        node_t *f = random_node(pis, 5, 8);
        node_minimum_base(f);
        if (f->nin == 0) {
            node_release(f);
            continue;
        }
        node_t *x = f->fanin[pick(f->nin)];
        node_t *p = nullptr, *n = nullptr, *rest = nullptr;
        node_algebraic_cofactor(f, x, &p, &n, &rest);
        node_t *lx = node_literal(x, 1);
        tt_t tx = tt(lx);
        node_release(lx);
        tt_t rebuilt = op(op(op(tx, tt(p), 0), op(negate(tx), tt(n), 0), 1), tt(rest), 1);
        EXPECT_EQ(rebuilt, tt(f)) << "seed " << seed;
        for (node_t *part : {p, n, rest}) {
            expect_valid(part);
            EXPECT_EQ(node_fanin_position(part, x), -1) << "seed " << seed;
            if (part->scc_minimal) {
                trusted++;
                EXPECT_FALSE(has_contained_cube(part)) << "seed " << seed;
            }
        }
        for (node_t *k : {f, p, n, rest}) node_release(k);
    }
    EXPECT_GT(trusted, 300);
}

TEST_F(Random, DivisionSatisfiesFEqualsQGPlusR)
{
    int nonzero = 0;
    for (unsigned seed = 1; seed <= 500; seed++) {
        rng.seed(seed);
        node_t *f = random_function(pis);
        // divisors: random functions, cubes and literals, and real factors of f
        node_t *g;
        switch (seed % 4) {
        case 0: g = random_function(pis); break;
        case 1: g = node_literal(pis[(size_t)pick(5)], pick(2)); break;
        case 2: {
            node_t *h = random_function(pis);
            node_t *k = random_function(pis);
            node_t *hk = node_and(h, k);
            node_t *sum = node_or(hk, f);
            node_release(f);
            f = sum;
            g = h;
            node_release(k);
            node_release(hk);
            break;
        }
        default: g = node_largest_cube_divisor(f); break;
        }
        node_t *r = nullptr;
        node_t *q = node_div(f, g, &r);
        tt_t tf = tt(f), tq = tt(q), tg = tt(g), tr = tt(r);
        EXPECT_EQ(op(op(tq, tg, 0), tr, 1), tf) << "seed " << seed;
        if (node_function(q) != NODE_0) nonzero++;
        node_t *q2 = node_div(f, g, nullptr);
        EXPECT_EQ(tt(q2), tq);
        for (node_t *n : {f, g, q, r, q2}) node_release(n);
    }
    EXPECT_GT(nonzero, 100); // the divisors are not all rejected
}

TEST_F(Random, SubstituteAndCollapseInsideANetwork)
{
    int changed = 0;
    for (unsigned seed = 1; seed <= 200; seed++) {
        rng.seed(seed);
        node_t *g = random_function(pis);
        if (g->nin == 0) {
            node_release(g);
            continue;
        }
        network_add_node(net, g);
        // f = g-free function that often contains g algebraically
        node_t *h = random_function(pis), *k = random_function(pis);
        node_t *hg = node_and(h, g);
        node_t *f = node_or(hg, k);
        for (node_t *n : {h, k, hg}) node_release(n);
        network_add_node(net, f);
        node_t *o = network_add_primary_output(net, f);
        tt_t before = tt(o);
        changed += node_substitute(f, g, (int)(seed & 1));
        EXPECT_TRUE(consistent(net)) << seed;
        EXPECT_EQ(tt(o), before) << "substitute, seed " << seed;
        // collapsing g back into f keeps the function too
        node_absorb_fanin(f, g);
        EXPECT_EQ(node_fanin_position(f, g), -1);
        EXPECT_TRUE(consistent(net)) << seed;
        EXPECT_EQ(tt(o), before) << "collapse, seed " << seed;
        network_delete_node(net, o);
        network_delete_node(net, f);
        network_delete_node(net, g);
        EXPECT_TRUE(consistent(net));
    }
    EXPECT_GT(changed, 20);
}

TEST_F(Random, InvertAndEditsKeepOutputsAndConsistency)
{
    for (unsigned seed = 1; seed <= 60; seed++) {
        rng.seed(seed);
        network_t *n = network_alloc();
        std::vector<node_t *> pool;
        for (int i = 0; i < 4; i++) {
            std::string name = "i" + std::to_string(i);
            pool.push_back(add_pi(n, name.c_str()));
        }
        std::vector<node_t *> inner;
        for (int i = 0; i < 12; i++) {
            node_t *x = random_function(pool);
            network_add_node(n, x);
            pool.push_back(x);
            inner.push_back(x);
        }
        for (int i = 0; i < 4; i++) network_add_primary_output(n, inner[(size_t)pick((int)inner.size())]);
        ASSERT_TRUE(consistent(n)) << seed;
        std::vector<node_t *> ins = list_nodes(n->pi);
        auto outputs = [&]() {
            std::vector<tt_t> t;
            for (node_t *po : list_nodes(n->po)) t.push_back(table(po, ins));
            return t;
        };
        auto before = outputs();
        for (int step = 0; step < 8; step++) {
            node_t *x = inner[(size_t)pick((int)inner.size())];
            switch (pick(4)) {
            case 0: node_invert(x); break;
            case 1: {
                network_t *copy = network_dup(n);
                EXPECT_TRUE(consistent(copy)) << seed;
                network_free(copy);
                break;
            }
            case 2: node_merge_adjacent_cubes(x); break;
            default: {
                // re-express a node through another that precedes it
                node_t *y = inner[(size_t)pick((int)inner.size())];
                array_t *tfo = network_tfo(x, 1000);
                bool reaches = x == y;
                for (int k = 0; k < array_n(tfo); k++) reaches |= array_fetch(node_t *, tfo, k) == y;
                array_release(tfo);
                if (!reaches) node_substitute(x, y, 1);
                break;
            }
            }
            ASSERT_TRUE(consistent(n)) << "seed " << seed << " step " << step;
            EXPECT_EQ(outputs(), before) << "seed " << seed << " step " << step;
        }
        // delete whatever feeds nothing, and check after every deletion
        bool again = true;
        while (again) {
            again = false;
            for (node_t *x : list_nodes(n->nodes)) {
                if (x->type == INTERNAL && node_num_fanout(x) == 0) {
                    network_delete_node(n, x);
                    ASSERT_TRUE(consistent(n)) << seed;
                    again = true;
                }
            }
        }
        EXPECT_EQ(outputs(), before) << seed;
        network_free(n);
    }
}
