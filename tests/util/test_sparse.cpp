// Sparse matrix: invariants against a set-of-pairs oracle, worked cases,
// standalone rows and columns.
#include "util/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

using Cell = std::pair<int, int>;

// Checks every structural invariant and that the matrix holds exactly `want`.
static void check_matrix(const sm_matrix_t *A, const std::set<Cell> &want)
{
    // The oracle is regrouped by row and by column. std::map keeps its keys ascending, which is
    // the order the header lists must have, and the set's order of row before column makes each
    // row's column numbers ascending too.
    std::map<int, std::vector<int>> rows, cols;
    for (auto &c : want) {
        rows[c.first].push_back(c.second);
        cols[c.second].push_back(c.first);
    }
    for (auto &kv : cols)
        std::sort(kv.second.begin(), kv.second.end());
    // Rows list.
    int n = 0;
    const sm_row_t *prev = nullptr;
    auto rit = rows.begin();
    for (const sm_row_t *r = A->first_row; r != nullptr; r = r->next, ++n, ++rit) {
        // rit advances together with r, so a matrix with more rows than the oracle would run it
        // off the end; the ASSERT stops before it is dereferenced. It leaves this helper only, and
        // the calling test goes on.
        ASSERT_NE(rit, rows.end());
        EXPECT_EQ(r->index, rit->first);
        EXPECT_EQ(r->prev, prev);
        // A hard check, because the index is used to read A->rows on the next line.
        ASSERT_LT(r->index, A->rows_size);
        EXPECT_EQ(A->rows[r->index], r);
        std::vector<int> got;
        const sm_element_t *pe = nullptr;
        for (const sm_element_t *e = r->first; e != nullptr; e = e->next_in_row) {
            EXPECT_EQ(e->row, r->index);
            EXPECT_EQ(e->prev_in_row, pe);
            got.push_back(e->col);
            pe = e;
        }
        EXPECT_EQ(r->last, pe);
        EXPECT_EQ(r->length, static_cast<int>(got.size()));
        EXPECT_EQ(got, rit->second);
        prev = r;
    }
    // The loop ends when the matrix runs out of rows. If the oracle still has one, the matrix has
    // lost it, and this comparison shows that.
    EXPECT_EQ(rit, rows.end());
    EXPECT_EQ(A->last_row, prev);
    EXPECT_EQ(A->nrows, n);
    // Columns list.
    n = 0;
    prev = nullptr;
    auto cit = cols.begin();
    // Columns use the same header type as rows, and the cursor and counter are reused after being
    // reset. The elements are now followed along next_in_col instead of next_in_row.
    for (const sm_row_t *c = A->first_col; c != nullptr; c = c->next, ++n, ++cit) {
        ASSERT_NE(cit, cols.end());
        EXPECT_EQ(c->index, cit->first);
        EXPECT_EQ(c->prev, prev);
        EXPECT_EQ(A->cols[c->index], c);
        std::vector<int> got;
        const sm_element_t *pe = nullptr;
        for (const sm_element_t *e = c->first; e != nullptr; e = e->next_in_col) {
            EXPECT_EQ(e->col, c->index);
            EXPECT_EQ(e->prev_in_col, pe);
            // Looking the cell up must give this very element, not another with the same
            // coordinates: a cell is one element linked into both its row and its column.
            EXPECT_EQ(sm_find(A, e->row, e->col), e);
            got.push_back(e->row);
            pe = e;
        }
        EXPECT_EQ(c->last, pe);
        EXPECT_EQ(c->length, static_cast<int>(got.size()));
        EXPECT_EQ(got, cit->second);
        prev = c;
    }
    EXPECT_EQ(cit, cols.end());
    EXPECT_EQ(A->last_col, prev);
    EXPECT_EQ(A->ncols, n);
    // Slots without a header are null.
    int live = 0;
    // The walk above showed that each listed header is in its slot. An equal number of non-null
    // slots then means that no slot still points to a header that has left the list.
    for (int i = 0; i < A->rows_size; i++)
        live += A->rows[i] != nullptr;
    EXPECT_EQ(live, A->nrows);
    live = 0;
    for (int j = 0; j < A->cols_size; j++)
        live += A->cols[j] != nullptr;
    EXPECT_EQ(live, A->ncols);
}

