// Zero-filling allocator, out-of-memory hook, peak-memory bookkeeping and
// string copies.
#include "util/util.h"

#include <cstring>
#include <malloc.h>

namespace {

void default_out_of_memory(long size)
{
    (void)size;
    std::fputs("\n# 033 : Out of memory.\n", stderr);
    std::exit(1);
}

out_of_memory_hook_t oom_hook = default_out_of_memory;

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TV_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TV_SANITIZER_HEAP 1
#endif

#if defined(__GLIBC__) && !defined(TV_SANITIZER_HEAP)
#define TV_COUNTED_HEAP 1
#endif

#ifdef TV_COUNTED_HEAP
// Peak memory: the program's malloc, calloc, realloc and free forward to
// the C library's allocator and count the bytes of every block they hand
// out or take back (its usable size plus the allocator's word of overhead,
// as the C library's own statistics count a block), so the peak is exact
// and costs one comparison per allocation. Reading the library's
// statistics instead walks its free lists, which on a large compile that
// churns blocks near its peak came to a tenth of the run. Aligned blocks
// (memalign and its kind) are not counted when made; their release is, so
// the count can fall short by their size, never exceed the heap.
long long heap_live = 0;
long long heap_peak = 0;
long long heap_base = 0;

inline long long counted_bytes(void *block)
{
    return static_cast<long long>(malloc_usable_size(block) + sizeof(size_t));
}

inline void count_in(void *block)
{
    if (block == nullptr)
        return;
    heap_live += counted_bytes(block);
    if (heap_live > heap_peak)
        heap_peak = heap_live;
}

#else
// Peak memory where another allocator owns the heap (the sanitizers): the
// heap's bytes in use are read from the C library at sample points. A
// reading walks the heap's free lists, so it is taken only when the heap
// could have risen more than sample_step above the peak so far (256 KiB,
// or a 64th of the peak when that is more: the peak is then known within
// about 2%), and on every query. Between readings the allocator counts the
// live bytes of its own blocks: what it hands out, less what comes back
// through free_if_set (blocks freed with a bare free() are not seen, which
// only brings the next reading closer).
constexpr size_t MIN_SAMPLE_STEP = 1u << 18;
size_t sample_step = MIN_SAMPLE_STEP;
long grown_since_sample = 0; // live bytes of the allocator's blocks, less those at the reading
size_t live_peak = 0;
size_t live_base = 0;
size_t last_reading = 0;

size_t heap_in_use()
{
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

void sample_heap()
{
    grown_since_sample = 0;
    size_t now = heap_in_use();
    last_reading = now;
    if (now > live_peak)
        live_peak = now;
    sample_step = live_peak / 64 > MIN_SAMPLE_STEP ? live_peak / 64 : MIN_SAMPLE_STEP;
}

inline void note_growth(long bytes)
{
    grown_since_sample += bytes;
    if (grown_since_sample > 0 && last_reading + (size_t)grown_since_sample >= live_peak + sample_step)
        sample_heap();
}
#endif

#ifdef TV_COUNTED_HEAP
#define NOTE_GROWTH(bytes) ((void)0)
#else
inline long block_bytes(void *block) { return static_cast<long>(malloc_usable_size(block)); }
#define NOTE_GROWTH(bytes) note_growth(bytes)
#endif

inline size_t effective_size(size_t size)
{
    return static_cast<ptrdiff_t>(size) <= 0 ? 4 : size;
}

} // namespace

void set_out_of_memory_hook(out_of_memory_hook_t hook)
{
    oom_hook = hook ? hook : default_out_of_memory;
}

out_of_memory_hook_t get_out_of_memory_hook()
{
    return oom_hook;
}

void *zalloc(size_t size)
{
    size = effective_size(size);
    void *p = std::calloc(1, size);
    if (p == nullptr) {
        oom_hook(static_cast<long>(size));
        return nullptr;
    }
    NOTE_GROWTH(block_bytes(p));
    return p;
}

void *zrealloc(void *block, size_t size)
{
    if (block == nullptr)
        return zalloc(size);
    size = effective_size(size);
#ifndef TV_COUNTED_HEAP
    long before = block_bytes(block);
#endif
    void *p = std::realloc(block, size);
    if (p == nullptr) {
        oom_hook(static_cast<long>(size));
        return nullptr;
    }
    NOTE_GROWTH(block_bytes(p) - before);
    return p;
}

#ifdef TV_COUNTED_HEAP
void free_if_set(void *block)
{
    if (block != nullptr)
        std::free(block);
}

void util_peak_memory_reset()
{
    heap_base = heap_live;
    heap_peak = heap_live;
}

long util_peak_memory()
{
    return heap_peak > heap_base ? static_cast<long>(heap_peak - heap_base) : 0;
}

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);

void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    count_in(p);
    return p;
}

// Small zeroed blocks come from malloc and are cleared here: the C
// library's calloc always carves its block from the arena, passing by the
// per-thread cache of freed blocks that its malloc serves first, and the
// compile makes and frees millions of small zeroed blocks (cubes, nodes,
// list cells). Large ones keep calloc, which knows fresh pages are zero.
constexpr size_t CACHED_CALLOC_MAX = 1024;

void *calloc(size_t count, size_t size)
{
    size_t bytes = 0;
    void *p;
    if (!__builtin_mul_overflow(count, size, &bytes) && bytes <= CACHED_CALLOC_MAX) {
        p = __libc_malloc(bytes);
        if (p != nullptr)
            std::memset(p, 0, bytes);
    } else {
        p = __libc_calloc(count, size);
    }
    count_in(p);
    return p;
}

void *realloc(void *block, size_t size)
{
    long long before = block != nullptr ? counted_bytes(block) : 0;
    void *p = __libc_realloc(block, size);
    if (p != nullptr || size == 0)
        heap_live -= before;
    count_in(p);
    return p;
}

void free(void *block)
{
    if (block == nullptr)
        return;
    heap_live -= counted_bytes(block);
    __libc_free(block);
}
}
#else
void free_if_set(void *block)
{
    if (block != nullptr) {
        grown_since_sample -= block_bytes(block);
        std::free(block);
    }
}

void util_peak_memory_reset()
{
    grown_since_sample = 0;
    live_base = heap_in_use();
    live_peak = live_base;
    last_reading = live_base;
    sample_step = MIN_SAMPLE_STEP;
}

long util_peak_memory()
{
    sample_heap();
    return live_peak > live_base ? static_cast<long>(live_peak - live_base) : 0;
}
#endif

char *dup_string(const char *text)
{
    size_t n = std::strlen(text);
    char *p = static_cast<char *>(zalloc(n + 1));
    if (p != nullptr)
        std::memcpy(p, text, n);
    return p;
}

char *save_string(const char *text)
{
    return dup_string(text);
}
