// Graph package: topological order, cycles, deletion, copies, static slots,
// the self-test command bodies and the fatal checks.
#include "optim/GRAPH/graph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Builds small graphs, runs the graph package on them and compares orders, list lengths, ids and
// printed text with expected values written out in the tests. Most vertices carry a plain integer
// inside the user_data pointer, so a result can be read back as numbers and the payload needs no
// freeing. Edge lists go in through make_graph, and dfs_order turns a sort result into a vector of
// those integers. Printed output is collected by capture; warnings reach it through one shared
// stream pointer, which must be set before the package is told to use it and detached before the
// stream closes.
static void *W(intptr_t v) { return reinterpret_cast<void *>(v); }
static int I(void *p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }

// Captures what a function prints on a stream.
template <class F> static std::string capture(F fn)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *mem = open_memstream(&buf, &len);
    fn(mem);
    // Closing the memory stream flushes it and brings buf and len up to date, so the string may
    // only be built afterwards. The buffer came from malloc and belongs to the caller, hence the
    // free below.
    fclose(mem);
    std::string s = buf ? std::string(buf, len) : std::string();
    free(buf);
    return s;
}

// The hook given to g_set_error_stream_fn takes no argument, so the stream it should return has to
// travel through this variable.
static FILE *captured_err = nullptr;
static FILE *captured_err_fn() { return captured_err; }

// Vertex i gets the value i and is found at (*vs)[i]; edges name vertices by that index and are
// added in the given order. The vector is appended to, so it must arrive empty for the indices to
// match. The caller frees the graph.
static graph_t *make_graph(int n, std::vector<std::pair<int, int>> edges, std::vector<vertex_t *> *vs)
{
    graph_t *g = g_alloc();
    for (int i = 0; i < n; i++) {
        vertex_t *v = g_add_vertex(g);
        v->user_data = W(i);
        vs->push_back(v);
    }
    for (auto &e : edges)
        g_add_edge((*vs)[static_cast<size_t>(e.first)], (*vs)[static_cast<size_t>(e.second)]);
    return g;
}

// Returns the vertex numbers in sorted order, or {-1} when g_dfs returns null. Vertices are
// numbered from 0, so -1 cannot be mistaken for a real result, and an empty graph still gives an
// empty vector.
static std::vector<int> dfs_order(graph_t *g, std::string *err = nullptr)
{
    std::vector<int> out;
    testing::internal::CaptureStderr();
    array_t *a = g_dfs(g);
    std::string e = testing::internal::GetCapturedStderr();
    if (err)
        *err = e;
    if (a == nullptr)
        return {-1};
    for (int i = 0; i < array_n(a); i++)
        out.push_back(I(array_fetch(vertex_t *, a, i)->user_data));
    array_release(a);
    return out;
}

TEST(Graph, DfsOrdersAndCycles)
{
    using V = std::vector<int>;
    using E = std::vector<std::pair<int, int>>;
    // A cycle prints this text but does not end the process: g_dfs returns null and the loop
    // carries on with the next case.
    const char *cycle_text = "Fatal error: file graph_dfs, line 98\ng_dfs: Graph has cycle\n";
    // Each case expects one exact order, not just some valid one, so a change in how ties between
    // unrelated vertices are broken also fails here.
    struct {
        int n;
        E edges;
        V want;
    } cases[] = {
        {3, {{0, 2}, {1, 2}}, {0, 1, 2}},                 // A->C, B->C
        {3, {{0, 2}, {1, 2}, {2, 0}}, {-1}},              // ... plus C->A
        {1, {{0, 0}}, {-1}},                              // self-loop
        {2, {{0, 1}, {1, 1}}, {-1}},                      // self-loop below
        {0, {}, {}},
        {3, {}, {0, 1, 2}},
        {4, {{3, 2}, {2, 1}, {1, 0}}, {3, 2, 1, 0}},      // chain against list order
        {4, {{0, 1}, {1, 2}, {2, 3}, {3, 1}}, {-1}},      // cycle not through the start
        // The dfs self-test graph, worked by hand.
        {10, {{3, 4}, {0, 3}, {0, 6}, {0, 2}, {1, 3}, {6, 3}, {2, 5}, {2, 3}, {3, 5}, {6, 2}, {7, 8}, {9, 7}, {9, 8}},
         {0, 1, 6, 2, 3, 4, 5, 9, 7, 8}},
    };
    for (auto &c : cases) {
        std::vector<vertex_t *> vs;
        graph_t *g = make_graph(c.n, c.edges, &vs);
        std::string err;
        EXPECT_EQ(dfs_order(g, &err), c.want);
        // Checked in both directions: a graph with a cycle prints exactly the message, and one
        // without a cycle prints nothing at all.
        EXPECT_EQ(err, c.want == V{-1} ? cycle_text : "");
        g_free(g);
    }
}

