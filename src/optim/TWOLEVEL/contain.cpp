// Containment on set families: dropping duplicate, contained and containing
// sets, uniting minimal families, merging under a mask, cover intersection.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "optim/TWOLEVEL/twolevel_private.h"
#include "util/util.h"

void cube_sort(void *base, size_t n, size_t size, set_compare_fn compare)
{
    if (n < 2) return;
    sort_records(base, (int)n, (int)size, compare);
}

set_t *sf_pointer_list(const cover_t *A)
{
    set_t *list = tl_alloc_array<set_t>((size_t)A->count + 1);
    int i = 0;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) list[i++] = p;
    list[i] = nullptr;
    return list;
}

set_t *sf_sorted_list(cover_t *A, set_compare_fn compare)
{
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) set_put_key(p, (unsigned)set_count(p));
    set_t *list = sf_pointer_list(A);
    cube_sort(list, (size_t)A->count, sizeof(set_t), compare);
    return list;
}

cover_t *sf_from_list(set_t *list, int n, int sf_size)
{
    cover_t *R = sf_create(n, sf_size);
    for (int i = 0; i < n; i++) {
        set_t d = sf_set(R, i);
        set_assign(d, list[i]);
    }
    R->count = n;
    tl_free(list);
    return R;
}

int setlist_drop_equal(set_t *list, set_compare_fn compare)
{
    if (!list[0]) return 0;
    set_t *out = list;
    set_t *p = list;
    while (*p) {
        // Keep the last of a run of equal neighbours.
        if (p[1] && compare(p, p + 1) == 0) {
            p++;
            continue;
        }
        *out++ = *p++;
    }
    *out = nullptr;
    return (int)(out - list);
}

int setlist_merge_equal_masked(set_t *list, set_compare_fn compare)
{
    if (!list[0]) return 0;
    set_t *out = list;
    set_t *current = out++;
    for (set_t *p = list + 1; *p; ++p) {
        if (compare(current, p) == 0) {
            set_unite(*current, *current, *p);
        } else {
            *out = *p;
            current = out++;
        }
    }
    *out = nullptr;
    return (int)(out - list);
}

// A set is dropped when a set of an earlier size group holds it (contains
// it, or for the minimal family lies in it), kept or not: a dropped holder
// is itself held by a kept set of a group before its own. On long lists the
// holders are found through an index of parts. Dropping contained sets
// files each set under the parts it lacks (among the parts some set of the
// list has): q holds a exactly when every part q lacks is one a lacks too,
// and cubes lack few parts where they have few literals. Dropping
// containing sets files each set under the parts it has: q lies in a
// exactly when every part q has is one a has too, and the sets of a minimal
// family (the columns of a cover) are small. Each query takes the cheaper of
// that index and the pass over the kept sets; both give the same answer.
enum { DROP_INDEX_MIN = 48 };
// The pairs across two contained-free parts compared directly: at most this
// many, and this many per set of the join (past that the indexed pass over
// the join costs less).
enum : long { ACROSS_PAIRS_MAX = 1L << 23, ACROSS_PAIRS_PER_SET = 1024 };
// Groups of fewer kept sets are scanned rather than walked as a trie.
enum { TRIE_MIN = 32 };

namespace {
struct drop_index_t {
    std::vector<int> start, holder, need;
    std::vector<unsigned> stamp, count;
    std::vector<set_word_t> universe;
    unsigned query = 0;
};
} // namespace

// The parts under which a set is filed: those it lacks among the universe's
// (q holds a when q's lie among a's), or those it has (q lies in a when q's
// lie among a's).
template <bool Containing> static inline set_word_t index_parts(const set_word_t *u, const set_word_t *a, int w)
{
    return Containing ? a[w] : u[w] & ~a[w];
}

template <bool Containing> static inline bool holds(const set_word_t *q, const set_word_t *a)
{
    return Containing ? set_is_subset(q, a) : set_is_subset(a, q);
}

template <bool Containing> static bool drop_with_index(set_t *list, int n, int words, drop_index_t &ix)
{
    ix.universe.assign((size_t)words + 1, 0);
    for (int i = 0; i < n; i++)
        for (int w = 1; w <= words; w++) ix.universe[(size_t)w] |= list[i][w];
    const set_word_t *u = ix.universe.data();
    int parts = words * 32;
    ix.start.assign((size_t)parts + 1, 0);
    ix.need.assign((size_t)n, 0);
    long entries = 0;
    for (int i = 0; i < n; i++) {
        int c = 0;
        for (int w = 1; w <= words; w++)
            for (set_word_t x = index_parts<Containing>(u, list[i], w); x != 0; x &= x - 1) {
                ix.start[(size_t)(((w - 1) << 5) + __builtin_ctz(x)) + 1]++;
                c++;
            }
        ix.need[(size_t)i] = c;
        entries += c;
        if (entries > (long)n * (long)n / 4) return false;
    }
    // A query walks the holders of every part its set lacks, so all queries
    // together cost about the sum of the squared list lengths; where that is
    // not well below the pairwise pass, the pairwise pass is the one to run.
    long work = 0;
    for (int k = 0; k < parts; k++) work += (long)ix.start[(size_t)k + 1] * ix.start[(size_t)k + 1];
    if (entries > (long)n * (long)n / 4 || work > (long)n * (long)n / 4) return false;
    for (int k = 0; k < parts; k++) ix.start[(size_t)k + 1] += ix.start[(size_t)k];
    ix.holder.assign((size_t)entries, 0);
    std::vector<int> fill(ix.start.begin(), ix.start.end() - 1);
    for (int i = 0; i < n; i++)
        for (int w = 1; w <= words; w++)
            for (set_word_t x = index_parts<Containing>(u, list[i], w); x != 0; x &= x - 1)
                ix.holder[(size_t)fill[(size_t)(((w - 1) << 5) + __builtin_ctz(x))]++] = i;
    ix.stamp.assign((size_t)n, 0);
    ix.count.assign((size_t)n, 0);
    ix.query = 0;

    std::vector<char> keep((size_t)n, 0);
    int group_start = 0; // first index of the current size group
    int first_full = -1; // first set filed under no part: it holds every set
    unsigned current = ~0u;
    int kept_before = 0; // kept sets before the current group
    int kept = 0;
    for (int i = 0; i < n; i++) {
        set_t a = list[i];
        unsigned key = set_get_key(a);
        if (key != current) {
            current = key;
            group_start = i;
            kept_before = kept;
        }
        bool held = first_full >= 0 && first_full < group_start;
        if (!held && group_start > 0) {
            long cost = 0;
            for (int w = 1; w <= words; w++)
                for (set_word_t x = index_parts<Containing>(u, a, w); x != 0; x &= x - 1) {
                    int k = ((w - 1) << 5) + __builtin_ctz(x);
                    cost += ix.start[(size_t)k + 1] - ix.start[(size_t)k];
                }
            if (cost > (long)kept_before * 2) {
                for (int q = 0; q < group_start && !held; q++)
                    if (keep[(size_t)q] && holds<Containing>(list[q], a)) held = true;
            } else {
                if (++ix.query == 0) {
                    std::fill(ix.stamp.begin(), ix.stamp.end(), 0u);
                    ix.query = 1;
                }
                for (int w = 1; w <= words && !held; w++)
                    for (set_word_t x = index_parts<Containing>(u, a, w); x != 0 && !held; x &= x - 1) {
                        int k = ((w - 1) << 5) + __builtin_ctz(x);
                        for (int e = ix.start[(size_t)k]; e < ix.start[(size_t)k + 1]; e++) {
                            int q = ix.holder[(size_t)e];
                            if (q >= group_start) break; // holders are in list order
                            if (ix.stamp[(size_t)q] != ix.query) {
                                ix.stamp[(size_t)q] = ix.query;
                                ix.count[(size_t)q] = 0;
                            }
                            if ((int)++ix.count[(size_t)q] == ix.need[(size_t)q]) {
                                held = true;
                                break;
                            }
                        }
                    }
            }
        }
        if (ix.need[(size_t)i] == 0 && first_full < 0) first_full = i;
        if (!held) {
            keep[(size_t)i] = 1;
            kept++;
        }
    }
    set_t *out = list;
    for (int i = 0; i < n; i++)
        if (keep[(size_t)i]) *out++ = list[i];
    *out = nullptr;
    return true;
}

