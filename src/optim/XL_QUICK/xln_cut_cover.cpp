// Covering a network by tables of at most k inputs through cuts. Merging one
// fanin at a time cannot see that a cone of several nodes depends on only k
// signals (a small ROM after factoring, the decoded select tree of a
// multiplexer): each single merge overflows the table although the whole
// cone fits. Here the network is broken into two-input AND gates with
// complemented edges, every gate keeps a few cuts of at most k leaves, a cover
// is chosen by area flow and then by exact area, and only when that cover
// needs fewer tables than the network has nodes is every table of the cover
// made one node over its leaves.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "optim/NETWORK/network.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "optim/XL_QUICK/xl_quick.h"
#include "util/flat_map.h"

namespace {

const char *const kFile = "optim/XL_QUICK/xln_cut_cover";

// An edge: gate number times two, plus one when complemented. Gate 0 is the
// constant 0, so edge 1 is the constant 1.
typedef uint32_t gate_edge_t;

const int kMaxLeaves = 6;   // truth tables of one 64-bit word
const int kCutsPerGate = 10; // cuts kept per gate besides its own

struct gate_t {
    gate_edge_t in0, in1; // both 0 for the constant and for inputs
    node_t *input;   // the network's input node, or null
};

struct cut_t {
    int n;
    int leaf[kMaxLeaves]; // gate numbers, ascending
    uint64_t sig;
    float flow;
};

struct mapper_t {
    int k = 4;
    std::vector<gate_t> gates;
    flat_map_t<uint64_t, uint32_t, std::hash<uint64_t>> strash;
    // The cuts of gate g, its own trivial cut excluded, are pool[first[g]]
    // onwards, count[g] of them.
    std::vector<cut_t> pool;
    std::vector<uint32_t> first, count;
    std::vector<int> best;                // chosen cut per AND gate
    // flow[l] / fanouts[l] (at least 1) for an AND gate l, 0 for others:
    // what leaf l adds to the flow of a cut.
    std::vector<float> share;
    std::vector<int> fanouts;
    std::vector<int> refs;
    std::vector<uint8_t> and_flag; // is_and by gate, for the area walks
    std::vector<float> flow;
    // Scratch of cut_function.
    std::vector<uint64_t> value;
    std::vector<uint32_t> value_stamp;
    std::vector<int> value_stack;
    uint32_t stamp = 0;

    bool is_and(int g) const { return g > 0 && gates[g].input == nullptr; }
    const cut_t *cuts_of(int g) const { return pool.data() + first[g]; }
    const cut_t &best_cut(int g) const { return pool[first[g] + static_cast<uint32_t>(best[g])]; }

    gate_edge_t make_and(gate_edge_t a, gate_edge_t b)
    {
        if (a > b)
            std::swap(a, b);
        if (a == 0)
            return 0;
        if (a == 1)
            return b;
        if (a == b)
            return a;
        if ((a ^ b) == 1)
            return 0;
        uint64_t key = (uint64_t)a << 32 | b;
        uint32_t g = static_cast<uint32_t>(gates.size());
        auto placed = strash.try_emplace(key, g);
        if (!placed.second)
            return *placed.first << 1;
        gates.push_back(gate_t{a, b, nullptr});
        return g << 1;
    }
    gate_edge_t make_or(gate_edge_t a, gate_edge_t b) { return make_and(a ^ 1, b ^ 1) ^ 1; }