TEST(Graph, DfsLongChainUsesNoDeepRecursion)
{
    graph_t *g = g_alloc();
    // Deep enough that a sort using one call frame per vertex would risk running out of stack.
    const int n = 200000;
    std::vector<vertex_t *> vs;
    for (int i = 0; i < n; i++)
        vs.push_back(g_add_vertex(g));
    // The edges run from each vertex to the one created before it, so the only valid order is the
    // exact reverse of creation: vs.back() first, vs.front() last.
    for (int i = n - 1; i > 0; i--)
        g_add_edge(vs[static_cast<size_t>(i)], vs[static_cast<size_t>(i - 1)]);
    array_t *a = g_dfs(g);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(array_n(a), n);
    EXPECT_EQ(array_fetch(vertex_t *, a, 0), vs.back());
    EXPECT_EQ(array_fetch(vertex_t *, a, n - 1), vs.front());
    array_release(a);
    g_free(g);
}

TEST(Graph, DeleteVertexAndEdges)
{
    std::vector<vertex_t *> v;
    // Five of the six edges touch vertex 1, and only 0->3 survives its deletion. The self-loop
    // 1->1 sits in both the in-list and the out-list of the same vertex, yet must be removed just
    // once.
    graph_t *g = make_graph(4, {{0, 1}, {1, 2}, {2, 1}, {1, 1}, {3, 1}, {0, 3}}, &v);
    EXPECT_EQ(g->edges->length, 6);
    // v[1] dangles from here on; the other entries of v stay valid.
    g_delete_vertex(v[1]);
    EXPECT_EQ(g->vertices->length, 3);
    EXPECT_EQ(g->edges->length, 1);
    EXPECT_EQ(v[0]->out_edges->length, 1);
    EXPECT_EQ(v[2]->in_edges->length, 0);
    EXPECT_EQ(v[2]->out_edges->length, 0);
    EXPECT_EQ(v[3]->in_edges->length, 1);
    std::string warn = capture([&](FILE *f) {
        captured_err = f;
        g_set_error_stream_fn(captured_err_fn);
        g_check(g);
        // Detach the hook while the stream is still open, because capture closes it as soon as
        // this lambda returns.
        g_set_error_stream_fn(nullptr);
    });
    EXPECT_EQ(warn, "Warning: g_check: Unconnected vertex\n"); // vertex 2 only
    edge_t *e = static_cast<edge_t *>(g->edges->first->data);
    EXPECT_EQ(g_e_source(e), v[0]);
    EXPECT_EQ(g_e_dest(e), v[3]);
    EXPECT_EQ(g_edge_graph(e), g);
    EXPECT_EQ(g_vertex_graph(v[3]), g);
    g_delete_edge(e);
    EXPECT_EQ(g->edges->length, 0);
    EXPECT_EQ(v[0]->out_edges->length, 0);
    EXPECT_EQ(v[3]->in_edges->length, 0);
    g_free(g);
}

static int freed_count = 0;
// Only counts calls. The payloads here are integers dressed as pointers, so really freeing them
// would crash.
static void count_free(void *) { freed_count++; }
static void *copy_plus_100(void *d) { return W(I(d) + 100); }

TEST(Graph, DupKeepsOrderAndUsesCopyFunctions)
{
    std::vector<vertex_t *> v;
    // The edge order deliberately disagrees with the vertex order: a copy made by walking each
    // vertex's out-list would put 0->1 first instead of 2->0.
    graph_t *g = make_graph(3, {{2, 0}, {0, 1}, {2, 1}, {1, 1}}, &v);
    g->user_data = W(7);
    for (list_item_t *it = g->edges->first; it; it = it->next)
        static_cast<edge_t *>(it->data)->user_data = W(50);
    // Where no copy function is given the pointer is carried over unchanged, so the graph keeps 7
    // and the edges keep 50 while the vertices become 100, 101 and 102.
    graph_t *c = g_dup(g, nullptr, copy_plus_100, nullptr);
    EXPECT_EQ(c->user_data, W(7));
    std::vector<int> vd;
    for (list_item_t *it = c->vertices->first; it; it = it->next)
        vd.push_back(I(static_cast<vertex_t *>(it->data)->user_data));
    EXPECT_EQ(vd, (std::vector<int>{100, 101, 102}));
    std::vector<std::pair<int, int>> ed;
    for (list_item_t *it = c->edges->first; it; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        EXPECT_EQ(e->user_data, W(50));
        EXPECT_EQ(e->from->graph, c);
        ed.push_back({I(e->from->user_data) - 100, I(e->to->user_data) - 100});
    }
    EXPECT_EQ(ed, (std::vector<std::pair<int, int>>{{2, 0}, {0, 1}, {2, 1}, {1, 1}}));
    freed_count = 0;
    g_free(c, count_free, count_free, count_free);
    // One call for the graph, three for the vertices and four for the edges, although all edges
    // hold the same value.
    EXPECT_EQ(freed_count, 1 + 3 + 4);
    g_free(g);
    // Duplicating a null graph yields a new empty graph, which still has to be freed.
    graph_t *e = g_dup(nullptr);
    EXPECT_EQ(e->vertices->length, 0);
    g_free(e);
    g_free(nullptr);
    g_check(nullptr);
}