// Where the size groups are few and close together (a large minimal family
// of sets of one or two sizes, or the cubes made from it), almost every set
// lacks or has too many parts for the index to pay, and the pairwise pass
// compares every set with every kept set of another group. But a set q of
// a group d elements away that holds a differs from a in exactly d parts:
// those a has beyond q (for the minimal family) or those q has beyond a
// (for the maximal one, among the universe's parts). So q is found by its
// content, a hash of a with d of those parts taken out or put in, after at
// most C(m, d) probes for the m candidate parts. Each earlier group takes
// the cheaper of the probes and the scan of its kept sets; both give the
// same answer. Holds only where each key is its set's size, as the sorted
// lists of the passes have it.
namespace {
struct neighbour_pass_t {
    std::vector<uint64_t> hash; // content hash per set of the list
    std::vector<int> slot;      // open addressing over hash, the set's index or -1
    size_t mask = 0;
    std::vector<int> kept;      // kept sets in list order
    struct group_t {
        unsigned key;
        int kept_begin, kept_end;
        int root;     // its trie, or -1 until a query first needs it
        bool ordered; // each child list of the trie has its items in descending order
        long scanned; // sets compared by scans of the group before its trie was built
    };
    std::vector<group_t> groups;
    std::vector<int> parts;
    // Tries of the groups' kept sets over their items (the parts a set has
    // for the minimal family, those it lacks among the universe's for the
    // maximal one), highest item first; a node's children are a list,
    // latest first.
    struct node_t {
        int item, child, sibling;
    };
    std::vector<node_t> nodes;
    std::vector<set_word_t> common;         // per node: the items every set below it has, words each
    std::vector<set_word_t> items;          // the items of the set asked about
    std::vector<set_word_t> filed;          // the items of the set being filed
    std::vector<int> rank;                  // per part: its place among the items of the set asked about, or -1
    std::vector<std::pair<int, int>> stack; // node and depth of the trie walk
};

inline uint64_t part_term(int k)
{
    uint64_t z = (uint64_t)k * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// C(m, d), or cap when larger.
inline long binomial_capped(int m, int d, long cap)
{
    if (d < 0 || d > m) return 0;
    if (d > m - d) d = m - d;
    long r = 1;
    for (int i = 1; i <= d; i++) {
        r = r * (m - d + i) / i; // exact: r is C(m - d + i, i) after the step
        if (r > cap) return cap;
    }
    return r;
}
} // namespace

template <bool Containing> static bool drop_with_neighbours(set_t *list, int n, int words, neighbour_pass_t &np)
{
    for (int i = 0; i < n; i++) {
        unsigned key = set_get_key(list[i]);
        if ((int)key != set_count(list[i])) return false;
        if (i > 0 && (Containing ? key < set_get_key(list[i - 1]) : key > set_get_key(list[i - 1]))) return false;
    }
    std::vector<set_word_t> universe((size_t)words + 1, 0);
    for (int i = 0; i < n; i++)
        for (int w = 1; w <= words; w++) universe[(size_t)w] |= list[i][w];
    const set_word_t *u = universe.data();
    np.hash.assign((size_t)n, 0);
    for (int i = 0; i < n; i++) {
        uint64_t h = 0;
        for (int w = 1; w <= words; w++)
            for (set_word_t x = list[i][w]; x != 0; x &= x - 1) h += part_term(((w - 1) << 5) + __builtin_ctz(x));
        np.hash[(size_t)i] = h;
    }
    size_t slots = 16;
    while (slots < 2 * (size_t)n) slots *= 2;
    np.slot.assign(slots, -1);
    np.mask = slots - 1;
    np.kept.clear();
    np.groups.clear();

    auto insert = [&](int id) {
        size_t s = (size_t)np.hash[(size_t)id] & np.mask;
        while (np.slot[s] >= 0) s = (s + 1) & np.mask;
        np.slot[s] = id;
    };
    set_t a = nullptr;
    unsigned target = 0;
    bool held = false;
    auto probe = [&](uint64_t h) {
        for (size_t s = (size_t)h & np.mask; np.slot[s] >= 0; s = (s + 1) & np.mask) {
            int q = np.slot[(size_t)s];
            if (np.hash[(size_t)q] == h && set_get_key(list[q]) == target && holds<Containing>(list[q], a)) {
                held = true;
                return;
            }
        }
    };
    // Takes out (or puts in) d more of the candidate parts from position
    // `from` on.
    auto enumerate = [&](auto &self, size_t from, int d, uint64_t h) -> void {
        if (d == 0) {
            probe(h);
            return;
        }
        for (size_t k = from; k + (size_t)d <= np.parts.size() && !held; k++)
            self(self, k + 1, d - 1, Containing ? h - part_term(np.parts[k]) : h + part_term(np.parts[k]));
    };

    // A group's trie is built when a query first needs it: the last group
    // is never asked, and it is often most of the list.
    np.nodes.clear();
    np.common.clear();
    np.items.assign((size_t)words + 1, 0);
    np.filed.assign((size_t)words + 1, 0);
    auto build_trie = [&](neighbour_pass_t::group_t &grp) {
        grp.root = (int)np.nodes.size();
        grp.ordered = true;
        np.nodes.push_back({-1, -1, -1});
        np.common.resize(np.nodes.size() * (size_t)words);
        for (int k = grp.kept_begin; k < grp.kept_end; k++) {
            const set_word_t *q = list[np.kept[(size_t)k]];
            for (int w = 1; w <= words; w++) np.filed[(size_t)w] = Containing ? q[w] : u[w] & ~q[w];
            int at = grp.root;
            for (int w = words; w >= 1; w--)
                for (set_word_t x = Containing ? q[w] : u[w] & ~q[w]; x != 0;) {
                    int b = 31 - __builtin_clz(x);
                    x &= ~(set_word_t{1} << b);
                    int item = ((w - 1) << 5) + b;
                    // The group is sorted by content, so the sets sharing a
                    // prefix come together and the child to follow, if
                    // any, is the latest; out of order a set only takes a
                    // branch of its own.
                    int c = np.nodes[(size_t)at].child;
                    if (c >= 0 && np.nodes[(size_t)c].item == item) {
                        at = c;
                        set_word_t *common = &np.common[(size_t)at * (size_t)words];
                        for (int v = 1; v <= words; v++) common[v - 1] &= np.filed[(size_t)v];
                        continue;
                    }
                    if (c >= 0 && np.nodes[(size_t)c].item > item) grp.ordered = false;
                    np.nodes.push_back({item, -1, c});
                    at = np.nodes[(size_t)at].child = (int)np.nodes.size() - 1;
                    np.common.insert(np.common.end(), np.filed.begin() + 1, np.filed.end());
                }
        }
    };
    np.rank.assign((size_t)words * 32, -1);
    int universe_count = 0;
    for (int w = 1; w <= words; w++) universe_count += word_count_bits(u[w]);
    // The items of each set of a group: its size, or the universe's parts
    // it lacks.
    auto items_of = [&](const neighbour_pass_t::group_t &grp) {
        return Containing ? (int)grp.key : universe_count - (int)grp.key;
    };
    // Walks the trie of a group for a path of items all among a's: a set
    // that holds a. The walk leaves a child whose item a lacks, or below
    // which a has too few items to complete a path of the group's length.
    // Gives up (-1) after `budget` steps.
    auto walk = [&](const neighbour_pass_t::group_t &grp, long budget) -> int {
        const int length = items_of(grp);
        np.stack.clear();
        np.stack.push_back({grp.root, 0});
        while (!np.stack.empty()) {
            auto [node, depth] = np.stack.back();
            np.stack.pop_back();
            if (depth == length) return 1;
            for (int c = np.nodes[(size_t)node].child; c >= 0; c = np.nodes[(size_t)c].sibling) {
                if (--budget < 0) return -1;
                int r = np.rank[(size_t)np.nodes[(size_t)c].item];
                if (r >= length - depth - 1) {
                    const set_word_t *common = &np.common[(size_t)c * (size_t)words];
                    bool fits = true;
                    for (int w = 1; w <= words && fits; w++) fits = (common[w - 1] & ~np.items[(size_t)w]) == 0;
                    if (fits) np.stack.push_back({c, depth + 1});
                } else if (r >= 0 && grp.ordered)
                    break; // the later children's items are lower still
            }
        }
        return 0;
    };

    for (int i = 0; i < n; i++) {
        a = list[i];
        unsigned key = set_get_key(a);
        if (np.groups.empty() || np.groups.back().key != key) {
            if (!np.groups.empty())
                for (int k = np.groups.back().kept_begin; k < np.groups.back().kept_end; k++) insert(np.kept[(size_t)k]);
            np.groups.push_back({key, (int)np.kept.size(), (int)np.kept.size(), -1, false, 0});
        }
        held = false;
        np.parts.clear();
        for (int w = 1; w <= words; w++)
            for (set_word_t x = Containing ? a[w] : u[w] & ~a[w]; x != 0; x &= x - 1)
                np.parts.push_back(((w - 1) << 5) + __builtin_ctz(x));
        bool ranked = false;
        for (int w = 1; w <= words; w++) np.items[(size_t)w] = Containing ? a[w] : u[w] & ~a[w];
        // The nearest groups first: their sets are the fewest probes away.
        for (size_t g = np.groups.size() - 1; g-- > 0 && !held;) {
            neighbour_pass_t::group_t &grp = np.groups[g];
            long scan = grp.kept_end - grp.kept_begin;
            if (scan == 0) continue;
            int d = Containing ? (int)key - (int)grp.key : (int)grp.key - (int)key;
            long probes = binomial_capped((int)np.parts.size(), d, scan);
            if (probes == 0) continue; // too few candidate parts: no set there holds a
            if (probes * 4 < scan) {
                target = grp.key;
                enumerate(enumerate, 0, d, np.hash[(size_t)i]);
                continue;
            }
            // A large group far away: a set there holding a is a path of
            // a's items in the group's trie, and a walk that keeps to a's
            // items visits far fewer nodes than there are sets, where the
            // sets have the structure a product or a cofactor gives. A
            // walk that runs as long as the scan would gives way to it.
            // A trie costs about as much to build as a scan for each item
            // of a set: it is built once the scans of its group have cost
            // that much, so that a group asked a few times is only scanned.
            int found = -1;
            if (scan >= TRIE_MIN && (grp.root >= 0 || (grp.scanned += scan) > scan * (long)items_of(grp))) {
                if (grp.root < 0) build_trie(grp);
                if (!ranked) {
                    for (size_t k = 0; k < np.parts.size(); k++) np.rank[(size_t)np.parts[k]] = (int)k;
                    ranked = true;
                }
                found = walk(grp, scan);
            }
            if (found >= 0)
                held = found == 1;
            else
                for (int k = grp.kept_begin; k < grp.kept_end && !held; k++)
                    held = holds<Containing>(list[np.kept[(size_t)k]], a);
        }
        if (ranked)
            for (int e : np.parts) np.rank[(size_t)e] = -1;
        if (!held) {
            np.kept.push_back(i);
            np.groups.back().kept_end++;
        }
    }
    set_t *out = list;
    for (int id : np.kept) *out++ = list[id];
    *out = nullptr;
    return true;
}

int setlist_drop_contained(set_t *list)
{
    int n = 0;
    while (list[n]) n++;
    if (n >= DROP_INDEX_MIN) {
        static drop_index_t ix; // scratch kept between calls
        static neighbour_pass_t np;
        if (drop_with_index<false>(list, n, set_words(list[0]), ix) ||
            drop_with_neighbours<false>(list, n, set_words(list[0]), np)) {
            int m = 0;
            while (list[m]) m++;
            return m;
        }
    }
    set_t *out = list;        // end of the kept list
    set_t *size_start = list; // first kept set of the current size
    unsigned current = ~0u;
    for (set_t *p = list; *p; ++p) {
        set_t a = *p;
        unsigned key = set_get_key(a);
        if (key != current) {
            current = key;
            size_start = out;
        }
        bool contained = false;
        for (set_t *q = list; q < size_start; ++q)
            if (set_is_subset(a, *q)) {
                contained = true;
                break;
            }
        if (!contained) *out++ = a;
    }
    *out = nullptr;
    return (int)(out - list);
}

int setlist_drop_containing(set_t *list)
{
    int n = 0;
    while (list[n]) n++;
    if (n >= DROP_INDEX_MIN) {
        static drop_index_t ix; // scratch kept between calls
        static neighbour_pass_t np;
        if (drop_with_index<true>(list, n, set_words(list[0]), ix) ||
            drop_with_neighbours<true>(list, n, set_words(list[0]), np)) {
            int m = 0;
            while (list[m]) m++;
            return m;
        }
    }
    set_t *out = list;
    set_t *size_start = list;
    unsigned current = ~0u;
    for (set_t *p = list; *p; ++p) {
        set_t a = *p;
        unsigned key = set_get_key(a);
        if (key != current) {
            current = key;
            size_start = out;
        }
        bool containing = false;
        for (set_t *q = list; q < size_start; ++q)
            if (set_is_subset(*q, a)) {
                containing = true;
                break;
            }
        if (!containing) *out++ = a;
    }
    *out = nullptr;
    return (int)(out - list);
}

cover_t *sf_drop_contained(cover_t *A)
{
    set_t *list = sf_sorted_list(A, cube_compare_desc);
    setlist_drop_equal(list, cube_compare_desc);
    int n = setlist_drop_contained(list);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

// Calls visit(x, y) for each set x of [h0, h1) and y of [q0, q1) whose
// signatures have x's parts within y's, each such pair once, until visit
// gives false (then false). Each x is filed under one part of its
// signature, the one fewest of the y have, so a y walks only the x filed
// under its own parts, and those with no part at all.
template <typename Visit>
static bool signature_pairs(const uint64_t *sig, long h0, long h1, long q0, long q1, Visit visit)
{
    long freq[64] = {};
    for (long y = q0; y < q1; y++)
        for (uint64_t x = sig[y]; x != 0; x &= x - 1) freq[__builtin_ctzll(x)]++;
    static std::vector<long> start, filed; // scratch kept between calls
    static std::vector<int> key;
    start.assign(66, 0);
    key.resize((size_t)(h1 - h0));
    for (long x = h0; x < h1; x++) {
        int k = 64; // no part: it may hold every y
        long best = -1;
        for (uint64_t b = sig[x]; b != 0; b &= b - 1) {
            int part = __builtin_ctzll(b);
            if (best < 0 || freq[part] < best) {
                best = freq[part];
                k = part;
            }
        }
        key[(size_t)(x - h0)] = k;
        start[(size_t)k + 1]++;
    }
    for (int k = 0; k < 65; k++) start[(size_t)k + 1] += start[(size_t)k];
    filed.resize((size_t)(h1 - h0));
    {
        long fill[65];
        for (int k = 0; k < 65; k++) fill[k] = start[(size_t)k];
        for (long x = h0; x < h1; x++) filed[(size_t)fill[key[(size_t)(x - h0)]]++] = x;
    }
    for (long y = q0; y < q1; y++) {
        const uint64_t ly = sig[y];
        for (long e = start[64]; e < start[65]; e++)
            if (!visit(filed[(size_t)e], y)) return false;
        for (uint64_t b = ly; b != 0; b &= b - 1) {
            int part = __builtin_ctzll(b);
            for (long e = start[(size_t)part]; e < start[(size_t)part + 1]; e++) {
                long x = filed[(size_t)e];
                if ((sig[x] & ~ly) == 0 && !visit(x, y)) return false;
            }
        }
    }
    return true;
}

// Neither part holds a set of its own that another of its sets holds, so a
// set is dropped exactly when a set of the other part holds it: the pairs
// across are all the containment pass needs, and where one part is small
// they are far fewer than the pass's comparisons over the whole join. The
// kept sets are then sorted as the pass sorts them. Equal sets across the
// parts keep one copy; the pass keeps whichever its sort put last, so where
// two equal sets differ in their flags the pass itself decides.
cover_t *sf_drop_contained_across(cover_t *A, int split)
{
    const long na = split, nb = (long)A->count - split;
    // A short join takes the plain pass, which is cheap there.
    if (A->count < DROP_INDEX_MIN || na == 0 || nb == 0 || na * nb > ACROSS_PAIRS_MAX ||
        na * nb > ACROSS_PAIRS_PER_SET * (na + nb))
        return sf_drop_contained(A);
    const int words = set_word_count(A->sf_size);
    static std::vector<char> dropped; // scratch kept between calls
    dropped.assign((size_t)A->count, 0);
    // A signature per set: the parts it lacks, its words folded into 64
    // bits. The fold keeps inclusion (a set that lies in another lacks all
    // the parts the other lacks, and so does its signature), so a pair
    // whose signatures each have a part the other's lacks has no
    // containment either way and needs no word by word test.
    static std::vector<uint64_t> lacks; // scratch kept between calls
    lacks.resize((size_t)A->count);
    for (int k = 0; k < A->count; k++) {
        const set_word_t *p = sf_set(A, k);
        uint64_t sig = 0;
        for (int w = 1; w <= words; w++) {
            uint64_t x = (uint32_t)~p[w];
            unsigned r = (unsigned)(((w - 1) * 40) & 63);
            sig |= r == 0 ? x : (x << r) | (x >> (64 - r));
        }
        lacks[(size_t)k] = sig;
    }
    // Both ways at once, a word at a time; false where two equal sets
    // differ in their flags, which the full pass decides.
    auto compare = [&](long i, long j) {
        const set_word_t *a = sf_set(A, (int)i), *b = sf_set(A, (int)j);
        set_word_t a_out = 0, b_out = 0;
        for (int w = 1; w <= words; w++) {
            a_out |= a[w] & ~b[w];
            b_out |= b[w] & ~a[w];
        }
        if (a_out == 0 && b_out == 0) {
            if ((a[0] & SET_FLAG_MASK) != (b[0] & SET_FLAG_MASK)) return false;
            dropped[(size_t)j] = 1;
        } else if (a_out == 0) {
            dropped[(size_t)i] = 1;
        } else if (b_out == 0) {
            dropped[(size_t)j] = 1;
        }
        return true;
    };
    // The sets of B that may hold one of A, then those of A that may hold
    // one of B: every pair whose signatures allow a containment either way
    // is compared at least once, and comparing a pair again changes
    // nothing.
    if (!signature_pairs(lacks.data(), split, A->count, 0, split, [&](long j, long i) { return compare(i, j); }) ||
        !signature_pairs(lacks.data(), 0, split, split, A->count, compare))
        return sf_drop_contained(A);
    set_t *list = tl_alloc_array<set_t>((size_t)A->count + 1);
    int n = 0;
    for (int k = 0; k < A->count; k++)
        if (!dropped[(size_t)k]) {
            set_t p = sf_set(A, k);
            set_put_key(p, (unsigned)set_count(p));
            list[n++] = p;
        }
    list[n] = nullptr;
    cube_sort(list, (size_t)n, sizeof(set_t), cube_compare_desc);
    n = setlist_drop_equal(list, cube_compare_desc);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

cover_t *sf_drop_containing(cover_t *A)
{
    set_t *list = sf_sorted_list(A, cube_compare_asc);
    setlist_drop_equal(list, cube_compare_asc);
    int n = setlist_drop_containing(list);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

cover_t *sf_drop_duplicates(cover_t *A)
{
    set_t *list = sf_sorted_list(A, cube_compare_desc);
    int n = setlist_drop_equal(list, cube_compare_desc);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

int setlist_split_equal(set_t *A1, set_t *B1, set_t *E1, set_compare_fn compare)
{
    set_t *a = A1, *b = B1, *ao = A1, *bo = B1, *e = E1;
    while (*a && *b) {
        int c = compare(a, b);
        if (c == 0) {
            *e++ = *a++;
            b++;
        } else if (c < 0) {
            *ao++ = *a++;
        } else {
            *bo++ = *b++;
        }
    }
    while (*a) *ao++ = *a++;
    while (*b) *bo++ = *b++;
    *ao = *bo = *e = nullptr;
    return (int)(e - E1);
}

int setlist_drop_contained_in(set_t *A1, set_t *B1)
{
    set_t *out = A1;
    for (set_t *p = A1; *p; ++p) {
        set_t a = *p;
        unsigned key = set_get_key(a);
        bool contained = false;
        for (set_t *q = B1; *q && set_get_key(*q) > key; ++q)
            if (set_is_subset(a, *q)) {
                contained = true;
                break;
            }
        if (!contained) *out++ = a;
    }
    *out = nullptr;
    return (int)(out - A1);
}

cover_t *sf_merge_lists(set_t *A1, set_t *B1, set_t *E1, int n, int sf_size)
{
    cover_t *R = sf_create(n, sf_size);
    set_t *l[3] = {A1, B1, E1};
    auto before = [](set_t *x, set_t *y) { return cube_compare_desc_nulls(*x, *y) > 0; };
    // Order the three lists by their first sets (an empty list last).
    if (before(l[0], l[1])) std::swap(l[0], l[1]);
    if (before(l[1], l[2])) std::swap(l[1], l[2]);
    if (before(l[0], l[1])) std::swap(l[0], l[1]);
    while (*l[0]) {
        set_assign(sf_set(R, R->count++), *l[0]);
        l[0]++;
        if (before(l[0], l[2])) {
            set_t *t = l[0];
            l[0] = l[1];
            l[1] = l[2];
            l[2] = t;
        } else if (before(l[0], l[1])) {
            std::swap(l[0], l[1]);
        }
    }
    tl_free(A1);
    tl_free(B1);
    tl_free(E1);
    return R;
}

cover_t *sf_union_contained(cover_t *A, cover_t *B)
{
    set_t *A1 = sf_pointer_list(A);
    set_t *B1 = sf_pointer_list(B);
    set_t *E1 = tl_alloc_array<set_t>((size_t)std::min(A->count, B->count) + 1);
    int ne = setlist_split_equal(A1, B1, E1, cube_compare_desc);
    int na = setlist_drop_contained_in(A1, B1);
    int nb = setlist_drop_contained_in(B1, A1);
    cover_t *R = sf_merge_lists(A1, B1, E1, na + nb + ne, A->sf_size);
    sf_release(A);
    sf_release(B);
    return R;
}

cover_t *cover_merge_under_mask(cover_t *A, const set_word_t *mask)
{
    if (mask != cube.temp_sets[0]) set_assign(cube.temp_sets[0], mask);
    set_t *list = sf_pointer_list(A);
    // The same order as cube_sort with cube_compare_masked, without a call
    // through a pointer per comparison: merging adjacent cubes sorts once
    // per variable and pass, and was most of the don't-care filtering.
    cube_sort_masked(list, (size_t)A->count);
    int n = setlist_merge_equal_masked(list, cube_compare_masked);
    cover_t *R = sf_from_list(list, n, A->sf_size);
    sf_release(A);
    return R;
}

cover_t *cover_merge_on_variable(cover_t *A, int v) { return cover_merge_under_mask(A, cube.var_mask[v]); }

namespace {

// The maximal sets among those added, kept with two indexes on the
// elements the sets lack (their literals, for cubes): a set b holds a set a
// when every element b lacks is lacked by a too, so the sets that may hold a
// new set are found under the highest element each lacks, and the sets a
// new one may hold all lack its rarest lacked element. Uniting every block
// of a large product into the result so far compared each new set with the
// whole result: quadratic in the product's size. The maximal sets of a union
// do not depend on the order they came in, and the result is sorted as the
// containment passes sort it, so the cover is the one the block unions build.
//
// Only a set lacking fewer elements can hold another one (an equal count
// means an equal set, found by content), so each index list is split by the
// count of elements its sets lack: a product whose cubes mostly have the same
// number of literals compares almost nothing, as the sorted union did.
struct maximal_pool_t {
    // The sets of one index entry, by the count of elements they lack
    // (ascending).
    struct sized_lists_t {
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> by_size;
        size_t total = 0;

        std::vector<uint32_t> &list_of(uint32_t size)
        {
            auto it = std::lower_bound(by_size.begin(), by_size.end(), size,
                                       [](const auto &p, uint32_t s) { return p.first < s; });
            if (it == by_size.end() || it->first != size) it = by_size.insert(it, {size, {}});
            return it->second;
        }
    };

    int words;
    const set_word_t *full;
    std::vector<set_word_t> store;            // the sets, words + 1 each, in the order they came
    std::vector<std::vector<uint32_t>> lacks; // per set: the elements it lacks, ascending
    std::vector<uint64_t> sig;                // per set: one bit per lacked element's hash
    std::vector<char> live;
    size_t live_count = 0;
    std::vector<sized_lists_t> by_top;  // sets by the highest element they lack
    std::vector<sized_lists_t> by_lack; // sets by each element they lack
    std::vector<uint32_t> universal;    // sets lacking nothing
    std::unordered_multimap<uint64_t, uint32_t> by_content;

    maximal_pool_t(int w, const set_word_t *f) : words(w), full(f) {}

    const set_word_t *at(uint32_t id) const { return &store[(size_t)id * (size_t)(words + 1)]; }

    // Every element a lacks is lacked by b: b lies in a.
    static bool lacks_subset(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
    {
        if (a.size() > b.size()) return false;
        size_t j = 0;
        for (uint32_t e : a) {
            while (j < b.size() && b[j] < e) j++;
            if (j == b.size() || b[j] != e) return false;
            j++;
        }
        return true;
    }

    void prune(std::vector<uint32_t> &list)
    {
        list.erase(std::remove_if(list.begin(), list.end(), [&](uint32_t id) { return !live[id]; }), list.end());
    }

    static uint64_t bit(uint32_t e) { return uint64_t{1} << ((e * 0x9E3779B1u) >> 26); }

    uint64_t content_hash(const std::vector<uint32_t> &a) const
    {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ a.size();
        for (uint32_t e : a) h = (h ^ e) * 0x100000001B3ull;
        return h;
    }

    bool held(const std::vector<uint32_t> &a, uint64_t a_sig, uint64_t a_hash)
    {
        for (uint32_t id : universal)
            if (live[id]) return true;
        auto range = by_content.equal_range(a_hash);
        for (auto it = range.first; it != range.second; ++it)
            if (live[it->second] && lacks[it->second] == a) return true;
        for (uint32_t e : a) {
            if (e >= by_top.size()) continue;
            for (auto &entry : by_top[e].by_size) {
                if (entry.first >= a.size()) break;
                std::vector<uint32_t> &list = entry.second;
                size_t dead = 0;
                for (uint32_t id : list) {
                    if (!live[id])
                        dead++;
                    else if ((sig[id] & ~a_sig) == 0 && lacks_subset(lacks[id], a))
                        return true;
                }
                if (dead > 16 && dead > list.size() / 2) prune(list);
            }
        }
        return false;
    }

    void kill(uint32_t id)
    {
        live[id] = 0;
        live_count--;
    }

    void add(const set_word_t *s)
    {
        std::vector<uint32_t> a;
        for (int w = 1; w <= words; w++) {
            set_word_t z = full[w] & ~s[w];
            while (z != 0) {
                int bit = __builtin_ctz(z);
                z &= z - 1u;
                a.push_back((uint32_t)(32 * (w - 1) + bit));
            }
        }
        uint64_t a_sig = 0;
        for (uint32_t e : a) a_sig |= bit(e);
        uint64_t a_hash = content_hash(a);
        if (held(a, a_sig, a_hash)) return;
        const uint32_t size = (uint32_t)a.size();
        if (a.empty()) {
            for (size_t id = 0; id < live.size(); id++)
                if (live[id]) kill((uint32_t)id);
        } else {
            uint32_t rare = a[0];
            size_t best = SIZE_MAX;
            for (uint32_t e : a) {
                size_t n = e < by_lack.size() ? by_lack[e].total : 0;
                if (n < best) {
                    best = n;
                    rare = e;
                }
            }
            if (best > 0) {
                for (auto &entry : by_lack[rare].by_size) {
                    if (entry.first <= size) continue;
                    std::vector<uint32_t> &list = entry.second;
                    size_t dead = 0;
                    for (uint32_t id : list) {
                        if (!live[id]) {
                            dead++;
                            continue;
                        }
                        if ((a_sig & ~sig[id]) == 0 && lacks_subset(a, lacks[id])) {
                            kill(id);
                            dead++;
                        }
                    }
                    if (dead > 16 && dead > list.size() / 2) prune(list);
                }
            }
        }
        uint32_t id = (uint32_t)live.size();
        if (a.empty()) {
            universal.push_back(id);
        } else {
            if (by_top.size() <= a.back()) by_top.resize((size_t)a.back() + 1);
            by_top[a.back()].list_of(size).push_back(id);
            for (uint32_t e : a) {
                if (by_lack.size() <= e) by_lack.resize((size_t)e + 1);
                by_lack[e].list_of(size).push_back(id);
                by_lack[e].total++;
            }
        }
        by_content.emplace(a_hash, id);
        store.insert(store.end(), s, s + words + 1);
        lacks.push_back(std::move(a));
        sig.push_back(a_sig);
        live.push_back(1);
        live_count++;
    }

    cover_t *to_cover(int sf_size)
    {
        cover_t *F = sf_create((int)live_count, sf_size);
        for (size_t id = 0; id < live.size(); id++)
            if (live[id]) sf_add_set(F, at((uint32_t)id));
        // Already free of duplicates and contained sets: only the order
        // (and the size keys) the containment pass leaves.
        set_t *list = sf_sorted_list(F, cube_compare_desc);
        cover_t *R = sf_from_list(list, F->count, F->sf_size);
        sf_release(F);
        return R;
    }
};

} // namespace

cover_t *cover_intersect(const cover_t *A, const cover_t *B)
{
    const int block_size = 500;
    maximal_pool_t pool(set_word_count(cube.size), cube.full_set);
    cover_t *block = nullptr;
    set_t t = cube.temp_sets[1];
    // A block is freed of its duplicates and contained sets before it goes
    // into the pool, so that the product never sits in memory whole.
    auto flush = [&]() {
        block = sf_drop_contained(block);
        for (set_t p = sf_begin(block), e = sf_end(block); p < e; p = sf_next(block, p)) pool.add(p);
        sf_release(block);
        block = nullptr;
    };
    auto put = [&](const set_word_t *a, const set_word_t *b) {
        set_zero(t, cube.size);
        set_intersect(t, a, b);
        sf_add_set(block, t);
        if (block->count >= block_size) {
            flush();
            block = sf_create(block_size, cube.size);
        }
    };
    // A cube of one cover lying in a cube of the other is itself a product
    // and holds every product made with it, so only the cubes in neither
    // pair up: covers of the same function around one variable (a node's
    // two cofactors) share most cubes, and their products were most of the
    // work. Containment is cheaper to test than a product is to keep.
    std::vector<char> a_inside((size_t)A->count, 0), b_inside((size_t)B->count, 0);
    {
        const int words = set_word_count(cube.size);
        size_t i = 0;
        for (set_t a = sf_begin(A), ae = sf_end(A); a < ae; a = sf_next(A, a), i++) {
            size_t j = 0;
            for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b), j++) {
                // Both ways at once, a word at a time: this runs for every pair.
                set_word_t a_out = 0, b_out = 0;
                for (int w = 1; w <= words; w++) {
                    a_out |= a[w] & ~b[w];
                    b_out |= b[w] & ~a[w];
                }
                if (a_out == 0) a_inside[i] = 1;
                if (b_out == 0) b_inside[j] = 1;
            }
        }
    }
    {
        // The first block holds at most the products there can be: most
        // ANDs are small (a node and a literal), and a whole block was
        // cleared for each of them.
        long long a_in = std::count(a_inside.begin(), a_inside.end(), 1);
        long long b_in = std::count(b_inside.begin(), b_inside.end(), 1);
        long long bound = a_in + b_in + ((long long)A->count - a_in) * ((long long)B->count - b_in);
        block = sf_create((int)std::min<long long>(block_size, bound), cube.size);
    }
    {
        size_t i = 0;
        for (set_t a = sf_begin(A), ae = sf_end(A); a < ae; a = sf_next(A, a), i++)
            if (a_inside[i] && cube_intersects(a, a)) put(a, a);
        size_t j = 0;
        for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b), j++)
            if (b_inside[j] && cube_intersects(b, b)) put(b, b);
    }
    size_t i = 0;
    for (set_t a = sf_begin(A), ae = sf_end(A); a < ae; a = sf_next(A, a), i++) {
        if (a_inside[i]) continue;
        size_t j = 0;
        for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b), j++) {
            if (b_inside[j] || !cube_intersects(a, b)) continue;
            put(a, b);
        }
    }
    // A product that never filled a block needs no pool: one containment
    // pass gives the same cover, without building the indexes.
    if (pool.live.empty()) return sf_drop_contained(block);
    flush();
    return pool.to_cover(cube.size);
}

