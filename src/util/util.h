// Shared utilities: the zero-filling allocator, string copies, file search,
// the option scanner of the optimiser's commands, record sort, clock, and the
// container packages everyone uses (linked list, hash table, AVL tree, error
// buffer, sparse matrix).
//
// This header includes nothing of the project; packages that must call
// upward (the out-of-memory exit) do so through hooks installed here.
#ifndef TARNVEL_UTIL_UTIL_H
#define TARNVEL_UTIL_UTIL_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------------------
// Allocator
// ---------------------------------------------------------------------------

// Called with the requested size when the heap cannot supply a block. The
// driver installs its own (which writes "\n# 033 : Out of memory.\n" to the
// log and transcript and ends the compile with code 1). The default prints
// that text on stderr and exits with status 1. If a hook returns, the
// allocation returns null.
typedef void (*out_of_memory_hook_t)(long size);
void set_out_of_memory_hook(out_of_memory_hook_t hook); // null restores the default
out_of_memory_hook_t get_out_of_memory_hook();

// Zero-filled block; a size of 0 or less (taken as signed) gives 4 bytes.
// Blocks are released with free() (or free_if_set).
void *zalloc(size_t size);
// Resize; a null block is zalloc(size); a size of 0 or less is taken as 4.
// The grown part is not zeroed.
void *zrealloc(void *block, size_t size);
void free_if_set(void *block);

// Typed conveniences over zalloc (zero-filled arrays of n records).
template <class T> inline T *zalloc_n(size_t n) { return static_cast<T *>(zalloc(sizeof(T) * n)); }
template <class T> inline T *zrealloc_n(T *p, size_t n)
{
    return static_cast<T *>(zrealloc(static_cast<void *>(p), sizeof(T) * n));
}

// Peak memory. The allocator keeps the highest total of live heap bytes seen
// while allocating (the heap's own count of bytes in use, sampled from
// zalloc/zrealloc as allocation proceeds and on every query). A raw address
// difference means nothing under a modern allocator, so none is kept.
// util_peak_memory_reset() starts a new measurement (the driver calls it
// when the compile starts); util_peak_memory() gives the peak bytes live above
// the level at that reset (0 when never higher).
void util_peak_memory_reset();
long util_peak_memory();

// A large array that grows as a whole, in memory of its own: resized
// without a copy where the system can (a null block makes one; the grown
// part is not cleared), given back to the system when freed. old_bytes and
// bytes are the sizes it was last given. Null when memory ran out (the
// block is then unchanged). Counted in the peak as heap blocks are.
void *util_mapped_resize(void *block, size_t old_bytes, size_t new_bytes);
void util_mapped_free(void *block, size_t bytes);

// ---------------------------------------------------------------------------
// Strings and files
// ---------------------------------------------------------------------------

char *dup_string(const char *text);  // new zero-filled copy (text not null)
char *save_string(const char *text); // the same

// 1 when the path opens in the mode ("x" is tested as "r"), else 0.
int file_can_open(const char *path, const char *mode);
// First "dir/name" (or the bare name for entry ".") along a ':'-separated
// list that opens in the mode; a new copy, or null. A null or empty list is
// taken as ".".
char *search_file_path(const char *name, const char *dir_list, const char *mode);
char *locate_executable(const char *name); // search_file_path(name, null, "x")

// ---------------------------------------------------------------------------
// Option scanner of the optimiser's commands
// ---------------------------------------------------------------------------

extern int command_optind;       // index of the next word; 0 = no scan yet (taken as 1)
extern const char *command_optarg; // argument of the current option, or null
// Stream of the scanner's messages; null (the default) means stderr. The
// command interpreter points it at its error stream.
extern FILE *command_getopt_stream;
void command_getopt_reset();
// Next option letter, '?' on an error (message on stderr), -1 at the end.
int command_getopt(int argc, char **argv, const char *letters);

