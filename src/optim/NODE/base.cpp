// Fanin bases: bringing node functions onto a common set of fanins, the
// minimum base, installing a new function into a node, and the sizing of the
// program-wide cube layout for node operations.
#include "optim/NODE/node.h"
#include "optim/NETWORK/network.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

int cube_layout_cached = 0;

namespace {

// The part-size array of the layouts this package builds (all binary).
int32_t *layout_part_size = nullptr;
int layout_part_count = 0;

bool layout_exists() { return cube.full_set != nullptr; }
bool layout_is_ours() { return layout_exists() && cube.part_size == layout_part_size && layout_part_size != nullptr; }

void set_header_words(set_t s, int elements)
{
    s[0] = (s[0] & ~SET_WORD_COUNT_MASK) | (uint32_t)set_word_count(elements);
}

// Fills s as the full set of e elements (e may be 0), header included.
void fill_full(set_t s, int e)
{
    int words = set_word_count(e);
    s[0] = (s[0] & ~SET_WORD_COUNT_MASK) | (uint32_t)words;
    for (int w = 1; w <= words; w++) {
        int left = e - 32 * (w - 1);
        s[w] = left >= 32 ? ~0u : left <= 0 ? 0u : (1u << left) - 1u;
    }
}

// Narrows the cached 100-variable layout to n binary variables in place.
void narrow_layout(int n)
{
    int size = 2 * n;
    cube.num_vars = n;
    cube.num_binary_vars = n;
    cube.num_mv_vars = 0;
    cube.output_var = -1;
    cube.size = size;
    fill_full(cube.full_set, size);
    fill_full(cube.binary_mask, size);
    for (int i = 0; i < n; i++) set_header_words(cube.var_mask[i], size);
    for (set_t t : cube.temp_sets) set_header_words(t, size);
    set_header_words(cube.empty_set, size);
    set_header_words(cube.mv_mask, size);
    if (n == 0) {
        cube.last_binary_word = -1;
        cube.last_binary_word_mask = 0;
    } else {
        cube.last_binary_word = cube.last_word[n - 1];
        cube.last_binary_word_mask = cube.binary_mask[cube.last_binary_word] & 0x55555555u;
    }
}

} // namespace

namespace {

// Frees the current layout; a narrowed layout of ours first gets back the
// variable count it was built with, so that everything it allocated goes.
void free_layout()
{
    if (!layout_exists()) return;
    if (layout_is_ours() && layout_part_count > cube.num_vars) {
        cube.num_vars = cube.num_binary_vars = layout_part_count;
        cube.size = 2 * layout_part_count;
    }
    cube_struct_free();
}

} // namespace

void cube_setup_exact(int n)
{
    if (layout_exists() && cube.num_binary_vars == n) return;
    free_layout();
    free_if_set(layout_part_size);
    layout_part_size = zalloc_n<int32_t>(n > 0 ? (size_t)n : 1);
    layout_part_count = n;
    cube.num_vars = n;
    cube.num_binary_vars = n;
    cube.part_size = layout_part_size;
    cube_struct_setup();
}

void cube_setup(int n)
{
    if (layout_exists() && cube.num_binary_vars == n && cube.num_vars == n) return;
    if (n > 100) {
        cube_setup_exact(n);
        cube_layout_cached = 0;
        return;
    }
    // The cached layout is only ours to narrow while nobody replaced it.
    if (!cube_layout_cached || !layout_is_ours() || layout_part_count != 100) {
        if (!layout_is_ours()) free_layout(); // never narrow someone else's layout
        cube_setup_exact(100);
        cube_layout_cached = 1;
    }
    narrow_layout(n);
}

void cube_setup_end()
{
    free_layout();
    free_if_set(layout_part_size);
    layout_part_size = nullptr;
    layout_part_count = 0;
    cube.part_size = nullptr;
    cube_layout_cached = 0;
}

// ---------------------------------------------------------------------------
// Comparisons and bases
// ---------------------------------------------------------------------------

int node_compare_id(const void *a, const void *b)
{
    const node_t *x = *static_cast<node_t *const *>(a);
    const node_t *y = *static_cast<node_t *const *>(b);
    return x->id < y->id ? -1 : x->id > y->id ? 1 : 0;
}

