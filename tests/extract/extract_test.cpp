// Kernels, kernel-cube matrices, rectangles and divisors, checked against
// brute force: the kernels of random covers against every cube quotient,
// matrix round trips and divisors by truth table and algebraic division,
// the exhaustive rectangle against every row subset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/EXTRACT/extract.h"

namespace {

// Each test gets a freshly started optimizer and six primary inputs named a to f. The tests
// compare fanins with these nodes by pointer, so covers built by make share the same variables.
struct Extract : ::testing::Test {
    std::vector<node_t *> vars;
    void SetUp() override
    {
        optimizer_init();
        for (int i = 0; i < 6; i++) {
            node_t *v = node_allocate();
            v->name = dup_string(std::string(1, char('a' + i)).c_str());
            v->type = PRIMARY_INPUT;
            vars.push_back(v);
        }
    }
    void TearDown() override
    {
        // The inputs were allocated after optimizer_init, so they are released before
        // optimizer_end. Tests release their own nodes first, because those use these inputs as
        // fanins.
        for (node_t *v : vars) node_release(v);
        optimizer_end();
    }

    // A node over the first n variables from cube texts ("1-0": a b').
    node_t *make(const std::vector<std::string> &cubes, int n = -1)
    {
        // With n left out, the width comes from the first cube text, so all texts in one cover
        // need the same length. An empty cover has no text to measure and becomes a node without
        // fanins.
        if (n < 0) n = cubes.empty() ? 0 : (int)cubes[0].size();
        // The extra slot keeps the requested capacity above zero when there are no cubes.
        cover_t *F = sf_create((int)cubes.size() + 1, 2 * n);
        set_t s = set_new(2 * n);
        for (const std::string &c : cubes) {
            set_zero(s, 2 * n);
            for (int i = 0; i < n; i++) {
                // Each variable i owns two bits: 2i admits value 0 and 2i+1 admits value 1. A '1'
                // sets only the upper bit, a '0' only the lower, and '-' sets both. For "1-0" the
                // set is {1, 2, 3, 4}.
                if (c[(size_t)i] != '0') set_insert_element(s, 2 * i + 1);
                if (c[(size_t)i] != '1') set_insert_element(s, 2 * i);
            }
            sf_add_set(F, s);
        }
        set_free(s);
        node_t **fanins = n > 0 ? zalloc_n<node_t *>((size_t)n) : nullptr;
        for (int i = 0; i < n; i++) fanins[i] = vars[(size_t)i];
        node_t *node = node_allocate();
        node_install_function(node, fanins, n, F);
        return node;
    }
};

// Value of a node whose fanins are variables, under assignment bits.
int eval(node_t *node, unsigned assignment, const std::vector<node_t *> &vars)
{
    // The cover is a sum of products, so the first satisfied cube decides the value. No cubes
    // gives 0, and a cube without literals gives 1.
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        bool ok = true;
        for (int pin = 0; pin < node->nin && ok; pin++) {
            // The assignment bit is found by the fanin's position in vars, not by its pin, so
            // nodes with different fanin lists can be compared. Every fanin must be in vars for
            // the bit to mean anything.
            int index = (int)(std::find(vars.begin(), vars.end(), node->fanin[pin]) - vars.begin());
            int x = (assignment >> index) & 1;
            int lit = node_get_literal(cube, pin);
            // An empty literal admits neither value and fails the cube; a don't-care pin passes
            // whatever x is.
            if (lit == NODE_LIT_EMPTY || (lit == NODE_LIT_POS && !x) || (lit == NODE_LIT_NEG && x)) ok = false;
        }
        if (ok) return 1;
    }
    return 0;
}

bool same_function(node_t *f, node_t *g, const std::vector<node_t *> &vars)
{
    // All 64 assignments of the six inputs are tried, including inputs that neither node uses, so
    // f and g may have different fanins.
    for (unsigned a = 0; a < (1u << vars.size()); a++)
        if (eval(f, a, vars) != eval(g, a, vars)) return false;
    return true;
}

