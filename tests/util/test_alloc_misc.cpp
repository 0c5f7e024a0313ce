// Allocator, strings, file search, option scanner, record sort, elapsed time.
#include "util/util.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Under a sanitizer the heap is the sanitizer's own (as the allocator finds);
// the sanitizer build links the run-time into test code compiled without it.
#if defined(__SANITIZE_ADDRESS__) || defined(TV_LINKED_WITH_ADDRESS_SANITIZER)
#define TV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TV_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
#define TV_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TV_SANITIZER_HEAP 1
#endif
#endif

#ifdef TV_ADDRESS_SANITIZER
// AddressSanitizer ends the process on an impossible request unless told to
// return null, as the C library's allocator does: the exhaustion paths are
// then the same in both builds.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

TEST(Alloc, ZeroAndNegativeSizesGiveFourZeroBytes)
{
    for (long size : {0L, -1L, -100L}) {
        unsigned char *p = static_cast<unsigned char *>(zalloc(static_cast<size_t>(size)));
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(p[i], 0);
        p[3] = 7; // the four bytes are ours (ASan would flag otherwise)
        free(p);
    }
}

TEST(Alloc, ZallocZeroFillsAndReallocKeepsContents)
{
    char *p = static_cast<char *>(zalloc(1000));
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(p[i], 0);
    std::strcpy(p, "hello");
    p = static_cast<char *>(zrealloc(p, 100000));
    EXPECT_STREQ(p, "hello");
    free_if_set(p);
    free_if_set(nullptr);
    char *q = static_cast<char *>(zrealloc(nullptr, 16));
    for (int i = 0; i < 16; i++)
        ASSERT_EQ(q[i], 0);
    free(q);
}

// Zeroed blocks made right after dirty blocks of the same sizes were freed
// (the likeliest reuse) are zero in every byte asked for, at every small
// size and at sizes past the small ones; a product that overflows is refused.
TEST(Alloc, CallocClearsReusedBlocksAndRefusesOverflow)
{
    for (size_t size : {1u, 7u, 16u, 24u, 40u, 100u, 255u, 512u, 1000u, 1024u, 1025u, 4096u, 70000u}) {
        std::vector<unsigned char *> dirty;
        for (int k = 0; k < 20; k++) {
            unsigned char *d = static_cast<unsigned char *>(malloc(size));
            ASSERT_NE(d, nullptr);
            std::memset(d, 0xA5, size);
            dirty.push_back(d);
        }
        for (unsigned char *d : dirty)
            free(d);
        for (int k = 0; k < 20; k++) {
            unsigned char *z = static_cast<unsigned char *>(calloc(1, size));
            ASSERT_NE(z, nullptr);
            for (size_t i = 0; i < size; i++)
                ASSERT_EQ(z[i], 0) << "size " << size << " byte " << i;
            dirty[(size_t)k] = z;
        }
        for (unsigned char *z : dirty)
            free(z);
        unsigned char *z = static_cast<unsigned char *>(zalloc(size));
        ASSERT_NE(z, nullptr);
        for (size_t i = 0; i < size; i++)
            ASSERT_EQ(z[i], 0);
        free_if_set(z);
    }
    volatile size_t huge = ~static_cast<size_t>(0) / 2 + 1;
    void *p = calloc(huge, 4);
    EXPECT_EQ(p, nullptr);
    free(p);
}

