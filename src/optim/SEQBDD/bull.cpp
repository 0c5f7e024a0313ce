// The bull method: the image of a set of states is the range of the vector
// of next-state functions constrained by the set, computed without any
// relation: constant functions give literals, independent groups of
// functions are solved apart, pairs by a formula, larger groups by splitting
// on one function (or on shared inputs), and ranges of vectors of four or
// more functions are cached up to complementation and renaming.
#include <cstdlib>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SEQBDD/seqbdd.h"
#include "seq_int.h"

// Finds the states that follow a given set by recursion over a vector of functions.
// range_bull_init fixes the variable order, builds the BDDs and creates the cache;
// range_bull_image constrains the functions and starts bull_range_rec; range_bull_free takes the
// setup down. bull_range_rec strips constants and passes the rest to input splitting or, group by
// group, to bull_component_range, and both can return to it with simpler functions. Functions and
// variables sit in parallel vectors whose positions must stay matched. Callees borrow the vectors,
// while ranges come back as new handles that the caller releases.
static const char *const BULL = "optim/SEQBDD/BULL";

[[noreturn]] static void bull_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", BULL, line);
    std::fflush(stderr);
    std::abort();
}
#define BULL_ASSERT(cond) \
    do { \
        if (!(cond)) bull_assert_failed(__LINE__); \
    } while (0)

// One solved range, chained with others of its bin. The range is written in the entry's own
// variables, where variable i stands for the value of function i.
struct bull_cache_entry_t {
    std::vector<bdd_t *> functions; // own handles; null for a missing entry
    std::vector<bdd_t *> variables; // own handles
    // Own handle too, released with the entry.
    bdd_t *range;
    bull_cache_entry_t *next;
};

// cache_hash reduces by bins, so bins must match the table's size and stay fixed once entries
// exist.
struct bull_cache_t {
    int bins;
    std::vector<bull_cache_entry_t *> table;
};

void bull_cache_free(bull_cache_t *cache)
{
    if (cache == nullptr) return;
    for (bull_cache_entry_t *e : cache->table) {
        while (e != nullptr) {
            bull_cache_entry_t *next = e->next;
            for (bdd_t *b : e->functions) seq_release_bdd(b);
            for (bdd_t *b : e->variables) seq_release_bdd(b);
            seq_release_bdd(e->range);
            delete e;
            e = next;
        }
    }
    delete cache;
}

namespace {

typedef std::vector<bdd_t *> bdd_vec;

struct bull_t {
    bdd_manager_t *manager;
    // Nonzero means that reached states are not used as a care set.
    int product_machine;
    // Borrowed from the range data, so ranges found for one image can serve the next.
    bull_cache_t *cache;
};

int is_one(bdd_t *f) { return bdd_is_tautology(f, 1); }
int is_zero(bdd_t *f) { return bdd_is_tautology(f, 0); }

// Consumes both arguments, so a result can be built up as r = and_release(r, x) without losing a
// handle.
bdd_t *and_release(bdd_t *a, bdd_t *b)
{
    bdd_t *r = bdd_and(a, b, 1, 1);
    bdd_release(a);
    bdd_release(b);
    return r;
}

bdd_t *or_release(bdd_t *a, bdd_t *b)
{
    bdd_t *r = bdd_or(a, b, 1, 1);
    bdd_release(a);
    bdd_release(b);
    return r;
}

void release_all(bdd_vec &v)
{
    for (bdd_t *b : v) seq_release_bdd(b);
    v.clear();
}

int cache_hash(bull_t &ctx, const bdd_vec &functions)
{
    uint32_t h = 0;
    for (bdd_t *f : functions) {
        if (f == nullptr) continue;
        // Only the top variable counts, so a function and its complement land in the same bin,
        // which cache_key_equal relies on. Top variables 3, 1, 4, 2 give 3, 7, 18 and finally 38.
        h = bdd_edge_var(ctx.manager, f->edge) + 2u * h;
    }
    return (int)(h % (uint32_t)ctx.cache->bins);
}

// Same length, every pair equal or complementary.
int cache_key_equal(const bdd_vec &a, const bdd_vec &b)
{
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i] == nullptr || b[i] == nullptr) {
            if (a[i] != b[i]) return 0;
            continue;
        }
        // bdd_regular removes the complement mark. BDDs of one manager are canonical, so equal
        // regular edges mean the same function up to complement.
        if (bdd_regular(a[i]->edge) != bdd_regular(b[i]->edge)) return 0;
    }
    return 1;
}

