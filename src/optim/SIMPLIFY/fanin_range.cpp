// The range of a node's fanin functions: the value combinations its fanins
// can take together, computed by output splitting. Constant functions fix
// their fanin, functions without shared variables are independent, pairs
// are read off directly and larger groups are split on their first member.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "optim/NTBDD/ntbdd.h"
#include "optim/SIMPLIFY/simplify.h"

static bool is_one(bdd_t *f) { return bdd_is_tautology(f, 1); }
static bool is_zero(bdd_t *f) { return bdd_is_tautology(f, 0); }

namespace {

// A support as its words that hold a variable, each word's index in the
// high half and its bits in the low half, in ascending order: a support
// is a few variables out of every input of a large network, and a set as
// wide as the manager's variables made each pass over it cost a pass over
// all of them.
using support_words_t = std::vector<uint64_t>;

void words_of_ids(const std::vector<uint32_t> &ids, support_words_t &words)
{
    words.clear();
    for (uint32_t v : ids) {
        uint64_t w = (uint64_t)(v / 32) << 32;
        uint64_t bit = (uint64_t)1 << (v % 32);
        if (!words.empty() && (words.back() >> 32) == (w >> 32))
            words.back() |= bit;
        else
            words.push_back(w | bit);
    }
}

bool words_meet(const support_words_t &a, const support_words_t &b)
{
    size_t i = 0, k = 0;
    while (i < a.size() && k < b.size()) {
        uint64_t wa = a[i] >> 32, wb = b[k] >> 32;
        if (wa < wb)
            i++;
        else if (wb < wa)
            k++;
        else {
            if ((uint32_t)a[i] & (uint32_t)b[k]) return true;
            i++;
            k++;
        }
    }
    return false;
}

// Functions linked by shared variables, directly or through others, form a
// group; each group is listed at its first member, and a function without
// variables has a group of its own with no member. The first function met
// with each variable owns it, and each later one joins the owner's group,
// so every support is read once, a word at a time. The owners are kept in a
// table by variable that outlives the call and is cleared where it was
// written: the variables are every input of a large network, and a fresh
// table per call cost a pass over all of them for every node simplified.
array_t *group_by_shared_words(const std::vector<const support_words_t *> &supports)
{
    int n = (int)supports.size();
    std::vector<int> root((size_t)n);
    for (int i = 0; i < n; i++) root[(size_t)i] = i;
    auto find = [&](int i) {
        while (root[(size_t)i] != i) {
            root[(size_t)i] = root[(size_t)root[(size_t)i]];
            i = root[(size_t)i];
        }
        return i;
    };
    static thread_local std::vector<int> owner;
    static thread_local std::vector<size_t> owned;
    for (int i = 0; i < n; i++) {
        const support_words_t &s = *supports[(size_t)i];
        if (!s.empty() && ((size_t)(s.back() >> 32) + 1) * 32 > owner.size())
            owner.resize(((size_t)(s.back() >> 32) + 1) * 32, -1);
        for (uint64_t word : s)
            for (uint32_t bits = (uint32_t)word; bits != 0; bits &= bits - 1) {
                size_t v = (size_t)(word >> 32) * 32 + (size_t)__builtin_ctz(bits);
                if (owner[v] < 0) {
                    owner[v] = i;
                    owned.push_back(v);
                    continue;
                }
                // Groups are joined at the earlier first member.
                int a = find(i), b = find(owner[v]);
                if (a != b) root[(size_t)std::max(a, b)] = std::min(a, b);
            }
    }
    for (size_t v : owned) owner[v] = -1;
    owned.clear();
    array_t *groups = array_new(sizeof(var_set_t *), n + 1);
    std::vector<int> group_of((size_t)n, -1);
    for (int i = 0; i < n; i++) {
        int r = find(i);
        if (r == i) {
            group_of[(size_t)i] = array_n(groups);
            array_insert_last(var_set_t *, groups, var_set_new(n));
        }
        if (!supports[(size_t)i]->empty())
            var_set_set_elt(array_fetch(var_set_t *, groups, group_of[(size_t)r]), i);
    }
    return groups;
}

} // namespace