// ---------------------------------------------------------------------------
// Sorting, clock, elapsed time, usage statistics
// ---------------------------------------------------------------------------

typedef int (*record_compare_t)(const void *a, const void *b);
// In-place sort of count records of size bytes (not stable).
void sort_records(void *base, int count, int size, record_compare_t compare);
// Comparison of two ints given by pointers, larger first.
int int_compare_desc(const void *a, const void *b);

long clock_msec();                       // calendar seconds times 1000
const char *format_elapsed(long msec);   // "%d sec" / "%d min %d sec" (static buffer)
void print_usage_statistics(FILE *fp);   // "Usage statistics not available\n"

// ---------------------------------------------------------------------------
// Linked list
// ---------------------------------------------------------------------------

struct list_t;
struct list_item_t {
    list_t *list;
    list_item_t *prev;
    list_item_t *next;
    void *data;
};
struct list_t {
    list_item_t *first;
    list_item_t *last;
    int length;
    // The items lie inside the data they hold (appended with
    // list_append_item) and are never freed by the list.
    int items_borrowed;
};
struct list_gen_t {
    list_t *list;
    list_item_t *before; // item returned last (null at the start)
    list_item_t *after;  // item to be returned next (null at the end)
};

enum { LIST_OK = 0, LIST_NO_MORE = -1, LIST_NO_ITEM = -3 };
enum { LIST_GEN_BEFORE = 1, LIST_GEN_AFTER = 2 }; // modes of list_gen_at

typedef void (*list_free_fn)(void *data);
typedef int (*list_compare_fn)(void *a, void *b);

list_t *list_create();
int list_destroy(list_t *list, list_free_fn free_data = nullptr);
// Frees the items (and their data through free_data) of a list whose header
// lies inside another object, and leaves the header empty.
void list_destroy_items(list_t *list, list_free_fn free_data = nullptr);
int list_append(list_t *list, void *data, list_item_t **handle = nullptr);
// A list whose items its data carries: a walk of the list reads each item
// where it reads the data, instead of in a block of its own elsewhere.
list_t *list_create_borrowing();
// Appends data on an item the caller owns (a list made by
// list_create_borrowing); removing the item from the list leaves it to the
// caller, and destroying the list reads no item after its data is freed.
void list_append_item(list_t *list, list_item_t *item, void *data);
int list_first(list_t *list, void **data, list_item_t **handle = nullptr);
int list_last(list_t *list, void **data, list_item_t **handle = nullptr);
inline int list_length(const list_t *list) { return list->length; }
int list_remove_first(list_t *list, void **data);
int list_remove_last(list_t *list, void **data);
list_gen_t *list_gen_start(list_t *list);
list_gen_t *list_gen_at(list_item_t *item, void **data, int mode);
int list_gen_next(list_gen_t *gen, void **data, list_item_t **handle = nullptr);
int list_gen_delete(list_gen_t *gen, void **data);
int list_gen_remove_next(list_gen_t *gen, void **data);
int list_gen_finish(list_gen_t *gen);
int list_remove_item(list_item_t *item, void **data);
int list_sort(list_t *list, list_compare_fn compare); // stable merge sort

// Walk every data word: for (list_gen_t *g = ...) style loops are easy to get
// wrong when breaking out; this helper calls fn on each data word in order.
template <class F> inline void list_for_each(list_t *list, F fn)
{
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        fn(it->data);
}

// ---------------------------------------------------------------------------
// Hash table
// ---------------------------------------------------------------------------
//
// Chained table from one-word keys to one-word values. Iteration order (bins
// in index order, each from its head, most recent first) is part of the
// behaviour. A table keyed by addresses (hash_table_hash_pointer) puts its
// entries in bins decided by addresses, so its bin-order walk differs from
// run to run: where such a walk can show in output, walk in insertion order
// instead (hash_table_foreach_ordered, hash_table_gen_start_ordered). Every
// entry also carries a sequence number (its insertion rank in the table,
// kept across growth and copy) for callers that sort entries themselves.

