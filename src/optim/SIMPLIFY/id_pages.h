// Values by node id in pages of 256 ids, each made (zeroed) where an id
// falls. Node ids come from one counter that every temporary node advances
// too (each division makes a quotient and a remainder), so the ids of one
// network may spread over a range hundreds of times its size: a table as
// long as the highest id then took more memory than the rest of the
// compile, where the pages hold only the stretches the network's nodes
// lie in.
#ifndef TARNVEL_OPTIM_SIMPLIFY_ID_PAGES_H
#define TARNVEL_OPTIM_SIMPLIFY_ID_PAGES_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// T is a plain value whose all-zero bytes are its empty value.
template <class T> struct id_pages_t {
    static constexpr unsigned SHIFT = 8;
    static constexpr size_t PAGE = size_t(1) << SHIFT;
    std::vector<T *> pages;

    id_pages_t() = default;
    id_pages_t(const id_pages_t &) = delete;
    id_pages_t &operator=(const id_pages_t &) = delete;
    ~id_pages_t()
    {
        for (T *p : pages) std::free(p);
    }
    // The value at id, its page made on first use.
    T &at(size_t id)
    {
        size_t p = id >> SHIFT;
        if (p >= pages.size()) pages.resize(p + p / 2 + 16, nullptr);
        T *page = pages[p];
        if (page == nullptr) {
            page = static_cast<T *>(std::calloc(PAGE, sizeof(T)));
            if (page == nullptr) {
                std::fprintf(stderr, "Fatal error: memory allocation failure in id_pages_t\n");
                std::abort();
            }
            pages[p] = page;
        }
        return page[id & (PAGE - 1)];
    }
    // The value at id, or null where no page was made for it.
    const T *find(size_t id) const
    {
        size_t p = id >> SHIFT;
        if (p >= pages.size() || pages[p] == nullptr) return nullptr;
        return &pages[p][id & (PAGE - 1)];
    }
    // Every value back to zero.
    void zero_all()
    {
        for (T *p : pages)
            if (p != nullptr) std::memset(static_cast<void *>(p), 0, PAGE * sizeof(T));
    }
};

// A set of nodes by id whose emptying costs nothing: each set has its own
// number, and a node is in the set whose number it carries.
struct id_stamps_t {
    id_pages_t<unsigned> stamp;
    unsigned generation = 0;
    void clear()
    {
        if (++generation == 0) {
            stamp.zero_all();
            generation = 1;
        }
    }
    bool has(size_t id) const
    {
        const unsigned *s = stamp.find(id);
        return s != nullptr && *s == generation;
    }
    // False when id was in the set already.
    bool add(size_t id)
    {
        unsigned &s = stamp.at(id);
        if (s == generation) return false;
        s = generation;
        return true;
    }
};

#endif
