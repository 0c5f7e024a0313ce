// A binary min-heap of items with a table from item to cell, so that an item
// whose key changed can be moved to its new place.
#include <cstdlib>

#include "optim/SEQBDD/seqbdd.h"

// Keeps items in an array heap whose cells remember their own position. Insertion appends a cell
// and sifts it up, removal moves the last cell to the root and sifts it down, and an update finds
// the cell through the table. An item's key may change while it is queued, but prio_queue_update
// must follow before the order is relied on again.
static const char *const PRIOQUEU = "optim/SEQBDD/PRIOQUEU";

[[noreturn]] static void prio_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", PRIOQUEU, line);
    std::fflush(stderr);
    std::abort();
}
#define PRIO_ASSERT(cond) \
    do { \
        if (!(cond)) prio_assert_failed(__LINE__); \
    } while (0)

// Slot and position change together; otherwise prio_queue_update would start from the wrong slot.
static void place(prio_queue_t *q, prio_cell_t *cell, int position)
{
    q->heap[position] = cell;
    cell->position = position;
}

// The cell is held aside while larger parents slide down. From position 5 it is compared with
// slots 2 and then 1.
static void sift_up(prio_queue_t *q, int position)
{
    prio_cell_t *cell = q->heap[position];
    while (position > 1) {
        prio_cell_t *parent = q->heap[position / 2];
        if (q->compare(cell->item, parent->item) >= 0) break;
        place(q, parent, position);
        position /= 2;
    }
    place(q, cell, position);
}

static void sift_down(prio_queue_t *q, int position)
{
    prio_cell_t *cell = q->heap[position];
    for (;;) {
        int left = 2 * position, right = left + 1;
        if (left > q->count) break;
        int child = left;
        if (right <= q->count && q->compare(q->heap[right]->item, q->heap[left]->item) < 0) child = right;
        if (q->compare(cell->item, q->heap[child]->item) <= 0) break;
        place(q, q->heap[child], position);
        position = child;
    }
    place(q, cell, position);
}

prio_queue_t *prio_queue_new(int capacity, prio_compare_fn compare, prio_print_fn print)
{
    prio_queue_t *q = static_cast<prio_queue_t *>(zalloc(sizeof(prio_queue_t)));
    q->capacity = capacity;
    q->compare = compare;
    q->print = print;
    // Slot 0 stays unused so that the children of p are 2p and 2p + 1.
    q->heap = static_cast<prio_cell_t **>(zalloc(sizeof(prio_cell_t *) * (size_t)(capacity + 1)));
    q->cells = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    q->count = 0;
    return q;
}

void prio_queue_insert(prio_queue_t *q, void *item)
{
    PRIO_ASSERT(q->count < q->capacity);
    prio_cell_t *cell = static_cast<prio_cell_t *>(zalloc(sizeof(prio_cell_t)));
    cell->item = item;
    q->count++;
    place(q, cell, q->count);
    hash_table_insert(q->cells, item, cell);
    sift_up(q, q->count);
}

void *prio_queue_pop_min(prio_queue_t *q)
{
    if (q->count == 0) return nullptr;
    prio_cell_t *root = q->heap[1];
    void *item = root->item;
    void *key = item;
    hash_table_delete(q->cells, &key);
    std::free(root);
    // If the root was the sole item, this is the cell just freed; count then drops to 0 and it is
    // not touched.
    prio_cell_t *last = q->heap[q->count];
    q->heap[q->count] = nullptr;
    q->count--;
    if (q->count > 0) {
        place(q, last, 1);
        sift_down(q, 1);
    }
    return item;
}

void prio_queue_update(prio_queue_t *q, void *item)
{
    void *value = nullptr;
    PRIO_ASSERT(hash_table_lookup(q->cells, item, &value));
    prio_cell_t *cell = static_cast<prio_cell_t *>(value);
    sift_up(q, cell->position);
    // The position is read afresh, as sift_up may have moved the cell.
    sift_down(q, cell->position);
}

// Items still queued are not freed; they stay with the caller.
void prio_queue_free(prio_queue_t *q)
{
    if (q == nullptr) return;
    for (int i = 1; i <= q->count; i++) std::free(q->heap[i]);
    std::free(q->heap);
    hash_table_free(q->cells);
    std::free(q);
}
