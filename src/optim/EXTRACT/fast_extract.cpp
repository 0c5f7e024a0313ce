// Fast extraction: one cube x literal matrix of every node of a pass, every
// double-cube divisor of the network (two cubes of one node less their
// common literals) kept in buckets keyed by its canonical literals, and a
// lazily paired max-heap of two-literal single-cube divisors. The divisor
// of greatest literal saving is made a node, one at a time, and the
// divisors touched by the change are updated in place.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/EXTRACT/extract.h"
#include "optim/EXTRACT/fx_int.h"
#include "optim/NETWORK/network.h"

fx_settings_t fx_settings;

void fx_settings_reset() { fx_settings = fx_settings_t{}; }

namespace {

const char *const FX_FILE = "optim/EXTRACT/fast_extract";
const int FX_INFINITY = 1073741824;

#define FX_ASSERT(cond) \
    do { \
        if (!(cond)) node_assert_failed(FX_FILE, __LINE__, "ex"); \
    } while (0)

struct dd_divisor_t;

// A type-0 divisor among those whose complement bonus counts a column:
// the divisor and which of its two columns it is.
struct fx_listen_t {
    dd_divisor_t *d;
    int slot;
};

struct dd_instance_t {
    sm_row_t *row1 = nullptr; // the shorter cube (on equal length the later row)
    sm_row_t *row2 = nullptr;
    list_item_t *h1 = nullptr; // in row1's instance list
    list_item_t *h2 = nullptr;
    list_item_t *hdiv = nullptr; // in the divisor's instance list
    dd_divisor_t *divisor = nullptr;
    int node_index = -1;
    int phase = 0; // 1: the cubes hold the divisor's complement
    int base = 0;  // literals common to the two cubes
};

enum { FX_WEIGHT_CURRENT = 0, FX_WEIGHT_NEW = 1, FX_WEIGHT_STALE = 2 };
enum { FX_MARK_NONE = 0, FX_MARK_ADJUSTED = 1, FX_MARK_SPLIT = 2, FX_MARK_RESHAPED = 3 };

struct dd_divisor_t {
    sm_row_t *cube1 = nullptr;
    sm_row_t *cube2 = nullptr;
    list_item_t *div_handle = nullptr;
    list_item_t *bucket_handle = nullptr;
    list_t *instances = nullptr; // instances_header
    // The search for the best divisor walks every divisor at every step and
    // reads its count of instances: the list's header and the divisor's own
    // item of the divisor list lie here, beside the other words it reads,
    // rather than in blocks of their own elsewhere.
    list_t instances_header{};
    list_item_t div_item{};
    // Weights are kept in full ints: a 16-bit weight wraps on large
    // networks and would throw away the best divisors.
    int weight = 0;
    // Small codes in bytes: a pass holds a divisor for every pair of cubes
    // of a node at its start.
    int8_t type = 4;
    int8_t status = FX_WEIGHT_NEW;
    int8_t mark = FX_MARK_NONE;
    // Set when an update left an empty cube (one cube now contains the
    // other): no divisor any more; the next weight pass removes it.
    int8_t dead = 0;
    // The complement bonus of a divisor of two literals as last counted,
    // with the two columns counted and their versions then.
    int bonus = 0;
    int bonus_cols[2] = {-1, -1};
    uint64_t bonus_versions[2] = {0, 0};
    // The complements of the first columns of the cubes, as of the cubes
    // named (rows are made only by cubes_from_rows, which clears the names):
    // the bonus is asked for at every step, and each cube's first column is
    // two blocks away.
    const sm_row_t *first_of[2] = {nullptr, nullptr};
    int first_complement[2] = {0, 0};
    // The search for the best divisor keeps the divisors in a heap by
    // weight (their weight with the bonus) and, on equal weight, by their
    // place in the divisor list, and weighs again only the divisors changed
    // since it last looked: seq is the place in the list, key the weight
    // filed under. A mark holds until the next search (epoch). A type-0
    // divisor is listed by the two columns its bonus counts (listen_col),
    // at listen_pos in their lists.
    int64_t seq = 0;
    int key = 0;
    int heap_pos = -1;
    int dirty_pos = -1;
    unsigned mark_epoch = 0;
    int listen_col[2] = {-1, -1};
    int listen_pos[2] = {0, 0};
};

struct fx_row_t {
    list_t *instances = nullptr;
    list_item_t *node_row_handle = nullptr;
    int node_index = -1;
};

struct fx_key_t {
    int type, a, b, s1, s2;
    uint32_t content = 0; // of the divisors only an equal one matches (see dd_key)
    bool operator==(const fx_key_t &o) const
    {
        return type == o.type && a == o.a && b == o.b && s1 == o.s1 && s2 == o.s2 && content == o.content;
    }
};
struct fx_key_hash_t {
    size_t operator()(const fx_key_t &k) const
    {
        uint64_t h = static_cast<uint32_t>(k.type);
        h = h * 1000003u + static_cast<uint32_t>(k.a);
        h = h * 1000003u + static_cast<uint32_t>(k.b);
        h = h * 1000003u + static_cast<uint32_t>(k.s1);
        h = h * 1000003u + static_cast<uint32_t>(k.s2);
        h = h * 1000003u + k.content;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

struct sd_pair_t {
    int col1 = -1;
    int col2 = -1;
    int weight = 0;
};
struct fx_heap_entry_t {
    int key;
    sd_pair_t *item;
};
// Max-heap indexed from 1; slot 0 is a sentinel that no key reaches.
struct fx_heap_t {
    std::vector<fx_heap_entry_t> a{{FX_INFINITY, nullptr}};
    int count() const { return static_cast<int>(a.size()) - 1; }
    void insert(int key, sd_pair_t *item)
    {
        a.push_back({key, item});
        int i = count();
        while (a[i / 2].key < a[i].key) {
            std::swap(a[i / 2], a[i]);
            i /= 2;
        }
    }
    int max_key() const { return a[1].key; }
    sd_pair_t *remove_max()
    {
        sd_pair_t *top = a[1].item;
        a[1] = a.back();
        a.pop_back();
        int n = count(), i = 1;
        while (2 * i <= n) {
            int child = 2 * i;
            if (child + 1 <= n && a[child + 1].key > a[child].key)
                child++;
            if (!(a[i].key < a[child].key))
                break;
            std::swap(a[i], a[child]);
            i = child;
        }
        return top;
    }
};

struct fx_column_t {
    int col;
    int count;
};

struct fx_sd_state_t {
    fx_heap_t heap;
    int last_listed = -1;
    std::vector<fx_column_t> columns;   // not yet activated, ascending count
    std::vector<fx_column_t> activated; // already paired
    std::vector<int> shared;            // by column: rows shared with the column counted last
    std::vector<int> touched;           // the columns whose count is not 0
};

struct fx_pass_t {
    network_t *network = nullptr;
    sm_matrix_t *M = nullptr;
    int next_row = 0;
    int one_level = 0;
    list_t *divisors = nullptr;
    std::vector<list_t *> node_rows; // by node index: that node's rows
    std::unordered_map<fx_key_t, list_t *, fx_key_hash_t> buckets;
    // By column: raised with every element put in or taken out, so that a
    // count over columns that kept their versions still holds.
    std::vector<uint64_t> col_version;
    // The ordered search: the divisors by weight, those changed since the
    // last search, the columns changed since (of those some bonus counts),
    // and by column the divisors whose bonus counts it.
    int64_t next_seq = 0;
    unsigned epoch = 0;
    std::vector<dd_divisor_t *> heap;
    std::vector<dd_divisor_t *> dirty;
    std::vector<char> col_touched;
    std::vector<int> touched_cols;
    std::vector<std::vector<fx_listen_t>> listeners;
};

uint64_t column_version(const fx_pass_t &P, int col)
{
    return col >= 0 && (size_t)col < P.col_version.size() ? P.col_version[(size_t)col] : 0;
}

void touch_column(fx_pass_t &P, int col)
{
    if ((size_t)col >= P.col_version.size())
        P.col_version.resize((size_t)col + 1 + (size_t)col / 2, 0);
    P.col_version[(size_t)col]++;
    if ((size_t)col < P.listeners.size() && !P.listeners[(size_t)col].empty()) {
        if (P.col_touched.size() <= (size_t)col)
            P.col_touched.resize(P.col_version.size(), 0);
        if (!P.col_touched[(size_t)col]) {
            P.col_touched[(size_t)col] = 1;
            P.touched_cols.push_back(col);
        }
    }
}

// The matrix is changed only through these three, which keep the versions.
void matrix_insert(fx_pass_t &P, int row, int col)
{
    sm_insert(P.M, row, col);
    touch_column(P, col);
}

void matrix_remove(fx_pass_t &P, int row, int col)
{
    sm_remove_element(P.M, sm_find(P.M, row, col));
    touch_column(P, col);
}

void matrix_delete_row(fx_pass_t &P, sm_row_t *row)
{
    for (const sm_element_t *e = row->first; e != nullptr; e = e->next_in_row)
        touch_column(P, e->col);
    sm_delete_row(P.M, row->index);
}

fx_row_t *row_rec(sm_row_t *r)
{
    return static_cast<fx_row_t *>(r->user_word);
}

int first_col(const sm_row_t *r)
{
    return r->first->col;
}
int last_col(const sm_row_t *r)
{
    return r->last->col;
}

// Number of keys two sorted element chains share: the columns of two rows
// or the rows of two columns.
template <int sm_element_t::*Key, sm_element_t *sm_element_t::*Next>
static int common_elements(const sm_element_t *x, const sm_element_t *y)
{
    int n = 0;
    while (x != nullptr && y != nullptr) {
        if (x->*Key == y->*Key) {
            n++;
            x = x->*Next;
            y = y->*Next;
        } else if (x->*Key < y->*Key) {
            x = x->*Next;
        } else {
            y = y->*Next;
        }
    }
    return n;
}

// Number of columns two rows share.
int common_count(const sm_row_t *a, const sm_row_t *b)
{
    return common_elements<&sm_element_t::col, &sm_element_t::next_in_row>(a->first, b->first);
}

// Number of rows two columns share.
int common_rows(const sm_col_t *a, const sm_col_t *b)
{
    return common_elements<&sm_element_t::row, &sm_element_t::next_in_col>(a->first, b->first);
}

std::vector<sm_row_t *> rows_with_both(sm_matrix_t *M, int c1, int c2)
{
    std::vector<sm_row_t *> rows;
    sm_col_t *a = sm_get_col(M, c1), *b = sm_get_col(M, c2);
    if (a == nullptr || b == nullptr)
        return rows;
    const sm_element_t *x = a->first, *y = b->first;
    while (x != nullptr && y != nullptr) {
        if (x->row == y->row) {
            rows.push_back(sm_get_row(M, x->row));
            x = x->next_in_col;
            y = y->next_in_col;
        } else if (x->row < y->row) {
            x = x->next_in_col;
        } else {
            y = y->next_in_col;
        }
    }
    return rows;
}

bool rows_equal(const sm_row_t *a, const sm_row_t *b)
{
    return sm_row_compare(a, b) == 0;
}

// ---------------------------------------------------------------------------
// Instances and divisors
// ---------------------------------------------------------------------------

void inst_link_rows(dd_instance_t *t)
{
    list_append(row_rec(t->row1)->instances, t, &t->h1);
    list_append(row_rec(t->row2)->instances, t, &t->h2);
}

void inst_unlink_rows(dd_instance_t *t)
{
    if (t->h1 != nullptr)
        list_remove_item(t->h1, nullptr);
    if (t->h2 != nullptr)
        list_remove_item(t->h2, nullptr);
    t->h1 = t->h2 = nullptr;
}

void inst_link_div(dd_instance_t *t, dd_divisor_t *d)
{
    t->divisor = d;
    list_append(d->instances, t, &t->hdiv);
}

void inst_unlink_div(dd_instance_t *t)
{
    if (t->hdiv != nullptr)
        list_remove_item(t->hdiv, nullptr);
    t->hdiv = nullptr;
}

dd_divisor_t *div_new()
{
    dd_divisor_t *d = new dd_divisor_t;
    d->instances = &d->instances_header;
    return d;
}

void div_unlist(dd_divisor_t *d);

// ---------------------------------------------------------------------------
// The ordered search's heap, changes and bonus columns
// ---------------------------------------------------------------------------

// The walk the ordered search replaces takes the first divisor of the list
// of the greatest weight: a greater weight first, on equal weight the
// earlier in the list.
bool heap_before(const dd_divisor_t *a, const dd_divisor_t *b)
{
    return a->key > b->key || (a->key == b->key && a->seq < b->seq);
}

void heap_place(fx_pass_t &P, dd_divisor_t *d, size_t i)
{
    P.heap[i] = d;
    d->heap_pos = static_cast<int>(i);
}

void heap_up(fx_pass_t &P, size_t i)
{
    dd_divisor_t *d = P.heap[i];
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (!heap_before(d, P.heap[parent]))
            break;
        heap_place(P, P.heap[parent], i);
        i = parent;
    }
    heap_place(P, d, i);
}

void heap_down(fx_pass_t &P, size_t i)
{
    dd_divisor_t *d = P.heap[i];
    size_t n = P.heap.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n)
            break;
        if (child + 1 < n && heap_before(P.heap[child + 1], P.heap[child]))
            child++;
        if (!heap_before(P.heap[child], d))
            break;
        heap_place(P, P.heap[child], i);
        i = child;
    }
    heap_place(P, d, i);
}

