// Private helpers of the BDD package: the safe frames through which running
// operations keep their edges visible to the collector.
#ifndef TARNVEL_OPTIM_BDD_BDD_INT_H
#define TARNVEL_OPTIM_BDD_BDD_INT_H

#include "optim/BDD/bdd.h"

// A frame of N edge variables of the running routine, pushed on
// construction and popped on every return. A collection rewrites every
// variable the frame points to, so after any call that may allocate nodes the
// routine reads its edges again from those variables. The frame is pushed
// at every step of the recursive operations, so it is one array of
// pointers and three words, nothing more.
template <int N> struct bdd_safe_frame {
    bdd_manager_t *m;
    bdd_safeframe_t frame;
    bdd_edge_t *vars[N];
    // The pointers go straight into the frame: an initializer list was
    // built on the stack and then copied, twice the stores at every step.
    template <typename... P>
    bdd_safe_frame(bdd_manager_t *manager, P... list) : m(manager), vars{list...}
    {
        static_assert(sizeof...(P) == N, "a frame names all its variables");
        frame.prev = m->frames;
        frame.vars = vars;
        frame.count = N;
        m->frames = &frame;
    }
    ~bdd_safe_frame() { m->frames = frame.prev; }
    bdd_safe_frame(const bdd_safe_frame &) = delete;
    bdd_safe_frame &operator=(const bdd_safe_frame &) = delete;
};

// Thrown by bdd_find_or_add for a new node past the manager's node limit;
// caught by the bounded operations only.
struct bdd_limit_reached {};

#define BDD_FATAL(file, msg) bdd_fatal((file), __LINE__, (msg))
#define BDD_ASSERT(file, cond) \
    do { \
        if (!(cond)) bdd_assert_failed((file), __LINE__); \
    } while (0)

// Cofactors of an edge for its own top variable, complement pushed down.
inline void bdd_split_edge(const bdd_manager_t *m, bdd_edge_t e, bdd_edge_t *t, bdd_edge_t *el)
{
    const bdd_node *n = bdd_edge_node(m, e);
    bdd_edge_t c = e & 1u;
    *t = n->T ^ c;
    *el = n->E ^ c;
}

// A handle on the plain variable of an id, made without a handle.
inline bdd_edge_t bdd_var_edge(bdd_manager_t *m, uint32_t id)
{
    return bdd_find_or_add(m, id, m->one, bdd_zero_edge(m));
}

#endif