bool implies(node_t *f, node_t *g, const std::vector<node_t *> &vars)
{
    // One assignment with f at 1 and g at 0 refutes the implication. A constant 0 f implies
    // anything.
    for (unsigned a = 0; a < (1u << vars.size()); a++)
        if (eval(f, a, vars) && !eval(g, a, vars)) return false;
    return true;
}

// A cube as a sorted set of literal names ("a", "a'").
typedef std::set<std::string> cube_t;
// As a set of sets this ignores cube and literal order and merges equal cubes, so two covers
// compare equal when they hold the same products.
typedef std::set<cube_t> sop_t;

sop_t sop_of(node_t *node)
{
    // Don't-care pins add nothing. Constant 0 therefore becomes the empty set, while constant 1
    // becomes a set holding one empty cube; the two must stay distinct.
    sop_t s;
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        cube_t c;
        for (int pin = 0; pin < node->nin; pin++) {
            int lit = node_get_literal(cube, pin);
            if (lit == NODE_LIT_POS) c.insert(node->fanin[pin]->name);
            if (lit == NODE_LIT_NEG) c.insert(std::string(node->fanin[pin]->name) + "'");
        }
        s.insert(c);
    }
    return s;
}

std::string text(const sop_t &s)
{
    // Cubes and literals come out in set order, which the expected strings in the tests rely on.
    // The sets {a', c} and {a} print as "a + a'c" because "a" sorts before "a'".
    std::string t;
    for (const cube_t &c : s) {
        if (!t.empty()) t += " + ";
        std::string x;
        for (const std::string &l : c) x += l;
        t += x.empty() ? "1" : x;
    }
    return t.empty() ? "0" : t;
}

std::string text(node_t *node) { return text(sop_of(node)); }

// Every (co-kernel, kernel) pair by brute force: each cube built from the
// literals of the cover whose quotient has two or more cubes and no literal
// common to all of them; the empty co-kernel when the cover itself is so.
std::set<std::pair<cube_t, sop_t>> brute_kernels(const sop_t &f)
{
    std::set<std::string> lits;
    for (const cube_t &c : f) lits.insert(c.begin(), c.end());
    std::vector<std::string> L(lits.begin(), lits.end());
    std::set<std::pair<cube_t, sop_t>> out;
    // Bit i of m selects literal L[i], and m = 0 is the empty co-kernel. Six variables in both
    // phases give at most 12 literals, so at most 4096 subsets.
    for (unsigned m = 0; m < (1u << L.size()); m++) {
        cube_t co;
        for (size_t i = 0; i < L.size(); i++)
            if ((m >> i) & 1) co.insert(L[i]);
        sop_t q;
        for (const cube_t &c : f)
            if (std::includes(c.begin(), c.end(), co.begin(), co.end())) {
                // The quotient keeps the cubes that contain co, with the literals of co removed.
                // Dividing ab + ac + d by a gives b + c.
                cube_t r;
                std::set_difference(c.begin(), c.end(), co.begin(), co.end(), std::inserter(r, r.end()));
                q.insert(r);
            }
        // Besides ruling out single-cube quotients, this makes sure q.begin() below points at a
        // cube.
        if (q.size() < 2) continue;
        // The running intersection ends as the literals shared by all cubes of q. If some remain,
        // q is not cube-free: ab + ac with an empty co shares a and is rejected, while co = a
        // leaves b + c and is accepted.
        cube_t common = *q.begin();
        for (const cube_t &c : q) {
            cube_t k;
            std::set_intersection(common.begin(), common.end(), c.begin(), c.end(), std::inserter(k, k.end()));
            common = k;
        }
        if (common.empty()) out.insert({co, q});
    }
    return out;
}

struct collected_t {
    // A vector keeps the report order and any repeats, both of which the tests check.
    std::vector<std::pair<cube_t, sop_t>> pairs;
};

