// Zero-filling allocator, out-of-memory hook, peak-memory bookkeeping and
// string copies.
#include "util/util.h"

#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TV_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TV_SANITIZER_HEAP 1
#endif
#ifdef TV_SANITIZER_HEAP
// Clang ships the allocator's interface header; GCC ships the run-time
// that defines the same function, without the header.
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif
#endif

namespace {

void default_out_of_memory(long size)
{
    (void)size;
    std::fputs("\n# 033 : Out of memory.\n", stderr);
    std::exit(1);
}

out_of_memory_hook_t oom_hook = default_out_of_memory;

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

// The usable size of a live block of the C library: read from the size
// word the library keeps just before the block (its low three bits are
// flags; a block with a mapping of its own carries two words of overhead,
// any other one). malloc_usable_size gives the same after checks that cost
// more than the rest of a free; the word is read only once a check at
// start-up has found the two agree on blocks of every kind.
bool size_word_known = false;

inline size_t size_from_word(void *block)
{
    size_t word = static_cast<const size_t *>(block)[-1];
    return (word & ~static_cast<size_t>(7)) - ((word & 2) != 0 ? 2 * sizeof(size_t) : sizeof(size_t));
}

inline size_t usable_size(void *block)
{
    return size_word_known ? size_from_word(block) : malloc_usable_size(block);
}

inline long long counted_bytes(void *block)
{
    return static_cast<long long>(usable_size(block) + sizeof(size_t));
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
// heap's bytes in use are read from that allocator (elsewhere from the C
// library) at sample points. A reading may walk the heap's free lists, so it is taken only when the heap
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
#ifdef TV_SANITIZER_HEAP
    // The sanitizer's heap is its own: the C library's statistics see none of it.
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
#endif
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

#ifndef TV_COUNTED_HEAP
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
#endif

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
}

namespace {

// Blocks of the heap's small and large sizes, and one past the largest size
// the library may still serve from its heap, which gets a mapping of its own.
bool size_word_agrees()
{
    static const size_t sizes[] = {1, 24, 25, 100, 1000, 1032, 5000, 70000, 300000, size_t(40) << 20};
    for (size_t size : sizes) {
        void *p = __libc_malloc(size);
        if (p == nullptr)
            return false;
        bool same = size_from_word(p) == malloc_usable_size(p);
        __libc_free(p);
        if (!same)
            return false;
    }
    return true;
}

struct size_word_check_t {
    size_word_check_t() { size_word_known = size_word_agrees(); }
} size_word_check;

// The heap in huge pages. Touching a fresh page of memory costs far more
// than writing it (on a virtual machine some tens of microseconds a page),
// and a large compile touches hundreds of megabytes once each, as its trees
// and networks grow. The heap therefore grows by HEAP_STEP at a time and
// every whole huge page of a new stretch is offered to the kernel as one
// before anything is written there: a fault then maps 2 MiB instead of
// 4 KiB. Blocks up to the same size stay in the heap rather than getting
// mappings of their own, which would be fresh pages every time.
constexpr uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
constexpr int HEAP_STEP = 32 << 20;
uintptr_t heap_seen_end = 0;   // the break when last looked at
uintptr_t heap_advised_end = 0; // end of the stretch offered so far

void heap_advise_init()
{
    mallopt(M_TOP_PAD, HEAP_STEP);
    // No fast bins: the small blocks that go to the library (past the lists'
    // bound, or when lists go back) are merged with their neighbours as they
    // come, while near in the caches, instead of waiting in the fast bins
    // for the next larger request, which then merged them all at once, a
    // walk of blocks all over the heap (a twentieth of a large compile).
    mallopt(M_MXFAST, 0);
    mallopt(M_MMAP_THRESHOLD, HEAP_STEP);
    mallopt(M_TRIM_THRESHOLD, 2 * HEAP_STEP);
    heap_seen_end = reinterpret_cast<uintptr_t>(sbrk(0));
    heap_advised_end = (heap_seen_end + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
}

struct heap_advise_start_t {
    heap_advise_start_t() { heap_advise_init(); }
} heap_advise_start;

// Called after the library's allocator ran: a moved break is a new stretch
// (or a trimmed one, whose end is offered again when it grows back). True
// when the heap grew.
inline bool heap_advise_growth()
{
    uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (end == heap_seen_end)
        return false;
    bool grew = end > heap_seen_end;
    heap_seen_end = end;
    uintptr_t whole_end = end & ~(HUGE_PAGE - 1);
    if (whole_end < heap_advised_end) {
        heap_advised_end = whole_end;
        return grew;
    }
    if (whole_end > heap_advised_end)
        madvise(reinterpret_cast<void *>(heap_advised_end), whole_end - heap_advised_end, MADV_HUGEPAGE);
    heap_advised_end = whole_end;
    return grew;
}

// Freed small blocks wait in lists of this thread, one per block size, for
// the next request of their size. The C library keeps only seven freed
// blocks of a size at hand; a compile frees whole covers, networks and
// tables at once and makes them again at once, and every block past the
// seventh went through the library's bins and their merging both ways.
// A block in a list is the library's block of that usable size, so it can
// be handed out, reallocated or given back like any other; the lists hold
// at most SPARE_BYTES_MAX and wait for the next thread when the thread ends.
// The bound is high enough for a large design's churn: at 8 MiB the lists
// filled with blocks of sizes no longer asked for, and a million frees of
// other sizes went through the library's bins again, with their mallocs.
// The blocks held are no use to requests of other sizes, though: a compile
// that freed a large tree and then built networks and BDDs kept a third of
// its peak in lists no request drew on. So the lists hold at most
// SPARE_BYTES_BASE plus half the live heap; a free that would pass that
// goes to the library itself. Every list that served no request since the
// bound was last reached goes back to the library (which merges the blocks
// for any size) when the library has to grow the heap while the lists are
// (nearly) at that bound, when the lists hold twice the bound because the
// live heap shrank, and when a free of a size that did serve a request
// finds them full. Not at every free that finds the lists full: a large
// network or tree freed at once (no request in between) filled the lists
// and gave them back over and over, walking every block a second time
// long after it had left the caches (a tenth of a large compile).
constexpr size_t SPARE_UNIT = 16;                  // the library's block granularity
constexpr size_t SPARE_BLOCK_MAX = 1024 + 8;       // largest usable size kept
constexpr size_t SPARE_CLASSES = (SPARE_BLOCK_MAX + 8) / SPARE_UNIT + 1;
constexpr size_t SPARE_BYTES_MAX = size_t(64) << 20; // per thread
constexpr long long SPARE_BYTES_BASE = 4LL << 20;

// Room in the lists for usable more bytes, beside the live heap.
inline bool spare_room(size_t bytes, size_t usable)
{
    return bytes + usable <= SPARE_BYTES_MAX && static_cast<long long>(bytes + usable) <= SPARE_BYTES_BASE + heap_live / 2;
}

// The lists hold twice their bound: the live heap shrank by as much since
// they were filled (a large network or tree being freed).
inline bool spare_far_past_bound(size_t bytes)
{
    return static_cast<long long>(bytes) > 2 * (SPARE_BYTES_BASE + heap_live / 2);
}

struct spare_block_t {
    spare_block_t *next;
};

// Plain data, so that it stays valid while other thread-exit destructors
// still free blocks: once flushed, it is off and frees go straight through.
struct spare_lists_t {
    spare_block_t *head[SPARE_CLASSES];
    size_t bytes;
    bool on;
    bool off;
    // The lists' round (one more each time they reached their bound), and
    // the round in which each list last served a request.
    uint32_t round;
    uint32_t taken[SPARE_CLASSES];
};
thread_local spare_lists_t spare_lists;

void spare_flush(spare_lists_t &lists)
{
    for (size_t c = 0; c < SPARE_CLASSES; c++) {
        while (spare_block_t *b = lists.head[c]) {
            lists.head[c] = b->next;
            __libc_free(b);
        }
    }
    lists.bytes = 0;
}

// The lists reached their bound: those that served no request since they
// last did go back to the library (their sizes are no longer asked for);
// the others keep serving their churn.
void spare_flush_stale(spare_lists_t &lists)
{
    for (size_t c = 0; c < SPARE_CLASSES; c++) {
        if (lists.taken[c] == lists.round)
            continue;
        while (spare_block_t *b = lists.head[c]) {
            lists.head[c] = b->next;
            lists.bytes -= c * SPARE_UNIT - sizeof(size_t);
            // The blocks of a list lie anywhere in the heap, long untouched:
            // the next one is fetched while the library takes this one.
            if (b->next != nullptr)
                __builtin_prefetch(b->next);
            __libc_free(b);
        }
    }
    lists.round++;
}

// The lists of a thread that ended wait here for the next thread that
// switches its lists on, instead of going back to the library block by
// block: a compile runs on a thread of its own, and its lists are full of
// blocks spread over the whole heap when it ends.
spare_lists_t parked_lists;
bool parked = false;
pthread_mutex_t parked_lock = PTHREAD_MUTEX_INITIALIZER;

struct spare_owner_t {
    ~spare_owner_t()
    {
        spare_lists.off = true;
        spare_lists.on = false;
        pthread_mutex_lock(&parked_lock);
        bool park = !parked;
        if (park) {
            parked_lists = spare_lists;
            parked = true;
        }
        pthread_mutex_unlock(&parked_lock);
        if (park) {
            for (size_t c = 0; c < SPARE_CLASSES; c++)
                spare_lists.head[c] = nullptr;
            spare_lists.bytes = 0;
        } else {
            spare_flush(spare_lists);
        }
    }
};

// The lists a thread switching its lists on takes over, if any wait.
void spare_adopt_parked(spare_lists_t &lists)
{
    pthread_mutex_lock(&parked_lock);
    if (parked) {
        for (size_t c = 0; c < SPARE_CLASSES; c++) {
            lists.head[c] = parked_lists.head[c];
            lists.taken[c] = 0;
        }
        lists.bytes = parked_lists.bytes;
        lists.round = 1;
        parked = false;
    }
    pthread_mutex_unlock(&parked_lock);
}

// The lists of this thread, switched on at the thread's first free so that
// their owner's destructor runs at its exit; null once they are off.
inline spare_lists_t *spare_lists_of_thread()
{
    spare_lists_t &lists = spare_lists;
    if (lists.on)
        return &lists;
    if (lists.off)
        return nullptr;
    static thread_local spare_owner_t owner;
    (void)owner;
    spare_adopt_parked(lists);
    lists.on = true;
    return &lists;
}

// The list of a request of size bytes: the usable size the library gives
// such a request is the smallest of a class at or above it.
inline size_t spare_class_of_request(size_t size)
{
    size_t chunk = (size + sizeof(size_t) + SPARE_UNIT - 1) & ~(SPARE_UNIT - 1);
    return chunk < 2 * SPARE_UNIT ? 2 : chunk / SPARE_UNIT;
}

inline void *spare_take(size_t size, size_t *usable)
{
    if (size > SPARE_BLOCK_MAX)
        return nullptr;
    spare_lists_t &lists = spare_lists;
    if (!lists.on)
        return nullptr;
    size_t c = spare_class_of_request(size);
    spare_block_t *b = lists.head[c];
    if (b == nullptr)
        return nullptr;
    lists.head[c] = b->next;
    lists.taken[c] = lists.round;
    *usable = c * SPARE_UNIT - sizeof(size_t);
    lists.bytes -= *usable;
    return b;
}

// After the library served a request: if it had to grow the heap while the
// lists are at their bound, the lists no request drew on go back to it.
inline void heap_grown(bool grew)
{
    spare_lists_t &lists = spare_lists;
    if (grew && lists.on && !spare_room(lists.bytes, SPARE_BLOCK_MAX))
        spare_flush_stale(lists);
}

inline void count_in_usable(size_t usable)
{
    heap_live += static_cast<long long>(usable + sizeof(size_t));
    if (heap_live > heap_peak)
        heap_peak = heap_live;
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    size_t usable = 0;
    if (void *p = spare_take(size, &usable)) {
        count_in_usable(usable);
        return p;
    }
    void *p = __libc_malloc(size);
    heap_grown(heap_advise_growth());
    count_in(p);
    return p;
}

// Small zeroed blocks come from the lists or from malloc and are cleared
// here: the C library's calloc always carves its block from the arena,
// passing by the per-thread cache of freed blocks that its malloc serves
// first. Large ones keep calloc, which knows fresh pages are zero.
constexpr size_t CACHED_CALLOC_MAX = 1024;

__attribute__((noinline)) static void *calloc_slow(size_t count, size_t size)
{
    size_t bytes = 0;
    void *p;
    if (!__builtin_mul_overflow(count, size, &bytes) && bytes <= CACHED_CALLOC_MAX) {
        size_t usable = 0;
        p = spare_take(bytes, &usable);
        if (p != nullptr) {
            count_in_usable(usable);
            std::memset(p, 0, bytes);
            return p;
        }
        p = __libc_malloc(bytes);
        heap_grown(heap_advise_growth());
        if (p != nullptr)
            std::memset(p, 0, bytes);
    } else {
        p = __libc_calloc(count, size);
        heap_grown(heap_advise_growth());
    }
    count_in(p);
    return p;
}

// A zeroed block of bytes from a list when one is at hand, else as above.
static inline void *zeroed_block(size_t bytes)
{
    spare_lists_t &lists = spare_lists;
    if (bytes <= CACHED_CALLOC_MAX && lists.on) {
        size_t c = spare_class_of_request(bytes);
        if (spare_block_t *b = lists.head[c]) {
            lists.head[c] = b->next;
            lists.taken[c] = lists.round;
                    size_t usable = c * SPARE_UNIT - sizeof(size_t);
            lists.bytes -= usable;
            count_in_usable(usable);
            // The library's memset, not a string instruction the compiler
            // would put in its place for a size it knows to be small: that
            // one starts slowly, and most blocks here are a few words.
            asm("" : "+r"(bytes));
            std::memset(b, 0, bytes);
            return b;
        }
    }
    return calloc_slow(1, bytes);
}

void *calloc(size_t count, size_t size)
{
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes))
        return calloc_slow(count, size);
    return zeroed_block(bytes);
}

void *realloc(void *block, size_t size)
{
    long long before = block != nullptr ? counted_bytes(block) : 0;
    void *p = __libc_realloc(block, size);
    heap_grown(heap_advise_growth());
    if (p != nullptr || size == 0)
        heap_live -= before;
    count_in(p);
    return p;
}

// A block that came back, past the checks of the fast path below (the
// lists off or not yet on, a block of the library's own mapping, or a size
// word not yet known to be readable).
__attribute__((noinline)) static void free_slow(void *block)
{
    size_t usable = usable_size(block);
    heap_live -= static_cast<long long>(usable + sizeof(size_t));
    if (usable <= SPARE_BLOCK_MAX && (usable + sizeof(size_t)) % SPARE_UNIT == 0) {
        spare_lists_t *lists = spare_lists_of_thread();
        size_t c = (usable + sizeof(size_t)) / SPARE_UNIT;
        if (lists != nullptr &&
            (spare_far_past_bound(lists->bytes) ||
             (!spare_room(lists->bytes, usable) && lists->taken[c] == lists->round)))
            spare_flush_stale(*lists);
        if (lists != nullptr && spare_room(lists->bytes, usable)) {
            spare_block_t *b = static_cast<spare_block_t *>(block);
            b->next = lists->head[c];
            lists->head[c] = b;
            lists->bytes += usable;
            return;
        }
    }
    __libc_free(block);
}

// The same as free_slow, in few instructions for the common case: a block
// of the library's heap (its size word has no mapping flag, and the chunk
// it names is the usable size plus one word) going onto a list that is on.
// A compile frees tens of millions of small blocks.
static inline void release_block(void *block)
{
    size_t word = static_cast<const size_t *>(block)[-1];
    size_t chunk = word & ~static_cast<size_t>(7);
    spare_lists_t &lists = spare_lists;
    size_t usable = chunk - sizeof(size_t);
    if (size_word_known && (word & 2) == 0 && lists.on && usable <= SPARE_BLOCK_MAX && chunk % SPARE_UNIT == 0 &&
        spare_room(lists.bytes, usable)) {
        heap_live -= static_cast<long long>(chunk);
        spare_block_t *b = static_cast<spare_block_t *>(block);
        size_t c = chunk / SPARE_UNIT;
        b->next = lists.head[c];
        lists.head[c] = b;
        lists.bytes += usable;
        return;
    }
    free_slow(block);
}

void free(void *block)
{
    if (block == nullptr)
        return;
    release_block(block);
}
}

