// Minimum column cover against brute force, and its worked cases.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "optim/MINCOV/mincov.h"

namespace {
using Rows = std::vector<std::vector<int>>;

// The position of a list in rows becomes its row index. An empty list makes no sm_insert call, so
// it adds no row that a cover would have to hit. The caller frees the result with sm_free.
sm_matrix_t *matrix(const Rows &rows)
{
    sm_matrix_t *A = sm_create();
    for (size_t i = 0; i < rows.size(); i++)
        for (int c : rows[i]) sm_insert(A, (int)i, c);
    return A;
}

std::vector<int> cols_of(const sm_row_t *r)
{
    std::vector<int> v;
    for (sm_element_t *e = r->first; e; e = e->next_in_row) v.push_back(e->col);
    return v;
}

// Copies the chosen columns out before both the solution row and the matrix are freed, so a caller
// has nothing to release.
std::vector<int> solve(const Rows &rows, const int *weights, int heuristic)
{
    sm_matrix_t *A = matrix(rows);
    sm_row_t *r = mincov(A, weights, heuristic, 0);
    std::vector<int> v = cols_of(r);
    sm_row_free(r);
    sm_free(A);
    return v;
}

// Text of a matrix with the flags of its headers, to see it unchanged.
std::string dump(const sm_matrix_t *A)
{
    // Rows come first, then column headers run together without a separator: rows {0, 1} and {1,
    // 4} at indices 0 and 2 give "r0f0: 0 1;r2f0: 1 4;c0f0c1f0c4f0".
    std::string s;
    for (sm_row_t *r = A->first_row; r; r = r->next) {
        s += "r" + std::to_string(r->index) + "f" + std::to_string(r->flag) + ":";
        for (sm_element_t *e = r->first; e; e = e->next_in_row) s += " " + std::to_string(e->col);
        s += ";";
    }
    for (sm_row_t *c = A->first_col; c; c = c->next) s += "c" + std::to_string(c->index) + "f" + std::to_string(c->flag);
    return s;
}
} // namespace

TEST(Mincov, WorkedCases)
{
    EXPECT_TRUE(solve({}, nullptr, 0).empty());
    // With equal costs any one column covers the row, and the expected answer is the highest
    // index. The weights 5, 3, 3 below leave a tie between columns 1 and 2, which again goes to 2.
    EXPECT_EQ(solve({{0, 1, 2}}, nullptr, 0), std::vector<int>{2});
    int w1[] = {5, 3, 3};
    EXPECT_EQ(solve({{0, 1, 2}}, w1, 0), std::vector<int>{2});
    int w2[] = {1, 3, 3};
    EXPECT_EQ(solve({{0, 1, 2}}, w2, 0), std::vector<int>{0});
    // Gimpel's reduction case.
    EXPECT_EQ(solve({{0, 1}, {1, 2}, {0, 2}}, nullptr, 0), (std::vector<int>{1, 2}));
}

TEST(Mincov, DominanceReductions)
{
    // Row 2 contains row 0, so whatever covers row 0 covers it too. Rows 0 and 1 are equal and the
    // lower index stays. Row 3 shares no column with the others, which leaves two drops.
    sm_matrix_t *A = matrix({{1, 3}, {1, 3}, {0, 1, 3}, {2}});
    EXPECT_EQ(sm_drop_dominated_rows(A), 2);
    EXPECT_NE(sm_get_row(A, 0), nullptr);
    EXPECT_EQ(sm_get_row(A, 1), nullptr);
    EXPECT_EQ(sm_get_row(A, 2), nullptr);
    sm_free(A);

    A = matrix({{0, 1, 2}, {0, 1}, {2, 3}});
    // Column 0 equals column 1 (the higher index stays); column 3 lies in 2.
    EXPECT_EQ(sm_drop_dominated_cols(A, nullptr), 2);
    EXPECT_EQ(sm_get_col(A, 0), nullptr);
    EXPECT_EQ(sm_get_col(A, 3), nullptr);
    sm_free(A);
    A = matrix({{0, 1, 2}, {0, 1}, {2, 3}});
    // Column 1 covers the same rows as column 0 for 1 instead of 2. Column 2 also covers the row
    // of column 3, but costs 9 against 1.
    int w[] = {2, 1, 9, 1};
    // A heavier column dominates nothing cheaper: only column 0 goes.
    EXPECT_EQ(sm_drop_dominated_cols(A, w), 1);
    EXPECT_EQ(sm_get_col(A, 0), nullptr);
    EXPECT_NE(sm_get_col(A, 3), nullptr);
    sm_free(A);

    sm_matrix_t *L, *R;
    // Rows 0 and 2 meet in column 1, rows 1 and 3 in column 2, and nothing links the pairs. Both
    // parts keep the original indices, and row 3 lists its columns in ascending order although 3
    // was inserted before 2.
    A = matrix({{0, 1}, {2}, {1, 4}, {3, 2}});
    ASSERT_EQ(sm_split_blocks(A, &L, &R), 1);
    EXPECT_EQ(dump(L), "r0f0: 0 1;r2f0: 1 4;c0f0c1f0c4f0");
    EXPECT_EQ(dump(R), "r1f0: 2;r3f0: 2 3;c2f0c3f0");
    sm_free(L);
    sm_free(R);
    sm_free(A);
    A = matrix({{0, 1}, {1, 2}});
    // Column 1 joins the two rows, so there is one block and no new pair to free; L and R were
    // already released above.
    EXPECT_EQ(sm_split_blocks(A, &L, &R), 0);
    sm_free(A);
}