typedef int (*hash_compare_fn)(const void *a, const void *b);
typedef int (*hash_fn)(const void *key, int bins);

struct hash_entry_t {
    void *key;
    void *value;
    hash_entry_t *next;       // next of the same bin
    hash_entry_t *order_prev; // insertion order
    hash_entry_t *order_next;
    unsigned long sequence;   // insertion rank within the table
    uint32_t key_code;        // string tables: the key's 32-bit string hash
};
struct hash_table_t {
    hash_compare_fn compare;
    hash_fn hash;
    int num_bins;
    int num_entries;
    int max_density;
    int reorder;
    double grow_factor;
    hash_entry_t **bins;
    hash_entry_t *order_first; // oldest entry
    hash_entry_t *order_last;  // newest entry
    unsigned long next_sequence;
};
struct hash_gen_t {
    hash_table_t *table;
    hash_entry_t *entry; // next entry to return
    int index;           // next bin to scan (-1: insertion-order walk)
};

enum { HASH_CONTINUE = 0, HASH_STOP = 1, HASH_DELETE = 2 };
enum {
    HASH_DEFAULT_INIT_TABLE_SIZE = 11,
    HASH_DEFAULT_MAX_DENSITY = 5,
};
#define HASH_DEFAULT_GROW_FACTOR 2.0
typedef int (*hash_foreach_fn)(void *key, void *value, void *arg);

int hash_table_compare_pointers(const void *a, const void *b); // 0 when same word
int hash_table_compare_strings(const void *a, const void *b);  // strcmp
int hash_table_hash_pointer(const void *key, int bins);
int hash_table_hash_number(const void *key, int bins);
int hash_table_hash_string(const void *key, int bins);

hash_table_t *hash_table_create_full(hash_compare_fn compare, hash_fn hash, int init_bins,
                                     int max_density, double grow_factor, int reorder);
hash_table_t *hash_table_create(hash_compare_fn compare, hash_fn hash);
void hash_table_free(hash_table_t *table);
// Frees a table whose keys are texts it owns (each given back with free).
void hash_table_free_with_keys(hash_table_t *table);
inline int hash_table_count(const hash_table_t *table) { return table->num_entries; }
int hash_table_lookup(hash_table_t *table, const void *key, void **value = nullptr);
int hash_table_find_slot(hash_table_t *table, const void *key, void ***slot = nullptr);
int hash_table_insert(hash_table_t *table, const void *key, void *value);
// Inserts only when the key is absent (1: present, the table unchanged; 0:
// inserted as hash_table_insert would): one probe for the usual look-up
// followed by an insertion.
int hash_table_insert_new(hash_table_t *table, const void *key, void *value);
// Where a key falls in a table: its bin, and for a string table the key's
// full hash (kept in the entry).
struct hash_probe_t {
    int bin;
    uint32_t code;
};
// A look-up that also gives the key's probe, and the insertion of a key found
// absent there with no change to the table since: a miss then an insertion
// hash the key once (the pair does what hash_table_lookup followed by
// hash_table_insert does).
int hash_table_lookup_bin(hash_table_t *table, const void *key, void **value, hash_probe_t *probe);
void hash_table_insert_at_bin(hash_table_t *table, const void *key, void *value, hash_probe_t probe);
int hash_table_delete(hash_table_t *table, void **key, void **value = nullptr);
int hash_table_foreach(hash_table_t *table, hash_foreach_fn fn, void *arg);
hash_table_t *hash_table_copy(const hash_table_t *table);
int hash_table_grow(hash_table_t *table);
hash_gen_t *hash_table_gen_start(hash_table_t *table);
int hash_table_gen_next(hash_gen_t *gen, void **key, void **value = nullptr);
inline void hash_table_gen_free(hash_gen_t *gen) { free_if_set(gen); }

