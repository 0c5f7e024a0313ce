// Range of fanin functions: the hand cases of constants, single functions,
// independent and dependent pairs, and the oracle: for random vectors of
// functions over four variables the range node is exactly the set of value
// combinations found by enumerating every input, and its cover is the one
// the plain AND and OR of the splits build, cube for cube.
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "bdd_oracle.h"
#include "optim/BDD/bdd.h"
#include "simp_test_util.h"

namespace {

struct RangeTest : st::OptimTest {
    bdd_manager_t *m = nullptr;
    std::vector<node_t *> x; // fanin nodes standing for the functions
    void SetUp() override
    {
        st::OptimTest::SetUp();
        m = bdd_start(4);
        for (int i = 0; i < 16; i++) {
            node_t *n = node_allocate();
            n->name = dup_string(("x" + std::to_string(i)).c_str());
            x.push_back(n);
        }
    }
    void TearDown() override
    {
        for (node_t *n : x) node_release(n);
        bdd_manager_free(m);
        st::OptimTest::TearDown();
    }
    bdd_t *var(int i) { return bdd_get_variable(m, i); }
    // A function of the four variables from its truth table (bit p of the
    // mask: the value at the input whose bits are p).
    bdd_t *from_table(unsigned mask)
    {
        bdd_t *acc = bdd_zero(m);
        for (unsigned p = 0; p < 16; p++) {
            if (!((mask >> p) & 1)) continue;
            bdd_t *cube = bdd_cube_of(m, 4, [&](int i) { return std::pair<int, int>{i, (int)((p >> i) & 1)}; });
            acc = bdd_or_releasing(acc, cube);
        }
        return acc;
    }
    node_t *range(const std::vector<bdd_t *> &fs)
    {
        array_t *F = array_new(sizeof(bdd_t *), 4);
        array_t *N = array_new(sizeof(node_t *), 4);
        for (size_t i = 0; i < fs.size(); i++) {
            array_insert_last(bdd_t *, F, fs[i]);
            array_insert_last(node_t *, N, x[i]);
        }
        return fanin_range(F, N, m, nullptr);
    }
    // The value tuples the functions given by truth tables take, found by
    // enumerating every input.
    std::set<unsigned> enumerated(const std::vector<unsigned> &tables)
    {
        std::set<unsigned> out;
        for (unsigned in = 0; in < 16; in++) {
            unsigned tuple = 0;
            for (size_t i = 0; i < tables.size(); i++) tuple |= ((tables[i] >> in) & 1u) << i;
            out.insert(tuple);
        }
        return out;
    }
    node_t *range_of_tables(const std::vector<unsigned> &tables)
    {
        std::vector<bdd_t *> fs;
        for (unsigned t : tables) fs.push_back(from_table(t));
        return range(fs);
    }
    // The range node's on-set as value tuples over x0 .. x(k-1).
    std::set<unsigned> tuples(node_t *r, int k)
    {
        std::set<unsigned> out;
        for (unsigned t = 0; t < (1u << k); t++) {
            std::unordered_map<node_t *, int> v;
            for (int i = 0; i < k; i++) v[x[(size_t)i]] = (int)((t >> i) & 1);
            for (int i = 0; i < r->nin; i++) EXPECT_TRUE(v.count(r->fanin[i]));
            if (st::eval_node(r, v)) out.insert(t);
        }
        return out;
    }
};

TEST_F(RangeTest, HandCases)
{
    struct Case {
        const char *what;
        std::vector<unsigned> tables; // truth tables over p0..p3
        std::set<unsigned> expected;  // tuples over x0, x1, ...
    };
    const unsigned p = 0xaaaa, q = 0xcccc, r = 0xf0f0;
    const std::vector<Case> cases = {
        {"all constant", {0xffff, 0x0000, 0xffff}, {0b101}},
        {"one free function", {p}, {0, 1}},
        {"free function and a constant", {p, 0xffff}, {0b10, 0b11}},
        {"disjoint supports", {p, q}, {0, 1, 2, 3}},
        {"same input", {p, p}, {0b00, 0b11}},
        {"pq and p+q", {p & q, p | q}, {0b00, 0b10, 0b11}},
        {"three in one group", {p & q, p | q, p}, {0b000, 0b110, 0b010, 0b111}},
        {"group and a loner", {p, p ^ 0xffff, r}, {0b001, 0b010, 0b101, 0b110}},
    };
    for (const Case &c : cases) {
        std::vector<bdd_t *> fs;
        for (unsigned t : c.tables) fs.push_back(from_table(t));
        node_t *res = range(fs);
        EXPECT_EQ(tuples(res, (int)c.tables.size()), c.expected) << c.what;
        node_release(res);
    }
}

TEST_F(RangeTest, RandomVectorsMatchEnumeration)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 150; round++) {
        int k = 2 + (int)(rng() % 5);
        std::vector<unsigned> tables;
        for (int i = 0; i < k; i++) {
            unsigned t;
            switch (rng() % 6) {
            case 0: t = rng() % 2 ? 0xffff : 0; break;              // constant
            case 1: t = 0xaaaau >> 0 ^ (rng() % 2 ? 0xffff : 0); break; // a literal
            case 2: t = tables.empty() ? 0xcccc : tables[rng() % tables.size()]; break; // a repeat
            default: t = rng() & 0xffff; break;
            }
            tables.push_back(t & 0xffff);
        }
        std::set<unsigned> expected = enumerated(tables);
        node_t *res = range_of_tables(tables);
        EXPECT_EQ(tuples(res, k), expected) << "round " << round;
        node_release(res);
    }
}

