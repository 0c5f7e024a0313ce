// Node functions: constants and literals, AND, OR, complement, XOR, XNOR,
// classification and recognisers, counts, print order, equality and the
// per-node consistency check.
#include "optim/NODE/node.h"
#include "optim/NETWORK/network.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// __LINE__ expands where the macro is used, so the reported line is that of the failing check and
// not of a shared helper.
#define NODE_FAIL(msg) node_fatal_error("node", __LINE__, msg)

namespace {

// Records two promises about a node's cover: no fanin sits on two pins, and no cube lies inside
// another. node_and and node_or choose their cheaper paths on these flags, so setting them on a
// cover that breaks either promise would let redundant cubes through.
void set_hints(node_t *node)
{
    node->fanins_distinct = 1;
    node->scc_minimal = 1;
}

bool is_constant(const node_t *node) { return node->nin == 0; }
// Meaningful only when is_constant holds: with no fanins, an empty cover is 0 and a cover holding
// a cube is 1.
bool constant_value(const node_t *node) { return node->F->count > 0; }

// Used where an operation with a constant reduces to its other operand: the result is a separate
// node, and it must not carry the operand's names into whatever network it is put in.
node_t *nameless_copy(node_t *node)
{
    node_t *copy = node_duplicate(node);
    free_if_set(copy->name);
    free_if_set(copy->short_name);
    copy->name = copy->short_name = nullptr;
    return copy;
}

// A new node on the base (which it takes) with the hint flags set, reduced to
// its minimum base.
node_t *finish(cover_t *F, node_t **base, int n)
{
    node_t *node = node_from_cover(F, base, n);
    // The hints go on before the reduction, so the cover passed in must already be free of
    // contained cubes and the base free of repeated fanins.
    set_hints(node);
    node_minimum_base(node);
    return node;
}

// Every cube of A lies in the cover B (layout sized for them).
bool every_cube_contained(const cover_t *A, const cover_t *B)
{
    // One cube list of B serves all the queries and is freed once at the end. An empty A passes
    // without a query.
    cube_list_t list = cube_list_from_cover(B);
    bool all = true;
    for (int k = 0; k < A->count && all; k++) all = cover_contains_cube(list, sf_set(A, k)) != 0;
    cube_list_free(list);
    return all;
}

// F together with R covers every point (layout sized for them).
bool covers_everything(const cover_t *F, const cover_t *R)
{
    // The list is handed over to the tautology test and is not freed here.
    return cover_tautology(cube_list_from_two_covers(F, R)) != 0;
}

// The product of the one cube of A with the cover B (layout sized for
// them), when no cube of B has a literal on a variable of that cube and B
// holds no cube of its own twice or inside another: the products then hold
// one another exactly where B's cubes do, so none is dropped, and they take
// the order the containment pass of the general product gives them. Null
// when the supports meet. A product of a literal with the complement of a
// wide cover (an observability don't care) has thousands of cubes, and
// the general product compared them all pair by pair to drop none.
cover_t *cube_times_disjoint_cover(const cover_t *A, const cover_t *B)
{
    const set_word_t *a = sf_set(A, 0);
    const int words = set_word_count(cube.size);
    // The parts of a's variables that have a literal (both parts of each).
    std::vector<set_word_t> lit((size_t)words + 1, 0);
    bool any = false;
    for (int w = 1; w <= words; w++) {
        // The zero bits of a, which mark its literals: an absent variable has the pair 11 and
        // contributes nothing.
        set_word_t z = ~a[w] & cube.full_set[w];
        // Spreads a zero in either half of a pair to both halves. For a pair 10, z is 01 and m
        // becomes 11; for a pair 01, z is 10 and m is again 11. The masks keep the shifts from
        // spilling into the neighbouring pair.
        set_word_t m = z | ((z & 0x55555555u) << 1) | ((z >> 1) & 0x55555555u);
        lit[(size_t)w] = m & cube.full_set[w];
        any = any || lit[(size_t)w] != 0;
    }
    // A cube without literals is left to the general product.
    if (!any) return nullptr;
    // A cube of B must have 11 wherever a has a literal. A single missing bit there means a shared
    // variable, where products could vanish or come to hold one another, so the whole shortcut is
    // given up before anything is allocated.
    for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b))
        for (int w = 1; w <= words; w++)
            if ((b[w] & lit[(size_t)w]) != lit[(size_t)w]) return nullptr;
    cover_t *P = sf_create(B->count > 0 ? B->count : 1, cube.size);
    // A scratch set shared through the global cube layout; its contents last only until the next
    // user of the same slot, which is why each product is copied into P at once.
    set_t t = cube.temp_sets[1];
    for (set_t b = sf_begin(B), be = sf_end(B); b < be; b = sf_next(B, b)) {
        if (!cube_intersects(a, b)) continue;
        set_zero(t, cube.size);
        set_intersect(t, a, b);
        sf_add_set(P, t);
    }
    // The sorted order is part of the result, since the cover must come out as the general product
    // would give it. P is released only after R has been built from the list.
    set_t *list = sf_sorted_list(P, cube_compare_desc);
    cover_t *R = sf_from_list(list, P->count, P->sf_size);
    sf_release(P);
    return R;
}