    // Balanced trees keep the gates of a wide cube or sum shallow, so that
    // neighbouring inputs meet early and make small cuts.
    // Each level is written over the one below it (pair i lands at i, which
    // is never ahead of what is still to be read); the items are used up.
    gate_edge_t tree(std::vector<gate_edge_t> &items, bool is_or)
    {
        if (items.empty())
            return is_or ? 0 : 1;
        size_t n = items.size();
        while (n > 1) {
            size_t out = 0;
            for (size_t i = 0; i + 1 < n; i += 2)
                items[out++] = is_or ? make_or(items[i], items[i + 1]) : make_and(items[i], items[i + 1]);
            if (n % 2 == 1)
                items[out++] = items[n - 1];
            n = out;
        }
        return items[0];
    }
};

// Set bits of a word, in line: the library's call for it costs more than
// the merge it saves.
inline int bit_count(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

bool merge_cuts(const cut_t &a, const cut_t &b, int k, cut_t &out)
{
    int i = 0, j = 0, n = 0;
    while (i < a.n || j < b.n) {
        int x;
        if (j >= b.n || (i < a.n && a.leaf[i] < b.leaf[j]))
            x = a.leaf[i++];
        else if (i >= a.n || b.leaf[j] < a.leaf[i])
            x = b.leaf[j++];
        else {
            x = a.leaf[i++];
            j++;
        }
        if (n == k)
            return false;
        out.leaf[n++] = x;
    }
    out.n = n;
    out.sig = a.sig | b.sig;
    return true;
}

// Every leaf of a is a leaf of b.
bool cut_within(const cut_t &a, const cut_t &b)
{
    if (a.n > b.n || (a.sig & ~b.sig) != 0)
        return false;
    int j = 0;
    for (int i = 0; i < a.n; i++) {
        while (j < b.n && b.leaf[j] < a.leaf[i])
            j++;
        if (j == b.n || b.leaf[j] != a.leaf[i])
            return false;
    }
    return true;
}

cut_t trivial_cut(int g)
{
    cut_t c{};
    c.n = 1;
    c.leaf[0] = g;
    c.sig = 1ull << (g & 63);
    return c;
}

bool cut_before(const cut_t &a, const cut_t &b)
{
    if (a.flow != b.flow)
        return a.flow < b.flow;
    if (a.n != b.n)
        return a.n < b.n;
    return std::lexicographical_compare(a.leaf, a.leaf + a.n, b.leaf, b.leaf + b.n);
}

float cut_flow(const mapper_t &m, const cut_t &c)
{
    float f = 1;
    for (int i = 0; i < c.n; i++)
        f += m.share[c.leaf[i]];
    return f;
}

// Tables that referencing (or dereferencing) the cut adds (or frees): the
// cut's own table and, recursively, those of leaves used by nothing else.
int cut_ref(mapper_t &m, const cut_t &c)
{
    int area = 1;
    for (int i = 0; i < c.n; i++) {
        int l = c.leaf[i];
        if (m.is_and(l) && m.refs[l]++ == 0)
            area += cut_ref(m, m.best_cut(l));
    }
    return area;
}

int cut_deref(mapper_t &m, const cut_t &c)
{
    int area = 1;
    for (int i = 0; i < c.n; i++) {
        int l = c.leaf[i];
        if (m.is_and(l) && --m.refs[l] == 0)
            area += cut_deref(m, m.best_cut(l));
    }
    return area;
}

// What cut_ref would return, leaving the references as they are: the set of
// tables a reference adds does not depend on the order the leaves are met,
// so they are walked from a stack, every count raised is noted and lowered
// again after. The walk stops once the count reaches `limit`, where the cut
// can no longer win.
int cut_area(mapper_t &m, const cut_t &c, int limit, std::vector<int> &trail, std::vector<const cut_t *> &stack)
{
    int area = 1;
    // A stack entry is a gate whose count left zero, so there are at most
    // as many as gates; each adds at most k trail entries.
    size_t need = m.gates.size() + 1;
    if (stack.size() < need)
        stack.resize(need);
    size_t nt = 0, ns = 0;
    stack[ns++] = &c;
    const uint8_t *is_and = m.and_flag.data();
    int *refs = m.refs.data();
    while (ns > 0 && area < limit) {
        const cut_t *x = stack[--ns];
        if (trail.size() < nt + kMaxLeaves)
            trail.resize(2 * (nt + kMaxLeaves));
        int *t = trail.data();
        for (int i = 0; i < x->n; i++) {
            int l = x->leaf[i];
            if (!is_and[l])
                continue;
            t[nt++] = l;
            if (refs[l]++ == 0) {
                area++;
                stack[ns++] = &m.best_cut(l);
            }
        }
    }
    for (size_t i = 0; i < nt; i++)
        refs[trail[i]]--;
    return area;
}

void enumerate_cuts(mapper_t &m, const std::vector<std::vector<cut_t>> &forced)
{
    size_t count = m.gates.size();
    m.pool.clear();
    m.pool.reserve(count * 4);
    m.first.assign(count, 0);
    m.count.assign(count, 0);
    m.best.assign(count, 0);
    m.flow.assign(count, 0);
    m.share.assign(count, 0);
    std::vector<cut_t> merged, found;
    for (size_t g = 1; g < count; g++) {
        if (!m.is_and(static_cast<int>(g)))
            continue;
        int a = static_cast<int>(m.gates[g].in0 >> 1), b = static_cast<int>(m.gates[g].in1 >> 1);
        cut_t ta = trivial_cut(a), tb = trivial_cut(b);
        size_t na = m.count[a] + 1, nb = m.count[b] + 1;
        const cut_t *ca = m.cuts_of(a), *cb = m.cuts_of(b);
        if (merged.size() < na * nb)
            merged.resize(na * nb);
        size_t nm = 0;
        for (size_t i = 0; i < na; i++) {
            const cut_t &x = i + 1 < na ? ca[i] : ta;
            for (size_t j = 0; j < nb; j++) {
                const cut_t &y = j + 1 < nb ? cb[j] : tb;
                // Distinct signature bits are distinct leaves: too many of
                // them and the merge cannot fit.
                if (bit_count(x.sig | y.sig) > m.k)
                    continue;
                if (merge_cuts(x, y, m.k, merged[nm]))
                    nm++;
            }
        }
        // Only the cuts that contain no other cut are kept. Taking them by
        // size, smallest first, a cut needs comparing with the kept ones
        // only: any cut within it is smaller (or the same) and was met
        // before, or lies within a smaller kept one.
        size_t forced_n = forced[g].size();
        if (found.size() < nm + forced_n)
            found.resize(nm + forced_n);
        size_t nf = 0;
        for (int size = 1; size <= m.k; size++)
            for (size_t i = 0; i < nm; i++) {
                const cut_t &c = merged[i];
                if (c.n != size)
                    continue;
                bool dominated = false;
                for (size_t d = 0; d < nf && !dominated; d++)
                    dominated = cut_within(found[d], c);
                if (!dominated) {
                    found[nf] = c;
                    found[nf].flow = cut_flow(m, c);
                    nf++;
                }
            }
        // Distinct leaf sets order strictly, so the kept ones do not depend
        // on the order they were found in.
        if (nf > static_cast<size_t>(kCutsPerGate)) {
            std::partial_sort(found.begin(), found.begin() + kCutsPerGate, found.begin() + static_cast<long>(nf),
                              cut_before);
            nf = kCutsPerGate;
        } else {
            std::sort(found.begin(), found.begin() + static_cast<long>(nf), cut_before);
        }
        size_t kept = nf;
        for (cut_t c : forced[g]) {
            bool known = false;
            for (size_t d = 0; d < nf; d++)
                known = known || (found[d].n == c.n && std::equal(found[d].leaf, found[d].leaf + c.n, c.leaf));
            if (!known) {
                c.flow = cut_flow(m, c);
                found[nf++] = c;
            }
        }
        if (nf > kept)
            std::sort(found.begin(), found.begin() + static_cast<long>(nf), cut_before);
        m.first[g] = static_cast<uint32_t>(m.pool.size());
        m.count[g] = static_cast<uint32_t>(nf);
        m.pool.insert(m.pool.end(), found.begin(), found.begin() + static_cast<long>(nf));
        m.flow[g] = nf == 0 ? 1 : found[0].flow;
        m.share[g] = m.flow[g] / static_cast<float>(std::max(1, m.fanouts[g]));
    }
}

// The value of gate g over the cut's leaves, leaf i the i-th variable.
uint64_t cut_function(mapper_t &m, int g, const cut_t &c)
{
    static const uint64_t vars[kMaxLeaves] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                              0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
    // Values live in arrays by gate; a gate's value is known when its stamp
    // is this call's.
    if (m.value_stamp.size() != m.gates.size()) {
        m.value_stamp.assign(m.gates.size(), 0);
        m.value.assign(m.gates.size(), 0);
    }
    uint32_t stamp = ++m.stamp;
    auto set = [&](int x, uint64_t v) {
        m.value[x] = v;
        m.value_stamp[x] = stamp;
    };
    for (int i = 0; i < c.n; i++)
        set(c.leaf[i], vars[i]);
    set(0, 0);
    std::vector<int> &stack = m.value_stack;
    stack.assign(1, g);
    while (!stack.empty()) {
        int x = stack.back();
        if (m.value_stamp[x] == stamp) {
            stack.pop_back();
            continue;
        }
        if (!m.is_and(x))
            node_assert_failed(kFile, __LINE__, "cut leaves a path open");
        int a = static_cast<int>(m.gates[x].in0 >> 1), b = static_cast<int>(m.gates[x].in1 >> 1);
        if (m.value_stamp[a] != stamp) {
            stack.push_back(a);
            continue;
        }
        if (m.value_stamp[b] != stamp) {
            stack.push_back(b);
            continue;
        }
        uint64_t x0 = m.value[a] ^ ((m.gates[x].in0 & 1) ? ~0ull : 0);
        uint64_t x1 = m.value[b] ^ ((m.gates[x].in1 & 1) ? ~0ull : 0);
        set(x, x0 & x1);
        stack.pop_back();
    }
    return m.value[g];
}

// A node over the given fanins whose value is `table` (bit m: the value for
// the assignment m, fanin i bit i; fanin i read complemented when
// flip bit i is set).
node_t *node_from_table(uint64_t table, const std::vector<node_t *> &fanins, unsigned flip)
{
    int n = static_cast<int>(fanins.size());
    uint64_t rows = 1ull << n;
    uint64_t mask = n == 6 ? ~0ull : (1ull << rows) - 1;
    table &= mask;
    if (table == 0)
        return node_constant(0);
    if (table == mask)
        return node_constant(1);
    // One cube per minterm, written straight into a cover: going through
    // node AND and OR would set up the cube layout for every literal.
    cover_t *cover = sf_create(static_cast<int>(rows), 2 * n);
    set_t cube = set_new(2 * n);
    for (uint64_t r = 0; r < rows; r++) {
        if (!((table >> r) & 1))
            continue;
        for (int i = 0; i < n; i++) {
            int bit = static_cast<int>((r >> i) & 1) ^ static_cast<int>((flip >> i) & 1);
            node_set_literal(cube, i, bit ? NODE_LIT_POS : NODE_LIT_NEG);
        }
        sf_add_set(cover, cube);
    }
    set_free(cube);
    node_t **base = zalloc_n<node_t *>(n > 0 ? (size_t)n : 1);
    std::copy(fanins.begin(), fanins.end(), base);
    node_t *sum = node_from_cover(cover, base, n);
    node_t *small = node_simplify(sum, nullptr, NODE_SIM_HEURISTIC);
    node_release(sum);
    return small;
}

} // namespace

// The minimiser's result for one table, kept for the tables that follow: a
// cover of k tables has few distinct ones (every bit of a register file's
// read multiplexer is the same table), and minimising each again was most of
// the cover's time. What the minimiser sees is the minterm cover on the
// fanins in id order, so an entry is found by the table, the complemented
// fanins, the fanins' id ranks and the minimiser settings it starts from;
// it holds the settings it leaves, which fanins the result keeps and its
// cover word for word.
struct xln_table_memo_t {
    struct key_t {
        uint64_t table;
        uint32_t flip;
        uint32_t shape; // fanin count, id ranks and starting settings
        bool operator==(const key_t &o) const { return table == o.table && flip == o.flip && shape == o.shape; }
    };
    struct key_hash_t {
        size_t operator()(const key_t &k) const
        {
            uint64_t h = k.table * 0x9E3779B97F4A7C15ull;
            h ^= (static_cast<uint64_t>(k.flip) << 32 | k.shape) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };
    struct entry_t {
        minimizer_options_t after;
        std::vector<uint8_t> kept; // positions in the caller's fanins
        std::vector<set_word_t> words;
        int count, active_count, sf_size;
        unsigned fanins_distinct, scc_minimal;
    };
    std::unordered_map<key_t, entry_t, key_hash_t> entries;
};

xln_table_memo_t *xln_table_memo_new() { return new xln_table_memo_t; }
void xln_table_memo_free(xln_table_memo_t *memo) { delete memo; }

namespace {
xln_table_memo_t *kept_tables = nullptr;
}

void xln_cut_cover_end()
{
    xln_table_memo_free(kept_tables);
    kept_tables = nullptr;
}

static uint32_t settings_code(const minimizer_options_t &o)
{
    return static_cast<uint32_t>((o.unwrap_outputs & 1) | (o.omit_make_sparse & 1) << 1 |
                                 (o.reduce_order_toggle & 1) << 2);
}

static bool settings_plain(const minimizer_options_t &o)
{
    return (o.unwrap_outputs == 0 || o.unwrap_outputs == 1) && (o.omit_make_sparse == 0 || o.omit_make_sparse == 1) &&
           (o.reduce_order_toggle == 0 || o.reduce_order_toggle == 1);
}

node_t *xln_node_from_table(xln_table_memo_t *memo, uint64_t table, const std::vector<node_t *> &fanins,
                            unsigned flip)
{
    int n = static_cast<int>(fanins.size());
    uint64_t rows = 1ull << n;
    uint64_t mask = n == 6 ? ~0ull : (1ull << rows) - 1;
    table &= mask;
    if (memo == nullptr || table == 0 || table == mask || n > kMaxLeaves || !settings_plain(minimizer_options))
        return node_from_table(table, fanins, flip);
    // Id ranks of the fanins, 3 bits each; repeated fanins take the plain way.
    uint32_t shape = static_cast<uint32_t>(n);
    for (int i = 0; i < n; i++) {
        uint32_t rank = 0;
        for (int j = 0; j < n; j++) {
            if (j != i && fanins[j] == fanins[i])
                return node_from_table(table, fanins, flip);
            if (fanins[j]->id < fanins[i]->id)
                rank++;
        }
        shape |= rank << (3 + 3 * i);
    }
    shape |= settings_code(minimizer_options) << 21;
    xln_table_memo_t::key_t key{table, flip & static_cast<uint32_t>(rows - 1), shape};
    auto found = memo->entries.find(key);
    if (found == memo->entries.end()) {
        node_t *small = node_from_table(table, fanins, flip);
        xln_table_memo_t::entry_t e;
        e.after = minimizer_options;
        bool usable = small->F != nullptr && small->R == nullptr && small->nin > 0;
        for (int i = 0; i < small->nin && usable; i++) {
            auto at = std::find(fanins.begin(), fanins.end(), small->fanin[i]);
            usable = at != fanins.end();
            if (usable)
                e.kept.push_back(static_cast<uint8_t>(at - fanins.begin()));
        }
        if (usable) {
            const cover_t *F = small->F;
            e.words.assign(F->data, F->data + static_cast<size_t>(F->count) * static_cast<size_t>(F->words_per_set));
            e.count = F->count;
            e.active_count = F->active_count;
            e.sf_size = F->sf_size;
            e.fanins_distinct = small->fanins_distinct;
            e.scc_minimal = small->scc_minimal;
            memo->entries.emplace(key, std::move(e));
        }
        return small;
    }
    const xln_table_memo_t::entry_t &e = found->second;
    // The same nodes are made as on the plain way (the minterm node, the
    // empty don't care, the result), so later nodes get the same ids, and
    // the cube layout and the settings are left as the minimiser leaves them.
    node_t **base = zalloc_n<node_t *>(static_cast<size_t>(n));
    std::copy(fanins.begin(), fanins.end(), base);
    node_t *sum = node_from_cover(sf_create(1, 2 * n), base, n);
    node_release(node_constant(0));
    cube_setup(n);
    int k = static_cast<int>(e.kept.size());
    cover_t *F = sf_create(e.count > 0 ? e.count : 1, e.sf_size);
    if (!e.words.empty())
        std::copy(e.words.begin(), e.words.end(), F->data);
    F->count = e.count;
    F->active_count = e.active_count;
    node_t **kept = zalloc_n<node_t *>(static_cast<size_t>(k));
    for (int i = 0; i < k; i++)
        kept[i] = fanins[e.kept[static_cast<size_t>(i)]];
    node_t *small = node_from_cover(F, kept, k);
    small->fanins_distinct = e.fanins_distinct;
    small->scc_minimal = e.scc_minimal;
    node_release(sum);
    minimizer_options = e.after;
    return small;
}

namespace {

int network_table_count(network_t *network)
{
    int count = 0;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != INTERNAL)
            continue;
        int kind = node_function(node);
        if (kind != NODE_0 && kind != NODE_1 && kind != NODE_BUF && kind != NODE_INV)
            count++;
    }
    return count;
}

} // namespace

