// Helpers of the minimiser tests: layouts, covers from text rows, and a
// brute-force view of a cover as a truth table.
#pragma once

#include "optim/TWOLEVEL/twolevel.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mt {

// Installs a layout of n binary inputs and, when outputs > 0, a last
// variable of that many parts; with outputs == 0 the layout has binary
// variables only (the layout of node functions).
void layout(int n, int outputs);

int outputs();

cover_t *cover_of(const std::vector<std::string> &rows);

std::string cube_text(const set_word_t *c);

std::vector<std::string> rows_of(const cover_t *F);

// Truth table: bit (x * outs + j) is set when the cover holds minterm x
// (bit i of x is input i) at output j; a layout without outputs has one.
struct table_t {
    int n = 0, outs = 1;
    std::vector<char> bits;
    bool at(uint32_t x, int j) const { return bits[(size_t)x * (size_t)outs + (size_t)j] != 0; }
};

bool cube_holds(const set_word_t *c, uint32_t x, int out);

table_t table_of(const cover_t *F);

// "" when G covers on and lies within on + dc; else a description.
std::string check_within(const cover_t *G, const table_t &on, const table_t &dc);

// "" when every minterm of G lies within on + dc.
std::string check_inside(const cover_t *G, const table_t &on, const table_t &dc);

// "" when every cube of G is prime for on + dc: raising any input part it
// lacks leaves on + dc (single output, or binary-only layouts).
std::string check_primes(const cover_t *G, const table_t &on, const table_t &dc);

// A random cover of k cubes over the current layout: each input a literal
// with probability lit, each output present with probability 1/2 (at least
// one).
cover_t *random_cover(std::mt19937 &rng, int k, double lit);

} // namespace mt