// ---------------------------------------------------------------------------
// Merging adjacent cubes over every variable
// ---------------------------------------------------------------------------

namespace {

// The cubes of a cover kept by content, with for each variable the cubes in
// which it has a literal. Merging on a variable unites the cubes that agree
// everywhere else; only a cube with a literal of that variable can have such
// a partner (the others differ from each other outside it), and its
// partners are found by content, so a merge costs the variable's
// occurrences, not a sort of the whole cover.
//
// The cubes of a node's don't care span every variable of the union of
// many nodes' don't cares, but each has a literal in a few words only. Each
// cube keeps the list of its words that hold a literal (those not equal to
// the empty cube's), and the hash, the literal count, the occurrences and
// the comparisons read those words alone: reading every word made the merge
// cost the width of the layout per probe, and the don't care of each reader
// of a long constant table is as wide as the table.
struct merge_pool_t {
    int nvars = 0;
    int words = 0; // data words of a set
    int stride = 1;
    std::vector<set_word_t> store;
    std::vector<char> alive;
    std::vector<std::vector<int>> occurrences;
    std::vector<uint64_t> hashes; // content hash of each cube, by id
    std::vector<int> word_lists;  // the words with a literal of every cube, ascending, one after the other
    std::vector<std::pair<uint32_t, uint32_t>> word_span; // per id: start in word_lists, count
    long literals = 0;
    // The live cubes by content hash: open addressing with linear probing,
    // an empty slot's id -1, a cube's slot emptied by shifting the run
    // after it back. Every merge adds one cube and kills two or more, and
    // a node-based table spent most of the merge allocating and freeing.
    struct slot_t {
        uint64_t hash;
        int id;
    };
    std::vector<slot_t> slots;
    size_t mask = 0, filled = 0;

