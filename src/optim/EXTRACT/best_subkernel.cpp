// Choice of the best rectangle of a kernel-cube matrix: exhaustive search over
// its kernels and single rows, or greedy growth from a seed row or column
// played back and forth (ping-pong).
#include <algorithm>
#include <vector>

#include "optim/EXTRACT/extract.h"

// Scores rectangles of a matrix whose elements carry kernel_value_t weights and returns the best
// one found, which the caller then owns. choose_subkernel picks the search. ping_pong alternates
// greedy_row and greedy_col, taking the next seed from the rectangle just grown; the exhaustive
// search lets kernel_generate hand its rectangles to score_callback, which keeps the best in a
// subkernel_state_t. The weight arrays are indexed by row and column number, not by position in a
// list, so they must reach the highest index present in the matrix.
#define SUBK_ASSERT(cond) \
    do { \
        if (!(cond)) node_assert_failed("optim/EXTRACT/best_subk", __LINE__, "ex"); \
    } while (0)

namespace {

// Only a starting value: the scans below also test pick < 0, so the first line they meet is taken
// however low its value is.
const int MINUS_INFINITY = -1073741824;

int weight_of(const sm_element_t *e)
{
    SUBK_ASSERT(e != nullptr && e->user_word != nullptr);
    return static_cast<const kernel_value_t *>(e->user_word)->weight;
}

// Calls fn(element) for the element of K at every (row, column) of the
// rectangle; a missing one is an inconsistency.
template <class F> void for_rectangle_elements(sm_matrix_t *K, const rectangle_t *rect, F fn)
{
    // Both lists ascend by column, so e only moves forward and a row is matched in one pass. With
    // rectangle columns 2 and 5 and a row holding 1, 2, 4 and 5, it skips 1, matches 2, skips 4
    // and matches 5.
    for (sm_element_t *re = rect->rows->first; re != nullptr; re = re->next_in_col) {
        sm_row_t *row = sm_get_row(K, re->row);
        SUBK_ASSERT(row != nullptr);
        sm_element_t *e = row->first;
        for (sm_element_t *ce = rect->cols->first; ce != nullptr; ce = ce->next_in_row) {
            while (e != nullptr && e->col < ce->col)
                e = e->next_in_row;
            SUBK_ASSERT(e != nullptr && e->col == ce->col);
            fn(e);
        }
    }
}

// Carries the running best through the callbacks of kernel_generate. It owns best; the weight
// arrays and K are borrowed from the caller.
struct subkernel_state_t {
    rectangle_t *best;
    int *rw;
    int *cw;
    sm_matrix_t *K;
    // Nonzero until a rectangle has been scored, so that the first one replaces the empty
    // placeholder even if its value is negative.
    int first;
    int mode;
};

int rectangle_value(subkernel_state_t *st, const rectangle_t *rect)
{
    // Mode 1 is the sum of the covered weights less the row and column weights. For the cubes abc
    // and abd with co-kernel ab, kernel_cube_weights gives the row 3 and the columns c and d 1
    // each, so the value is 3 + 3 - 3 - 2 = 1.
    if (st->mode == 1) {
        long long value = 0;
        for_rectangle_elements(st->K, rect, [&](sm_element_t *e) { value += weight_of(e); });
        for (sm_element_t *re = rect->rows->first; re != nullptr; re = re->next_in_col)
            value -= st->rw[re->row];
        for (sm_element_t *ce = rect->cols->first; ce != nullptr; ce = ce->next_in_row)
            value -= st->cw[ce->col];
        return (int)value;
    }
    // Any other mode counts distinct sources instead of weights: S adds up the column weights and
    // D is the number of different sources. With D = 3 and S = 4 the value is 2 * 3 - 1 = 5; with
    // a single source it is -1 whatever S is.
    long long S = 0;
    for (sm_element_t *ce = rect->cols->first; ce != nullptr; ce = ce->next_in_row)
        S += st->cw[ce->col];
    std::vector<int> sources;
    for_rectangle_elements(st->K, rect, [&](sm_element_t *e) {
        sources.push_back(static_cast<const kernel_value_t *>(e->user_word)->source);
    });
    // std::unique drops only neighbouring duplicates, so the sources have to be sorted first.
    std::sort(sources.begin(), sources.end());
    long long D = std::unique(sources.begin(), sources.end()) - sources.begin();
    return (int)((D - 1) * (S - 1) - 1);
}

// Keeps rect if it beats the best so far; on a tie the earlier one stays. Empty rectangles are
// passed over, among them the one kernel_generate reports for the whole matrix.
void score(subkernel_state_t *st, const rectangle_t *rect)
{
    if (rect->rows->length == 0 || rect->cols->length == 0)
        return;
    int value = rectangle_value(st, rect);
    if (st->first || value > st->best->value) {
        rectangle_free(st->best);
        // A copy is needed because the caller frees or reuses rect once score returns.
        st->best = rectangle_dup(rect);
        st->best->value = value;
        st->first = 0;
    }
}

// Ignores the sub-matrix, from which the co-kernel columns have been deleted, and scores against
// the full matrix in the state. Returning 1 lets the enumeration go on into the kernels of this
// kernel.
int score_callback(sm_matrix_t *, rectangle_t *cokernel, void *data)
{
    score(static_cast<subkernel_state_t *>(data), cokernel);
    return 1;
}

// Value of a whole row taken as a seed: its weights less its own row weight. Column weights are
// left out, so this ranks seeds and is not the value of a rectangle.
int row_value(sm_row_t *row, const int *rw)
{
    int v = 0;
    for (sm_element_t *e = row->first; e != nullptr; e = e->next_in_row)
        v += weight_of(e);
    return v - rw[row->index];
}

int col_value(sm_row_t *col, const int *cw)
{
    int v = 0;
    for (sm_element_t *e = col->first; e != nullptr; e = e->next_in_col)
        v += weight_of(e);
    return v - cw[col->index];
}

// Returns the row index with the highest row_value, the first one met on a tie, or -1 if the
// matrix has no rows.
int best_row_of_matrix(sm_matrix_t *K, const int *rw)
{
    int best = MINUS_INFINITY, pick = -1;
    for (sm_row_t *r = K->first_row; r != nullptr; r = r->next) {
        int v = row_value(r, rw);
        if (pick < 0 || v > best) {
            best = v;
            pick = r->index;
        }
    }
    return pick;
}

int best_col_of_matrix(sm_matrix_t *K, const int *cw)
{
    int best = MINUS_INFINITY, pick = -1;
    for (sm_row_t *c = K->first_col; c != nullptr; c = c->next) {
        int v = col_value(c, cw);
        if (pick < 0 || v > best) {
            best = v;
            pick = c->index;
        }
    }
    return pick;
}

// Like best_row_of_matrix but limited to the rows of a rectangle. The value still covers the full
// row in K, including columns outside the rectangle.
int best_row_in_set(sm_matrix_t *K, const sm_row_t *rows, const int *rw)
{
    int best = MINUS_INFINITY, pick = -1;
    for (sm_element_t *e = rows->first; e != nullptr; e = e->next_in_col) {
        sm_row_t *r = sm_get_row(K, e->row);
        SUBK_ASSERT(r != nullptr);
        int v = row_value(r, rw);
        if (pick < 0 || v > best) {
            best = v;
            pick = r->index;
        }
    }
    return pick;
}

int best_col_in_set(sm_matrix_t *K, const sm_row_t *cols, const int *cw)
{
    int best = MINUS_INFINITY, pick = -1;
    for (sm_element_t *e = cols->first; e != nullptr; e = e->next_in_row) {
        sm_row_t *c = sm_get_col(K, e->col);
        SUBK_ASSERT(c != nullptr);
        int v = col_value(c, cw);
        if (pick < 0 || v > best) {
            best = v;
            pick = c->index;
        }
    }
    return pick;
}

// Greedy growth shared by rows and columns. "Lines" are rows for greedy_row
// (the rectangle gains rows, keeps the common columns) and columns for
// greedy_col; "cross" is the other direction.
struct row_dir {
    static sm_row_t *line(sm_matrix_t *K, int i) { return sm_get_row(K, i); }
    static sm_row_t *cross(sm_matrix_t *K, int j) { return sm_get_col(K, j); }
    static int line_size(const sm_matrix_t *K) { return K->rows_size; }
    static int cross_size(const sm_matrix_t *K) { return K->cols_size; }
    static sm_element_t *line_next(sm_element_t *e) { return e->next_in_row; }
    static sm_element_t *cross_next(sm_element_t *e) { return e->next_in_col; }
    static int line_key(const sm_element_t *e) { return e->row; }  // which line
    static int cross_key(const sm_element_t *e) { return e->col; } // which cross
    static sm_row_t *&lines(rectangle_t *r) { return r->rows; }
    static sm_row_t *&crosses(rectangle_t *r) { return r->cols; }
    static void add_line(rectangle_t *r, int i) { sm_col_insert(r->rows, i); }
    static void add_cross(rectangle_t *r, int j) { sm_row_insert(r->cols, j); }
    // A set of rows is stored as a column and a set of columns as a row, so the link and key to
    // use depend on which set is walked, not on the direction of growth.
    static sm_element_t *set_next(sm_element_t *e, bool of_lines) { return of_lines ? e->next_in_col : e->next_in_row; }
    static int set_key(const sm_element_t *e, bool of_lines) { return of_lines ? e->row : e->col; }
    static void keep_common(rectangle_t *r, sm_row_t *line)
    {
        // The intersection reads the old set, which can be freed only afterwards. The crosses of a
        // rectangle therefore never grow once the seed has set them.
        sm_row_t *n = sm_row_intersection(r->cols, line);
        sm_row_free(r->cols);
        r->cols = n;
    }
};
struct col_dir {
    static sm_row_t *line(sm_matrix_t *K, int j) { return sm_get_col(K, j); }
    static sm_row_t *cross(sm_matrix_t *K, int i) { return sm_get_row(K, i); }
    static int line_size(const sm_matrix_t *K) { return K->cols_size; }
    static int cross_size(const sm_matrix_t *K) { return K->rows_size; }
    static sm_element_t *line_next(sm_element_t *e) { return e->next_in_col; }
    static sm_element_t *cross_next(sm_element_t *e) { return e->next_in_row; }
    static int line_key(const sm_element_t *e) { return e->col; }
    static int cross_key(const sm_element_t *e) { return e->row; }
    static sm_row_t *&lines(rectangle_t *r) { return r->cols; }
    static sm_row_t *&crosses(rectangle_t *r) { return r->rows; }
    static void add_line(rectangle_t *r, int j) { sm_row_insert(r->cols, j); }
    static void add_cross(rectangle_t *r, int i) { sm_col_insert(r->rows, i); }
    static sm_element_t *set_next(sm_element_t *e, bool of_lines) { return of_lines ? e->next_in_row : e->next_in_col; }
    static int set_key(const sm_element_t *e, bool of_lines) { return of_lines ? e->col : e->row; }
    static void keep_common(rectangle_t *r, sm_row_t *line)
    {
        sm_row_t *n = sm_col_intersection(r->rows, line);
        sm_col_free(r->rows);
        r->rows = n;
    }
};

// Grows a rectangle from one seed line, adding the best line each round and narrowing the crosses
// to those it shares. It returns the best state seen after an addition, so a result that is not
// empty has at least two lines and a positive value. The seed alone is not recorded, and a missing
// seed line gives an empty result of value 0.
template <class D> rectangle_t *greedy(sm_matrix_t *K, const int *line_w, const int *cross_w, int seed)
{
    rectangle_t *result = rectangle_new();
    sm_row_t *first = D::line(K, seed);
    if (first == nullptr)
        return result;
    rectangle_t *P = rectangle_new();
    D::add_line(P, seed);
    // For a cross c still in P, q[c] is the sum of the weights at c over the lines of P, less the
    // weight of c itself. Entries for dropped crosses go stale but are not read again.
    std::vector<long long> q((size_t)D::cross_size(K), 0);
    for (sm_element_t *e = first->first; e != nullptr; e = D::line_next(e)) {
        D::add_cross(P, D::cross_key(e));
        q[(size_t)D::cross_key(e)] = weight_of(e) - cross_w[D::cross_key(e)];
    }
    // B is the sum of the line weights in P, so the value of P is the sum of q over its crosses
    // less B, the same measure as mode 1 of rectangle_value.
    long long B = line_w[seed];
    auto value_of = [&]() {
        long long v = 0;
        for (sm_element_t *x = D::crosses(P)->first; x != nullptr; x = D::set_next(x, false))
            v += q[(size_t)D::set_key(x, false)];
        return v - B;
    };
    P->value = (int)value_of();
    std::vector<long long> t((size_t)D::line_size(K), 0);
    std::vector<char> in_p((size_t)D::line_size(K), 0), touched((size_t)D::line_size(K), 0);
    in_p[(size_t)seed] = 1;
    std::vector<int> touched_list;
    for (;;) {
        // Gain of every line meeting the rectangle's crosses.
        for (sm_element_t *x = D::crosses(P)->first; x != nullptr; x = D::set_next(x, false)) {
            int c = D::set_key(x, false);
            for (sm_element_t *e = D::cross(K, c)->first; e != nullptr; e = D::cross_next(e)) {
                size_t r = (size_t)D::line_key(e);
                // The first touch in a round sets t[r] afresh, which is why t itself is never
                // cleared between rounds.
                if (!touched[r]) {
                    touched[r] = 1;
                    touched_list.push_back((int)r);
                    t[r] = -line_w[r];
                }
                // t[r] ends up as the value P would have with line r added, plus B, which is the
                // same for all candidates. With q of 3 and 2, weights 3 and 3, a line weight of 2
                // and B = 4, t is -2 + 6 + 5 = 9 and the new value is 9 - 4 = 5.
                t[r] += q[(size_t)c] + weight_of(e);
            }
        }
        long long best = 0;
        int pick = -1;
        // A second walk is needed because t[r] is complete only after every cross has been
        // visited. Lines already in P are skipped here, and on a tie the line met first wins.
        for (sm_element_t *x = D::crosses(P)->first; x != nullptr; x = D::set_next(x, false)) {
            int c = D::set_key(x, false);
            for (sm_element_t *e = D::cross(K, c)->first; e != nullptr; e = D::cross_next(e)) {
                size_t r = (size_t)D::line_key(e);
                if (!in_p[r] && t[r] > best) {
                    best = t[r];
                    pick = (int)r;
                }
            }
        }
        // Resets only the flags set in this round, so the cost follows the lines met rather than
        // the size of the matrix.
        for (int r : touched_list)
            touched[(size_t)r] = 0;
        touched_list.clear();
        // Growth stops when no line has a positive t or when fewer than two crosses are left to
        // share. It also ends because each round uses up a line not yet in P.
        if (pick < 0 || D::crosses(P)->length < 2)
            break;
        sm_row_t *line = D::line(K, pick);
        D::add_line(P, pick);
        in_p[(size_t)pick] = 1;
        B += line_w[pick];
        D::keep_common(P, line);
        // Adds the weights at all crosses of the line. Those still in P are all among them, so
        // their q stays exact.
        for (sm_element_t *e = line->first; e != nullptr; e = D::line_next(e))
            q[(size_t)D::cross_key(e)] += weight_of(e);
        P->value = (int)value_of();
        // P keeps growing even when its value drops, since a later line may make up for it; result
        // holds the best state passed on the way.
        if (P->value > result->value) {
            rectangle_free(result);
            result = rectangle_dup(P);
        }
    }
    rectangle_free(P);
    return result;
}

// Starts from the better of one row growth and one column growth, then keeps reseeding from the
// latest best. A round repeats only if it raised best->value strictly, which is what ends the
// loop.
rectangle_t *ping_pong(sm_matrix_t *K, int *rw, int *cw)
{
    if (K->nrows == 0)
        return rectangle_new();
    rectangle_t *R = greedy_row(K, rw, cw, best_row_of_matrix(K, rw));
    if (K->ncols == 0)
        return R;
    rectangle_t *C = greedy_col(K, rw, cw, best_col_of_matrix(K, cw));
    rectangle_t *best;
    // On a tie the column growth is preferred. The loser is freed here, so a single rectangle
    // stays owned.
    if (C->value >= R->value) {
        best = C;
        rectangle_free(R);
    } else {
        best = R;
        rectangle_free(C);
    }
    // Neither growth found a positive value, so there is no row or column to seed the next round
    // from.
    if (best->rows->length == 0 || best->cols->length == 0)
        return best;
    // P is an alias of best and owns nothing; it must be set again whenever best is replaced and
    // the loop goes on.
    const rectangle_t *P = best;
    for (;;) {
        int r = best_row_in_set(K, P->rows, rw);
        if (r < 0)
            break;
        rectangle_t *Q = greedy_row(K, rw, cw, r);
        if (Q->value <= 0) {
            rectangle_free(Q);
            break;
        }
        int c = best_col_in_set(K, Q->cols, cw);
        if (c < 0) {
            rectangle_free(Q);
            break;
        }
        rectangle_t *P2 = greedy_col(K, rw, cw, c);
        // With best at 5, Q at 6 and P2 at 8, P2 becomes best and another round starts. If that
        // round gives Q = 8 and P2 = 8, neither beats best and the loop ends.
        if (Q->value < P2->value) {
            rectangle_free(Q);
            if (P2->value > best->value) {
                rectangle_free(best);
                best = P2;
                P = best;
                continue;
            }
            rectangle_free(P2);
            break;
        }
        rectangle_free(P2);
        // The column step did not improve on Q, so Q is the last candidate and the search stops
        // whether or not it wins.
        if (Q->value > best->value) {
            rectangle_free(best);
            best = Q;
        } else {
            rectangle_free(Q);
        }
        break;
    }
    return best;
}

} // namespace

