// Minimum weighted column cover by branch and bound with dominance,
// essential columns, Gimpel's reduction, independent-row lower bounds and
// block splitting.
#include "optim/MINCOV/mincov.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Search {
    const int *weights;
    int heuristic;
};

int weight_of(const int *weights, int col) { return weights ? weights[col] : 1; }

int add_cost(int a, int b)
{
    long long s = (long long)a + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return (int)s;
}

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

void mincov_solution_add(mincov_solution_t *sol, int col, const int *weights)
{
    sm_row_insert(sol->row, col);
    sol->cost = add_cost(sol->cost, weight_of(weights, col));
}

void mincov_take_column(sm_matrix_t *A, mincov_solution_t *sol, int col, const int *weights)
{
    mincov_solution_add(sol, col, weights);
    sm_row_t *c = sm_get_col(A, col);
    if (!c) return;
    sm_element_t *e, *next;
    sm_foreach_col_element_safe(c, e, next) sm_delete_row(A, e->row);
}

void mincov_drop_column(sm_matrix_t *A, int col) { sm_delete_col(A, col); }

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
        sm_row_t *best = nullptr;
        for (sm_element_t *e = u->first; e; e = e->next_in_col) {
            sm_row_t *r = A->rows[e->row];
            if (!best || r->length < best->length) best = r;
        }
        for (sm_element_t *e = best->first; e; e = e->next_in_row) {
            sm_row_t *v = A->cols[e->col];
            if (v == u) continue;
            if (weights && weights[v->index] > weights[u->index]) continue;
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

static sm_matrix_t *mincov_row_conflicts(sm_matrix_t *A)
{
    sm_matrix_t *K = sm_create();
    for (sm_row_t *ri = A->first_row; ri; ri = ri->next) {
        for (sm_element_t *e = ri->first; e; e = e->next_in_row)
            for (sm_element_t *f = A->cols[e->col]->first; f; f = f->next_in_col) A->rows[f->row]->flag = 0;
        for (sm_element_t *e = ri->first; e; e = e->next_in_row)
            for (sm_element_t *f = A->cols[e->col]->first; f; f = f->next_in_col) {
                sm_row_t *rj = A->rows[f->row];
                if (rj->flag) continue;
                rj->flag = 1;
                sm_insert(K, ri->index, rj->index);
            }
    }
    return K;
}

static mincov_solution_t *mincov_independent_rows(sm_matrix_t *A, const int *weights)
{
    sm_matrix_t *K = mincov_row_conflicts(A);
    mincov_solution_t *I = mincov_solution_new();
    while (K->first_row) {
        sm_row_t *best = nullptr;
        for (sm_row_t *r = K->first_row; r; r = r->next)
            if (!best || r->length < best->length) best = r;
        int i = best->index;
        sm_row_insert(I->row, i);
        int least = INT_MAX;
        for (sm_element_t *e = A->rows[i]->first; e; e = e->next_in_row) {
            int w = weight_of(weights, e->col);
            if (w < least) least = w;
        }
        I->cost = add_cost(I->cost, least);
        sm_row_t *copy = sm_row_copy(best);
        for (sm_element_t *e = copy->first; e; e = e->next_in_row) {
            sm_delete_row(K, e->col);
            sm_delete_col(K, e->col);
        }
        sm_row_free(copy);
    }
    sm_free(K);
    return I;
}

static int mincov_pick_column(sm_matrix_t *A, const int *weights, const mincov_solution_t *I)
{
    std::vector<char> candidate((size_t)(A->cols_size > 0 ? A->cols_size : 1), 0);
    for (sm_element_t *e = I->row->first; e; e = e->next_in_row)
        for (sm_element_t *f = A->rows[e->col]->first; f; f = f->next_in_row) candidate[(size_t)f->col] = 1;
    double best_score = -1.0;
    int best = -1;
    for (sm_row_t *c = A->first_col; c; c = c->next) {
        if (!candidate[(size_t)c->index]) continue;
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
    return best;
}

// ---------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------

static mincov_solution_t *mincov_search(sm_matrix_t *A, mincov_solution_t *select, int lb, int bound,
                                        const Search &S);

static void mincov_reduce(sm_matrix_t *A, mincov_solution_t *select, const int *weights, int bound)
{
    for (;;) {
        bool changed = sm_drop_dominated_cols(A, weights) > 0;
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
    int r1_index = r1->index;
    int c1_index = c1->index, c2_index = c2->index;
    int r2_index = c1->first->row == r1_index ? c1->last->row : c1->first->row;

    sm_row_t *Srow = sm_row_copy(A->rows[r2_index]);
    sm_row_remove(Srow, c1_index);

    std::vector<int> targets;
    for (sm_element_t *e = c2->first; e; e = e->next_in_col)
        if (e->row != r1_index) targets.push_back(e->row);
    for (int row : targets)
        for (sm_element_t *e = Srow->first; e; e = e->next_in_row) sm_insert(A, row, e->col);

    sm_delete_col(A, c1_index);
    sm_delete_col(A, c2_index);
    sm_delete_row(A, r1_index);
    sm_delete_row(A, r2_index);

    mincov_solution_t *sol = mincov_search(A, select, lb - 1, bound - 1, S);
    if (sol) {
        if (sm_row_intersects(sol->row, Srow))
            mincov_solution_add(sol, c2_index, nullptr);
        else
            mincov_solution_add(sol, c1_index, nullptr);
    }
    sm_row_free(Srow);
    *result = sol;
    return true;
}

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
    int lower = add_cost(select->cost, I->cost);
    if (lb > lower) lower = lb;
    int p = mincov_pick_column(A, S.weights, I);
    mincov_solution_free(I);

    if (lower >= bound) return nullptr;
    if (!A->first_row) return mincov_solution_copy(select);

    sm_matrix_t *L, *R;
    if (sm_split_blocks(A, &L, &R)) {
        sm_matrix_t *X = L, *Y = R;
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
        for (sm_element_t *e = xs->row->first; e; e = e->next_in_row) mincov_solution_add(select, e->col, S.weights);
        mincov_solution_free(xs);
        mincov_solution_t *ys = mincov_search(Y, select, lower, bound, S);
        sm_free(Y);
        return ys;
    }

    sm_matrix_t *A1 = sm_copy(A);
    mincov_solution_t *s1 = mincov_solution_copy(select);
    mincov_take_column(A1, s1, p, S.weights);
    mincov_solution_t *take = mincov_search(A1, s1, lower, bound, S);
    sm_free(A1);
    mincov_solution_free(s1);
    if (take && take->cost < bound) bound = take->cost;
    if (S.heuristic) return take;
    if (take && take->cost == lower) return take;

    sm_matrix_t *A2 = sm_copy(A);
    mincov_solution_t *s2 = mincov_solution_copy(select);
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
    for (sm_row_t *r = A->first_row; r; r = r->next)
        if (!sm_row_intersects(r, result)) verification_failed(__LINE__);
    return result;
}
