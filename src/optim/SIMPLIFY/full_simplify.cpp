// full_simplify: every internal node minimised against a don't care that
// reaches beyond its neighbourhood. The global functions of the nodes are
// BDDs over the primary inputs; walking from the outputs towards the
// inputs, each node gets its compatible don't care (where no output needs
// its value: external don't cares and, by default, observability through
// its fanouts), and the fanin combinations that cannot occur outside that
// set become don't cares of its local function.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "report/progress.h"
#include "optim/COMMAND/command.h"
#include "optim/NTBDD/ntbdd.h"
#include "optim/ORDER/order.h"
#include "optim/SIMPLIFY/simplify.h"
#include "optim/FACTOR/factor.h"

static const char *const SIMP = "optim/SIMPLIFY/SIMP";

int full_simp_verbose = 0;
int full_simp_bdd_limit = FULL_SIMP_BDD_LIMIT;
int full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
int full_simp_care_dropped = 0;
int full_simp_odc_limit = FULL_SIMP_ODC_BDD_LIMIT;

namespace {

// Progress of the main loops: 20 steps over the nodes with fanins.
struct progress_t {
    int divisor = 1;
    int step = 0;
    int drawn = 0;
    void start(network_t *network)
    {
        int n = 0;
        for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
            node_t *node = static_cast<node_t *>(it->data);
            if (node->type == INTERNAL && node->nin > 0) n++;
        }
        divisor = n / 20 + 1;
        step = progress_share / 20;
        drawn = 0;
    }
    void at(int j)
    {
        if (j > 0 && j % divisor == 0 && drawn < 20) {
            simp_progress_advance(step);
            drawn++;
        }
    }
    void finish()
    {
        progress_share = 0;
        for (; drawn < 20; drawn++) simp_progress_advance(step);
    }
};

bool over_limit(bdd_manager_t *m)
{
    bdd_stats_t stats;
    bdd_get_stats(m, &stats);
    return stats.nodes_total > full_simp_bdd_limit;
}

void set_cspf(node_t *node, bdd_t *cspf)
{
    full_simp_data_t *d = full_simp_data(node);
    if (d->cspf != nullptr) bdd_release(d->cspf);
    d->cspf = cspf;
}

void usage(const char *name)
{
    FILE *fp = command_error_stream;
    std::fprintf(fp, "usage: %s [-d]", name);
    std::fprintf(fp, "[-o ordering] [-m method] [-l] ");
    std::fprintf(fp, "[-t time] [-v]\n");
    std::fprintf(fp, "    -o 0 \tordering type (uses depths: default) \n");
    std::fprintf(fp, "    -o 1 \tordering type (uses levels) \n");
    std::fprintf(fp, "    -d   \tNo observability don't care set \n");
    std::fprintf(fp, "    -l   \trestricted don't care to preserve the level");
    std::fprintf(fp, "(default is a subset of fanin don't cares)\n");
    std::fprintf(fp, "    -m snocomp\tSingle pass minimizer (default)\n");
    std::fprintf(fp, "    -m nocomp\tMultiple pass minimizer\n");
    std::fprintf(fp, "    -m dcsimp\tAnother single pass minimizer\n");
    std::fprintf(fp, "    -v \tverbose (for debugging)\n");
}