// Blocks of up to tens of megabytes come from the heap, which grows a long
// stretch at a time: made right after dirty blocks of their sizes were
// freed they are zero in every byte, and every block keeps its own bytes
// while the heap grows past several stretches around it, while one of them
// is grown in place or moved, and after all were freed and made again.
TEST(Alloc, LargeHeapBlocksComeBackZeroAndKeepTheirBytesAsTheHeapGrows)
{
    const size_t sizes[] = {200000, size_t(1) << 20, (size_t(3) << 20) + 123, size_t(20) << 20, size_t(31) << 20};
    for (int round = 0; round < 2; round++) {
        std::vector<unsigned char *> blocks;
        for (size_t size : sizes) {
            unsigned char *d = static_cast<unsigned char *>(malloc(size));
            ASSERT_NE(d, nullptr);
            std::memset(d, 0x5A, size);
            blocks.push_back(d);
        }
        for (unsigned char *d : blocks)
            free(d);
        blocks.clear();
        for (size_t k = 0; k < std::size(sizes); k++) {
            unsigned char *z = static_cast<unsigned char *>(k % 2 ? calloc(1, sizes[k]) : zalloc(sizes[k]));
            ASSERT_NE(z, nullptr);
            for (size_t i = 0; i < sizes[k]; i++)
                ASSERT_EQ(z[i], 0) << "round " << round << " size " << sizes[k] << " byte " << i;
            std::memset(z, 0x10 + (int)k, sizes[k]);
            blocks.push_back(z);
        }
        // Growth around them: more than two stretches of new heap, written.
        std::vector<unsigned char *> more;
        for (int k = 0; k < 24; k++) {
            unsigned char *m = static_cast<unsigned char *>(malloc(size_t(3) << 20));
            ASSERT_NE(m, nullptr);
            std::memset(m, 0xC3, size_t(3) << 20);
            more.push_back(m);
        }
        blocks[1] = static_cast<unsigned char *>(zrealloc(blocks[1], size_t(9) << 20));
        ASSERT_NE(blocks[1], nullptr);
        for (size_t k = 0; k < std::size(sizes); k++)
            for (size_t i = 0; i < sizes[k]; i += 4093)
                ASSERT_EQ(blocks[k][i], 0x10 + k) << "round " << round << " block " << k << " byte " << i;
        for (unsigned char *m : more)
            for (size_t i = 0; i < (size_t(3) << 20); i += 65521)
                ASSERT_EQ(m[i], 0xC3);
        for (unsigned char *m : more)
            free(m);
        for (unsigned char *b : blocks)
            free(b);
    }
}

// Random churn of blocks of every small size and some large ones, made by
// malloc, calloc and realloc and freed in random order, part of them by
// another thread than the one that made them: every block keeps the bytes
// written into it until it is freed (no block is handed out twice), zeroed
// blocks are zero, and a thread that ends gives its spare blocks back while
// the blocks it made stay usable elsewhere.
TEST(Alloc, ChurnKeepsEveryLiveBlockIntactAcrossThreads)
{
    struct block_t {
        unsigned char *p;
        size_t size;
        unsigned char tag;
    };
    auto fill = [](block_t &b) { std::memset(b.p, b.tag, b.size); };
    auto intact = [](const block_t &b) {
        for (size_t i = 0; i < b.size; i++)
            if (b.p[i] != b.tag)
                return false;
        return true;
    };
    auto churn = [&](unsigned seed, std::vector<block_t> &live, int steps) {
        std::mt19937 rng(seed);
        unsigned char next_tag = static_cast<unsigned char>(seed);
        for (int step = 0; step < steps; step++) {
            unsigned op = rng() % 8;
            if (op < 4 || live.empty()) {
                size_t size = rng() % 16 == 0 ? 1025 + rng() % 5000 : 1 + rng() % 1040;
                block_t b{nullptr, size, ++next_tag};
                if (op % 2 == 0) {
                    b.p = static_cast<unsigned char *>(calloc(1, size));
                    if (b.p == nullptr)
                        return false;
                    for (size_t i = 0; i < size; i++)
                        if (b.p[i] != 0)
                            return false;
                } else {
                    b.p = static_cast<unsigned char *>(malloc(size));
                    if (b.p == nullptr)
                        return false;
                }
                fill(b);
                live.push_back(b);
            } else {
                size_t k = rng() % live.size();
                if (!intact(live[k]))
                    return false;
                if (op == 4) {
                    size_t size = 1 + rng() % 2000;
                    unsigned char *q = static_cast<unsigned char *>(realloc(live[k].p, size));
                    if (q == nullptr)
                        return false;
                    size_t kept = std::min(size, live[k].size);
                    for (size_t i = 0; i < kept; i++)
                        if (q[i] != live[k].tag)
                            return false;
                    live[k].p = q;
                    live[k].size = size;
                    fill(live[k]);
                } else {
                    free(live[k].p);
                    live[k] = live.back();
                    live.pop_back();
                }
            }
        }
        for (const block_t &b : live)
            if (!intact(b))
                return false;
        return true;
    };
    std::vector<block_t> main_live, other_live;
    ASSERT_TRUE(churn(1, main_live, 20000));
    bool other_ok = false;
    std::thread other([&] {
        // Frees part of what the main thread made, then churns on its own.
        for (size_t k = 0; k < main_live.size() / 2; k++)
            free(main_live[k].p);
        other_ok = churn(2, other_live, 20000);
    });
    other.join();
    ASSERT_TRUE(other_ok);
    main_live.erase(main_live.begin(), main_live.begin() + (long)(main_live.size() / 2));
    for (const block_t &b : other_live)
        ASSERT_TRUE(intact(b));
    ASSERT_TRUE(churn(3, other_live, 20000));
    ASSERT_TRUE(churn(4, main_live, 20000));
    for (block_t &b : main_live)
        free(b.p);
    for (block_t &b : other_live)
        free(b.p);
}

