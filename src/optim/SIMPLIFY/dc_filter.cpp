// Filters that cut from a don't care the cubes that cannot help the
// two-level minimiser of a node: cubes not connected to the node's cubes,
// cubes over other variables, large cubes reaching outside the node's
// support and cubes too far from every cube of the node.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <unordered_map>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SIMPLIFY/dc_matrix.h"
#include "optim/SIMPLIFY/simplify.h"

static const char *const DC_FILTER = "optim/SIMPLIFY/dc_filter";

static bool is_node_row(const sm_row_t *r) { return reinterpret_cast<intptr_t>(r->user_word) == 1; }

// Column numbers that have an element in a node row.
static std::vector<char> node_support(sm_matrix_t *M)
{
    std::vector<char> support((size_t)(M->cols_size > 0 ? M->cols_size : 1), 0);
    sm_row_t *r;
    sm_foreach_row(M, r) {
        if (!is_node_row(r)) continue;
        sm_element_t *e;
        sm_foreach_row_element(r, e) support[(size_t)e->col] = 1;
    }
    return support;
}

static int outside_count(const sm_row_t *r, const std::vector<char> &support)
{
    int n = 0;
    for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row)
        if (!support[(size_t)e->col]) n++;
    return n;
}

static void print_deleted_header()
{
    if (simp_debug) std::fprintf(command_output_stream, "rows deleted : ");
}
static void print_deleted(int row)
{
    if (simp_debug) std::fprintf(command_output_stream, "%d ", row);
}
static void print_deleted_end()
{
    if (simp_debug) std::fprintf(command_output_stream, "\n");
}

// Deletes every don't-care row the predicate refuses.
template <class Keep> static void keep_dc_rows(sm_matrix_t *M, Keep keep, bool debug_print)
{
    if (debug_print) print_deleted_header();
    sm_row_t *r, *rn;
    sm_foreach_row_safe(M, r, rn) {
        if (is_node_row(r) || keep(r)) continue;
        if (debug_print) print_deleted(r->index);
        sm_delete_row(M, r->index);
    }
    if (debug_print) print_deleted_end();
}

// Columns whose removal cuts some row off from every node row, in the
// graph of rows and columns joined by the matrix's elements (the node rows
// joined to one root); false when some row is not reached from the node rows
// at all. One depth-first walk with low points.
static bool separating_columns(sm_matrix_t *M, std::vector<char> &cut)
{
    const int R = M->rows_size, C = M->cols_size;
    const int root = R + C;
    cut.assign((size_t)(C > 0 ? C : 1), 0);
    std::vector<int> disc((size_t)root + 1, 0), low((size_t)root + 1, 0);
    std::vector<sm_row_t *> node_rows;
    sm_row_t *r;
    sm_foreach_row(M, r)
        if (is_node_row(r)) node_rows.push_back(r);
    struct frame_t {
        int v;
        int parent;
        sm_element_t *next; // next element to follow (row or column vertex)
        size_t root_next;   // next node row (the root)
    };
    std::vector<frame_t> stack;
    int counter = 0;
    auto first_of = [&](int v) -> sm_element_t * {
        return v < R ? M->rows[v]->first : M->cols[v - R]->first;
    };
    disc[(size_t)root] = low[(size_t)root] = ++counter;
    stack.push_back({root, -1, nullptr, 0});
    while (!stack.empty()) {
        frame_t &f = stack.back();
        int w = -1;
        if (f.v == root) {
            if (f.root_next < node_rows.size()) w = node_rows[f.root_next++]->index;
        } else if (f.next != nullptr) {
            sm_element_t *e = f.next;
            if (f.v < R) {
                f.next = e->next_in_row;
                w = R + e->col;
            } else {
                f.next = e->next_in_col;
                w = e->row;
            }
        }
        if (w >= 0) {
            if (w == f.parent) continue;
            if (disc[(size_t)w] != 0) {
                if (disc[(size_t)w] < low[(size_t)f.v]) low[(size_t)f.v] = disc[(size_t)w];
                continue;
            }
            disc[(size_t)w] = low[(size_t)w] = ++counter;
            // A node row is joined to the root whichever way it was reached.
            if (w < R && is_node_row(M->rows[w])) low[(size_t)w] = disc[(size_t)root];
            int parent = f.v;
            stack.push_back({w, parent, first_of(w), 0});
            continue;
        }
        frame_t done = f;
        stack.pop_back();
        if (stack.empty()) break;
        frame_t &p = stack.back();
        if (low[(size_t)done.v] < low[(size_t)p.v]) low[(size_t)p.v] = low[(size_t)done.v];
        if (p.v >= R && p.v != root && low[(size_t)done.v] >= disc[(size_t)p.v]) cut[(size_t)(p.v - R)] = 1;
    }
    sm_foreach_row(M, r)
        if (disc[(size_t)r->index] == 0) return false;
    return true;
}

