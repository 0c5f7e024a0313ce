// Clustering for depth reduction: every internal node gets a level (label)
// such that the nodes of one level that feed each other form clusters whose
// weight stays within the cluster size; the network is then cut at the
// cluster roots that feed other logic, so that each level becomes one
// AND-OR delay of a PAL.
#include "optim/DECOMP/decomp.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

// Labels internal nodes with levels, gathers the nodes behind each cluster root, and can then
// collapse the clusters or cut the network at their roots. cluster_by_mode selects how the size is
// found: modes 0, 2 and 4 try out labellings and pass the chosen size to cluster_with_size, mode 1
// goes there directly, and mode 3 only prints. State lives in a cluster_run_t, where run_start
// comes first, labelling precedes forming, and free_clusters must run before clusters are formed
// again. The switches and the level and cut counts are globals that cluster_network sets and reads
// around its call.
int cluster_merge_and_split = 0;
// Nonzero makes cluster_with_size absorb the members of a cluster into its root. cluster_network
// keeps it at 0, so there the nodes stay separate.
int cluster_collapse_switch = 0;

namespace {

const char *const CLUSTER_FILE = "optim/FACTOR/CLUSTER";
// Above any real label: a primary output gets it as its level, so its driver becomes a root, and
// the ratio search starts from it, so the first size accepted wins.
const int CLUSTER_INFINITY = 1073741824;

#define CLUSTER_ASSERT(cond) \
    do { \
        if (!(cond)) node_assert_failed(CLUSTER_FILE, __LINE__, "ex"); \
    } while (0)

struct cluster_t;

// Record of one internal node. The label is -1 until cluster_label_nodes sets it, and alap is
// working space for cluster_alap_labels. The clusters list can hold several entries, as a node may
// lie behind more than one root.
struct cluster_label_t {
    int label = -1;
    int alap = -1;
    int weight = 1;
    int root = 0;
    std::vector<cluster_t *> clusters;
};

// Owned by cluster_run_t::clusters and deleted in free_clusters; the pointers in the label records
// only refer to it. The root is the first member, and set mirrors members for quick lookup.
struct cluster_t {
    std::vector<node_t *> members; // in order of collection
    std::unordered_set<node_t *> set;
    node_t *root = nullptr;
    int label = -1;
};

// One run over a network: its DFS order, the label table and the clusters.
// Label records are keyed by node identity; nothing iterates the table, so
// no address decides an order.
struct cluster_run_t {
    network_t *network = nullptr;
    std::vector<node_t *> dfs;                 // fanins first
    std::unordered_map<node_t *, int> position; // node -> index in dfs
    std::unordered_map<node_t *, cluster_label_t> labels;
    std::vector<cluster_t *> clusters;
    int cuts = 0;
};

int cluster_level_count = -1; // highest label of the last mode-1 labelling
// Adds up over calls of cluster_with_size, so a caller that wants the count of one run must zero
// it first.
int cluster_cut_count = 0;

bool is_internal(const node_t *node)
{
    return node->type == INTERNAL;
}

// The node must already have a record. Primary inputs and outputs have none, so callers test the
// node type before asking.
cluster_label_t &label_of(cluster_run_t &run, node_t *node)
{
    auto it = run.labels.find(node);
    CLUSTER_ASSERT(it != run.labels.end());
    return it->second;
}

// Takes a snapshot of the DFS order. Nodes added later, as by cluster_split, are in neither dfs
// nor position.
void run_start(cluster_run_t &run, network_t *network)
{
    run.network = network;
    array_t *order = network_dfs(network);
    run.dfs.clear();
    run.position.clear();
    for (int i = 0; i < array_n(order); i++) {
        node_t *node = array_fetch(node_t *, order, i);
        run.position[node] = static_cast<int>(run.dfs.size());
        run.dfs.push_back(node);
    }
    array_release(order);
}

// Drops the clusters but keeps the labels, so cluster_report_sizes can shift the same labelling
// and form clusters a second time.
void free_clusters(cluster_run_t &run)
{
    for (cluster_t *c : run.clusters)
        delete c;
    run.clusters.clear();
    for (auto &entry : run.labels) {
        // These pointers would otherwise dangle after the deletes above.
        entry.second.clusters.clear();
        entry.second.root = 0;
    }
}

// Weight of the cluster rooted at node at level `level`: the node and what
// lies behind it at that level or higher; inverters are free.
int cluster_weight(cluster_run_t &run, node_t *node, int level)
{
    // Marking nodes when they are pushed counts shared logic once: a root with two fanins that
    // both read one node weighs 4, not 5.
    std::unordered_set<node_t *> seen{node};
    std::vector<node_t *> stack{node};
    int weight = 0;
    while (!stack.empty()) {
        node_t *n = stack.back();
        stack.pop_back();
        weight += label_of(run, n).weight;
        for (int i = 0; i < n->nin; i++) {
            node_t *f = n->fanin[i];
            // The type test must come first, since label_of asserts on a primary input; the insert
            // comes last, so only accepted nodes are marked.
            if (!is_internal(f) || label_of(run, f).label < level || !seen.insert(f).second)
                continue;
            stack.push_back(f);
        }
    }
    return weight;
}

// The nodes behind `node` (itself included) whose label is at least `level`.
std::vector<node_t *> cluster_cone(cluster_run_t &run, node_t *node, int level)
{
    // The same walk as cluster_weight, but it returns the nodes, with the starting node first.
    std::unordered_set<node_t *> seen{node};
    std::vector<node_t *> stack{node};
    std::vector<node_t *> cone;
    while (!stack.empty()) {
        node_t *n = stack.back();
        stack.pop_back();
        cone.push_back(n);
        for (int i = 0; i < n->nin; i++) {
            node_t *f = n->fanin[i];
            if (!is_internal(f) || label_of(run, f).label < level || !seen.insert(f).second)
                continue;
            stack.push_back(f);
        }
    }
    return cone;
}

// A fresh labelling with cluster size `size`; the highest label, -1 without
// internal nodes.
int cluster_label_nodes(cluster_run_t &run, int size)
{
    // Clearing the table also discards merged and ALAP labels, so successive trial sizes do not
    // influence one another.
    run.labels.clear();
    int highest = -1;
    // The fanins-first order guarantees that a node's fanins have their labels before label_of
    // reads them.
    for (node_t *n : run.dfs) {
        if (!is_internal(n))
            continue;
        cluster_label_t &rec = run.labels[n];
        rec.weight = node_function(n) == NODE_INV ? 0 : 1;
        int level = -1;
        for (int i = 0; i < n->nin; i++) {
            node_t *f = n->fanin[i];
            if (f->type == PRIMARY_INPUT)
                continue;
            level = std::max(level, label_of(run, f).label);
        }
        // No internal fanin: the node starts level 0, and the size is not tested.
        if (level < 0) {
            rec.label = 0;
        } else {
            // Tries to join the highest fanin level and opens a new one if the cluster would be
            // too heavy. With size 2, a chain of four nodes that are not inverters gets labels 0,
            // 0, 1, 1: the third would weigh 3 at level 0, while the fourth weighs 2 at level 1.
            rec.label = level;
            if (cluster_weight(run, n, level) > size)
                rec.label = level + 1;
        }
        highest = std::max(highest, rec.label);
    }
    return highest;
}

// The greatest of the node's label and its fanouts' labels; a primary
// output counts as infinitely late.
int fanout_bound(cluster_run_t &run, node_t *node)
{
    // Starting from the node's own label means a larger result shows a later fanout or a primary
    // output. Callers use exactly that as the test for a root, so a node without fanouts is never
    // one.
    int bound = label_of(run, node).label;
    node_fanout_gen_t *gen;
    node_t *fo;
    foreach_fanout(node, gen, fo) {
        int l = is_internal(fo) ? label_of(run, fo).label : CLUSTER_INFINITY;
        bound = std::max(bound, l);
    }
    return bound;
}

bool multi_fanout_rec(cluster_run_t &run, node_t *x, int level, std::unordered_map<node_t *, bool> &memo)
{
    // Tested before the type and level, so a shared primary input or lower-level node at the edge
    // of the cluster counts as well.
    if (node_num_fanout(x) > 1)
        return true;
    if (!is_internal(x) || label_of(run, x).label < level)
        return false;
    auto it = memo.find(x);
    if (it != memo.end())
        return it->second;
    bool result = false;
    for (int i = 0; i < x->nin && !result; i++)
        result = multi_fanout_rec(run, x->fanin[i], level, memo);
    // The result holds for this level only, which is why cluster_has_multi_fanout starts with an
    // empty memo.
    memo[x] = result;
    return result;
}

// Whether the cluster of x at `level`, or a node at its edge, has more than
// one fanout (then merging it into a later cluster would duplicate logic).
bool cluster_has_multi_fanout(cluster_run_t &run, node_t *x, int level)
{
    std::unordered_map<node_t *, bool> memo;
    return multi_fanout_rec(run, x, level, memo);
}

// Merges small clusters that feed a root into the root's cluster while the
// total weight stays below the size.
void cluster_merge_small(cluster_run_t &run, int size)
{
    // Walks from the outputs back, so a root is handled before the logic that feeds it, and labels
    // raised here are seen when earlier nodes are tested.
    for (size_t k = run.dfs.size(); k-- > 0;) {
        node_t *n = run.dfs[k];
        if (!is_internal(n))
            continue;
        int own = label_of(run, n).label;
        if (own >= fanout_bound(run, n))
            continue;
        int d = cluster_weight(run, n, own);
        // Level 0 has no lower cluster to pull in, and a cluster already at the size has no room.
        if (!(d < size && own > 0))
            continue;
        const int level = own;
        // Depth-first over the root's cluster in fanin order; each node's
        // fanins are scanned once (a second scan could change nothing, as
        // the weight only grows).
        std::unordered_set<node_t *> scanned{n};
        std::vector<std::pair<node_t *, int>> stack{{n, 0}};
        while (!stack.empty()) {
            node_t *x = stack.back().first;
            int i = stack.back().second;
            if (i >= x->nin) {
                stack.pop_back();
                continue;
            }
            // Advanced before any descent, so the walk resumes at the next fanin when it returns
            // to this node.
            stack.back().second++;
            node_t *q = x->fanin[i];
            if (!is_internal(q))
                continue;
            int lq = label_of(run, q).label;
            // Already in the root's cluster: nothing to merge, but its fanins may lead to small
            // clusters.
            if (lq >= level) {
                if (scanned.insert(q).second)
                    stack.push_back({q, 0});
                continue;
            }
            if (cluster_has_multi_fanout(run, q, lq))
                continue;
            int d2 = cluster_weight(run, q, lq);
            // The comparison is strict. With size 4 and a root cluster of 2, a cluster of weight 1
            // is merged and brings d to 3, while one of weight 2 is left alone.
            if (d + d2 < size) {
                d += d2;
                // The cone is collected in full before the first label changes, since the walk
                // depends on the old labels.
                for (node_t *m : cluster_cone(run, q, lq))
                    label_of(run, m).label = level;
            }
        }
    }
}

// Moves every label as late as its fanouts allow, keeping the highest.
void cluster_alap_labels(cluster_run_t &run, int highest)
{
    for (node_t *n : run.dfs)
        if (is_internal(n))
            label_of(run, n).alap = highest;
    // In reverse DFS order a node's fanouts are done before the node itself, so its alap value is
    // final when it is passed on to the fanins.
    for (size_t k = run.dfs.size(); k-- > 0;) {
        node_t *n = run.dfs[k];
        if (!is_internal(n))
            continue;
        cluster_label_t &rn = label_of(run, n);
        for (int i = 0; i < n->nin; i++) {
            node_t *f = n->fanin[i];
            if (!is_internal(f))
                continue;
            cluster_label_t &rf = label_of(run, f);
            // Both labels must still be the old ones here: f comes later in this walk, and n is
            // overwritten only after the loop. If n has label 2 and alap 3, a fanin with label 2
            // may go up to 3, and one with label 1 or 0 up to 2.
            int step = rf.label != rn.label ? 1 : 0;
            rf.alap = std::min(rf.alap, rn.alap - step);
        }
        rn.label = rn.alap;
    }
    // The shift must not change the number of levels; without internal nodes both values are -1.
    int now = -1;
    for (node_t *n : run.dfs)
        if (is_internal(n))
            now = std::max(now, label_of(run, n).label);
    CLUSTER_ASSERT(now == highest);
}

void cluster_form(cluster_run_t &run)
{
    for (size_t k = run.dfs.size(); k-- > 0;) {
        node_t *n = run.dfs[k];
        if (!is_internal(n))
            continue;
        cluster_label_t &rn = label_of(run, n);
        // Only a node that feeds a later level or a primary output is a root; others are picked up
        // by the walk from a root.
        if (rn.label >= fanout_bound(run, n))
            continue;
        cluster_t *c = new cluster_t;
        c->root = n;
        c->label = rn.label;
        run.clusters.push_back(c);
        rn.root = 1;
        std::vector<node_t *> stack{n};
        c->set.insert(n);
        while (!stack.empty()) {
            node_t *m = stack.back();
            stack.pop_back();
            c->members.push_back(m);
            // Membership is tracked per cluster, so a node reached from two roots joins both.
            // cluster_dup_ratio measures this duplication.
            label_of(run, m).clusters.push_back(c);
            for (int i = 0; i < m->nin; i++) {
                node_t *f = m->fanin[i];
                if (!is_internal(f) || c->set.count(f) != 0 || label_of(run, f).label < c->label)
                    continue;
                c->set.insert(f);
                stack.push_back(f);
            }
        }
    }
}

// Total cluster membership over the number of internal nodes: 13 memberships among 10 nodes give
// 1.3. Without internal nodes the result is 0, which avoids the division.
double cluster_dup_ratio(cluster_run_t &run)
{
    long total = 0;
    for (cluster_t *c : run.clusters)
        total += static_cast<long>(c->members.size());
    int internal = network_num_internal(run.network);
    return internal > 0 ? static_cast<double>(total) / internal : 0.0;
}

// Cuts every root that feeds other logic: its fanouts read a new primary
// input that an "as" latch joins to a new primary output driven by the root.
void cluster_split(cluster_run_t &run)
{
    network_t *network = run.network;
    for (cluster_t *c : run.clusters) {
        node_t *r = c->root;
        // Collected first because the rewiring below changes the fanout list that the generator
        // walks.
        std::vector<node_t *> fanouts;
        bool feeds_logic = false;
        node_fanout_gen_t *gen;
        node_t *fo;
        foreach_fanout(r, gen, fo) {
            fanouts.push_back(fo);
            if (fo->type != PRIMARY_OUTPUT)
                feeds_logic = true;
        }
        // A root that drives only primary outputs needs no cut.
        if (!feeds_logic)
            continue;
        node_t *p = node_allocate();
        network_add_primary_input(network, p);
        // Existing primary outputs of r move to p too. The new output is added only afterwards, so
        // it still reads r, and the latch carries r's value to p.
        for (node_t *f : fanouts)
            node_swap_fanin(f, r, p);
        node_t *po = network_add_primary_output(network, r);
        latch_t *latch = nullptr;
        network_create_latch(network, &latch, po, p);
        latch_set_type(latch, LATCH_ASYNCH);
        run.cuts++;
    }
}

void cluster_collapse(cluster_run_t &run)
{
    for (cluster_t *c : run.clusters) {
        std::vector<node_t *> members = c->members;
        // Descending DFS position puts the root first and absorbs a member only after its fanouts
        // in the cluster, so a later absorption cannot bring it back as a fanin. The sort works on
        // a copy, leaving c->members in collection order.
        std::sort(members.begin(), members.end(),
                  [&](node_t *a, node_t *b) { return run.position.at(a) > run.position.at(b); });
        CLUSTER_ASSERT(!members.empty() && members[0] == c->root);
        for (size_t i = 1; i < members.size(); i++) {
            node_absorb_fanin(c->root, members[i]);
            if (node_fanin_position(c->root, members[i]) >= 0)
                node_fatal_error(CLUSTER_FILE, __LINE__,
                                 "incorrect collapsing: collapsed node still appears as fanin");
        }
    }
}

void print_clusters(cluster_run_t &run)
{
    FILE *out = command_output_stream;
    for (cluster_t *c : run.clusters) {
        std::fprintf(out, "cluster %s (label %d):", node_name(c->root), c->label);
        for (node_t *m : c->members)
            std::fprintf(out, " %s", node_name(m));
        std::fprintf(out, "\n");
    }
}

network_t *cluster_with_size(network_t *network, cluster_params_t *params)
{
    FILE *out = command_output_stream;
    cluster_run_t run;
    run_start(run, network);
    if (params->verbosity > 1)
        std::fprintf(out, "------ labelling nodes-------\n");
    int highest = cluster_label_nodes(run, params->cluster_size);
    // Stored before the label passes below; ALAP asserts the same highest label, and merging
    // raises labels only to levels in use.
    cluster_level_count = highest;
    if (params->verbosity > 0)
        std::fprintf(out, "*** # levels = %d\n", highest + 1);
    // ALAP and merging both rewrite labels, so they have to finish before cluster_form fixes the
    // clusters.
    if (params->alap)
        cluster_alap_labels(run, highest);
    if (cluster_merge_and_split)
        cluster_merge_small(run, params->cluster_size);
    if (params->verbosity > 1)
        std::fprintf(out, "------ forming clusters-------\n");
    cluster_form(run);
    if (params->verbosity > 1) {
        std::fprintf(out, "------ printing clusters-------\n");
        print_clusters(run);
    }
    if (cluster_collapse_switch) {
        if (params->verbosity > 1)
            std::fprintf(out, "------ collapsing clusters-------\n");
        cluster_collapse(run);
    }
    if (cluster_merge_and_split) {
        if (params->verbosity > 1)
            std::fprintf(out, "------ split clusters-------\n");
        cluster_split(run);
    }
    cluster_cut_count += run.cuts;
    free_clusters(run);
    run.labels.clear();
    // The sweep may remove nodes that run.dfs still points to, so the run must not be used after
    // it.
    network_sweep(network);
    return network;
}

int cluster_levels_for_size(cluster_run_t &run, int size)
{
    return cluster_label_nodes(run, size);
}

// The smallest size in [low, high] whose labelling has at most `target` as
// its highest label, assuming the level count never grows with the size.
int cluster_search_size(cluster_run_t &run, int low, int high, int target)
{
    if (cluster_levels_for_size(run, low) <= target)
        return low;
    // Even the largest size misses the target, so it is returned as the closest available.
    if (cluster_levels_for_size(run, high) > target)
        return high;
    // From here on low misses the target and high meets it, until they are adjacent. With low 1,
    // high 8 and 5 as the smallest fitting size, mid is 4 (low moves), 6 (high moves) and 5 (high
    // moves), which leaves 4 and 5, and 5 is returned.
    while ((high - low) / 2 != 0) {
        int mid = low + (high - low) / 2;
        if (cluster_levels_for_size(run, mid) <= target)
            high = mid;
        else
            low = mid;
    }
    return cluster_levels_for_size(run, low) <= target ? low : high;
}

network_t *cluster_mode1_with(network_t *network, const cluster_params_t *params, int size)
{
    // Works on a copy, so the caller's mode and size stay as given while alap and verbosity carry
    // over.
    cluster_params_t p = *params;
    p.mode = 1;
    p.cluster_size = size;
    return cluster_with_size(network, &p);
}

network_t *cluster_size_for_levels(network_t *network, cluster_params_t *params)
{
    cluster_run_t run;
    run_start(run, network);
    // Labels start at 0, so a bound of 3 levels means a highest label of 2. The internal node
    // count is a sufficient upper end, because no cluster can weigh more.
    int size = cluster_search_size(run, 1, network_num_internal(network), params->level_bound - 1);
    if (params->verbosity > 0)
        std::fprintf(command_output_stream, "*** max cluster size = %d\n", size);
    return cluster_mode1_with(network, params, size);
}

network_t *cluster_size_same_levels(network_t *network, cluster_params_t *params)
{
    cluster_run_t run;
    run_start(run, network);
    int target = cluster_levels_for_size(run, params->cluster_size);
    // The given size meets the target by definition, so the search can only keep or lower it.
    int size = cluster_search_size(run, 1, params->cluster_size, target);
    if (params->verbosity > 0)
        std::fprintf(command_output_stream, "*** max cluster size = %d\n", size);
    return cluster_mode1_with(network, params, size);
}

void cluster_report_sizes(network_t *network)
{
    cluster_run_t run;
    run_start(run, network);
    int internal = network_num_internal(network);
    for (int s = 1; s <= internal; s++) {
        int h = cluster_label_nodes(run, s);
        cluster_form(run);
        double r1 = cluster_dup_ratio(run);
        free_clusters(run);
        // The second ratio uses the same labelling after the ALAP shift, so r1 and r2 compare
        // duplication at equal size and level count.
        cluster_alap_labels(run, h);
        cluster_form(run);
        double r2 = cluster_dup_ratio(run);
        free_clusters(run);
        std::fprintf(command_output_stream, "cluster_size = %4d ", s);
        std::fprintf(command_output_stream, "# levels = %4d ", h + 1);
        std::fprintf(command_output_stream, "dup_ratio = %2.2f ", r1);
        std::fprintf(command_output_stream, "red_dup_ratio = %2.2f\n", r2);
        // With a single level reached, larger sizes would only repeat the result.
        if (h == 0)
            break;
    }
}

network_t *cluster_size_by_dup_ratio(network_t *network, cluster_params_t *params)
{
    cluster_run_t run;
    run_start(run, network);
    int internal = network_num_internal(network);
    int best_levels = CLUSTER_INFINITY;
    double best_ratio = CLUSTER_INFINITY;
    int kept = -1;
    for (int s = 2; s <= internal; s++) {
        int h = cluster_label_nodes(run, s);
        cluster_alap_labels(run, h);
        cluster_form(run);
        double r = cluster_dup_ratio(run);
        free_clusters(run);
        // Ends the whole search, and the size that triggers it is not kept, even when it reaches a
        // single level.
        if (r >= params->dup_ratio_bound || h == 0)
            break;
        // Fewer levels win, and a lower ratio breaks ties. Highest labels 3, 2, 2 with ratios 1.1,
        // 1.3, 1.2 for sizes 2, 3, 4 keep size 4.
        if (h < best_levels || (h == best_levels && r < best_ratio)) {
            kept = s;
            best_levels = h;
            best_ratio = r;
        }
    }
    // Falls back to 2 when no size was accepted, for instance when the first one already reaches
    // the ratio bound.
    int size = kept > 0 ? kept : 2;
    if (params->verbosity > 0)
        std::fprintf(command_output_stream, "*** cluster size = %d\n", size);
    return cluster_mode1_with(network, params, size);
}

} // namespace

network_t *cluster_by_mode(network_t *network, cluster_params_t *params)
{
    switch (params->mode) {
    case 0: return cluster_size_for_levels(network, params);
    case 1: return cluster_with_size(network, params);
    case 2: return cluster_size_same_levels(network, params);
    case 3: cluster_report_sizes(network); return nullptr;
    case 4: return cluster_size_by_dup_ratio(network, params);
    default: return nullptr;
    }
}

network_t *cluster_network(network_t *network, int *levels, int *cuts, int size)
{
    // In field order: mode 1 with the given size, no ALAP shift and no trace. Mode 1 does not read
    // the level bound of -1 or the ratio bound of 2.0.
    cluster_params_t params{1, size, -1, 0, 0, 2.0};
    cluster_merge_and_split = 1;
    cluster_collapse_switch = 0;
    cluster_cut_count = 0;
    cluster_level_count = -1;
    network_t *result = cluster_by_mode(network, &params);
    *levels = cluster_level_count;
    *cuts = cluster_cut_count;
    // The switches go to 0, not to their earlier values, so a caller that had set them must do so
    // again.
    cluster_merge_and_split = 0;
    cluster_collapse_switch = 0;
    return result != nullptr ? result : network;
}