// The complement of a node's cover whose cubes each have a literal and no
// two a literal of one variable (the layout set up for the node): it is
// the product of the cubes' complements, a cube for each choice of one
// complemented literal per cube, none holding another (two choices differ
// in a cube where each fixes a variable the other leaves free). Sorted as
// the containment pass sorts a complement, that is the cover the general
// complement gives. Null for other covers, or past a bound on the cubes.
// A mux's cubes without one data input are of this form, and the general
// complement's recursion cost many times the size of its result there.
cover_t *complement_of_disjoint_cubes(node_t *f)
{
    // As an example, ab + cd gives the choices {a', b'} and {c', d'}, so total is 2 * 2 = 4 and
    // the result is a'c' + a'd' + b'c' + b'd'.
    const int nin = f->nin, n = f->F->count;
    const int words = set_word_count(cube.size);
    // Covers of no cube or one cube go to the general complement.
    if (n < 2) return nullptr;
    std::vector<std::vector<std::pair<int, int>>> lits((size_t)n); // (pin, complemented pair)
    std::vector<char> used((size_t)nin, 0);
    long long total = 1;
    for (int k = 0; k < n; k++) {
        const unsigned int *c = sf_set(f->F, k);
        for (int i = 0; i < nin; i++) {
            int v = node_get_literal(c, i);
            if (v == NODE_LIT_ABSENT) continue;
            // A pin already seen in an earlier cube breaks the disjointness on which the product
            // form rests, and an empty pair means the cube covers nothing; both fall back to the
            // general complement.
            if (v == NODE_LIT_EMPTY || used[(size_t)i]) return nullptr;
            used[(size_t)i] = 1;
            lits[(size_t)k].push_back({i, v == NODE_LIT_POS ? NODE_LIT_NEG : NODE_LIT_POS});
        }
        // A cube without literals covers everything, so there is no literal to complement and the
        // general routine must deal with it.
        if (lits[(size_t)k].empty()) return nullptr;
        total *= (long long)lits[(size_t)k].size();
        // Tested after each multiplication, so total is at most 2^20 before the next one and the
        // long long product cannot overflow; the cast to int below is in range for the same
        // reason.
        if (total > (1LL << 20)) return nullptr;
    }
    cover_t *P = sf_create((int)total, cube.size);
    set_t t = cube.temp_sets[1];
    // One index per cube into its literals, stepped like an odometer whose last digit turns
    // fastest.
    std::vector<size_t> choice((size_t)n, 0);
    for (;;) {
        set_zero(t, cube.size);
        // Each result cube starts with all variables absent and is then narrowed by one literal
        // per original cube. Since no pin is used twice, no choice overwrites another.
        for (int w = 1; w <= words; w++) t[w] = cube.full_set[w];
        for (int k = 0; k < n; k++) {
            const std::pair<int, int> &l = lits[(size_t)k][choice[(size_t)k]];
            node_set_literal(t, l.first, l.second);
        }
        sf_add_set(P, t);
        // Digits that reach their limit return to 0 and carry to the left; k falls to -1 once the
        // first digit wraps too, which means that all total combinations have been written.
        int k = n - 1;
        while (k >= 0 && ++choice[(size_t)k] == lits[(size_t)k].size()) choice[(size_t)k--] = 0;
        if (k < 0) break;
    }
    set_t *list = sf_sorted_list(P, cube_compare_desc);
    cover_t *R = sf_from_list(list, P->count, P->sf_size);
    sf_release(P);
    return R;
}

} // namespace

// The pointer leads into the node's own cover, not to a copy, so writing through it changes the
// function and it is good only as long as that cover lives.
unsigned int *node_get_cube(node_t *node, int i)
{
    if (node->F == nullptr) node_accessor_error(NODE_ERR_NO_FUNCTION);
    if (i < 0 || i >= node->F->count) node_accessor_error(NODE_ERR_CUBE_INDEX);
    return sf_set(node->F, i);
}