void heap_file(fx_pass_t &P, dd_divisor_t *d, int key)
{
    d->key = key;
    if (d->heap_pos < 0) {
        P.heap.push_back(d);
        heap_up(P, P.heap.size() - 1);
    } else {
        heap_up(P, static_cast<size_t>(d->heap_pos));
        heap_down(P, static_cast<size_t>(d->heap_pos));
    }
}

void heap_remove(fx_pass_t &P, dd_divisor_t *d)
{
    if (d->heap_pos < 0)
        return;
    size_t i = static_cast<size_t>(d->heap_pos);
    d->heap_pos = -1;
    dd_divisor_t *last = P.heap.back();
    P.heap.pop_back();
    if (last == d)
        return;
    heap_place(P, last, i);
    heap_up(P, i);
    heap_down(P, static_cast<size_t>(last->heap_pos));
}

// The divisor is weighed again at the next search.
void mark_dirty(fx_pass_t &P, dd_divisor_t *d)
{
    if (d->dirty_pos >= 0)
        return;
    d->dirty_pos = static_cast<int>(P.dirty.size());
    P.dirty.push_back(d);
}

void unlisten(fx_pass_t &P, dd_divisor_t *d, int slot)
{
    int col = d->listen_col[slot];
    if (col < 0)
        return;
    std::vector<fx_listen_t> &list = P.listeners[(size_t)col];
    size_t pos = (size_t)d->listen_pos[slot];
    list[pos] = list.back();
    list[pos].d->listen_pos[list[pos].slot] = static_cast<int>(pos);
    list.pop_back();
    d->listen_col[slot] = -1;
}

