// Sparse 0/1 matrix and standalone sorted index sets.
#include "util/util.h"

namespace {

// Access to the links of one direction. A row line links elements through
// next_in_row/prev_in_row keyed by column index; a column line through
// next_in_col/prev_in_col keyed by row index.
struct row_links {
    // Returns a reference to the link field, so the line templates can assign through it as well
    // as read it.
    static sm_element_t *&next(sm_element_t *e) { return e->next_in_row; }
    static sm_element_t *&prev(sm_element_t *e) { return e->prev_in_row; }
    static int key(const sm_element_t *e) { return e->col; }
    static void set_key(sm_element_t *e, int k) { e->col = k; }
};
struct col_links {
    static sm_element_t *&next(sm_element_t *e) { return e->next_in_col; }
    static sm_element_t *&prev(sm_element_t *e) { return e->prev_in_col; }
    static int key(const sm_element_t *e) { return e->row; }
    static void set_key(sm_element_t *e, int k) { e->row = k; }
};

// Sorted insertion of an element into a line. Appending and prepending take
// no walk. Returns the element now holding the key: the new one when it was
// linked, else the existing one (the new one is then not linked).
template <class L> sm_element_t *line_insert(sm_row_t *line, sm_element_t *e)
{
    int k = L::key(e);
    if (line->first == nullptr) {
        L::next(e) = L::prev(e) = nullptr;
        line->first = line->last = e;
    } else if (L::key(line->last) < k) {
        L::prev(e) = line->last;
        L::next(e) = nullptr;
        L::next(line->last) = e;
        line->last = e;
    } else if (k < L::key(line->first)) {
        L::next(e) = line->first;
        L::prev(e) = nullptr;
        L::prev(line->first) = e;
        line->first = e;
    } else {
        // The last key is at least k here, so the walk cannot run off the line. Inserting 7 into 2
        // 5 9 stops at 9 and links 7 between 5 and 9.
        sm_element_t *p = line->first;
        while (L::key(p) < k)
            p = L::next(p);
        if (L::key(p) == k)
            return p;
        // p is not the first (k > first's key), so it has a previous element.
        L::prev(e) = L::prev(p);
        L::next(e) = p;
        L::next(L::prev(p)) = e;
        L::prev(p) = e;
    }
    line->length++;
    return e;
}

// Takes e off the line without freeing it or clearing its links. e must be on this very line,
// since at an end the line's own first or last is rewritten.
template <class L> void line_unlink(sm_row_t *line, sm_element_t *e)
{
    if (L::prev(e) != nullptr)
        L::next(L::prev(e)) = L::next(e);
    else
        line->first = L::next(e);
    if (L::next(e) != nullptr)
        L::prev(L::next(e)) = L::prev(e);
    else
        line->last = L::prev(e);
    line->length--;
}

template <class L> sm_element_t *line_find(const sm_row_t *line, int k)
{
    sm_element_t *e = line->first;
    while (e != nullptr && L::key(e) < k)
        e = L::next(e);
    return e != nullptr && L::key(e) == k ? e : nullptr;
}

// Frees the header and its elements by following one direction; lines of the other direction are
// not updated.
template <class L> void line_free(sm_row_t *line)
{
    sm_element_t *e = line->first;
    while (e != nullptr) {
        sm_element_t *n = L::next(e);
        free_if_set(e);
        e = n;
    }
    free_if_set(line);
}

// The element is built before the search, so a duplicate key costs an allocation that is freed
// again. The other index of the element is not set here.
template <class L> sm_element_t *line_insert_new(sm_row_t *line, int k)
{
    sm_element_t *e = zalloc_n<sm_element_t>(1);
    L::set_key(e, k);
    sm_element_t *got = line_insert<L>(line, e);
    if (got != e)
        free_if_set(e);
    return got;
}

// Keys arrive in ascending order, so each insertion appends without a walk. The header's index is
// not carried over.
template <class L> sm_row_t *line_copy(const sm_row_t *line)
{
    sm_row_t *c = sm_row_new();
    for (sm_element_t *e = line->first; e != nullptr; e = L::next(e))
        line_insert_new<L>(c, L::key(e));
    return c;
}

// Walks both lines once, in step. For a = 2 5 and b = 1 2 5, q skips 1 and then both advance
// together; a key missing from b gives 0. An empty a is a subset of any line.
template <class L> int line_is_subset(const sm_row_t *a, const sm_row_t *b)
{
    sm_element_t *p = a->first, *q = b->first;
    while (p != nullptr) {
        while (q != nullptr && L::key(q) < L::key(p))
            q = L::next(q);
        if (q == nullptr || L::key(q) != L::key(p))
            return 0;
        p = L::next(p);
        q = L::next(q);
    }
    return 1;
}

template <class L> sm_row_t *line_intersection(const sm_row_t *a, const sm_row_t *b)
{
    sm_row_t *r = sm_row_new();
    sm_element_t *p = a->first, *q = b->first;
    while (p != nullptr && q != nullptr) {
        if (L::key(p) < L::key(q)) {
            p = L::next(p);
        } else if (L::key(q) < L::key(p)) {
            q = L::next(q);
        } else {
            line_insert_new<L>(r, L::key(p)); // always appends
            p = L::next(p);
            q = L::next(q);
        }
    }
    return r;
}

// Sorted insertion of a header into a matrix's row or column list. Its
// place is next to the nearest header present in the slot array (the
// headers in the list are exactly those in their slots), looked for on both
// sides at once: walking the list from its head alone made building a matrix
// whose columns come in no order quadratic in its columns, a chase of
// pointers through the whole list for each one.
void header_insert(sm_row_t **first, sm_row_t **last, int *count, sm_row_t *h, sm_row_t *const *slots, int size)
{
    int k = h->index;
    if (*first == nullptr) {
        h->next = h->prev = nullptr;
        *first = *last = h;
    } else if ((*last)->index < k) {
        h->prev = *last;
        h->next = nullptr;
        (*last)->next = h;
        *last = h;
    } else if (k < (*first)->index) {
        h->next = *first;
        h->prev = nullptr;
        (*first)->prev = h;
        *first = h;
    } else {
        // Headers are looked up through the arrays first, so k is never
        // present here; the list holds a header below k and one above it.
        // The walk from the head goes on beside the search, so a list of a
        // few headers far apart costs no more than it did.
        sm_row_t *below = nullptr, *above = nullptr, *p = *first;
        // The slot of k may already hold h, so the search starts at distance 1. With headers 3, 9
        // and 40 and k = 12, round 1 finds slots 11 and 13 empty and moves p to 9; in round 2 the
        // next header is 40, so below is 9.
        for (int d = 1; below == nullptr && above == nullptr; d++) {
            // p stays below k and a header above k exists, so p->next is not null and this walk
            // ends the loop at the latest.
            if (p->next->index > k) {
                below = p;
                break;
            }
            p = p->next;
            // Earlier rounds found the nearer slots empty on both sides, so a hit is a direct
            // neighbour of k in the list.
            if (k - d >= 0) below = slots[k - d];
            if (below == nullptr && k + d < size) above = slots[k + d];
        }
        if (below != nullptr) {
            h->prev = below;
            h->next = below->next;
            below->next->prev = h;
            below->next = h;
        } else {
            h->next = above;
            h->prev = above->prev;
            above->prev->next = h;
            above->prev = h;
        }
    }
    ++*count;
}

// Neither frees the header nor clears its slot. The caller must do both, because header_insert
// relies on slots and list agreeing.
void header_unlink(sm_row_t **first, sm_row_t **last, int *count, sm_row_t *h)
{
    if (h->prev != nullptr)
        h->prev->next = h->next;
    else
        *first = h->next;
    if (h->next != nullptr)
        h->next->prev = h->prev;
    else
        *last = h->prev;
    --*count;
}

// Doubles the size, or takes index + 1 if that is more: from 8 slots, index 8 gives 16 and index
// 40 gives 41. The result is capped at the largest int.
int grown_size(int old_size, int index)
{
    long want = 2L * old_size;
    if (want < static_cast<long>(index) + 1)
        want = static_cast<long>(index) + 1;
    return want > 0x7fffffffL ? 0x7fffffff : static_cast<int>(want);
}

} // namespace

