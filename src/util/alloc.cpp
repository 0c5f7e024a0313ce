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

// Peak memory: the heap's bytes in use are read from the C library at sample
// points. A reading walks the heap's free lists, so it is taken only when
// the heap could have risen more than sample_step above the peak so far
// (256 KiB, or a 64th of the peak when that is more: the peak is then
// known within about 2%), and on every query. Between readings the
// allocator counts the live bytes of its own blocks: what it hands out,
// less what comes back through free_if_set (blocks freed with a bare free()
// are not seen, which only brings the next reading closer). The heap holds
// at most the last reading plus that count's rise since, so while
// optimisation churns blocks well below the peak, readings are rare.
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

inline long block_bytes(void *block) { return static_cast<long>(malloc_usable_size(block)); }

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
    note_growth(block_bytes(p));
    return p;
}

void *zrealloc(void *block, size_t size)
{
    if (block == nullptr)
        return zalloc(size);
    size = effective_size(size);
    long before = block_bytes(block);
    void *p = std::realloc(block, size);
    if (p == nullptr) {
        oom_hook(static_cast<long>(size));
        return nullptr;
    }
    note_growth(block_bytes(p) - before);
    return p;
}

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
