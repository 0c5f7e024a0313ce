// The product method: the transition relation is never built. Each image
// constrains the per-latch conjuncts (next-state variable XNOR next-state
// function) by the present states, then combines them pairwise along a
// balanced tree, quantifying every variable as soon as no other conjunct
// still depends on it.
#include <cstdlib>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SEQBDD/seqbdd.h"
#include "seq_int.h"

// Computes the states reachable in one step from a set of present states. range_product_image
// makes one record per conjunct, holding its constrained BDD, its support and its place in the
// tree, and product_schedule_run merges records in the order a priority queue gives until one is
// left. The records and the per-variable holder lists must change together, since the lists decide
// when a variable may be quantified. The result is finally renamed from next-state to
// present-state variables.
static const char *const PRODUCT = "optim/SEQBDD/PRODUCT";

[[noreturn]] static void product_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", PRODUCT, line);
    std::fflush(stderr);
    std::abort();
}
#define PRODUCT_ASSERT(cond) \
    do { \
        if (!(cond)) product_assert_failed(__LINE__); \
    } while (0)

range_data_t *range_product_init(network_t *network, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    range_data_t *data = seq_range_data_start(network, options);
    if (options->product_machine) data->output_equivs = seq_keep_node_bdds(info->output_xnors, data, info->order);
    data->conjuncts = seq_keep_node_bdds(info->latch_xnors, data, info->order);
    seq_range_data_variables(network, data, options);
    return data;
}

void range_product_free(range_data_t *data, seq_verify_options_t *)
{
    seq_range_data_end(data);
}

// Numbers the 2n - 1 nodes from the deepest level up, so that taking the smallest numbers first
// joins the deepest pairs first. With a the largest power of two not above n, c = 2(n - a) leaves
// sit on the extra bottom level. For n = 5, a is 4 and c is 2: the leaves are nodes 0, 1, 3, 4, 5;
// node 2 joins 0 and 1, node 6 joins 2 and 3, node 7 joins 4 and 5, and 8 is the root. The caller
// releases both arrays.
void product_schedule_tree(int n, array_t **parents, array_t **leaves)
{
    int nodes = n > 0 ? 2 * n - 1 : 0;
    *parents = array_new(sizeof(int), nodes > 0 ? nodes : 1);
    *leaves = array_new(sizeof(int), n > 0 ? n : 1);
    if (n == 0) return;
    for (int i = 0; i < nodes; i++) array_insert_last(int, *parents, -1);
    int a = 1;
    while (2 * a <= n) a *= 2;
    int c = 2 * (n - a);
    for (int j = 0; j < n; j++) array_insert_last(int, *leaves, j < c ? j : n + j - a);
    for (int j = 0; 2 * j + 1 < c; j++) {
        array_insert(int, *parents, 2 * j, c + j);
        array_insert(int, *parents, 2 * j + 1, c + j);
    }
    for (int m = 1; 2 * n - 2 - 2 * m >= c; m++) {
        array_insert(int, *parents, 2 * n - 2 - 2 * m, 2 * n - 1 - m);
        array_insert(int, *parents, 2 * n - 1 - 2 * m, 2 * n - 1 - m);
    }
    // The root is its own parent, so a step up from it stays in the tree.
    array_insert(int, *parents, 2 * n - 2, 2 * n - 2);
}

