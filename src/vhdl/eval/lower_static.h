// Static elaboration of lowered trees: everything known before the hardware
// exists is computed here. Static values of constants, generics, loop
// parameters and unconditionally assigned variables are substituted; IF and
// CASE statements with static conditions select their branch; loops are
// unrolled into labelled iteration blocks; CASE statements become lists of
// WHEN conditions; assignments to array elements with a non-static index
// become guarded element assignments; record selections and conversions
// become slices and extensions; operator widths are fixed; static
// assertions print their text; operator instances get their parameter
// strings. Exit restructuring then turns the remaining labels and exits
// into conditions.
#ifndef TARNVEL_VHDL_EVAL_LOWER_STATIC_H
#define TARNVEL_VHDL_EVAL_LOWER_STATIC_H

#include "vhdl/ir/tree.h"

// Static elaboration of a statement list or expression in place; returns
// the new head.
vhdl_node_t *meta(vhdl_node_t *tree);
// The static value of a subtree: complex operators, package calls inlined
// when the pass made any, then eval (the tree is consumed).
vhdl_node_t *meta_static_value(vhdl_node_t *tree);
// An expression (or a Range, bound by bound) statically elaborated and,
// when it is then static, evaluated to its constant; the tree is consumed.
vhdl_node_t *meta_fold(vhdl_node_t *tree);
// A copy of the value of a constant or generic (consumed) in the order a
// reference reads it, rightmost element lowest, whether or not the value
// the symbol holds has been put into that order yet.
vhdl_node_t *meta_value_as_read(vhdl_symbol_t *s, vhdl_node_t *value);
// The same value (consumed) in the order the analysis folds values, lowest
// index first, as the analysis's evaluator reads it.
vhdl_node_t *meta_value_as_folded(vhdl_symbol_t *s, vhdl_node_t *value);
// The value a symbol holds is in the order a reference reads it (it was
// computed by elaboration, not folded by the analysis).
void meta_mark_value_as_read(vhdl_symbol_t *s);
bool meta_value_is_as_read(const vhdl_symbol_t *s);
// A partial assignment (element or slice target) of a value to a static
// variable; the value is consumed.
void merge_value(vhdl_node_t *target, vhdl_node_t *value);
// Prints a static assertion or report (severity 0 note .. 3 failure); the
// compile stops for error and failure.
void report_assertion_text(vhdl_node_t *condition, vhdl_node_t *severity, vhdl_node_t *report,
                           const vhdl_node_t *location, int report_flag);

// The static nesting level: 0 at the start of every process, raised around
// branches whose condition is not static and after unresolved exits and
// waits.
int meta_nesting_level();
void meta_nesting_reset();
// The exit resolved as taken whose label has not been reached yet, or null.
vhdl_node_t *meta_pending_exit();

// The high bit of an expression's result (see the operator width rules);
// with object_flag set a reference counts by its own bit range.
int operator_result_high_bit(vhdl_node_t *node, int object_flag);
// Sets the result high bit of an operator node and marks it computed.
void operator_width(vhdl_node_t *op);

// --- Loops, dynamic indexes, CASE conditions
// A copy of a loop body for one unrolled iteration, whose variables have
// symbols of their own, named with the iteration value.
vhdl_node_t *loop_copy(vhdl_node_t *body, long iteration);
// The same; when take is set and a copy would be a replica of the body, the
// body itself, renamed in place, is returned (the caller no longer owns it
// apart).
vhdl_node_t *loop_copy_taking(vhdl_node_t *body, long iteration, bool take);
// Retargets the next statements of one iteration (label "_next" or the
// loop's own) to the iteration block's label.
void meta_label_next(vhdl_node_t *statements, vhdl_symbol_t *block_label, vhdl_symbol_t *loop_label);
// Turns the alternatives of a CASE into WHEN / DC_CASE nodes whose first
// word is a Boolean condition over the selector; the selector word is
// cleared.
void case_to_when(vhdl_node_t *case_statement);
// The process body case_to_when searches for assignments made to a signal
// selector before the case (null clears it).
void meta_set_root(vhdl_node_t *statements);

// --- Exit restructuring
// Removes labelled blocks and exits from a statement list by turning them
// into conditions; returns the exits whose label was not met (null when
// all were resolved). *list is updated in place.
vhdl_node_t *restructure_exits(vhdl_symbol_t *label, vhdl_node_t **list);

// Resets the compile-wide state (iteration-label counter, level, pending
// exit, root).
void meta_reset();

#endif