array_t *group_by_shared_support(array_t *supports)
{
    std::vector<support_words_t> words((size_t)array_n(supports));
    std::vector<const support_words_t *> of((size_t)array_n(supports));
    for (int i = 0; i < array_n(supports); i++) {
        var_set_t *s = array_fetch(var_set_t *, supports, i);
        for (int w = 0; w < s->n_words; w++)
            if (s->data[w] != 0) words[(size_t)i].push_back((uint64_t)w << 32 | s->data[w]);
        of[(size_t)i] = &words[(size_t)i];
    }
    return group_by_shared_words(of);
}

static std::vector<int> members_of(var_set_t *group)
{
    std::vector<int> members;
    for (int i = 0; i < group->n; i++)
        if (var_set_get_elt(group, i)) members.push_back(i);
    return members;
}

node_t *range_of_two(var_set_t *group, array_t *functions, array_t *nodes)
{
    std::vector<int> m = members_of(group);
    bdd_t *f1 = array_fetch(bdd_t *, functions, m[0]);
    bdd_t *f2 = array_fetch(bdd_t *, functions, m[1]);
    node_t *x = array_fetch(node_t *, nodes, m[0]);
    node_t *z = array_fetch(node_t *, nodes, m[1]);
    // f1 is not constant here, so both of its values occur. Where f1 holds,
    // f2 is fixed exactly when its cofactor by f1 is constant: 1 when f1
    // implies f2, 0 when f1 implies NOT f2 (and the same for NOT f1). The
    // implications are tested without building the cofactors.
    node_t *pos = node_literal(x, 1);
    if (bdd_leq(f1, f2, 1, 1))
        pos = node_and_release(pos, node_literal(z, 1));
    else if (bdd_leq(f1, f2, 1, 0))
        pos = node_and_release(pos, node_literal(z, 0));
    node_t *neg = node_literal(x, 0);
    if (bdd_leq(f1, f2, 0, 1))
        neg = node_and_release(neg, node_literal(z, 1));
    else if (bdd_leq(f1, f2, 0, 0))
        neg = node_and_release(neg, node_literal(z, 0));
    return node_or_release(pos, neg);
}

static void release_functions(array_t *functions)
{
    for (int i = 0; i < array_n(functions); i++)
        if (bdd_t *f = array_fetch(bdd_t *, functions, i)) bdd_release(f);
}

// The node over base whose cover is the cubes of C sorted as the
// containment pass sorts them, repeats dropped; the caller knows no cube
// holds another. C is consumed.
static node_t *node_of_cubes(cover_t *C, node_t **base, int n)
{
    set_t *list = sf_sorted_list(C, cube_compare_desc);
    int count = setlist_drop_equal(list, cube_compare_desc);
    cover_t *F = sf_from_list(list, count, C->sf_size);
    sf_release(C);
    node_t *r = node_from_cover(F, base, n);
    r->fanins_distinct = 1;
    r->scc_minimal = 1;
    node_minimum_base(r);
    return r;
}

// The OR of the two halves of a split on fanin x: every cube of pos has x
// and every cube of neg has x', so no cube of one half can hold a cube of
// the other, and each half is already free of contained cubes. The union is
// then the joined cubes in the order the containment pass sorts them,
// without that pass, which on the large ranges of wide nodes compared
// every cube with every other. Anything else takes the plain OR.
static node_t *or_of_halves(node_t *pos, node_t *neg, node_t *x)
{
    if (pos->nin == 0 || neg->nin == 0 || !pos->scc_minimal || !neg->scc_minimal)
        return node_or_release(pos, neg);
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base(pos, neg, &base, &n, &fc, &gc);
    int pin = -1;
    for (int i = 0; i < n; i++)
        if (base[i] == x) pin = i;
    bool split = pin >= 0;
    for (int k = 0; split && k < fc->count; k++) split = node_get_literal(sf_set(fc, k), pin) == NODE_LIT_POS;
    for (int k = 0; split && k < gc->count; k++) split = node_get_literal(sf_set(gc, k), pin) == NODE_LIT_NEG;
    if (!split) {
        sf_release(fc);
        sf_release(gc);
        free_if_set(base);
        return node_or_release(pos, neg);
    }
    cube_setup(n);
    cover_t *joined = sf_join(fc, gc);
    sf_release(fc);
    sf_release(gc);
    node_release(pos);
    node_release(neg);
    return node_of_cubes(joined, base, n);
}

