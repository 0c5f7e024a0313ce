// The elaborator's driver and hierarchy walk: the top design unit and every
// sub-unit it instantiates become design units of BLIF text (a model line,
// port lines, instance lines and the text of their statements), with the
// driver checks of every port and signal bit, unique model names and the
// XNF symbol file; after elaboration the units go through the design-unit
// script into the design text.
#ifndef TARNVEL_VHDL_ELABORATE_H
#define TARNVEL_VHDL_ELABORATE_H

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/unit_replay.h"
#include "vhdl/process/lif.h"
#include "vhdl/process/versioning.h"
#include "vhdl/ir/tree.h"

struct text_buffer_t;
struct hash_table_t;
struct network_t;
struct condition_context_t;

// One bit of a port or signal: in a process's bit lists and as the value of
// a driver-table entry.
struct port_bit_driver_t {
    port_bit_driver_t *next;
    vhdl_symbol_t *symbol;
    int bit;                 // index within the symbol's bit range
    vhdl_node_t *statement;  // the statement writing the bit (process lists)
    int dont_care;           // has an external don't-care part
    int tristate;            // driven through a tristate, or maybe one
};

// One elaborated design unit.
struct design_unit_t {
    char *model_name;              // owned
    text_buffer_t *interface_text; // attribute lines, model line, port lines
    text_buffer_t *body_text;      // model line, port lines, statement text
    vhdl_node_t *location;         // owned position of the unit's statements, or null
    int weight;                    // size estimate of the body when added
    design_unit_t *next;
};

// The marks of an entity aspect (an entity with one architecture): being
// elaborated, the first model's instance path and name, whether the models
// vary, the steps of one, and the shape of the first model's formals: the
// width of each association, then the index range (left, direction, right)
// of each unconstrained port. An unconstrained port takes its range from
// the actual, so another instance with an actual of another width, other
// bounds or the other direction (which 'left, an index or a loop over the
// port's range read) needs a model of its own.
struct elab_aspect_state_t {
    int elaborating = 0;
    bool has_first = false;
    std::string first_path;
    std::string first_model;
    bool varies = false;
    int steps = -1;
    std::vector<long> first_shape;
};

// The elaboration's state of one compile, in one record: the compile makes a
// fresh record when it starts and ends it once the design text is read back.
struct elab_state_t {
    hash_table_t *operator_model_table = nullptr; // names (owned) of the operator models used
    text_buffer_t *design_text = nullptr;         // the elaborated design as BLIF text
    elab_settings_t settings;                     // the target settings the driver hands over
    lif_state_t lif;                              // the process text writer's
    versioning_state_t versioning;                // the process versioning's
    inference_state_t inference;                  // the register inference's
    // The elaborator's object table (created by the analysis set-up).
    vhdl_scope_t *object_table = nullptr;
    // The unit list and the ungroup list, newest first.
    design_unit_t *unit_list = nullptr;
    design_unit_t *ungroup_list = nullptr;
    // The progress of the walk and the top unit's model name.
    int total_steps = 0;
    int done_steps = 0;
    std::string top_model_name;
    // The model names given out (owned keys and values) and the generator
    // style whose reserved names they start with.
    hash_table_t *model_names = nullptr;
    int reserved_style = 0;
    // The entity aspects' marks, keyed by entity and architecture, and the
    // declared types of unconstrained ports by port symbol: looked up only,
    // never walked.
    std::map<std::pair<const void *, const void *>, elab_aspect_state_t> aspects;
    std::map<const vhdl_symbol_t *, vhdl_symbol_t *> declared_port_types;
    int actual_net_counter = 0; // names the nets of actuals that are expressions
    // Set while the names in an expression that elaboration computes are
    // replaced by their values: the computation reads every operand in its
    // own order, so an ascending value goes in as read, not as folded.
    bool operands_as_read = false;
    // The root of the context tree of the process being versioned (made by
    // premult without a context; freed by its owner) and the number of the
    // next context.
    condition_context_t *process_context_root = nullptr;
    int context_ids = 0;
    // Number of the next "?T%d" net (shared by every generator, never reset
    // within a compile).
    int modgen_temp_net = 0;
    // The results of the units' runs by shape key.
    std::unordered_map<std::string, unit_shape_t> unit_shapes;
};

