// The order in which the image computations take the next-state functions:
// the inputs of the functions should enter as late as possible, so the sum
// over the positions of the inputs used so far is minimised by a bounded
// branch-and-bound search with a memo over the sets of placed functions.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "optim/SEQBDD/seqbdd.h"

// Turns an array of input sets, one per function, into an array of function indices.
// order_transition_functions fills a search_t that the helpers share. With a negative depth it
// places functions greedily; otherwise ordering_search recurses over sets of placed functions and
// records its choice for each in the memo, which ordering_from_memo then replays from the empty
// set. The search therefore has to run before the replay, and the replayed order must cost exactly
// what the search reported.
static const char *const ORDERING = "optim/SEQBDD/ORDERING";

[[noreturn]] static void ordering_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", ORDERING, line);
    std::fflush(stderr);
    std::abort();
}
#define ORDERING_ASSERT(cond) \
    do { \
        if (!(cond)) ordering_assert_failed(__LINE__); \
    } while (0)

namespace {

struct memo_value_t {
    int next;  // the best next function
    int cost;  // the cost of the best completion
};

struct search_t {
    int n;                       // functions
    int m;                       // inputs
    // Borrowed from the caller's array: the search reads these sets and does not free them.
    std::vector<var_set_t *> supports;
    hash_table_t *memo;          // var_set_t * (placed functions) -> memo_value_t *
};

// Zero means equal. Unequal sets give 1 whichever is larger, so this serves lookup and not
// sorting.
int memo_compare(const void *a, const void *b)
{
    return var_set_equal(static_cast<const var_set_t *>(a), static_cast<const var_set_t *>(b)) ? 0 : 1;
}

int memo_hash(const void *key, int bins)
{
    return (int)(var_set_hash(static_cast<const var_set_t *>(key)) % (uint32_t)bins);
}

// The inputs not used by any placed function.
var_set_t *unused_inputs(search_t &s, const var_set_t *placed)
{
    var_set_t *used = var_set_new(s.m);
    for (int i = 0; i < s.n; i++)
        if (var_set_get_elt(placed, i)) var_set_or(used, used, s.supports[i]);
    var_set_t *x = var_set_not(var_set_new(s.m), used);
    var_set_free(used);
    return x;
}

struct candidate_t {
    int index;
    int count;    // new inputs it brings in
    int estimate; // lower bound on the cost of placing it next
};

// The unplaced function that brings in the fewest new inputs, the lowest
// index among equals.
candidate_t greedy_choice(search_t &s, const var_set_t *placed, const var_set_t *x)
{
    // Index -1 lets the first unplaced function in whatever its count. It would be returned if all
    // functions were placed, which both callers rule out.
    candidate_t best{-1, 0, 0};
    var_set_t *t = var_set_new(s.m);
    for (int i = 0; i < s.n; i++) {
        if (var_set_get_elt(placed, i)) continue;
        int c = var_set_n_elts(var_set_and(t, s.supports[i], x));
        if (best.index < 0 || c < best.count) best = candidate_t{i, c, 0};
    }
    var_set_free(t);
    return best;
}

// a is a subset when none of its words has a bit that b lacks; equality is then ruled out. b needs
// at least as many words as a.
int is_proper_subset(const var_set_t *a, const var_set_t *b)
{
    for (int w = 0; w < a->n_words; w++)
        if ((a->data[w] & ~b->data[w]) != 0) return 0;
    return !var_set_equal(a, b);
}

// The unplaced functions no other unplaced function dominates: placing the
// dominating one first never costs more.
std::vector<candidate_t> ordering_candidates(search_t &s, const var_set_t *placed, const var_set_t *x, int r)
{
    std::vector<int> open;
    std::vector<var_set_t *> fresh; // supp(i) AND X per open function
    for (int i = 0; i < s.n; i++) {
        if (var_set_get_elt(placed, i)) continue;
        open.push_back(i);
        fresh.push_back(var_set_and(var_set_new(s.m), s.supports[i], x));
    }
    std::vector<candidate_t> out;
    for (size_t a = 0; a < open.size(); a++) {
        bool dominated = false;
        for (size_t b = 0; b < open.size() && !dominated; b++) {
            if (a == b) continue;
            // Of functions with equal fresh sets the lowest index survives, so they cannot knock
            // each other out and at least one candidate remains. Fresh sets {1}, {1,2}, {3} leave
            // the first and the third.
            if (var_set_equal(fresh[b], fresh[a]) && open[b] < open[a]) dominated = true;
            else if (is_proper_subset(fresh[b], fresh[a])) dominated = true;
        }
        if (!dominated) out.push_back(candidate_t{open[a], var_set_n_elts(fresh[a]), 0});
    }
    if (out.size() >= 2) {
        // Cheap steps are tried first, so that a low best cost is found early and later candidates
        // can be skipped by their estimate. A lone candidate keeps estimate 0.
        std::stable_sort(out.begin(), out.end(),
                         [](const candidate_t &p, const candidate_t &q) { return p.count < q.count; });
        var_set_t *others = var_set_new(s.m);
        var_set_t *t = var_set_new(s.m);
        for (candidate_t &c : out) {
            var_set_clear(others);
            for (size_t b = 0; b < open.size(); b++)
                if (open[b] != c.index) var_set_or(others, others, fresh[b]);
            // Inputs of X the others need and c does not: each costs at least 1 later.
            var_set_t *mine = s.supports[c.index];
            var_set_not(t, mine);
            var_set_and(t, t, others);
            // A new input is counted at this position and at the r - 1 after it. With r = 3, two
            // new inputs and one further input needed by the others, the estimate is 2 * 3 + 1 =
            // 7.
            c.estimate = c.count * r + var_set_n_elts(t);
        }
        var_set_free(t);
        var_set_free(others);
    }
    for (var_set_t *f : fresh) var_set_free(f);
    return out;
}

// Returns the cost of the best completion found for the placed set, branching while depth is
// positive and following the single greedy choice after that. Depth falls by one with each placed
// function, so a given set is met at the same depth each time and the memo can be keyed by the set
// alone.
int ordering_search(search_t &s, var_set_t *placed, int depth, int bound)
{
    int r = s.n - var_set_n_elts(placed);
    if (r == 0) return 0;
    // The step that led here already costs more than the best known completion, so the branch is
    // given up and nothing is stored.
    if (bound < 0) return SEQ_ORDERING_INFINITY;
    void *stored = nullptr;
    if (hash_table_lookup(s.memo, placed, &stored)) return static_cast<memo_value_t *>(stored)->cost;

    var_set_t *x = unused_inputs(s, placed);
    std::vector<candidate_t> candidates;
    if (depth > 0)
        candidates = ordering_candidates(s, placed, x, r);
    else
        candidates.push_back(greedy_choice(s, placed, x));
    var_set_free(x);
    ORDERING_ASSERT(!candidates.empty());

    int best = -1;
    // Starts at infinity and not at bound, so the stored cost also holds for a later caller with
    // another bound.
    int best_cost = SEQ_ORDERING_INFINITY;
    for (const candidate_t &c : candidates) {
        if (c.estimate >= best_cost) continue;
        int g = c.count * r;
        var_set_t *next = var_set_copy(placed);
        var_set_set_elt(next, c.index);
        int cost = g + ordering_search(s, next, depth - 1, best_cost - g);
        var_set_free(next);
        if (cost < best_cost) {
            best_cost = cost;
            best = c.index;
        }
    }
    ORDERING_ASSERT(best >= 0);
    ORDERING_ASSERT(!var_set_get_elt(placed, best));
    memo_value_t *v = static_cast<memo_value_t *>(zalloc(sizeof(memo_value_t)));
    v->next = best;
    v->cost = best_cost;
    // The key is a copy because the caller frees its own set; the memo owns copy and value until
    // free_memo_entry.
    hash_table_insert(s.memo, var_set_copy(placed), v);
    return best_cost;
}

array_t *ordering_from_memo(search_t &s)
{
    array_t *order = array_new(sizeof(int), s.n > 0 ? s.n : 1);
    var_set_t *placed = var_set_new(s.n);
    void *stored = nullptr;
    // The search returns before storing the full set, so the walk ends there at the latest.
    while (hash_table_lookup(s.memo, placed, &stored)) {
        int next = static_cast<memo_value_t *>(stored)->next;
        ORDERING_ASSERT(next >= 0 && next < s.n);
        ORDERING_ASSERT(!var_set_get_elt(placed, next));
        array_insert_last(int, order, next);
        var_set_set_elt(placed, next);
    }
    // Functions the chain did not reach follow in index order, which makes the result a
    // permutation of all indices.
    for (int i = 0; i < s.n; i++)
        if (!var_set_get_elt(placed, i)) array_insert_last(int, order, i);
    var_set_free(placed);
    return order;
}

// Keeps the used inputs up to date as it goes and leaves the memo untouched.
array_t *ordering_greedy(search_t &s)
{
    array_t *order = array_new(sizeof(int), s.n > 0 ? s.n : 1);
    var_set_t *placed = var_set_new(s.n);
    var_set_t *used = var_set_new(s.m);
    for (int k = 0; k < s.n; k++) {
        var_set_t *x = var_set_not(var_set_new(s.m), used);
        candidate_t c = greedy_choice(s, placed, x);
        var_set_free(x);
        array_insert_last(int, order, c.index);
        var_set_set_elt(placed, c.index);
        var_set_or(used, used, s.supports[c.index]);
    }
    var_set_free(used);
    var_set_free(placed);
    return order;
}

int free_memo_entry(void *key, void *value, void *)
{
    var_set_free(static_cast<var_set_t *>(key));
    std::free(value);
    return HASH_CONTINUE;
}

} // namespace

