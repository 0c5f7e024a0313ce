// The elaborator's services that analysis calls before elaboration runs:
// static evaluation, lowering of attribute values, the object table and the
// small predicates over types and trees that both sides share. What is built
// here is the part analysis needs (literals, constants, enumeration
// literals, integer arithmetic, ranges and scalar attributes); the
// elaborator completes the rest.
#ifndef TARNVEL_VHDL_ELAB_SERVICES_H
#define TARNVEL_VHDL_ELAB_SERVICES_H

#include "vhdl/eval/lower_static.h"
#include "vhdl/ir/tree.h"

// The elaborator's object table (created by the analysis set-up).
extern vhdl_scope_t *elaboration_object_table;

// Per-bit record of a signal or variable (the cells are the versioning's,
// vhdl/process/versioning.h).
struct version_cell_t;
struct version_entry_t {
    version_cell_t *versions; // newest first
    int flags;
    vhdl_node_t *last_reference;
};
version_entry_t *version_table_new(int count);
// Frees the object's per-bit version table (its ninth payload word) with
// the version cells of every bit.
void version_table_free(vhdl_symbol_t *object);

// Static value of a tree: a Constant when it is static, for a Range a Range
// whose bounds are Constants; otherwise the tree itself. The tree passed in
// is consumed; null gives null.
vhdl_node_t *eval_static(vhdl_node_t *tree, int encode);
vhdl_node_t *eval_static_expanded(vhdl_node_t *tree, int encode);
// The text of a static string expression (not consumed), first character
// first; null when its value is not known now.
char *static_string_text(vhdl_node_t *tree);
// While set, width_symbol turns constant parameters and static variables
// into plain variables (the static elaborator raises it).
extern int convert_static_variables;
// Lowers a copy of an expression to its value; analysis reaches it only for
// attribute values (literals, constants and aggregates of them).
vhdl_node_t *lower_expression(vhdl_node_t *tree, int mode);

// True when the type is unconstrained.
bool is_uncons(vhdl_symbol_t *type);
// True when both bounds are single Constants and the range is null.
bool const_range_is_null(const vhdl_node_t *left, int direction, const vhdl_node_t *right);
// The constant object a name refers to, through indexing, selection,
// slices, qualification and conversion; else null.
vhdl_symbol_t *static_object_symbol(vhdl_node_t *node);
// Turns a comparison in place into a boolean Constant.
void node_set_bool_const(vhdl_node_t *node, int value);
// A VHDL-like text of an expression (the caller frees it).
char *expr_to_text(const vhdl_node_t *tree);
// The part of an instance path or object name after its last '/', without
// a leading '*'.
const char *path_tail(const char *name);

// The target settings of the elaborator (register inference, multiplexer
// inference, instance port drivers, module generators), stored for
// elaboration to read.
extern int elab_ff_set_reset_rework;
extern int elab_latch_set_reset_rework;
extern int elab_clock_level_without_event;
extern int elab_convert_th_to_tl;
extern int elab_convert_tl_to_th;
extern int elab_convert_ah_to_al;
extern int elab_mux_inference;
extern int elab_port_driver_option;
extern int elab_generator_style;
extern int elab_counter_clock_enable;
extern int elab_lpm_flag1;
extern int elab_lpm_flag2;
extern int elab_lpm_flag3;
void set_register_options(int ff_set_reset_rework, int latch_set_reset_rework, int clock_level_without_event,
                          int convert_th_to_tl, int convert_tl_to_th, int convert_ah_to_al);
void set_mux_inference(int flag);
// A non-zero flag switches the option on; zero leaves it as it is.
void set_port_driver_option(int flag);
void set_generator_options(int style, int ff_rework, int altera, int vantis_motorola_atmel, int altera2);
void elab_settings_reset();

#endif
