// Extraction state, cube x literal matrices of node functions, kernel
// enumeration and the kernel-cube matrix of a node.
#include <cstdlib>
#include <vector>

#include "optim/EXTRACT/extract.h"
#include "optim/NETWORK/network.h"

// Turns node functions into sparse matrices with one row per cube and two columns per indexed
// node, lists their kernels, and gathers those into one shared matrix of co-kernels against kernel
// cubes. An index map must be set up first, since it fixes the column numbers in both directions.
// For the shared matrix, call kernel_cube_matrix_new, then kernel_cube_matrix_fill for each node,
// then kernel_cube_weights. The index map and the shared matrix are both file-wide state, so one
// of each exists at a time, and rebuilding either ends the use of what was read from the old one.
#define CONV_ASSERT(cond) \
    do { \
        if (!(cond)) node_assert_failed("optim/EXTRACT/CONV", __LINE__, "ex"); \
    } while (0)

// Column numbers mean something only under the map in force when they were made, so matrices from
// before a new init cannot be mixed with later ones.
kernel_state_t kernel_state = {nullptr, nullptr};

// ---------------------------------------------------------------------------
// Extraction state

void kernel_state_free()
{
    node_index_map_free(kernel_state.index_map);
    // With the pointer null, the lookups below fail their assertion instead of reading a freed
    // map.
    kernel_state.index_map = nullptr;
    kernel_state.network = nullptr;
}

// Drops the previous map and indexes the nodes of the network afresh. Primary outputs are left
// out.
void kernel_state_init(network_t *network)
{
    kernel_state_free();
    kernel_state.index_map = node_index_map_alloc();
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != PRIMARY_OUTPUT)
            node_index_map_insert(kernel_state.index_map, node);
    }
    kernel_state.network = network;
}

// Indexes one node and its fanins without a network; kernel_state.network stays null. The fanins
// go in before the node, whose index is returned.
int kernel_state_init_nodes(node_t *node)
{
    kernel_state_free();
    kernel_state.index_map = node_index_map_alloc();
    for (int i = 0; i < node->nin; i++)
        node_index_map_insert(kernel_state.index_map, node->fanin[i]);
    return node_index_map_insert(kernel_state.index_map, node);
}

int kernel_state_index(node_t *node)
{
    CONV_ASSERT(kernel_state.index_map != nullptr);
    return node_index_map_find(kernel_state.index_map, node);
}

int kernel_state_add_node(node_t *node)
{
    CONV_ASSERT(kernel_state.index_map != nullptr);
    return node_index_map_insert(kernel_state.index_map, node);
}

// Inverse of kernel_state_index. The argument is a node index, so a matrix column has to be halved
// first.
node_t *kernel_state_node(int index)
{
    CONV_ASSERT(kernel_state.index_map != nullptr);
    CONV_ASSERT(index >= 0 && index < array_n(kernel_state.index_map->nodes));
    return node_index_map_get(kernel_state.index_map, index);
}

// ---------------------------------------------------------------------------
// Element values and rectangles

kernel_value_t *kernel_value_new(int weight, int source, int row)
{
    // The creator holds the first reference and must release it, even after matrix elements have
    // taken their own.
    kernel_value_t *v = zalloc_n<kernel_value_t>(1);
    v->weight = weight;
    v->source = source;
    v->row = row;
    v->ref_count = 1;
    return v;
}

void kernel_value_ref(kernel_value_t *value)
{
    value->ref_count++;
}

// Accepts null, which lets callers release a whole array with gaps. The value is freed when the
// last reference goes.
void kernel_value_release(kernel_value_t *value)
{
    if (value == nullptr)
        return;
    if (--value->ref_count <= 0)
        std::free(value);
}

rectangle_t *rectangle_new()
{
    rectangle_t *r = zalloc_n<rectangle_t>(1);
    r->rows = sm_col_new();
    r->cols = sm_row_new();
    r->value = 0;
    return r;
}

// A deep copy of both index sets, so it outlives the original.
rectangle_t *rectangle_dup(const rectangle_t *rect)
{
    rectangle_t *r = zalloc_n<rectangle_t>(1);
    r->rows = sm_col_copy(rect->rows);
    r->cols = sm_row_copy(rect->cols);
    r->value = rect->value;
    return r;
}

void rectangle_free(rectangle_t *rect)
{
    if (rect == nullptr)
        return;
    sm_col_free(rect->rows);
    sm_row_free(rect->cols);
    std::free(rect);
}