// Supports {0,1}, {1}, {2} in the order 1, 0, 2 use 1, 2 and 3 inputs, a cost of 6; the search
// gets the same sum as 1*3 + 1*2 + 1*1. Index order costs 2 + 2 + 3 = 7.
int ordering_cost(array_t *supports, array_t *order)
{
    if (array_n(order) == 0) return 0;
    int m = array_fetch(var_set_t *, supports, 0)->n;
    var_set_t *used = var_set_new(m);
    int cost = 0;
    for (int k = 0; k < array_n(order); k++) {
        var_set_or(used, used, array_fetch(var_set_t *, supports, array_fetch(int, order, k)));
        cost += var_set_n_elts(used);
    }
    var_set_free(used);
    return cost;
}

// The caller owns the returned array. An ordering_depth of 0 searches with greedy choices
// throughout; a positive depth d branches over the first d positions.
array_t *order_transition_functions(array_t *supports, seq_verify_options_t *options)
{
    search_t s;
    s.n = array_n(supports);
    s.m = s.n > 0 ? array_fetch(var_set_t *, supports, 0)->n : 0;
    for (int i = 0; i < s.n; i++) {
        var_set_t *v = array_fetch(var_set_t *, supports, i);
        ORDERING_ASSERT(v->n == s.m);
        s.supports.push_back(v);
    }
    if (options->verbosity > 3) {
        for (var_set_t *v : s.supports) {
            for (int j = 0; j < s.m; j++) std::printf("%d%s", var_set_get_elt(v, j), j + 1 < s.m ? " " : "");
            std::printf("\n");
        }
    }
    s.memo = hash_table_create(memo_compare, memo_hash);
    array_t *order;
    int cost;
    if (options->ordering_depth < 0) {
        order = ordering_greedy(s);
        cost = ordering_cost(supports, order);
    } else {
        var_set_t *none = var_set_new(s.n);
        cost = ordering_search(s, none, options->ordering_depth, SEQ_ORDERING_INFINITY);
        var_set_free(none);
        order = ordering_from_memo(s);
        ORDERING_ASSERT(ordering_cost(supports, order) == cost);
    }
    if (options->verbosity > 1) std::printf("ordering cost is: %d\n", cost);
    if (options->verbosity > 2) {
        for (int k = 0; k < array_n(order); k++) std::printf("%d ", array_fetch(int, order, k));
        std::printf("\n");
    }
    // hash_table_free is given no callback for the entries, so they are released first, while the
    // table can still be walked.
    hash_table_foreach(s.memo, free_memo_entry, nullptr);
    hash_table_free(s.memo);
    return order;
}