// Numbers the primary inputs in the leaves table.
void order_inputs(network_t *network, array_t *roots, hash_table_t *leaves, int ordering)
{
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next)
        order_leaf_set(leaves, static_cast<node_t *>(it->data), -1);
    if (ordering == 0) {
        if (array_n(roots) > 0) {
            array_t *visited = order_dfs(roots, leaves, 0);
            if (visited != nullptr) array_release(visited);
        }
    } else {
        // By level: deeper nodes first, later positions first among equals;
        // the inputs (level 0) come out in reverse order of the walk.
        array_t *order = network_dfs_from_input(network);
        std::unordered_map<node_t *, int> position, level;
        for (int i = 0; i < array_n(order); i++) {
            node_t *n = array_fetch(node_t *, order, i);
            position[n] = i;
            if (n->type != PRIMARY_OUTPUT) merge_repeated_fanouts(n);
        }
        array_release(order);
        array_t *dfs = network_dfs(network);
        std::vector<node_t *> nodes;
        for (int i = 0; i < array_n(dfs); i++) {
            node_t *n = array_fetch(node_t *, dfs, i);
            int l = 0;
            if (n->type != PRIMARY_INPUT)
                for (int k = 0; k < n->nin; k++) l = std::max(l, level[n->fanin[k]] + 1);
            level[n] = n->type == PRIMARY_INPUT ? 0 : std::max(l, 1);
            if (n->type != PRIMARY_OUTPUT && position.count(n)) nodes.push_back(n);
        }
        array_release(dfs);
        std::stable_sort(nodes.begin(), nodes.end(), [&](node_t *a, node_t *b) {
            if (level[a] != level[b]) return level[a] > level[b];
            return position[a] > position[b];
        });
        int next = 0;
        for (node_t *n : nodes)
            if (n->type == PRIMARY_INPUT) order_leaf_set(leaves, n, next++);
    }
    // Inputs no output reaches still need a variable each.
    int highest = -1;
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
        int index = -1;
        order_leaf_lookup(leaves, static_cast<node_t *>(it->data), &index);
        highest = std::max(highest, index);
    }
    int next = highest >= 0 ? highest + 1 : 1;
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        int index = -1;
        order_leaf_lookup(leaves, pi, &index);
        if (index < 0) order_leaf_set(leaves, pi, next++);
    }
}

void free_node_data(node_t *node)
{
    full_simp_data_t *d = full_simp_data(node);
    if (d == nullptr) return;
    if (d->cspf != nullptr) bdd_release(d->cspf);
    if (d->odc != nullptr) {
        for (int i = 0; i < array_n(d->odc); i++) odc_pair_free(array_fetch(odc_pair_t *, d->odc, i));
        array_release(d->odc);
    }
    if (d->image != nullptr) node_release(d->image);
    std::free(d);
    node->simp_order = nullptr;
}

// Every BDD and record the command made.
void release_all(network_t *network, bdd_manager_t *manager, hash_table_t *leaves, hash_table_t *levels,
                 hash_table_t *dc_table)
{
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        free_node_data(node);
        bdd_t *b = ntbdd_node_bdd(node);
        if (b != nullptr && bdd_get_manager(b) == manager) ntbdd_free_node_bdd(node);
    }
    dc_network_images_free(network);
    ntbdd_end_manager(manager);
    hash_table_free(leaves);
    if (levels != nullptr) hash_table_free(levels);
    if (dc_table != nullptr) hash_table_free(dc_table);
}

hash_table_t *fanin_set(node_t *node)
{
    hash_table_t *set = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (int i = 0; i < node->nin; i++)
        if (!hash_table_lookup(set, node->fanin[i])) hash_table_insert(set, node->fanin[i], nullptr);
    return set;
}

odc_pair_t *pair_of(node_t *u, node_t *x)
{
    full_simp_data_t *d = full_simp_data(u);
    int pin = node_fanin_position(u, x);
    if (d == nullptr || d->odc == nullptr || pin < 0 || pin >= array_n(d->odc)) return nullptr;
    return array_fetch(odc_pair_t *, d->odc, pin);
}

bool is_constant_zero(node_t *n) { return n->F != nullptr && n->F->count == 0; }

// Whether the fanout u alone leaves e without a don't care: u's own don't
// care is empty and u observes e everywhere (u is an output, or e's local
// observability don't care at u is empty). The care set of e is the
// product over its fanouts, so it is then empty whatever the others give.
bool fanout_keeps_everything(node_t *u, node_t *e)
{
    full_simp_data_t *ud = full_simp_data(u);
    if (ud != nullptr && ud->cspf != nullptr && !bdd_is_tautology(ud->cspf, 0)) return false;
    if (u->type == PRIMARY_OUTPUT) return true;
    odc_pair_t *pe = pair_of(u, e);
    return pe == nullptr || is_constant_zero(pe->odc);
}

} // namespace