    // Made ready for a cover of n variables in w data words; the buffers
    // of the pool's last use are kept (a support don't care is merged for
    // every node simplified, and its lists were allocated anew each time).
    void reset(int n, int w, int cubes)
    {
        nvars = n;
        words = w;
        stride = w + 1;
        store.clear();
        alive.clear();
        if (occurrences.size() < (size_t)n) occurrences.resize((size_t)n);
        for (size_t v = 0; v < (size_t)n; v++) occurrences[v].clear();
        hashes.clear();
        word_lists.clear();
        word_span.clear();
        literals = 0;
        filled = 0;
        empty_hash = 0;
        scratch.clear();
        size_t cap = 16;
        while (cap < 4 * (size_t)cubes) cap *= 2;
        slots.assign(cap, {0, -1});
        mask = cap - 1;
        masks.assign((size_t)words + 1, 0);
        empty_terms.assign((size_t)words + 1, 0);
        for (int k = 1; k <= words; k++) {
            masks[(size_t)k] = pair_mask(k);
            empty_terms[(size_t)k] = word_term(k, masks[(size_t)k]);
            empty_hash += empty_terms[(size_t)k];
        }
        store.reserve(2 * (size_t)cubes * (size_t)stride);
        alive.reserve(2 * (size_t)cubes);
        hashes.reserve(2 * (size_t)cubes);
        word_span.reserve(2 * (size_t)cubes);
    }