int node_compare_name(const void *a, const void *b)
{
    node_t *x = *static_cast<node_t *const *>(a);
    node_t *y = *static_cast<node_t *const *>(b);
    if (x->name == nullptr) node_assign_default_name(x);
    if (y->name == nullptr) node_assign_default_name(y);
    int c = strcmp(x->name, y->name); // strcmp compares as unsigned char
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

bool ids_ascending(node_t *const *list, int n)
{
    for (int i = 1; i < n; i++)
        if (list[i - 1]->id > list[i]->id) return false;
    return true;
}

// The fanins of the nodes in order of id, duplicates kept. A node's id is
// its own (one counter for all nodes), so the order is the one any sort by
// id gives; most fanin lists are already in that order (bases are built
// sorted, and the minimum base keeps their order), and then they are merged
// in one pass instead of sorted through the comparison function.
void fanins_by_id(node_t **nodes, int count, node_t **all, int total)
{
    bool sorted = true;
    for (int i = 0; i < count && sorted; i++) sorted = ids_ascending(nodes[i]->fanin, nodes[i]->nin);
    if (!sorted || count > 2) {
        int k = 0;
        for (int i = count - 1; i >= 0; i--)
            for (int j = nodes[i]->nin - 1; j >= 0; j--) all[k++] = nodes[i]->fanin[j];
        std::sort(all, all + total, [](const node_t *x, const node_t *y) { return x->id < y->id; });
        return;
    }
    node_t *const *a = nodes[0]->fanin, *const *b = count == 2 ? nodes[1]->fanin : nullptr;
    int na = nodes[0]->nin, nb = count == 2 ? nodes[1]->nin : 0;
    std::merge(a, a + na, b, b + nb, all, [](const node_t *x, const node_t *y) { return x->id < y->id; });
}

} // namespace

int node_sorted_fanin_union(node_t **nodes, int count, node_t ***base, int (*compare)(const void *, const void *))
{
    int total = 0;
    for (int i = 0; i < count; i++) total += nodes[i]->nin;
    node_t **all = zalloc_n<node_t *>(total > 0 ? (size_t)total : 1);
    int k = total;
    if (compare == node_compare_id) {
        fanins_by_id(nodes, count, all, total);
    } else {
        k = 0;
        for (int i = count - 1; i >= 0; i--)
            for (int j = nodes[i]->nin - 1; j >= 0; j--) all[k++] = nodes[i]->fanin[j];
        if (k >= 2) sort_records(all, k, (int)sizeof(node_t *), compare);
    }
    int kept = 0;
    if (compare == node_compare_id) {
        for (int i = 0; i < k; i++)
            if (kept == 0 || all[i]->id != all[kept - 1]->id) all[kept++] = all[i];
    } else {
        for (int i = 0; i < k; i++)
            if (kept == 0 || compare(&all[i], &all[kept - 1]) != 0) all[kept++] = all[i];
    }
    *base = all;
    return kept;
}

int node_has_duplicate_fanins(node_t *node)
{
    // Short fanin lists are compared pair by pair: the sorted copy cost an
    // allocation and a sort for every node a sweep visits.
    if (node->nin <= 24) {
        for (int i = 1; i < node->nin; i++)
            for (int j = 0; j < i; j++)
                if (node->fanin[i]->id == node->fanin[j]->id) return 1;
        return 0;
    }
    node_t **base = nullptr;
    int n = node_sorted_fanin_union(&node, 1, &base, node_compare_id);
    free_if_set(base);
    return n < node->nin;
}