sm_matrix_t *sm_create()
{
    return zalloc_n<sm_matrix_t>(1);
}

// The arguments are highest indices, not counts: 3 and 5 give 4 row slots and 6 column slots.
sm_matrix_t *sm_create_sized(int max_row, int max_col)
{
    sm_matrix_t *A = sm_create();
    sm_resize(A, max_row, max_col);
    return A;
}

void sm_resize(sm_matrix_t *A, int row, int col)
{
    if (row >= A->rows_size) {
        int n = grown_size(A->rows_size, row);
        A->rows = zrealloc_n<sm_row_t *>(A->rows, static_cast<size_t>(n));
        // A null slot is how sm_insert tells that a row has no header yet, so the added part must
        // be cleared.
        for (int i = A->rows_size; i < n; i++)
            A->rows[i] = nullptr;
        A->rows_size = n;
    }
    if (col >= A->cols_size) {
        int n = grown_size(A->cols_size, col);
        A->cols = zrealloc_n<sm_row_t *>(A->cols, static_cast<size_t>(n));
        for (int i = A->cols_size; i < n; i++)
            A->cols[i] = nullptr;
        A->cols_size = n;
    }
}

void sm_free(sm_matrix_t *A)
{
    sm_row_t *r = A->first_row;
    while (r != nullptr) {
        sm_row_t *n = r->next;
        line_free<row_links>(r);
        r = n;
    }
    sm_row_t *c = A->first_col;
    while (c != nullptr) {
        sm_row_t *n = c->next;
        free_if_set(c); // its elements went with the rows
        c = n;
    }
    free_if_set(A->rows);
    free_if_set(A->cols);
    free_if_set(A);
}

