// A work stack for iterative tree walks. Most walks visit a few nodes (an
// element, a name) and keep their work in a small array inside the walk's
// frame; a larger tree spills into a vector. Last in, first out, across
// both.
#ifndef TARNVEL_UTIL_SMALL_STACK_H
#define TARNVEL_UTIL_SMALL_STACK_H

#include <cstddef>
#include <vector>

template <typename T, size_t SMALL = 32> struct small_stack_t {
    T small[SMALL];
    size_t used = 0;
    std::vector<T> spilled;
    bool empty() const { return used == 0 && spilled.empty(); }
    void push_back(const T &item)
    {
        if (spilled.empty() && used < SMALL)
            small[used++] = item;
        else
            spilled.push_back(item);
    }
    T pop()
    {
        if (!spilled.empty()) {
            T item = spilled.back();
            spilled.pop_back();
            return item;
        }
        return small[--used];
    }
};

#endif
