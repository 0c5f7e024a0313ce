// Private helpers shared by the expand, reduce, minimisation-loop, reduced
// off-set and PLA files of the two-level package.
#ifndef TARNVEL_TWOLEVEL_MINIM_PRIVATE_H
#define TARNVEL_TWOLEVEL_MINIM_PRIVATE_H

#include "optim/TWOLEVEL/twolevel.h"
#include "util/util.h"

#include <cstdint>
#include <cstring>

// A clean header for a cube of the current layout: its word count only.
static inline uint32_t mn_clean_header() { return (uint32_t)set_word_count(cube.size); }

static inline set_t mn_full_cube()
{
    set_t s = cube_new();
    set_assign(s, cube.full_set);
    s[0] = mn_clean_header();
    return s;
}
static inline set_t mn_copy_cube(const set_word_t *c)
{
    set_t s = cube_new();
    set_assign(s, c);
    return s;
}

static inline int mn_popcount(uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0fu;
    return (int)((x * 0x01010101u) >> 24);
}

// 1 when some variable of the cube holds none of its parts.
bool mn_cube_is_empty(const set_word_t *c);
// Number of parts of variable v that the cube holds.
int mn_var_count(const set_word_t *c, int v);
// 1 when the two cubes hold a common part of variable v.
bool mn_share_part_in_var(const set_word_t *a, const set_word_t *b, int v);

// A new cube list naming n cubes, with a copy of the given cofactor.
cube_list_t mn_list_new(const set_word_t *cofactor, int n);
// Appends a cube to a list made by mn_list_new (room must exist).
void mn_list_push(cube_list_t T, set_t p);

// Holds BB by columns for the expansion steps until expand_columns_end;
// BB's cubes must not change meanwhile (their SET_ACTIVE flags may: an
// expansion's start marks them all through expand_columns_activate_all).
void expand_columns_begin(cover_t *BB);
void expand_columns_activate_all(cover_t *BB);

#endif