static long hook_size = 0;
static void recording_hook(long size) { hook_size = size; }

TEST(Alloc, OutOfMemoryCallsTheHookAndReturnsNull)
{
    set_out_of_memory_hook(recording_hook);
    // A request no heap can satisfy (but positive as a signed size).
    size_t huge = static_cast<size_t>(PTRDIFF_MAX) - 4096;
    EXPECT_EQ(zalloc(huge), nullptr);
    EXPECT_EQ(hook_size, static_cast<long>(huge));
    void *p = zalloc(8);
    EXPECT_EQ(zrealloc(p, huge), nullptr);
    free(p); // a failed realloc leaves the block alone
    set_out_of_memory_hook(nullptr);
    EXPECT_NE(get_out_of_memory_hook(), recording_hook);
}

TEST(AllocDeath, DefaultOutOfMemoryHookPrintsAndExits)
{
    set_out_of_memory_hook(nullptr);
    EXPECT_EXIT(zalloc(static_cast<size_t>(PTRDIFF_MAX) - 4096), ::testing::ExitedWithCode(1),
                "\n# 033 : Out of memory.\n");
}

TEST(Alloc, PeakMemoryCountsLiveBytes)
{
    util_peak_memory_reset();
    std::vector<void *> blocks;
    for (int i = 0; i < 64; i++)
        blocks.push_back(zalloc(64 * 1024)); // 4 MiB live at once
    for (void *b : blocks)
        free(b);
    long peak = util_peak_memory();
    EXPECT_GE(peak, 3L * 1024 * 1024);
    EXPECT_LT(peak, 64L * 1024 * 1024);
}

// The live count is exact: blocks of every kind (small ones the spare lists
// serve, large heap blocks, blocks with a mapping of their own, zeroed and
// grown ones) made and freed one at a time leave no trace, and made all at
// once reach a peak of just their sizes as the C library reports them plus
// its word of overhead each. Only where the program's malloc and free count
// the heap (a sanitizer's heap is sampled, not counted).
#if defined(__GLIBC__) && !defined(TV_SANITIZER_HEAP)
TEST(Alloc, PeakMemoryIsTheLibrarysSizesOfTheLiveBlocks)
{
    std::mt19937 rng(12);
    std::vector<size_t> sizes;
    for (int i = 0; i < 600; i++)
        sizes.push_back(i % 50 == 0 ? (size_t(33) << 20) + rng() % 4096 : i % 7 == 0 ? 2000 + rng() % 300000 : 1 + rng() % 1100);
    std::vector<void *> blocks(sizes.size(), nullptr);
    for (int round = 0; round < 2; round++) {
        util_peak_memory_reset();
        for (size_t i = 0; i < sizes.size(); i++) {
            void *p = i % 3 == 0 ? calloc(1, sizes[i]) : i % 3 == 1 ? malloc(sizes[i]) : realloc(malloc(8), sizes[i]);
            ASSERT_NE(p, nullptr);
            free(p);
        }
        long long expected = 0, largest = 0;
        for (size_t i = 0; i < sizes.size(); i++) {
            blocks[i] = i % 3 == 0 ? calloc(1, sizes[i]) : i % 3 == 1 ? malloc(sizes[i]) : realloc(malloc(8), sizes[i]);
            ASSERT_NE(blocks[i], nullptr);
            long long bytes = (long long)(malloc_usable_size(blocks[i]) + sizeof(size_t));
            expected += bytes;
            largest = std::max(largest, bytes);
        }
        long peak = util_peak_memory();
        for (void *b : blocks)
            free(b);
        EXPECT_EQ(peak, expected) << "round " << round;
        // Freed, every block took its bytes back.
        util_peak_memory_reset();
        void *one = malloc(100);
        long long one_bytes = (long long)(malloc_usable_size(one) + sizeof(size_t));
        free(one);
        EXPECT_EQ(util_peak_memory(), one_bytes) << "round " << round;
        EXPECT_GT(largest, 32LL << 20);
    }
}
#endif