void listen_to(fx_pass_t &P, dd_divisor_t *d, int slot, int col)
{
    if (d->listen_col[slot] == col)
        return;
    unlisten(P, d, slot);
    if (P.listeners.size() <= (size_t)col)
        P.listeners.resize((size_t)col + 1 + (size_t)col / 2);
    std::vector<fx_listen_t> &list = P.listeners[(size_t)col];
    d->listen_col[slot] = col;
    d->listen_pos[slot] = static_cast<int>(list.size());
    list.push_back({d, slot});
}

int mark_of(const fx_pass_t &P, const dd_divisor_t *d)
{
    return d->mark_epoch == P.epoch ? static_cast<int>(d->mark) : static_cast<int>(FX_MARK_NONE);
}

void set_mark(fx_pass_t &P, dd_divisor_t *d, int mark)
{
    d->mark = static_cast<int8_t>(mark);
    d->mark_epoch = P.epoch;
}

// Joins the divisor list at its end.
void div_list(fx_pass_t &P, dd_divisor_t *d)
{
    list_append_item(P.divisors, &d->div_item, d);
    d->div_handle = &d->div_item;
    d->seq = P.next_seq++;
    mark_dirty(P, d);
}

// A divisor still on the divisor list leaves it first: the list's item is
// the divisor's own.
void div_free(fx_pass_t &P, dd_divisor_t *d)
{
    div_unlist(d);
    heap_remove(P, d);
    if (d->dirty_pos >= 0)
        P.dirty[(size_t)d->dirty_pos] = nullptr;
    unlisten(P, d, 0);
    unlisten(P, d, 1);
    if (d->cube1 != nullptr)
        sm_row_free(d->cube1);
    if (d->cube2 != nullptr)
        sm_row_free(d->cube2);
    list_destroy_items(d->instances);
    delete d;
}

void div_unbucket(dd_divisor_t *d)
{
    if (d->bucket_handle != nullptr)
        list_remove_item(d->bucket_handle, nullptr);
    d->bucket_handle = nullptr;
}

void div_unlist(dd_divisor_t *d)
{
    if (d->div_handle != nullptr)
        list_remove_item(d->div_handle, nullptr);
    d->div_handle = nullptr;
}

// The two rows less their common literals as the divisor's cubes; the
// number of common literals.
int cubes_from_rows(dd_divisor_t *d, const sm_row_t *a, const sm_row_t *b)
{
    if (d->cube1 != nullptr)
        sm_row_free(d->cube1);
    if (d->cube2 != nullptr)
        sm_row_free(d->cube2);
    d->cube1 = sm_row_new();
    d->cube2 = sm_row_new();
    d->first_of[0] = d->first_of[1] = nullptr; // a new row may lie where an old one did
    int common = 0;
    const sm_element_t *x = a->first, *y = b->first;
    while (x != nullptr || y != nullptr) {
        if (x != nullptr && y != nullptr && x->col == y->col) {
            common++;
            x = x->next_in_row;
            y = y->next_in_row;
        } else if (y == nullptr || (x != nullptr && x->col < y->col)) {
            sm_row_insert(d->cube1, x->col);
            x = x->next_in_row;
        } else {
            sm_row_insert(d->cube2, y->col);
            y = y->next_in_row;
        }
    }
    return common;
}

void dd_classify(dd_divisor_t *d)
{
    sm_row_t *&c1 = d->cube1;
    sm_row_t *&c2 = d->cube2;
    if (c1->length == 1 && c2->length == 1) {
        if (first_col(c2) < first_col(c1))
            std::swap(c1, c2);
        d->type = 0;
    } else if (c1->length == 2 && c2->length == 2) {
        if (first_col(c2) < first_col(c1))
            std::swap(c1, c2);
        int shared = 0;
        for (const sm_element_t *e = c1->first; e != nullptr; e = e->next_in_row)
            for (const sm_element_t *f = c2->first; f != nullptr; f = f->next_in_row)
                if (e->col / 2 == f->col / 2)
                    shared++;
        d->type = static_cast<int8_t>(shared == 2 ? 1 : shared == 1 ? 2 : 3);
    } else {
        if (c1->length == c2->length && first_col(c2) < first_col(c1))
            std::swap(c1, c2);
        d->type = 4;
    }
}

// The columns of both cubes, for the divisors that match only an equal one.
uint32_t cubes_hash(const sm_row_t *c1, const sm_row_t *c2)
{
    uint32_t h = 2166136261u;
    for (const sm_row_t *c : {c1, c2}) {
        for (const sm_element_t *e = c->first; e != nullptr; e = e->next_in_row)
            h = (h ^ static_cast<uint32_t>(e->col)) * 16777619u;
        h = (h ^ 0xffffffffu) * 16777619u;
    }
    return h;
}

// Divisors of types 3 and 4 match only a divisor with the same cubes, so
// their buckets are also keyed by a hash of the cubes: a bucket of the
// coarser key alone held every divisor of a memory's address decoding that
// ended in the same two columns, each compared with every new one. A
// bucket holds the same divisors in the same order, less those that could
// not match, and a divisor's cubes change only while it is out of its
// bucket.
fx_key_t dd_key(const dd_divisor_t *d)
{
    const sm_row_t *c1 = d->cube1, *c2 = d->cube2;
    switch (d->type) {
    case 0: return {0, first_col(c1), last_col(c2), 0, 0};
    case 1:
    case 2: return {d->type, first_col(c1) / 2, last_col(c1) / 2, 0, 0};
    case 3: return {3, last_col(c1), last_col(c2), 0, 0, cubes_hash(c1, c2)};
    default: return {4, last_col(c1), last_col(c2), c1->length, c2->length, cubes_hash(c1, c2)};
    }
}

list_t *dd_bucket(fx_pass_t &P, const dd_divisor_t *d)
{
    list_t *&bucket = P.buckets[dd_key(d)];
    if (bucket == nullptr)
        bucket = list_create();
    return bucket;
}

// Whether candidate d is the divisor e (phase 1: d is e's complement).
bool dd_divisor_equal(const dd_divisor_t *d, const dd_divisor_t *e, int *phase)
{
    *phase = 0;
    switch (d->type) {
    case 0: return true;
    case 1:
        *phase = rows_equal(d->cube1, e->cube1) ? 0 : 1;
        return true;
    case 2: {
        bool first_same = first_col(d->cube1) == first_col(e->cube1);
        bool last_same = last_col(d->cube1) == last_col(e->cube1);
        int s = first_same + last_same;
        if (s == 0)
            return false;
        if (s == 2)
            return rows_equal(d->cube2, e->cube2);
        int matched = first_same ? first_col(d->cube1) : last_col(d->cube1);
        const sm_row_t *a = d->cube2, *b = e->cube2;
        if (first_col(a) / 2 != first_col(b) / 2 || last_col(a) / 2 != last_col(b) / 2)
            return false;
        if (sm_row_find(b, matched ^ 1) == nullptr)
            return false;
        if (std::abs(first_col(a) - first_col(b)) + std::abs(last_col(a) - last_col(b)) != 1)
            return false;
        *phase = 1;
        return true;
    }
    default:
        return first_col(d->cube2) == first_col(e->cube2) && rows_equal(d->cube1, e->cube1) &&
               rows_equal(d->cube2, e->cube2);
    }
}