node_t *node_constant(int phase)
{
    if (phase != 0 && phase != 1) NODE_FAIL("node_constant: phase must be 0 or 1");
    // Constant 0 is a cover with no cubes; constant 1 is a cover with one cube of size zero. The
    // cube count is thus all that tells the two apart.
    cover_t *F = sf_create(1, 0);
    if (phase == 1) {
        set_t s = set_new(0);
        sf_add_set(F, s);
        set_free(s);
    }
    node_t *node = node_from_cover(F, nullptr, 0);
    set_hints(node);
    return node;
}

// Builds a one-pin node that passes fanin through for a nonzero phase and inverts it for phase 0.
// node_invert uses the latter to make its inverter.
node_t *node_literal(node_t *fanin, int phase)
{
    cover_t *F = sf_create(1, 2);
    set_t s = set_new(2);
    // Only one half of pin 0's pair is set; setting both would mean an absent literal, that is,
    // constant 1.
    set_insert_element(s, phase ? 1 : 0);
    sf_add_set(F, s);
    set_free(s);
    // The array goes to the new node along with the cover, so it is allocated here and not freed.
    node_t **fanins = zalloc_n<node_t *>(1);
    fanins[0] = fanin;
    node_t *node = node_from_cover(F, fanins, 1);
    set_hints(node);
    return node;
}

// Returns a new node in every case and leaves the operands' functions alone. Constants are settled
// first: 0 AND g is 0, 1 AND g is a copy of g, so the work on a common base is done only for
// operands with fanins.
node_t *node_and(node_t *f, node_t *g)
{
    if (f->F == nullptr || g->F == nullptr) NODE_FAIL("node_and: node does not have a function");
    if (is_constant(f)) return constant_value(f) ? nameless_copy(g) : node_constant(0);
    if (is_constant(g)) return constant_value(g) ? nameless_copy(f) : node_constant(0);
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base(f, g, &base, &n, &fc, &gc);
    // The products below read the global cube layout, so it has to be sized for the n merged
    // fanins before either of them runs.
    cube_setup(n);
    cover_t *F = nullptr;
    // The shortcut drops no cubes, so it is tried only when the many-cube operand is known to be
    // free of contained cubes on distinct fanins. The next test tries it with the roles exchanged,
    // and a null result from both leads to the general product.
    if (fc->count == 1 && g->scc_minimal && g->fanins_distinct) F = cube_times_disjoint_cover(fc, gc);
    if (F == nullptr && gc->count == 1 && f->scc_minimal && f->fanins_distinct)
        F = cube_times_disjoint_cover(gc, fc);
    if (F == nullptr) F = cover_intersect(fc, gc);
    sf_release(fc);
    sf_release(gc);
    // The base passes to the new node, while fc and gc were working copies belonging to this call.
    return finish(F, base, n);
}

// Same scheme as node_and with the constants' roles exchanged: 1 OR g is 1, and 0 OR g is a copy
// of g.
node_t *node_or(node_t *f, node_t *g)
{
    if (f->F == nullptr || g->F == nullptr) NODE_FAIL("node_or: node does not have a function");
    if (is_constant(f)) return constant_value(f) ? node_constant(1) : nameless_copy(g);
    if (is_constant(g)) return constant_value(g) ? node_constant(1) : nameless_copy(f);
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base(f, g, &base, &n, &fc, &gc);
    cube_setup(n);
    // Each operand free of contained cubes (on distinct fanins, so the
    // common base keeps it so): only cubes of different operands can hold
    // one another.
    bool minimal = f->scc_minimal && g->scc_minimal && f->fanins_distinct && g->fanins_distinct;
    // Marks where f's cubes end in the joined cover, so that the cheaper pass can compare just
    // across the boundary. With 3 cubes from f and 5 from g, that is 15 pairs of cubes to look at.
    int split = fc->count;
    cover_t *J = sf_join(fc, gc);
    cover_t *F = minimal ? sf_drop_contained_across(J, split) : sf_drop_contained(J);
    sf_release(fc);
    sf_release(gc);
    return finish(F, base, n);
}