// Churn below an earlier peak needs no reading, but a later, higher peak
// reached after it must still be seen.
TEST(Alloc, PeakMemorySeesARiseAfterChurnBelowThePeak)
{
    util_peak_memory_reset();
    std::vector<void *> blocks;
    for (int i = 0; i < 32; i++)
        blocks.push_back(zalloc(64 * 1024)); // 2 MiB
    for (void *b : blocks)
        free(b);
    blocks.clear();
    for (int i = 0; i < 2000; i++)
        free(zalloc(64 * 1024));
    for (int i = 0; i < 128; i++)
        blocks.push_back(zalloc(64 * 1024)); // 8 MiB
    for (void *b : blocks)
        free(b);
    long peak = util_peak_memory();
    EXPECT_GE(peak, 7L * 1024 * 1024);
    EXPECT_LT(peak, 64L * 1024 * 1024);
}

// The same through the allocator's own release, and a rise made by growing
// one block: churn that the allocator sees come back must not hide either.
TEST(Alloc, PeakMemorySeesRisesAfterChurnReleasedThroughTheAllocator)
{
    for (int grow_one_block = 0; grow_one_block <= 1; grow_one_block++) {
        util_peak_memory_reset();
        for (int i = 0; i < 4000; i++)
            free_if_set(zalloc(64 * 1024));
        std::vector<void *> blocks;
        if (grow_one_block) {
            void *b = nullptr;
            for (int k = 1; k <= 128; k++)
                b = zrealloc(b, (size_t)k * 64 * 1024); // to 8 MiB
            blocks.push_back(b);
        } else {
            for (int i = 0; i < 128; i++)
                blocks.push_back(zalloc(64 * 1024)); // 8 MiB
        }
        for (void *b : blocks)
            free_if_set(b);
        long peak = util_peak_memory();
        EXPECT_GE(peak, 7L * 1024 * 1024) << "grow one block " << grow_one_block;
        EXPECT_LT(peak, 64L * 1024 * 1024) << "grow one block " << grow_one_block;
    }
}

// Blocks the allocator never sees made (operator new, a bare malloc) and
// released with a bare free count as well: a peak reached that way is seen,
// and churn through them far below it does not add up to a higher one.
// Only where the program's malloc and free count the heap: a sanitizer's
// heap is read at the allocator's own sample points, which such blocks pass by.
#ifndef TV_SANITIZER_HEAP
TEST(Alloc, PeakMemoryCountsBlocksMadeAndFreedOutsideTheAllocator)
{
    util_peak_memory_reset();
    std::vector<char *> arrays;
    for (int i = 0; i < 64; i++)
        arrays.push_back(new char[64 * 1024]); // 4 MiB
    for (char *a : arrays)
        delete[] a;
    for (int i = 0; i < 4000; i++) {
        void *b = std::malloc(64 * 1024);
        static_cast<char *>(b)[0] = 1;
        free(b);
    }
    long peak = util_peak_memory();
    EXPECT_GE(peak, 3L * 1024 * 1024);
    EXPECT_LT(peak, 8L * 1024 * 1024);
}
#endif