// Long vectors drawn from few functions: the splits meet the same cofactored
// vectors many times over.
TEST_F(RangeTest, LongVectorsOfRepeatedFunctionsMatchEnumeration)
{
    std::mt19937 rng(5);
    const unsigned pool[] = {0xaaaa, 0xcccc, 0xa0a0, 0x6666, 0xfe80, 0x1ee1, 0x0ff0, 0x8001};
    for (int round = 0; round < 200; round++) {
        int k = 6 + (int)(rng() % 5);
        std::vector<unsigned> tables;
        for (int i = 0; i < k; i++) {
            unsigned t = pool[rng() % 8];
            if (rng() % 4 == 0) t ^= 0xffff;
            tables.push_back(t);
        }
        std::set<unsigned> expected = enumerated(tables);
        node_t *res = range_of_tables(tables);
        ASSERT_EQ(tuples(res, k), expected) << "round " << round;
        node_release(res);
    }
}

// Functions of ten variables in a manager full of garbage: collections,
// which move the live nodes, run while ranges are computed, and the ranges
// stay those found by enumerating every input.
TEST_F(RangeTest, RangesHoldWhileTheManagerCollects)
{
    bdd_manager_t *big = bdd_start(10);
    std::mt19937 rng(3);
    auto from_bits = [&](const std::vector<bool> &table) {
        bdd_t *acc = bdd_zero(big);
        for (unsigned p = 0; p < 1024; p++) {
            if (!table[p]) continue;
            bdd_t *cube = bdd_cube_of(big, 10, [&](int i) { return std::pair<int, int>{i, (int)((p >> i) & 1)}; });
            acc = bdd_or_releasing(acc, cube);
        }
        return acc;
    };
    int collected_inside = 0;
    for (int round = 0; round < 12; round++) {
        std::vector<std::vector<bool>> pool(3, std::vector<bool>(1024));
        for (auto &t : pool)
            for (unsigned p = 0; p < 1024; p++) t[p] = rng() % 3 == 0;
        int k = 6 + round % 3;
        std::vector<std::vector<bool>> tables;
        for (int i = 0; i < k; i++) {
            std::vector<bool> t = pool[rng() % 3];
            if (rng() % 2)
                for (unsigned p = 0; p < 1024; p++) t[p] = !t[p];
            tables.push_back(t);
        }
        std::set<unsigned> expected;
        for (unsigned in = 0; in < 1024; in++) {
            unsigned tuple = 0;
            for (int i = 0; i < k; i++) tuple |= (tables[(size_t)i][in] ? 1u : 0u) << i;
            expected.insert(tuple);
        }
        array_t *F = array_new(sizeof(bdd_t *), k);
        array_t *N = array_new(sizeof(node_t *), k);
        for (int i = 0; i < k; i++) {
            array_insert_last(bdd_t *, F, from_bits(tables[(size_t)i]));
            array_insert_last(node_t *, N, x[(size_t)i]);
        }
        bdd_stats_t before, after;
        bdd_get_stats(big, &before);
        node_t *res = fanin_range(F, N, big, nullptr);
        bdd_get_stats(big, &after);
        if (after.collections > before.collections) collected_inside++;
        ASSERT_EQ(tuples(res, k), expected) << "round " << round;
        node_release(res);
    }
    EXPECT_GT(collected_inside, 0);
    bdd_manager_free(big);
}

