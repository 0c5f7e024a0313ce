// Private to the graph package.
#ifndef TARNVEL_OPTIM_GRAPH_GRAPH_INT_H
#define TARNVEL_OPTIM_GRAPH_GRAPH_INT_H

#include "optim/GRAPH/graph.h"

// g_dup with copy functions that also receive a context word; a null
// function shares the data.
typedef void *(*g_copy_ctx_fn)(void *data, void *ctx);
graph_t *g_dup_ctx(graph_t *g, g_copy_ctx_fn copy_g, g_copy_ctx_fn copy_v, g_copy_ctx_fn copy_e, void *ctx);

#endif