// Fills f->R with the complement of f->F and keeps it there, so a second call returns at once.
// Code that changes F must therefore drop or replace R too, as node_invert does by swapping the
// two.
void node_complement(node_t *f)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT || f->R != nullptr) return;
    if (f->F == nullptr) NODE_FAIL("node_complement: node does not have a function");
    if (f->nin > 0) {
        cube_setup(f->nin);
        f->R = complement_of_disjoint_cubes(f);
        // The special form comes back already sorted and free of contained cubes; the general
        // complement still needs the containment pass.
        if (f->R == nullptr) f->R = sf_drop_contained(cover_complement(cube_list_from_cover(f->F)));
    } else {
        // Without fanins there is no layout to set up, so the complement is written directly: one
        // cube of size zero if F is empty, otherwise no cubes.
        f->R = sf_create(1, 0);
        if (f->F->count == 0) {
            set_t s = set_new(0);
            sf_add_set(f->R, s);
            set_free(s);
        }
    }
}

// Returns a new node, but also leaves the complement stored in f->R, so inverting the same operand
// again is cheap.
node_t *node_not(node_t *f)
{
    if (f->F == nullptr) NODE_FAIL("node_not: node does not have a function");
    if (is_constant(f)) return node_constant(constant_value(f) ? 0 : 1);
    node_complement(f);
    // The cover and the fanin array are copied because the new node takes ownership of both, while
    // f keeps its own.
    node_t *node = node_from_cover(sf_duplicate(f->R), node_array_copy(f->fanin, f->nin), f->nin);
    // The pins are the same as f's, so distinctness is inherited and cannot simply be claimed.
    node->fanins_distinct = f->fanins_distinct;
    node->scc_minimal = 1;
    node_minimum_base(node);
    return node;
}

// Consumes both operands, which suits chains of temporaries. Neither may be used afterwards, and f
// and g must be different nodes, or one would be released twice.
node_t *node_and_release(node_t *f, node_t *g)
{
    node_t *r = node_and(f, g);
    node_release(f);
    node_release(g);
    return r;
}

// Has the same ownership rule as node_and_release.
node_t *node_or_release(node_t *f, node_t *g)
{
    node_t *r = node_or(f, g);
    node_release(f);
    node_release(g);
    return r;
}

// Built as f'g + fg'. The operands survive, with their complements now stored in them, and the
// four intermediate nodes are released here.
node_t *node_xor(node_t *f, node_t *g)
{
    node_t *nf = node_not(f), *ng = node_not(g);
    node_t *a = node_and(nf, g), *b = node_and(f, ng);
    node_t *r = node_or(a, b);
    node_release(nf);
    node_release(ng);
    node_release(a);
    node_release(b);
    return r;
}

// Built as fg + f'g', with the same handling of intermediates as node_xor.
node_t *node_xnor(node_t *f, node_t *g)
{
    node_t *nf = node_not(f), *ng = node_not(g);
    node_t *a = node_and(f, g), *b = node_and(nf, ng);
    node_t *r = node_or(a, b);
    node_release(nf);
    node_release(ng);
    node_release(a);
    node_release(b);
    return r;
}

node_t *node_largest_cube_divisor(node_t *f)
{
    if (f->F == nullptr) NODE_FAIL("node_largest_cube_divisor: node does not have a function");
    // No cube at all: the union would be empty, not a cube; 1 divides it.
    if (f->nin == 0 || f->F->count == 0) return node_constant(1);
    // In the union a literal survives only if all cubes agree on it, because 10 joined with 11 or
    // 01 becomes 11. For abc + abd the pairs of a and b stay, those of c and d turn absent, and
    // the result is ab; with no common literal all pins become absent.
    set_t u = sf_union_all(f->F);
    cover_t *F = sf_create(1, 2 * f->nin);
    sf_add_set(F, u);
    set_free(u);
    node_t *node = node_from_cover(F, node_array_copy(f->fanin, f->nin), f->nin);
    node_minimum_base(node);
    return node;
}

// ---------------------------------------------------------------------------
// Classification and recognisers
// ---------------------------------------------------------------------------

int node_function(node_t *node)
{
    if (node->type == PRIMARY_INPUT) return NODE_PI;
    if (node->type == PRIMARY_OUTPUT) return NODE_PO;
    if (node->F == nullptr) return NODE_UNDEFINED;
    cover_t *F = node->F;
    if (node->nin == 0) return F->count == 0 ? NODE_0 : NODE_1;
    // With fanins but no cubes the node is a constant 0 that still lists inputs, which a minimum
    // base rules out.
    if (F->count == 0) NODE_FAIL("node_function: function is not minimum-base");
    if (F->count == 1) {
        set_t c = sf_set(F, 0);
        for (int i = 0; i < node->nin; i++)
            if (node_get_literal(c, i) == NODE_LIT_ABSENT) NODE_FAIL("node_function: function is not minimum-base");
        if (node->nin == 1) return node_get_literal(c, 0) == NODE_LIT_POS ? NODE_BUF : NODE_INV;
        return NODE_AND;
    }
    // An OR needs exactly one literal in each cube, in either phase; the first cube with another
    // number settles it as complex.
    for (int k = 0; k < F->count; k++) {
        set_t c = sf_set(F, k);
        int lits = 0;
        for (int i = 0; i < node->nin; i++)
            if (node_get_literal(c, i) != NODE_LIT_ABSENT) lits++;
        if (lits != 1) return NODE_COMPLEX;
    }
    return NODE_OR;
}