// Keeps only the don't-care cubes connected to the node's cubes through
// variables other than the most used one, for every choice of that column.
// A column whose exclusion cuts no row off from the node rows changes
// nothing; such columns are only marked, and the connection walk is done
// for the others, the cut columns found again after each deletion.
static void exact_filter(sm_matrix_t *M)
{
    std::vector<char> marked((size_t)(M->cols_size > 0 ? M->cols_size : 1), 0);
    std::vector<char> row_reached, col_reached, cut;
    bool cuts_known = false, all_reached = false;
    for (;;) {
        sm_col_t *excluded = nullptr, *c;
        sm_foreach_col(M, c)
            if (!marked[(size_t)c->index] && (excluded == nullptr || c->length > excluded->length)) excluded = c;
        if (excluded == nullptr) return;
        marked[(size_t)excluded->index] = 1;
        if (M->nrows == 0) return;
        if (!simp_debug) {
            if (!cuts_known) {
                all_reached = separating_columns(M, cut);
                cuts_known = true;
            }
            if (all_reached && !cut[(size_t)excluded->index]) continue;
        }
        row_reached.assign((size_t)M->rows_size, 0);
        col_reached.assign((size_t)M->cols_size, 0);
        std::vector<sm_row_t *> row_stack;
        std::vector<sm_col_t *> col_stack;
        sm_row_t *r;
        sm_foreach_row(M, r)
            if (is_node_row(r)) {
                row_reached[(size_t)r->index] = 1;
                row_stack.push_back(r);
            }
        while (!row_stack.empty() || !col_stack.empty()) {
            if (!row_stack.empty()) {
                sm_row_t *row = row_stack.back();
                row_stack.pop_back();
                sm_element_t *e;
                sm_foreach_row_element(row, e) {
                    if (e->col == excluded->index || col_reached[(size_t)e->col]) continue;
                    col_reached[(size_t)e->col] = 1;
                    col_stack.push_back(sm_get_col(M, e->col));
                }
            } else {
                sm_col_t *col = col_stack.back();
                col_stack.pop_back();
                sm_element_t *e;
                sm_foreach_col_element(col, e) {
                    if (row_reached[(size_t)e->row]) continue;
                    row_reached[(size_t)e->row] = 1;
                    row_stack.push_back(sm_get_row(M, e->row));
                }
            }
        }
        if (simp_debug) std::fprintf(command_output_stream, "excluded column is %d\n", excluded->index);
        print_deleted_header();
        sm_row_t *rn;
        sm_foreach_row_safe(M, r, rn) {
            if (row_reached[(size_t)r->index]) continue;
            print_deleted(r->index);
            sm_delete_row(M, r->index);
            cuts_known = false;
        }
        print_deleted_end();
    }
}

