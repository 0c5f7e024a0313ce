// Type checking: the pseudo-types, the standard types, type compatibility
// and the checks run over finished statement and declaration lists.
#ifndef TARNVEL_VHDL_TYPECHECK_H
#define TARNVEL_VHDL_TYPECHECK_H

#include "vhdl/sema/semantics.h"

inline vhdl_symbol_t *&std_type_integer() { return front().standard.integer; }
inline vhdl_symbol_t *&std_type_bit_vector() { return front().standard.bit_vector; }
inline vhdl_symbol_t *&std_type_time() { return front().standard.time; }
inline vhdl_symbol_t *&std_type_string() { return front().standard.string; }
inline vhdl_symbol_t *&std_type_real() { return front().standard.real; }
inline vhdl_symbol_t *&std_type_severity_level() { return front().standard.severity_level; }
inline vhdl_symbol_t *&std_ulogic() { return front().standard.ulogic; }

void init_pseudo_types();
void bind_standard_types();
// Checks a finished list unless an error was counted since the last check.
void type_check(vhdl_node_t *list);
// The root base type (the base of the base, until a type is its own).
vhdl_symbol_t *root_base_type(vhdl_symbol_t *type);
bool types_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b);
bool is_range_node(const vhdl_node_t *node);
bool types_match_in_context(vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_node_t *node);
bool conversion_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b);
bool both_numeric_types(vhdl_symbol_t *a, vhdl_symbol_t *b);

// Candidate lists. A list is definite when it starts with _tc_fail or holds
// one type that is not _aggregate, _dont_care or an anonymous literal array;
// single-concrete when it holds one type that is not _aggregate, _tc_fail
// or an anonymous literal array.
bool type_list_is_definite(const type_list_t *list);
bool type_list_is_single_concrete(const type_list_t *list);
bool type_list_has_repeated_base(const type_list_t *list);
// Internal errors for a null list or an entry that is no type, subprogram
// or enumeration literal.
void check_type_list(const type_list_t *list, const vhdl_node_t *at);
// The common types of two operand lists in the node's context; consumes
// both lists; _tc_fail (after the mismatch message) when none.
type_list_t *type_list_intersect(vhdl_node_t *node, type_list_t *a, type_list_t *b);
// The mismatch message that fits the node (204, 207, 224-226).
void report_type_mismatch(int collect, vhdl_node_t *node);

// Checks of expressions and lists.
void type_check_stmt(int collect, vhdl_node_t *list);
// 0 when the expression can have the type (pushed down with coerce set),
// 1 on a mismatch; an expression whose check failed before counts as 0.
int check_expr_type(vhdl_node_t *expression, vhdl_symbol_t *type, int coerce);
int expr_type_mismatch(vhdl_node_t *expression, vhdl_symbol_t *type);
// The anonymous array type of a slice of the array type.
vhdl_symbol_t *slice_type(vhdl_node_t *range, vhdl_symbol_t *array);

// Coercion: pushes a settled type down an expression.
void coerce_operator(int collect, vhdl_node_t *node, vhdl_symbol_t *type);
void coerce_aggregate(int collect, vhdl_node_t *aggregate, vhdl_symbol_t *type);
void resolve_literal_by_type(vhdl_node_t *reference, vhdl_symbol_t *type);
// The first declaration with a non-zero mode word.
vhdl_node_t *next_formal(vhdl_node_t *declarations);

#endif