// A mapped array keeps its bytes as it grows past several sizes and
// shrinks again, the grown part can be written everywhere, and it counts
// in the peak while it lives, not after it is freed.
TEST(Alloc, MappedArrayGrowsKeepingItsBytesAndCountsInThePeak)
{
    util_peak_memory_reset();
    const size_t steps[] = {100, 5000, size_t(3) << 20, size_t(9) << 20, size_t(1) << 20, size_t(17) << 20};
    unsigned char *a = nullptr;
    size_t size = 0;
    for (size_t next : steps) {
        a = static_cast<unsigned char *>(util_mapped_resize(a, size, next));
        ASSERT_NE(a, nullptr) << next;
        size_t kept = std::min(size, next);
        for (size_t i = 0; i < kept; i += 997)
            ASSERT_EQ(a[i], (unsigned char)(i * 7 + 1)) << "byte " << i << " after growing to " << next;
        for (size_t i = 0; i < next; i++)
            a[i] = (unsigned char)(i * 7 + 1);
        size = next;
    }
    long peak = util_peak_memory();
#if defined(__GLIBC__) && !defined(TV_SANITIZER_HEAP)
    EXPECT_GE(peak, 17L << 20);
    EXPECT_LT(peak, 20L << 20);
#else
    (void)peak;
#endif
    util_mapped_free(a, size);
    util_mapped_free(nullptr, 0);
    util_peak_memory_reset();
    void *b = util_mapped_resize(nullptr, 0, 1 << 20);
    ASSERT_NE(b, nullptr);
    util_mapped_free(b, 1 << 20);
    EXPECT_LT(util_peak_memory(), 2L << 20);
}

// Small blocks freed by the million while little else lives go back to the
// C library beyond a few megabytes, where blocks of any size can reuse
// them: the allocator's lists of freed blocks by size do not keep them all
// for requests of the same sizes. Only where the program's malloc counts
// the heap.
#if defined(__GLIBC__) && !defined(TV_SANITIZER_HEAP)
TEST(Alloc, FreedSmallBlocksBeyondABoundGoBackToTheLibrary)
{
    std::thread worker([] {
        size_t before = mallinfo2().uordblks;
        std::vector<void *> blocks;
        for (int i = 0; i < 400000; i++)
            blocks.push_back(std::malloc(40 + (i % 5) * 24)); // about 40 MiB
        size_t full = mallinfo2().uordblks;
        ASSERT_GT(full, before + (size_t(30) << 20));
        for (void *b : blocks)
            free(b);
        // What the library still counts as in use, above the start: the
        // lists' bound (a few MiB above half the little live heap).
        size_t after = mallinfo2().uordblks;
        EXPECT_LT(after, before + (size_t(12) << 20)) << "in use before " << before << ", full " << full;
    });
    worker.join();
}

// The small blocks a thread freed and kept for reuse serve the next thread
// that starts (a compile runs on a thread of its own): the library hands
// out nothing more when that thread asks for the same blocks again. Run in
// a fresh process, so that no earlier thread's blocks are about.
static int next_thread_reuse_check()
{
    const int count = 8000; // 8000 blocks of 200 bytes: well within the lists' bound
    auto make = [&](std::vector<void *> &blocks) {
        blocks.reserve(count);
        for (int i = 0; i < count; i++)
            blocks.push_back(std::malloc(200));
    };
    std::thread first([&] {
        std::vector<void *> blocks;
        make(blocks);
        for (void *b : blocks)
            free(b);
    });
    first.join();
    size_t between = mallinfo2().uordblks;
    size_t during = 0;
    std::thread second([&] {
        void *volatile first_block = std::malloc(16);
        free(first_block); // the thread's first free switches its lists on
        std::vector<void *> blocks;
        make(blocks);
        during = mallinfo2().uordblks;
        for (void *b : blocks)
            free(b);
    });
    second.join();
    if (during >= between + (size_t(256) << 10)) {
        std::fprintf(stderr, "in use between the threads %zu, during the second %zu\n", between, during);
        return 1;
    }
    return 0;
}

