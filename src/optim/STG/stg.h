// State transition graphs: a static graph of the graph package with 8 graph
// slots, 2 vertex slots and 2 edge slots. The slot numbers are interface:
//   graph slot 0 start state, 1 current state, 2 number of inputs, 3 number
//   of outputs, 4 number of transitions, 5 number of states, 6 input names
//   (array_t of owned strings), 7 output names;
//   vertex slot 0 state name (owned), 1 state code (owned, or null);
//   edge slot 0 input pattern (owned), 1 output pattern (owned).
// Vertices and edges keep insertion order.
//
// Beside the record: KISS tables in and out, the extraction of a network's
// graph by three-valued simulation, the conversion of an encoded graph back
// into logic, and the optimiser commands over the graph of the current
// network (state minimisation and assignment run outside programs).
#ifndef TARNVEL_OPTIM_STG_STG_H
#define TARNVEL_OPTIM_STG_STG_H

#include "optim/GRAPH/graph.h"
#include "optim/array/array.h"

#include <cstdio>
#include <string>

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

// ---------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------

stg_t *stg_alloc();
void stg_free(stg_t *stg); // null allowed
stg_t *stg_dup(stg_t *stg); // null for null
// Slot functions handed to the graph package by stg_free and stg_dup.
void stg_free_graph_slots(void **slots);
void stg_free_strings(void **slots);
void **stg_copy_vertex_slots(void **slots);
void **stg_copy_edge_slots(void **slots);
// The target gets new copies of the source's name arrays (none where the
// source has none); its former arrays are not freed.
void stg_copy_names(stg_t *from, stg_t *to);
// inputs 1: the input-name array (slot 6); 0: the output-name array.
array_t *stg_get_name_array(stg_t *stg, int inputs);
void stg_set_name_array(stg_t *stg, array_t *names, int inputs);
// A vertex of another graph, or none, is a fatal error.
void stg_set_start(stg_t *stg, vertex_t *state);
void stg_set_current(stg_t *stg, vertex_t *state);
vertex_t *stg_get_start(stg_t *stg);
vertex_t *stg_get_current(stg_t *stg);
int stg_get_num_inputs(stg_t *stg);
int stg_get_num_outputs(stg_t *stg);
int stg_get_num_products(stg_t *stg);
int stg_get_num_states(stg_t *stg);
void stg_set_num_inputs(stg_t *stg, int n);
void stg_set_num_outputs(stg_t *stg, int n);
void stg_set_num_products(stg_t *stg, int n);
void stg_set_num_states(stg_t *stg, int n);
// The first state of that exact name, in vertex order, or null.
vertex_t *stg_find_state(stg_t *stg, const char *name);
// A new state named by a copy of the name, without code (counts untouched).
vertex_t *stg_create_state(stg_t *stg, const char *name, const char *code);
// A new transition with copies of both patterns (counts untouched).
edge_t *stg_create_transition(vertex_t *from, vertex_t *to, const char *input, const char *output);
void stg_set_code(vertex_t *state, const char *code);
const char *stg_get_state_name(vertex_t *state);
const char *stg_get_state_code(vertex_t *state);
const char *stg_edge_input_string(edge_t *edge);
const char *stg_edge_output_string(edge_t *edge);
// 1 when the two input patterns share a valuation, over the positions of a.
int stg_patterns_match(const char *a, const char *b);
// 1 for a well-formed deterministic machine, else 0; findings on korerr.
// Repairs a missing current state (the start state becomes current).
int stg_check(stg_t *stg);
// Fills the graph's missing name arrays from the network's real inputs and
// outputs (defaults IN_k / OUT_k when the network has none); 0 for null.
int stg_set_io_names(network_t *network, stg_t *stg);
// IN_0, IN_1, ... (inputs 1) or OUT_0, ... ; null for a count of 0 or less.
array_t *stg_default_names(int inputs, int count);

// ---------------------------------------------------------------------------
// KISS tables
// ---------------------------------------------------------------------------

// The table of the graph on the stream; 0 (with a message) for a null graph.
int write_kiss(FILE *fp, stg_t *stg);
// A new graph from the table: 1, or 0 with *result null and the reason in
// the error buffer (through the reader's error reporter and line counter).
int read_kiss(FILE *fp, stg_t **result);
// The next non-blank, non-comment line, without leading or trailing white
// space: 0, or -1 at the end of the input (the line then keeps its text).
// Every newline read advances the reader's line counter.
int read_kiss_line(std::string *line, FILE *fp);

// ---------------------------------------------------------------------------
// Extraction by simulation
// ---------------------------------------------------------------------------

// The graph of the sequential network from its initial state (or, with
// all_starts, from every state), attached to the network in place of its
// former graph; null after a reported failure.
stg_t *stg_extract_states(network_t *network, int all_starts);
// Totals of the most recent extraction (0 before any).
int stg_extract_num_states();
int stg_extract_num_edges();
void stg_extract_reset_totals();

// ---------------------------------------------------------------------------
// Conversion, commands
// ---------------------------------------------------------------------------

// A network implementing the encoded graph, through the outside two-level
// minimiser (option 0: AND-OR network, 1: one node per output, 2: the same
// with the minimiser's -Dso mode), with the graph attached; null on failure.
network_t *stg_to_network(stg_t *stg, int option);
// The encoded table as PLA text; 1 (with a message) when the start state
// has no code.
int stg_write_encoded_table(FILE *fp, stg_t *stg);
// Gives the new network's real inputs and outputs the former machine's
// names and its latch ends "LatchOut_" and "LatchIn_" names.
void stg_copy_latch_names(network_t *network, stg_t *former);
void stg_dump(stg_t *stg, network_t *network);

// Registers the commands; also clears the extraction totals.
void stg_init();

int com_stg_extract(network_t **network, int argc, char **argv);
int com_stg_to_network(network_t **network, int argc, char **argv);
int com_state_assign(network_t **network, int argc, char **argv);
int com_state_minimize(network_t **network, int argc, char **argv);
int com_stg_cover(network_t **network, int argc, char **argv);
int com_one_hot(network_t **network, int argc, char **argv);
int com_stg_dump_graph(network_t **network, int argc, char **argv);

#endif