// separating_columns on the flat matrix: the same walk, meeting rows and
// columns in the same order.
static bool separating_columns_flat(const dc_flat_matrix_t &M, std::vector<char> &cut)
{
    const int R = M.nrows, C = M.ncols;
    const int root = R + C;
    cut.assign((size_t)(C > 0 ? C : 1), 0);
    static std::vector<int> disc, low;
    disc.assign((size_t)root + 1, 0);
    low.assign((size_t)root + 1, 0);
    struct frame_t {
        int v;
        int parent;
        int next; // next element of the row or next entry of the column
        int end;
    };
    static std::vector<frame_t> stack;
    stack.clear();
    int counter = 0;
    int root_next = 0; // the next node row, for the root
    disc[(size_t)root] = low[(size_t)root] = ++counter;
    stack.push_back({root, -1, 0, 0});
    while (!stack.empty()) {
        frame_t &f = stack.back();
        int w = -1;
        if (f.v == root) {
            while (root_next < R && !(M.live[(size_t)root_next] && M.node_row[(size_t)root_next])) root_next++;
            if (root_next < R) w = root_next++;
        } else if (f.v < R) {
            if (f.next < f.end) w = R + M.elem_col[(size_t)f.next++];
        } else {
            while (f.next < f.end && !M.live[(size_t)M.col_rows[(size_t)f.next]]) f.next++;
            if (f.next < f.end) w = M.col_rows[(size_t)f.next++];
        }
        if (w >= 0) {
            if (w == f.parent) continue;
            if (disc[(size_t)w] != 0) {
                if (disc[(size_t)w] < low[(size_t)f.v]) low[(size_t)f.v] = disc[(size_t)w];
                continue;
            }
            disc[(size_t)w] = low[(size_t)w] = ++counter;
            // A node row is joined to the root whichever way it was reached.
            if (w < R && M.node_row[(size_t)w]) low[(size_t)w] = disc[(size_t)root];
            int parent = f.v;
            if (w < R)
                stack.push_back({w, parent, M.row_start[(size_t)w], M.row_start[(size_t)w + 1]});
            else
                stack.push_back({w, parent, M.col_start[(size_t)(w - R)], M.col_start[(size_t)(w - R + 1)]});
            continue;
        }
        frame_t done = f;
        stack.pop_back();
        if (stack.empty()) break;
        frame_t &p = stack.back();
        if (low[(size_t)done.v] < low[(size_t)p.v]) low[(size_t)p.v] = low[(size_t)done.v];
        if (p.v >= R && p.v != root && low[(size_t)done.v] >= disc[(size_t)p.v]) cut[(size_t)(p.v - R)] = 1;
    }
    for (int r = 0; r < R; r++)
        if (M.live[(size_t)r] && disc[(size_t)r] == 0) return false;
    return true;
}

// exact_filter on the flat matrix, without its debugging output.
static void exact_filter_flat(dc_flat_matrix_t &M)
{
    static std::vector<char> marked, row_reached, col_reached, cut;
    static std::vector<int> row_stack, col_stack, order;
    marked.assign((size_t)(M.ncols > 0 ? M.ncols : 1), 0);
    // The column excluded next is the first of the most used ones not yet
    // excluded; while no row goes the lengths stay, so the columns are
    // taken in one order by length (the first column first of equal ones),
    // made again only after a deletion.
    size_t at = 0;
    auto order_columns = [&] {
        order.clear();
        for (int c = 0; c < M.ncols; c++)
            if (M.col_len[(size_t)c] > 0 && !marked[(size_t)c]) order.push_back(c);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return M.col_len[(size_t)a] > M.col_len[(size_t)b]; });
        at = 0;
    };
    order_columns();
    bool cuts_known = false, all_reached = false;
    for (;;) {
        if (at == order.size()) return;
        int excluded = order[at++];
        marked[(size_t)excluded] = 1;
        if (M.live_rows == 0) return;
        if (!cuts_known) {
            all_reached = separating_columns_flat(M, cut);
            cuts_known = true;
        }
        if (all_reached && !cut[(size_t)excluded]) continue;
        row_reached.assign((size_t)M.nrows, 0);
        col_reached.assign((size_t)M.ncols, 0);
        row_stack.clear();
        col_stack.clear();
        for (int r = 0; r < M.nrows; r++)
            if (M.live[(size_t)r] && M.node_row[(size_t)r]) {
                row_reached[(size_t)r] = 1;
                row_stack.push_back(r);
            }
        while (!row_stack.empty() || !col_stack.empty()) {
            if (!row_stack.empty()) {
                int row = row_stack.back();
                row_stack.pop_back();
                for (int i = M.row_start[(size_t)row]; i < M.row_start[(size_t)row + 1]; i++) {
                    int col = M.elem_col[(size_t)i];
                    if (col == excluded || col_reached[(size_t)col]) continue;
                    col_reached[(size_t)col] = 1;
                    col_stack.push_back(col);
                }
            } else {
                int col = col_stack.back();
                col_stack.pop_back();
                for (int i = M.col_start[(size_t)col]; i < M.col_start[(size_t)col + 1]; i++) {
                    int row = M.col_rows[(size_t)i];
                    if (!M.live[(size_t)row] || row_reached[(size_t)row]) continue;
                    row_reached[(size_t)row] = 1;
                    row_stack.push_back(row);
                }
            }
        }
        for (int r = 0; r < M.nrows; r++) {
            if (!M.live[(size_t)r] || row_reached[(size_t)r]) continue;
            dc_flat_matrix_delete_row(M, r);
            cuts_known = false;
        }
        if (!cuts_known) order_columns();
    }
}

