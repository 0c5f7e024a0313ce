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
inline void layout(int n, int outputs)
{
    static std::vector<int32_t> sizes;
    if (cube.full_set != nullptr)
        cube_struct_free();
    int nv = outputs > 0 ? n + 1 : n;
    sizes.assign((size_t)(nv > 0 ? nv : 1), 0);
    if (outputs > 0)
        sizes[(size_t)n] = outputs;
    cube.part_size = sizes.data();
    cube.num_vars = nv;
    cube.num_binary_vars = n;
    cube_struct_setup();
}

inline int outputs() { return cube.num_vars > cube.num_binary_vars ? cube.part_size[cube.num_vars - 1] : 0; }

// One row: a character per binary input (0, 1, -), then, when the layout
// has an output variable, a blank and a character per output (1 or 0).
inline void add_row(cover_t *F, const std::string &row)
{
    set_t c = cube_new();
    size_t k = 0;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        while (row[k] == ' ')
            k++;
        char ch = row[k++];
        int j = cube.first_part[v];
        if (ch == '0' || ch == '-')
            set_insert_element(c, j);
        if (ch == '1' || ch == '-')
            set_insert_element(c, j + 1);
    }
    if (outputs() > 0) {
        int v = cube.num_vars - 1;
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
            while (k < row.size() && row[k] == ' ')
                k++;
            if (k < row.size() && row[k++] == '1')
                set_insert_element(c, j);
        }
    }
    sf_add_set(F, c);
    set_free(c);
}

inline cover_t *cover_of(const std::vector<std::string> &rows)
{
    cover_t *F = sf_create((int)rows.size(), cube.size);
    for (const auto &r : rows)
        add_row(F, r);
    return F;
}

inline std::string cube_text(const set_word_t *c)
{
    std::string s;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        int j = cube.first_part[v];
        bool z = set_has_element(c, j), o = set_has_element(c, j + 1);
        s += z && o ? '-' : z ? '0' : o ? '1' : '?';
    }
    if (outputs() > 0) {
        s += ' ';
        int v = cube.num_vars - 1;
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++)
            s += set_has_element(c, j) ? '1' : '0';
    }
    return s;
}

inline std::vector<std::string> rows_of(const cover_t *F)
{
    std::vector<std::string> r;
    for (int i = 0; i < F->count; i++)
        r.push_back(cube_text(sf_set(F, i)));
    return r;
}

// Truth table: bit (x * outs + j) is set when the cover holds minterm x
// (bit i of x is input i) at output j; a layout without outputs has one.
struct table_t {
    int n = 0, outs = 1;
    std::vector<char> bits;
    bool at(uint32_t x, int j) const { return bits[(size_t)x * (size_t)outs + (size_t)j] != 0; }
};

inline bool cube_holds(const set_word_t *c, uint32_t x, int out)
{
    for (int v = 0; v < cube.num_binary_vars; v++)
        if (!set_has_element(c, cube.first_part[v] + (int)((x >> v) & 1u)))
            return false;
    if (outputs() > 0 && !set_has_element(c, cube.first_part[cube.num_vars - 1] + out))
        return false;
    return true;
}

inline table_t table_of(const cover_t *F)
{
    table_t t;
    t.n = cube.num_binary_vars;
    t.outs = outputs() > 0 ? outputs() : 1;
    t.bits.assign(((size_t)1 << t.n) * (size_t)t.outs, 0);
    for (int i = 0; i < F->count; i++) {
        set_t c = sf_set(F, i);
        // enumerate only the minterms of the cube
        std::vector<int> free_vars;
        uint32_t base = 0;
        bool empty = false;
        for (int v = 0; v < t.n; v++) {
            int j = cube.first_part[v];
            bool z = set_has_element(c, j), o = set_has_element(c, j + 1);
            if (z && o)
                free_vars.push_back(v);
            else if (o)
                base |= 1u << v;
            else if (!z)
                empty = true;
        }
        if (empty)
            continue;
        for (int out = 0; out < t.outs; out++) {
            if (outputs() > 0 && !set_has_element(c, cube.first_part[cube.num_vars - 1] + out))
                continue;
            for (uint32_t k = 0; k < (1u << free_vars.size()); k++) {
                uint32_t x = base;
                for (size_t b = 0; b < free_vars.size(); b++)
                    if ((k >> b) & 1u)
                        x |= 1u << free_vars[b];
                t.bits[(size_t)x * (size_t)t.outs + (size_t)out] = 1;
            }
        }
    }
    return t;
}