// ---------------------------------------------------------------------------
// A node's fanin cone with the fanouts of its nodes
// ---------------------------------------------------------------------------

// The places sit in a table by node id kept from node to node: a hash set
// per node, as large as the node's cone, was most of the loop's own cost.
static void cone_add(fanin_cone_order_t *cone, const node_t *n)
{
    fanin_cone_slot_t &slot = cone->slots.at(static_cast<size_t>(n->id));
    if (slot.stamp == cone->generation) return;
    slot.stamp = cone->generation;
    slot.place = cone->next++;
}

void fanin_cone_order_fill(fanin_cone_order_t *cone, node_t *node)
{
    array_t *tfi = network_tfi(node, SIM_INFINITY);
    cone->next = 0;
    if (++cone->generation == 0) {
        cone->slots.zero_all();
        cone->generation = 1;
    }
    for (int i = 0; i < array_n(tfi); i++) {
        node_t *n = array_fetch(node_t *, tfi, i);
        cone_add(cone, n);
        for (list_item_t *it = n->fanout->first; it != nullptr; it = it->next)
            cone_add(cone, static_cast<node_fanout_t *>(it->data)->fanout);
    }
    array_release(tfi);
}

long fanin_cone_place(const void *cone_set, node_t *n)
{
    const fanin_cone_order_t *cone = static_cast<const fanin_cone_order_t *>(cone_set);
    const fanin_cone_slot_t *slot = cone->slots.find(static_cast<size_t>(n->id));
    return slot != nullptr && slot->stamp == cone->generation ? slot->place : -1;
}

long fanin_cone_lazy_place(const void *lazy_set, node_t *n)
{
    fanin_cone_lazy_t *lazy = static_cast<fanin_cone_lazy_t *>(const_cast<void *>(lazy_set));
    if (!lazy->filled) {
        fanin_cone_order_fill(lazy->cone, lazy->node);
        lazy->filled = true;
    }
    return fanin_cone_place(lazy->cone, n);
}

void fanin_cone_keys_start(fanin_cone_keys_t *keys, node_t *node)
{
    keys->node = node;
    keys->filled = false;
}

static void keys_fill(fanin_cone_keys_t *keys)
{
    if (++keys->generation == 0) {
        keys->slots.zero_all();
        keys->generation = 1;
    }
    array_t *tfi = network_tfi(keys->node, SIM_INFINITY);
    for (int i = 0; i < array_n(tfi); i++) {
        fanin_cone_slot_t &slot = keys->slots.at(static_cast<size_t>(array_fetch(node_t *, tfi, i)->id));
        slot.stamp = keys->generation;
        slot.place = i;
    }
    array_release(tfi);
    keys->filled = true;
}

static_assert(sizeof(long) >= 8, "a key packs two 32-bit places");

long fanin_cone_key(const void *keys_set, node_t *n)
{
    fanin_cone_keys_t *keys = static_cast<fanin_cone_keys_t *>(const_cast<void *>(keys_set));
    if (!keys->filled) keys_fill(keys);
    auto place = [keys](const node_t *x) -> long {
        const fanin_cone_slot_t *slot = keys->slots.find(static_cast<size_t>(x->id));
        return slot != nullptr && slot->stamp == keys->generation ? slot->place : -1;
    };
    long own = place(n);
    long best = own >= 0 ? own << 32 : -1;
    if (n->fanin_handles == nullptr) return best;
    for (int i = 0; i < n->nin; i++) {
        long at = place(n->fanin[i]);
        if (at < 0 || n->fanin_handles[i] == nullptr) continue;
        const node_fanout_t *entry = static_cast<const node_fanout_t *>(n->fanin_handles[i]->data);
        long key = (at << 32) | static_cast<long>(entry->serial);
        if (best < 0 || key < best) best = key;
    }
    return best;
}

// ---------------------------------------------------------------------------
// BDDs of the nodes
// ---------------------------------------------------------------------------

