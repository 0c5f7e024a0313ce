// Cube and node generators over a BDD, and printing.
#include <cstdio>

#include "optim/BDD/bdd.h"
#include "optim/BDD/bdd_int.h"

// Enumerates the cubes and nodes of a BDD through resumable generators, and prints its nodes. A
// first call builds a generator and walks to the first result; a next call pops the generator's
// stack and carries on from there. The stack and the visited keys hold plain edges that a
// collection does not rewrite. So a generator counts in the manager's open_generators until
// bdd_gen_free, and bdd_garbage_collect refuses to run while that count is above zero.
static const char *const BDD_ITER = "optim/BDD/BDD_ITER";
static const char *const BDD_PRI = "optim/BDD/BDD_PRI";

static bdd_gen_t *gen_new(bdd_manager_t *m, int kind, const char *name)
{
    bdd_gen_t *gen = static_cast<bdd_gen_t *>(zalloc(sizeof(bdd_gen_t)));
    if (gen == nullptr) bdd_memory_failure(m, name);
    gen->manager = m;
    gen->kind = kind;
    // The stack holds nodes of a single downward path, at most one per variable, so var_count
    // entries are enough.
    int room = m->var_count > 0 ? m->var_count : 1;
    gen->stack = array_new(sizeof(bdd_edge_t), room);
    gen->stack_depth = 0;
    m->open_generators++;
    return gen;
}

static void push(bdd_gen_t *gen, bdd_edge_t e)
{
    array_insert(bdd_edge_t, gen->stack, gen->stack_depth, e);
    gen->stack_depth++;
}

static bdd_edge_t pop(bdd_gen_t *gen)
{
    gen->stack_depth--;
    return array_fetch(bdd_edge_t, gen->stack, gen->stack_depth);
}

// An entry is 0 or 1 for the value the path takes, or 2 for a variable the path does not test.
static void set_cube(bdd_gen_t *gen, uint32_t v, int value)
{
    array_insert(int, gen->cube, (int)v, value);
}

// Follows else branches first down to one, stacking the nodes whose then
// branch is still to be taken.
static void cube_descend(bdd_gen_t *gen, bdd_edge_t e)
{
    bdd_manager_t *m = gen->manager;
    bdd_edge_t zero = bdd_zero_edge(m);
    // The caller must not pass zero: the loop ends only at one, and the steps below avoid zero
    // branches.
    while (e != m->one) {
        uint32_t v = bdd_edge_var(m, e);
        bdd_edge_t e1, e0;
        bdd_split_edge(m, e, &e1, &e0);
        // A zero branch holds no cube, so the value is forced and nothing is stacked for a later
        // return.
        if (e1 == zero) {
            set_cube(gen, v, 0);
            e = e0;
        } else if (e0 == zero) {
            set_cube(gen, v, 1);
            e = e1;
        } else {
            push(gen, e);
            set_cube(gen, v, 0);
            e = e0;
        }
    }
}

bdd_gen_t *bdd_first_cube(bdd_t *f, array_t **cube)
{
    if (f == nullptr || f->free || f->bdd == nullptr) bdd_fatal(BDD_ITER, __LINE__, "bdd_first_cube: invalid BDD");
    bdd_manager_t *m = f->bdd;
    bdd_gen_t *gen = gen_new(m, BDD_GEN_CUBES, "bdd_first_cube");
    int n = m->var_count;
    gen->cube = array_new(sizeof(int), n > 0 ? n : 1);
    for (int i = 0; i < n; i++)
        array_insert(int, gen->cube, i, 2);
    *cube = gen->cube;
    // Zero has no cubes. The stack stays empty, so bdd_next_cube returns 0 as well.
    if (f->edge == bdd_zero_edge(m)) {
        gen->status = 0;
        return gen;
    }
    gen->status = 1;
    cube_descend(gen, f->edge);
    return gen;
}

// Resumes at the deepest stacked node and takes its then branch, overwriting the same cube array.
// For x0 or x1 the first cube is 0 1 with the x0 node stacked; this call pops it and gives 1 2,
// and the call after that returns 0.
int bdd_next_cube(bdd_gen_t *gen, array_t **cube)
{
    *cube = gen->cube;
    if (gen->stack_depth == 0) {
        gen->status = 0;
        return 0;
    }
    bdd_manager_t *m = gen->manager;
    bdd_edge_t e = pop(gen);
    uint32_t v = bdd_edge_var(m, e);
    set_cube(gen, v, 1);
    // Entries below v still describe the path to the popped node; those above it are left over
    // from its else branch.
    for (int i = (int)v + 1; i < array_n(gen->cube); i++)
        array_insert(int, gen->cube, i, 2);
    bdd_edge_t e1, e0;
    bdd_split_edge(m, e, &e1, &e0);
    cube_descend(gen, e1);
    gen->status = 1;
    return 1;
}

// Keyed by the regular edge, so a node reached both plain and complemented counts once.
static bool visited(bdd_gen_t *gen, bdd_edge_t e)
{
    return hash_table_lookup(gen->visited, reinterpret_cast<void *>((uintptr_t)bdd_regular(e)));
}