// Insertion-order walks (oldest first), for tables whose bin order depends
// on addresses. Same return codes as the bin-order forms.
int hash_table_foreach_ordered(hash_table_t *table, hash_foreach_fn fn, void *arg);
hash_gen_t *hash_table_gen_start_ordered(hash_table_t *table);
// Sequence number of a key's entry (its insertion rank); -1 when absent.
long hash_table_sequence(hash_table_t *table, const void *key);

// ---------------------------------------------------------------------------
// AVL tree: height-balanced search tree with in-order and reverse iteration.
// Equal keys may coexist (a new equal key goes to the right).
// ---------------------------------------------------------------------------

typedef int (*avl_compare_fn)(const void *a, const void *b);
typedef void (*avl_free_fn)(void *word);

struct avl_node_t {
    avl_node_t *left;
    avl_node_t *right;
    void *key;
    void *value;
    int height; // 0 for a leaf; an empty subtree counts as -1
};
struct avl_tree_t {
    avl_node_t *root;
    avl_compare_fn compare;
    int count;
    int modified; // set by insertion and removal, cleared when an iterator is made
};
struct avl_iter_t {
    avl_tree_t *tree;
    avl_node_t **nodes; // snapshot in iteration order
    int position;
};

// Keys taken as integers (intptr_t); compares, never subtracts.
int avl_int_compare(const void *a, const void *b);
int avl_string_compare(const void *a, const void *b); // strcmp

avl_tree_t *avl_tree_new(avl_compare_fn compare);
int avl_find(avl_tree_t *tree, const void *key, void **value = nullptr);
int avl_add(avl_tree_t *tree, void *key, void *value);
int avl_remove(avl_tree_t *tree, void **key, void **value = nullptr);
avl_iter_t *avl_iter_new(avl_tree_t *tree, int descending);
int avl_iter_next(avl_iter_t *iter, void **key, void **value = nullptr);
void avl_iter_free(avl_iter_t *iter);
void avl_tree_free(avl_tree_t *tree, avl_free_fn key_free = nullptr, avl_free_fn value_free = nullptr);

// ---------------------------------------------------------------------------
// Sparse 0/1 matrix. Rows, columns and the elements along each lie in
// ascending index order. A header (sm_row_t) serves for rows and columns and
// alone as an ascending set of non-negative integers: a standalone row links
// its elements through the row links and keys them by column index, a
// standalone column through the column links by row index. User words are
// pointer-sized and never freed here.
// ---------------------------------------------------------------------------

struct sm_element_t {
    int row;                   // row index
    int col;                   // column index
    sm_element_t *next_in_col; // same column, next larger row index
    sm_element_t *prev_in_col;
    sm_element_t *next_in_row; // same row, next larger column index
    sm_element_t *prev_in_row;
    void *user_word;
};
struct sm_row_t {
    int index;           // row index (column index for a column header)
    int length;          // elements in this line
    int flag;            // free for the caller's marks
    sm_element_t *first; // smallest index along the line
    sm_element_t *last;
    sm_row_t *next;      // next header of the matrix's list, ascending
    sm_row_t *prev;
    void *user_word;
};
typedef sm_row_t sm_col_t;
struct sm_matrix_t {
    sm_row_t **rows; // slot i: header of row i or null
    int rows_size;
    sm_row_t **cols;
    int cols_size;
    sm_row_t *first_row;
    sm_row_t *last_row;
    int nrows;
    sm_row_t *first_col;
    sm_row_t *last_col;
    int ncols;
    void *user_word;
};

#define sm_foreach_row(A, r) for ((r) = (A)->first_row; (r) != nullptr; (r) = (r)->next)
#define sm_foreach_col(A, c) for ((c) = (A)->first_col; (c) != nullptr; (c) = (c)->next)
#define sm_foreach_row_element(r, e) for ((e) = (r)->first; (e) != nullptr; (e) = (e)->next_in_row)
#define sm_foreach_col_element(c, e) for ((e) = (c)->first; (e) != nullptr; (e) = (e)->next_in_col)
// Forms that allow deleting the current item (nx holds the next one).
#define sm_foreach_row_safe(A, r, nx) \
    for ((r) = (A)->first_row; (r) != nullptr && (((nx) = (r)->next), 1); (r) = (nx))