namespace {
// Brute-force minimum cost over all column subsets.
int brute_force(const Rows &rows, int ncols, const int *weights)
{
    int best = -1;
    // Each bit of mask selects one column, so ncols must stay below the width of unsigned. The
    // caller's limit of 12 columns means at most 4096 subsets.
    for (unsigned mask = 0; mask < (1u << ncols); mask++) {
        bool ok = true;
        for (const auto &r : rows) {
            bool hit = false;
            for (int c : r) hit |= (mask >> c) & 1u;
            if (!hit) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        int cost = 0;
        for (int c = 0; c < ncols; c++)
            if ((mask >> c) & 1u) cost += weights ? weights[c] : 1;
        if (best < 0 || cost < best) best = cost;
    }
    return best;
}
} // namespace

TEST(Mincov, RandomMatricesAgainstBruteForce)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 400; round++) {
        int ncols = 3 + (int)(rng() % 10), nrows = 1 + (int)(rng() % 14);
        Rows rows((size_t)nrows);
        for (auto &r : rows) {
            for (int c = 0; c < ncols; c++)
                if (rng() % 3 == 0) r.push_back(c);
            // An empty row would be absent from the matrix yet impossible for brute_force to
            // cover, so the two sides would disagree.
            if (r.empty()) r.push_back((int)(rng() % (unsigned)ncols));
        }
        std::vector<int> w((size_t)ncols);
        for (int &x : w) x = 1 + (int)(rng() % 5);
        for (int weighted = 0; weighted < 2; weighted++) {
            const int *wp = weighted ? w.data() : nullptr;
            sm_matrix_t *A = matrix(rows);
            // A nonzero flag on each row makes a solver that clears or reuses the flags show up in
            // the dump comparison.
            for (sm_row_t *r = A->first_row; r; r = r->next) r->flag = 7;
            std::string before = dump(A);
            for (int heuristic = 0; heuristic < 2; heuristic++) {
                sm_row_t *sol = mincov(A, wp, heuristic, 0);
                // The second pass solves the same matrix again, so it too depends on the first
                // leaving it unchanged.
                EXPECT_EQ(dump(A), before);
                int cost = 0;
                std::vector<int> cols = cols_of(sol);
                for (int c : cols) cost += wp ? wp[c] : 1;
                for (const auto &r : rows) {
                    bool hit = false;
                    for (int c : r)
                        for (int s : cols) hit |= c == s;
                    ASSERT_TRUE(hit) << "round " << round;
                }
                // Only the exact mode must reach the minimum; the heuristic cover just has to hit
                // every row. Costs are compared rather than columns because several covers can
                // tie.
                if (!heuristic) {
                    EXPECT_EQ(cost, brute_force(rows, ncols, wp)) << "round " << round << " w " << weighted;
                }
                sm_row_free(sol);
            }
            sm_free(A);
        }
    }
}

TEST(Mincov, LargeTablesStayWithinTheStack)
{
    // A long chain of rows {i, i+1} over thousands of columns, plus blocks.
    std::mt19937 rng(3);
    for (int heuristic = 1; heuristic >= 0; heuristic--) {
        const int n = heuristic ? 4000 : 2000;
        sm_matrix_t *A = sm_create();
        for (int i = 0; i + 1 < n; i++) {
            sm_insert(A, i, i);
            sm_insert(A, i, i + 1);
            if (i % 7 == 0) sm_insert(A, i, (int)(rng() % n));
        }
        sm_row_t *sol = mincov(A, nullptr, heuristic, 0);
        // Checks coverage only, since trying all subsets of 2000 columns is out of reach.
        for (sm_row_t *r = A->first_row; r; r = r->next) ASSERT_TRUE(sm_row_intersects(r, sol));
        sm_row_free(sol);
        sm_free(A);
    }
}