namespace {

struct conjunct_rec_t {
    // Slot in the schedule's records and the name by which the holder lists refer to this
    // conjunct.
    int index;
    bdd_t *bdd;
    var_set_t *support;
    int tree_node;
    int sequence;
};

// Lower tree nodes come first; the sequence decides between records at the same node.
int compare_records(void *a, void *b)
{
    conjunct_rec_t *x = static_cast<conjunct_rec_t *>(a), *y = static_cast<conjunct_rec_t *>(b);
    if (x->tree_node != y->tree_node) return x->tree_node < y->tree_node ? -1 : 1;
    if (x->sequence != y->sequence) return x->sequence < y->sequence ? -1 : 1;
    return 0;
}

struct product_schedule_t {
    bdd_manager_t *manager;
    int n;
    std::vector<conjunct_rec_t *> records;
    // Per manager variable: tracked (not a next variable, still shared) and
    // the conjuncts whose support holds it.
    std::vector<int> tracked;
    std::vector<std::vector<int>> holders;
    // The tree node above each node, and the number of live records now at each node.
    std::vector<int> parent, count;
    prio_queue_t *queue;
};

bdd_t *smooth_ids(bdd_t *f, const std::vector<int> &ids)
{
    bdd_manager_t *m = bdd_get_manager(f);
    array_t *vars = array_new(sizeof(bdd_t *), (int)ids.size() > 0 ? (int)ids.size() : 1);
    for (int id : ids) array_insert_last(bdd_t *, vars, bdd_get_variable(m, id));
    bdd_t *r = bdd_smooth(f, vars);
    seq_release_bdds(vars);
    return r;
}

bdd_t *and_smooth_ids(bdd_t *f, bdd_t *g, const std::vector<int> &ids)
{
    if (ids.empty()) return bdd_and(f, g, 1, 1);
    bdd_manager_t *m = bdd_get_manager(f);
    array_t *vars = array_new(sizeof(bdd_t *), (int)ids.size());
    for (int id : ids) array_insert_last(bdd_t *, vars, bdd_get_variable(m, id));
    bdd_t *r = bdd_and_smooth(f, g, vars);
    seq_release_bdds(vars);
    return r;
}

// Element 37, for example, is bit 5 of word 1.
void clear_element(var_set_t *s, int v)
{
    s->data[v / 32] &= ~(1u << (v % 32));
}

void remove_holder(std::vector<int> &h, int index)
{
    for (size_t k = 0; k < h.size(); k++)
        if (h[k] == index) {
            h.erase(h.begin() + (long)k);
            return;
        }
}

// Combines the two smallest records until one is left.
conjunct_rec_t *product_schedule_run(product_schedule_t &s, int verbose)
{
    while (s.queue->count > 1) {
        conjunct_rec_t *p = static_cast<conjunct_rec_t *>(prio_queue_pop_min(s.queue));
        conjunct_rec_t *q = static_cast<conjunct_rec_t *>(prio_queue_pop_min(s.queue));
        std::vector<int> smooth;
        int nv = s.manager->var_count;
        for (int v = 0; v < nv && v < q->support->n; v++) {
            if (!var_set_get_elt(q->support, v)) continue;
            int both = var_set_get_elt(p->support, v);
            // An untracked variable, such as a next-state one, is carried into the merged support
            // and never quantified here.
            if (!s.tracked[v]) {
                if (!both) var_set_set_elt(p->support, v);
                continue;
            }
            std::vector<int> &h = s.holders[v];
            if (both) {
                // p and q are the last two holders, so no other conjunct depends on v and it can
                // be quantified in this very conjunction. A variable held by 0, 1 and 3 goes to
                // {0, 3} when 0 and 1 merge, and is quantified when 3 joins them.
                if (h.size() == 2) {
                    smooth.push_back(v);
                    s.tracked[v] = 0;
                    h.clear();
                } else {
                    remove_holder(h, q->index);
                }
            } else {
                // The merged record lives on under p's index, so p takes q's place among the
                // holders and their number stays the same.
                var_set_set_elt(p->support, v);
                for (int &k : h)
                    if (k == q->index) k = p->index;
            }
        }
        bdd_t *combined = and_smooth_ids(p->bdd, q->bdd, smooth);
        bdd_release(p->bdd);
        p->bdd = combined;
        for (int v : smooth) clear_element(p->support, v);
        if (verbose) {
            if (smooth.empty())
                std::fprintf(korout, "(#%d->#%d,%d),", q->index, p->index, bdd_size(p->bdd));
            else
                std::fprintf(korout, "(s%d/#%d->#%d,%d),", (int)smooth.size(), q->index, p->index, bdd_size(p->bdd));
        }
        // q leaves its node, and p moves to the parent once it is the sole record left at its own.
        s.count[q->tree_node]--;
        if (s.count[p->tree_node] == 1) {
            s.count[p->tree_node]--;
            p->tree_node = s.parent[p->tree_node];
            s.count[p->tree_node]++;
        }
        // Original sequences are below n, so a merged record sorts after an original one at the
        // same node.
        p->sequence += s.n;
        prio_queue_insert(s.queue, p);
        s.records[q->index] = nullptr;
        bdd_release(q->bdd);
        var_set_free(q->support);
        std::free(q);
    }
    return static_cast<conjunct_rec_t *>(prio_queue_pop_min(s.queue));
}

} // namespace