void *zalloc(size_t size)
{
    size = effective_size(size);
    void *p = zeroed_block(size);
    if (p == nullptr) {
        oom_hook(static_cast<long>(size));
        return nullptr;
    }
    return p;
}

void free_if_set(void *block)
{
    if (block != nullptr)
        release_block(block);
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

#ifdef TV_COUNTED_HEAP
// A large array in a mapping of its own: it grows by remapping (the kernel
// moves page tables, no byte is copied, and no hole of the old size is left
// in the heap, which later blocks of other sizes could not all fill), and
// freeing gives its pages back at once. Its pages are offered as huge
// pages, as the heap's are. Counted as the heap's blocks are.
namespace {
size_t mapped_round(size_t bytes)
{
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}
} // namespace

void *util_mapped_resize(void *block, size_t old_bytes, size_t new_bytes)
{
    size_t old_size = block != nullptr ? mapped_round(old_bytes) : 0;
    size_t new_size = mapped_round(new_bytes > 0 ? new_bytes : 1);
    void *p;
    if (block == nullptr)
        p = mmap(nullptr, new_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    else if (new_size == old_size)
        return block;
    else
        p = mremap(block, old_size, new_size, MREMAP_MAYMOVE);
    if (p == MAP_FAILED)
        return nullptr;
    if (new_size > old_size)
        madvise(p, new_size, MADV_HUGEPAGE);
    heap_live += static_cast<long long>(new_size) - static_cast<long long>(old_size);
    if (heap_live > heap_peak)
        heap_peak = heap_live;
    return p;
}

void util_mapped_free(void *block, size_t bytes)
{
    if (block == nullptr)
        return;
    size_t size = mapped_round(bytes);
    munmap(block, size);
    heap_live -= static_cast<long long>(size);
}
#else
// Where another allocator owns the heap, it sees the array too.
void *util_mapped_resize(void *block, size_t old_bytes, size_t new_bytes)
{
    (void)old_bytes;
    return std::realloc(block, new_bytes > 0 ? new_bytes : 1);
}

void util_mapped_free(void *block, size_t bytes)
{
    (void)bytes;
    std::free(block);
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
