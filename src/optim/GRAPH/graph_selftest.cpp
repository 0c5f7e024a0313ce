// Bodies of the graph package's self-test commands.
#include "optim/GRAPH/graph.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds small graphs through the public functions, changes and copies them, and prints what is
// left on the given stream. The printed order rests on creation order and ids, not on addresses.
// Small integers are stored directly in the user-data words and strings on the heap, so free
// functions are passed only where strings are held.
const char *const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

inline void *word(intptr_t v) { return reinterpret_cast<void *>(v); }
inline int int_of(void *p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }

vertex_t *vertex_at(graph_t *g, int index)
{
    list_item_t *it = g->vertices->first;
    for (int i = 0; i < index && it != nullptr; i++)
        it = it->next;
    return it != nullptr ? static_cast<vertex_t *>(it->data) : nullptr;
}

void *copy_string(void *s) { return dup_string(static_cast<const char *>(s)); }
void free_word(void *p) { std::free(p); }

// Slot 2 holds the only heap pointer of an edge; slot 1 is a plain number and must not be freed.
void free_month_slot(void **slots) { std::free(slots[2]); }

// The fixed 4 has to match the edge slot count given to g_alloc_static. Slot 2 gets its own string
// because both graphs later free that slot.
void **copy_edge_slots_with_name(void **slots)
{
    void **c = zalloc_n<void *>(4);
    for (int i = 0; i < 4; i++)
        c[i] = slots[i];
    c[2] = dup_string(static_cast<const char *>(slots[2]));
    return c;
}

// Larger creation rank first: the order is the same on every run, where a
// comparison of vertex addresses would not be.
int vertex_rank_desc(const void *a, const void *b)
{
    int x = (*static_cast<vertex_t *const *>(a))->id;
    int y = (*static_cast<vertex_t *const *>(b))->id;
    // Avoids the overflow a subtraction could give. For ids 3 and 7 it yields 1 - 0 = 1, so 7
    // sorts first.
    return (y > x) - (y < x);
}

} // namespace

int g_graph_test(FILE *out)
{
    graph_t *g = g_alloc();
    vertex_t *v[10];
    for (int i = 0; i < 10; i++) {
        v[i] = g_add_vertex(g);
        v[i]->user_data = word(i);
    }
    for (int i = 0; i < 10; i++)
        for (int j = i + 1; j < 10; j++)
            g_add_edge(v[i], v[j]);
    // The self-loop stands in both lists of 5. After the two deletions below, the copy of 5 goes
    // to 6 7 9 5 and comes from 0 1 2 3 5.
    g_add_edge(v[5], v[5]);
    g_delete_edge(static_cast<edge_t *>(v[4]->out_edges->first->data));
    g_delete_vertex(v[8]);
    // Has no edges, so g_check warns once for the graph and once for its copy.
    vertex_t *extra = g_add_vertex(g);
    extra->user_data = word(10);

    graph_t *c = g_dup(g);
    for (list_item_t *it = c->vertices->first; it != nullptr; it = it->next) {
        vertex_t *cv = static_cast<vertex_t *>(it->data);
        std::fprintf(out, "\nCopy of %d\ngoes to:    ", int_of(cv->user_data));
        for (list_item_t *e = cv->out_edges->first; e != nullptr; e = e->next)
            std::fprintf(out, "%d ", int_of(static_cast<edge_t *>(e->data)->to->user_data));
        std::fprintf(out, "\ncomes from: ");
        for (list_item_t *e = cv->in_edges->first; e != nullptr; e = e->next)
            std::fprintf(out, "%d ", int_of(static_cast<edge_t *>(e->data)->from->user_data));
        std::fprintf(out, "\n");
    }
    g_check(g);
    g_check(c);
    g_free(g);
    g_free(c);

    // Copy with a data copy function: changing the first graph's names must
    // leave the copy's intact.
    graph_t *m = g_alloc();
    for (const char *name : month_names)
        g_add_vertex(m)->user_data = dup_string(name);
    graph_t *mc = g_dup(m, nullptr, copy_string, nullptr);
    for (list_item_t *it = m->vertices->first; it != nullptr; it = it->next)
        static_cast<char *>(static_cast<vertex_t *>(it->data)->user_data)[0] = 0;
    for (list_item_t *it = mc->vertices->first; it != nullptr; it = it->next)
        std::fprintf(out, "%s\n", static_cast<char *>(static_cast<vertex_t *>(it->data)->user_data));
    g_free(m, nullptr, free_word, nullptr);
    g_free(mc, nullptr, free_word, nullptr);
    return 0;
}