void full_simplify_build_bdds(node_t *node, bdd_manager_t *m, hash_table_t *leaves)
{
    if (node->type == PRIMARY_OUTPUT) {
        ntbdd_node_to_bdd(node, m, leaves);
        return;
    }
    bdd_t *acc = bdd_zero(m);
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        bdd_t *prod = bdd_one(m);
        for (int i = 0; i < node->nin; i++) {
            int lit = node_get_literal(cube, i);
            if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG) continue;
            bdd_t *x = ntbdd_node_to_bdd(node->fanin[i], m, leaves);
            // Past the limit the whole build is dropped: an operation that
            // passes it stops there instead of finishing a BDD nobody keeps.
            bdd_t *next = bdd_and_within(prod, x, 1, lit == NODE_LIT_POS ? 1 : 0, full_simp_bdd_limit);
            bdd_release(prod);
            prod = next;
            if (prod == nullptr || over_limit(m)) {
                if (prod != nullptr) bdd_release(prod);
                bdd_release(acc);
                return;
            }
        }
        bdd_t *next = bdd_or_within(acc, prod, 1, 1, full_simp_bdd_limit);
        bdd_release(acc);
        bdd_release(prod);
        acc = next;
        if (acc == nullptr || over_limit(m)) {
            if (acc != nullptr) bdd_release(acc);
            return;
        }
    }
    ntbdd_set_node_bdd(node, acc);
}

// ---------------------------------------------------------------------------
// One node
// ---------------------------------------------------------------------------

static void trace_counts(const char *label, node_t *dc)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s=(%d,%d,%d)", label, dc->nin, node_num_cube(dc), node_num_literal(dc));
    std::fprintf(command_output_stream, "%-24s", text);
    std::fflush(command_output_stream);
}

void full_simp_node(node_t *y, int method, int dc_mode, int accept, int filter, hash_table_t *level_table,
                    bdd_manager_t *manager, hash_table_t *leaves)
{
    FILE *out = command_output_stream;
    if (simp_trace) {
        std::fprintf(out, "%-6s ", node_display_name(y));
        std::fprintf(out, "(%3d): ", factor_num_literal(y));
        std::fflush(out);
    }
    node_t *d = full_simp_dc(y, manager, leaves, filter, level_table);
    if (simp_trace) trace_counts("DCb", d);
    if (filter != SIM_FILTER_NONE) {
        d = dc_filter_by_distance(d, y, 2);
        if (node_num_cube(d) > 100 && d->nin > 20) d = dc_filter_by_distance(d, y, 1);
        if (node_num_cube(d) > 100 && d->nin > 20) d = dc_filter_by_distance(d, y, 0);
    }
    if (simp_trace) trace_counts("DCa", d);
    if (method < SIM_METHOD_SIMPCOMP || method > SIM_METHOD_SNOCOMP)
        node_fatal_error(SIMP, 252, "Error: unknown simplication method");
    node_t *s = node_simplify(y, d, method + 1);
    if (full_simp_verbose) {
        std::fprintf(out, ".");
        std::fflush(out);
    }
    node_release(d);
    simp_accept(y, s, accept);
    simp_node_info_t *info = simp_node_info(y);
    if (info == nullptr) {
        simp_alloc_daemon(y, nullptr);
        info = simp_node_info(y);
    }
    info->method = method;
    info->accept = accept;
    info->dctype = dc_mode;
}

// ---------------------------------------------------------------------------
// The two main loops
// ---------------------------------------------------------------------------