// ---------------------------------------------------------------------------
// Node <-> matrix

void nodes_to_cube_matrix(node_t *node, sm_matrix_t *matrix)
{
    int self = kernel_state_index(node);
    CONV_ASSERT(self >= 0);
    std::vector<int> index((size_t)node->nin);
    for (int i = 0; i < node->nin; i++) {
        index[(size_t)i] = kernel_state_index(node->fanin[i]);
        CONV_ASSERT(index[(size_t)i] >= 0);
    }
    // A node without a cover adds no rows, though its fanins must still be indexed.
    if (node->F == nullptr)
        return;
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        // Numbering goes on from the rows already present, so several nodes can share one matrix.
        // A cube without literals inserts no element and so adds no row.
        int r = matrix->nrows;
        for (int i = 0; i < node->nin; i++) {
            int col;
            switch (node_get_literal(cube, i)) {
            case NODE_LIT_POS: col = 2 * index[(size_t)i]; break;
            case NODE_LIT_NEG: col = 2 * index[(size_t)i] + 1; break;
            default: continue;
            }
            sm_element_t *e = sm_insert(matrix, r, col);
            e->user_word = kernel_value_new(1, self, r);
        }
    }
}

// Builds a new node from a cube x literal matrix, the reverse of nodes_to_cube_matrix. The node is
// returned without being added to a network. A matrix without rows gives a cover without cubes and
// a node without fanins.
node_t *cube_matrix_to_node(sm_matrix_t *matrix)
{
    // Fanins in ascending index order, one per node; each column maps to the
    // bit it sets in a cube before the cube is complemented.
    std::vector<node_t *> fanins;
    std::vector<int> bit((size_t)(matrix->cols_size > 0 ? matrix->cols_size : 1), -1);
    int last_even = -1;
    // Columns come in ascending order, so both phases of a node are neighbours and share one
    // fanin. Columns 4, 5 and 9 give node 2 as fanin 0 with bits 0 and 1, and node 4 as fanin 1
    // with bit 3.
    for (sm_row_t *c = matrix->first_col; c != nullptr; c = c->next) {
        node_t *v = kernel_state_node(c->index / 2);
        if ((c->index & 1) == 0) {
            fanins.push_back(v);
            bit[(size_t)c->index] = 2 * ((int)fanins.size() - 1);
            last_even = c->index;
        } else if (last_even == c->index - 1) {
            // The start value -1 cannot match here, since an odd column less one is at least 0.
            bit[(size_t)c->index] = 2 * ((int)fanins.size() - 1) + 1;
        } else {
            fanins.push_back(v);
            bit[(size_t)c->index] = 2 * ((int)fanins.size() - 1) + 1;
        }
    }
    int n = (int)fanins.size();
    cover_t *F = sf_create(matrix->nrows > 0 ? matrix->nrows : 1, 2 * n);
    set_t cube = set_new(2 * n);
    set_t full = set_new(2 * n);
    set_all(full, 2 * n);
    for (sm_row_t *r = matrix->first_row; r != nullptr; r = r->next) {
        set_zero(cube, 2 * n);
        for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row)
            set_insert_element(cube, bit[(size_t)e->col]);
        // Complementing leaves both bits set for a fanin with no literal and clears the bit of
        // each literal present. With two fanins, a positive first and a negative second insert
        // bits 0 and 3, which leaves 1 and 2.
        set_minus(cube, full, cube);
        sf_add_set(F, cube);
    }
    set_free(cube);
    set_free(full);
    node_t **array = nullptr;
    if (n > 0) {
        array = zalloc_n<node_t *>((size_t)n);
        for (int i = 0; i < n; i++)
            array[i] = fanins[(size_t)i];
    }
    node_t *node = node_allocate();
    node_install_function(node, array, n, F);
    return node;
}

// Must run before the matrix is freed if its elements hold references. Clearing user_word keeps a
// second call from releasing a value twice.
void cube_matrix_release_values(sm_matrix_t *matrix)
{
    for (sm_row_t *r = matrix->first_row; r != nullptr; r = r->next)
        for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row) {
            kernel_value_release(static_cast<kernel_value_t *>(e->user_word));
            e->user_word = nullptr;
        }
}

// ---------------------------------------------------------------------------
// Kernel enumeration

