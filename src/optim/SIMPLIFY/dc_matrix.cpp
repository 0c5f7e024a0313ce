// The don't-care cube matrix: a node's cubes and the cubes of a don't-care
// node side by side over one set of variables, so that the filters can see
// which don't-care cubes touch the node's support and how far they lie.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SIMPLIFY/dc_matrix.h"
#include "optim/SIMPLIFY/simplify.h"

static const char *const SIMP_SM = "optim/SIMPLIFY/SIMP_SM";
static const char *const DC_FILTER = "optim/SIMPLIFY/dc_filter";

static void *word_of(intptr_t v) { return reinterpret_cast<void *>(v); }
static intptr_t value_of(void *w) { return reinterpret_cast<intptr_t>(w); }

// Calls visit(pin, literal) for each pin of the cube that is not absent, in
// pin order. A word of the cube holds 16 pins; the absent ones (both bits
// set) are skipped a word at a time, since a don't-care cube over many
// variables has few literals.
template <typename Visit> static void for_each_literal(const unsigned int *cube, int nin, Visit visit)
{
    for (int base = 0; base < nin; base += 16) {
        unsigned int w = cube[(base >> 4) + 1];
        unsigned int held = ~(w & (w >> 1)) & 0x55555555u;
        int left = nin - base;
        if (left < 16) held &= (1u << (2 * left)) - 1u;
        while (held != 0) {
            int bit = __builtin_ctz(held);
            held &= held - 1u;
            visit(base + bit / 2, (int)((w >> bit) & 3u));
        }
    }
}

// Enters one cube as a row; cols maps the cube's pins to column numbers.
static void add_cube_row(sm_matrix_t *M, int row, const unsigned int *cube, int nin, const std::vector<int> &cols,
                         intptr_t row_word, int fatal_line)
{
    for_each_literal(cube, nin, [&](int pin, int lit) {
        if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG) node_fatal_error(SIMP_SM, fatal_line, "bad literal");
        sm_element_t *e = sm_insert(M, row, cols[(size_t)pin]);
        e->user_word = word_of(lit == NODE_LIT_POS ? 1 : 0);
    });
    sm_row_t *r = sm_get_row(M, row);
    if (r != nullptr) r->user_word = word_of(row_word);
}

// The columns of both matrices: f's fanins first, in pin order, then the
// variables of the don't care alone, in order of first appearance over d's
// cubes. d_cols gets the column of each of d's pins (-1 for a pin no cube
// uses), col_node the node of each column; the count of columns is returned.
static int dc_columns(node_t *f, node_t *dc, std::unordered_map<node_t *, int> &column, std::vector<int> &d_cols,
                      std::vector<node_t *> &col_node)
{
    column.clear();
    col_node.clear();
    for (int i = 0; i < f->nin; i++) {
        column.emplace(f->fanin[i], i);
        col_node.push_back(f->fanin[i]);
    }
    d_cols.assign((size_t)dc->nin, -1);
    int next = f->nin;
    const int ncubes_d = dc->F != nullptr ? dc->F->count : 0;
    for (int k = 0; k < ncubes_d; k++) {
        for_each_literal(node_get_cube(dc, k), dc->nin, [&](int pin, int) {
            if (d_cols[(size_t)pin] >= 0) return;
            auto it = column.find(dc->fanin[pin]);
            if (it != column.end()) {
                d_cols[(size_t)pin] = it->second;
            } else {
                column.emplace(dc->fanin[pin], next);
                col_node.push_back(dc->fanin[pin]);
                d_cols[(size_t)pin] = next++;
            }
        });
    }
    return next;
}

sm_matrix_t *simp_dc_matrix(node_t *f, node_t *dc)
{
    sm_matrix_t *M = sm_create();
    std::unordered_map<node_t *, int> column;
    std::vector<node_t *> column_node;
    std::vector<int> d_cols;
    dc_columns(f, dc, column, d_cols, column_node);
    std::vector<int> f_cols((size_t)f->nin);
    for (int i = 0; i < f->nin; i++) f_cols[(size_t)i] = i;
    int ncubes_f = f->F != nullptr ? f->F->count : 0;
    int ncubes_d = dc->F != nullptr ? dc->F->count : 0;
    for (int k = 0; k < ncubes_f; k++) add_cube_row(M, k, node_get_cube(f, k), f->nin, f_cols, 1, 56);
    for (int k = 0; k < ncubes_d; k++)
        add_cube_row(M, ncubes_f + k, node_get_cube(dc, k), dc->nin, d_cols, 2, 86);
    sm_col_t *c;
    sm_foreach_col(M, c) c->user_word = column_node[(size_t)c->index];
    return M;
}

