// Directed graph package: plain graphs, copy, check and topological order.
#include "optim/GRAPH/graph.h"
#include "optim/GRAPH/graph_int.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds and takes apart directed graphs in which an edge sits in three lists at once: its graph's
// edge list, its source's out-list and its destination's in-list. Adding, deleting, copying and
// checking all have to keep those three in step. A copy is made with the same add functions a
// caller uses, so its members take new ids from the counter below, which vertices and edges share.
// Misuse ends in graph_fatal, which does not return; g_dfs instead answers a cycle with null.
int next_id = 0;

FILE *default_error_stream() { return stderr; }
FILE *(*error_stream_fn)() = default_error_stream;

[[noreturn]] void graph_fatal(int line, const char *msg)
{
    std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", "graph", line, msg);
    // abort does not have to flush stdio buffers, so pending standard output is pushed out first.
    std::fflush(stdout);
    std::abort();
}

} // namespace

void g_reset_ids()
{
    // Existing vertices and edges keep their ids, so ids are unique only among objects created
    // since the last reset.
    next_id = 0;
}

void g_set_error_stream_fn(FILE *(*fn)())
{
    error_stream_fn = fn != nullptr ? fn : default_error_stream;
}

graph_t *g_alloc()
{
    graph_t *g = zalloc_n<graph_t>(1);
    g->user_data = nullptr;
    g->vertices = list_create();
    g->edges = list_create();
    return g;
}

// The free functions run even when the user data is null, so they must accept that. An edge is
// freed once, by way of the graph's edge list; the adjacency lists are dropped without touching
// the edges they name.
void g_free(graph_t *g, g_free_fn free_g, g_free_fn free_v, g_free_fn free_e)
{
    if (g == nullptr)
        return;
    if (free_g != nullptr)
        free_g(g->user_data);
    for (list_item_t *it = g->vertices->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        if (free_v != nullptr)
            free_v(v->user_data);
        list_destroy(v->in_edges);
        list_destroy(v->out_edges);
        std::free(v);
    }
    for (list_item_t *it = g->edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        if (free_e != nullptr)
            free_e(e->user_data);
        std::free(e);
    }
    list_destroy(g->vertices);
    list_destroy(g->edges);
    std::free(g);
}

// Vertices are copied first so that both ends of an edge can be found in the map when the edges
// follow. A null graph gives a new empty graph. Ids are not carried over: if two vertices and one
// edge hold 0, 1 and 2 and nothing else was created, their copies get 3, 4 and 5.
graph_t *g_dup_ctx(graph_t *g, g_copy_ctx_fn copy_g, g_copy_ctx_fn copy_v, g_copy_ctx_fn copy_e, void *ctx)
{
    graph_t *c = g_alloc();
    if (g == nullptr)
        return c;
    c->user_data = copy_g != nullptr ? copy_g(g->user_data, ctx) : g->user_data;
    // The correspondence is only looked up, never walked: a pointer table is fine.
    hash_table_t *map = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    for (list_item_t *it = g->vertices->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        vertex_t *nv = g_add_vertex(c);
        nv->user_data = copy_v != nullptr ? copy_v(v->user_data, ctx) : v->user_data;
        hash_table_insert(map, v, nv);
    }
    for (list_item_t *it = g->edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        void *from = nullptr, *to = nullptr;
        hash_table_lookup(map, e->from, &from);
        hash_table_lookup(map, e->to, &to);
        edge_t *ne = g_add_edge(static_cast<vertex_t *>(from), static_cast<vertex_t *>(to));
        ne->user_data = copy_e != nullptr ? copy_e(e->user_data, ctx) : e->user_data;
    }
    hash_table_free(map);
    return c;
}

namespace {
struct plain_copies {
    g_copy_fn g, v, e;
};
void *call_g(void *d, void *ctx) { return static_cast<plain_copies *>(ctx)->g(d); }
void *call_v(void *d, void *ctx) { return static_cast<plain_copies *>(ctx)->v(d); }
void *call_e(void *d, void *ctx) { return static_cast<plain_copies *>(ctx)->e(d); }
} // namespace

