// Minimum weighted column cover of a sparse 0/1 matrix: exact branch and
// bound, or a single heuristic descent.
#pragma once

#include "util/util.h"

// A set of chosen columns (a standalone row) and its cost.
struct mincov_solution_t {
    sm_row_t *row;
    int cost;
};

// Chosen columns covering every row of A at least total weight (one descent
// when heuristic is non-zero). weights: one int per column index, or null
// for weight 1. A is not changed. The caller frees the result with
// sm_row_free. debug has no effect.
sm_row_t *mincov(const sm_matrix_t *A, const int *weights, int heuristic, int debug);

// Deletes every row that contains another row (of two equal rows the lower
// index stays); returns the number deleted.
int sm_drop_dominated_rows(sm_matrix_t *A);
// Deletes every column whose rows are a subset of the rows of a column of
// no greater weight (of two equal columns the higher index stays); returns
// the number deleted.
int sm_drop_dominated_cols(sm_matrix_t *A, const int *weights);
// Splits A into two independent blocks when it has more than one; 1 when
// split (*L holds the block of A's first row), else 0.
int sm_split_blocks(sm_matrix_t *A, sm_matrix_t **L, sm_matrix_t **R);

mincov_solution_t *mincov_solution_new(void);
void mincov_solution_free(mincov_solution_t *sol);
mincov_solution_t *mincov_solution_copy(const mincov_solution_t *sol);
void mincov_solution_add(mincov_solution_t *sol, int col, const int *weights);
void mincov_take_column(sm_matrix_t *A, mincov_solution_t *sol, int col, const int *weights);
void mincov_drop_column(sm_matrix_t *A, int col);
mincov_solution_t *mincov_solution_better(mincov_solution_t *a, mincov_solution_t *b);