void full_simplify_no_odc(network_t *network, int accept, int method, int dc_mode, int filter,
                          hash_table_t *level_table, bdd_manager_t *manager, hash_table_t *leaves)
{
    progress_t progress;
    progress.start(network);
    array_t *order = network_dfs_from_input(network);
    for (int j = 0; j < array_n(order); j++) {
        node_t *node = array_fetch(node_t *, order, j);
        if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) continue;
        if (node->nin == 0) {
            set_cspf(node, bdd_zero(manager));
            continue;
        }
        bdd_t *cspf = bdd_one(manager);
        bdd_budget_set(manager, full_simp_care_limit);
        for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
            node_t *u = static_cast<node_fanout_t *>(it->data)->fanout;
            full_simp_data_t *ud = full_simp_data(u);
            if (ud == nullptr || ud->cspf == nullptr) {
                bdd_release(cspf);
                cspf = bdd_zero(manager);
                break;
            }
            bdd_t *next = bdd_and_budget(cspf, ud->cspf, 1, 1);
            bdd_release(cspf);
            cspf = next;
            if (cspf == nullptr) {
                // Past the node limit the node goes without the don't
                // care of its fanouts: a smaller one, still sound.
                cspf = bdd_zero(manager);
                full_simp_care_dropped++;
                break;
            }
            if (bdd_is_tautology(cspf, 0)) break; // no later fanout changes an empty product
        }
        bdd_budget_clear(manager);
        set_cspf(node, cspf);
        full_simp_node(node, method, dc_mode, accept, filter, level_table, manager, leaves);
        progress.at(j);
    }
    array_release(order);
    progress.finish();
}

void full_simplify_loop(network_t *network, int accept, int method, int dc_mode, int filter,
                        hash_table_t *level_table, bdd_manager_t *manager, hash_table_t *leaves)
{
    progress_t progress;
    progress.start(network);
    // Kept from command to command: its tables run to the highest node id,
    // which grows with every node made in the compile, and filling them
    // anew for each command cost more than the fills themselves.
    static fanin_cone_keys_t cone;
    array_t *order = network_dfs_from_input(network);
    for (int j = 0; j < array_n(order); j++) {
        node_t *e = array_fetch(node_t *, order, j);
        if (e->type == PRIMARY_INPUT || e->type == PRIMARY_OUTPUT) continue;
        if (e->nin == 0) {
            set_cspf(e, bdd_zero(manager));
            continue;
        }
        progress.at(j);
        // Most fanouts' observability don't cares are constants, which ask
        // for no place, and the cone of a node deep in the network is most
        // of it: it is walked at the first key asked for. Nothing the
        // loop does before that changes a fanin or fanout of the network,
        // so the keys are those of a walk made here.
        fanin_cone_keys_start(&cone, e);
        hash_table_t *T = fanin_set(e);
        bdd_t *cspf = nullptr;
        // The care set of one node is built under the node limit of the
        // global BDDs. One that would pass it is not finished: the node
        // goes without an observability don't care (an empty one is always
        // compatible: the node keeps its function wherever an output sees
        // it), so no node's don't care costs more than the limit.
        bdd_budget_set(manager, full_simp_care_limit);
        bool spent = false;
        // The product is empty as soon as one factor is: a fanout that
        // keeps every value of e is looked for before any observability
        // don't care is built, and the walk stops once the partial
        // product is empty (a later fanout's don't care, however costly,
        // could not change it).
        bool empty = false;
        for (list_item_t *it = e->fanout->first; it != nullptr && !empty; it = it->next)
            empty = fanout_keeps_everything(static_cast<node_fanout_t *>(it->data)->fanout, e);
        if (empty) cspf = bdd_zero(manager);
        for (list_item_t *it = e->fanout->first; it != nullptr && !spent && !empty; it = it->next) {
            node_t *u = static_cast<node_fanout_t *>(it->data)->fanout;
            full_simp_data_t *ud = full_simp_data(u);
            // A fanout whose own don't care is everything adds nothing.
            if (ud != nullptr && ud->cspf != nullptr && bdd_is_tautology(ud->cspf, 1)) {
                if (cspf == nullptr) cspf = bdd_one(manager);
                continue;
            }
            node_t *c;
            odc_pair_t *pe = u->type == PRIMARY_OUTPUT ? nullptr : pair_of(u, e);
            if (pe == nullptr) {
                c = node_constant(0);
            } else {
                c = dc_restrict_to_sequence(node_duplicate(pe->odc), fanin_cone_key, &cone, 0);
                hash_table_t *V = fanin_set(u);
                for (int i = 0; i < u->nin; i++) {
                    node_t *w = u->fanin[i];
                    if (w->type == PRIMARY_INPUT) continue;
                    odc_pair_t *pw = pair_of(u, w);
                    if (pw == nullptr) continue;
                    c = odc_make_compatible(c, w, pw, T, V);
                }
                hash_table_free(V);
            }
            // The fanout's don't care as a BDD takes at most its share of
            // what is left of the budget (see full_simp_odc_limit).
            uint64_t care_end = bdd_budget_narrow(manager, full_simp_odc_limit);
            bdd_t *cb = ntbdd_node_to_bdd_budget(c, manager, leaves);
            bdd_budget_restore(manager, care_end);
            bdd_t *s = nullptr;
            if (cb != nullptr)
                s = ud != nullptr && ud->cspf != nullptr ? bdd_or_budget(ud->cspf, cb, 1, 1) : bdd_dup(cb);
            node_release(c); // and its BDD
            if (s == nullptr) {
                spent = true;
            } else if (cspf == nullptr) {
                cspf = s;
            } else {
                bdd_t *next = bdd_and_budget(cspf, s, 1, 1);
                bdd_release(cspf);
                bdd_release(s);
                cspf = next;
                spent = cspf == nullptr;
            }
            empty = cspf != nullptr && bdd_is_tautology(cspf, 0);
        }
        bdd_budget_clear(manager);
        hash_table_free(T);
        if (spent) {
            if (cspf != nullptr) bdd_release(cspf);
            cspf = nullptr;
            full_simp_care_dropped++;
        }
        set_cspf(e, cspf != nullptr ? cspf : bdd_zero(manager));
        full_simp_node(e, method, dc_mode, accept, filter, level_table, manager, leaves);
        full_simp_data_t *d = full_simp_data(e);
        d->odc = array_new(sizeof(odc_pair_t *), e->nin + 1);
        bool wide = e->nin > 15 && (long)e->nin * node_num_cube(e) >= 300;
        for (int i = 0; i < e->nin; i++) {
            node_t *x = e->fanin[i];
            odc_pair_t *p;
            if (x->type == PRIMARY_INPUT || wide) {
                p = zalloc_n<odc_pair_t>(1);
                p->odc = node_constant(0);
                p->obs = node_constant(1);
            } else {
                p = compute_odc(e, x);
            }
            array_insert_last(odc_pair_t *, d->odc, p);
        }
    }
    array_release(order);
    // The pairs are needed only while the nodes' fanouts are visited.
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        full_simp_data_t *d = full_simp_data(node);
        if (d == nullptr || d->odc == nullptr) continue;
        for (int i = 0; i < array_n(d->odc); i++) odc_pair_free(array_fetch(odc_pair_t *, d->odc, i));
        array_release(d->odc);
        d->odc = nullptr;
    }
    progress.finish();
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