graph_t *g_dup(graph_t *g, g_copy_fn copy_g, g_copy_fn copy_v, g_copy_fn copy_e)
{
    plain_copies pc{copy_g, copy_v, copy_e};
    // An adapter is passed only where there is a function for it to call; a null one stays null
    // and makes g_dup_ctx share the data. The bundle can live on the stack because it is used only
    // during this call.
    return g_dup_ctx(g, copy_g ? call_g : nullptr, copy_v ? call_v : nullptr, copy_e ? call_e : nullptr, &pc);
}

// Sorts a separate array, so the graph's own list keeps its order; the caller releases the array.
array_t *g_sorted_vertices(graph_t *g, g_vertex_compare_fn compare)
{
    list_t *vl = g_get_vertices(g);
    array_t *a = array_new(sizeof(vertex_t *), vl->length);
    for (list_item_t *it = vl->first; it != nullptr; it = it->next)
        array_insert_last(vertex_t *, a, static_cast<vertex_t *>(it->data));
    array_sort(a, compare);
    return a;
}

list_t *g_get_edges(graph_t *g)
{
    if (g == nullptr)
        graph_fatal(197, "g_get_edges: Null graph");
    // This is the graph's own list, not a copy: later additions and deletions show in it, and the
    // caller must not destroy it.
    return g->edges;
}

list_t *g_get_in_edges(vertex_t *v)
{
    if (v == nullptr)
        graph_fatal(207, "g_get_in_edges: Null vertex");
    return v->in_edges;
}

list_t *g_get_out_edges(vertex_t *v)
{
    if (v == nullptr)
        graph_fatal(217, "g_get_out_edges: Null vertex");
    return v->out_edges;
}

// Parallel edges and self-loops are allowed; a self-loop lands in both the out-list and the
// in-list of its one vertex.
edge_t *g_add_edge(vertex_t *from, vertex_t *to)
{
    if (from == nullptr || to == nullptr)
        graph_fatal(231, "g_add_edge: Null vertex");
    if (from->graph != to->graph)
        graph_fatal(235, "g_add_edge: Edge connects different graphs");
    edge_t *e = zalloc_n<edge_t>(1);
    e->user_data = nullptr;
    e->from = from;
    e->to = to;
    e->id = next_id++;
    list_append(from->graph->edges, e, &e->handle);
    list_append(from->out_edges, e);
    list_append(to->in_edges, e);
    return e;
}

// Only an edge's place in the graph's list is kept in a handle, so the adjacency lists are
// searched from the front. An edge that is not found leaves the list unchanged, without an error.
void g_del_from_list(list_t *edges, edge_t *e)
{
    if (edges == nullptr || e == nullptr)
        graph_fatal(263, "g_del_from_list: Can't remove edge");
    for (list_item_t *it = edges->first; it != nullptr; it = it->next) {
        if (it->data == e) {
            list_remove_item(it, nullptr);
            return;
        }
    }
}

void g_delete_edge(edge_t *e, g_free_fn free_e)
{
    if (e == nullptr)
        graph_fatal(279, "g_delete_edge: Null edge");
    // All three lists must drop the edge while its from, to and handle fields can still be read,
    // that is, before it is freed.
    g_del_from_list(e->from->out_edges, e);
    g_del_from_list(e->to->in_edges, e);
    list_remove_item(e->handle, nullptr);
    if (free_e != nullptr)
        free_e(e->user_data);
    std::free(e);
}

graph_t *g_edge_graph(edge_t *e)
{
    if (e == nullptr)
        graph_fatal(296, "g_edge_graph: Null edge");
    // Either end would do, since g_add_edge refuses vertices of different graphs.
    return e->to->graph;
}

vertex_t *g_e_source(edge_t *e)
{
    if (e == nullptr)
        graph_fatal(306, "g_e_source: Null edge");
    return e->from;
}

vertex_t *g_e_dest(edge_t *e)
{
    if (e == nullptr)
        graph_fatal(316, "g_e_dest: Null edge");
    return e->to;
}

