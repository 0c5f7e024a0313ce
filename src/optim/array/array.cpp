// Growable array of fixed-size elements.
#include "optim/array/array.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Stores elements as raw bytes in one zeroed block, addressed by count, capacity and element size.
// Growth may move the block, so pointers into it do not survive an append that needs room. Where
// elements are pointers, only the pointers are copied or released here; what they point to stays
// with the caller.
void array_fail(int code, int line)
{
    const char *msg;
    switch (code) {
    case ARRAY_OUT_OF_BOUNDS: msg = "array: array access out of bounds\n"; break;
    case ARRAY_SIZE_MISMATCH: msg = "array: object size mismatch\n"; break;
    case ARRAY_APPEND_MISMATCH: msg = "array: append not defined for arrays of different sizes\n"; break;
    case ARRAY_JOIN_MISMATCH: msg = "array: join not defined for arrays of different sizes\n"; break;
    default: msg = "array: unknown error\n"; break;
    }
    std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", "ARRAY", line, msg);
    // abort need not flush stdio buffers, so pending stdout text would be lost without this.
    std::fflush(stdout);
    std::abort();
}

array_t *array_new(int element_size, int initial_capacity)
{
    array_t *a = zalloc_n<array_t>(1);
    if (initial_capacity <= 3)
        initial_capacity = 3;
    a->count = 0;
    a->capacity = initial_capacity;
    a->element_size = element_size;
    a->data = static_cast<char *>(zalloc(static_cast<size_t>(element_size) * static_cast<size_t>(initial_capacity)));
    return a;
}

// The array must not be null, since its data field is read first.
void array_release(array_t *a)
{
    free_if_set(a->data);
    free_if_set(a);
}

array_t *array_copy(const array_t *a)
{
    array_t *c = zalloc_n<array_t>(1);
    c->count = a->count;
    // Capacity is trimmed to the count, so an empty source gives capacity 0 and the first insert
    // grows it.
    c->capacity = a->count;
    c->element_size = a->element_size;
    size_t bytes = static_cast<size_t>(a->count) * static_cast<size_t>(a->element_size);
    c->data = static_cast<char *>(zalloc(bytes));
    if (bytes > 0)
        std::memcpy(c->data, a->data, bytes);
    return c;
}

void array_concat(array_t *first, const array_t *second)
{
    if (first->element_size != second->element_size)
        array_fail(ARRAY_APPEND_MISMATCH, __LINE__);
    long total = static_cast<long>(first->count) + second->count;
    // Growth comes before second->data is read, so appending an array to itself still copies from
    // the moved block.
    if (total > first->capacity)
        array_grow(first, static_cast<int>(total));
    size_t es = static_cast<size_t>(first->element_size);
    if (second->count > 0)
        std::memmove(first->data + static_cast<size_t>(first->count) * es, second->data,
                     static_cast<size_t>(second->count) * es);
    first->count = static_cast<int>(total);
}

void *array_data_copy(const array_t *a)
{
    size_t bytes = static_cast<size_t>(a->count) * static_cast<size_t>(a->element_size);
    void *p = zalloc(bytes);
    if (bytes > 0)
        std::memcpy(p, a->data, bytes);
    return p;
}

void array_grow(array_t *a, int needed)
{
    long doubled = 2L * a->capacity;
    // Doubling keeps repeated appends cheap: capacity 3 with 4 needed becomes 6, but with 10
    // needed becomes 10.
    long cap = doubled > needed ? doubled : needed;
    if (cap > 0x7fffffffL)
        cap = 0x7fffffffL;
    size_t es = static_cast<size_t>(a->element_size);
    size_t old_bytes = static_cast<size_t>(a->capacity) * es;
    size_t new_bytes = static_cast<size_t>(cap) * es;
    a->data = static_cast<char *>(zrealloc(a->data, new_bytes));
    // An insert past the count leaves a gap, which must read as zero.
    if (new_bytes > old_bytes)
        std::memset(a->data + old_bytes, 0, new_bytes - old_bytes);
    a->capacity = static_cast<int>(cap);
}

void array_sort(array_t *a, record_compare_t compare)
{
    sort_records(a->data, a->count, a->element_size, compare);
}

// Only neighbours are compared, so equal elements must already be adjacent, as after array_sort.
// The last of each equal run survives: 1 1 2 drops the first 1.
void array_unique(array_t *a, record_compare_t compare, void (*free_fn)(void *element))
{
    if (a->count <= 1)
        return;
    size_t es = static_cast<size_t>(a->element_size);
    char *write = a->data;
    char *read = a->data;
    // The loop bound is saved because a->count falls as duplicates go.
    int n = a->count;
    for (int i = 0; i < n - 1; i++, read += es) {
        if (compare(read, read + es) != 0) {
            if (write != read)
                std::memcpy(write, read, es);
            write += es;
        } else {
            // free_fn gets the address of the slot, not the element's value.
            if (free_fn != nullptr)
                free_fn(read);
            a->count--;
        }
    }
    // The last element has no successor to be compared with, so it is always kept.
    if (write != read)
        std::memcpy(write, read, es);
    // Keep the bytes past the count zero, as skipped-over stores expect.
    write += es;
    if (read + es > write)
        std::memset(write, 0, static_cast<size_t>(read + es - write));
}