int collect(node_t *kernel, node_t *cokernel, void *data)
{
    // The callback owns both nodes it is handed, so it copies them into name sets and releases
    // them. Returning 1 lets the iteration go on to the next kernel.
    collected_t *c = static_cast<collected_t *>(data);
    sop_t co = sop_of(cokernel);
    EXPECT_EQ(co.size(), 1u);
    // The size check above does not stop the function, so an empty co-kernel cover must be caught
    // before begin() is dereferenced.
    c->pairs.push_back({co.empty() ? cube_t() : *co.begin(), sop_of(kernel)});
    node_release(kernel);
    node_release(cokernel);
    return 1;
}

// A random cover over n variables, cubes distinct and none containing
// another (a cube's literal set is never a subset of another's).
std::vector<std::string> random_cover(std::mt19937 &rng, int n, int cubes)
{
    std::vector<std::string> out;
    // Few variables may not have room for the requested number of cubes, so the attempts are
    // capped and the result can be shorter than asked.
    for (int tries = 0; (int)out.size() < cubes && tries < 200; tries++) {
        std::string c;
        // The repeated dash makes a variable absent from a cube half the time, which leaves room
        // for shared literals and kernels.
        for (int i = 0; i < n; i++) c += "01--"[rng() % 4];
        // A cube without literals is constant 1, and its empty literal set is a subset of every
        // other.
        if (c == std::string((size_t)n, '-')) continue;
        bool keep = true;
        for (const std::string &o : out) {
            // Both flags start true and fall at the first literal the other cube lacks. For c =
            // "10-" and o = "1--", c_in_o falls at the second variable but o_in_c survives, so c
            // is dropped. Equal cubes keep both flags.
            bool c_in_o = true, o_in_c = true; // literal subsets
            for (int i = 0; i < n; i++) {
                if (c[(size_t)i] != '-' && c[(size_t)i] != o[(size_t)i]) c_in_o = false;
                if (o[(size_t)i] != '-' && o[(size_t)i] != c[(size_t)i]) o_in_c = false;
            }
            if (c_in_o || o_in_c) keep = false;
        }
        if (keep) out.push_back(c);
    }
    return out;
}

// The product of two covers over disjoint halves of six variables: its
// kernel-cube matrix repeats kernels, as real logic does.
std::vector<std::string> product_cover(std::mt19937 &rng)
{
    // Each factor asks for two or three cubes over three variables. Joining the texts multiplies
    // the cubes, since the halves share no variable: "1--" and "-01" give "1---01". The product
    // has at most nine cubes.
    std::vector<std::string> a = random_cover(rng, 3, 2 + (int)(rng() % 2));
    std::vector<std::string> b = random_cover(rng, 3, 2 + (int)(rng() % 2));
    std::vector<std::string> out;
    for (const std::string &x : a)
        for (const std::string &y : b) out.push_back(x + y);
    return out;
}

} // namespace

// Every co-kernel is reported once with its kernel, and the set matches the
// brute-force quotients; every pair multiplies back into the cover.
TEST_F(Extract, KernelsMatchBruteForce)
{
    // The fixed seed makes every run see the same covers, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; round++) {
        int n = 3 + (int)(rng() % 4);
        node_t *f = round % 3 == 0 ? make(product_cover(rng), 6) : make(random_cover(rng, n, 2 + (int)(rng() % 6)), n);
        collected_t got;
        kernel_iterate(f, collect, &got);
        std::set<std::pair<cube_t, sop_t>> seen(got.pairs.begin(), got.pairs.end());
        // The set would silently merge repeated pairs, so its size is compared with the raw list
        // before its contents are.
        ASSERT_EQ(seen.size(), got.pairs.size()) << "a co-kernel reported twice in " << text(f);
        ASSERT_EQ(seen, brute_kernels(sop_of(f))) << text(f);
        sop_t fs = sop_of(f);
        for (const auto &p : got.pairs)
            for (const cube_t &k : p.second) {
                // Co-kernel and kernel cube are joined as literal sets; the result must be one of
                // the original cubes.
                cube_t prod = p.first;
                prod.insert(k.begin(), k.end());
                EXPECT_TRUE(fs.count(prod)) << text(f);
            }
        node_release(f);
    }
}