int g_graph_static_test(FILE *out)
{
    graph_t *g = g_alloc_static(3, 2, 4);
    vertex_t *v[10];
    for (int i = 0; i < 10; i++) {
        v[i] = g_add_vertex_static(g);
        g_set_v_slot_static(v[i], 0, word(i));
        g_set_v_slot_static(v[i], 1, word(2 * i));
    }
    // Edges are numbered 0 to 44 in creation order: those leaving vertex 0 get 0 to 8 and the name
    // Jan, those leaving vertex 1 get 9 to 16 and Feb, and so on.
    intptr_t running = 0;
    for (int i = 0; i < 10; i++) {
        for (int j = i + 1; j < 10; j++) {
            edge_t *e = g_add_edge_static(v[i], v[j]);
            g_set_e_slot_static(e, 2, dup_string(month_names[i]));
            g_set_e_slot_static(e, 1, word(running++));
        }
    }
    // Vertex 3 takes 9 edges with it, three coming in from 0 to 2 and six going out to 4 to 9. The
    // next call drops 6->7, number 39, so 35 of the 45 edges are printed.
    g_delete_vertex_static(v[3], nullptr, free_month_slot);
    g_delete_edge_static(static_cast<edge_t *>(v[6]->out_edges->first->data), free_month_slot);
    g_set_g_slot_static(g, 1, word(102));

    graph_t *c = g_dup_static(g, nullptr, nullptr, copy_edge_slots_with_name);
    vertex_t *nv = g_add_vertex_static(c);
    // Copies between two graphs, which works because both have 2 vertex slots. The new vertex has
    // no edges and so does not show in the listing.
    g_copy_v_slots_static(vertex_at(g, 2), nv);
    for (list_item_t *it = c->edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        std::fprintf(out, "%d (%s) connects %d & %d\n", int_of(g_get_e_slot_static(e, 1)),
                     static_cast<const char *>(g_get_e_slot_static(e, 2)),
                     int_of(g_get_v_slot_static(g_e_source(e), 0)), int_of(g_get_v_slot_static(g_e_dest(e), 0)));
    }
    g_free_static(g, nullptr, nullptr, free_month_slot);
    g_free_static(c, nullptr, nullptr, free_month_slot);
    return 0;
}

int g_graph_dfs_test(FILE *out)
{
    graph_t *g = g_alloc();
    vertex_t *v[10];
    for (int i = 0; i < 10; i++) {
        v[i] = g_add_vertex(g);
        v[i]->user_data = word(i);
    }
    static const int edges[][2] = {{3, 4}, {0, 3}, {0, 6}, {0, 2}, {1, 3}, {6, 3}, {2, 5},
                                   {2, 3}, {3, 5}, {6, 2}, {7, 8}, {9, 7}, {9, 8}};
    for (const auto &e : edges)
        g_add_edge(v[e[0]], v[e[1]]);
    std::fprintf(out, "Depth first sort\n");
    // Gives 0 1 6 2 3 4 5 9 7 8: vertex 0 leads by way of 3 to sink 4, and 5 and 8 are the sinks
    // of the later rounds.
    array_t *order = g_dfs(g);
    if (order != nullptr) {
        for (int i = 0; i < array_n(order); i++)
            std::fprintf(out, "%d\n", int_of(array_fetch(vertex_t *, order, i)->user_data));
        array_release(order);
    }
    std::fprintf(out, "\nReverse sort\n");
    // Ids rise with creation here, so this prints 9 down to 0.
    array_t *sorted = g_sorted_vertices(g, vertex_rank_desc);
    for (int i = 0; i < array_n(sorted); i++)
        std::fprintf(out, "%d\n", int_of(array_fetch(vertex_t *, sorted, i)->user_data));
    array_release(sorted);
    g_free(g);
    return 0;
}