// "" when G covers on and lies within on + dc; else a description.
inline std::string check_within(const cover_t *G, const table_t &on, const table_t &dc)
{
    table_t g = table_of(G);
    for (uint32_t x = 0; x < (1u << on.n); x++)
        for (int j = 0; j < on.outs; j++) {
            if (on.at(x, j) && !dc.at(x, j) && !g.at(x, j))
                return "minterm " + std::to_string(x) + " output " + std::to_string(j) + " lost";
            if (g.at(x, j) && !on.at(x, j) && !dc.at(x, j))
                return "minterm " + std::to_string(x) + " output " + std::to_string(j) + " added";
        }
    return "";
}

// "" when every minterm of G lies within on + dc.
inline std::string check_inside(const cover_t *G, const table_t &on, const table_t &dc)
{
    table_t g = table_of(G);
    for (uint32_t x = 0; x < (1u << on.n); x++)
        for (int j = 0; j < on.outs; j++)
            if (g.at(x, j) && !on.at(x, j) && !dc.at(x, j))
                return "minterm " + std::to_string(x) + " output " + std::to_string(j) + " added";
    return "";
}

// "" when every cube of G is prime for on + dc: raising any input part it
// lacks leaves on + dc (single output, or binary-only layouts).
inline std::string check_primes(const cover_t *G, const table_t &on, const table_t &dc)
{
    set_t t = cube_new();
    for (int i = 0; i < G->count; i++) {
        set_t c = sf_set(G, i);
        for (int v = 0; v < cube.num_binary_vars; v++) {
            int j = cube.first_part[v];
            if (set_has_element(c, j) && set_has_element(c, j + 1))
                continue;
            set_assign(t, c);
            set_insert_element(t, j);
            set_insert_element(t, j + 1);
            cover_t *one = sf_create(1, cube.size);
            sf_add_set(one, t);
            table_t tt = table_of(one);
            sf_release(one);
            bool implicant = true;
            for (uint32_t x = 0; x < (1u << on.n) && implicant; x++)
                for (int o = 0; o < on.outs; o++)
                    if (tt.at(x, o) && !on.at(x, o) && !dc.at(x, o))
                        implicant = false;
            if (implicant) {
                set_free(t);
                return "cube " + cube_text(c) + " is not prime in variable " + std::to_string(v);
            }
        }
    }
    set_free(t);
    return "";
}

// A random cover of k cubes over the current layout: each input a literal
// with probability lit, each output present with probability 1/2 (at least
// one).
inline cover_t *random_cover(std::mt19937 &rng, int k, double lit)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    cover_t *F = sf_create(k, cube.size);
    set_t c = cube_new();
    for (int i = 0; i < k; i++) {
        set_zero(c, cube.size);
        for (int v = 0; v < cube.num_binary_vars; v++) {
            int j = cube.first_part[v];
            if (u(rng) < lit) {
                set_insert_element(c, j + (int)(rng() & 1u));
            } else {
                set_insert_element(c, j);
                set_insert_element(c, j + 1);
            }
        }
        if (outputs() > 0) {
            int v = cube.num_vars - 1;
            bool any = false;
            for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++)
                if (rng() & 1u) {
                    set_insert_element(c, j);
                    any = true;
                }
            if (!any)
                set_insert_element(c, cube.first_part[v] + (int)(rng() % (unsigned)outputs()));
        }
        sf_add_set(F, c);
    }
    set_free(c);
    return F;
}

} // namespace mt