bdd_t *bull_cache_lookup(bull_t &ctx, const bdd_vec &functions, const bdd_vec &variables)
{
    bull_cache_entry_t *e = ctx.cache->table[cache_hash(ctx, functions)];
    for (; e != nullptr; e = e->next)
        if (cache_key_equal(e->functions, functions)) break;
    if (e == nullptr) return nullptr;
    array_t *old_vars = array_new(sizeof(bdd_t *), (int)variables.size());
    array_t *new_vars = array_new(sizeof(bdd_t *), (int)variables.size());
    for (size_t i = 0; i < variables.size(); i++) {
        array_insert_last(bdd_t *, old_vars, e->variables[i]);
        array_insert_last(bdd_t *, new_vars, variables[i]);
    }
    // The stored range speaks of the entry's variables and is first rewritten in the caller's.
    bdd_t *range = bdd_substitute(e->range, old_vars, new_vars);
    array_release(old_vars);
    array_release(new_vars);
    for (size_t i = 0; i < functions.size(); i++) {
        // A function cached in the opposite phase takes the opposite values, so its variable is
        // inverted in the range. If (f, g) has the range "a and not b", then (not f, g) has "not a
        // and not b".
        if (functions[i] == nullptr || functions[i]->edge == e->functions[i]->edge) continue;
        bdd_t *inverse = bdd_not(variables[i]);
        bdd_t *flipped = bdd_compose(range, variables[i], inverse);
        bdd_release(inverse);
        bdd_release(range);
        range = flipped;
    }
    return range;
}

// Takes handles of its own, because callers release their vectors after the call.
void bull_cache_insert(bull_t &ctx, const bdd_vec &functions, const bdd_vec &variables, bdd_t *range)
{
    bull_cache_entry_t *e = new bull_cache_entry_t;
    for (bdd_t *f : functions) e->functions.push_back(f != nullptr ? bdd_dup(f) : nullptr);
    for (bdd_t *v : variables) e->variables.push_back(bdd_dup(v));
    e->range = bdd_dup(range);
    int h = cache_hash(ctx, functions);
    e->next = ctx.cache->table[h];
    ctx.cache->table[h] = e;
}

// F and V have equal length and are borrowed, as is care, which may be null. Declared early
// because the functions below and bull_range_rec call one another.
bdd_t *bull_range_rec(bull_t &ctx, const bdd_vec &F, const bdd_vec &V, bdd_t *care);

bdd_t *literal(bdd_t *v, int phase)
{
    return phase ? bdd_dup(v) : bdd_not(v);
}

bdd_t *bull_range_pair(bdd_t *fa, bdd_t *fb, bdd_t *va, bdd_t *vb)
{
    // fb is examined apart where fa is 1 and where fa is 0. Both cases must exist, so fa may not
    // be constant; bull_range_rec has taken constants out before.
    bdd_t *c1 = bdd_cofactor(fb, fa);
    bdd_t *not_fa = bdd_not(fa);
    bdd_t *c0 = bdd_cofactor(fb, not_fa);
    bdd_release(not_fa);
    // One half of the range, with va fixed. Where fb is constant vb is fixed too, otherwise both
    // values occur and vb stays free. For fb equal to fa, c1 is 1 and c0 is 0, so the halves are
    // "va and vb" and "not va and not vb".
    auto half = [&](bdd_t *c, int phase_a) {
        bdd_t *a = literal(va, phase_a);
        if (is_one(c)) return and_release(a, literal(vb, 1));
        if (is_zero(c)) return and_release(a, literal(vb, 0));
        return a;
    };
    bdd_t *r = or_release(half(c1, 1), half(c0, 0));
    bdd_release(c1);
    bdd_release(c0);
    return r;
}

