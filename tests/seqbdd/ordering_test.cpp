// Order of the next-state functions: hand-made supports with known best
// orders, and the search at full depth against the minimum over every
// permutation; the priority queue against a sorted list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "optim/SEQBDD/seqbdd.h"

namespace {

struct Supports {
    array_t *a;
    explicit Supports(const std::vector<std::string> &rows)
    {
        a = array_new(sizeof(var_set_t *), 4);
        for (const std::string &r : rows) {
            var_set_t *v = var_set_new((int)r.size());
            for (size_t j = 0; j < r.size(); j++)
                if (r[j] == '1') var_set_set_elt(v, (int)j);
            array_insert_last(var_set_t *, a, v);
        }
    }
    ~Supports()
    {
        for (int i = 0; i < array_n(a); i++) var_set_free(array_fetch(var_set_t *, a, i));
        array_release(a);
    }
};

std::vector<int> run_order(const Supports &s, int depth, int verbosity = 0)
{
    seq_verify_options_t options{};
    options.ordering_depth = depth;
    options.verbosity = verbosity;
    array_t *order = order_transition_functions(s.a, &options);
    std::vector<int> out;
    for (int i = 0; i < array_n(order); i++) out.push_back(array_fetch(int, order, i));
    array_release(order);
    return out;
}

int cost_of(const Supports &s, const std::vector<int> &order)
{
    array_t *a = array_new(sizeof(int), 4);
    for (int i : order) array_insert_last(int, a, i);
    int c = ordering_cost(s.a, a);
    array_release(a);
    return c;
}

// Sum over positions of the size of the union so far, computed directly.
int brute_cost(const std::vector<std::string> &rows, const std::vector<int> &order)
{
    std::string used(rows.empty() ? 0 : rows[0].size(), '0');
    int cost = 0;
    for (int i : order) {
        for (size_t j = 0; j < used.size(); j++)
            if (rows[i][j] == '1') used[j] = '1';
        cost += (int)std::count(used.begin(), used.end(), '1');
    }
    return cost;
}

} // namespace

TEST(Ordering, HandMadeSupports)
{
    struct Case {
        std::vector<std::string> rows;
        int depth;
        std::vector<int> order;
        int cost;
    } cases[] = {
        {{}, 2, {}, 0},
        // Disjoint supports of 3, 1 and 2 inputs: smallest first.
        {{"111000", "000100", "000011"}, 2, {1, 2, 0}, 10},
        {{"111000", "000100", "000011"}, -1, {1, 2, 0}, 10},
        {{"111000", "000100", "000011"}, 0, {1, 2, 0}, 10},
        // Equal supports: the lower index first.
        {{"0110", "0110"}, 2, {0, 1}, 4},
        {{"0110", "0110"}, -1, {0, 1}, 4},
        // Nested supports: the smaller one inside goes first.
        {{"1111", "0011", "0001"}, 3, {2, 1, 0}, 1 + 2 + 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.rows.size()) + " functions, depth " + std::to_string(c.depth));
        Supports s(c.rows);
        std::vector<int> order = run_order(s, c.depth);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(cost_of(s, order), c.cost);
        EXPECT_EQ(brute_cost(c.rows, order), c.cost);
    }
}

// At a depth of at least the number of functions the search is exact: its
// cost is the minimum over all permutations. Depth 0 follows greedy.
TEST(Ordering, FullDepthIsOptimalAndDepthZeroIsGreedy)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 60; trial++) {
        int n = 1 + (int)(rng() % 6), m = 1 + (int)(rng() % 8);
        std::vector<std::string> rows(n, std::string(m, '0'));
        for (auto &r : rows)
            for (auto &ch : r) ch = (rng() % 3 == 0) ? '1' : '0';
        Supports s(rows);
        std::vector<int> perm(n);
        for (int i = 0; i < n; i++) perm[i] = i;
        int best = 1 << 30;
        do best = std::min(best, brute_cost(rows, perm));
        while (std::next_permutation(perm.begin(), perm.end()));

        std::vector<int> order = run_order(s, n);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; i++) ASSERT_EQ(sorted[i], i);
        EXPECT_EQ(brute_cost(rows, order), best) << "trial " << trial;
        EXPECT_EQ(run_order(s, 0), run_order(s, -1)) << "trial " << trial;
        EXPECT_GE(brute_cost(rows, run_order(s, 1)), best);
    }
}

TEST(Ordering, VerboseReportsCostAndOrder)
{
    Supports s({"111000", "000100", "000011"});
    testing::internal::CaptureStdout();
    run_order(s, -1, 3);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ordering cost is: 10\n1 2 0 \n");
    testing::internal::CaptureStdout();
    run_order(s, 2, 4);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "1 1 1 0 0 0\n0 0 0 1 0 0\n0 0 0 0 1 1\nordering cost is: 10\n1 2 0 \n");
}

namespace {
int compare_ints(void *a, void *b)
{
    int x = *static_cast<int *>(a), y = *static_cast<int *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
} // namespace

// Items come out in key order, also after keys changed in place.
TEST(PrioQueue, PopsInOrderAfterUpdates)
{
    std::mt19937 rng(3);
    std::vector<int> keys(40);
    for (int &k : keys) k = (int)(rng() % 100);
    prio_queue_t *q = prio_queue_new((int)keys.size(), compare_ints, nullptr);
    EXPECT_EQ(prio_queue_pop_min(q), nullptr);
    for (int &k : keys) prio_queue_insert(q, &k);
    for (int i = 0; i < 40; i += 3) {
        keys[i] = (int)(rng() % 100) - 50;
        prio_queue_update(q, &keys[i]);
    }
    std::vector<int> expected = keys;
    std::sort(expected.begin(), expected.end());
    std::vector<int> got;
    for (void *p; (p = prio_queue_pop_min(q)) != nullptr;) got.push_back(*static_cast<int *>(p));
    EXPECT_EQ(got, expected);
    prio_queue_free(q);
}
