// Directed graphs of vertices and edges with user data, adjacency lists in
// both directions, copying, a consistency check and a topological order;
// the static layer gives the graph, every vertex and every edge a fixed
// number of pointer-sized slots.
//
// Lists (vertices, edges, in- and out-edges) keep creation order. Null
// arguments and broken structure print "Fatal error: file %s, line %d\n%s\n"
// on stderr and abort; g_dfs alone reports a cycle and returns null.
#ifndef TARNVEL_OPTIM_GRAPH_GRAPH_H
#define TARNVEL_OPTIM_GRAPH_GRAPH_H

#include "optim/array/array.h"
#include "util/util.h"

#include <cstdio>

struct vertex_t;
struct edge_t;

struct graph_t {
    void *user_data;
    list_t *vertices; // vertex_t *, creation order
    list_t *edges;    // edge_t *, creation order
};
struct vertex_t {
    void *user_data;
    graph_t *graph;
    list_t *in_edges;  // edge_t *
    list_t *out_edges; // edge_t *
    int id;
    list_item_t *handle; // item in the graph's vertex list
};
struct edge_t {
    void *user_data;
    vertex_t *from;
    vertex_t *to;
    int id;
    list_item_t *handle; // item in the graph's edge list
};

// User data of a static graph. A static vertex's (edge's) user data is its
// slot array of num_v_slots (num_e_slots) words.
struct graph_static_t {
    int num_g_slots;
    int num_v_slots;
    int num_e_slots;
    void **g_slots;
};

typedef void (*g_free_fn)(void *data);
typedef void *(*g_copy_fn)(void *data);
typedef void (*g_slots_free_fn)(void **slots);
typedef void **(*g_slots_copy_fn)(void **slots);
typedef int (*g_vertex_compare_fn)(const void *a, const void *b); // over vertex_t ** elements

graph_t *g_alloc();
void g_free(graph_t *g, g_free_fn free_g = nullptr, g_free_fn free_v = nullptr, g_free_fn free_e = nullptr);
graph_t *g_dup(graph_t *g, g_copy_fn copy_g = nullptr, g_copy_fn copy_v = nullptr, g_copy_fn copy_e = nullptr);
array_t *g_sorted_vertices(graph_t *g, g_vertex_compare_fn compare);
list_t *g_get_vertices(graph_t *g);
list_t *g_get_edges(graph_t *g);
list_t *g_get_in_edges(vertex_t *v);
list_t *g_get_out_edges(vertex_t *v);
graph_t *g_vertex_graph(vertex_t *v);
vertex_t *g_e_source(edge_t *e);
vertex_t *g_e_dest(edge_t *e);
graph_t *g_edge_graph(edge_t *e);
vertex_t *g_add_vertex(graph_t *g);
void g_delete_vertex(vertex_t *v, g_free_fn free_v = nullptr, g_free_fn free_e = nullptr);
edge_t *g_add_edge(vertex_t *from, vertex_t *to);
void g_delete_edge(edge_t *e, g_free_fn free_e = nullptr);
void g_del_from_list(list_t *edges, edge_t *e);
void g_check(graph_t *g);
// Vertices in topological order (each after all its predecessors), or null
// after printing the cycle message when the graph has a cycle.
array_t *g_dfs(graph_t *g);

// Id counter shared by vertices and edges (reset by the optimiser start-up;
// tests call it directly).
void g_reset_ids();

// Where g_check prints its unconnected-vertex warning: the optimiser's error
// stream. g_init installs a function returning the interpreter's current
// error stream; the default is stderr.
void g_set_error_stream_fn(FILE *(*fn)());

// Registers "_graph_test", "_graph_static_test" and "_graph_dfs_test" with
// the interpreter and routes the graph's warnings to its error stream
// (optimiser start-up).
void g_init();

// The self-test bodies behind "_graph_test", "_graph_static_test" and
// "_graph_dfs_test"; they print on the given stream and return 0.
int g_graph_test(FILE *out);
int g_graph_static_test(FILE *out);
int g_graph_dfs_test(FILE *out);

// Static graphs.
graph_t *g_alloc_static(int num_g_slots, int num_v_slots, int num_e_slots);
void g_free_static(graph_t *g, g_slots_free_fn free_g = nullptr, g_slots_free_fn free_v = nullptr,
                   g_slots_free_fn free_e = nullptr);
graph_t *g_dup_static(graph_t *g, g_slots_copy_fn copy_g = nullptr, g_slots_copy_fn copy_v = nullptr,
                      g_slots_copy_fn copy_e = nullptr);
void g_set_g_slot_static(graph_t *g, int index, void *value);
void *g_get_g_slot_static(graph_t *g, int index);
vertex_t *g_add_vertex_static(graph_t *g);
void g_delete_vertex_static(vertex_t *v, g_slots_free_fn free_v = nullptr, g_slots_free_fn free_e = nullptr);
edge_t *g_add_edge_static(vertex_t *from, vertex_t *to);
void g_delete_edge_static(edge_t *e, g_slots_free_fn free_e = nullptr);
void g_set_v_slot_static(vertex_t *v, int index, void *value);
void *g_get_v_slot_static(vertex_t *v, int index);
void g_set_e_slot_static(edge_t *e, int index, void *value);
void *g_get_e_slot_static(edge_t *e, int index);
void g_copy_v_slots_static(vertex_t *from, vertex_t *to, g_slots_copy_fn copy = nullptr);

#endif