TEST_F(Extract, KernelEdgeCases)
{
    // The lists are compared in order, so the cases also fix the report order: for ab + ac + d the
    // kernel of a comes before the cover itself. In abc + abd all cubes share ab, so the cover is
    // not its own kernel.
    struct {
        std::vector<std::string> cover;
        std::vector<std::string> expected; // "co-kernel: kernel"
    } cases[] = {
        {{"111"}, {}},                                              // one cube: no kernel
        {{"1---", "-1--"}, {": a + b"}},                             // cube-free: itself
        {{"11--", "1-1-", "---1"}, {"a: b + c", ": ab + ac + d"}},   // a b + a c + d
        {{"111-", "11-1"}, {"ab: c + d"}},                           // a b c + a b d
        {{}, {}},                                                    // constant 0
    };
    for (auto &c : cases) {
        node_t *f = make(c.cover, c.cover.empty() ? 0 : -1);
        collected_t got;
        kernel_iterate(f, collect, &got);
        std::vector<std::string> texts;
        for (auto &p : got.pairs) {
            std::string co;
            for (const std::string &l : p.first) co += l;
            texts.push_back(co + ": " + text(p.second));
        }
        EXPECT_EQ(texts, c.expected) << text(f);
        node_release(f);
    }
}

// Cover -> matrix -> cover keeps the function; a variable present only
// complemented gets its own fanin, one in both phases a single fanin.
TEST_F(Extract, CubeMatrixRoundTrip)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 100; round++) {
        int n = 2 + (int)(rng() % 5);
        node_t *f = make(random_cover(rng, n, 1 + (int)(rng() % 6)), n);
        // The kernel state built from f gives the matrix columns their meaning, so it must exist
        // before either conversion and stay until the last matrix has been turned back into a
        // node.
        kernel_state_init_nodes(f);
        sm_matrix_t *M = sm_create();
        nodes_to_cube_matrix(f, M);
        EXPECT_EQ(M->nrows, f->F->count);
        node_t *g = cube_matrix_to_node(M);
        EXPECT_TRUE(same_function(f, g, vars)) << text(f) << " vs " << text(g);
        EXPECT_EQ(sop_of(f), sop_of(g));
        // The entries made by nodes_to_cube_matrix carry values that are released separately,
        // before the matrix. The hand-built matrices below attach none and need only sm_free.
        cube_matrix_release_values(M);
        sm_free(M);
        kernel_state_free();
        node_release(g);
        node_release(f);
    }
    // Here f serves only to set up the columns for a, b and c; its cubes are not converted.
    // Variable i has its positive literal in column 2i and its complement in column 2i+1.
    node_t *f = make({"0-1", "1-0"});
    kernel_state_init_nodes(f);
    sm_matrix_t *M = sm_create();
    // A matrix without rows is the empty sum, constant 0, with no fanins.
    node_t *zero = cube_matrix_to_node(M);
    EXPECT_EQ(zero->nin, 0);
    EXPECT_EQ(zero->F->count, 0);
    node_release(zero);
    sm_insert(M, 0, 1); // a'
    sm_insert(M, 0, 4); // c
    sm_insert(M, 1, 0); // a
    node_t *g = cube_matrix_to_node(M);
    // Row 0 is a'c and row 1 is a. Columns 0 and 1 belong to the same variable, so there are two
    // fanins rather than three.
    EXPECT_EQ(g->nin, 2);
    EXPECT_EQ(text(g), "a + a'c");
    sm_free(M);
    M = sm_create();
    sm_insert(M, 0, 3); // b' alone
    node_t *h = cube_matrix_to_node(M);
    ASSERT_EQ(h->nin, 1);
    EXPECT_EQ(h->fanin[0], vars[1]);
    EXPECT_EQ(text(h), "b'");
    sm_free(M);
    kernel_state_free();
    node_release(g);
    node_release(h);
    node_release(f);
}

