// Bit-vector sets and set families.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "optim/TWOLEVEL/twolevel_private.h"
#include "report/compile_exit.h"
#include "util/util.h"


// Packs sets into 32-bit words behind a header word, and keeps families of equal-sized sets back
// to back in one block. The combining and comparing operations take their word count from their
// first source operand, so the other operands must hold at least as many words and that header
// must be valid first. Small freed sets wait on per-thread lists until set_new hands them out
// again, while released family records wait on the program-wide sf_free_list until sf_create takes
// them. Operations that resize a family's elements may release their input, so callers go on with
// the returned pointer.
void *tl_alloc(size_t bytes) { return zalloc(bytes); }

void *tl_realloc(void *block, size_t bytes) { return zrealloc(block, bytes); }

void *tl_alloc_unset(size_t bytes)
{
    // malloc may answer a request for 0 bytes with null, which would look like exhausted memory
    // here, so 4 bytes are asked for instead. The contents are indeterminate until the caller
    // writes them.
    void *p = std::malloc(bytes > 0 ? bytes : 4);
    // Out of memory: the zero-filling allocator reports it as it does.
    return p != nullptr ? p : zalloc(bytes);
}

// The limit comes from the header: its word count has 10 bits, so 1023 words or 32736 elements.
// One word more would spill into the flag bits. minimizer_fatal does not return, so callers go on
// only with a size in range.
static void check_elements(int e, const char *what)
{
    if (e < 0 || e > SET_MAX_ELEMENTS) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s: set of %d elements exceeds the limit of %d", what, e, SET_MAX_ELEMENTS);
        minimizer_fatal(buf);
    }
}

// ---------------------------------------------------------------------------
// Sets
// ---------------------------------------------------------------------------

int set_count(const set_word_t *s)
{
    int c = 0;
    // Counting down to word 1 leaves out the header in word 0, whose flags and key are not
    // elements.
    for (int w = set_words(s); w > 0; w--)
        if (s[w]) c += word_count_bits(s[w]);
    return c;
}

int set_count_common(const set_word_t *a, const set_word_t *b)
{
    int c = 0;
    for (int w = set_words(a); w > 0; w--) {
        uint32_t x = a[w] & b[w];
        if (x) c += word_count_bits(x);
    }
    return c;
}

// Needs room for set_word_count(e) + 1 words but no valid header beforehand. Storing the plain
// word count also wipes the flags and the sort key.
set_t set_zero(set_t s, int e)
{
    check_elements(e, "set_zero");
    int n = set_word_count(e);
    s[0] = (uint32_t)n;
    for (int w = 1; w <= n; w++) s[w] = 0;
    return s;
}

set_t set_all(set_t s, int e)
{
    check_elements(e, "set_all");
    int n = set_word_count(e);
    s[0] = (uint32_t)n;
    for (int w = 1; w < n; w++) s[w] = ~0u;
    // A set of no elements stays empty: its one word holds no element.
    if (e == 0)
        s[n] = 0;
    else
        s[n] = (e % 32) ? ((1u << (e % 32)) - 1) : ~0u;
    return s;
}

// Starts at word 0, so flags and sort key are copied along with the elements.
set_t set_assign(set_t dest, const set_word_t *src)
{
    int n = set_words(src);
    for (int w = 0; w <= n; w++) dest[w] = src[w];
    return dest;
}

set_t set_intersect(set_t result, const set_word_t *a, const set_word_t *b)
{
    int n = set_words(a);
    set_put_words(result, n);
    for (int w = 1; w <= n; w++) result[w] = a[w] & b[w];
    return result;
}

set_t set_unite(set_t result, const set_word_t *a, const set_word_t *b)
{
    int n = set_words(a);
    set_put_words(result, n);
    // The result may be one of the operands, since each word is read before it is written;
    // sf_union_all accumulates this way.
    for (int w = 1; w <= n; w++) result[w] = a[w] | b[w];
    return result;
}