static void disjoint_support_filter(sm_matrix_t *M)
{
    std::vector<char> support = node_support(M);
    keep_dc_rows(
        M, [&](const sm_row_t *r) { return outside_count(r, support) < r->length; }, true);
}

static void size_filter(sm_matrix_t *M)
{
    std::vector<char> support = node_support(M);
    keep_dc_rows(
        M, [&](const sm_row_t *r) { return r->length <= 3 || outside_count(r, support) == 0; }, true);
}

static void fanin_distance_filter(sm_matrix_t *M, int k)
{
    std::vector<char> support = node_support(M);
    keep_dc_rows(M, [&](const sm_row_t *r) { return outside_count(r, support) <= k; }, false);
}

// Distance of a don't-care row from a node row: literals of opposite phase
// on shared columns, and the don't-care row's literals outside the support.
static bool within_distance(const sm_row_t *n, const sm_row_t *c, const std::vector<char> &support, int k)
{
    const sm_element_t *p = n->first, *q = c->first;
    int count = 0;
    while (p != nullptr) {
        if (q == nullptr) return true;
        if (p->col < q->col) {
            p = p->next_in_row;
        } else if (q->col < p->col) {
            if (!support[(size_t)q->col]) count++;
            q = q->next_in_row;
        } else {
            if (p->user_word != q->user_word) count++;
            p = p->next_in_row;
            q = q->next_in_row;
        }
        if (count > k) return false;
    }
    for (; q != nullptr; q = q->next_in_row)
        if (++count > k) return false;
    return true;
}

static void support_distance_filter(sm_matrix_t *M, int k)
{
    std::vector<char> support = node_support(M);
    std::vector<sm_row_t *> node_rows;
    sm_row_t *r;
    sm_foreach_row(M, r)
        if (is_node_row(r)) node_rows.push_back(r);
    keep_dc_rows(
        M,
        [&](const sm_row_t *row) {
            for (sm_row_t *n : node_rows)
                if (within_distance(n, row, support, k)) return true;
            return false;
        },
        false);
}

node_t *dc_filter(node_t *f, node_t *dc, int filter)
{
    if (dc->nin == 0) return dc;
    node_merge_adjacent_cubes(dc);
    if (filter == SIM_FILTER_EXACT && !simp_debug) {
        static dc_flat_matrix_t flat;
        dc_flat_matrix_build(flat, f, dc);
        exact_filter_flat(flat);
        node_t *result = dc_flat_matrix_to_node(flat);
        node_release(dc);
        return result;
    }
    sm_matrix_t *M = simp_dc_matrix(f, dc);
    if (simp_debug) simp_dc_matrix_print(M);
    switch (filter) {
    case SIM_FILTER_NONE: break;
    case SIM_FILTER_EXACT: exact_filter(M); break;
    case SIM_FILTER_DISJ_SUPPORT:
        exact_filter(M);
        disjoint_support_filter(M);
        break;
    case SIM_FILTER_SIZE:
        exact_filter(M);
        size_filter(M);
        break;
    case SIM_FILTER_FDIST:
        exact_filter(M);
        fanin_distance_filter(M, 2);
        break;
    case SIM_FILTER_SDIST:
        exact_filter(M);
        support_distance_filter(M, 2);
        break;
    case SIM_FILTER_ALL:
        exact_filter(M);
        disjoint_support_filter(M);
        size_filter(M);
        break;
    default:
        sm_free(M);
        std::fflush(stdout);
        std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", DC_FILTER, 65, "Wrong filter type");
        std::fflush(stderr);
        std::exit(-1);
    }
    if (simp_debug) simp_dc_matrix_print(M);
    node_t *result = dc_matrix_to_node(M);
    node_release(dc);
    sm_free(M);
    return result;
}