TEST(Sparse, RandomEditsAgainstOracle)
{
    std::mt19937 rng(3);
    sm_matrix_t *A = sm_create();
    std::set<Cell> cells;
    for (int step = 0; step < 6000; step++) {
        int i = static_cast<int>(rng() % 40), j = static_cast<int>(rng() % 30);
        // Half of the steps insert, a quarter remove one cell, and an eighth each delete a whole
        // row or column. The grid of 40 by 30 is small enough that edits often hit cells that are
        // present, and often miss.
        switch (rng() % 8) {
        case 0: case 1: case 2: case 3: {
            sm_element_t *e = sm_insert(A, i, j);
            EXPECT_EQ(e->row, i);
            EXPECT_EQ(e->col, j);
            cells.insert({i, j});
            break;
        }
        case 4: case 5:
            // The cell may be absent, in which case sm_find gives null and the removal must do
            // nothing, just as erasing a missing pair does in the oracle.
            sm_remove_element(A, sm_find(A, i, j));
            cells.erase({i, j});
            break;
        case 6:
            sm_delete_row(A, i);
            for (auto it = cells.begin(); it != cells.end();)
                it = it->first == i ? cells.erase(it) : std::next(it);
            break;
        default:
            sm_delete_col(A, j);
            for (auto it = cells.begin(); it != cells.end();)
                it = it->second == j ? cells.erase(it) : std::next(it);
            break;
        }
        // The full check walks the whole matrix, so it runs at step 0 and then after every 500
        // steps, not after each edit.
        if (step % 500 == 0)
            check_matrix(A, cells);
    }
    check_matrix(A, cells);
    sm_matrix_t *B = sm_copy(A);
    check_matrix(B, cells);
    sm_free(A);
    sm_free(B);
}

TEST(Sparse, InsertExistingAndFindOutOfRange)
{
    sm_matrix_t *A = sm_create();
    sm_element_t *e = sm_insert(A, 2, 3);
    // The mark tells the element apart from a new one: a second insert of the same cell must
    // return this element with its user word untouched.
    e->user_word = &e;
    EXPECT_EQ(sm_insert(A, 2, 3), e);
    EXPECT_EQ(e->user_word, &e);
    EXPECT_EQ(A->nrows, 1);
    EXPECT_EQ(A->ncols, 1);
    EXPECT_EQ(A->rows[2]->length, 1);
    // The sizes are kept to show that a lookup outside the arrays answers null without growing
    // them; growth belongs to insertion.
    int rs = A->rows_size, cs = A->cols_size;
    EXPECT_EQ(sm_find(A, -1, 3), nullptr);
    EXPECT_EQ(sm_find(A, 2, -1), nullptr);
    EXPECT_EQ(sm_find(A, 100, 3), nullptr);
    EXPECT_EQ(sm_find(A, 2, 100), nullptr);
    // Here both indexes lie inside the arrays and row 2 exists, but column 2 has no element.
    EXPECT_EQ(sm_find(A, 2, 2), nullptr);
    EXPECT_EQ(A->rows_size, rs);
    EXPECT_EQ(A->cols_size, cs);
    sm_delete_row(A, 50); // absent, out of range: ignored
    sm_delete_col(A, -1);
    sm_remove_element(A, nullptr);
    sm_remove_element(A, e); // the only element: row and column go
    EXPECT_EQ(A->nrows, 0);
    EXPECT_EQ(A->ncols, 0);
    EXPECT_EQ(A->rows[2], nullptr);
    EXPECT_EQ(A->cols[3], nullptr);
    EXPECT_EQ(A->first_row, nullptr);
    EXPECT_EQ(A->last_col, nullptr);
    sm_free(A);
}

TEST(Sparse, SizedArraysGrow)
{
    // The arguments are the highest indexes expected, not counts, so the arrays get one slot more:
    // 6 and 4.
    sm_matrix_t *A = sm_create_sized(5, 3);
    EXPECT_EQ(A->rows_size, 6);
    EXPECT_EQ(A->cols_size, 4);
    // Index 10 needs 11 slots, and doubling 6 gives 12, which is enough. Index 30 needs 31, but
    // doubling 12 gives just 24, so the array grows to exactly 31. Column 0 fits throughout, so
    // the column array keeps its 4 slots.
    sm_insert(A, 10, 0);
    EXPECT_EQ(A->rows_size, 12);
    sm_insert(A, 30, 0);
    EXPECT_EQ(A->rows_size, 31);
    EXPECT_EQ(A->cols_size, 4);
    sm_free(A);
    sm_matrix_t *E = sm_create();
    sm_matrix_t *C = sm_copy(E);
    EXPECT_EQ(C->rows_size, 0);
    EXPECT_EQ(C->cols_size, 0);
    EXPECT_EQ(C->nrows, 0);
    sm_free(E);
    sm_free(C);
}

// Builds a row that belongs to no matrix; the caller frees it. The values may come unsorted and
// repeated, since sm_row_insert puts each in its place and ignores one that is present.
static sm_row_t *row_of(std::vector<int> v)
{
    sm_row_t *r = sm_row_new();
    for (int x : v)
        sm_row_insert(r, x);
    return r;
}
static std::vector<int> items(const sm_row_t *r)
{
    std::vector<int> v;
    for (sm_element_t *e = r->first; e; e = e->next_in_row)
        v.push_back(e->col);
    return v;
}

