// Minimum weighted column cover by branch and bound with dominance,
// essential columns, Gimpel's reduction, independent-row lower bounds and
// block splitting.
#include "optim/MINCOV/mincov.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace {

// Finds a set of columns that meets every row, the cheapest one unless the heuristic is asked for.
// mincov sets a cost bound and hands a copy of the matrix to mincov_search, which shrinks it with
// mincov_reduce, tries Gimpel's step when there are no weights, and compares a lower bound from
// independent rows with the cost to beat. What remains is solved block by block or by branching on
// one column, first taken and then left out. Search carries the settings unchanged through the
// recursion, while each call uses up its matrix and adds to the partial solution it is given.
struct Search {
    const int *weights;
    int heuristic;
};

int weight_of(const int *weights, int col) { return weights ? weights[col] : 1; }

// Adds in 64 bits and clamps, so a sum past the int range stays at its end instead of wrapping
// round to a cost that looks cheap: INT_MAX plus 5 gives INT_MAX.
int add_cost(int a, int b)
{
    long long s = (long long)a + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return (int)s;
}

// Does not return, so mincov can use its result afterwards without another null test. line is the
// caller's own line, which tells a search without a result from a row left uncovered.
[[noreturn]] void verification_failed(int line)
{
    std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", "MINCOV/mincov", line,
                 "mincov: internal error -- cover verification failed\n");
    std::fflush(stderr);
    std::abort();
}

} // namespace

// ---------------------------------------------------------------------------
// Solutions
// ---------------------------------------------------------------------------

mincov_solution_t *mincov_solution_new(void)
{
    mincov_solution_t *s = zalloc_n<mincov_solution_t>(1);
    s->row = sm_row_new();
    s->cost = 0;
    return s;
}

void mincov_solution_free(mincov_solution_t *sol)
{
    if (!sol) return;
    sm_row_free(sol->row);
    free(sol);
}

mincov_solution_t *mincov_solution_copy(const mincov_solution_t *sol)
{
    mincov_solution_t *s = zalloc_n<mincov_solution_t>(1);
    s->row = sm_row_copy(sol->row);
    s->cost = sol->cost;
    return s;
}

// The weight is added on each call, even for a column already in the row, so a column has to be
// added once only if the cost is to match the set.
void mincov_solution_add(mincov_solution_t *sol, int col, const int *weights)
{
    sm_row_insert(sol->row, col);
    sol->cost = add_cost(sol->cost, weight_of(weights, col));
}

// Adds the column and deletes the rows it covers, which leaves the still uncovered part of the
// problem in A. A column absent from A is charged all the same. The loop fetches the next element
// in advance because sm_delete_row removes the current one.
void mincov_take_column(sm_matrix_t *A, mincov_solution_t *sol, int col, const int *weights)
{
    mincov_solution_add(sol, col, weights);
    sm_row_t *c = sm_get_col(A, col);
    if (!c) return;
    sm_element_t *e, *next;
    sm_foreach_col_element_safe(c, e, next) sm_delete_row(A, e->row);
}

void mincov_drop_column(sm_matrix_t *A, int col) { sm_delete_col(A, col); }

// Takes over both solutions, frees the dearer and returns the other; a wins a tie. A null stands
// for a branch that found nothing, so two nulls give null.
mincov_solution_t *mincov_solution_better(mincov_solution_t *a, mincov_solution_t *b)
{
    if (!a) return b;
    if (!b) return a;
    if (b->cost < a->cost) {
        mincov_solution_free(a);
        return b;
    }
    mincov_solution_free(b);
    return a;
}

// ---------------------------------------------------------------------------
// Dominance
// ---------------------------------------------------------------------------

int sm_drop_dominated_rows(sm_matrix_t *A)
{
    int before = A->nrows;
    // Row r is not deleted during its own pass, so its next link stays usable even if the row
    // after it has just gone. Each row needs at least one column, or best stays null.
    for (sm_row_t *r = A->first_row; r; r = r->next) {
        // The shortest column of r holds every row that can contain r.
        sm_row_t *best = nullptr;
        for (sm_element_t *e = r->first; e; e = e->next_in_row) {
            sm_row_t *c = A->cols[e->col];
            if (!best || c->length < best->length) best = c;
        }
        sm_element_t *e, *next;
        sm_foreach_col_element_safe(best, e, next)
        {
            sm_row_t *s = A->rows[e->row];
            if (s == r) continue;
            // Only a longer row, or one of equal length and higher index, may go, so two equal
            // rows cannot delete each other: of rows 3 and 7, both {1, 4}, row 7 goes.
            if ((s->length > r->length || (s->length == r->length && s->index > r->index)) && sm_row_is_subset(r, s))
                sm_delete_row(A, s->index);
        }
    }
    return before - A->nrows;
}