void dd_enter(fx_pass_t &P, dd_divisor_t *d)
{
    list_t *bucket = dd_bucket(P, d);
    list_append(bucket, d, &d->bucket_handle);
}

// Adds candidate d for instance t: joins an equal divisor when the bucket
// holds one (d is then freed), else d becomes a divisor of its own.
dd_divisor_t *fx_add_divisor(fx_pass_t &P, dd_divisor_t *d, dd_instance_t *t)
{
    dd_classify(d);
    list_t *bucket = dd_bucket(P, d);
    for (list_item_t *it = bucket->first; it != nullptr; it = it->next) {
        dd_divisor_t *e = static_cast<dd_divisor_t *>(it->data);
        int phase = 0;
        if (dd_divisor_equal(d, e, &phase)) {
            t->phase = phase;
            inst_link_div(t, e);
            // The joined divisor's stored weight no longer counts every
            // occurrence.
            if (e->status == FX_WEIGHT_CURRENT)
                e->status = FX_WEIGHT_STALE;
            mark_dirty(P, e);
            div_free(P, d);
            return e;
        }
    }
    list_append(bucket, d, &d->bucket_handle);
    div_list(P, d);
    inst_link_div(t, d);
    return d;
}

// A new instance over two rows of one node; null when the pair gives no
// divisor (one cube contains the other) or the cube limits refuse it.
dd_instance_t *dd_instance_for(fx_pass_t &P, sm_row_t *first, sm_row_t *second, int node_index, bool limits)
{
    dd_divisor_t *d = div_new();
    int base = cubes_from_rows(d, first, second);
    // A cube that contains the other (or equals it) leaves an empty divisor
    // cube: 1 + c is no divisor worth a node.
    if (d->cube1->length == 0 || d->cube2->length == 0 ||
        (limits && (d->cube1->length > fx_settings.cube_limit1 || d->cube2->length > fx_settings.cube_limit2))) {
        div_free(P, d);
        return nullptr;
    }
    dd_instance_t *t = new dd_instance_t;
    t->row1 = first;
    t->row2 = second;
    t->node_index = node_index;
    t->base = base;
    fx_add_divisor(P, d, t);
    inst_link_rows(t);
    return t;
}

// The shorter row first; on equal length `later_on_tie` goes first.
void order_rows(sm_row_t *&a, sm_row_t *&b, sm_row_t *later_on_tie)
{
    if (a->length > b->length || (a->length == b->length && b == later_on_tie))
        std::swap(a, b);
}

fx_row_t *new_row_rec(int node_index)
{
    fx_row_t *rec = new fx_row_t;
    rec->instances = list_create();
    rec->node_index = node_index;
    return rec;
}

void free_row_rec(fx_row_t *rec)
{
    list_destroy(rec->instances);
    delete rec;
}

list_t *node_row_list(fx_pass_t &P, int index, bool create)
{
    if (index >= static_cast<int>(P.node_rows.size()))
        P.node_rows.resize(index + 1, nullptr);
    if (P.node_rows[index] == nullptr && create)
        P.node_rows[index] = list_create();
    return P.node_rows[index];
}

// Rows of the node's cubes, as the cube matrices of kernels number their
// literals, without element values.
std::vector<sm_row_t *> fx_build_cube_matrix(fx_pass_t &P, node_t *node)
{
    std::vector<int> fanin_index(node->nin);
    for (int i = 0; i < node->nin; i++) {
        fanin_index[i] = kernel_state_index(node->fanin[i]);
        FX_ASSERT(fanin_index[i] >= 0);
    }
    std::vector<sm_row_t *> rows;
    for (int c = 0; c < node->F->count; c++) {
        unsigned int *cube = node_get_cube(node, c);
        int r = P.next_row;
        bool any = false;
        for (int i = 0; i < node->nin; i++) {
            int lit = node_get_literal(cube, i);
            if (lit == NODE_LIT_POS) {
                matrix_insert(P, r, 2 * fanin_index[i]);
                any = true;
            } else if (lit == NODE_LIT_NEG) {
                matrix_insert(P, r, 2 * fanin_index[i] + 1);
                any = true;
            }
        }
        if (any) {
            P.next_row++;
            rows.push_back(sm_get_row(P.M, r));
        }
    }
    return rows;
}

