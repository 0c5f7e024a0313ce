// State shared by the files of the BLIF reader (private to src/io).
#pragma once

#include "io/io.h"

#include <string>
#include <vector>

// The keyword loop handed to the readers.
typedef int (*blif_model_loop_t)(FILE *fp, hash_table_t *models, network_t **first);

int read_exdc_network(FILE *fp, network_t **network);
int read_blif_model_loop(FILE *fp, hash_table_t *models, network_t **first);
int read_get_line_number();
// Names a network after the current file name, from after its last '/'.
void read_set_network_name(network_t *network);
int read_logical_line(FILE *fp, char **line, int *capacity);
char *read_next_word(char *line, char **rest);
node_t *read_find_node(network_t *network, const char *name);
void read_remove_po_buffers(network_t *network);
int read_names_list(network_t *network, node_t ***nodes);
int read_pla_rows(FILE *fp, network_t *network, node_t **nodes, int n,
                  char **line, int *capacity, int *line_pending);
int read_attrib(char *rest);
int read_loc(char *rest);
int read_search_file(const char *name, hash_table_t *models);
int read_gate_unsupported(const char *keyword);

// Latch, instance, clock and state-code lines.
int read_subckt(network_t *network, hash_table_t *models, int kind);
int read_latch(network_t *network, int clatch);
int read_clock(network_t *network);
int read_clock_event(network_t *network);
int read_code(network_t *network);
int read_rest_words(char ***words);
void read_hide_default_name(network_t *network, node_t *node);

// Models and flattening.
blif_model_t *blif_model_find_or_create(const char *name, hash_table_t *models);
int read_blif_flatten(FILE *fp, network_t **network, blif_model_loop_t loop);
int read_blif_flat_design(FILE *fp, blif_design_t **design, blif_model_loop_t loop, int fix_up);
int read_blif_models(FILE *fp, blif_design_t **design, blif_model_loop_t loop);
int blif_instantiate_model(void *name, void *model, void *context);
int blif_model_finish(void *name, void *model, void *status);
void read_check_undriven(blif_model_t *model);
void read_add_outputs(blif_model_t *model);
int read_check_latch_order(blif_model_t *model);
node_t *blif_instance_node(network_t *parent, hash_table_t *binding, node_t *node,
                           const char *instance_name);
blif_subckt_t *blif_subckt_copy_for_instance(const blif_subckt_t *kept, network_t *parent,
                                             hash_table_t *binding, const char *instance_name);
void blif_model_free(blif_model_t *model);
int blif_model_swap_output_names(void *name, void *model, void *design);
int blif_model_sweep(void *name, void *model, void *arg);
void read_check_exdc(network_t *network, int *result);
// The named constants a don't-care read left out of network (none when it is
// not the network of one), each with the node that was last in the network's
// node list when the constant's line was read (null: none was).
struct read_idle_constant_t {
    node_t *after;
    std::string name;
};
const std::vector<read_idle_constant_t> *read_idle_constants(network_t *network);

// Pending .attrib lines (array of blif_attrib_t *), or null.
extern array_t *read_pending_attributes;
// Pending .loc line: file (owned), line, instance name (owned); 0 and nulls
// when none.
extern char *read_pending_loc_file;
extern int read_pending_loc_line;
extern char *read_pending_loc_instance;
void read_clear_pending_loc();
// Set while a nested external don't-care read runs.
extern int read_exdc_mode;
// Name on the .model line that ended a nested don't-care read.
extern std::string read_pending_model_name;
// The model whose lines are being read.
extern blif_model_t *read_current_model;

// Takes the pending attributes (null when none) and empties them.
array_t *read_take_pending_attributes();
// An internal or unassigned node that nothing has defined yet.
bool read_node_is_undefined(const node_t *node);
// The file name as messages on the error stream print it.
const char *read_file_name_for_messages();