TEST(AllocDeath, AThreadsFreedSmallBlocksServeTheNextThread)
{
    std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(next_thread_reuse_check()), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
#endif

TEST(Strings, DupAndSaveCopy)
{
    const char *src = "abc";
    char *a = dup_string(src);
    char *b = save_string(src);
    EXPECT_STREQ(a, "abc");
    EXPECT_STREQ(b, "abc");
    EXPECT_NE(a, src);
    free(a);
    free(b);
    char *e = dup_string("");
    EXPECT_STREQ(e, "");
    free(e);
}

class FileSearch : public ::testing::Test {
protected:
    char dir[64] = "/tmp/tv_util_XXXXXX";
    std::string old_cwd;
    void SetUp() override
    {
        ASSERT_NE(mkdtemp(dir), nullptr);
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        old_cwd = buf;
        ASSERT_EQ(chdir(dir), 0);
        ASSERT_EQ(mkdir_p("lib"), 0);
        touch("lib/only_in_lib");
        touch("both");
        touch("lib/both");
    }
    void TearDown() override
    {
        unlink("lib/only_in_lib");
        unlink("lib/both");
        unlink("both");
        rmdir("lib");
        ASSERT_EQ(chdir(old_cwd.c_str()), 0);
        rmdir(dir);
    }
    static int mkdir_p(const char *d) { return ::mkdir(d, 0700); }
    static void touch(const char *p)
    {
        FILE *fp = fopen(p, "w");
        ASSERT_NE(fp, nullptr);
        fclose(fp);
    }
};

#include <sys/stat.h>

TEST_F(FileSearch, ListOrderAndForms)
{
    struct Case {
        const char *name, *list, *want;
    } cases[] = {
        {"both", ".:lib", "both"},
        {"both", "lib:.", "lib/both"},
        {"only_in_lib", ".:lib", "lib/only_in_lib"},
        {"only_in_lib", nullptr, nullptr},
        {"only_in_lib", "", nullptr},
        {"both", "", "both"},
        {"missing", ".:lib", nullptr},
        {"only_in_lib", "nowhere::lib", "lib/only_in_lib"},
    };
    for (const Case &c : cases) {
        char *got = search_file_path(c.name, c.list, "r");
        if (c.want == nullptr)
            EXPECT_EQ(got, nullptr) << c.name << " in " << (c.list ? c.list : "(null)");
        else {
            ASSERT_NE(got, nullptr) << c.name;
            EXPECT_STREQ(got, c.want);
        }
        free_if_set(got);
    }
    EXPECT_EQ(file_can_open("both", "x"), 1);
    EXPECT_EQ(file_can_open("nope", "r"), 0);
    char *x = locate_executable("both");
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x, "both");
    free(x);
}

TEST_F(FileSearch, EmptyEntryMeansRoot)
{
    // An empty entry gives "/name"; /etc/hostname-like files are not
    // guaranteed, but "/" + a relative name that exists only here must fail.
    char *got = search_file_path("both", ":", "r");
    EXPECT_EQ(got, nullptr);
    free_if_set(got);
}

// ---------------------------------------------------------------------------

struct GetoptRun {
    std::vector<std::string> seen; // "a", "b=value", "?"
    int optind_after;
    std::string err;
};

static GetoptRun run_getopt(std::vector<std::string> words, const char *letters)
{
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    char *buf = nullptr;
    size_t len = 0;
    FILE *mem = open_memstream(&buf, &len);
    command_getopt_stream = mem;
    command_getopt_reset();
    GetoptRun r;
    int c;
    int guard = 0;
    while ((c = command_getopt(static_cast<int>(words.size()), argv.data(), letters)) != -1 && guard++ < 20) {
        std::string s(1, static_cast<char>(c));
        if (command_optarg != nullptr)
            s += std::string("=") + command_optarg;
        r.seen.push_back(s);
    }
    r.optind_after = command_optind;
    command_getopt_stream = nullptr;
    fclose(mem);
    r.err = buf ? buf : "";
    free(buf);
    return r;
}

TEST(Getopt, Cases)
{
    using V = std::vector<std::string>;
    struct Case {
        V words;
        V want;
        int optind;
        const char *err;
    } cases[] = {
        {{"cmd", "-ab", "value", "x"}, {"a", "b=value"}, 3, ""},
        {{"cmd", "-bvalue", "x"}, {"b=value"}, 2, ""},
        {{"cmd", "-a", "-b"}, {"a", "?"}, 3, "cmd: b requires an argument\n"},
        {{"cmd", "--", "-a"}, {}, 2, ""},
        {{"cmd", "-", "-a"}, {}, 1, ""},
        {{"cmd", "x", "-a"}, {}, 1, ""},
        {{"cmd"}, {}, 1, ""},
        {{"cmd", "-za"}, {"?", "a"}, 2, "cmd: unknown option z\n"},
        {{"cmd", "-:"}, {"?"}, 2, "cmd: unknown option :\n"},
        {{"cmd", "-a", "-b", "-a", "rest"}, {"a", "b=-a"}, 4, ""},
        {{"cmd", "-aa", "-a"}, {"a", "a", "a"}, 3, ""},
    };
    for (const Case &c : cases) {
        GetoptRun r = run_getopt(c.words, "ab:");
        std::string all;
        for (auto &w : c.words)
            all += w + " ";
        EXPECT_EQ(r.seen, c.want) << all;
        EXPECT_EQ(r.optind_after, c.optind) << all;
        EXPECT_EQ(r.err, c.err) << all;
    }
}

