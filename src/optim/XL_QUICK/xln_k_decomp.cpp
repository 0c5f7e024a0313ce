// Exact functional decomposition of one node over a bound set of its fanins:
// bound-set minterms on which the function agrees for every free assignment
// form one class; the classes are encoded in binary, one new function per
// code bit, and a root function over the codes and the free fanins.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/XL_QUICK/xl_quick.h"

namespace {

// Splits a node's function into a root and a few functions of a chosen bound set. Pairs of on-set
// and off-set cubes that agree on the free inputs mark which bound minterms must be told apart,
// and union-find joins the rest into classes. The class numbers, written in binary, define the new
// functions, and the root is rebuilt from the on-set cubes with those codes in place of the bound
// literals. All steps share one numbering of bound minterms, with the first bound position as the
// most significant bit.
const char *const kFile = "optim/XL_QUICK/xln_k_decomp";

// Larger bound sets would make the 2^c by 2^c matrix too large to hold; the
// commands never ask for more than a few inputs.
const int kMaxBound = 12;

[[noreturn]] void exit_with(FILE *stream, const std::string &text)
{
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
    std::fflush(stdout);
    std::exit(1);
}

// Literal code of a fanin's two-bit field: 0 the fanin is 0, 1 it is 1,
// 2 absent; the empty field reads as 0.
int literal_code(const unsigned int *cube, int pin)
{
    switch (node_get_literal(cube, pin)) {
    case NODE_LIT_POS:
        return 1;
    case NODE_LIT_ABSENT:
        return 2;
    default:
        return 0;
    }
}

// Indexed by two literal codes: -1 means the cubes conflict on that input, otherwise the entry is
// the code of their common part. For example, 1 with 2 gives 1.
const int kIntersect[3][3] = {{0, -1, 0}, {-1, 1, 1}, {0, 1, 2}};

// Bound-set minterms a cube covers, ascending; the first bound position is
// the most significant bit.
std::vector<int> bound_minterms(const unsigned int *cube, const std::vector<int> &bound)
{
    // Starts from the empty prefix and appends one bit per bound position, doubling the list where
    // the literal is absent. Codes 1 then 2 give {0}, {1}, {2, 3}. Adding 0 before 1 keeps the
    // order ascending.
    std::vector<int> out = {0};
    for (int pos : bound) {
        int code = literal_code(cube, pos);
        std::vector<int> next;
        next.reserve(out.size() * 2);
        for (int m : out) {
            if (code == 0 || code == 2)
                next.push_back(m << 1);
            if (code == 1 || code == 2)
                next.push_back((m << 1) | 1);
        }
        out.swap(next);
    }
    return out;
}

void print_sop(FILE *fp, const char *label, node_t *node)
{
    std::fputs(label, fp);
    node_print_sop(fp, node);
}

} // namespace

// Each element begins as its own root; eq_class stays -1 until the classes are numbered.
void union_find_new(union_find_t *elements, int n)
{
    for (int i = 0; i < n; i++) {
        elements[i].id = i;
        elements[i].parent = &elements[i];
        elements[i].size = 0;
        elements[i].eq_class = -1;
    }
}

// Only the element asked about is re-pointed at the root; nodes passed on the way keep their
// parents.
union_find_t *union_find_find(union_find_t *element)
{
    union_find_t *root = element;
    while (root->parent != root)
        root = root->parent;
    element->parent = root;
    return root;
}

// Both arguments must be roots, so callers go through union_find_find first; anything else ends
// the program with status 8.
void union_find_union(union_find_t *a, union_find_t *b)
{
    for (union_find_t *x : {a, b})
        if (x->parent != x) {
            std::printf(" Node %d has a parent\n", x->id);
            std::fflush(stdout);
            std::exit(8);
        }
    if (a->size >= b->size) {
        b->parent = a;
        a->size += b->size;
    } else {
        a->parent = b;
        b->size += a->size;
    }
}

// Builds the AND of one literal per bound position. Digit i belongs to positions[i], so the digits
// must run in the same order in which bound_minterms packs its bits. With c = 3, m = 5 stands for
// 101: first and third inputs true, second false.
node_t *product_node_for_minterm(int m, node_t *node, const int *positions, int c)
{
    std::vector<char> digits(static_cast<size_t>(c) + 1);
    xln_binary_string(m, c, digits.data());
    if (static_cast<int>(std::string(digits.data()).size()) != c)
        exit_with(command_output_stream, "Fatal error: product_node_for_minterm(): length not SUPPORT\n");
    node_t *acc = node_constant(1);
    for (int i = 0; i < c; i++) {
        node_t *lit = node_literal(node->fanin[positions[i]], digits[i] == '1' ? 1 : 0);
        acc = node_and_release(acc, lit);
    }
    return acc;
}