// Fixes the shared inputs one after another and unites the ranges of both values. Once they are
// gone, the functions may fall into independent groups that bull_range_rec can solve apart. Two
// shared inputs lead to four such calls.
bdd_t *bull_range_split_inputs(bull_t &ctx, const bdd_vec &F, const bdd_vec &V, bdd_t *care,
                               const var_set_t *common, int start)
{
    int x = -1;
    for (int v = start; v < common->n; v++)
        if (var_set_get_elt(common, v)) {
            x = v;
            break;
        }
    if (x < 0) return bull_range_rec(ctx, F, V, care);
    bdd_t *xv = bdd_get_variable(ctx.manager, x);
    bdd_t *nx = bdd_not(xv);
    bdd_t *range = nullptr;
    for (bdd_t *lit : {xv, nx}) {
        bdd_vec branch;
        for (bdd_t *f : F) branch.push_back(bdd_cofactor(f, lit));
        bdd_t *care_copy = care != nullptr ? bdd_dup(care) : nullptr;
        // Starting at x + 1 passes the input just fixed, so the recursion ends after the last
        // shared one.
        bdd_t *r = bull_range_split_inputs(ctx, branch, V, care_copy, common, x + 1);
        seq_release_bdd(care_copy);
        release_all(branch);
        range = range == nullptr ? r : or_release(range, r);
    }
    bdd_release(xv);
    bdd_release(nx);
    return range;
}