// The elements some cube of F lacks, one word at a time (the layout is set
// up for F).
static std::vector<set_word_t> lacked_elements(const cover_t *F)
{
    int words = set_word_count(cube.size);
    std::vector<set_word_t> lacked((size_t)words + 1, 0);
    for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p))
        for (int w = 1; w <= words; w++) lacked[(size_t)w] |= cube.full_set[w] & ~p[w];
    return lacked;
}

// The AND of two functions over different fanins (the constants of a split
// and the range of the rest; the ranges of groups that share no variable).
// Each cube of f with each cube of g is a product no other product holds,
// so the product is every pair in the order the containment pass sorts
// them, without the pass. Anything else takes the plain AND.
static node_t *and_of_disjoint(node_t *f, node_t *g)
{
    if (f->nin == 0 || g->nin == 0 || !f->scc_minimal || !g->scc_minimal) return node_and_release(f, g);
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base(f, g, &base, &n, &fc, &gc);
    cube_setup(n);
    std::vector<set_word_t> lf = lacked_elements(fc), lg = lacked_elements(gc);
    bool disjoint = true;
    for (size_t w = 1; w < lf.size() && disjoint; w++) {
        // Two elements per variable: a variable is used where either is lacked.
        set_word_t a = (lf[w] | (lf[w] >> 1)) & 0x55555555u;
        set_word_t b = (lg[w] | (lg[w] >> 1)) & 0x55555555u;
        disjoint = (a & b) == 0;
    }
    // A product too large to hold whole goes through the plain AND, which
    // builds it in blocks.
    if (!disjoint || (long long)fc->count * gc->count > (1LL << 24)) {
        sf_release(fc);
        sf_release(gc);
        free_if_set(base);
        return node_and_release(f, g);
    }
    cover_t *product = sf_create(fc->count * gc->count, cube.size);
    set_t t = set_new(cube.size);
    for (set_t a = sf_begin(fc), ae = sf_end(fc); a < ae; a = sf_next(fc, a))
        for (set_t b = sf_begin(gc), be = sf_end(gc); b < be; b = sf_next(gc, b)) {
            set_intersect(t, a, b);
            sf_add_set(product, t);
        }
    set_free(t);
    sf_release(fc);
    sf_release(gc);
    node_release(f);
    node_release(g);
    return node_of_cubes(product, base, n);
}

// The AND of the literals the constant functions fix. Over two or more
// fanins with distinct ids it is the one cube the chain of node ANDs
// builds, made at once: fanins in id order, as the ANDs' common base puts
// them, and the hints the ANDs set. Anything else takes the chain.
static node_t *cube_of_literals(std::vector<std::pair<node_t *, int>> lits)
{
    std::stable_sort(lits.begin(), lits.end(), [](const std::pair<node_t *, int> &a, const std::pair<node_t *, int> &b) {
        return a.first->id < b.first->id;
    });
    bool distinct = lits.size() >= 2;
    for (size_t i = 1; i < lits.size() && distinct; i++) distinct = lits[i - 1].first->id != lits[i].first->id;
    if (!distinct) {
        node_t *r = node_constant(1);
        for (const auto &lit : lits) r = node_and_release(r, node_literal(lit.first, lit.second));
        return r;
    }
    int n = (int)lits.size();
    cover_t *F = sf_create(1, 2 * n);
    set_t cube_set = set_new(2 * n);
    node_t **fanins = zalloc_n<node_t *>((size_t)n);
    for (int i = 0; i < n; i++) {
        set_insert_element(cube_set, 2 * i + (lits[(size_t)i].second ? 1 : 0));
        fanins[i] = lits[(size_t)i].first;
    }
    sf_add_set(F, cube_set);
    set_free(cube_set);
    node_t *r = node_from_cover(F, fanins, n);
    r->fanins_distinct = 1;
    r->scc_minimal = 1;
    node_minimum_base(r);
    return r;
}