namespace {

// Index arrays of the sub-matrices of one recursion depth. The enumeration
// makes one sub-matrix per divided column, each indexed like the matrix it
// came from; clearing fresh arrays of that size for every one of them was
// most of the time spent on functions with many kernels (parity), so each
// depth keeps its arrays, all-null between uses.
struct index_arrays_t {
    sm_row_t **rows = nullptr;
    int rows_size = 0;
    sm_row_t **cols = nullptr;
    int cols_size = 0;
};

// State shared by all depths of one enumeration; pool[d] holds the arrays for the one sub-matrix
// alive at depth d.
struct generate_t {
    kernel_callback_t callback;
    void *data;
    std::vector<index_arrays_t> pool;
};

// An empty matrix whose index arrays come from the pool of the depth and
// reach at least the given row and column.
sm_matrix_t *pooled_matrix(generate_t *g, size_t depth, int max_row, int max_col)
{
    if (g->pool.size() <= depth)
        g->pool.resize(depth + 1);
    index_arrays_t &a = g->pool[depth];
    if (a.rows_size <= max_row) {
        // Nothing needs copying into the larger array, because the old one is all null between
        // uses.
        std::free(a.rows);
        a.rows_size = max_row + 1;
        a.rows = zalloc_n<sm_row_t *>(static_cast<size_t>(a.rows_size));
    }
    if (a.cols_size <= max_col) {
        std::free(a.cols);
        a.cols_size = max_col + 1;
        a.cols = zalloc_n<sm_row_t *>(static_cast<size_t>(a.cols_size));
    }
    sm_matrix_t *A = sm_create();
    A->rows = a.rows;
    A->rows_size = a.rows_size;
    A->cols = a.cols;
    A->cols_size = a.cols_size;
    return A;
}

// Frees a pooled matrix, handing its index arrays (cleared again, and as
// large as the matrix may have grown them) back to the pool.
void pooled_matrix_free(generate_t *g, size_t depth, sm_matrix_t *A)
{
    // Clearing by the lists touches only the slots in use and restores the all-null state that the
    // next pooled_matrix relies on.
    for (sm_row_t *r = A->first_row; r != nullptr; r = r->next)
        A->rows[r->index] = nullptr;
    for (sm_row_t *c = A->first_col; c != nullptr; c = c->next)
        A->cols[c->index] = nullptr;
    // The entry is looked up again because deeper steps may have resized the pool and moved it.
    index_arrays_t &a = g->pool[depth];
    a.rows = A->rows;
    a.rows_size = A->rows_size;
    a.cols = A->cols;
    a.cols_size = A->cols_size;
    // Detached so that sm_free does not free arrays the pool still owns.
    A->rows = A->cols = nullptr;
    A->rows_size = A->cols_size = 0;
    sm_free(A);
}

// Divides M by each literal from column start on, makes the quotient cube-free and reports it with
// its co-kernel, then recurses into it. P->cols holds the literals divided out so far.
void generate_step(generate_t *g, sm_matrix_t *M, const rectangle_t *P, int start, size_t depth)
{
    for (sm_row_t *c = M->first_col; c != nullptr; c = c->next) {
        // A literal in a single row leaves a quotient of one cube, which is no kernel. Columns
        // below start were handled by an earlier branch.
        if (c->length <= 1 || c->index < start)
            continue;
        int count = c->length;
        // The rows that the literal divides, under their own indices.
        sm_matrix_t *sub = pooled_matrix(g, depth, c->last->row, M->last_col->index);
        rectangle_t C;
        // C lives on the stack, so its two sets are freed one by one below rather than through
        // rectangle_free.
        C.rows = sm_col_new();
        C.cols = sm_row_copy(P->cols);
        C.value = 0;
        for (sm_element_t *e = c->first; e != nullptr; e = e->next_in_col) {
            sm_row_t *row = M->rows[e->row];
            for (sm_element_t *x = row->first; x != nullptr; x = x->next_in_row)
                sm_insert(sub, x->row, x->col)->user_word = x->user_word;
            sm_col_insert(C.rows, e->row);
        }
        // Literals common to every one of those rows join the co-kernel; one
        // of smaller index means this co-kernel came from that column before.
        bool seen = false;
        sm_row_t *c2, *next;
        sm_foreach_col_safe(sub, c2, next)
        {
            // A column as long as the number of rows is in every one of them. For abc + abd,
            // dividing by a also moves b to the co-kernel, leaving ab and the kernel c + d.
            // Dividing by b later finds a, with its smaller index, and drops the repeat.
            if (c2->length != count)
                continue;
            if (c2->index < c->index) {
                seen = true;
                break;
            }
            sm_row_insert(C.cols, c2->index);
            sm_delete_col(sub, c2->index);
        }
        // A callback returning 0 cuts off the kernels below this one but not those of the
        // remaining columns.
        if (!seen && g->callback(sub, &C, g->data) != 0)
            generate_step(g, sub, &C, c->index, depth + 1);
        sm_col_free(C.rows);
        sm_row_free(C.cols);
        pooled_matrix_free(g, depth, sub);
    }
}

} // namespace