node_t *dc_filter_by_distance(node_t *dc, node_t *f, int k)
{
    if (dc->nin == 0) return dc;
    sm_matrix_t *M = simp_dc_matrix(f, dc);
    fanin_distance_filter(M, k);
    node_t *result = dc_matrix_to_node(M);
    node_release(dc);
    sm_free(M);
    return result;
}

// Merges cubes variable by variable while the literal count falls.
static void node_merge_cubes_all_vars(node_t *node)
{
    if (node->nin == 0) return;
    cube_setup(node->nin);
    int start = node_num_literal(node);
    node->F = cover_merge_adjacent(node->F, node->nin);
    if (node_num_literal(node) < start) node_force_minimum_base(node);
    node_minimum_base(node);
}

// The cubes of the don't care with at most k literals outside the set,
// over the variables they use. This is the matrix of the don't care beside
// one cube of the set's nodes, filtered by fanin distance: the set's nodes
// first (in the set's order), the other variables after them in order of
// first literal, and a cube's row gone when it has no literal. Built here
// without that matrix, whose cube over the whole set made every call cost
// the size of the set (full_simplify passes a node's whole fanin cone).
static long hash_sequence(const void *set, node_t *n)
{
    return hash_table_sequence(static_cast<hash_table_t *>(const_cast<void *>(set)), n);
}

node_t *dc_restrict_to_nodes(node_t *dc, hash_table_t *set, int k)
{
    return dc_restrict_to_sequence(dc, hash_sequence, set, k);
}

static node_t *restrict_merged(node_t *dc, long (*sequence)(const void *set, node_t *n), const void *set, int k);

node_t *dc_restrict_to_sequence(node_t *dc, long (*sequence)(const void *set, node_t *n), const void *set, int k)
{
    return restrict_merged(dc_merge_cubes(dc), sequence, set, k);
}

node_t *dc_merge_cubes(node_t *dc)
{
    if (dc->nin > 0) node_merge_cubes_all_vars(dc);
    return dc;
}

node_t *dc_restrict_merged_to_nodes(node_t *dc, hash_table_t *set, int k)
{
    return restrict_merged(dc, hash_sequence, set, k);
}

// Calls f(pin, literal) for each pin of a cube whose literal is not absent,
// in pin order, a word of sixteen pins at a time: the don't cares here are
// wide and their cubes short, and reading every pin's pair was most of
// the cost.
template <typename F> static void each_present_literal(const unsigned int *cube, int nin, F &&f)
{
    for (int base = 0; base < nin; base += 16) {
        unsigned int x = cube[(base >> 4) + 1];
        unsigned int present = ~(x & (x >> 1)) & 0x55555555u;
        if (nin - base < 16) present &= (1u << (2 * (nin - base))) - 1u;
        for (; present != 0; present &= present - 1) {
            int shift = __builtin_ctz(present);
            f(base + (shift >> 1), (int)((x >> shift) & 3u));
        }
    }
}