namespace {

// The ranges already computed in one call, by the function vector (each
// function's edge with its node). The splits meet the same cofactored
// vectors again and again, so without this the recursion redoes whole
// subtrees. An edge names a function only until the next garbage
// collection, which may move nodes: the table is emptied when one happened.
//
// The splitting is exponential in the fanins where their functions are
// tangled (a parity of the fanins has a range of 2^(n-1) cubes), and the
// range only adds don't cares: a range of constant 1 is always sound. So a
// call gives up, with constant 1, once its range would pass a cube bound or
// its cofactors a bound of steps; both are far above what ordinary logic
// needs, and keep one wide node from taking the whole compile.
struct range_memo_t {
    static constexpr int CUBE_LIMIT = 4096;
    static constexpr uint32_t STEP_LIMIT = FANIN_RANGE_STEP_LIMIT;
    std::map<std::vector<uintptr_t>, node_t *> done;
    int32_t collections = -1;
    bdd_manager_t *manager;
    uint32_t steps_at_start;
    bool given_up = false;
    explicit range_memo_t(bdd_manager_t *m) : manager(m), steps_at_start(cofactor_steps(m)) {}
    ~range_memo_t()
    {
        for (auto &entry : done) node_release(entry.second);
    }
    static int32_t collections_of(bdd_manager_t *m)
    {
        bdd_stats_t stats;
        bdd_get_stats(m, &stats);
        return stats.collections;
    }
    // Cofactor steps, counted by the cofactor table's lookups; the counters
    // may wrap on a long compile, so only differences are used.
    static uint32_t cofactor_steps(bdd_manager_t *m) { return bdd_adhoc_lookups(m); }
    // Empties the table when the manager collected since it was filled.
    void check(bdd_manager_t *m)
    {
        int32_t now = collections_of(m);
        if (now == collections) return;
        for (auto &entry : done) node_release(entry.second);
        done.clear();
        collections = now;
    }
    // Supports of the functions met, by regular edge: a function the split
    // leaves as it is comes down to every level below. The table is
    // emptied like the one above when the manager collected; the supports
    // themselves live as long as the call, since the splits above still
    // hold them.
    std::unordered_map<bdd_edge_t, std::unique_ptr<support_words_t>> supports;
    std::vector<std::unique_ptr<support_words_t>> retired;
    int32_t support_collections = -1;
    std::vector<uint32_t> ids;
    const support_words_t *support_of(bdd_t *f)
    {
        int32_t now = collections_of(manager);
        if (now != support_collections) {
            for (auto &entry : supports) retired.push_back(std::move(entry.second));
            supports.clear();
            support_collections = now;
        }
        auto found = supports.find(bdd_regular(f->edge));
        if (found != supports.end()) return found->second.get();
        bdd_get_support_ids(f, ids);
        auto s = std::make_unique<support_words_t>();
        words_of_ids(ids, *s);
        return supports.emplace(bdd_regular(f->edge), std::move(s)).first->second.get();
    }
    // True once the call has given up; decides it from the work so far.
    bool over_budget()
    {
        if (!given_up && cofactor_steps(manager) - steps_at_start > STEP_LIMIT) given_up = true;
        return given_up;
    }
    // The cofactor of a split, or none once the call has given up: a split
    // goes on to range_rec, which gives up when the steps passed the bound,
    // so a cofactor that passes it stops there (one cofactor of a wide node
    // took many times the whole bound before the check came).
    bdd_t *cofactor(bdd_t *f, bdd_t *c)
    {
        if (over_budget()) return nullptr;
        bdd_t *r = bdd_cofactor_within(f, c, steps_at_start, STEP_LIMIT);
        if (r == nullptr) given_up = true;
        return r;
    }
    // Whether a product of covers of a and b cubes may still be formed.
    bool product_fits(node_t *a, node_t *b)
    {
        if ((long)node_num_cube(a) * node_num_cube(b) > CUBE_LIMIT) given_up = true;
        return !given_up;
    }
};

std::vector<uintptr_t> range_key(array_t *functions, array_t *nodes)
{
    std::vector<uintptr_t> key;
    for (int j = 0; j < array_n(functions); j++) {
        bdd_t *f = array_fetch(bdd_t *, functions, j);
        if (f == nullptr) continue;
        key.push_back(f->edge);
        key.push_back(reinterpret_cast<uintptr_t>(array_fetch(node_t *, nodes, j)));
    }
    return key;
}

node_t *range_rec(array_t *functions, array_t *nodes, bdd_manager_t *manager, hash_table_t *leaves,
                  range_memo_t &memo);
node_t *range_split(array_t *functions, array_t *nodes, bdd_manager_t *manager, hash_table_t *leaves,
                    range_memo_t &memo);

} // namespace

