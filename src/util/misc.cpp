// File search, option scanner, record sort, clock and elapsed-time text.
#include "util/util.h"

#include <cstring>
#include <ctime>
#include <string>

int file_can_open(const char *path, const char *mode)
{
    // A request for "x" is tested by opening for reading, so success means that the file is
    // readable.
    const char *m = std::strcmp(mode, "x") == 0 ? "r" : mode;
    FILE *fp = std::fopen(path, m);
    if (fp == nullptr)
        return 0;
    std::fclose(fp);
    return 1;
}

// Tries the colon-separated directories in order and returns a copy of the first path that opens,
// or null. With "a:.:b" and name "f" the candidates are "a/f", "f" and "b/f".
char *search_file_path(const char *name, const char *dir_list, const char *mode)
{
    std::string list = (dir_list == nullptr || *dir_list == 0) ? std::string(".") : std::string(dir_list);
    size_t start = 0;
    for (;;) {
        size_t colon = list.find(':', start);
        std::string entry = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string candidate = entry == "." ? std::string(name) : entry + "/" + name;
        if (file_can_open(candidate.c_str(), mode))
            return dup_string(candidate.c_str());
        if (colon == std::string::npos)
            return nullptr;
        start = colon + 1;
    }
}

// The null directory list becomes ".", so the name is tried just as given.
char *locate_executable(const char *name)
{
    return search_file_path(name, nullptr, "x");
}

// ---------------------------------------------------------------------------
// Option scanner

int command_optind = 0;
const char *command_optarg = nullptr;
FILE *command_getopt_stream = nullptr;
static const char *command_optpending = nullptr; // rest of the current option word

// Needed before scanning another argv, because command_optpending may still point into a word of
// the old one.
void command_getopt_reset()
{
    command_optind = 0;
    command_optarg = nullptr;
    command_optpending = nullptr;
}

// Returns the next option letter, '?' after a reported error, or -1 at the end, when
// command_optind is the index of the first operand. With letters "ab:" the word "-abfoo" gives 'a'
// and, on the next call, 'b' with command_optarg "foo".
int command_getopt(int argc, char **argv, const char *letters)
{
    FILE *err = command_getopt_stream != nullptr ? command_getopt_stream : stderr;
    command_optarg = nullptr;
    // A new word is fetched once the last one is used up, so c below is never 0, which strchr
    // would match against the end of letters.
    if (command_optpending == nullptr || *command_optpending == 0) {
        command_optpending = nullptr;
        if (command_optind == 0)
            command_optind = 1;
        if (command_optind >= argc)
            return -1;
        const char *word = argv[command_optind];
        // An operand or a lone "-" ends the scan unconsumed, while "--" is stepped over first.
        if (word[0] != '-' || word[1] == 0)
            return -1;
        command_optind++;
        if (std::strcmp(word, "--") == 0)
            return -1;
        command_optpending = word + 1;
    }
    int c = static_cast<unsigned char>(*command_optpending++);
    const char *at = c == ':' ? nullptr : std::strchr(letters, c);
    if (at == nullptr) {
        std::fprintf(err, "%s: unknown option %c\n", argv[0], c);
        return '?';
    }
    if (at[1] != ':')
        return c;
    // The argument is the rest of the word or, if that is empty, the whole next word, even one
    // that begins with a dash.
    if (*command_optpending != 0) {
        command_optarg = command_optpending;
        command_optpending = nullptr;
        return c;
    }
    command_optpending = nullptr;
    if (command_optind < argc) {
        command_optarg = argv[command_optind++];
        return c;
    }
    std::fprintf(err, "%s: %c requires an argument\n", argv[0], c);
    return '?';
}

// ---------------------------------------------------------------------------
// Record sort: insertion sort for short ranges, median-of-three quicksort
// otherwise (recursing on the smaller side so the stack stays logarithmic).