    void slot_insert(uint64_t h, int id)
    {
        if (2 * (filled + 1) > slots.size()) {
            std::vector<slot_t> old;
            old.swap(slots);
            slots.assign(2 * old.size(), {0, -1});
            mask = slots.size() - 1;
            for (const slot_t &e : old)
                if (e.id >= 0) {
                    size_t i = (size_t)e.hash & mask;
                    while (slots[i].id >= 0) i = (i + 1) & mask;
                    slots[i] = e;
                }
        }
        size_t i = (size_t)h & mask;
        while (slots[i].id >= 0) i = (i + 1) & mask;
        slots[i] = {h, id};
        filled++;
    }

    void slot_erase(uint64_t h, int id)
    {
        size_t i = (size_t)h & mask;
        while (slots[i].id != id) i = (i + 1) & mask;
        for (size_t j = i;;) {
            j = (j + 1) & mask;
            if (slots[j].id < 0) break;
            size_t home = (size_t)slots[j].hash & mask;
            // The entry at j stays when its home lies cyclically in (i, j].
            bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            slots[i] = slots[j];
            i = j;
        }
        slots[i].id = -1;
        filled--;
    }

    // The latest live cube of hash h that `match` accepts, or -1: of equal
    // cubes, the merges take the one added last.
    template <class Match> int slot_find(uint64_t h, Match match) const
    {
        int best = -1;
        for (size_t i = (size_t)h & mask; slots[i].id >= 0; i = (i + 1) & mask)
            if (slots[i].hash == h && slots[i].id > best && match(slots[i].id)) best = slots[i].id;
        return best;
    }

