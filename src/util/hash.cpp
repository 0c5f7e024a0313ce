// Chained hash table with caller-given comparison and hash functions.
#include "util/util.h"

#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <vector>

int hash_table_compare_pointers(const void *a, const void *b)
{
    return a == b ? 0 : 1;
}

int hash_table_compare_strings(const void *a, const void *b)
{
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b));
}

// Freed entries are kept for the next insertion of any table: tables are
// made, filled and dropped by the hundred thousand in a compile, and an
// allocation per entry was a large share of the whole run. The list is
// bounded, so a dropped large table gives the rest of its entries back.
namespace {

constexpr int SPARE_ENTRIES_MAX = 1 << 16;
hash_entry_t *spare_entries = nullptr;
int spare_entry_count = 0;

hash_entry_t *entry_new()
{
    hash_entry_t *e = spare_entries;
    if (e == nullptr)
        return zalloc_n<hash_entry_t>(1);
    spare_entries = e->next;
    --spare_entry_count;
    std::memset(e, 0, sizeof *e);
    return e;
}

void entry_free(hash_entry_t *e)
{
    if (spare_entry_count >= SPARE_ENTRIES_MAX) {
        free_if_set(e);
        return;
    }
    e->next = spare_entries;
    spare_entries = e;
    ++spare_entry_count;
}

} // namespace

static inline int hash_pointer_inline(const void *key, int bins)
{
    return static_cast<int>((reinterpret_cast<uintptr_t>(key) >> 2) % static_cast<uintptr_t>(bins));
}

static inline int hash_number_inline(const void *key, int bins)
{
    // Absolute value without overflow: negate in unsigned arithmetic.
    intptr_t v = reinterpret_cast<intptr_t>(key);
    uintptr_t u = v < 0 ? uintptr_t(0) - static_cast<uintptr_t>(v) : static_cast<uintptr_t>(v);
    return static_cast<int>(u % static_cast<uintptr_t>(bins));
}

int hash_table_hash_pointer(const void *key, int bins)
{
    return hash_pointer_inline(key, bins);
}

int hash_table_hash_number(const void *key, int bins)
{
    return hash_number_inline(key, bins);
}

// h = h * 997 + byte, wrapping in 32 bits. Four bytes a round: names are
// hashed by the million, and the loop's own test was most of the cost.
static inline uint32_t string_code(const void *key)
{
    const unsigned char *s = static_cast<const unsigned char *>(key);
    uint32_t h = 0;
    for (;; s += 4) {
        if (s[0] == 0)
            break;
        h = h * 997u + s[0];
        if (s[1] == 0)
            break;
        h = h * 997u + s[1];
        if (s[2] == 0)
            break;
        h = h * 997u + s[2];
        if (s[3] == 0)
            break;
        h = h * 997u + s[3];
    }
    return h;
}

// The signed view of h is taken absolute in 64 bits so the most negative
// value still gives a valid bin.
static inline int string_bin(uint32_t h, int bins)
{
    int64_t v = static_cast<int32_t>(h);
    if (v < 0)
        v = -v;
    return static_cast<int>(v % bins);
}

int hash_table_hash_string(const void *key, int bins)
{
    return string_bin(string_code(key), bins);
}

// A string table keeps each key's full hash in its entry: growth moves
// entries without hashing their keys again, and a probe compares the
// strings only where the hashes agree.
static inline bool is_string_table(const hash_table_t *t)
{
    return t->hash == hash_table_hash_string;
}

using probe_t = hash_probe_t; // code: string tables only

static inline probe_t probe_of(const hash_table_t *t, const void *key)
{
    if (t->hash == hash_table_hash_pointer)
        return {hash_pointer_inline(key, t->num_bins), 0};
    if (t->hash == hash_table_hash_number)
        return {hash_number_inline(key, t->num_bins), 0};
    if (t->hash == hash_table_hash_string) {
        uint32_t code = string_code(key);
        return {string_bin(code, t->num_bins), code};
    }
    return {t->hash(key, t->num_bins), 0};
}