namespace {

// Fixed: the record size where the caller knows it (pointers, mostly:
// their copies and offsets then need no size in a register), or 0.
template <size_t Fixed> struct sorter {
    size_t run_es;
    record_compare_t cmp;
    size_t rs() const { return Fixed != 0 ? Fixed : run_es; }
    char *tmp;  // one record of scratch
    // Kept apart from tmp, because it must survive the swaps of a partition pass.
    char *pivot; // copy of the pivot record

    void swap(char *a, char *b) const
    {
        if (a == b)
            return;
        std::memcpy(tmp, a, rs());
        std::memcpy(a, b, rs());
        std::memcpy(b, tmp, rs());
    }

    // Moves each record right behind the nearest earlier record that does not
    // compare greater, so equal records keep their order.
    void insertion(char *base, size_t n) const
    {
        for (size_t i = 1; i < n; i++) {
            char *rec = base + i * rs();
            size_t j = i;
            while (j > 0 && cmp(base + (j - 1) * rs(), rec) > 0)
                j--;
            if (j == i)
                continue;
            // Saved first because the shift overwrites its place. With keys 1 3 5 2, i is 3 and j
            // ends at 1: two records move up and 2 lands at index 1.
            std::memcpy(tmp, rec, rs());
            std::memmove(base + (j + 1) * rs(), base + j * rs(), (i - j) * rs());
            std::memcpy(base + j * rs(), tmp, rs());
        }
    }

    // A heap sort for a range whose partitions keep coming out lopsided:
    // input already in the opposite order splits badly again and again, and
    // a 131072-record sort took 2 billion comparisons.
    void sift(char *base, size_t root, size_t n) const
    {
        // Moves the root down past its larger child until neither child is greater. The subtrees
        // below it must already be heaps.
        for (;;) {
            size_t child = 2 * root + 1;
            if (child >= n)
                return;
            if (child + 1 < n && cmp(base + child * rs(), base + (child + 1) * rs()) < 0)
                child++;
            if (cmp(base + root * rs(), base + child * rs()) >= 0)
                return;
            swap(base + root * rs(), base + child * rs());
            root = child;
        }
    }

    void heap(char *base, size_t n) const
    {
        // Records from n / 2 on have no children, so building starts at the last parent and works
        // back to the root.
        for (size_t i = n / 2; i-- > 0;)
            sift(base, i, n);
        for (size_t end = n; end-- > 1;) {
            swap(base, base + end * rs());
            sift(base, 0, end);
        }
    }

    void quick(char *base, size_t n) const { quick(base, n, depth_limit(n)); }

    // Allows two partitions per halving of n: 1000 takes 9 halvings to reach 1, so the limit is
    // 18.
    static int depth_limit(size_t n)
    {
        int d = 0;
        while (n > 1) {
            n >>= 1;
            d += 2;
        }
        return d;
    }

    void quick(char *base, size_t n, int depth) const
    {
        while (n >= 4) {
            if (depth-- == 0) {
                heap(base, n);
                return;
            }
            size_t mid = n / 2;
            char *first = base, *middle = base + mid * rs(), *last = base + (n - 1) * rs();
            if (n > 5) {
                char *median = middle;
                // If the middle record is greater than both ends, the median is the larger end; if
                // it is less than both, the smaller end. Keys 2, 9, 5 select 5.
                if (cmp(first, middle) < 0 && cmp(middle, last) > 0)
                    median = cmp(first, last) >= 0 ? first : last;
                else if (cmp(first, middle) > 0 && cmp(middle, last) < 0)
                    median = cmp(first, last) <= 0 ? first : last;
                swap(median, middle);
            }
            swap(base, middle); // pivot to the front for the partition pass
            std::memcpy(pivot, base, rs());
            size_t i = 0, j = n;
            for (;;) {
                // Both scans stop at keys equal to the pivot, so runs of equal keys are split
                // between the sides. The downward scan needs no bound, since the pivot itself sits
                // at index 0.
                do
                    i++;
                while (i < n && cmp(base + i * rs(), pivot) < 0);
                do
                    j--;
                while (cmp(base + j * rs(), pivot) > 0);
                if (i >= j)
                    break;
                swap(base + i * rs(), base + j * rs());
            }
            // Record j is not greater than the pivot, so this swap puts the pivot in its final
            // place. Keys 5 7 2 9 3 end up as 2 3 5 9 7, with two records on each side.
            swap(base, base + j * rs());
            size_t nl = j, nr = n - j - 1;
            char *right = base + (j + 1) * rs();
            if (nl < nr) {
                small(base, nl, depth);
                base = right;
                n = nr;
            } else {
                small(right, nr, depth);
                n = nl;
            }
        }
        insertion(base, n);
    }

    void small(char *base, size_t n, int depth) const
    {
        if (n < 2)
            return;
        if (n == 2) {
            if (cmp(base, base + rs()) > 0)
                swap(base, base + rs());
            return;
        }
        if (n == 3) {
            insertion(base, n);
            return;
        }
        quick(base, n, depth);
    }
};

} // namespace

