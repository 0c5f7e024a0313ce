// State transition graphs: a static graph of the graph package with 8 graph
// slots, 2 vertex slots and 2 edge slots. The slot numbers are interface:
//   graph slot 0 start state, 1 current state, 2 number of inputs, 3 number
//   of outputs, 4 number of transitions, 5 number of states, 6 input names
//   (array_t of owned strings), 7 output names;
//   vertex slot 0 state name (owned), 1 state code (owned, or null);
//   edge slot 0 input pattern (owned), 1 output pattern (owned).
// Vertices and edges keep insertion order.
#ifndef TARNVEL_OPTIM_STG_STG_H
#define TARNVEL_OPTIM_STG_STG_H

#include "optim/GRAPH/graph.h"
#include "optim/array/array.h"

struct network_t;

// A state transition graph is a static graph.
typedef graph_t stg_t;

enum {
    STG_START = 0,
    STG_CURRENT = 1,
    STG_NUM_INPUTS = 2,
    STG_NUM_OUTPUTS = 3,
    STG_NUM_PRODUCTS = 4,
    STG_NUM_STATES = 5,
    STG_INPUT_NAMES = 6,
    STG_OUTPUT_NAMES = 7
};
enum { STG_STATE_NAME = 0, STG_STATE_CODE = 1 };
enum { STG_INPUT_PATTERN = 0, STG_OUTPUT_PATTERN = 1 };

stg_t *stg_alloc();
void stg_free(stg_t *stg);
stg_t *stg_dup(stg_t *stg);
void stg_copy_names(stg_t *from, stg_t *to);
array_t *stg_get_name_array(stg_t *stg, int inputs);
void stg_set_name_array(stg_t *stg, array_t *names, int inputs);
void stg_set_start(stg_t *stg, vertex_t *state);
void stg_set_current(stg_t *stg, vertex_t *state);
vertex_t *stg_get_start(stg_t *stg);
vertex_t *stg_get_current(stg_t *stg);
vertex_t *stg_find_state(stg_t *stg, const char *name);
void stg_set_code(vertex_t *state, const char *code);
const char *stg_get_state_name(vertex_t *state);
const char *stg_get_state_code(vertex_t *state);
int stg_patterns_match(const char *a, const char *b);
int stg_set_io_names(network_t *network, stg_t *stg);
array_t *stg_default_names(int inputs, int count);

#endif