// The range of two functions from their generalised cofactors: f2 under
// f1 and under NOT f1, each fixing z where it is constant.
static node_t *plain_range_of_two(bdd_t *f1, bdd_t *f2, node_t *x, node_t *z)
{
    bdd_t *not_f1 = bdd_not(f1);
    bdd_t *c1 = bdd_cofactor(f2, f1), *c0 = bdd_cofactor(f2, not_f1);
    bdd_release(not_f1);
    node_t *halves[2];
    bdd_t *cof[2] = {c0, c1};
    for (int v = 0; v < 2; v++) {
        halves[v] = node_literal(x, v);
        if (bdd_is_tautology(cof[v], 1))
            halves[v] = node_and_release(halves[v], node_literal(z, 1));
        else if (bdd_is_tautology(cof[v], 0))
            halves[v] = node_and_release(halves[v], node_literal(z, 0));
        bdd_release(cof[v]);
    }
    return node_or_release(halves[1], halves[0]);
}

// The range as the plain splits build it: every AND and OR through the node
// operations, no memo, every member of a split cofactored. Consumes the
// functions.
static node_t *plain_range(std::vector<bdd_t *> fs, std::vector<node_t *> ns, bdd_manager_t *m)
{
    node_t *r = node_constant(1);
    std::vector<bdd_t *> F;
    std::vector<node_t *> N;
    for (size_t j = 0; j < fs.size(); j++) {
        if (bdd_is_tautology(fs[j], 1) || bdd_is_tautology(fs[j], 0)) {
            r = node_and_release(r, node_literal(ns[j], bdd_is_tautology(fs[j], 1) ? 1 : 0));
            bdd_release(fs[j]);
        } else {
            F.push_back(fs[j]);
            N.push_back(ns[j]);
        }
    }
    if (F.size() <= 1) {
        for (bdd_t *f : F) bdd_release(f);
        return r;
    }
    array_t *supports = array_new(sizeof(var_set_t *), (int)F.size());
    for (bdd_t *f : F) array_insert_last(var_set_t *, supports, bdd_get_support(f));
    array_t *groups = group_by_shared_support(supports);
    node_t *a = node_constant(1);
    for (int g = 0; g < array_n(groups); g++) {
        var_set_t *group = array_fetch(var_set_t *, groups, g);
        std::vector<int> mem;
        for (int i = 0; i < group->n; i++)
            if (var_set_get_elt(group, i)) mem.push_back(i);
        if (mem.size() == 2) {
            size_t i = (size_t)mem[0], j = (size_t)mem[1];
            a = node_and_release(a, plain_range_of_two(F[i], F[j], N[i], N[j]));
        } else if (mem.size() > 2) {
            bdd_t *f1 = F[(size_t)mem[0]], *not_f1 = bdd_not(f1);
            std::vector<bdd_t *> pf{bdd_one(m)}, nf{bdd_zero(m)};
            std::vector<node_t *> nn{N[(size_t)mem[0]]};
            for (size_t k = 1; k < mem.size(); k++) {
                pf.push_back(bdd_cofactor(F[(size_t)mem[k]], f1));
                nf.push_back(bdd_cofactor(F[(size_t)mem[k]], not_f1));
                nn.push_back(N[(size_t)mem[k]]);
            }
            bdd_release(not_f1);
            a = node_and_release(a, node_or_release(plain_range(pf, nn, m), plain_range(nf, nn, m)));
        }
        var_set_free(group);
    }
    for (int j = 0; j < array_n(supports); j++) var_set_free(array_fetch(var_set_t *, supports, j));
    array_release(supports);
    array_release(groups);
    for (bdd_t *f : F) bdd_release(f);
    return node_and_release(r, a);
}