// Groups of functions whose supports meet, each in index order, the groups
// in the order of their first member.
std::vector<std::vector<int>> bull_support_components(const std::vector<var_set_t *> &supports)
{
    int k = (int)supports.size();
    std::vector<int> group(k);
    for (int i = 0; i < k; i++) group[i] = i;
    // Follows the links to the root of a group and shortens the path on the way.
    auto find = [&](int i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    int n = k > 0 ? supports[0]->n : 0;
    // Functions that depend on v join the group of the first one found. With supports {0}, {1} and
    // {0, 1}, variable 0 links function 2 to 0, and variable 1 then links function 1 to the same
    // root, leaving a single group.
    for (int v = 0; v < n; v++) {
        int first = -1;
        for (int i = 0; i < k; i++) {
            if (!var_set_get_elt(supports[i], v)) continue;
            if (first < 0) {
                first = find(i);
                continue;
            }
            int other = find(i);
            if (other == first) continue;
            // The lower-numbered root keeps the group.
            if (other < first) std::swap(other, first);
            group[other] = first;
        }
    }
    std::vector<std::vector<int>> out;
    std::vector<int> slot(k, -1);
    for (int i = 0; i < k; i++) {
        int r = find(i);
        if (slot[r] < 0) {
            slot[r] = (int)out.size();
            out.push_back({});
        }
        out[slot[r]].push_back(i);
    }
    return out;
}

bdd_t *bull_component_range(bull_t &ctx, const bdd_vec &F, const bdd_vec &V, bdd_t *care)
{
    // A function that is not constant takes both values, so alone it puts no condition on its
    // variable.
    if (F.size() == 1) return bdd_one(ctx.manager);
    if (F.size() == 2) return bull_range_pair(F[0], F[1], V[0], V[1]);
    // For three or more functions the range is the union of two cases, F[0] = 1 and F[0] = 0, with
    // the other functions constrained to each.
    bdd_t *ft = F[0];
    bdd_t *not_ft = bdd_not(ft);
    bdd_t *range = nullptr;
    for (int phase = 1; phase >= 0; phase--) {
        bdd_vec branch;
        // The fixed function stays in the vector as a constant. bull_range_rec turns it into the
        // literal of V[0], and the positions still match V.
        branch.push_back(phase ? bdd_one(ctx.manager) : bdd_zero(ctx.manager));
        for (size_t l = 1; l < F.size(); l++) branch.push_back(bdd_cofactor(F[l], phase ? ft : not_ft));
        bdd_t *branch_care = nullptr;
        if (!ctx.product_machine && care != nullptr) {
            bdd_t *lit = literal(V[0], phase);
            // The value of V[0] is known in this branch, so the care set is narrowed to it. It may
            // become 1, which ends the recursion early.
            branch_care = bdd_cofactor(care, lit);
            bdd_release(lit);
        }
        bdd_t *r = bull_range_rec(ctx, branch, V, branch_care);
        seq_release_bdd(branch_care);
        release_all(branch);
        range = range == nullptr ? r : or_release(range, r);
    }
    bdd_release(not_ft);
    return range;
}

bdd_t *bull_range_rec(bull_t &ctx, const bdd_vec &F, const bdd_vec &V, bdd_t *care)
{
    if (F.empty()) return bdd_one(ctx.manager);
    // A care set of 1 means that the states of this branch have been reached already, so their
    // exact range does not matter. A literal agreeing with a constant F[0] is returned without
    // further work.
    if (!ctx.product_machine && care != nullptr && is_one(care))
        return literal(V[0], is_one(F[0]) ? 1 : 0);
    // A range computed under a care set is right only outside that set, so
    // only exact ranges (no care set) go through the cache.
    int cacheable = care == nullptr && F.size() > 3;
    // The key is the full vector with its constants, the same F and V under which the result is
    // stored at the end.
    if (cacheable) {
        bdd_t *hit = bull_cache_lookup(ctx, F, V);
        if (hit != nullptr) return hit;
    }
    bdd_t *result = bdd_one(ctx.manager);
    bdd_vec fs, vs;
    // A constant function fixes its variable: (1, f, 0) over a, b, c gives "a and not c" and
    // leaves f with b for the steps below.
    for (size_t j = 0; j < F.size(); j++) {
        if (is_one(F[j]))
            result = and_release(result, literal(V[j], 1));
        else if (is_zero(F[j]))
            result = and_release(result, literal(V[j], 0));
        else {
            fs.push_back(F[j]);
            vs.push_back(V[j]);
        }
    }
    // A single remaining function is not constant, so its variable stays free and the literals are
    // the whole answer.
    if (fs.size() <= 1) return result;

    std::vector<var_set_t *> supports;
    for (bdd_t *f : fs) supports.push_back(bdd_get_support(f));
    var_set_t *common = var_set_copy(supports[0]);
    for (var_set_t *s : supports) var_set_and(common, common, s);
    int e = var_set_n_elts(common), k = (int)fs.size();
    bdd_t *range;
    // The division is an integer one: eight functions with one input common to them all are split
    // on it (1 < 2), seven are not (7 / 4 is 1).
    if (e >= 1 && e < k / 4) {
        range = bull_range_split_inputs(ctx, fs, vs, care, common, 0);
    } else {
        range = bdd_one(ctx.manager);
        for (const std::vector<int> &component : bull_support_components(supports)) {
            bdd_vec cf, cv;
            for (int i : component) {
                cf.push_back(fs[i]);
                cv.push_back(vs[i]);
            }
            // Different groups share no input, so their values combine freely and the joint range
            // is the product of the group ranges.
            range = and_release(range, bull_component_range(ctx, cf, cv, care));
        }
    }
    var_set_free(common);
    for (var_set_t *s : supports) var_set_free(s);
    bdd_t *r = and_release(result, range);
    if (cacheable) bull_cache_insert(ctx, F, V, r);
    return r;
}

} // namespace