void dc_flat_matrix_build(dc_flat_matrix_t &M, node_t *f, node_t *dc)
{
    static std::unordered_map<node_t *, int> column;
    static std::vector<int> d_cols;
    static std::vector<std::pair<int, uint8_t>> row;
    // The columns simp_dc_matrix gives.
    const int next = dc_columns(f, dc, column, d_cols, M.col_node);
    const int ncubes_f = f->F != nullptr ? f->F->count : 0;
    const int ncubes_d = dc->F != nullptr ? dc->F->count : 0;
    M.ncols = next;
    M.nrows = ncubes_f + ncubes_d;
    M.node_row.assign((size_t)M.nrows, 0);
    M.live.assign((size_t)M.nrows, 0);
    M.row_start.assign((size_t)M.nrows + 1, 0);
    M.elem_col.clear();
    M.elem_positive.clear();
    M.live_rows = 0;
    for (int r = 0; r < M.nrows; r++) {
        const bool of_f = r < ncubes_f;
        row.clear();
        if (of_f) {
            for_each_literal(node_get_cube(f, r), f->nin, [&](int pin, int lit) {
                if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG) node_fatal_error(SIMP_SM, 56, "bad literal");
                row.push_back({pin, (uint8_t)(lit == NODE_LIT_POS)});
            });
        } else {
            bool ascending = true;
            for_each_literal(node_get_cube(dc, r - ncubes_f), dc->nin, [&](int pin, int lit) {
                if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG) node_fatal_error(SIMP_SM, 86, "bad literal");
                int col = d_cols[(size_t)pin];
                if (!row.empty() && row.back().first >= col) ascending = false;
                row.push_back({col, (uint8_t)(lit == NODE_LIT_POS)});
            });
            if (!ascending) {
                // Two pins of one variable meet in one element, the later
                // literal written over the earlier one.
                // A cube has few literals: a stable insertion sort by column.
                for (size_t i = 1; i < row.size(); i++) {
                    std::pair<int, uint8_t> x = row[i];
                    size_t j = i;
                    for (; j > 0 && row[j - 1].first > x.first; j--) row[j] = row[j - 1];
                    row[j] = x;
                }
                size_t kept = 0;
                for (size_t i = 0; i < row.size(); i++) {
                    if (kept > 0 && row[kept - 1].first == row[i].first)
                        row[kept - 1] = row[i];
                    else
                        row[kept++] = row[i];
                }
                row.resize(kept);
            }
        }
        for (const auto &e : row) {
            M.elem_col.push_back(e.first);
            M.elem_positive.push_back(e.second);
        }
        M.row_start[(size_t)r + 1] = (int)M.elem_col.size();
        if (!row.empty()) {
            M.live[(size_t)r] = 1;
            M.node_row[(size_t)r] = of_f ? 1 : 0;
            M.live_rows++;
        }
    }
    M.col_len.assign((size_t)M.ncols, 0);
    for (int c : M.elem_col) M.col_len[(size_t)c]++;
    M.col_start.assign((size_t)M.ncols + 1, 0);
    for (int c = 0; c < M.ncols; c++) M.col_start[(size_t)c + 1] = M.col_start[(size_t)c] + M.col_len[(size_t)c];
    M.col_rows.resize(M.elem_col.size());
    static std::vector<int> fill;
    fill.assign(M.col_start.begin(), M.col_start.end() - 1);
    for (int r = 0; r < M.nrows; r++)
        for (int i = M.row_start[(size_t)r]; i < M.row_start[(size_t)r + 1]; i++)
            M.col_rows[(size_t)fill[(size_t)M.elem_col[(size_t)i]]++] = r;
}