// Vectors mixing constants, repeats, complements and functions of disjoint
// variable pairs (several groups at once, whose ranges multiply): the range
// is the plain construction's cover, fanins and cubes in the same order, and
// no cube of it lies in another.
TEST_F(RangeTest, CoverIsThePlainSplitsCover)
{
    std::mt19937 rng(23);
    // Functions of p0, p1 only and of p2, p3 only, and of all four.
    const unsigned low[] = {0x8888, 0xeeee, 0x6666, 0x2222, 0x9999};
    const unsigned high[] = {0xf000, 0xfff0, 0x0ff0, 0x00f0, 0xf00f};
    int large = 0;
    for (int round = 0; round < 300; round++) {
        int k = 3 + (int)(rng() % 8);
        std::vector<unsigned> tables;
        for (int i = 0; i < k; i++) {
            unsigned t;
            switch (rng() % 7) {
            case 0: t = rng() % 2 ? 0xffff : 0; break;
            case 1: case 2: t = low[rng() % 5]; break;
            case 3: case 4: t = high[rng() % 5]; break;
            case 5: t = tables.empty() ? 0xcccc : tables[rng() % tables.size()]; break;
            default: t = rng() & 0xffff; break;
            }
            if (rng() % 4 == 0) t ^= 0xffff;
            tables.push_back(t);
        }
        std::vector<bdd_t *> a, b;
        for (unsigned t : tables) {
            a.push_back(from_table(t));
            b.push_back(from_table(t));
        }
        node_t *got = range(a);
        node_t *want = plain_range(b, std::vector<node_t *>(x.begin(), x.begin() + k), m);
        ASSERT_EQ(got->nin, want->nin) << "round " << round;
        for (int i = 0; i < got->nin; i++) ASSERT_EQ(got->fanin[i], want->fanin[i]) << "round " << round;
        ASSERT_EQ(got->F->count, want->F->count) << "round " << round;
        for (int c = 0; c < got->F->count; c++)
            ASSERT_TRUE(set_is_equal(sf_set(got->F, c), sf_set(want->F, c))) << "round " << round << " cube " << c;
        for (int c = 0; c < got->F->count; c++)
            for (int d = 0; d < got->F->count; d++)
                if (c != d) {
                    ASSERT_FALSE(set_is_subset(sf_set(got->F, c), sf_set(got->F, d))) << "round " << round;
                }
        EXPECT_EQ(tuples(got, k), enumerated(tables)) << "round " << round;
        if (got->F->count >= 6) large++;
        node_release(got);
        node_release(want);
    }
    EXPECT_GT(large, 20); // the joins and products were more than single cubes
}

