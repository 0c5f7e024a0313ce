// Out-of-line bodies of the helpers declared in bdd_oracle.h.
#include "bdd_oracle.h"

tt_t tt_var(int n, int i)
{
    tt_t t(n);
    for (size_t a = 0; a < t.size(); a++)
        t.bits[a] = (uint8_t)((a >> i) & 1);
    return t;
}

tt_t tt_ite(const tt_t &f, const tt_t &g, const tt_t &h)
{
    return tt_map(f, g, h, [](int x, int y, int z) { return x ? y : z; });
}

int bdd_eval_edge(bdd_manager_t *m, bdd_edge_t e, size_t assignment)
{
    while (!bdd_edge_is_constant(m, e)) {
        const bdd_node *n = bdd_edge_node(m, e);
        // The low bit of an edge marks a complement. XORing it onto the chosen child carries it
        // down, so an odd number of marks along the path flips the constant reached.
        bdd_edge_t c = e & 1u;
        e = (((assignment >> n->id) & 1) ? n->T : n->E) ^ c;
    }
    return e == m->one ? 1 : 0;
}

tt_t bdd_truth_table(bdd_t *f, int n)
{
    tt_t t(n);
    for (size_t a = 0; a < t.size(); a++)
        t.bits[a] = (uint8_t)bdd_eval_edge(f->bdd, f->edge, a);
    return t;
}


bdd_t *bdd_or_releasing(bdd_t *sum, bdd_t *cube)
{
    // Both operands stay held until bdd_or has returned its own handle; the caller must not use
    // either afterwards.
    bdd_t *next = bdd_or(sum, cube, 1, 1);
    bdd_release(sum);
    bdd_release(cube);
    return next;
}
