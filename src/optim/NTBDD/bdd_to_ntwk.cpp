// A network that computes a BDD: one multiplexer-shaped node per BDD node,
// the variables as primary inputs, one output "bdd_out".
#include <map>

#include "optim/NTBDD/ntbdd.h"

namespace {

// Holds the state of one conversion, which walks down from the root edge and builds a node for
// each edge it meets. convert makes the nodes below an edge before the node itself, taking primary
// inputs from input_of as variables turn up, and bdd_to_network adds the output last. Both maps
// keep a shared variable or edge from being built twice.
struct to_network_t {
    network_t *network;
    array_t *names;
    std::map<uint32_t, node_t *> inputs;  // variable id -> primary input
    std::map<bdd_edge_t, node_t *> made; // edge -> its node (a shared BDD node is built once)
};

node_t *input_of(to_network_t &t, uint32_t v)
{
    auto it = t.inputs.find(v);
    if (it != t.inputs.end()) return it->second;
    node_t *pi = node_allocate();
    // A variable past the end of names, or with a null entry, keeps the name it was allocated
    // with. The name is copied, so the array stays the caller's.
    if (t.names != nullptr && (int)v < array_n(t.names)) {
        const char *name = array_fetch(char *, t.names, (int)v);
        if (name != nullptr) pi->name = dup_string(name);
    }
    network_add_primary_input(t.network, pi);
    t.inputs[v] = pi;
    return pi;
}

// The edge must not be constant, because its top variable is read. The callers test for constants
// first.
node_t *convert(to_network_t &t, bdd_t *e)
{
    auto known = t.made.find(e->edge);
    if (known != t.made.end()) return known->second;
    bdd_manager_t *m = e->bdd;
    uint32_t v = bdd_edge_var(m, e->edge);
    node_t *pi = input_of(t, v);
    bdd_t *T = bdd_then(e), *E = bdd_else(e);
    bool t_const = bdd_is_tautology(T, 1) || bdd_is_tautology(T, 0);
    bool e_const = bdd_is_tautology(E, 1) || bdd_is_tautology(E, 0);
    node_t *x = node_literal(pi, 1), *xn = node_literal(pi, 0);
    node_t *node;
    // The two branches of a BDD node differ, so with both constant the function is the variable
    // itself (then is 1) or its complement (then is 0).
    if (t_const && e_const) {
        if (bdd_is_tautology(T, 1)) {
            node = x;
            node_release(xn);
        } else {
            node = xn;
            node_release(x);
        }
    } else if (!t_const && !e_const) {
        // The general case is the multiplexer T x + E x'.
        node_t *cT = convert(t, T), *cE = convert(t, E);
        node_t *a = node_and_release(node_literal(cT, 1), x);
        node_t *b = node_and_release(node_literal(cE, 1), xn);
        node = node_or_release(a, b);
    } else {
        // With one constant branch only the other is converted. Then = 1 gives E x' + x; then = 0
        // gives just E x', and the unused literal is released.
        bool then_is_constant = t_const;
        bdd_t *other = then_is_constant ? E : T;
        node_t *c = convert(t, other);
        node_t *y = then_is_constant ? xn : x;       // the branch to c
        node_t *lit_const = then_is_constant ? x : xn; // the constant branch
        node = node_and_release(node_literal(c, 1), y);
        bdd_t *cb = then_is_constant ? T : E;
        if (bdd_is_tautology(cb, 1))
            node = node_or_release(node, lit_const);
        else
            node_release(lit_const);
    }
    bdd_release(T);
    bdd_release(E);
    network_add_node(t.network, node);
    t.made[e->edge] = node;
    return node;
}

} // namespace

network_t *bdd_to_network(bdd_t *f, array_t *names)
{
    if (f == nullptr) return nullptr;
    to_network_t t;
    t.network = network_alloc();
    t.names = names;
    node_t *node;
    // Constants have no variable to branch on, so they become a single constant node without going
    // through convert.
    if (bdd_is_tautology(f, 1) || bdd_is_tautology(f, 0)) {
        node = node_constant(bdd_is_tautology(f, 1) ? 1 : 0);
        network_add_node(t.network, node);
    } else {
        node = convert(t, f);
    }
    node_t *po = network_add_primary_output(t.network, node);
    network_change_name(t.network, po, dup_string("bdd_out"));
    return t.network;
}