TEST(Graph, IdsAreSharedAndReset)
{
    // Earlier tests in the same process have already drawn ids, so the counter must restart for
    // the fixed numbers below. Vertices and edges draw from the same counter: the edge takes 2 and
    // the next vertex gets 3.
    g_reset_ids();
    graph_t *g = g_alloc();
    vertex_t *a = g_add_vertex(g);
    vertex_t *b = g_add_vertex(g);
    edge_t *e = g_add_edge(a, b);
    vertex_t *c = g_add_vertex(g);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(e->id, 2);
    EXPECT_EQ(c->id, 3);
    g_free(g);
}

// Slot 0 owns a heap string; slot 1 holds an integer and must never reach free.
static void free_slot0(void **slots) { free(slots[0]); }
// The new array needs as many slots as the graph was given per edge, here 2. The string is
// duplicated so that each edge can free its own, while the integer is simply copied.
static void **copy_slots_dup0(void **slots)
{
    void **c = zalloc_n<void *>(2);
    c[0] = dup_string(static_cast<char *>(slots[0]));
    c[1] = slots[1];
    return c;
}

TEST(GraphStatic, SlotsDupAndFree)
{
    // Two slots for the graph, three per vertex and two per edge; they read as null until set.
    graph_t *g = g_alloc_static(2, 3, 2);
    EXPECT_EQ(g_get_g_slot_static(g, 0), nullptr);
    g_set_g_slot_static(g, 1, W(11));
    vertex_t *a = g_add_vertex_static(g), *b = g_add_vertex_static(g);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(g_get_v_slot_static(a, i), nullptr);
    g_set_v_slot_static(a, 2, W(5));
    edge_t *e = g_add_edge_static(a, b);
    EXPECT_EQ(g_get_e_slot_static(e, 1), nullptr);
    g_set_e_slot_static(e, 0, dup_string("edge"));
    g_set_e_slot_static(e, 1, W(9));

    graph_t *c = g_dup_static(g, nullptr, nullptr, copy_slots_dup0);
    EXPECT_EQ(g_get_g_slot_static(c, 1), W(11));
    vertex_t *ca = static_cast<vertex_t *>(c->vertices->first->data);
    EXPECT_EQ(g_get_v_slot_static(ca, 2), W(5));
    EXPECT_NE(ca->user_data, a->user_data); // copied, not shared
    edge_t *ce = static_cast<edge_t *>(c->edges->first->data);
    EXPECT_STREQ(static_cast<char *>(g_get_e_slot_static(ce, 0)), "edge");
    EXPECT_NE(g_get_e_slot_static(ce, 0), g_get_e_slot_static(e, 0));
    EXPECT_EQ(g_get_e_slot_static(ce, 1), W(9));

    vertex_t *n = g_add_vertex_static(c);
    // The source comes first and the destination second.
    g_copy_v_slots_static(a, n);
    EXPECT_EQ(g_get_v_slot_static(n, 2), W(5));

    // The graphs are freed below without any free functions, so the strings in the edge slots have
    // to be released earlier, by deleting each edge with free_slot0.
    g_delete_edge_static(e, free_slot0);
    EXPECT_EQ(g->edges->length, 0);
    g_delete_vertex_static(ca, nullptr, free_slot0); // frees the copy's edge
    EXPECT_EQ(c->edges->length, 0);
    g_free_static(g);
    g_free_static(c);
    g_free_static(nullptr);
}