// Returns the root at index 0 and the code functions after it, all owned by the caller, or null
// when no useful split exists. As an example, take f = a b + c with bound {a, b}. Minterm 3
// conflicts with 0, 1 and 2, which gives two classes and one bit: alpha = a b and root alpha + c.
array_t *xln_k_decomp(node_t *f, const int *positions, int c, int k)
{
    FILE *out = command_output_stream;
    node_t *simplified = node_simplify(f, nullptr, 2);
    if (simplified->nin != f->nin) {
        std::printf("warning---- node was not expressed on minimal support\n");
        std::printf("warning---- changing node %s\n", f->name != nullptr ? f->name : "");
    }
    std::vector<int> bound;
    for (int i = 0; i < c; i++) {
        // Simplifying can drop or reorder fanins, so each bound input is found again by node, not
        // by its old index.
        int q = node_fanin_position(simplified, f->fanin[positions[i]]);
        // A position given twice would count one input as two bound bits.
        if (q >= 0 && std::find(bound.begin(), bound.end(), q) == bound.end())
            bound.push_back(q);
    }
    int cb = static_cast<int>(bound.size());
    if (cb != c) {
        std::printf("warning---- a fanin of the node deleted after simplifying\n");
        std::printf("warning---- new lambda set is of cardinality %d (not %d),\n", cb, c);
        print_sop(stdout, "old node = ", f);
        print_sop(stdout, "\n, simplified node = ", simplified);
        std::printf("\n");
    }
    if (cb <= 1) {
        std::printf("the lambda set is no good\n");
        node_release(simplified);
        return nullptr;
    }
    if (cb > kMaxBound) {
        node_release(simplified);
        return nullptr;
    }
    // From here the caller's node holds the simplified function, even if null is returned later,
    // and the bound positions index its fanins.
    node_replace(f, simplified);
    // The complement supplies the off-set. Cubes are compared pin by pin below, so both nodes must
    // list the same fanins in the same order.
    node_t *comp = node_not(f);
    bool same = comp->nin == f->nin;
    for (int i = 0; same && i < f->nin; i++)
        same = comp->fanin[i] == f->fanin[i];
    if (!same)
        node_assert_failed(kFile, __LINE__, "node_get_fanin(f, i) == node_get_fanin(fbar, i)");

    std::unordered_map<node_t *, int> marked;
    // 0 marks a free input and 1 a bound one.
    for (int i = 0; i < f->nin; i++)
        marked[f->fanin[i]] = 0;
    for (int pos : bound)
        marked[f->fanin[pos]] = 1;
    auto mark_of = [&](node_t *fanin) {
        auto it = marked.find(fanin);
        if (it == marked.end())
            exit_with(out, " Fatal error: marked(fanin) : error in finding node\n");
        return it->second;
    };

    // At the limit of 12 bound inputs this is 4096 minterms and a matrix of about 16.8 million
    // bytes.
    const int size = 1 << cb;
    std::vector<char> matrix(static_cast<size_t>(size) * size, 0);
    auto entry = [&](int i, int j) -> char & { return matrix[static_cast<size_t>(i) * size + j]; };
    int on_count = f->F->count;
    int off_count = comp->F == nullptr ? 0 : comp->F->count;
    for (int i = on_count - 1; i >= 0; i--) {
        unsigned int *on = node_get_cube(f, i);
        for (int j = off_count - 1; j >= 0; j--) {
            unsigned int *off = node_get_cube(comp, j);
            bool disjoint = false;
            for (int pin = 0; pin < f->nin && !disjoint; pin++) {
                if (mark_of(f->fanin[pin]) != 0)
                    continue;
                if (mark_of(comp->fanin[pin]) != 0)
                    exit_with(out, "Fatal error: cube ordering erros\n");
                // Only free inputs count here. A conflict on one of them means no free assignment
                // lies in both cubes, so the pair proves nothing about the bound minterms.
                if (kIntersect[literal_code(on, pin)][literal_code(off, pin)] == -1)
                    disjoint = true;
            }
            if (disjoint)
                continue;
            std::vector<int> ons = bound_minterms(on, bound);
            std::vector<int> offs = bound_minterms(off, bound);
            for (int m1 : ons)
                for (int m2 : offs) {
                    // Some free assignment puts m1 in the on-set and m2 in the off-set, so the two
                    // must end up in different classes.
                    entry(m2, m1) = 1;
                    entry(m1, m2) = 1;
                }
        }
    }
    node_release(comp);

    std::vector<union_find_t> elements(static_cast<size_t>(size));
    union_find_new(elements.data(), size);
    for (int i = 0; i < size; i++)
        for (int j = i + 1; j < size; j++) {
            // A zero entry means both minterms give the same value for every free assignment. That
            // relation is transitive because on-set and off-set are complements, so joining pairs
            // cannot merge conflicting minterms.
            if (entry(i, j) != 0)
                continue;
            union_find_t *ri = union_find_find(&elements[i]);
            union_find_t *rj = union_find_find(&elements[j]);
            if (ri != rj)
                union_find_union(ri, rj);
        }
    if (xl_log_level > 2) {
        for (int i = 0; i < size; i++) {
            for (int j = i + 1; j < size; j++)
                std::printf("%d ", entry(i, j));
            std::printf("\n");
        }
    }
    int classes = 0;
    for (int i = 0; i < size; i++) {
        union_find_t *root = union_find_find(&elements[i]);
        // Classes are numbered in order of their lowest minterm, so minterm 0 is in class 0.
        if (root->eq_class < 0)
            root->eq_class = classes++;
        elements[i].eq_class = root->eq_class;
    }
    int e = xln_log2(classes);
    if (xl_log_level >= 1)
        std::printf("number of equivalence classes = %d\n", classes);
    // Give up when the codes need more bits than allowed, or as many as there are bound inputs,
    // since then nothing is saved.
    if (e > k || e == cb)
        return nullptr;
    if (classes == 0)
        exit_with(out, "Fatal error: no class?\n");
    // A single class would mean the function ignores the bound inputs, although they survived
    // simplification.
    if (classes == 1)
        exit_with(out, "Fatal error: strange!!\n");

    std::vector<std::string> codes(static_cast<size_t>(size));
    std::vector<char> digits(static_cast<size_t>(e) + 1);
    for (int m = 0; m < size; m++) {
        xln_binary_string(elements[m].eq_class, e, digits.data());
        codes[m] = digits.data();
    }
    array_t *result = array_new(sizeof(node_t *), e + 1);
    // Holds index 0 for the root, which can only be built once the code functions exist.
    array_insert_last(node_t *, result, nullptr);
    std::vector<node_t *> alphas;
    for (int bit = 0; bit < e; bit++) {
        // The function for one bit is the OR of the bound minterms whose class code has a 1 there.
        node_t *fn = node_constant(0);
        for (int m = 0; m < size; m++)
            if (codes[m][bit] == '1')
                fn = node_or_release(fn, product_node_for_minterm(m, f, bound.data(), cb));
        if (xl_log_level > 1)
            print_sop(stdout, "fn before simplify = ", fn), std::printf("\n");
        node_t *alpha = node_simplify(fn, nullptr, 2);
        node_release(fn);
        alphas.push_back(alpha);
        array_insert_last(node_t *, result, alpha);
    }

    if (on_count == 0)
        exit_with(stdout, "Fatal error:  node " + std::string(node_display_name(f)) + " has no cubes??\n");
    // Each on-set cube keeps its free literals and swaps its bound part for the codes of the
    // minterms it covers. A code that no class uses gets no term, so the root is 0 there; with
    // three classes on two bits that is code 11, which the code functions do not produce.
    node_t *G = node_constant(0);
    for (int i = on_count - 1; i >= 0; i--) {
        unsigned int *cube = node_get_cube(f, i);
        node_t *free_part = node_constant(1);
        for (int pin = 0; pin < f->nin; pin++) {
            if (marked[f->fanin[pin]] != 0)
                continue;
            int code = literal_code(cube, pin);
            if (code == 2)
                continue;
            free_part = node_and_release(free_part, node_literal(f->fanin[pin], code == 1 ? 1 : 0));
        }
        node_t *bound_part = node_constant(0);
        for (int m : bound_minterms(cube, bound)) {
            node_t *term = node_constant(1);
            for (int bit = 0; bit < e; bit++)
                term = node_and_release(term, node_literal(alphas[bit], codes[m][bit] == '1' ? 1 : 0));
            // Minterms of the same class add the same term again; the final simplification removes
            // the repeats.
            bound_part = node_or_release(bound_part, term);
        }
        G = node_or_release(G, node_and_release(free_part, bound_part));
    }
    node_t *G_min = node_simplify(G, nullptr, 2);
    node_release(G);
    if (xl_log_level > 1)
        print_sop(stdout, "G_node = ", G_min), std::printf("\n");
    array_insert(node_t *, result, 0, G_min);
    return result;
}
