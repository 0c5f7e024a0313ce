// Helpers of the cube tests: layouts, cubes from text, random covers and
// brute-force evaluation over every point of the space.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "optim/TWOLEVEL/twolevel.h"

namespace cubetest {

// Installs a layout of nbin binary variables followed by the given
// multiple-valued sizes (the last one is the output variable).
inline void layout(int nbin, std::vector<int> mv = {})
{
    static std::vector<int32_t> sizes;
    cube_struct_free();
    sizes.assign((size_t)nbin, 2);
    for (int s : mv) sizes.push_back(s);
    cube.num_binary_vars = nbin;
    cube.num_vars = nbin + (int)mv.size();
    cube.part_size = sizes.data();
    cube_struct_setup();
}

// Cube text: one character per binary variable ('0', '1', '-', '~' for
// neither part), then for each multiple-valued variable a blank and one
// '0'/'1' character per part.
inline set_t cube_text(set_t c, const std::string &text)
{
    set_zero(c, cube.size);
    size_t pos = 0;
    for (int v = 0; v < cube.num_binary_vars; v++, pos++) {
        char ch = text.at(pos);
        int f = cube.first_part[v];
        if (ch == '0' || ch == '-') set_insert_element(c, f);
        if (ch == '1' || ch == '-') set_insert_element(c, f + 1);
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        if (pos < text.size() && text[pos] == ' ') pos++;
        for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++, pos++)
            if (text.at(pos) == '1') set_insert_element(c, i);
    }
    return c;
}

inline std::string text_of(const set_word_t *c)
{
    std::string s;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        bool z = set_has_element(c, cube.first_part[v]), o = set_has_element(c, cube.first_part[v] + 1);
        s += z && o ? '-' : z ? '0' : o ? '1' : '~';
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        s += ' ';
        for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++) s += set_has_element(c, i) ? '1' : '0';
    }
    return s;
}

inline cover_t *cover_of(const std::vector<std::string> &texts)
{
    cover_t *F = sf_create((int)texts.size(), cube.size);
    set_t c = set_new(cube.size);
    for (const auto &t : texts) sf_add_set(F, cube_text(c, t));
    set_free(c);
    return F;
}

inline std::vector<std::string> texts_of(const cover_t *F)
{
    std::vector<std::string> r;
    for (int i = 0; i < F->count; i++) r.push_back(text_of(sf_set(F, i)));
    return r;
}

// Every point of the space as a minterm cube (one part per variable).
struct Space {
    std::vector<set_t> points;
    Space()
    {
        std::vector<int> idx((size_t)cube.num_vars, 0);
        for (;;) {
            set_t p = set_new(cube.size);
            for (int v = 0; v < cube.num_vars; v++) set_insert_element(p, cube.first_part[v] + idx[(size_t)v]);
            points.push_back(p);
            int v = 0;
            for (; v < cube.num_vars; v++) {
                int ps = cube.part_size[v] < 0 ? -cube.part_size[v] : cube.part_size[v];
                if (++idx[(size_t)v] < ps) break;
                idx[(size_t)v] = 0;
            }
            if (v == cube.num_vars) break;
        }
    }
    ~Space()
    {
        for (set_t p : points) set_free(p);
    }
    Space(const Space &) = delete;
    Space &operator=(const Space &) = delete;
    size_t size() const { return points.size(); }
};

inline bool covers_point(const cover_t *F, const set_word_t *pt)
{
    for (int i = 0; i < F->count; i++)
        if (set_is_subset(pt, sf_set(F, i))) return true;
    return false;
}

// The truth table of a cover over the space.
inline std::vector<bool> table(const Space &S, const cover_t *F)
{
    std::vector<bool> t;
    for (set_t p : S.points) t.push_back(covers_point(F, p));
    return t;
}

inline bool cube_is_empty(const set_word_t *c)
{
    for (int v = 0; v < cube.num_vars; v++) {
        bool any = false;
        for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++) any |= set_has_element(c, i);
        if (!any) return true;
    }
    return false;
}

// A random cube: each binary variable a literal with probability lit_prob,
// each multiple-valued variable a random non-empty subset of its parts.
inline set_t random_cube(std::mt19937 &rng, set_t c, double lit_prob)
{
    set_zero(c, cube.size);
    std::uniform_real_distribution<double> u(0, 1);
    for (int v = 0; v < cube.num_binary_vars; v++) {
        int f = cube.first_part[v];
        if (u(rng) < lit_prob)
            set_insert_element(c, f + (int)(rng() & 1));
        else {
            set_insert_element(c, f);
            set_insert_element(c, f + 1);
        }
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        bool any = false;
        for (int i = cube.first_part[v]; i <= cube.last_part[v]; i++)
            if (rng() & 1) {
                set_insert_element(c, i);
                any = true;
            }
        if (!any) set_insert_element(c, cube.first_part[v] + (int)(rng() % (unsigned)(cube.last_part[v] - cube.first_part[v] + 1)));
    }
    return c;
}

inline cover_t *random_cover(std::mt19937 &rng, int n, double lit_prob)
{
    cover_t *F = sf_create(n, cube.size);
    set_t c = set_new(cube.size);
    for (int i = 0; i < n; i++) sf_add_set(F, random_cube(rng, c, lit_prob));
    set_free(c);
    return F;
}

} // namespace cubetest
