// Expansion of lowered trees: every object declared inside an inlined
// subprogram gets a unique symbol, array types whose bounds depend on
// parameters are constrained anew, and subprogram calls are replaced by
// their bodies, by references to their results or by operator instances.
// The complex-operator pass rewrites the operators that have no direct logic
// form into calls of the built-in operator packages, which the second
// inlining walk turns into operator instances.
//
// operator_instance (KIND_OPERATOR_INSTANCE) payload words:
//   w1 first operand connections: the Declaration of the first input formal
//      (DataA) and the assignment of the actual to it; after eval one
//      assignment per bit, the target being the formal's bit
//   w2 second operand connections: the same for the second input formal
//      (DataB) and the other parameters
//   w3 dependency assignments: per output connection, the output formal
//      receiving a Combinational node over the two input formals
//   w4 output connections: assignments of the output formal to the actual;
//      for a function the first return statement comes first
//   w5 control: before static elaboration a list of macro_call nodes (one
//      per attribute of the subprogram other than macro); afterwards the
//      select of "_MUX_"/"_ADS_" or the register_descriptor of a counter or
//      accumulator
//   w6 model name (owned text, "_ADD_U" ...)
//   w7 parameter string (owned text, ";WIDTH=7;WIDTH1=..." pairs)
//   w8 first half: the form (1 foreign, 3 macro)
// Every connection assignment (":=" in w1, w2, w4) carries its 16-bit
// connected (inputs) or used (outputs) flag in the first half of its w5.
//
// macro_call (KIND_MACRO_CALL): w1 the subprogram, w2 the expanded copy of the
// attribute's value, w3 the attribute symbol, w4 the attribute's type.
#ifndef TARNVEL_VHDL_EVAL_LOWER_EXPAND_H
#define TARNVEL_VHDL_EVAL_LOWER_EXPAND_H

#include <string>

#include "vhdl/ir/tree.h"

// --- operator_instance words
inline vhdl_node_t *&opi_first_inputs(vhdl_node_t *n) { return operator_first_inputs_slot(n); }
inline vhdl_node_t *&opi_second_inputs(vhdl_node_t *n) { return operator_second_inputs_slot(n); }
inline vhdl_node_t *&opi_dependencies(vhdl_node_t *n) { return operator_dependencies_slot(n); }
inline vhdl_node_t *&opi_outputs(vhdl_node_t *n) { return operator_outputs_slot(n); }
inline vhdl_node_t *&opi_control(vhdl_node_t *n) { return operator_control_slot(n); }
inline char *&opi_model_name(vhdl_node_t *n) { return operator_model_slot(n); }
inline char *&opi_parameters(vhdl_node_t *n) { return operator_parameters_slot(n); }
inline int opi_form(const vhdl_node_t *n) { return operator_form(n); }
inline void opi_set_form(vhdl_node_t *n, int form) { set_operator_form(n, form); }
// The connected / used flag of one connection assignment.
inline int opi_connection_flag(const vhdl_node_t *assignment) { return assign_connection_flag(assignment); }
inline void opi_set_connection_flag(vhdl_node_t *assignment, int flag)
{
    set_assign_connection_flag(assignment, flag);
}

enum { OPI_FORM_FOREIGN = 1, OPI_FORM_MACRO = 3 };

// --- macro_call words
inline vhdl_symbol_t *&macro_call_subprogram(vhdl_node_t *n) { return macro_subprogram_slot(n); }
inline vhdl_node_t *&macro_call_value(vhdl_node_t *n) { return macro_value_slot(n); }
inline vhdl_symbol_t *&macro_call_attribute(vhdl_node_t *n) { return macro_attribute_slot(n); }
inline vhdl_symbol_t *&macro_call_type(vhdl_node_t *n) { return macro_type_slot(n); }

// --- Subprogram symbol words used by inlining: the built-in operator code
// in w5 (see subprograms.h), the inlining-in-progress mark in the second
// half of w7 (the first half is the purity).
inline int subprogram_inlining(vhdl_symbol_t *s) { return subprogram_inlining_mark(s); }
inline void subprogram_set_inlining(vhdl_symbol_t *s, int on) { set_subprogram_inlining_mark(s, on); }

// --- Expansion
enum { EXPAND_LOWERING = 0, EXPAND_STATIC = 1 };

// Expands a tree in place (mode EXPAND_LOWERING or EXPAND_STATIC) and
// returns the new head of its statement list.
vhdl_node_t *expand_tree(vhdl_node_t *tree, int mode);
// The second inlining walk over the package calls the complex-operator pass
// made; returns the tree.
vhdl_node_t *inline_predef(vhdl_node_t *tree);
// Inlines one call (FCALL node) at the insertion point; returns the new
// insertion point.
vhdl_node_t **inline_call(vhdl_node_t *call, vhdl_node_t **insertion, int package_flag);
// The unique symbol of a formal or local in the elaboration scope.
vhdl_symbol_t *map_local(vhdl_symbol_t *symbol, const vhdl_node_t *at);
// A new constrained array type for an array type whose constraint is not
// static; *tree_flag is set when the stored range tree was used.
vhdl_symbol_t *map_non_static_type(vhdl_symbol_t *type, const vhdl_node_t *at, int *tree_flag);
// The attributes of a unit or signal to write as ".attrib" lines: a new
// list of cells {attribute, lowered value} (free with attribute_cells_free).
attribute_cell_t *unit_attributes(attribute_cell_t *cells, int owner_kind);

// --- Complex operators
// Multiplexer inference of two-way conditional signal assignments (a
// target setting the elaborator's settings store here).
// Rewrites a tree in place; *is_static tells whether it is static,
// *package_call is set when a built-in package call was made.
vhdl_node_t *complex(vhdl_node_t *tree, int *is_static, int *package_call);
// Replaces an operator node by the call of its package function.
void operator_to_package_call(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right, int *package_call,
                              int left_static, int right_static);
// The multiplexer rewrite of a two-way conditional signal assignment;
// returns what takes the IF's place.
vhdl_node_t *mux_lowering(vhdl_node_t *if_node, int *package_call);
// The scope of a built-in operator package, analysed into library std on
// first use from its text through a temporary file.
vhdl_scope_t *load_operator_package(vhdl_scope_t **cache, const char *name, const char *text);
// Analyses one source file in the current library; the lexer installs it
// when it starts (lex_init), and the operator packages are read through it.
extern void (*analyse_source_file)(const char *path);

// The high bit an operator works at: the one static elaboration recorded
// (first half of w5, marked computed by a non-zero second half; w4 for ABS
// and unary minus), else the wider operand's.
int complex_operator_high_bit(vhdl_node_t *op);
// The analysis marks the IF of a conditional signal assignment with an else
// part with this value in its w7 (multiplexer inference looks for it).
enum { IF_FROM_CONDITIONAL_ASSIGNMENT = 1 };

// Whether the expansion sized this call result's type by the first return of
// the body (the mark is taken): the first return that static elaboration
// keeps may have another length.
bool take_result_sized_by_a_return(const vhdl_symbol_t *result);

// Resets the compile-wide state: inlining and anonymous-constant counters,
// the package scope cache.
void expand_reset();

#endif