    set_word_t *at(int id) { return &store[(size_t)id * (size_t)stride]; }
    const int *list_of(int id) const { return word_lists.data() + word_span[(size_t)id].first; }
    uint32_t list_size(int id) const { return word_span[(size_t)id].second; }

    // The content hash is a sum of one mixed term per data word, so that the
    // hash of a cube changed in one word follows from the cube's own hash
    // in a few operations: every probe for a merge partner changes one word.
    static uint64_t word_term(int w, set_word_t x)
    {
        uint64_t z = (uint64_t)x + (uint64_t)w * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // The words without literals (their pair bits all set) take their
    // share of the hash, the literal count and the occurrences from the
    // empty cube's.
    std::vector<set_word_t> masks; // per data word: its pair bits
    std::vector<uint64_t> empty_terms; // per data word: its term in the empty cube
    uint64_t empty_hash = 0;
    std::vector<int> scratch; // the words of a cube being looked up or added

    // The words of s that differ from the empty cube's, into scratch.
    void scan_words(const set_word_t *s)
    {
        scratch.clear();
        for (int w = 1; w <= words; w++)
            if (s[w] != masks[(size_t)w]) scratch.push_back(w);
    }

    uint64_t hash(const set_word_t *s, const int *list, size_t n) const
    {
        uint64_t h = empty_hash;
        for (size_t i = 0; i < n; i++) {
            int w = list[i];
            h += word_term(w, s[w]) - empty_terms[(size_t)w];
        }
        return h;
    }

    // The cube equal to a (of id a_id) except that data word w is x, or -1;
    // h is a's hash. Outside the two cubes' lists both words are empty.
    int find_changed(int a_id, uint64_t h, int w, set_word_t x)
    {
        uint64_t hp = h - word_term(w, at(a_id)[w]) + word_term(w, x);
        return slot_find(hp, [&](int id) {
            const set_word_t *c = at(id), *a = at(a_id);
            if (c[w] != x) return false;
            const int *la = list_of(a_id), *lc = list_of(id);
            for (uint32_t i = 0, n = list_size(a_id); i < n; i++)
                if (la[i] != w && c[la[i]] != a[la[i]]) return false;
            for (uint32_t i = 0, n = list_size(id); i < n; i++)
                if (lc[i] != w && c[lc[i]] != a[lc[i]]) return false;
            return true;
        });
    }

    static unsigned bits_of(const set_word_t *s, int v) { return (s[(2 * v >> 5) + 1] >> (2 * v & 31)) & 3u; }
    static void put_bits(set_t s, int v, unsigned b)
    {
        set_word_t &w = s[(2 * v >> 5) + 1];
        w = (w & ~(3u << (2 * v & 31))) | (b << (2 * v & 31));
    }

    // The pair bits of the variables held in data word w (the last word may
    // be partly used).
    set_word_t pair_mask(int w) const
    {
        int used = 2 * nvars - 32 * (w - 1);
        if (used <= 0) return 0;
        return used >= 32 ? ~set_word_t{0} : (set_word_t{1} << used) - 1u;
    }

    // A variable's literals are 2 minus its set bits (an empty pair counts
    // two), so a cube's are twice the variables minus its set pair bits:
    // counted a word at a time, as a cube is added for every merge.
    long cube_literals(const set_word_t *s, const int *list, size_t n) const
    {
        long cleared = 0; // the pair bits not set: twice the variables less the set ones
        for (size_t i = 0; i < n; i++) {
            int w = list[i];
            set_word_t gone = masks[(size_t)w] & ~s[w];
            if (gone != 0) cleared += word_count_bits(gone);
        }
        return cleared;
    }

    // The literal count of an input cube (its words scanned into scratch).
    long input_literals(const set_word_t *s) { return cube_literals(s, scratch.data(), scratch.size()); }

    // An input cube equal to s (its words in scratch), or -1.
    int find_scanned(const set_word_t *s)
    {
        const size_t n = scratch.size();
        return slot_find(hash(s, scratch.data(), n), [&](int id) {
            if (list_size(id) != n) return false;
            const set_word_t *c = at(id);
            const int *lc = list_of(id);
            for (size_t i = 0; i < n; i++)
                if (lc[i] != scratch[i] || c[lc[i]] != s[lc[i]]) return false;
            return true;
        });
    }

    // Adds s, whose words with a literal are those in scratch.
    int add_scanned(const set_word_t *s)
    {
        int id = (int)alive.size();
        store.insert(store.end(), s, s + stride);
        alive.push_back(1);
        word_span.push_back({(uint32_t)word_lists.size(), (uint32_t)scratch.size()});
        word_lists.insert(word_lists.end(), scratch.begin(), scratch.end());
        const int *list = list_of(id);
        const size_t n = scratch.size();
        const set_word_t *c = at(id);
        hashes.push_back(hash(c, list, n));
        slot_insert(hashes.back(), id);
        // The variables whose pair is not full, in ascending order.
        for (size_t i = 0; i < n; i++) {
            int w = list[i];
            set_word_t x = c[w];
            if ((x & masks[(size_t)w]) == masks[(size_t)w]) continue; // no literal here
            set_word_t held = ~(x & (x >> 1)) & 0x55555555u & masks[(size_t)w];
            while (held != 0) {
                int bit = __builtin_ctz(held);
                held &= held - 1u;
                occurrences[(size_t)(16 * (w - 1) + bit / 2)].push_back(id);
            }
        }
        literals += cube_literals(c, list, n);
        return id;
    }

    void kill(int id)
    {
        alive[(size_t)id] = 0;
        slot_erase(hashes[(size_t)id], id);
        literals -= cube_literals(at(id), list_of(id), list_size(id));
    }

    void merge_on(int v)
    {
        std::vector<int> &occ = occurrences[(size_t)v];
        size_t end = occ.size();
        std::vector<set_word_t> united((size_t)stride);
        const int w = (2 * v >> 5) + 1, shift = 2 * v & 31;
        for (size_t k = 0; k < end; k++) {
            int id = occ[k];
            if (!alive[(size_t)id]) continue;
            const set_word_t *a = at(id);
            uint64_t h = hashes[(size_t)id];
            unsigned own = bits_of(a, v);
            unsigned bits = own;
            int partners[3];
            int found = 0;
            for (unsigned b = 0; b < 4; b++) {
                if (b == own) continue;
                set_word_t x = (a[w] & ~(3u << shift)) | (b << shift);
                int p = find_changed(id, h, w, x);
                if (p < 0) continue;
                partners[found++] = p;
                bits |= b;
            }
            if (found == 0) continue;
            std::copy(a, a + stride, united.begin());
            put_bits(united.data(), v, bits);
            // The united cube's words: a's, with w in or out as it now is.
            scratch.clear();
            const int *la = list_of(id);
            bool placed = false;
            const bool has_w = united[(size_t)w] != masks[(size_t)w];
            for (uint32_t i = 0, n = list_size(id); i < n; i++) {
                if (la[i] == w) continue;
                if (!placed && la[i] > w) {
                    if (has_w) scratch.push_back(w);
                    placed = true;
                }
                scratch.push_back(la[i]);
            }
            if (!placed && has_w) scratch.push_back(w);
            kill(id);
            for (int i = 0; i < found; i++) kill(partners[i]);
            add_scanned(united.data());
        }
        size_t kept = 0;
        for (size_t k = 0; k < occ.size(); k++)
            if (alive[(size_t)occ[k]]) occ[kept++] = occ[k];
        occ.resize(kept);
    }
};

} // namespace

// No two cubes of A over nvars variables that a merge would unite: none
// equal, none equal to another outside one variable. Such a pair on a
// variable v is either two cubes with a pair other than 11 on v that are
// equal once both have 11 there, or a cube that is another one's content
// with 11 on v. So the cubes' contents are filed, and each cube's content
// widened to 11 on each such variable is looked for among them and filed
// with its variable. Contents are compared by a 64-bit hash: a hash met
// twice answers false, and the merge itself then decides.
static cover_t *cover_merge_adjacent_full(cover_t *A, int nvars);

// The cover a merge leaves from its cubes (list, whose sets may lie in A):
// sorted under the last variable's mask, as the last merge leaves them; A
// is released.
static cover_t *merged_cover_of(std::vector<set_t> &list, cover_t *A, int nvars)
{
    list.push_back(nullptr);
    set_assign(cube.temp_sets[0], cube.var_mask[nvars - 1]);
    cube_sort_masked(list.data(), list.size() - 1);
    cover_t *R = sf_create((int)list.size(), A->sf_size);
    for (set_t s : list)
        if (s != nullptr) sf_add_set(R, s);
    sf_release(A);
    return R;
}

static bool no_cubes_merge(const cover_t *A, int nvars, int words)
{
    auto term = [](uint64_t w, uint64_t x) {
        uint64_t z = x + w * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    long widened = 0;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p))
        for (int w = 1; w <= words; w++) widened += word_count_bits(~(p[w] & (p[w] >> 1)) & 0x55555555u);
    struct table_t {
        std::vector<uint64_t> slots;
        size_t mask = 0;
        void reset(long n)
        {
            size_t cap = 16;
            while (cap < 2 * (size_t)n) cap *= 2;
            slots.assign(cap, 0);
            mask = cap - 1;
        }
        static uint64_t key(uint64_t h) { return h == 0 ? 1 : h; } // 0 marks an empty slot
        bool has(uint64_t h) const
        {
            h = key(h);
            for (size_t i = (size_t)(h ^ (h >> 29)) & mask; slots[i] != 0; i = (i + 1) & mask)
                if (slots[i] == h) return true;
            return false;
        }
        bool file(uint64_t h) // false when already there
        {
            h = key(h);
            size_t i = (size_t)(h ^ (h >> 29)) & mask;
            for (; slots[i] != 0; i = (i + 1) & mask)
                if (slots[i] == h) return false;
            slots[i] = h;
            return true;
        }
    };
    static table_t own, wide; // scratch kept between calls
    own.reset(A->count);
    wide.reset(widened);
    static std::vector<uint64_t> hashes;
    hashes.clear();
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) {
        uint64_t h = 0;
        for (int w = 1; w <= words; w++) h += term((uint64_t)w, p[w]);
        if (!own.file(h)) return false;
        hashes.push_back(h);
    }
    size_t k = 0;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p), k++) {
        const uint64_t h = hashes[k];
        for (int w = 1; w <= words; w++) {
            set_word_t held = ~(p[w] & (p[w] >> 1)) & 0x55555555u;
            for (; held != 0; held &= held - 1u) {
                int bit = __builtin_ctz(held);
                int v = 16 * (w - 1) + bit / 2;
                if (v >= nvars) break;
                uint64_t hv = h - term((uint64_t)w, p[w]) + term((uint64_t)w, p[w] | (3u << bit));
                if (own.has(hv) || !wide.file(hv + term(0, (uint64_t)v + 1))) return false;
            }
        }
    }
    return true;
}