int xln_cut_cover(network_t *network, int n)
{
    if (n < 2 || n > kMaxLeaves)
        return 0;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type == INTERNAL && (node->F == nullptr || node->nin > n))
            return 0;
    }

    mapper_t m;
    m.k = n;
    m.gates.push_back(gate_t{0, 0, nullptr});
    flat_map_t<node_t *, gate_edge_t, std::hash<node_t *>> edge_of;
    auto set_edge = [&](node_t *node, gate_edge_t e) { *edge_of.try_emplace(node, e).first = e; };
    // The edge of a node known to have one.
    auto edge_at = [&](node_t *node) {
        const gate_edge_t *e = edge_of.find(node);
        if (e == nullptr)
            throw std::out_of_range("xln_cut_cover: node without an edge");
        return *e;
    };
    std::vector<std::pair<int, std::vector<int>>> node_cuts; // gate, fanin gates
    std::vector<gate_edge_t> in, sum, product;
    array_t *order = network_dfs(network);
    edge_of.reserve(static_cast<size_t>(array_n(order)));
    m.strash.reserve(static_cast<size_t>(array_n(order)));
    for (int i = 0; i < array_n(order); i++) {
        node_t *node = array_fetch(node_t *, order, i);
        if (node->type == PRIMARY_INPUT) {
            set_edge(node, static_cast<gate_edge_t>(m.gates.size()) << 1);
            m.gates.push_back(gate_t{0, 0, node});
            continue;
        }
        if (node->type != INTERNAL)
            continue;
        in.assign(static_cast<size_t>(node->nin), 0);
        for (int j = 0; j < node->nin; j++) {
            const gate_edge_t *known = edge_of.find(node->fanin[j]);
            if (known == nullptr) {
                array_release(order);
                return 0; // a fanin that is neither an input nor a function
            }
            in[j] = *known;
        }
        sum.clear();
        for (int c = 0; c < node->F->count; c++) {
            unsigned int *cube = node_get_cube(node, c);
            product.clear();
            bool empty = false;
            for (int j = 0; j < node->nin; j++) {
                int lit = node_get_literal(cube, j);
                if (lit == NODE_LIT_POS)
                    product.push_back(in[j]);
                else if (lit == NODE_LIT_NEG)
                    product.push_back(in[j] ^ 1);
                else if (lit == NODE_LIT_EMPTY)
                    empty = true;
            }
            if (!empty)
                sum.push_back(m.tree(product, false));
        }
        gate_edge_t e = m.tree(sum, true);
        set_edge(node, e);
        // The node over its own fanins stays a candidate, so the cover is
        // never forced to give up a table the network already has.
        int g = static_cast<int>(e >> 1);
        if (m.is_and(g)) {
            std::vector<int> leaves;
            for (gate_edge_t x : in)
                if ((x >> 1) != 0)
                    leaves.push_back(static_cast<int>(x >> 1));
            std::sort(leaves.begin(), leaves.end());
            leaves.erase(std::unique(leaves.begin(), leaves.end()), leaves.end());
            if (std::find(leaves.begin(), leaves.end(), g) == leaves.end())
                node_cuts.emplace_back(g, leaves);
        }
    }
    array_release(order);

    size_t count = m.gates.size();
    std::vector<std::vector<cut_t>> forced(count);
    for (auto &[g, leaves] : node_cuts) {
        if (static_cast<int>(leaves.size()) > n)
            continue;
        cut_t c{};
        c.n = static_cast<int>(leaves.size());
        for (int i = 0; i < c.n; i++) {
            c.leaf[i] = leaves[i];
            c.sig |= 1ull << (leaves[i] & 63);
        }
        forced[g].push_back(c);
    }
    m.fanouts.assign(count, 0);
    for (size_t g = 1; g < count; g++)
        if (m.is_and(static_cast<int>(g))) {
            m.fanouts[m.gates[g].in0 >> 1]++;
            m.fanouts[m.gates[g].in1 >> 1]++;
        }
    std::vector<node_t *> outputs;
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (po->nin != 1 || edge_of.find(po->fanin[0]) == nullptr)
            return 0;
        outputs.push_back(po);
    }
    for (node_t *po : outputs)
        m.fanouts[edge_at(po->fanin[0]) >> 1]++;

    enumerate_cuts(m, forced);
    for (size_t g = 1; g < count; g++)
        if (m.is_and(static_cast<int>(g)) && m.count[g] == 0)
            return 0; // cannot happen with two-input gates and k >= 2

    // Reference the cover from the outputs, then recover area twice by exact
    // area: each gate takes the cut that adds the fewest tables given the
    // rest of the cover.
    m.refs.assign(count, 0);
    for (node_t *po : outputs) {
        int g = static_cast<int>(edge_at(po->fanin[0]) >> 1);
        if (m.is_and(g) && m.refs[g]++ == 0)
            cut_ref(m, m.best_cut(g));
    }
    std::vector<int> trail;
    std::vector<const cut_t *> stack;
    m.and_flag.assign(count, 0);
    for (size_t g = 1; g < count; g++)
        m.and_flag[g] = m.is_and(static_cast<int>(g)) ? 1 : 0;
    for (int pass = 0; pass < 2; pass++) {
        for (size_t gi = 1; gi < count; gi++) {
            int g = static_cast<int>(gi);
            if (!m.is_and(g))
                continue;
            if (m.refs[g] > 0)
                cut_deref(m, m.best_cut(g));
            int chosen = 0, least = 0;
            const cut_t *cuts = m.cuts_of(g);
            for (size_t c = 0; c < m.count[g]; c++) {
                int area = cut_area(m, cuts[c], c == 0 ? INT_MAX : least, trail, stack);
                if (c == 0 || area < least) {
                    least = area;
                    chosen = static_cast<int>(c);
                }
            }
            m.best[g] = chosen;
            if (m.refs[g] > 0)
                cut_ref(m, m.best_cut(g));
        }
    }
    int tables = 0;
    for (size_t g = 1; g < count; g++)
        if (m.is_and(static_cast<int>(g)) && m.refs[g] > 0)
            tables++;
    if (tables >= network_table_count(network))
        return 0;

    // Each table of the cover is realised by one node: the network's own
    // driver of an output where there is one (it keeps its name), else a
    // new node. A gate's value is its node's value, complemented when
    // `flipped`.
    std::vector<node_t *> realised(count, nullptr);
    std::vector<char> flipped(count, 0);
    for (size_t g = 1; g < count; g++)
        if (m.gates[g].input != nullptr)
            realised[g] = m.gates[g].input;
    for (node_t *po : outputs) {
        node_t *driver = po->fanin[0];
        gate_edge_t e = edge_at(driver);
        int g = static_cast<int>(e >> 1);
        if (driver->type == INTERNAL && m.is_and(g) && realised[g] == nullptr) {
            realised[g] = driver;
            flipped[g] = static_cast<char>(e & 1);
        }
    }
    // The minimised tables are kept from cover to cover: the design units
    // of a compile and the passes over one share most of their tables.
    if (kept_tables == nullptr)
        kept_tables = xln_table_memo_new();
    xln_table_memo_t *memo = kept_tables;
    for (size_t gi = 1; gi < count; gi++) {
        int g = static_cast<int>(gi);
        if (!m.is_and(g) || m.refs[g] == 0)
            continue;
        const cut_t &c = m.best_cut(g);
        uint64_t table = cut_function(m, g, c);
        if (flipped[g])
            table = ~table;
        std::vector<node_t *> fanins;
        unsigned flip = 0;
        for (int i = 0; i < c.n; i++) {
            fanins.push_back(realised[c.leaf[i]]);
            if (flipped[c.leaf[i]])
                flip |= 1u << i;
        }
        node_t *function = xln_node_from_table(memo, table, fanins, flip);
        if (realised[g] != nullptr) {
            node_replace(realised[g], function);
        } else {
            network_add_node(network, function);
            realised[g] = function;
        }
    }
    // Drivers of outputs whose gate another node realises, or that are an
    // input or a constant, read that.
    for (node_t *po : outputs) {
        node_t *driver = po->fanin[0];
        if (driver->type != INTERNAL)
            continue;
        gate_edge_t e = edge_at(driver);
        int g = static_cast<int>(e >> 1);
        if (realised[g] == driver)
            continue;
        node_t *function;
        if (g == 0)
            function = node_constant(static_cast<int>(e & 1));
        else
            function = node_literal(realised[g], (static_cast<int>(e & 1) ^ flipped[g]) ? 0 : 1);
        node_replace(driver, function);
    }
    network_sweep(network);
    return 1;
}
