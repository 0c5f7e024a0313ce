// Sequential verification with BDDs: the reachable states of a synchronous
// machine by implicit state enumeration, the equivalence of two machines from
// their initial states (verify_fsm) and the unreachable states of a machine
// as its external don't cares (extract_seq_dc). The machine is described by
// nodes added to the network itself (initial states, next-state variables,
// transition relation or per-latch conjuncts, output equivalences); three
// interchangeable range computations give the image of a set of states.
#ifndef TARNVEL_OPTIM_SEQBDD_SEQBDD_H
#define TARNVEL_OPTIM_SEQBDD_SEQBDD_H

#include <cstdio>

#include "optim/BDD/bdd.h"
#include "optim/NETWORK/network.h"
#include "optim/NTBDD/ntbdd.h"
#include "util/util.h"

struct range_data_t;
struct seq_verify_options_t;

// Range-computation method codes.
enum { SEQ_METHOD_CONSISTENCY = 0, SEQ_METHOD_BULL = 1, SEQ_METHOD_PRODUCT = 2 };

// The cost that stands for an unbounded or exceeded bound in the search for
// the order of the next-state functions.
enum { SEQ_ORDERING_INFINITY = 536870911 };

// The largest iteration limit (-i) and timeout (-t).
enum { SEQ_MAX_ITERATIONS = 1073741824, SEQ_MAX_TIMEOUT = 31536000 };

typedef range_data_t *(*range_init_fn)(network_t *network, seq_verify_options_t *options);
typedef bdd_t *(*range_image_fn)(bdd_t *from, range_data_t *data, seq_verify_options_t *options);
typedef void (*range_free_fn)(range_data_t *data, seq_verify_options_t *options);
typedef int (*range_check_fn)(bdd_t *states, range_data_t *data, seq_verify_options_t *options);

// What the range methods need to know of the machine; the nodes belong to
// the network, the arrays and tables to the record.
struct seq_network_info_t {
    int product_machine;         // the product of two machines
    int single_equiv_output;     // agreement as one "equiv:output" (consistency)
    node_t *transition_output;   // consistency: "consistency:output"
    node_t *equiv_output;        // product machine, single output: "equiv:output"
    node_t *initial_state_output; // "initial_state", null when a latch is not initialised
    array_t *next_state_vars;    // node_t *: one new primary input per ordered function
    array_t *all_inputs;         // node_t *: the primary inputs before the next-state variables
    array_t *real_inputs;        // node_t *: primary inputs that are not latch outputs
    hash_table_t *order;         // variable order table: node -> BDD variable index
    array_t *next_state_fns;     // node_t *: latch inputs in the chosen order
    array_t *machine_relations;  // node_t *: consistency on a product machine
    array_t *output_xnors;       // node_t *: per pair of corresponding real outputs
    hash_table_t *output_machine; // owned output name -> 0 or 1 (product machine)
    array_t *latch_xnors;        // node_t *: product method, one per ordered function
    int order_failed;            // the order file lacked a variable
};

// One per command run.
struct seq_verify_options_t {
    int timeout;           // -t, seconds
    int keep_network;      // 0: the traversal builds the unreachable-states network
    seq_network_info_t *network_info;
    int product_machine;   // verifying two machines
    int iteration_limit;   // -i
    int method;            // SEQ_METHOD_*
    range_init_fn init;
    range_image_fn image;
    range_free_fn free_data;
    range_check_fn check_outputs;
    int verbosity;         // -v
    int ordering_depth;    // -o
    int order_file_given;  // -O given
    char *order_file;      // -O argument until read
    network_t *order_network; // the network read from the order file
    long last_time;        // milliseconds of the last timing report
    long total_time;       // milliseconds accumulated by the timing reports
};

struct bull_cache_t;

// The state of a range method between its init and free operations. BDDs
// of nodes belong to the nodes; the arrays belong to the record.
struct range_data_t {
    bdd_t *reached;              // the traversal's reached set (the traversal's handle)
    int method;
    bdd_manager_t *manager;
    bdd_t *equivalence;          // consistency, product machine: "equiv:output"
    bdd_t *init_states;          // "initial_state"
    array_t *present_state_vars; // bdd_t *: counted for "states visited"
    bdd_t *transition;           // consistency: "consistency:output"
    array_t *smoothing_vars;     // bdd_t *: every input before the next-state variables
    array_t *present_vars;       // bdd_t *: present-state variables by index
    array_t *next_vars;          // bdd_t *: their next-state variables
    array_t *output_equivs;      // bdd_t *: per-output XNORs (bull, product)
    array_t *conjuncts;          // bdd_t *: per-latch XNORs (product)
    array_t *next_state_bdds;    // bdd_t *: bull, the ordered next-state functions
    bull_cache_t *cache;         // bull: ranges of vectors of 4 or more functions
};

// ---------------------------------------------------------------------------
// Commands, options, traversal
// ---------------------------------------------------------------------------

// Registers "verify_fsm" and "extract_seq_dc".
void seqbdd_init();

int com_verify_fsm(network_t **network, int argc, char **argv);
int com_extract_seq_dc(network_t **network, int argc, char **argv);

// Fills the options with the defaults (method product) and the words' options.
// 0, or 1 for a bad option; the option scanner's index is left after them.
int seq_verify_parse_options(seq_verify_options_t *options, int argc, char **argv);
// 1 when the name is "consistency", "bull" or "product" and the method was set.
int seq_set_range_method(seq_verify_options_t *options, const char *name);
void seq_verify_usage(const char *name, const char *text);
// The command line "word file" run on a new empty network; the network, or
// null when the command failed.
network_t *run_read_command(const char *word, const char *file);