TEST_F(Extract, DivisorExamples)
{
    // The divisor is algebraic: ab + a'b + c yields a + a' with the two phases kept as unrelated
    // literals, not reduced to 1. For a + b the only kernel is the cover itself, and the expected
    // answer is none.
    struct {
        std::vector<std::string> cover;
        node_t *(*divisor)(node_t *);
        std::string expected;
    } cases[] = {
        {{"111--", "11-1-", "----1"}, divisor_quick, "c + d"},
        {{"11-", "01-", "--1"}, divisor_quick, "a + a'"},
        {{"1-", "-1"}, divisor_quick, "none"},
        {{"1-1-", "1--1", "-11-", "-1-1"}, divisor_good, "c + d"},
        {{"111"}, divisor_good, "none"},
        {{"1-", "-1"}, divisor_good, "none"},
        {{"11--", "1-1-", "---1"}, divisor_good, "b + c"},
    };
    for (auto &c : cases) {
        node_t *f = make(c.cover);
        node_t *d = c.divisor(f);
        // A null result means no divisor was found and is compared as the word "none".
        EXPECT_EQ(d == nullptr ? std::string("none") : text(d), c.expected) << text(f);
        if (d != nullptr) node_release(d);
        node_release(f);
    }
}

// Every divisor divides: the algebraic quotient is not zero.
TEST_F(Extract, DivisorsDivide)
{
    std::mt19937 rng(5);
    // A null divisor skips the check, so successes are counted for each function; the closing
    // bounds keep the test from passing with hardly any divisor tried.
    int found[2] = {0, 0};
    for (int round = 0; round < 200; round++) {
        int n = 3 + (int)(rng() % 4);
        node_t *f = make(random_cover(rng, n, 2 + (int)(rng() % 7)), n);
        node_t *(*fns[2])(node_t *) = {divisor_quick, divisor_good};
        for (int k = 0; k < 2; k++) {
            node_t *d = fns[k](f);
            if (d == nullptr) continue;
            found[k]++;
            node_t *q = node_div(f, d, nullptr);
            EXPECT_GT(q->F->count, 0) << text(f) << " / " << text(d);
            node_release(q);
            node_release(d);
        }
        node_release(f);
    }
    EXPECT_GT(found[0], 20);
    EXPECT_GT(found[1], 20);
}

TEST_F(Extract, NodeFromCube)
{
    // The second cube has no literals, so the node made from it must be constant 1.
    node_t *f = make({"1-0", "---"});
    node_t *c0 = node_from_cube(f, 0);
    node_t *c1 = node_from_cube(f, 1);
    EXPECT_EQ(text(c0), "ac'");
    EXPECT_EQ(text(c1), "1");
    node_release(c0);
    node_release(c1);
    node_release(f);
    // Indices start at 0, so 1 is just past a one-cube cover. The death test runs its statement in
    // a child process, so the node built there does not exist in this one.
    EXPECT_DEATH({ node_t *g = make({"1-"}); node_from_cube(g, 1); }, "cube index out of bounds");
}

namespace {

// Literal-saving value of a rectangle, from its definition.
int saving(sm_matrix_t *K, const int *rw, const int *cw, const std::vector<int> &rows, const std::vector<int> &cols)
{
    // Every row and column pair must hold an element, because the result of sm_find is
    // dereferenced unchecked. The weight arrays are indexed by matrix row and column number, not
    // by position in the lists.
    int v = 0;
    for (int r : rows) {
        for (int c : cols) v += static_cast<kernel_value_t *>(sm_find(K, r, c)->user_word)->weight;
        v -= rw[r];
    }
    for (int c : cols) v -= cw[c];
    return v;
}

std::vector<int> members(const sm_row_t *set, bool rows)
{
    std::vector<int> out;
    // Row members are chained through next_in_col and column members through next_in_row, so the
    // flag picks both the link to follow and the index to read.
    for (sm_element_t *e = set->first; e != nullptr; e = rows ? e->next_in_col : e->next_in_row)
        out.push_back(rows ? e->row : e->col);
    return out;
}

} // namespace