void fx_generate_dd_divisors(fx_pass_t &P, int k, const std::vector<sm_row_t *> &rows)
{
    if (rows.size() == 1) {
        rows[0]->user_word = new_row_rec(k);
        return;
    }
    if (rows.empty())
        return;
    list_t *list = node_row_list(P, k, true);
    for (sm_row_t *r : rows) {
        fx_row_t *rec = new_row_rec(k);
        r->user_word = rec;
        list_append(list, r, &rec->node_row_handle);
    }
    for (size_t i = 0; i < rows.size(); i++) {
        for (size_t j = i + 1; j < rows.size(); j++) {
            sm_row_t *a = rows[i], *b = rows[j];
            order_rows(a, b, rows[j]);
            dd_instance_for(P, a, b, k, fx_settings.limit_switch != 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Weights
// ---------------------------------------------------------------------------

// Counted again only where one of its two columns changed since: the
// columns of a literal and its complement run through most rows of a wide
// table, and counting them for every divisor at every step was most of a
// long pass.
int fx_complement_bonus(fx_pass_t &P, dd_divisor_t *d)
{
    if (d->first_of[0] != d->cube1 || d->first_of[1] != d->cube2) {
        d->first_of[0] = d->cube1;
        d->first_of[1] = d->cube2;
        d->first_complement[0] = first_col(d->cube1) ^ 1;
        d->first_complement[1] = first_col(d->cube2) ^ 1;
    }
    int ca = d->first_complement[0], cb = d->first_complement[1];
    uint64_t va = column_version(P, ca), vb = column_version(P, cb);
    if (!fx_settings.recount_bonus && d->bonus_cols[0] == ca && d->bonus_cols[1] == cb && d->bonus_versions[0] == va &&
        d->bonus_versions[1] == vb)
        return d->bonus;
    sm_col_t *a = sm_get_col(P.M, ca);
    sm_col_t *b = sm_get_col(P.M, cb);
    d->bonus = a == nullptr || b == nullptr ? 0 : common_rows(a, b);
    d->bonus_cols[0] = ca;
    d->bonus_cols[1] = cb;
    d->bonus_versions[0] = va;
    d->bonus_versions[1] = vb;
    return d->bonus;
}

void div_delete_with_instances(fx_pass_t &P, dd_divisor_t *d)
{
    div_unbucket(d);
    div_unlist(d);
    for (list_item_t *it = d->instances->first; it != nullptr; it = it->next) {
        dd_instance_t *t = static_cast<dd_instance_t *>(it->data);
        inst_unlink_rows(t);
        delete t;
    }
    div_free(P, d);
}

// A divisor's weight with its complement bonus, its stored weight counted
// again when stale; 0 or less: the divisor goes.
int divisor_gain(fx_pass_t &P, dd_divisor_t *d)
{
    int g = d->type == 0 ? fx_complement_bonus(P, d) : 0;
    if (d->status != FX_WEIGHT_CURRENT) {
        long n = list_length(d->instances);
        long bases = 0;
        for (list_item_t *ti = d->instances->first; ti != nullptr; ti = ti->next)
            bases += static_cast<dd_instance_t *>(ti->data)->base;
        long w = (n - 1) * (d->cube1->length + d->cube2->length) + bases - n;
        d->weight = static_cast<int>(std::min<long>(w, FX_INFINITY));
        d->status = FX_WEIGHT_CURRENT;
    }
    return g + d->weight;
}

// The plain search: every divisor of the list weighed, those without
// instances, dead or of no gain removed, the first of the greatest gain
// taken. With `check`, each divisor removed or weighed otherwise than the
// heap files it counts a mismatch.
dd_divisor_t *fx_walk_dd_divisors(fx_pass_t &P, int *best_weight, long *mismatches)
{
    dd_divisor_t *best = nullptr;
    int best_w = 0;
    list_item_t *next = nullptr;
    for (list_item_t *it = P.divisors->first; it != nullptr; it = next) {
        next = it->next;
        dd_divisor_t *d = static_cast<dd_divisor_t *>(it->data);
        if (list_length(d->instances) == 0 || d->dead) {
            if (mismatches != nullptr)
                ++*mismatches;
            if (list_length(d->instances) == 0) {
                div_unbucket(d);
                div_free(P, d);
            } else {
                div_delete_with_instances(P, d);
            }
            continue;
        }
        int g = divisor_gain(P, d);
        if (g > 0) {
            if (mismatches != nullptr && (d->heap_pos < 0 || d->key != g))
                ++*mismatches;
            if (g > best_w) {
                best_w = g;
                best = d;
            }
        } else {
            if (mismatches != nullptr)
                ++*mismatches;
            div_delete_with_instances(P, d);
        }
    }
    *best_weight = best_w;
    return best;
}

// The divisors changed since the last search, in list order (the order
// the walk would free them in); their marks cleared.
std::vector<dd_divisor_t *> take_changed(fx_pass_t &P)
{
    for (int col : P.touched_cols) {
        P.col_touched[(size_t)col] = 0;
        for (const fx_listen_t &l : P.listeners[(size_t)col])
            mark_dirty(P, l.d);
    }
    P.touched_cols.clear();
    // Taken in place: the first search takes every divisor of the pass.
    std::vector<dd_divisor_t *> changed;
    changed.swap(P.dirty);
    size_t kept = 0;
    for (dd_divisor_t *d : changed)
        if (d != nullptr) {
            d->dirty_pos = -1;
            changed[kept++] = d;
        }
    changed.resize(kept);
    std::sort(changed.begin(), changed.end(),
              [](const dd_divisor_t *a, const dd_divisor_t *b) { return a->seq < b->seq; });
    return changed;
}

// The search the walk makes, by the heap: only the divisors changed since
// the last search are weighed (the others keep their gains: their
// instances, weights and bonus columns are as they were), so the heap's
// first is the walk's choice.
dd_divisor_t *fx_ordered_dd_divisor(fx_pass_t &P, int *best_weight)
{
    for (dd_divisor_t *d : take_changed(P)) {
        if (list_length(d->instances) == 0) {
            div_unbucket(d);
            div_free(P, d);
            continue;
        }
        if (d->dead) {
            div_delete_with_instances(P, d);
            continue;
        }
        if (d->type == 0) {
            // A bonus counts the complements of the cubes' columns.
            listen_to(P, d, 0, first_col(d->cube1) ^ 1);
            listen_to(P, d, 1, first_col(d->cube2) ^ 1);
        } else {
            unlisten(P, d, 0);
            unlisten(P, d, 1);
        }
        int g = divisor_gain(P, d);
        if (g > 0)
            heap_file(P, d, g);
        else
            div_delete_with_instances(P, d);
    }
    dd_divisor_t *best = P.heap.empty() ? nullptr : P.heap[0];
    *best_weight = best == nullptr ? 0 : best->key;
    return best;
}

dd_divisor_t *fx_best_dd_divisor(fx_pass_t &P, int *best_weight)
{
    // Marks hold from one search to the next.
    P.epoch++;
    if (fx_settings.plain_search == 1) {
        for (dd_divisor_t *d : take_changed(P))
            (void)d;
        return fx_walk_dd_divisors(P, best_weight, nullptr);
    }
    dd_divisor_t *best = fx_ordered_dd_divisor(P, best_weight);
    if (fx_settings.plain_search == 2) {
        int64_t seq = best == nullptr ? -1 : best->seq;
        int w = *best_weight;
        best = fx_walk_dd_divisors(P, best_weight, &fx_settings.search_mismatches);
        fx_settings.search_steps++;
        if ((best == nullptr ? -1 : best->seq) != seq || *best_weight != w)
            fx_settings.search_mismatches++;
    }
    return best;
}

// ---------------------------------------------------------------------------
// Single-cube candidates
// ---------------------------------------------------------------------------

bool col_exists(fx_pass_t &P, int col)
{
    return sm_get_col(P.M, col) != nullptr;
}

int pair_weight(fx_pass_t &P, int c1, int c2)
{
    return common_rows(sm_get_col(P.M, c1), sm_get_col(P.M, c2));
}

// The rows column c shares with every other column, in S.shared, counted
// along c's rows. A column is paired with every column activated before
// it, and a merge of the two columns per pair made the activation square
// in the number of columns (a wide multiplier's literals); its rows are few
// and short, so this gives the weights of all of c's pairs at once.
void count_shared_rows(fx_pass_t &P, fx_sd_state_t &S, int c)
{
    for (int t : S.touched)
        S.shared[(size_t)t] = 0;
    S.touched.clear();
    if (S.shared.size() < (size_t)P.M->cols_size)
        S.shared.resize((size_t)P.M->cols_size, 0);
    for (const sm_element_t *e = sm_get_col(P.M, c)->first; e != nullptr; e = e->next_in_col)
        for (const sm_element_t *f = sm_get_row(P.M, e->row)->first; f != nullptr; f = f->next_in_row)
            if (S.shared[(size_t)f->col]++ == 0)
                S.touched.push_back(f->col);
}

// The pair of c1 and c2 as a candidate when they share three rows or more;
// c1's shared rows were counted last.
void consider_counted_pair(fx_sd_state_t &S, int c1, int c2)
{
    int w = S.shared[(size_t)c2];
    if (w >= 3) {
        sd_pair_t *p = new sd_pair_t;
        p->col1 = c1;
        p->col2 = c2;
        p->weight = w;
        S.heap.insert(w, p);
    }
}

void refresh_columns(fx_pass_t &P, fx_sd_state_t &S)
{
    std::vector<fx_column_t> kept;
    for (const fx_column_t &c : S.columns)
        if (col_exists(P, c.col))
            kept.push_back(c);
    S.columns.swap(kept);
    auto by_count = [](const fx_column_t &a, const fx_column_t &b) { return a.count < b.count; };
    // The columns kept are in order already (the list is only ever sorted,
    // filtered and cut short): the new ones, sorted, are merged in after
    // their equals, as a stable sort of the whole list would place them.
    size_t listed = S.columns.size();
    bool in_order = std::is_sorted(S.columns.begin(), S.columns.end(), by_count);
    int last = P.M->last_col != nullptr ? P.M->last_col->index : -1;
    if (last != S.last_listed) {
        // The columns are listed in ascending index: those past the last
        // one listed lie at the end (walking the whole list for them, once
        // for each divisor made, was a large part of a long pass).
        sm_col_t *from = P.M->last_col;
        while (from != nullptr && from->prev != nullptr && from->prev->index > S.last_listed)
            from = from->prev;
        for (sm_col_t *c = from; c != nullptr; c = c->next)
            if (c->index > S.last_listed)
                S.columns.push_back({c->index, c->length});
        S.last_listed = last;
    }
    if (in_order) {
        auto middle = S.columns.begin() + static_cast<long>(listed);
        std::stable_sort(middle, S.columns.end(), by_count);
        std::inplace_merge(S.columns.begin(), middle, S.columns.end(), by_count);
    } else {
        std::stable_sort(S.columns.begin(), S.columns.end(), by_count);
    }
}

// The best two-literal cube whose saving beats w, or null.
sd_pair_t *fx_select_sd_pair(fx_pass_t &P, fx_sd_state_t &S, int w)
{
    int fresh = 0;
    int b = 0;
    for (;;) {
        if (!S.columns.empty()) {
            b = S.columns.back().count;
            if (w < b - 2) {
                size_t start = S.columns.size();
                while (start > 0 && S.columns[start - 1].count == b)
                    start--;
                std::vector<fx_column_t> group(S.columns.begin() + static_cast<long>(start), S.columns.end());
                S.columns.resize(start);
                for (size_t i = 0; i + 1 < group.size(); i++) {
                    count_shared_rows(P, S, group[i].col);
                    for (size_t j = i + 1; j < group.size(); j++)
                        consider_counted_pair(S, group[i].col, group[j].col);
                }
                std::vector<fx_column_t> still;
                for (const fx_column_t &a : S.activated)
                    if (col_exists(P, a.col))
                        still.push_back(a);
                S.activated.swap(still);
                if (!S.activated.empty())
                    for (const fx_column_t &g : group) {
                        count_shared_rows(P, S, g.col);
                        for (const fx_column_t &a : S.activated)
                            consider_counted_pair(S, g.col, a.col);
                    }
                S.activated.insert(S.activated.end(), group.begin(), group.end());
                fresh = 0;
            } else {
                fresh = 1;
                if (S.heap.count() == 0 || S.heap.max_key() - 2 <= w)
                    return nullptr;
            }
        } else {
            fresh = 1;
        }
        bool again = false;
        while (!again) {
            if (S.heap.count() == 0) {
                if (fresh)
                    return nullptr;
                again = true;
                break;
            }
            sd_pair_t *p = S.heap.remove_max();
            if (!col_exists(P, p->col1) || !col_exists(P, p->col2)) {
                delete p;
                continue;
            }
            int n = pair_weight(P, p->col1, p->col2);
            if (n < p->weight) {
                if (n > 2) {
                    p->weight = n;
                    S.heap.insert(n, p);
                } else {
                    delete p;
                }
                continue;
            }
            p->weight = n;
            if (n >= b && n - 2 > w)
                return p;
            if (n > 2)
                S.heap.insert(n, p);
            else
                delete p;
            if (fresh)
                return nullptr;
            again = true;
        }
    }
}

sd_pair_t *fx_best_sd_divisor(fx_pass_t &P, fx_sd_state_t &S, int w)
{
    if (P.M->nrows == 0)
        return nullptr;
    refresh_columns(P, S);
    return fx_select_sd_pair(P, S, w);
}

// ---------------------------------------------------------------------------
// Re-expression
// ---------------------------------------------------------------------------

// Re-expresses the distinct nodes of the given node indices with x and
// returns how many took it; a shortfall is reported.
int substitute_nodes(node_t *x, const std::vector<int> &node_indices, int use_complement, const char *where)
{
    std::vector<int> distinct;
    for (int i : node_indices)
        if (std::find(distinct.begin(), distinct.end(), i) == distinct.end())
            distinct.push_back(i);
    int done = 0;
    for (int i : distinct)
        done += node_substitute(kernel_state_node(i), x, use_complement) != 0;
    if (done != static_cast<int>(distinct.size()) && fx_settings.verbosity >= 1) {
        std::fprintf(command_output_stream, "warning: divided only %d of %d\n", done,
                     static_cast<int>(distinct.size()));
        std::fprintf(command_output_stream, "%s\n", where);
    }
    return done;
}

// Re-expresses the nodes with x; x joins the network with a new index when
// at least one node took it, else it is released and -1 returned.
int reexpress(fx_pass_t &P, node_t *x, const std::vector<int> &node_indices, int use_complement, const char *where)
{
    if (substitute_nodes(x, node_indices, use_complement, where) == 0) {
        node_release(x);
        return -1;
    }
    network_add_node(P.network, x);
    return kernel_state_add_node(x);
}

node_t *matrix_node(const std::vector<const sm_row_t *> &cubes)
{
    sm_matrix_t *m = sm_create();
    for (size_t r = 0; r < cubes.size(); r++)
        for (const sm_element_t *e = cubes[r]->first; e != nullptr; e = e->next_in_row)
            sm_insert(m, static_cast<int>(r), e->col);
    node_t *x = cube_matrix_to_node(m);
    sm_free(m);
    return x;
}

void fx_update_instance(fx_pass_t &P, dd_instance_t *t, int z);

// After the rows gained column z (and lost the two literals it stands for).
void fx_update_after_sd(fx_pass_t &P, const std::vector<sm_row_t *> &rows, int z)
{
    std::vector<dd_instance_t *> collected;
    for (sm_row_t *r : rows) {
        list_t *list = row_rec(r)->instances;
        while (list->first != nullptr) {
            dd_instance_t *t = static_cast<dd_instance_t *>(list->first->data);
            inst_unlink_rows(t);
            collected.push_back(t);
        }
    }
    for (dd_instance_t *t : collected) {
        inst_link_rows(t);
        fx_update_instance(P, t, z);
    }
}

void sd_extract(fx_pass_t &P, sd_pair_t *p)
{
    int a = p->col1, b = p->col2;
    std::vector<sm_row_t *> rows = rows_with_both(P.M, a, b);
    sm_row_t *cube = sm_row_new();
    sm_row_insert(cube, a);
    sm_row_insert(cube, b);
    node_t *x = matrix_node({cube});
    sm_row_free(cube);
    std::vector<int> nodes;
    for (sm_row_t *r : rows)
        nodes.push_back(row_rec(r)->node_index);
    int k = reexpress(P, x, nodes, 0, "In sd_reexpress");
    if (k < 0)
        return; // nothing changed in the network; the model stays as it is
    int z = 2 * k;
    for (sm_row_t *r : rows)
        matrix_insert(P, r->index, z);
    for (sm_row_t *r : rows) {
        matrix_remove(P, r->index, a);
        matrix_remove(P, r->index, b);
    }
    fx_update_after_sd(P, rows, z);
}

// ---------------------------------------------------------------------------
// Updates after a single-cube extraction
// ---------------------------------------------------------------------------

bool cubes_usable(const dd_divisor_t *d)
{
    return d->cube1->length > 0 && d->cube2->length > 0;
}

// Gives a divisor made during an update its cubes, list place and bucket.
void finalise_divisor(fx_pass_t &P, dd_divisor_t *n)
{
    if (list_length(n->instances) == 0) {
        div_free(P, n);
        return;
    }
    dd_instance_t *t = static_cast<dd_instance_t *>(n->instances->first->data);
    cubes_from_rows(n, t->row1, t->row2);
    div_list(P, n);
    if (n->cube1->length > n->cube2->length)
        std::swap(n->cube1, n->cube2);
    if (!cubes_usable(n)) {
        n->dead = 1;
        return;
    }
    dd_classify(n);
    dd_enter(P, n);
}

void move_instance(dd_instance_t *t, dd_divisor_t *to, int phase)
{
    inst_unlink_div(t);
    t->phase = phase;
    inst_link_div(t, to);
}

void split_divisor(fx_pass_t &P, dd_divisor_t *d, int z)
{
    d->status = FX_WEIGHT_STALE;
    mark_dirty(P, d);
    bool two = d->type == 1 || d->type == 2;
    dd_divisor_t *n1 = div_new();
    set_mark(P, n1, FX_MARK_SPLIT);
    dd_divisor_t *n2 = nullptr;
    if (two) {
        n2 = div_new();
        set_mark(P, n2, FX_MARK_SPLIT);
    }
    std::vector<dd_instance_t *> moving;
    for (list_item_t *it = d->instances->first; it != nullptr; it = it->next) {
        dd_instance_t *t = static_cast<dd_instance_t *>(it->data);
        if (sm_row_find(t->row1, z) != nullptr || sm_row_find(t->row2, z) != nullptr)
            moving.push_back(t);
    }
    for (dd_instance_t *t : moving) {
        t->base--;
        if (two && t->phase == 1)
            move_instance(t, n2, 0);
        else
            move_instance(t, n1, t->phase);
    }
    if (list_length(d->instances) == 0) {
        div_unbucket(d);
        div_unlist(d);
        div_free(P, d);
    }
    finalise_divisor(P, n1);
    if (n2 != nullptr)
        finalise_divisor(P, n2);
}

void reshape_divisor(fx_pass_t &P, dd_divisor_t *d)
{
    div_unbucket(d);
    d->status = FX_WEIGHT_STALE;
    mark_dirty(P, d);
    if (d->type == 1 || d->type == 2) {
        dd_divisor_t *n2 = div_new();
        set_mark(P, n2, FX_MARK_RESHAPED);
        std::vector<dd_instance_t *> moving;
        for (list_item_t *it = d->instances->first; it != nullptr; it = it->next)
            if (static_cast<dd_instance_t *>(it->data)->phase == 1)
                moving.push_back(static_cast<dd_instance_t *>(it->data));
        for (dd_instance_t *t : moving)
            move_instance(t, n2, 0);
        finalise_divisor(P, n2);
    }
    if (list_length(d->instances) == 0) {
        div_unlist(d);
        div_free(P, d);
        return;
    }
    dd_instance_t *t = static_cast<dd_instance_t *>(d->instances->first->data);
    cubes_from_rows(d, t->row1, t->row2);
    if (d->cube1->length > d->cube2->length)
        std::swap(d->cube1, d->cube2);
    if (!cubes_usable(d)) {
        d->dead = 1;
        return;
    }
    dd_classify(d);
    dd_enter(P, d);
}

void fx_update_instance(fx_pass_t &P, dd_instance_t *t, int z)
{
    dd_divisor_t *d = t->divisor;
    switch (mark_of(P, d)) {
    case FX_MARK_NONE: {
        int h = (sm_row_find(t->row1, z) != nullptr) + (sm_row_find(t->row2, z) != nullptr);
        if (h == 2) {
            t->base--;
            d->weight--;
            mark_dirty(P, d);
            set_mark(P, d, FX_MARK_ADJUSTED);
        } else if (h == 1) {
            int c = common_count(t->row1, t->row2);
            if (c < t->base) {
                set_mark(P, d, FX_MARK_SPLIT);
                split_divisor(P, d, z);
            } else if (c == t->base) {
                set_mark(P, d, FX_MARK_RESHAPED);
                reshape_divisor(P, d);
            } else {
                node_fatal_error(FX_FILE, __LINE__, "This is impossible\n");
            }
        } else {
            node_fatal_error(FX_FILE, __LINE__, "This is not impossible \n");
        }
        break;
    }
    case FX_MARK_ADJUSTED:
        t->base--;
        d->weight--;
        mark_dirty(P, d);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Double-cube extraction
// ---------------------------------------------------------------------------

sm_row_t *new_matrix_row(fx_pass_t &P, const sm_row_t *cols, int extra, int node_index)
{
    int r = P.next_row++;
    for (const sm_element_t *e = cols->first; e != nullptr; e = e->next_in_row)
        matrix_insert(P, r, e->col);
    if (extra >= 0)
        matrix_insert(P, r, extra);
    sm_row_t *row = sm_get_row(P.M, r);
    row->user_word = new_row_rec(node_index);
    return row;
}

void delete_matrix_row(fx_pass_t &P, sm_row_t *row)
{
    fx_row_t *rec = row_rec(row);
    if (rec->node_row_handle != nullptr)
        list_remove_item(rec->node_row_handle, nullptr);
    free_row_rec(rec);
    row->user_word = nullptr;
    matrix_delete_row(P, row);
}

// Pairs a new row of a node with one of its rows: the instance joins an
// equal divisor, or (when new divisors are allowed) makes one.
void pair_new_row(fx_pass_t &P, sm_row_t *a, sm_row_t *b, sm_row_t *later_on_tie, int node_index, bool make_new)
{
    order_rows(a, b, later_on_tie);
    if (make_new) {
        dd_instance_for(P, a, b, node_index, false);
        return;
    }
    dd_divisor_t *d = div_new();
    int base = cubes_from_rows(d, a, b);
    if (!cubes_usable(d)) {
        div_free(P, d);
        return;
    }
    dd_classify(d);
    list_t *bucket = dd_bucket(P, d);
    for (list_item_t *it = bucket->first; it != nullptr; it = it->next) {
        dd_divisor_t *e = static_cast<dd_divisor_t *>(it->data);
        int phase = 0;
        if (dd_divisor_equal(d, e, &phase)) {
            dd_instance_t *t = new dd_instance_t;
            t->row1 = a;
            t->row2 = b;
            t->node_index = node_index;
            t->base = base;
            t->phase = phase;
            inst_link_div(t, e);
            inst_link_rows(t);
            if (e->status == FX_WEIGHT_CURRENT)
                e->status = FX_WEIGHT_STALE;
            mark_dirty(P, e);
            break;
        }
    }
    div_free(P, d);
}

void dd_extract(fx_pass_t &P, dd_divisor_t *d)
{
    node_t *x = matrix_node({d->cube1, d->cube2});
    std::vector<int> nodes;
    std::vector<dd_instance_t *> instances;
    for (list_item_t *it = d->instances->first; it != nullptr; it = it->next) {
        dd_instance_t *t = static_cast<dd_instance_t *>(it->data);
        instances.push_back(t);
        nodes.push_back(t->node_index);
    }
    int k = reexpress(P, x, nodes, d->type == 1 || d->type == 2, "In dd_reexpress");
    if (k < 0) {
        // No node took the divisor: the network is unchanged, so only the
        // divisor leaves the model.
        div_delete_with_instances(P, d);
        return;
    }
    new_matrix_row(P, d->cube1, -1, k);
    new_matrix_row(P, d->cube2, -1, k);
    std::vector<sm_row_t *> fresh;
    for (dd_instance_t *t : instances) {
        sm_row_t *common = sm_row_intersection(t->row1, t->row2);
        fresh.push_back(new_matrix_row(P, common, 2 * k + t->phase, t->node_index));
        sm_row_free(common);
    }

    // Every instance on the rows that go, then the rows themselves.
    std::vector<sm_row_t *> going;
    for (dd_instance_t *t : instances)
        for (sm_row_t *row : {t->row1, t->row2})
            if (std::find(going.begin(), going.end(), row) == going.end())
                going.push_back(row);
    std::vector<dd_instance_t *> collected;
    for (sm_row_t *row : going) {
        fx_row_t *rec = row_rec(row);
        while (rec->instances->first != nullptr) {
            dd_instance_t *u = static_cast<dd_instance_t *>(rec->instances->first->data);
            inst_unlink_rows(u);
            collected.push_back(u);
        }
    }
    for (sm_row_t *row : going)
        delete_matrix_row(P, row);
    for (dd_instance_t *u : collected) {
        dd_divisor_t *owner = u->divisor;
        inst_unlink_div(u);
        owner->status = FX_WEIGHT_STALE;
        mark_dirty(P, owner);
        delete u;
        if (!P.one_level && owner != d && list_length(owner->instances) == 0) {
            div_unbucket(owner);
            div_unlist(owner);
            div_free(P, owner);
        }
    }

    int type = d->type;
    int p = first_col(d->cube1), q = first_col(d->cube2);
    std::vector<sm_row_t *> complements;
    if (type == 0)
        complements = rows_with_both(P.M, p ^ 1, q ^ 1);
    div_unbucket(d);
    div_unlist(d);
    div_free(P, d);
    if (!complements.empty()) {
        std::vector<int> cnodes;
        for (sm_row_t *r : complements)
            cnodes.push_back(row_rec(r)->node_index);
        substitute_nodes(kernel_state_node(k), cnodes, 1, "In sd_reexpress");
        int zc = 2 * k + 1;
        for (sm_row_t *r : complements)
            matrix_insert(P, r->index, zc);
        for (sm_row_t *r : complements) {
            matrix_remove(P, r->index, p ^ 1);
            matrix_remove(P, r->index, q ^ 1);
        }
        fx_update_after_sd(P, complements, zc);
    }

    if (P.one_level) {
        for (size_t i = 0; i < fresh.size(); i++) {
            fx_row_t *rec = row_rec(fresh[i]);
            list_append(node_row_list(P, rec->node_index, true), fresh[i], &rec->node_row_handle);
            for (size_t j = i + 1; j < fresh.size(); j++)
                if (row_rec(fresh[j])->node_index == rec->node_index)
                    pair_new_row(P, fresh[i], fresh[j], fresh[j], rec->node_index, false);
        }
    } else {
        for (sm_row_t *row : fresh) {
            fx_row_t *rec = row_rec(row);
            list_t *list = node_row_list(P, rec->node_index, true);
            for (list_item_t *it = list->first; it != nullptr; it = it->next) {
                sm_row_t *old = static_cast<sm_row_t *>(it->data);
                // On equal length the row already listed goes first.
                pair_new_row(P, old, row, old, rec->node_index, true);
            }
            list_append(list, row, &rec->node_row_handle);
        }
    }
}

void fast_extract_loop(fx_pass_t &P)
{
    fx_sd_state_t S;
    for (;;) {
        int w = -1;
        dd_divisor_t *best = nullptr;
        if (list_length(P.divisors) > 0)
            best = fx_best_dd_divisor(P, &w);
        sd_pair_t *pair = fx_best_sd_divisor(P, S, w);
        if (pair != nullptr) {
            if (pair->weight <= 1) {
                delete pair;
                break;
            }
            sd_extract(P, pair);
            delete pair;
        } else if (best != nullptr && w >= 0) {
            dd_extract(P, best);
        } else {
            break;
        }
    }
    for (size_t i = 1; i < S.heap.a.size(); i++)
        delete S.heap.a[i].item;
}

void free_pass(fx_pass_t &P)
{
    // Each divisor leaves the list as it is freed (its item goes with it).
    while (P.divisors->first != nullptr) {
        dd_divisor_t *d = static_cast<dd_divisor_t *>(P.divisors->first->data);
        for (list_item_t *ti = d->instances->first; ti != nullptr; ti = ti->next)
            delete static_cast<dd_instance_t *>(ti->data);
        div_free(P, d);
    }
    list_destroy(P.divisors);
    for (auto &entry : P.buckets)
        list_destroy(entry.second);
    for (list_t *list : P.node_rows)
        if (list != nullptr)
            list_destroy(list);
    for (sm_row_t *r = P.M->first_row; r != nullptr; r = r->next)
        if (r->user_word != nullptr)
            free_row_rec(row_rec(r));
    sm_free(P.M);
}

} // namespace

void fx_extract_pass(network_t *network, const std::vector<node_t *> &nodes, int one_level)
{
    fx_pass_t P;
    P.network = network;
    P.M = sm_create();
    P.one_level = one_level;
    P.divisors = list_create_borrowing();
    for (node_t *node : nodes) {
        int k = kernel_state_index(node);
        FX_ASSERT(k >= 0);
        std::vector<sm_row_t *> rows = fx_build_cube_matrix(P, node);
        fx_generate_dd_divisors(P, k, rows);
    }
    fast_extract_loop(P);
    free_pass(P);
}

// ---------------------------------------------------------------------------
// Level preservation
// ---------------------------------------------------------------------------

std::unordered_map<node_t *, int> fx_level_limits(network_t *network, int highest)
{
    std::unordered_map<node_t *, int> limits;
    array_t *order = network_dfs_from_input(network);
    for (int i = 0; i < array_n(order); i++) {
        node_t *n = array_fetch(node_t *, order, i);
        if (n->type == PRIMARY_INPUT)
            continue;
        if (n->type == PRIMARY_OUTPUT) {
            limits[n] = highest;
            continue;
        }
        int least = highest;
        node_fanout_gen_t *gen;
        node_t *fo;
        foreach_fanout(n, gen, fo) {
            auto it = limits.find(fo);
            FX_ASSERT(it != limits.end());
            least = std::min(least, it->second);
        }
        FX_ASSERT(least - 1 >= 0);
        limits[n] = least - 1;
    }
    array_release(order);
    return limits;
}

namespace {

int level_entry(hash_table_t *levels, node_t *node)
{
    if (node->type == PRIMARY_INPUT)
        return 0;
    void *value = nullptr;
    FX_ASSERT(hash_table_lookup(levels, node, &value) != 0);
    return static_cast<int>(reinterpret_cast<intptr_t>(value));
}

int node_level(hash_table_t *levels, node_t *node)
{
    int level = 0;
    for (int i = 0; i < node->nin; i++)
        level = std::max(level, level_entry(levels, node->fanin[i]));
    return level + 1;
}

} // namespace

void fx_repair_levels(network_t *network, hash_table_t *levels, const std::unordered_map<node_t *, int> &limits)
{
    array_t *order = network_dfs(network);
    for (int i = 0; i < array_n(order); i++) {
        node_t *n = array_fetch(node_t *, order, i);
        if (n->type == PRIMARY_INPUT)
            continue;
        int level = node_level(levels, n);
        auto lim = limits.find(n);
        if (lim != limits.end()) {
            while (level > lim->second) {
                bool absorbed = false;
                for (int pin = 0; pin < n->nin; pin++) {
                    node_t *f = n->fanin[pin];
                    if (f->type == PRIMARY_INPUT || level_entry(levels, f) <= lim->second - 1)
                        continue;
                    FX_ASSERT(limits.find(f) == limits.end());
                    node_absorb_fanin(n, f);
                    absorbed = true;
                    break;
                }
                FX_ASSERT(absorbed);
                level = node_level(levels, n);
            }
        }
        hash_table_insert(levels, n, reinterpret_cast<void *>(static_cast<intptr_t>(level)));
    }
    array_release(order);
}