TEST(Sparse, RowCompareSubsetIntersects)
{
    using V = std::vector<int>;
    // cmp holds the expected sign of the comparison, which is lexicographic with a prefix sorting
    // first: {1, 4} is below {1, 4, 7}, while {2, 6} is above {1, 2, 5, 6, 9} because 2 > 1.
    // subset asks whether a lies within b, so an empty a is a subset of anything but intersects
    // nothing.
    struct {
        V a, b;
        int cmp, subset, intersects;
    } cases[] = {
        {{1, 4}, {1, 5}, -1, 0, 1},
        {{1, 4, 7}, {1, 4}, 1, 0, 1},
        {{1, 4}, {1, 4, 7}, -1, 1, 1},
        {{}, {2}, -1, 1, 0},
        {{2}, {}, 1, 0, 0},
        {{}, {}, 0, 1, 0},
        {{3, 9}, {3, 9}, 0, 1, 1},
        {{0, 8}, {1, 2, 3}, -1, 0, 0},
        {{2, 6}, {1, 2, 5, 6, 9}, 1, 1, 1},
    };
    for (auto &c : cases) {
        sm_row_t *a = row_of(c.a), *b = row_of(c.b);
        int got = sm_row_compare(a, b);
        // Reduces the result to its sign, so the table does not depend on the size of the number
        // returned.
        EXPECT_EQ((got > 0) - (got < 0), c.cmp);
        EXPECT_EQ(sm_row_is_subset(a, b), c.subset);
        EXPECT_EQ(sm_row_intersects(a, b), c.intersects);
        sm_row_t *x = sm_row_intersection(a, b);
        V want;
        // std::set_intersection needs sorted input, so the lists in the table have to be written
        // in ascending order.
        std::set_intersection(c.a.begin(), c.a.end(), c.b.begin(), c.b.end(), std::back_inserter(want));
        EXPECT_EQ(items(x), want);
        sm_row_free(x);
        sm_row_free(a);
        sm_row_free(b);
    }
    sm_row_t *a = row_of({1, 4}), *b = row_of({1, 5});
    EXPECT_EQ(sm_row_compare(a, b), -1);
    sm_row_free(a);
    sm_row_free(b);
}