rectangle_t *greedy_row(sm_matrix_t *matrix, int *row_weights, int *col_weights, int seed_row)
{
    return greedy<row_dir>(matrix, row_weights, col_weights, seed_row);
}

// The weight arrays swap places because the lines are columns here.
rectangle_t *greedy_col(sm_matrix_t *matrix, int *row_weights, int *col_weights, int seed_col)
{
    return greedy<col_dir>(matrix, col_weights, row_weights, seed_col);
}

// Scores the enumerated kernel rectangles and then the single rows, and returns the best, which
// the caller owns. Unlike the greedy search it can return a negative value, as the first rectangle
// that is not empty is always accepted. A matrix without rows gives an empty rectangle of value 0.
rectangle_t *choose_subkernel_exhaustive(sm_matrix_t *matrix, int *row_weights, int *col_weights, int mode)
{
    subkernel_state_t st = {rectangle_new(), row_weights, col_weights, matrix, 1, mode};
    kernel_generate(matrix, score_callback, &st);
    // kernel_generate divides only by columns with two or more rows, so rectangles of one row have
    // to be built separately.
    for (sm_row_t *r = matrix->first_row; r != nullptr; r = r->next) {
        rectangle_t *single = rectangle_new();
        sm_col_insert(single->rows, r->index);
        for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row)
            sm_row_insert(single->cols, e->col);
        score(&st, single);
        rectangle_free(single);
    }
    return st.best;
}

// Mode 0 is the greedy search; modes 1 and 2 are exhaustive and differ only in how rectangle_value
// scores. Any other mode is a fatal error.
rectangle_t *choose_subkernel(sm_matrix_t *matrix, int *row_weights, int *col_weights, int mode)
{
    switch (mode) {
    case 0: return ping_pong(matrix, row_weights, col_weights);
    case 1:
    case 2: return choose_subkernel_exhaustive(matrix, row_weights, col_weights, mode);
    default: node_fatal_error("optim/EXTRACT/best_subk", __LINE__, "bad option in choose_subkernel");
    }
}