cover_t *do_sf_permute(cover_t *cover, const int *map, int n, int repeated)
{
    if (repeated) cube_setup(n);
    int size = 2 * n;
    cover_t *result = sf_create(cover->count, size);
    int nvars = cover->sf_size / 2;
    // Each cube is built in its place in the result (the result has room
    // for every cube of the cover), a dropped one overwritten by the next.
    for (int c = 0; c < cover->count; c++) {
        set_t old = sf_set(cover, c);
        set_t cube_new_set = sf_set(result, result->count);
        cube_new_set[0] = 0;
        fill_full(cube_new_set, size);
        // Only the variables with a literal change the full cube; they are
        // found a word (16 variables) at a time, as a cover on a wide base
        // has few literals per cube.
        for (int first = 0; first < nvars; first += 16) {
            unsigned int w = old[(first >> 4) + 1];
            unsigned int held = ~(w & (w >> 1)) & 0x55555555u;
            if (nvars - first < 16) held &= (1u << (2 * (nvars - first))) - 1u;
            while (held != 0) {
                int bit = __builtin_ctz(held);
                held &= held - 1u;
                int v = first + bit / 2;
                int h = map[v];
                if (h == -1) continue;
                int lit = (int)((w >> bit) & 3u);
                if (lit == NODE_LIT_NEG)
                    set_remove_element(cube_new_set, 2 * h + 1);
                else if (lit == NODE_LIT_POS)
                    set_remove_element(cube_new_set, 2 * h);
                else
                    node_fatal_error("node", __LINE__, "do_sf_permute: improper set encountered\n");
            }
        }
        if (repeated) {
            bool empty_var = false;
            for (int v = 0; v < n && !empty_var; v++)
                if (node_get_literal(cube_new_set, v) == NODE_LIT_EMPTY) empty_var = true;
            if (empty_var) continue;
        }
        result->count++;
    }
    return result;
}

static cover_t *constant_cover(bool one)
{
    cover_t *F = sf_create(1, 0);
    if (one) {
        set_t s = set_new(0);
        sf_add_set(F, s);
        set_free(s);
    }
    return F;
}

cover_t *node_cover_on_base(node_t *node, node_t **base, int n)
{
    if (!node->fanins_distinct) node->fanins_distinct = !node_has_duplicate_fanins(node);
    if (n == 0) return constant_cover(node->F->count > 0);
    if (n == node->nin) {
        bool same = true;
        for (int i = 0; i < n && same; i++) same = base[i] == node->fanin[i];
        if (same) return sf_duplicate(node->F);
    }
    // The map of a node of few fanins lives on the stack: this runs for
    // every operation on two nodes.
    int local[64];
    std::vector<int> wide;
    int *map = local;
    if (node->nin + 1 > 64) {
        wide.resize((size_t)node->nin + 1);
        map = wide.data();
    }
    std::fill(map, map + node->nin + 1, -1);
    if ((long)node->nin * n > 4096) {
        // Wide bases (a don't care over many nodes): the first position of
        // each base node, looked up rather than searched.
        std::unordered_map<node_t *, int> position;
        for (int j = n - 1; j >= 0; j--) position[base[j]] = j;
        for (int i = 0; i < node->nin; i++) {
            auto it = position.find(node->fanin[i]);
            if (it != position.end()) map[i] = it->second;
        }
    } else if ((long)node->nin * n > 128 && ids_ascending(node->fanin, node->nin) && ids_ascending(base, n)) {
        // Longer lists both in order of id (the usual case: bases are built
        // sorted; on short ones the search below costs less): one merge finds for each fanin the first base position
        // holding it, as the search below does (a node sits among the base
        // nodes of its id, which it shares with no other node but is
        // compared by address all the same).
        for (int i = 0, j = 0; i < node->nin; i++) {
            int id = node->fanin[i]->id;
            while (j < n && base[j]->id < id) j++;
            for (int k = j; k < n && base[k]->id == id; k++)
                if (base[k] == node->fanin[i]) {
                    map[i] = k;
                    break;
                }
        }
    } else {
        for (int i = 0; i < node->nin; i++)
            for (int j = 0; j < n; j++)
                if (base[j] == node->fanin[i]) {
                    map[i] = j;
                    break;
                }
    }
    return do_sf_permute(node->F, map, n, !node->fanins_distinct);
}