static void mark(bdd_gen_t *gen, bdd_edge_t e)
{
    hash_table_insert(gen->visited, reinterpret_cast<void *>((uintptr_t)bdd_regular(e)), nullptr);
}

// Continues the depth-first walk from e until a node becomes current.
static void node_walk(bdd_gen_t *gen, bdd_edge_t e)
{
    bdd_manager_t *m = gen->manager;
    for (;;) {
        if (!visited(gen, e)) {
            // One and zero share this node, and its child edges are 0, so the walk must stop
            // before following them.
            if (bdd_edge_is_constant(m, e)) {
                mark(gen, e);
                gen->node = bdd_regular(e);
                gen->status = 1;
                return;
            }
            bdd_node *n = bdd_edge_node(m, e);
            // A node waits on the stack until both children are marked, so children come out
            // before parents. For x0 and x1 the order is the constant, the x1 node, then the x0
            // node.
            if (!visited(gen, n->T)) {
                push(gen, e);
                e = n->T;
                continue;
            }
            if (!visited(gen, n->E)) {
                push(gen, e);
                e = n->E;
                continue;
            }
            mark(gen, e);
            gen->node = bdd_regular(e);
            gen->status = 1;
            return;
        }
        if (gen->stack_depth == 0) {
            gen->status = 0;
            return;
        }
        e = pop(gen);
    }
}

bdd_gen_t *bdd_first_node(bdd_t *f, bdd_node **node)
{
    if (f == nullptr || f->free || f->bdd == nullptr) bdd_fatal(BDD_ITER, __LINE__, "bdd_first_node: invalid BDD");
    bdd_manager_t *m = f->bdd;
    bdd_gen_t *gen = gen_new(m, BDD_GEN_NODES, "bdd_first_node");
    gen->visited = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    node_walk(gen, f->edge);
    *node = gen->status ? bdd_edge_node(m, gen->node) : nullptr;
    return gen;
}

int bdd_next_node(bdd_gen_t *gen, bdd_node **node)
{
    // The root lies at the bottom of the stack until its own turn, so an empty stack means it was
    // already given.
    if (gen->stack_depth == 0) {
        gen->status = 0;
        *node = nullptr;
        return 0;
    }
    node_walk(gen, pop(gen));
    *node = gen->status ? bdd_edge_node(gen->manager, gen->node) : nullptr;
    return gen->status;
}

// Also releases the cube array handed to the caller, which must not be read afterwards.
int bdd_gen_free(bdd_gen_t *gen)
{
    if (gen == nullptr) return 0;
    gen->manager->open_generators--;
    if (gen->cube != nullptr) array_release(gen->cube);
    if (gen->visited != nullptr) hash_table_free(gen->visited);
    array_release(gen->stack);
    std::free(gen);
    return 0;
}

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

static void edge_name(bdd_edge_t e, char *buf, size_t size)
{
    std::snprintf(buf, size, "%c%#x", bdd_is_complemented(e) ? '!' : ' ', bdd_node_identity(e));
}

static void print_walk(bdd_manager_t *m, bdd_edge_t e, hash_table_t *seen)
{
    char name[32];
    for (;;) {
        // Reached only when the printed function is itself constant; constant children are written
        // on their parent's line.
        if (bdd_edge_is_constant(m, e)) {
            std::printf("ID =  %d\n", e == m->one ? 1 : 0);
            return;
        }
        void *key = reinterpret_cast<void *>((uintptr_t)bdd_regular(e));
        // A shared node is printed once, with its children as seen through the edge that reached
        // it first.
        if (hash_table_lookup(seen, key)) return;
        hash_table_insert(seen, key, nullptr);
        edge_name(e, name, sizeof name);
        std::printf("ID = %s\tindex = %u\t", name, bdd_edge_var(m, e));
        bdd_edge_t t, el;
        bdd_split_edge(m, e, &t, &el);
        bool t_const = bdd_edge_is_constant(m, t);
        if (t_const) {
            std::printf("T =  %d\t\t", t == m->one ? 1 : 0);
        } else {
            edge_name(t, name, sizeof name);
            std::printf("T =  %s\t", name);
        }
        if (bdd_edge_is_constant(m, el)) {
            std::printf("E =  %d\n", el == m->one ? 1 : 0);
        } else {
            edge_name(el, name, sizeof name);
            std::printf("E = %s\n", name);
            // Recursion takes the else side and the loop the then side, so the else part is listed
            // first and the call depth stays within the number of variables.
            print_walk(m, el, seen);
        }
        if (t_const) return;
        e = t;
    }
}

void bdd_print(bdd_t *f)
{
    if (f == nullptr || f->free || f->bdd == nullptr) bdd_fatal(BDD_PRI, __LINE__, "bdd_print: invalid BDD");
    bdd_manager_t *m = f->bdd;
    for (int i = 0; i < m->var_count; i++)
        std::printf("\tindex %d is v#%d\n", i, i);
    hash_table_t *seen = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    print_walk(m, f->edge, seen);
    hash_table_free(seen);
    std::printf("\n");
}