void dc_flat_matrix_delete_row(dc_flat_matrix_t &M, int r)
{
    M.live[(size_t)r] = 0;
    M.live_rows--;
    for (int i = M.row_start[(size_t)r]; i < M.row_start[(size_t)r + 1]; i++) M.col_len[(size_t)M.elem_col[(size_t)i]]--;
}

node_t *dc_flat_matrix_to_node(const dc_flat_matrix_t &M)
{
    // The node rows go first, and with them the columns only they used.
    static std::vector<int> pos;
    pos.assign((size_t)M.ncols, -1);
    int rows = 0;
    for (int r = 0; r < M.nrows; r++) {
        if (!M.live[(size_t)r] || M.node_row[(size_t)r]) continue;
        rows++;
        for (int i = M.row_start[(size_t)r]; i < M.row_start[(size_t)r + 1]; i++) pos[(size_t)M.elem_col[(size_t)i]] = -2;
    }
    int n = 0;
    for (int c = 0; c < M.ncols; c++)
        if (pos[(size_t)c] == -2) pos[(size_t)c] = n++;
    node_t **fanins = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    for (int c = 0; c < M.ncols; c++)
        if (pos[(size_t)c] >= 0) fanins[pos[(size_t)c]] = M.col_node[(size_t)c];
    cover_t *F = sf_create(rows, 2 * n);
    set_t cube = set_new(2 * n);
    for (int r = 0; r < M.nrows; r++) {
        if (!M.live[(size_t)r] || M.node_row[(size_t)r]) continue;
        set_all(cube, 2 * n);
        for (int i = M.row_start[(size_t)r]; i < M.row_start[(size_t)r + 1]; i++)
            node_set_literal(cube, pos[(size_t)M.elem_col[(size_t)i]],
                             M.elem_positive[(size_t)i] ? NODE_LIT_POS : NODE_LIT_NEG);
        sf_add_set(F, cube);
    }
    set_free(cube);
    node_t *node = node_allocate();
    node_install_function(node, fanins, n, F);
    return node;
}

node_t *dc_matrix_to_node(sm_matrix_t *M)
{
    sm_row_t *r, *rn;
    sm_foreach_row_safe(M, r, rn)
        if (value_of(r->user_word) == 1) sm_delete_row(M, r->index);
    int n = 0;
    sm_col_t *c;
    sm_foreach_col(M, c) c->flag = n++;
    node_t **fanins = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    n = 0;
    sm_foreach_col(M, c) fanins[n++] = static_cast<node_t *>(c->user_word);
    cover_t *F = sf_create(M->nrows, 2 * n);
    set_t cube = set_new(2 * n);
    sm_foreach_row(M, r) {
        set_all(cube, 2 * n);
        sm_element_t *e;
        sm_foreach_row_element(r, e) {
            int pos = sm_get_col(M, e->col)->flag;
            intptr_t w = value_of(e->user_word);
            if (w == 0)
                node_set_literal(cube, pos, NODE_LIT_NEG);
            else if (w == 1)
                node_set_literal(cube, pos, NODE_LIT_POS);
            else
                node_fatal_error(DC_FILTER, 215, "bad sm_element_data");
        }
        sf_add_set(F, cube);
    }
    set_free(cube);
    node_t *node = node_allocate();
    node_install_function(node, fanins, n, F);
    return node;
}

void simp_dc_matrix_print(sm_matrix_t *M)
{
    FILE *fp = command_output_stream;
    std::fprintf(fp, "\n   ");
    sm_col_t *c;
    sm_foreach_col(M, c) std::fprintf(fp, "%3s", node_display_name(static_cast<node_t *>(c->user_word)));
    std::fprintf(fp, "\n");
    sm_row_t *r;
    sm_foreach_row(M, r) {
        std::fprintf(fp, " %c ", value_of(r->user_word) == 1 ? 'f' : 'd');
        sm_element_t *e = r->first;
        sm_foreach_col(M, c) {
            if (e != nullptr && e->col == c->index) {
                intptr_t w = value_of(e->user_word);
                if (w != 0 && w != 1) node_fatal_error(DC_FILTER, 152, "bad sm_element_data");
                std::fprintf(fp, w == 1 ? "  1" : "  0");
                e = e->next_in_row;
            } else {
                std::fprintf(fp, "  .");
            }
        }
        std::fprintf(fp, "\n");
    }
    std::fflush(fp);
}