static node_t *restrict_merged(node_t *dc, long (*sequence)(const void *set, node_t *n), const void *set, int k)
{
    if (dc->nin == 0) return dc;
    const int nin = dc->nin;
    const int ncubes = dc->F != nullptr ? dc->F->count : 0;
    // Column order of each pin: (0, place in the set) or (1, first literal).
    std::vector<std::pair<int, long>> column((size_t)nin, {2, 0});
    std::vector<char> known((size_t)nin, 0);
    long next_outside = 0;
    int known_count = 0;
    std::unordered_map<const node_t *, std::pair<int, long>> outside_column;
    for (int c = 0; c < ncubes && known_count < nin; c++) {
        unsigned int *cube = node_get_cube(dc, c);
        each_present_literal(cube, nin, [&](int pin, int) {
            if (known[(size_t)pin]) return;
            node_t *n = dc->fanin[pin];
            long seq = sequence(set, n);
            std::pair<int, long> col{0, seq};
            if (seq < 0) {
                // A node on two pins is one column.
                auto seen = outside_column.find(n);
                if (seen != outside_column.end()) {
                    col = seen->second;
                } else {
                    col = {1, next_outside++};
                    outside_column.emplace(n, col);
                }
            }
            column[(size_t)pin] = col;
            known[(size_t)pin] = 1;
            known_count++;
        });
    }
    // Pins of one column (a node on two pins) share the place of the first:
    // found by sorting the pins by column, not by a search per literal.
    std::vector<int> canon((size_t)nin, -1);
    {
        std::vector<int> pins;
        for (int pin = 0; pin < nin; pin++)
            if (known[(size_t)pin]) pins.push_back(pin);
        std::stable_sort(pins.begin(), pins.end(),
                         [&](int a, int b) { return column[(size_t)a] < column[(size_t)b]; });
        for (size_t i = 0; i < pins.size(); i++)
            canon[(size_t)pins[i]] =
                i > 0 && column[(size_t)pins[i]] == column[(size_t)pins[i - 1]] ? canon[(size_t)pins[i - 1]] : pins[i];
    }
    // The rows kept, one after the other in one list: each a run of
    // (canonical pin, positive) in order of first literal, later pins of one
    // column overwriting earlier ones.
    std::vector<std::pair<int, bool>> entries;
    std::vector<size_t> row_start;
    std::vector<int> stamp((size_t)nin, -1), slot((size_t)nin, 0);
    std::vector<char> used_pin((size_t)nin, 0);
    for (int c = 0; c < ncubes; c++) {
        unsigned int *cube = node_get_cube(dc, c);
        size_t begin = entries.size();
        int outside = 0;
        each_present_literal(cube, nin, [&](int pin, int lit) {
            if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG) node_fatal_error("optim/SIMPLIFY/SIMP_SM", 86, "bad literal");
            bool positive = lit == NODE_LIT_POS;
            int at = canon[(size_t)pin];
            if (stamp[(size_t)at] == c) {
                entries[(size_t)slot[(size_t)at]].second = positive;
                return;
            }
            stamp[(size_t)at] = c;
            slot[(size_t)at] = (int)entries.size();
            entries.push_back({at, positive});
            outside += column[(size_t)at].first == 1;
        });
        if (entries.size() == begin) continue;
        if (outside > k) {
            entries.resize(begin);
            continue;
        }
        for (size_t e = begin; e < entries.size(); e++) used_pin[(size_t)entries[e].first] = 1;
        row_start.push_back(begin);
    }
    row_start.push_back(entries.size());
    const size_t nrows = row_start.size() - 1;
    std::vector<std::pair<int, long>> used;
    for (int pin = 0; pin < nin; pin++)
        if (used_pin[(size_t)pin]) used.push_back(column[(size_t)pin]);
    std::sort(used.begin(), used.end());
    int n = (int)used.size();
    node_t **fanins = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    std::vector<int> place((size_t)nin, -1);
    for (int pin = 0; pin < nin; pin++) {
        if (!known[(size_t)pin]) continue;
        auto at = std::lower_bound(used.begin(), used.end(), column[(size_t)pin]);
        if (at != used.end() && *at == column[(size_t)pin]) {
            fanins[at - used.begin()] = dc->fanin[pin];
            place[(size_t)pin] = (int)(at - used.begin());
        }
    }
    cover_t *F = sf_create((int)nrows, 2 * n);
    set_t cube = set_new(2 * n);
    for (size_t r = 0; r < nrows; r++) {
        set_all(cube, 2 * n);
        for (size_t i = row_start[r]; i < row_start[r + 1]; i++)
            node_set_literal(cube, place[(size_t)entries[i].first], entries[i].second ? NODE_LIT_POS : NODE_LIT_NEG);
        sf_add_set(F, cube);
    }
    set_free(cube);
    node_release(dc);
    node_t *node = node_allocate();
    node_install_function(node, fanins, n, F);
    return node;
}
