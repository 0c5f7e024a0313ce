// The graph package's self-test commands, registered with the optimiser's
// interpreter; the graph's own warnings go to the interpreter's error stream.
#include "optim/GRAPH/graph.h"

#include <cstdio>

#include "optim/COMMAND/command.h"

static int com_graph_test(network_t **, int, char **)
{
    return g_graph_test(command_output_stream);
}

static int com_graph_static_test(network_t **, int, char **)
{
    return g_graph_static_test(command_output_stream);
}

static int com_graph_dfs_test(network_t **, int, char **)
{
    return g_graph_dfs_test(command_output_stream);
}

static FILE *graph_error_stream()
{
    return command_error_stream;
}

void g_init()
{
    g_reset_ids();
    g_set_error_stream_fn(graph_error_stream);
    command_add("_graph_test", com_graph_test, 0);
    command_add("_graph_static_test", com_graph_static_test, 0);
    command_add("_graph_dfs_test", com_graph_dfs_test, 0);
}