set_t set_minus(set_t result, const set_word_t *a, const set_word_t *b)
{
    int n = set_words(a);
    set_put_words(result, n);
    // ~b has ones past the last element, but a has zeros there, so the result's unused bits stay
    // clear.
    for (int w = 1; w <= n; w++) result[w] = a[w] & ~b[w];
    return result;
}

set_t set_sym_diff(set_t result, const set_word_t *a, const set_word_t *b)
{
    int n = set_words(a);
    set_put_words(result, n);
    for (int w = 1; w <= n; w++) result[w] = a[w] ^ b[w];
    return result;
}

// Takes a's bits where mask is 1 and b's where it is 0: a = 1100, b = 0011, mask = 1010 gives 1000
// | 0001 = 1001.
set_t set_select(set_t result, const set_word_t *a, const set_word_t *b, const set_word_t *mask)
{
    int n = set_words(a);
    set_put_words(result, n);
    for (int w = 1; w <= n; w++) result[w] = (mask[w] & a[w]) | (~mask[w] & b[w]);
    return result;
}

int set_intersect_nonempty(set_t result, const set_word_t *a, const set_word_t *b)
{
    int n = set_words(a);
    set_put_words(result, n);
    uint32_t any = 0;
    // There is no early exit on the first common element, because result must be complete whatever
    // the answer.
    for (int w = 1; w <= n; w++) any |= (result[w] = a[w] & b[w]);
    return any != 0;
}

int set_is_empty(const set_word_t *s)
{
    for (int w = set_words(s); w > 0; w--)
        if (s[w]) return 0;
    return 1;
}

// Headers are not compared, so sets that differ only in flags or sort key count as equal.
int set_is_equal(const set_word_t *a, const set_word_t *b)
{
    for (int w = set_words(a); w > 0; w--)
        if (a[w] != b[w]) return 0;
    return 1;
}

int set_is_disjoint(const set_word_t *a, const set_word_t *b)
{
    for (int w = set_words(a); w > 0; w--)
        if (a[w] & b[w]) return 0;
    return 1;
}

// Looks for an element of a missing from b; an empty a therefore is a subset of whatever b holds.
int set_is_subset(const set_word_t *a, const set_word_t *b)
{
    for (int w = set_words(a); w > 0; w--)
        if (a[w] & ~b[w]) return 0;
    return 1;
}

// Adds to what counts already holds, so the caller clears it first, and a negative w takes a set
// out again.
void set_add_weight(const set_word_t *s, int *counts, int w)
{
    int n = set_words(s);
    for (int i = 1; i <= n; i++) {
        uint32_t x = s[i];
        while (x) {
            int b = bit_index(x);
            // Word i starts at element (i - 1) * 32: bit 3 of word 2 is element 35.
            counts[((i - 1) << 5) + b] += w;
            // Clears the lowest set bit, so the loop runs once per element held rather than 32
            // times.
            x &= x - 1;
        }
    }
}

// Freed sets of up to SPARE_SET_WORDS words wait here, by their word count,
// for the next set_new of that many: the recursions of the minimiser make and
// drop a few cubes at every step, a million and more on a large design, and
// the allocator's round trip with its zero fill was the larger part of each.
namespace {
// Lists are indexed directly by word count, hence the + 1 in the array sizes; 16 words hold up to
// 512 elements.
constexpr int SPARE_SET_WORDS = 16;
// Bounds what a thread can hoard; once a list is full, further frees of that size go to tl_free.
constexpr int SPARE_SETS_PER_SIZE = 32;
// Plain data, so that it stays valid while other thread-exit destructors
// still free sets: once the owner has given the sets back, it is off and
// frees go straight to the allocator.
struct spare_sets_t {
    set_t sets[SPARE_SET_WORDS + 1][SPARE_SETS_PER_SIZE];
    int count[SPARE_SET_WORDS + 1];
    bool on;
    bool off;
};
thread_local spare_sets_t spare_sets;

// Gives the waiting sets back when the thread ends (the compile runs in a
// thread of its own), so that none is left behind unreachable.
struct spare_sets_owner_t {
    ~spare_sets_owner_t()
    {
        spare_sets_t &spare = spare_sets;
        spare.off = true;
        // Must be cleared too, because spare_sets_of_thread tests on before off and would
        // otherwise keep accepting sets.
        spare.on = false;
        for (int n = 0; n <= SPARE_SET_WORDS; n++)
            while (spare.count[n] > 0) tl_free(spare.sets[n][--spare.count[n]]);
    }
};
thread_local spare_sets_owner_t spare_sets_owner;

// The lists of this thread, switched on at its first free so that their
// owner's destructor runs at its exit; null once they are off.
inline spare_sets_t *spare_sets_of_thread()
{
    spare_sets_t &spare = spare_sets;
    if (spare.on)
        return &spare;
    if (spare.off)
        return nullptr;
    (void)&spare_sets_owner;
    spare.on = true;
    return &spare;
}
} // namespace