// The exhaustive choice reaches the best value over every row subset with
// its common columns; ping-pong's rectangle is a real one whose value is
// what it claims and never above that best.
TEST_F(Extract, RectangleSearch)
{
    std::mt19937 rng(3);
    int nontrivial = 0;
    for (int round = 0; round < 150; round++) {
        int n = 4 + (int)(rng() % 3);
        node_t *f = round % 2 ? make(product_cover(rng), 6) : make(random_cover(rng, n, 3 + (int)(rng() % 6)), n);
        kernel_state_init_nodes(f);
        // K is the module's current matrix: the fill and weight calls work on it without being
        // passed it. It must be created before the fill, and the weights are computed once the
        // fill is done. kernel_cube_matrix_free releases it, so the test does not call sm_free on
        // K.
        sm_matrix_t *K = kernel_cube_matrix_new();
        sm_matrix_t *M = sm_create();
        nodes_to_cube_matrix(f, M);
        kernel_cube_matrix_fill(M, 0, 1);
        cube_matrix_release_values(M);
        sm_free(M);
        kernel_cube_weights();
        int *rw = kernel_cube_row_weights(), *cw = kernel_cube_col_weights();
        std::vector<int> rows;
        for (sm_row_t *r = K->first_row; r != nullptr; r = r->next) rows.push_back(r->index);
        // The subset loop doubles with each row, so 14 rows, or 16383 subsets, is the limit.
        // Clearing the list makes both the loop and the checks below skip a larger matrix.
        if (rows.size() > 14) rows.resize(0);
        bool any = false;
        int best = 0;
        for (unsigned m = 1; m < (1u << rows.size()); m++) {
            std::vector<int> rs;
            std::set<int> common;
            bool first = true;
            for (size_t i = 0; i < rows.size(); i++)
                if ((m >> i) & 1) {
                    rs.push_back(rows[i]);
                    std::set<int> cs;
                    for (sm_element_t *e = sm_get_row(K, rows[i])->first; e; e = e->next_in_row) cs.insert(e->col);
                    // The first chosen row supplies the starting columns; later rows can only
                    // narrow them.
                    if (first) common = cs;
                    else {
                        std::set<int> k;
                        std::set_intersection(common.begin(), common.end(), cs.begin(), cs.end(),
                                              std::inserter(k, k.end()));
                        common = k;
                    }
                    first = false;
                }
            // Rows without a shared column form no rectangle.
            if (common.empty()) continue;
            int v = saving(K, rw, cw, rs, std::vector<int>(common.begin(), common.end()));
            // Values can be negative, so the first one is taken whatever its sign; starting from 0
            // alone would hide a negative best.
            if (!any || v > best) best = v;
            any = true;
        }
        if (!rows.empty()) {
            rectangle_t *ex = choose_subkernel(K, rw, cw, 1);
            rectangle_t *pp = choose_subkernel(K, rw, cw, 0);
            ASSERT_TRUE(any);
            EXPECT_EQ(ex->value, best) << text(f);
            EXPECT_EQ(ex->value, saving(K, rw, cw, members(ex->rows, true), members(ex->cols, false)));
            // Ping-pong may return an empty rectangle, which has no entries to score and is left
            // unchecked.
            if (pp->rows->length > 0 && pp->cols->length > 0) {
                EXPECT_EQ(pp->value, saving(K, rw, cw, members(pp->rows, true), members(pp->cols, false)));
                EXPECT_LE(pp->value, best);
            }
            if (best > 0) nontrivial++;
            rectangle_free(ex);
            rectangle_free(pp);
            // Option 2 is only run and released; no expectation is placed on its value.
            rectangle_t *src = choose_subkernel(K, rw, cw, 2);
            rectangle_free(src);
        }
        kernel_cube_matrix_free();
        kernel_state_free();
        node_release(f);
    }
    // Guards against random covers that rarely offer a rectangle with a positive value.
    EXPECT_GT(nontrivial, 10);
}

