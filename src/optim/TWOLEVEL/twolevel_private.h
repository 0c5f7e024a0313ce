// Private helpers of the cube package: allocation and sorting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "optim/TWOLEVEL/twolevel.h"
#include "util/util.h"

// Zero-filled block of n bytes from the program allocator (released with free).
void *tl_alloc(size_t bytes);
// Resized block (grown part not zeroed).
void *tl_realloc(void *block, size_t bytes);
inline void tl_free(void *block) { free_if_set(block); }

template <typename T> inline T *tl_alloc_array(size_t n) { return static_cast<T *>(tl_alloc(n * sizeof(T))); }
// A block of n bytes left as it comes (released with free), for arrays
// whose every cell is written before it is read: cube lists, made at every
// step of the recursions with room for all the cubes of their parent.
void *tl_alloc_unset(size_t bytes);
template <typename T> inline T *tl_alloc_array_unset(size_t n) { return static_cast<T *>(tl_alloc_unset(n * sizeof(T))); }


// Appends to R (room for A's rows must exist) the cube of each row of the
// unate matrix A, as unate_matrix_to_cover makes them; cube_counts must be
// those the matrix was made with.
void unate_matrix_append(const cover_t *A, cover_t *R);

// in[i] := 1 for the cubes among cubes[0 .. n-1] that chains of shared
// active variables (beyond c) join to cubes[seed], 0 for the others; the
// number of those joined, seed included.
int cube_list_component(set_t *cubes, int n, const set_word_t *c, int seed, uint8_t *in);

// Sorts cube pointers in the order cube_sort gives with cube_compare_masked
// (the mask in cube.temp_sets[0]).
void cube_sort_masked(set_t *list, size_t n);

// Words 2k + 1 and 2k + 2 of a set of W words as one 64-bit word (the
// second in the high half; none past word W): the fixed-width passes over
// long lists take two set words a step.
template <int W> inline uint64_t set_pair(const set_word_t *s, int k)
{
    uint64_t hi = 2 * k + 1 < W ? (uint64_t)s[2 * k + 2] : 0;
    return (uint64_t)s[2 * k + 1] | hi << 32;
}

// Calls f.template operator()<W>() with W = words and returns true for sets
// of 1 to 16 words (up to 256 binary variables); returns false, calling
// nothing, for wider ones. The fixed-width passes keep a set's words in
// locals of a size known when they are compiled.
template <class F> inline bool with_fixed_words(int words, F &&f)
{
    switch (words) {
    case 1: f.template operator()<1>(); return true;
    case 2: f.template operator()<2>(); return true;
    case 3: f.template operator()<3>(); return true;
    case 4: f.template operator()<4>(); return true;
    case 5: f.template operator()<5>(); return true;
    case 6: f.template operator()<6>(); return true;
    case 7: f.template operator()<7>(); return true;
    case 8: f.template operator()<8>(); return true;
    case 9: f.template operator()<9>(); return true;
    case 10: f.template operator()<10>(); return true;
    case 11: f.template operator()<11>(); return true;
    case 12: f.template operator()<12>(); return true;
    case 13: f.template operator()<13>(); return true;
    case 14: f.template operator()<14>(); return true;
    case 15: f.template operator()<15>(); return true;
    case 16: f.template operator()<16>(); return true;
    default: return false;
    }
}

// Sets the word count of a result header, keeping its flags and key.
inline void set_put_words(set_t s, int n) { s[0] = (s[0] & ~SET_WORD_COUNT_MASK) | (uint32_t)n; }

// Number of elements of a word.
inline int word_count_bits(uint32_t x)
{
    // Bit-parallel count: the compiler's builtin becomes a library call on
    // targets without a population-count instruction.
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0fu;
    return (int)((x * 0x01010101u) >> 24);
}
