// Good factoring of nodes with many kernels (parity, thresholds, products of
// sums): the forms compute the cover and keep the forms and literal counts
// this factoring has always given; parity nodes are the slow case of the
// kernel enumeration behind the good divisor.
#include "factor_util.h"

using namespace ft_test;

namespace {

// The form as text: leaves by fanin name, "'" after a complemented leaf,
// AND as juxtaposition, OR inside parentheses below the root.
std::string form_text(const ft_node_t *t, node_t *owner, bool root = true)
{
    switch (t->type) {
    case FACTOR_0: return "0";
    case FACTOR_1: return "1";
    case FACTOR_LEAF: return owner->fanin[t->index]->name;
    case FACTOR_INV: return form_text(t->first_child, owner, false) + "'";
    case FACTOR_AND: {
        std::string s;
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            s += (s.empty() ? "" : " ") + form_text(c, owner, false);
        return s;
    }
    default: {
        std::string s;
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            s += (s.empty() ? "" : " + ") + form_text(c, owner, false);
        return root ? s : "(" + s + ")";
    }
    }
}

// Every minterm over n variables whose count of ones is in the set.
std::vector<std::string> by_weight(int n, const std::vector<int> &weights)
{
    std::vector<std::string> cubes;
    for (unsigned m = 0; m < (1u << n); m++) {
        int ones = __builtin_popcount(m);
        bool take = false;
        for (int w : weights) take = take || ones == w;
        if (!take) continue;
        std::string c;
        for (int i = 0; i < n; i++) c += (m >> i) & 1 ? '1' : '0';
        cubes.push_back(c);
    }
    return cubes;
}

std::vector<int> odd(int n)
{
    std::vector<int> w;
    for (int k = 1; k <= n; k += 2) w.push_back(k);
    return w;
}

} // namespace

TEST_F(Optimizer, GoodFormsOfNodesWithManyKernels)
{
    struct row_t {
        const char *what;
        int inputs;
        std::vector<std::string> cubes;
        int literals;
        const char *form; // null: literal count only
    } rows[] = {
        {"parity 3", 3, by_weight(3, odd(3)), 10, "a' (b c' + b' c) + a (b' c' + b c)"},
        {"parity 4", 4, by_weight(4, odd(4)), 16, "(a b' + a' b) (c' d' + c d) + (a' b' + a b) (c d' + c' d)"},
        {"parity 5", 5, by_weight(5, odd(5)), 28, "(a b' + a' b) (c' (d' e' + d e) + c (d e' + d' e)) + (a' b' + a b) (c' (d e' + d' e) + c (d' e' + d e))"},
        {"parity 6", 6, by_weight(6, odd(6)), 40, "(a' (b' c' + b c) + a (b c' + b' c)) (d' (e f' + e' f) + d (e' f' + e f)) + (a' (b c' + b' c) + a (b' c' + b c)) (d' (e' f' + e f) + d (e f' + e' f))"},
        {"parity 7", 7, by_weight(7, odd(7)), 52, nullptr},
        {"even parity 5", 5, by_weight(5, {0, 2, 4}), 28, "(a b' + a' b) (c' (d e' + d' e) + c (d' e' + d e)) + (a' b' + a b) (c' (d' e' + d e) + c (d e' + d' e))"},
        {"two of four", 4, {"11--", "1-1-", "1--1", "-11-", "-1-1", "--11"}, 8, "(d + a) (c + b) + a d + b c"},
        {"three of four", 4, {"111-", "11-1", "1-11", "-111"}, 9, "b c d + a (b (d + c) + c d)"},
        {"three of five", 5, by_weight(5, {3}), 27, "a' b' c d e + a b (c d' e' + c' (d e' + d' e)) + (a b' + a' b) (c' d e + c (d e' + d' e))"},
        {"(a+b)(c+d)(e+f)", 6,
         {"1-1-1-", "1-1--1", "1--11-", "1--1-1", "-11-1-", "-11--1", "-1-11-", "-1-1-1"}, 6, "(b + a) (d + c) (f + e)"},
        {"mux of four", 6, {"00--1-", "10---1", "01-1--", "111---"}, 10, "a' (b' e + b d) + a (b' f + b c)"},
    };
    std::vector<node_t *> in;
    for (const char *name : {"a", "b", "c", "d", "e", "f", "g"}) in.push_back(input(name));
    for (const row_t &row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<node_t *> fanins(in.begin(), in.begin() + row.inputs);
        node_t *n = from_cubes(fanins, row.cubes);
        factor_good(n);
        const ft_node_t *t = static_cast<const ft_node_t *>(n->factored);
        ASSERT_NE(t, nullptr);
        expect_well_formed(t, n);
        for_each_assignment(n, [&](const values_t &v) {
            ASSERT_EQ(tree_value(t, n, v), cover_value(n, [&](node_t *x) { return v.at(x); }));
        });
        EXPECT_EQ(factor_num_literal(n), row.literals);
        if (row.form != nullptr) {
            EXPECT_EQ(form_text(t, n), row.form);
        }
        node_release(n);
    }
    for (node_t *x : in) node_release(x);
}