int sm_drop_dominated_cols(sm_matrix_t *A, const int *weights)
{
    int before = A->ncols;
    sm_row_t *u, *unext;
    sm_foreach_col_safe(A, u, unext)
    {
        // A column that covers all rows of u appears in each of those rows, so searching the
        // shortest one is enough. u needs at least one row, or best stays null.
        sm_row_t *best = nullptr;
        for (sm_element_t *e = u->first; e; e = e->next_in_col) {
            sm_row_t *r = A->rows[e->row];
            if (!best || r->length < best->length) best = r;
        }
        for (sm_element_t *e = best->first; e; e = e->next_in_row) {
            sm_row_t *v = A->cols[e->col];
            if (v == u) continue;
            if (weights && weights[v->index] > weights[u->index]) continue;
            // The index decides between columns with the same rows and weight: of columns 2 and 5,
            // column 2 goes when it is u. The scan then stops, because u no longer exists.
            if ((v->length > u->length || (v->length == u->length && v->index > u->index)) && sm_col_is_subset(u, v)) {
                sm_delete_col(A, u->index);
                break;
            }
        }
    }
    return before - A->ncols;
}

// ---------------------------------------------------------------------------
// Blocks
// ---------------------------------------------------------------------------

int sm_split_blocks(sm_matrix_t *A, sm_matrix_t **L, sm_matrix_t **R)
{
    *L = *R = nullptr;
    if (!A->first_row) return 0;
    // The flags may hold marks from an earlier call, so they are cleared before the walk relies on
    // them.
    for (sm_row_t *r = A->first_row; r; r = r->next) r->flag = 0;
    for (sm_row_t *c = A->first_col; c; c = c->next) c->flag = 0;

    // Depth-first reachability from the first row, on an explicit stack so
    // that large tables cannot exhaust the call stack.
    struct Item {
        sm_row_t *line;
        bool is_row;
    };
    std::vector<Item> stack;
    int nrows = 0, ncols = 0;
    A->first_row->flag = 1;
    nrows++;
    stack.push_back({A->first_row, true});
    while (!stack.empty()) {
        // Reaching either total proves a single block: once all columns are reached, each
        // remaining row shares one of them, and the same holds with rows and columns exchanged.
        // The rest of the walk is then not needed.
        if (nrows >= A->nrows || ncols >= A->ncols) return 0;
        Item it = stack.back();
        stack.pop_back();
        if (it.is_row) {
            for (sm_element_t *e = it.line->first; e; e = e->next_in_row) {
                sm_row_t *c = A->cols[e->col];
                if (c->flag) continue;
                c->flag = 1;
                ncols++;
                stack.push_back({c, false});
            }
        } else {
            for (sm_element_t *e = it.line->first; e; e = e->next_in_col) {
                sm_row_t *r = A->rows[e->row];
                if (r->flag) continue;
                r->flag = 1;
                nrows++;
                stack.push_back({r, true});
            }
        }
    }
    if (nrows >= A->nrows || ncols >= A->ncols) return 0;

    sm_matrix_t *a = sm_create(), *b = sm_create();
    // Reached rows go to a and the others to b under their old indices, so columns chosen in a
    // block can join a solution of A as they are. The entries of A stay in place.
    for (sm_row_t *r = A->first_row; r; r = r->next) {
        sm_matrix_t *to = r->flag ? a : b;
        for (sm_element_t *e = r->first; e; e = e->next_in_row) sm_insert(to, e->row, e->col);
    }
    *L = a;
    *R = b;
    return 1;
}

// ---------------------------------------------------------------------------
// Lower bound and branching column
// ---------------------------------------------------------------------------