cover_t *cover_merge_adjacent(cover_t *A, int nvars)
{
    if (nvars <= 0 || A->count == 0) return A;
    int words = set_word_count(A->sf_size);
    // A cover none of whose cubes merge (the complement of a wide product
    // of sums: thousands of cubes, each a literal away from none) comes
    // out as the merge leaves a cover it did not change, without filling
    // the merge's tables.
    if (no_cubes_merge(A, nvars, words)) {
        std::vector<set_t> list;
        list.reserve((size_t)A->count + 1);
        for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) list.push_back(p);
        return merged_cover_of(list, A, nvars);
    }
    return cover_merge_adjacent_full(A, nvars);
}

static cover_t *cover_merge_adjacent_full(cover_t *A, int nvars)
{
    int words = set_word_count(A->sf_size);
    static merge_pool_t pool;
    pool.reset(nvars, words, A->count);
    long lits = 0;
    for (set_t p = sf_begin(A), e = sf_end(A); p < e; p = sf_next(A, p)) {
        pool.scan_words(p);
        lits += pool.input_literals(p);
        // Equal cubes are one cube after the first merge, whatever its variable.
        if (pool.find_scanned(p) < 0) pool.add_scanned(p);
    }
    for (;;) {
        for (int v = 0; v < nvars; v++) pool.merge_on(v);
        if (pool.literals >= lits) break;
        lits = pool.literals;
    }
    // The order the last merge leaves: sorted under the last variable's mask.
    std::vector<set_t> list;
    for (size_t id = 0; id < pool.alive.size(); id++)
        if (pool.alive[id]) list.push_back(pool.at((int)id));
    return merged_cover_of(list, A, nvars);
}