set_t set_new(int e)
{
    check_elements(e, "set_new");
    int n = set_word_count(e);
    if (n <= SPARE_SET_WORDS) {
        // Read directly, without switching the lists on: a count is above 0 only after a free has
        // done that, and is 0 again once the owner has run.
        spare_sets_t &spare = spare_sets;
        if (spare.count[n] > 0) {
            set_t s = spare.sets[n][--spare.count[n]];
            // A spare still has its old header and elements, so both are reset to match a freshly
            // allocated set.
            s[0] = (uint32_t)n;
            for (int w = 1; w <= n; w++) s[w] = 0;
            return s;
        }
    }
    set_t s = tl_alloc_array<set_word_t>((size_t)n + 1);
    s[0] = (uint32_t)n;
    return s;
}

set_t set_save(const set_word_t *s)
{
    int n = set_words(s);
    set_t d = tl_alloc_array<set_word_t>((size_t)n + 1);
    return set_assign(d, s);
}

// Takes only a set with a block of its own, not one inside a family's data, since the pointer is
// later handed out by set_new or given to tl_free. The header must still be intact, as it picks
// the list.
void set_free(set_t s)
{
    if (s == nullptr) return;
    // A set whose header names fewer words than it was made with is kept
    // as a set of that many: its block is large enough.
    int n = set_words(s);
    if (n >= 1 && n <= SPARE_SET_WORDS) {
        spare_sets_t *spare = spare_sets_of_thread();
        if (spare != nullptr && spare->count[n] < SPARE_SETS_PER_SIZE) {
            spare->sets[n][spare->count[n]++] = s;
            return;
        }
    }
    tl_free(s);
}

// ---------------------------------------------------------------------------
// Families
// ---------------------------------------------------------------------------

cover_t *sf_free_list = nullptr;

// Widens before multiplying, so that a large family does not overflow int.
static size_t family_words(int sets, int words_per_set) { return (size_t)sets * (size_t)words_per_set; }

cover_t *sf_create(int capacity, int sf_size)
{
    check_elements(sf_size, "sf_create");
    compile_poll();
    if (capacity < 0) capacity = 0;
    cover_t *F;
    if (sf_free_list) {
        F = sf_free_list;
        sf_free_list = F->next_free;
    } else {
        F = tl_alloc_array<cover_t>(1);
    }
    // Every field is written, because a record from the free list still carries the values of its
    // former family.
    F->sf_size = sf_size;
    // One more for the header: 70 elements take 3 data words, so 4 in all.
    F->words_per_set = set_word_count(sf_size) + 1;
    F->capacity = capacity;
    F->count = 0;
    F->active_count = 0;
    F->data = tl_alloc_array<set_word_t>(family_words(capacity, F->words_per_set));
    F->next_free = nullptr;
    return F;
}

// Frees the data at once and keeps only the record. Release a family just once: a second time
// would put its record on the list twice, and two later families would share it.
void sf_release(cover_t *F)
{
    if (!F) return;
    if (F->data) tl_free(F->data);
    F->data = nullptr;
    F->next_free = sf_free_list;
    sf_free_list = F;
}

void sf_release_free_list(void)
{
    while (sf_free_list) {
        cover_t *next = sf_free_list->next_free;
        tl_free(sf_free_list);
        sf_free_list = next;
    }
}