node_t *fanin_range(array_t *functions, array_t *nodes, bdd_manager_t *manager, hash_table_t *leaves)
{
    // The splits cofactor the same functions by the same ones again and
    // again (in range_of_two and across groups the memo does not join), so
    // the cofactor results are kept for the whole call.
    int kept = manager->cofactor_keep;
    bdd_cofactor_keep_cache(manager, 1);
    node_t *range;
    {
        range_memo_t memo(manager);
        range = range_rec(functions, nodes, manager, leaves, memo);
        if (memo.given_up) {
            node_release(range);
            range = node_constant(1);
        }
    }
    bdd_cofactor_keep_cache(manager, kept);
    return range;
}

namespace {

node_t *range_rec(array_t *functions, array_t *nodes, bdd_manager_t *manager, hash_table_t *leaves,
                  range_memo_t &memo)
{
    if (memo.over_budget()) {
        release_functions(functions);
        array_release(functions);
        array_release(nodes);
        return node_constant(1);
    }
    memo.check(manager);
    std::vector<uintptr_t> key = range_key(functions, nodes);
    int32_t key_collections = memo.collections;
    auto found = memo.done.find(key);
    if (found != memo.done.end()) {
        release_functions(functions);
        array_release(functions);
        array_release(nodes);
        return node_duplicate(found->second);
    }
    node_t *result = range_split(functions, nodes, manager, leaves, memo);
    memo.check(manager);
    if (memo.collections == key_collections && !memo.given_up) memo.done.emplace(std::move(key), node_duplicate(result));
    return result;
}

} // namespace