cover_t *node_cover_on_base_by_name(node_t *node, node_t **base, int n)
{
    if (!node->fanins_distinct) node->fanins_distinct = !node_has_duplicate_fanins(node);
    if (n == node->nin) {
        bool same = true;
        for (int i = 0; i < n && same; i++) same = node_compare_name(&base[i], &node->fanin[i]) == 0;
        if (same) return sf_duplicate(node->F);
    }
    std::vector<int> map((size_t)node->nin + 1, -1);
    std::vector<bool> used((size_t)n + 1, false);
    bool repeated = !node->fanins_distinct;
    for (int i = 0; i < node->nin; i++)
        for (int j = 0; j < n; j++)
            if (node_compare_name(&base[j], &node->fanin[i]) == 0) {
                map[(size_t)i] = j;
                if (used[(size_t)j]) repeated = true; // two fanins of one name meet in one variable
                used[(size_t)j] = true;
                break;
            }
    return do_sf_permute(node->F, map.data(), n, repeated);
}

static void common_base(node_t *f, node_t *g, node_t ***base, int *n, cover_t **fc, cover_t **gc, bool by_name)
{
    node_t *pair[2] = {f, g};
    *n = node_sorted_fanin_union(pair, 2, base, by_name ? node_compare_name : node_compare_id);
    if (by_name) {
        *fc = node_cover_on_base_by_name(f, *base, *n);
        *gc = node_cover_on_base_by_name(g, *base, *n);
    } else {
        *fc = node_cover_on_base(f, *base, *n);
        *gc = node_cover_on_base(g, *base, *n);
    }
}

void node_common_base(node_t *f, node_t *g, node_t ***base, int *n, cover_t **fc, cover_t **gc)
{
    common_base(f, g, base, n, fc, gc, false);
}

void node_common_base_by_name(node_t *f, node_t *g, node_t ***base, int *n, cover_t **fc, cover_t **gc)
{
    common_base(f, g, base, n, fc, gc, true);
}

int node_fanins_subset(node_t *f, node_t *g)
{
    if (g->nin > f->nin) return 0;
    // Small fanin lists are compared directly: the sorted copies cost more
    // than the pairs, and resubstitution asks this for many pairs.
    if ((long)f->nin * g->nin <= 64) {
        for (int j = 0; j < g->nin; j++) {
            int i = 0;
            while (i < f->nin && f->fanin[i] != g->fanin[j]) i++;
            if (i == f->nin) return 0;
        }
        return 1;
    }
    node_t **fs = node_array_copy(f->fanin, f->nin);
    node_t **gs = node_array_copy(g->fanin, g->nin);
    if (f->nin >= 2) sort_records(fs, f->nin, (int)sizeof(node_t *), node_compare_id);
    if (g->nin >= 2) sort_records(gs, g->nin, (int)sizeof(node_t *), node_compare_id);
    int result = 1;
    int i = f->nin - 1;
    for (int j = g->nin - 1; j >= 0 && result; j--) {
        while (i >= 0 && fs[i]->id > gs[j]->id) i--;
        if (i < 0 || fs[i] != gs[j]) result = 0;
    }
    free_if_set(fs);
    free_if_set(gs);
    return result;
}

// ---------------------------------------------------------------------------
// Building and changing functions
// ---------------------------------------------------------------------------

node_t *node_from_cover(cover_t *cover, node_t **fanins, int n)
{
    node_t *node = node_allocate();
    node->fanin = fanins;
    node->nin = n;
    node->F = cover;
    return node;
}