// Calls back for the kernels of the matrix, passing sub-matrices that are freed after the call, so
// a callback must copy what it keeps. A single cube yields no kernel.
void kernel_generate(sm_matrix_t *matrix, kernel_callback_t callback, void *data)
{
    // A constant function has no kernel at all.
    if (matrix->nrows == 0)
        return;
    generate_t g = {callback, data, {}};
    rectangle_t *R = rectangle_new();
    generate_step(&g, matrix, R, 0, 0);
    for (index_arrays_t &a : g.pool) {
        std::free(a.rows);
        std::free(a.cols);
    }
    // If no literal is in every row, the function is a kernel of itself, reported last with an
    // empty rectangle as its co-kernel. Otherwise the common literals were already divided out in
    // generate_step.
    bool cube_free = true;
    for (sm_row_t *c = matrix->first_col; c != nullptr && cube_free; c = c->next)
        if (c->length == matrix->nrows)
            cube_free = false;
    if (cube_free)
        callback(matrix, R, data);
    rectangle_free(R);
}

// ---------------------------------------------------------------------------
// Kernel-cube matrix

namespace {

// Column j of the matrix stands for cubes[j] and row k for cokernels[k], so the vectors and the
// matrix must grow together.
struct kernel_cube_state_t {
    sm_matrix_t *matrix = nullptr;
    hash_table_t *cube_table = nullptr; // cube row -> id
    std::vector<sm_row_t *> cubes;      // id -> the table's copy
    std::vector<sm_row_t *> cokernels;  // kernel row -> co-kernel literals
    std::vector<int> row_weights;
    std::vector<int> col_weights;
};
kernel_cube_state_t kcm;

// Returns the column of a cube, giving a new cube the next id from 0 up. Equal cubes from
// different kernels or nodes share a column, which is how common parts show up.
int cube_table_insert(const sm_row_t *row)
{
    void *value = nullptr;
    if (hash_table_lookup(kcm.cube_table, row, &value))
        return (int)(intptr_t)value;
    // The key must be a copy, as the row belongs to a matrix of the enumeration that will not
    // last. The table and cubes point to the same copy, and cubes is what frees it.
    sm_row_t *copy = sm_row_copy(row);
    int id = (int)kcm.cubes.size();
    kcm.cubes.push_back(copy);
    hash_table_insert(kcm.cube_table, copy, reinterpret_cast<void *>((intptr_t)id));
    return id;
}

struct fill_t {
    std::vector<kernel_value_t *> *values; // per row of the node matrix
    // 0 keeps only kernels that pass is_level0; any other value keeps all that have rows.
    int level;
};

// True when there are two rows or more and no literal is in two of them, so no further kernel lies
// inside. c + d passes; cd + ce does not, because c is in both rows.
bool is_level0(const sm_matrix_t *K)
{
    if (K->nrows < 2)
        return false;
    for (sm_row_t *c = K->first_col; c != nullptr; c = c->next)
        if (c->length > 1)
            return false;
    return true;
}

int fill_callback(sm_matrix_t *K, rectangle_t *C, void *data)
{
    fill_t *f = static_cast<fill_t *>(data);
    // No rows left: every divided cube was the co-kernel itself (repeated
    // cubes), which is no kernel to enter.
    if (K->nrows == 0 || (f->level == 0 && !is_level0(K)))
        return 1;
    int k = (int)kcm.cokernels.size();
    for (sm_row_t *r = K->first_row; r != nullptr; r = r->next) {
        int id = cube_table_insert(r);
        // Works because sub-matrices keep the row numbers of the node matrix, so r->index still
        // names the original cube.
        kernel_value_t *v = (*f->values)[(size_t)r->index];
        // One reference per matrix element, given back by cube_matrix_release_values.
        kernel_value_ref(v);
        sm_insert(kcm.matrix, k, id)->user_word = v;
    }
    kcm.cokernels.push_back(sm_row_copy(C->cols));
    return 1;
}

} // namespace