// Returns a new BDD and leaves from and the stored conjuncts as they are. With no conjuncts the
// product is the constant one.
bdd_t *range_product_image(bdd_t *from, range_data_t *data, seq_verify_options_t *options)
{
    int verbose = options->verbosity > 2;
    int n = array_n(data->conjuncts);
    bdd_manager_t *m = data->manager;
    if (n == 0) return bdd_one(m);
    if (verbose) std::fprintf(korout, "[");

    product_schedule_t s;
    s.manager = m;
    s.n = n;
    array_t *parents = nullptr, *leaves = nullptr;
    product_schedule_tree(n, &parents, &leaves);
    for (int i = 0; i < array_n(parents); i++) s.parent.push_back(array_fetch(int, parents, i));
    s.count.assign(s.parent.size(), 0);
    // Capacity n is enough, because each round takes two records out and puts one back.
    s.queue = prio_queue_new(n, compare_records, nullptr);
    for (int i = 0; i < n; i++) {
        bdd_t *conjunct = array_fetch(bdd_t *, data->conjuncts, i);
        conjunct_rec_t *r = static_cast<conjunct_rec_t *>(zalloc(sizeof(conjunct_rec_t)));
        r->index = i;
        r->bdd = bdd_cofactor(conjunct, from);
        if (verbose)
            std::fprintf(korout, "(#%d->%d),(#%d->%d),", i, bdd_size(conjunct), i, bdd_size(r->bdd));
        // Taken after the cofactor, since the schedule must follow the variables of the
        // constrained BDD and not those of the original conjunct.
        r->support = bdd_get_support(r->bdd);
        r->tree_node = array_fetch(int, leaves, i);
        r->sequence = i;
        s.count[r->tree_node]++;
        s.records.push_back(r);
    }
    array_release(parents);
    array_release(leaves);
    if (verbose) std::fflush(korout);

    int nv = m->var_count;
    std::vector<int> is_next(nv, 0);
    for (int i = 0; i < array_n(data->next_vars); i++) {
        int id = bdd_var_to_id(array_fetch(bdd_t *, data->next_vars, i));
        if (id >= 0 && id < nv) is_next[id] = 1;
    }
    s.tracked.assign(nv, 0);
    s.holders.assign(nv, {});
    for (int v = 0; v < nv; v++) {
        if (is_next[v]) continue;
        for (conjunct_rec_t *r : s.records)
            if (v < r->support->n && var_set_get_elt(r->support, v)) s.holders[v].push_back(r->index);
        s.tracked[v] = s.holders[v].size() >= 2;
    }
    // Variables of a single conjunct go at once.
    std::vector<std::vector<int>> alone(n);
    // This has to read the holder lists before the next loop clears those of untracked variables.
    for (int v = 0; v < nv; v++)
        if (!is_next[v] && s.holders[v].size() == 1) alone[s.holders[v][0]].push_back(v);
    for (int v = 0; v < nv; v++)
        if (!s.tracked[v]) s.holders[v].clear();
    for (conjunct_rec_t *r : s.records) {
        if (alone[r->index].empty()) continue;
        bdd_t *smoothed = smooth_ids(r->bdd, alone[r->index]);
        bdd_release(r->bdd);
        r->bdd = smoothed;
        // The support stays the set the variable records were made from:
        // only the quantified variables leave it.
        for (int v : alone[r->index]) clear_element(r->support, v);
    }
    for (conjunct_rec_t *r : s.records) prio_queue_insert(s.queue, r);

    conjunct_rec_t *last = product_schedule_run(s, verbose);
    PRODUCT_ASSERT(last != nullptr && s.queue->count == 0);
    prio_queue_free(s.queue);
    bdd_t *product = last->bdd;
    var_set_free(last->support);
    std::free(last);
    // A tracked variable with two holders here would have missed its quantification and would
    // still be in the product.
    for (int v = 0; v < nv; v++) PRODUCT_ASSERT(!s.tracked[v] || s.holders[v].size() <= 1);

    // Renaming puts the image over the same variables as from, so it can serve as the next set of
    // present states.
    bdd_t *image = bdd_substitute(product, data->next_vars, data->present_vars);
    if (verbose) {
        std::fprintf(korout, "(%d->%d)]", bdd_size(product), bdd_size(image));
        std::fflush(korout);
    }
    bdd_release(product);
    return image;
}