list_t *g_get_vertices(graph_t *g)
{
    if (g == nullptr)
        graph_fatal(327, "g_get_vertices: Null graph");
    return g->vertices;
}

vertex_t *g_add_vertex(graph_t *g)
{
    if (g == nullptr)
        graph_fatal(340, "g_add_vertex: Null graph");
    vertex_t *v = zalloc_n<vertex_t>(1);
    v->user_data = nullptr;
    v->graph = g;
    v->in_edges = list_create();
    v->out_edges = list_create();
    v->id = next_id++;
    list_append(g->vertices, v, &v->handle);
    return v;
}

// Takes the incident edges along. The list being walked is not the one being changed: the first
// loop edits the sources' out-lists, the second the destinations' in-lists, and the vertex's own
// two lists are destroyed only after both loops. That keeps it->next valid.
void g_delete_vertex(vertex_t *v, g_free_fn free_v, g_free_fn free_e)
{
    if (v == nullptr)
        graph_fatal(366, "g_delete_vertex: Null vertex");
    if (free_v != nullptr)
        free_v(v->user_data);
    graph_t *g = v->graph;
    for (list_item_t *it = v->in_edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        g_del_from_list(e->from->out_edges, e);
        if (free_e != nullptr)
            free_e(e->user_data);
        // Tests that the edge's item sits in this graph's edge list before removing it; a mismatch
        // means broken structure.
        if (e->handle == nullptr || e->handle->list != g->edges)
            graph_fatal(377, "g_delete_vertex: Can't remove edge from graph");
        list_remove_item(e->handle, nullptr);
        std::free(e);
    }
    // A self-loop went with the in-edges (it left this vertex's out-list).
    for (list_item_t *it = v->out_edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        g_del_from_list(e->to->in_edges, e);
        if (free_e != nullptr)
            free_e(e->user_data);
        if (e->handle == nullptr || e->handle->list != g->edges)
            graph_fatal(387, "g_delete_vertex: Can't remove edge from graph");
        list_remove_item(e->handle, nullptr);
        std::free(e);
    }
    list_destroy(v->in_edges);
    list_destroy(v->out_edges);
    list_remove_item(v->handle, nullptr);
    std::free(v);
}

graph_t *g_vertex_graph(vertex_t *v)
{
    if (v == nullptr)
        graph_fatal(402, "g_vertex_graph: Null vertex");
    return v->graph;
}

static bool list_holds(const list_t *l, const void *data)
{
    for (const list_item_t *it = l->first; it != nullptr; it = it->next)
        if (it->data == data)
            return true;
    return false;
}

// Checks the links in both directions: first that an edge is found in the lists of its two ends,
// then that the edges in a vertex's lists name that vertex. The first broken link aborts; a null
// graph passes.
void g_check(graph_t *g)
{
    if (g == nullptr)
        return;
    for (list_item_t *it = g->edges->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        if (e->from == nullptr)
            graph_fatal(71, "g_check: Edge has no source");
        if (e->to == nullptr)
            graph_fatal(74, "g_check: Edge has no destination");
        if (e->from->graph != e->to->graph)
            graph_fatal(77, "g_check: Edge connects different graphs");
        if (!list_holds(e->from->out_edges, e))
            graph_fatal(88, "g_check: Vertex does not point back to edge");
        if (!list_holds(e->to->in_edges, e))
            graph_fatal(99, "g_check: Vertex does not point back to edge");
    }
    for (list_item_t *it = g->vertices->first; it != nullptr; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        if (v->graph != g)
            graph_fatal(104, "g_check: Vertex not a member of graph");
        // A vertex without edges is legal, so it only gets a warning. One whose sole edge is a
        // self-loop counts as connected.
        if (v->in_edges->length == 0 && v->out_edges->length == 0) {
            std::fputs("Warning: g_check: Unconnected vertex\n", error_stream_fn());
            continue;
        }
        for (list_item_t *ei = v->in_edges->first; ei != nullptr; ei = ei->next)
            if (static_cast<edge_t *>(ei->data)->to != v)
                graph_fatal(112, "g_check: Edge does not point back to vertex");
        for (list_item_t *ei = v->out_edges->first; ei != nullptr; ei = ei->next)
            if (static_cast<edge_t *>(ei->data)->from != v)
                graph_fatal(117, "g_check: Edge does not point back to vertex");
    }
}