// Matches a two-pin node whose two cubes are the given pairs of literals, in either order of the
// cubes. The test is on the cover as written, so an equivalent function with other cubes is not
// recognised.
static bool two_cubes_read(node_t *node, int a0, int b0, int a1, int b1)
{
    if (node->type != INTERNAL || node->F == nullptr || node->nin != 2 || node->F->count != 2) return false;
    set_t c0 = sf_set(node->F, 0), c1 = sf_set(node->F, 1);
    auto is = [](set_t c, int a, int b) { return node_get_literal(c, 0) == a && node_get_literal(c, 1) == b; };
    return (is(c0, a0, b0) && is(c1, a1, b1)) || (is(c0, a1, b1) && is(c1, a0, b0));
}

int node_is_xor2(node_t *node) { return two_cubes_read(node, NODE_LIT_POS, NODE_LIT_NEG, NODE_LIT_NEG, NODE_LIT_POS); }
int node_is_xnor2(node_t *node) { return two_cubes_read(node, NODE_LIT_NEG, NODE_LIT_NEG, NODE_LIT_POS, NODE_LIT_POS); }

// Tests for c1 = s'x and c2 = sy, where s, x and y are pin numbers. Other pins are not looked at,
// so the caller must make sure there are just three, as mux_match does.
int cube_pair_is_mux(const unsigned int *c1, const unsigned int *c2, int s, int x, int y)
{
    return node_get_literal(c1, s) == NODE_LIT_NEG && node_get_literal(c1, x) == NODE_LIT_POS &&
           node_get_literal(c1, y) == NODE_LIT_ABSENT && node_get_literal(c2, s) == NODE_LIT_POS &&
           node_get_literal(c2, y) == NODE_LIT_POS && node_get_literal(c2, x) == NODE_LIT_ABSENT;
}

// The data literals may have either phase, but the select keeps its meaning: c1 is still the cube
// with s complemented.
int cube_pair_is_mux_any_phase(const unsigned int *c1, const unsigned int *c2, int s, int x, int y)
{
    auto lit = [](int v) { return v == NODE_LIT_POS || v == NODE_LIT_NEG; };
    return node_get_literal(c1, s) == NODE_LIT_NEG && lit(node_get_literal(c1, x)) &&
           node_get_literal(c1, y) == NODE_LIT_ABSENT && node_get_literal(c2, s) == NODE_LIT_POS &&
           lit(node_get_literal(c2, y)) && node_get_literal(c2, x) == NODE_LIT_ABSENT;
}