void node_install_function(node_t *node, node_t **fanins, int n, cover_t *cover)
{
    network_t *network = node->network;
    if (node->type == PRIMARY_INPUT) {
        if (network != nullptr)
            network_change_node_type(network, node, INTERNAL);
        else
            node->type = UNASSIGNED;
    }
    // The same fanins, pin for pin, leave every fanin read as before: their
    // counts of fanout edits stay as they were (the entries only move to
    // the ends of the lists).
    bool same_fanins = network != nullptr && node->fanin_handles != nullptr && node->nin == n &&
                       (n == 0 || std::equal(fanins, fanins + n, node->fanin));
    static std::vector<uint64_t> kept_edits;
    if (same_fanins) {
        const size_t per = 1 + NODE_READER_WIDTH_CLASSES;
        kept_edits.resize((size_t)n * per);
        for (int i = 0; i < n; i++) {
            kept_edits[(size_t)i * per] = fanins[i]->fanout_edits;
            for (int k = 0; k < NODE_READER_WIDTH_CLASSES; k++)
                kept_edits[(size_t)i * per + 1 + (size_t)k] = fanins[i]->reader_edits_by_width[k];
        }
    }
    if (network != nullptr && node->fanin_handles != nullptr) node_detach_fanins(node);
    if (node->fanin != fanins) free_if_set(node->fanin);
    if (node->F != nullptr && node->F != cover) sf_release(node->F);
    node->nin = n;
    node->fanin = fanins;
    node->F = cover;
    if (network != nullptr) node_attach_fanins(node);
    // A fanin read twice is restored to its first value, taken before both.
    if (same_fanins)
        for (int i = n - 1; i >= 0; i--) {
            const size_t per = 1 + NODE_READER_WIDTH_CLASSES;
            fanins[i]->fanout_edits = kept_edits[(size_t)i * per];
            for (int k = 0; k < NODE_READER_WIDTH_CLASSES; k++)
                fanins[i]->reader_edits_by_width[k] = kept_edits[(size_t)i * per + 1 + (size_t)k];
        }
    node_invalidate(node);
    node->fanin_changed = 1;
}

void node_replace(node_t *node, node_t *source)
{
    if (source->F == nullptr) node_fatal_error("node", __LINE__, "node_replace: node does not have a function");
    if (source->network != nullptr)
        node_assert_failed("node", __LINE__, "source->network == 0");
    node_install_function(node, source->fanin, source->nin, source->F);
    node->fanins_distinct = source->fanins_distinct;
    node->scc_minimal = source->scc_minimal;
    source->fanin = nullptr;
    source->nin = 0;
    source->F = nullptr;
    node_release(source);
}

void node_remove_duplicate_fanins(node_t *node)
{
    node_t **base = nullptr;
    int n = node_sorted_fanin_union(&node, 1, &base, node_compare_id);
    if (n < node->nin) {
        node->fanins_distinct = 0;
        cover_t *F = node_cover_on_base(node, base, n);
        node_install_function(node, base, n, F);
    } else {
        free_if_set(base);
    }
    node->fanins_distinct = 1;
}

void node_minimum_base(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return;
    if (node->F == nullptr)
        node_fatal_error("node", __LINE__, "node_minimum_base: node does not have a function");
    if (!node->fanins_distinct) node_remove_duplicate_fanins(node);
    if (node->nin == 0) {
        if (node->F->count > 1) node->F->count = 1;
        return;
    }
    if (!node->scc_minimal) node->F = sf_drop_contained(node->F);
    // The literals of every cube, gathered in a local set when it is small:
    // this runs after nearly every operation on a node.
    cover_t *F = node->F;
    int words = set_word_count(F->sf_size);
    set_word_t local[1 + 32];
    set_t both;
    if (words <= 32) {
        both = set_all(local, F->sf_size);
        for (set_t c = sf_begin(F), e = sf_end(F); c < e; c = sf_next(F, c))
            for (int w = 1; w <= words; w++) both[w] &= c[w];
    } else {
        both = sf_intersect_all(F);
    }
    // Counted first: nearly every call keeps every fanin, and then needs no
    // list of them. A fanin is absent where both bits of its pair are set,
    // counted sixteen fanins at a time.
    int absent = 0;
    for (int first = 0; first < node->nin; first += 16) {
        unsigned int w = both[(first >> 4) + 1];
        unsigned int pairs = w & (w >> 1) & 0x55555555u;
        if (node->nin - first < 16) pairs &= (1u << (2 * (node->nin - first))) - 1u;
        absent += __builtin_popcount(pairs);
    }
    int n = node->nin - absent;
    node_t **base = nullptr;
    if (n < node->nin) {
        base = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
        for (int i = 0, k = 0; i < node->nin; i++)
            if (node_get_literal(both, i) != NODE_LIT_ABSENT) base[k++] = node->fanin[i];
    }
    if (both != local) set_free(both);
    if (base != nullptr) {
        cover_t *G = node_cover_on_base(node, base, n);
        node_install_function(node, base, n, G);
    }
    node->fanins_distinct = 1;
    node->scc_minimal = 1;
}