// The worked example: the rows c+d (co-kernels a and b) score 2, found first.
TEST_F(Extract, SubkernelExample)
{
    node_t *f = make({"1-1-", "1--1", "-11-", "-1-1"});
    kernel_state_init_nodes(f);
    sm_matrix_t *K = kernel_cube_matrix_new();
    sm_matrix_t *M = sm_create();
    nodes_to_cube_matrix(f, M);
    kernel_cube_matrix_fill(M, 0, 1);
    cube_matrix_release_values(M);
    sm_free(M);
    kernel_cube_weights();
    // The cover is ac + ad + bc + bd. Co-kernels a and b give c + d, c and d give a + b, and the
    // empty one gives the whole cover: five rows.
    EXPECT_EQ(K->nrows, 5);
    // The distinct kernel cubes are a, b, c, d, ac, ad, bc and bd.
    EXPECT_EQ(kernel_cube_count(), 8);
    rectangle_t *R = choose_subkernel(K, kernel_cube_row_weights(), kernel_cube_col_weights(), 1);
    // With x = c + d the cover becomes ax + bx. That is four literals plus two for x, against
    // eight before, so two are saved.
    EXPECT_EQ(R->value, 2);
    EXPECT_EQ(members(R->rows, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(members(R->cols, false), (std::vector<int>{0, 1}));
    rectangle_free(R);
    EXPECT_DEATH(choose_subkernel(K, kernel_cube_row_weights(), kernel_cube_col_weights(), 3),
                 "bad option in choose_subkernel");
    // The second fill needs an empty matrix, but the kernel state still describes f and is kept.
    kernel_cube_matrix_free();
    // Level 0 keeps only kernels whose cubes share no literal: the four
    // two-cube kernels, not the whole function.
    K = kernel_cube_matrix_new();
    M = sm_create();
    nodes_to_cube_matrix(f, M);
    kernel_cube_matrix_fill(M, 0, 0);
    cube_matrix_release_values(M);
    sm_free(M);
    EXPECT_EQ(K->nrows, 4);
    kernel_cube_matrix_free();
    kernel_state_free();
    node_release(f);
}

namespace {

struct subk_check_t {
    node_t *f;
    std::vector<node_t *> *vars;
    // Only the count has a default; f and vars must be set before the iteration starts.
    int count = 0;
};

int check_subkernel(node_t *sub, node_t *cosum, void *data)
{
    subk_check_t *c = static_cast<subk_check_t *>(data);
    node_t *prod = node_and(sub, cosum);
    // Implication is tested rather than equality because a subkernel may account for only part of
    // f. In ac + bc + d, the product of a + b and c leaves d out.
    EXPECT_TRUE(implies(prod, c->f, *c->vars));
    node_t *q = node_div(c->f, sub, nullptr);
    EXPECT_GT(q->F->count, 0);
    node_release(q);
    node_release(prod);
    node_release(sub);
    node_release(cosum);
    c->count++;
    return 1;
}

} // namespace

// Every reported subkernel divides the function, and its product with the
// sum of its co-kernels lies inside the function.
TEST_F(Extract, SubkernelIterate)
{
    std::mt19937 rng(9);
    int total = 0;
    for (int round = 0; round < 100; round++) {
        int n = 4 + (int)(rng() % 3);
        node_t *f = make(random_cover(rng, n, 3 + (int)(rng() % 5)), n);
        for (int level = 0; level < 2; level++) {
            // A fresh record for each level starts its count at 0, and the counts are then added
            // up. The same f is used for both levels and released after them.
            subk_check_t c;
            c.f = f;
            c.vars = &vars;
            subkernel_iterate(f, check_subkernel, level, &c);
            total += c.count;
        }
        node_release(f);
    }
    // Without a lower bound the test would pass even if the callback were never called.
    EXPECT_GT(total, 50);
}
