// Static graphs: fixed numbers of word slots on the graph, its vertices and
// its edges.
#include "optim/GRAPH/graph.h"
#include "optim/GRAPH/graph_int.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Adds fixed arrays of pointer-sized words on top of the plain graph. The graph's user data is a
// graph_static_t with the three counts and the graph's own slots; the user data of a vertex or
// edge points to its slot array, sized from those counts. The functions here manage the arrays and
// leave the linking to the plain functions. On deletion the arrays must go first, since the plain
// calls free the vertices and edges that point to them.
[[noreturn]] void static_fatal(int line, const char *msg)
{
    std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", "graph_s", line, msg);
    std::fflush(stdout);
    std::abort();
}

inline graph_static_t *info(graph_t *g) { return static_cast<graph_static_t *>(g->user_data); }

void **new_slots(int n) { return zalloc_n<void *>(static_cast<size_t>(n)); }

// Copies the words only: whatever a slot points to is shared by both arrays afterwards.
void **copy_words(void **slots, int n)
{
    void **c = new_slots(n);
    if (n > 0)
        std::memcpy(c, slots, sizeof(void *) * static_cast<size_t>(n));
    return c;
}

// Travels as the context word of g_dup_ctx, since a slot copy needs the count and the slot pointer
// alone does not tell it.
struct slot_copies {
    int v_slots, e_slots;
    g_slots_copy_fn v, e;
};

// A supplied function must return a complete array from the malloc family, because the array is
// later released with std::free.
void *dup_vertex_slots(void *data, void *ctx)
{
    slot_copies *sc = static_cast<slot_copies *>(ctx);
    void **slots = static_cast<void **>(data);
    return sc->v != nullptr ? sc->v(slots) : copy_words(slots, sc->v_slots);
}

void *dup_edge_slots(void *data, void *ctx)
{
    slot_copies *sc = static_cast<slot_copies *>(ctx);
    void **slots = static_cast<void **>(data);
    return sc->e != nullptr ? sc->e(slots) : copy_words(slots, sc->e_slots);
}

} // namespace

graph_t *g_alloc_static(int num_g_slots, int num_v_slots, int num_e_slots)
{
    graph_t *g = g_alloc();
    graph_static_t *s = zalloc_n<graph_static_t>(1);
    s->num_g_slots = num_g_slots;
    s->num_v_slots = num_v_slots;
    s->num_e_slots = num_e_slots;
    s->g_slots = new_slots(num_g_slots);
    g->user_data = s;
    return g;
}

// The free functions deal with what the slots point to; the arrays themselves are freed here, so a
// callback must not free its argument.
void g_free_static(graph_t *g, g_slots_free_fn free_g, g_slots_free_fn free_v, g_slots_free_fn free_e)
{
    if (g == nullptr)
        return;
    graph_static_t *s = info(g);
    if (free_g != nullptr)
        free_g(s->g_slots);
    std::free(s->g_slots);
    std::free(s);
    g->user_data = nullptr;
    for (list_item_t *it = g->vertices->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        if (free_v != nullptr)
            free_v(static_cast<void **>(v->user_data));
        std::free(v->user_data);
        v->user_data = nullptr;
    }
    for (list_item_t *it = g->edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        if (free_e != nullptr)
            free_e(static_cast<void **>(e->user_data));
        std::free(e->user_data);
        e->user_data = nullptr;
    }
    g_free(g);
}

graph_t *g_dup_static(graph_t *g, g_slots_copy_fn copy_g, g_slots_copy_fn copy_v, g_slots_copy_fn copy_e)
{
    if (g == nullptr)
        return g_dup(nullptr);
    graph_static_t *s = info(g);
    slot_copies sc{s->num_v_slots, s->num_e_slots, copy_v, copy_e};
    // No graph function is passed, so the copy at first shares the source's graph_static_t. That
    // pointer must be replaced before returning, or freeing both graphs would free the record
    // twice.
    graph_t *c = g_dup_ctx(g, nullptr, dup_vertex_slots, dup_edge_slots, &sc);
    graph_static_t *cs = zalloc_n<graph_static_t>(1);
    cs->num_g_slots = s->num_g_slots;
    cs->num_v_slots = s->num_v_slots;
    cs->num_e_slots = s->num_e_slots;
    cs->g_slots = copy_g != nullptr ? copy_g(s->g_slots) : copy_words(s->g_slots, s->num_g_slots);
    c->user_data = cs;
    return c;
}