// Sorts in place. compare gets the addresses of two records, so for an array of pointers it
// receives pointers to pointers. From 4 records on, equal records may change their order.
void sort_records(void *base, int count, int size, record_compare_t compare)
{
    if (count < 2 || size <= 0)
        return;
    size_t es = static_cast<size_t>(size);
    char local[128];
    // Room for tmp and pivot; records of up to 64 bytes fit in the local buffer.
    char *scratch = 2 * es <= sizeof(local) ? local : static_cast<char *>(zalloc(2 * es));
    auto run = [&](const auto &s) {
        if (count < 4)
            s.insertion(static_cast<char *>(base), static_cast<size_t>(count));
        else
            s.quick(static_cast<char *>(base), static_cast<size_t>(count));
    };
    // Lists of pointers (cubes, nodes) are most of the sorts: the same
    // sort with the size fixed.
    if (es == sizeof(void *))
        run(sorter<sizeof(void *)>{es, compare, scratch, scratch + es});
    else
        run(sorter<0>{es, compare, scratch, scratch + es});
    if (scratch != local)
        std::free(scratch);
}

int int_compare_desc(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a);
    int y = *static_cast<const int *>(b);
    // Two comparisons cannot overflow as a subtraction could. For x = 3 and y = 7 the result is 1,
    // so 7 comes first.
    return (y > x) - (y < x);
}

// ---------------------------------------------------------------------------
// Clock and elapsed time

long clock_msec()
{
    // The time advances in whole seconds, so differences are multiples of 1000.
    return static_cast<long>(std::time(nullptr)) * 1000L;
}

const char *format_elapsed(long msec)
{
    static char buffer[64];
    // Rounds to the nearest second: 125400 gives 125 and "2 min 5 sec", while 60 still prints as
    // "60 sec". The static buffer is overwritten by the next call.
    long s = (msec + 500) / 1000;
    if (s <= 60)
        std::snprintf(buffer, sizeof buffer, "%d sec", static_cast<int>(s));
    else
        std::snprintf(buffer, sizeof buffer, "%d min %d sec", static_cast<int>((msec + 500) / 60000),
                      static_cast<int>(s % 60));
    return buffer;
}

void print_usage_statistics(FILE *fp)
{
    std::fputs("Usage statistics not available\n", fp);
}

// ---------------------------------------------------------------------------
// Error buffer

static char *error_text = nullptr;
static int error_length = 0;
static int error_capacity = 0;

void error_buffer_reset()
{
    std::free(error_text);
    error_text = static_cast<char *>(zalloc(100));
    error_text[0] = 0;
    error_length = 0;
    error_capacity = 100;
}

void error_buffer_append(const char *text)
{
    int n = static_cast<int>(std::strlen(text));
    // The extra 1 is for the terminating null, which error_length does not count. At length 90
    // with 20 more, 111 exceeds 100 and the capacity becomes 220. Doubling falls short when both
    // lengths are 0, hence the second test.
    if (error_length + n + 1 > error_capacity) {
        error_capacity = 2 * (error_length + n);
        if (error_capacity < error_length + n + 1)
            error_capacity = error_length + n + 1;
        error_text = static_cast<char *>(zrealloc(error_text, static_cast<size_t>(error_capacity)));
    }
    std::memcpy(error_text + error_length, text, static_cast<size_t>(n) + 1);
    error_length += n;
}

// Null until the first reset or append, and again after error_buffer_free. A later append may move
// the text, so the pointer should not be kept.
const char *error_buffer_text()
{
    return error_text;
}

int error_buffer_length()
{
    return error_length;
}

int error_buffer_capacity()
{
    return error_capacity;
}

void error_buffer_free()
{
    std::free(error_text);
    error_text = nullptr;
    error_length = 0;
    error_capacity = 0;
}