namespace elab_state_detail {
extern elab_state_t *current;
}

// The record of the compile in progress. There is always one: a fresh record
// stands ready before the first compile and after each one has ended.
inline elab_state_t &elab() { return *elab_state_detail::current; }

// A fresh record for a compile that starts. What the record before still
// held is left to whoever owned it.
void elab_state_begin();
// Ends the compile's record once its contents are freed (its model names
// go with it); a fresh one takes its place.
void elab_state_end();

// Settings and entry points of the compile driver.
void select_reserved_model_names(int style);
void elaborate_package(vhdl_symbol_t *package);
// The top unit is given by its entity aspect; extra is a copy of the block
// items of the top configuration (or null), consumed.
void elaborate_design(vhdl_node_t *aspect, vhdl_node_t *extra, FILE *symbol_file, const char *top_name, int form);
// The entity aspect of an entity and one of its architectures, or null.
vhdl_node_t *find_entity_aspect(vhdl_symbol_t *entity, vhdl_symbol_t *architecture);
void optimize_design_units();

// Design units and model names.
void design_unit_add(char *name, text_buffer_t *interface_text, text_buffer_t *body_text,
                     vhdl_node_t *statements, int ungroup);
char *unique_model_name(const char *name, int make_unique);

// Driver tables (string keys to port_bit_driver_t records).
hash_table_t *driver_table_new();
char *bit_key(vhdl_symbol_t *symbol, int bit, int star);
void record_port_bit_driver(hash_table_t *table, port_bit_driver_t *bit, int check, int star);
port_bit_driver_t *port_bit_new(vhdl_symbol_t *symbol, int bit);
void write_port_lines(vhdl_node_t *ports, hash_table_t *driven, hash_table_t *used, text_buffer_t *text);
vhdl_node_t *resolve_port_bits(hash_table_t *driven, hash_table_t *used, text_buffer_t *body, int top);
int bit_init_value(vhdl_symbol_t *symbol, int bit);

// Progress of the walk.
void advance_elaboration_progress(int steps);
int count_elaboration_steps(vhdl_node_t *statements);
void pad_label(const char *label, int width);

// The hierarchy walk.
void elaborate_statements(vhdl_node_t *statements, hash_table_t *driven, hash_table_t *used, text_buffer_t *text,
                          long *clock);
void write_symbol_file(FILE *file, vhdl_symbol_t *entity, const char *model_name);
// Marks of the entity aspects (an entity with one architecture): being
// elaborated, the first model's instance path and name, varies, steps.
void elab_mark_elaborating(vhdl_symbol_t *entity, vhdl_symbol_t *architecture, int on);
void elab_aspects_reset();

// Lowering of what the hierarchy needs: declarations get unique symbols in
// the elaboration scope with their bit ranges and values; expressions and
// ranges evaluate statically through those symbols.
vhdl_node_t *elab_lower_declarations(vhdl_node_t *list);
vhdl_node_t *elab_eval_static(vhdl_node_t *tree);
// A static expression evaluated with the functions it calls run.
vhdl_node_t *elab_eval_static_calls(vhdl_node_t *tree);
// The tree (consumed) with the names of static objects replaced by their
// values in the order static elaboration reads them, for an expression
// that it computes whole.
vhdl_node_t *elab_names_as_read(vhdl_node_t *tree);
vhdl_symbol_t *elab_mapped_symbol(vhdl_symbol_t *symbol);

// Returns the elaborator's compile-wide state to its start (tests and the
// driver between compiles).
void elaborate_reset();

#endif