void g_set_g_slot_static(graph_t *g, int index, void *value)
{
    if (g == nullptr)
        static_fatal(150, "g_set_g_slot_static: Null graph");
    // The index has to lie between 0 and num_g_slots - 1. The old word is overwritten, not freed.
    info(g)->g_slots[index] = value;
}

void *g_get_g_slot_static(graph_t *g, int index)
{
    if (g == nullptr)
        static_fatal(163, "g_get_g_slot_static: Null graph");
    return info(g)->g_slots[index];
}

edge_t *g_add_edge_static(vertex_t *from, vertex_t *to)
{
    if (from == nullptr || to == nullptr)
        static_fatal(209, "g_add_edge_static: Null vertex");
    edge_t *e = g_add_edge(from, to);
    // g_add_edge has already made sure that both ends are in one graph, so either end's count
    // would do.
    e->user_data = new_slots(info(from->graph)->num_e_slots);
    return e;
}

void g_delete_edge_static(edge_t *e, g_slots_free_fn free_e)
{
    if (e == nullptr)
        static_fatal(224, "g_delete_edge_static: Null edge");
    if (free_e != nullptr)
        free_e(static_cast<void **>(e->user_data));
    std::free(e->user_data);
    e->user_data = nullptr;
    g_delete_edge(e);
}

void g_set_e_slot_static(edge_t *e, int index, void *value)
{
    if (e == nullptr)
        static_fatal(241, "g_set_e_slot_static: Null edge");
    static_cast<void **>(e->user_data)[index] = value;
}

void *g_get_e_slot_static(edge_t *e, int index)
{
    if (e == nullptr)
        static_fatal(253, "g_get_e_slot_static: Null edge");
    return static_cast<void **>(e->user_data)[index];
}

vertex_t *g_add_vertex_static(graph_t *g)
{
    if (g == nullptr)
        static_fatal(296, "g_add_vertex_static: Null graph");
    vertex_t *v = g_add_vertex(g);
    v->user_data = new_slots(info(g)->num_v_slots);
    return v;
}

void g_delete_vertex_static(vertex_t *v, g_slots_free_fn free_v, g_slots_free_fn free_e)
{
    if (v == nullptr)
        static_fatal(315, "g_delete_vertex_static: Null vertex");
    // Both lists are needed to reach the slots of all incident edges, and this has to happen
    // before g_delete_vertex frees the edges themselves.
    for (list_t *l : {v->in_edges, v->out_edges}) {
        for (list_item_t *it = l->first; it != nullptr; it = it->next) {
            edge_t *e = static_cast<edge_t *>(it->data);
            if (e->user_data == nullptr)
                continue; // a self-loop seen on the other list already
            if (free_e != nullptr)
                free_e(static_cast<void **>(e->user_data));
            std::free(e->user_data);
            e->user_data = nullptr;
        }
    }
    if (free_v != nullptr)
        free_v(static_cast<void **>(v->user_data));
    std::free(v->user_data);
    v->user_data = nullptr;
    g_delete_vertex(v);
}

void g_set_v_slot_static(vertex_t *v, int index, void *value)
{
    if (v == nullptr)
        static_fatal(344, "g_set_v_slot_static: Null vertex");
    // The previous word is overwritten; a heap pointer stored there stays the caller's to free.
    static_cast<void **>(v->user_data)[index] = value;
}

void *g_get_v_slot_static(vertex_t *v, int index)
{
    if (v == nullptr)
        static_fatal(356, "g_get_v_slot_static: Null vertex");
    return static_cast<void **>(v->user_data)[index];
}

// The two vertices may belong to different graphs as long as the slot counts agree. Without a copy
// function the words go into the existing array, so pointers among them end up shared.
void g_copy_v_slots_static(vertex_t *from, vertex_t *to, g_slots_copy_fn copy)
{
    if (from == nullptr || to == nullptr)
        static_fatal(370, "g_copy_v_slots_static: Null vertex");
    int n = info(from->graph)->num_v_slots;
    if (info(to->graph)->num_v_slots != n)
        static_fatal(375, "g_copy_v_slots_static: Vertices have differing numbers of slots");
    if (copy != nullptr) {
        std::free(to->user_data);
        to->user_data = copy(static_cast<void **>(from->user_data));
    } else if (n > 0) {
        std::memcpy(to->user_data, from->user_data, sizeof(void *) * static_cast<size_t>(n));
    }
}