// 0 when the machines have the same sequential behaviour, else 1.
int seq_verify_networks(network_t *network1, network_t *network2, seq_verify_options_t *options);
// The network of the states the machine never reaches, or null.
network_t *seq_unreachable_states(network_t *network, seq_verify_options_t *options);
// 0, or 1 when an output check failed; when extracting, the holder's network
// is replaced by the unreachable-states network.
int seq_reachability(network_t **holder, seq_verify_options_t *options);
void seq_report_failing_minterm(bdd_t *states, bdd_t *equivalence, hash_table_t *order);
void seq_report_time(seq_verify_options_t *options, const char *text);

// ---------------------------------------------------------------------------
// Network information
// ---------------------------------------------------------------------------

seq_network_info_t *seq_network_info_new();
void seq_network_info_free(seq_network_info_t *info);
void seq_network_info(network_t *network, seq_verify_options_t *options);
void seq_product_network(network_t *network1, network_t *network2, seq_verify_options_t *options);
node_t *seq_initial_state_node(network_t *network);
// XNOR of every pair, ANDed; the result is added (and named when a name is
// given); with record the XNOR nodes are appended to it.
node_t *seq_xnor_conjunction(network_t *network, array_t *a, array_t *b, const char *name, array_t *record);
// The positions in the primary-input list of the inputs in each function's
// transitive fanin (var_set_t * over the primary inputs).
array_t *seq_function_supports(network_t *network, array_t *functions);
array_t *seq_order_next_state_functions(network_t *network, array_t *functions, seq_verify_options_t *options);
hash_table_t *seq_variable_order(network_t *network, array_t *functions, array_t *next_state_vars);
array_t *seq_dfs_inputs(network_t *network, array_t *nodes, int keep_order);
array_t *seq_other_outputs(network_t *network, array_t *functions);
// Replaces the indices by the order of the order network's inputs; 1 (after
// the message) when a variable is not named there.
int manual_order_read(hash_table_t *order, seq_verify_options_t *options);
// The name an order file uses for a node name: the last ":y..." part
// dropped, every ':' turned into '_'. A new string.
char *manual_order_lookup(const char *name);

// The BDD variable of every node (made and stored at a node without one), as
// new handles the caller releases.
array_t *seq_node_bdd_vars(bdd_manager_t *manager, array_t *nodes, hash_table_t *order);
// Latch output -> next-state variable, through the latch input's position
// among the ordered functions.
hash_table_t *seq_next_state_variable_map(array_t *all_inputs, array_t *next_state_vars, array_t *functions,
                                          network_t *network);
array_t *seq_present_state_vars(bdd_manager_t *manager, hash_table_t *order, hash_table_t *map);
array_t *seq_next_state_vars(bdd_manager_t *manager, hash_table_t *order, hash_table_t *map);
void seq_print_order(hash_table_t *order);

// ---------------------------------------------------------------------------
// Range methods
// ---------------------------------------------------------------------------

range_data_t *range_consistency_init(network_t *network, seq_verify_options_t *options);
bdd_t *range_consistency_image(bdd_t *from, range_data_t *data, seq_verify_options_t *options);
void range_consistency_free(range_data_t *data, seq_verify_options_t *options);
int range_consistency_check(bdd_t *states, range_data_t *data, seq_verify_options_t *options);

range_data_t *range_product_init(network_t *network, seq_verify_options_t *options);
bdd_t *range_product_image(bdd_t *from, range_data_t *data, seq_verify_options_t *options);
void range_product_free(range_data_t *data, seq_verify_options_t *options);

range_data_t *range_bull_init(network_t *network, seq_verify_options_t *options);
bdd_t *range_bull_image(bdd_t *from, range_data_t *data, seq_verify_options_t *options);
void range_bull_free(range_data_t *data, seq_verify_options_t *options);

int range_check_outputs(bdd_t *states, range_data_t *data, seq_verify_options_t *options);

// The conjunct tree of the product image for n conjuncts: the parent of every
// node (the root is its own parent) and the node each conjunct starts at.
void product_schedule_tree(int n, array_t **parents, array_t **leaves);

// ---------------------------------------------------------------------------
// Order of the next-state functions
// ---------------------------------------------------------------------------

// supports: var_set_t * per function, all over the same number of inputs.
// The function indices in the order that brings inputs in as late as
// possible; reads the options' verbosity and ordering depth.
array_t *order_transition_functions(array_t *supports, seq_verify_options_t *options);
// The sum over the positions of the order of the inputs used so far.
int ordering_cost(array_t *supports, array_t *order);

// ---------------------------------------------------------------------------
// Priority queue
// ---------------------------------------------------------------------------

typedef int (*prio_compare_fn)(void *a, void *b);
typedef void (*prio_print_fn)(void *item);

struct prio_cell_t {
    void *item;
    int position; // its place in the heap, 1-based
};
struct prio_queue_t {
    int capacity;
    prio_compare_fn compare;
    prio_print_fn print;
    prio_cell_t **heap;   // heap[1 .. count]
    hash_table_t *cells;  // item -> cell
    int count;
};

prio_queue_t *prio_queue_new(int capacity, prio_compare_fn compare, prio_print_fn print);
void prio_queue_insert(prio_queue_t *queue, void *item);
void *prio_queue_pop_min(prio_queue_t *queue);
void prio_queue_update(prio_queue_t *queue, void *item);
void prio_queue_free(prio_queue_t *queue);

#endif