// Chains of functions over neighbouring variables of eight: a group holds
// members that share no variable with its first one, and two-member groups
// of every kind (implied, excluded, free). The range is the plain
// construction's cover, cube for cube, and the tuples found by enumeration.
TEST_F(RangeTest, ChainsOverManyVariablesGiveThePlainSplitsCover)
{
    const int nv = 8;
    bdd_manager_t *big = bdd_start(nv);
    std::mt19937 rng(41);
    // A function of variables v and v + 1 from a 4-bit table.
    auto pair_function = [&](int v, unsigned table) {
        bdd_t *acc = bdd_zero(big);
        for (unsigned p = 0; p < 4; p++) {
            if (!((table >> p) & 1)) continue;
            bdd_t *a = bdd_get_variable(big, v), *b = bdd_get_variable(big, v + 1);
            bdd_t *cube = bdd_and(a, b, (int)(p & 1), (int)((p >> 1) & 1));
            bdd_t *next = bdd_or(acc, cube, 1, 1);
            for (bdd_t *h : {a, b, cube, acc}) bdd_release(h);
            acc = next;
        }
        return acc;
    };
    int apart = 0;
    for (int round = 0; round < 200; round++) {
        int k = 3 + (int)(rng() % 7);
        std::vector<int> low;
        std::vector<unsigned> table;
        for (int i = 0; i < k; i++) {
            low.push_back((int)(rng() % (nv - 1)));
            unsigned t = rng() % 14 + 1; // neither constant
            table.push_back(t);
        }
        for (int i = 1; i < k; i++)
            if (std::abs(low[(size_t)i] - low[0]) > 1) apart++;
        std::vector<bdd_t *> a, b;
        for (int i = 0; i < k; i++) {
            a.push_back(pair_function(low[(size_t)i], table[(size_t)i]));
            b.push_back(pair_function(low[(size_t)i], table[(size_t)i]));
        }
        std::vector<node_t *> nodes(x.begin(), x.begin() + k);
        array_t *F = array_new(sizeof(bdd_t *), k), *N = array_new(sizeof(node_t *), k);
        for (int i = 0; i < k; i++) {
            array_insert_last(bdd_t *, F, a[(size_t)i]);
            array_insert_last(node_t *, N, nodes[(size_t)i]);
        }
        node_t *got = fanin_range(F, N, big, nullptr);
        node_t *want = plain_range(b, nodes, big);
        ASSERT_EQ(got->nin, want->nin) << "round " << round;
        for (int i = 0; i < got->nin; i++) ASSERT_EQ(got->fanin[i], want->fanin[i]) << "round " << round;
        ASSERT_EQ(got->F->count, want->F->count) << "round " << round;
        for (int c = 0; c < got->F->count; c++)
            ASSERT_TRUE(set_is_equal(sf_set(got->F, c), sf_set(want->F, c))) << "round " << round << " cube " << c;
        std::set<unsigned> expected;
        for (unsigned in = 0; in < (1u << nv); in++) {
            unsigned tuple = 0;
            for (int i = 0; i < k; i++) {
                unsigned p = (in >> low[(size_t)i]) & 3u;
                tuple |= ((table[(size_t)i] >> p) & 1u) << i;
            }
            expected.insert(tuple);
        }
        EXPECT_EQ(tuples(got, k), expected) << "round " << round;
        node_release(got);
        node_release(want);
    }
    EXPECT_GT(apart, 100);
    bdd_manager_free(big);
}