#define sm_foreach_col_safe(A, c, nx) \
    for ((c) = (A)->first_col; (c) != nullptr && (((nx) = (c)->next), 1); (c) = (nx))
#define sm_foreach_row_element_safe(r, e, nx) \
    for ((e) = (r)->first; (e) != nullptr && (((nx) = (e)->next_in_row), 1); (e) = (nx))
#define sm_foreach_col_element_safe(c, e, nx) \
    for ((e) = (c)->first; (e) != nullptr && (((nx) = (e)->next_in_col), 1); (e) = (nx))

sm_matrix_t *sm_create();
sm_matrix_t *sm_create_sized(int max_row, int max_col);
void sm_free(sm_matrix_t *A);
sm_matrix_t *sm_copy(const sm_matrix_t *A);
void sm_resize(sm_matrix_t *A, int row, int col);
sm_element_t *sm_insert(sm_matrix_t *A, int row, int col);
sm_element_t *sm_find(const sm_matrix_t *A, int row, int col);
void sm_remove_element(sm_matrix_t *A, sm_element_t *e);
void sm_delete_row(sm_matrix_t *A, int row);
void sm_delete_col(sm_matrix_t *A, int col);
void sm_insert_row_copy(sm_matrix_t *A, int row, const sm_row_t *source);
inline sm_row_t *sm_get_row(const sm_matrix_t *A, int i)
{
    return i >= 0 && i < A->rows_size ? A->rows[i] : nullptr;
}
inline sm_row_t *sm_get_col(const sm_matrix_t *A, int j)
{
    return j >= 0 && j < A->cols_size ? A->cols[j] : nullptr;
}

// Standalone rows (sets of column indices).
sm_row_t *sm_row_new();
void sm_row_free(sm_row_t *row);
sm_row_t *sm_row_copy(const sm_row_t *row);
sm_element_t *sm_row_insert(sm_row_t *row, int col);
void sm_row_remove(sm_row_t *row, int col);
sm_element_t *sm_row_find(const sm_row_t *row, int col);
int sm_row_is_subset(const sm_row_t *a, const sm_row_t *b);
int sm_row_intersects(const sm_row_t *a, const sm_row_t *b);
// Shapes of the hash table's compare and hash: keys are sm_row_t pointers.
int sm_row_compare(const void *a, const void *b);
int sm_row_hash(const void *row, int modulus);
sm_row_t *sm_row_intersection(const sm_row_t *a, const sm_row_t *b);
void sm_row_unlink_element(sm_row_t *row, sm_element_t *e);

// Standalone columns (sets of row indices).
inline sm_row_t *sm_col_new() { return sm_row_new(); }
void sm_col_free(sm_row_t *col);
sm_row_t *sm_col_copy(const sm_row_t *col);
sm_element_t *sm_col_insert(sm_row_t *col, int row);
sm_element_t *sm_col_find(const sm_row_t *col, int row);
int sm_col_is_subset(const sm_row_t *a, const sm_row_t *b);
sm_row_t *sm_col_intersection(const sm_row_t *a, const sm_row_t *b);
void sm_col_unlink_element(sm_row_t *col, sm_element_t *e);

// ---------------------------------------------------------------------------
// Error buffer: one program-wide growing text for recoverable error lines
// ---------------------------------------------------------------------------

void error_buffer_reset();
void error_buffer_append(const char *text);
const char *error_buffer_text(); // null before the first reset
int error_buffer_length();
int error_buffer_capacity();
void error_buffer_free();        // back to the start state (no text)

#endif
