// The tree builders that the grammar actions and the analysis call.
#ifndef TARNVEL_VHDL_IR_BUILDERS_H
#define TARNVEL_VHDL_IR_BUILDERS_H

#include "vhdl/ir/tree.h"

// Lists and small operations.
vhdl_node_t *node_append(vhdl_node_t *list, vhdl_node_t *more);
int bits_needed(long value);
// Takes unsigned long, so a negative long passed here converts to a large positive value before
// the body sees it; signed values go through bits_needed.
int bits_needed_u(unsigned long value);
// value and high_bit are both integers that convert silently, so swapping them still compiles.
vhdl_node_t *node_const_here(long value, int high_bit, vhdl_symbol_t *type);
type_list_t *homonym_list(vhdl_symbol_t *symbol);

// Names and references.
vhdl_node_t *node_new_reference(vhdl_symbol_t *symbol);
vhdl_node_t *node_from_symbol(vhdl_symbol_t *symbol);
vhdl_node_t *node_from_name(const char *text);
vhdl_node_t *node_new_undefined(const char *text);
vhdl_node_t *node_new_operator_name(const char *text);
void push_component_region(vhdl_node_t *name);

// Operators and ranges.
vhdl_node_t *node_new_unary(int kind, vhdl_node_t *operand);
// Takes its arguments in source order, with the operator between the operands, while
// node_new_unary puts the kind first.
vhdl_node_t *node_new_binary(vhdl_node_t *left, int kind, vhdl_node_t *right);
// direction is a token code: expr_text.cpp prints a range by handing its stored direction to
// token_name between the two bounds.
vhdl_node_t *node_new_range(vhdl_node_t *left, int direction, vhdl_node_t *right);
vhdl_node_t *range_with_type_mark(vhdl_node_t *type_name, vhdl_node_t *range, int flag);

// Literals.
vhdl_node_t *literal_node(const char *text, const char *base, const char *kind);
vhdl_node_t *physical_literal(vhdl_node_t *number, vhdl_node_t *unit);
// Takes an int, so a plain char argument is promoted and keeps its sign on platforms where char is
// signed.
int hex_digit_value(int c);

// Anonymous types.
vhdl_symbol_t *new_anonymous_subtype(vhdl_node_t *range, int direction, long left, long right, vhdl_symbol_t *base);
// All three parameters have the same pointer type, so the compiler cannot catch an index passed as
// the element or base.
vhdl_symbol_t *new_anonymous_array_type(vhdl_symbol_t *index, vhdl_symbol_t *element, vhdl_symbol_t *base);
// The direction sits between the bounds here, but comes before both in new_anonymous_subtype. int
// and long convert silently, so arguments copied from one call to the other in the wrong order can
// compile and mix a bound with the direction.
vhdl_symbol_t *new_constrained_array_type(long left, int direction, long right, vhdl_node_t *range,
                                          vhdl_symbol_t *element, vhdl_symbol_t *base,
                                          const vhdl_node_t *position);

// Declarations.
vhdl_node_t *node_new_declaration(vhdl_symbol_t *symbol, vhdl_node_t *initial, int mode);

// Statements.
vhdl_node_t *node_new_assignment(vhdl_node_t *target, vhdl_node_t *value);
vhdl_node_t *new_signal_assignment(vhdl_node_t *target, vhdl_node_t *value);
vhdl_node_t *new_variable_assignment(vhdl_node_t *target, vhdl_node_t *value);
// The four parts share one pointer type, so only their order tells the ELSIF chain from the ELSE
// part.
vhdl_node_t *new_if_statement(vhdl_node_t *condition, vhdl_node_t *then_part, vhdl_node_t *elsif_chain,
                              vhdl_node_t *else_part);
// A CASE statement; a target (only read, never kept) makes it a selected
// assignment, whose checks word their messages for one.
vhdl_node_t *new_case_statement(vhdl_node_t *selector, vhdl_node_t *alternatives, vhdl_node_t *target);
vhdl_node_t *new_case_alternative(vhdl_node_t *choices, vhdl_node_t *statements);
vhdl_node_t *new_wait_statement(vhdl_node_t *sensitivity, vhdl_node_t *condition);
// Returns nothing, so a caller cannot learn from the call itself whether the two names agreed.
void check_end_name(char *name, char *closing, int kind);

// Labels, loops and exits.
vhdl_node_t *new_label(const char *name, vhdl_node_t *statement, int kind);
// With no arguments and no result, it can act only through state kept outside the call, so where
// it stands among the other builder calls matters.
void open_label_region();
vhdl_node_t *declare_loop_parameter(char *name, int kind, vhdl_node_t *range);
vhdl_node_t *new_loop_statement(vhdl_node_t *scheme, vhdl_node_t *body, int labelled, char *closing);
vhdl_node_t *new_exit_statement(char *label, vhdl_node_t *condition, int exit_flag);
vhdl_node_t *new_next_statement(char *label, vhdl_node_t *condition);
vhdl_node_t *new_return_statement(vhdl_node_t *expression);
// The label arrives as a tree node, whereas new_block_statement takes its label as text; closing
// is text in both.
vhdl_node_t *end_generate_statement(vhdl_node_t *scheme, vhdl_node_t *declarations, vhdl_node_t *statements,
                                    vhdl_node_t *label, char *closing);

// Blocks and configurations.
void begin_block_statement(const char *label, vhdl_node_t *guard);
vhdl_node_t *new_block_statement(char *label, vhdl_node_t *guard, vhdl_node_t *generics, vhdl_node_t *ports,
                                 vhdl_node_t *declarations, vhdl_node_t *statements, char *closing);
vhdl_node_t *new_configuration_specification(vhdl_node_t *instances, vhdl_node_t *name, vhdl_node_t *binding,
                                             vhdl_node_t *items);

// Signatures.
vhdl_node_t *resolve_signature(vhdl_node_t *name, vhdl_node_t *signature, int required);
int check_type_marks(vhdl_node_t *names);
// out is the address of a symbol pointer, which gives the function a second way to hand back a
// result beside its int.
int signature_matches(vhdl_symbol_t *subprogram, vhdl_symbol_t **out, vhdl_node_t *signature);

// Forgets the list tails remembered for appending and restarts their clock.
void builders_reset();

#endif