static inline int bin_of_entry(const hash_table_t *t, const hash_entry_t *e)
{
    if (is_string_table(t))
        return string_bin(e->key_code, t->num_bins);
    return probe_of(t, e->key).bin;
}

hash_table_t *hash_table_create_full(hash_compare_fn compare, hash_fn hash, int init_bins,
                                     int max_density, double grow_factor, int reorder)
{
    hash_table_t *t = zalloc_n<hash_table_t>(1);
    t->compare = compare;
    t->hash = hash;
    t->num_bins = init_bins <= 0 ? 1 : init_bins;
    t->num_entries = 0;
    t->max_density = max_density;
    t->reorder = reorder ? 1 : 0;
    t->grow_factor = grow_factor;
    t->bins = zalloc_n<hash_entry_t *>(static_cast<size_t>(t->num_bins));
    return t;
}

hash_table_t *hash_table_create(hash_compare_fn compare, hash_fn hash)
{
    return hash_table_create_full(compare, hash, HASH_DEFAULT_INIT_TABLE_SIZE, HASH_DEFAULT_MAX_DENSITY,
                                  HASH_DEFAULT_GROW_FACTOR, 0);
}

void hash_table_free_with_keys(hash_table_t *t)
{
    for (int i = 0; i < t->num_bins; i++)
        for (hash_entry_t *e = t->bins[i]; e != nullptr; e = e->next)
            std::free(e->key);
    hash_table_free(t);
}

void hash_table_free(hash_table_t *t)
{
    for (int i = 0; i < t->num_bins; i++) {
        hash_entry_t *e = t->bins[i];
        while (e != nullptr) {
            hash_entry_t *next = e->next;
            entry_free(e);
            e = next;
        }
    }
    free_if_set(t->bins);
    free_if_set(t);
}

// The link that points at the key's entry in its bin (or the bin's
// terminating null link), for tables not keyed by pointer identity.
[[gnu::noinline]] static hash_entry_t **find_link_compared(hash_table_t *t, const void *key, probe_t probe)
{
    hash_entry_t **link = &t->bins[probe.bin];
    if (t->compare == hash_table_compare_strings && is_string_table(t)) {
        // Equal strings have equal hashes. A key that is the very string
        // stored (a node deleted or renamed by its own name) is equal
        // without reading the string, a block of its own elsewhere.
        while (*link != nullptr &&
               ((*link)->key_code != probe.code ||
                ((*link)->key != key &&
                 std::strcmp(static_cast<const char *>((*link)->key), static_cast<const char *>(key)) != 0)))
            link = &(*link)->next;
    } else {
        while (*link != nullptr && t->compare((*link)->key, key) != 0)
            link = &(*link)->next;
    }
    return link;
}

// Finds the link that points at the key's entry (or the bin's terminating
// null link); moves a found entry to the head of its bin when reordering.
// Tables keyed by identity are searched in line: they take most probes.
static inline hash_entry_t **find_link(hash_table_t *t, const void *key, probe_t probe, bool may_reorder)
{
    hash_entry_t **head = &t->bins[probe.bin];
    hash_entry_t **link = head;
    if (t->compare == hash_table_compare_pointers) {
        while (*link != nullptr && (*link)->key != key)
            link = &(*link)->next;
    } else {
        link = find_link_compared(t, key, probe);
    }
    if (may_reorder && t->reorder && *link != nullptr && link != head) {
        hash_entry_t *e = *link;
        *link = e->next;
        e->next = *head;
        *head = e;
        link = head;
    }
    return link;
}

int hash_table_lookup_bin(hash_table_t *t, const void *key, void **value, hash_probe_t *probe)
{
    *probe = probe_of(t, key);
    hash_entry_t *e = *find_link(t, key, *probe, true);
    if (e == nullptr)
        return 0;
    if (value != nullptr)
        *value = e->value;
    return 1;
}