TEST(Getopt, ResetStartsAFreshScan)
{
    GetoptRun first = run_getopt({"cmd", "-ab"}, "ab:"); // b left pending? no: b needs an arg
    EXPECT_EQ(first.seen, (std::vector<std::string>{"a", "?"}));
    GetoptRun second = run_getopt({"cmd", "-a"}, "ab:");
    EXPECT_EQ(second.seen, (std::vector<std::string>{"a"}));
    EXPECT_EQ(second.optind_after, 2);
}

// ---------------------------------------------------------------------------

struct Rec {
    int key;
    int tag;
    char pad[20];
};

static int rec_cmp(const void *a, const void *b)
{
    int x = static_cast<const Rec *>(a)->key, y = static_cast<const Rec *>(b)->key;
    return (x > y) - (x < y);
}

TEST(SortRecords, SortsAgainstStdSortOnManyShapes)
{
    std::mt19937 rng(7);
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 10, 33, 100, 1000, 5000}) {
        for (int shape = 0; shape < 5; shape++) {
            std::vector<Rec> v(static_cast<size_t>(n));
            for (int i = 0; i < n; i++) {
                int k;
                switch (shape) {
                case 0: k = static_cast<int>(rng() % 1000000); break; // random
                case 1: k = static_cast<int>(rng() % 3); break;       // many equal
                case 2: k = i; break;                                 // sorted
                case 3: k = n - i; break;                             // reversed
                default: k = 5; break;                                // all equal
                }
                v[static_cast<size_t>(i)] = Rec{k, i, {}};
            }
            std::vector<int> want;
            for (auto &r : v)
                want.push_back(r.key);
            std::sort(want.begin(), want.end());
            std::vector<int> tags_before;
            sort_records(v.data(), n, sizeof(Rec), rec_cmp);
            std::vector<int> got, tags;
            for (auto &r : v) {
                got.push_back(r.key);
                tags.push_back(r.tag);
            }
            EXPECT_EQ(got, want) << "n=" << n << " shape=" << shape;
            std::sort(tags.begin(), tags.end()); // a permutation: nothing lost or doubled
            for (int i = 0; i < n; i++)
                ASSERT_EQ(tags[static_cast<size_t>(i)], i);
        }
    }
}

static long counted_compares;

static int counted_cmp(const void *a, const void *b)
{
    counted_compares++;
    return rec_cmp(a, b);
}

// Orders that a quicksort with a fixed pivot rule can split badly at every
// level: the sort must stay within a small multiple of n log n comparisons
// on each (reversed input took n squared / 2) and still sort.
TEST(SortRecords, AdversarialOrdersStayNearNLogN)
{
    const int n = 1 << 15, log2n = 15;
    for (int shape = 0; shape < 5; shape++) {
        std::vector<Rec> v(static_cast<size_t>(n));
        for (int i = 0; i < n; i++) {
            int k;
            switch (shape) {
            case 0: k = n - i; break;                      // reversed
            case 1: k = i < n / 2 ? i : n - i; break;      // organ pipe
            case 2: k = i ^ (i >> 1); break;               // Gray code
            case 3: k = (i & 1) ? n - i : i; break;        // two runs interleaved
            default: k = (i % 2 == 0) ? i / 2 : n / 2 + i / 2; break;
            }
            v[static_cast<size_t>(i)] = Rec{k, i, {}};
        }
        std::vector<int> want;
        for (auto &r : v)
            want.push_back(r.key);
        std::sort(want.begin(), want.end());
        counted_compares = 0;
        sort_records(v.data(), n, sizeof(Rec), counted_cmp);
        EXPECT_LT(counted_compares, 8L * n * log2n) << "shape=" << shape;
        std::vector<int> got;
        for (auto &r : v)
            got.push_back(r.key);
        EXPECT_EQ(got, want) << "shape=" << shape;
    }
}

// Records of a pointer's size take a path of their own; it is the same
// sort, so equal keys end in the same order as records of another size
// with the same keys and tags give.
struct Rec8 {
    int key;
    int tag;
};