// n free inputs and their parity: the range is every tuple whose last bit is
// the parity of the others, 2^n cubes that no two merge. Up to the cube
// bound it is computed exactly; past it the call gives up with the whole
// space, which still holds every tuple the functions take.
TEST_F(RangeTest, TangledWideVectorsPastTheBoundGiveTheWholeSpace)
{
    for (int n : {3, 12, 13, 14}) {
        bdd_manager_t *big = bdd_start(n);
        array_t *F = array_new(sizeof(bdd_t *), n + 1);
        array_t *N = array_new(sizeof(node_t *), n + 1);
        bdd_t *parity = bdd_zero(big);
        for (int i = 0; i < n; i++) {
            bdd_t *v = bdd_get_variable(big, i);
            bdd_t *next = bdd_xor(parity, v);
            bdd_release(parity);
            parity = next;
            array_insert_last(bdd_t *, F, v);
            array_insert_last(node_t *, N, x[(size_t)i]);
        }
        array_insert_last(bdd_t *, F, parity);
        array_insert_last(node_t *, N, x[(size_t)n]);
        node_t *res = fanin_range(F, N, big, nullptr);
        std::set<unsigned> got = tuples(res, n + 1);
        if (n <= 12) {
            EXPECT_EQ(got.size(), 1u << n) << n;
            for (unsigned t : got) EXPECT_EQ(__builtin_popcount(t) % 2, 0) << n << " tuple " << t;
            EXPECT_EQ(node_num_cube(res), 1 << n) << n;
        } else {
            EXPECT_EQ(got.size(), 2u << n) << n;
        }
        node_release(res);
        bdd_manager_free(big);
    }
}

TEST_F(RangeTest, GroupsJoinFunctionsThroughSharedVariables)
{
    // Supports {0}, {1}, {0, 2}, {3}, {2}: groups {0, 2, 4}, {1}, {3}.
    const std::vector<std::vector<int>> supports = {{0}, {1}, {0, 2}, {3}, {2}};
    array_t *S = array_new(sizeof(var_set_t *), 5);
    for (const auto &s : supports) {
        var_set_t *set = var_set_new(4);
        for (int i : s) var_set_set_elt(set, i);
        array_insert_last(var_set_t *, S, set);
    }
    array_t *groups = group_by_shared_support(S);
    std::vector<std::vector<int>> got;
    for (int g = 0; g < array_n(groups); g++) {
        var_set_t *set = array_fetch(var_set_t *, groups, g);
        std::vector<int> members;
        for (int i = 0; i < 5; i++)
            if (var_set_get_elt(set, i)) members.push_back(i);
        got.push_back(members);
        var_set_free(set);
    }
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{0, 2, 4}, {1}, {3}}));
    for (int i = 0; i < array_n(S); i++) var_set_free(array_fetch(var_set_t *, S, i));
    array_release(S);
    array_release(groups);
}

// The groups against the plain joining: each variable in turn merges every
// later set holding it into the first, and a group is the functions whose
// support meets a merged set. Random supports over one to three words, some
// empty, some sharing many variables and some none.
static std::vector<std::vector<int>> plain_groups(const std::vector<std::vector<int>> &supports, int nvars)
{
    std::vector<std::vector<bool>> copies;
    for (const auto &s : supports) {
        std::vector<bool> c((size_t)nvars, false);
        for (int v : s) c[(size_t)v] = true;
        copies.push_back(c);
    }
    for (int v = 0; v < nvars; v++) {
        size_t first = copies.size();
        for (size_t k = 0; k < copies.size() && first == copies.size(); k++)
            if (copies[k][(size_t)v]) first = k;
        for (size_t k = first + 1; k < copies.size();) {
            if (copies[k][(size_t)v]) {
                for (int u = 0; u < nvars; u++)
                    if (copies[k][(size_t)u]) copies[first][(size_t)u] = true;
                copies.erase(copies.begin() + (long)k);
            } else {
                k++;
            }
        }
    }
    std::vector<std::vector<int>> groups;
    for (const auto &c : copies) {
        std::vector<int> members;
        for (size_t i = 0; i < supports.size(); i++)
            for (int v : supports[i])
                if (c[(size_t)v]) {
                    members.push_back((int)i);
                    break;
                }
        groups.push_back(members);
    }
    return groups;
}

