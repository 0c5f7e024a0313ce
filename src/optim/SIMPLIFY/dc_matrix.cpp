// The don't-care cube matrix: a node's cubes and the cubes of a don't-care
// node side by side over one set of variables, so that the filters can see
// which don't-care cubes touch the node's support and how far they lie.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "optim/COMMAND/command.h"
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

sm_matrix_t *simp_dc_matrix(node_t *f, node_t *dc)
{
    sm_matrix_t *M = sm_create();
    std::unordered_map<node_t *, int> column;
    std::vector<node_t *> column_node;
    std::vector<int> f_cols((size_t)f->nin);
    for (int i = 0; i < f->nin; i++) {
        column.emplace(f->fanin[i], i);
        f_cols[(size_t)i] = i;
        column_node.push_back(f->fanin[i]);
    }
    // Variables of the don't care alone come after every column of f, in
    // order of first appearance over d's cubes.
    std::vector<int> d_cols((size_t)dc->nin, -1);
    int next = f->nin;
    int ncubes_f = f->F != nullptr ? f->F->count : 0;
    int ncubes_d = dc->F != nullptr ? dc->F->count : 0;
    for (int k = 0; k < ncubes_d; k++) {
        unsigned int *cube = node_get_cube(dc, k);
        for_each_literal(cube, dc->nin, [&](int pin, int) {
            if (d_cols[(size_t)pin] >= 0) return;
            auto it = column.find(dc->fanin[pin]);
            if (it != column.end()) {
                d_cols[(size_t)pin] = it->second;
            } else {
                column.emplace(dc->fanin[pin], next);
                column_node.push_back(dc->fanin[pin]);
                d_cols[(size_t)pin] = next++;
            }
        });
    }
    for (int k = 0; k < ncubes_f; k++) add_cube_row(M, k, node_get_cube(f, k), f->nin, f_cols, 1, 56);
    for (int k = 0; k < ncubes_d; k++)
        add_cube_row(M, ncubes_f + k, node_get_cube(dc, k), dc->nin, d_cols, 2, 86);
    sm_col_t *c;
    sm_foreach_col(M, c) c->user_word = column_node[(size_t)c->index];
    return M;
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