// Capacity is exactly the count, so the first sf_add_set on the copy reallocates.
cover_t *sf_duplicate(const cover_t *F)
{
    cover_t *R = sf_create(F->count, F->sf_size);
    std::memcpy(R->data, F->data, family_words(F->count, F->words_per_set) * sizeof(set_word_t));
    R->count = F->count;
    R->active_count = F->active_count;
    return R;
}

cover_t *sf_add_set(cover_t *F, const set_word_t *s)
{
    if (F->count >= F->capacity) {
        // Grows by half plus one, so an empty family can grow too: 0, 1, 2, 4, 7. The sum is
        // 64-bit so that passing the int range is noticed.
        int64_t grown = (int64_t)F->capacity + F->capacity / 2 + 1;
        if (grown > INT32_MAX) minimizer_fatal("sf_add_set: family too large");
        F->capacity = (int)grown;
        // The block may move, which invalidates earlier pointers to sets of F; s must not be one
        // of them when F is full.
        F->data = static_cast<set_word_t *>(
            tl_realloc(F->data, family_words(F->capacity, F->words_per_set) * sizeof(set_word_t)));
    }
    set_t d = sf_set(F, F->count);
    int n = set_words(s);
    // The header comes along, SET_ACTIVE included, but active_count is left to the caller.
    for (int w = 0; w <= n; w++) d[w] = s[w];
    F->count++;
    return F;
}

static void size_mismatch_check(const cover_t *A, const cover_t *B, const char *text)
{
    if (A->sf_size != B->sf_size) minimizer_fatal(text);
}

cover_t *sf_join(const cover_t *A, const cover_t *B)
{
    size_mismatch_check(A, B, "sf_join: sf_size mismatch");
    cover_t *R = sf_create(A->count + B->count, A->sf_size);
    size_t wa = family_words(A->count, A->words_per_set);
    std::memcpy(R->data, A->data, wa * sizeof(set_word_t));
    // B's sets follow A's in unchanged order, the first of them at index A->count.
    std::memcpy(R->data + wa, B->data, family_words(B->count, B->words_per_set) * sizeof(set_word_t));
    R->count = A->count + B->count;
    R->active_count = A->active_count + B->active_count;
    return R;
}

// Extends A in place and consumes B, so the two must be different families and B must not be used
// afterwards.
cover_t *sf_append(cover_t *A, cover_t *B)
{
    size_mismatch_check(A, B, "sf_append: sf_size mismatch");
    int total = A->count + B->count;
    A->data = static_cast<set_word_t *>(tl_realloc(A->data, family_words(total, A->words_per_set) * sizeof(set_word_t)));
    // The offset uses A's old count, so the copy has to come before the count is updated.
    std::memcpy(A->data + family_words(A->count, A->words_per_set), B->data,
                family_words(B->count, B->words_per_set) * sizeof(set_word_t));
    A->capacity = total;
    A->count = total;
    A->active_count += B->active_count;
    sf_release(B);
    return A;
}

cover_t *sf_activate_all(cover_t *F)
{
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) set_flag_on(p, SET_ACTIVE);
    F->active_count = F->count;
    return F;
}

cover_t *sf_compact_active(cover_t *F)
{
    int kept = 0;
    int wps = F->words_per_set;
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        if (set_has_flag(p, SET_ACTIVE)) {
            // kept never exceeds i, so only slots already examined are overwritten. With sets 0, 2
            // and 3 of four active, 2 moves to 1 and 3 to 2. The flags stay set and active_count
            // is not touched.
            if (kept != i) std::memmove(sf_set(F, kept), p, (size_t)wps * sizeof(set_word_t));
            kept++;
        }
    }
    F->count = kept;
    return F;
}

set_t sf_union_all(const cover_t *F)
{
    set_t s = set_new(F->sf_size);
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) set_unite(s, s, p);
    return s;
}