// A greedy set of rows no two of which share a column: repeatedly the row
// with the fewest conflicting rows still in play (itself included; the
// lowest index on ties), after which it and every row it conflicts with
// leave play. The conflict relation is walked through a compact copy of the
// rows and columns of A instead of being built as a matrix: on large tables
// that matrix is nearly quadratic in the row count, and this runs at every
// step of the search.
static mincov_solution_t *mincov_independent_rows(sm_matrix_t *A, const int *weights)
{
    mincov_solution_t *I = mincov_solution_new();
    if (!A->first_row) return I;

    // Rows and columns renumbered densely in ascending order, so that the
    // order of ties stays the order of the row indices.
    std::vector<int> row_of, col_start, col_rows, row_start, row_cols;
    std::vector<int> col_number((size_t)A->last_col->index + 1, -1);
    int ncols = 0;
    for (sm_row_t *c = A->first_col; c; c = c->next) col_number[(size_t)c->index] = ncols++;
    col_start.reserve((size_t)ncols + 1);
    std::vector<int> row_number((size_t)A->last_row->index + 1, -1);
    for (sm_row_t *r = A->first_row; r; r = r->next) {
        row_number[(size_t)r->index] = (int)row_of.size();
        row_of.push_back(r->index);
    }
    // The rows of dense column c lie in col_rows from col_start[c] up to col_start[c + 1];
    // row_start and row_cols do the same for rows. The extra end entry closes the last range:
    // columns of 2 and 3 rows give 0, 2, 5.
    for (sm_row_t *c = A->first_col; c; c = c->next) {
        col_start.push_back((int)col_rows.size());
        for (sm_element_t *e = c->first; e; e = e->next_in_col) col_rows.push_back(row_number[(size_t)e->row]);
    }
    col_start.push_back((int)col_rows.size());
    for (sm_row_t *r = A->first_row; r; r = r->next) {
        row_start.push_back((int)row_cols.size());
        for (sm_element_t *e = r->first; e; e = e->next_in_row) row_cols.push_back(col_number[(size_t)e->col]);
    }
    row_start.push_back((int)row_cols.size());

    size_t nrows = row_of.size();
    std::vector<int> degree(nrows, 0);
    std::vector<unsigned> stamp(nrows, 0);
    std::vector<char> alive(nrows, 1);
    unsigned mark = 0;

    // Calls visit(j) once for every row j sharing a column with row i.
    auto for_each_conflict = [&](int i, auto &&visit) {
        // A stamp equal to mark means the row was already visited in this walk. Raising mark
        // starts a new walk without clearing the array.
        ++mark;
        for (int a = row_start[(size_t)i]; a < row_start[(size_t)i + 1]; a++) {
            int c = row_cols[(size_t)a];
            for (int b = col_start[(size_t)c]; b < col_start[(size_t)c + 1]; b++) {
                int j = col_rows[(size_t)b];
                if (stamp[(size_t)j] == mark) continue;
                stamp[(size_t)j] = mark;
                visit(j);
            }
        }
    };

    // The walk also reaches i through its own columns, so a row that conflicts with no other has
    // degree 1.
    for (int i = 0; i < (int)nrows; i++) {
        int n = 0;
        for_each_conflict(i, [&](int) { n++; });
        degree[(size_t)i] = n;
    }

    // A tournament tree over the rows: each node holds the row in play with
    // the fewest conflicts below it (the lower number on ties), -1 when none.
    size_t leaves = 1;
    while (leaves < nrows) leaves <<= 1;
    // Node n has the children 2n and 2n + 1, row i sits at leaves + i and the winner is at node 1.
    // Five rows give 8 leaves and 16 slots; row 3 is at 11, below nodes 5, 2 and 1.
    std::vector<int> tree(2 * leaves, -1);
    auto better = [&](int a, int b) {
        if (a < 0) return b;
        if (b < 0) return a;
        if (degree[(size_t)b] < degree[(size_t)a]) return b;
        if (degree[(size_t)a] < degree[(size_t)b]) return a;
        return a < b ? a : b;
    };
    for (size_t i = 0; i < nrows; i++) tree[leaves + i] = (int)i;
    for (size_t n = leaves - 1; n >= 1; n--) tree[n] = better(tree[2 * n], tree[2 * n + 1]);
    // Changed leaves are re-seated together, each ancestor recomputed once.
    std::vector<unsigned> node_stamp(2 * leaves, 0);
    unsigned node_mark = 0;
    std::vector<size_t> level, parents;
    auto update = [&](const std::vector<int> &rows) {
        ++node_mark;
        level.clear();
        for (int i : rows) {
            size_t n = leaves + (size_t)i;
            tree[n] = alive[(size_t)i] ? i : -1;
            level.push_back(n);
        }
        // The leaves all lie at one depth, so the nodes of a level reach the root together and
        // testing level[0] is enough.
        while (!level.empty() && level[0] > 1) {
            parents.clear();
            for (size_t n : level) {
                size_t q = n >> 1;
                if (node_stamp[q] == node_mark) continue;
                node_stamp[q] = node_mark;
                parents.push_back(q);
                tree[q] = better(tree[2 * q], tree[2 * q + 1]);
            }
            level.swap(parents);
        }
    };

    std::vector<int> leaving, touched, chosen;
    std::vector<unsigned> touch_stamp(nrows, 0);
    unsigned touch_mark = 0;
    while (tree[1] >= 0) {
        int i = tree[1];
        int row = row_of[(size_t)i];
        chosen.push_back(row);
        // Chosen rows share no column, so a cover needs a separate column for each and pays at
        // least the cheapest in that row. Two rows whose cheapest columns cost 2 and 3 raise the
        // bound by 5.
        int least = INT_MAX;
        for (sm_element_t *e = A->rows[row]->first; e; e = e->next_in_row) {
            int w = weight_of(weights, e->col);
            if (w < least) least = w;
        }
        I->cost = add_cost(I->cost, least);

        leaving.clear();
        for_each_conflict(i, [&](int j) {
            if (alive[(size_t)j]) leaving.push_back(j);
        });
        // The whole group leaves play before any degree changes, so the walk below lowers only
        // rows that stay in play.
        for (int j : leaving) alive[(size_t)j] = 0;
        // A row still in play loses one conflict for every leaving row it
        // shares a column with.
        touched.clear();
        ++touch_mark;
        for (int j : leaving)
            for_each_conflict(j, [&](int k) {
                if (!alive[(size_t)k]) return;
                degree[(size_t)k]--;
                if (touch_stamp[(size_t)k] != touch_mark) {
                    touch_stamp[(size_t)k] = touch_mark;
                    touched.push_back(k);
                }
            });
        // The leaving rows are re-seated too, since their leaves have to turn to -1; this is what
        // finally empties the root and ends the loop.
        touched.insert(touched.end(), leaving.begin(), leaving.end());
        update(touched);
    }
    std::sort(chosen.begin(), chosen.end());
    for (int row : chosen) sm_row_insert(I->row, row); // ascending: each insert appends
    return I;
}