TEST(Sparse, StandaloneRowEditsAndHash)
{
    // Six inserts out of order, with 5 given twice, must leave five sorted elements.
    sm_row_t *r = row_of({5, 1, 9, 3, 5, 7});
    EXPECT_EQ(items(r), (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(r->length, 5);
    sm_element_t *e = sm_row_find(r, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(sm_row_insert(r, 7), e);
    EXPECT_EQ(r->length, 5);
    sm_row_remove(r, 3);
    // 4 is not in the row, so this removal must change nothing.
    sm_row_remove(r, 4);
    EXPECT_EQ(items(r), (std::vector<int>{1, 5, 7, 9}));
    EXPECT_EQ(sm_row_find(r, 3), nullptr);
    // h = (h*17 + i) mod m over 1,5,7,9 with m = 1000
    int h = 0;
    // The steps give 1, then 1*17+5 = 22, then 22*17+7 = 381, then 381*17+9 = 6486, which leaves
    // 486.
    for (int i : {1, 5, 7, 9})
        h = (h * 17 + i) % 1000;
    EXPECT_EQ(sm_row_hash(r, 1000), h);
    sm_row_t *c = sm_row_copy(r);
    EXPECT_EQ(sm_row_compare(r, c), 0);
    sm_row_free(c);

    // Rows as hash keys.
    hash_table_t *t = hash_table_create(sm_row_compare, sm_row_hash);
    sm_row_t *k1 = row_of({1, 2}), *k2 = row_of({1, 2}), *k3 = row_of({2});
    hash_table_insert(t, k1, nullptr);
    // k2 is a different row object from k1 with the same contents, so finding it shows that the
    // table compares by value. The table does not take over its keys: they are freed separately
    // once it is gone.
    EXPECT_EQ(hash_table_lookup(t, k2), 1);
    EXPECT_EQ(hash_table_lookup(t, k3), 0);
    hash_table_free(t);
    sm_row_free(k1);
    sm_row_free(k2);
    sm_row_free(k3);
    sm_row_free(r);
}

TEST(Sparse, StandaloneColumns)
{
    sm_row_t *c = sm_col_new();
    for (int i : {4, 2, 8, 2})
        sm_col_insert(c, i);
    EXPECT_EQ(c->length, 3);
    std::vector<int> v;
    for (sm_element_t *e = c->first; e; e = e->next_in_col)
        v.push_back(e->row);
    EXPECT_EQ(v, (std::vector<int>{2, 4, 8}));
    EXPECT_NE(sm_col_find(c, 4), nullptr);
    EXPECT_EQ(sm_col_find(c, 5), nullptr);
    sm_row_t *d = sm_col_copy(c);
    // d drops to {4, 8} while c keeps {2, 4, 8}, which shows that the copy has its own elements.
    // It also makes the subset relation hold in one direction and not in the other.
    sm_col_unlink_element(d, sm_col_find(d, 2));
    EXPECT_EQ(sm_col_is_subset(d, c), 1);
    EXPECT_EQ(sm_col_is_subset(c, d), 0);
    sm_row_t *x = sm_col_intersection(c, d);
    EXPECT_EQ(x->length, 2);
    EXPECT_EQ(x->first->row, 4);
    sm_col_free(x);
    sm_col_free(d);
    sm_col_free(c);
}

TEST(Sparse, InsertRowCopyAndCopyDropsMarks)
{
    sm_matrix_t *A = sm_create();
    sm_row_t *r = row_of({0, 3, 6});
    sm_insert_row_copy(A, 4, r);
    // Row 1 goes in after row 4 and has to be linked before it. The source row is copied both
    // times, so it remains the test's to free.
    sm_insert_row_copy(A, 1, r);
    A->rows[4]->flag = 1;
    sm_find(A, 4, 3)->user_word = A;
    check_matrix(A, {{1, 0}, {1, 3}, {1, 6}, {4, 0}, {4, 3}, {4, 6}});
    sm_matrix_t *B = sm_copy(A);
    check_matrix(B, {{1, 0}, {1, 3}, {1, 6}, {4, 0}, {4, 3}, {4, 6}});
    EXPECT_EQ(B->rows[4]->flag, 0);
    EXPECT_EQ(sm_find(B, 4, 3)->user_word, nullptr);
    // The copy's arrays are as large as its highest indexes need: row 4 gives 5 slots and column 6
    // gives 7.
    EXPECT_EQ(B->rows_size, 5);
    EXPECT_EQ(B->cols_size, 7);
    sm_delete_col(A, 0);
    sm_delete_col(A, 3);
    sm_delete_col(A, 6); // rows left empty go too
    check_matrix(A, {});
    sm_row_free(r);
    sm_free(A);
    sm_free(B);
}

// Headers come in every order and at every spacing: crowded indexes, a few
// far apart, clusters with wide gaps between them; rows and columns stay
// sorted and linked both ways, also while some are deleted again.
TEST(Sparse, HeadersInAnyOrderAndSpacingStaySorted)
{
    // A spread asks for count distinct indexes below range, drawn in runs of up to cluster
    // neighbours. count must not exceed range, or the drawing loop would never end.
    struct spread_t {
        const char *what;
        int count, range, cluster;
    } spreads[] = {
        {"crowded", 300, 320, 1},
        {"far apart", 12, 200000, 1},
        {"clusters", 240, 50000, 8},
        {"single gaps", 200, 400, 1},
    };
    for (const spread_t &s : spreads) {
        SCOPED_TRACE(s.what);
        std::mt19937 rng(11);
        std::vector<int> indexes;
        std::set<int> used;
        while ((int)indexes.size() < s.count) {
            int base = static_cast<int>(rng() % static_cast<unsigned>(s.range));
            for (int c = 0; c < s.cluster && (int)indexes.size() < s.count; c++)
                if (base + c < s.range && used.insert(base + c).second) indexes.push_back(base + c);
        }
        std::shuffle(indexes.begin(), indexes.end(), rng);
        sm_matrix_t *A = sm_create();
        std::set<Cell> cells;
        for (size_t k = 0; k < indexes.size(); k++) {
            // Column indexes in their shuffled order, rows in the reverse one.
            int row = indexes[indexes.size() - 1 - k], col = indexes[k];
            sm_insert(A, row, col);
            cells.insert({row, col});
            if (k % 5 == 4) {
                // k / 2 is never above k, so this column has been inserted already, and it differs
                // from one deletion to the next: k = 4 deletes the column of step 2, k = 9 that of
                // step 4. Its one cell was also the only one in its row, so a row header
                // disappears as well.
                sm_delete_col(A, indexes[k / 2]);
                for (auto it = cells.begin(); it != cells.end();)
                    it = it->second == indexes[k / 2] ? cells.erase(it) : std::next(it);
            }
            if (k % 37 == 0) check_matrix(A, cells);
        }
        check_matrix(A, cells);
        sm_free(A);
    }
}