int com_full_simplify(network_t **network_ref, int argc, char **argv)
{
    int dc_mode = 4, filter = SIM_FILTER_EXACT, method = SIM_METHOD_SNOCOMP, ordering = 0, timeout = 0;
    command_getopt_reset();
    simp_reset_state();
    full_simp_verbose = 0;
    int c;
    while ((c = command_getopt(argc, argv, "f:o:m:t:vdl")) != -1) {
        switch (c) {
        case 'd': dc_mode = 1; break;
        case 'l': filter = SIM_FILTER_LEVEL; break;
        case 'f':
            if (std::strcmp(command_optarg, "level") == 0)
                filter = SIM_FILTER_LEVEL;
            else if (std::strcmp(command_optarg, "all") == 0)
                filter = SIM_FILTER_ALL;
            else {
                usage(argv[0]);
                return 1;
            }
            break;
        case 'm':
            method = simp_method_from_name(command_optarg);
            if (method < 0)
                return 1;
            break;
        case 'o': ordering = std::atoi(command_optarg); break;
        case 't': timeout = std::atoi(command_optarg); break;
        case 'v': full_simp_verbose = 1; break;
        default: usage(argv[0]); return 1;
        }
    }
    network_t *network = *network_ref;
    if (network == nullptr || network_num_internal(network) == 0) return 0;
    if (timeout > 0) {
        std::fprintf(command_output_stream, "timeout not supported under DOS\n");
        return 1;
    }
    return full_simplify_network(network, dc_mode, method, filter, ordering, SIM_ACCEPT_FCT_LITS);
}