int hash_table_lookup(hash_table_t *t, const void *key, void **value)
{
    hash_probe_t probe;
    return hash_table_lookup_bin(t, key, value, &probe);
}

int hash_table_find_slot(hash_table_t *t, const void *key, void ***slot)
{
    hash_entry_t *e = *find_link(t, key, probe_of(t, key), true);
    if (e == nullptr)
        return 0;
    if (slot != nullptr)
        *slot = &e->value;
    return 1;
}

static void order_unlink(hash_table_t *t, hash_entry_t *e)
{
    if (e->order_prev != nullptr)
        e->order_prev->order_next = e->order_next;
    else
        t->order_first = e->order_next;
    if (e->order_next != nullptr)
        e->order_next->order_prev = e->order_prev;
    else
        t->order_last = e->order_prev;
}

static void order_append(hash_table_t *t, hash_entry_t *e)
{
    e->order_next = nullptr;
    e->order_prev = t->order_last;
    if (t->order_last != nullptr)
        t->order_last->order_next = e;
    else
        t->order_first = e;
    t->order_last = e;
}

int hash_table_grow(hash_table_t *t)
{
    hash_entry_t **old_bins = t->bins;
    int old_count = t->num_bins;
    double want = static_cast<double>(old_count) * t->grow_factor;
    int n = want >= 2147483646.0 ? 2147483645 : static_cast<int>(want);
    if (n % 2 == 0)
        n++;
    if (n <= 0)
        n = 1;
    t->num_bins = n;
    t->bins = zalloc_n<hash_entry_t *>(static_cast<size_t>(n));
    t->num_entries = 0;
    for (int i = 0; i < old_count; i++) {
        hash_entry_t *e = old_bins[i];
        while (e != nullptr) {
            hash_entry_t *next = e->next;
            int b = bin_of_entry(t, e);
            e->next = t->bins[b];
            t->bins[b] = e;
            t->num_entries++;
            e = next;
        }
    }
    free_if_set(old_bins);
    return 1;
}

// Adds an entry for a key known to be absent from its bin.
static void insert_absent(hash_table_t *t, const void *key, void *value, probe_t probe)
{
    int bin = probe.bin;
    if (t->num_entries / t->num_bins >= t->max_density) {
        hash_table_grow(t);
        bin = is_string_table(t) ? string_bin(probe.code, t->num_bins) : probe_of(t, key).bin;
    }
    hash_entry_t *e = entry_new();
    e->key = const_cast<void *>(key);
    e->value = value;
    e->key_code = probe.code;
    e->next = t->bins[bin];
    t->bins[bin] = e;
    e->sequence = t->next_sequence++;
    order_append(t, e);
    t->num_entries++;
}

int hash_table_insert_new(hash_table_t *t, const void *key, void *value)
{
    probe_t probe = probe_of(t, key);
    if (*find_link(t, key, probe, true) != nullptr)
        return 1;
    insert_absent(t, key, value, probe);
    return 0;
}

void hash_table_insert_at_bin(hash_table_t *t, const void *key, void *value, hash_probe_t probe)
{
    insert_absent(t, key, value, probe);
}

int hash_table_insert(hash_table_t *t, const void *key, void *value)
{
    probe_t probe = probe_of(t, key);
    hash_entry_t *e = *find_link(t, key, probe, true);
    if (e != nullptr) {
        e->value = value;
        return 1;
    }
    insert_absent(t, key, value, probe);
    return 0;
}

int hash_table_delete(hash_table_t *t, void **key, void **value)
{
    hash_entry_t **link = find_link(t, *key, probe_of(t, *key), false);
    hash_entry_t *e = *link;
    if (e == nullptr)
        return 0;
    *link = e->next;
    order_unlink(t, e);
    t->num_entries--;
    if (value != nullptr)
        *value = e->value;
    *key = e->key;
    entry_free(e);
    return 1;
}

