// Growable array of fixed-size elements, the optimiser's vector type.
//
// Element access goes through the typed macros below, which check bounds and
// element size: an index outside the array (or an element type of the wrong
// size on a store) prints a fatal error and aborts the process.
#ifndef TARNVEL_OPTIM_ARRAY_ARRAY_H
#define TARNVEL_OPTIM_ARRAY_ARRAY_H

#include "util/util.h"

#include <cstring>

struct array_t {
    char *data;       // capacity * element_size bytes, zero beyond what was written
    int count;        // elements in use
    int capacity;     // elements allocated
    int element_size; // bytes per element
};

enum {
    ARRAY_OUT_OF_BOUNDS = 0,
    ARRAY_SIZE_MISMATCH = 1,
    ARRAY_APPEND_MISMATCH = 2,
    ARRAY_JOIN_MISMATCH = 3,
};

// Prints "Fatal error: file ARRAY, line %d\n%s\n" with the code's message on
// stderr, flushes stdout and aborts.
[[noreturn]] void array_fail(int code, int line = 0);

array_t *array_new(int element_size, int initial_capacity);
void array_release(array_t *a);
array_t *array_copy(const array_t *a);
void array_concat(array_t *first, const array_t *second);
void *array_data_copy(const array_t *a);
void array_grow(array_t *a, int needed);
void array_sort(array_t *a, record_compare_t compare);
void array_unique(array_t *a, record_compare_t compare, void (*free_fn)(void *element) = nullptr);

inline int array_n(const array_t *a) { return a->count; }

template <class T> inline T array_fetch_checked(const array_t *a, int index, int line)
{
    if (index < 0 || index >= a->count)
        array_fail(ARRAY_OUT_OF_BOUNDS, line);
    T v;
    std::memcpy(static_cast<void *>(&v), a->data + static_cast<size_t>(index) * sizeof(T), sizeof(T));
    return v;
}

template <class T> inline void array_insert_checked(array_t *a, int index, const T &value, int line)
{
    if (index < 0)
        array_fail(ARRAY_OUT_OF_BOUNDS, line);
    if (a->element_size != static_cast<int>(sizeof(T)))
        array_fail(ARRAY_SIZE_MISMATCH, line);
    if (index >= a->capacity)
        array_grow(a, index + 1);
    if (index >= a->count)
        a->count = index + 1;
    std::memcpy(a->data + static_cast<size_t>(index) * sizeof(T), static_cast<const void *>(&value), sizeof(T));
}

// Typed access: array_fetch(node_t *, a, i), array_insert(int, a, i, v).
#define array_fetch(type, a, i) (array_fetch_checked<type>((a), (i), __LINE__))
#define array_insert(type, a, i, value) (array_insert_checked<type>((a), (i), (type)(value), __LINE__))
#define array_insert_last(type, a, value) \
    do { \
        array_t *array_insert_last_a_ = (a); \
        array_insert_checked<type>(array_insert_last_a_, array_insert_last_a_->count, (type)(value), __LINE__); \
    } while (0)
#define array_fetch_last(type, a) (array_fetch(type, (a), (a)->count - 1))

#endif