static int mincov_pick_column(sm_matrix_t *A, const int *weights, const mincov_solution_t *I)
{
    // I->row is a set of row numbers, so e->col names a row of A here. Only columns of the
    // independent rows become candidates.
    std::vector<char> candidate((size_t)(A->cols_size > 0 ? A->cols_size : 1), 0);
    for (sm_element_t *e = I->row->first; e; e = e->next_in_row)
        for (sm_element_t *f = A->rows[e->col]->first; f; f = f->next_in_row) candidate[(size_t)f->col] = 1;
    double best_score = -1.0;
    int best = -1;
    for (sm_row_t *c = A->first_col; c; c = c->next) {
        if (!candidate[(size_t)c->index]) continue;
        // Short rows weigh more because they leave less choice: rows of 2, 3 and 5 columns add 1,
        // 0.5 and 0.25. A column in one of each scores 1.75, divided by its weight; the lowest
        // index wins ties.
        double score = 0.0;
        for (sm_element_t *e = c->first; e; e = e->next_in_col) {
            int len = A->rows[e->row]->length;
            score += 1.0 / (double)(len > 1 ? len - 1 : 1);
        }
        score /= (double)weight_of(weights, c->index);
        if (score > best_score) {
            best_score = score;
            best = c->index;
        }
    }
    // Stays -1 for an empty matrix; mincov_search returns before it would use that value.
    return best;
}

// ---------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------

static mincov_solution_t *mincov_search(sm_matrix_t *A, mincov_solution_t *select, int lb, int bound,
                                        const Search &S);