namespace {

// One call's work: constants fix their fanins, the rest split by groups.
node_t *range_split(array_t *functions, array_t *nodes, bdd_manager_t *manager, hash_table_t *leaves,
                    range_memo_t &memo)
{
    std::vector<std::pair<node_t *, int>> fixed;
    array_t *F = array_new(sizeof(bdd_t *), array_n(functions) + 1);
    array_t *N = array_new(sizeof(node_t *), array_n(nodes) + 1);
    for (int j = 0; j < array_n(functions); j++) {
        bdd_t *f = array_fetch(bdd_t *, functions, j);
        if (f == nullptr) continue;
        node_t *x = array_fetch(node_t *, nodes, j);
        if (is_one(f)) {
            bdd_release(f);
            fixed.emplace_back(x, 1);
        } else if (is_zero(f)) {
            bdd_release(f);
            fixed.emplace_back(x, 0);
        } else {
            array_insert_last(bdd_t *, F, f);
            array_insert_last(node_t *, N, x);
        }
    }
    array_release(functions);
    array_release(nodes);
    node_t *r = cube_of_literals(std::move(fixed));
    if (array_n(F) <= 1) {
        release_functions(F);
        array_release(F);
        array_release(N);
        return r;
    }
    // The supports belong to the memo.
    std::vector<const support_words_t *> supports((size_t)array_n(F));
    for (int j = 0; j < array_n(F); j++) supports[(size_t)j] = memo.support_of(array_fetch(bdd_t *, F, j));
    array_t *groups = group_by_shared_words(supports);

    node_t *a = node_constant(1);
    for (int g = 0; g < array_n(groups); g++) {
        var_set_t *group = array_fetch(var_set_t *, groups, g);
        std::vector<int> m = members_of(group);
        if (m.size() < 2) continue;
        if (m.size() == 2) {
            node_t *two = range_of_two(group, F, N);
            if (memo.product_fits(a, two))
                a = and_of_disjoint(a, two);
            else
                node_release(two);
            continue;
        }
        bdd_t *f1 = array_fetch(bdd_t *, F, m[0]);
        bdd_t *not_f1 = bdd_not(f1);
        array_t *pf = array_new(sizeof(bdd_t *), (int)m.size());
        array_t *nf = array_new(sizeof(bdd_t *), (int)m.size());
        array_t *pn = array_new(sizeof(node_t *), (int)m.size());
        array_t *nn = array_new(sizeof(node_t *), (int)m.size());
        array_insert_last(bdd_t *, pf, bdd_one(manager));
        array_insert_last(bdd_t *, nf, bdd_zero(manager));
        array_insert_last(node_t *, pn, array_fetch(node_t *, N, m[0]));
        array_insert_last(node_t *, nn, array_fetch(node_t *, N, m[0]));
        const support_words_t &s1 = *supports[(size_t)m[0]];
        for (size_t k = 1; k < m.size() && !memo.given_up; k++) {
            bdd_t *f = array_fetch(bdd_t *, F, m[k]);
            node_t *x = array_fetch(node_t *, N, m[k]);
            // A member sharing no variable with f1 is its own cofactor by
            // f1 and by NOT f1 (the group holds it through other members).
            bool apart = !words_meet(*supports[(size_t)m[k]], s1);
            bdd_t *p = apart ? bdd_dup(f) : memo.cofactor(f, f1);
            bdd_t *q = p == nullptr ? nullptr : apart ? bdd_dup(f) : memo.cofactor(f, not_f1);
            if (q == nullptr) {
                if (p != nullptr) bdd_release(p);
                break;
            }
            array_insert_last(bdd_t *, pf, p);
            array_insert_last(bdd_t *, nf, q);
            array_insert_last(node_t *, pn, x);
            array_insert_last(node_t *, nn, x);
        }
        bdd_release(not_f1);
        // Given up: the call's range is the constant 1 whatever the rest
        // would be.
        if (memo.given_up) {
            release_functions(pf);
            release_functions(nf);
            array_release(pf);
            array_release(nf);
            array_release(pn);
            array_release(nn);
            break;
        }
        node_t *pos = range_rec(pf, pn, manager, leaves, memo);
        node_t *neg = range_rec(nf, nn, manager, leaves, memo);
        node_t *either = or_of_halves(pos, neg, array_fetch(node_t *, N, m[0]));
        if (memo.product_fits(a, either))
            a = and_of_disjoint(a, either);
        else
            node_release(either);
    }
    for (int g = 0; g < array_n(groups); g++) var_set_free(array_fetch(var_set_t *, groups, g));
    array_release(groups);
    release_functions(F);
    array_release(F);
    array_release(N);
    return and_of_disjoint(r, a);
}

} // namespace

static int support_size(node_t *node)
{
    full_simp_data_t *data = full_simp_data(node);
    if (data != nullptr && data->has_support) return data->support_count;
    bdd_t *f = ntbdd_node_bdd(node);
    if (f == nullptr) return 0;
    static std::vector<uint32_t> ids;
    bdd_get_support_ids(f, ids);
    return (int)ids.size();
}

int fanin_order_compare(const void *a, const void *b)
{
    node_t *x = *static_cast<node_t *const *>(a);
    node_t *y = *static_cast<node_t *const *>(b);
    bool xp = x->type == PRIMARY_INPUT, yp = y->type == PRIMARY_INPUT;
    if (xp || yp) return xp == yp ? 0 : (xp ? -1 : 1);
    int sx = support_size(x), sy = support_size(y);
    return (sx > sy) - (sx < sy);
}
