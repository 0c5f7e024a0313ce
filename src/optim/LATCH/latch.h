// Latches of a sequential network. Each latch joins a latch input (a primary
// output of the network) to a latch output (a primary input). The network's
// latch table maps each latch end to its latch and each primary output that
// carries a latch's control, init, init2 or clock-enable signal to null.
#ifndef TARNVEL_OPTIM_LATCH_LATCH_H
#define TARNVEL_OPTIM_LATCH_LATCH_H

#include "util/util.h"
#include "optim/array/array.h"

struct node_t;
struct network_t;

// Synchronisation types.
enum {
    LATCH_ACTIVE_HIGH = 0, // "ah"
    LATCH_ACTIVE_LOW = 1,  // "al"
    LATCH_RISING_EDGE = 2, // "re"
    LATCH_FALLING_EDGE = 3, // "fe"
    LATCH_COMBINATIONAL = 4, // "co": inserted to cut a combinational cycle
    LATCH_ASYNCH = 5,      // "as"
    LATCH_UNKNOWN = 6,     // no type
    LATCH_TRISTATE_HIGH = 7, // "th"
    LATCH_TRISTATE_LOW = 8,  // "tl"
    LATCH_KEEP = 9         // "ke"
};

// Initial-value codes.
enum {
    LATCH_INIT_0 = 0,
    LATCH_INIT_1 = 1,
    LATCH_INIT_DC = 2,
    LATCH_INIT_UNDEFINED = 3,
    LATCH_INIT_RESET = 4,  // asynchronous reset through the init node
    LATCH_INIT_PRESET = 5, // asynchronous preset through the init node
    LATCH_INIT_BOTH = 6    // preset through init, reset through init2
};

struct latch_t {
    node_t *latch_input;  // a PO of the network
    node_t *latch_output; // a PI of the network
    int initial_value;    // init code; 3 when created
    int current_value;    // 3 when created
    int clatch;           // read from a ".clatch" line
    int synch_type;       // 6 when created
    int writer_flag;      // reserved for the netlist writers
    node_t *control;      // PO carrying the clock or gate signal, or null
    node_t *init;         // PO carrying the set/reset signal, or null
    node_t *init2;        // PO carrying the second set/reset signal, or null
    node_t *clkena;       // PO carrying the clock enable, or null
    char *source_file;    // from a ".loc" line
    int source_line;
    char *instance_name;
    array_t *attributes;  // array of blif_attrib_t *, or null
    void *cell;           // library cell bound by the netlist writers
};

latch_t *latch_alloc();
// Frees the record with its strings and attribute array (through the
// attribute hooks below).
void latch_free(latch_t *latch);

// The BLIF package owns attribute records; it installs how an attribute
// array is copied and freed so that copies and frees of networks carry them.
typedef array_t *(*latch_attrib_copy_fn)(array_t *attributes);
typedef void (*latch_attrib_free_fn)(array_t *attributes);
void latch_set_attrib_functions(latch_attrib_copy_fn copy, latch_attrib_free_fn release);
array_t *latch_attrib_copy(array_t *attributes);
void latch_attrib_free(array_t *attributes);

inline node_t *latch_get_input(const latch_t *l) { return l->latch_input; }
inline node_t *latch_get_output(const latch_t *l) { return l->latch_output; }
inline int latch_get_initial_value(const latch_t *l) { return l->initial_value; }
inline void latch_set_initial_value(latch_t *l, int v) { l->initial_value = v; }
inline void latch_set_current_value(latch_t *l, int v) { l->current_value = v; }
inline int latch_get_type(const latch_t *l) { return l->synch_type; }
inline void latch_set_type(latch_t *l, int t) { l->synch_type = t; }

void latch_set_source_file(latch_t *latch, const char *name);
void latch_set_instance_name(latch_t *latch, const char *name);
void latch_set_control(latch_t *latch, node_t *node);
void latch_set_init(latch_t *latch, node_t *node);
void latch_set_init2(latch_t *latch, node_t *node);
void latch_set_clkena(latch_t *latch, node_t *node);

latch_t *latch_from_node(node_t *node);
node_t *latch_end(node_t *node);

// Type names as print_latch shows them ("un" for type 6).
const char *latch_type_name(int type);

// Registers the command print_latch.
void latch_init();
int com_print_latch(network_t **network, int argc, char **argv);

#endif