sm_matrix_t *sm_copy(const sm_matrix_t *A)
{
    sm_matrix_t *B = sm_create();
    // Sizing once from the highest indices avoids growing during the copy. A matrix with a row
    // also has a column, so last_col needs no test of its own.
    if (A->last_row != nullptr)
        sm_resize(B, A->last_row->index, A->last_col->index);
    for (sm_row_t *r = A->first_row; r != nullptr; r = r->next)
        for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row)
            sm_insert(B, e->row, e->col);
    return B;
}

// Returns the element at the given place, creating it and its headers as needed; an existing
// element is returned unchanged. Indices must not be negative, as they address the slot arrays
// directly.
sm_element_t *sm_insert(sm_matrix_t *A, int row, int col)
{
    if (row >= A->rows_size || col >= A->cols_size)
        sm_resize(A, row, col);
    sm_row_t *r = A->rows[row];
    if (r == nullptr) {
        r = sm_row_new();
        r->index = row;
        A->rows[row] = r;
        header_insert(&A->first_row, &A->last_row, &A->nrows, r, A->rows, A->rows_size);
    }
    sm_row_t *c = A->cols[col];
    if (c == nullptr) {
        c = sm_row_new();
        c->index = col;
        A->cols[col] = c;
        header_insert(&A->first_col, &A->last_col, &A->ncols, c, A->cols, A->cols_size);
    }
    sm_element_t *e = zalloc_n<sm_element_t>(1);
    e->row = row;
    e->col = col;
    sm_element_t *got = line_insert<row_links>(r, e);
    // A duplicate means both headers existed before, so no empty header is left behind.
    if (got != e) {
        free_if_set(e);
        return got;
    }
    // The row had no such element, so the column has none either and the result needs no check.
    line_insert<col_links>(c, e);
    return e;
}

sm_element_t *sm_find(const sm_matrix_t *A, int row, int col)
{
    sm_row_t *r = sm_get_row(A, row);
    sm_row_t *c = sm_get_col(A, col);
    if (r == nullptr || c == nullptr)
        return nullptr;
    // The element would be on both lines, so the shorter one is walked.
    if (r->length < c->length)
        return line_find<row_links>(r, col);
    return line_find<col_links>(c, row);
}

void sm_remove_element(sm_matrix_t *A, sm_element_t *e)
{
    if (e == nullptr)
        return;
    sm_row_t *r = A->rows[e->row];
    line_unlink<row_links>(r, e);
    // A header in the matrix has at least one element, so an emptied line is dropped.
    // sm_delete_row finds nothing to walk here and removes just the header.
    if (r->first == nullptr)
        sm_delete_row(A, e->row);
    sm_row_t *c = A->cols[e->col];
    line_unlink<col_links>(c, e);
    if (c->first == nullptr)
        sm_delete_col(A, e->col);
    // Freed last, because its row and col are read above.
    free_if_set(e);
}

void sm_delete_row(sm_matrix_t *A, int row)
{
    sm_row_t *r = sm_get_row(A, row);
    if (r == nullptr)
        return;
    sm_element_t *e = r->first;
    while (e != nullptr) {
        // The next link and the column are read first, since sm_col_unlink_element frees e.
        sm_element_t *n = e->next_in_row;
        int col = e->col;
        sm_row_t *c = A->cols[col];
        sm_col_unlink_element(c, e);
        // The column is empty by now, so sm_delete_col does not reach back into this row.
        if (c->first == nullptr)
            sm_delete_col(A, col);
        e = n;
    }
    A->rows[row] = nullptr;
    header_unlink(&A->first_row, &A->last_row, &A->nrows, r);
    free_if_set(r);
}

// Works as sm_delete_row with the directions exchanged: elements are freed through their rows, and
// a row left empty goes too.
void sm_delete_col(sm_matrix_t *A, int col)
{
    sm_row_t *c = sm_get_col(A, col);
    if (c == nullptr)
        return;
    sm_element_t *e = c->first;
    while (e != nullptr) {
        sm_element_t *n = e->next_in_col;
        int row = e->row;
        sm_row_t *r = A->rows[row];
        sm_row_unlink_element(r, e);
        if (r->first == nullptr)
            sm_delete_row(A, row);
        e = n;
    }
    A->cols[col] = nullptr;
    header_unlink(&A->first_col, &A->last_col, &A->ncols, c);
    free_if_set(c);
}

