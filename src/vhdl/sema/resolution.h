// Expression types and overload resolution of calls and operators, and the
// association lists of calls, instances, generic maps and port maps.
#ifndef TARNVEL_VHDL_RESOLUTION_H
#define TARNVEL_VHDL_RESOLUTION_H

#include "vhdl/sema/semantics.h"

// Chooses among the overloads of a call and binds it when exactly one fits.
// The result lists the possible result types (_tc_fail alone when none).
type_list_t *resolve_call(vhdl_node_t *call, vhdl_symbol_t *context, int report);
// The array type of a concatenation of operands of these types.
type_list_t *concat_range(vhdl_symbol_t *left, vhdl_symbol_t *right, const vhdl_node_t *position);
// Chooses the function or predefined operation behind an operator node;
// consumes both lists and returns the possible result types.
type_list_t *resolve_operator(vhdl_node_t *node, type_list_t *left, type_list_t *right);
// The result types of the predefined operations that apply to the operand
// types, without those already matched by user functions; adds their
// number to the count.
type_list_t *predefined_operator_types(vhdl_node_t *node, type_list_t *matched, type_list_t *left,
                                       type_list_t *right, int *count);
// Message 213 (unary) or 202 for an operator whose operands fit nothing.
void report_operator_mismatch(vhdl_node_t *node, int collect = 0);

// Association lists. A "=>" node holds the formal name (w1) and the actual
// (w2); its w6 first half is 99 once the association was bound to a
// formal. A Map node holds the bound formal (w1), the actual (w2) and the
// port's mode in its w5 first half. An Open standing for an unconnected
// port records the mode in w4.

// The actuals in named form against the formals (declarations of mode 0
// are skipped), or null after message 216 (collect set) or 223. The
// actuals are not consumed.
vhdl_node_t *named_associations(int collect, vhdl_node_t *actuals, vhdl_node_t *formals);
// The actual associated with a formal declaration, or null.
vhdl_node_t *association_actual(vhdl_node_t *associations, vhdl_node_t *formal);
// Copies of the associations of one port (whole or by parts); the
// originals are marked as bound.
vhdl_node_t *formal_associations(vhdl_node_t *named, vhdl_node_t *port);
// The name of the port or parameter a formal name is based on.
const char *base_formal_name(vhdl_node_t *name);
// Mode and staticness checks of one association (messages 102, 187, 189,
// 203); true when they pass.
bool check_association_mode(vhdl_node_t *port, vhdl_node_t *actual, const vhdl_node_t *position);
// Binds a formal name (consumed) to its port among the declarations;
// null after message 197.
vhdl_node_t *resolve_formal(vhdl_node_t *formal, vhdl_node_t *ports);
// A port map in named form: positional actuals take the ports in order.
vhdl_node_t *port_map_named(vhdl_node_t *actuals, vhdl_node_t *ports);
// The Map nodes of one port from its associations (not consumed).
vhdl_node_t *port_association(vhdl_node_t *port, vhdl_node_t *associations, const vhdl_node_t *position, int flag);
// A Map of a reference to the generic and a copy of the actual.
vhdl_node_t *generic_association(vhdl_node_t *generic, vhdl_node_t *actual);


#endif