set_t sf_intersect_all(const cover_t *F)
{
    set_t s = set_new(F->sf_size);
    // Starting from the full set leaves the first intersection unchanged; an empty family
    // therefore yields the full set, where sf_union_all yields the empty one.
    set_all(s, F->sf_size);
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) set_intersect(s, s, p);
    return s;
}

int *sf_element_counts(const cover_t *F)
{
    // One counter per element, so no set may have bits beyond sf_size, or the additions would run
    // past the array.
    int *counts = tl_alloc_array<int>((size_t)F->sf_size);
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) set_add_weight(p, counts, 1);
    return counts;
}

int *sf_weighted_counts(const cover_t *F, const set_word_t *mask)
{
    int *counts = tl_alloc_array<int>((size_t)F->sf_size);
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p)) {
        int s = set_count(p);
        // A set of one element has no weight: it would divide by zero.
        if (s <= 1) continue;
        // Small sets weigh more: 2 elements give 1024, 5 give 256, and above 1025 the integer
        // division gives 0. The size is that of the whole set, not just its part under mask.
        int weight = 1024 / (s - 1);
        for (int w = set_words(p); w > 0; w--) {
            uint32_t x = p[w] & mask[w];
            while (x) {
                int b = bit_index(x);
                counts[((w - 1) << 5) + b] += weight;
                x &= x - 1;
            }
        }
    }
    return counts;
}

cover_t *sf_add_elements(cover_t *F, int position, int k)
{
    // Elements added at the end that fit the present words need only a new size: going from 30 to
    // 32 stays in one word, whose unused bits are already 0. Otherwise a negative shift builds a
    // wider family and releases F.
    if (position == F->sf_size && set_word_count(F->sf_size + k) <= F->words_per_set - 1) {
        check_elements(F->sf_size + k, "sf_add_elements");
        F->sf_size += k;
        return F;
    }
    return sf_shift_elements(F, position, -k);
}

// A positive k removes k elements from position on, a negative one opens a gap of -k. With 10
// elements and position 4, k = 2 drops 4 and 5 and moves 9 to 7, while k = -2 moves 4 to 6 and 9
// to 11.
cover_t *sf_shift_elements(cover_t *F, int position, int k)
{
    int new_size = F->sf_size - k;
    cover_t *R = sf_create(F->count, new_size);
    int from = position + (k > 0 ? k : 0);
    for (int i = 0; i < F->count; i++) {
        set_t p = sf_set(F, i);
        set_t q = sf_set(R, i);
        set_zero(q, new_size);
        // set_zero has just stored the new word count; this brings back the flags and sort key
        // without mixing in the old count.
        q[0] |= p[0] & ~SET_WORD_COUNT_MASK;
        for (int j = 0; j < F->sf_size; j++) {
            if (!set_has_element(p, j)) continue;
            if (j < position)
                set_insert_element(q, j);
            else if (j >= from)
                set_insert_element(q, j - k);
        }
    }
    R->count = F->count;
    R->active_count = F->active_count;
    sf_release(F);
    return R;
}

// Only inserts and never removes, so dest_element should start out absent, and dest must already
// hold initialised sets for every index of src.
void sf_copy_element(cover_t *dest, int dest_element, const cover_t *src, int src_element)
{
    for (int i = 0; i < src->count; i++)
        if (set_has_element(sf_set(src, i), src_element)) set_insert_element(sf_set(dest, i), dest_element);
}

cover_t *sf_compress(cover_t *F, const set_word_t *mask)
{
    int new_size = set_count(mask);
    cover_t *R = sf_create(F->count, new_size);
    // The new sets need headers and clear words before columns are inserted. Flags and sort keys
    // of F are not carried over, unlike in sf_shift_elements.
    for (int i = 0; i < F->count; i++) set_zero(sf_set(R, i), new_size);
    R->count = F->count;
    int col = 0;
    // Kept elements close up in order: a mask of 1, 4 and 5 maps them to 0, 1 and 2. col advances
    // even for an element that no set holds, which keeps the numbering tied to the mask.
    for (int j = 0; j < F->sf_size; j++)
        if (set_has_element(mask, j)) sf_copy_element(R, col++, F, j);
    sf_release(F);
    return R;
}