static int rec8_cmp(const void *a, const void *b)
{
    int x = static_cast<const Rec8 *>(a)->key, y = static_cast<const Rec8 *>(b)->key;
    return (x > y) - (x < y);
}

TEST(SortRecords, PointerSizedRecordsSortAsAnyOther)
{
    static_assert(sizeof(Rec8) == sizeof(void *), "the record is pointer-sized");
    std::mt19937 rng(19);
    for (int n : {2, 3, 4, 5, 9, 40, 700, 4096})
        for (int spread : {2, 7, 1000}) {
            std::vector<Rec> wide(static_cast<size_t>(n));
            std::vector<Rec8> narrow(static_cast<size_t>(n));
            for (int i = 0; i < n; i++) {
                int k = static_cast<int>(rng() % static_cast<unsigned>(spread));
                wide[static_cast<size_t>(i)] = Rec{k, i, {}};
                narrow[static_cast<size_t>(i)] = Rec8{k, i};
            }
            sort_records(wide.data(), n, sizeof(Rec), rec_cmp);
            sort_records(narrow.data(), n, sizeof(Rec8), rec8_cmp);
            for (int i = 0; i < n; i++) {
                ASSERT_EQ(narrow[static_cast<size_t>(i)].tag, wide[static_cast<size_t>(i)].tag)
                    << "n=" << n << " spread=" << spread << " at " << i;
                if (i > 0) {
                    ASSERT_LE(narrow[static_cast<size_t>(i - 1)].key, narrow[static_cast<size_t>(i)].key);
                }
            }
        }
}

TEST(SortRecords, ShortRangesKeepEqualRecordsInOrder)
{
    Rec v[3] = {{2, 0, {}}, {1, 1, {}}, {2, 2, {}}};
    sort_records(v, 3, sizeof(Rec), rec_cmp);
    EXPECT_EQ(v[0].tag, 1);
    EXPECT_EQ(v[1].tag, 0);
    EXPECT_EQ(v[2].tag, 2);
}

TEST(SortRecords, IntCompareDescOrdersLargerFirst)
{
    int v[] = {3, -5, 2147483647, -2147483647 - 1, 0, 3};
    sort_records(v, 6, sizeof(int), int_compare_desc);
    int want[] = {2147483647, 3, 3, 0, -5, -2147483647 - 1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(v[i], want[i]);
}

// ---------------------------------------------------------------------------

TEST(Elapsed, Formats)
{
    struct {
        long ms;
        const char *want;
    } cases[] = {
        {0, "0 sec"},        {499, "0 sec"},           {500, "1 sec"},
        {59499, "59 sec"},   {60499, "60 sec"},        {60500, "1 min 1 sec"},
        {119499, "1 min 59 sec"}, {119500, "2 min 0 sec"}, {3600000, "60 min 0 sec"},
    };
    for (auto &c : cases)
        EXPECT_STREQ(format_elapsed(c.ms), c.want) << c.ms;
}

TEST(Clock, WholeSecondsTimesThousand)
{
    long t = clock_msec();
    EXPECT_EQ(t % 1000, 0);
    EXPECT_GT(t, 0);
}

TEST(Usage, Statistics)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *mem = open_memstream(&buf, &len);
    print_usage_statistics(mem);
    fclose(mem);
    EXPECT_STREQ(buf, "Usage statistics not available\n");
    free(buf);
}

TEST(ErrorBuffer, GrowthAndReset)
{
    error_buffer_free();
    EXPECT_EQ(error_buffer_text(), nullptr);
    error_buffer_append("early "); // before any reset: allocates
    EXPECT_STREQ(error_buffer_text(), "early ");
    error_buffer_reset();
    EXPECT_STREQ(error_buffer_text(), "");
    std::string sixty(60, 'x');
    for (int i = 0; i < 3; i++)
        error_buffer_append(sixty.c_str());
    EXPECT_EQ(error_buffer_length(), 180);
    EXPECT_EQ(error_buffer_capacity(), 240);
    EXPECT_EQ(std::string(error_buffer_text()), sixty + sixty + sixty);
    error_buffer_reset();
    EXPECT_STREQ(error_buffer_text(), "");
    error_buffer_free();
}