// Repeats the reductions until a round changes nothing, as each can open the way for another:
// dropping a column may leave a row with one choice, and taking that column removes rows. Once the
// cost reaches bound it stops with A only partly reduced, so the caller has to test the cost
// again.
static void mincov_reduce(sm_matrix_t *A, mincov_solution_t *select, const int *weights, int bound)
{
    for (;;) {
        bool changed = sm_drop_dominated_cols(A, weights) > 0;
        // Essential columns are gathered before any is taken, because taking one deletes rows and
        // would disturb the walk over them.
        sm_row_t *essential = sm_row_new();
        for (sm_row_t *r = A->first_row; r; r = r->next)
            if (r->length == 1) sm_row_insert(essential, r->first->col);
        if (essential->length > 0) changed = true;
        for (sm_element_t *e = essential->first; e; e = e->next_in_row) {
            mincov_take_column(A, select, e->col, weights);
            if (select->cost >= bound) {
                sm_row_free(essential);
                return;
            }
        }
        sm_row_free(essential);
        if (sm_drop_dominated_rows(A) > 0) changed = true;
        if (!changed) return;
    }
}

// Gimpel's reduction of a row of two columns one of which covers only one
// other row. Returns false when it does not apply.
static bool mincov_gimpel(sm_matrix_t *A, mincov_solution_t *select, int lb, int bound, const Search &S,
                          mincov_solution_t **result)
{
    // Looks for a row r1 of just two columns, c1 and c2, where c1 covers exactly one further row,
    // r2.
    sm_row_t *r1 = nullptr;
    sm_row_t *c1 = nullptr, *c2 = nullptr;
    for (sm_row_t *r = A->first_row; r; r = r->next) {
        if (r->length != 2) continue;
        sm_row_t *a = A->cols[r->first->col], *b = A->cols[r->last->col];
        if (a->length == 2) {
            c1 = a;
            c2 = b;
        } else if (b->length == 2) {
            c1 = b;
            c2 = a;
        } else {
            continue;
        }
        r1 = r;
        break;
    }
    if (!r1) return false;
    // The numbers are kept because the deletions below end the life of r1, c1 and c2.
    int r1_index = r1->index;
    int c1_index = c1->index, c2_index = c2->index;
    int r2_index = c1->first->row == r1_index ? c1->last->row : c1->first->row;

    sm_row_t *Srow = sm_row_copy(A->rows[r2_index]);
    sm_row_remove(Srow, c1_index);

    std::vector<int> targets;
    for (sm_element_t *e = c2->first; e; e = e->next_in_col)
        if (e->row != r1_index) targets.push_back(e->row);
    // The other rows of c2 gain the remaining columns of r2. If one of those is chosen, it covers
    // r2 and c2 can cover these rows; if none is, c1 must cover r2 and these rows have to manage
    // without c2.
    for (int row : targets)
        for (sm_element_t *e = Srow->first; e; e = e->next_in_row) sm_insert(A, row, e->col);

    sm_delete_col(A, c1_index);
    sm_delete_col(A, c2_index);
    sm_delete_row(A, r1_index);
    sm_delete_row(A, r2_index);

    // One of c1 and c2 is added afterwards at cost 1, so both limits drop by 1: with bound 9 the
    // rest must cost less than 8. This needs unit weights, which the caller checks.
    mincov_solution_t *sol = mincov_search(A, select, lb - 1, bound - 1, S);
    if (sol) {
        // Say r1 is {1, 2}, r2 is {1, 5} and column 2 also covers {2, 6}, which has become {5, 6}.
        // Choosing 5 meets Srow, so column 2 is added; choosing only 6 does not, so column 1 is.
        if (sm_row_intersects(sol->row, Srow))
            mincov_solution_add(sol, c2_index, nullptr);
        else
            mincov_solution_add(sol, c1_index, nullptr);
    }
    sm_row_free(Srow);
    *result = sol;
    return true;
}

