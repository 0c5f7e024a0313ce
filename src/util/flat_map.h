// A map filled once and then read, without removal, kept in one array by
// open addressing: a node-based table allocates every entry on its own, and
// a table over the nodes or latches of a large network, made afresh by a
// pass, spent much of the pass in the allocator and in misses on the
// scattered entries. The map is never walked, so the order of its slots
// (which follows the hash, maybe of an address) decides nothing.
#ifndef TARNVEL_UTIL_FLAT_MAP_H
#define TARNVEL_UTIL_FLAT_MAP_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename K, typename V, typename Hash, typename Eq = std::equal_to<K>> class flat_map_t {
public:
    flat_map_t() = default;
    explicit flat_map_t(size_t expected) { reserve(expected); }

    size_t size() const { return count_; }

    // Room for n entries without growing.
    void reserve(size_t n)
    {
        size_t want = 16;
        while (want * 3 < n * 4 + 4) want *= 2;
        if (want > slots_.size()) rehash(want);
    }

    // The value of key, or null. The pointer holds until the next insertion.
    V *find(const K &key)
    {
        if (count_ == 0) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            slot_t &s = slots_[i];
            if (!s.used) return nullptr;
            if (Eq()(s.key, key)) return &s.value;
        }
    }
    const V *find(const K &key) const { return const_cast<flat_map_t *>(this)->find(key); }

    // The value of key, value inserted for it when it had none; second is
    // true when it was inserted. The pointer holds until the next insertion.
    std::pair<V *, bool> try_emplace(const K &key, const V &value)
    {
        if ((count_ + 1) * 4 > slots_.size() * 3) rehash(slots_.empty() ? 16 : slots_.size() * 2);
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            slot_t &s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = value;
                count_++;
                return {&s.value, true};
            }
            if (Eq()(s.key, key)) return {&s.value, false};
        }
    }

private:
    struct slot_t {
        K key{};
        V value{};
        bool used = false;
    };
    std::vector<slot_t> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;

    size_t home(const K &key) const
    {
        // The hash mixed so that keys differing only in high or low bits
        // (addresses, small numbers) still spread over the slots.
        uint64_t h = (uint64_t)Hash()(key) * 0x9E3779B97F4A7C15ull;
        return (size_t)(h >> 29) & mask_;
    }
    void rehash(size_t size)
    {
        std::vector<slot_t> old;
        old.swap(slots_);
        slots_.assign(size, slot_t());
        mask_ = size - 1;
        count_ = 0;
        for (slot_t &s : old)
            if (s.used) try_emplace(s.key, s.value);
    }
};

#endif