// Adds to the row rather than replacing it: columns already there stay, and an empty source
// creates no row.
void sm_insert_row_copy(sm_matrix_t *A, int row, const sm_row_t *source)
{
    for (sm_element_t *e = source->first; e != nullptr; e = e->next_in_row)
        sm_insert(A, row, e->col);
}

// ---------------------------------------------------------------------------
// Standalone rows and columns

sm_row_t *sm_row_new()
{
    return zalloc_n<sm_row_t>(1);
}

// For standalone rows. A matrix row must go through sm_delete_row, or its columns would keep links
// to freed elements.
void sm_row_free(sm_row_t *row)
{
    line_free<row_links>(row);
}

void sm_col_free(sm_row_t *col)
{
    line_free<col_links>(col);
}

sm_row_t *sm_row_copy(const sm_row_t *row)
{
    return line_copy<row_links>(row);
}

sm_row_t *sm_col_copy(const sm_row_t *col)
{
    return line_copy<col_links>(col);
}

sm_element_t *sm_row_insert(sm_row_t *row, int col)
{
    return line_insert_new<row_links>(row, col);
}

sm_element_t *sm_col_insert(sm_row_t *col, int row)
{
    return line_insert_new<col_links>(col, row);
}

// For standalone rows; an absent column is ignored. In a matrix sm_remove_element is needed, which
// also updates the column.
void sm_row_remove(sm_row_t *row, int col)
{
    sm_element_t *e = line_find<row_links>(row, col);
    if (e != nullptr)
        sm_row_unlink_element(row, e);
}

sm_element_t *sm_row_find(const sm_row_t *row, int col)
{
    return line_find<row_links>(row, col);
}

sm_element_t *sm_col_find(const sm_row_t *col, int row)
{
    return line_find<col_links>(col, row);
}

int sm_row_is_subset(const sm_row_t *a, const sm_row_t *b)
{
    return line_is_subset<row_links>(a, b);
}

int sm_col_is_subset(const sm_row_t *a, const sm_row_t *b)
{
    return line_is_subset<col_links>(a, b);
}

// Stops at the first shared column and, unlike sm_row_intersection, allocates nothing.
int sm_row_intersects(const sm_row_t *a, const sm_row_t *b)
{
    sm_element_t *p = a->first, *q = b->first;
    while (p != nullptr && q != nullptr) {
        if (p->col < q->col)
            p = p->next_in_row;
        else if (q->col < p->col)
            q = q->next_in_row;
        else
            return 1;
    }
    return 0;
}

// Orders by the first differing column, and a row that is a prefix of the other comes first: 1 4
// against 1 6 gives -2, and 1 against 1 4 gives -1. The arguments are the rows themselves, whereas
// sort_records on an array of row pointers would pass pointers to those.
int sm_row_compare(const void *va, const void *vb)
{
    const sm_row_t *a = static_cast<const sm_row_t *>(va);
    const sm_row_t *b = static_cast<const sm_row_t *>(vb);
    sm_element_t *p = a->first, *q = b->first;
    while (p != nullptr && q != nullptr) {
        if (p->col != q->col)
            return p->col - q->col; // indices are non-negative: no overflow
        p = p->next_in_row;
        q = q->next_in_row;
    }
    if (p != nullptr)
        return 1;
    if (q != nullptr)
        return -1;
    return 0;
}

// Rows that sm_row_compare finds equal hash alike. Reducing at each step keeps h small: columns 1
// 2 with modulus 100 give 1, then 17 + 2 = 19. modulus must be positive for a result from 0 to
// modulus - 1.
int sm_row_hash(const void *vrow, int modulus)
{
    const sm_row_t *row = static_cast<const sm_row_t *>(vrow);
    long long h = 0;
    for (sm_element_t *e = row->first; e != nullptr; e = e->next_in_row)
        h = (h * 17 + e->col) % modulus;
    return static_cast<int>(h);
}

sm_row_t *sm_row_intersection(const sm_row_t *a, const sm_row_t *b)
{
    return line_intersection<row_links>(a, b);
}

sm_row_t *sm_col_intersection(const sm_row_t *a, const sm_row_t *b)
{
    return line_intersection<col_links>(a, b);
}

// Also frees e, but keeps the header even when the row is now empty; sm_delete_col tests for that
// after the call.
void sm_row_unlink_element(sm_row_t *row, sm_element_t *e)
{
    line_unlink<row_links>(row, e);
    free_if_set(e);
}

// Frees e without touching its row line. sm_delete_row can use it because that row is being
// dropped as a whole.
void sm_col_unlink_element(sm_row_t *col, sm_element_t *e)
{
    line_unlink<col_links>(col, e);
    free_if_set(e);
}