range_data_t *range_bull_init(network_t *network, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    // The method's own order: the inputs of the next-state functions first.
    hash_table_t *order = order_leaves_new();
    int next = 0;
    array_t *from_functions = seq_dfs_inputs(network, info->next_state_fns, 1);
    array_t *others = seq_other_outputs(network, info->next_state_fns);
    array_t *from_others = seq_dfs_inputs(network, others, 0);
    // An input found in both lists keeps its first number, so inputs of next-state functions stay
    // in front and the numbering has no gaps.
    for (array_t *a : {from_functions, from_others})
        for (int i = 0; i < array_n(a); i++) {
            node_t *pi = array_fetch(node_t *, a, i);
            if (!order_leaf_lookup(order, pi, nullptr)) order_leaf_set(order, pi, next++);
        }
    // Inputs in neither list are numbered last. They need an index as well, since a latch output
    // may be among them and is looked up below.
    list_gen_t *gen;
    node_t *pi;
    foreach_primary_input(network, gen, pi)
        if (!order_leaf_lookup(order, pi, nullptr)) order_leaf_set(order, pi, next++);
    array_release(from_functions);
    array_release(others);
    array_release(from_others);
    // The former order is freed and info takes over the new table.
    if (info->order != nullptr) hash_table_free(info->order);
    info->order = order;

    range_data_t *data = seq_range_data_start(network, options);
    int n = array_n(info->next_state_fns);
    std::vector<bdd_t *> functions(n, nullptr);
    // Building runs from the last function to the first, but results are stored by index, so
    // next_state_bdds keeps the order of next_state_fns.
    for (int j = n - 1; j >= 0; j--)
        functions[j] = seq_keep_node_bdd(array_fetch(node_t *, info->next_state_fns, j), data, order);
    data->next_state_bdds = array_new(sizeof(bdd_t *), n > 0 ? n : 1);
    for (bdd_t *f : functions) array_insert_last(bdd_t *, data->next_state_bdds, f);
    if (options->product_machine) data->output_equivs = seq_keep_node_bdds(info->output_xnors, data, order);
    data->present_state_vars = array_new(sizeof(bdd_t *), n > 0 ? n : 1);
    // Entry j is the variable of the output of function j's latch. Ranges are thus written in
    // present-state variables from the start and need no renaming before they serve as a set of
    // states.
    for (int j = 0; j < n; j++) {
        latch_t *latch = latch_from_node(array_fetch(node_t *, info->next_state_fns, j));
        BULL_ASSERT(latch != nullptr);
        int index = -1;
        // The lookup inside the assertion also delivers index, which the next line needs.
        BULL_ASSERT(order_leaf_lookup(order, latch_get_output(latch), &index));
        array_insert_last(bdd_t *, data->present_state_vars, bdd_get_variable(data->manager, index));
    }
    data->cache = new bull_cache_t;
    data->cache->bins = 1009;
    data->cache->table.assign(data->cache->bins, nullptr);
    if (options->verbosity > 2) seq_print_order(order);
    return data;
}

bdd_t *range_bull_image(bdd_t *from, range_data_t *data, seq_verify_options_t *options)
{
    bull_t ctx{data->manager, options->product_machine, data->cache};
    bdd_vec F, V;
    for (int j = 0; j < array_n(data->next_state_bdds); j++) {
        // After constraining by from, the range over all inputs equals the image of from. These
        // handles are new and released below, while V borrows those in data.
        F.push_back(bdd_cofactor(array_fetch(bdd_t *, data->next_state_bdds, j), from));
        V.push_back(array_fetch(bdd_t *, data->present_state_vars, j));
    }
    // With a care set the result may differ from the true image on states already in reached. The
    // cache is then bypassed for the whole call, since care stays non-null down the recursion.
    bdd_t *care = !options->product_machine && data->reached != nullptr ? bdd_dup(data->reached) : nullptr;
    bdd_t *image = bull_range_rec(ctx, F, V, care);
    seq_release_bdd(care);
    release_all(F);
    return image;
}

void range_bull_free(range_data_t *data, seq_verify_options_t *)
{
    // The cached handles belong to data's manager, so they are released before data is ended.
    bull_cache_free(data->cache);
    data->cache = nullptr;
    seq_range_data_end(data);
}