// Returns a new solution that contains select and costs less than bound, or null if it found none.
// It alters A and may add to select, so a caller that still needs either passes a copy. lb is a
// cost already known to be unavoidable.
static mincov_solution_t *mincov_search(sm_matrix_t *A, mincov_solution_t *select, int lb, int bound,
                                        const Search &S)
{
    mincov_reduce(A, select, S.weights, bound);
    if (select->cost >= bound) return nullptr;

    if (!S.weights) {
        mincov_solution_t *g;
        if (mincov_gimpel(A, select, lb, bound, S, &g)) return g;
    }

    mincov_solution_t *I = mincov_independent_rows(A, S.weights);
    // The cost so far plus the bound for the rows left, unless the caller's lb is stronger: cost 4
    // and a row bound of 3 give 7, which beats an lb of 6.
    int lower = add_cost(select->cost, I->cost);
    if (lb > lower) lower = lb;
    int p = mincov_pick_column(A, S.weights, I);
    mincov_solution_free(I);

    if (lower >= bound) return nullptr;
    if (!A->first_row) return mincov_solution_copy(select);

    sm_matrix_t *L, *R;
    if (sm_split_blocks(A, &L, &R)) {
        sm_matrix_t *X = L, *Y = R;
        // The block with fewer columns goes first, as its failure spares the work on the other. It
        // starts from an empty solution, so it gets only what select leaves: with bound 20 and 6
        // spent, it must cost less than 14.
        if (R->ncols < L->ncols) {
            X = R;
            Y = L;
        }
        mincov_solution_t *empty = mincov_solution_new();
        mincov_solution_t *xs = mincov_search(X, empty, 0, bound - select->cost, S);
        mincov_solution_free(empty);
        sm_free(X);
        if (!xs) {
            sm_free(Y);
            return nullptr;
        }
        // The columns of the first block join select, so the search of the second counts their
        // cost and its result covers both.
        for (sm_element_t *e = xs->row->first; e; e = e->next_in_row) mincov_solution_add(select, e->col, S.weights);
        mincov_solution_free(xs);
        mincov_solution_t *ys = mincov_search(Y, select, lower, bound, S);
        sm_free(Y);
        return ys;
    }

    if (S.heuristic) {
        // The single descent never comes back to A, so the take branch can
        // work on it in place.
        mincov_solution_t *s1 = mincov_solution_copy(select);
        mincov_take_column(A, s1, p, S.weights);
        mincov_solution_t *take = mincov_search(A, s1, lower, bound, S);
        mincov_solution_free(s1);
        return take;
    }
    sm_matrix_t *A1 = sm_copy(A);
    mincov_solution_t *s1 = mincov_solution_copy(select);
    mincov_take_column(A1, s1, p, S.weights);
    mincov_solution_t *take = mincov_search(A1, s1, lower, bound, S);
    sm_free(A1);
    mincov_solution_free(s1);
    // The branch without p must now be strictly cheaper to succeed. If take already meets the
    // lower bound, nothing can beat it and that branch is skipped.
    if (take && take->cost < bound) bound = take->cost;
    if (take && take->cost == lower) return take;

    sm_matrix_t *A2 = sm_copy(A);
    mincov_solution_t *s2 = mincov_solution_copy(select);
    // After mincov_reduce the remaining rows have two columns or more, so each still has a choice
    // without p.
    mincov_drop_column(A2, p);
    mincov_solution_t *leave = mincov_search(A2, s2, lower, bound, S);
    sm_free(A2);
    mincov_solution_free(s2);
    return mincov_solution_better(take, leave);
}

sm_row_t *mincov(const sm_matrix_t *A, const int *weights, int heuristic, int debug)
{
    (void)debug;
    if (!A->first_row) return sm_row_new();
    // Starts at 1 so that the bound lies just above the cost of taking every column: weights 2, 3
    // and 4 give 10, and the full set at 9 still passes the strict test.
    long long total = 1;
    for (sm_row_t *c = A->first_col; c; c = c->next) total += weight_of(weights, c->index);
    int bound = total > INT_MAX ? INT_MAX : (int)total;

    Search S{weights, heuristic};
    sm_matrix_t *work = sm_copy(A);
    mincov_solution_t *select = mincov_solution_new();
    mincov_solution_t *best = mincov_search(work, select, 0, bound, S);
    sm_free(work);
    mincov_solution_free(select);
    if (!best) verification_failed(__LINE__);

    sm_row_t *result = sm_row_copy(best->row);
    mincov_solution_free(best);
    // The cover is tested against the caller's matrix rather than the reduced copy, so the test
    // does not depend on the reductions.
    for (sm_row_t *r = A->first_row; r; r = r->next)
        if (!sm_row_intersects(r, result)) verification_failed(__LINE__);
    return result;
}
