// State of one EDIF write beside its context: the tables the preparation
// fills and the text writer reads. One write per run; edif_state_reset
// starts a new one.
#pragma once

#include "io/io.h"
#include "io/writer_util.h"

#include <string>
#include <vector>

struct edif_bus_t {
    std::string base;
    int highest;
    int lowest;
    int ascending; // members met in ascending index order
    int first_index;
    int last_index;
    int members;
};

struct edif_bus_member_t {
    edif_bus_t *bus;
    int index;
    std::string original; // the port's name before legalisation
};

// A used primitive cell: the first node or latch bound to it.
struct edif_used_cell_t {
    node_t *node;
    latch_t *latch;
};

struct edif_state_t {
    hash_table_t *pairs = nullptr;          // bidirectional halves, both directions
    hash_table_t *renames = nullptr;        // node -> char * net name
    hash_table_t *net_attributes = nullptr; // node -> array_t * of a removed "ke" latch
    hash_table_t *no_buffer = nullptr;      // "$inhibit_buf" nets
    hash_table_t *latch_names = nullptr;    // latch -> char * instance name before legalisation
    hash_table_t *bus_ports = nullptr;      // port -> edif_bus_member_t *
    std::vector<edif_bus_t *> buses;
    hash_table_t *pad_marked = nullptr;     // top-level outputs whose pad lies below
    hash_table_t *pads_below = nullptr;     // outputs on such paths -> submodel node or null
    hash_table_t *tristate_pad_latches = nullptr;
    hash_table_t *xilinx_pad_instance = nullptr; // port -> char *
    hash_table_t *xilinx_pad_cell = nullptr;     // port -> const char *
    hash_table_t *black_box_formals = nullptr;   // instance -> char ** formals before legalisation
    int optimize = 0;
    int no_rename = 0;
    int depth = 0;
};

edif_state_t &edif_state();
void edif_state_reset();

// Per-model passes of the preparation (model-table order).
void mark_hierarchical_pads(edif_context_t *context);
void edif_keep_port_names(blif_model_t *model);
// Callbacks over the models table (arg: the edif_context_t).
int edif_prepare_model_cb(void *name, void *model, void *context);
int edif_legalize_model_cb(void *name, void *model, void *context);
void edif_unique_cell_names(edif_context_t *context);
void edif_name_instance_cells(edif_context_t *context);

// Small queries the writer shares.
node_t *edif_partner(node_t *node);
bool edif_instance_net(blif_model_t *model, node_t *node);
const char *edif_net_name(node_t *node); // rename table, else the name without "*"
const gate_cell_row_t *edif_gate_row(node_t *node);
const register_cell_row_t *edif_register_row(latch_t *latch);
bool edif_in(hash_table_t *set, const void *key);
void edif_put(hash_table_t **set, const void *key, void *value = nullptr);
std::vector<node_t *> edif_fanouts(node_t *node);
blif_model_t *edif_instantiated_model(edif_context_t *context, blif_subckt_t *instance);
