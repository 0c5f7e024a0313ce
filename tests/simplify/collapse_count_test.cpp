// The count that lets a compatible don't care give up a collapse before
// forming it: it must say "more than the bound" exactly when collapsing
// the fanin really keeps more cubes than that, so that giving up early
// leaves the same don't care as forming the collapse and then giving up.
#include "net_test_util.h"

#include "optim/SIMPLIFY/simplify.h"

#include <random>
#include <string>
#include <vector>

namespace {

using nt::add;
using nt::add_pi;

// Cubes left by collapsing g into a copy of f (outside the network).
int collapsed_cubes(node_t *f, node_t *g)
{
    node_t *copy = node_duplicate(f);
    EXPECT_EQ(node_absorb_fanin(copy, g), 1);
    int n = node_num_cube(copy);
    node_release(copy);
    return n;
}

std::string random_cube(std::mt19937 &rng, int width, int density)
{
    std::string s(width, '-');
    for (char &c : s) {
        int r = (int)(rng() % 100);
        if (r < density) c = (rng() & 1) ? '1' : '0';
    }
    return s;
}

// No cube of the cover lies inside another (nor equals it).
bool scc_minimal(const std::vector<std::string> &cubes)
{
    for (size_t i = 0; i < cubes.size(); i++)
        for (size_t j = 0; j < cubes.size(); j++) {
            if (i == j) continue;
            bool inside = true;
            for (size_t v = 0; v < cubes[i].size() && inside; v++)
                inside = cubes[j][v] == '-' || cubes[j][v] == cubes[i][v];
            if (inside) return false;
        }
    return true;
}

// Random covers sharing inputs with the collapsed fanin, and the count
// checked at every bound around the true one.
TEST(CollapseCount, AgreesWithTheCollapseAtEveryBound)
{
    std::mt19937 rng(20261216);
    for (int trial = 0; trial < 300; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        network_t *net = network_alloc();
        std::vector<node_t *> x;
        for (int i = 0; i < 8; i++) x.push_back(add_pi(net, ("x" + std::to_string(i)).c_str()));
        // g reads x0 .. x5, f reads g and x2 .. x7: two inputs in common.
        std::vector<std::string> gc, fc;
        int ng = 1 + (int)(rng() % 6), nf = 1 + (int)(rng() % 7);
        for (int k = 0; k < ng; k++) {
            std::string cube = random_cube(rng, 6, 45);
            if (cube.find_first_not_of('-') != std::string::npos) gc.push_back(cube);
        }
        for (int k = 0; k < nf; k++) fc.push_back(random_cube(rng, 7, 40));
        node_t *g = add(net, "g", {x[0], x[1], x[2], x[3], x[4], x[5]}, gc);
        if (gc.empty()) {
            network_free(net);
            continue;
        }
        node_t *f = add(net, "f", {g, x[2], x[3], x[4], x[5], x[6], x[7]}, fc);
        if (node_fanin_position(f, g) < 0) {
            network_free(net);
            continue;
        }
        const int truth = collapsed_cubes(f, g);
        // A fanin whose cover holds a cube inside another may be copied
        // into the collapse as it is: the count, of the cubes no other
        // holds, may then be lower, never higher.
        const bool minimal = scc_minimal(gc);
        for (long bound : {0L, (long)truth - 2, (long)truth - 1, (long)truth, (long)truth + 1, 1000L}) {
            if (bound < 0) continue;
            int said = odc_collapse_exceeds(f, g, bound);
            if (minimal) {
                EXPECT_EQ(said, truth > bound ? 1 : 0) << "bound " << bound << ", collapse keeps " << truth;
            } else if (said) {
                EXPECT_GT(truth, bound);
            }
        }
        network_free(net);
    }
}

// Collapses over more than 32 variables (a cube then spans two words) with
// hundreds of cubes, many held by others: f's cubes and g's share inputs,
// so products fall inside f's own cubes and inside each other.
TEST(CollapseCount, AgreesOnWideCollapsesWithManyHeldCubes)
{
    std::mt19937 rng(20261217);
    for (int trial = 0; trial < 40; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        network_t *net = network_alloc();
        std::vector<node_t *> x;
        for (int i = 0; i < 44; i++) x.push_back(add_pi(net, ("x" + std::to_string(i)).c_str()));
        // g reads x0 .. x29, f reads g and x14 .. x43.
        std::vector<node_t *> g_in(x.begin(), x.begin() + 30);
        std::vector<std::string> gc, fc;
        int ng = 4 + (int)(rng() % 20), nf = 6 + (int)(rng() % 30);
        for (int k = 0; k < ng; k++) {
            std::string cube = random_cube(rng, 30, 8 + (int)(rng() % 10));
            if (cube.find_first_not_of('-') != std::string::npos) gc.push_back(cube);
        }
        for (int k = 0; k < nf; k++) {
            std::string cube = random_cube(rng, 31, 6 + (int)(rng() % 12));
            if (k % 3 == 0) cube[0] = '1';
            if (k % 3 == 1) cube[0] = '0';
            fc.push_back(cube);
        }
        if (gc.empty() || !scc_minimal(gc)) {
            network_free(net);
            continue;
        }
        node_t *g = add(net, "g", g_in, gc);
        std::vector<node_t *> f_in{g};
        f_in.insert(f_in.end(), x.begin() + 14, x.end());
        node_t *f = add(net, "f", f_in, fc);
        if (node_fanin_position(f, g) < 0) {
            network_free(net);
            continue;
        }
        const int truth = collapsed_cubes(f, g);
        for (long bound : {0L, (long)truth / 2, (long)truth - 1, (long)truth, (long)truth + 1}) {
            if (bound < 0) continue;
            EXPECT_EQ(odc_collapse_exceeds(f, g, bound), truth > bound ? 1 : 0)
                << "bound " << bound << ", collapse keeps " << truth;
        }
        network_free(net);
    }
}

// g is an OR of twelve two-literal cubes over inputs of its own, so its
// complement has 4,096 cubes. Four cubes of f that read g low pair with
// all of them; whether the products survive depends on what else f holds.
TEST(CollapseCount, CountsWideComplementsProducts)
{
    struct Case {
        const char *name;
        std::vector<std::string> f_cubes; // over g a b c d
        long bound;
        int expect;
    };
    const Case cases[] = {
        // 4 x 4,096 distinct products, each kept.
        {"products kept", {"01---", "0-1--", "0--1-", "0---1", "11111"}, 5000, 1},
        {"products kept, bound above", {"01---", "0-1--", "0--1-", "0---1", "11111"}, 20000, 0},
        // Cubes a, b, c, d of their own hold every product: five cubes left.
        {"products held", {"01---", "0-1--", "0--1-", "0---1", "-1---", "--1--", "---1-", "----1", "1----"}, 5000, 0},
        // Only a and b held: the products with c and d, 8,192, stay.
        {"half held", {"01---", "0-1--", "0--1-", "0---1", "-1---", "--1--"}, 5000, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        network_t *net = network_alloc();
        std::vector<node_t *> pairs;
        std::vector<std::string> or_cubes;
        for (int i = 0; i < 12; i++) {
            pairs.push_back(add_pi(net, ("p" + std::to_string(i)).c_str()));
            pairs.push_back(add_pi(net, ("q" + std::to_string(i)).c_str()));
            std::string cube(24, '-');
            cube[(size_t)(2 * i)] = cube[(size_t)(2 * i + 1)] = '1';
            or_cubes.push_back(cube);
        }
        node_t *a = add_pi(net, "a"), *b = add_pi(net, "b"), *c = add_pi(net, "c"), *d = add_pi(net, "d");
        node_t *g = add(net, "g", pairs, or_cubes);
        node_t *f = add(net, "f", {g, a, b, c, d}, k.f_cubes);
        EXPECT_EQ(odc_collapse_exceeds(f, g, k.bound), k.expect);
        const int truth = collapsed_cubes(f, g);
        EXPECT_EQ(truth > k.bound ? 1 : 0, k.expect) << "collapse keeps " << truth;
        network_free(net);
    }
}

} // namespace
