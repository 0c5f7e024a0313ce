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
// the bytes requested since the last reading could have lifted the heap more
// than sample_step above the peak so far (1 MiB, or a sixteenth of the peak
// when that is more: the peak is then known within about 6%), and on every
// query. While the heap is well below its peak, as through most of
// optimisation after elaboration, readings are rare.
constexpr size_t MIN_SAMPLE_STEP = 1u << 20;
size_t sample_step = MIN_SAMPLE_STEP;
size_t requested_since_sample = 0;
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
    requested_since_sample = 0;
    size_t now = heap_in_use();
    last_reading = now;
    if (now > live_peak)
        live_peak = now;
    sample_step = live_peak / 16 > MIN_SAMPLE_STEP ? live_peak / 16 : MIN_SAMPLE_STEP;
}

inline void note_request(size_t size)
{
    requested_since_sample += size;
    // Frees only lower the heap: it holds at most the last reading plus
    // what was requested since.
    if (last_reading + requested_since_sample >= live_peak + sample_step)
        sample_heap();
}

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
    note_request(size);
    return p;
}

void *zrealloc(void *block, size_t size)
{
    if (block == nullptr)
        return zalloc(size);
    size = effective_size(size);
    void *p = std::realloc(block, size);
    if (p == nullptr) {
        oom_hook(static_cast<long>(size));
        return nullptr;
    }
    note_request(size);
    return p;
}

void free_if_set(void *block)
{
    if (block != nullptr)
        std::free(block);
}

void util_peak_memory_reset()
{
    requested_since_sample = 0;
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