// Topological order: from each unvisited vertex walk forward along first
// out-edges to a sink, then visit the sink's predecessors depth first
// (post-order). The depth-first visit keeps its own stack so that long
// chains cannot exhaust the call stack.
array_t *g_dfs(graph_t *g)
{
    // A vertex with no entry in state has not been reached. IN_PROGRESS means it is on the stack,
    // DONE that it is already in the result.
    enum { IN_PROGRESS = 1, DONE = 2 };
    list_t *vl = g_get_vertices(g);
    array_t *result = array_new(sizeof(vertex_t *), vl->length);
    hash_table_t *walked = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    hash_table_t *state = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    struct frame {
        vertex_t *v;
        list_item_t *next_in; // next in-edge to follow
    };
    std::vector<frame> stack;
    bool cycle = false;
    // One round handles one sink and what leads to it. With vertices 0 to 3 and edges 0->1, 2->1
    // and 2->3, the first round walks from 0 to sink 1 and outputs 0, 2, 1. Vertices 1 and 2 are
    // then skipped, and 3 is its own sink with its predecessor done, which gives 0, 2, 1, 3.
    for (list_item_t *it = vl->first; it != nullptr && !cycle; it = it->next) {
        vertex_t *v = static_cast<vertex_t *>(it->data);
        if (hash_table_lookup(state, v))
            continue;
        hash_table_insert(walked, v, nullptr);
        vertex_t *sink = v;
        while (sink->out_edges->first != nullptr) {
            vertex_t *n = static_cast<edge_t *>(sink->out_edges->first->data)->to;
            // Meeting a walked vertex can only mean a loop within this walk. Earlier walks ended
            // at a sink whose visit took in everything leading there, so an unvisited v cannot run
            // into their vertices.
            if (hash_table_lookup(walked, n)) {
                sink = nullptr;
                break;
            }
            hash_table_insert(walked, n, nullptr);
            sink = n;
        }
        if (sink == nullptr) {
            cycle = true;
            break;
        }
        void *s = nullptr;
        if (hash_table_lookup(state, sink, &s)) {
            if (reinterpret_cast<intptr_t>(s) == IN_PROGRESS)
                cycle = true;
            continue;
        }
        hash_table_insert(state, sink, reinterpret_cast<void *>(static_cast<intptr_t>(IN_PROGRESS)));
        stack.push_back({sink, sink->in_edges->first});
        while (!stack.empty() && !cycle) {
            frame &f = stack.back();
            if (f.next_in == nullptr) {
                // Must replace the IN_PROGRESS mark: with 0->1, 0->2, 1->3 and 2->3, vertex 0 is
                // met a second time by way of 2, and a stale mark would pass for a cycle.
                hash_table_insert(state, f.v, reinterpret_cast<void *>(static_cast<intptr_t>(DONE)));
                array_insert_last(vertex_t *, result, f.v);
                stack.pop_back();
                continue;
            }
            vertex_t *p = static_cast<edge_t *>(f.next_in->data)->from;
            // The step has to come before the push_back below, which may move the stack's storage
            // and leave f dangling.
            f.next_in = f.next_in->next;
            void *ps = nullptr;
            if (hash_table_lookup(state, p, &ps)) {
                // p is still on the stack, so the path of predecessors has come back to itself.
                if (reinterpret_cast<intptr_t>(ps) == IN_PROGRESS)
                    cycle = true;
                continue;
            }
            hash_table_insert(state, p, reinterpret_cast<void *>(static_cast<intptr_t>(IN_PROGRESS)));
            stack.push_back({p, p->in_edges->first});
        }
    }
    hash_table_free(walked);
    hash_table_free(state);
    if (cycle) {
        // The array may already hold some vertices, but a partial order is not handed out. The
        // program goes on, so callers must test for null.
        array_release(result);
        std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", "graph_dfs", 98, "g_dfs: Graph has cycle");
        return nullptr;
    }
    return result;
}