TEST_F(RangeTest, GroupsMatchThePlainJoiningOnRandomSupports)
{
    std::mt19937 rng(606);
    for (int round = 0; round < 300; round++) {
        int nvars = 1 + (int)(rng() % 90), count = 1 + (int)(rng() % 30);
        int per = 1 + (int)(rng() % 4);
        std::vector<std::vector<int>> supports;
        array_t *S = array_new(sizeof(var_set_t *), count);
        for (int i = 0; i < count; i++) {
            std::vector<int> s;
            var_set_t *set = var_set_new(nvars);
            int size = rng() % 8 == 0 ? 0 : 1 + (int)(rng() % (unsigned)per);
            for (int k = 0; k < size; k++) {
                int v = (int)(rng() % (unsigned)nvars);
                if (!var_set_get_elt(set, v)) s.push_back(v);
                var_set_set_elt(set, v);
            }
            supports.push_back(s);
            array_insert_last(var_set_t *, S, set);
        }
        array_t *groups = group_by_shared_support(S);
        std::vector<std::vector<int>> got;
        for (int g = 0; g < array_n(groups); g++) {
            var_set_t *set = array_fetch(var_set_t *, groups, g);
            std::vector<int> members;
            for (int i = 0; i < count; i++)
                if (var_set_get_elt(set, i)) members.push_back(i);
            got.push_back(members);
            var_set_free(set);
        }
        ASSERT_EQ(got, plain_groups(supports, nvars)) << "round " << round;
        for (int i = 0; i < array_n(S); i++) var_set_free(array_fetch(var_set_t *, S, i));
        array_release(S);
        array_release(groups);
    }
}

} // namespace

// Sums of random cubes over many variables, whose cofactors by one another
// take millions of table lookups each: a call on a group of them gives up
// with the whole space, and stops near the bound of steps instead of
// finishing the cofactor that passed it (one such cofactor took many times
// the bound before the call looked at its count).
TEST_F(RangeTest, CallsPastTheStepBoundStopNearIt)
{
    const int n = 28;
    bdd_manager_t *big = bdd_start(n);
    std::mt19937 rng(23);
    auto sum_of_cubes = [&](int cubes, int width) {
        bdd_t *acc = bdd_zero(big);
        for (int c = 0; c < cubes; c++) {
            // The variable is drawn before its phase.
            bdd_t *cube = bdd_cube_of(big, width, [&](int) {
                int v = (int)(rng() % n);
                return std::pair<int, int>{v, (int)(rng() & 1)};
            });
            acc = bdd_or_releasing(acc, cube);
        }
        return acc;
    };
    std::vector<bdd_t *> fs;
    for (int i = 0; i < 3; i++) fs.push_back(sum_of_cubes(80, 7));
    // The plain cofactors the first split needs, fresh.
    uint32_t before = bdd_adhoc_lookups(big);
    bdd_t *c1 = bdd_cofactor(fs[1], fs[0]);
    bdd_t *c2 = bdd_cofactor(fs[2], fs[0]);
    uint32_t plain = bdd_adhoc_lookups(big) - before;
    bdd_release(c1);
    bdd_release(c2);
    ASSERT_GT(plain, 4 * FANIN_RANGE_STEP_LIMIT) << "the functions no longer pass the bound";
    array_t *F = array_new(sizeof(bdd_t *), 4);
    array_t *N = array_new(sizeof(node_t *), 4);
    for (size_t i = 0; i < fs.size(); i++) {
        array_insert_last(bdd_t *, F, fs[i]);
        array_insert_last(node_t *, N, x[i]);
    }
    before = bdd_adhoc_lookups(big);
    node_t *res = fanin_range(F, N, big, nullptr);
    uint32_t spent = bdd_adhoc_lookups(big) - before;
    EXPECT_EQ(tuples(res, 3).size(), 8u);
    EXPECT_LE(spent, FANIN_RANGE_STEP_LIMIT + FANIN_RANGE_STEP_LIMIT / 10);
    EXPECT_EQ(big->lookups_armed, 0);
    node_release(res);
    bdd_manager_free(big);
}