TEST(GraphSelfTest, GraphTestOutput)
{
    std::string want;
    // Appends one vertex's block. Every edge shows up twice, so the calls must agree: 4 does not
    // list 5 as a target and 5 does not list 4 as a source, while the self-loop on 5 appears on
    // both of its lines.
    auto vertex = [&](int d, const char *to, const char *from) {
        want += "\nCopy of " + std::to_string(d) + "\ngoes to:    " + to + "\ncomes from: " + from + "\n";
    };
    vertex(0, "1 2 3 4 5 6 7 9 ", "");
    vertex(1, "2 3 4 5 6 7 9 ", "0 ");
    vertex(2, "3 4 5 6 7 9 ", "0 1 ");
    vertex(3, "4 5 6 7 9 ", "0 1 2 ");
    vertex(4, "6 7 9 ", "0 1 2 3 ");
    vertex(5, "6 7 9 5 ", "0 1 2 3 5 ");
    vertex(6, "7 9 ", "0 1 2 3 4 5 ");
    vertex(7, "9 ", "0 1 2 3 4 5 6 ");
    vertex(9, "", "0 1 2 3 4 5 6 7 ");
    vertex(10, "", "");
    want += "Jan\nFeb\nMar\nApr\nMay\nJun\nJul\nAug\nSep\nOct\nNov\nDec\n";
    std::string warn;
    std::string got = capture([&](FILE *f) {
        // Two nested captures keep the normal output and the warnings apart, as each goes to its
        // own stream.
        warn = capture([&](FILE *e) {
            captured_err = e;
            g_set_error_stream_fn(captured_err_fn);
            EXPECT_EQ(g_graph_test(f), 0);
            g_set_error_stream_fn(nullptr);
        });
    });
    EXPECT_EQ(got, want);
    EXPECT_EQ(warn, "Warning: g_check: Unconnected vertex\nWarning: g_check: Unconnected vertex\n");
}

TEST(GraphSelfTest, StaticTestOutput)
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct"};
    std::string want;
    int number = 0;
    for (int i = 0; i < 10; i++)
        for (int j = i + 1; j < 10; j++, number++) {
            // The number still advances for a skipped pair, because the increment is in the loop
            // header: 0-2 is number 1, 0-3 takes 2 without a line, and 0-4 prints as 3. Of 45
            // pairs, 35 are printed.
            if (i == 3 || j == 3 || (i == 6 && j == 7))
                continue;
            want += std::to_string(number) + " (" + months[i] + ") connects " + std::to_string(i) + " & " +
                    std::to_string(j) + "\n";
        }
    EXPECT_EQ(capture([](FILE *f) { EXPECT_EQ(g_graph_static_test(f), 0); }), want);
}

TEST(GraphSelfTest, DfsTestOutput)
{
    std::string got = capture([](FILE *f) { EXPECT_EQ(g_graph_dfs_test(f), 0); });
    EXPECT_EQ(got, "Depth first sort\n0\n1\n6\n2\n3\n4\n5\n9\n7\n8\n"
                   "\nReverse sort\n9\n8\n7\n6\n5\n4\n3\n2\n1\n0\n");
}

TEST(GraphDeath, FatalMessages)
{
    // EXPECT_DEATH runs its statement in a child process, so these graphs remain intact here and
    // can be reused by the checks that follow.
    graph_t *g = g_alloc();
    graph_t *h = g_alloc();
    vertex_t *a = g_add_vertex(g), *b = g_add_vertex(h);
    EXPECT_DEATH(g_add_edge(a, b), "^Fatal error: file graph, line 235\ng_add_edge: Edge connects different graphs\n");
    EXPECT_DEATH(g_add_edge(a, nullptr), "file graph, line 231\ng_add_edge: Null vertex");
    EXPECT_DEATH(g_get_vertices(nullptr), "file graph, line 327\ng_get_vertices: Null graph");
    EXPECT_DEATH(g_e_dest(nullptr), "file graph, line 316\ng_e_dest: Null edge");
    EXPECT_DEATH(g_get_g_slot_static(nullptr, 0), "file graph_s, line 163\ng_get_g_slot_static: Null graph");
    EXPECT_DEATH(g_get_v_slot_static(nullptr, 0), "file graph_s, line 356\ng_get_v_slot_static: Null vertex");
    graph_t *s2 = g_alloc_static(0, 2, 0), *s3 = g_alloc_static(0, 3, 0);
    vertex_t *x = g_add_vertex_static(s2), *y = g_add_vertex_static(s3);
    EXPECT_DEATH(g_copy_v_slots_static(x, y),
                 "file graph_s, line 375\ng_copy_v_slots_static: Vertices have differing numbers of slots");
    // A broken structure: an edge missing from its source's out-list.
    vertex_t *c = g_add_vertex(g);
    edge_t *e = g_add_edge(a, c);
    // Only the source's out-list loses the edge; the graph's edge list keeps it, which is the
    // mismatch g_check must catch.
    g_del_from_list(a->out_edges, e);
    EXPECT_DEATH(g_check(g), "file graph, line 88\ng_check: Vertex does not point back to edge");
    // Put the edge back before g_check and g_free run in this process, since both need a
    // consistent graph.
    list_append(a->out_edges, e);
    g_check(g);
    g_free(g);
    g_free(h);
    g_free_static(s2);
    g_free_static(s3);
}