// The values are released while the elements still exist, and the table goes before the rows that
// serve as its keys. Also works when nothing has been built.
void kernel_cube_matrix_free()
{
    if (kcm.matrix != nullptr) {
        cube_matrix_release_values(kcm.matrix);
        sm_free(kcm.matrix);
    }
    if (kcm.cube_table != nullptr)
        hash_table_free(kcm.cube_table);
    for (sm_row_t *r : kcm.cubes)
        sm_row_free(r);
    for (sm_row_t *r : kcm.cokernels)
        sm_row_free(r);
    kcm = kernel_cube_state_t();
}

// Discards any earlier matrix with its cubes and co-kernels, so pointers obtained from them end
// here. The matrix returned stays owned by this file's state.
sm_matrix_t *kernel_cube_matrix_new()
{
    kernel_cube_matrix_free();
    kcm.matrix = sm_create();
    kcm.cube_table = hash_table_create(sm_row_compare, sm_row_hash);
    return kcm.matrix;
}

// Appends the kernels of one node matrix to the shared matrix, tagged with source. May be called
// for several nodes before the weights are computed.
void kernel_cube_matrix_fill(sm_matrix_t *node_matrix, int source, int level)
{
    CONV_ASSERT(kcm.matrix != nullptr);
    std::vector<kernel_value_t *> values((size_t)(node_matrix->rows_size > 0 ? node_matrix->rows_size : 1),
                                         nullptr);
    // The weight is the literal count of the whole original cube, not of the part left in the
    // kernel. One value per cube is shared by all kernels it appears in.
    for (sm_row_t *r = node_matrix->first_row; r != nullptr; r = r->next)
        values[(size_t)r->index] = kernel_value_new(r->length, source, r->index);
    fill_t f = {&values, level};
    kernel_generate(node_matrix, fill_callback, &f);
    // Drops the creator's references, so a value survives only if a kernel took it up. Gaps in the
    // row numbers are null and are ignored.
    for (kernel_value_t *v : values)
        kernel_value_release(v);
}

// A row costs the literals of its co-kernel plus one, and a column the literals of its cube:
// co-kernel ab weighs 3 and cube c weighs 1. Run it after the last fill, as rows and columns added
// later have no weight yet.
void kernel_cube_weights()
{
    // The extra entry keeps the arrays from being empty when there are no kernels.
    kcm.row_weights.assign(kcm.cokernels.size() + 1, 0);
    for (size_t k = 0; k < kcm.cokernels.size(); k++)
        kcm.row_weights[k] = kcm.cokernels[k]->length + 1;
    kcm.col_weights.assign(kcm.cubes.size() + 1, 0);
    for (size_t j = 0; j < kcm.cubes.size(); j++)
        kcm.col_weights[j] = kcm.cubes[j]->length;
}

sm_matrix_t *kernel_cube_matrix() { return kcm.matrix; }
// Points into a vector, so it holds only until the weights are computed again or the matrix is
// freed.
int *kernel_cube_row_weights() { return kcm.row_weights.data(); }
int *kernel_cube_col_weights() { return kcm.col_weights.data(); }
int kernel_cube_count() { return (int)kcm.cubes.size(); }

sm_row_t *kernel_cube_cube(int id)
{
    CONV_ASSERT(id >= 0 && id < (int)kcm.cubes.size());
    return kcm.cubes[(size_t)id];
}

sm_row_t *kernel_cube_cokernel(int k)
{
    CONV_ASSERT(k >= 0 && k < (int)kcm.cokernels.size());
    return kcm.cokernels[(size_t)k];
}

// Gathers the cubes behind the rectangle's columns into a new matrix owned by the caller, with
// rows numbered from 0. Its columns are again literals under the index map, the form
// cube_matrix_to_node takes.
sm_matrix_t *rectangle_kernel_cubes(const rectangle_t *rect)
{
    sm_matrix_t *M = sm_create();
    int r = 0;
    for (sm_element_t *e = rect->cols->first; e != nullptr; e = e->next_in_row)
        sm_insert_row_copy(M, r++, kernel_cube_cube(e->col));
    return M;
}

// The counterpart for the rectangle's rows: one row for each co-kernel, in ascending order of the
// kernel rows.
sm_matrix_t *rectangle_cokernels(const rectangle_t *rect)
{
    sm_matrix_t *M = sm_create();
    int r = 0;
    for (sm_element_t *e = rect->rows->first; e != nullptr; e = e->next_in_col)
        sm_insert_row_copy(M, r++, kernel_cube_cokernel(e->row));
    return M;
}