namespace {

const int mux_roles[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// The first test (s, x, y) that matches, or -1.
int mux_match(node_t *node, bool any_phase, int *roles)
{
    if (node->type != INTERNAL || node->F == nullptr || node->nin != 3 || node->F->count != 2) return -1;
    set_t c0 = sf_set(node->F, 0), c1 = sf_set(node->F, 1);
    for (int t = 0; t < 6; t++) {
        const int *r = mux_roles[t];
        for (int swap = 0; swap < 2; swap++) {
            set_t a = swap ? c1 : c0, b = swap ? c0 : c1;
            int ok = any_phase ? cube_pair_is_mux_any_phase(a, b, r[0], r[1], r[2])
                               : cube_pair_is_mux(a, b, r[0], r[1], r[2]);
            if (ok) {
                // Written only on a match; callers must not read roles after a result of -1.
                if (roles != nullptr) memcpy(roles, r, sizeof(int) * 3);
                return t;
            }
        }
    }
    return -1;
}

// Matches positive data literals only, so a node accepted just by node_is_mux2_any_phase gives
// null here.
node_t *mux_role(node_t *node, int role)
{
    int roles[3];
    if (mux_match(node, false, roles) < 0) return nullptr;
    return node->fanin[roles[role]];
}

} // namespace

int node_is_mux2(node_t *node) { return mux_match(node, false, nullptr) >= 0; }
int node_is_mux2_any_phase(node_t *node) { return mux_match(node, true, nullptr) >= 0; }
node_t *node_mux_select(node_t *node) { return mux_role(node, 0); }
node_t *node_mux_data0(node_t *node) { return mux_role(node, 1); }
node_t *node_mux_data1(node_t *node) { return mux_role(node, 2); }

// ---------------------------------------------------------------------------
// Merging, counts
// ---------------------------------------------------------------------------

void node_merge_adjacent_cubes(node_t *node)
{
    if (node->F == nullptr) NODE_FAIL("node_merge_adjacent_cubes: node does not have a function");
    if (node->nin > 0) {
        cube_setup(node->nin);
        // The old cover is handed to the merge and its result takes the place of node->F, so
        // pointers to the node's cubes taken earlier must not be used afterwards.
        node->F = cover_merge_adjacent(node->F, node->nin);
    }
    set_hints(node);
    node_minimum_base(node);
}

// Withdraws both hints before the reduction, for a node whose cover or fanins may no longer keep
// those promises.
void node_force_minimum_base(node_t *node)
{
    node->fanins_distinct = 0;
    node->scc_minimal = 0;
    node_minimum_base(node);
}

int node_num_literal(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return 0;
    if (node->F == nullptr) NODE_FAIL("node_num_literal: node does not have a function");
    if (node->F->count == 0 || node->nin == 0) return 0;
    // A pin's pair counts 2 less its bits (an absent literal's 11 none, a
    // literal one, an empty pair two): counted a word of sixteen pins at a
    // time, the don't cares counted here having thousands of cubes.
    const int full_words = node->nin >> 4, rest = node->nin & 15;
    const unsigned int rest_mask = rest > 0 ? (1u << (2 * rest)) - 1u : 0u;
    long total = 0;
    for (int k = 0; k < node->F->count; k++) {
        const unsigned int *c = sf_set(node->F, k);
        long bits = 0;
        for (int w = 1; w <= full_words; w++) bits += __builtin_popcount(c[w]);
        // Read only when pins are left over, since with a multiple of 16 pins there is no such
        // word to count; the mask leaves out bits past the last pin.
        if (rest > 0) bits += __builtin_popcount(c[full_words + 1] & rest_mask);
        // With 3 pins, the cube ab' has pairs with 1, 1 and 2 bits set, so 6 - 4 = 2 literals.
        total += 2L * node->nin - bits;
    }
    return (int)total;
}

// A constant 1 counts as one cube and a constant 0 as none.
int node_num_cube(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return 0;
    if (node->F == nullptr) NODE_FAIL("node_num_cube: node does not have a function");
    return node->F->count;
}

// Returns a new array that the caller must free: entry 2i counts the positive literals of pin i
// and entry 2i + 1 the negative ones. For ab' + ac it is 2, 0, 0, 1, 1, 0. Primary inputs and
// outputs give null, and a constant gives a single zero.
int *node_literal_count(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return nullptr;
    if (node->F == nullptr) NODE_FAIL("node_literal_count: node does not have a function");
    if (node->nin == 0) return zalloc_n<int>(1);
    int *counts = zalloc_n<int>((size_t)(2 * node->nin));
    for (int k = 0; k < node->F->count; k++) {
        set_t c = sf_set(node->F, k);
        for (int i = 0; i < node->nin; i++) {
            int v = node_get_literal(c, i);
            if (v == NODE_LIT_POS) counts[2 * i]++;
            if (v == NODE_LIT_NEG) counts[2 * i + 1]++;
        }
    }
    return counts;
}

// ---------------------------------------------------------------------------
// Inversion
// ---------------------------------------------------------------------------

int node_invert(node_t *node)
{
    if (node->type == PRIMARY_INPUT || node->type == PRIMARY_OUTPUT) return 0;
    if (node->F == nullptr) node_fatal_error("INVERT", __LINE__, "node_invert: node does not have a function");
    node_complement(node);
    // The old onset becomes the stored complement, so inverting back later need not compute it
    // again.
    cover_t *t = node->F;
    node->F = node->R;
    node->R = t;
    node_run_invalidate_daemons(node);
    node->scc_minimal = 1;
    node_minimum_base(node);
    network_t *network = node->network;
    // A node outside a network has no readers to adjust, so complementing it is the whole job.
    if (network == nullptr) return 1;
    std::vector<node_t *> outputs;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_fanout_t *fo = static_cast<node_fanout_t *>(it->data);
        node_t *reader = fo->fanout;
        if (reader->type == INTERNAL) {
            // The reader's cubes are edited in place: exchanging the two phases on this pin
            // cancels the inversion of its input, while absent literals stay as they are.
            for (int k = 0; k < reader->F->count; k++) {
                set_t c = sf_set(reader->F, k);
                int v = node_get_literal(c, fo->pin);
                if (v == NODE_LIT_EMPTY) node_fatal_error("INVERT", __LINE__, "node_invert: bad cube literal");
                if (v == NODE_LIT_POS)
                    node_set_literal(c, fo->pin, NODE_LIT_NEG);
                else if (v == NODE_LIT_NEG)
                    node_set_literal(c, fo->pin, NODE_LIT_POS);
            }
            // The reader's cover was changed directly, so what was derived from it has to be
            // discarded.
            node_invalidate(reader);
        } else if (reader->type == PRIMARY_OUTPUT) {
            // A primary output has no literal to flip. It is kept for later because rewiring it
            // would change the fanout list this loop is walking.
            outputs.push_back(reader);
        } else {
            node_fatal_error("INVERT", __LINE__, "node_invert: bad node type");
        }
    }
    if (!outputs.empty()) {
        // One inverter serves all the collected outputs. It is made after the loop, so the loop
        // does not meet it as a reader and flip its literal.
        node_t *inverter = node_literal(node, 0);
        network_add_node(network, inverter);
        for (node_t *po : outputs) node_swap_fanin(po, node, inverter);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Print order
// ---------------------------------------------------------------------------

unsigned int bit_reverse_word(unsigned int w)
{
    static unsigned char table[256];
    static bool ready = false;
    // The table is filled on the first call and reused from then on.
    if (!ready) {
        for (int b = 0; b < 256; b++) {
            unsigned r = 0;
            for (int k = 0; k < 8; k++)
                if (b & (1 << k)) r |= 1u << (7 - k);
            table[b] = (unsigned char)r;
        }
        ready = true;
    }
    return ((unsigned)table[w & 0xff] << 24) | ((unsigned)table[(w >> 8) & 0xff] << 16) |
           ((unsigned)table[(w >> 16) & 0xff] << 8) | (unsigned)table[(w >> 24) & 0xff];
}

// A comparison for arrays of cube pointers, hence the double indirection. Both cubes must have the
// same size, as the word count is taken from the first alone.
int cube_compare_bitrev(const void *a, const void *b)
{
    const set_word_t *x = *static_cast<const set_word_t *const *>(a);
    const set_word_t *y = *static_cast<const set_word_t *const *>(b);
    int words = set_words(x);
    for (int w = 1; w <= words; w++) {
        // Complementing turns literals into one bits, and reversing gives the lowest pin the most
        // weight. A pair 10 on pin 0 gives 0x80000000, a pair 01 gives 0x40000000 and an absent
        // one 0, and the larger value sorts first. Cubes with literals on early pins thus lead.
        unsigned int vx = bit_reverse_word(~x[w]), vy = bit_reverse_word(~y[w]);
        if (vx > vy) return -1;
        if (vx < vy) return 1;
    }
    return 0;
}

// Returns a new node in every case, so the caller may release the result without regard to the
// kind of node passed in.
node_t *node_sort_for_printing(node_t *node)
{
    if (node->type != INTERNAL) return node_duplicate(node);
    if (node->F == nullptr) NODE_FAIL("node_sort_for_printing: node does not have a function");
    if (node->nin == 0 || node->F->count == 0) return node_duplicate(node);
    // The constant is there just to fill the second operand: it has no fanins and no cubes, so the
    // common base is the node's own fanins as that routine arranges them.
    node_t *zero = node_constant(0);
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base_by_name(node, zero, &base, &n, &fc, &gc);
    sf_release(gc);
    node_release(zero);
    std::vector<set_t> cubes;
    // These pointers lead into fc, which is why fc is released only after the sorted cubes have
    // been copied to F.
    for (int k = 0; k < fc->count; k++) cubes.push_back(sf_set(fc, k));
    if (cubes.size() >= 2) sort_records(cubes.data(), (int)cubes.size(), (int)sizeof(set_t), cube_compare_bitrev);
    cover_t *F = sf_create(fc->count, fc->sf_size);
    for (set_t c : cubes) sf_add_set(F, c);
    sf_release(fc);
    node_t *sorted = node_from_cover(F, base, n);
    sorted->type = node->type;
    return sorted;
}

// ---------------------------------------------------------------------------
// Equality of functions of nodes in two networks
// ---------------------------------------------------------------------------

int node_equal_by_name(node_t *f, node_t *g)
{
    if (f->type == PRIMARY_INPUT || f->type == PRIMARY_OUTPUT || g->type == PRIMARY_INPUT ||
        g->type == PRIMARY_OUTPUT)
        return f->type == g->type;
    if (f->F == nullptr || g->F == nullptr) NODE_FAIL("node_equal_by_name: node does not have a function");
    node_t **base;
    int n;
    cover_t *fc, *gc;
    node_common_base_by_name(f, g, &base, &n, &fc, &gc);
    int equal;
    if (n == 0) {
        // Both are constants here, and the cube count alone carries the value.
        equal = fc->count == gc->count;
    } else {
        cube_setup(n);
        // Containment both ways means the same set of points, however the cubes are cut. So a +
        // a'b equals a + b, although b lies in no single cube of the first cover.
        equal = every_cube_contained(fc, gc) && every_cube_contained(gc, fc);
    }
    sf_release(fc);
    sf_release(gc);
    // No node takes the base here, unlike in node_and and node_or, so it has to be freed.
    free_if_set(base);
    return equal;
}

// ---------------------------------------------------------------------------
// Consistency
// ---------------------------------------------------------------------------

void node_check_report(const char *message, node_t *node)
{
    std::string line = "node_check: inconsistency detected";
    if (node != nullptr) {
        line += " at ";
        line += node_display_name(node);
    }
    line += " -- ";
    line += message;
    line += "\n";
    error_buffer_append(line.c_str());
}

// Lets node_check report and return its failure value 0 in one statement.
static int check_fail(const char *message, node_t *node)
{
    node_check_report(message, node);
    return 0;
}

static bool has_empty_pair(set_t c, int nin)
{
    for (int i = 0; i < nin; i++)
        if (node_get_literal(c, i) == NODE_LIT_EMPTY) return true;
    return false;
}

// Returns 1 for a consistent node, or 0 after reporting the first fault found. Nodes that are not
// internal pass without a test.
int node_check(node_t *node)
{
    if (node->type != INTERNAL) return 1;
    cover_t *F = node->F;
    if (F == nullptr) return check_fail("internal node does not have a logic function", node);
    int nin = node->nin;
    if (nin > 0) {
        // In the intersection of all cubes a pin's pair is still 11 only if the pin is absent from
        // each of them, so one pass over the pins finds a fanin the function does not use.
        set_t both = sf_intersect_all(F);
        bool unused = false;
        for (int i = nin - 1; i >= 0 && !unused; i--) unused = node_get_literal(both, i) == NODE_LIT_ABSENT;
        set_free(both);
        if (unused) return check_fail("node is not minimum base", node);
        // Ordered pairs are tested because containment has a direction. Two equal cubes are caught
        // as well, each being a subset of the other.
        for (int a = 0; a < F->count; a++)
            for (int b = 0; b < F->count; b++)
                if (a != b && set_is_subset(sf_set(F, a), sf_set(F, b)))
                    return check_fail("node is not SCC-minimal", node);
    }
    for (int k = 0; k < F->count; k++)
        if (has_empty_pair(sf_set(F, k), nin)) return check_fail("node cube has a bad literal", node);
    cover_t *R = node->R;
    // The stored complement is optional; when present, it must be the exact complement of F.
    if (R != nullptr) {
        for (int k = 0; k < R->count; k++)
            if (has_empty_pair(sf_set(R, k), nin)) return check_fail("node offset cube has a bad literal", node);
        // Without fanins exactly one of the two covers must hold a cube; this is decided by
        // counts, since there is no layout to set up.
        if (nin == 0) {
            if (F->count > 0 && R->count > 0) return check_fail("node onset and offset are not disjoint", node);
            if (F->count == 0 && R->count == 0) return check_fail("missing minterms from onset union offset", node);
            return 1;
        }
        // The intersection and tautology tests below both read the global layout, so it is set for
        // this node's pins first.
        cube_setup(nin);
        for (int a = 0; a < F->count; a++)
            for (int b = 0; b < R->count; b++)
                if (cube_intersects(sf_set(F, a), sf_set(R, b)))
                    return check_fail("node onset and offset are not disjoint", node);
        // No overlap between the two covers, shown above, and no point left out, tested here,
        // together make R the exact complement.
        if (!covers_everything(F, R))
            return check_fail("missing minterms from onset union offset", node);
    }
    return 1;
}
