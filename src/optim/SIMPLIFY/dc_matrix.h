// The don't-care cube matrix of simp_dc_matrix in flat arrays, for the
// exact filter alone: its rows, columns and elements are those the sparse
// matrix would hold, in the same orders (a row's elements by column, a
// column's by row), so a walk over it meets them as the walks over the
// sparse matrix did. The sparse matrix took an allocation per element and a
// chase of pointers per step; a support don't care of a ROM's table holds
// thousands of literals, and the filter walks them several times.
#ifndef TARNVEL_OPTIM_SIMPLIFY_DC_MATRIX_H
#define TARNVEL_OPTIM_SIMPLIFY_DC_MATRIX_H

#include <cstdint>
#include <vector>

#include "optim/SIMPLIFY/simplify.h"

struct dc_flat_matrix_t {
    int nrows = 0; // rows 0 .. cubes(f)-1 are f's cubes, the next ones d's cubes
    int ncols = 0;
    int live_rows = 0;                  // rows not deleted, node rows included
    std::vector<uint8_t> node_row;      // per row: a cube of f
    std::vector<uint8_t> live;          // per row: present (a cube without literals never is)
    std::vector<int> row_start;         // per row and one more: its first element
    std::vector<int> elem_col;          // per element: its column, ascending within a row
    std::vector<uint8_t> elem_positive; // per element: the literal is positive
    std::vector<node_t *> col_node;     // per column: its variable
    std::vector<int> col_start;         // per column and one more: its first row entry
    std::vector<int> col_rows;          // rows of each column, ascending
    std::vector<int> col_len;           // per column: its live rows (0: the column is gone)
};

// The matrix simp_dc_matrix(f, dc) would make, into M (its buffers kept).
void dc_flat_matrix_build(dc_flat_matrix_t &M, node_t *f, node_t *dc);
// Deletes row r (live), with the columns it leaves empty.
void dc_flat_matrix_delete_row(dc_flat_matrix_t &M, int r);
// What dc_matrix_to_node gives of the same matrix: the live don't-care rows
// as a new unassigned node over the columns they use, in column order.
node_t *dc_flat_matrix_to_node(const dc_flat_matrix_t &M);

#endif