int hash_table_foreach(hash_table_t *t, hash_foreach_fn fn, void *arg)
{
    for (int i = 0; i < t->num_bins; i++) {
        hash_entry_t **link = &t->bins[i];
        while (*link != nullptr) {
            hash_entry_t *e = *link;
            int r = fn(e->key, e->value, arg);
            if (r == HASH_STOP)
                return 0;
            if (r == HASH_DELETE) {
                *link = e->next;
                order_unlink(t, e);
                t->num_entries--;
                entry_free(e);
            } else {
                link = &e->next;
            }
        }
    }
    return 1;
}

// Deletes an entry found through the insertion-order list.
static void delete_entry(hash_table_t *t, hash_entry_t *e)
{
    hash_entry_t **link = &t->bins[bin_of_entry(t, e)];
    while (*link != e)
        link = &(*link)->next;
    *link = e->next;
    order_unlink(t, e);
    t->num_entries--;
    entry_free(e);
}

int hash_table_foreach_ordered(hash_table_t *t, hash_foreach_fn fn, void *arg)
{
    hash_entry_t *e = t->order_first;
    while (e != nullptr) {
        hash_entry_t *next = e->order_next;
        int r = fn(e->key, e->value, arg);
        if (r == HASH_STOP)
            return 0;
        if (r == HASH_DELETE)
            delete_entry(t, e);
        e = next;
    }
    return 1;
}

hash_table_t *hash_table_copy(const hash_table_t *t)
{
    hash_table_t *c = zalloc_n<hash_table_t>(1);
    *c = *t;
    c->bins = zalloc_n<hash_entry_t *>(static_cast<size_t>(t->num_bins));
    c->order_first = c->order_last = nullptr;
    // Copies go to the head of the same bin, so each bin of the copy lists its
    // entries in the reverse order of the source. The insertion order (always
    // ascending in sequence) is rebuilt from the sequence numbers.
    std::vector<hash_entry_t *> copies;
    copies.reserve(static_cast<size_t>(t->num_entries));
    for (int i = 0; i < t->num_bins; i++) {
        for (hash_entry_t *e = t->bins[i]; e != nullptr; e = e->next) {
            hash_entry_t *n = entry_new();
            n->key = e->key;
            n->value = e->value;
            n->sequence = e->sequence;
            n->key_code = e->key_code;
            n->next = c->bins[i];
            c->bins[i] = n;
            copies.push_back(n);
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const hash_entry_t *a, const hash_entry_t *b) { return a->sequence < b->sequence; });
    for (hash_entry_t *n : copies)
        order_append(c, n);
    return c;
}

hash_gen_t *hash_table_gen_start(hash_table_t *t)
{
    hash_gen_t *g = zalloc_n<hash_gen_t>(1);
    g->table = t;
    g->entry = nullptr;
    g->index = 0;
    return g;
}

hash_gen_t *hash_table_gen_start_ordered(hash_table_t *t)
{
    hash_gen_t *g = zalloc_n<hash_gen_t>(1);
    g->table = t;
    g->entry = t->order_first;
    g->index = -1;
    return g;
}

int hash_table_gen_next(hash_gen_t *g, void **key, void **value)
{
    hash_entry_t *e;
    if (g->index < 0) {
        e = g->entry;
        if (e == nullptr)
            return 0;
        g->entry = e->order_next;
    } else {
        while (g->entry == nullptr) {
            if (g->index >= g->table->num_bins)
                return 0;
            g->entry = g->table->bins[g->index++];
        }
        e = g->entry;
        g->entry = e->next;
    }
    if (key != nullptr)
        *key = e->key;
    if (value != nullptr)
        *value = e->value;
    return 1;
}

long hash_table_sequence(hash_table_t *t, const void *key)
{
    hash_entry_t *e = *find_link(t, key, probe_of(t, key), false);
    return e == nullptr ? -1 : static_cast<long>(e->sequence);
}