int full_simplify_network(network_t *network, int dc_mode, int method, int filter, int ordering, int accept)
{
    full_simp_care_dropped = 0;
    if (network == nullptr || network_num_internal(network) == 0) return 0;
    hash_table_t *levels = filter == SIM_FILTER_LEVEL ? simp_level_table(network) : nullptr;

    hash_table_t *dc_table = network_dc_io_table(network);
    array_t *roots = array_new(sizeof(node_t *), network_num_po(network) * 2 + 1);
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next)
        array_insert_last(node_t *, roots, static_cast<node_t *>(it->data));
    dc_network_images(network);
    int npo = array_n(roots);
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next)
        array_insert_last(node_t *, roots, po_external_dc_node(static_cast<node_t *>(it->data), dc_table));

    hash_table_t *leaves = order_leaves_new();
    order_inputs(network, roots, leaves, ordering);
    int nvars = 0;
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
        int index = -1;
        order_leaf_lookup(leaves, static_cast<node_t *>(it->data), &index);
        nvars = std::max(nvars, index + 1);
    }
    bdd_manager_t *manager = ntbdd_start_manager(std::max(nvars, network_num_pi(network)));
    for (int i = npo; i < array_n(roots); i++) node_release(array_fetch(node_t *, roots, i));
    array_release(roots);

    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != PRIMARY_INPUT) node->simp_order = zalloc_n<full_simp_data_t>(1);
    }

    array_t *dfs = network_dfs(network);
    for (int i = 0; i < array_n(dfs); i++) {
        node_t *node = array_fetch(node_t *, dfs, i);
        if (node->type == PRIMARY_INPUT) continue;
        full_simplify_build_bdds(node, manager, leaves);
        bdd_stats_t stats;
        bdd_get_stats(manager, &stats);
        if (stats.nodes_total > full_simp_bdd_limit || ntbdd_node_bdd(node) == nullptr) {
            array_release(dfs);
            release_all(network, manager, leaves, levels, dc_table);
            std::fprintf(command_output_stream, "The BDD's for this circuit have more than %d nodes.\n",
                         full_simp_bdd_limit);
            std::fprintf(command_output_stream, "full_simplify is not performed. \n");
            progress_share = 0;
            return 0;
        }
        if (node->type == PRIMARY_OUTPUT) {
            full_simp_data_t *d = full_simp_data(node);
            d->image = po_external_dc_node(node, dc_table);
            d->cspf = bdd_dup(ntbdd_node_to_bdd(d->image, manager, leaves));
        }
    }
    array_release(dfs);

    if (full_simp_verbose) {
        bdd_stats_t stats;
        bdd_get_stats(manager, &stats);
        std::fprintf(command_output_stream, "total BDD nodes=  %d \n", stats.nodes_total);
        std::fprintf(command_output_stream, "used BDD nodes=  %d \n", stats.nodes_used);
        for (list_item_t *it = network->po->first; it != nullptr; it = it->next)
            std::fprintf(command_output_stream, "used BDD nodes for outputs =  %d \n",
                         bdd_size(ntbdd_node_bdd(static_cast<node_t *>(it->data))));
    }
    // Counted from the support's variables, not a set over every input of
    // the network per node.
    std::vector<uint32_t> support;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != INTERNAL || node_num_fanout(node) == 0) continue;
        bdd_get_support_ids(ntbdd_node_bdd(node), support);
        full_simp_data_t *d = full_simp_data(node);
        d->support_count = (int)support.size();
        d->has_support = true;
    }
    if (full_simp_verbose) {
        std::fprintf(command_output_stream, "done");
        std::fflush(command_output_stream);
    }

    if (dc_mode == 1)
        full_simplify_no_odc(network, accept, method, dc_mode, filter, levels, manager, leaves);
    else
        full_simplify_loop(network, accept, method, dc_mode, filter, levels, manager, leaves);

    release_all(network, manager, leaves, levels, dc_table);
    simp_sdc_cache_clear();
    if (full_simp_verbose) std::fprintf(command_output_stream, "\n");
    return 0;
}
